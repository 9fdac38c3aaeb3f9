// New entities made from an arrow: the polyline of an explode and the longer arrow of an offset.
#include "entities/annotation/arrow.h"

#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "entities/linear/polyline.h"

bool VzDbArrow::Explode(int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    if (!owner)
        return false;
    CGePoint points[kMaxOutlinePoints];
    const int n = GetOutline(points);
    VzDbPolyline* pl = AddCurvePolyline(*this, points, static_cast<size_t>(n), true);
    if (!pl)
        return false;
    count = 1;
    first = pl;
    return true;
}

bool VzDbArrow::Offset(double distance, int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    const VzDrawing* drawing = GetDrawing();
    if (!owner || !std::isfinite(distance) || (drawing && drawing->locked) || IsLayerLocked())
        return false;
    const double theta = Angle();
    const double dx = distance * std::cos(theta), dy = distance * std::sin(theta);
    VzDbArrow* arrow = Create(owner);
    {
        // Setting up the new arrow is part of its creation: no events, no undo records of its own.
        VzQuietSetterScope quiet(owner);
        if (!owner->AddEntity(arrow)) {
            delete arrow;
            return false;
        }
        PassCommonTo(*arrow);
        // The offset arrow keeps the shape of this one.
        PassShapeTo(*arrow);
        arrow->SetStartPoint(CGePoint{start_.x - dx, start_.y - dy});
        arrow->SetEndPoint(CGePoint{end_.x + dx, end_.y + dy});
        arrow->Update();
    }
    NotifyEntityAdded(GetDrawing(), arrow, false);
    count = 1;
    first = arrow;
    return true;
}
