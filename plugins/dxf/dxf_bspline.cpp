#include "dxf_bspline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "foundation/geometry/curve_flatten.h"

namespace dxf_bspline {

// Most points drawn along one curve followed within its whole size, and the highest degree drawn (the
// files' splines stay far below).
constexpr size_t kMaxSamples = 4096;
constexpr size_t kMaxDegree = flatten::kMaxDegree;
// How far the straight segments drawn along a curve may stray from it, as a share of the curve's size (or of
// each span's): half a thousandth keeps it true to a pixel of a symbol shown two thousand pixels wide, with a
// few points for a gentle span and none wasted on a straight one. Each span gets from 1 to kMaxSpanSteps
// segments.
constexpr double kFlatness = 5e-4;
constexpr size_t kMaxSpanSteps = 64;
// The same for each span of its own size: two thousandths, about as close as the engine draws a Bezier
// segment of its own, so that a long curve of many small spans keeps the detail of each. Each span takes
// only as many segments as its chords need.
constexpr double kSpanFlatness = 2e-3;
// Ends of neighbouring spans this close, as a share of the tolerance, are one point: rounding, not a gap.
constexpr double kGapShare = 1e-3;

// Whether degree, knots and n control points make a curve: a degree from 1 to kMaxDegree below n, n + degree
// + 1 knots that never go down and leave a span between knot `degree` and knot n.
bool Usable(size_t p, const std::vector<double>& knots, size_t n) {
    bool usable = p >= 1 && p <= kMaxDegree && n > p && knots.size() == n + p + 1 && knots[p] < knots[n];
    for (size_t i = 1; usable && i < knots.size(); ++i)
        usable = knots[i - 1] <= knots[i];
    return usable;
}

// The largest side of the box of the control points first .. last - 1.
double BoxSize(const std::vector<DxfBSplinePoint>& controls, size_t first, size_t last) {
    DxfBSplinePoint low = controls[first], high = controls[first];
    for (size_t i = first; i < last; ++i)
        for (size_t a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], controls[i][a]);
            high[a] = std::max(high[a], controls[i][a]);
        }
    return std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
}

// The span from knot s to knot s + 1 as a Bezier piece in homogeneous form (with the weights, or all 1 when
// there are none), in p (p + 1) steps. Its polynomial's control points d[s - p] .. d[s] have for blossom
// values the p knots on either side of the span. De Boor's construction at the span's start raises the knots
// on the left to it: the last point of each level has one more of them at the start. Those points are the
// control points of the same polynomial over the start p times and the knots on the right; the same
// construction at the span's end raises those on the right, and the first point of each level is the next of
// the Bezier form.
flatten::Bezier SpanBezier(size_t p, size_t s, const std::vector<double>& knots,
                           const std::vector<DxfBSplinePoint>& controls, const std::vector<double>& weights) {
    std::array<flatten::Weighted, flatten::kMaxDegree + 1> d;
    for (size_t j = 0; j <= p; ++j) {
        const size_t i = s - p + j;
        const double w = weights.empty() ? 1.0 : weights[i];
        d[j] = {controls[i][0] * w, controls[i][1] * w, controls[i][2] * w, w};
    }
    // Knot k of the span's window, k from 1 to 2p; the span runs from knot p to knot p + 1.
    auto knot = [&](size_t k) { return knots[s - p + k]; };
    const double start = knots[s], end = knots[s + 1];
    auto lerp = [](flatten::Weighted& to, const flatten::Weighted& from, double alpha) {
        for (size_t a = 0; a < 4; ++a)
            to[a] = from[a] + alpha * (to[a] - from[a]);
    };
    // Point j of level r has for blossom values r times the start and the knots j + 1 .. j + p - r. The
    // divisors are never 0: knot j lies at or before the start, knot j + p + 1 - r at or after the end.
    std::array<flatten::Weighted, flatten::kMaxDegree + 1> e;  // the last point of each level, in reverse
    e[p] = d[p];
    for (size_t r = 1; r <= p; ++r) {
        for (size_t j = p; j >= r; --j)
            lerp(d[j], d[j - 1], (start - knot(j)) / (knot(j + p + 1 - r) - knot(j)));
        e[p - r] = d[p];
    }
    // Over the start p times and knots p + 1 .. 2p, point j of level r has for blossom values r times the end,
    // the start p - j times and knots p + 1 .. j + p - r: its first point, the start p - r times.
    flatten::Bezier piece;
    piece.degree = static_cast<int>(p);
    piece.control[0] = e[0];
    for (size_t r = 1; r <= p; ++r) {
        for (size_t j = p; j >= r; --j)
            lerp(e[j], e[j - 1], (end - start) / (knot(j + p + 1 - r) - start));
        piece.control[r] = e[r];
    }
    return piece;
}

}  // namespace dxf_bspline

bool DxfBSplinePoints(int degree, const std::vector<double>& knots, const std::vector<DxfBSplinePoint>& controls,
                      const std::vector<double>& weights, std::vector<DxfBSplinePoint>& out, DxfCurveDetail detail) {
    using namespace dxf_bspline;
    const size_t n = controls.size();
    const size_t p = degree > 0 ? static_cast<size_t>(degree) : 0;
    bool usable = Usable(p, knots, n);
    const bool weighted = !weights.empty();
    if (weighted && weights.size() != n)
        usable = false;
    for (size_t i = 0; weighted && usable && i < n; ++i)
        usable = weights[i] > 0.0;
    if (!usable)
        return false;
    std::vector<std::array<double, 4>> d(p + 1);  // x w, y w, z w, w
    // The curve at u on span `span`: de Boor's algorithm in homogeneous form.
    auto at = [&](size_t span, double u) -> DxfBSplinePoint {
        for (size_t j = 0; j <= p; ++j) {
            const size_t i = span - p + j;
            const double w = weighted ? weights[i] : 1.0;
            d[j] = {controls[i][0] * w, controls[i][1] * w, controls[i][2] * w, w};
        }
        for (size_t r = 1; r <= p; ++r)
            for (size_t j = p; j >= r; --j) {
                const size_t i = span - p + j;
                const double denom = knots[i + p + 1 - r] - knots[i];
                const double alpha = denom > 0.0 ? (u - knots[i]) / denom : 0.0;
                for (size_t c = 0; c < 4; ++c)
                    d[j][c] = (1.0 - alpha) * d[j - 1][c] + alpha * d[j][c];
            }
        return {d[p][0] / d[p][3], d[p][1] / d[p][3], d[p][2] / d[p][3]};
    };
    const double wholeTolerance = kFlatness * BoxSize(controls, 0, n);
    if (detail == DxfCurveDetail::kEachSpan) {
        // Each span followed by the longest chords that keep within its tolerance (those its Bezier form's
        // control points keep to): one segment for a straight span, a few for a gentle one, whatever its
        // degree and weights.
        bool started = false;
        for (size_t s = p; s < n; ++s) {
            if (!(knots[s] < knots[s + 1]))
                continue;
            const flatten::Bezier span = SpanBezier(p, s, knots, controls, weights);
            const double tolerance = std::min(wholeTolerance, kSpanFlatness * flatten::Size(span));
            const DxfBSplinePoint start = flatten::Place(span.control[0]);
            // The first point; and where a knot repeated past the degree breaks the curve, the start of the
            // span after the gap (a difference far below the tolerance is rounding, not a gap).
            double gap = 0.0;
            for (size_t a = 0; started && a < 3; ++a)
                gap = std::max(gap, std::fabs(out.back()[a] - start[a]));
            if (!started || !(gap <= kGapShare * tolerance))
                out.push_back(start);
            started = true;
            flatten::Piece(span, tolerance, [&](const DxfBSplinePoint& q) { out.push_back(q); });
        }
        return true;
    }
    // Segments of each span (knots[s] < knots[s + 1]) from the bound on a polynomial's deviation from its
    // chords: N segments stray at most p (p - 1) M / (8 N^2), M the largest second difference of the
    // span's control points. A rational curve gets the most in every span: weights bend it past that bound.
    std::vector<size_t> steps(n, 0);  // by span index, 0 for an empty span
    size_t total = 0;
    for (size_t s = p; s < n; ++s) {
        if (!(knots[s] < knots[s + 1]))
            continue;
        size_t count = kMaxSpanSteps;
        if (!weighted) {
            double m = 0.0;
            for (size_t i = s - p + 1; i < s; ++i) {
                double sum = 0.0;
                for (size_t a = 0; a < 3; ++a) {
                    const double dd = controls[i - 1][a] - 2 * controls[i][a] + controls[i + 1][a];
                    sum += dd * dd;
                }
                m = std::max(m, std::sqrt(sum));
            }
            const double need = wholeTolerance > 0.0
                                    ? std::sqrt(static_cast<double>(p * (p - 1)) * m / (8 * wholeTolerance))
                                    : 1.0;
            count = need < static_cast<double>(kMaxSpanSteps)
                        ? std::max<size_t>(1, static_cast<size_t>(std::ceil(need)))
                        : kMaxSpanSteps;
        }
        steps[s] = count;
        total += count;
    }
    // Too many points for one curve followed within its whole size: every span gets its share of the most.
    const double share = total > kMaxSamples ? static_cast<double>(kMaxSamples) / static_cast<double>(total) : 1.0;
    out.reserve(out.size() + std::min(total, kMaxSamples + n) + 1);
    size_t last = p;
    for (size_t s = p; s < n; ++s) {
        if (steps[s] == 0)
            continue;
        const size_t count = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(steps[s]) * share));
        const double length = knots[s + 1] - knots[s];
        for (size_t k = 0; k < count; ++k)
            out.push_back(at(s, knots[s] + length * static_cast<double>(k) / static_cast<double>(count)));
        last = s;
    }
    out.push_back(at(last, knots[n]));  // the end, on the last span
    return true;
}

bool DxfBezierSegments(int degree, const std::vector<double>& knots, const std::vector<DxfBSplinePoint>& controls,
                       std::vector<DxfBSplinePoint>& out) {
    using namespace dxf_bspline;
    const size_t n = controls.size();
    const size_t p = degree > 0 ? static_cast<size_t>(degree) : 0;
    if (!Usable(p, knots, n))
        return false;
    for (size_t s = p; s < n; ++s) {
        if (!(knots[s] < knots[s + 1]))
            continue;
        const flatten::Bezier span = SpanBezier(p, s, knots, controls, {});
        for (size_t j = 0; j <= p; ++j)
            out.push_back(flatten::Place(span.control[j]));
    }
    return true;
}

std::vector<double> DxfClampedUniformKnots(int degree, size_t n) {
    const size_t p = degree > 0 ? static_cast<size_t>(degree) : 0;
    std::vector<double> knots;
    if (n <= p)
        return knots;
    knots.reserve(n + p + 1);
    knots.insert(knots.end(), p + 1, 0.0);
    for (size_t i = 1; i < n - p; ++i)
        knots.push_back(static_cast<double>(i));
    knots.insert(knots.end(), p + 1, static_cast<double>(n - p));
    return knots;
}
