#include "api/paint_context.h"

#include "view/view_window.h"

VzWindow* PaintingView(const void* handle) {
    VzWindow* view = VzWindow::FromHandle(handle);
    return view && view->PaintDC() ? view : nullptr;
}
