// Grips of the clip rectangle: the centre, a direction handle and the eight corner and side points, moved
// as a rectangle's are (the opposite side or corner stays where it is).
#include "entities/linear/clip_rect.h"

#include "entities/linear/frame_edit.h"

#include "database/key_state.h"
#include "database/selection.h"
#include "foundation/geometry/angles.h"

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
    // Proportions are kept for corner grips while Ctrl is held.
    const VzFrameResize r =
        ResizeFrameByGrip(P.data(), geom_.angle, geom_.width, geom_.height, index, p, EngineKeyState().ctrl);
    const CGePoint centre = r.centre;
    const double w = r.width;
    const double h = r.height;
    // A size the setters would refuse leaves the rectangle as it is: its centre was placed for that size.
    if (!(w > kMinSize) || !(h > kMinSize) || !IsFinitePoint(centre))
        return true;
    // One change: centre and sizes stored together, then reported.
    SetRect(centre, w, h, geom_.angle);
    return true;
}
