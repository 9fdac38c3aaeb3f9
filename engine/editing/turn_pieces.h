#pragma once

// Pieces of curves that turn about a centre (circles, arcs, ellipses): where a crossing lies round the
// curve, and the start direction and sweep of each piece a trim or an extend keeps.

#include <functional>
#include <vector>

#include "editing/cut_records.h"
#include "foundation/geometry/ge_point.h"

class VzDbArc;
class VzDbEllipse;

// The narrowest sweep a piece may have (the block makes no shorter arc); a piece may not reach a whole turn
// less that either, or it would read as a whole circle or ellipse.
inline constexpr double kMinPieceSweep = 1e-4;

// How far (drawing units) an arc piece reaches past the place it was cut or extended to, so that it meets
// the edge; an ellipse piece reaches farther, as ellipses are met on their chords, which lie off the curve.
inline constexpr double kArcCutOvershoot = 1e-4;
inline constexpr double kEllipseCutOvershoot = 0.01;

// A curve turning about its centre as a trim sees it. Start angles of its pieces are measured from
// `rotation` (an ellipse's first axis; 0 for arcs); `scale` turns angles into places along it (the radius,
// an ellipse's first radius). A sweep of 0 is a closed curve (circle, whole ellipse), whose places are the
// polar angles of the points; an open one's places are given by `place` (0 at its start, growing in its
// turning sense, below a whole turn times the scale).
struct VzTurningCurve {
    CGePoint centre;
    double rotation = 0.0;
    double scale = 1.0;
    double start = 0.0;
    double sweep = 0.0;
    std::function<double(const CGePoint&)> place;

    bool IsClosed() const { return sweep == 0.0; }
    double Length() const;      // of an open curve: scale * |sweep|
    double FullLength() const;  // scale * 2pi
    // The place of a point; on an open curve one in the gap after its end that lies nearer its start than
    // its end is read as lying before the start (negative).
    double PlaceOf(const CGePoint& p) const;
};

// One piece: its start angle (from the curve's rotation) and signed sweep.
struct VzTurnPiece {
    double start = 0.0;
    double sweep = 0.0;
};

// Direction of p seen from the centre, in [0, 2pi).
double PolarAngle(const CGePoint& centre, const CGePoint& p);

// Whether the sweep makes a piece (kMinPieceSweep < |sweep| < 2pi - kMinPieceSweep).
bool IsPieceSweep(double sweep);

// Lengthens a piece by the angle at its start and/or its end, as long as it stays below a whole turn.
void LengthenTurn(VzTurnPiece& piece, double angle, bool atStart, bool atEnd);

// The pieces of a trim's kept ranges (closed curves turn counter-clockwise, open ones keep their sense),
// each lengthened by `overshoot` (an angle) at its cut ends so that it meets the edge it was cut at. Ranges
// too short for a piece are left out.
std::vector<VzTurnPiece> TurnPieces(const VzTurningCurve& curve, const VzTrimPlan& plan, double overshoot);

// An arc or elliptic arc (or whole ellipse) as a turning curve; the entity must outlive the view.
VzTurningCurve TurningCurveOf(const VzDbArc& arc);
VzTurningCurve TurningCurveOf(const VzDbEllipse& ellipse);

// Gives an arc or ellipse piece the start angle and sweep, marked changed.
void ShapePiece(VzDbArc& piece, const VzTurnPiece& shape);
void ShapePiece(VzDbEllipse& piece, const VzTurnPiece& shape);
