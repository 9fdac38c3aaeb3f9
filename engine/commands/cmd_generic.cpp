// The switch of the id-only commands.

#include "commands/cmd_generic.h"

#include "commands/cmd_view.h"
#include "database/events_view.h"

bool RunGenericCommand(VzCmdView& window, int32_t id, int32_t param) {
    bool result = false;
    switch (id) {
    // The displayed block's own commands: zoom to the selection, layouts, model space, closing the editor.
    case 52: case 53: case 54: case 55: case 439: window.RunBlockCommand(id); break;
    // Layout viewports under the cursor.
    case 56: case 57: case 58: window.VzWindow::ExecuteCommand(id, param); break;
    default: break;
    }
    // The host hears of every id, including those the engine leaves to it.
    if (window.IsValid())
        FireCommandRun(static_cast<VzWindow*>(&window), id, param);
    return result;
}
