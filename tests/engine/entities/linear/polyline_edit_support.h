#pragma once

// Helpers for the polyline editing and measuring tests: snapshots of a polyline's vertex list, undo groups,
// the vertex records of the undo list and the events a host procedure received.

#include <utility>
#include <vector>

#include "database/undo.h"
#include "entities/linear/polyline_divide.h"
#include "polyline_test_support.h"

struct PlVertexState {
    double x, y, z, bulge, startWidth, endWidth;
    bool operator==(const PlVertexState&) const = default;
};

struct PlState {
    std::vector<PlVertexState> vertices;
    uint32_t plineFlags = 0;
    bool entityClosed = false;
    int32_t count = 0;
    bool operator==(const PlState&) const = default;
};

inline void PrintTo(const PlState& s, std::ostream* os) {
    *os << "{count " << s.count << ", flags " << s.plineFlags << ", closed " << s.entityClosed << ":";
    for (const PlVertexState& v : s.vertices)
        *os << " (" << v.x << ", " << v.y << ", z " << v.z << ", b " << v.bulge << ", w " << v.startWidth << "/"
            << v.endWidth << ")";
    *os << "}";
}

class PlineEditTest : public PolylineTest {
protected:
    void SetUp() override {
        PolylineTest::SetUp();
        ResetDivideBuffers();
        drawing->undo.Clear();
    }
    void TearDown() override {
        ResetDivideBuffers();
        PolylineTest::TearDown();
    }

    static PlState State(const VzDbPolyline& pl) {
        PlState s;
        for (const VzVertex* v = pl.FirstVertex(); v; v = v->Next())
            s.vertices.push_back({v->x, v->y, v->z, v->bulge, v->startWidth, v->endWidth});
        s.plineFlags = pl.plineFlags;
        s.entityClosed = (pl.flags & kEntClosed) != 0;
        s.count = pl.vertexCount;
        return s;
    }

    // The vertex points as comparable pairs.
    using XY = std::pair<double, double>;
    static std::vector<XY> VertexPoints(const VzDbPolyline& pl) {
        std::vector<XY> out;
        for (const VzVertex* v = pl.FirstVertex(); v; v = v->Next())
            out.emplace_back(v->x, v->y);
        return out;
    }

    // The vertex records (kind 13) of the undo list, in order.
    std::vector<const CUndoPlineVer*> VertexRecords() const {
        std::vector<const CUndoPlineVer*> out;
        for (const CQyObject* r = drawing->undo.Records().GetFirst(); r; r = r->GetNextItem())
            if (r->type == kUndoPlineVer)
                out.push_back(static_cast<const CUndoPlineVer*>(r));
        return out;
    }

    // Every record kind except the group limits, in order.
    std::vector<int32_t> RecordKinds() const {
        std::vector<int32_t> out;
        for (int32_t k : undo_test::RecordKinds(drawing->undo))
            if (k != kUndoGroupBegin && k != kUndoGroupEnd)
                out.push_back(k);
        return out;
    }

    void Begin() { drawing->undo.BeginGroup(); }
    void End() { drawing->undo.EndGroup(); }
    bool Undo() { return drawing->undo.Undo(ms); }
    bool Redo() { return drawing->undo.Redo(ms); }

    // A closed polyline (both closed bits set) of plain vertices.
    VzDbPolyline* Closed(std::initializer_list<PlVertexSpec> vs, int32_t fit = kFitBulge) { return Pline(vs, fit, true); }

    undo_test::EventLog log;
};
