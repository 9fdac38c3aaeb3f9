#pragma once

#include <array>
#include <cstddef>
#include <vector>

// Points along a B-spline curve as DXF files give it (degree, knots, control points and, for a rational
// curve, weights): the boundary edges of hatches and the SPLINE entities the engine has no curve of its own
// for.

using DxfBSplinePoint = std::array<double, 3>;  // x, y, z

// Appends to `out` points along the curve from its start (knot `degree`) to its end (knot n, n control
// points), each span drawn with as few segments as keep within half a thousandth of the curve's size (the
// largest side of its control points' box) of the curve, a rational curve with the most; at most a few
// thousand points in all. `weights` is empty for a curve that is not rational. False, with nothing
// appended, when the values do not make a curve: a degree below 1 or above 25 or not below n, a knot count
// other than n + degree + 1, knots that go down or leave no span, a weight that is not positive.
bool DxfBSplinePoints(int degree, const std::vector<double>& knots, const std::vector<DxfBSplinePoint>& controls,
                      const std::vector<double>& weights, std::vector<DxfBSplinePoint>& out);

// The knots of a clamped B-spline of n control points with evenly spaced inner knots: the curve that a
// SPLINE whose own knots are unusable stands for.
std::vector<double> DxfClampedUniformKnots(int degree, size_t n);
