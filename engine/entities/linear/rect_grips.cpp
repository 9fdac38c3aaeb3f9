// Grips of the rectangle: the centre, the rotation handle and the corners and side midpoints that resize
// it with the opposite side or corner fixed.
#include "entities/linear/rect.h"

#include "entities/linear/frame_edit.h"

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
    // Proportions are kept for corner grips while Ctrl is held.
    const VzFrameResize r =
        ResizeFrameByGrip(P, geom_.angle, geom_.width, geom_.height, index, p, EngineKeyState().ctrl);
    const CGePoint centre = r.centre;
    const double w = r.width;
    const double h = r.height;
    // A size the setters refuse (at most 1e-5) leaves the shape as it was, so that the centre does not move
    // alone.
    if (!(w > kMinSize) || !(h > kMinSize))
        return true;
    // One change: centre and sizes stored together, the corner size clamped to them, then reported.
    SetShape(centre, w, h, geom_.radius, geom_.angle, geom_.chamfer != 0, true);
    return true;
}
