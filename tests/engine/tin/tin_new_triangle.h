#pragma once

// A triangle of three new points, added one after the other in the order given, so that the points take
// the positions and numbers that order gives them.

#include "tin/qy_tin.h"

struct TinCorner {
    double x, y, z;
};

inline CTinTrian* AddTriangleOfNewPoints(CQyTIN& tin, TinCorner a, TinCorner b, TinCorner c) {
    CTinPoint* first = tin.AddPoint(a.x, a.y, a.z);
    CTinPoint* second = tin.AddPoint(b.x, b.y, b.z);
    CTinPoint* third = tin.AddPoint(c.x, c.y, c.z);
    return tin.AddTriangle(first, second, third, true);
}
