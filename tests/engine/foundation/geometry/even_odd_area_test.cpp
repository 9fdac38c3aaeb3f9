// The even-odd area of loops worked out from their sides, checked against shapely and against the sum of the
// trapezoids of the same fill: loops crossing themselves and each other everywhere, sides lying on each other
// (tiles, a loop drawn twice or three times), vertices on other sides, coordinates near the largest and the
// smallest a double holds, loops far longer one way than the other.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <vector>

#include "engine/foundation/geometry/crossing_star.h"
#include "engine/foundation/geometry/even_odd_area_shapely.h"
#include "engine/foundation/geometry/scaled_loops.h"
#include "foundation/geometry/even_odd_area.h"
#include "foundation/geometry/polygon_trapezoids.h"

namespace even_odd_area_test {
namespace {

std::vector<CGePoint> Box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// `points` random points in a square of side 20: a loop crossing itself all over.
std::vector<CGePoint> RandomLoop(std::mt19937& rng, int points) {
    std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
    std::vector<CGePoint> loop;
    for (int i = 0; i < points; ++i)
        loop.push_back({coordinate(rng), coordinate(rng)});
    return loop;
}

// Points of a 4 x 4 grid: sides lying on each other, vertices on other sides.
std::vector<CGePoint> GridLoop(std::mt19937& rng, int points) {
    std::vector<CGePoint> loop;
    for (int i = 0; i < points; ++i)
        loop.push_back({static_cast<double>(rng() % 4), static_cast<double>(rng() % 4)});
    return loop;
}

double TrapezoidArea(const EvenOddLoops& loops) {
    double area = 0.0;
    for (const CGeTrapezoid& t : EvenOddTrapezoids(loops))
        area += t.Area();
    return area;
}

// Fixed cases and random ones of fixed seeds; VZ_EVEN_ODD_SEED gives fresh random ones.
std::vector<EvenOddLoops> Cases() {
    const char* seedText = std::getenv("VZ_EVEN_ODD_SEED");
    std::mt19937 rng(seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 110u);
    std::vector<EvenOddLoops> cases = {
        {Box(0, 0, 10, 10), Box(4, 4, 6, 6)},
        {CrossingStar(5, 0, 0, 10)},
        {CrossingStar(61, 3, -2, 10), Box(-4, -12, 4, 0)},
        // Tiles side by side and a tile drawn twice (it cancels), one drawn three times (it fills once).
        {Box(0, 0, 1, 1), Box(1, 0, 2, 1), Box(0, 1, 1, 2), Box(1, 1, 2, 2)},
        {Box(0, 0, 4, 4), Box(1, 1, 2, 2), Box(1, 1, 2, 2), Box(3, 0, 5, 1), Box(3, 0, 5, 1), Box(5, 1, 3, 0)},
        // Sides partly on each other, a vertex on a side, a loop touching itself.
        {Box(0, 0, 4, 4), Box(4, 1, 6, 3), Box(2, 0, 3, 2)},
        {{{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}, {2, 2}}},
    };
    for (int k = 0; k < 4; ++k)
        cases.push_back({RandomLoop(rng, 10 + 10 * k)});
    for (int k = 0; k < 3; ++k)
        cases.push_back({RandomLoop(rng, 12), RandomLoop(rng, 9), RandomLoop(rng, 15)});
    for (int k = 0; k < 4; ++k)
        cases.push_back({GridLoop(rng, 8 + 4 * k), GridLoop(rng, 6)});
    // Tiles side by side, each corner of each moved by up to a billionth: sides that nearly lie on each other.
    std::uniform_real_distribution<double> nudge(-1e-9, 1e-9);
    EvenOddLoops tiles;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            tiles.push_back(Box(i, j, i + 1, j + 1));
            for (CGePoint& p : tiles.back())
                p = {p.x + nudge(rng), p.y + nudge(rng)};
        }
    cases.push_back(tiles);
    tiles.push_back(RandomLoop(rng, 12));
    cases.push_back(tiles);
    return cases;
}

TEST(EvenOddArea, SidesGiveTheAreaShapelyFinds) {
    const std::vector<EvenOddLoops> cases = Cases();
    const std::vector<double> shapely = ShapelyEvenOddAreas(cases);
    ASSERT_EQ(shapely.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        const double area = EvenOddAreaFromSides(cases[i]);
        EXPECT_GT(shapely[i], 0.0);
        EXPECT_NEAR(area, shapely[i], 1e-9 * std::max(1.0, shapely[i]));
        EXPECT_NEAR(area, TrapezoidArea(cases[i]), 1e-9 * std::max(1.0, shapely[i]));
        // Near the largest and the smallest numbers: the same digits, made as large or as small.
        for (int exponent : {500, -500}) {
            SCOPED_TRACE(exponent);
            EXPECT_DOUBLE_EQ(EvenOddAreaFromSides(ScaledLoops(cases[i], exponent)), std::ldexp(area, 2 * exponent));
        }
        // Made 2^900 times longer and 2^900 times thinner: the same area.
        EvenOddLoops stretched = cases[i];
        for (auto& loop : stretched)
            for (CGePoint& p : loop)
                p = {std::ldexp(p.x, 900), std::ldexp(p.y, -900)};
        EXPECT_DOUBLE_EQ(EvenOddAreaFromSides(stretched), area);
    }
}

// A star {n/m} of radius r: its sides are tangent to the circle of radius d = r cos(pi m / n) and cross one
// another at distances d tan(pi i / n) from the middle of each side; the region between two of those
// crossings lies within m - i + 1 turns of the line on the middle's side, so that the even-odd area is
// n d^2 times the alternating sum of those distances' steps.
double StarArea(int n, int m, double r) {
    const double d = r * std::cos(std::numbers::pi * m / n);
    double sum = 0.0;
    for (int i = 1; i <= m; ++i)
        sum += ((m - i) % 2 == 0 ? 1.0 : -1.0) *
               (std::tan(std::numbers::pi * i / n) - std::tan(std::numbers::pi * (i - 1) / n));
    return n * d * d * sum;
}

TEST(EvenOddArea, StarsGiveTheirExactArea) {
    for (int n : {5, 7, 101, 600}) {
        const int m = n / 2 - (n % 2 == 0 ? 1 : 0);
        std::vector<CGePoint> star;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * std::numbers::pi * m * k / n;
            star.push_back({100 * std::cos(a), 100 * std::sin(a)});
        }
        EXPECT_NEAR(EvenOddAreaFromSides(EvenOddLoops{star}), StarArea(n, m, 100), 1e-9 * StarArea(n, m, 100)) << n;
    }
    // Shapely's polygonized faces of the 600-point star give 12136.258551090212.
    EXPECT_NEAR(StarArea(600, 299, 100), 12136.258551090212, 1e-8);
}

TEST(EvenOddArea, NothingToFill) {
    EXPECT_EQ(EvenOddAreaFromSides(EvenOddLoops{}), 0.0);
    EXPECT_EQ(EvenOddAreaFromSides(EvenOddLoops{{{0, 0}, {1, 1}}, {{2, 2}, {2, 2}, {2, 2}}}), 0.0);
    EXPECT_EQ(EvenOddAreaFromSides(EvenOddLoops{{{0, 0}, {1, 0}, {2, 0}}}), 0.0);
    EXPECT_EQ(EvenOddAreaFromSides(EvenOddLoops{{{0, 0}, {1, std::nan("")}, {1, 1}}}), 0.0);
}

}  // namespace
}  // namespace even_odd_area_test
