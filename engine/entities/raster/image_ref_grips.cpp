// Grips of the placed image: the centre, the rotation grip and the corners and side middles, dragged as a
// frame's are (the opposite side or corner stays; square pixels keep the picture's aspect).
#include <cmath>

#include "database/selection.h"
#include "entities/linear/frame_edit.h"
#include "entities/raster/image_ref.h"

bool VzDbImageRef::GetGrip(int index, VzGrip& out) const {
    if (index < 0 || index > 9 || (unscaled_ && index != 0))
        return false;
    const std::array<CGePoint, 9> corners = GetCorners();
    out.kind = 0;
    out.angle = 0.0;
    CGePoint p = corners[8];
    if (index == 1) {
        out.kind = 1;  // the rotation grip, drawn along the angle
        out.angle = geom_.angle;
    } else if (index >= 2) {
        p = corners[static_cast<size_t>(index - 2)];
    }
    out.entity = const_cast<VzDbImageRef*>(this);
    out.index = index;
    out.point = p;
    out.basePoint = p;
    return true;
}

bool VzDbImageRef::MoveGrip(int index, const CGePoint& p) {
    if (!IsFinitePoint(p) || index < 0 || index > 9 || (unscaled_ && index != 0))
        return false;
    if (index == 0)
        return SetPos(p);
    if (index == 1)
        return SetAngle(GetCenter().AngleTo(p));
    const std::array<CGePoint, 9> corners = GetCorners();
    VzFrameResize r = ResizeFrameByGrip(corners.data(), geom_.angle, geom_.width, geom_.height, index, p,
                                              squarePixels_ != 0);
    if (!(r.width > 0.0) || !(r.height > 0.0) || !std::isfinite(r.width) || !std::isfinite(r.height) ||
        !IsFinitePoint(r.centre))
        return true;  // a drag onto the fixed side leaves the placement as it is
    // A side grip with square pixels: the other size follows, about the same middle line.
    if (squarePixels_ && (index == 3 || index == 7))
        r.height = geom_.height / geom_.width * r.width;
    else if (squarePixels_ && (index == 5 || index == 9))
        r.width = geom_.width / geom_.height * r.height;
    // One change: centre and size stored together, then reported.
    const VzImageRefGeom before = geom_;
    geom_.cx = r.centre.x;
    geom_.cy = r.centre.y;
    geom_.width = r.width;
    geom_.height = r.height;
    NotifyPlacementChange(before);
    return true;
}
