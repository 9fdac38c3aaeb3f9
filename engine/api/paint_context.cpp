#include "api/paint_context.h"

#include "view/view_window.h"

VzWindow* PaintingView(const void* handle) {
    // A view paints without a window of its own too: the temporary view of a print, or one rendering a
    // picture. While it paints, the host's paint calls draw into it.
    VzWindow* view = VzWindow::FromHandleForDelete(handle);
    return view && view->PaintDC() ? view : nullptr;
}

bool PaintBoxVisible(const VzWindow& view, double left, double bottom, double right, double top) {
    const VzDRect visible = view.Visible().Ordered();
    return right >= visible.x0 && left <= visible.x1 && top >= visible.y0 && bottom <= visible.y1;
}
