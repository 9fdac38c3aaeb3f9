// Drawing pieces every dimension class shares: arrowheads by the style, the dimension line cut around the
// text frame, and the change records of a geometry edit.
#include <algorithm>
#include <cmath>

#include "database/dim_style.h"
#include "database/notify.h"
#include "entities/annotation/dim.h"
#include "foundation/geometry/draw_buffer.h"

namespace {

// The run flags of a filled arrowhead: one filled group of its own.
constexpr uint8_t kFilledArrowRun = kRunGroupFirst | kRunGroupLast | kRunFilled;
// How far the frame is drawn in before it cuts, as a share of the text gap.
constexpr double kDimFrameInset = 0.003;

double FrameCross(const CGePoint& o, const CGePoint& a, const CGePoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool AddDimRun(VzDrawBuffer& buffer, const CGePoint& a, const CGePoint& b) {
    const CGePoint run[2] = {a, b};
    return buffer.AddPoints(run, 2, kRunOpen);
}

}  // namespace

void VzDbDim::ArrowFit(int which, double& setback, double& length) const {
    setback = 0.0;
    length = 0.0;
    if (dimStyle_)
        dimStyle_->ArrowInsets(which, setback, length);
}

void VzDbDim::DrawArrowhead(VzDrawBuffer& buffer, int which, const CGePoint& tip, double angle) const {
    if (!dimStyle_)
        return;
    VzDbDimStyle::ArrowPoints head;
    int count = 0;
    bool filled = false;
    if (dimStyle_->MakeArrow(which, tip, angle, head, count, filled) && count > 0)
        buffer.AddPoints(head.data(), static_cast<size_t>(count), filled ? kFilledArrowRun : uint8_t{kRunOpen});
}

bool VzDbDim::FrameSpan(const CGePoint& a, const CGePoint& b, std::span<const CGePoint, 4> frame, double gap,
                        double& t0, double& t1) {
    // The part of a + t (b - a) inside the frame is [t0, t1]: each edge keeps the points on its inner side
    // (a convex clip), the frame drawn in by the inset.
    double area = 0.0;
    for (size_t i = 0; i < 4; ++i)
        area += FrameCross(CGePoint{0, 0}, frame[i], frame[(i + 1) % 4]);
    const double inset = kDimFrameInset * std::fabs(gap);
    t0 = 0.0;
    t1 = 1.0;
    bool meets = std::isfinite(area) && area != 0.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    for (size_t i = 0; i < 4 && meets; ++i) {
        const CGePoint& e0 = frame[i];
        const CGePoint& e1 = frame[(i + 1) % 4];
        const double ex = e1.x - e0.x, ey = e1.y - e0.y;
        const double len = std::hypot(ex, ey);
        if (!(len > 0.0))
            continue;
        // Inner normal: to the left of the edge for a counter-clockwise frame, to the right otherwise.
        const double sign = area > 0.0 ? 1.0 : -1.0;
        const double nx = -ey / len * sign, ny = ex / len * sign;
        const double num = nx * (a.x - e0.x) + ny * (a.y - e0.y) - inset;
        const double den = nx * dx + ny * dy;
        if (den == 0.0) {
            if (num < 0.0)
                meets = false;  // parallel to the edge and outside it
            continue;
        }
        const double t = -num / den;
        if (den > 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            meets = false;
    }
    return meets && t0 <= t1;
}

void VzDbDim::AddClippedSegment(VzDrawBuffer& buffer, const CGePoint& a, const CGePoint& b,
                                std::span<const CGePoint, 4> frame, double gap) {
    double t0 = 0.0, t1 = 1.0;
    if (!FrameSpan(a, b, frame, gap, t0, t1)) {
        AddDimRun(buffer, a, b);
        return;
    }
    const auto at = [&](double t) { return CGePoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
    if (t0 > 0.0 && !AddDimRun(buffer, a, at(t0)))
        return;
    if (t1 < 1.0)
        AddDimRun(buffer, at(t1), b);
}

void VzDbDim::NotifyGeometryChange(std::span<const VzDimGeomValue> before, std::span<const VzDimGeomValue> after) {
    if (NotificationsSuppressed())
        return;
    VzPropChanges changes;
    const size_t n = std::min(before.size(), after.size());
    for (size_t i = 0; i < n; ++i)
        changes.Double(after[i].propId, before[i].value, after[i].value);  // equal values are left out
    ReportChanges(changes);
}
