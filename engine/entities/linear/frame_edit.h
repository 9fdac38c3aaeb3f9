#pragma once

// Editing a rotated frame (centre, width, height, angle): the rule shared by the rectangle and the clip
// rectangle for their transforms and for dragging a corner or side grip.

#include <cmath>
#include <cstddef>

#include "foundation/geometry/angles.h"
#include "foundation/geometry/ge_point.h"

// The frame after dragging grip `index` (2..9: the corners and side middles, counter-clockwise from the
// lower-left corner, as `points` holds them) to `p`: the opposite corner or side stays where it is. With
// `keepProportions` a corner grip keeps the old proportions by enlarging the relatively smaller new size.
struct VzFrameResize {
    CGePoint centre;
    double width = 0.0;
    double height = 0.0;
};
VzFrameResize ResizeFrameByGrip(const CGePoint points[8], double angle, double width, double height, int index,
                                const CGePoint& p, bool keepProportions);

// Crossing count of a ray from p towards +x against the closed chain of n points (sides from the previous
// point, the first side from the last point). A point of the chain exactly at p's height lifts the ray by
// half the tolerance once, so that the ray never runs through a corner.
bool InsideByCrossings(const CGePoint* pts, size_t n, CGePoint p, double tolerance);

// The transforms of a frame record (any record with cx, cy, width, height and angle).

// A frame stays a frame: its sizes follow the smaller factor, which is returned.
template <class Frame>
double ScaleFrame(Frame& f, const CGePoint& base, double fx, double fy) {
    f.cx = base.x + (f.cx - base.x) * fx;
    f.cy = base.y + (f.cy - base.y) * fy;
    const double k = std::fmin(std::fabs(fx), std::fabs(fy));
    f.width *= k;
    f.height *= k;
    return k;
}

template <class Frame>
void RotateFrame(Frame& f, const CGePoint& base, double angle) {
    CGePoint c{f.cx, f.cy};
    c.RotateAbout(base, angle);
    f.cx = c.x;
    f.cy = c.y;
    f.angle = NormalizeAngle(angle + f.angle);
}

template <class Frame>
void MirrorFrame(Frame& f, const CGeLine& axis) {
    CGePoint c{f.cx, f.cy};
    CGePoint direction;
    PolarPoint(c, direction, f.angle, 100.0);
    MirrorPointAboutLine(c, axis);
    MirrorPointAboutLine(direction, axis);
    f.cx = c.x;
    f.cy = c.y;
    f.angle = c.AngleTo(direction);
}
