// New entities made from a spiral: the polyline of an explode. A spiral has no offset.
#include "entities/linear/spiral.h"

#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/notify.h"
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
    // Open, no fit, under construction: setting it up and appending its vertices record nothing of their own.
    VzDbPolyline* pl = AddPolylineToBlock(owner, kFitBulge, false, nullptr);
    if (!pl)
        return false;
    PassCommonTo(*pl);
    for (size_t i = 0; i < n; ++i)
        pl->AddVertex(points[i], 0.0, 0.0, 0.0);
    // Finished: later edits of the polyline record their vertex undo as usual.
    pl->underConstruction = 0;
    pl->Update();
    NotifyEntityAdded(drawing, pl, false);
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
