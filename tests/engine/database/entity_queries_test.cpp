// Point-to-curve distances, fillet and offset qualification, end-point look-ups, chain numbering and the
// line fillet of radius 0.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "entities/block_ops/entity_queries.h"
#include "db_entity_fixture.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/point.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "entities/linear/xline.h"
#include "foundation/geometry/polyline.h"

// Builds small scenes of lines, arcs and other curves and checks distance, qualification,
// end-point, chain and fillet queries against results worked out by hand. The table-driven tests
// run one call over rows of input and expected output, and out-parameters are often preset to odd
// values so that a missing write shows up. Look-ups and chain numbering depend on the selection
// state, which earlier calls in the same test leave behind, so the order of statements matters
// there. The fillet tests compare end points before and after the edit, and one takes the edit
// through undo and redo.
class EntityQueriesTest : public DbEntityTest {
protected:
    // The polyline comes back open; a test that needs a closed one calls SetClosed on it
    // afterwards.
    VzDbPolyline* Pline(std::initializer_list<CGePoint> pts) {
        CGePolyline list;
        for (const CGePoint& p : pts)
            list.AddVertex(p);
        return ms->AddPolylineFromPoints(list);
    }
};

// The sign gives the side: negative inside a closed curve or left of a directed one, positive
// outside or right. A point lying on the curve gives false together with a distance of 0.
TEST_F(EntityQueriesTest, PointDistanceBySignAndType) {
    VzDbEntity* line = AddLine(0, 0, 10, 0);
    VzDbEntity* circle = ms->AddCircle(CGePoint{0, 0}, 5);
    VzDbEntity* xline = ms->AddXline(CGePoint{1, 1}, std::numbers::pi / 2, false);
    VzDbEntity* pline = Pline({{0, 0}, {10, 0}, {10, 10}});
    // The rectangle is centred on the given point, so this one spans -5 to 5 in x and -2 to 2 in
    // y; from (0, 1) the nearest edge is the top one, 1 away.
    VzDbEntity* rect = ms->AddRect(CGePoint{0, 0}, 10, 4, 0, 0, 0);
    VzDbEntity* point = ms->AddPoint(CGePoint{0, 0});
    VzDbEntity* arc = ms->AddArc(CGePoint{0, 0}, 5, 0, std::numbers::pi / 2);
    VzDbEntity* ellipse = ms->AddEllipse(CGePoint{0, 0}, 4, 2, 0, 0, 1);
    ASSERT_TRUE(line && circle && xline && pline && rect && point && arc && ellipse);
    struct Case {
        const char* what;
        VzDbEntity* entity;
        CGePoint p;
        bool result;
        double distance;
    };
    // Arcs and lines are measured as their full circle and endless line: (-6, -8) is 10 from the
    // centre, so 10 - 5 = 5 although the sweep covers only the first quadrant. The ellipse value
    // is not the true gap but the relative excess times the first radius: (0, -4) lies at twice
    // the second radius, so (2 - 1) * 4 = 4, while the gap is 2.
    const Case cases[] = {
        {"circle centre", circle, {0, 0}, true, -5.0},
        {"circle outside", circle, {6, 8}, true, 5.0},
        {"arc centre", arc, {0, 0}, true, -5.0},
        {"arc, outside its sweep", arc, {-6, -8}, true, 5.0},
        {"on the arc's circle", arc, {0, -5}, false, 0.0},
        {"ellipse, twice out across its first axis", ellipse, {0, -4}, true, 4.0},
        {"ellipse, half way in along it", ellipse, {2, 0}, true, -2.0},
        {"on the line", line, {4, 0}, false, 0.0},
        {"left of the line", line, {4, 3}, true, -3.0},
        {"right of the line, past its end", line, {40, -2}, true, 2.0},
        {"construction line, right of its direction", xline, {4, 100}, true, 3.0},
        {"polyline, inside the corner", pline, {7, 5}, true, -3.0},
        {"rectangle, inside", rect, {0, 1}, true, -1.0},
        {"rectangle, outside", rect, {0, -5}, true, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The preset 99 proves that a distance is written even in the rows that return false,
        // where 0 is expected.
        double d = 99.0;
        EXPECT_EQ(EntityPointDistance(c.entity, c.p, d), c.result);
        EXPECT_NEAR(d, c.distance, 1e-9);
    }
    // A point entity or a null one has no curve to measure, so here, unlike for a point on the
    // curve, the output must keep its old value.
    double untouched = 42.0;
    EXPECT_FALSE(EntityPointDistance(point, CGePoint{3, 3}, untouched));
    EXPECT_FALSE(EntityPointDistance(nullptr, CGePoint{3, 3}, untouched));
    EXPECT_EQ(untouched, 42.0);
}

TEST_F(EntityQueriesTest, QualificationOfFilletAndOffsetCurves) {
    VzDbPolyline* open = Pline({{0, 0}, {1, 0}, {1, 1}});
    VzDbPolyline* closed = Pline({{0, 0}, {1, 0}, {1, 1}});
    closed->SetClosed(true);
    VzDbArc* sector = ms->AddArc(CGePoint{0, 0}, 1, 0, 1);
    ASSERT_NE(sector, nullptr);
    sector->SetSector(true);
    struct Case {
        VzDbEntity* entity;
        int16_t type;
        bool fillet, offset;
    };
    // Being closed rules out a fillet but not an offset: the same polyline, or the same arc, loses
    // its fillet once it is closed, made a sector or swept through a full turn. AddArc takes a
    // start angle and a signed sweep, so -2 pi is a full clockwise turn.
    const Case cases[] = {
        {AddLine(0, 0, 1, 1), kEntTypeLine, true, true},
        {ms->AddCircle(CGePoint{0, 0}, 1), kEntTypeCircle, true, true},
        {open, kEntTypePolyline, true, true},
        {closed, kEntTypePolyline, false, true},
        {ms->AddXline(CGePoint{0, 0}, 0, true), kEntTypeXline, false, true},
        {ms->AddRect(CGePoint{0, 0}, 2, 2, 0, 0, 0), kEntTypeRect, false, true},
        {ms->AddEllipse(CGePoint{0, 0}, 2, 1, 0, 0, 0), kEntTypeEllipse, false, true},
        {ms->AddArc(CGePoint{0, 0}, 1, 0, 1), kEntTypeArc, true, true},
        {sector, kEntTypeArc, false, true},
        {ms->AddPoint(CGePoint{0, 0}), kEntTypePoint, false, false},
        {ms->AddArc(CGePoint{0, 0}, 1, 0, 3), kEntTypeArc, true, true},
        {ms->AddArc(CGePoint{0, 0}, 1, 0, -2 * std::numbers::pi), kEntTypeArc, false, true},  // a full turn
        {nullptr, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The type is reported for refused entities too, and is 0 for null; -1 would show that it
        // was never written.
        int16_t type = -1;
        EXPECT_EQ(IsFilletCurve(c.entity, type), c.fillet);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(IsOffsetCurve(c.entity), c.offset);
    }
    // Both outputs start with stale values, so the checks prove that a failed offset resets them.
    int count = 7;
    VzDbEntity* result = open;
    EXPECT_FALSE(OffsetEntity(nullptr, 1.0, count, result));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(result, nullptr);
    VzDbEntity* line = AddLine(0, 0, 10, 0);
    ASSERT_TRUE(OffsetEntity(line, 2.0, count, result));
    ASSERT_EQ(count, 1);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->type, kEntTypeLine);
}

TEST_F(EntityQueriesTest, FindByEndPointUsesAnInclusiveBoxAndSkipsSelected) {
    VzDbLine* a = AddLine(0, 0, 10, 0);
    // The start is 0.01 away from (10, 0) in both x and y, which is about 0.014 in a straight
    // line: a round search area of radius 0.01 would miss it, a square box does not.
    VzDbLine* b = AddLine(10.01, 0.01, 20, 0);
    ms->AddCircle(CGePoint{10, 0}, 1);  // not a line: never found
    // Both lines have an end in the box and the first one added is returned; selecting it below
    // lets the second one through.
    EXPECT_EQ(ms->FindByEndPoint(CGePoint{10, 0}, 0.01), a);
    ms->SelectEntity(a, true);
    EXPECT_EQ(ms->FindByEndPoint(CGePoint{10, 0}, 0.01), b);   // the box edge counts
    EXPECT_EQ(ms->FindByEndPoint(CGePoint{10, 0}, 0.009), nullptr);
    b->SetErased(true);
    EXPECT_EQ(ms->FindByEndPoint(CGePoint{20, 0}, 0.0), b);    // erased entities are not skipped
    // Arcs are found by both ends.
    VzDbArc* arc = ms->AddArc(CGePoint{100, 0}, 5, 0, std::numbers::pi / 2);
    // The arc runs from (105, 0) to (100, 5). The point (95, 0) tested last is on the same circle
    // but is no end of the arc.
    EXPECT_EQ(ms->FindByEndPoint(CGePoint{105, 0.005}, 0.01), arc);
    EXPECT_EQ(ms->FindByEndPoint(CGePoint{100, 5}, 0.01), arc);
    EXPECT_EQ(ms->FindByEndPoint(CGePoint{95, 0}, 0.01), nullptr);
}

TEST_F(EntityQueriesTest, ChainNumberWalksFromTheStartPoint) {
    VzDbLine* left = AddLine(0, 0, 10, 0);
    VzDbLine* middle = AddLine(10, 0, 20, 0);
    VzDbLine* right = AddLine(20, 0, 30, 5);
    VzDbLine* apart = AddLine(50, 50, 60, 60);
    // Selected beforehand to show that ChainNumber drops an existing selection before it collects
    // its own.
    ms->SelectEntity(apart, true);
    EXPECT_EQ(ms->ChainNumber(middle), 0);
    // From the middle's start point to the left line, whose other end has no unselected neighbour.
    EXPECT_EQ(middle->userKey, 1);
    EXPECT_EQ(left->userKey, 2);
    EXPECT_EQ(right->userKey, 0);
    EXPECT_TRUE(middle->IsSelected());
    EXPECT_TRUE(left->IsSelected());
    EXPECT_FALSE(apart->IsSelected());  // the selection was cleared first
    EXPECT_EQ(ms->selection.Count(), 2u);

    // From the end a chain continues through every line, each numbered once.
    EXPECT_EQ(ms->ChainNumber(left), 0);
    EXPECT_EQ(left->userKey, 1);
    EXPECT_EQ(middle->userKey, 2);
    EXPECT_EQ(right->userKey, 3);
    EXPECT_EQ(ms->selection.Count(), 3u);
}

TEST_F(EntityQueriesTest, ChainNumberContinuesThroughArcs) {
    // A line, a half circle from its end, a line back from the half circle's other end.
    VzDbLine* first = AddLine(0, 0, 10, 0);
    // Starts at (10, 0) and sweeps half a turn to (10, 10), so it joins the end of the first line
    // to the start of the last.
    VzDbArc* bend = ms->AddArc(CGePoint{10, 5}, 5, -std::numbers::pi / 2, std::numbers::pi);
    VzDbLine* back = AddLine(10, 10, 0, 10);
    ASSERT_NE(bend, nullptr);
    // The walk enters the arc by its end and has to leave by its start, so an entity's own
    // direction does not matter along the chain.
    EXPECT_EQ(ms->ChainNumber(back), 0);
    EXPECT_EQ(back->userKey, 1);
    EXPECT_EQ(bend->userKey, 2);
    EXPECT_EQ(first->userKey, 3);
    EXPECT_EQ(ms->selection.Count(), 3u);
    // Started at the arc: from its start point to the first line.
    EXPECT_EQ(ms->ChainNumber(bend), 0);
    EXPECT_EQ(bend->userKey, 1);
    EXPECT_EQ(first->userKey, 2);
}

TEST_F(EntityQueriesTest, FilletTwoLinesMeetsAtTheCrossing) {
    struct Case {
        const char* what;
        CGeLine a, b;
        CGeLine aAfter, bAfter;
    };
    // Each row holds both lines before and after. The crossing is (10, 0) in the first two rows
    // and (0, 0) in the third, and the far end of every line stays where it was.
    const Case cases[] = {
        // Lines short of the corner are extended to it.
        {"extend", {0, 0, 8, 0}, {10, 2, 10, 10}, {0, 0, 10, 0}, {10, 0, 10, 10}},
        // Crossing lines: each line's end nearer the crossing moves onto it, so each loses its part beyond.
        {"trim", {0, 0, 12, 0}, {10, -3, 10, 10}, {0, 0, 10, 0}, {10, 0, 10, 10}},
        // Start points meeting: the starts move.
        {"starts", {1, 1, 10, 10}, {1, -1, 10, -10}, {0, 0, 10, 10}, {0, 0, 10, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VzDbLine* a = AddLine(c.a.x1, c.a.y1, c.a.x2, c.a.y2);
        VzDbLine* b = AddLine(c.b.x1, c.b.y1, c.b.x2, c.b.y2);
        // Preset to a real entity so that the null check proves the output is cleared: radius 0
        // makes a corner without an arc.
        VzDbEntity* arc = a;
        ASSERT_TRUE(ms->FilletTwoLines(a, b, 0.0, &arc));
        EXPECT_EQ(arc, nullptr);
        for (auto [line, want] : {std::pair{a, c.aAfter}, std::pair{b, c.bAfter}}) {
            EXPECT_NEAR(line->Start().x, want.x1, 1e-12);
            EXPECT_NEAR(line->Start().y, want.y1, 1e-12);
            EXPECT_NEAR(line->End().x, want.x2, 1e-12);
            EXPECT_NEAR(line->End().y, want.y2, 1e-12);
        }
    }
}

TEST_F(EntityQueriesTest, FilletTwoLinesRefusesWhatItCannotJoin) {
    VzDbLine* a = AddLine(0, 0, 10, 0);
    VzDbLine* parallel = AddLine(0, 5, 10, 5);
    // Would meet the first line at (12, 0), so only the negative radius makes that pair fail. A
    // partly applied fillet would move the end x from 10 to 12 or the start y from 2 to 0, which
    // the checks in the loop catch.
    VzDbLine* b = AddLine(12, 2, 12, 10);
    VzDbEntity* circle = ms->AddCircle(CGePoint{20, 0}, 2);
    struct Case {
        const char* what;
        VzDbEntity* first;
        VzDbEntity* second;
        double radius;
    };
    const Case cases[] = {
        {"same line", a, a, 0.0},           {"parallel", a, parallel, 0.0}, {"line and circle", a, circle, 0.0},
        {"negative radius", a, b, -1.0},    {"null", nullptr, b, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ms->FilletTwoLines(c.first, c.second, c.radius, nullptr));
        EXPECT_EQ(a->End().x, 10.0);
        EXPECT_EQ(b->Start().y, 2.0);
    }
}

TEST_F(EntityQueriesTest, FilletIsUndoneAsOneEdit) {
    VzDbLine* a = AddLine(0, 0, 8, 0);
    VzDbLine* b = AddLine(10, 2, 10, 10);
    // The fillet changes two lines; the group makes them one step, so a single Undo restores both
    // and a single Redo moves both back to (10, 0).
    drawing->undo.BeginGroup();
    ASSERT_TRUE(ms->FilletTwoLines(a, b, 0.0, nullptr));
    drawing->undo.EndGroup();
    ASSERT_TRUE(drawing->undo.Undo(ms));
    EXPECT_EQ(a->End().x, 8.0);
    EXPECT_EQ(b->Start().y, 2.0);
    ASSERT_TRUE(drawing->undo.Redo(ms));
    EXPECT_EQ(a->End().x, 10.0);
    EXPECT_EQ(b->Start().y, 0.0);
}
