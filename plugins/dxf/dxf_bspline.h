#pragma once

#include <array>
#include <cstddef>
#include <vector>

// Points along a B-spline curve as DXF files give it (degree, knots, control points and, for a rational
// curve, weights): the boundary edges of hatches and the SPLINE entities the engine has no curve of its own
// for; and the Bezier form of a curve that is not rational, the engine's own curve for a planar cubic.

using DxfBSplinePoint = std::array<double, 3>;  // x, y, z

// How finely DxfBSplinePoints follows a curve: within half a thousandth of the whole curve's size (the
// largest side of its control points' box), at most a few thousand points in all; or within two thousandths
// of each span's own size (the largest side of the box of the curve over it) as well, whatever the span's
// degree and weights: each chord is kept only where the control points of the curve's part over it lie
// within that (one segment for a straight span, a few for a gentle one), so that a long curve keeps the
// detail of its least span in as many points as its shape needs.
enum class DxfCurveDetail { kWholeCurve, kEachSpan };

// Appends to `out` points along the curve from its start (knot `degree`) to its end (knot n, n control
// points), each span drawn with as few segments as keep within the tolerance of `detail` of the curve (a
// rational curve followed within its whole size with the most). `weights` is empty for a curve that is not
// rational. False, with nothing appended, when the values do not make a curve: a degree below 1 or above 25
// or not below n, a knot count other than n + degree + 1, knots that go down or leave no span, a weight that
// is not positive.
bool DxfBSplinePoints(int degree, const std::vector<double>& knots, const std::vector<DxfBSplinePoint>& controls,
                      const std::vector<double>& weights, std::vector<DxfBSplinePoint>& out,
                      DxfCurveDetail detail = DxfCurveDetail::kWholeCurve);

// Appends to `out` the Bezier form of a curve that is not rational, over the same domain as DxfBSplinePoints:
// degree + 1 control points for each span of non-zero length in order, the first and the last on the curve.
// Together they are the same curve, span for span. False, with nothing appended, when the values do not
// make a curve (as for DxfBSplinePoints).
bool DxfBezierSegments(int degree, const std::vector<double>& knots, const std::vector<DxfBSplinePoint>& controls,
                       std::vector<DxfBSplinePoint>& out);

// The knots of a clamped B-spline of n control points with evenly spaced inner knots: the curve that a
// SPLINE whose own knots are unusable stands for.
std::vector<double> DxfClampedUniformKnots(int degree, size_t n);
