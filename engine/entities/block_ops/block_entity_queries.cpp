// Queries over entities: the distance from a point to a curve (an offset through a point), the curves a
// fillet or an offset accepts, the line fillet of radius 0, and the walk that numbers a chain of lines
// touching end to end.
#include <cmath>
#include <cstdint>

#include "database/block.h"
#include "database/entity.h"
#include "entities/block_ops/entity_queries.h"
#include "database/sel_edit.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "entities/linear/xline.h"
#include "foundation/geometry/polyline.h"

namespace {

// Points on the outline of a rectangle with rounded corners used for the distance.
constexpr int kRectOutlineSegments = 128;
// A chain goes on from an end that the next curve's end meets within this, in x and in y.
constexpr double kChainTolerance = 0.01;
// Fillet pick points lie this fraction of each line away from the joint.
constexpr double kFilletPickFraction = 0.1;

// Whether the point lies within the tolerance of the reference in x and in y (inclusive).
bool WithinBox(const CGePoint& p, const CGePoint& ref, double tolerance) {
    return std::fabs(p.x - ref.x) <= tolerance && std::fabs(p.y - ref.y) <= tolerance;
}

// The parameter of the point's projection on the line from a to b (0 at a, 1 at b).
double ParamOnLine(const CGePoint& a, const CGePoint& b, const CGePoint& p) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
}

// The line trimmed or extended to the crossing x: the end on the pick point's side of x stays, the other
// end moves to x. A pick point on x keeps the end farther from x.
void TrimLineTo(VzDbLine& line, const CGePoint& pick, const CGePoint& x) {
    const CGePoint s = line.Start(), e = line.End();
    const double tx = ParamOnLine(s, e, x);
    double side = ParamOnLine(s, e, pick) - tx;
    if (side == 0.0)
        side = std::fabs(1.0 - tx) >= std::fabs(tx) ? 1.0 : -1.0;
    if (side > 0.0)
        line.SetStart(x);
    else
        line.SetEnd(x);
    line.Update();
}

}  // namespace

// ---- the shape mark ----

VzShapeMarkState& ShapeMarkState() {
    static VzShapeMarkState state;
    return state;
}

void SetShapeMark(const VzDbEntity* entity) {
    VzShapeMarkState& state = ShapeMarkState();
    state.hasEntity = entity != nullptr;
    state.entityId = entity ? entity->key : 0;
}

// ---- distances and qualification ----

bool EntityPointDistance(const VzDbEntity* entity, const CGePoint& p, double& distance) {
    if (!entity)
        return false;
    double d = 0.0;
    switch (entity->type) {
    case kEntTypeLine: {
        const auto& line = static_cast<const VzDbLine&>(*entity);
        d = CGeLine{line.Start().x, line.Start().y, line.End().x, line.End().y}.SignedDistTo(p);
        break;
    }
    case kEntTypeXline: {
        const auto& xl = static_cast<const VzDbXline&>(*entity);
        const CGePoint b = xl.Base();
        d = CGeLine{b.x, b.y, b.x + std::cos(xl.Angle()), b.y + std::sin(xl.Angle())}.SignedDistTo(p);
        break;
    }
    case kEntTypePolyline: {
        CGePolyline points;
        if (!static_cast<const VzDbPolyline&>(*entity).GetPoints(points, true, true))
            return false;
        d = points.SignedDistTo(p);
        break;
    }
    case kEntTypeCircle: {
        const auto& circle = static_cast<const VzDbCircle&>(*entity);
        const CGePoint c = circle.Center();
        d = std::hypot(p.x - c.x, p.y - c.y) - circle.Radius();
        break;
    }
    case kEntTypeRect: {
        CGePolyline outline;
        if (static_cast<const VzDbRect&>(*entity).GetOutlineList(outline, kRectOutlineSegments) == 0)
            return false;
        d = -outline.SignedDistTo(p);
        break;
    }
    default:
        // Arcs and ellipses answer once their classes exist; other types have no offset distance.
        return false;
    }
    distance = d;
    return d != 0.0;
}

bool IsFilletCurve(const VzDbEntity* entity, int16_t& type) {
    type = entity ? entity->type : 0;
    if (!entity)
        return false;
    switch (entity->type) {
    case kEntTypeLine:
    case kEntTypeCircle:
        return true;
    case kEntTypePolyline:
        return !static_cast<const VzDbPolyline*>(entity)->IsClosed();
    default:
        // An arc qualifies when it is not a full circle; its class does not exist yet.
        return false;
    }
}

bool IsOffsetCurve(const VzDbEntity* entity) {
    if (!entity)
        return false;
    switch (entity->type) {
    case kEntTypeLine:
    case kEntTypePolyline:
    case kEntTypeCircle:
    case kEntTypeArc:
    case kEntTypeXline:
    case kEntTypeRect:
        return true;
    default:
        return false;
    }
}

bool OffsetEntity(VzDbEntity* entity, double distance, int& count, VzDbEntity*& result) {
    count = 0;
    result = nullptr;
    if (!entity)
        return false;
    return entity->Offset(distance, count, result);
}

// ---- end points and chains ----

VzDbEntity* VzDbBlock::FindByEndPoint(const CGePoint& point, double tolerance) const {
    for (VzDbEntity* e = FirstEntity(); e; e = NextEntity(e)) {
        if (e->IsSelected() || e->type != kEntTypeLine)
            continue;
        const auto* line = static_cast<const VzDbLine*>(e);
        if (WithinBox(line->Start(), point, tolerance) || WithinBox(line->End(), point, tolerance))
            return e;
    }
    return nullptr;
}

int32_t VzDbBlock::ChainNumber(VzDbEntity* first) {
    Unselect();
    if (!first || !IsMember(first))
        return 0;
    int32_t n = 1;
    for (VzDbEntity* e = first; e; ++n) {
        e->SetKey(n);
        SelectEntity(e, true);
        if (e->type != kEntTypeLine)
            break;
        const auto* line = static_cast<const VzDbLine*>(e);
        VzDbEntity* next = FindByEndPoint(line->Start(), kChainTolerance);
        if (!next)
            next = FindByEndPoint(line->End(), kChainTolerance);
        e = next;
    }
    return 0;
}

// ---- fillets ----

bool VzDbBlock::FilletLineLine(VzDbLine* first, VzDbLine* second, const CGePoint& pick1, const CGePoint& pick2,
                               double radius, VzDbEntity** arc) {
    if (arc)
        *arc = nullptr;
    if (!first || !second || first == second || !IsMember(first) || !IsMember(second))
        return false;
    // A rounded corner is an arc entity, which this block cannot make yet.
    if (radius != 0.0)
        return false;
    const CGePoint a = first->Start(), b = first->End();
    const CGePoint c = second->Start(), d = second->End();
    const double d1x = b.x - a.x, d1y = b.y - a.y;
    const double d2x = d.x - c.x, d2y = d.y - c.y;
    const double len1 = std::hypot(d1x, d1y), len2 = std::hypot(d2x, d2y);
    const double cross = d1x * d2y - d1y * d2x;
    // Zero-length or parallel lines have no corner.
    if (!(len1 > 0.0) || !(len2 > 0.0) || !(std::fabs(cross) > 1e-12 * len1 * len2))
        return false;
    const double t = ((c.x - a.x) * d2y - (c.y - a.y) * d2x) / cross;
    const CGePoint x{a.x + t * d1x, a.y + t * d1y};
    if (!std::isfinite(x.x) || !std::isfinite(x.y))
        return false;
    TrimLineTo(*first, pick1, x);
    TrimLineTo(*second, pick2, x);
    return true;
}

bool VzDbBlock::FilletTwoLines(VzDbEntity* first, VzDbEntity* second, double radius, VzDbEntity** arc) {
    if (arc)
        *arc = nullptr;
    int16_t type1 = 0, type2 = 0;
    if (!first || !second || first == second || !IsFilletCurve(first, type1) || !IsFilletCurve(second, type2))
        return false;
    if (type1 != kEntTypeLine || type2 != kEntTypeLine)
        return false;
    auto* a = static_cast<VzDbLine*>(first);
    auto* b = static_cast<VzDbLine*>(second);
    CGePoint pickA, pickB;
    if (!ComputeLineFillet(*a, *b, kFilletPickFraction, kFilletPickFraction, pickA, pickB))
        return false;
    return FilletLineLine(a, b, pickA, pickB, radius, arc);
}
