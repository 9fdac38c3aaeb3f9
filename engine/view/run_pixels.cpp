/*
 * Maps drawing points to pixels and hands them to the device context as polylines, dots and filled
 * areas. Stroke and AddRing work alike: a run wholly inside the clip box goes straight to Keep,
 * and any other run is clipped in floating point first. Lines are drawn as soon as they are
 * complete, while rings collect in areaPoints_ and areaCounts_ from BeginArea until FillArea
 * paints them together. The constructor borrows the shared working arrays and may narrow the
 * clipping of the device context; the destructor undoes both, so painters on one device context
 * must nest.
 */
#include "view/run_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/bitmap.h"
#include "platform/win_defs.h"

namespace {

// Pixels of margin beyond the pen's width: clipped ends lie this far outside the view, so neither their
// rounding nor a wide pen's cap shows inside it.
constexpr int kClipMargin = 4;

// Halves round up on both sides of zero: 2.5 gives 3 and -1.5 gives -1, so shapes do not shift
// where coordinates change sign. The cast needs a value in int range, which callers ensure by
// testing or clipping against the clip box first.
int PixelOf(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

// Set while a painter holds the shared arrays. There is no lock, so painters must be made and
// destroyed on one thread.
bool VzRunPixels::sharedScratchBusy_ = false;

VzRunPixels::Scratch& VzRunPixels::SharedScratch() {
    static Scratch scratch;
    return scratch;
}

VzRunPixels::VzRunPixels(VzDC& dc, const VzPixelMapping& mapping, int penWidth)
    : dc_(dc),
      map_(mapping),
      ownScratch_(sharedScratchBusy_ ? std::make_unique<Scratch>() : nullptr),
      scratch_(ownScratch_ ? *ownScratch_ : SharedScratch()),
      line_(scratch_.line),
      areaPoints_(scratch_.areaPoints),
      areaCounts_(scratch_.areaCounts),
      ringExact_(scratch_.ringExact),
      ringTemp_(scratch_.ringTemp) {
    // Only the painter that took the shared arrays sets the flag; one made meanwhile sees it set
    // and allocates its own.
    if (!ownScratch_)
        sharedScratchBusy_ = true;
    // The shared arrays may still hold an earlier painter's pixels. Clearing empties them but
    // keeps their capacity.
    line_.clear();
    areaPoints_.clear();
    areaCounts_.clear();
    usable_ = std::isfinite(map_.unitsPerPixel) && map_.unitsPerPixel > 0.0 && std::isfinite(map_.originX) &&
              std::isfinite(map_.originY);
    // An empty view in the mapping stands for everything the device context lets through.
    view_ = map_.view.IsEmpty() ? dc_.GetDrawingClipBox() : map_.view;
    // A pen 3 wide gives a margin of 7, so a view from 0 to 100 gets a clip box from -7 to 107.
    // The clamp turns a width of 0 or less into 1.
    const double margin = std::clamp(penWidth, 1, 1000) + kClipMargin;
    cx0_ = view_.left - margin;
    cy0_ = view_.top - margin;
    cx1_ = view_.right + margin;
    cy1_ = view_.bottom + margin;
    if (view_.IsEmpty())
        usable_ = false;
    // What lies between the view and the clip box must not show: the device context clips to the view
    // unless it already does (a view's render sets that once for all its entities).
    const VzRect clip = dc_.GetDrawingClipBox();
    if (usable_ && (clip.left < view_.left || clip.top < view_.top || clip.right > view_.right ||
                    clip.bottom > view_.bottom)) {
        // The level is kept so that the destructor returns to the state before this clip.
        savedLevel_ = dc_.SaveDC();
        dc_.IntersectDrawingClipRect(view_.left, view_.top, view_.right, view_.bottom);
    }
}

VzRunPixels::~VzRunPixels() {
    // A painter with its own arrays must leave the flag alone, because another one may still be
    // using the shared ones.
    if (!ownScratch_)
        sharedScratchBusy_ = false;
    if (savedLevel_ > 0)
        dc_.RestoreDC(savedLevel_);
}

VzRunPixels::DPoint VzRunPixels::Exact(const CGePoint& p) const { return {map_.PixelX(p.x), map_.PixelY(p.y)}; }

// The bounds are inclusive. A NaN fails every comparison and so counts as outside, which sends its
// run to the clipping code, where non-finite points are handled.
bool VzRunPixels::InClip(const DPoint& p) const { return p.x >= cx0_ && p.x <= cx1_ && p.y >= cy0_ && p.y <= cy1_; }

bool VzRunPixels::PixelInView(const CGePoint& p, VzPoint& pixel) const {
    const DPoint e = Exact(p);
    if (!usable_ || !InClip(e))
        return false;
    // A position in the margin passes InClip and is written to pixel, but the result is still
    // false, so callers must test it.
    pixel = {PixelOf(e.x), PixelOf(e.y)};
    return view_.Contains(pixel.x, pixel.y);
}

// The comparison is with the last pixel kept, not the last one seen, so slow drift is not lost:
// with a tolerance of 1, x values 10, 11, 12 keep 10 and 12. Through `from`, a ring's first pixel
// is never dropped for lying near the end of the ring before it.
void VzRunPixels::Keep(std::vector<VzPoint>& out, const DPoint& p, int dropWithin, size_t from) {
    const VzPoint px{PixelOf(p.x), PixelOf(p.y)};
    if (out.size() > from) {
        const VzPoint& last = out.back();
        if (std::abs(px.x - last.x) <= dropWithin && std::abs(px.y - last.y) <= dropWithin)
            return;
    }
    out.push_back(px);
}

// With 150000 pixels the parts start at 0, 63999 and 127998; then one pixel remains and the loop
// ends.
void VzRunPixels::FlushLine() {
    size_t from = 0;
    while (line_.size() - from > 1) {
        const size_t count = std::min(line_.size() - from, kMaxPixels);
        dc_.Polyline(line_.data() + from, static_cast<int>(count));
        from += count - 1;  // the next part starts at this part's last pixel
    }
    line_.clear();
}

void VzRunPixels::Dot(const CGePoint& p) {
    VzPoint px;
    if (!PixelInView(p, px))
        return;
    const VzPoint seg[2] = {px, {px.x + 1, px.y + 1}};
    dc_.Polyline(seg, 2);
}

void VzRunPixels::Stroke(const CGePoint* points, size_t n, bool closed, int dropWithin) {
    if (!usable_ || n == 0)
        return;
    if (n == 1) {
        Dot(points[0]);
        return;
    }
    line_.clear();
    bool inside = true;
    for (size_t i = 0; i < n && inside; ++i)
        inside = InClip(Exact(points[i]));
    if (inside) {
        for (size_t i = 0; i < n; ++i)
            Keep(line_, Exact(points[i]), dropWithin);
        // Tolerance 0 makes the outline end on its starting pixel. With a tolerance of 1, a last
        // pixel one away from the start would swallow the closing point and leave a gap.
        if (closed)
            Keep(line_, Exact(points[0]), 0);
        // FlushLine draws nothing for a single pixel, so a collapsed run is drawn here as a short
        // diagonal, provided it is in the view and not just in the margin.
        if (line_.size() == 1) {
            const VzPoint seg[2] = {line_[0], {line_[0].x + 1, line_[0].y + 1}};
            if (view_.Contains(line_[0].x, line_[0].y))
                dc_.Polyline(seg, 2);
            line_.clear();
            return;
        }
        FlushLine();
        return;
    }
    // Some point lies outside: each segment is clipped to the clip box (Liang-Barsky); consecutive visible
    // segments join into one polyline, a clipped end ends it.
    const size_t segments = closed ? n : n - 1;
    bool open = false;  // the polyline being kept ends at the unclipped end of the previous segment
    for (size_t s = 0; s < segments; ++s) {
        const DPoint a = Exact(points[s]);
        const DPoint b = Exact(points[(s + 1) % n]);
        // A point that is not finite breaks the line: both segments touching it are skipped.
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) {
            FlushLine();
            open = false;
            continue;
        }
        const double dx = b.x - a.x, dy = b.y - a.y;
        double t0 = 0.0, t1 = 1.0;
        const double p[4] = {-dx, dx, -dy, dy};
        // The point at t along the segment is inside edge k when t * p[k] <= q[k]; the edges are
        // left, right, top, bottom.
        const double q[4] = {a.x - cx0_, cx1_ - a.x, a.y - cy0_, cy1_ - a.y};
        bool visible = true;
        for (int k = 0; k < 4 && visible; ++k) {
            // The segment runs parallel to this edge, so it is wholly on one side, and the sign of
            // q tells which.
            if (p[k] == 0.0) {
                visible = q[k] >= 0.0;
            } else {
                // Negative p enters across the edge and raises t0, positive p leaves and lowers
                // t1. With a box from -5 to 105 and x going from -25 to 175, t0 is 20/200 = 0.1
                // and t1 is 130/200 = 0.65, which gives x from -5 to 105.
                const double t = q[k] / p[k];
                if (p[k] < 0.0)
                    t0 = std::max(t0, t);
                else
                    t1 = std::min(t1, t);
                visible = t0 <= t1;
            }
        }
        if (!visible) {
            FlushLine();
            open = false;
            continue;
        }
        if (!open || t0 > 0.0) {
            FlushLine();
            Keep(line_, {a.x + t0 * dx, a.y + t0 * dy}, dropWithin);
        }
        // A clipped end is kept at tolerance 0 so that the line reaches the box edge. An unclipped
        // end uses b itself, so no rounding separates it from the start of the next segment.
        Keep(line_, t1 < 1.0 ? DPoint{a.x + t1 * dx, a.y + t1 * dy} : b, t1 < 1.0 ? 0 : dropWithin);
        open = t1 >= 1.0;
        if (!open)
            FlushLine();
    }
    FlushLine();
}

void VzRunPixels::BeginArea() {
    areaPoints_.clear();
    areaCounts_.clear();
}

// Non-finite points are left out first, which joins their neighbours. Edges that clipping lays
// along the box fall in the margin, outside the view.
void VzRunPixels::ClipRing(const CGePoint* points, size_t n) {
    ringExact_.clear();
    for (size_t i = 0; i < n; ++i) {
        const DPoint e = Exact(points[i]);
        if (std::isfinite(e.x) && std::isfinite(e.y))
            ringExact_.push_back(e);
    }
    // One edge of the clip box at a time: keep what lies on its inner side, add the crossings.
    for (int edge = 0; edge < 4 && !ringExact_.empty(); ++edge) {
        auto inside = [&](const DPoint& p) {
            switch (edge) {
            case 0: return p.x >= cx0_;
            case 1: return p.x <= cx1_;
            case 2: return p.y >= cy0_;
            default: return p.y <= cy1_;
            }
        };
        // Called only for points on opposite sides of the edge, so the divisor is not zero. For
        // the bound 105 between (95, 0) and (115, 40), t is 0.5 and the crossing (105, 20).
        auto cross = [&](const DPoint& a, const DPoint& b) {
            const bool vertical = edge < 2;
            const double bound = edge == 0 ? cx0_ : edge == 1 ? cx1_ : edge == 2 ? cy0_ : cy1_;
            const double t = vertical ? (bound - a.x) / (b.x - a.x) : (bound - a.y) / (b.y - a.y);
            return vertical ? DPoint{bound, a.y + t * (b.y - a.y)} : DPoint{a.x + t * (b.x - a.x), bound};
        };
        ringTemp_.clear();
        for (size_t i = 0; i < ringExact_.size(); ++i) {
            const DPoint& cur = ringExact_[i];
            const DPoint& prev = ringExact_[(i + ringExact_.size() - 1) % ringExact_.size()];
            const bool curIn = inside(cur), prevIn = inside(prev);
            // The crossing goes in before the current point to keep the order of the ring.
            if (curIn != prevIn)
                ringTemp_.push_back(cross(prev, cur));
            if (curIn)
                ringTemp_.push_back(cur);
        }
        ringExact_.swap(ringTemp_);
    }
}

void VzRunPixels::AddRing(const CGePoint* points, size_t n, int dropWithin) {
    if (!usable_ || n == 0)
        return;
    // Marks where this ring starts, for Keep and for taking the ring back out if it does not fit.
    const size_t before = areaPoints_.size();
    bool inside = true;
    for (size_t i = 0; i < n && inside; ++i)
        inside = InClip(Exact(points[i]));
    if (inside) {
        for (size_t i = 0; i < n; ++i)
            Keep(areaPoints_, Exact(points[i]), dropWithin, before);
    } else {
        ClipRing(points, n);
        if (ringExact_.empty())
            return;  // wholly outside the clip box: nothing of it in view, and no parity change inside
        for (const DPoint& e : ringExact_)
            Keep(areaPoints_, e, dropWithin, before);
    }
    size_t count = areaPoints_.size() - before;
    if (count < 2) {
        // A ring that shrank to one pixel still fills something: a three-pixel triangle.
        const VzPoint p = areaPoints_.back();
        areaPoints_.push_back({p.x + 1, p.y});
        areaPoints_.push_back({p.x, p.y + 1});
        count = 3;
    }
    if (areaPoints_.size() > kMaxPixels) {
        // The area keeps the rings that fit; this one is left out.
        areaPoints_.resize(before);
        return;
    }
    // The counts must add up to the size of areaPoints_, since PolyPolygon splits the points by
    // them; hence the resize above when a ring is refused.
    areaCounts_.push_back(static_cast<int>(count));
}

// The rings stay gathered afterwards, so the same area can be filled again until BeginArea.
void VzRunPixels::FillArea(const VzBrush& brush, uint8_t alpha) {
    if (areaCounts_.empty() || alpha == 0)
        return;
    const int oldMode = dc_.SetPolyFillMode(ALTERNATE);
    const VzPen oldPen = dc_.SelectPen(VzPen{PS_NULL, 1, 0});
    // Only solid brushes are blended; another style is painted directly whatever the alpha, unless
    // that is 0.
    if (alpha == 255 || brush.style != BS_SOLID) {
        const VzBrush oldBrush = dc_.SelectBrush(brush);
        dc_.PolyPolygon(areaPoints_.data(), areaCounts_.data(), static_cast<int>(areaCounts_.size()));
        dc_.SelectBrush(oldBrush);
    } else {
        // Blended: the area is painted opaque into a picture of its box, transparent elsewhere, and that
        // picture is blended over the view with the alpha.
        VzRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (const VzPoint& p : areaPoints_) {
            box.left = std::min(box.left, p.x);
            box.top = std::min(box.top, p.y);
            // Right and bottom are exclusive: pixels 10 to 12 give a box from 10 to 13, 3 wide.
            box.right = std::max(box.right, p.x + 1);
            box.bottom = std::max(box.bottom, p.y + 1);
        }
        // Cutting the box to what can show bounds the size of the layer, however large the area
        // is.
        const VzRect clip = dc_.GetDrawingClipBox();
        box.left = std::max({box.left, view_.left, clip.left});
        box.top = std::max({box.top, view_.top, clip.top});
        box.right = std::min({box.right, view_.right, clip.right});
        box.bottom = std::min({box.bottom, view_.bottom, clip.bottom});
        if (!box.IsEmpty()) {
            VzBitmap layer(box.Width(), box.Height(), 0u);
            VzDC ldc(layer);
            ldc.SetPolyFillMode(ALTERNATE);
            // Moves pixel (box.left, box.top) to the layer's corner, so the gathered points serve
            // unchanged.
            ldc.SetViewportOrg(-box.left, -box.top);
            ldc.SelectPen(VzPen{PS_NULL, 1, 0});
            ldc.SelectBrush(brush);
            ldc.PolyPolygon(areaPoints_.data(), areaCounts_.data(), static_cast<int>(areaCounts_.size()));
            dc_.AlphaBlend(box.left, box.top, box.Width(), box.Height(), layer, 0, 0, box.Width(), box.Height(),
                           alpha, true);
        }
    }
    dc_.SelectPen(oldPen);
    dc_.SetPolyFillMode(oldMode);
}
