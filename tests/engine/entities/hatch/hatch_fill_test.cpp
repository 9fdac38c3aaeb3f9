// The hatch fill: scan lines of every line family cut by the boundary loops, spans cut into dashes, the
// density bounds, and a check of the spans against shapely for outlines with holes and islands.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "entities/hatch/hatch_fill.h"
#include "hatch_shapely_check.h"
#include "entities/hatch/hatch_pattern.h"
#include "entities/hatch/hatch_pattern_file.h"
#include "foundation/utf_convert.h"

namespace {

using std::numbers::pi;

// Boundary loops and the input that reads them.
struct Outline {
    std::vector<CGePoint> points;
    std::vector<int32_t> sizes;

    Outline& Loop(std::vector<CGePoint> loop) {
        points.insert(points.end(), loop.begin(), loop.end());
        sizes.push_back(static_cast<int32_t>(loop.size()));
        return *this;
    }
    VzHatchFillInput Input(double angle, double scale) const {
        VzHatchFillInput in;
        in.angle = angle;
        in.scale = scale;
        in.extents = CGeLine{points[0].x, points[0].y, points[0].x, points[0].y};
        for (const CGePoint& p : points) {
            in.extents.x1 = std::min(in.extents.x1, p.x);
            in.extents.y1 = std::min(in.extents.y1, p.y);
            in.extents.x2 = std::max(in.extents.x2, p.x);
            in.extents.y2 = std::max(in.extents.y2, p.y);
        }
        in.points = points;
        in.loopSizes = sizes;
        return in;
    }
};

std::vector<CGePoint> Rect(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

std::vector<CGePoint> Circle(double cx, double cy, double r, int n) {
    std::vector<CGePoint> pts;
    for (int i = 0; i < n; ++i) pts.push_back({cx + r * std::cos(2 * pi * i / n), cy + r * std::sin(2 * pi * i / n)});
    return pts;
}

VzHatchPatternLine Line(double angle, double x0, double y0, double dx, double dy, std::vector<double> dashes = {}) {
    VzHatchPatternLine line;
    EXPECT_TRUE(MakeHatchPatternLine(angle, x0, y0, dx, dy, dashes.data(), dashes.size(), line));
    return line;
}

double Length(const VzHatchDash& d) { return std::hypot(d.end.x - d.start.x, d.end.y - d.start.y); }

TEST(HatchFill, PlainSquareGivesOneSegmentAHeight) {
    const Outline square = Outline().Loop(Rect(0, 0, 10, 10));
    const VzHatchPatternLine lines[] = {Line(0, 0, 0, 0, 1)};
    std::vector<VzHatchDash> out;
    const VzHatchFillResult r = FillHatch(square.Input(0, 1), lines, out);
    EXPECT_FALSE(r.capped);
    ASSERT_EQ(r.segments, 10u);
    // A positive spacing puts the next line on the right of the line's direction: downwards here.
    EXPECT_GT(out.front().start.y, out.back().start.y);
    std::sort(out.begin(), out.end(), [](const VzHatchDash& a, const VzHatchDash& b) { return a.start.y < b.start.y; });
    for (size_t i = 0; i < out.size(); ++i) {
        const VzHatchDash& d = out[i];
        EXPECT_NEAR(d.start.x, 0.0, 1e-9);
        EXPECT_NEAR(d.end.x, 10.0, 1e-9);
        // Just above the height, by the origin offset, and level.
        EXPECT_GT(d.start.y, double(i));
        EXPECT_LT(d.start.y, double(i) + 1e-4);
        EXPECT_NEAR(d.end.y, d.start.y, 1e-9);
        EXPECT_FALSE(d.dot);
        EXPECT_EQ(d.box.x1, std::min(d.start.x, d.end.x));
        EXPECT_EQ(d.box.y2, std::max(d.start.y, d.end.y));
    }
}

// Lines of angle 0 and 90 degrees stay level and upright over a large hatch (they once leaned by an angle
// offset, 1.2e-4 over 10 units), whatever the hatch's own angle adds.
TEST(HatchFill, LinesKeepTheirAngleExactlyOverALargeHatch) {
    const Outline square = Outline().Loop(Rect(-1000, -1000, 1000, 1000));
    const VzHatchPatternLine lines[] = {Line(0, 0, 0, 0, 100), Line(std::numbers::pi / 2, 0, 0, 0, 100)};
    std::vector<VzHatchDash> out;
    FillHatch(square.Input(0, 1), lines, out);
    ASSERT_EQ(out.size(), 40u);
    for (const VzHatchDash& d : out) {
        const bool level = std::fabs(d.end.x - d.start.x) > 1.0;
        if (level)
            EXPECT_NEAR(d.end.y, d.start.y, 1e-9);
        else
            EXPECT_NEAR(d.end.x, d.start.x, 1e-9);
        EXPECT_NEAR(Length(d), 2000.0, 1e-6);
    }
}

// Scan lines through boundary vertices: with the family's origin cancelling the origin offset, the lines of
// spacing 1 lie exactly on the whole heights the vertices stand on. A vertex the boundary passes through
// gives one crossing (the line through the side corners of the diamond is kept whole), a vertex where it
// turns back none or two (no stray piece), so every line has the exact width of the shape at its height.
TEST(HatchFill, ScanLinesThroughVerticesKeepTheParityRight) {
    struct Case {
        const char* name;
        std::vector<CGePoint> ring;
        double total;  // sum of the widths at heights 1..9
    };
    const Case cases[] = {
        {"diamond", {{5, 0}, {10, 5}, {5, 10}, {0, 5}}, 50.0},
        // A notch whose tip (5, 5) and shoulders (0, 5), (10, 5) lie on the line of height 5.
        {"notch", {{0, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 5}, {0, 10}, {0, 5}}, 10.0 * 4 + 10.0 + 8 + 6 + 4 + 2},
    };
    for (const Case& c : cases) {
        const Outline o = Outline().Loop(c.ring);
        const VzHatchPatternLine lines[] = {Line(0, 0, -1.8981e-5, 0, 1)};
        std::vector<VzHatchDash> out;
        FillHatch(o.Input(0, 1), lines, out);
        double total = 0.0;
        for (const VzHatchDash& d : out) {
            EXPECT_NEAR(d.start.y, std::round(d.start.y), 1e-12) << c.name;
            if (d.start.y > 0.5 && d.start.y < 9.5)
                total += Length(d);
        }
        EXPECT_NEAR(total, c.total, 1e-9) << c.name;
    }
}

TEST(HatchFill, IslandSplitsTheScanLinesThroughIt) {
    const Outline o = Outline().Loop(Rect(0, 0, 10, 10)).Loop(Rect(3, 3, 7, 7));
    const VzHatchPatternLine lines[] = {Line(0, 0, 0, 0, 1)};
    std::vector<VzHatchDash> out;
    FillHatch(o.Input(0, 1), lines, out);
    // Heights 0..2 and 7..9 whole, 3..6 in two pieces.
    ASSERT_EQ(out.size(), 14u);
    for (const VzHatchDash& d : out) {
        const bool through = d.start.y > 3 && d.start.y < 7;
        EXPECT_NEAR(Length(d), through ? 3.0 : 10.0, 1e-6) << d.start.y;
    }
}

TEST(HatchFill, DashesFollowTheSequenceAndShiftFromLineToLine) {
    const Outline o = Outline().Loop(Rect(0, 0, 10, 3));
    const VzHatchPatternLine lines[] = {Line(0, 0, 0, 0.2, 1, {0.5, -0.25})};
    std::vector<VzHatchDash> out;
    FillHatch(o.Input(0, 2), lines, out);  // scale 2: dash 1, gap 0.5, spacing 2, shift 0.4
    ASSERT_FALSE(out.empty());
    // Group by scan line; inside each, whole dashes are 1 long and start 1.5 apart.
    std::vector<std::vector<VzHatchDash>> rows;
    for (const VzHatchDash& d : out) {
        if (rows.empty() || std::fabs(rows.back().front().start.y - d.start.y) > 0.5) rows.emplace_back();
        rows.back().push_back(d);
    }
    ASSERT_EQ(rows.size(), 2u);  // heights ~0 and ~2
    for (const auto& row : rows) {
        for (size_t i = 1; i + 1 < row.size(); ++i) {
            EXPECT_NEAR(Length(row[i]), 1.0, 1e-6);
            EXPECT_NEAR(row[i + 1].start.x - row[i].start.x, 1.5, 1e-6);
        }
        EXPECT_NEAR(row.back().end.x, 10.0, 1e-6);  // the last dash stops at the boundary, or before
    }
    // Rows come in scan order (downwards, the positive spacing being to the right); each next row's dash
    // sequence starts the scaled shift (0.4) earlier, modulo the 1.5 period.
    EXPECT_GT(rows[0][0].start.y, rows[1][0].start.y);
    const double shift = std::fmod(rows[0][1].start.x - rows[1][1].start.x + 15.0, 1.5);
    EXPECT_NEAR(shift, 0.4, 1e-4);
}

TEST(HatchFill, ZeroDashesAreDotsAndDotsOnlyDrawTheSpanWhole) {
    const Outline o = Outline().Loop(Rect(0, 0, 10, 1));
    std::vector<VzHatchDash> out;
    const VzHatchPatternLine dots[] = {Line(0, 0, 0, 0, 1, {0, -1})};
    FillHatch(o.Input(0, 1), dots, out);
    ASSERT_EQ(out.size(), 10u);
    for (const VzHatchDash& d : out) {
        EXPECT_TRUE(d.dot);
        EXPECT_EQ(d.start.x, d.end.x);
    }
    // All dash lengths 0: no length to walk; the span comes whole instead of the walk never ending.
    const VzHatchPatternLine still[] = {Line(0, 0, 0, 0, 1, {0, 0})};
    FillHatch(o.Input(0, 1), still, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(Length(out[0]), 10.0, 1e-6);
}

TEST(HatchFill, DownwardLinesRunAsReversedUpwardOnes) {
    const Outline o = Outline().Loop(Rect(0, 0, 3.5, 10));
    std::vector<VzHatchDash> up;
    std::vector<VzHatchDash> down;
    const VzHatchPatternLine upLine[] = {Line(pi / 2, 0, 0, 0, 1)};
    const VzHatchPatternLine downLine[] = {Line(3 * pi / 2, 0, 0, 0, 1)};
    FillHatch(o.Input(0, 1), upLine, up);
    FillHatch(o.Input(0, 1), downLine, down);
    ASSERT_EQ(up.size(), 4u);
    ASSERT_EQ(down.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_LT(up[i].start.y, up[i].end.y);
        EXPECT_GT(down[i].start.y, down[i].end.y);  // ordered downwards
    }
}

TEST(HatchFill, ScaleKeepsTheDensityWithinBounds) {
    struct Case {
        CGeLine extents;
        double patternExtent, scale, expect;
    };
    const Case cases[] = {
        {{0, 0, 100, 50}, 1e-6, 1.0, 20000.0},
        {{0, 0, 100, 50}, 1e6, 1.0, 0.001},
        {{0, 0, 100, 50}, 3.175, 1.0, 1.0},
        {{0, 0, 50, 100}, 1e-6, 1.0, 20000.0},  // the larger side counts
        // Nothing to bound: a hatch without size, a pattern without extent, a bad scale.
        {{5, 5, 5, 5}, 3.175, 1.0, 1.0},
        {{0, 0, 100, 50}, 0.0, 1.0, 1.0},
        {{0, 0, 100, 50}, NAN, 1.0, 1.0},
        {{0, 0, INFINITY, 50}, 1.0, 1.0, 1.0},
        {{0, 0, 100, 50}, 1.0, -2.0, -2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patternExtent);
        EXPECT_NEAR(AdjustHatchScale(c.extents, c.patternExtent, c.scale), c.expect, std::fabs(c.expect) * 1e-12);
    }
}

TEST(HatchFill, ScanLinesReachTheHatchFromAFarOriginAndForShortDashes) {
    const Outline o = Outline().Loop(Rect(0, 0, 100, 10));
    std::vector<VzHatchDash> out;
    // The family's origin far away from the hatch: the lines still cross all of it.
    const VzHatchPatternLine far[] = {Line(0, 1e6, 0, 0, 1)};
    ASSERT_EQ(FillHatch(o.Input(0, 1), far, out).segments, 10u);
    for (const VzHatchDash& d : out) EXPECT_NEAR(Length(d), 100.0, 1e-6);
    // Dashes short against the hatch: a scan segment of ten thousand pattern lengths would not cover it.
    const Outline strip = Outline().Loop(Rect(0, 0, 10, 0.5));
    const VzHatchPatternLine fine[] = {Line(0, 0, 0, 0, 1, {2e-5, -2e-5})};
    const VzHatchFillResult r = FillHatch(strip.Input(0, 1), fine, out);
    EXPECT_FALSE(r.capped);
    EXPECT_NEAR(double(out.size()), 250000.0, 1.0);
    EXPECT_NEAR(out.back().end.x, 10.0, 1e-4);
}

TEST(HatchFill, BadInputGivesNothingAndNeverHangs) {
    const Outline o = Outline().Loop(Rect(0, 0, 10, 10));
    std::vector<VzHatchDash> out;
    const VzHatchPatternLine flat[] = {Line(0, 0, 0, 1, 0)};  // spacing 0
    EXPECT_EQ(FillHatch(o.Input(0, 1), flat, out).segments, 0u);
    const VzHatchPatternLine plain[] = {Line(0, 0, 0, 0, 1)};
    EXPECT_EQ(FillHatch(o.Input(NAN, 1), plain, out).segments, 0u);
    EXPECT_EQ(FillHatch(o.Input(0, 0), plain, out).segments, 0u);
    EXPECT_EQ(FillHatch(o.Input(0, INFINITY), plain, out).segments, 0u);
    // Loop sizes that claim more points than there are, or none.
    Outline bad = o;
    bad.sizes = {-3, 0, 100};
    EXPECT_EQ(FillHatch(bad.Input(0, 1), plain, out).segments, 10u);
    bad.points.push_back({NAN, 5});
    bad.sizes = {5};
    EXPECT_NO_FATAL_FAILURE(FillHatch(bad.Input(0, 1), plain, out));
}

TEST(HatchFill, TooDenseAPatternIsCappedNotUnbounded) {
    // Dashes a billion times shorter than the spacing: the density bound does not see them.
    const Outline o = Outline().Loop(Rect(0, 0, 1000, 1000));
    const VzHatchPatternLine lines[] = {Line(0, 0, 0, 0, 1, {1e-9, -1e-9})};
    std::vector<VzHatchDash> out;
    const VzHatchFillResult r = FillHatch(o.Input(0, 1), lines, out);
    EXPECT_TRUE(r.capped);
    EXPECT_LE(out.size(), kHatchMaxSegments);
    // More crossings on a line than kept: the excess dropped, the rest still paired.
    Outline comb;
    std::vector<CGePoint> teeth;
    for (int i = 0; i < 50; ++i) {
        teeth.push_back({i * 2.0, 0});
        teeth.push_back({i * 2.0 + 1, 10});
    }
    teeth.push_back({100, 0});
    teeth.push_back({100, -1});
    teeth.push_back({0, -1});
    comb.Loop(teeth);
    const VzHatchPatternLine plain[] = {Line(0, 0, 0, 0, 1)};
    EXPECT_FALSE(FillHatch(comb.Input(0, 1), plain, out).capped);
    EXPECT_LE(out.size(), 11 * kHatchMaxScanCrossings / 2);  // 11 scan lines
}

// ---- against shapely ----

TEST(HatchFillShapely, SpansMatchTheAreaForHolesIslandsAndCurves) {
    const Outline outlines[] = {
        Outline().Loop({{0, 0}, {60, 0}, {60, 25}, {30, 45}, {0, 25}}).Loop(Rect(10, 5, 25, 20)),
        // A hole with an island inside it.
        Outline().Loop(Rect(0, 0, 50, 40)).Loop(Rect(10, 10, 40, 30)).Loop(Rect(18, 15, 30, 25)),
        // Curved outlines as their points: a disc with a ring-shaped cut and an island in it.
        Outline().Loop(Circle(0, 0, 30, 90)).Loop(Circle(2, 1, 18, 60)).Loop(Circle(3, 0, 8, 40)),
        // A slit far narrower than the 0.001 height under which crossings used to be ordered by x: along a
        // line leaning left that order is backwards, and the spans would pair across the slit.
        Outline().Loop({{0, 0}, {20, 0}, {20, 15}, {20.0004, 15}, {20.0004, 0}, {40, 0}, {40, 20}, {0, 20}}),
    };
    std::vector<ShapelySpanCase> checks;
    for (const char16_t* name : kShapelyPatterns) {
        const std::vector<VzHatchPatternLine> lines = ShippedPatternLines(name);
        ASSERT_FALSE(lines.empty());
        for (size_t i = 0; i < std::size(outlines); ++i) {
            for (const double angle : {0.0, 0.3}) {
                const std::string label =
                    ToUtf8(name) + " outline " + std::to_string(i) + " angle " + ShapelyNum(angle);
                SCOPED_TRACE(label);
                const double scale = 0.8;
                std::vector<VzHatchDash> out;
                ASSERT_FALSE(FillHatch(outlines[i].Input(angle, scale), lines, out).capped);
                const Outline& o = outlines[i];
                checks.push_back({label, o.points, std::vector<size_t>(o.sizes.begin(), o.sizes.end()), out,
                                  scale * lines[0].dy});
            }
        }
    }
    ExpectSpansMatchShapely(checks);
}

}  // namespace
