/*
 * Keeps the clip region in the state `s`, which the drawing code reads run by run. Changes either
 * replace it outright or go through CombineClip, which merges a new region into it; both report
 * the resulting region's kind. The queries trim the clip to the target. Most coordinates are
 * device pixels; the Drawing variants and PtVisible convert from drawing coordinates first.
 */
#include "platform/dc_internal.h"

int VzDC::Impl::CombineClip(const PixelRegion& region, int combine) {
    // The RGN_ modes are consecutive, so a range test suffices; a bad mode leaves the clip
    // untouched.
    if (combine < RGN_AND || combine > RGN_COPY)
        return RGN_ERROR;
    const VzRect plane{0, 0, target.Width(), target.Height()};
    s.clip = PixelRegion::Combine(s.clip, region, combine, plane);
    return s.clip.Kind();
}

int VzDC::SelectClipRect(const VzRect* rect) {
    Impl& d = *impl_;
    // The rectangle is stored untrimmed, so it may reach beyond the target.
    d.s.clip = rect ? PixelRegion::FromRect(*rect) : PixelRegion();
    return d.s.clip.Kind();
}

int VzDC::IntersectClipRect(int left, int top, int right, int bottom) {
    return impl_->CombineClip(PixelRegion::FromRect(VzRect{left, top, right, bottom}), RGN_AND);
}

int VzDC::ExcludeClipRect(int left, int top, int right, int bottom) {
    return impl_->CombineClip(PixelRegion::FromRect(VzRect{left, top, right, bottom}), RGN_DIFF);
}

int VzDC::SelectClipPolygon(const VzPoint* points, int count, int fillMode, int combine) {
    if (!points || count < 2 || (fillMode != ALTERNATE && fillMode != WINDING))
        return RGN_ERROR;
    Impl& d = *impl_;
    std::vector<DcContour> contours(1);
    // One closed contour: the last point joins the first without being repeated.
    contours[0].closed = true;
    for (int i = 0; i < count; ++i)
        contours[0].points.push_back({double(points[i].x), double(points[i].y)});
    const VzRect plane{0, 0, d.target.Width(), d.target.Height()};
    return d.CombineClip(Impl::AreaOf(contours, fillMode, plane), combine);
}

VzRect VzDC::GetClipBox() const {
    const Impl& d = *impl_;
    const VzRect plane{0, 0, d.target.Width(), d.target.Height()};
    if (d.s.clip.IsUnbounded())
        return plane;
    const VzRect& b = d.s.clip.Bounds();
    VzRect r{std::max(b.left, plane.left), std::max(b.top, plane.top), std::min(b.right, plane.right),
             std::min(b.bottom, plane.bottom)};
    // A clip wholly off the target gives inverted edges here, returned as the all-zero rectangle.
    return r.IsEmpty() ? VzRect{} : r;
}

int VzDC::IntersectDrawingClipRect(int left, int top, int right, int bottom) {
    const Impl& d = *impl_;
    return IntersectClipRect(d.DevPixelX(left), d.DevPixelY(top), d.DevPixelX(right), d.DevPixelY(bottom));
}

VzRect VzDC::GetDrawingClipBox() const {
    const VzRect box = GetClipBox();
    // Returned unshifted, so an empty box stays all zero; otherwise left 0 with org.x 10 becomes
    // -10.
    if (box.IsEmpty())
        return box;
    const VzPoint org = impl_->s.org;
    return VzRect{box.left - org.x, box.top - org.y, box.right - org.x, box.bottom - org.y};
}

bool VzDC::PtVisible(int x, int y) const {
    const Impl& d = *impl_;
    const int dx = d.DevPixelX(x), dy = d.DevPixelY(y);
    return d.target.Contains(dx, dy) && d.s.clip.Contains(dx, dy);
}
