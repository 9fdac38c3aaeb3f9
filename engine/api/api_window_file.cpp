// The drawing file commands a view runs by id (vzWndExeCommand): saving the view's drawing under its own
// name (1) or a new one (2). New (5), open (6), open recent (7), insert (8) and the layer-order window (502)
// replace or reread what the view shows and wait for the view's block display: they answer 0 for now.

#include "api/api_file.h"
#include "api/api_window_file.h"
#include "view/view_window.h"

bool IsViewFileCommand(int id) {
    switch (id) {
    case 1: case 2: case 5: case 6: case 7: case 8: case 502: return true;
    default: return false;
    }
}

int RunViewFileCommand(VzWindow& view, int id) {
    // A running command ends first, as cancelled.
    view.CancelCommand();
    VzDrawing* drawing = view.Drawing();
    if (!drawing)
        return 0;
    switch (id) {
    case 1: return SaveDrawingFile(drawing, kVzFileOriginToken, true, view.Window());
    case 2: return SaveDrawingFile(drawing, kVzFileDialogToken, true, view.Window());
    default: return 0;
    }
}
