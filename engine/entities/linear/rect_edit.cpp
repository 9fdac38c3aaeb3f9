// New entities made from a rectangle: the exploded polyline and the offset rectangle.
#include "entities/linear/rect.h"

#include <cmath>
#include <numbers>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "entities/linear/polyline.h"

namespace {

// Bulge of a quarter circle: tan(pi / 8).
const double kQuarterBulge = std::tan(std::numbers::pi / 8.0);

}  // namespace

bool VzDbRect::Explode(int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    if (!owner)
        return false;
    CGePoint points[kMaxOutlinePoints];
    const int n = MakeOutline(points, true, 0);
    if (n < 4)
        return false;
    auto* pline = new VzDbPolyline(owner);
    {
        // Building the polyline is part of its creation: no events, no undo records of its own.
        VzQuietSetterScope quiet(owner);
        if (!owner->AddEntity(pline)) {
            delete pline;
            return false;
        }
        pline->SetClosed(true);
        PassCommonTo(*pline);
        const bool rounded = geom_.radius > 0.0 && !geom_.chamfer;
        const double bulge = clockwise_ ? -kQuarterBulge : kQuarterBulge;
        for (int i = 0; i < n; ++i)
            pline->AddVertex(points[i], rounded && i % 2 == 0 ? bulge : 0.0);
        pline->Update();
    }
    NotifyEntityAdded(GetDrawing(), pline, false);
    count = 1;
    first = pline;
    return true;
}

bool VzDbRect::Offset(double distance, int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    VzDrawing* drawing = GetDrawing();
    if (!owner || (drawing && drawing->locked) || IsLayerLocked())
        return false;
    const double w = geom_.width + 2.0 * distance;
    const double h = geom_.height + 2.0 * distance;
    if (!(w > 0.0) || !(h > 0.0))
        return false;
    double r = 0.0;
    if (geom_.radius > 0.0)
        r = std::fmax(geom_.radius + distance, 0.0);
    // The creator stays silent: the offset announces the rectangle once its common fields are set.
    owner->EditMark = true;
    VzDbRect* made = owner->AddRect(Center(), w, h, geom_.angle, r, geom_.chamfer);
    owner->EditMark = false;
    if (!made)
        return false;
    {
        VzQuietSetterScope quiet(owner);
        PassCommonTo(*made);
        made->Update();
    }
    NotifyEntityAdded(drawing, made, false);
    count = 1;
    first = made;
    return true;
}
