/*
 * Holds the state that maps a view's client pixels to drawing units and back. ZoomToRect is the
 * centre: it turns the target rectangle into scale, origin and visible rectangle, and the client
 * size and limits setters run it again when their input changes the fit. The pixel conversions
 * only read what it left. A non-zero client size must be in place before extents are set or a zoom
 * runs, since both divide by it.
 */
#include "view/coord_space.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool VzDRect::IsFinite() const {
    return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1);
}

VzDRect VzDRect::Ordered() const {
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

VzDRect VzDRect::Scaled(double factor) const {
    // Grows or shrinks about the centre: 0..10 scaled by 2 becomes -5..15.
    const double hw = Width() * factor / 2, hh = Height() * factor / 2;
    return {CenterX() - hw, CenterY() - hh, CenterX() + hw, CenterY() + hh};
}

CCoordSpace::~CCoordSpace() = default;

namespace {

// The whole pixel nearest to a fractional position, halves rounding up. Rounding with floor keeps every
// pixel one unit wide on both sides of the origin (truncation would give pixel 0 a width of two), and the
// clamp keeps far-away points from overflowing the 32-bit result.
int32_t NearestPixel(double v) {
    const double r = std::floor(v + 0.5);
    if (!(r > std::numeric_limits<int32_t>::min()))  // also NaN
        return std::numeric_limits<int32_t>::min();
    if (r >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
}

}  // namespace

// A size out of range changes nothing. Without `refit`, scale, origin and visible rectangle still
// belong to the old size until the next ZoomToRect.
bool CCoordSpace::SetClientSize(uint32_t width, uint32_t height, bool refit) {
    if (width < kMinClientSize || width > kMaxClientSize || height < kMinClientSize || height > kMaxClientSize)
        return false;
    s_.clientLeft = 0;
    s_.clientTop = 0;
    s_.clientWidth = width;
    s_.clientHeight = height;
    // Depends on the client size, so it must be renewed before the refit reads it.
    if (!s_.limits.IsZero())
        s_.limitsScale = std::max(s_.limits.Width() / width, s_.limits.Height() / height);
    if (refit)
        ZoomToRect();
    return true;
}

// Only records the extents and the zoom-out limit derived from them; the view does not move.
void CCoordSpace::SetExtents(const VzDRect& rect) {
    if (!rect.IsFinite())
        return;
    s_.extents = rect;
    const double fit = std::max(rect.Width() / s_.clientWidth, rect.Height() / s_.clientHeight);
    s_.zoomOutLimit = kZoomOutFactor * fit;
}

// A null, non-finite or empty box removes the limits and leaves the view where it is; a valid one
// refits at once.
void CCoordSpace::SetLimitsBox(const VzDRect* rect) {
    if (rect == nullptr || s_.clientWidth == 0 || s_.clientHeight == 0 || !rect->IsFinite() ||
        !(rect->Width() > 0 && rect->Height() > 0)) {
        s_.limits = {};
        s_.limitsScale = 0;
        return;
    }
    s_.limits = *rect;
    s_.limitsScale = std::max(rect->Width() / s_.clientWidth, rect->Height() / s_.clientHeight);
    ZoomToRect();
}

bool CCoordSpace::SetMinScale(double value) {
    // The negated comparison also rejects NaN. An accepted value takes effect at the next
    // ZoomToRect.
    if (!(value >= kSmallestMinScale) || !std::isfinite(value))
        return false;
    s_.minScale = value;
    return true;
}

void CCoordSpace::ZoomToRect() {
    const double w = s_.clientWidth, h = s_.clientHeight;
    VzDRect& t = s_.target;
    // The centre of the rectangle as asked: a replaced scale keeps it.
    const double cx = t.CenterX(), cy = t.CenterY();
    // The larger ratio makes the whole target fit: 200 x 100 units in 100 x 100 pixels gives 2,
    // showing 200 x 200.
    double s = std::max(t.Width() / w, t.Height() / h);
    bool replaced = false;
    // The minimum scale is tested first, so it wins over the limits. The tolerance keeps a scale
    // that equals a bound up to rounding from rewriting the target.
    if (s_.minScale > s + 1e-7) {
        s = s_.minScale;
        replaced = true;
    } else if (s_.limitsScale > 0 && s - 1e-7 > s_.limitsScale) {
        s = s_.limitsScale;
        replaced = true;
    }
    if (replaced)
        t = {cx - w * s / 2, cy - h * s / 2, cx + w * s / 2, cy + h * s / 2};
    s_.unitsPerPixelX = s;
    s_.originX = cx - w * s / 2;
    // The origin is the top left corner, because pixel y grows down.
    s_.originY = cy + h * s / 2;
    s_.visible = VzDRect{cx - w * s / 2, cy - h * s / 2, cx + w * s / 2, cy + h * s / 2}.Ordered();

    if (s_.limitsScale > 0) {
        // Hold the view over the limits box: a view wider than the box covers it, a narrower one stays
        // inside it.
        auto shift = [](double vmin, double vmax, double lmin, double lmax) {
            // Wider view 5..30 over limits 0..20 moves by -5 to 0..25; narrower view 0..10 in
            // limits 2..20 moves by 2 to 2..12.
            if (vmax - vmin >= lmax - lmin) {
                if (vmin > lmin)
                    return lmin - vmin;
                if (lmax > vmax)
                    return lmax - vmax;
                return 0.0;
            }
            if (vmax > lmax)
                return lmax - vmax;
            if (lmin > vmin)
                return lmin - vmin;
            return 0.0;
        };
        VzDRect& v = s_.visible;
        const double dx = shift(v.x0, v.x1, s_.limits.x0, s_.limits.x1);
        const double dy = shift(v.y0, v.y1, s_.limits.y0, s_.limits.y1);
        // Target, visible rectangle and origin must move by the same amount, or the next refit
        // would start from another place.
        t = {t.x0 + dx, t.y0 + dy, t.x1 + dx, t.y1 + dy};
        v = {v.x0 + dx, v.y0 + dy, v.x1 + dx, v.y1 + dy};
        s_.originX += dx;
        s_.originY += dy;
    }
    s_.unitsPerPixelY = s_.unitsPerPixelX;
    // Called last, so that it sees the finished state.
    OnViewChanged();
}

// One level only: a second save is refused and the first stays.
bool CCoordSpace::SaveState() {
    if (saved_)
        return false;
    saved_ = std::make_unique<State>(s_);
    return true;
}

bool CCoordSpace::RestoreState() {
    if (!saved_)
        return false;
    // Brings back everything, client size and limits included, without a refit or OnViewChanged.
    s_ = *saved_;
    saved_.reset();
    return true;
}

void CCoordSpace::ClearZoomStack() {
    std::fill(std::begin(s_.zoomStack), std::end(s_.zoomStack), VzDRect{});
    s_.zoomStackCount = 0;
}

bool CCoordSpace::PtInClient(int32_t x, int32_t y) const {
    // 64-bit sums cannot overflow at the right and bottom edges.
    const int64_t l = s_.clientLeft, t = s_.clientTop;
    return l <= x && x <= l + int64_t(s_.clientWidth) - 1 && t <= y && y <= t + int64_t(s_.clientHeight) - 1;
}

// Right and bottom lie one past the last pixel that PtInClient accepts.
VzPixelRect CCoordSpace::GetClientRect() const {
    return {s_.clientLeft, s_.clientTop, s_.clientLeft + int32_t(s_.clientWidth),
            s_.clientTop + int32_t(s_.clientHeight)};
}

// With origin (10, 50), scale 0.5 and client corner (0, 0), pixel (4, 6) is drawing point (12,
// 47).
VzDPoint CCoordSpace::PixelToDrawing(double px, double py) const {
    return {(px - s_.clientLeft) * s_.unitsPerPixelX + s_.originX,
            s_.originY - (py - s_.clientTop) * s_.unitsPerPixelY};
}

VzDPoint CCoordSpace::DrawingToPixelExact(double x, double y) const {
    return {(x - s_.originX) / s_.unitsPerPixelX + s_.clientLeft,
            (s_.originY - y) / s_.unitsPerPixelY + s_.clientTop};
}

VzPixelPoint CCoordSpace::DrawingToPixel(double x, double y) const {
    const VzDPoint p = DrawingToPixelExact(x, y);
    // The client offset is whole, so rounding the exact position equals offset + rounded distance.
    return {NearestPixel(p.x), NearestPixel(p.y)};
}
