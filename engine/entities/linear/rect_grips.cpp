// Grips of the rectangle: the centre, the rotation handle and the corners and side midpoints that resize
// it with the opposite side or corner fixed.
#include "entities/linear/rect.h"

#include "database/key_state.h"
#include "database/selection.h"

bool VzDbRect::GetGrip(int index, VzGrip& out) const {
    if (index < 0 || index > 9)
        return false;
    CGePoint p;
    if (index <= 1) {
        p = Center();
    } else {
        CGePoint sides[8];
        GetCornerAndMidPoints(sides);
        p = sides[index - 2];
    }
    out.entity = const_cast<VzDbRect*>(this);
    out.index = index;
    out.point = p;
    out.basePoint = p;
    out.kind = index == 1 ? 1 : 0;  // grip 1 is a direction handle along the rectangle's angle
    out.angle = index == 1 ? geom_.angle : 0.0;
    out.value = index == 1 ? geom_.angle : 0.0;
    return true;
}

bool VzDbRect::MoveGrip(int index, const CGePoint& p) {
    if (index < 0 || index > 9)
        return false;
    if (index == 0) {
        SetCenter(p);
        return true;
    }
    if (index == 1) {
        // The drag's angle is the direction from the grip (the centre) to the point.
        if (p.x != geom_.cx || p.y != geom_.cy)
            SetAngle(Center().AngleTo(p));
        return true;
    }
    CGePoint P[8];
    GetCornerAndMidPoints(P);
    const auto side = [](const CGePoint& a, const CGePoint& b) { return CGeLine{a.x, a.y, b.x, b.y}; };
    const double a = geom_.angle;
    double w = geom_.width;
    double h = geom_.height;
    // Proportions are kept for corner grips while Ctrl is held: the relatively smaller new size grows.
    const bool keep = EngineKeyState().ctrl;
    const auto proportional = [&](double& nw, double& nh) {
        if (!keep || !(geom_.width > 0.0) || !(nw > 0.0))
            return;
        const double k = geom_.height / geom_.width;
        if (k > nh / nw)
            nh = nw * k;
        else
            nw = nh / k;
    };
    CGePoint centre;
    // The fixed point moved by half the new sizes along the own axes u (angle a) and v (a + pi/2).
    const auto place = [&](const CGePoint& fixed, double su, double sv) {
        centre = fixed;
        if (su != 0.0)
            centre.MovePolar(a, su);
        if (sv != 0.0)
            centre.MovePolar(a + 1.5707963267948966, sv);
    };
    switch (index) {
    case 2:  // lower-left corner: the upper-right corner stays
        w = p.DistToLine(side(P[4], P[6]));
        h = p.DistToLine(side(P[4], P[2]));
        proportional(w, h);
        place(P[4], -w / 2.0, -h / 2.0);
        break;
    case 3:  // left middle: the right side stays
        w = p.DistToLine(side(P[4], P[6]));
        place(P[5], -w / 2.0, 0.0);
        break;
    case 4:  // upper-left corner: the lower-right corner stays
        w = p.DistToLine(side(P[6], P[4]));
        h = p.DistToLine(side(P[6], P[0]));
        proportional(w, h);
        place(P[6], -w / 2.0, h / 2.0);
        break;
    case 5:  // top middle: the bottom side stays
        h = p.DistToLine(side(P[6], P[0]));
        place(P[7], 0.0, h / 2.0);
        break;
    case 6:  // upper-right corner: the lower-left corner stays
        w = p.DistToLine(side(P[0], P[2]));
        h = p.DistToLine(side(P[0], P[6]));
        proportional(w, h);
        place(P[0], w / 2.0, h / 2.0);
        break;
    case 7:  // right middle: the left side stays
        w = p.DistToLine(side(P[0], P[2]));
        place(P[1], w / 2.0, 0.0);
        break;
    case 8:  // lower-right corner: the upper-left corner stays
        w = p.DistToLine(side(P[2], P[0]));
        h = p.DistToLine(side(P[2], P[4]));
        proportional(w, h);
        place(P[2], w / 2.0, -h / 2.0);
        break;
    default:  // 9, bottom middle: the top side stays
        h = p.DistToLine(side(P[2], P[4]));
        place(P[3], 0.0, -h / 2.0);
        break;
    }
    // A size the setters refuse (at most 1e-5) leaves the shape as it was, so that the centre does not move
    // alone.
    if (!(w > kMinSize) || !(h > kMinSize))
        return true;
    SetCenter(centre);
    SetWidth(w);
    SetHeight(h);
    return true;
}
