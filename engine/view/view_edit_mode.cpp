// Edit mode, the cancel operation (Esc), ortho mode, print preview's blinking and giving the view the
// focus back.

#include "database/events_view.h"
#include "platform/window.h"
#include "view/view_window.h"

// Runs in full even when the mode does not change, so a repeated call still ends the running
// command and drops the selection.
void VzWindow::SetEditMode(bool on) {
    editMode_ = on;
    pickState_ = on ? 1 : 0;
    gripDrag_ = false;
    if (CommandRunning()) {
        EndCommand(true);
        commandPrompt_.clear();
    }
    UnselectAll(false);
    LeavePrintPreview();
    promptText_.clear();
    RestoreFocus();
}

void VzWindow::CancelAll(bool ask, bool cancelCommand, bool byUser) {
    gripDrag_ = false;
    // With edit mode on, a cancel goes back to pick state 1, not 0, so editing continues.
    pickState_ = editMode_ ? 1 : 0;
    if (cancelCommand && CommandRunning()) {
        if (byUser)
            CancelCommand(true);
        else
            EndCommand(true);
    }
    UnselectAll(ask);
    LeavePrintPreview();
    promptText_.clear();
    // Needed even after LeavePrintPreview, which redraws only if the preview was on.
    Redraw();
}

void VzWindow::RestoreFocus() {
    if (!hasFocus_ && window_ && IsWindow(window_)) {
        SetFocus(window_);
        ApplyCursor();
    }
    // A running command keeps the pick state it has set; otherwise the state follows the edit mode
    // again.
    if (!CommandRunning())
        pickState_ = editMode_ ? 1 : 0;
}

void VzWindow::EnterPrintPreview() {
    printPreview_ = true;
    previewBlinkOn_ = false;
    if (window_ && IsWindow(window_))
        SetTimer(window_, kTimerPreviewBlink, kPreviewBlinkMs);
    Redraw();
}

void VzWindow::LeavePrintPreview() {
    // Comes before the early return, so the timer is stopped whatever the flag says.
    if (window_ && IsWindow(window_))
        KillTimer(window_, kTimerPreviewBlink);
    if (!printPreview_)
        return;
    printPreview_ = false;
    previewBlinkOn_ = false;
    Redraw();
}

bool VzWindow::SetOrtho(bool on) {
    if (ortho_ == on)
        return false;
    // Stored before the event fires, so a handler that reads the view sees the new value.
    ortho_ = on;
    FireOrtho(this, drawing_, block_, on);
    return true;
}
