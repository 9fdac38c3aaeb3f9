#pragma once

// Exact geometric signs for the triangulation. Each answers from plain double arithmetic when the result
// is clearly away from zero and otherwise computes the exact value with floating-point expansions, so that
// collinear and co-circular points (survey grids) are always told apart from nearly so.

// Sign of the cross product (b - a) x (c - a): +1 when a, b, c turn counter-clockwise (y up), -1 clockwise,
// 0 when they are collinear.
int TinOrient(double ax, double ay, double bx, double by, double cx, double cy);

// +1 when d lies inside the circle through a, b, c taken counter-clockwise (outside when clockwise), -1 on
// the other side, 0 on the circle.
int TinInCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy);
