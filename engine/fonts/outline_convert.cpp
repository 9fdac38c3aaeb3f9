#include "fonts/outline_convert.h"

#include <algorithm>
#include <cmath>

namespace {

// Most quadratic pieces one cubic becomes.
constexpr int kMaxCubicPieces = 64;

struct CubicPoints {
    CGePoint p0, c1, c2, p3;
};

CGePoint CubicAt(const CubicPoints& c, double t) {
    const double u = 1.0 - t;
    const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
    return {a * c.p0.x + b * c.c1.x + d * c.c2.x + e * c.p3.x, a * c.p0.y + b * c.c1.y + d * c.c2.y + e * c.p3.y};
}

CGePoint CubicDerivative(const CubicPoints& c, double t) {
    const double u = 1.0 - t;
    const double a = 3 * u * u, b = 6 * u * t, d = 3 * t * t;
    return {a * (c.c1.x - c.p0.x) + b * (c.c2.x - c.c1.x) + d * (c.p3.x - c.c2.x),
            a * (c.c1.y - c.p0.y) + b * (c.c2.y - c.c1.y) + d * (c.p3.y - c.c2.y)};
}

// Appends a point with its flag unless it repeats the last kept point exactly.
void Keep(const CGePoint& p, uint8_t flag, std::vector<CGePoint>& points, std::vector<uint8_t>& flags) {
    if (!points.empty() && points.back().x == p.x && points.back().y == p.y)
        return;
    points.push_back(p);
    flags.push_back(flag);
}

}  // namespace

void CubicToQuadratics(const CGePoint& p0, const CGePoint& c1, const CGePoint& c2, const CGePoint& p3,
                       double tolerance, std::vector<CGePoint>& points, std::vector<uint8_t>& flags) {
    const CubicPoints cubic{p0, c1, c2, p3};
    // The one quadratic with control (3 (c1 + c2) - (p0 + p3)) / 4 misses the cubic by at most
    // sqrt(3) / 36 times |p3 - 3 c2 + 3 c1 - p0|; cutting the cubic into n equal parts divides that by n^3.
    const double dx = p3.x - 3 * c2.x + 3 * c1.x - p0.x;
    const double dy = p3.y - 3 * c2.y + 3 * c1.y - p0.y;
    const double error = std::sqrt(3.0) / 36.0 * std::hypot(dx, dy);
    const double tol = tolerance > 0.0 ? tolerance : 1e-9;
    int pieces = 1;
    if (std::isfinite(error) && error > tol)
        pieces = static_cast<int>(std::min<double>(kMaxCubicPieces, std::ceil(std::cbrt(error / tol))));

    CGePoint a0 = p0;
    CGePoint d0 = CubicDerivative(cubic, 0.0);
    for (int i = 1; i <= pieces; ++i) {
        const double t1 = static_cast<double>(i) / pieces;
        const double h = 1.0 / pieces / 3.0;
        const CGePoint a3 = i == pieces ? p3 : CubicAt(cubic, t1);
        const CGePoint d1 = CubicDerivative(cubic, t1);
        // The part of the cubic between the two parameters, and its quadratic.
        const CGePoint a1{a0.x + h * d0.x, a0.y + h * d0.y};
        const CGePoint a2{a3.x - h * d1.x, a3.y - h * d1.y};
        const CGePoint q{(3 * (a1.x + a2.x) - (a0.x + a3.x)) / 4.0, (3 * (a1.y + a2.y) - (a0.y + a3.y)) / 4.0};
        points.push_back(q);
        flags.push_back(0);
        points.push_back(a3);
        flags.push_back(1);
        a0 = a3;
        d0 = d1;
    }
}

size_t ConvertOutlineContour(const OutlinePoint* in, size_t count, double tolerance, std::vector<CGePoint>& points,
                             std::vector<uint8_t>& flags) {
    if (!in || count < 2)
        return 0;
    // The contour from an on-curve start; without any, the point implied between the last and the first.
    std::vector<OutlinePoint> seq;
    seq.reserve(count + 1);
    size_t start = count;
    for (size_t i = 0; i < count; ++i) {
        if (in[i].kind == OutlinePointKind::OnCurve) {
            start = i;
            break;
        }
    }
    if (start == count) {
        seq.push_back({(in[count - 1].x + in[0].x) / 2.0, (in[count - 1].y + in[0].y) / 2.0, OutlinePointKind::OnCurve});
        for (size_t i = 0; i < count; ++i)
            seq.push_back({in[i].x, in[i].y, OutlinePointKind::Conic});
    } else {
        for (size_t k = 0; k < count; ++k)
            seq.push_back(in[(start + k) % count]);
    }
    const size_t n = seq.size();
    auto at = [&](size_t k) -> const OutlinePoint& { return seq[k % n]; };

    std::vector<CGePoint> outPoints;
    std::vector<uint8_t> outFlags;
    const CGePoint first{seq[0].x, seq[0].y};
    Keep(first, 1, outPoints, outFlags);
    CGePoint current = first;   // the last on-curve point
    bool lastWasCurve = false;  // the points after `current` so far belong to a curve
    for (size_t k = 1; k <= n; ++k) {
        const OutlinePoint& p = at(k);
        const CGePoint pt{p.x, p.y};
        const bool closing = k == n;
        if (p.kind == OutlinePointKind::Cubic && k + 2 <= n && at(k + 1).kind == OutlinePointKind::Cubic &&
            at(k + 2).kind == OutlinePointKind::OnCurve && outFlags.back() == 1) {
            const OutlinePoint& c2 = at(k + 1);
            const OutlinePoint& end = at(k + 2);
            std::vector<CGePoint> qp;
            std::vector<uint8_t> qf;
            CubicToQuadratics(current, pt, CGePoint{c2.x, c2.y}, CGePoint{end.x, end.y}, tolerance, qp, qf);
            for (size_t j = 0; j < qp.size(); ++j)
                Keep(qp[j], qf[j], outPoints, outFlags);
            current = CGePoint{end.x, end.y};
            lastWasCurve = true;
            k += 2;
            continue;
        }
        if (p.kind == OutlinePointKind::OnCurve) {
            // The closing straight edge is implied by the closed contour; a closing curve ends on the start.
            if (!closing || lastWasCurve)
                Keep(pt, 1, outPoints, outFlags);
            current = pt;
            lastWasCurve = false;
        } else {
            // A quadratic control point (a cubic one without its partner is taken as one too).
            Keep(pt, 0, outPoints, outFlags);
            lastWasCurve = true;
        }
    }
    if (outPoints.size() < 2)
        return 0;
    points.insert(points.end(), outPoints.begin(), outPoints.end());
    flags.insert(flags.end(), outFlags.begin(), outFlags.end());
    return outPoints.size();
}
