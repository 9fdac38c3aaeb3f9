// Walks and the geometry record of a vertex list, shared by polylines and multilines.
#include <cstring>

#include "entities/linear/vertex.h"

size_t WriteVertexGeometry(const VzVertex* first, uint8_t* target, size_t capacity) {
    size_t pos = 0;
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
        std::memcpy(values, source + pos, sizeof values);
        v->x = values[0];
        v->y = values[1];
        v->bulge = values[2];
        pos += kVertexGeomSize;
    }
    return pos;
}

VzVertex* WrappedNext(const VzVertex* v, VzVertex* first, bool closed) {
    if (!v)
        return nullptr;
    VzVertex* n = v->Next();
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
