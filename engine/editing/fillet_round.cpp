// Fillets between two round entities: two circles, an arc and a circle, two arcs.
#include "database/block.h"
#include "database/entity.h"
#include "editing/fillet_steps.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/intersect.h"

namespace {

// Corner of two circles: where they cross. One point: that one; two: the one whose distances to the two pick
// points add up to less (the second on ties). False when the circles do not meet.
bool CirclesMeet(const CGeCircle& a, const CGeCircle& b, const CGePoint& pick1, const CGePoint& pick2,
                 CGePoint& met) {
    const int n = IntersectCircle(a, b);
    CGePoint p0, p1;
    if (n < 1 || !IntersectionPoint(0, p0))
        return false;
    met = p0;
    if (n >= 2 && IntersectionPoint(1, p1)) {
        const double d0 = PointDistance(p0, pick1) + PointDistance(p0, pick2);
        const double d1 = PointDistance(p1, pick1) + PointDistance(p1, pick2);
        if (!(d0 < d1))
            met = p1;
    }
    return true;
}

}  // namespace

bool VzDbBlock::FilletCircleCircle(VzDbCircle* first, VzDbCircle* second, const CGePoint& pick1,
                                   const CGePoint& pick2, double radius, VzDbEntity** out) {
    // Two circles have no corner to meet at: a zero radius makes nothing and changes nothing.
    if (!FilletPairStart(out, *this, first, kEntTypeCircle, second, kEntTypeCircle, radius) || radius == 0.0)
        return false;
    FilletRun run(*this, pick1, pick2, out);
    run.count = ComputeFilletArcArc(CircleOf(*first), CircleOf(*second), radius, run.arcs);
    // Circles are never cut: equal pick points keep every candidate, even a single one.
    return run.Finish(*first, FilletEqualPicks::AlwaysAll, [](const CGeArc&) {});
}

bool VzDbBlock::FilletCircleArc(VzDbArc* arc, VzDbCircle* circle, const CGePoint& pick1, const CGePoint& pick2,
                                double radius, VzDbEntity** out) {
    if (!FilletPairStart(out, *this, arc, kEntTypeArc, circle, kEntTypeCircle, radius))
        return false;
    const VzEntityWatch wa(arc), wc(circle);
    bool made = false;
    CGePoint met;
    if (CirclesMeet(CircleOf(*arc), CircleOf(*circle), pick1, pick2, met)) {
        MoveArcEnd(*arc, met);
        if (FilletEndsAtCorner(*this, wa, wc, radius, made))
            return made;
    }
    FilletRun run(*this, pick1, pick2, out);
    run.count = ComputeFilletArcArc(CircleOf(*arc), CircleOf(*circle), radius, run.arcs);
    run.KeepOnArc(*arc);
    return run.Finish(*arc, FilletEqualPicks::OneOrAll, [&](const CGeArc& fillet) {
        if (wa.Entity())
            TrimArcToFillet(*arc, fillet);
    });
}

bool VzDbBlock::FilletArcArc(VzDbArc* first, VzDbArc* second, const CGePoint& pick1, const CGePoint& pick2,
                             double radius, VzDbEntity** out) {
    if (!FilletPairStart(out, *this, first, kEntTypeArc, second, kEntTypeArc, radius))
        return false;
    const VzEntityWatch w1(first), w2(second);
    bool made = false;
    CGePoint met;
    if (CirclesMeet(CircleOf(*first), CircleOf(*second), pick1, pick2, met)) {
        MoveArcEnd(*first, met);
        if (w1.Entity() && w2.Entity())
            MoveArcEnd(*second, met);
        if (FilletEndsAtCorner(*this, w1, w2, radius, made))
            return made;
    }
    FilletRun run(*this, pick1, pick2, out);
    run.count = ComputeFilletArcArc(CircleOf(*first), CircleOf(*second), radius, run.arcs);
    run.KeepOnBothArcs(*first, *second);
    return run.Finish(*first, FilletEqualPicks::OneOrAll, [&](const CGeArc& fillet) {
        if (w1.Entity())
            TrimArcToFillet(*first, fillet);
        if (w2.Entity())
            TrimArcToFillet(*second, fillet);
    });
}
