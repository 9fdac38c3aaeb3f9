// Trim of circles, arcs and ellipses: what stays becomes arcs and elliptic arcs.

#include <cmath>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "editing/cut_records.h"
#include "editing/replace_edit.h"
#include "editing/turn_pieces.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/ellipse.h"

namespace {


// The cuts of the curve around the pick and the pieces they leave.
std::vector<VzTurnPiece> PlanPieces(const VzDbBlock& block, const VzDbEntity& edited, const VzTurningCurve& curve,
                                    const CGePoint& pick, double overshoot) {
    VzCutRecords records;
    // A place that is not finite is turned down here, because the records are sorted by this
    // parameter and a NaN would break the ordering that PlanTrim works on.
    records.Gather(block, edited, edited, 0, [&curve](const CGePoint& p, double& param) {
        param = curve.PlaceOf(p);
        return std::isfinite(param);
    });
    records.Sort();
    // The pick is placed with the same PlaceOf as the cuts, so both are in one unit: polar angles
    // on a closed curve, distances in terms of the scale on an open one.
    return TurnPieces(curve, PlanTrim(records, curve.PlaceOf(pick), curve.IsClosed()), overshoot);
}

}  // namespace

// The radius test is written as a negated comparison so that a NaN radius is refused along with
// zero and negative ones; the radius is a divisor below.
bool VzDbBlock::TrimCircle(VzDbCircle* circle, const CGePoint& pick) {
    if (!circle || !VzReplaceEdit::CanReplace(*this, *circle) || !(circle->circle.radius > 0.0))
        return false;
    const CGeCircle& c = circle->circle;
    // A sweep of 0 makes the curve closed, so PlaceOf answers with polar angles and the empty
    // place function is not called.
    const VzTurningCurve curve{c.Centre(), 0.0, c.radius, 0.0, 0.0, {}};
    // The overshoot is a distance and the pieces are measured in angles, hence the division: at
    // radius 2, 1e-4 units become 5e-5 radians.
    const std::vector<VzTurnPiece> pieces = PlanPieces(*this, *circle, curve, pick, kArcCutOvershoot / c.radius);
    if (pieces.empty())
        return false;
    VzReplaceEdit edit(*this, *circle);
    for (const VzTurnPiece& shape : pieces) {
        auto* arc = edit.NewPieceAs<VzDbArc>(kEntTypeArc);
        // Leaving before Commit lets the destructor of the edit remove the arcs already made, so
        // the circle stays as it was.
        if (!arc)
            return false;
        arc->cx = c.cx;
        arc->cy = c.cy;
        arc->radius = c.radius;
        ShapePiece(*arc, shape);
    }
    return edit.Commit();
}

bool VzDbBlock::TrimArc(VzDbArc* arc, const CGePoint& pick) {
    // The sweep test also keeps the sweep away from zero, by which the elevation formula below
    // divides.
    if (!arc || !VzReplaceEdit::CanReplace(*this, *arc) || !(arc->radius > 0.0) || !IsPieceSweep(arc->sweep))
        return false;
    const VzTurningCurve curve = TurningCurveOf(*arc);
    const std::vector<VzTurnPiece> pieces = PlanPieces(*this, *arc, curve, pick, kArcCutOvershoot / arc->radius);
    if (pieces.empty())
        return false;
    // Elevations run linearly along the sweep from the source's start to its end.
    const double z0 = arc->StartElevation(), z1 = arc->EndElevation();
    // The angle is counted from the start in the turning sense, so the sweep enters by magnitude:
    // with elevations 0 and 10 and a sweep of -2, an angle of 0.5 gives 2.5.
    const auto zAt = [&](double angleFromStart) { return z0 + (z1 - z0) * angleFromStart / std::fabs(arc->sweep); };
    VzReplaceEdit edit(*this, *arc);
    for (const VzTurnPiece& shape : pieces) {
        auto* piece = edit.NewPieceCopyAs<VzDbArc>();
        if (!piece)
            return false;
        ShapePiece(*piece, shape);
        // The start is read back from the shaped piece and therefore includes the overshoot, so
        // ShapePiece has to run first. Dividing the place by the radius turns it into an angle for
        // zAt.
        const double from = curve.PlaceOf(piece->StartPoint()) / arc->radius;
        piece->SetStartElevation(zAt(from));
        piece->SetEndElevation(zAt(from + std::fabs(shape.sweep)));
    }
    return edit.Commit();
}

bool VzDbBlock::TrimEllipse(VzDbEllipse* ellipse, const CGePoint& pick) {
    if (!ellipse || !VzReplaceEdit::CanReplace(*this, *ellipse) || !(ellipse->r1 > 0.0) || !(ellipse->r2 > 0.0))
        return false;
    const VzDbEllipse& e = *ellipse;
    const VzTurningCurve curve = TurningCurveOf(e);
    // One angle has to serve the whole ellipse, so the distance is divided by the mean radius:
    // radii 6 and 2 give 0.01 / 4 = 0.0025 radians.
    const double overshoot = kEllipseCutOvershoot / ((e.r1 + e.r2) / 2.0);
    const std::vector<VzTurnPiece> pieces = PlanPieces(*this, e, curve, pick, overshoot);
    if (pieces.empty())
        return false;
    VzReplaceEdit edit(*this, *ellipse);
    for (const VzTurnPiece& shape : pieces) {
        // Radii, centre and rotation come with the copy; ShapePiece then has just the start angle
        // and the sweep to replace.
        auto* piece = edit.NewPieceCopyAs<VzDbEllipse>();
        if (!piece)
            return false;
        ShapePiece(*piece, shape);
    }
    return edit.Commit();
}
