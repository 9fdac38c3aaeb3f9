#pragma once

// A drawing with its model space for the editing tests: edges are selected entities, and the state of the
// block can be taken as the file records of its live entities, to compare before an edit and after its undo.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/undo.h"
#include "engine/database/db_entity_fixture.h"
#include "engine/database/entity_records.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polyline.h"
#include "foundation/vz_stream.h"

class EditTest : public DbEntityTest {
protected:
    // Cases run in a loop call SetUp and TearDown again: each starts with an empty event log.
    void SetUp() override {
        fired.clear();
        DbEntityTest::SetUp();
    }

    VzDbLine* Line(double x1, double y1, double x2, double y2) { return ms->AddLine({x1, y1}, {x2, y2}); }
    VzDbLine* Edge(double x1, double y1, double x2, double y2) { return Select(Line(x1, y1, x2, y2)); }

    VzDbPolyline* Pline(const std::vector<CGePoint>& points, bool closed) {
        CGePolyline list;
        for (const CGePoint& p : points)
            list.AddVertex(p);
        list.closed = closed ? 1 : 0;
        return ms->AddPolylineFromPoints(list);
    }

    template <class T>
    T* Select(T* e) {
        EXPECT_NE(e, nullptr);
        if (e) {
            EXPECT_TRUE(ms->SelectEntity(e, true));
        }
        return e;
    }

    // The live (not erased) entities of the block in list order.
    std::vector<VzDbEntity*> Live() const {
        std::vector<VzDbEntity*> out;
        for (VzDbEntity* e = ms->FirstEntity(); e; e = ms->NextEntity(e))
            if (!e->IsErased())
                out.push_back(e);
        return out;
    }

    // The live entities added after `before` (an entity id): the pieces of the last edit.
    std::vector<VzDbEntity*> AddedAfter(uint64_t before) const {
        std::vector<VzDbEntity*> out;
        for (VzDbEntity* e : Live())
            if (e->key > before)
                out.push_back(e);
        return out;
    }

    uint64_t LastId() const { return ms->LastEntity() ? ms->LastEntity()->key : 0; }

    static std::vector<uint8_t> RecordOf(const VzDbEntity& e) { return EntityRecord(e); }

    // Every live entity's file record by id.
    std::map<uint64_t, std::vector<uint8_t>> State() const {
        std::map<uint64_t, std::vector<uint8_t>> out;
        for (const VzDbEntity* e : Live())
            out[e->key] = RecordOf(*e);
        return out;
    }

    size_t UndoRecords() const {
        size_t n = 0;
        for (const CQyObject* r = drawing->undo.Records().GetFirst(); r; r = r->GetNextItem())
            ++n;
        return n;
    }
};

inline void ExpectNear(const CGePoint& got, const CGePoint& want, double tol = 1e-9) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}
