#include "foundation/geometry/curve_fit.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/geometry/geom_state.h"

namespace {

CGePoint QuadBezierAt(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, double t) {
    const double u = 1.0 - t;
    const double a = u * u;
    const double b = 2.0 * t * u;
    const double c = t * t;
    return CGePoint{a * p0.x + b * p1.x + c * p2.x, a * p0.y + b * p1.y + c * p2.y};
}

CGePoint CubicBezierAt(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, double t) {
    const double u = 1.0 - t;
    const double a = u * u * u;
    const double b = 3.0 * t * u * u;
    const double c = 3.0 * t * t * u;
    const double d = t * t * t;
    return CGePoint{a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

// Uniform cubic B-spline span in its nested (Horner) form.
double BSplineCoord(double p0, double p1, double p2, double p3, double t) {
    return ((((-p0 + 3.0 * p1 - 3.0 * p2 + p3) / 6.0) * t + (p0 - 2.0 * p1 + p2) / 2.0) * t + (p2 - p0) / 2.0) * t +
           (p0 + 4.0 * p1 + p2) / 6.0;
}

CGePoint CubicBSplineAt(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, double t) {
    return CGePoint{BSplineCoord(p0.x, p1.x, p2.x, p3.x, t), BSplineCoord(p0.y, p1.y, p2.y, p3.y, t)};
}

// True when `n` more entries fit in an array of `capacity` from `pos` under the array routines' rule
// (pos + n must stay below the capacity), written so that it cannot overflow.
bool FitsBelow(size_t pos, int n, size_t capacity) {
    return n >= 1 && pos < capacity && static_cast<size_t>(n) < capacity - pos;
}

// Appends a curve starting at p0 to the polyline: p0 unless the polyline already ends on it, then the curve's
// points at(k/n), k = 1 .. n − 1. Returns the last vertex added (null when none was).
template <typename At>
CGeVertex* CurveToVertices(const CGePoint& p0, int n, CGePolyline& poly, At at) {
    CGeVertex* result = nullptr;
    const CGeVertex* last = poly.Last();
    if (!last || last->x != p0.x || last->y != p0.y)
        result = poly.AddVertex(p0);
    for (int k = 1; k < n; ++k)
        result = poly.AddVertex(at(static_cast<double>(k) / n));
    return result;
}

}  // namespace

// ---- evaluators into arrays and polylines ----

bool QuadBezierToArray(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, int n, CGePoint* out,
                       size_t& pos, size_t capacity) {
    if (!out || !FitsBelow(pos, n, capacity))
        return false;
    out[pos] = p0;
    for (int k = 1; k < n; ++k)
        out[pos + k] = QuadBezierAt(p0, p1, p2, static_cast<double>(k) / n);
    pos += static_cast<size_t>(n);
    return true;
}

CGeVertex* QuadBezierToVertices(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, int n,
                                CGePolyline& poly) {
    return CurveToVertices(p0, n, poly, [&](double t) { return QuadBezierAt(p0, p1, p2, t); });
}

void QuadBezierToPolyline(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, int n, CGePolyline& poly) {
    for (int k = 1; k < n; ++k)
        poly.AddVertex(QuadBezierAt(p0, p1, p2, static_cast<double>(k) / n));
}

CGeVertex* CubicBezierToVertices(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3,
                                 int n, CGePolyline& poly) {
    return CurveToVertices(p0, n, poly, [&](double t) { return CubicBezierAt(p0, p1, p2, p3, t); });
}

void RationalCubicToPolyline(const CGePoint& p0, double w0, const CGePoint& p1, double w1, const CGePoint& p2,
                             double w2, const CGePoint& p3, double w3, int n, CGePolyline& poly) {
    if (w0 == 0.0)
        w0 = 1.0;
    if (w1 == 0.0)
        w1 = 1.0;
    if (w2 == 0.0)
        w2 = 1.0;
    if (w3 == 0.0)
        w3 = 1.0;
    poly.AddVertex(p0);
    for (int k = 1; k < n; ++k) {
        const double t = static_cast<double>(k) / n;
        const double u = 1.0 - t;
        const double b0 = u * u * u * w0;
        const double b1 = 3.0 * t * u * u * w1;
        const double b2 = 3.0 * t * t * u * w2;
        const double b3 = t * t * t * w3;
        const double sum = b0 + b1 + b2 + b3;
        // Weights of mixed signs can cancel; such a parameter has no point.
        if (sum == 0.0 || !std::isfinite(sum))
            continue;
        poly.AddVertex(CGePoint{(b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x) / sum,
                                (b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y) / sum});
    }
}

bool CubicBSplineToArray(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, int n,
                         CGePoint* out, size_t& pos, size_t capacity) {
    if (!out || !FitsBelow(pos, n, capacity))
        return false;
    for (int k = 0; k < n; ++k)
        out[pos + k] = CubicBSplineAt(p0, p1, p2, p3, static_cast<double>(k) / n);
    pos += static_cast<size_t>(n);
    return true;
}

void CubicBSplineToVertices(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, int n,
                            CGePolyline& poly) {
    for (int k = 0; k < n; ++k)
        poly.AddVertex(CubicBSplineAt(p0, p1, p2, p3, static_cast<double>(k) / n));
}

// ---- glyph contours ----

namespace {
// Most interior points one call of QuadSplineToArray writes, and most points its copy branch copies.
constexpr size_t kQuadSplineLimit = 140;

// Number of entries QuadSplineToArray writes for `count` points and n > 1 segments per span, stopping as
// it does at the limit of interior points. `complete` tells whether it gets to write the last point.
size_t QuadSplineEntries(size_t count, size_t n, bool& complete) {
    const size_t spans = count - 2;
    const size_t interiorPerSpan = n - 1;
    if (spans <= (kQuadSplineLimit - 1) / interiorPerSpan) {
        complete = true;
        return spans * n + 1;
    }
    // The span in which the limit is reached: the whole spans before it, its start and the interior points
    // up to the limit.
    complete = false;
    const size_t fullSpans = (kQuadSplineLimit - 1) / interiorPerSpan;
    return fullSpans * n + 1 + (kQuadSplineLimit - fullSpans * interiorPerSpan);
}
}  // namespace

bool QuadSplineToArray(const CGePoint* points, size_t count, int n, CGePoint* out, size_t& pos, size_t capacity) {
    if (!points || count < 2)
        return true;  // nothing to write
    if (!out || pos > capacity)
        return false;
    const size_t room = capacity - pos;
    if (count == 2) {
        // Both points, without moving the position.
        if (room < 2)
            return false;
        out[pos] = points[0];
        out[pos + 1] = points[1];
        return true;
    }
    if (n <= 1) {
        const size_t copied = count < kQuadSplineLimit ? count : kQuadSplineLimit;
        if (room < copied)
            return false;
        for (size_t i = 0; i < copied; ++i)
            out[pos + i] = points[i];
        pos += copied;
        return true;
    }
    bool complete = false;
    if (room < QuadSplineEntries(count, static_cast<size_t>(n), complete))
        return false;

    // Every point but the ends is a control point; spans run from midpoint to midpoint of consecutive control
    // points, the first from P0 and the last to the final point.
    size_t w = pos;
    size_t interior = 0;
    const size_t lastControl = count - 2;
    for (size_t j = 1; j <= lastControl; ++j) {
        const CGePoint start = j == 1 ? points[0] : Midpoint(points[j - 1], points[j]);
        const CGePoint end = j == lastControl ? points[count - 1] : Midpoint(points[j], points[j + 1]);
        out[w++] = start;
        for (int k = 1; k < n; ++k) {
            out[w++] = QuadBezierAt(start, points[j], end, static_cast<double>(k) / n);
            if (++interior == kQuadSplineLimit)
                return true;  // the contour is left beyond the position, which stays where it was
        }
    }
    out[w++] = points[count - 1];
    pos = w;
    return true;
}

// ---- the shared point buffer ----

namespace {
// True when `extra` more points fit in the shared point buffer after `count`.
bool SharedBufferHasRoom(size_t count, uint64_t extra) {
    constexpr size_t capacity = GeLibraryState::kSharedPointCapacity;
    return count <= capacity && extra <= capacity - count;
}

// The request check of the buffer routines: count + segments must not exceed kSharedPointRequestLimit.
bool WithinRequestLimit(size_t count, int segments) {
    if (count > kSharedPointRequestLimit)
        return false;
    return static_cast<int64_t>(count) + segments <= static_cast<int64_t>(kSharedPointRequestLimit);
}

// Writes a curve's points at(k/n), k = 1 .. n − 1, to the shared point buffer after `count` and advances it.
template <typename At>
bool CurveToBuffer(int n, size_t& count, At at) {
    if (!WithinRequestLimit(count, n))
        return false;
    if (n <= 1)
        return true;
    if (!SharedBufferHasRoom(count, static_cast<uint64_t>(n - 1)))
        return false;
    CGePoint* buffer = GeState().SharedPointBuffer;
    for (int k = 1; k < n; ++k)
        buffer[count + k - 1] = at(static_cast<double>(k) / n);
    count += static_cast<size_t>(n - 1);
    return true;
}
}  // namespace

bool CubicBezierToBuffer(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, int n,
                         size_t& count) {
    return CurveToBuffer(n, count, [&](double t) { return CubicBezierAt(p0, p1, p2, p3, t); });
}

bool QuadBezierToBuffer(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, int n, size_t& count) {
    return CurveToBuffer(n, count, [&](double t) { return QuadBezierAt(p0, p1, p2, t); });
}

// ---- interpolating spline ----

namespace {

// Natural cubic spline through the points, parameterised by chord length (a zero chord counts as 1e-7).
// Per span i, measured backwards from its end with s in [-h_i, 0]:
//   v(s) = v_{i+1} + B_i·s + (M_{i+1}/2)·s² + (D_i/6)·s³.
class NaturalSpline {
public:
    explicit NaturalSpline(const CGePolyline& poly) {
        const size_t m = static_cast<size_t>(poly.count);
        pts_.reserve(m);
        for (const CGeVertex* v = poly.First(); v && pts_.size() < m; v = v->Next())
            pts_.push_back(v->Point());
        const size_t n = pts_.size();
        h_.assign(n, 0.0);
        for (size_t i = 0; i + 1 < n; ++i) {
            const double dx = pts_[i + 1].x - pts_[i].x;
            const double dy = pts_[i + 1].y - pts_[i].y;
            const double len = std::sqrt(dx * dx + dy * dy);
            h_[i] = len == 0.0 ? 1e-7 : len;
        }
        SolveSecondDerivatives(&CGePoint::x, mx_);
        SolveSecondDerivatives(&CGePoint::y, my_);
    }

    size_t Size() const { return pts_.size(); }
    const CGePoint& Vertex(size_t i) const { return pts_[i]; }

    // The point of span i (from vertex i to vertex i + 1) at s in [-h_i, 0].
    CGePoint At(size_t i, double s) const {
        return CGePoint{Coord(&CGePoint::x, mx_, i, s), Coord(&CGePoint::y, my_, i, s)};
    }

    // Emits P0, then per span the a − 1 points s = −h + k·h/a and the span's end vertex.
    template <class Emit>
    void Sample(int a, Emit emit) const {
        if (pts_.empty())
            return;
        emit(pts_[0]);
        for (size_t i = 0; i + 1 < pts_.size(); ++i) {
            const double h = h_[i];
            for (int k = 1; k < a; ++k)
                emit(At(i, -h + k * h / a));
            emit(pts_[i + 1]);
        }
    }

private:
    using Member = double CGePoint::*;

    // Second derivatives with M_0 = M_{m-1} = 0, by forward elimination and back substitution of
    // h_{i-1}·M_{i-1} + 2(h_{i-1} + h_i)·M_i + h_i·M_{i+1} = 6·((v_{i+1} − v_i)/h_i − (v_i − v_{i-1})/h_{i-1}).
    void SolveSecondDerivatives(Member c, std::vector<double>& M) const {
        const size_t n = pts_.size();
        M.assign(n, 0.0);
        if (n < 3)
            return;
        std::vector<double> diag(n, 0.0);
        std::vector<double> rhs(n, 0.0);
        for (size_t i = 1; i + 1 < n; ++i) {
            diag[i] = 2.0 * (h_[i - 1] + h_[i]);
            rhs[i] = 6.0 * ((pts_[i + 1].*c - pts_[i].*c) / h_[i] - (pts_[i].*c - pts_[i - 1].*c) / h_[i - 1]);
        }
        for (size_t i = 2; i + 1 < n; ++i) {
            const double f = h_[i - 1] / diag[i - 1];
            diag[i] -= f * h_[i - 1];
            rhs[i] -= f * rhs[i - 1];
        }
        for (size_t i = n - 2; i >= 1; --i) {
            M[i] = (rhs[i] - h_[i] * M[i + 1]) / diag[i];
            if (i == 1)
                break;
        }
    }

    double Coord(Member c, const std::vector<double>& M, size_t i, double s) const {
        const double h = h_[i];
        const double v0 = pts_[i].*c;
        const double v1 = pts_[i + 1].*c;
        const double D = (M[i + 1] - M[i]) / h;
        const double B = M[i + 1] * h / 2.0 - h * h * D / 6.0 + (v1 - v0) / h;
        return v1 + B * s + (M[i + 1] / 2.0) * s * s + (D / 6.0) * s * s * s;
    }

    std::vector<CGePoint> pts_;
    std::vector<double> h_;
    std::vector<double> mx_;
    std::vector<double> my_;
};

}  // namespace

void CGePolyline::FitSpline(CGePolyline& out, int pointsPerSpan) const {
    if (&out == this)
        return;
    out.Clear();
    if (count < 2)
        return;
    const NaturalSpline spline(*this);
    spline.Sample(pointsPerSpan, [&out](const CGePoint& p) { out.AddVertex(p); });
}

bool CGePolyline::FitSplineCopy(CGePolyline& out, int pointsPerSpan) const {
    if (&out == this)
        return false;
    if (count < 3 || pointsPerSpan < 2) {
        out.CopyFrom(*this);
        return false;
    }
    CGePolyline working;
    working.AppendVertices(*this);
    working.FitSpline(out, pointsPerSpan);
    return true;
}

bool SplineToBuffer(const CGePolyline& poly, int pointsPerSpan, size_t& count) {
    if (poly.count < 2 || pointsPerSpan < 1)
        return false;
    if (!WithinRequestLimit(count, pointsPerSpan))
        return false;
    // The spline writes 1 + (m − 1)·a points; all of them must fit in the buffer.
    const uint64_t spans = poly.count - 1;
    const uint64_t a = static_cast<uint64_t>(pointsPerSpan);
    if (spans > GeLibraryState::kSharedPointCapacity / a)
        return false;
    const uint64_t total = 1 + spans * a;
    if (!SharedBufferHasRoom(count, total))
        return false;
    CGePoint* buffer = GeState().SharedPointBuffer;
    size_t w = count;
    const NaturalSpline spline(poly);
    spline.Sample(pointsPerSpan, [buffer, &w](const CGePoint& p) { buffer[w++] = p; });
    count = w;
    return true;
}
