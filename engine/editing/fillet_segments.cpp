// Fillets between straight pieces: two lines, a line and a polyline's end segment, the end segments of two
// polylines; and the two-line fillet of the export, which finds its own pick points.
#include "database/block.h"
#include "database/entity.h"
#include "database/sel_edit.h"
#include "editing/fillet_steps.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"

namespace {

// The export's pick points lie this fraction of each line away from the ends where the lines meet.
constexpr double kExportPickFraction = 0.1;

}  // namespace

bool VzDbBlock::FilletLineLine(VzDbLine* first, VzDbLine* second, const CGePoint& pick1, const CGePoint& pick2,
                               double radius, VzDbEntity** out) {
    if (!FilletPairStart(out, *this, first, kEntTypeLine, second, kEntTypeLine, radius))
        return false;
    const VzEntityWatch w1(first), w2(second);
    bool made = false;
    // Corner: each line's nearer end goes to the crossing of the two unbounded lines, which cuts crossing
    // lines back and lengthens lines that stop short.
    CGePoint corner;
    if (first->seg.Intersect(second->seg, corner, kGeBothUnbounded)) {
        first->MoveNearestEnd(corner);
        if (w1.Entity() && w2.Entity())
            second->MoveNearestEnd(corner);
        if (FilletEndsAtCorner(*this, w1, w2, radius, made))
            return made;
    }
    FilletRun run(*this, pick1, pick2, out);
    run.count = ComputeFilletLineLine(first->seg, second->seg, radius, run.arcs);
    return run.Finish(*first, FilletEqualPicks::OneOrAll, [&](const CGeArc& arc) {
        if (w1.Entity())
            TrimLineToFillet(*first, arc);
        if (w2.Entity())
            TrimLineToFillet(*second, arc);
    });
}

bool VzDbBlock::FilletLinePline(VzDbLine* line, VzDbPolyline* pline, const CGePoint& pick1, const CGePoint& pick2,
                                double radius, VzDbEntity** out) {
    FilletPlineEnd end;
    if (!FilletPairStart(out, *this, line, kEntTypeLine, pline, kEntTypePolyline, radius) ||
        !end.Choose(*pline, pick1, pick2))
        return false;
    const VzEntityWatch wl(line), wp(pline);
    bool made = false;
    end.Lengthen();
    // Corner: the unbounded line against the lengthened end segment.
    CGePoint corner;
    if (line->seg.Intersect(end.segment, corner, kGeFirstUnbounded)) {
        line->MoveNearestEnd(corner);
        if (radius == 0.0 && wl.Entity() && wp.Entity())
            pline->MoveEndPoint(end.atEnd, corner);
        if (FilletEndsAtCorner(*this, wl, wp, radius, made))
            return made;
        end.segment.x2 = corner.x;
        end.segment.y2 = corner.y;
    }
    FilletRun run(*this, pick1, pick2, out);
    run.count = ComputeFilletLineLine(line->seg, end.segment, radius, run.arcs);
    return run.Finish(*pline, FilletEqualPicks::OneOrAll, [&](const CGeArc& arc) {
        if (wl.Entity())
            TrimLineToFillet(*line, arc);
        if (wp.Entity())
            TrimPlineToFillet(*pline, end, arc);
    });
}

bool VzDbBlock::FilletPlinePline(VzDbPolyline* first, VzDbPolyline* second, const CGePoint& pick1,
                                 const CGePoint& pick2, double radius, VzDbEntity** out) {
    FilletPlineEnd end1, end2;
    if (!FilletPairStart(out, *this, first, kEntTypePolyline, second, kEntTypePolyline, radius) ||
        !end1.Choose(*first, pick1, pick2) || !end2.Choose(*second, pick1, pick2))
        return false;
    const VzEntityWatch w1(first), w2(second);
    bool made = false;
    end1.Lengthen();
    end2.Lengthen();
    // Corner: the two lengthened end segments, both bounded.
    CGePoint corner;
    if (end1.segment.Intersect(end2.segment, corner, kGeBothBounded)) {
        if (radius == 0.0) {
            first->MoveEndPoint(end1.atEnd, corner);
            if (w1.Entity() && w2.Entity())
                second->MoveEndPoint(end2.atEnd, corner);
        }
        if (FilletEndsAtCorner(*this, w1, w2, radius, made))
            return made;
        end1.segment.x2 = end2.segment.x2 = corner.x;
        end1.segment.y2 = end2.segment.y2 = corner.y;
    }
    FilletRun run(*this, pick1, pick2, out);
    run.count = ComputeFilletLineLine(end1.segment, end2.segment, radius, run.arcs);
    return run.Finish(*first, FilletEqualPicks::OneOrAll, [&](const CGeArc& arc) {
        if (w1.Entity())
            TrimPlineToFillet(*first, end1, arc);
        if (w2.Entity())
            TrimPlineToFillet(*second, end2, arc);
    });
}

bool VzDbBlock::FilletTwoLines(VzDbEntity* first, VzDbEntity* second, double radius, VzDbEntity** out) {
    if (!FilletPairStart(out, *this, first, kEntTypeLine, second, kEntTypeLine, radius))
        return false;
    auto* a = static_cast<VzDbLine*>(first);
    auto* b = static_cast<VzDbLine*>(second);
    CGePoint pickA, pickB;
    if (!ComputeLineFillet(*a, *b, kExportPickFraction, kExportPickFraction, pickA, pickB))
        return false;
    return FilletLineLine(a, b, pickA, pickB, radius, out);
}
