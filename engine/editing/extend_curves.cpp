// Extend of arcs and elliptic arcs along their own curve, to the nearest boundary met past the end the pick
// chooses.

#include <cmath>

#include "database/block.h"
#include "database/entity.h"
#include "editing/cut_records.h"
#include "editing/replace_edit.h"
#include "editing/turn_pieces.h"
#include "entities/linear/arc.h"
#include "entities/linear/ellipse.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/geom_state.h"

namespace {

// The new shape of the curve with the end the pick chooses moved to the nearest boundary beyond it, where
// the boundaries meet `probe` intersected with `flags` (the curve taken as its whole circle or ellipse);
// false when no boundary lies in its gap. The pick's half of the curve chooses the end.
bool ExtendedShape(const VzDbBlock& block, const VzDbEntity& edited, const VzDbEntity& probe, int flags,
                   const VzTurningCurve& curve, const CGePoint& pick, double overshoot, VzTurnPiece& out) {
    const double length = curve.Length(), full = curve.FullLength();
    const double tolerance = GeState().PointTolerance;
    VzCutRecords records;
    // Candidates lie in the gap, away from both ends.
    records.Gather(block, edited, probe, flags, [&](const CGePoint& p, double& param) {
        param = curve.place(p);
        return param > length + tolerance && param < full - tolerance;
    });
    if (records.Empty())
        return false;
    records.Sort();
    const double sense = curve.sweep < 0.0 ? -1.0 : 1.0;
    const bool moveEnd = curve.PlaceOf(pick) > length / 2.0;
    if (moveEnd) {
        // Going on past the end: the nearest candidate is the first.
        out = VzTurnPiece{curve.start, sense * records.Front().param / curve.scale};
    } else {
        // Going back past the start: the nearest candidate is the last.
        const VzCutRecord& r = records.Back();
        out = VzTurnPiece{NormalizeAngle(PolarAngle(curve.centre, r.Point()) - curve.rotation),
                          sense * (std::fabs(curve.sweep) + (full - r.param) / curve.scale)};
    }
    if (!IsPieceSweep(out.sweep))
        return false;
    LengthenTurn(out, overshoot, !moveEnd, moveEnd);
    return true;
}

}  // namespace

bool VzDbBlock::ExtendArc(VzDbArc* arc, const CGePoint& pick) {
    if (!arc || !VzReplaceEdit::CanReplace(*this, *arc) || !(arc->radius > 0.0) || !IsPieceSweep(arc->sweep))
        return false;
    VzTurnPiece shape;
    const double overshoot = kArcCutOvershoot / arc->radius;
    // The arc's extension bit makes it its whole circle.
    if (!ExtendedShape(*this, *arc, *arc, 1, TurningCurveOf(*arc), pick, overshoot, shape))
        return false;
    VzReplaceEdit edit(*this, *arc);
    auto* longer = edit.NewPieceCopyAs<VzDbArc>();
    if (!longer)
        return false;
    ShapePiece(*longer, shape);
    return edit.Commit();
}

bool VzDbBlock::ExtendEllipse(VzDbEllipse* ellipse, const CGePoint& pick) {
    if (!ellipse || !VzReplaceEdit::CanReplace(*this, *ellipse) || ellipse->IsWhole() || !(ellipse->r1 > 0.0) ||
        !(ellipse->r2 > 0.0))
        return false;
    const double overshoot = kEllipseCutOvershoot / ((ellipse->r1 + ellipse->r2) / 2.0);
    // The boundaries are met along the whole ellipse, so the arc reaches them on its own curve.
    VzDbEllipse whole(this);
    whole.CGeEllipse::CopyFrom(*ellipse);
    whole.CGeEllipse::SetSweep(0.0);
    whole.sector = false;
    VzTurnPiece shape;
    if (!ExtendedShape(*this, *ellipse, whole, 0, TurningCurveOf(*ellipse), pick, overshoot, shape))
        return false;
    VzReplaceEdit edit(*this, *ellipse);
    auto* longer = edit.NewPieceCopyAs<VzDbEllipse>();
    if (!longer)
        return false;
    ShapePiece(*longer, shape);
    return edit.Commit();
}
