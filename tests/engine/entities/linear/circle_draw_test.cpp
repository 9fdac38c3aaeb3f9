// Drawing, extents, picking, object snap and grips of the circle; picking is checked against shapely's
// exact distances.

#include <charconv>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../../foundation/text_test_python.h"
#include "circle_test_support.h"
#include "database/drawing.h"
#include "database/selection.h"
#include "database/snap_request.h"
#include "foundation/geometry/polyline.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// Each case makes a new circle and draws it into a new buffer, so the count depends only on the
// requested number, the scale and the radius. A positive request wins, but 3 is raised to 8. A
// request of 0, or a scale of 0, falls back to the drawing's resolution, 64 here.
TEST_F(CircleTest, SegmentCountFollowsRequestResolutionOrSizeOnScreen) {
    drawing.units.circleResolution = 64;
    struct Case {
        int32_t requested;
        double scale;  // drawing units per device unit
        double radius;
        uint64_t points;
    };
    // With a request of -1 and a positive scale, the count comes from the radius in device units,
    // radius / scale. The pairs sit on both sides of each step: 25 gives 16 points and 26 gives
    // 32, 60 and 61 part 32 from 64, and 1200 and 1201 part 256 from 512. Radius 13 at scale 0.5
    // is 26 device units and so gets 32, which shows that the scale divides.
    const Case cases[] = {
        {24, 1, 5, 24},      {16, 1, 5, 16},      {3, 1, 5, 8},        // requested counts (8 at least)
        {0, 1, 5, 64},       {-1, 0, 5, 64},                           // the drawing's resolution
        {-1, -1, 0.5, 512},                                           // a negative scale: the finest
        {-1, 1, 10, 8},      {-1, 1, 10.4, 8},    {-1, 1, 25, 16},    {-1, 1, 26, 32},
        {-1, 1, 60, 32},     {-1, 1, 61, 64},     {-1, 1, 180, 64},   {-1, 1, 181, 128},
        {-1, 1, 540, 128},   {-1, 1, 541, 256},   {-1, 1, 1200, 256}, {-1, 1, 1201, 512},
        {-1, 0.5, 13, 32},  // 26 device units
    };
    for (const Case& c : cases) {
        VzDbCircle* circle = Circle(3, -2, c.radius);
        // A start angle off the axes shows that the first point follows the angle. For radius 5 it
        // is (3 + 5 cos 0.3, -2 + 5 sin 0.3), about (7.777, -0.522).
        circle->SetStartAngle(0.3);
        VzDrawBuffer b = Buffer();
        b.segmentCount = c.requested;
        b.scale = c.scale;
        circle->Draw(b);
        // This has to stop the test on failure, since the next lines read the first run's length
        // and flags.
        ASSERT_EQ(b.runCount, 1u) << c.radius;
        EXPECT_EQ(b.runLengths[0], c.points) << c.requested << " " << c.scale << " " << c.radius;
        EXPECT_EQ(b.pointCount, c.points);
        EXPECT_EQ(b.runFlags[0], kRunClosed);
        // Every point lies on the circle, the first at the start angle, and they run counter-clockwise.
        for (uint64_t i = 0; i < b.pointCount; ++i)
            EXPECT_NEAR(std::hypot(b.points[i].x - 3, b.points[i].y + 2), c.radius, 1e-9 * c.radius);
        EXPECT_NEAR(b.points[0].x, 3 + c.radius * std::cos(0.3), 1e-9 * c.radius);
        EXPECT_NEAR(b.points[0].y, -2 + c.radius * std::sin(0.3), 1e-9 * c.radius);
        EXPECT_GT(b.Area(), 0);
        double signedArea = 0;
        for (uint64_t i = 0; i < b.pointCount; ++i) {
            const CGePoint& p = b.points[i];
            // The modulo joins the last point back to the first; the run is closed by its flag and
            // does not repeat the first point.
            const CGePoint& q = b.points[(i + 1) % b.pointCount];
            // Shoelace sum, twice the enclosed area with a sign: positive when the points run
            // counter-clockwise, negative when they run clockwise.
            signedArea += p.x * q.y - q.x * p.y;
        }
        EXPECT_GT(signedArea, 0) << c.radius;
    }
}

// The direction changes the order of the points but not where they start. From the top, (0, 2),
// the second of 16 points lies pi / 8 further clockwise, near (0.77, 1.85), so its x must be
// positive.
TEST_F(CircleTest, ClockwiseCircleRunsTheOtherWay) {
    VzDbCircle* circle = Circle(0, 0, 2);
    circle->SetStartAngle(pi / 2);
    circle->SetClockwise(true);
    VzDrawBuffer b = Buffer();
    b.segmentCount = 16;
    circle->Draw(b);
    ASSERT_EQ(b.pointCount, 16u);
    EXPECT_NEAR(b.points[0].x, 0, 1e-12);
    EXPECT_NEAR(b.points[0].y, 2, 1e-12);
    EXPECT_GT(b.points[1].x, 0);  // from the top towards +x: clockwise
    double signedArea = 0;
    for (uint64_t i = 0; i < 16; ++i) {
        const CGePoint& p = b.points[i];
        const CGePoint& q = b.points[(i + 1) % 16];
        signedArea += p.x * q.y - q.x * p.y;
    }
    EXPECT_LT(signedArea, 0);
}

TEST_F(CircleTest, RunFlagsOfFilledCirclesAndPatternSwitch) {
    struct Case {
        bool filled;
        int16_t weight;
        uint8_t flag;
    };
    // The flag values build on each other: 1 for an outline, 7 once the circle is filled, and 15
    // when a filled circle also has a line weight other than 0, negative ones included. A weight
    // on an unfilled circle leaves the flag at 1, as the second case shows.
    for (const Case& c : {Case{false, 0, 1}, Case{false, 35, 1}, Case{true, 0, 7}, Case{true, -1, 15}, Case{true, 35, 15}}) {
        VzDbCircle* circle = Circle(0, 0, 1);
        circle->SetFilledFlag(c.filled);
        circle->lineWeight = c.weight;
        VzDrawBuffer b = Buffer();
        b.segmentCount = 32;
        circle->Draw(b);
        ASSERT_EQ(b.runCount, 1u);
        EXPECT_EQ(b.runFlags[0], c.flag) << c.filled << " " << c.weight;
    }
    // A pattern longer than a quarter of the circumference (pi / 2 for radius 1) draws the circle solid.
    for (const auto& [length, solid] : {std::pair{1.5, false}, std::pair{1.6, true}, std::pair{0.0, false}}) {
        VzDbCircle* circle = Circle(0, 0, 1);
        VzDrawBuffer b = Buffer();
        b.segmentCount = 8;
        b.patternLength = length;
        circle->Draw(b);
        EXPECT_EQ(b.noPattern, solid) << length;
    }
}

TEST_F(CircleTest, DrawAppendsAfterOtherRunsAndNeverOverfills) {
    VzDbCircle* circle = Circle(0, 0, 1);
    // Room for 40 points: the segment takes 2 and the circle 32, which makes 34. A second circle
    // would need 66, so it has to be refused as a whole and not cut short to the 6 points left.
    VzDrawBuffer b = Buffer(40, 4);
    ASSERT_TRUE(b.AddSegment(CGePoint{0, 0}, CGePoint{1, 1}));
    b.segmentCount = 32;
    circle->Draw(b);
    ASSERT_EQ(b.runCount, 2u);
    EXPECT_EQ(b.runLengths[1], 32u);
    EXPECT_EQ(b.points[2].x, 1);  // the circle's first point follows the segment's
    // No room for another 32 points: nothing is added, nothing written past the capacity.
    const uint64_t count = b.pointCount;
    circle->Draw(b);
    EXPECT_EQ(b.runCount, 2u);
    EXPECT_EQ(b.pointCount, count);
    // A huge requested count is refused the same way.
    VzDrawBuffer big = Buffer(1000, 4);
    // The request is far above the 1000 points the buffer has room for. The circle is left out;
    // the count is not lowered to fit.
    big.segmentCount = 1 << 30;
    circle->Draw(big);
    EXPECT_EQ(big.runCount, 0u);
    // An unallocated buffer takes nothing.
    VzDrawBuffer none;
    circle->Draw(none);
    EXPECT_EQ(none.pointCount, 0u);
}

TEST_F(CircleTest, ExtentsAndChangedMark) {
    VzDbCircle* c = Circle(1, 2, 3);
    // Moving the centre from (1, 2) to (2, 2) with radius 3 makes the extents -1 to 5 on both
    // axes. The setter only marks the circle as changed; Update brings the extents up to date and
    // clears the mark. Their size is the diagonal of the 6 by 6 box.
    c->SetCenterX(2);
    EXPECT_TRUE(c->IsChanged());
    c->Update();
    EXPECT_FALSE(c->IsChanged());
    EXPECT_EQ(c->extents.x1, -1);
    EXPECT_EQ(c->extents.y1, -1);
    EXPECT_EQ(c->extents.x2, 5);
    EXPECT_EQ(c->extents.y2, 5);
    EXPECT_DOUBLE_EQ(c->extentsSize, std::hypot(6, 6));
}

// Crossing picks with boxes that are clearly in, out or across the circle, against shapely's exact
// distances: the circle meets a box when the box's nearest point is no farther than r from the centre and
// its farthest corner no nearer.
TEST_F(CircleTest, CrossingPickAgreesWithShapely) {
    // Without Python the test fails instead of being skipped, so a run cannot pass with the
    // comparison left out.
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "no system Python";
    // The fixed seed repeats the same boxes on each run with the same standard library, so a
    // mismatch can be reproduced.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coord(-6, 6);
    std::uniform_real_distribution<double> size(0.05, 5);
    // The same centre and radius are written as literals in the Python script below. Change both
    // together, or the two sides compare different circles.
    const double cx = 0.5, cy = -0.25, r = 3;
    struct Box {
        CGeLine box;
        bool inside, crossing;
    };
    std::vector<Box> boxes;
    std::string script =
        "from shapely.geometry import box, Point\n"
        "c = Point(0.5, -0.25)\n"
        "r = 3.0\n"
        "rows = [\n";
    // to_chars without a format writes the shortest text that reads back as the same double, so
    // Python works on exactly the boxes that HitTest gets. Rounded text could move a box across
    // the outline.
    const auto text = [](double v) {
        char buffer[64];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
        return std::string(buffer, end);
    };
    for (int i = 0; i < 300; ++i) {
        const double x = coord(random), y = coord(random);
        // The sizes are at least 0.05, so x1 < x2 and y1 < y2 hold for each box. Braces evaluate
        // their items from left to right, which keeps the order of the random draws fixed.
        const CGeLine b{x, y, x + size(random), y + size(random)};
        boxes.push_back(Box{b, false, false});
        script += "(" + text(b.x1) + "," + text(b.y1) + "," + text(b.x2) + "," + text(b.y2) + "),\n";
    }
    // The distance from box to centre is 0 when the centre lies in the box. A box wholly within
    // the circle has its far corner nearer than r and does not meet it; a box around the circle
    // has near 0 and far above r, so it counts as meeting too. Rows with either distance within
    // 0.001 of r are marked unclear, as rounding could decide them.
    script +=
        "]\n"
        "for (x1, y1, x2, y2) in rows:\n"
        "    b = box(x1, y1, x2, y2)\n"
        "    near = b.distance(c)\n"
        "    far = max(c.distance(Point(p)) for p in b.exterior.coords)\n"
        "    inside = x1 <= 0.5 - r and x2 >= 0.5 + r and y1 <= -0.25 - r and y2 >= -0.25 + r\n"
        "    meets = near <= r <= far\n"
        "    clear = abs(near - r) > 1e-3 and abs(far - r) > 1e-3\n"
        "    print(int(inside), int(meets), int(clear))\n";
    const auto out = RunSystemPython(script);
    ASSERT_TRUE(out.has_value());
    std::istringstream lines(*out);
    VzDbCircle* circle = Circle(cx, cy, r);
    int checked = 0, met = 0;
    for (const Box& b : boxes) {
        int inside = 0, meets = 0, clear = 0;
        // The script prints one row for each box in the order they were added, so rows and boxes
        // are paired by position. A missing or broken row stops the test here.
        ASSERT_TRUE(lines >> inside >> meets >> clear);
        if (!clear)
            continue;
        ++checked;
        met += meets;
        EXPECT_EQ(circle->HitTest(b.box, 1, 0), inside || meets)
            << b.box.x1 << " " << b.box.y1 << " " << b.box.x2 << " " << b.box.y2;
        // Without the crossing flag only a box around the whole circle picks it.
        EXPECT_EQ(circle->HitTest(b.box, 0, 0), inside != 0);
    }
    // These floors keep the test from passing on too little: most boxes must be clear enough to
    // compare, and a fair number must really meet the circle.
    EXPECT_GT(checked, 250);
    EXPECT_GT(met, 30);
}

TEST_F(CircleTest, ClickInsidePicksAsTheSelectionSettingsSay) {
    VzDbCircle* circle = Circle(0, 0, 5);
    const CGeLine nearCentre{0.9, 0.9, 1.1, 1.1};
    const CGeLine onOutline{4.9, -0.1, 5.1, 0.1};
    // The corner (4, 4) is about 5.66 from the centre, beyond radius 5 but within the extents of 5
    // on each side. A pick decided by the extents alone would wrongly take it.
    const CGeLine outside{4.0, 4.0, 4.2, 4.2};  // inside the extents, outside the circle
    struct Case {
        bool pickInPolygon, onlyFilled, filled;
        bool picked;
    };
    // pickInPolygon is the main switch: when it is off, a click inside picks nothing, even on a
    // filled circle with the filled option on. When it is on, pickInFilledPolygon narrows it to
    // filled circles.
    const Case cases[] = {
        {false, false, false, false}, {true, false, false, true}, {true, true, false, false},
        {true, true, true, true},     {false, true, true, false},
    };
    for (const Case& c : cases) {
        EngineSelSettings().pickInPolygon = c.pickInPolygon;
        EngineSelSettings().pickInFilledPolygon = c.onlyFilled;
        circle->SetFilledFlag(c.filled);
        EXPECT_EQ(circle->HitTest(nearCentre, 1, 1), c.picked) << c.pickInPolygon << c.onlyFilled << c.filled;
        // With 0 as the last argument the settings do not apply: a small box inside the circle
        // does not reach the outline, so it picks nothing in any of the cases.
        EXPECT_FALSE(circle->HitTest(nearCentre, 1, 0));
        EXPECT_FALSE(circle->HitTest(outside, 1, 1));
        // A click on the outline picks in every case.
        EXPECT_TRUE(circle->HitTest(onOutline, 1, 1));
    }
}

// Sets only the modes and the cursor. Tests that need a base point set hasBase and base
// themselves; the test without a base point relies on the default being unset.
VzSnapRequest Request(uint32_t modes, double x, double y) {
    VzSnapRequest r;
    r.modes = modes;
    r.cursor = CGePoint{x, y};
    return r;
}

TEST_F(CircleTest, SnapPicksTheNearestCandidate) {
    VzDbCircle* circle = Circle(10, 20, 5);
    struct Case {
        const char* name;
        uint32_t modes;
        CGePoint cursor;
        uint32_t kind;
        CGePoint point;
    };
    const double s = 5 / std::sqrt(2.0);
    // The smallest distance to the cursor wins among the modes asked for. From (14.8, 20.3) the
    // quadrant (15, 20) is 0.36 away and the centre 4.81; from (11, 21) the centre is 1.41 away
    // and the nearest quadrant 4.12. At the centre no direction is nearest, and the point at angle
    // 0 is taken. On a tie the quadrant goes before the nearest point.
    const Case cases[] = {
        {"quadrant over centre", kSnapCenter | kSnapQuadrant, {14.8, 20.3}, kSnapQuadrant, {15, 20}},
        {"centre over quadrant", kSnapCenter | kSnapQuadrant, {11, 21}, kSnapCenter, {10, 20}},
        {"lower quadrant", kSnapQuadrant, {10.5, 10}, kSnapQuadrant, {10, 15}},
        {"nearest", kSnapNear, {20, 30}, kSnapNear, {10 + s, 20 + s}},
        {"nearest from inside", kSnapNear, {9, 20}, kSnapNear, {5, 20}},
        {"nearest at the centre", kSnapNear, {10, 20}, kSnapNear, {15, 20}},
        {"quadrant over nearest on a tie", kSnapNear | kSnapQuadrant, {15, 20}, kSnapQuadrant, {15, 20}},
    };
    for (const Case& c : cases) {
        VzSnapRequest r = Request(c.modes, c.cursor.x, c.cursor.y);
        ASSERT_TRUE(circle->Snap(r)) << c.name;
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_NEAR(r.point.x, c.point.x, 1e-12) << c.name;
        EXPECT_NEAR(r.point.y, c.point.y, 1e-12) << c.name;
        EXPECT_DOUBLE_EQ(r.distance, PointDistance(c.cursor, r.point)) << c.name;
    }
    // A circle has no end or middle points, so nothing is found even though the cursor lies right
    // on a quadrant, and the kind stays 0.
    VzSnapRequest none = Request(kSnapEnd | kSnapMid, 15, 20);
    EXPECT_FALSE(circle->Snap(none));
    EXPECT_EQ(none.kind, 0u);
}

TEST_F(CircleTest, PerpendicularAndTangentFromTheBasePoint) {
    VzDbCircle* circle = Circle(0, 0, 3);
    // Perpendicular from (10, 0): the two points on the line through the centre.
    VzSnapRequest perp = Request(kSnapPerp, -2, 0.5);
    perp.hasBase = true;
    perp.base = CGePoint{10, 0};
    ASSERT_TRUE(circle->Snap(perp));
    EXPECT_EQ(perp.kind, kSnapPerp);
    EXPECT_NEAR(perp.point.x, -3, 1e-12);
    EXPECT_NEAR(perp.point.y, 0, 1e-12);
    // A base point at the centre still offers the far point.
    perp.base = CGePoint{0, 0};
    // The cursor is next to (3, 0), yet (-3, 0) is the answer. The request is reused with the
    // first result still in it, and the new point is farther away, 6.08 against 1.12, so Snap must
    // not measure against the old distance.
    perp.cursor = CGePoint{3, 1};
    ASSERT_TRUE(circle->Snap(perp));
    EXPECT_NEAR(perp.point.x, -3, 1e-12);

    // Tangents from (5, 0): t = 4, the tangent points at distance 4 from q and 3 from the centre, the
    // radius there square to the tangent.
    for (const double cursorY : {2.5, -2.5}) {
        // The tangent points have x = 9 / 5 = 1.8 and y = 3 * 4 / 5 = 2.4 above or below the axis;
        // the side the cursor is on chooses between them.
        VzSnapRequest tan = Request(kSnapTangent, 1.8, cursorY);
        tan.hasBase = true;
        tan.base = CGePoint{5, 0};
        ASSERT_TRUE(circle->Snap(tan));
        EXPECT_EQ(tan.kind, kSnapTangent);
        const CGePoint t = tan.point;
        EXPECT_NEAR(std::hypot(t.x, t.y), 3, 1e-12);
        EXPECT_NEAR(std::hypot(t.x - 5, t.y), 4, 1e-12);
        EXPECT_NEAR(t.x * (t.x - 5) + t.y * t.y, 0, 1e-12);
        EXPECT_NEAR(t.x, 1.8, 1e-12);
        EXPECT_NEAR(t.y, cursorY > 0 ? 2.4 : -2.4, 1e-12);
    }
    // From inside there is no tangent.
    VzSnapRequest inside = Request(kSnapTangent, 1, 1);
    inside.hasBase = true;
    // The base is 1 from the centre, less than radius 3, so the squared tangent length 1 - 9 is
    // negative and has no root.
    inside.base = CGePoint{1, 0};
    EXPECT_FALSE(circle->Snap(inside));
}

TEST_F(CircleTest, PerpendicularOrTangentWithoutBasePointWaits) {
    VzDbCircle* circle = Circle(0, 0, 3);
    for (const uint32_t mode : {kSnapPerp, kSnapTangent}) {
        VzSnapRequest r = Request(mode, 4, 1);
        // Snap answers false here but still fills the request: the mode as kind, the circle as
        // deferredEntity and the cursor as point. A caller has to look at deferredEntity to tell a
        // waiting snap from no snap at all.
        EXPECT_FALSE(circle->Snap(r));
        EXPECT_EQ(r.kind, mode);
        EXPECT_EQ(r.deferredEntity, circle);
        EXPECT_EQ(r.point.x, 4);
        EXPECT_EQ(r.point.y, 1);
    }
    // A point candidate wins over the waiting snap.
    VzSnapRequest r = Request(kSnapPerp | kSnapCenter, 4, 1);
    ASSERT_TRUE(circle->Snap(r));
    EXPECT_EQ(r.kind, kSnapCenter);
    EXPECT_EQ(r.deferredEntity, nullptr);
}

TEST_F(CircleTest, GripsAndTheirMoves) {
    VzDbCircle* circle = Circle(1, 2, 3);
    // The grip order is part of the contract, since MoveGrip takes the same index: centre, then
    // the quadrants at +x, -x, +y and -y.
    const CGePoint expected[5] = {{1, 2}, {4, 2}, {-2, 2}, {1, 5}, {1, -1}};
    for (int i = 0; i < 5; ++i) {
        VzGrip g;
        ASSERT_TRUE(circle->GetGrip(i, g));
        EXPECT_EQ(g.entity, circle);
        EXPECT_EQ(g.index, i);
        EXPECT_EQ(g.kind, 0);
        EXPECT_EQ(g.point.x, expected[i].x);
        EXPECT_EQ(g.point.y, expected[i].y);
        EXPECT_EQ(g.basePoint.x, expected[i].x);
        EXPECT_EQ(g.basePoint.y, expected[i].y);
    }
    VzGrip g;
    EXPECT_FALSE(circle->GetGrip(5, g));
    EXPECT_FALSE(circle->GetGrip(-1, g));

    EXPECT_TRUE(circle->MoveGrip(0, CGePoint{5, 5}));
    EXPECT_EQ(CircleState::Of(*circle), (CircleState{5, 5, 3, 0, false}));
    // A quadrant grip sets the radius to the distance from the centre to the new point and leaves
    // the centre alone: from (5, 5) to (8, 9) is 5. The point need not lie on the grip's own axis.
    EXPECT_TRUE(circle->MoveGrip(3, CGePoint{8, 9}));
    EXPECT_EQ(circle->Radius(), 5);
    // A grip onto the centre asks for radius 0: refused, the grip still counts as moved.
    EXPECT_TRUE(circle->MoveGrip(1, CGePoint{5, 5}));
    EXPECT_EQ(circle->Radius(), 5);
    EXPECT_FALSE(circle->MoveGrip(5, CGePoint{0, 0}));
}

}  // namespace
}  // namespace undo_test
