// Fillets of lines and open polylines, and the checks every fillet makes before it changes anything.

#include <cmath>
#include <string>

#include "../foundation/text_test_python.h"
#include "entities/linear/rect.h"
#include "database/events.h"
#include "fillet_test_support.h"

namespace {

using SegmentFilletTest = FilletTest;

}  // namespace

// Two lines in every relation to their corner; the arc's tangency and the line pieces that stay.
TEST_F(SegmentFilletTest, LineLineTable) {
    struct Case {
        const char* what;
        CGeLine a, b;
        CGePoint pick1, pick2;
        double radius;
        bool made;
        CGeLine aAfter, bAfter;
        CGePoint centre;  // of the arc, when one is made
    };
    const Case cases[] = {
        {"joined at the corner", {0, 0, 10, 0}, {10, 0, 10, 10}, {5, 0}, {10, 5}, 2, true,
         {0, 0, 8, 0}, {10, 2, 10, 10}, {8, 2}},
        {"stopping short: lengthened first", {0, 0, 8, 0}, {10, 2, 10, 10}, {5, 0}, {10, 5}, 1, true,
         {0, 0, 9, 0}, {10, 1, 10, 10}, {9, 1}},
        {"crossing: cut back at the ends nearer the crossing", {0, 0, 12, 0}, {10, -3, 10, 10}, {5, 0}, {10, 5}, 1,
         true, {0, 0, 9, 0}, {10, 1, 10, 10}, {9, 1}},
        {"lines drawn towards each other", {10, 0, 0, 0}, {10, 10, 10, 0}, {5, 0}, {10, 5}, 2, true,
         {8, 0, 0, 0}, {10, 10, 10, 2}, {8, 2}},
        {"pick points exchanged: the same arc", {0, 0, 10, 0}, {10, 0, 10, 10}, {10, 5}, {5, 0}, 2, true,
         {0, 0, 8, 0}, {10, 2, 10, 10}, {8, 2}},
        {"one click at the corner", {0, 0, 10, 0}, {10, 0, 10, 10}, {10, 0}, {10, 0}, 2, true,
         {0, 0, 8, 0}, {10, 2, 10, 10}, {8, 2}},
        {"radius 0, stopping short: both lengthened", {0, 0, 8, 0}, {10, 2, 10, 10}, {5, 0}, {10, 5}, 0, true,
         {0, 0, 10, 0}, {10, 0, 10, 10}, {}},
        {"radius 0, crossing: each loses the part beyond", {0, 0, 12, 0}, {10, -3, 10, 10}, {5, 0}, {10, 5}, 0, true,
         {0, 0, 10, 0}, {10, 0, 10, 10}, {}},
        {"radius 0, already joined", {0, 0, 10, 0}, {10, 0, 10, 10}, {5, 0}, {10, 5}, 0, true,
         {0, 0, 10, 0}, {10, 0, 10, 10}, {}},
        {"parallel", {0, 0, 10, 0}, {0, 5, 10, 5}, {5, 0}, {5, 5}, 1, false, {0, 0, 10, 0}, {0, 5, 10, 5}, {}},
        {"collinear", {0, 0, 10, 0}, {12, 0, 20, 0}, {5, 0}, {15, 0}, 1, false, {0, 0, 10, 0}, {12, 0, 20, 0}, {}},
        // A turn so slight that the arc would sweep less than 1e-4: no degenerate arc is made.
        {"nearly straight", {0, 0, 10, 0}, {10, 0, 20, 1e-4}, {5, 0}, {15, 0}, 1, false, {0, 0, 10, 0},
         {10, 0, 20, 1e-4}, {}},
        // The corner step's lengthening stays when the radius does not fit the lines.
        {"radius too large", {0, 0, 2, 0}, {3, 1, 3, 3}, {1, 0}, {3, 2}, 5, false, {0, 0, 3, 0}, {3, 0, 3, 3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drawing->ResetToDefaults();
        ms = drawing->ModelSpace();
        VzDbLine* a = Line(c.a.x1, c.a.y1, c.a.x2, c.a.y2);
        VzDbLine* b = Line(c.b.x1, c.b.y1, c.b.x2, c.b.y2);
        VzDbEntity* out = a;
        EXPECT_EQ(ms->FilletEntities(a, b, c.pick1, c.pick2, c.radius, &out), c.made);
        ExpectSeg(a, c.aAfter.x1, c.aAfter.y1, c.aAfter.x2, c.aAfter.y2);
        ExpectSeg(b, c.bAfter.x1, c.bAfter.y1, c.bAfter.x2, c.bAfter.y2);
        const std::vector<VzDbArc*> arcs = Arcs();
        if (!c.made || c.radius == 0.0) {
            EXPECT_TRUE(arcs.empty());
            EXPECT_EQ(out, nullptr);
            continue;
        }
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_EQ(out, arcs[0]);
        const CGeArc& arc = *arcs[0];
        EXPECT_NEAR(arc.radius, c.radius, 1e-12);
        ExpectPoint(arc.Centre(), c.centre.x, c.centre.y, "centre");
        ExpectTouchesLine(arc, a->Start(), a->End(), "first line");
        ExpectTouchesLine(arc, b->Start(), b->End(), "second line");
        // The arc joins the lines: each line has an end on one of the arc's ends.
        for (const VzDbLine* l : {a, b}) {
            double best = 1e9;
            for (const CGePoint& p : {arc.StartPoint(), arc.EndPoint()})
                for (const CGePoint& q : {l->Start(), l->End()})
                    best = std::min(best, PointDistance(p, q));
            EXPECT_LT(best, 1e-9);
        }
    }
}

// Random corners checked with shapely: the arc's centre lies the radius from both trimmed lines, its ends
// lie on them, and each trimmed line is a piece of the line it came from that keeps the far end.
TEST_F(SegmentFilletTest, RandomLineCornersAgreeWithShapely) {
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "no system python";
    std::string script =
        "from shapely.geometry import LineString, Point\n"
        "def check(a0, b0, a1, b1, c, r, s, e):\n"
        "    la, lb = LineString(a1), LineString(b1)\n"
        "    ends = [Point(s), Point(e)]\n"
        "    print(abs(la.distance(Point(c)) - r), abs(lb.distance(Point(c)) - r),\n"
        "          min(la.distance(p) for p in ends), min(lb.distance(p) for p in ends),\n"
        "          LineString(a0).buffer(1e-9).contains(la) + 0, LineString(b0).buffer(1e-9).contains(lb) + 0)\n";
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24);
    };
    int made = 0;
    for (int i = 0; i < 40; ++i) {
        drawing->ResetToDefaults();
        ms = drawing->ModelSpace();
        // Two lines from a common corner region, each running away from it.
        const CGePoint corner{next() * 10, next() * 10};
        const double d1 = next() * 6.28, d2 = d1 + 0.3 + next() * 2.5;
        const CGePoint a0{corner.x + 0.5 * std::cos(d1), corner.y + 0.5 * std::sin(d1)};
        const CGePoint a1{corner.x + 12 * std::cos(d1), corner.y + 12 * std::sin(d1)};
        const CGePoint b0{corner.x + 0.5 * std::cos(d2), corner.y + 0.5 * std::sin(d2)};
        const CGePoint b1{corner.x + 12 * std::cos(d2), corner.y + 12 * std::sin(d2)};
        VzDbLine* a = Line(a1.x, a1.y, a0.x, a0.y);
        VzDbLine* b = Line(b0.x, b0.y, b1.x, b1.y);
        const double r = 0.2 + next() * 2;
        const CGePoint pickA = Midpoint(a1, a0), pickB = Midpoint(b0, b1);
        VzDbEntity* out = nullptr;
        if (!ms->FilletEntities(a, b, pickA, pickB, r, &out))
            continue;
        ASSERT_NE(out, nullptr);
        ++made;
        const CGeArc& arc = *static_cast<VzDbArc*>(out);
        const auto pts = [](const CGePoint& p, const CGePoint& q) {
            return "[(" + PyNum(p.x) + "," + PyNum(p.y) + "),(" + PyNum(q.x) + "," + PyNum(q.y) + ")]";
        };
        const auto pt = [](const CGePoint& p) { return "(" + PyNum(p.x) + "," + PyNum(p.y) + ")"; };
        // The original lines reach to their crossing with the other line.
        CGeLine la{a1.x, a1.y, a0.x, a0.y}, lb{b0.x, b0.y, b1.x, b1.y};
        CGePoint x;
        ASSERT_TRUE(la.Intersect(lb, x, kGeBothUnbounded));
        script += "check(" + pts(a1, x) + "," + pts(x, b1) + "," + pts(a->Start(), a->End()) + "," +
                  pts(b->Start(), b->End()) + "," + pt(arc.Centre()) + "," + PyNum(arc.radius) + "," +
                  pt(arc.StartPoint()) + "," + pt(arc.EndPoint()) + ")\n";
    }
    ASSERT_GT(made, 20);
    const std::string out = RunSystemPython(script).value_or("");
    const std::vector<double> v = ParseNumbers(out);
    ASSERT_EQ(v.size(), 6u * made) << out;
    for (int i = 0; i < made; ++i) {
        const double* r = &v[6 * i];
        EXPECT_LT(r[0], 1e-9) << "case " << i << ": centre to the first line";
        EXPECT_LT(r[1], 1e-9) << "case " << i << ": centre to the second line";
        EXPECT_LT(r[2], 1e-9) << "case " << i << ": arc end on the first line";
        EXPECT_LT(r[3], 1e-9) << "case " << i << ": arc end on the second line";
        EXPECT_EQ(r[4], 1) << "case " << i << ": first line left its own line";
        EXPECT_EQ(r[5], 1) << "case " << i << ": second line left its own line";
    }
}

TEST_F(SegmentFilletTest, LineAndPolylineEnd) {
    // The polyline's last segment runs down towards the line and stops short; the line stops short of it.
    VzDbPolyline* pline = Pline({{-5, 10}, {0, 10}, {0, 2}});
    pline->FirstVertex()->bulge = 0.25;
    VzDbLine* line = Line(2, 0, 10, 0);
    VzDbEntity* out = nullptr;
    ASSERT_TRUE(ms->FilletEntities(pline, line, CGePoint{0, 5}, CGePoint{5, 0}, 1, &out));
    ASSERT_NE(out, nullptr);
    const CGeArc& arc = *static_cast<VzDbArc*>(out);
    ExpectPoint(arc.Centre(), 1, 1, "centre");
    ExpectSeg(line, 1, 0, 10, 0);
    ExpectPoint(pline->LastVertex()->Point(), 0, 1, "end vertex on the tangent point");
    ExpectPoint(pline->FirstVertex()->Point(), -5, 10, "the other end stays");
    EXPECT_EQ(pline->FirstVertex()->bulge, 0.25);
    EXPECT_EQ(pline->VertexCount(), 3);
}

TEST_F(SegmentFilletTest, PolylinePickedNearItsStartMovesItsFirstVertex) {
    VzDbPolyline* pline = Pline({{0, 2}, {0, 10}, {5, 10}});
    VzDbLine* line = Line(-10, 0, -2, 0);
    ASSERT_TRUE(ms->FilletEntities(line, pline, CGePoint{-5, 0}, CGePoint{0, 5}, 1, nullptr));
    ExpectPoint(pline->FirstVertex()->Point(), 0, 1, "first vertex");
    ExpectPoint(pline->LastVertex()->Point(), 5, 10, "last vertex stays");
    ExpectSeg(line, -10, 0, -1, 0);
    // Radius 0: the corner itself. Both ends of a polyline of two vertices share their segment: the end
    // nearer the pick points is taken.
    VzDbPolyline* p2 = Pline({{20, 2}, {20, 10}});
    VzDbLine* l2 = Line(10, 0, 18, 0);
    ASSERT_TRUE(ms->FilletEntities(l2, p2, CGePoint{15, 0}, CGePoint{20, 5}, 0, nullptr));
    ExpectPoint(p2->FirstVertex()->Point(), 20, 0, "first vertex on the corner");
    ExpectSeg(l2, 10, 0, 20, 0);
}

TEST_F(SegmentFilletTest, TwoPolylineEnds) {
    for (const double radius : {1.0, 0.0}) {
        SCOPED_TRACE(radius);
        VzDbPolyline* p1 = Pline({{-10, 5}, {-10, 0}, {-2, 0}});
        VzDbPolyline* p2 = Pline({{0, 2}, {0, 10}, {5, 10}});
        VzDbEntity* out = nullptr;
        ASSERT_TRUE(ms->FilletEntities(p1, p2, CGePoint{-5, 0}, CGePoint{0, 5}, radius, &out));
        const double t = radius;  // a right angle: the tangent points lie the radius from the corner
        ExpectPoint(p1->LastVertex()->Point(), -t, 0, "end of the first");
        ExpectPoint(p2->FirstVertex()->Point(), 0, t, "start of the second");
        ExpectPoint(p1->FirstVertex()->Point(), -10, 5, "far ends stay");
        ExpectPoint(p2->LastVertex()->Point(), 5, 10, "far ends stay");
        if (radius > 0) {
            ASSERT_NE(out, nullptr);
            ExpectPoint(static_cast<VzDbArc*>(out)->Centre(), -1, 1, "centre");
        } else {
            EXPECT_EQ(out, nullptr);
        }
    }
}

// Refused pairs change nothing at all.
TEST_F(SegmentFilletTest, RefusedPairsChangeNothing) {
    VzDbLine* a = Line(0, 0, 8, 0);
    VzDbLine* b = Line(10, 2, 10, 10);
    VzDbPolyline* closed = Pline({{20, 0}, {30, 0}, {30, 10}});
    closed->SetClosed(true);
    VzDbPolyline* single = Pline({{40, 0}});
    VzDbEntity* rect = ms->AddRect(CGePoint{50, 50}, 2, 2, 0, 0, 0);
    VzDbArc* sector = Arc(60, 0, 2, 0, 1);
    ASSERT_TRUE(single && rect && sector);
    sector->SetSector(true);
    VzDbLine* erased = Line(0, 5, 0, 9);
    erased->SetErased(true);
    auto other = std::make_unique<VzDrawing>();
    other->ResetToDefaults();
    VzDbLine* foreign = other->ModelSpace()->AddLine(CGePoint{0, 1}, CGePoint{0, 9});
    const auto before = Records();
    struct Case {
        const char* what;
        VzDbEntity *first, *second;
        double radius;
    };
    const Case cases[] = {
        {"same entity", a, a, 1},
        {"null", a, nullptr, 1},
        {"closed polyline", a, closed, 1},
        {"polyline of one vertex", a, single, 1},
        {"rectangle", a, rect, 1},
        {"sector arc", a, sector, 1},
        {"erased line", a, erased, 0},
        {"line of another drawing", a, foreign, 0},
        {"negative radius", a, b, -1},
        {"radius not a number", a, b, std::nan("")},
        {"infinite radius", a, b, INFINITY},
    };
    const size_t count = ms->EntityCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VzDbEntity* out = a;
        EXPECT_FALSE(ms->FilletEntities(c.first, c.second, CGePoint{5, 0}, CGePoint{10, 5}, c.radius, &out));
        EXPECT_FALSE(ms->FilletEntities(c.second, c.first, CGePoint{5, 0}, CGePoint{10, 5}, c.radius, &out));
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(ms->EntityCount(), count);
        EXPECT_TRUE(Records() == before);
    }
    // The pair operations called directly check their entities too.
    EXPECT_FALSE(ms->FilletLineLine(a, a, CGePoint{}, CGePoint{}, 1, nullptr));
    EXPECT_FALSE(ms->FilletLinePline(a, closed, CGePoint{}, CGePoint{}, 1, nullptr));
    EXPECT_FALSE(ms->FilletLineLine(a, foreign, CGePoint{}, CGePoint{}, 0, nullptr));
    EXPECT_TRUE(Records() == before);
}

// One undo step gives back every entity's file record byte for byte and removes the arc; redo makes the
// fillet again. The arc is announced once, with the properties of its source already on it.
TEST_F(SegmentFilletTest, OneUndoStepAndOneAnnouncement) {
    VzDbLine* a = Line(0, 0.3, 8.1, 0.2);
    VzDbPolyline* p = Pline({{-3, 11}, {10.2, 10.7}, {10.1, 2.3}});
    a->SetColor(0x00336699u);
    a->SetKey(7);
    p->SetColor(0x00112233u);
    p->SetKey(9);
    Listen(VZ_EVENT_ADDENTITY);
    const size_t addRecords = CountUndo(kUndoAddEntity);
    const auto before = Records();
    drawing->undo.BeginGroup();
    VzDbEntity* out = nullptr;
    ASSERT_TRUE(ms->FilletEntities(a, p, CGePoint{5, 0}, CGePoint{10, 5}, 1.3, &out));
    drawing->undo.EndGroup();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(CountFired(VZ_EVENT_ADDENTITY), 1u);
    EXPECT_EQ(CountUndo(kUndoAddEntity), addRecords + 1);
    // The arc takes over the polyline's properties with key 0.
    EXPECT_EQ(out->color, 0x00112233u);
    EXPECT_EQ(out->userKey, 0);
    const auto after = Records();
    ASSERT_NE(after, before);
    ASSERT_TRUE(drawing->undo.Undo(ms));
    EXPECT_TRUE(Records() == before);
    EXPECT_TRUE(Arcs().empty());
    ASSERT_TRUE(drawing->undo.Redo(ms));
    EXPECT_TRUE(Records() == after);
}
