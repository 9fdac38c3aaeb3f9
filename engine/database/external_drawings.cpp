#include "database/external_drawings.h"

void ReleaseExternalDrawings(VzDrawing&) {}
