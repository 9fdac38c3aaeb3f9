// The drawing-aid and option dialogs of a view: the records in force are the displayed drawing's (the view's
// own while it shows none); what a dialog changes shows in the view at once.

#include "commands/cmd_aid_dialogs.h"

#include "commands/cmd_view.h"
#include "database/drawing.h"
#include "database/drawing_aids.h"
#include "database/selection_settings.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/drawing_aid_dialogs.h"
#include "dialogs/view_option_dialogs.h"
#include "view/view_settings.h"

namespace {


VzGridPrm& GridOf(VzCmdView& window) {
    VzDrawing* drawing = window.Drawing();
    return drawing ? drawing->grid : window.Settings().ownAids.grid;
}
VzOsnapPrm& OsnapOf(VzCmdView& window) {
    VzDrawing* drawing = window.Drawing();
    return drawing ? drawing->osnap : window.Settings().ownAids.osnap;
}
VzPtrackPrm& PtrackOf(VzCmdView& window) {
    VzDrawing* drawing = window.Drawing();
    return drawing ? drawing->ptrack : window.Settings().ownAids.ptrack;
}

}  // namespace

bool RunGridDialogForView(VzCmdView& window) {
    const VzDialogView view = DialogViewOf(window);
    if (!RunGridDialog(&view, GridOf(window)))
        return false;
    window.Redraw();
    return true;
}

bool RunOsnapDialogForView(VzCmdView& window) {
    const VzDialogView view = DialogViewOf(window);
    const bool done = RunOsnapDialog(&view, OsnapOf(window));
    // The marker and aperture look may have changed even when the dialog was cancelled.
    window.Redraw();
    return done;
}

bool RunPtrackDialogForView(VzCmdView& window) {
    const VzDialogView view = DialogViewOf(window);
    return RunPtrackDialog(&view, PtrackOf(window));
}

bool RunSelectionOptionsForView(VzCmdView& window) {
    const VzDialogView view = DialogViewOf(window);
    return RunSelectionOptionsDialog(&view, EngineSelSettings());
}

bool RunKeyboardMoveForView(VzCmdView& window) {
    const VzDialogView view = DialogViewOf(window);
    const VzViewSettings& settings = window.Settings();
    VzKeyMoveSteps steps{settings.keyMove, settings.keyStep, settings.keyAngle, settings.keyScale};
    if (!RunKeyboardMoveDialog(&view, steps))
        return false;
    // The setters keep the old value of a step outside its range.
    window.SetKeyMoveMode(steps.on);
    window.SetKeyMoveStep(steps.distance);
    window.SetKeyMoveAngle(steps.angle);
    window.SetKeyMoveScale(steps.scale);
    return true;
}

bool RunMeshDialogForView(VzCmdView& window) {
    const VzDialogView view = DialogViewOf(window);
    return RunMeshDialog(&view);
}

bool RunMagnifierDialogForView(VzCmdView& window) {
    const VzDialogView view = DialogViewOf(window);
    const VzWindow::MagnifierSettings& m = window.Magnifier();
    VzMagnifierChoice choice{m.shown, m.width, m.height, m.level, m.flags};
    if (!RunMagnifierDialog(&view, choice))
        return false;
    window.SetMagnifier(choice.shown, choice.width, choice.height, choice.level, choice.flags);
    window.FireMagnifierEvent();
    window.Redraw();
    return true;
}
