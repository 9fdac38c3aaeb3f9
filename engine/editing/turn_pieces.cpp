// Pieces of circles, arcs and ellipses.

#include "editing/turn_pieces.h"

#include <cmath>
#include <numbers>

#include "entities/linear/arc.h"
#include "entities/linear/ellipse.h"
#include "foundation/geometry/angles.h"

namespace {
constexpr double kTurnFull = 2.0 * std::numbers::pi;
}

double VzTurningCurve::Length() const { return scale * std::fabs(sweep); }

double VzTurningCurve::FullLength() const { return scale * kTurnFull; }

double VzTurningCurve::PlaceOf(const CGePoint& p) const {
    if (IsClosed())
        return PolarAngle(centre, p);
    // An open curve must have its place function set, as calling an empty std::function throws.
    const double at = place(p);
    const double length = Length();
    // With scale 1 and length 1.571, a place of 6.2 is 0.083 short of the full turn but 4.629 past
    // the end, so it becomes -0.083. A place of 2 is nearer the end and stays 2.
    if (at > length && FullLength() - at < at - length)
        return at - FullLength();
    return at;
}

double PolarAngle(const CGePoint& centre, const CGePoint& p) { return VectorAngle(p.x - centre.x, p.y - centre.y); }

// The magnitude is tested, so both turning senses pass alike; a NaN sweep fails.
bool IsPieceSweep(double sweep) {
    const double magnitude = std::fabs(sweep);
    return magnitude > kMinPieceSweep && magnitude < kTurnFull - kMinPieceSweep;
}

// Both extensions are added up before anything is changed: if the result would come too near a
// whole turn, the piece stays entirely as it was. Start 1.0 and sweep -0.5 lengthened by 0.01 at
// both ends become 1.01 and -0.52.
void LengthenTurn(VzTurnPiece& piece, double angle, bool atStart, bool atEnd) {
    const double sense = piece.sweep < 0.0 ? -1.0 : 1.0;
    const double grown = std::fabs(piece.sweep) + (atStart ? angle : 0.0) + (atEnd ? angle : 0.0);
    if (!(angle > 0.0) || !IsPieceSweep(grown))
        return;
    if (atStart)
        piece.start = NormalizeAngle(piece.start - sense * angle);
    piece.sweep = sense * grown;
}

std::vector<VzTurnPiece> TurnPieces(const VzTurningCurve& curve, const VzTrimPlan& plan, double overshoot) {
    std::vector<VzTurnPiece> out;
    for (size_t i = 0; i < plan.count; ++i) {
        const VzKeptRange& r = plan.ranges[i];
        VzTurnPiece piece;
        if (curve.IsClosed()) {
            // Places are polar angles; the piece turns counter-clockwise from its first cut to its last.
            piece.start = NormalizeAngle(r.from->param - curve.rotation);
            // A piece across angle 0 comes out negative and gains a turn: from 5.5 to 1.0 is -4.5,
            // which becomes about 1.783.
            piece.sweep = r.to->param - r.from->param;
            if (piece.sweep < 0.0)
                piece.sweep += kTurnFull;
        } else {
            const double d0 = r.from ? r.from->param : 0.0;
            const double d1 = r.to ? r.to->param : curve.Length();
            piece.start = r.from ? NormalizeAngle(PolarAngle(curve.centre, r.from->Point()) - curve.rotation)
                                 : curve.start;
            // Dividing by the scale turns the places back into an angle, and the sign restores the
            // turning sense of the source.
            piece.sweep = (curve.sweep < 0.0 ? -1.0 : 1.0) * (d1 - d0) / curve.scale;
            // A reversed range has to be dropped here, because IsPieceSweep looks at the magnitude
            // alone and would let a piece turning the wrong way through.
            if (!(d1 > d0))
                continue;
        }
        // The test comes before the lengthening, so the overshoot cannot turn a sliver into a
        // piece.
        if (!IsPieceSweep(piece.sweep))
            continue;
        // Ends without a cut are the source's own and stay where they were.
        LengthenTurn(piece, overshoot, r.from != nullptr, r.to != nullptr);
        out.push_back(piece);
    }
    return out;
}

VzTurningCurve TurningCurveOf(const VzDbArc& arc) {
    return VzTurningCurve{arc.Centre(), 0.0, arc.radius, arc.startAngle, arc.sweep,
                          [&arc](const CGePoint& p) { return arc.LengthToPoint(p); }};
}

VzTurningCurve TurningCurveOf(const VzDbEllipse& ellipse) {
    return VzTurningCurve{ellipse.Centre(), ellipse.rotation, ellipse.r1, ellipse.startAngle, ellipse.sweep,
                          [&ellipse](const CGePoint& p) { return ellipse.ParamOfPoint(p); }};
}

void ShapePiece(VzDbArc& piece, const VzTurnPiece& shape) {
    piece.startAngle = NormalizeAngle(shape.start);
    // The qualified call runs the setter of the geometry base directly, past any override in the
    // entity class; the change is then marked once, after both values are in place.
    piece.CGeArc::SetSweep(shape.sweep);
    piece.MarkChanged();
}

void ShapePiece(VzDbEllipse& piece, const VzTurnPiece& shape) {
    piece.CGeEllipse::SetStartAngle(shape.start);
    piece.CGeEllipse::SetSweep(shape.sweep);
    piece.MarkChanged();
}
