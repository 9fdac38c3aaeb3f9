// Where two entities cross: the operation for each ordered pair of entity kinds, writing the library's
// intersection table (the export vzIntersection, trim and extend, the nearest-intersection snap).
//
// Each pair goes to the geometry library's operation for its two primitives (entity_curve.h says what each
// kind becomes). A pair and its reverse, with the extension bits exchanged, give the same points: both run
// the same walk over the same segments, in the first entity's order where the two orders differ.

#include <algorithm>
#include <vector>

#include "database/entity.h"
#include "editing/entity_curve.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/intersect.h"
#include "foundation/geometry/intersect_detail.h"

namespace {

using geintersect::SwapFlags;

// One pair of primitives; `la` and `lb` are the list of each side that is a point list (else null).
int PairOnce(const EntityCurve& a, const CGePolyline* la, const EntityCurve& b, const CGePolyline* lb, int f) {
    using K = EntityCurve;
    switch (a.kind) {
    case K::kSegment:
        switch (b.kind) {
        case K::kSegment: return IntersectSegmentPair(a.segment, b.segment, f);
        case K::kLists: return IntersectPolyline(a.segment, *lb, f);
        case K::kCircle: return IntersectCircle(a.segment, b.circle, f & 1);
        case K::kArc: return IntersectArc(a.segment, b.arc, f);
        case K::kXline: return IntersectXline(a.segment, b.xline, f & 1);
        case K::kEllipse: return IntersectEllipse(a.segment, b.ellipse, f);
        default: return 0;
        }
    case K::kLists:
        switch (b.kind) {
        case K::kSegment: return IntersectLine(*la, b.segment, f);
        case K::kLists:
            // A rectangle against a polyline walks the polyline's segments first, as the reverse pair does.
            if (a.isRect && !b.isRect)
                return IntersectPolyline(*lb, *la, SwapFlags(f));
            return IntersectPolyline(*la, *lb, f);
        case K::kCircle: return IntersectCircle(*la, b.circle, f & 1);
        case K::kArc: return IntersectArc(*la, b.arc, f);
        case K::kXline: return IntersectXline(*la, b.xline, f);
        case K::kEllipse: return IntersectEllipse(*la, b.ellipse, f & 1);
        default: return 0;
        }
    case K::kCircle:
        switch (b.kind) {
        case K::kSegment: return IntersectLine(a.circle, b.segment, f & 2);
        case K::kLists: return IntersectPolyline(a.circle, *lb, f & 2);
        case K::kCircle: return IntersectCircle(a.circle, b.circle);
        case K::kArc: return IntersectArc(a.circle, b.arc, f);
        case K::kXline: return IntersectXline(a.circle, b.xline);
        case K::kEllipse: return IntersectCircleEllipse(a.circle, b.ellipse);
        default: return 0;
        }
    case K::kArc:
        switch (b.kind) {
        case K::kSegment: return IntersectLine(a.arc, b.segment, f);
        case K::kLists: return IntersectPolyline(a.arc, *lb, f);
        case K::kCircle: return IntersectCircle(a.arc, b.circle, f);
        case K::kArc: return IntersectArc(a.arc, b.arc, f);
        case K::kXline: return IntersectXline(a.arc, b.xline, f);
        case K::kEllipse: return IntersectArcEllipse(a.arc, b.ellipse, f);
        default: return 0;
        }
    case K::kXline:
        switch (b.kind) {
        case K::kSegment: return a.xline.IntersectLine(b.segment, f);
        case K::kLists: return a.xline.IntersectPolyline(*lb, f);
        case K::kCircle: return a.xline.IntersectCircle(b.circle);
        case K::kArc: return a.xline.IntersectArc(b.arc, f);
        case K::kXline: return a.xline.IntersectXline(b.xline);
        case K::kEllipse: return a.xline.IntersectEllipse(b.ellipse, f);
        default: return 0;
        }
    case K::kEllipse:
        switch (b.kind) {
        case K::kSegment: return IntersectLine(a.ellipse, b.segment, f);
        case K::kLists: return IntersectPolyline(a.ellipse, *lb, f & 2);
        case K::kCircle: return IntersectCircle(a.ellipse, b.circle);
        case K::kArc: return IntersectArc(a.ellipse, b.arc, f);
        case K::kXline: return IntersectXline(a.ellipse, b.xline, f);
        case K::kEllipse: return IntersectEllipse(a.ellipse, b.ellipse);
        default: return 0;
        }
    default:
        return 0;
    }
}

// The lists of a point-list view (an empty one when it has none, which meets nothing); one null entry
// for the other kinds.
std::vector<const CGePolyline*> ListsOf(const EntityCurve& c) {
    static const CGePolyline kNoPoints;
    std::vector<const CGePolyline*> out;
    if (c.kind != EntityCurve::kLists) {
        out.push_back(nullptr);
        return out;
    }
    for (const auto& list : c.lists)
        out.push_back(list.get());
    if (out.empty())
        out.push_back(&kNoPoints);
    return out;
}

// Every list of one side against every list of the other, the first side's lists outside; the points of
// all the runs gathered into the table in that order (at most its capacity).
int PairAllLists(const EntityCurve& a, const EntityCurve& b, int flags) {
    const std::vector<const CGePolyline*> la = ListsOf(a);
    const std::vector<const CGePolyline*> lb = ListsOf(b);
    if (la.size() == 1 && lb.size() == 1)
        return PairOnce(a, la[0], b, lb[0], flags);
    GeIntersectionTable& table = GeState().IntersectionTable;
    std::vector<CGePoint> gathered;
    for (const CGePolyline* pa : la) {
        for (const CGePolyline* pb : lb) {
            const size_t n = static_cast<size_t>(std::max(PairOnce(a, pa, b, pb, flags), 0));
            const size_t room = GeIntersectionTable::kCapacity - gathered.size();
            gathered.insert(gathered.end(), table.points, table.points + std::min({n, room, table.count}));
            if (gathered.size() >= GeIntersectionTable::kCapacity)
                break;
        }
        if (gathered.size() >= GeIntersectionTable::kCapacity)
            break;
    }
    std::copy(gathered.begin(), gathered.end(), table.points);
    table.count = gathered.size();
    return static_cast<int>(table.count);
}

}  // namespace

int VzDbEntity::Intersect(const VzDbEntity& other, int flags) const {
    EntityCurve a, b;
    if (!MakeEntityCurve(*this, a) || !MakeEntityCurve(other, b))
        return 0;  // a pair no operation handles leaves the table as it was
    // Each entity's own bit decides whether it is taken as extended, and only where its kind allows it.
    flags &= (a.extendable ? 1 : 0) | (b.extendable ? 2 : 0);
    return PairAllLists(a, b, flags);
}
