// Drawing, extents, picking and object snap of the line.

#include <charconv>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "database/snap_request.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/transform_chain.h"
#include "line_test_support.h"

namespace {

using std::numbers::pi;

// Checks what a line puts into a draw buffer, the box its extents cover, the picks that hit it and
// the snap points it offers. Drawing tests let the line fill a buffer and read it back run by run,
// the segment or outline first and the arrowheads after it. Extents are read after Update, since a
// change of width only marks the line as changed. Picking is checked by hand-made cases and
// against shapely, run in the system Python on the same random lines. A snap request is both input
// and output: the line writes the kind, point and distance into it.
std::vector<CGePoint> RunPoints(const VzDrawBuffer& b, uint64_t run) {
    std::vector<CGePoint> out;
    const uint64_t start = b.RunStart(run);
    for (uint64_t i = 0; i < b.RunPointCount(run); ++i)
        out.push_back(b.points[start + i]);
    return out;
}

void ExpectLinePoint(const CGePoint& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
}

TEST_F(LineTest, NewLineRunsFromOriginToOneWithNothingElse) {
    VzDbLine line(ms);
    EXPECT_EQ(line.type, kEntTypeLine);
    EXPECT_EQ(std::u16string(line.GetTypeName()), u"Line");
    EXPECT_EQ(line.seg.x1, 0);
    EXPECT_EQ(line.seg.y1, 0);
    EXPECT_EQ(line.seg.x2, 1);
    EXPECT_EQ(line.seg.y2, 0);
    EXPECT_EQ(line.StartZ(), 0);
    EXPECT_EQ(line.EndWidth(), 0);
    EXPECT_EQ(line.GetArrow(0), nullptr);
    EXPECT_EQ(line.GetArrow(1), nullptr);
    EXPECT_FALSE(line.IsSolid());
    // Both outputs start with wrong values, so the checks show that a refused Explode clears them.
    int count = 5;
    VzDbEntity* first = &line;
    EXPECT_FALSE(line.Explode(count, first));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(first, nullptr);
}

TEST_F(LineTest, PlainLineDrawsOneOpenRun) {
    VzDbLine* line = Line(1, 2, 4, 6);
    VzDrawBuffer b = Buffer();
    line->Draw(b);
    ASSERT_EQ(b.runCount, 1u);
    EXPECT_EQ(b.runFlags[0], 0);
    const auto pts = RunPoints(b, 0);
    ASSERT_EQ(pts.size(), 2u);
    ExpectLinePoint(pts[0], 1, 2);
    ExpectLinePoint(pts[1], 4, 6);
    EXPECT_FALSE(b.noPattern);
}

TEST_F(LineTest, WidthsDrawTheOutlineAsTheOnlyRun) {
    struct Case {
        double w0, w1;
        bool solid;
        std::vector<CGePoint> expected;
        uint8_t flag;
    };
    // A width lies half on each side of the line, so 2 at the start gives (0, 1) and (0, -1). An
    // end of width 0 gives one point instead of two, which makes the outline a triangle. The
    // points run along the left side to the end and come back on the right.
    const Case cases[] = {
        {2, 0, false, {{0, 1}, {10, 0}, {0, -1}}, kRunClosed},
        {2, 0, true, {{0, 1}, {10, 0}, {0, -1}}, 23},
        {0, 4, false, {{0, 0}, {10, 2}, {10, -2}}, kRunClosed},
        {2, 4, true, {{0, 1}, {10, 2}, {10, -2}, {0, -1}}, 23},
    };
    for (const Case& c : cases) {
        VzDbLine* line = Line(0, 0, 10, 0);
        line->SetStartWidth(c.w0);
        line->SetEndWidth(c.w1);
        line->SetSolid(c.solid);
        // Arrowheads are not drawn on a wide line.
        line->SetArrow(1, Style(u"", 0, 0));
        VzDrawBuffer b = Buffer();
        line->Draw(b);
        ASSERT_EQ(b.runCount, 1u);
        EXPECT_EQ(b.runFlags[0], c.flag);
        // A wide line switches the line pattern off, whether it is solid or not.
        EXPECT_TRUE(b.noPattern);
        const auto pts = RunPoints(b, 0);
        ASSERT_EQ(pts.size(), c.expected.size());
        for (size_t i = 0; i < pts.size(); ++i)
            ExpectLinePoint(pts[i], c.expected[i].x, c.expected[i].y);
        // The solid flag alone draws nothing different.
        CGePoint outline[4];
        EXPECT_EQ(line->GetOutline(outline), static_cast<int>(c.expected.size()));
    }
    VzDbLine* thin = Line(0, 0, 1, 0);
    CGePoint outline[4];
    // The count is the number of corners: 4 with two widths, 3 with one, and 0 when neither end
    // has a width.
    EXPECT_EQ(thin->GetOutline(outline), 0);
}

TEST_F(LineTest, ArrowStylesShortenTheSegmentByTheirCode) {
    // Arrow length 2.5 x scale 2 = 5: code 0 takes the whole length, 3 (dot) half of it, 5 (oblique) none.
    struct Case {
        int64_t startCode, endCode;
        double x1, x2;
    };
    // x1 is the shift at the start and x2 is 20 less the shift at the end. Codes 14 and 17 take
    // half and the whole of 5, giving 2.5 and 15, while 19 takes nothing and leaves 20.
    const Case cases[] = {{3, 19, 2.5, 20}, {5, 5, 0, 20}, {0, 0, 5, 15}, {14, 17, 2.5, 15}};
    for (const Case& c : cases) {
        VzDbLine* line = Line(0, 0, 20, 0);
        VzDbDimStyle* style = Style(u"", c.startCode, c.endCode);
        style->settings.overallScale = 2.0;
        line->SetArrow(0, style);
        line->SetArrow(1, style);
        VzDrawBuffer b = Buffer();
        line->Draw(b);
        ASSERT_GE(b.runCount, 1u);
        const auto seg = RunPoints(b, 0);
        ASSERT_EQ(seg.size(), 2u);
        ExpectLinePoint(seg[0], c.x1, 0);
        ExpectLinePoint(seg[1], c.x2, 0);
        // Each arrow is a run of its own with the outline MakeArrow gives.
        uint64_t run = 1;
        for (int which = 0; which < 2; ++which) {
            VzDbDimStyle::ArrowPoints head;
            int n = 0;
            bool filled = false;
            // The head is asked for with its tip on the original end of the line, not on the
            // shortened one, and with the direction that leads from the tip back into the line: 0
            // at the start, pi at the end.
            const bool made = style->MakeArrow(which, which == 0 ? CGePoint{0, 0} : CGePoint{20, 0},
                                               which == 0 ? 0.0 : pi, head, n, filled);
            // A style code without an outline adds no run, so the run index moves on only for
            // heads that were made. The count after the loop then proves that nothing else was
            // drawn.
            if (!made)
                continue;
            ASSERT_LT(run, b.runCount);
            EXPECT_EQ(b.runFlags[run], filled ? 22 : 0);
            const auto pts = RunPoints(b, run);
            ASSERT_EQ(pts.size(), static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                ExpectLinePoint(pts[static_cast<size_t>(i)], head[static_cast<size_t>(i)].x, head[static_cast<size_t>(i)].y);
            ++run;
        }
        EXPECT_EQ(b.runCount, run);
    }
}

TEST_F(LineTest, DrawMapsThroughTheChainAndDropsLongPatterns) {
    VzDbLine* line = Line(0, 0, 10, 0);
    line->SetEndWidth(2);
    TransformLink link = TransformLink::Placement(0, 0, 100, 50, 2, 2, pi / 2);
    VzDrawBuffer b = Buffer();
    CGePoint before{-7, -7};
    b.AddPoint(before);  // a point of someone else stays as it is
    b.chain = &link;
    line->Draw(b);
    // The lone point counts as run 0, which makes the outline run 1. Draw maps only the points it
    // adds itself.
    ASSERT_EQ(b.runCount, 2u);
    ExpectLinePoint(b.points[0], -7, -7);
    const auto pts = RunPoints(b, 1);
    ASSERT_EQ(pts.size(), 3u);
    ExpectLinePoint(pts[0], 100, 50);
    ExpectLinePoint(pts[1], 98, 70);  // (10, 1) scaled to (20, 2), turned a quarter
    ExpectLinePoint(pts[2], 102, 70);

    VzDbLine* thin = Line(0, 0, 10, 0);
    VzDrawBuffer p = Buffer();
    p.patternLength = 2.5;  // exactly a quarter: kept
    thin->Draw(p);
    EXPECT_FALSE(p.noPattern);
    p.Reset();
    // Four times 2.6 is 10.4, more than the length of 10, so the pattern is dropped.
    p.patternLength = 2.6;
    thin->Draw(p);
    EXPECT_TRUE(p.noPattern);
}

TEST_F(LineTest, FullBufferTakesNothingMore) {
    VzDbLine* line = Line(0, 0, 10, 0);
    line->SetArrow(0, Style(u"", 0, 0));
    VzDrawBuffer b = Buffer(10, 2);
    // The filler takes 8 of the 10 points and one of the 2 runs, so the two points of the segment
    // use up both limits exactly.
    CGePoint filler[8] = {};
    ASSERT_TRUE(b.AddPoints(filler, 8, 0));
    line->Draw(b);  // the segment fits (10 points), the arrow does not
    EXPECT_EQ(b.runCount, 2u);
    EXPECT_LE(b.pointCount, b.pointCapacity);
    line->Draw(b);  // no run left
    EXPECT_EQ(b.runCount, 2u);
}

TEST_F(LineTest, ExtentsTakeInTheWidthOutlineButNotArrows) {
    // The line runs backwards, from the larger coordinates to the smaller, and the box still has
    // to come out with x1 and y1 as its low corner.
    VzDbLine* line = Line(10, 5, 0, 0);
    EXPECT_EQ(line->extents.x1, 0);
    EXPECT_EQ(line->extents.y2, 5);
    EXPECT_NEAR(line->extentsSize, std::hypot(10, 5), 1e-12);
    line->SetArrow(0, Style(u"", 0, 0));
    line->Update();
    EXPECT_EQ(line->extents.x2, 10);
    EXPECT_FALSE(line->IsChanged());

    VzDbLine* wide = Line(0, 0, 10, 0);
    // The setter only marks the line as changed. After Update the box reaches half the start
    // width, 2, to either side of the line.
    wide->SetStartWidth(4);
    EXPECT_TRUE(wide->IsChanged());
    wide->Update();
    EXPECT_NEAR(wide->extents.y1, -2, 1e-12);
    EXPECT_NEAR(wide->extents.y2, 2, 1e-12);
    EXPECT_NEAR(wide->extents.x2, 10, 1e-12);
}

TEST_F(LineTest, HitTestByBoxCrossingAndInterior) {
    VzDbLine* line = Line(0, 0, 10, 10);
    struct Case {
        CGeLine pick;
        int crossing, interior;
        bool hit;
    };
    const Case thin[] = {
        {{-1, -1, 11, 11}, 0, 0, true},   // the whole line inside
        {{0, 0, 10, 10}, 0, 0, true},     // inside with its box on the border
        {{4, 4, 6, 6}, 0, 0, false},      // crossing, but crossing not asked
        {{4, 4, 6, 6}, 1, 0, true},
        {{4, 5.5, 5, 6.5}, 1, 0, false},  // beside the line
        {{20, 20, 30, 30}, 1, 1, false},
    };
    for (const Case& c : thin)
        EXPECT_EQ(line->HitTest(c.pick, c.crossing, c.interior), c.hit) << c.pick.x1 << " " << c.pick.y1;

    VzDbLine* wide = Line(0, 0, 10, 0);
    wide->SetStartWidth(4);
    wide->SetEndWidth(4);
    wide->Update();
    // The band reaches from y = -2 to y = 2. This box spans 0.5 to 1.5 and so touches neither the
    // centre line nor an edge, while the next one spans 1.5 to 2.5 and meets the edge at 2.
    const CGeLine inside{4, 0.5, 5, 1.5};    // in the band, off the centre line
    const CGeLine onEdge{4, 1.5, 5, 2.5};    // meets the outline's upper edge
    EXPECT_FALSE(wide->HitTest(inside, 1, 1));  // not solid: the interior does not count
    EXPECT_FALSE(wide->HitTest(inside, 1, 0));
    EXPECT_TRUE(wide->HitTest(onEdge, 1, 0));
    EXPECT_FALSE(wide->HitTest(onEdge, 0, 0));
    // The interior test needs both the solid flag and its own argument, but not crossing: the same
    // box now hits with crossing 0 and misses again when interior is 0.
    wide->SetSolid(true);
    EXPECT_TRUE(wide->HitTest(inside, 0, 1));
    EXPECT_FALSE(wide->HitTest(inside, 0, 0));
    EXPECT_FALSE(wide->HitTest(CGeLine{4, 3, 5, 4}, 1, 1));  // above the band
}

// Picks of random lines, thin and wide, solid and not, against shapely's answers for the same shapes: the
// pick box meets the segment or the outline, or lies around the whole line; a solid wide line also counts
// a box whose centre lies in its outline.
TEST_F(LineTest, HitTestAgreesWithShapely) {
    // The fixed seed repeats the same cases on each run with one standard library; the
    // distributions may give other numbers with another.
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> coord(0.0, 10.0);
    std::uniform_real_distribution<double> half(0.05, 3.0);
    std::uniform_int_distribution<int> pick(0, 3);
    // to_chars writes the shortest text that reads back as the same double, so Python works on
    // exactly the same coordinates. The longest such text fits easily in 32 characters.
    const auto num = [](double v) {
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, r.ptr);
    };
    std::string program = "from shapely.geometry import LineString, Polygon, Point, box\nimport math\ncases = [\n";
    std::string ours;
    for (int i = 0; i < 400; ++i) {
        // Each draw is its own initializer, which fixes the order of the random numbers. As
        // arguments of a single call they would be evaluated in an unspecified order.
        const double x1 = coord(rng), y1 = coord(rng), x2 = coord(rng), y2 = coord(rng);
        // About a quarter of the widths at each end are 0, so plain lines, triangles and
        // four-sided outlines all have a chance to come up.
        const double w0 = pick(rng) == 0 ? 0.0 : half(rng);
        const double w1 = pick(rng) == 0 ? 0.0 : half(rng);
        const bool solid = pick(rng) < 2;
        const double cx = coord(rng), cy = coord(rng), h = half(rng) / 2;
        VzDbLine* line = Line(x1, y1, x2, y2);
        line->SetStartWidth(w0);
        line->SetEndWidth(w1);
        line->SetSolid(solid);
        const CGeLine box{cx - h, cy - h, cx + h, cy + h};
        // Each case adds two characters, first for crossing alone and then for crossing with
        // interior. The Python program writes its answers in the same order.
        ours += line->HitTest(box, 1, 0) ? '1' : '0';
        ours += line->HitTest(box, 1, 1) ? '1' : '0';
        program += "(" + num(x1) + "," + num(y1) + "," + num(x2) + "," + num(y2) + "," + num(w0) + "," + num(w1) +
                   "," + (solid ? "True" : "False") + "," + num(cx) + "," + num(cy) + "," + num(h) + "),\n";
    }
    // The script builds the outline in the order GetOutline uses, leaving out the second point at
    // an end of width 0. It tests the segment, the outline's border and containment for the first
    // answer, and adds the centre of the box for the second, on solid lines only.
    program += R"(]
out = ''
for x1, y1, x2, y2, w0, w1, solid, cx, cy, h in cases:
    seg = LineString([(x1, y1), (x2, y2)])
    pick = box(cx - h, cy - h, cx + h, cy + h)
    hit = pick.intersects(seg)
    inside = False
    if w0 > 0 or w1 > 0:
        L = math.hypot(x2 - x1, y2 - y1)
        nx, ny = -(y2 - y1) / L, (x2 - x1) / L
        def side(x, y, w, s):
            return (x + s * nx * w / 2, y + s * ny * w / 2)
        pts = []
        pts += [side(x1, y1, w0, 1)] if w0 > 0 else [(x1, y1)]
        pts += [side(x2, y2, w1, 1), side(x2, y2, w1, -1)] if w1 > 0 else [(x2, y2)]
        pts += [side(x1, y1, w0, -1)] if w0 > 0 else []
        outline = Polygon(pts)
        hit = hit or pick.intersects(outline.exterior) or pick.contains(outline)
        inside = solid and outline.intersects(Point(cx, cy))
    out += ('1' if hit else '0') + ('1' if hit or inside else '0')
print(out)
)";
    // A failed run and a run without output both end as an empty string, and the test then fails
    // instead of passing unchecked.
    const std::string theirs = RunSystemPython(program).value_or("");
    if (theirs.empty())
        GTEST_FAIL() << "the system Python has no shapely";
    // print ends its output with a newline, so only the first 800 characters are compared, two for
    // each of the 400 cases. A shorter answer still fails.
    ASSERT_EQ(theirs.substr(0, ours.size()), ours);
    // The cases are not all alike.
    EXPECT_NE(ours.find('1'), std::string::npos);
    EXPECT_NE(ours.find('0'), std::string::npos);
    EXPECT_NE(ours.find("01"), std::string::npos);
}

// ---- snap ----

VzSnapRequest Request(uint32_t modes, double x, double y, double aperture = 0.5) {
    VzSnapRequest r;
    r.modes = modes;
    r.cursor = CGePoint{x, y};
    r.aperture = aperture;
    return r;
}

TEST_F(LineTest, SnapCandidatesAndPriorities) {
    VzDbLine* line = Line(0, 0, 10, 0);
    struct Case {
        uint32_t modes;
        CGePoint cursor;
        double aperture;
        uint32_t kind;
        CGePoint point;
    };
    // The aperture settles priority and is no limit on distance: (4, 3) is 3 away from the line
    // and still snaps with an aperture of 0.5. In the first case the end is 0.22 away and the
    // nearest point 0.1, yet the end wins. Beyond the ends the nearest point is held to the end
    // itself, so (-3, 1) gives (0, 0).
    const Case cases[] = {
        // The exact end point wins over the nearer nearest point while it is within the aperture.
        {kSnapEnd | kSnapNear, {0.2, 0.1}, 0.5, kSnapEnd, {0, 0}},
        // Outside the aperture the nearest point is simply nearer.
        {kSnapEnd | kSnapNear, {2, 0.1}, 0.5, kSnapNear, {2, 0}},
        {kSnapNear, {4, 3}, 0.5, kSnapNear, {4, 0}},
        {kSnapNear, {-3, 1}, 0.5, kSnapNear, {0, 0}},
        {kSnapNear, {13, 1}, 0.5, kSnapNear, {10, 0}},
        {kSnapEnd, {5, 4}, 0.5, kSnapEnd, {10, 0}},  // equal distances: the end
        {kSnapEnd, {4.9, 4}, 0.5, kSnapEnd, {0, 0}},
        {kSnapEnd | kSnapMid, {5.5, 1}, 0.5, kSnapMid, {5, 0}},
    };
    for (const Case& c : cases) {
        VzSnapRequest r = Request(c.modes, c.cursor.x, c.cursor.y, c.aperture);
        ASSERT_TRUE(line->Snap(r)) << c.cursor.x;
        EXPECT_EQ(r.kind, c.kind) << c.cursor.x;
        ExpectLinePoint(r.point, c.point.x, c.point.y);
        EXPECT_NEAR(r.distance, PointDistance(c.cursor, c.point), 1e-12);
    }
    VzSnapRequest none = Request(kSnapCenter | kSnapQuadrant, 1, 1);
    EXPECT_FALSE(line->Snap(none));
    EXPECT_EQ(none.kind, 0u);
}

TEST_F(LineTest, PerpendicularSnapFromABaseOrDeferred) {
    VzDbLine* line = Line(0, 0, 10, 10);
    // The foot is dropped from the base point and not from the cursor: (10, 0) falls on the
    // diagonal at (5, 5), while the cursor at (20, 0) would lead to (10, 10).
    VzSnapRequest r = Request(kSnapPerp, 20, 0);
    r.hasBase = true;
    r.base = CGePoint{10, 0};
    ASSERT_TRUE(line->Snap(r));
    EXPECT_EQ(r.kind, kSnapPerp);
    ExpectLinePoint(r.point, 5, 5);

    // A base point on the line itself gives no perpendicular.
    VzSnapRequest on = Request(kSnapPerp, 20, 0);
    on.hasBase = true;
    on.base = CGePoint{3, 3};
    EXPECT_FALSE(line->Snap(on));
    EXPECT_EQ(on.kind, 0u);
    EXPECT_EQ(on.deferredEntity, nullptr);

    // Without a base point the perpendicular waits, and the snap reports no point.
    VzSnapRequest later = Request(kSnapPerp, 4, 6);
    // A false return does not mean that nothing was found. The request then holds the kind and the
    // waiting line, with the cursor position as its point.
    EXPECT_FALSE(line->Snap(later));
    EXPECT_EQ(later.kind, kSnapPerp);
    EXPECT_EQ(later.deferredEntity, line);
    ExpectLinePoint(later.point, 4, 6);
    // Any other candidate takes its place.
    VzSnapRequest other = Request(kSnapPerp | kSnapEnd, 9, 9);
    ASSERT_TRUE(line->Snap(other));
    EXPECT_EQ(other.kind, kSnapEnd);
    EXPECT_EQ(other.deferredEntity, nullptr);
}

}  // namespace
