// The index queries, walks and the geometry record of a vertex list, shared by polylines and multilines.
#include <cstring>

#include "entities/linear/vertex.h"

// ---- index queries ----

void VzVertexList::BuildArray() const {
    array_.clear();
    array_.reserve(Count());
    for (VzVertex* v = First(); v; v = v->Next()) {
        // The hint is written before the push, while the array's size still equals this vertex's
        // place: 0 for the first one.
        v->indexHint_ = static_cast<int64_t>(array_.size());
        array_.push_back(v);
    }
    // From here the array counts as current until the list's change count moves on.
    arrayChanges_ = ChangeCount();
}

VzVertex* VzVertexList::At(int64_t index) const {
    const auto count = static_cast<int64_t>(Count());
    if (index < 0 || index >= count)
        return nullptr;
    if (!ArrayCurrent()) {
        // With a stale array of 100 vertices, index 70 is 29 steps from the end and is walked to,
        // while index 50 is 49 steps from the nearer end and causes a rebuild.
        if (index < kShortWalk) {
            VzVertex* v = First();
            for (int64_t i = 0; i < index; ++i)
                v = v->Next();
            return v;
        }
        if (count - 1 - index < kShortWalk) {
            VzVertex* v = Last();
            for (int64_t i = count - 1; i > index; --i)
                v = v->Prev();
            return v;
        }
        BuildArray();
    }
    return array_[static_cast<size_t>(index)];
}

int64_t VzVertexList::IndexOf(const VzVertex* vertex) const {
    if (!vertex)
        return -1;
    if (!ArrayCurrent()) {
        // Towards both ends at once: whichever end comes first gives the index. An end that is not this
        // list's end means the vertex belongs to another list.
        const CQyObject* back = vertex;
        const CQyObject* ahead = vertex;
        for (int64_t steps = 0; steps < kShortWalk; ++steps) {
            if (!back->GetPrevItem())
                return back == GetFirst() ? steps : -1;
            // In a list of 10, the vertex at index 8 reaches the last one after one step: 10 - 1 -
            // 1 = 8.
            if (!ahead->GetNextItem())
                return ahead == GetLast() ? static_cast<int64_t>(Count()) - 1 - steps : -1;
            back = back->GetPrevItem();
            ahead = ahead->GetNextItem();
        }
        BuildArray();
    }
    const int64_t hint = vertex->indexHint_;
    // A hint may stem from another list or an older array, so it counts only if this array holds
    // this very vertex at that place.
    return hint >= 0 && static_cast<size_t>(hint) < array_.size() && array_[static_cast<size_t>(hint)] == vertex
               ? hint
               : -1;
}

// ---- the geometry record ----

size_t WriteVertexGeometry(const VzVertex* first, uint8_t* target, size_t capacity) {
    size_t pos = 0;
    // A record is never cut: a capacity of 60 bytes takes two records of 24 and returns 48.
    for (const VzVertex* v = first; v && pos + kVertexGeomSize <= capacity; v = v->Next()) {
        const double values[3] = {v->x, v->y, v->bulge};
        std::memcpy(target + pos, values, sizeof values);
        pos += kVertexGeomSize;
    }
    return pos;
}

size_t ReadVertexGeometry(VzVertex* first, const uint8_t* source, size_t available) {
    size_t pos = 0;
    for (VzVertex* v = first; v && pos + kVertexGeomSize <= available; v = v->Next()) {
        double values[3];
        // Copied bytewise, so the source needs no alignment for doubles.
        std::memcpy(values, source + pos, sizeof values);
        // The fields are written directly, without telling the owner; vertices beyond the data
        // keep their values.
        v->x = values[0];
        v->y = values[1];
        v->bulge = values[2];
        pos += kVertexGeomSize;
    }
    return pos;
}

// ---- walks ----

VzVertex* WrappedNext(const VzVertex* v, VzVertex* first, bool closed) {
    if (!v)
        return nullptr;
    VzVertex* n = v->Next();
    // When `first` is `v` itself, the list has one vertex, and wrapping would give a segment from
    // the vertex to itself.
    if (!n && closed && first != v)
        n = first;
    return n;
}

VzVertex* WrappedPrev(const VzVertex* v, VzVertex* last, bool closed) {
    if (!v)
        return nullptr;
    VzVertex* p = v->Prev();
    if (!p && closed && last != v)
        p = last;
    return p;
}
