#pragma once

// The setters of a drawing's display settings record (units, precisions, curve resolutions; the record
// itself is VzUnitsRecord with its initialiser ResetUnitsRecord) and of its view limits record (smallest
// pixel size and an optional box beyond which views may not zoom out). Each range-checked setter refuses a
// value outside its range with false and keeps the field.

#include <cstdint>

struct CGeLine;
struct VzUnitsRecord;
class VzDrawing;

// ---- display settings record ----------------------------------------------------------------------------
bool SetLinearUnits(VzUnitsRecord& record, int32_t value);          // 1..5 (3031)
bool SetLinearPrecision(VzUnitsRecord& record, int32_t value);      // 0..8 (3032)
bool SetAngularUnits(VzUnitsRecord& record, int32_t value);         // 0..4 (3033)
bool SetAngularPrecision(VzUnitsRecord& record, int32_t value);     // 0..8 (3034)
void SetAngleBase(VzUnitsRecord& record, double angle);             // stored in [0, 2 pi) (3035)
bool SetDrawingUnits(VzUnitsRecord& record, int32_t value);         // 0..20 (3037)
bool SetMlineJustification(VzUnitsRecord& record, int32_t value);   // 0..2 (3040)
bool SetMlineScale(VzUnitsRecord& record, double value);            // above 0 and below 100000 (3041)
bool SetTextCurveResolution(VzUnitsRecord& record, int32_t value);  // 1..10 (3173)
bool SetCircleResolution(VzUnitsRecord& record, int32_t value);     // 16, 32, 64, 128, 256, 512 (3171)
bool SetSplineResolution(VzUnitsRecord& record, int32_t value);     // 3..50 (3172)

// ---- view limits record ---------------------------------------------------------------------------------
// Pixel size 0.0001, box all zero, limits off.
void ResetViewLimits(VzDrawing& drawing);
// Above 1e-10 (3181).
bool SetMinPixelSize(VzDrawing& drawing, double value);
// One coordinate of the box (0 xmin, 1 ymin, 2 xmax, 3 ymax; 3182..3185); then each pair is ordered so that
// xmin <= xmax and ymin <= ymax. False for another index.
bool SetViewLimitsCoord(VzDrawing& drawing, int index, double value);
// A rectangle with width and height above 0 becomes the box and switches the limits on; any other clears
// the box to zero and switches them off.
void SetViewLimitsBox(VzDrawing& drawing, const CGeLine& box);
