// Interaction steps whose behaviour other parts of the view provide: until they do, each answers that it
// did nothing.

#include <cstdint>

#include "platform/dc.h"
#include "view/view_window.h"

void VzWindow::DrawHostGrips(VzDC&) {}

bool VzWindow::ObjectSnap(const VzDPoint& in, VzDPoint& out, bool) {
    out = in;
    return false;
}

bool VzWindow::ShowSnapMenu(int32_t, int32_t) {
    return false;
}

void VzWindow::DrawSnapOverlay(VzDC&) {}
