// New entities made from a circle: the polyline of an explode, the concentric circle of an offset and the
// arcs of a split.
#include "entities/linear/circle.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "entities/linear/arc.h"
#include "entities/linear/polyline.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/polyline.h"
#include "foundation/live_registry.h"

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

bool VzDbCircle::Split(int parts, int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    constexpr int kMaxParts = 1000;
    if (parts < 2 || parts > kMaxParts || !owner)
        return false;
    const double step = (clockwise_ ? -2.0 : 2.0) * std::numbers::pi / parts;
    const VzLiveWatch<VzDbEntity> self(this, VzLiveKind::Entity);
    for (int k = 0; k < parts; ++k) {
        CGeArc record;
        if (!record.Set(circle.Centre(), circle.radius, NormalizeAngle(startAngle_ + k * step), step))
            break;
        VzDbArc* arc = nullptr;
        {
            // Setting up the arc is part of its creation: it is announced once, finished.
            VzQuietSetterScope quiet(owner);
            arc = owner->AddArcFromRecord(record);
            if (!arc)
                break;
            PassCommonTo(*arc);
            arc->Update();
        }
        NotifyEntityAdded(GetDrawing(), arc, false);
        if (!first)
            first = arc;
        ++count;
        // The host may have deleted this circle while it heard of the arc.
        if (!self.Get())
            break;
    }
    return count > 0;
}
