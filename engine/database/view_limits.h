#pragma once

// The view limits of a drawing: the smallest pixel size a view may zoom to and an optional box beyond which
// views may not zoom out (drawing properties 3181..3186, the drawing file).

struct CGeLine;
class VzDrawing;

// Pixel size 0.0001, box all zero, limits off.
void ResetViewLimits(VzDrawing& drawing);
// Above 1e-10 and finite (3181); false, nothing changed, otherwise.
bool SetMinPixelSize(VzDrawing& drawing, double value);
// One coordinate of the box (0 xmin, 1 ymin, 2 xmax, 3 ymax; 3182..3185); then each pair is ordered so that
// xmin <= xmax and ymin <= ymax. False for another index.
bool SetViewLimitsCoord(VzDrawing& drawing, int index, double value);
// A rectangle with width and height above 0 becomes the box and switches the limits on; any other clears
// the box to zero and switches them off.
void SetViewLimitsBox(VzDrawing& drawing, const CGeLine& box);
