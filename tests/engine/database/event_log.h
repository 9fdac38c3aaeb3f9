#pragma once

// Test helpers for the event and undo tests: a drawing with its defaults and a log of the events a host
// procedure received, copied out of the record at the time of the call.

#include <functional>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "entities/linear/line.h"
#include "database/undo.h"

namespace undo_test {

struct LoggedEvent {
    int32_t id = 0;
    void* window = nullptr;
    VzDrawing* drawing = nullptr;
    VzDbBlock* block = nullptr;
    VzDbEntity* entity = nullptr;
    std::array<int32_t, 6> ints{};
    std::array<double, 6> floats{};
    int64_t oldValue = 0;
    int64_t newValue = 0;
    std::u16string text1;
    std::u16string text2;
    bool blockNoNotify = false;  // the block's flag while the procedure ran
};

// The host side: every registered event is logged, then the optional action runs (it may change the
// database or answer through the return code).
struct EventLog {
    std::vector<LoggedEvent> events;
    std::function<void(VzEventRecord&)> action;

    static void Proc(void* handle) {
        auto* r = static_cast<VzEventRecord*>(handle);
        auto* log = static_cast<EventLog*>(r->userPtr);
        LoggedEvent e;
        e.id = r->id;
        e.window = r->window;
        e.drawing = r->drawing;
        e.block = r->block;
        e.entity = r->entity;
        e.ints = r->ints;
        e.floats = r->floats;
        e.oldValue = r->oldValue;
        e.newValue = r->newValue;
        e.text1 = r->text1;
        e.text2 = r->text2;
        e.blockNoNotify = r->block ? r->block->NoNotify : false;
        log->events.push_back(e);
        if (log->action)
            log->action(*r);
    }

    void Listen(std::initializer_list<int32_t> ids) {
        for (int32_t id : ids)
            SetEventProc(id, &EventLog::Proc, 0, this);
    }

    // The property ids of the entity-property events heard so far, which are forgotten.
    std::vector<int32_t> TakePropIds() {
        std::vector<int32_t> ids;
        for (const LoggedEvent& e : events)
            if (e.id == VZ_EVENT_ENTPROP)
                ids.push_back(e.ints[0]);
        events.clear();
        return ids;
    }

    std::vector<LoggedEvent> Of(int32_t id) const {
        std::vector<LoggedEvent> out;
        for (const LoggedEvent& e : events)
            if (e.id == id)
                out.push_back(e);
        return out;
    }
};

// Kinds of the records of an undo list, in order (the text form of kind 11 as 0x1000B).
inline std::vector<int32_t> RecordKinds(const VzUndoList& undo) {
    std::vector<int32_t> kinds;
    for (const CQyObject* r = undo.Records().GetFirst(); r; r = r->GetNextItem())
        kinds.push_back(r->type | (int32_t(r->tag) << 16));
    return kinds;
}

// A drawing with its default records, the event state at library load, a clean undo list.
struct DrawingFixtureBase {
    VzDrawing drawing;
    VzDbBlock* model = nullptr;

    DrawingFixtureBase() {
        EngineEventState().Reset();
        drawing.ResetToDefaults();
        drawing.undo.Clear();
        drawing.changed = 0;
        model = drawing.ModelSpace();
    }
    ~DrawingFixtureBase() { EngineEventState().Reset(); }

    VzDbLine* Line(double x1, double y1, double x2, double y2) {
        VzDbLine* l = model->AddLine(CGePoint{x1, y1}, CGePoint{x2, y2});
        l->Update();
        return l;
    }
};

}  // namespace undo_test
