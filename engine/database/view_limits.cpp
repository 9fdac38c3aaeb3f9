/*
 * Sets a drawing's smallest pixel size and its view box, which is kept as one array of two ordered
 * corners with a separate on/off flag.
 */
#include "database/view_limits.h"

#include <cmath>
#include <utility>

#include "database/drawing.h"
#include "foundation/geometry/ge_point.h"

void ResetViewLimits(VzDrawing& d) {
    d.minPixelSize = 0.0001;
    d.limits.fill(0.0);
    d.limitsOn = 0;
}

bool SetMinPixelSize(VzDrawing& d, double value) {
    // Also refuses infinity and NaN: a view could not zoom to either.
    if (!(value > 1e-10) || !std::isfinite(value))
        return false;
    d.minPixelSize = value;
    return true;
}

bool SetViewLimitsCoord(VzDrawing& d, int index, double value) {
    if (index < 0 || index > 3)
        return false;
    d.limits[static_cast<size_t>(index)] = value;
    // The new value may change places with its partner: with x from 0 to 10, setting xmin to 20
    // leaves 10 to 20. The on/off flag is not touched.
    if (d.limits[0] > d.limits[2])
        std::swap(d.limits[0], d.limits[2]);
    if (d.limits[1] > d.limits[3])
        std::swap(d.limits[1], d.limits[3]);
    return true;
}

void SetViewLimitsBox(VzDrawing& d, const CGeLine& box) {
    if (box.x2 - box.x1 > 0.0 && box.y2 - box.y1 > 0.0) {
        d.limits = {box.x1, box.y1, box.x2, box.y2};
        d.limitsOn = 1;
    } else {
        d.limits.fill(0.0);
        d.limitsOn = 0;
    }
}
