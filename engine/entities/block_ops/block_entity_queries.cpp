// Queries over entities: the distance from a point to a curve (an offset through a point), the curves a
// fillet or an offset accepts, and the walk that numbers a chain of lines and arcs touching end to end.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "database/block.h"
#include "database/curve_kinds.h"
#include "database/entity.h"
#include "entities/block_ops/entity_queries.h"
#include "database/sel_edit.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/ellipse.h"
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

// Whether the point lies within the tolerance of the reference in x and in y (inclusive).
bool WithinBox(const CGePoint& p, const CGePoint& ref, double tolerance) {
    return std::fabs(p.x - ref.x) <= tolerance && std::fabs(p.y - ref.y) <= tolerance;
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
    case kEntTypeArc: {
        // The distance from the arc's circle: its sweep does not matter here.
        static_cast<const VzDbArc&>(*entity).RadialOffset(p, d);
        break;
    }
    case kEntTypeEllipse:
        // Along the ray from the centre, in units of the first radius.
        static_cast<const VzDbEllipse&>(*entity).RadialOffset(p, d);
        break;
    default:
        // Other types have no offset distance.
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
    case kEntTypeArc:
    {
        // A sector is closed through its centre, and a full turn has no ends to fillet.
        const auto* arc = static_cast<const VzDbArc*>(entity);
        return !arc->IsSector() && std::fabs(arc->sweep) < 2.0 * std::numbers::pi;
    }
    default:
        return false;
    }
}

bool IsOffsetCurve(const VzDbEntity* entity) { return entity && IsEditCurveType(entity->type); }

bool IsEditCurveType(int16_t type) { return type == kEntTypeXline || IsPlainCurveType(type); }

bool OffsetEntity(VzDbEntity* entity, double distance, int& count, VzDbEntity*& result) {
    count = 0;
    result = nullptr;
    if (!entity)
        return false;
    return entity->Offset(distance, count, result);
}

// ---- end points and chains ----

namespace {

// The two ends of a line or an arc (at its start angle and at start + sweep); false for other types.
bool ChainPieceEnds(const VzDbEntity* e, CGePoint& start, CGePoint& end) {
    if (e->type == kEntTypeLine) {
        const auto* line = static_cast<const VzDbLine*>(e);
        start = line->Start();
        end = line->End();
        return true;
    }
    if (e->type == kEntTypeArc) {
        const auto* arc = static_cast<const VzDbArc*>(e);
        start = arc->StartPoint();
        end = arc->EndPoint();
        return true;
    }
    return false;
}

}  // namespace

VzDbEntity* VzDbBlock::FindByEndPoint(const CGePoint& point, double tolerance) const {
    for (VzDbEntity* e = FirstEntity(); e; e = NextEntity(e)) {
        CGePoint start, end;
        if (e->IsSelected() || !ChainPieceEnds(e, start, end))
            continue;
        if (WithinBox(start, point, tolerance) || WithinBox(end, point, tolerance))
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
        CGePoint start, end;
        if (!ChainPieceEnds(e, start, end))
            break;
        VzDbEntity* next = FindByEndPoint(start, kChainTolerance);
        if (!next)
            next = FindByEndPoint(end, kChainTolerance);
        e = next;
    }
    return 0;
}
