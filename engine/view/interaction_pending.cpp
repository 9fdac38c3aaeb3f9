// Interaction steps whose behaviour other parts of the view provide: until they do, each answers that it
// did nothing.

#include <cstdint>

#include "platform/dc.h"
#include "view/view_window.h"

void VzWindow::DrawSelectedEntities(VzDC&, const VzPreviewXform&) {}
