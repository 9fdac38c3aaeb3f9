// Outline, drawing into the draw buffer, extents and picking of the placed image.
#include <cmath>

#include "database/qy_dib.h"
#include "database/selection_settings.h"
#include "entities/linear/frame_edit.h"
#include "entities/raster/image_ref.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/geom_state.h"

namespace {

// Size in screen pixels of an unscaled placement that has no picture to show.
constexpr double kEmptyUnscaledPixels = 10.0;

}  // namespace

// ---- outline ----

std::array<CGePoint, 4> VzDbImageRef::GetOutline() const {
    const std::array<CGePoint, 9> c = GetCorners();
    return {c[0], c[2], c[4], c[6]};
}

// The order is relied on elsewhere: from the lower-left corner up the left side and on around the
// frame, corners at even places, side middles at odd ones, the centre last. GetOutline picks 0, 2,
// 4 and 6, and the grips read entry index - 2.
std::array<CGePoint, 9> VzDbImageRef::GetCorners() const {
    double cs = 1.0, sn = 0.0;
    CachedCosSin(geom_.angle, cs, sn);
    // Turns an offset along the placement's own axes by its angle and moves it to the centre. With
    // centre (10, 5), size 4 x 2 and a quarter turn, the corner (-2, -1) lands on (11, 3).
    const auto at = [&](double u, double v) {
        return CGePoint{geom_.cx + u * cs - v * sn, geom_.cy + u * sn + v * cs};
    };
    const double a = geom_.width / 2.0;
    const double b = geom_.height / 2.0;
    return {at(-a, -b), at(-a, 0.0), at(-a, b), at(0.0, b), at(a, b),
            at(a, 0.0), at(a, -b),   at(0.0, -b), GetCenter()};
}

// u is drawing units per screen pixel, so the rectangle must be asked for again after each zoom. A
// 200 x 100 picture at scale 1 and u = 0.5 gives half sizes 50 and 25; alignment 1 then moves the
// middle by (+50, +25), which puts the lower-left corner on the placement's point.
CGeLine VzDbImageRef::GetUnscaledRect(double u) const {
    double hw = kEmptyUnscaledPixels * u / 2.0;
    double hh = hw;
    if (const CQyDib* p = DrawPicture(); p && u > 0.0) {
        hw = p->Width() * unscaledScale_ * u / 2.0;
        hh = static_cast<double>(p->Rows()) * unscaledScale_ * u / 2.0;
    }
    CGePoint c = GetCenter();
    switch (unscaledAlign_) {
    case 1: c.x += hw, c.y += hh; break;  // the point is the lower-left corner
    case 2: c.x -= hw, c.y += hh; break;  // lower-right
    case 3: c.x += hw, c.y -= hh; break;  // upper-left
    case 4: c.x -= hw, c.y -= hh; break;  // upper-right
    default: break;
    }
    return CGeLine{c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

// ---- drawing ----

void VzDbImageRef::Draw(VzDrawBuffer& buffer) {
    CGePoint run[4];
    if (unscaled_) {
        // A fixed screen size: block transforms do not move it.
        const CGeLine r = GetUnscaledRect(ImageRefState().unitsPerPixel);
        run[0] = {r.x1, r.y1};
        run[1] = {r.x1, r.y2};
        run[2] = {r.x2, r.y2};
        run[3] = {r.x2, r.y1};
        buffer.AddPoints(run, 4, kRunClosed);
        return;
    }
    const std::array<CGePoint, 4> outline = GetOutline();
    // The buffer may already hold points of other entities; remembering the count keeps the chain
    // below from transforming those a second time.
    const uint64_t first = buffer.pointCount;
    if (!buffer.AddPoints(outline.data(), outline.size(), kRunClosed))
        return;
    if (buffer.chain) {
        for (uint64_t i = first; i < buffer.pointCount && i < buffer.points.size(); ++i)
            buffer.points[i].TransformByChain(buffer.chain);
    }
}

// ---- recompute ----

void VzDbImageRef::ComputeExtents() {
    CGeLine box;
    // The screen size changes with the view, so only the placement's point counts; HitTest
    // therefore works from GetUnscaledRect instead of these extents.
    if (unscaled_) {
        box = CGeLine{geom_.cx, geom_.cy, geom_.cx, geom_.cy};
    } else {
        const std::array<CGePoint, 4> outline = GetOutline();
        PointsExtents(outline.data(), outline.size(), box);
    }
    SetExtents(box);
}

void VzDbImageRef::Update() {
    flags &= ~kEntChanged;
    if (!unscaled_)
        RefreshWorkingPicture();
    else
        working_.reset();  // an unscaled placement shows the record's picture as it is
    ComputeExtents();
}

// ---- picking ----

bool VzDbImageRef::OutlineHit(const CGePoint& p) const {
    const std::array<CGePoint, 4> outline = GetOutline();
    const double t = GeState().PointTolerance;
    CGeLine square;
    SquareBoxAround(square, p, t);
    return BoxCrossesPointChain(square, outline.data(), outline.size(), true) ||
           InsideByCrossings(outline.data(), outline.size(), p, t);
}

// Containment is tested first and counts for every kind of pick. After it, an unscaled placement
// is tested against its current screen rectangle, a scaled one against its turned outline.
bool VzDbImageRef::HitTest(const CGeLine& pick, int crossing, int pointPick) {
    const CGePoint centre{(pick.x1 + pick.x2) / 2.0, (pick.y1 + pick.y2) / 2.0};
    if (unscaled_) {
        const CGeLine r = GetUnscaledRect(ImageRefState().unitsPerPixel);
        if (BoxInside(r, pick))
            return true;
        if (pointPick)
            return PointStrictlyInsideBox(r, centre);
        return crossing && r.BoxOverlaps(pick);
    }
    if (BoxInside(extents, pick))
        return true;
    const std::array<CGePoint, 4> outline = GetOutline();
    // Without pickInImage a point pick falls through to the crossing test, so a click in the
    // middle of the picture misses and only the outline can be hit.
    if (pointPick && EngineSelSettings().pickInImage)
        return OutlineHit(centre);
    // The extents are a cheap first filter; for a turned placement they are larger than the
    // outline, so the edges still decide.
    if (crossing && extents.BoxOverlaps(pick))
        return BoxCrossesPointChain(pick, outline.data(), outline.size(), true);
    return false;
}
