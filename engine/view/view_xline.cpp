// Construction lines and rays: only their part inside the visible rectangle is drawn, so a line of any
// length costs one short segment.

#include <cmath>
#include <limits>

#include "view/primitive_pixels.h"
#include "view/view_window.h"

bool VzWindow::DrawXline(VzDC& dc, const VzDPoint& p, double angle, bool ray) const {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle))
        return false;
    const VzDRect box = Visible().Ordered();
    const double dx = std::cos(angle), dy = std::sin(angle);
    // The line must pass strictly through the rectangle: corners on both sides of it (a line along an
    // edge or touching a corner only shows nothing).
    const double corners[4][2] = {{box.x0, box.y0}, {box.x1, box.y0}, {box.x1, box.y1}, {box.x0, box.y1}};
    bool left = false, right = false;
    for (const auto& c : corners) {
        const double side = dx * (c[1] - p.y) - dy * (c[0] - p.x);
        left = left || side > 0;
        right = right || side < 0;
    }
    if (!left || !right)
        return false;
    // The part of p + t (dx, dy) inside the rectangle; a ray keeps t >= 0.
    double t0 = ray ? 0.0 : -std::numeric_limits<double>::infinity();
    double t1 = std::numeric_limits<double>::infinity();
    if (!ClipLineParameter(p.x, dx, box.x0, box.x1, t0, t1) || !ClipLineParameter(p.y, dy, box.y0, box.y1, t0, t1) ||
        !(t0 < t1))
        return false;
    DrawLineXY(dc, p.x + t0 * dx, p.y + t0 * dy, p.x + t1 * dx, p.y + t1 * dy);
    return true;
}
