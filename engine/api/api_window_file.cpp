// The drawing file commands a view runs by id (vzWndExeCommand): saving the view's drawing under its own
// name (1) or a new one (2), with a 300 x 225 preview of what the view shows. New (5), open (6), open
// recent (7), insert (8) and the layer-order window (502) replace or reread what the view shows and wait
// for the view's block display: they answer 0 for now.

#include <cstdint>
#include <vector>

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
    case 1:
    case 2:
        return SaveDrawingFile(drawing, id == 1 ? kVzFileOriginToken : kVzFileDialogToken, true, view.Window(),
                               ViewFilePreview(view, drawing));
    default: return 0;
    }
}

std::vector<uint8_t> ViewFilePreview(VzWindow& view, const VzDrawing* drawing) {
    if (!drawing || view.Drawing() != drawing)
        return {};
    return view.RenderSnapshotBmpKeepView(VzWindow::kFilePreviewWidth, VzWindow::kFilePreviewHeight);
}
