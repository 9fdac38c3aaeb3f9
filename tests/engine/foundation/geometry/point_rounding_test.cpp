// Points that differ by rounding made one: a point's tolerance is a billionth of the shortest side that meets
// there, so a point far from the rest moves nothing else, points a rounding set apart become one, no side of
// some length loses it and no loop of some area is flattened.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "foundation/geometry/point_rounding.h"

namespace {

using Loops = std::vector<std::vector<CGePoint>>;

TEST(PointRounding, ToleranceIsABillionthOfTheShortestSideThatMeetsThere) {
    const std::vector<CGePoint> loop = {{0, 0}, {100, 0}, {100, 100}, {100, 100}, {0, 1e12}};
    const struct {
        size_t point;
        double tolerance;
    } cases[] = {
        {0, 1e-7},                 // sides of 100 and 1e12, at the origin
        {1, 1e-7 + 1e-12 * 100},  // 100 and 100, with the precision of coordinates of 100
        {3, 1e-9 * std::hypot(100.0, 1e12 - 100.0) + 1e-12 * 100},  // a side of no length, one to the far point
    };
    for (const auto& c : cases)
        EXPECT_NEAR(GeRoundingTolerance(loop, c.point), c.tolerance, 1e-6 * c.tolerance) << c.point;
    // Far from the origin coordinates round coarser, though never by a millionth of the side.
    EXPECT_NEAR(GeRoundingTolerance(std::vector<CGePoint>{{1e9, 0}, {1e9 + 1, 0}, {1e9, 1}}, 0), 1e-9 + 1e-6, 1e-15);
    // No overflow across the whole range of numbers, and nothing for a loop of one point repeated.
    constexpr double kMax = std::numeric_limits<double>::max();
    EXPECT_TRUE(std::isfinite(GeRoundingTolerance(std::vector<CGePoint>{{-kMax, -kMax}, {kMax, -kMax}, {kMax, kMax}}, 0)));
    EXPECT_EQ(GeRoundingTolerance(std::vector<CGePoint>{{1, 1}, {1, 1}, {1, 1}}, 1), 0.0);
}

// A far point (a mistyped exponent) leaves the other loops as they are, where a tolerance of the size of all
// the loops made them points.
TEST(PointRounding, AFarPointMovesNothingElse) {
    for (double apex : {1e10, 1e12, 1e15, 1e300}) {
        const Loops given = {{{0, 0}, {100, 0}, {100, 100}, {0, 100}},
                             {{40, 40}, {60, 40}, {60, 60}, {40, 60}},
                             {{5000, 0}, {5100, 0}, {5000, apex}}};
        Loops loops = given;
        GeSnapRounding(loops);
        for (size_t k = 0; k < given.size(); ++k)
            for (size_t i = 0; i < given[k].size(); ++i) {
                EXPECT_EQ(loops[k][i].x, given[k][i].x) << apex << " loop " << k << " point " << i;
                EXPECT_EQ(loops[k][i].y, given[k][i].y) << apex << " loop " << k << " point " << i;
            }
    }
}

// Squares and triangles of random sizes (1e-3 to 1e3) sharing a corner, each corner moved by up to a hundredth
// of the tolerance of the smallest: the shared corners become one point again, no coordinate moves by more
// than its tolerance, and every side keeps a length; sliver triangles of height 1e-12 of their base keep their
// area.
TEST(PointRounding, RoundedCornersBecomeOneAndNoSideOrAreaIsLost) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        Loops exact;
        for (int k = 0; k < 50; ++k) {
            const double s = std::pow(10.0, -3.0 + 6.0 * unit(random));
            if (k % 2 == 0)
                exact.push_back({{0, 0}, {s, 0}, {s, s}, {0, s}});
            else
                exact.push_back({{0, 0}, {s, 0}, {0.5 * s, 1e-12 * s}});
        }
        Loops given = exact;
        for (std::vector<CGePoint>& loop : given)
            for (size_t i = 0; i < loop.size(); ++i) {
                const double by = std::min(0.01 * GeRoundingTolerance(loop, i), 1e-14);
                loop[i].x += by * (2.0 * unit(random) - 1.0);
                loop[i].y += by * (2.0 * unit(random) - 1.0);
            }
        Loops loops = given;
        GeSnapRounding(loops);
        for (size_t k = 0; k < loops.size(); ++k) {
            double twice = 0.0;
            for (size_t i = 0; i < loops[k].size(); ++i) {
                const CGePoint& p = loops[k][i];
                const CGePoint& q = loops[k][(i + 1) % loops[k].size()];
                const double tolerance = GeRoundingTolerance(given[k], i);
                EXPECT_LE(std::fabs(p.x - given[k][i].x), tolerance) << seed << " loop " << k;
                EXPECT_LE(std::fabs(p.y - given[k][i].y), tolerance) << seed << " loop " << k;
                EXPECT_TRUE(p.x != q.x || p.y != q.y) << seed << " loop " << k << " side " << i;
                twice += p.x * q.y - q.x * p.y;
            }
            EXPECT_NE(twice, 0.0) << seed << " loop " << k;
            // The shared corner is one point in every square (the triangles may keep their own, when their
            // area would go).
            if (k % 2 == 0) {
                EXPECT_EQ(loops[k][0].x, loops[0][0].x) << seed << " loop " << k;
                EXPECT_EQ(loops[k][0].y, loops[0][0].y) << seed << " loop " << k;
            }
        }
    }
}

// The tips of a fan of thin wedges written a little apart become one point, though the coordinates of some far
// corners (of a finer tolerance, the wedges' short sides) lie among theirs: the wedge along the y axis has a
// corner at x = 1000 cos(pi / 2), 6e-14.
TEST(PointRounding, FanTipsBecomeOneAmongFinerCoordinates) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> move(-1e-7, 1e-7);
    Loops loops;
    constexpr int kWedges = 600;
    const double turn = 2.0 * 3.14159265358979323846 / kWedges;
    for (int k = 0; k < kWedges; ++k) {
        const double a = turn * k, b = a + 0.5 * turn;
        loops.push_back({{move(random), move(random)},
                         {1000.0 * std::cos(a), 1000.0 * std::sin(a)},
                         {1000.0 * std::cos(b), 1000.0 * std::sin(b)}});
    }
    GeSnapRounding(loops);
    for (const std::vector<CGePoint>& loop : loops) {
        EXPECT_EQ(loop[0].x, loops[0][0].x);
        EXPECT_EQ(loop[0].y, loops[0][0].y);
    }
    // The side along the y axis, a ten-billionth off it, is made upright; its far corner moves by far less than
    // a millionth of its sides.
    EXPECT_EQ(loops[kWedges / 4][1].x, loops[kWedges / 4][0].x);
    EXPECT_LE(std::fabs(loops[kWedges / 4][1].x - 1000.0 * std::cos(turn * (kWedges / 4))), 2e-7);
}

// The tips of many wedges that a program wrote apart by more than a billionth of their sides (up to a
// hundred-millionth of the fan's size) become one point, each moved by a millionth of its shortest side at the
// most; tips set along a line each a little nearer than that to the next (a chain) do not drag one another
// further; three loops of an exact file whose corners lie a ten-millionth of their sides apart stay apart.
TEST(PointRounding, PointsManyLoopsShareBecomeOneAndNoneMovesPastItsReach) {
    const double kPi = 3.14159265358979323846;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto shortest = [](const std::vector<CGePoint>& loop, size_t i) {
        const size_t n = loop.size();
        const CGePoint &p = loop[i], &a = loop[(i + n - 1) % n], &b = loop[(i + 1) % n];
        return std::min(std::hypot(p.x - a.x, p.y - a.y), std::hypot(p.x - b.x, p.y - b.y));
    };
    auto wedges = [&](int count, auto tip) {
        Loops loops;
        for (int k = 0; k < count; ++k) {
            const double a = 2.0 * kPi * k / count, b = a + kPi / count;
            const double r = 100.0 + 900.0 * unit(random), q = 100.0 + 900.0 * unit(random);
            loops.push_back({tip(k), {r * std::cos(a), r * std::sin(a)}, {q * std::cos(b), q * std::sin(b)}});
        }
        return loops;
    };
    auto expectMovesWithinReach = [&](const Loops& given, const Loops& snapped) {
        for (size_t k = 0; k < given.size(); ++k)
            for (size_t i = 0; i < given[k].size(); ++i) {
                const double reach = 1e-6 * shortest(given[k], i);
                EXPECT_LE(std::fabs(snapped[k][i].x - given[k][i].x), reach) << k << " " << i;
                EXPECT_LE(std::fabs(snapped[k][i].y - given[k][i].y), reach) << k << " " << i;
            }
    };
    {
        std::uniform_real_distribution<double> move(-2.2e-5, 2.2e-5);
        const Loops given = wedges(400, [&](int) { return CGePoint{move(random), move(random)}; });
        Loops loops = given;
        GeSnapRounding(loops);
        for (const std::vector<CGePoint>& loop : loops) {
            EXPECT_EQ(loop[0].x, loops[0][0].x);
            EXPECT_EQ(loop[0].y, loops[0][0].y);
        }
        expectMovesWithinReach(given, loops);
    }
    {
        // Each tip 5e-5 from the next: within the reach of the shortest sides, 1e-4, of each pair, not of all.
        const Loops given = wedges(400, [](int k) { return CGePoint{5e-5 * k, 0.0}; });
        Loops loops = given;
        GeSnapRounding(loops);
        expectMovesWithinReach(given, loops);
    }
    {
        const Loops given = {{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}},
                             {{0, 0}, {1000.0001, 0}, {1000.0001, 1000.0001}, {0, 1000.0001}},
                             {{0, 0}, {1000.0002, 0}, {1000.0002, 1000.0002}, {0, 1000.0002}}};
        Loops loops = given;
        GeSnapRounding(loops);
        for (size_t k = 0; k < given.size(); ++k)
            EXPECT_EQ(loops[k][2].x, given[k][2].x) << k;
    }
}

}  // namespace
