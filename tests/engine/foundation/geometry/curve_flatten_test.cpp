// The segments that follow a Bezier piece for an export: every point of the curve, evaluated here in its plain
// Bernstein form (independent of the walk's construction), lies within the tolerance of them, whatever the
// piece's degree and weights; a curve that meets its chord at any number of points is not taken for it, and a
// straight piece takes one segment.

#include "foundation/geometry/curve_flatten.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using flatten::Bezier;
using flatten::Point3;

// The curve at t: the sum of C(p, i) t^i (1 - t)^(p - i) w_i P_i over the same sum of the weights.
Point3 Reference(const Bezier& piece, double t) {
    const int p = piece.degree;
    long double sum[4] = {0, 0, 0, 0};
    long double binomial = 1;
    for (int i = 0; i <= p; ++i) {
        const long double b = binomial * std::pow(static_cast<long double>(t), i) * std::pow(1.0L - t, p - i);
        binomial = binomial * (p - i) / (i + 1);
        for (int a = 0; a < 4; ++a)
            sum[a] += b * piece.control[i][a];
    }
    return {static_cast<double>(sum[0] / sum[3]), static_cast<double>(sum[1] / sum[3]),
            static_cast<double>(sum[2] / sum[3])};
}

double DistanceToChain(const Point3& q, const std::vector<Point3>& chain) {
    double best = HUGE_VAL;
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        double d[3], e[3], dd = 0, de = 0;
        for (int a = 0; a < 3; ++a) {
            d[a] = chain[i + 1][a] - chain[i][a];
            e[a] = q[a] - chain[i][a];
            dd += d[a] * d[a];
            de += d[a] * e[a];
        }
        const double t = dd > 0 ? std::clamp(de / dd, 0.0, 1.0) : 0.0;
        double r = 0;
        for (int a = 0; a < 3; ++a)
            r += (e[a] - t * d[a]) * (e[a] - t * d[a]);
        best = std::min(best, std::sqrt(r));
    }
    return best;
}

// The piece's first point and the points the walk gives.
std::vector<Point3> Walk(const Bezier& piece, double tolerance) {
    std::vector<Point3> chain{flatten::Place(piece.control[0])};
    flatten::Piece(piece, tolerance, [&](const Point3& q) { chain.push_back(q); });
    return chain;
}

// The farthest of 1,001 points of the curve from the chain.
double Farthest(const Bezier& piece, const std::vector<Point3>& chain) {
    double worst = 0;
    for (int k = 0; k <= 1000; ++k)
        worst = std::max(worst, DistanceToChain(Reference(piece, k / 1000.0), chain));
    return worst;
}

// The polynomial piece x = 1000 t, y = c t (t - 1/8) ... (t - 1) times factors without a root between 0
// and 1, scaled to wander 100 either side of its chord; its Bernstein coefficients from the power ones.
Bezier Wave(int degree) {
    std::vector<double> power{1.0};
    auto times = [&](double root) {
        std::vector<double> next(power.size() + 1, 0.0);
        for (size_t k = 0; k < power.size(); ++k) {
            next[k + 1] += power[k];
            next[k] -= root * power[k];
        }
        power = next;
    };
    for (int k = 0; k <= 8; ++k)
        times(k / 8.0);
    for (int k = 0; k < degree - 9; ++k)
        times(k % 2 == 0 ? 1.5 + k / 2 : -0.5 - k / 2);
    Bezier piece;
    piece.degree = degree;
    for (int i = 0; i <= degree; ++i) {
        double y = 0;
        for (int k = 0; k <= i; ++k) {
            double ratio = power[k];  // C(i, k) / C(degree, k) times a_k
            for (int j = 0; j < k; ++j)
                ratio = ratio * (i - j) / (degree - j);
            y += ratio;
        }
        piece.control[i] = {1000.0 * i / degree, y, 0.0, 1.0};
    }
    double most = 0;
    for (int k = 0; k <= 4000; ++k)
        most = std::max(most, std::fabs(Reference(piece, k / 4000.0)[1]));
    for (int i = 0; i <= degree; ++i)
        piece.control[i][1] *= 100.0 / most;
    return piece;
}

// A span of degree 9 or 12 that crosses its chord at t = k / 8 was taken for its chord (100 from the curve,
// a tenth of its size): the chord held at the seven points it was tried at.
TEST(CurveFlattenTest, ACurveMeetingItsChordAtEveryProbeIsFollowed) {
    for (int degree : {9, 12, 17, 25}) {
        SCOPED_TRACE("degree " + std::to_string(degree));
        const Bezier piece = Wave(degree);
        for (int k = 0; k <= 8; ++k)
            EXPECT_NEAR(Reference(piece, k / 8.0)[1], 0.0, 1e-6);
        const double size = flatten::Size(piece);
        EXPECT_EQ(size, 1000.0);
        const double tolerance = 2e-3 * size;
        const std::vector<Point3> chain = Walk(piece, tolerance);
        EXPECT_GT(chain.size(), 8u);
        EXPECT_LE(Farthest(piece, chain), tolerance);
    }
}

// The size is never 0 for a curve that is not one point, however its values meet the points it is taken at:
// a curve of degree 9 whose x crosses 0 at t = k / 8 (and y stays 0) is no point.
TEST(CurveFlattenTest, SizeSeesACurveThatReturnsToItsStartAtEveryProbe) {
    Bezier piece = Wave(9);
    for (auto& q : piece.control)
        q = {q[1], 0.0, 0.0, 1.0};
    const double size = flatten::Size(piece);
    EXPECT_GT(size, 50.0);
    EXPECT_LE(size, 200.0);
    const std::vector<Point3> chain = Walk(piece, 2e-3 * size);
    EXPECT_LE(Farthest(piece, chain), 2e-3 * size);
}

// Pieces of control points scattered at random over a cube (fixed seeds), of degrees 2 to 25, with weights
// from 0.1 to 50 (evenly spread in their logarithm) or none: every point of the curve within the tolerance
// of the segments, and far fewer segments than the most a piece may take.
TEST(CurveFlattenTest, RandomPiecesKeepWithinTheirTolerance) {
    std::mt19937 random(111);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 24; ++trial) {
        Bezier piece;
        piece.degree = 2 + trial % 24;
        const bool weighted = trial % 2 == 1;
        for (int i = 0; i <= piece.degree; ++i) {
            const double w = weighted ? std::exp(std::log(0.1) + unit(random) * std::log(500.0)) : 1.0;
            const double x = 1000 * unit(random), y = 1000 * unit(random), z = trial % 3 == 0 ? 1000 * unit(random) : 0;
            piece.control[i] = {x * w, y * w, z * w, w};
        }
        SCOPED_TRACE("trial " + std::to_string(trial) + ", degree " + std::to_string(piece.degree));
        const double tolerance = 2e-3 * flatten::Size(piece);
        const std::vector<Point3> chain = Walk(piece, tolerance);
        EXPECT_LE(Farthest(piece, chain), tolerance);
        EXPECT_LT(chain.size(), static_cast<size_t>(flatten::kMaxSegments) / 4);
        // The middle point given lies on the curve: the nearest of 4,001 points of it, then the nearest between
        // its neighbours by golden sections.
        if (chain.size() > 2) {
            const size_t i = chain.size() / 2;
            auto away = [&](double t) {
                const Point3 q = Reference(piece, t);
                return std::hypot(q[0] - chain[i][0], q[1] - chain[i][1], q[2] - chain[i][2]);
            };
            int nearest = 0;
            double closest = away(0.0);
            for (int k = 1; k <= 4000; ++k)
                if (const double d = away(k / 4000.0); d < closest) {
                    nearest = k;
                    closest = d;
                }
            double low = std::max(0, nearest - 1) / 4000.0, high = std::min(4000, nearest + 1) / 4000.0;
            for (int k = 0; k < 60; ++k) {
                const double a = high - 0.618 * (high - low), b = low + 0.618 * (high - low);
                if (away(a) < away(b))
                    high = b;
                else
                    low = a;
            }
            EXPECT_LE(away(low), 1e-9 * flatten::Size(piece));
        }
    }
}

// A straight piece takes one segment whatever its degree; a curve that goes out along its chord and comes
// back over it (control points on a line, in an order that turns back) is not taken for the chord.
TEST(CurveFlattenTest, StraightPiecesTakeOneSegmentAndTurningBackIsSeen) {
    Bezier straight;
    straight.degree = 7;
    for (int i = 0; i <= 7; ++i)
        straight.control[i] = {10.0 * i * i, 5.0 * i * i, 0.0, 1.0};
    EXPECT_EQ(Walk(straight, 1e-3 * flatten::Size(straight)).size(), 2u);

    Bezier back;
    back.degree = 3;
    back.control[0] = {0, 0, 0, 1};
    back.control[1] = {300, 0, 0, 1};
    back.control[2] = {-200, 0, 0, 1};
    back.control[3] = {100, 0, 0, 1};
    const double tolerance = 2e-3 * flatten::Size(back);
    const std::vector<Point3> chain = Walk(back, tolerance);
    EXPECT_GT(chain.size(), 3u);
    double length = 0;
    for (size_t i = 1; i < chain.size(); ++i)
        length += std::fabs(chain[i][0] - chain[i - 1][0]);
    EXPECT_GT(length, 150.0);  // out beyond 100 and back below 0 before its end
    EXPECT_LE(Farthest(back, chain), tolerance);
}

// Values that make no curve (a value that is not a number, a weight not above 0) and a tolerance that is not
// a number give one segment, never thousands.
TEST(CurveFlattenTest, ValuesThatMakeNoCurveGiveOneSegment) {
    Bezier piece = Wave(9);
    EXPECT_EQ(Walk(piece, std::nan("")).size(), 2u);
    piece.control[4][1] = std::nan("");
    EXPECT_EQ(Walk(piece, 1.0).size(), 2u);
    piece = Wave(9);
    piece.control[4][3] = 0.0;
    EXPECT_EQ(Walk(piece, 1.0).size(), 2u);
    piece = Wave(9);
    piece.control[2][0] = HUGE_VAL;
    EXPECT_EQ(Walk(piece, 1.0).size(), 2u);
}

}  // namespace
