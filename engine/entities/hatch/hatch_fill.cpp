#include "entities/hatch/hatch_fill.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Small offsets of every family's origin: they keep scan lines off boundary vertices and edges placed on
// round numbers. The lines keep the hatch's own angle (a tilt would show over a large hatch); a scan line
// that still meets a vertex is handled by the crossing test's half-open rule.
constexpr double kOriginPerturbationX = 1.1027e-5;
constexpr double kOriginPerturbationY = 1.8981e-5;
constexpr double kAngleGuard = 1e6;                    // beyond: the line angle counts as 0
constexpr double kAngleSnapLow = 1e-7;                 // reduced angles below or above count as 0
constexpr double kAngleSnapHigh = 6.283185207179586;  // 2pi less 1e-7
constexpr double kLengthFactor = 10000.0;              // scan segment half length, in pattern lengths a unit

double Cross(const CGePoint& a, const CGePoint& b) { return a.x * b.y - a.y * b.x; }

VzHatchDash MakeDash(const CGePoint& a, const CGePoint& b) {
    VzHatchDash dash;
    dash.start = a;
    dash.end = b;
    dash.dot = a.x == b.x && a.y == b.y;
    dash.box = CGeLine{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return dash;
}

// The family's angle on top of the hatch angle, reduced to [0, 2pi) with the snaps to 0.
double ReduceLineAngle(double b) {
    if (!(b >= -kAngleGuard && b <= kAngleGuard)) return 0.0;
    b = std::fmod(b, kTwoPi);
    if (b < 0.0) b += kTwoPi;
    if (b < kAngleSnapLow || b > kAngleSnapHigh) return 0.0;
    return b;
}

// A crossing of the scan segment: its point and its parameter along the segment (0 at the start).
struct Crossing {
    CGePoint point;
    double t = 0.0;
};

// The boundary edges of one family, with the range each covers across the scan lines (its projection on
// the offset direction), so that a scan line only tests the edges whose range holds it. The edges keep loop
// and point order (their index), which decides which crossings a crowded scan line keeps.
struct Edge {
    CGePoint from;
    CGePoint to;
    double low = 0.0;
    double high = 0.0;
};

class EdgeSweep {
public:
    EdgeSweep(const VzHatchFillInput& input, const CGePoint& base, const CGePoint& normal, double margin)
        : margin_(margin) {
        size_t first = 0;
        const size_t total = input.points.size();
        for (const int32_t size : input.loopSizes) {
            if (size <= 0) continue;
            if (first >= total) break;
            const size_t last = std::min(total, first + static_cast<size_t>(size));
            for (size_t i = first; i < last; ++i) {
                const CGePoint& p = input.points[i];
                const CGePoint& q = input.points[i == first ? last - 1 : i - 1];
                if (p.x == q.x && p.y == q.y) continue;
                const double a = (q.x - base.x) * normal.x + (q.y - base.y) * normal.y;
                const double b = (p.x - base.x) * normal.x + (p.y - base.y) * normal.y;
                // An edge with a coordinate that is not finite can cross nothing.
                if (!std::isfinite(a) || !std::isfinite(b)) continue;
                edges_.push_back(Edge{q, p, std::min(a, b), std::max(a, b)});
            }
            first = last;
        }
        byLow_.resize(edges_.size());
        for (uint32_t i = 0; i < byLow_.size(); ++i) byLow_[i] = i;
        std::stable_sort(byLow_.begin(), byLow_.end(),
                         [this](uint32_t a, uint32_t b) { return edges_[a].low < edges_[b].low; });
    }

    // The edges that may meet the scan line at `offset`, in loop and point order. Offsets must not decrease
    // from one call to the next.
    const std::vector<uint32_t>& At(double offset) {
        while (next_ < byLow_.size() && edges_[byLow_[next_]].low <= offset + margin_) active_.push_back(byLow_[next_++]);
        std::erase_if(active_, [&](uint32_t e) { return edges_[e].high < offset - margin_; });
        ordered_ = active_;
        std::sort(ordered_.begin(), ordered_.end());
        return ordered_;
    }
    const Edge& operator[](uint32_t index) const { return edges_[index]; }

private:
    double margin_;
    std::vector<Edge> edges_;
    std::vector<uint32_t> byLow_;
    size_t next_ = 0;
    std::vector<uint32_t> active_;
    std::vector<uint32_t> ordered_;
};

// Crossings of the scan segment from `start` along `v` with the candidate edges, in their order; at most
// kHatchMaxScanCrossings are kept. Half-open rule: an edge crosses when its ends lie on different sides of
// the scan line, an end on the line counting as the left side. A line through a vertex where the boundary
// passes on thus crosses once, through a vertex where it turns back twice or never, and an edge lying on
// the line never: the in/out parity stays right without any tilt of the lines.
size_t FindCrossings(const EdgeSweep& sweep, const std::vector<uint32_t>& candidates, const CGePoint& start,
                     const CGePoint& v, Crossing* table) {
    size_t count = 0;
    const double vv = v.x * v.x + v.y * v.y;
    if (!(vv > 0.0)) return 0;
    for (const uint32_t index : candidates) {
        const Edge& edge = sweep[index];
        const CGePoint& q = edge.from;
        const CGePoint& r = edge.to;
        const double sq = Cross(v, CGePoint{q.x - start.x, q.y - start.y});
        const double sr = Cross(v, CGePoint{r.x - start.x, r.y - start.y});
        if ((sq >= 0.0) == (sr >= 0.0)) continue;
        const double f = sq / (sq - sr);
        const CGePoint p{q.x + f * (r.x - q.x), q.y + f * (r.y - q.y)};
        const double t = ((p.x - start.x) * v.x + (p.y - start.y) * v.y) / vv;
        if (!(t >= 0.0 && t <= 1.0)) continue;
        if (count == kHatchMaxScanCrossings) return count;
        table[count++] = Crossing{p, t};
    }
    return count;
}

bool AllFinite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double d) { return std::isfinite(d); });
}

}  // namespace

double AdjustHatchScale(const CGeLine& extents, double patternExtent, double scale) {
    const double width = std::max(extents.x2 - extents.x1, extents.y2 - extents.y1);
    // A hatch without size or a pattern without extent has no density to bound.
    if (!(width > 0.0) || !std::isfinite(width) || !(patternExtent > 0.0) || !std::isfinite(patternExtent) ||
        !(scale > 0.0) || !std::isfinite(scale))
        return scale;
    const double across = width / patternExtent;
    if (across / scale < kHatchMinPatternsAcross) return across / kHatchMinPatternsAcross;
    if (across / scale > kHatchMaxPatternsAcross) return across / kHatchMaxPatternsAcross;
    return scale;
}

bool AddHatchDashedSpan(const CGePoint& p1, const CGePoint& p2, std::span<const double> dashes, double phase,
                        std::vector<VzHatchDash>& out, size_t& budget) {
    const size_t n = dashes.size();
    double total = 0.0;
    for (const double d : dashes) total += std::fabs(d);
    const CGePoint delta{p2.x - p1.x, p2.y - p1.y};
    const double length = std::hypot(delta.x, delta.y);
    // Dots only (no length to walk), or values the walk cannot step through: the span drawn whole.
    if (n == 0 || !(total > 0.0) || !std::isfinite(total) || !(length > 0.0) || !std::isfinite(length)) {
        if (out.size() >= kHatchMaxSegments) return false;
        out.push_back(MakeDash(p1, p2));
        return true;
    }
    if (!(phase > 0.0) || !std::isfinite(phase)) phase = total;
    if (phase > 2.0 * total) phase = std::fmod(phase, total) + total;

    // The element the phase falls in, and what is left of it.
    size_t index = 0;
    double sum = std::fabs(dashes[0]);
    while (sum <= phase) {
        index = (index + 1) % n;
        sum += std::fabs(dashes[index]);
    }
    double remaining = sum - phase;

    const CGePoint dir{delta.x / length, delta.y / length};
    CGePoint current = p1;
    for (;;) {
        if (budget == 0) return false;
        --budget;
        CGePoint end = current;
        bool last = false;
        if (remaining > 0.0) {
            end = CGePoint{current.x + remaining * dir.x, current.y + remaining * dir.y};
            const bool beyondX = (dir.x > 0.0 && end.x > p2.x) || (dir.x < 0.0 && end.x < p2.x);
            const bool beyondY = (dir.y > 0.0 && end.y > p2.y) || (dir.y < 0.0 && end.y < p2.y);
            if (beyondX || beyondY) {
                end = p2;
                last = true;
            }
        }
        if (dashes[index] >= 0.0) {
            if (out.size() >= kHatchMaxSegments) return false;
            out.push_back(MakeDash(current, end));
        }
        if (last) return true;
        index = (index + 1) % n;
        remaining = std::fabs(dashes[index]);
        current = end;
    }
}

bool FillHatchPatternLine(const VzHatchFillInput& input, const VzHatchPatternLine& line,
                          std::vector<VzHatchDash>& out, size_t& budget) {
    const double scale = input.scale;
    const CGeLine& box = input.extents;
    if (!AllFinite({scale, input.angle, box.x1, box.y1, box.x2, box.y2, line.angle, line.x0, line.y0, line.dx,
                    line.dy}))
        return true;

    // Scaled dashes and the pattern length.
    const size_t dashCount = std::min<size_t>(line.dashCount, kHatchMaxDashes);
    double dashes[kHatchMaxDashes] = {};
    double period = 0.0;
    for (size_t d = 0; d < dashCount; ++d) {
        dashes[d] = scale * line.dashes[d];
        period += std::fabs(dashes[d]);
    }
    if (period == 0.0) period = 1.0;
    if (!std::isfinite(period)) return true;

    // Direction; a line pointing into the lower half plane runs the other way with its spacing negated.
    const double hatchAngle = input.angle;
    double b = ReduceLineAngle(hatchAngle + line.angle);
    double dy = line.dy;
    const bool reversed = b >= kPi;
    if (reversed) {
        b -= kPi;
        dy = -dy;
    }

    // The family's base point: its scaled, perturbed origin turned with the hatch.
    const double ox = scale * line.x0 + kOriginPerturbationX;
    const double oy = scale * line.y0 + kOriginPerturbationY;
    const double ca = std::cos(hatchAngle);
    const double sa = std::sin(hatchAngle);
    const CGePoint base{ox * ca - oy * sa, ox * sa + oy * ca};

    // The scan segment: far longer than the extents, a whole number of pattern lengths each side.
    // The segment must also reach the extents from a base point far off them, and cover them when the
    // pattern length is short against them; it stays a whole number of pattern lengths, which the dash
    // phase relies on.
    const CGePoint u{std::cos(b), std::sin(b)};
    const double reach = std::fabs(box.x1) + std::fabs(box.y1) + std::fabs(box.x2) + std::fabs(box.y2) + 1.0;
    double half = std::floor(reach) * period * kLengthFactor;
    const double needed = reach + std::fabs(base.x) + std::fabs(base.y);
    if (half < needed) half = std::ceil(needed / period) * period;

    // Spacing: a positive scaled dy puts the next line on the right of the line's own direction.
    const double signedSpacing = scale * dy;
    const double spacing = std::fabs(signedSpacing);
    // Spacing 0 would scan the same line over and over.
    if (!(spacing > 0.0) || !std::isfinite(half)) return true;
    const double g = signedSpacing > 0.0 ? b - kPi / 2.0 : b + kPi / 2.0;
    const CGePoint normal{std::cos(g), std::sin(g)};

    // The extents box projected on the normal, from the base point.
    double pmin = 0.0;
    double pmax = 0.0;
    const CGePoint corners[4] = {{box.x1, box.y1}, {box.x2, box.y1}, {box.x2, box.y2}, {box.x1, box.y2}};
    for (size_t c = 0; c < 4; ++c) {
        const double p = (corners[c].x - base.x) * normal.x + (corners[c].y - base.y) * normal.y;
        pmin = c == 0 ? p : std::min(pmin, p);
        pmax = c == 0 ? p : std::max(pmax, p);
    }
    double k = std::trunc(pmin / spacing);
    if (pmin < 0.0) k -= 1.0;
    const double shiftStep = scale * line.dx;

    CGePoint start0{base.x - half * u.x, base.y - half * u.y};
    CGePoint end0{base.x + half * u.x, base.y + half * u.y};
    if (reversed) std::swap(start0, end0);
    const CGePoint v{end0.x - start0.x, end0.y - start0.y};
    const double vLength = 2.0 * half;

    // The margin covers the rounding of the projections and of the crossing test along the long segment.
    EdgeSweep sweep(input, base, normal, 1e-9 * (half + needed + std::fabs(pmin) + std::fabs(pmax)));
    Crossing table[kHatchMaxScanCrossings];
    for (size_t i = 1; i <= kHatchFamilyMaxScanLines; ++i) {
        // Each scan line from the start, not by adding up steps, so that no error gathers over the lines.
        const double index = k + static_cast<double>(i);
        const double offset = index * spacing;
        const double shift = index * shiftStep;
        const CGePoint start{start0.x + offset * normal.x, start0.y + offset * normal.y};

        const size_t count = FindCrossings(sweep, sweep.At(offset), start, v, table);
        if (count >= 2) {
            // Along the line's own direction: the scan segment's start lies at its beginning.
            std::stable_sort(table, table + count, [](const Crossing& a, const Crossing& c) { return a.t < c.t; });
            for (size_t c = 0; c + 1 < count; c += 2) {
                const CGePoint& p1 = table[c].point;
                const CGePoint& p2 = table[c + 1].point;
                if (p1.x == p2.x && p1.y == p2.y) continue;
                if (dashCount > 1) {
                    const double x = table[c].t * vLength + shift;
                    const double phase = x - std::floor(x / period) * period + period;
                    if (!AddHatchDashedSpan(p1, p2, std::span<const double>(dashes, dashCount), phase, out, budget))
                        return false;
                } else {
                    if (out.size() >= kHatchMaxSegments) return false;
                    out.push_back(MakeDash(p1, p2));
                }
            }
        }
        if (offset >= pmax) break;
    }
    return true;
}

VzHatchFillResult FillHatch(const VzHatchFillInput& input, std::span<const VzHatchPatternLine> lines,
                            std::vector<VzHatchDash>& out) {
    out.clear();
    VzHatchFillResult result;
    if (input.points.empty() || !(input.scale > 0.0)) return result;
    size_t budget = kHatchMaxDashSteps;
    for (const VzHatchPatternLine& line : lines) {
        if (!FillHatchPatternLine(input, line, out, budget)) {
            result.capped = true;
            break;
        }
    }
    result.segments = out.size();
    return result;
}
