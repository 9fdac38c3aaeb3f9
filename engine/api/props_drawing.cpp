// Drawing properties, ids 3001..3289: the drawing answers them itself (VzDrawing::GetProp and PutProp);
// the property dispatcher has checked the handle.

#include "api/prop_dispatch.h"
#include "database/drawing.h"

bool DrawingPropGet(VzDrawing& d, int32_t id) { return d.GetProp(id); }

bool DrawingPropPut(VzDrawing& d, int32_t id, int32_t kind) { return d.PutProp(id, kind); }
