#pragma once

// A modal dialog of a view that edits a copy of a settings record.

#include <cstdint>

#include "database/events.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_view.h"
#include "platform/dialog.h"

// The module state of such a dialog while it is open.
template <class Record>
struct VzDialogCopyState {
    bool running = false;
    const VzDialogView* view = nullptr;
    Record copy;
};

// Runs the dialog over its module state, which holds at least `running`, `view` and `copy`. A run while one
// is open is refused. The state starts empty with the view and a copy of the record; `prepare` fills in the
// rest of it; with `quiet` the engine's events are off while the dialog is open (the dialog's own changes
// then reach nobody). On OK `confirmed` takes the edited copy (events on again). Afterwards the state is
// emptied and the focus goes back to the view. True when the dialog was confirmed.
template <class State, class Record, class Prepare, class Confirmed>
bool RunDialogOnCopy(State& s, const VzDialogView* view, const Record& record, int templateId, VzDlgProc proc,
                     bool quiet, Prepare&& prepare, Confirmed&& confirmed) {
    if (s.running)
        return false;
    intptr_t result = -1;
    {
        s = State{};
        const VzDialogStateReset<State> reset(s);
        s.running = true;
        s.view = view;
        s.copy = record;
        prepare(s);
        {
            const bool wereOn = quiet ? SetEventsEnabled(false) : false;
            result = DialogBoxParam(templateId, DialogViewWindow(view), proc, 0);
            if (quiet)
                SetEventsEnabled(wereOn);
        }
        if (result == IDOK)
            confirmed(s.copy);
    }
    RestoreDialogViewFocus(view);
    return result == IDOK;
}

// Without anything to prepare.
template <class State, class Record, class Confirmed>
bool RunDialogOnCopy(State& s, const VzDialogView* view, const Record& record, int templateId, VzDlgProc proc,
                     bool quiet, Confirmed&& confirmed) {
    return RunDialogOnCopy(s, view, record, templateId, proc, quiet, [](State&) {},
                           static_cast<Confirmed&&>(confirmed));
}
