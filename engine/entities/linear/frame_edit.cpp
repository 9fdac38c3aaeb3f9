#include "entities/linear/frame_edit.h"

namespace {

double DistToSide(const CGePoint& p, const CGePoint& a, const CGePoint& b) { return p.DistToLine(CGeLine{a.x, a.y, b.x, b.y}); }

}  // namespace

VzFrameResize ResizeFrameByGrip(const CGePoint P[8], double angle, double width, double height, int index,
                                const CGePoint& p, bool keepProportions) {
    double w = width;
    double h = height;
    const auto proportional = [&] {
        if (!keepProportions || !(width > 0.0) || !(w > 0.0))
            return;
        const double k = height / width;
        if (k > h / w)
            h = w * k;
        else
            w = h / k;
    };
    CGePoint centre;
    // The fixed point moved by half the new sizes along the frame's own axes u (angle) and v (angle + pi/2).
    const auto place = [&](const CGePoint& fixed, double su, double sv) {
        centre = fixed;
        if (su != 0.0)
            centre.MovePolar(angle, su);
        if (sv != 0.0)
            centre.MovePolar(angle + 1.5707963267948966, sv);
    };
    switch (index) {
    case 2:  // lower-left corner: the upper-right corner stays
        w = DistToSide(p, P[4], P[6]);
        h = DistToSide(p, P[4], P[2]);
        proportional();
        place(P[4], -w / 2.0, -h / 2.0);
        break;
    case 3:  // left middle: the right side stays
        w = DistToSide(p, P[4], P[6]);
        place(P[5], -w / 2.0, 0.0);
        break;
    case 4:  // upper-left corner: the lower-right corner stays
        w = DistToSide(p, P[6], P[4]);
        h = DistToSide(p, P[6], P[0]);
        proportional();
        place(P[6], -w / 2.0, h / 2.0);
        break;
    case 5:  // top middle: the bottom side stays
        h = DistToSide(p, P[6], P[0]);
        place(P[7], 0.0, h / 2.0);
        break;
    case 6:  // upper-right corner: the lower-left corner stays
        w = DistToSide(p, P[0], P[2]);
        h = DistToSide(p, P[0], P[6]);
        proportional();
        place(P[0], w / 2.0, h / 2.0);
        break;
    case 7:  // right middle: the left side stays
        w = DistToSide(p, P[0], P[2]);
        place(P[1], w / 2.0, 0.0);
        break;
    case 8:  // lower-right corner: the upper-left corner stays
        w = DistToSide(p, P[2], P[0]);
        h = DistToSide(p, P[2], P[4]);
        proportional();
        place(P[2], w / 2.0, -h / 2.0);
        break;
    default:  // 9, bottom middle: the top side stays
        h = DistToSide(p, P[2], P[4]);
        place(P[3], 0.0, -h / 2.0);
        break;
    }
    return VzFrameResize{centre, w, h};
}

bool InsideByCrossings(const CGePoint* pts, size_t n, CGePoint p, double tolerance) {
    for (size_t i = 0; i < n; ++i) {
        if (pts[i].y == p.y) {
            p.y += tolerance / 2.0;
            break;
        }
    }
    int crossings = 0;
    for (size_t i = 0; i < n; ++i) {
        const CGePoint& a = pts[i == 0 ? n - 1 : i - 1];
        const CGePoint& b = pts[i];
        if (a.y == b.y)
            continue;
        const bool spans = (a.y <= p.y && p.y < b.y) || (b.y < p.y && p.y <= a.y);
        if (!spans)
            continue;
        const double x = a.x == b.x ? a.x : a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
        if (p.x < x && (p.x <= a.x || p.x <= b.x))
            ++crossings;
    }
    return (crossings & 1) != 0;
}
