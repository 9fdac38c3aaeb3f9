// Intersections between entities: the crossing points of two entities (the export vzIntersection, trim
// and extend, the nearest-intersection snap).

#include <cmath>

#include "database/entity.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "entities/linear/xline.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/intersect.h"
#include "foundation/geometry/polyline.h"
#include "foundation/geometry/geom_state.h"

namespace {

// One entity as the intersection routines see it: a segment, a point list (polylines and rectangle
// outlines, open, a closed one with its first point repeated), a circle or a construction line.
struct CurveView {
    enum Kind { kNone, kSegment, kPoints, kCircle, kXline } kind = kNone;
    bool isRect = false;
    CGeLine segment;
    CGePolyline points;
    CGeCircle circle;
    CGeXline xline;
};

// Rectangle outlines: corner arcs per full circle; the lowest resolution cuts rounded corners straight.
constexpr int kRectCornerSegments = 128;
constexpr int kRectLowestSegments = 1;

bool MakeView(const VzDbEntity& e, CurveView& v, bool lowestRect) {
    switch (e.type) {
    case kEntTypeLine:
        if (const auto* line = dynamic_cast<const VzDbLine*>(&e)) {
            v.kind = CurveView::kSegment;
            v.segment = line->seg;
            return true;
        }
        return false;
    case kEntTypePolyline:
        if (const auto* pl = dynamic_cast<const VzDbPolyline*>(&e)) {
            if (!pl->GetPoints(v.points, true, true))
                return false;
            v.kind = CurveView::kPoints;
            return true;
        }
        return false;
    case kEntTypeRect:
        if (const auto* rect = dynamic_cast<const VzDbRect*>(&e)) {
            if (rect->GetOutlineList(v.points, lowestRect ? kRectLowestSegments : kRectCornerSegments) < 2)
                return false;
            v.kind = CurveView::kPoints;
            v.isRect = true;
            return true;
        }
        return false;
    case kEntTypeCircle:
        if (const auto* c = dynamic_cast<const VzDbCircle*>(&e)) {
            v.kind = CurveView::kCircle;
            v.circle = c->circle;
            return true;
        }
        return false;
    case kEntTypeXline:
        if (const auto* x = dynamic_cast<const VzDbXline*>(&e)) {
            v.kind = CurveView::kXline;
            v.xline = x->geom;
            return true;
        }
        return false;
    default:
        // Arcs and ellipses take part once their classes exist.
        return false;
    }
}

}  // namespace

int VzDbEntity::Intersect(const VzDbEntity& other, int flags) const {
    // A rectangle taken first ignores the flags; a circle meets a rectangle's outline with its corners cut.
    CurveView a, b;
    if (!MakeView(*this, a, false) || !MakeView(other, b, a.kind == CurveView::kCircle))
        return 0;  // a pair no routine handles leaves the table as it was
    if (a.isRect)
        flags = 0;
    flags &= 3;
    switch (a.kind) {
    case CurveView::kSegment:
        switch (b.kind) {
        case CurveView::kSegment: return IntersectSegmentPair(a.segment, b.segment, flags);
        case CurveView::kPoints: return IntersectPolyline(a.segment, b.points, flags);
        case CurveView::kCircle: return IntersectCircle(a.segment, b.circle, flags & 1);
        case CurveView::kXline: return IntersectXline(a.segment, b.xline, flags & 1);
        default: return 0;
        }
    case CurveView::kPoints:
        switch (b.kind) {
        case CurveView::kSegment: return IntersectLine(a.points, b.segment, flags);
        case CurveView::kPoints: return IntersectPolyline(a.points, b.points, flags);
        case CurveView::kCircle: return IntersectCircle(a.points, b.circle, flags & 1);
        case CurveView::kXline: return IntersectXline(a.points, b.xline, flags & 1);
        default: return 0;
        }
    case CurveView::kCircle:
        switch (b.kind) {
        case CurveView::kSegment: return IntersectLine(a.circle, b.segment, flags & 2);
        case CurveView::kPoints: return IntersectPolyline(a.circle, b.points, flags & 2);
        case CurveView::kCircle: return IntersectCircle(a.circle, b.circle);
        case CurveView::kXline: return IntersectXline(a.circle, b.xline);
        default: return 0;
        }
    case CurveView::kXline:
        switch (b.kind) {
        case CurveView::kSegment: return a.xline.IntersectLine(b.segment, flags & 2);
        case CurveView::kPoints: return a.xline.IntersectPolyline(b.points, flags & 2);
        case CurveView::kCircle: return a.xline.IntersectCircle(b.circle);
        case CurveView::kXline: return a.xline.IntersectXline(b.xline);
        default: return 0;
        }
    default:
        return 0;
    }
}

bool VzDbEntity::NearestIntersection(const VzDbEntity& other, const CGeLine& pick, CGePoint& out) const {
    const int count = Intersect(other, 0);
    if (count < 1)
        return false;
    const GeIntersectionTable& table = GeState().IntersectionTable;
    const double cx = (pick.x1 + pick.x2) / 2.0;
    const double cy = (pick.y1 + pick.y2) / 2.0;
    double best = 1e30;
    bool found = false;
    CGePoint chosen;
    for (size_t i = 0; i < table.count && i < GeIntersectionTable::kCapacity; ++i) {
        const CGePoint& p = table.points[i];
        if (!(p.x > pick.x1 && p.x < pick.x2 && p.y > pick.y1 && p.y < pick.y2))
            continue;
        const double d = std::hypot(p.x - cx, p.y - cy);
        if (d < best) {
            best = d;
            chosen = p;
            found = true;
        }
    }
    if (found)
        out = chosen;
    return found;
}
