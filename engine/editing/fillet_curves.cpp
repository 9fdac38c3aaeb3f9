// Fillets between a straight piece (a line, or a polyline's end segment) and a round one (a circle, or the
// circle of an arc).
#include "database/block.h"
#include "database/entity.h"
#include "editing/fillet_steps.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "foundation/geometry/intersect.h"

namespace {

// Corner of a line and a circle: where the unbounded line meets the circle. One point: the line's nearer end
// moves onto it; two: the line end nearest to either point moves onto that point. The point taken goes to
// `met`; false when the line misses the circle (nothing changed).
bool MeetLineWithCircle(VzDbLine& line, const CGeCircle& circle, CGePoint& met) {
    CGePoint found[2];
    const int n = IntersectCircle(line.seg, circle, kGeFirstUnbounded, found, 2);
    if (n == 1) {
        met = found[0];
        line.MoveNearestEnd(met);
        return true;
    }
    if (n == 2) {
        int which = 0;
        line.MoveEndToNearest(found[0], found[1], which);
        met = found[which];
        return true;
    }
    return false;
}

// Corner of a polyline's lengthened end segment and a circle: of the points where they meet, the one
// nearest to the segment's first point (the end vertex's neighbour). False when they do not meet.
bool SegmentMeetsCircle(const CGeLine& segment, const CGeCircle& circle, CGePoint& met) {
    CGePoint found[2];
    const int n = IntersectCircle(segment, circle, kGeBothBounded, found, 2);
    if (n < 1)
        return false;
    segment.Start().NearestInArray(found, n, &met);
    return true;
}

}  // namespace

bool VzDbBlock::FilletLineCircle(VzDbLine* line, VzDbCircle* circle, const CGePoint& pick1, const CGePoint& pick2,
                                 double radius, VzDbEntity** out) {
    if (!FilletPairStart(out, *this, line, kEntTypeLine, circle, kEntTypeCircle, radius))
        return false;
    const VzEntityWatch wl(line), wc(circle);
    bool made = false;
    CGePoint met;
    if (MeetLineWithCircle(*line, CircleOf(*circle), met)) {
        if (FilletEndsAtCorner(*this, wl, wc, radius, made))
            return made;
    }
    FilletRun run(*this, pick1, pick2, out);
    run.count = ComputeFilletLineArc(line->seg, CircleOf(*circle), radius, run.arcs);
    return run.Finish(*line, FilletEqualPicks::OneOrAll, [&](const CGeArc& arc) {
        if (wl.Entity())
            TrimLineToFillet(*line, arc);
    });
}

bool VzDbBlock::FilletLineArc(VzDbLine* line, VzDbArc* arc, const CGePoint& pick1, const CGePoint& pick2,
                              double radius, VzDbEntity** out) {
    if (!FilletPairStart(out, *this, line, kEntTypeLine, arc, kEntTypeArc, radius))
        return false;
    const VzEntityWatch wl(line), wa(arc);
    bool made = false;
    CGePoint met;
    if (MeetLineWithCircle(*line, CircleOf(*arc), met)) {
        if (wl.Entity() && wa.Entity())
            MoveArcEnd(*arc, met);
        if (FilletEndsAtCorner(*this, wl, wa, radius, made))
            return made;
    }
    FilletRun run(*this, pick1, pick2, out);
    run.count = ComputeFilletLineArc(line->seg, CircleOf(*arc), radius, run.arcs);
    run.KeepOnArc(*arc);
    return run.Finish(*line, FilletEqualPicks::OneOrAll, [&](const CGeArc& fillet) {
        if (wl.Entity())
            TrimLineToFillet(*line, fillet);
        if (wa.Entity())
            TrimArcToFillet(*arc, fillet);
    });
}

bool VzDbBlock::FilletPlineCircle(VzDbPolyline* pline, VzDbCircle* circle, const CGePoint& pick1,
                                  const CGePoint& pick2, double radius, VzDbEntity** out) {
    FilletPlineEnd end;
    if (!FilletPairStart(out, *this, pline, kEntTypePolyline, circle, kEntTypeCircle, radius) ||
        !end.Choose(*pline, pick1, pick2))
        return false;
    const VzEntityWatch wp(pline), wc(circle);
    bool made = false;
    end.Lengthen();
    // Only a zero radius moves the polyline here: any other keeps the segment lengthened, not cut at the
    // circle, so that candidates on either side of the circle remain.
    CGePoint met;
    if (SegmentMeetsCircle(end.segment, CircleOf(*circle), met) && radius == 0.0) {
        pline->MoveEndPoint(end.atEnd, met);
        FilletEndsAtCorner(*this, wp, wc, radius, made);
        return made;
    }
    FilletRun run(*this, pick1, pick2, out);
    run.count = ComputeFilletLineArc(end.segment, CircleOf(*circle), radius, run.arcs);
    return run.Finish(*pline, FilletEqualPicks::OneOrAll, [&](const CGeArc& arc) {
        if (wp.Entity())
            TrimPlineToFillet(*pline, end, arc);
    });
}

bool VzDbBlock::FilletPlineArc(VzDbPolyline* pline, VzDbArc* arc, const CGePoint& pick1, const CGePoint& pick2,
                               double radius, VzDbEntity** out) {
    FilletPlineEnd end;
    if (!FilletPairStart(out, *this, pline, kEntTypePolyline, arc, kEntTypeArc, radius) ||
        !end.Choose(*pline, pick1, pick2))
        return false;
    const VzEntityWatch wp(pline), wa(arc);
    bool made = false;
    end.Lengthen();
    CGePoint met;
    if (SegmentMeetsCircle(end.segment, CircleOf(*arc), met)) {
        MoveArcEnd(*arc, met);
        if (radius == 0.0 && wp.Entity() && wa.Entity())
            pline->MoveEndPoint(end.atEnd, met);
        if (FilletEndsAtCorner(*this, wp, wa, radius, made))
            return made;
    }
    FilletRun run(*this, pick1, pick2, out);
    run.count = ComputeFilletLineArc(end.segment, CircleOf(*arc), radius, run.arcs);
    run.KeepOnArc(*arc);
    return run.Finish(*pline, FilletEqualPicks::OneOrAll, [&](const CGeArc& fillet) {
        if (wp.Entity())
            TrimPlineToFillet(*pline, end, fillet);
        if (wa.Entity())
            TrimArcToFillet(*arc, fillet);
    });
}
