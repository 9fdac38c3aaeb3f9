// Drawing pieces every dimension class shares: arrowheads by the style, the dimension line (straight or an
// arc's chords) cut around the text frame, and the change records of a geometry edit.
#include <algorithm>
#include <cmath>
#include <vector>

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

// The frame as four inner half-planes (each edge's inner normal, drawn in by the inset) and its box, worked
// out once for all the pieces cut against it. A frame without area or with non-numbers cuts nothing.
struct FrameClip {
    bool usable = false;
    bool edge[4] = {};
    double nx[4] = {}, ny[4] = {}, ex[4] = {}, ey[4] = {};
    double inset = 0.0;
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
};

FrameClip MakeFrameClip(std::span<const CGePoint, 4> frame, double gap) {
    FrameClip f;
    double area = 0.0;
    for (size_t i = 0; i < 4; ++i)
        area += FrameCross(CGePoint{0, 0}, frame[i], frame[(i + 1) % 4]);
    if (!std::isfinite(area) || area == 0.0)
        return f;
    f.usable = true;
    f.inset = kDimFrameInset * std::fabs(gap);
    // Inner normal: to the left of the edge for a counter-clockwise frame, to the right otherwise.
    const double sign = area > 0.0 ? 1.0 : -1.0;
    f.xmin = f.xmax = frame[0].x;
    f.ymin = f.ymax = frame[0].y;
    for (size_t i = 0; i < 4; ++i) {
        const CGePoint& e0 = frame[i];
        const CGePoint& e1 = frame[(i + 1) % 4];
        const double dx = e1.x - e0.x, dy = e1.y - e0.y;
        const double len = std::hypot(dx, dy);
        f.edge[i] = len > 0.0;
        if (f.edge[i]) {
            f.nx[i] = -dy / len * sign;
            f.ny[i] = dx / len * sign;
        }
        f.ex[i] = e0.x;
        f.ey[i] = e0.y;
        f.xmin = std::min(f.xmin, e0.x);
        f.xmax = std::max(f.xmax, e0.x);
        f.ymin = std::min(f.ymin, e0.y);
        f.ymax = std::max(f.ymax, e0.y);
    }
    return f;
}

// The part [t0, t1] of a + t (b - a), 0 <= t <= 1, that lies inside the frame drawn in by the inset; false
// when none does. Each edge keeps the points on its inner side (a convex clip).
bool FrameCut(const FrameClip& f, const CGePoint& a, const CGePoint& b, double& t0, double& t1) {
    if (!f.usable || std::max(a.x, b.x) < f.xmin || std::min(a.x, b.x) > f.xmax || std::max(a.y, b.y) < f.ymin ||
        std::min(a.y, b.y) > f.ymax)
        return false;
    const double dx = b.x - a.x, dy = b.y - a.y;
    t0 = 0.0;
    t1 = 1.0;
    for (size_t i = 0; i < 4; ++i) {
        if (!f.edge[i])
            continue;
        const double num = f.nx[i] * (a.x - f.ex[i]) + f.ny[i] * (a.y - f.ey[i]) - f.inset;
        const double den = f.nx[i] * dx + f.ny[i] * dy;
        if (den == 0.0) {
            if (num < 0.0)
                return false;  // parallel to the edge and outside it
            continue;
        }
        const double t = -num / den;
        if (den > 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return t0 <= t1;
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
    return FrameCut(MakeFrameClip(frame, gap), a, b, t0, t1);
}

void VzDbDim::AddClippedSegment(VzDrawBuffer& buffer, const CGePoint& a, const CGePoint& b,
                                std::span<const CGePoint, 4> frame, double gap) {
    const CGePoint segment[2] = {a, b};
    AddClippedPolyline(buffer, segment, frame, gap);
}

void VzDbDim::AddClippedPolyline(VzDrawBuffer& buffer, std::span<const CGePoint> points,
                                 std::span<const CGePoint, 4> frame, double gap) {
    // Each piece outside the frame continues the run of the piece before it; a cut ends the run.
    const FrameClip clip = MakeFrameClip(frame, gap);
    std::vector<CGePoint> run;
    run.reserve(points.size() + 1);
    const auto emit = [&] {
        const bool room = run.size() < 2 || buffer.AddPoints(run.data(), run.size(), kRunOpen);
        run.clear();
        return room;
    };
    for (size_t i = 1; i < points.size(); ++i) {
        const CGePoint& a = points[i - 1];
        const CGePoint& b = points[i];
        double t0 = 0.0, t1 = 0.0;
        if (!FrameCut(clip, a, b, t0, t1)) {
            if (run.empty())
                run.push_back(a);
            run.push_back(b);
            continue;
        }
        const auto at = [&](double t) { return CGePoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
        if (t0 > 0.0) {
            if (run.empty())
                run.push_back(a);
            run.push_back(at(t0));
        }
        if (!emit())
            return;
        if (t1 < 1.0) {
            run.push_back(at(t1));
            run.push_back(b);
        }
    }
    emit();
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
