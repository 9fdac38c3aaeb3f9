/*
 * Checks the hatch lines that a scan across closed boundaries produces: their number, position,
 * direction, trimming and limits. The boundary comes from a draw buffer, a list of edge lines or a
 * polygon list, and the result is read back as segments in output order. Most expectations are
 * worked out by hand on a 10 x 10 square. The last test sends its polygons to Python, lets shapely
 * compute the same spans and pairs the two sets line by line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/geometry/geometry_test_support.h"
#include "engine/foundation/text_test_python.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/hatch_scan.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"
#include "support/cpu_time.h"

namespace {

using namespace geomtest;

// Adds the call that most of these tests share to the fixture with the outline buffer. Closed runs
// have to be in the buffer before Hatch is called.
class HatchScanTest : public OutlineBufferTest {
protected:
    std::vector<CGeLine> Hatch(const CGeHatchParams& p) {
        CQyList out;
        const size_t n = GenerateHatchLines(p, buffer, out, nullptr);
        std::vector<CGeLine> lines = LineListSegments(out);
        // The returned count has to agree with the list. EXPECT is used because the ASSERT macros
        // return without a value and so do not compile in a function that returns one.
        EXPECT_EQ(n, lines.size());
        return lines;
    }
};


// The angle comes last here but second in the constructor, so that the many cases at angle 0 can
// leave it out.
CGeHatchParams Params(double spacing, double margin = 0, double left = 0, double right = 0, double first = 0,
                      double end = 0, double angle = 0) {
    CGeHatchParams p(spacing, angle, margin);
    p.leftTrim = left;
    p.rightTrim = right;
    p.firstOffset = first;
    p.endMargin = end;
    return p;
}

// The constructor takes spacing, angle and margin and leaves the trims and offsets at zero; Clear
// brings a changed parameter set back to zeros.
TEST(HatchParams, ConstructAndClear) {
    CGeHatchParams p(2, 0.5, 1);
    EXPECT_EQ(p.spacing, 2);
    EXPECT_EQ(p.angle, 0.5);
    EXPECT_EQ(p.margin, 1);
    EXPECT_EQ(p.leftTrim, 0);
    EXPECT_EQ(p.endMargin, 0);
    p.rightTrim = 3;
    p.Clear();
    EXPECT_EQ(p.spacing, 0);
    EXPECT_EQ(p.rightTrim, 0);
}

TEST_F(HatchScanTest, SquareCases) {
    AddClosedRun(kSquare);
    struct Case {
        const char* name;
        CGeHatchParams params;
        size_t count;
        CGeLine first;    // the first line, in its direction
        CGeLine second;   // the second line
        double lastY;
    };
    // The plain sweep starts one spacing above the bottom and leaves out the top edge: 1 to 9
    // gives nine lines. A positive first offset replaces that start, a negative one is ignored. An
    // end margin of 3 moves the upper limit to 7, and the line lying on it still counts. The left
    // trim shortens the left end whichever way the line runs, so the second line ends at x = 2.
    // Margin and trims add up: 0 + 1 + 1 = 2 on the left, 10 - 1 - 2 = 7 on the right.
    const Case cases[] = {
        {"plain", Params(1), 9, {0, 1, 10, 1}, {10, 2, 0, 2}, 9},
        {"both trims", Params(1, 0, 0.5, 0.5), 9, {0.5, 1, 9.5, 1}, {9.5, 2, 0.5, 2}, 9},
        {"left trim", Params(1, 0, 2, 0), 9, {2, 1, 10, 1}, {10, 2, 2, 2}, 9},
        {"trims eat the line", Params(1, 0, 6, 4), 0, {}, {}, 0},
        {"first offset", Params(1, 0, 0, 0, 0.5), 10, {0, 0.5, 10, 0.5}, {10, 1.5, 0, 1.5}, 9.5},
        {"negative first offset", Params(1, 0, 0, 0, -3), 9, {0, 1, 10, 1}, {10, 2, 0, 2}, 9},
        {"end margin", Params(1, 0, 0, 0, 0, 3), 7, {0, 1, 10, 1}, {10, 2, 0, 2}, 7},
        {"small end margin", Params(1, 0, 0, 0, 0, 1e-4), 9, {0, 1, 10, 1}, {10, 2, 0, 2}, 9},
        // With a margin the first line lies one spacing plus the margin up and the sweep starts leftwards;
        // the line at y = 9 has its upper offset line on the top edge, which it does not cross.
        {"margin", Params(1, 1), 7, {9, 2, 1, 2}, {1, 3, 9, 3}, 8},
        {"margin, half spacing", Params(0.5, 1), 15, {9, 1.5, 1, 1.5}, {1, 2, 9, 2}, 8.5},
        {"margin with trims", Params(1, 1, 1, 2), 7, {7, 2, 2, 2}, {2, 3, 7, 3}, 8},
        {"margin and first offset", Params(1, 1, 0, 0, 1.25), 8, {9, 1.25, 1, 1.25}, {1, 2.25, 9, 2.25}, 8.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CGeLine> lines = Hatch(c.params);
        ASSERT_EQ(lines.size(), c.count);
        // Without lines there is no first, second or last one to look at.
        if (c.count == 0)
            continue;
        // The start and end points are compared in order, so a line with the right ends but the
        // wrong direction fails.
        for (const auto& [got, want] : {std::pair{lines[0], c.first}, std::pair{lines[1], c.second}}) {
            EXPECT_DOUBLE_EQ(got.x1, want.x1);
            EXPECT_DOUBLE_EQ(got.y1, want.y1);
            EXPECT_DOUBLE_EQ(got.x2, want.x2);
            EXPECT_DOUBLE_EQ(got.y2, want.y2);
        }
        EXPECT_DOUBLE_EQ(lines.back().y1, c.lastY);
        for (const CGeLine& l : lines)
            EXPECT_EQ(l.y1, l.y2);
    }
}

TEST_F(HatchScanTest, DiamondThroughTwoVertices) {
    AddClosedRun({{5, 0}, {10, 5}, {5, 10}, {0, 5}});
    // The scan line at y = 5 passes through the corners (0, 5) and (10, 5), where two edges meet,
    // and must still give a single line between them. The next one, at y = 10, would only touch
    // the top corner.
    const std::vector<CGeLine> lines = Hatch(Params(5));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].x1, 0);
    EXPECT_EQ(lines[0].x2, 10);
    EXPECT_EQ(lines[0].y1, 5);
}

TEST_F(HatchScanTest, ScanLineThroughAVertexWhereTheBoundaryTurnsBack) {
    // A notch from the top reaches down to (5, 5): the scan line at y = 5 touches it there and still
    // covers the whole width, in two pieces meeting at the notch.
    AddClosedRun({{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}});
    const std::vector<CGeLine> lines = Hatch(Params(1));
    // Lengths are summed per scan line, so the check does not depend on the order or direction of
    // the pieces.
    double lengthAt5 = 0;
    double lengthAt6 = 0;
    for (const CGeLine& l : lines) {
        // The exact comparison works because steps of 1 from 0 are exact in a double.
        if (l.y1 == 5)
            lengthAt5 += std::fabs(l.x2 - l.x1);
        if (l.y1 == 6)
            lengthAt6 += std::fabs(l.x2 - l.x1);
    }
    EXPECT_DOUBLE_EQ(lengthAt5, 10);
    EXPECT_DOUBLE_EQ(lengthAt6, 8);  // 0..4 and 6..10
    // One line each at y = 1 to 4, two at y = 5, and two each at y = 6 to 9: 14 in all.
    EXPECT_EQ(lines.size(), 4u + 2u + 2u * 4u);
}

TEST_F(HatchScanTest, OpenRunsAreSkipped) {
    // The open run comes before the square and a lone point after it. If either counted towards
    // the extent, the sweep would reach from -50 or up to 300 and not give nine lines.
    const std::vector<CGePoint> open = {{100, 100}, {200, 300}, {300, 100}};
    ASSERT_TRUE(buffer.AddPoints(open.data(), open.size(), 0));
    AddClosedRun(kSquare);
    buffer.AddPoint({-50, -50});
    const std::vector<CGeLine> lines = Hatch(Params(1));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0].x1, 0);
    EXPECT_EQ(lines[0].x2, 10);
}

TEST_F(HatchScanTest, AngleTurnsTheLines) {
    AddClosedRun(kSquare);
    const std::vector<CGeLine> lines = Hatch(Params(1, 0, 0, 0, 0, 0, std::numbers::pi / 2));
    ASSERT_EQ(lines.size(), 9u);
    for (size_t i = 0; i < lines.size(); ++i) {
        // The sweep climbs in the rotated frame, which after turning back by a quarter turn means
        // going from x = 9 down to x = 1.
        EXPECT_NEAR(lines[i].x1, 9.0 - static_cast<double>(i), 1e-12);
        EXPECT_NEAR(lines[i].x2, lines[i].x1, 1e-12);
        EXPECT_NEAR(std::fabs(lines[i].y2 - lines[i].y1), 10, 1e-12);
    }

    // With a boundary list the lines stay in the rotated frame, beside the rotated boundary.
    CQyList out;
    CQyList boundary;
    ASSERT_EQ(GenerateHatchLines(Params(1, 0, 0, 0, 0, 0, std::numbers::pi / 2), buffer, out, &boundary), 9u);
    const std::vector<CGeLine> rotated = LineListSegments(out);
    EXPECT_EQ(rotated[0].y1, rotated[0].y2);
    // Turned by minus a quarter turn the square reaches from y = -10 to 0, so the first scan line
    // lies at -10 + 1 = -9.
    EXPECT_NEAR(rotated[0].y1, -9, 1e-12);
    const std::vector<CGeLine> edges = LineListSegments(boundary);
    ASSERT_EQ(edges.size(), 4u);
    // The first edge, (0, 0) to (10, 0), points straight down in the rotated frame and ends at (0,
    // -10).
    EXPECT_NEAR(edges[0].x2, 0, 1e-12);
    EXPECT_NEAR(edges[0].y2, -10, 1e-12);
}

TEST_F(HatchScanTest, RefusedRequestsReturnAtOnce) {
    AddClosedRun(kSquare);
    struct Case {
        const char* name;
        CGeHatchParams params;
    };
    // One bad value per case, with the other parameters usable. The last spacing is valid in
    // itself but would need about ten million scan lines over a height of 10.
    const Case cases[] = {
        {"zero spacing", Params(0)},
        {"negative spacing", Params(-1)},
        {"NaN spacing", Params(kNaN)},
        {"infinite spacing", Params(kInf)},
        {"NaN angle", Params(1, 0, 0, 0, 0, 0, kNaN)},
        {"negative margin", Params(1, -1)},
        {"infinite trim", Params(1, 0, kInf)},
        {"NaN first offset", Params(1, 0, 0, 0, kNaN)},
        {"NaN end margin", Params(1, 0, 0, 0, 0, kNaN)},
        {"absurd number of scan lines", Params(1e-6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQyList out;
        // A line from earlier use: a refused request must still empty the list, not leave old
        // lines that look like a result.
        AppendLineItem(out, CGePoint{1, 1}, CGePoint{2, 2}, 5);
        // Processor time, which a busy machine does not lengthen.
        const double start = cpu_time::ThreadSeconds();
        EXPECT_EQ(GenerateHatchLines(c.params, buffer, out, nullptr), 0u);
        EXPECT_TRUE(out.IsEmpty());
        EXPECT_LT(cpu_time::ThreadSeconds() - start, 1.0);
    }
}

TEST_F(HatchScanTest, BadBoundariesReturnAtOnce) {
    CQyList out;
    // A spacing too small to move the scan line at these heights.
    AddClosedRun({{0, 1e20}, {1e5, 1e20}, {1e5, 1e20 + 1e5}, {0, 1e20 + 1e5}});
    // Doubles near 1e20 are 16384 apart, so y + 1 rounds back to y and a loop that steps by the
    // spacing would not end.
    EXPECT_EQ(GenerateHatchLines(Params(1), buffer, out, nullptr), 0u);
    // NaN and infinite coordinates.
    for (double bad : {kNaN, kInf}) {
        // Drops the run added before, so that this boundary is the only one hatched.
        buffer.Reset();
        AddClosedRun({{0, 0}, {10, 0}, {10, bad}, {0, 10}});
        EXPECT_EQ(GenerateHatchLines(Params(1), buffer, out, nullptr), 0u);
    }
    // Nothing closed, or nothing at all.
    buffer.Reset();
    // The same square that gives nine lines when closed, here added as an open run.
    ASSERT_TRUE(buffer.AddPoints(kSquare.data(), kSquare.size(), 0));
    EXPECT_EQ(GenerateHatchLines(Params(1), buffer, out, nullptr), 0u);
    buffer.Reset();
    EXPECT_EQ(GenerateHatchLines(Params(1), buffer, out, nullptr), 0u);
    // A flat boundary: one scan line, no crossings.
    AddClosedRun({{0, 0}, {10, 0}});
    EXPECT_EQ(GenerateHatchLines(Params(1), buffer, out, nullptr), 0u);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(HatchPolygonsLimits, CrossingsBeyondTheBufferAreDropped) {
    ResetGeometryState();
    // 600 unit squares side by side: the scan line at y = 0.5 crosses 1200 edges. Only the first 1000
    // crossings in boundary order are kept, those of the first 500 squares.
    CQyList boundary;
    // Square i covers x = 2i to 2i + 1, with a gap of 1 before the next. Its two upright edges
    // each cross the scan line, which makes 600 x 2 = 1200 crossings.
    for (int i = 0; i < 600; ++i) {
        const double x = 2.0 * i;
        AppendLineItem(boundary, CGePoint{x, 0}, CGePoint{x + 1, 0});
        AppendLineItem(boundary, CGePoint{x + 1, 0}, CGePoint{x + 1, 1});
        AppendLineItem(boundary, CGePoint{x + 1, 1}, CGePoint{x, 1});
        AppendLineItem(boundary, CGePoint{x, 1}, CGePoint{x, 0});
    }
    CQyList out;
    // Spacing 0.5 gives one scan line, as the next would lie on the top edge at y = 1. The 1000
    // crossings kept pair up into 500 lines.
    ASSERT_EQ(HatchPolygons(Params(0.5), boundary, out, true), 500u);
    const std::vector<CGeLine> lines = LineListSegments(out);
    // Line i must span exactly square i, for example 998 to 999 for i = 499. A crossing lost or
    // swapped in the middle would shift the pairs into the gaps.
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].x1, 2.0 * static_cast<double>(i));
        EXPECT_EQ(lines[i].x2, 2.0 * static_cast<double>(i) + 1);
    }
}

TEST(HatchPolygonsLimits, LineLimitStopsGeneration) {
    ResetGeometryState();
    CQyList boundary;
    // A box 30000 high would give 29999 lines at spacing 1, more than the limit.
    AddBoxEdgeLines(CGeLine{0, 0, 10, 30000}, boundary);
    CQyList out;
    EXPECT_EQ(HatchPolygons(Params(1), boundary, out, true), kHatchMaxLines);
    EXPECT_EQ(out.Count(), kHatchMaxLines);
    const std::vector<CGeLine> lines = LineListSegments(out);
    // The lines start at y = 1 and step by 1, so a last line at 25000 means that the limit kept
    // the lowest 25000 and cut off the upper end of the box.
    EXPECT_EQ(lines.back().y1, 25000);
    // The boundary may be the output list itself.
    EXPECT_EQ(HatchPolygons(Params(10000), boundary, boundary, true), 2u);
}

TEST(HatchPolygonList, HatchesEveryItemClosed) {
    ResetGeometryState();
    PolygonList polygons;
    const std::vector<CGePoint> open = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    AddPointsPolygon(polygons, open.data(), open.size(), false, 0);  // open items are closed for hatching
    CQyList out;
    // This line must be gone afterwards: the list is expected to hold exactly n lines, all of them
    // at the hatch angle.
    AppendLineItem(out, CGePoint{1, 1}, CGePoint{2, 2});
    const size_t n = HatchPolygonList(Params(1, 0, 0, 0, 0, 0, 0.25), polygons, out);
    const std::vector<CGeLine> lines = LineListSegments(out);
    ASSERT_EQ(lines.size(), n);
    // The square's height across the lines is 10 (cos 0.25 + sin 0.25) = 12.16: twelve scan lines.
    ASSERT_EQ(n, 12u);
    for (const CGeLine& l : lines) {
        // Every line runs at the angle (either way) and ends on the square's border.
        const double dir = std::atan2(l.y2 - l.y1, l.x2 - l.x1);
        // Lines alternate in direction, so dir is 0.25 or 0.25 - pi. The remainder by pi maps both
        // differences to 0.
        EXPECT_NEAR(std::remainder(dir - 0.25, std::numbers::pi), 0, 1e-9);
        for (const CGePoint& e : {l.Start(), l.End()}) {
            // Distance to the nearest of the four lines that carry the square's sides.
            const double d = std::min({std::fabs(e.x), std::fabs(e.x - 10), std::fabs(e.y), std::fabs(e.y - 10)});
            EXPECT_LT(d, 1e-9);
        }
    }
    // The first line has to run along the angle itself, not against it; the check in the loop
    // would accept either.
    EXPECT_NEAR(std::atan2(lines[0].y2 - lines[0].y1, lines[0].x2 - lines[0].x1), 0.25, 1e-12);
}

// ---- against shapely ----

struct ShapelyPolygon {
    std::vector<std::vector<CGePoint>> rings;  // outer ring first, then the holes
};

// Writes the rings as a Python list of lists of (x, y) tuples. Python accepts the trailing commas,
// so no element needs special treatment.
std::string PythonRings(const ShapelyPolygon& poly) {
    std::ostringstream s;
    // Seventeen significant digits bring back the same double, so both sides work on identical
    // coordinates.
    s.precision(17);
    s << "[";
    for (const auto& ring : poly.rings) {
        s << "[";
        for (const CGePoint& p : ring)
            s << "(" << p.x << "," << p.y << "),";
        s << "],";
    }
    s << "]";
    return s.str();
}

// The hatch lines of the polygon as shapely finds them: the polygon turned by -angle, intersected with each
// scan line (and, with a margin, with the offset lines: a span is where the scan line, pulled in by the
// margin at the ends of each inside interval, and both offset lines lie inside), turned back.
const char* const kShapelyScript = R"PY(
import math
from shapely.geometry import Polygon, LineString
from shapely.affinity import rotate

def intervals(poly, y):
    minx, miny, maxx, maxy = poly.bounds
    g = poly.intersection(LineString([(minx - 1, y), (maxx + 1, y)]))
    parts = [g] if g.geom_type == 'LineString' else list(getattr(g, 'geoms', []))
    out = []
    for part in parts:
        if part.geom_type == 'LineString' and part.length > 0:
            xs = [c[0] for c in part.coords]
            out.append((min(xs), max(xs)))
    return sorted(out)

def intersect(a, b):
    out = []
    for (a0, a1) in a:
        for (b0, b1) in b:
            lo, hi = max(a0, b0), min(a1, b1)
            if hi > lo:
                out.append((lo, hi))
    return out

for rings, spacing, angle, margin in CASES:
    print('case')
    poly = rotate(Polygon(rings[0], rings[1:]), -angle, origin=(0, 0), use_radians=True)
    minx, miny, maxx, maxy = poly.bounds
    c, s = math.cos(angle), math.sin(angle)
    y = miny + spacing + margin
    while y <= maxy - 9.7e-5:
        if margin == 0:
            spans = intervals(poly, y)
        else:
            pulled = [(a + margin, b - margin) for (a, b) in intervals(poly, y) if b - a > 2 * margin]
            spans = [sp for sp in intersect(intersect(pulled, intervals(poly, y + margin)),
                                            intervals(poly, y - margin))
                     if sp[1] - sp[0] > margin / 2]
        for (a, b) in spans:
            print(repr(a * c - y * s), repr(a * s + y * c), repr(b * c - y * s), repr(b * s + y * c))
        y += spacing
)PY";

// Compares two segments as undirected ones. The script prints its spans from low to high along the
// scan line, while the hatch lines alternate.
bool SameEnds(const CGeLine& a, const CGeLine& b, double tol) {
    auto near = [tol](double u, double v) { return std::fabs(u - v) < tol; };
    return (near(a.x1, b.x1) && near(a.y1, b.y1) && near(a.x2, b.x2) && near(a.y2, b.y2)) ||
           (near(a.x1, b.x2) && near(a.y1, b.y2) && near(a.x2, b.x1) && near(a.y2, b.y1));
}

TEST(HatchShapely, PolygonsWithHolesMatchShapely) {
    const ShapelyPolygon twoHoles{{
        {{0.13, 0.27}, {20.41, 1.09}, {18.77, 15.31}, {9.93, 19.62}, {1.21, 13.57}},
        {{5.17, 5.33}, {8.71, 5.59}, {7.43, 9.11}},
        {{12.29, 6.61}, {15.83, 7.07}, {14.97, 11.39}, {11.57, 10.83}},
    }};
    const ShapelyPolygon concave{{
        {{0.11, 0.19}, {10.07, -3.03}, {20.13, 0.31}, {16.9, 8.2}, {21.3, 17.7}, {10.4, 12.6}, {-1.7, 18.1},
         {3.3, 8.8}},
        {{7.1, 3.3}, {12.9, 3.9}, {13.7, 7.1}, {6.3, 7.7}},
    }};
    struct Case {
        const ShapelyPolygon* polygon;
        double spacing;
        double angle;
        double margin;
    };
    // Each polygon runs at two angles without a margin and once with one, which takes the script
    // through both of its branches.
    const Case cases[] = {
        {&twoHoles, 0.37, 0.3, 0},
        {&twoHoles, 0.53, 2.1, 0},
        {&concave, 0.29, -0.7, 0},
        {&concave, 0.41, 1.3, 0},
        {&twoHoles, 0.43, 0.9, 0.61},
        {&concave, 0.31, -0.2, 0.37},
    };
    std::ostringstream caseList;
    caseList.precision(17);
    caseList << "CASES = [";
    for (const Case& c : cases)
        caseList << "(" << PythonRings(*c.polygon) << ", " << c.spacing << ", " << c.angle << ", " << c.margin << "),";
    caseList << "]\n";
    // The case list goes in front because the script reads CASES as a variable that already
    // exists.
    const auto output = RunSystemPython(caseList.str() + kShapelyScript);
    // Missing Python or shapely fails the test instead of skipping it, and the macro returns, so
    // output is not read when it is empty.
    if (!output)
        GTEST_FAIL() << "the system Python with shapely is not available";
    // The expected lines of each case, in case order.
    std::vector<std::vector<CGeLine>> expectedPerCase;
    std::istringstream text(*output);
    // The word "case" opens a new group; any other word is the first of four numbers, x1 y1 x2 y2,
    // whose other three are read below. So "case 1 2 3 4 5 6 7 8" gives one group of two lines.
    for (std::string word; text >> word;) {
        if (word == "case") {
            expectedPerCase.emplace_back();
            continue;
        }
        std::string b, d, e;
        text >> b >> d >> e;
        // A number ahead of the first "case" would leave no group to add to, and back() on an
        // empty vector is undefined.
        ASSERT_FALSE(expectedPerCase.empty());
        expectedPerCase.back().push_back({ToDouble(word), ToDouble(b), ToDouble(d), ToDouble(e)});
    }
    // A group is opened even for a case without lines, so this holds unless the script's output
    // was cut short.
    ASSERT_EQ(expectedPerCase.size(), std::size(cases));

    for (size_t ci = 0; ci < std::size(cases); ++ci) {
        const Case& c = cases[ci];
        SCOPED_TRACE(::testing::Message() << "spacing " << c.spacing << " angle " << c.angle << " margin " << c.margin);
        // This is a plain TEST without the fixture, so the state is reset here for every case.
        ResetGeometryState();
        const std::vector<CGeLine>& expected = expectedPerCase[ci];
        // Guards against a case that agrees only because both sides found little or nothing.
        ASSERT_GT(expected.size(), 20u);

        PolygonList polygons;
        // Holes go in as closed items just like the outer ring, with nothing to mark them as
        // holes.
        for (const auto& ring : c.polygon->rings)
            AddPointsPolygon(polygons, ring.data(), ring.size(), true, 0);
        CQyList out;
        const size_t n = HatchPolygonList(CGeHatchParams(c.spacing, c.angle, c.margin), polygons, out);
        const std::vector<CGeLine> lines = LineListSegments(out);
        ASSERT_EQ(n, expected.size());
        // An expected line can be used up only once. With equal counts, finding a partner for
        // every hatch line means that the two sets pair off completely; a line produced twice
        // would find no second partner.
        std::vector<bool> matched(expected.size(), false);
        for (const CGeLine& l : lines) {
            bool found = false;
            for (size_t i = 0; i < expected.size() && !found; ++i)
                if (!matched[i] && SameEnds(l, expected[i], 1e-7))
                    matched[i] = found = true;
            EXPECT_TRUE(found) << l.x1 << "," << l.y1 << " - " << l.x2 << "," << l.y2;
        }
    }
}

}  // namespace
