// Steps of the render pass whose drawing other parts of the view provide: until they do, each draws
// nothing, so that the pass already runs in its full order.

#include <cstddef>

#include "platform/dc.h"
#include "view/view_window.h"

void VzWindow::DrawWatermark(VzDC&) {}
size_t VzWindow::DrawClipRects(VzDC&) {
    return 0;
}
bool VzWindow::DrawGrips(VzDC&) {
    return false;
}
void VzWindow::DrawEditBanners(VzDC&) {}
void VzWindow::DrawOrderOverlay(VzDC&) {}
