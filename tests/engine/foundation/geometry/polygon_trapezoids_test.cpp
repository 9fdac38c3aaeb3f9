// Filled loops as trapezoids, checked against shapely: the trapezoids cover exactly the even-odd area of
// the loops (concave outlines, islands, loops that overlap or cross themselves, degenerate and far-off
// loops, random loops that cross everywhere, coordinates near the largest a double holds) and never overlap.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/geometry/crossing_star.h"
#include "engine/foundation/geometry/scaled_loops.h"
#include "engine/foundation/text_test_python.h"
#include "foundation/geometry/polygon_trapezoids.h"

namespace {

using Loops = std::vector<std::vector<CGePoint>>;

double TotalArea(const std::vector<CGeTrapezoid>& trapezoids) {
    double area = 0.0;
    for (const CGeTrapezoid& t : trapezoids)
        area += t.Area();
    return area;
}

std::vector<CGePoint> Box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

std::vector<CGePoint> Circle(double cx, double cy, double r, int n) {
    std::vector<CGePoint> out;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

TEST(PolygonTrapezoids, PlainCasesByArea) {
    struct Case {
        const char* what;
        Loops loops;
        double area;
        size_t most;  // the most trapezoids the area needs
    };
    const Case cases[] = {
        {"square", {Box(0, 0, 10, 10)}, 100, 1},
        {"square with a hole", {Box(0, 0, 10, 10), Box(4, 4, 6, 6)}, 96, 4},
        {"hole turning the same way", {Box(0, 0, 10, 10), {{4, 4}, {4, 6}, {6, 6}, {6, 4}}}, 96, 4},
        {"two squares overlapping: the overlap is empty", {Box(0, 0, 4, 4), Box(2, 2, 6, 6)}, 24, 6},
        {"two squares side by side", {Box(0, 0, 1, 1), Box(1, 0, 2, 1)}, 2, 2},
        {"triangle", {{{0, 0}, {4, 0}, {2, 3}}}, 6, 1},
        {"bow tie crossing itself", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}, 2, 4},
        {"loops of 1 and 2 points and a flat loop add nothing",
         {{{5, 5}}, {{0, 0}, {1, 1}}, {{0, 0}, {1, 0}, {2, 0}}, Box(0, 0, 1, 1)}, 1, 1},
        {"repeated points", {{{0, 0}, {0, 0}, {3, 0}, {3, 0}, {3, 3}, {0, 3}, {0, 3}}}, 9, 1},
        {"far from the origin", {Box(1e9, -1e9, 1e9 + 2, -1e9 + 0.5)}, 1, 1},
        {"nothing", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<CGeTrapezoid> t = EvenOddTrapezoids(c.loops);
        EXPECT_NEAR(TotalArea(t), c.area, 1e-9 * std::max(1.0, c.area));
        EXPECT_LE(t.size(), c.most);
        for (const CGeTrapezoid& z : t) {
            EXPECT_LT(z.bottom, z.top);
            EXPECT_LE(z.bottomLeft, z.bottomRight);
            EXPECT_LE(z.topLeft, z.topRight);
        }
    }
    // A coordinate that is no number leaves nothing to fill.
    EXPECT_TRUE(EvenOddTrapezoids(Loops{{{0, 0}, {1, std::nan("")}, {1, 1}}, Box(0, 0, 1, 1)}).empty());
}

// A loop gives at most a trapezoid a vertex; the slabs of one pair of sides join, so the vertices of
// another loop beside it split nothing.
TEST(PolygonTrapezoids, SlabsOfTheSameSidesJoin) {
    const std::vector<CGeTrapezoid> t = EvenOddTrapezoids(Loops{Circle(0, 0, 5, 64)});
    EXPECT_NEAR(TotalArea(t), 0.5 * 64 * 25 * std::sin(2 * std::numbers::pi / 64), 1e-9);
    EXPECT_LE(t.size(), 64u);
    // Two boxes beside each other, one taller: the shorter one's corners split no trapezoid of the other.
    const std::vector<CGeTrapezoid> two = EvenOddTrapezoids(Loops{Box(0, 0, 1, 10), Box(2, 3, 3, 4)});
    EXPECT_EQ(two.size(), 2u);
}

// A limit on the trapezoids: under it, the same trapezoids as without it; over it, none, and told so. A star
// of 4,001 corners drawn by one line (each corner joined to the one nearly opposite) would give 12 million.
TEST(PolygonTrapezoids, ALimitLeavesAnAreaOfMorePiecesOut) {
    auto star = [](int corners) { return CrossingStar(corners, 0.0, 0.0, 1.0); };
    for (const Loops& loops : {Loops{Circle(0, 0, 5, 64), Box(-1, -1, 1, 1)}, Loops{star(5)}, Loops{star(101)}}) {
        const std::vector<CGeTrapezoid> all = EvenOddTrapezoids(loops);
        ASSERT_FALSE(all.empty());
        bool tooMany = true;
        const std::vector<CGeTrapezoid> within = EvenOddTrapezoids(loops, 2 * all.size(), tooMany);
        EXPECT_FALSE(tooMany);
        ASSERT_EQ(within.size(), all.size());
        EXPECT_EQ(TotalArea(within), TotalArea(all));
        EXPECT_TRUE(EvenOddTrapezoids(loops, all.size() / 2, tooMany).empty());
        EXPECT_TRUE(tooMany);
    }
    bool tooMany = false;
    EXPECT_TRUE(EvenOddTrapezoids(Loops{star(4001)}, 16000, tooMany).empty());
    EXPECT_TRUE(tooMany);
}

// Squares of random sizes nested at a shared corner, each given from a random corner either way round, in a
// random order (and the same turned a quarter, so that the shared corner is another): their sides stand on one
// another along the two lines through that corner. The fill is the alternating sum of their areas, in at most
// a piece a point (a side ending in the stack on those lines changes nothing beside it), where pieces closed
// and opened again at each corner's height, side by side in the stack, made about a quarter of the square of
// their number.
Loops CornerSquares(unsigned seed, int count, int turn) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> size(1.0, 1000.0);
    Loops out;
    for (int k = 0; k < count; ++k) {
        const double s = size(rng);
        std::vector<CGePoint> square = Box(0, 0, s, s);
        for (CGePoint& p : square)
            for (int q = 0; q < turn; ++q)
                p = {-p.y, p.x};
        std::rotate(square.begin(), square.begin() + rng() % 4, square.end());
        if (rng() % 2)
            std::reverse(square.begin(), square.end());
        out.push_back(std::move(square));
    }
    return out;
}

double AlternatingSum(const Loops& squares) {
    std::vector<double> sides;
    for (const auto& square : squares)
        sides.push_back(std::max(std::fabs(square[0].x - square[2].x), std::fabs(square[1].x - square[3].x)));
    std::sort(sides.rbegin(), sides.rend());
    double area = 0.0;
    for (size_t k = 0; k < sides.size(); ++k)
        area += (k % 2 == 0 ? 1.0 : -1.0) * sides[k] * sides[k];
    return area;
}

TEST(PolygonTrapezoids, SquaresNestedAtACornerGiveAFewPiecesASquare) {
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        const Loops squares = CornerSquares(static_cast<unsigned>(11 + turn), 3000, turn);
        // Pieces opened, of no width among them, up to one a point.
        const size_t limit = 4 * squares.size();
        bool tooMany = true;
        const std::vector<CGeTrapezoid> pieces = EvenOddTrapezoids(squares, limit, tooMany);
        EXPECT_FALSE(tooMany);
        const double area = AlternatingSum(squares);
        EXPECT_NEAR(TotalArea(pieces), area, 1e-9 * area);
        // The same squares joined into one loop at their corner, as a hatch of more loops than the engine
        // holds comes in: the same fill.
        Loops joined(1);
        for (const auto& square : squares) {
            auto corner = std::find_if(square.begin(), square.end(), [](const CGePoint& p) { return p.x == 0.0 && p.y == 0.0; });
            joined[0].insert(joined[0].end(), corner, square.end());
            joined[0].insert(joined[0].end(), square.begin(), corner);
        }
        const std::vector<CGeTrapezoid> once = EvenOddTrapezoids(joined, limit, tooMany);
        EXPECT_FALSE(tooMany);
        EXPECT_NEAR(TotalArea(once), area, 1e-9 * area);
    }
}

// ---- against shapely ----

// The even-odd area of the loops as shapely finds it: the loops' sides noded into faces, a face inside when
// a ray from a point of it crosses the sides an odd number of times. Printed per case: that area, the area
// of the union of the trapezoids, and the area of the symmetric difference of the two.
const char* const kTrapezoidShapelyScript = R"PY(
from shapely.geometry import Polygon, LineString, Point
from shapely.ops import unary_union, polygonize

def inside(loops, p):
    x, y = p.x, p.y
    odd = False
    for loop in loops:
        n = len(loop)
        for i in range(n):
            (x0, y0), (x1, y1) = loop[i], loop[(i + 1) % n]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                odd = not odd
    return odd

for loops, traps in CASES:
    lines = [LineString(loop + [loop[0]]) for loop in loops if len(loop) >= 3]
    faces = list(polygonize(unary_union(lines))) if lines else []
    region = unary_union([f for f in faces if inside(loops, f.representative_point())])
    # buffer(0): a piece that ends in a point, or whose ends differ by a rounding, made a clean polygon
    pieces = [Polygon([(bl, b), (br, b), (tr, t), (tl, t)]).buffer(0) for (b, t, bl, br, tl, tr) in traps]
    union = unary_union(pieces) if pieces else Polygon()
    print(repr(region.area), repr(union.area), repr(region.symmetric_difference(union).area))
)PY";

std::string PythonLoops(const Loops& loops) {
    std::ostringstream s;
    s << "[";
    for (const auto& loop : loops) {
        s << "[";
        for (const CGePoint& p : loop)
            s << "(" << PyNum(p.x) << "," << PyNum(p.y) << "),";
        s << "],";
    }
    s << "]";
    return s.str();
}

std::string PythonTrapezoids(const std::vector<CGeTrapezoid>& trapezoids) {
    std::ostringstream s;
    s << "[";
    for (const CGeTrapezoid& t : trapezoids)
        s << "(" << PyNum(t.bottom) << "," << PyNum(t.top) << "," << PyNum(t.bottomLeft) << "," << PyNum(t.bottomRight)
          << "," << PyNum(t.topLeft) << "," << PyNum(t.topRight) << "),";
    s << "]";
    return s.str();
}

// Loops of random points, crossing each other and themselves everywhere.
Loops RandomLoops(unsigned seed, int loops, int points) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
    Loops out(static_cast<size_t>(loops));
    for (auto& loop : out)
        for (int i = 0; i < points; ++i)
            loop.push_back({coordinate(rng), coordinate(rng)});
    return out;
}

// Loops of points on a small grid: sides on each other, vertices on sides, many at one height.
Loops GridLoops(unsigned seed, int loops, int points) {
    std::mt19937 rng(seed);
    Loops out(static_cast<size_t>(loops));
    for (auto& loop : out)
        for (int i = 0; i < points; ++i) {
            const double x = static_cast<double>(rng() % 5), y = static_cast<double>(rng() % 5);
            loop.push_back({x, y});
        }
    return out;
}

// A comb of `teeth` teeth, each tip at a height of its own: every tooth's sides cross the heights of all
// the others.
std::vector<CGePoint> TallComb(int teeth) {
    std::vector<CGePoint> comb{{0, -5}, {2.0 * teeth, -5}};
    for (int i = teeth - 1; i >= 0; --i) {
        comb.push_back({2.0 * i + 2, 0});
        comb.push_back({2.0 * i + 1, 20 + 0.37 * i});
    }
    comb.push_back({0, 0});
    return comb;
}

TEST(PolygonTrapezoidsShapely, EvenOddAreaOfHardLoops) {
    std::vector<CGePoint> star;
    for (int i = 0; i < 5; ++i) {
        const double a = std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        star.push_back({10 * std::cos(a), 10 * std::sin(a)});
    }
    std::vector<CGePoint> comb{{0, 0}, {20, 0}, {20, 10}};
    for (int i = 9; i >= 0; --i) {
        comb.push_back({2.0 * i + 1.5, 10});
        comb.push_back({2.0 * i + 1.0, 2});
        comb.push_back({2.0 * i + 0.5, 10});
    }
    comb.push_back({0, 10});
    const Loops cases[] = {
        {star},  // a pentagram: its middle crossed twice, empty
        {comb},
        {Circle(0, 0, 10, 64), Circle(0, 0, 5, 48), Circle(0, 0, 2, 32)},  // rings within rings
        {Circle(0, 0, 5, 40), Circle(4, 1, 5, 40), Circle(2, 4, 5, 40)},   // three overlapping discs
        {Box(0, 0, 10, 10), {{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}, {5, 5}}},  // an island touching itself
        {{{0, 0}, {10, 0}, {10, 10}, {5, 0.0000001}, {0, 10}}},  // a spike almost down to the base
        {Box(1e6, 1e6, 1e6 + 7, 1e6 + 3), Circle(1e6 + 3.5, 1e6 + 1.5, 1, 24)},
        RandomLoops(1, 1, 12),
        RandomLoops(2, 3, 9),
        RandomLoops(3, 2, 40),
        {TallComb(40)},
        {TallComb(12), Box(-1, 3, 30, 4)},  // a bar whose level sides cross every tooth
        {{{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}, {2, 2}}},  // an outline touching itself
        {Box(0, 0, 4, 4), Box(4, 0, 8, 4), Box(2, 0, 6, 2)},  // sides on each other
        GridLoops(4, 1, 14),
        GridLoops(5, 3, 8),
        GridLoops(6, 2, 30),
        CornerSquares(9, 40, 0),
        CornerSquares(10, 41, 3),
        // Upright sides of one line, stacked and staggered.
        {Box(0, 0, 1, 5), Box(0, 2, 3, 7), Box(0, 1, 2, 3), Box(-1, 4, 0, 9), Box(0, 6, 1, 8)},
    };
    std::ostringstream script;
    script << "CASES = [";
    std::vector<double> sums;
    for (const Loops& loops : cases) {
        const std::vector<CGeTrapezoid> t = EvenOddTrapezoids(loops);
        sums.push_back(TotalArea(t));
        script << "(" << PythonLoops(loops) << "," << PythonTrapezoids(t) << "),";
    }
    script << "]\n" << kTrapezoidShapelyScript;
    const auto output = RunSystemPython(script.str());
    if (!output)
        GTEST_FAIL() << "the system Python with shapely is not available";
    const std::vector<double> numbers = ParseNumbers(*output);
    ASSERT_EQ(numbers.size(), 3 * std::size(cases)) << *output;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const double region = numbers[3 * i], unionArea = numbers[3 * i + 1], difference = numbers[3 * i + 2];
        const double tolerance = 1e-7 * std::max(1.0, region);
        ASSERT_GT(region, 0.0);
        EXPECT_NEAR(sums[i], region, tolerance);        // as much area as the loops hold
        EXPECT_NEAR(unionArea, sums[i], tolerance);     // no two trapezoids overlap
        EXPECT_LT(difference, tolerance);               // and it is the same area
    }
}

// ---- far from the origin ----

// Coordinates near the largest a double holds, whose differences and products overflow: hard loops moved up
// by a power of two give the trapezoids of the same loops where they were, moved up by it, to the last digit
// (those are checked against shapely below); and the pieces of two triangles reaching 1e308 cover their
// area (measured 2^-1000 as large) with finite corners inside their box.
TEST(PolygonTrapezoids, CoordinatesNearTheLargestNumbersKeepTheirPieces) {
    const Loops cases[] = {
        {CrossingStar(5, 0.0, 0.0, 10.0)},  // a pentagram
        {Box(0, 0, 10, 10), Box(4, 4, 6, 6), Box(2, 0, 6, 2)},
        {TallComb(30)},
        RandomLoops(7, 3, 12),
        GridLoops(8, 3, 10),
        {{{0, 0}, {1, 0}, {1e6, 1e6}, {0, 1}}},  // one damaged corner
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        const std::vector<CGeTrapezoid> near = EvenOddTrapezoids(cases[k]);
        ASSERT_FALSE(near.empty()) << k;
        for (int exponent : {600, 1000}) {
            SCOPED_TRACE(testing::Message() << "case " << k << ", 2^" << exponent);
            const std::vector<CGeTrapezoid> far = EvenOddTrapezoids(ScaledLoops(cases[k], exponent));
            ASSERT_EQ(far.size(), near.size());
            for (size_t i = 0; i < far.size(); ++i) {
                const CGeTrapezoid& a = far[i];
                const CGeTrapezoid& b = near[i];
                EXPECT_EQ(a.bottom, std::ldexp(b.bottom, exponent));
                EXPECT_EQ(a.top, std::ldexp(b.top, exponent));
                EXPECT_EQ(a.bottomLeft, std::ldexp(b.bottomLeft, exponent));
                EXPECT_EQ(a.bottomRight, std::ldexp(b.bottomRight, exponent));
                EXPECT_EQ(a.topLeft, std::ldexp(b.topLeft, exponent));
                EXPECT_EQ(a.topRight, std::ldexp(b.topRight, exponent));
            }
        }
    }

    const Loops triangles = {{{1e308, -1e308}, {123456789.123, 1e308}, {1e-308, -1e308}},
                             {{-1e308, 1e308}, {-123456789.123, -1e308}, {-1e-308, 1e308}}};
    const std::vector<CGeTrapezoid> pieces = EvenOddTrapezoids(triangles);
    ASSERT_FALSE(pieces.empty());
    double area = 0.0;
    for (const CGeTrapezoid& t : pieces) {
        for (double v : {t.bottom, t.top, t.bottomLeft, t.bottomRight, t.topLeft, t.topRight}) {
            ASSERT_TRUE(std::isfinite(v));
            EXPECT_LE(std::fabs(v), 1e308);
        }
        CGeTrapezoid scaled = t;
        for (double* v : {&scaled.bottom, &scaled.top, &scaled.bottomLeft, &scaled.bottomRight, &scaled.topLeft,
                          &scaled.topRight})
            *v = std::ldexp(*v, -1000);
        area += scaled.Area();
    }
    // Each triangle: half of a base of 1e308 times a height of 2e308.
    const double side = std::ldexp(1e308, -1000);
    EXPECT_NEAR(area, 2 * side * side, 1e-12 * side * side);
}

}  // namespace
