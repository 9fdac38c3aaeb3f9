// New entities made from a spiral: the polyline of an explode. A spiral has no offset.
#include "entities/linear/spiral.h"

#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "entities/linear/polyline.h"
#include "entities/linear/polyline_fit.h"

bool VzDbSpiral::Explode(int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    VzDrawing* drawing = GetDrawing();
    if (!owner || !drawing)
        return false;
    // More points than a path may hold (turns out of range, read from a file) are made with fewer steps.
    const uint64_t wanted = PathPointCount(kExplodeSteps);
    std::vector<CGePoint> points(wanted > 0 && wanted < kMaxPathPoints ? wanted : kMaxPathPoints);
    const size_t n = ComputePath(points.data(), points.size(), kExplodeSteps);
    if (n == 0)
        return false;
    VzDbPolyline* pl = AddCurvePolyline(*this, points.data(), n, false);
    if (!pl)
        return false;
    count = 1;
    first = pl;
    return true;
}

bool VzDbSpiral::Offset(double distance, int& count, VzDbEntity*& first) {
    (void)distance;
    count = 0;
    first = nullptr;
    return false;
}
