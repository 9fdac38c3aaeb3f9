// New entities made from an arc (the polyline of an explode, the concentric arc of an offset, the pieces of
// a split) and the end moves of the geometry edits.
#include "entities/linear/arc.h"

#include <array>
#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "entities/linear/polyline.h"
#include "foundation/geometry/angles.h"
#include "foundation/live_registry.h"

namespace {

constexpr int kArcMaxSplitParts = 1000;

}  // namespace

VzDbArc* VzDbArc::AddDerivedArc(const CGeArc& geometry) const {
    if (!owner)
        return nullptr;
    auto* arc = Create(owner);
    {
        // Setting up the new arc is part of its creation: no events, no undo records of its own.
        VzQuietSetterScope quiet(owner);
        if (!owner->AddEntity(arc)) {
            delete arc;
            return nullptr;
        }
        PassCommonTo(*arc);
        static_cast<CGeArc&>(*arc) = geometry;
        arc->SetClosedFlag(arc->sector);
        arc->SyncElevationFlag();
        arc->Update();
    }
    NotifyEntityAdded(GetDrawing(), arc, false);
    return arc;
}

bool VzDbArc::Explode(int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    VzDrawing* drawing = GetDrawing();
    if (!owner || !drawing || !drawing->units.explodeArcs)
        return false;
    CGePoint points[kMaxPoints];
    const int n = ComputePoints(points, drawing->units.circleResolution, true);
    VzDbPolyline* pl = AddCurvePolyline(*this, points, static_cast<size_t>(n > 0 ? n : 0), sector);
    if (!pl)
        return false;
    count = 1;
    first = pl;
    return true;
}

bool VzDbArc::Offset(double distance, int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    const VzDrawing* drawing = GetDrawing();
    if (!owner || (drawing && drawing->locked) || IsLayerLocked())
        return false;
    CGeArc geometry = Geometry();
    geometry.radius = radius + distance;
    if (!(geometry.radius > 0.0) || !std::isfinite(geometry.radius))
        return false;
    VzDbArc* arc = AddDerivedArc(geometry);
    if (!arc)
        return false;
    count = 1;
    first = arc;
    return true;
}

bool VzDbArc::Split(int parts, int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    if (parts < 2 || parts > kArcMaxSplitParts)
        return false;
    std::array<CGePoint, kArcMaxSplitParts + 1> points;
    if (DivideByCount(parts, points.data()) != parts + 1)
        return false;
    const bool ccw = sweep >= 0.0;
    const CGePoint c = Centre();
    const VzLiveWatch<VzDbEntity> self(this, VzLiveKind::Entity);
    for (int k = 0; k < parts; ++k) {
        const CGePoint& a = points[static_cast<size_t>(k)];
        const CGePoint& b = points[static_cast<size_t>(k) + 1];
        // Each piece is a part of this arc: a sector's pieces are sectors too. The pieces of an arc too short
        // for them to be held are not made.
        CGeArc piece = Geometry();
        if (!piece.FromCentreRadiusAngles(c, PointDistance(c, a), VectorAngle(a.x - c.x, a.y - c.y),
                                          VectorAngle(b.x - c.x, b.y - c.y), !ccw))
            break;
        piece.sector = sector;
        VzDbArc* made = AddDerivedArc(piece);
        if (!made)
            break;
        if (!first)
            first = made;
        ++count;
        // The host may have deleted this arc while it heard of the piece.
        if (!self.Get())
            break;
    }
    return count > 0;
}

// ---- end moves ----

bool VzDbArc::MoveNearestEnd(const CGePoint& p) {
    const CGePoint c = Centre();
    if (p.x == c.x && p.y == c.y)
        return false;
    const double a = VectorAngle(p.x - c.x, p.y - c.y);
    const bool moveStart = PointDistance(StartPoint(), p) < PointDistance(EndPoint(), p);
    CGeArc next;
    if (!WithEndDirections(moveStart ? a : startAngle, moveStart ? EndAngle() : a, next))
        return false;
    ApplyGeometry(next);
    return true;
}

bool VzDbArc::MoveEndToNearest(const CGePoint& a, const CGePoint& b) {
    return MoveNearestEnd(std::fabs(SignedDistTo(a)) < std::fabs(SignedDistTo(b)) ? a : b);
}
