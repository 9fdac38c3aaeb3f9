#pragma once

// The steps a style dialog (dimension styles, fill styles) runs within: one at a time; the host's events
// off while it runs, as the dialog changes the drawing's tables directly; its state fresh at the start
// and cleared at the end; the records' use counts refreshed for it; the view's focus given back after.

#include <cstdint>

#include "database/drawing.h"
#include "database/events.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_view.h"

// `State` holds `running`, `view` and `drawing`; `body` runs the dialog and answers what it ended with.
// Answers -1 without running when a dialog of that state already runs.
template <class State, class Body>
intptr_t RunStyleDialogSession(State& state, const VzDialogView* view, VzDrawing& drawing, Body&& body) {
    if (state.running)
        return -1;
    const bool eventsWereOn = SetEventsEnabled(false);
    intptr_t result = -1;
    {
        state = State{};
        const VzDialogStateReset<State> reset(state);
        state.running = true;
        state.view = view;
        state.drawing = &drawing;
        drawing.CountRecordUse();
        result = body();
    }
    SetEventsEnabled(eventsWereOn);
    RestoreDialogViewFocus(view);
    return result;
}
