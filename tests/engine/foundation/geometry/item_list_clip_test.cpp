/*
 * Clips polylines to boxes and checks the result code, the cut points and the number of pieces,
 * first on small outlines worked by hand, then near the buffer's limits and against shapely.
 * ClipPolylineToBox leaves its points in the clip buffer of the shared geometry state, and
 * NextClipPiece walks that buffer. Pieces therefore has to run after one clip and before the next;
 * it copies the points out, and Length measures the copies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/geometry/geometry_test_support.h"
#include "engine/foundation/text_test_python.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/item_list.h"

// Clipping polylines to a box into the clip buffer.
namespace {

using namespace geomtest;

using ClipTest = GeometryTest;

// Passing true starts the walk at the first piece and false moves to the next, until a null
// pointer ends it. Each successful call sets n to the number of points behind the pointer.
std::vector<std::vector<CGePoint>> Pieces() {
    std::vector<std::vector<CGePoint>> out;
    size_t n = 0;
    for (const CGePoint* p = NextClipPiece(true, n); p; p = NextClipPiece(false, n))
        out.emplace_back(p, p + n);
    return out;
}

// Adds the distances between neighbouring points, so a piece of one point has length 0. The
// closing side of an outline counts when the piece repeats its first vertex at the end.
double Length(const std::vector<CGePoint>& piece) {
    double total = 0;
    for (size_t i = 1; i < piece.size(); ++i)
        total += std::hypot(piece[i].x - piece[i - 1].x, piece[i].y - piece[i - 1].y);
    return total;
}

const CGeLine kBox{0, 0, 10, 10};

TEST_F(ClipTest, OpenPolylineThroughTheBox) {
    CGePolyline poly;
    Fill(poly, {{-5, 5}, {5, 5}, {15, 5}}, false);
    EXPECT_EQ(ClipPolylineToBox(kBox, poly), kGeClipClipped);
    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 1u);
    // The line enters at x = 0, passes its vertex at 5 and leaves at 10: two cut points around one
    // vertex.
    ASSERT_EQ(pieces[0].size(), 3u);
    EXPECT_EQ(pieces[0][0].x, 0);
    EXPECT_EQ(pieces[0][1].x, 5);
    EXPECT_EQ(pieces[0][2].x, 10);
    // Starting at 1 shows that the call past the last piece sets n to 0 itself.
    size_t n = 1;
    EXPECT_EQ(NextClipPiece(false, n), nullptr);
    EXPECT_EQ(n, 0u);
}

TEST_F(ClipTest, InsideOutsideEmptyAndSingleVertex) {
    CGePolyline poly;
    EXPECT_EQ(ClipPolylineToBox(kBox, poly), kGeClipEmpty);
    Fill(poly, {{1, 1}, {9, 1}, {9, 9}}, true);
    EXPECT_EQ(ClipPolylineToBox(kBox, poly), kGeClipInside);
    auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].size(), 4u);  // closed: the first vertex ends the piece again
    Fill(poly, {{11, 1}, {19, 1}, {19, 9}}, true);
    EXPECT_EQ(ClipPolylineToBox(kBox, poly), kGeClipOutside);
    EXPECT_TRUE(Pieces().empty());
    Fill(poly, {{5, 5}}, false);
    EXPECT_EQ(ClipPolylineToBox(kBox, poly), kGeClipInside);
    EXPECT_EQ(Pieces().size(), 1u);
    Fill(poly, {{10, 5}}, false);  // on the border: not strictly inside
    EXPECT_EQ(ClipPolylineToBox(kBox, poly), kGeClipOutside);
    // The clip of (5, 5) left a piece, so a count of 0 shows that an outside result empties the
    // buffer too.
    EXPECT_EQ(GeState().ClipBuffer.count, 0u);
}

TEST_F(ClipTest, ClosedPolylineGivesOnePieceThroughItsFirstVertex) {
    CGePolyline poly;
    Fill(poly, {{5, 5}, {20, 5}, {20, 8}, {5, 8}}, true);
    EXPECT_EQ(ClipPolylineToBox(kBox, poly), kGeClipClipped);
    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 1u);
    // From (5, 5) the outline leaves at (10, 5) and comes back at (10, 8). The run before the exit
    // is joined on after the last run, so the piece starts at the re-entry and holds the first
    // vertex once, in its middle.
    const std::vector<CGePoint> want = {{10, 8}, {5, 8}, {5, 5}, {10, 5}};
    ASSERT_EQ(pieces[0].size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(pieces[0][i].x, want[i].x) << i;
        EXPECT_EQ(pieces[0][i].y, want[i].y) << i;
    }
    // The same outline starting outside: two crossings, one piece, no wrap-around.
    Fill(poly, {{20, 5}, {20, 8}, {5, 8}, {5, 5}}, true);
    EXPECT_EQ(ClipPolylineToBox(kBox, poly), kGeClipClipped);
    EXPECT_EQ(Pieces().size(), 1u);
}

TEST_F(ClipTest, WalkStopsAtItsLimitAndWrapStaysInTheBuffer) {
    // Every segment crosses the right edge: the walk ends after a little over 16000 entries.
    CGePolyline zigzag;
    for (int i = 0; i < 30000; ++i)
        zigzag.AddVertexXY(i % 2 ? 15.0 : 5.0, i * 1e-4);
    EXPECT_EQ(ClipPolylineToBox(kBox, zigzag), kGeClipClipped);
    const size_t count = GeState().ClipBuffer.count;
    EXPECT_GT(count, GeClipBuffer::kWalkLimit);
    EXPECT_LE(count, GeClipBuffer::kWalkLimit + 3);

    // A closed polyline with a long run inside before it first leaves, just within the walk's limit: the
    // wrap-around copies that run after the tail, which needs nearly twice the walk's entries.
    CGePolyline loop;
    const int inside = 15990;
    for (int i = 0; i < inside; ++i)
        loop.AddVertexXY(1 + 8.0 * i / inside, 1 + (i % 2) * 0.5);
    loop.AddVertexXY(20, 9);
    loop.AddVertexXY(5, 9.5);
    loop.closed = 1;
    EXPECT_EQ(ClipPolylineToBox(kBox, loop), kGeClipClipped);
    EXPECT_LE(GeState().ClipBuffer.count, GeClipBuffer::kCapacity);
    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 1u);
    // The piece holds the 15990 vertices of the run, the exit towards (20, 9), the re-entry and
    // (5, 9.5), which makes 15993. A wrap that repeated the first vertex would give one more.
    EXPECT_EQ(pieces[0].size(), static_cast<size_t>(inside) + 3);
}

// Random simple polylines (star-shaped outlines, or runs of their vertices) against boxes: the clipped
// length and the number of pieces agree with shapely's intersection of the line with the box.
TEST_F(ClipTest, AgreesWithShapely) {
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "no system Python";
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    struct Case {
        std::vector<CGePoint> points;
        bool closed;
        CGeLine box;
    };
    std::vector<Case> cases;
    for (int k = 0; k < 150; ++k) {
        const int n = 3 + static_cast<int>(unit(rng) * 40);
        std::vector<double> angles;
        for (int i = 0; i < n; ++i)
            angles.push_back(unit(rng) * 2 * std::numbers::pi);
        std::sort(angles.begin(), angles.end());
        Case c;
        const CGePoint centre{unit(rng) * 10, unit(rng) * 10};
        for (double a : angles) {
            const double r = 1 + unit(rng) * 10;
            c.points.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
        }
        c.closed = k % 2 == 0;
        // Keeps at least two vertices and drops at least one: with three points the factor is 1
        // and the size stays 2. Since n is 3 or more, the subtraction cannot wrap below zero.
        if (!c.closed)
            c.points.resize(2 + static_cast<size_t>(unit(rng) * (c.points.size() - 2)));
        const double x = unit(rng) * 12 - 1;
        const double y = unit(rng) * 12 - 1;
        c.box = CGeLine{x, y, x + 0.5 + unit(rng) * 8, y + 0.5 + unit(rng) * 8};
        cases.push_back(c);
    }

    std::string script =
        "from shapely.geometry import LineString, box\n"
        "from shapely.ops import linemerge\n"
        "cases = [\n";
    for (const Case& c : cases) {
        script += " (" + PointsPy(c.points) + ", " + (c.closed ? "True" : "False") + ", (" + PyNum(c.box.x1) +
                  "," + PyNum(c.box.y1) + "," + PyNum(c.box.x2) + "," + PyNum(c.box.y2) + ")),\n";
    }
    // A closed outline is passed with its first point repeated. When that point lies inside the
    // box, the intersection can come back in two parts that meet there; linemerge joins them, as
    // the clipper's wrap-around does. Parts that are mere points are left out of the count. Each
    // case prints one line, read back below in the same order.
    script +=
        "]\n"
        "for pts, closed, b in cases:\n"
        "    line = LineString(pts + [pts[0]] if closed else pts)\n"
        "    g = line.intersection(box(*b))\n"
        "    if g.is_empty:\n"
        "        n = 0\n"
        "    elif g.geom_type == 'LineString':\n"
        "        n = 1\n"
        "    else:\n"
        "        m = linemerge([x for x in g.geoms if x.geom_type == 'LineString'])\n"
        "        n = 1 if m.geom_type == 'LineString' else len(m.geoms)\n"
        "    print(repr(g.length), n)\n";
    const auto output = RunSystemPython(script);
    ASSERT_TRUE(output.has_value());
    std::istringstream lines(*output);
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string lengthText;
        size_t pieceCount = 0;
        ASSERT_TRUE(lines >> lengthText >> pieceCount);
        double length = 0;
        std::from_chars(lengthText.data(), lengthText.data() + lengthText.size(), length);
        CGePolyline poly;
        Fill(poly, cases[i].points, cases[i].closed);
        const int result = ClipPolylineToBox(cases[i].box, poly);
        double total = 0;
        const auto pieces = Pieces();
        for (const auto& piece : pieces)
            total += Length(piece);
        EXPECT_NEAR(total, length, 1e-9) << "case " << i;
        EXPECT_EQ(pieces.size(), pieceCount) << "case " << i;
        EXPECT_EQ(result == kGeClipOutside, pieceCount == 0) << "case " << i;
        // Nothing was cut, so the pieces must add up to the whole polyline, including the closing
        // side when it is closed.
        if (result == kGeClipInside) {
            EXPECT_NEAR(total, poly.Length(), 1e-9) << "case " << i;
        }
    }
}

}  // namespace
