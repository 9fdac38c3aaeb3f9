// New entities made from a circle: the polyline of an explode and the concentric circle of an offset.
#include "entities/linear/circle.h"

#include <cmath>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"
#include "foundation/geometry/polyline.h"

bool VzDbCircle::Explode(int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    VzDrawing* drawing = GetDrawing();
    if (!owner || !drawing || !drawing->units.explodeArcs)
        return false;
    CGePolyline list;
    circle.ToVertexList(list, drawing->units.circleResolution, startAngle_, clockwise_ != 0);
    std::vector<CGePoint> points;
    for (const CGeVertex* v = list.First(); v; v = v->Next())
        points.push_back(v->Point());
    VzDbPolyline* pl = AddCurvePolyline(*this, points.data(), points.size(), true);
    if (!pl)
        return false;
    count = 1;
    first = pl;
    return true;
}

bool VzDbCircle::Offset(double distance, int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    VzDrawing* drawing = GetDrawing();
    if (!owner || (drawing && drawing->locked) || IsLayerLocked())
        return false;
    // A radius the circle's setter refuses would leave the new circle at its default radius instead.
    const double radius = circle.radius + distance;
    if (!(radius > kMinSize) || !std::isfinite(radius))
        return false;
    VzDbCircle* made = nullptr;
    {
        // Setting up the new circle is part of its creation: no events, no undo records of its own.
        VzQuietSetterScope quiet(owner);
        made = owner->AddCircle(circle.Centre(), radius);
        if (!made)
            return false;
        PassCommonTo(*made);
        made->Update();
    }
    NotifyEntityAdded(drawing, made, false);
    count = 1;
    first = made;
    return true;
}
