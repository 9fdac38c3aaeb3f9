#pragma once

#include "foundation/geometry/arc.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/ge_point.h"

// Fillet geometry: the arc that rounds the corner A -> B -> C between two consecutive polyline segments (B is
// the corner), the conversions between a corner radius, its tangent length and the distance from the corner
// to the arc, and the candidate fillet arcs of one radius between two segments, two circles or a segment and
// a circle (an arc takes part as its circle).
//
// The turn of a corner is d = direction(B -> C) - direction(A -> B) brought into (-pi, pi]; positive turns
// left. The tangent length (distance from B to each tangent point) is r * tan(|d| / 2) and the distance from
// B to the middle of the arc r * (sqrt(1 + tan^2(|d| / 2)) - 1).

// Most arcs a candidate routine writes; the caller's array must hold this many.
constexpr int kFilletMaxCandidates = 8;

// The fillet arc of the corner A -> B -> C. A radius <= 0 asks for the largest fillet that fits (tangent length
// 0.95 times the shorter side); a radius whose tangent length overshoots that by less than 1e-4 is shrunk to
// fit in steps of 1e-4, a larger one is refused. The arc runs from the tangent point on BA to the one on BC;
// its sector flag is cleared. False, with the arc unchanged, for a side shorter than 1e-4, a turn of at most
// 1e-4, a refused radius or NaN input.
bool CornerFilletArc(const CGePoint& a, const CGePoint& b, const CGePoint& c, double radius, CGeArc& arc);

// Rounding of the corner by an arc of the given radius, as the round fit of polylines and the corner rounding
// of polyline vertices need it. The tangent points go to t1 (on BA) and t2 (on BC); when asked, the arc's
// bulge (tan of a quarter of its sweep, positive counter-clockwise) and the middle point of the arc. The full
// shorter side is usable; a radius whose tangent length overshoots it by less than 1e-4 is shrunk to fit in
// steps of 1e-4. False, with the outputs unchanged, for a radius <= 0, a side shorter than 1e-4, a straight
// corner, a refused radius or NaN input.
bool GetRoundCornerPrm(const CGePoint& a, const CGePoint& b, const CGePoint& c, double radius, CGePoint& t1,
                       CGePoint& t2, double* bulge = nullptr, CGePoint* arcMid = nullptr);

// Tangent length and corner-to-arc distance of a fillet of the given radius (each written when asked; both 0 at
// a straight corner). False, writing nothing, for a radius <= 0 or NaN input.
bool FilletTangentAndDistance(const CGePoint& a, const CGePoint& b, const CGePoint& c, double radius,
                              double* tangentLength = nullptr, double* cornerDistance = nullptr);

// The radius whose fillet has the given tangent length; 0 for a tangent length <= 0, a straight corner or NaN
// input.
double FilletRadiusFromTangent(const CGePoint& a, const CGePoint& b, const CGePoint& c, double tangentLength);

// The radius whose fillet lies the given distance from the corner; 0 for a distance <= 0, a straight corner
// or NaN input.
double FilletRadiusFromDistance(const CGePoint& a, const CGePoint& b, const CGePoint& c, double cornerDistance);

// Candidate fillet arcs of the given radius. Each writes consecutive arcs into out (room for
// kFilletMaxCandidates) and returns how many it wrote; every arc written runs from its tangent point on the
// first input to the one on the second, the short way round, and keeps the sector flag the caller put there.
// Slots past the count are left alone. 0 for a radius <= 0, a zero-length segment, a circle whose radius is
// not positive, NaN input or no candidate.
//
// Two circles (arcs pass their circles).
int ComputeFilletArcArc(const CGeCircle& circle1, const CGeCircle& circle2, double radius, CGeArc* out);
// Two segments; the fillet centre must lie within reach of both bounded segments.
int ComputeFilletLineLine(const CGeLine& segment1, const CGeLine& segment2, double radius, CGeArc* out);
// A segment and a circle; the tangent point on the segment comes first.
int ComputeFilletLineArc(const CGeLine& segment, const CGeCircle& circle, double radius, CGeArc* out);
