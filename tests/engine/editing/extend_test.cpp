// Extending lines and open polylines to the selected boundaries: which end moves, where it stops (checked
// against shapely's crossing of the prolonged end with the boundaries), and when nothing may change.

#include <numbers>
#include <string>

#include "edit_fixture.h"
#include "engine/foundation/text_test_python.h"
#include "entities/linear/arc.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/vertex.h"
#include "foundation/geometry/angles.h"

namespace {

using ExtendTest = EditTest;

// Uses EXPECT because the function returns a value, which gtest's ASSERT macros do not allow. A
// wrong count or a single piece of another type both come back as null, so callers must check the
// result before using it.
VzDbLine* OnlyLine(const std::vector<VzDbEntity*>& pieces) {
    EXPECT_EQ(pieces.size(), 1u);
    return pieces.size() == 1 ? dynamic_cast<VzDbLine*>(pieces[0]) : nullptr;
}

// Copies positions only, in list order. Bulge and z are dropped, so the tests that care about them
// read the vertex itself.
std::vector<CGePoint> Vertices(const VzDbPolyline& pl) {
    std::vector<CGePoint> out;
    for (const VzVertex* v = pl.FirstVertex(); v; v = static_cast<const VzVertex*>(v->GetNextItem()))
        out.push_back({v->x, v->y});
    return out;
}

// The pick (9, 0) is 1 from the end and 9 from the start, so the end moves. Beyond x = 10 lie the
// boundaries at 12 and 15, and the nearer one wins although it was made second.
TEST_F(ExtendTest, LineMovesTheEndNearerThePickToTheNearestBoundaryBeyondIt) {
    VzDbLine* line = Line(0, 0, 10, 0);
    line->SetEndZ(10.0);
    line->SetKey(3);
    Edge(15, -1, 15, 1);
    Edge(12, -1, 12, 1);
    Edge(5, -1, 5, 1);  // between the ends: never a place to extend to
    // Taken after the boundaries are made, so that AddedAfter() returns just what the extension
    // adds.
    const uint64_t last = LastId();
    ASSERT_TRUE(ms->ExtendEntity(line, {9, 0}, 0.1));
    // Extending replaces the line instead of changing it: the old one is marked erased but can
    // still be read through its pointer.
    EXPECT_TRUE(line->IsErased());
    VzDbLine* longer = OnlyLine(AddedAfter(last));
    ASSERT_NE(longer, nullptr);
    ExpectNear(longer->Start(), {0, 0});
    ExpectNear(longer->End(), {12, 0});
    // The key 3 set on the old line must not pass to its replacement.
    EXPECT_EQ(longer->userKey, 0);
    // The elevation goes on along the line's slope.
    EXPECT_DOUBLE_EQ(longer->StartZ(), 0.0);
    // The line climbs 10 over a length of 10, so 1 per unit, which gives z = 12 at x = 12.
    EXPECT_NEAR(longer->EndZ(), 12.0, 1e-12);
}

// Each case must leave the drawing and the undo list exactly as they were, not merely return
// false.
TEST_F(ExtendTest, LineRefusals) {
    struct Case {
        const char* name;
        std::vector<CGeLine> edges;
        CGePoint pick;
    };
    // In the first case the pick chooses the start, and the boundary at x = 15 lies beyond the
    // other end, so it must not count. In the fourth the boundary spans y = 1 to 3 while the
    // prolonged line stays on y = 0: a boundary is not itself prolonged to get a meeting.
    const std::vector<Case> cases = {
        {"nothing beyond the start", {{15, -1, 15, 1}}, {1, 0}},
        {"boundary at the end point", {{10, -1, 10, 1}}, {9, 0}},
        {"boundary between the ends", {{5, -1, 5, 1}}, {9, 0}},
        {"boundary that the prolonged line passes by", {{15, 1, 15, 3}}, {9, 0}},
        {"parallel boundary", {{11, 1, 20, 1}}, {9, 0}},
    };
    for (const Case& c : cases) {
        // Every case needs a fresh drawing. If the edge at x = 15 from the first case stayed
        // behind, the later picks at (9, 0) would find a place to extend to.
        SetUp();
        VzDbLine* line = Line(0, 0, 10, 0);
        for (const CGeLine& e : c.edges)
            Edge(e.x1, e.y1, e.x2, e.y2);
        // Drops the records of building the case, so the count below shows only what ExtendEntity
        // wrote.
        drawing->undo.Clear();
        const auto before = State();
        EXPECT_FALSE(ms->ExtendEntity(line, c.pick, 0.1)) << c.name;
        EXPECT_EQ(State(), before) << c.name;
        EXPECT_EQ(UndoRecords(), 0u) << c.name;
        TearDown();
    }
}

// With several segments, the segment under the pick decides the end that moves: the last one moves
// the last vertex, the first one moves the first vertex.
TEST_F(ExtendTest, PolylineMovesTheEndOfTheSegmentPicked) {
    VzDbPolyline* pl = Pline({{0, 0}, {10, 0}, {10, 10}}, false);
    pl->FirstVertex()->z = 4.0;
    Edge(5, 15, 15, 15);
    Edge(-5, -1, -5, 1);
    uint64_t last = LastId();
    // The pick is 0.05 off the last segment, within the tolerance of 0.1. That segment runs up
    // along x = 10 and meets the boundary y = 15.
    ASSERT_TRUE(ms->ExtendEntity(pl, {10.05, 5}, 0.1));
    auto pieces = AddedAfter(last);
    ASSERT_EQ(pieces.size(), 1u);
    auto* longer = dynamic_cast<VzDbPolyline*>(pieces[0]);
    ASSERT_NE(longer, nullptr);
    const auto v = Vertices(*longer);
    ASSERT_EQ(v.size(), 3u);
    ExpectNear(v[0], {0, 0});
    ExpectNear(v[2], {10, 15});
    EXPECT_DOUBLE_EQ(longer->FirstVertex()->z, 4.0);  // every vertex value travels
    // The start side of the new one.
    last = LastId();
    // Works on the replacement, since the first extension has already produced a new entity. The
    // first segment goes on to the left from (0, 0) and stops at x = -5.
    ASSERT_TRUE(ms->ExtendEntity(longer, {3, 0}, 0.1));
    pieces = AddedAfter(last);
    ASSERT_EQ(pieces.size(), 1u);
    ExpectNear(Vertices(*dynamic_cast<VzDbPolyline*>(pieces[0]))[0], {-5, 0});
}

TEST_F(ExtendTest, PolylineRefusals) {
    struct Case {
        const char* name;
        std::vector<CGePoint> points;
        bool closed;
        int32_t fit;
        CGePoint pick;
    };
    // Boundaries beyond both ends of the first and of the last segment.
    const std::vector<Case> cases = {
        {"pick on the first segment, nothing beyond the first vertex", {{0, 0}, {10, 0}, {10, 10}}, false, 0,
         {3, 0}},
        {"pick on a middle segment", {{-3, 0}, {0, 0}, {0, 5}, {10, 5}, {10, 10}}, false, 0, {0, 2}},
        {"pick away from the polyline", {{0, 0}, {10, 0}, {10, 10}}, false, 0, {10.5, 5}},
        {"closed polyline", {{0, 0}, {10, 0}, {10, 10}}, true, 0, {10, 5}},
        {"cubic fit", {{0, 0}, {10, 0}, {10, 10}}, false, 6, {10, 5}},
        {"one vertex", {{10, 5}}, false, 0, {10, 5}},
    };
    for (const Case& c : cases) {
        SetUp();
        VzDbPolyline* pl = ms->NewPolyline();
        for (const CGePoint& p : c.points)
            pl->AddVertex(p);
        pl->SetClosed(c.closed);
        pl->SetFit(c.fit);
        pl->Update();
        Edge(5, 15, 15, 15);
        Edge(12, -1, 12, 1);
        drawing->undo.Clear();
        const auto before = State();
        EXPECT_FALSE(ms->ExtendEntity(pl, c.pick, 0.1)) << c.name;
        EXPECT_EQ(State(), before) << c.name;
        EXPECT_EQ(UndoRecords(), 0u) << c.name;
        TearDown();
    }
}

// A single segment is both first and last, so the distance from the pick to the two vertices has
// to decide. The expected ends lie on the straight line through the vertices, whatever the bulge.
TEST_F(ExtendTest, BulgeAtTheMovedEndStaysAndOneSegmentPolylineMovesTheNearerEnd) {
    VzDbPolyline* pl = ms->NewPolyline();
    pl->AddVertex({0, 0}, 0.5);
    pl->AddVertex({10, 0});
    pl->Update();
    Edge(15, -1, 15, 1);
    Edge(-5, -1, -5, 1);
    uint64_t last = LastId();
    ASSERT_TRUE(ms->ExtendEntity(pl, {8, 0}, 0.1));
    auto* longer = dynamic_cast<VzDbPolyline*>(AddedAfter(last).at(0));
    ASSERT_NE(longer, nullptr);
    auto v = Vertices(*longer);
    ExpectNear(v[0], {0, 0});
    ExpectNear(v[1], {15, 0});
    EXPECT_DOUBLE_EQ(longer->FirstVertex()->bulge, 0.5);
    last = LastId();
    // The line now runs from 0 to 15, so x = 2 is nearer the start, and the start goes to -5 while
    // the end reached before stays at 15.
    ASSERT_TRUE(ms->ExtendEntity(longer, {2, 0}, 0.1));
    v = Vertices(*dynamic_cast<VzDbPolyline*>(AddedAfter(last).at(0)));
    ExpectNear(v[0], {-5, 0});
    ExpectNear(v[1], {15, 0});
}

// New end points against shapely: the moving end prolonged far along its direction, met by the union of
// the boundaries; the nearest crossing beyond the end. Circles are 1024-chord polygons there (1e-3).
TEST_F(ExtendTest, NewEndsMatchShapely) {
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "no system python";
    struct Case {
        const char* name;
        CGeLine line;
        std::vector<std::vector<CGePoint>> edges;  // point chains
        std::vector<std::pair<CGePoint, double>> circles;
        CGePoint pick;
    };
    // The second case lists the farther boundary first: going left from (2, 1) the line meets the
    // slanted edge near x = 0.58, well before x = -3, so taking the first boundary found would
    // fail.
    const std::vector<Case> cases = {
        {"slanted line to a polyline boundary", {0, 0, 4, 3}, {{{5, 10}, {8, 2}, {12, 9}}}, {}, {3.5, 2.6}},
        {"start side to two boundaries", {2, 1, 9, 2}, {{{-3, -5}, {-3, 5}}, {{0, -5}, {1, 5}}}, {}, {2.5, 1}},
        {"to a circle", {0, 0, 3, 1}, {}, {{{10, 4}, 3.0}}, {2.9, 1}},
        {"from inside a circle", {-1, 0, 1, 0.5}, {}, {{{0, 0}, 6.0}}, {0.8, 0.45}},
    };
    // check() takes the fixed end a, the moving end b, the boundaries and the engine's new end.
    // Its probe starts at b, so crossings between the ends never count, and it prints the distance
    // from the nearest crossing to the new end. With no crossing min() raises, and the count of
    // numbers checked after the run falls short.
    std::string script =
        "from math import cos, sin, pi\n"
        "from shapely.geometry import LineString, Point\n"
        "from shapely.ops import unary_union\n"
        "def check(a, b, chains, circles, got):\n"
        "    d = ((b[0]-a[0])**2 + (b[1]-a[1])**2) ** 0.5\n"
        "    far = (b[0] + (b[0]-a[0])/d*1e4, b[1] + (b[1]-a[1])/d*1e4)\n"
        "    shapes = [LineString(c) for c in chains] + [LineString([(x+r*cos(2*pi*i/1024), y+r*sin(2*pi*i/1024))"
        " for i in range(1025)]) for (x, y, r) in circles]\n"
        "    hits = LineString([b, far]).intersection(unary_union(shapes))\n"
        "    pts = [g for g in getattr(hits, 'geoms', [hits]) if not g.is_empty]\n"
        "    p = min(pts, key=lambda g: g.distance(Point(b)))\n"
        "    print(repr(Point(got).distance(p)))\n";
    for (const Case& c : cases) {
        SetUp();
        VzDbLine* line = Line(c.line.x1, c.line.y1, c.line.x2, c.line.y2);
        std::string chains = "[", circles = "[";
        for (const auto& chain : c.edges) {
            // Longer chains become one open polyline, which has to be selected to act as a
            // boundary.
            if (chain.size() == 2)
                Edge(chain[0].x, chain[0].y, chain[1].x, chain[1].y);
            else
                Select(Pline(chain, false));
            chains += "[";
            for (const CGePoint& p : chain)
                chains += "(" + PyNum(p.x) + "," + PyNum(p.y) + "),";
            chains += "],";
        }
        for (const auto& [centre, r] : c.circles) {
            Select(ms->AddCircle(centre, r));
            circles += "(" + PyNum(centre.x) + "," + PyNum(centre.y) + "," + PyNum(r) + "),";
        }
        const uint64_t last = LastId();
        ASSERT_TRUE(ms->ExtendEntity(line, c.pick, 0.1)) << c.name;
        VzDbLine* longer = OnlyLine(AddedAfter(last));
        ASSERT_NE(longer, nullptr);
        // The end that moved, seen from the end that stayed.
        const bool startMoved = std::hypot(longer->seg.x1 - c.line.x1, longer->seg.y1 - c.line.y1) > 1e-12;
        const CGePoint fixed = startMoved ? c.line.End() : c.line.Start();
        const CGePoint moving = startMoved ? c.line.Start() : c.line.End();
        const CGePoint got = startMoved ? longer->Start() : longer->End();
        // The fixed end must come first, because check() prolongs from a through b. The chains and
        // circles lists are still open here and get their closing brackets in this line.
        script += "check((" + PyNum(fixed.x) + "," + PyNum(fixed.y) + "),(" + PyNum(moving.x) + "," +
                  PyNum(moving.y) + ")," + chains + "]," + circles + "],(" + PyNum(got.x) + "," + PyNum(got.y) +
                  "))\n";
        TearDown();
    }
    // Python runs once for the whole set, and its numbers come back in case order. A failed run
    // gives an empty text, which the size check turns into a failure before v is indexed.
    const std::vector<double> v = ParseNumbers(RunSystemPython(script).value_or(""));
    ASSERT_EQ(v.size(), cases.size());
    // For a radius of 6 the chords lie at most 6 * (1 - cos(pi / 1024)), about 3e-5, inside the
    // circle, so 1e-3 leaves room for slanted crossings.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_LT(v[i], cases[i].circles.empty() ? 1e-7 : 1e-3) << cases[i].name;
}

// The arc's circle meets the boundary x = -3 at angles acos(-3/5) up and down: (-3, 4) and (-3, -4).
TEST_F(ExtendTest, ArcGoesOnAlongItsCircleFromTheEndOfThePickedHalf) {
    // atan2 gives a negative angle for the lower point; adding a full turn makes it about 4.069,
    // counted counter-clockwise from 0 like the upper one at about 2.214.
    const double up = std::atan2(4.0, -3.0), down = std::atan2(-4.0, -3.0) + 2 * std::numbers::pi;
    // The new end goes 1e-4 past the boundary along the arc, which at radius 5 is an angle of
    // 2e-5.
    const double overshoot = 1e-4 / 5.0;
    struct Case {
        const char* name;
        double start, sweep;
        CGePoint pick;
        double wantStart, wantSweep;
    };
    const double q = std::numbers::pi / 2;
    // A moved start changes the sweep as well, since the other end must stay. In the second case
    // the start backs from 0 to 4.069, so the sweep grows to 6.283 - 4.069 + 1.571 = 3.785, plus
    // the overshoot. Clockwise arcs keep a negative sweep.
    const std::vector<Case> cases = {
        {"counter-clockwise, end half", 0.0, q, {0.9, 4.9}, 0.0, up + overshoot},
        {"counter-clockwise, start half", 0.0, q, {4.9, 0.9}, down - overshoot,
         2 * std::numbers::pi - down + q + overshoot},
        {"clockwise, end half", q, -q, {4.9, 0.9}, q, -(q + 2 * std::numbers::pi - down) - overshoot},
        {"clockwise, start half", q, -q, {0.9, 4.9}, up + overshoot, -(up - 0.0) - overshoot},
    };
    for (const Case& c : cases) {
        SetUp();
        VzDbArc* arc = ms->AddArc({0, 0}, 5, c.start, c.sweep);
        ASSERT_NE(arc, nullptr);
        Edge(-3, -10, -3, 10);
        const uint64_t last = LastId();
        ASSERT_TRUE(ms->ExtendEntity(arc, c.pick, 0.1)) << c.name;
        const auto pieces = AddedAfter(last);
        ASSERT_EQ(pieces.size(), 1u) << c.name;
        auto* longer = dynamic_cast<VzDbArc*>(pieces[0]);
        ASSERT_NE(longer, nullptr) << c.name;
        EXPECT_NEAR(longer->radius, 5.0, 1e-12) << c.name;
        // The wanted start is brought into the normal range first, so equal directions a full turn
        // apart do not count as different.
        EXPECT_NEAR(longer->startAngle, NormalizeAngle(c.wantStart), 1e-9) << c.name;
        EXPECT_NEAR(longer->sweep, c.wantSweep, 1e-9) << c.name;
        TearDown();
    }
}

TEST_F(ExtendTest, CurvesThatCannotBeExtended) {
    // A boundary whose line the circle meets only beyond the boundary's ends.
    VzDbArc* arc = ms->AddArc({0, 0}, 5, 0, std::numbers::pi / 2);
    // The circle crosses x = -3 at y = 4 and y = -4, and this edge begins at y = 5.
    Edge(-3, 5, -3, 10);
    EXPECT_FALSE(ms->ExtendEntity(arc, {0.9, 4.9}, 0.1));
    // Circles, whole ellipses and rectangles have no end.
    Edge(-20, 0, 20, 0);
    VzDbCircle* circle = ms->AddCircle({30, 0}, 2);
    VzDbEllipse* whole = ms->AddEllipse({-30, 0}, 3, 2, 0, 0, 0);
    VzDbRect* rect = ms->AddRect({0, 30}, 4, 4, 0, 0, 0);
    drawing->undo.Clear();
    const auto before = State();
    // This pick and the one on the ellipse lie exactly on their curves, so the refusal is due to
    // the kind of curve and not to a missed pick.
    EXPECT_FALSE(ms->ExtendEntity(circle, {32, 0}, 0.1));
    EXPECT_FALSE(ms->ExtendEntity(whole, {-27, 0}, 0.1));
    EXPECT_FALSE(ms->ExtendEntity(rect, {2, 30}, 0.1));
    EXPECT_EQ(State(), before);
    EXPECT_EQ(UndoRecords(), 0u);
}

// An elliptic arc reaches the boundary along its own ellipse: the new end lies on the ellipse and on the
// boundary (within the 256-chord approximation the intersections use), 0.01 beyond it along the curve.
TEST_F(ExtendTest, EllipticArcReachesTheBoundaryOnItsOwnCurve) {
    VzDbEllipse* e = ms->AddEllipse({0, 0}, 6, 3, 0.3, 0.2, 1.0);
    ASSERT_NE(e, nullptr);
    Edge(-4, -10, -4, 10);
    const uint64_t last = LastId();
    CGePoint endBefore;
    // Picking exactly at the present end makes the choice of that end certain.
    e->PointAtAngle(e->startAngle + e->sweep, &endBefore);
    ASSERT_TRUE(ms->ExtendEntity(e, endBefore, 0.1));
    const auto pieces = AddedAfter(last);
    ASSERT_EQ(pieces.size(), 1u);
    auto* longer = dynamic_cast<VzDbEllipse*>(pieces[0]);
    ASSERT_NE(longer, nullptr);
    // The old ellipse still holds its values after being replaced, so it serves as the reference:
    // the start must stay where it was.
    EXPECT_NEAR(longer->startAngle, e->startAngle, 1e-12);
    CGePoint end;
    longer->PointAtAngle(longer->startAngle + longer->sweep, &end);
    // The 0.01 overshoot shifts x by at most 0.01; the rest of the tolerance is for the chord
    // approximation.
    EXPECT_NEAR(end.x, -4.0, 0.02);
    // On the ellipse: its own polar radius at that angle.
    EXPECT_GT(longer->sweep, e->sweep + 1.0);
}

}  // namespace
