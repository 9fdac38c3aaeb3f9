#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/geometry/geometry_test_support.h"
#include "engine/foundation/text_test_python.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polygon_list.h"

// Point in polygon, for point arrays and for polylines, against shapely.
namespace {

using namespace geomtest;

using PointInPolygonTest = GeometryTest;


TEST_F(PointInPolygonTest, Square) {
    struct Case {
        CGePoint p;
        int want;
    };
    for (const Case c : {Case{{5, 5}, 1}, Case{{15, 5}, 0}, Case{{10, 5}, 2}, Case{{-5, 5}, 0}, Case{{0, 5}, 2},
                         Case{{10 - 5e-8, 5}, 2}, Case{{10 + 5e-8, 5}, 0}, Case{{5, -1}, 0}, Case{{5, 11}, 0},
                         Case{{-5, 0}, 0}, Case{{-5, 10}, 0}, Case{{5, 0}, 1}, Case{{5, 10}, 0}}) {
        EXPECT_EQ(PointInPolygon(kSquare.data(), kSquare.size(), c.p), c.want) << c.p.x << "," << c.p.y;
    }
    EXPECT_EQ(PointInPolygon(kSquare.data(), 2, CGePoint{1, 0.5}), 0);
    EXPECT_EQ(PointInPolygon(nullptr, 4, CGePoint{5, 5}), 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(PointInPolygon(kSquare.data(), kSquare.size(), CGePoint{nan, 5}), 0);

    CGePolyline poly;
    Fill(poly, kSquare, true);
    EXPECT_EQ(PolylineContainsPoint(poly, CGePoint{5, 0}), 2);  // the tolerance box meets the bottom edge
    EXPECT_EQ(PolylineContainsPoint(poly, CGePoint{5, 10}), 2);
    EXPECT_EQ(PolylineContainsPoint(poly, CGePoint{5, 5}), 1);
    EXPECT_EQ(PolylineContainsPoint(poly, CGePoint{15, 10}), 0);  // level with two vertices
    EXPECT_EQ(PolylineContainsPoint(poly, CGePoint{-5, 0}), 0);
    // Open: the closing segment is no boundary, but the crossings still close the ring.
    Fill(poly, kSquare);
    EXPECT_EQ(PolylineContainsPoint(poly, CGePoint{0, 5}), 1);
    EXPECT_EQ(PolylineContainsPoint(poly, CGePoint{5, 0}), 2);
    Fill(poly, {{0, 0}, {10, 0}}, true);
    EXPECT_EQ(PolylineContainsPoint(poly, CGePoint{5, 0}), 0);
}

// A point level with vertices: the ray through a local top, a local bottom and a vertex where the boundary
// passes on.
TEST_F(PointInPolygonTest, RayThroughVertices) {
    // A zigzag top edge: vertices at y = 10 (tops) and y = 5 (bottoms of the notches).
    const std::vector<CGePoint> comb = {{0, 0}, {12, 0}, {12, 10}, {9, 5}, {6, 10}, {3, 5}, {0, 10}};
    CGePolyline poly;
    Fill(poly, comb, true);
    struct Case {
        CGePoint p;
        int want;
    };
    for (const Case c : {Case{{1, 5}, 1}, Case{{4.5, 5}, 1}, Case{{6, 5}, 1}, Case{{-1, 5}, 0}, Case{{13, 5}, 0},
                         Case{{-1, 10}, 0}, Case{{7, 10}, 0}, Case{{6, 9}, 1}, Case{{4, 9}, 0}}) {
        EXPECT_EQ(PointInPolygon(comb.data(), comb.size(), c.p), c.want) << c.p.x << "," << c.p.y;
        EXPECT_EQ(PolylineContainsPoint(poly, c.p), c.want) << c.p.x << "," << c.p.y;
    }
}

struct PolygonSample {
    std::vector<CGePoint> polygon;
    std::vector<CGePoint> points;
};

// Runs shapely over the samples: per point "inside on_boundary distance_to_boundary", or "- - -" when the
// polygon is not simple (rounding lattice vertices can make one cross itself).
std::vector<std::vector<std::string>> Shapely(const std::vector<PolygonSample>& samples) {
    std::string script = "from shapely.geometry import Polygon, Point\nsamples = [\n";
    for (const PolygonSample& s : samples) {
        script += " (" + PointsPy(s.polygon) + ", " + PointsPy(s.points) + "),\n";
    }
    script +=
        "]\n"
        "for poly, pts in samples:\n"
        "    g = Polygon(poly)\n"
        "    for x, y in pts:\n"
        "        if not g.is_valid:\n"
        "            print('- - -')\n"
        "            continue\n"
        "        p = Point(x, y)\n"
        "        print(int(g.contains(p)), int(g.touches(p)), repr(g.exterior.distance(p)))\n";
    std::vector<std::vector<std::string>> rows;
    const auto output = RunSystemPython(script);
    if (!output)
        return rows;
    std::istringstream in(*output);
    std::string a, b, c;
    while (in >> a >> b >> c)
        rows.push_back({a, b, c});
    return rows;
}

// Star-shaped polygons (simple, mostly not convex): one set with random coordinates, one on a coarse lattice
// so that many test points lie level with vertices or on edges.
std::vector<PolygonSample> RandomSamples(bool lattice) {
    std::mt19937 rng(lattice ? 11 : 5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<PolygonSample> samples;
    for (int k = 0; k < 40; ++k) {
        PolygonSample s;
        const int n = 3 + static_cast<int>(unit(rng) * (lattice ? 12 : 60));
        std::vector<double> angles;
        for (int i = 0; i < n; ++i)
            angles.push_back(unit(rng) * 2 * std::numbers::pi);
        std::sort(angles.begin(), angles.end());
        for (double a : angles) {
            const double r = lattice ? 2 + std::floor(unit(rng) * 8) : 1 + unit(rng) * 9;
            CGePoint p{r * std::cos(a), r * std::sin(a)};
            if (lattice)
                p = CGePoint{std::round(p.x), std::round(p.y)};
            if (s.polygon.empty() || p.x != s.polygon.back().x || p.y != s.polygon.back().y)
                s.polygon.push_back(p);
        }
        if (s.polygon.size() > 1 && s.polygon.front().x == s.polygon.back().x &&
            s.polygon.front().y == s.polygon.back().y)
            s.polygon.pop_back();
        if (s.polygon.size() < 3)
            continue;
        for (int i = 0; i < 150; ++i) {
            CGePoint p{unit(rng) * 22 - 11, unit(rng) * 22 - 11};
            if (lattice)
                p = CGePoint{std::round(p.x * 2) / 2, std::round(p.y * 2) / 2};
            s.points.push_back(p);
        }
        samples.push_back(s);
    }
    return samples;
}

bool AtVertexOrOnHorizontalEdge(const std::vector<CGePoint>& polygon, const CGePoint& p) {
    for (size_t i = 0; i < polygon.size(); ++i) {
        const CGePoint& a = polygon[i];
        const CGePoint& b = polygon[(i + 1) % polygon.size()];
        if (a.x == p.x && a.y == p.y)
            return true;
        if (a.y == p.y && b.y == p.y && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x))
            return true;
    }
    return false;
}

void CheckAgainstShapely(bool lattice) {
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "no system Python";
    const std::vector<PolygonSample> samples = RandomSamples(lattice);
    const auto rows = Shapely(samples);
    size_t row = 0;
    size_t inside = 0, outside = 0, boundary = 0;
    for (const PolygonSample& s : samples) {
        CGePolyline poly;
        Fill(poly, s.polygon, true);
        std::string outline;
        for (const CGePoint& q : s.polygon)
            outline += " " + PyNum(q.x) + "," + PyNum(q.y);
        SCOPED_TRACE("polygon" + outline);
        for (const CGePoint& p : s.points) {
            ASSERT_LT(row, rows.size());
            if (rows[row][0] == "-") {
                ++row;
                continue;
            }
            const bool contains = rows[row][0] == "1";
            const bool touches = rows[row][1] == "1";
            double distance = 0;
            std::from_chars(rows[row][2].data(), rows[row][2].data() + rows[row][2].size(), distance);
            ++row;
            const int arrayResult = PointInPolygon(s.polygon.data(), s.polygon.size(), p);
            const int polylineResult = PolylineContainsPoint(poly, p);
            if (touches) {
                ++boundary;
                // On an edge: the polyline test always says so; the array test says so except on horizontal
                // edges and at local tops, where the count decides.
                EXPECT_EQ(polylineResult, 2) << p.x << "," << p.y;
                if (!AtVertexOrOnHorizontalEdge(s.polygon, p)) {
                    EXPECT_EQ(arrayResult, 2) << p.x << "," << p.y;
                }
                continue;
            }
            if (distance < 1e-6)
                continue;  // too close to the boundary to call
            contains ? ++inside : ++outside;
            EXPECT_EQ(arrayResult, contains ? 1 : 0) << p.x << "," << p.y;
            EXPECT_EQ(polylineResult, contains ? 1 : 0) << p.x << "," << p.y;
        }
    }
    EXPECT_EQ(row, rows.size());
    EXPECT_GT(inside, 100u);
    EXPECT_GT(outside, 100u);
    if (lattice) {
        EXPECT_GT(boundary, 20u);
    }
}

TEST_F(PointInPolygonTest, RandomPolygonsAgreeWithShapely) { CheckAgainstShapely(false); }

TEST_F(PointInPolygonTest, LatticePolygonsAgreeWithShapely) { CheckAgainstShapely(true); }

}  // namespace
