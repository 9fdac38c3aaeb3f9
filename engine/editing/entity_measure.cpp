// Measuring single entities along their curves, and lengthening a line or polyline to a boundary line.

#include "editing/entity_measure.h"

#include <cmath>
#include <numbers>

#include "database/entity.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "entities/linear/vertex.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polyline.h"

namespace {

// How far the extension looks: this many times the entity's length beyond its end.
constexpr double kExtendFactor = 100.0;

CGeLine SegmentOf(const VzDbLine& line) {
    const CGePoint s = line.Start(), e = line.End();
    return CGeLine{s.x, s.y, e.x, e.y};
}

// The meeting point of the probe and the boundary into the intersection table (count 1); the table is
// emptied when they do not meet.
bool MeetBoundary(const CGeLine& probe, const CGeLine& boundary, bool unbounded, CGePoint& out) {
    GeIntersectionTable& table = GeState().IntersectionTable;
    // Clearing the count first means a miss leaves an empty table instead of the points of an
    // earlier intersection.
    table.count = 0;
    if (!probe.Intersect(boundary, out, unbounded ? kGeSecondUnbounded : kGeBothBounded))
        return false;
    table.points[0] = out;
    table.count = 1;
    return true;
}

}  // namespace

CGePoint LinePointByFlags(const CGeLine& seg, int flags, double value) {
    const double dx = seg.x2 - seg.x1, dy = seg.y2 - seg.y1;
    const double length = seg.Length();
    // With the fraction flag the value scales the length; a distance is divided by it to give the fraction
    // along the segment (a zero-length segment stays at its start).
    const double distance = (flags & kLinePointFraction) ? value * length : value;
    // The from-mid and from-end flags are read only further down, so they have no effect unless
    // the offset flag is set too.
    if (!(flags & kLinePointOffset)) {
        if (length == 0.0)
            return seg.Start();
        const double t = distance / length;
        return CGePoint{seg.x1 + dx * t, seg.y1 + dy * t};
    }
    // The offset starts at the segment's start by default, and from-mid wins when from-end is set
    // as well. The same segment with distance 2.5 gives (0, -2.5). A zero-length segment still has
    // a direction here, because atan2(0, 0) is 0 and the offset then points down the y axis.
    CGePoint base = seg.Start();
    if (flags & kLinePointFromMid)
        base = CGePoint{(seg.x1 + seg.x2) / 2.0, (seg.y1 + seg.y2) / 2.0};
    else if (flags & kLinePointFromEnd)
        base = seg.End();
    // To the right: the direction turned by minus a quarter turn.
    const double right = std::atan2(dy, dx) - std::numbers::pi / 2.0;
    return CGePoint{base.x + distance * std::cos(right), base.y + distance * std::sin(right)};
}

bool EntityPointAtDistance(const VzDbEntity* entity, double distance, CGePoint& point, double& direction) {
    // Written as a negated comparison so that NaN is turned away along with negative distances.
    if (!entity || !(distance >= 0.0))
        return false;
    // The outputs are written only when the entity has a point at that distance.
    CGePoint p;
    double dir = 0.0;
    bool found = false;
    switch (entity->type) {
    case kEntTypeLine: {
        const auto* line = dynamic_cast<const VzDbLine*>(entity);
        if (!line)
            return false;
        const CGeLine seg = SegmentOf(*line);
        // The length itself is accepted, so the end point can be reached, and a zero-length line
        // still answers for distance 0.
        found = distance <= seg.Length();
        if (found) {
            p = LinePointByFlags(seg, 0, distance);
            dir = line->Start().AngleTo(line->End());
        }
        break;
    }
    case kEntTypePolyline: {
        const auto* pl = dynamic_cast<const VzDbPolyline*>(entity);
        found = pl && pl->GetPointAtDist(distance, p, dir);
        break;
    }
    case kEntTypeCircle: {
        const auto* circle = dynamic_cast<const VzDbCircle*>(entity);
        found = circle && circle->GetPointAtDistance(distance, p, &dir);
        break;
    }
    case kEntTypeRect: {
        const auto* rect = dynamic_cast<const VzDbRect*>(entity);
        CGePolyline outline;
        if (!rect || rect->GetOutlineList(outline, kMeasureRectSegments) < 2)
            return false;
        // The outline's distances are filled in before the lookup by distance. They run along its
        // straight segments, so a rounded corner is measured over its chords.
        outline.ComputeDistances();
        found = outline.PointAtDistance(distance, p, &dir);
        break;
    }
    case kEntTypeArc: {
        const auto* arc = dynamic_cast<const VzDbArc*>(entity);
        found = arc && distance <= arc->Length();
        if (found)
            arc->PointAtLength(distance, &p, nullptr, &dir);
        break;
    }
    default:
        break;
    }
    if (!found)
        return false;
    point = p;
    direction = dir;
    return true;
}

// Finds the closest point on the entity, how far along the entity it lies and how far it is from
// p. The outputs are written only when the result is true; kinds without a case, rectangles among
// them, return false and leave them alone.
bool EntityNearestPoint(const VzDbEntity* entity, const CGePoint& p, CGePoint& nearest, double& along,
                        double& distance) {
    if (!entity)
        return false;
    switch (entity->type) {
    case kEntTypeLine: {
        const auto* line = dynamic_cast<const VzDbLine*>(entity);
        if (!line)
            return false;
        const CGeLine seg = SegmentOf(*line);
        const double dx = seg.x2 - seg.x1, dy = seg.y2 - seg.y1;
        const double lengthSq = dx * dx + dy * dy;
        // Projects p onto the segment as a fraction of its length. For (0,0) to (10,0) and p at
        // (4,3), t is 40 / 100 = 0.4, giving nearest (4,0), along 4 and distance 3.
        const double t = lengthSq > 0.0 ? ((p.x - seg.x1) * dx + (p.y - seg.y1) * dy) / lengthSq : 0.0;
        // The negated test sends NaN to the start together with zero and negative fractions, so
        // the outputs still get a definite point.
        if (!(t > 0.0)) {
            nearest = seg.Start();
            along = 0.0;
        } else if (t >= 1.0) {
            nearest = seg.End();
            along = seg.Length();
        } else {
            nearest = CGePoint{seg.x1 + dx * t, seg.y1 + dy * t};
            along = t * seg.Length();
        }
        distance = PointDistance(p, nearest);
        return true;
    }
    case kEntTypePolyline: {
        const auto* pl = dynamic_cast<const VzDbPolyline*>(entity);
        if (!pl || !pl->FirstVertex())
            return false;
        // Seeded with the first vertex so that the point is meaningful even if the measurement
        // leaves it unset; this is why a polyline without vertices is turned away above.
        CGePoint n = pl->FirstVertex()->Point();
        double a = 0.0;
        const double d = pl->DistToPoint(p, &n, &a);
        nearest = n;
        along = a;
        distance = d;
        return true;
    }
    case kEntTypeCircle: {
        const auto* circle = dynamic_cast<const VzDbCircle*>(entity);
        if (!circle)
            return false;
        CGePoint n;
        double a = 0.0;
        distance = circle->GetClosestPoint(p, &n, &a);
        nearest = n;
        along = a;
        return true;
    }
    case kEntTypeArc: {
        const auto* arc = dynamic_cast<const VzDbArc*>(entity);
        if (!arc)
            return false;
        CGePoint n;
        double a = 0.0;
        distance = arc->NearestPoint(p, &n, &a);
        nearest = n;
        along = a;
        return true;
    }
    default:
        return false;
    }
}

// Builds a probe lengthened by a hundred times the entity's length beyond one end, then beyond the
// other if the first misses, and moves the end whose probe met the boundary. A line tries its end
// first, a polyline its first vertex. Nothing is moved when both probes miss, and after a hit the
// meeting point is also left in the intersection table.
bool ExtendEntityToLine(VzDbEntity* entity, const CGeLine& boundary, bool unbounded) {
    if (!entity)
        return false;
    CGePoint hit;
    if (entity->type == kEntTypeLine) {
        auto* line = dynamic_cast<VzDbLine*>(entity);
        if (!line)
            return false;
        const CGeLine seg = SegmentOf(*line);
        // A line of length 5 is probed 500 beyond its end. The probe also covers the line itself,
        // so a boundary crossing the line counts as a meeting.
        const double reach = kExtendFactor * seg.Length();
        CGeLine probe = seg;
        probe.ExtendEnds(0.0, reach);
        if (MeetBoundary(probe, boundary, unbounded, hit)) {
            line->SetEnd(hit);
        } else {
            // Starts again from the unextended segment; otherwise the second probe would still
            // carry the lengthening beyond the end.
            probe = seg;
            probe.ExtendEnds(reach, 0.0);
            if (!MeetBoundary(probe, boundary, unbounded, hit))
                return false;
            line->SetStart(hit);
        }
        line->Update();
        return true;
    }
    if (entity->type == kEntTypePolyline) {
        auto* pl = dynamic_cast<VzDbPolyline*>(entity);
        const VzVertex* first = pl ? pl->FirstVertex() : nullptr;
        const VzVertex* last = pl ? pl->LastVertex() : nullptr;
        // A single vertex is both first and last and has no segment to lengthen. Past this test
        // the neighbours of both end vertices exist, so they are used below without null checks.
        if (!first || !last || first == last)
            return false;
        const double length = pl->GetLength();
        // Without a positive length the reach would be zero; the negated form also stops NaN.
        if (!(length > 0.0))
            return false;
        const double reach = kExtendFactor * length;
        // The first segment from the second vertex back through the first, lengthened beyond the first.
        const VzVertex* second = static_cast<const VzVertex*>(first->GetNextItem());
        CGeLine probe{second->x, second->y, first->x, first->y};
        probe.ExtendEnds(0.0, reach);
        // The flag given to MoveEndPoint selects the end: false for the first vertex here, true
        // for the last one below.
        if (MeetBoundary(probe, boundary, unbounded, hit))
            return pl->MoveEndPoint(false, hit);
        // The last segment is taken in its own direction, so the same call lengthens it beyond the
        // last vertex. In a two-vertex polyline this neighbour is the first vertex, and both
        // probes lie along the one segment in opposite directions.
        const VzVertex* beforeLast = static_cast<const VzVertex*>(last->GetPrevItem());
        probe = CGeLine{beforeLast->x, beforeLast->y, last->x, last->y};
        probe.ExtendEnds(0.0, reach);
        if (!MeetBoundary(probe, boundary, unbounded, hit))
            return false;
        return pl->MoveEndPoint(true, hit);
    }
    return false;
}
