// Drawing, picking, object snap and grips of the ellipse; crossing picks are checked against shapely.

#include <charconv>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../../foundation/text_test_python.h"
#include "database/drawing.h"
#include "database/entity_outline.h"
#include "database/selection.h"
#include "database/snap_request.h"
#include "ellipse_test_support.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// How far the point lies off the ellipse (x/r1)^2 + (y/r2)^2 = 1 of the given centre and rotation, as the
// difference of that sum from 1.
double OffTheEllipse(const CGePoint& p, double cx, double cy, double r1, double r2, double rotation) {
    const double dx = p.x - cx, dy = p.y - cy;
    const double u = dx * std::cos(rotation) + dy * std::sin(rotation);
    const double v = -dx * std::sin(rotation) + dy * std::cos(rotation);
    return u * u / (r1 * r1) + v * v / (r2 * r2) - 1.0;
}

TEST_F(EllipseTest, SegmentCountFollowsRequestResolutionOrTheLargerRadiusOnScreen) {
    drawing.units.circleResolution = 32;
    struct Case {
        int32_t requested;
        double scale;
        double r1, r2;
        uint64_t points;  // a whole ellipse repeats its first point at the end
    };
    const Case cases[] = {
        {16, 1, 5, 2, 17},     {100, 1, 5, 2, 65},    // table counts, other counts drawn as 64
        {0, 1, 5, 2, 33},      {-1, 0, 5, 2, 33},     // the drawing's resolution
        {-1, -1, 5, 2, 513},                          // a negative scale: the finest
        {-1, 1, 20, 2, 17},    {-1, 1, 2, 21, 33},    // the larger radius counts
        {-1, 1, 60, 2, 33},    {-1, 1, 61, 2, 65},    {-1, 1, 180, 2, 65}, {-1, 1, 181, 2, 129},
        {-1, 1, 540, 2, 129},  {-1, 1, 541, 2, 257},  {-1, 1, 1200, 2, 257}, {-1, 1, 1201, 2, 513},
    };
    for (const Case& c : cases) {
        VzDbEllipse* e = Ellipse(3, -2, c.r1, c.r2, 0.4);
        VzDrawBuffer b = Buffer();
        b.segmentCount = c.requested;
        b.scale = c.scale;
        e->Draw(b);
        ASSERT_EQ(b.runCount, 1u);
        EXPECT_EQ(b.runLengths[0], c.points) << c.requested << " " << c.scale << " " << c.r1 << " " << c.r2;
        EXPECT_EQ(b.runFlags[0], kRunClosed);
        for (uint64_t i = 0; i < b.pointCount; ++i)
            EXPECT_NEAR(OffTheEllipse(b.points[i], 3, -2, c.r1, c.r2, 0.4), 0, 1e-9);
    }
}

TEST_F(EllipseTest, RunKindsOfArcsSectorsAndFilledEllipses) {
    struct Case {
        const char* name;
        double sweep;
        bool sector, filled;
        int16_t lineWeight;
        uint8_t run;
    };
    const Case cases[] = {
        {"arc", 1.5, false, false, -1, 0},       {"filled arc", 1.5, false, true, 0, 0},
        {"whole", 0, false, false, -1, 1},       {"sector", -1.5, true, false, -1, 1},
        {"filled whole", 0, false, true, 0, 7},  {"filled sector, weight", 1.5, true, true, 25, 15},
    };
    for (const Case& c : cases) {
        VzDbEllipse* e = Ellipse(1, 1, 4, 2, 0.7, 0.5, c.sweep);
        e->SetSector(c.sector);
        e->SetFilledFlag(c.filled);
        e->lineWeight = c.lineWeight;
        ExportState().fillRotation = 0;
        VzDrawBuffer b = Buffer();
        b.segmentCount = 64;
        e->Draw(b);
        ASSERT_EQ(b.runCount, 1u) << c.name;
        EXPECT_EQ(b.runFlags[0], c.run) << c.name;
        EXPECT_DOUBLE_EQ(ExportState().fillRotation, 0.7) << c.name;
        if (c.sweep == 0)
            continue;
        // An arc runs from its start point to its end point, a sector then back to the centre.
        const CGePoint first = b.points[0];
        const CGePoint last = b.points[b.pointCount - (c.sector ? 2 : 1)];
        EXPECT_NEAR(PointDistance(first, e->StartPoint()), 0, 1e-9) << c.name;
        EXPECT_NEAR(PointDistance(last, e->EndPoint()), 0, 1e-9) << c.name;
        if (c.sector)
            EXPECT_EQ(PointDistance(b.points[b.pointCount - 1], e->Centre()), 0) << c.name;
    }
}

TEST_F(EllipseTest, AShortPatternIsKeptALongOneDropped) {
    VzDbEllipse* e = Ellipse(0, 0, 4, 2);
    const double quarter = e->GetLength() / 4;
    for (const double pattern : {quarter * 0.9, quarter * 1.1}) {
        VzDrawBuffer b = Buffer();
        b.segmentCount = 64;
        b.patternLength = pattern;
        e->Draw(b);
        EXPECT_EQ(b.noPattern, pattern > quarter);
    }
}

// Random boxes against an elliptic sector; shapely decides on its exact outline (finely sampled) and the
// boxes within 0.03 of an answer's edge are left out, the engine tracing the outline with 64 pieces.
TEST_F(EllipseTest, CrossingPicksAgreeWithShapely) {
    std::mt19937 random(23);
    std::uniform_real_distribution<double> coord(-7, 7);
    std::uniform_real_distribution<double> size(0.05, 4);
    VzDbEllipse* e = Ellipse(0.5, -0.25, 5, 2, 0.6, 2.5, 4);
    e->SetSector(true);
    const auto text = [](double v) {
        char buffer[64];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
        return std::string(buffer, end);
    };
    std::vector<CGeLine> boxes;
    std::string script =
        "import math\n"
        "from shapely.geometry import box, LineString\n"
        "cx, cy, a, b, rot, start, sweep = 0.5, -0.25, 5.0, 2.0, 0.6, 2.5, 4.0\n"
        "pts = []\n"
        "for k in range(4001):\n"
        "    t = start + sweep * k / 4000\n"
        "    r = a * b / math.hypot(b * math.cos(t), a * math.sin(t))\n"
        "    pts.append((cx + r * math.cos(t + rot), cy + r * math.sin(t + rot)))\n"
        "pts.append((cx, cy))\n"
        "pts.append(pts[0])\n"
        "curve = LineString(pts)\n"
        "rows = [\n";
    for (int i = 0; i < 400; ++i) {
        const double x = coord(random), y = coord(random);
        const CGeLine b{x, y, x + size(random), y + size(random)};
        boxes.push_back(b);
        script += "(" + text(b.x1) + "," + text(b.y1) + "," + text(b.x2) + "," + text(b.y2) + "),\n";
    }
    script +=
        "]\n"
        "for (x1, y1, x2, y2) in rows:\n"
        "    bx = box(x1, y1, x2, y2)\n"
        "    inside = bx.contains(curve)\n"
        "    meets = bx.intersects(curve)\n"
        "    d = bx.distance(curve)\n"
        "    shrunk = box(x1 + 0.03, y1 + 0.03, x2 - 0.03, y2 - 0.03) if x2 - x1 > 0.06 and y2 - y1 > 0.06 else None\n"
        "    deep = shrunk is not None and shrunk.intersects(curve)\n"
        "    clear = (not meets and d > 0.03) or deep\n"
        "    print(int(inside), int(meets), int(clear))\n";
    const auto out = RunSystemPython(script);
    ASSERT_TRUE(out.has_value());
    std::istringstream lines(*out);
    int checked = 0, met = 0;
    for (const CGeLine& b : boxes) {
        int inside = 0, meets = 0, clear = 0;
        ASSERT_TRUE(lines >> inside >> meets >> clear);
        if (!clear)
            continue;
        ++checked;
        met += meets;
        EXPECT_EQ(e->HitTest(b, 1, 0), meets != 0) << b.x1 << " " << b.y1 << " " << b.x2 << " " << b.y2;
        if (inside)
            EXPECT_TRUE(e->HitTest(b, 0, 0));
    }
    EXPECT_GT(checked, 300);
    EXPECT_GT(met, 40);
}

TEST_F(EllipseTest, ClickInsidePicksOnlyAWholeEllipseAsTheSettingsSay) {
    VzDbEllipse* whole = Ellipse(0, 0, 6, 3);
    VzDbEllipse* arc = Ellipse(20, 0, 6, 3, 0, 0.5, 6);
    arc->SetSector(true);
    const CGeLine nearCentre{0.9, 0.9, 1.1, 1.1};
    const CGeLine corner{5.0, 2.5, 5.2, 2.7};  // inside the extents, outside the ellipse
    struct Case {
        bool pickInPolygon, onlyFilled, filled;
        bool picked;
    };
    const Case cases[] = {
        {false, false, false, false}, {true, false, false, true}, {true, true, false, false},
        {true, true, true, true},     {false, true, true, false},
    };
    for (const Case& c : cases) {
        EngineSelSettings().pickInPolygon = c.pickInPolygon;
        EngineSelSettings().pickInFilledPolygon = c.onlyFilled;
        whole->SetFilledFlag(c.filled);
        arc->SetFilledFlag(c.filled);
        EXPECT_EQ(whole->HitTest(nearCentre, 1, 1), c.picked) << c.pickInPolygon << c.onlyFilled << c.filled;
        EXPECT_FALSE(whole->HitTest(nearCentre, 1, 0));
        EXPECT_FALSE(whole->HitTest(corner, 1, 1));
        // An elliptic arc, even a filled sector, is never picked by its inside.
        EXPECT_FALSE(arc->HitTest(CGeLine{20.9, 0.9, 21.1, 1.1}, 1, 1));
    }
}

VzSnapRequest EllipseSnap(uint32_t modes, double x, double y) {
    VzSnapRequest r;
    r.modes = modes;
    r.cursor = CGePoint{x, y};
    r.aperture = 0.5;
    return r;
}

TEST_F(EllipseTest, SnapPicksTheNearestCandidate) {
    // Centre (10, 20), r1 4 along x, r2 2; the arc runs counter-clockwise from 0 to 3pi/2 (without the
    // lower end of the second axis at (10, 18) on its boundary... it ends exactly there).
    VzDbEllipse* whole = Ellipse(10, 20, 4, 2);
    VzDbEllipse* arc = Ellipse(10, 20, 4, 2, 0, 0, pi);
    struct Case {
        const char* name;
        VzDbEllipse* e;
        uint32_t modes;
        CGePoint cursor;
        bool found;
        uint32_t kind;
        CGePoint point;
    };
    const Case cases[] = {
        {"no end points on a whole ellipse", whole, kSnapEnd, {14, 20}, false, 0, {}},
        {"start point", arc, kSnapEnd, {13, 21}, true, kSnapEnd, {14, 20}},
        {"end point", arc, kSnapEnd, {7, 19}, true, kSnapEnd, {6, 20}},
        {"centre", whole, kSnapCenter | kSnapQuadrant, {10.5, 20.5}, true, kSnapCenter, {10, 20}},
        {"quadrant across", whole, kSnapCenter | kSnapQuadrant, {10.2, 21.9}, true, kSnapQuadrant, {10, 22}},
        {"lower quadrant", whole, kSnapQuadrant, {10, 17}, true, kSnapQuadrant, {10, 18}},
        // The arc's lower half has no quadrant points: the nearest one in the sweep wins.
        {"quadrant outside the sweep", arc, kSnapQuadrant, {10.5, 17}, true, kSnapQuadrant, {14, 20}},
        {"nearest along the second axis", whole, kSnapNear, {10, 25}, true, kSnapNear, {10, 22}},
        {"nearest off the sweep, near the centre", arc, kSnapNear, {10.1, 19.8}, true, kSnapNear, {10, 20}},
        {"nearest off the sweep, far from all", arc, kSnapNear, {10, 17}, false, 0, {}},
        {"perpendicular waits for its base", whole, kSnapPerp, {14, 20}, false, 0, {}},
    };
    for (const Case& c : cases) {
        VzSnapRequest r = EllipseSnap(c.modes, c.cursor.x, c.cursor.y);
        EXPECT_EQ(c.e->Snap(r), c.found) << c.name;
        if (!c.found)
            continue;
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_NEAR(r.point.x, c.point.x, 1e-9) << c.name;
        EXPECT_NEAR(r.point.y, c.point.y, 1e-9) << c.name;
        EXPECT_NEAR(r.distance, PointDistance(r.point, c.cursor), 1e-12) << c.name;
    }

    // Nearest in any direction within the sweep lies on the ellipse, on the ray from the centre.
    VzDbEllipse* turned = Ellipse(-3, 4, 5, 1.5, 1.1);
    for (int k = 0; k < 24; ++k) {
        const double a = 2 * pi * k / 24 + 0.01;
        VzSnapRequest r = EllipseSnap(kSnapNear, -3 + 7 * std::cos(a), 4 + 7 * std::sin(a));
        ASSERT_TRUE(turned->Snap(r)) << k;
        EXPECT_NEAR(OffTheEllipse(r.point, -3, 4, 5, 1.5, 1.1), 0, 1e-9) << k;
        EXPECT_NEAR(std::atan2(r.point.y - 4, r.point.x + 3), std::atan2(std::sin(a), std::cos(a)), 1e-9) << k;
    }
}

TEST_F(EllipseTest, PerpendicularSnapDropsTheNormalFromTheBase) {
    VzDbEllipse* e = Ellipse(0, 0, 6, 3, 0.3);
    // Bases outside and inside; the foot found is where the normal of the ellipse passes through the base.
    for (const CGePoint base : {CGePoint{9, 5}, CGePoint{-8, 1}, CGePoint{1, 0.5}}) {
        // The cursor near the ellipse on the side of the base.
        const double a = std::atan2(base.y, base.x);
        VzSnapRequest r = EllipseSnap(kSnapPerp, 5 * std::cos(a), 5 * std::sin(a));
        r.hasBase = true;
        r.base = base;
        r.aperture = 0.1;  // feet may lie half of it beyond a piece of the 256-piece outline
        ASSERT_TRUE(e->Snap(r)) << base.x;
        EXPECT_EQ(r.kind, kSnapPerp);
        EXPECT_NEAR(OffTheEllipse(r.point, 0, 0, 6, 3, 0.3), 0, 2e-3) << base.x;
        // The gradient of the ellipse at the foot is parallel to the base's direction from it, as nearly as a
        // piece of the outline turns (up to about 0.1 where this ellipse bends most).
        const double c = std::cos(0.3), s = std::sin(0.3);
        const double u = r.point.x * c + r.point.y * s, v = -r.point.x * s + r.point.y * c;
        const double gu = u / 36, gv = v / 9;
        const CGePoint normal{gu * c - gv * s, gu * s + gv * c};
        const CGePoint towards{base.x - r.point.x, base.y - r.point.y};
        const double cross = normal.x * towards.y - normal.y * towards.x;
        EXPECT_NEAR(cross / (std::hypot(normal.x, normal.y) * std::hypot(towards.x, towards.y)), 0, 0.06)
            << base.x;
    }
}

TEST_F(EllipseTest, GripsAndWhereTheyLie) {
    VzDbEllipse* e = Ellipse(1, 2, 4, 2, pi / 2, 0.5, 1);
    const double end = 1.5;
    struct Expect {
        CGePoint point, base;
        uint8_t kind;
        double angle;
    };
    const CGePoint c{1, 2};
    const Expect expected[] = {
        {c, c, 0, 0},
        {c, c, 1, pi / 2},
        {{1, 6}, {1, 6}, 0, 0},
        {{1, -2}, {1, -2}, 0, 0},
        {{-1, 2}, {-1, 2}, 0, 0},
        {{3, 2}, {3, 2}, 0, 0},
        {e->StartPoint(), c, 2, 0.5 + pi / 2},
        {e->EndPoint(), c, 3, end + pi / 2},
    };
    for (int i = 0; i < 8; ++i) {
        VzGrip g;
        ASSERT_TRUE(e->GetGrip(i, g)) << i;
        EXPECT_EQ(g.entity, e);
        EXPECT_EQ(g.index, i);
        EXPECT_NEAR(g.point.x, expected[i].point.x, 1e-12) << i;
        EXPECT_NEAR(g.point.y, expected[i].point.y, 1e-12) << i;
        EXPECT_NEAR(g.basePoint.x, expected[i].base.x, 1e-12) << i;
        EXPECT_NEAR(g.basePoint.y, expected[i].base.y, 1e-12) << i;
        EXPECT_EQ(g.kind, expected[i].kind) << i;
        EXPECT_NEAR(g.angle, expected[i].angle, 1e-12) << i;
    }
    VzGrip g;
    EXPECT_FALSE(e->GetGrip(8, g));
    EXPECT_FALSE(e->GetGrip(-1, g));
    EXPECT_FALSE(e->MoveGrip(8, CGePoint{0, 0}));
}

TEST_F(EllipseTest, EndGripsTurnAWholeEllipseIntoAnArcAndKeepTheOtherEnd) {
    struct Case {
        const char* name;
        double start, sweep;  // the ellipse before (sweep 0: whole)
        int grip;
        CGePoint to;
        double newStart, newSweep;
    };
    const Case cases[] = {
        {"end grip of a whole ellipse", 0, 0, 7, {0, 5}, 0, pi / 2},
        {"start grip of a whole ellipse", 0, 0, 6, {0, 5}, pi / 2, 3 * pi / 2},
        {"end grip of an arc", 0.5, 1, 7, {-3, 0}, 0.5, pi - 0.5},
        {"start grip of an arc", 0.5, 1, 6, {0, -3}, 3 * pi / 2, 1.5 + pi / 2},
        {"end grip of a clockwise arc", 0.5, -1, 7, {0, -3}, 0.5, -(0.5 + pi / 2)},
        {"start grip of a clockwise arc", 0.5, -1, 6, {0, 3}, pi / 2, -(pi / 2 + 2 * pi - 5.783185307179586)},
    };
    for (const Case& c : cases) {
        VzDbEllipse* e = Ellipse(0, 0, 4, 2, 0, c.start, c.sweep);
        const CGePoint keptStart = e->StartPoint(), keptEnd = e->EndPoint();
        ASSERT_TRUE(e->MoveGrip(c.grip, c.to)) << c.name;
        EXPECT_NEAR(e->startAngle, c.newStart, 1e-12) << c.name;
        EXPECT_NEAR(e->sweep, c.newSweep, 1e-12) << c.name;
        EXPECT_FALSE(e->flags & kEntClosed) << c.name;
        // The other end stays; the moved one lies on the ray towards the point.
        if (c.grip == 7)
            EXPECT_NEAR(PointDistance(e->StartPoint(), keptStart), 0, 1e-12) << c.name;
        else
            EXPECT_NEAR(PointDistance(e->EndPoint(), keptEnd), 0, 1e-12) << c.name;
        const CGePoint moved = c.grip == 7 ? e->EndPoint() : e->StartPoint();
        EXPECT_NEAR(std::atan2(moved.y, moved.x), std::atan2(c.to.y, c.to.x), 1e-12) << c.name;
    }
}

TEST_F(EllipseTest, OtherGripsMoveCentreRotationAndRadii) {
    VzDbEllipse* e = Ellipse(0, 0, 4, 2);
    EXPECT_TRUE(e->MoveGrip(1, CGePoint{-1, -1}));
    EXPECT_NEAR(e->rotation, 5 * pi / 4, 1e-12);
    EXPECT_TRUE(e->MoveGrip(2, CGePoint{3, 4}));
    EXPECT_EQ(e->r1, 5);
    EXPECT_TRUE(e->MoveGrip(5, CGePoint{0, -1}));
    EXPECT_EQ(e->r2, 1);
    EXPECT_TRUE(e->MoveGrip(4, CGePoint{0, 0}));  // a radius of 0 is refused, the grip still answers
    EXPECT_EQ(e->r2, 1);
    EXPECT_TRUE(e->MoveGrip(0, CGePoint{7, 8}));
    EXPECT_EQ(e->cx, 7);
    EXPECT_EQ(e->cy, 8);
}

}  // namespace
}  // namespace undo_test
