/*
 * Gives entity tests a fresh drawing with its model space and a log of the events the engine
 * fires. A test calls Listen for an id, then acts on the drawing; Record receives each firing
 * through the record's user pointer and appends it to `fired`, which CountFired searches.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "entities/linear/line.h"
#include "foundation/geometry/geom_state.h"

// A drawing reset to its default records, with its model space, and a recorder of host events.
class DbEntityTest : public ::testing::Test {
protected:
    struct Fired {
        int32_t id;
        VzDbEntity* entity;
        int32_t int1;
        int32_t int3;
        int32_t int4;
    };

    // The global event, entity and geometry states are reset before the drawing is made, so
    // nothing from an earlier test reaches it.
    void SetUp() override {
        EngineEventState().Reset();
        EntityState().Reset();
        ResetGeometryState();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        ms = drawing->ModelSpace();
        ASSERT_NE(ms, nullptr);
    }

    // The drawing goes first, so that events fired by its destruction still find their handlers
    // and `fired` alive.
    void TearDown() override {
        drawing.reset();
        EngineEventState().Reset();
    }

    // The names count from one: `int3` is ints[2].
    static void Record(void* event) {
        auto* rec = static_cast<VzEventRecord*>(event);
        auto* log = static_cast<std::vector<Fired>*>(rec->userPtr);
        log->push_back(Fired{rec->id, rec->entity, rec->ints[0], rec->ints[2], rec->ints[3]});
    }

    // Records every firing of the event id into `fired`.
    void Listen(int32_t id) { SetEventProc(id, &DbEntityTest::Record, 0, &fired); }

    size_t CountFired(int32_t id) const {
        size_t n = 0;
        for (const Fired& f : fired)
            n += f.id == id ? 1 : 0;
        return n;
    }

    // Number of undo records of a kind.
    size_t CountUndo(int16_t kind) const {
        size_t n = 0;
        for (const CQyObject* r = drawing->undo.Records().GetFirst(); r; r = r->GetNextItem())
            n += r->type == kind ? 1 : 0;
        return n;
    }

    VzDbLine* AddLine(double x1, double y1, double x2, double y2) {
        return ms->AddLine(CGePoint{x1, y1}, CGePoint{x2, y2});
    }

    std::unique_ptr<VzDrawing> drawing;
    VzDbBlock* ms = nullptr;
    std::vector<Fired> fired;
};
