/*
 * Sorts positions into inside, outside or on the outline of a surface's boundary. The constructor
 * copies the ring's edges and files each one in every height band it reaches, so a test object
 * does not follow later changes to the boundary. Side first looks for an edge close to the
 * position and only then counts crossings; both steps find their edges through the same band
 * lookup that filed them.
 */
#include "tin/tin_boundary_test.h"

#include <algorithm>
#include <cmath>

#include "foundation/geometry/geom_state.h"

namespace {

// Whether the segment a-b meets the box [x0, x1] x [y0, y1] (bounds included).
bool SegmentMeetsBox(double ax, double ay, double bx, double by, double x0, double y0, double x1, double y1) {
    double t0 = 0, t1 = 1;
    const double dx = bx - ax, dy = by - ay;
    // Each side of the box cuts the segment's parameter range [t0, t1]; an empty range means no
    // contact. From (0, 0) to (10, 0) with the box [4, 6] x [-1, 1], t0 rises to 0.4 and t1 falls
    // to 0.6, so they meet.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

TinBoundaryTest::TinBoundaryTest(const CQyTIN& tin) : tolerance_(GeState().PointTolerance) {
    if (!tin.HasBoundary()) return;
    const uint64_t n = tin.boundaryCount;
    double y1 = tin.boundary[0]->y;
    y0_ = y1;
    for (uint64_t i = 0; i < n; ++i) {
        const CTinPoint* p = tin.boundary[(i + n - 1) % n];
        const CTinPoint* q = tin.boundary[i];
        edges_.push_back({p->x, p->y, q->x, q->y});
        vertexYs_.insert(q->y);
        y0_ = std::min(y0_, q->y);
        y1 = std::max(y1, q->y);
    }
    const size_t count = static_cast<size_t>(n);
    bandHeight_ = (y1 - y0_) / static_cast<double>(count);
    // A ring without height, or with a height that is not finite, gets a single band, and BandOf
    // then never divides.
    bands_.resize(bandHeight_ > 0 && std::isfinite(bandHeight_) ? count : 1);
    for (uint32_t i = 0; i < edges_.size(); ++i) {
        const Edge& e = edges_[i];
        // Widened by the tolerance so that an edge just above or below a band is still found from
        // it.
        const size_t from = BandOf(std::min(e.py, e.qy) - tolerance_);
        const size_t to = BandOf(std::max(e.py, e.qy) + tolerance_);
        for (size_t b = from; b <= to; ++b) bands_[b].push_back(i);
    }
}

size_t TinBoundaryTest::BandOf(double y) const {
    if (bands_.size() <= 1) return 0;
    // With y0_ 0, height 2.5 and four bands, y = 6 falls in band 2, while the top, y = 10, gives 4
    // and is held to 3.
    const double f = std::floor((y - y0_) / bandHeight_);
    if (!(f > 0)) return 0;
    return std::min(static_cast<size_t>(f), bands_.size() - 1);
}

CQyTIN::BoundarySideKind TinBoundaryTest::Side(double x, double y) const {
    if (edges_.size() < 3) return CQyTIN::kTinOutside;
    const double t = tolerance_;
    for (size_t b = BandOf(y - t), last = BandOf(y + t); b <= last; ++b)
        for (uint32_t i : bands_[b]) {
            const Edge& e = edges_[i];
            if (std::max(e.px, e.qx) < x - t || std::min(e.px, e.qx) > x + t) continue;
            if (SegmentMeetsBox(e.px, e.py, e.qx, e.qy, x - t, y - t, x + t, y + t)) return CQyTIN::kTinOnOutline;
        }
    const double ty = vertexYs_.count(y) ? y + t / 2 : y;
    bool inside = false;
    for (uint32_t i : bands_[BandOf(ty)]) {
        const Edge& e = edges_[i];
        if (e.px < x && e.qx < x) continue;
        // A level edge fits neither half of this condition, so the division below never has a zero
        // divisor.
        if (!((e.py <= ty && ty < e.qy) || (e.qy < ty && ty <= e.py))) continue;
        const double cross = e.qx == e.px ? e.px : e.px + (e.qx - e.px) * (ty - e.py) / (e.qy - e.py);
        if (cross > x) inside = !inside;
    }
    return inside ? CQyTIN::kTinInside : CQyTIN::kTinOutside;
}
