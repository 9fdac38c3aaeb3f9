#include "api/paint_context.h"

#include "view/view_window.h"

VzWindow* PaintingView(const void* handle) {
    VzWindow* view = VzWindow::FromHandle(handle);
    return view && view->PaintDC() ? view : nullptr;
}

bool PaintBoxVisible(const VzWindow& view, double left, double bottom, double right, double top) {
    const VzDRect visible = view.Visible().Ordered();
    return right >= visible.x0 && left <= visible.x1 && top >= visible.y0 && bottom <= visible.y1;
}
