#pragma once

#include <cstddef>

#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/polyline.h"

// How a polyline's vertices become the drawn curve. The codes are shared with the polyline entity's fit
// property and the exported interpolation.
enum GeFitKind : int {
    kGeFitBulge = 0,        // straight segments and bulge arcs
    kGeFitQuad = 5,         // quadratic smoothing
    kGeFitCubic = 6,        // uniform cubic B-spline
    kGeFitBezier = 7,       // weighted cubic Bezier groups
    kGeFitSpline = 99,      // interpolating natural cubic spline
    kGeFitRound = 101,      // rounded corners (bulge field = radius)
    kGeFitLinQuad = 102,    // quadratic with sharp corners at flagged vertices
};

// The Bezier and spline buffer routines refuse a request whose count plus segments (or points per span)
// exceeds this; every routine also checks what it really writes against the buffer's capacity.
constexpr size_t kSharedPointRequestLimit = 63989;

// A span sampled with n segments gives its start point and n − 1 interior points at t = k/n.

// Writes P0 and the n − 1 interior points of the quadratic Bezier at `pos`, adding n; false (nothing
// written) when n < 1 or pos + n >= capacity.
bool QuadBezierToArray(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, int n, CGePoint* out,
                       size_t& pos, size_t capacity);
// Appends P0 (unless the last vertex equals it exactly) and the interior points through AddVertex;
// returns the result of the last append.
CGeVertex* QuadBezierToVertices(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, int n,
                                CGePolyline& poly);
// Appends only the n − 1 interior points as plain vertices (repeat rule applies); nothing for n < 2.
void QuadBezierToPolyline(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, int n,
                          CGePolyline& poly);
// QuadBezierToVertices for a cubic Bezier.
CGeVertex* CubicBezierToVertices(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2,
                                 const CGePoint& p3, int n, CGePolyline& poly);
// Appends P0 and the interior points of the weighted (rational) cubic; a zero weight reads as 1.
void RationalCubicToPolyline(const CGePoint& p0, double w0, const CGePoint& p1, double w1, const CGePoint& p2,
                             double w2, const CGePoint& p3, double w3, int n, CGePolyline& poly);
// Writes the n points t = k/n, k = 0..n − 1, of the uniform cubic B-spline span at `pos`, adding n;
// false (nothing written) when n < 1 or pos + n >= capacity.
bool CubicBSplineToArray(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, int n,
                         CGePoint* out, size_t& pos, size_t capacity);
// Appends the n points t = k/n of the B-spline span through AddVertex.
void CubicBSplineToVertices(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3,
                            int n, CGePolyline& poly);
// Quadratic B-spline of a glyph contour (every point but the ends is a control point, spans run from
// midpoint to midpoint) written at `pos` of `out`, which holds `capacity` points. Fewer than 2 points: nothing;
// 2 points: both written, `pos` unchanged; n <= 1: up to 140 points copied; else each span's start and n − 1
// interior points, then the last point, and `pos` moves past it, unless the call reaches 140 interior
// points: it then stops there and leaves `pos` as it was. False, with nothing written, when what the call
// writes would not fit.
bool QuadSplineToArray(const CGePoint* points, size_t count, int n, CGePoint* out, size_t& pos,
                       size_t capacity);

// Shared point buffer routines (GeState().SharedPointBuffer). `count` is the caller's number of points in
// use; points are appended from that index and the count raised. False, with nothing written, when the
// points would not fit.
// The n − 1 interior points of a cubic Bezier.
bool CubicBezierToBuffer(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, int n,
                         size_t& count);
// The n − 1 interior points of a quadratic Bezier.
bool QuadBezierToBuffer(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, int n, size_t& count);
// The interpolating spline of FitSpline, without the repeat rule: 1 + (m − 1)·a points for m vertices.
bool SplineToBuffer(const CGePolyline& poly, int pointsPerSpan, size_t& count);

// Runs the fit of the given kind (FitSplineCopy for kind 99); false for an unknown kind or when the
// input was copied unchanged.
bool FitByKind(CGePolyline& input, int kind, CGePolyline& out, bool closedFlag, int segments);
