// Grips of the barcode: the centre, the rotation handle, and the corners and edge middles that resize it with
// the opposite corner or edge fixed (two-dimensional symbols, and linear ones while Ctrl is held, keep their
// proportions at the corners).
#include <cmath>

#include "database/key_state.h"
#include "database/selection.h"
#include "entities/barcode/barcode_entity.h"
#include "entities/linear/frame_edit.h"

bool VzDbBarcode::GetGrip(int index, VzGrip& out) const {
    if (index < 0 || index > 9)
        return false;
    CGePoint p = Center();
    if (index >= 2) {
        CGePoint sides[8];
        GetOutlinePoints(sides);
        p = sides[index - 2];
    }
    out.entity = const_cast<VzDbBarcode*>(this);
    out.index = index;
    out.point = p;
    out.basePoint = p;
    out.kind = index == 1 ? 1 : 0;
    out.angle = index == 1 ? geom_.rotation : 0.0;
    out.value = index == 1 ? geom_.rotation : 0.0;
    return true;
}

bool VzDbBarcode::MoveGrip(int index, const CGePoint& p) {
    if (index < 0 || index > 9 || !std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    if (index == 0) {
        SetCenter(p);
        return true;
    }
    if (index == 1) {
        if (p.x != geom_.cx || p.y != geom_.cy)
            SetRotation(Center().AngleTo(p));
        return true;
    }
    CGePoint points[8];
    GetOutlinePoints(points);
    const bool corner = index % 2 == 0;
    const bool keep = corner && (Is2D() || EngineKeyState().ctrl);
    const VzFrameResize r = ResizeFrameByGrip(points, geom_.rotation, geom_.width, geom_.height, index, p, keep);
    if (!(r.width > kMinSize) || !(r.height > kMinSize))
        return true;
    const bool widthGrip = corner || index == 3 || index == 7;
    const bool heightGrip = corner || index == 5 || index == 9;
    double w = widthGrip ? r.width : geom_.width;
    double h = heightGrip ? r.height : geom_.height;
    if (Is2D()) {
        // The symbol keeps its proportions: the other size follows the one the grip changed.
        if (widthGrip)
            h = geom_.height * r.width / geom_.width;
        else
            w = geom_.width * r.height / geom_.height;
    }
    SetPlacement(r.centre, w, h, geom_.rotation);
    return true;
}
