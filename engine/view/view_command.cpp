// Commands run in a view by id, the cancelling of a running command, and the hooks the command and block
// editing layers fill in.

#include "view/view_window.h"

void VzWindow::CancelCommand(bool byUser) {
    VzViewCommand* command = command_;
    if (!command)
        return;
    // Forgotten first: a command whose Finish asks the view about itself sees none running.
    command_ = nullptr;
    cancelByUser_ = byUser;
    command->EndRun(true);
    cancelByUser_ = false;
    promptText_.clear();
    commandPrompt_.clear();
    typedText_.clear();
    baseValid_ = previousBaseValid_ = false;
    // An attached command window returns to the "COMMAND" prompt.
    if (CommandWindow())
        ShowCommandPrompt(nullptr);
    if (byUser && IsValid())
        RestoreFocus();
}

bool VzWindow::ExecuteCommand(int32_t id, int32_t param) {
    if (id >= 31 && id <= 40)
        return RunViewCommand(id);
    switch (id) {
    // The magnifier shown, hidden or set to level 0..5; the host hears of the settings.
    case 71:
    case 72:
        SetMagnifier(id == 71, 0, 0, -1, -1);
        FireMagnifierEvent();
        Redraw();
        return true;
    case 74: case 75: case 76: case 77: case 78: case 79:
        SetMagnifier(magnifier_.shown, 0, 0, id - 74, -1);
        FireMagnifierEvent();
        Redraw();
        return true;
    case 1003:
        CancelCommand();
        Redraw();
        return true;
    default:
        return RunBlockCommand(id) || RunCommand(id, param);
    }
}

bool VzWindow::RunCommand(int32_t, int32_t) { return false; }

void VzWindow::DrawCommandOverlay(VzDC& dc) {
    if (command_)
        command_->DrawOverlay(dc, settings_.cursorColor);
}

void VzWindow::EndCommand(bool cancel) {
    if (cancel) {
        CancelCommand();
        return;
    }
    if (VzViewCommand* command = command_) {
        command_ = nullptr;
        command->EndRun(false);
    }
}

bool VzWindow::InputCommandText() { return false; }
