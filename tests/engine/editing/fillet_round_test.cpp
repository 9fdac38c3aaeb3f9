// Fillets where a circle or an arc takes part.

#include <cmath>
#include <numbers>
#include <string>

#include "fillet_test_support.h"

namespace {

using RoundFilletTest = FilletTest;
using std::numbers::pi;

}  // namespace

TEST_F(RoundFilletTest, LineAndCircle) {
    struct Case {
        const char* what;
        CGeLine line;
        CGePoint pick1;
        double radius;
        bool made;
        CGeLine after;
        CGePoint centre;
    };
    // The circle about (0, 0) of radius 3; the pick on the circle at (0, 3).
    const Case cases[] = {
        // The line x = 5 misses the circle: it is trimmed at the tangent point near its pick point.
        {"upper candidate", {5, -10, 5, 10}, {5, 6}, 2, true, {5, 4, 5, 10}, {3, 4}},
        {"lower candidate", {5, 10, 5, -10}, {5, -6}, 2, true, {5, -4, 5, -10}, {3, -4}},
        // A line that does not reach a tangent point gives nothing and stays as drawn.
        {"short line", {5, 5, 5, 10}, {5, 6}, 2, false, {5, 5, 5, 10}, {}},
        // A line running into the circle: its end nearer a crossing moves there first; radius 0 ends there.
        {"radius 0 into the circle", {-10, 0, -1, 0}, {-5, 0}, 0, true, {-10, 0, -3, 0}, {}},
        {"radius 0 short of the circle", {-10, 0, -6, 0}, {-8, 0}, 0, true, {-10, 0, -3, 0}, {}},
        {"radius 0 missing the circle", {-10, 5, 10, 5}, {-8, 5}, 0, false, {-10, 5, 10, 5}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drawing->ResetToDefaults();
        ms = drawing->ModelSpace();
        VzDbCircle* circle = Circle(0, 0, 3);
        VzDbLine* line = Line(c.line.x1, c.line.y1, c.line.x2, c.line.y2);
        VzDbEntity* out = nullptr;
        EXPECT_EQ(ms->FilletEntities(circle, line, CGePoint{0, 3}, c.pick1, c.radius, &out), c.made);
        ExpectSeg(line, c.after.x1, c.after.y1, c.after.x2, c.after.y2);
        EXPECT_EQ(circle->Radius(), 3.0);
        ExpectPoint(circle->Center(), 0, 0, "circles are never changed", 0);
        if (!c.made || c.radius == 0) {
            EXPECT_EQ(out, nullptr);
            EXPECT_TRUE(Arcs().empty());
            continue;
        }
        ASSERT_NE(out, nullptr);
        const CGeArc& arc = *static_cast<VzDbArc*>(out);
        ExpectPoint(arc.Centre(), c.centre.x, c.centre.y, "centre");
        ExpectTouchesLine(arc, line->Start(), line->End(), "line");
        ExpectTouchesCircle(arc, CGePoint{0, 0}, 3, "circle");
        // The arc's properties are the line's.
        EXPECT_EQ(out->color, line->color);
    }
}

TEST_F(RoundFilletTest, TwoCircles) {
    const double h = std::sqrt(7.0);  // outer fillets of radius 2 between circles of radius 2 at distance 6
    struct Case {
        const char* what;
        CGePoint pick1, pick2;
        double radius;
        size_t arcs;
        bool outWritten;
    };
    const Case cases[] = {
        {"picked above", {0, 2}, {6, 2}, 2, 1, true},
        {"picked below", {0, -2}, {6, -2}, 2, 1, true},
        // One click catching both: every candidate becomes an arc and out stays empty.
        {"one click", {3, 0}, {3, 0}, 2, 2, false},
        // Two circles have no corner: radius 0 makes nothing.
        {"radius 0", {0, 2}, {6, 2}, 0, 0, false},
        // A radius too small to bridge the gap.
        {"too small", {0, 2}, {6, 2}, 0.5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drawing->ResetToDefaults();
        ms = drawing->ModelSpace();
        VzDbCircle* c1 = Circle(0, 0, 2);
        VzDbCircle* c2 = Circle(6, 0, 2);
        c1->SetKey(4);
        const auto before = Records();
        VzDbEntity* out = c1;
        EXPECT_EQ(ms->FilletEntities(c1, c2, c.pick1, c.pick2, c.radius, &out), c.arcs > 0);
        const std::vector<VzDbArc*> arcs = Arcs();
        ASSERT_EQ(arcs.size(), c.arcs);
        EXPECT_EQ(out, c.outWritten ? arcs[0] : nullptr);
        for (const VzDbArc* arc : arcs) {
            ExpectTouchesCircle(*arc, CGePoint{0, 0}, 2, "first");
            ExpectTouchesCircle(*arc, CGePoint{6, 0}, 2, "second");
            EXPECT_EQ(arc->userKey, 0);
            EXPECT_EQ(std::fabs(std::fabs(arc->cy) - h) < 1e-9, true);
        }
        if (c.arcs == 1) {
            EXPECT_GT(arcs[0]->cy * c.pick1.y, 0.0) << "the candidate near the pick points";
        }
        // The circles themselves never change.
        auto after = Records();
        for (const VzDbArc* arc : arcs)
            after.erase(arc->GetId());
        EXPECT_TRUE(after == before);
    }
}

TEST_F(RoundFilletTest, LineAndArc) {
    // An arc of radius 3 about (0, 0) from 20 to 160 degrees; the line x = 5 next to its right end.
    VzDbArc* arc = Arc(0, 0, 3, 20 * pi / 180, 140 * pi / 180);
    VzDbLine* line = Line(5, -10, 5, 10);
    ASSERT_NE(arc, nullptr);
    VzDbEntity* out = nullptr;
    ASSERT_TRUE(ms->FilletEntities(line, arc, CGePoint{5, 6}, CGePoint{0, 3}, 2, &out));
    ASSERT_NE(out, nullptr);
    const CGeArc& fillet = *static_cast<VzDbArc*>(out);
    ExpectPoint(fillet.Centre(), 3, 4, "centre");
    ExpectSeg(line, 5, 4, 5, 10);
    // The arc's start moved to the tangent point; its other end stays.
    ExpectPoint(arc->StartPoint(), 1.8, 2.4, "arc end at the tangent point");
    ExpectPoint(arc->EndPoint(), 3 * std::cos(160 * pi / 180), 3 * std::sin(160 * pi / 180), "far end");
    ExpectTouchesCircle(fillet, CGePoint{0, 0}, 3, "arc");
}

// A candidate that touches only the arc's circle, outside the arc, gives no fillet.
TEST_F(RoundFilletTest, CandidatesMustTouchTheArcItself) {
    // The left part of the circle only; the line x = 5 touches its circle's fillets at 53 and -53 degrees.
    VzDbArc* arc = Arc(0, 0, 3, 100 * pi / 180, 160 * pi / 180);
    VzDbLine* line = Line(5, -10, 5, 10);
    ASSERT_NE(arc, nullptr);
    const auto before = Records();
    VzDbEntity* out = line;
    EXPECT_FALSE(ms->FilletEntities(line, arc, CGePoint{5, 6}, CGePoint{0, -3}, 2, &out));
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(Arcs().size() == 1);
    EXPECT_TRUE(Records() == before);
}

TEST_F(RoundFilletTest, CircleAndArcCrossingTwice) {
    // The arc about (0, 0) of radius 5 crosses the circle about (8, 0) of radius 5 at (4, +-3); its end
    // nearer the crossing whose distances to the two pick points add up to less moves there.
    for (const double side : {1.0, -1.0}) {
        SCOPED_TRACE(side);
        drawing->ResetToDefaults();
        ms = drawing->ModelSpace();
        VzDbArc* arc = Arc(0, 0, 5, side > 0 ? 0.2 : -2.0, 1.8);
        VzDbCircle* circle = Circle(8, 0, 5);
        ASSERT_NE(arc, nullptr);
        ASSERT_TRUE(ms->FilletEntities(arc, circle, CGePoint{0, 5 * side}, CGePoint{13, 0}, 0, nullptr));
        const CGePoint crossing{4, 3 * side};
        const double ds = PointDistance(arc->StartPoint(), crossing), de = PointDistance(arc->EndPoint(), crossing);
        EXPECT_LT(std::min(ds, de), 1e-9);
        EXPECT_TRUE(Arcs().size() == 1);
    }
}

TEST_F(RoundFilletTest, TwoArcs) {
    // Two circles of radius 10 cross at right angles at (0, 0). The first arc stops short of the crossing;
    // the second runs across its 0 direction and through the crossing. Both are brought to the crossing,
    // then rounded in the corner between them.
    VzDbArc* a = Arc(0, -10, 10, 0.77, 0.7);
    VzDbArc* b = Arc(-10, 0, 10, -0.3, 1.1);
    ASSERT_TRUE(a && b);
    a->SetKey(3);
    VzDbEntity* out = nullptr;
    ASSERT_TRUE(ms->FilletEntities(a, b, CGePoint{3.62, -0.68}, CGePoint{-1.22, 4.79}, 1, &out));
    ASSERT_NE(out, nullptr);
    const CGeArc& fillet = *static_cast<VzDbArc*>(out);
    EXPECT_NEAR(fillet.radius, 1, 1e-12);
    const double c = (-10 + std::sqrt(142.0)) / 2;  // the centre lies 11 from both circles' centres
    ExpectPoint(fillet.Centre(), c, c, "centre");
    ExpectTouchesCircle(fillet, CGePoint{0, -10}, 10, "first");
    ExpectTouchesCircle(fillet, CGePoint{-10, 0}, 10, "second");
    // Each arc now ends at the tangent point on its own circle and keeps its far end.
    ExpectPoint(a->EndPoint(), fillet.StartPoint().x, fillet.StartPoint().y, "first arc at its tangent point");
    ExpectPoint(b->StartPoint(), fillet.EndPoint().x, fillet.EndPoint().y, "second arc at its tangent point");
    ExpectPoint(a->StartPoint(), 10 * std::cos(0.77), -10 + 10 * std::sin(0.77), "far end of the first");
    ExpectPoint(b->EndPoint(), -10 + 10 * std::cos(0.8), 10 * std::sin(0.8), "far end of the second");
    EXPECT_EQ(out->userKey, 0);
}

// Arcs whose fillets would touch only their circles, outside the arcs: nothing is made, and the arcs keep
// the ends the corner step gave them.
TEST_F(RoundFilletTest, TwoArcsWithoutAFilletKeepTheirCorner) {
    VzDbArc* a = Arc(0, -10, 10, 1.2, 0.3);
    VzDbArc* b = Arc(-10, 0, 10, 0.1, 0.3);
    ASSERT_TRUE(a && b);
    // A radius so large that every candidate touches the circles beyond the short arcs.
    EXPECT_FALSE(ms->FilletEntities(a, b, CGePoint{2.19, -0.24}, CGePoint{-0.31, 2.47}, 30, nullptr));
    EXPECT_EQ(Arcs().size(), 2u);
    ExpectPoint(a->EndPoint(), 0, 0, "first arc at the crossing");
    ExpectPoint(b->StartPoint(), 0, 0, "second arc at the crossing");
}

// A polyline whose last segment points at a circle (or an arc): radius 0 brings its end vertex onto the
// circle where the lengthened segment first meets it; a radius above 0 rounds the corner outside the circle
// nearest to the pick points, and an arc gives up its part beyond the tangent point.
TEST_F(RoundFilletTest, PolylineEndAndCircleOrArc) {
    const double t = std::sqrt(15.0);  // the fillet of radius 1 outside the circle: centre (-t, 1)
    for (const bool withArc : {false, true}) {
        for (const double radius : {0.0, 1.0}) {
            SCOPED_TRACE(std::string(withArc ? "arc " : "circle ") + std::to_string(radius));
            drawing->ResetToDefaults();
            ms = drawing->ModelSpace();
            VzDbPolyline* pline = Pline({{-10, 5}, {-10, 0}, {-6, 0}});
            pline->SetKey(5);
            VzDbEntity* round = withArc ? static_cast<VzDbEntity*>(Arc(0, 0, 3, 100 * pi / 180, 120 * pi / 180))
                                        : static_cast<VzDbEntity*>(Circle(0, 0, 3));
            ASSERT_NE(round, nullptr);
            VzDbEntity* out = nullptr;
            ASSERT_TRUE(ms->FilletEntities(round, pline, CGePoint{0, 3}, CGePoint{-8, 0}, radius, &out));
            ExpectPoint(pline->FirstVertex()->Point(), -10, 5, "first vertex stays");
            if (radius == 0) {
                EXPECT_EQ(out, nullptr);
                ExpectPoint(pline->LastVertex()->Point(), -3, 0, "end vertex on the circle");
                if (withArc)  // its end nearer the meeting point moved there
                    ExpectPoint(static_cast<VzDbArc*>(round)->EndPoint(), -3, 0, "arc end");
                continue;
            }
            ASSERT_NE(out, nullptr);
            const CGeArc& fillet = *static_cast<VzDbArc*>(out);
            ExpectPoint(fillet.Centre(), -t, 1, "centre");
            ExpectPoint(pline->LastVertex()->Point(), -t, 0, "end vertex on the tangent point");
            ExpectTouchesCircle(fillet, CGePoint{0, 0}, 3, "circle");
            EXPECT_EQ(out->color, pline->color);
            EXPECT_EQ(out->userKey, 0);
            if (withArc) {
                const VzDbArc* arc = static_cast<VzDbArc*>(round);
                ExpectPoint(arc->EndPoint(), -3 * t / 4, 3.0 / 4, "arc end on the tangent point");
                ExpectPoint(arc->StartPoint(), 3 * std::cos(100 * pi / 180), 3 * std::sin(100 * pi / 180),
                            "arc start stays");
            }
        }
    }
}
