// Grips of the clip rectangle: the centre, a direction handle and the eight corner and side points, moved
// as a rectangle's are (the opposite side or corner stays where it is).
#include "entities/linear/clip_rect.h"

#include "database/key_state.h"
#include "database/selection.h"
#include "foundation/geometry/angles.h"

namespace {

// Distance from p to the line through a and b.
double DistToSide(const CGePoint& p, const CGePoint& a, const CGePoint& b) { return p.DistToLine(CGeLine{a.x, a.y, b.x, b.y}); }

// Keeps the old proportions by enlarging the relatively smaller of the two new sizes.
void KeepProportions(double oldWidth, double oldHeight, double& w, double& h) {
    if (!(oldWidth > 0.0) || !(w > 0.0))
        return;
    const double k = oldHeight / oldWidth;
    if (k > h / w)
        h = w * k;
    else
        w = h / k;
}

}  // namespace

bool VzDbClipRect::GetGrip(int index, VzGrip& out) const {
    if (index < 0 || index > 9)
        return false;
    CGePoint p = GetCenter();
    out.kind = 0;
    out.angle = 0.0;
    if (index == 1) {
        out.kind = 1;  // the direction handle, drawn along the angle
        out.angle = geom_.angle;
    } else if (index >= 2) {
        p = GetCornerAndMidPoints()[static_cast<size_t>(index - 2)];
    }
    out.entity = const_cast<VzDbClipRect*>(this);
    out.index = index;
    out.point = p;
    out.basePoint = p;
    return true;
}

bool VzDbClipRect::MoveGrip(int index, const CGePoint& p) {
    if (index == 0) {
        SetCenter(p);
        return true;
    }
    if (index == 1) {
        SetAngle(GetCenter().AngleTo(p));
        return true;
    }
    if (index < 2 || index > 9)
        return false;
    const std::array<CGePoint, 8> P = GetCornerAndMidPoints();
    double c = 1.0, s = 0.0;
    CachedCosSin(geom_.angle, c, s);
    const CGePoint u{c, s};
    const CGePoint v{-s, c};
    double w = geom_.width;
    double h = geom_.height;
    // The centre from a fixed point: base + a u + b v.
    const auto from = [&](const CGePoint& base, double a, double b) {
        return CGePoint{base.x + a * u.x + b * v.x, base.y + a * u.y + b * v.y};
    };
    const bool keep = EngineKeyState().ctrl;
    CGePoint centre;
    switch (index) {
    case 2:  // lower left: the upper right corner stays
        w = DistToSide(p, P[4], P[6]);
        h = DistToSide(p, P[4], P[2]);
        if (keep)
            KeepProportions(geom_.width, geom_.height, w, h);
        centre = from(P[4], -w / 2.0, -h / 2.0);
        break;
    case 3:  // left middle: the right side stays
        w = DistToSide(p, P[4], P[6]);
        centre = from(P[5], -w / 2.0, 0.0);
        break;
    case 4:  // upper left: the lower right corner stays
        w = DistToSide(p, P[6], P[4]);
        h = DistToSide(p, P[6], P[0]);
        if (keep)
            KeepProportions(geom_.width, geom_.height, w, h);
        centre = from(P[6], -w / 2.0, h / 2.0);
        break;
    case 5:  // top middle: the bottom side stays
        h = DistToSide(p, P[6], P[0]);
        centre = from(P[7], 0.0, h / 2.0);
        break;
    case 6:  // upper right: the lower left corner stays
        w = DistToSide(p, P[0], P[2]);
        h = DistToSide(p, P[0], P[6]);
        if (keep)
            KeepProportions(geom_.width, geom_.height, w, h);
        centre = from(P[0], w / 2.0, h / 2.0);
        break;
    case 7:  // right middle: the left side stays
        w = DistToSide(p, P[0], P[2]);
        centre = from(P[1], w / 2.0, 0.0);
        break;
    case 8:  // lower right: the upper left corner stays
        w = DistToSide(p, P[2], P[0]);
        h = DistToSide(p, P[2], P[4]);
        if (keep)
            KeepProportions(geom_.width, geom_.height, w, h);
        centre = from(P[2], w / 2.0, -h / 2.0);
        break;
    default:  // 9, bottom middle: the top side stays
        h = DistToSide(p, P[2], P[4]);
        centre = from(P[3], 0.0, -h / 2.0);
        break;
    }
    // A size the setters would refuse leaves the rectangle as it is: its centre was placed for that size.
    if (!(w > kMinSize) || !(h > kMinSize) || !IsFinitePoint(centre))
        return true;
    SetCenter(centre);
    SetWidth(w);
    SetHeight(h);
    return true;
}
