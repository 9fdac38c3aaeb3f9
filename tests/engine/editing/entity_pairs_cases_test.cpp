// Intersections of entity pairs with exact expectations: the edge cases of the walks, the extension bits,
// the table's rules, and the segment crossings that polar tracking asks for.

#include "engine/editing/pair_fixture.h"
#include "entities/linear/point.h"

namespace {

class PairCasesTest : public PairTest {
protected:
    // The points must be these, in this order.
    static void ExpectPoints(const std::vector<CGePoint>& got, const std::vector<CGePoint>& want,
                             const std::string& what, double tol = 1e-9) {
        ASSERT_EQ(got.size(), want.size()) << what << ": " << Text(got);
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, tol) << what << ", point " << i;
            EXPECT_NEAR(got[i].y, want[i].y, tol) << what << ", point " << i;
        }
    }
};

TEST_F(PairCasesTest, StraightPairsMeetAsTheTableOfCasesSays) {
    struct Case {
        const char* name;
        std::function<VzDbEntity*()> a, b;
        int flags;
        std::vector<CGePoint> want;
    };
    auto line = [this](double x1, double y1, double x2, double y2) {
        return [=, this]() -> VzDbEntity* { return AddLine(x1, y1, x2, y2); };
    };
    auto pline = [this](std::vector<CGePoint> pts, bool closed) {
        return [=, this]() -> VzDbEntity* { return Pline(pts, closed); };
    };
    auto xline = [this](double x, double y, double angle, bool ray) {
        return [=, this]() -> VzDbEntity* { return Xline(x, y, angle, ray); };
    };
    // A sharp rectangle 10 by 6 about the origin; its outline starts at the lower left corner and runs
    // clockwise: (-5, -3), (-5, 3), (5, 3), (5, -3), back to (-5, -3).
    auto rect = [this]() -> VzDbEntity* { return Rect(0, 0, 10, 6, 0, 0, 0); };
    const std::vector<CGePoint> square{{-5, -3}, {-5, 3}, {5, 3}, {5, -3}};
    const Case cases[] = {
        {"crossing lines", line(0, 0, 4, 4), line(0, 4, 4, 0), 0, {{2, 2}}},
        {"lines apart", line(0, 0, 1, 1), line(3, 0, 4, -1), 0, {}},
        {"lines apart, both extended", line(0, 0, 1, 1), line(3, 0, 4, -1), 3, {{1.5, 1.5}}},
        {"lines apart, only the first extended", line(0, 0, 1, 1), line(3, 0, 4, -1), 1, {}},
        {"lines apart, only the second extended", line(0, 0, 1, 1), line(5, 0, 6, -1), 2, {}},
        {"collinear lines sharing an end", line(0, 0, 1, 0), line(1, 0, 2, 0), 0, {{1, 0}}},
        {"identical lines", line(0, 0, 1, 0), line(0, 0, 1, 0), 0, {}},
        {"line touching a polyline vertex: once", line(0, 5, 10, 5), pline({{0, 0}, {5, 5}, {10, 0}}, false), 0,
         {{5, 5}}},
        {"polyline touching a line at a vertex: once", pline({{0, 0}, {5, 5}, {10, 0}}, false), line(0, 5, 10, 5),
         0, {{5, 5}}},
        {"line through the first point of a closed polyline: first and last", line(-8, -6, 4, 6),
         pline(square, true), 0, {{-5, -3}, {1, 3}, {-5, -3}}},
        {"line through the first point of a rectangle's outline: first and last", line(-8, -6, 4, 6), rect, 0,
         {{-5, -3}, {1, 3}, {-5, -3}}},
        {"rectangle first: the same walk", rect, line(-8, -6, 4, 6), 0, {{-5, -3}, {1, 3}, {-5, -3}}},
        {"polylines crossing at a vertex of one: twice", pline({{0, 0}, {5, 5}, {10, 0}}, false),
         pline({{5, 0}, {5, 10}}, false), 0, {{5, 5}, {5, 5}}},
        {"polyline against a polyline that ends short", pline({{0, 0}, {10, 0}}, false),
         pline({{5, 2}, {5, 1}}, false), 0, {}},
        {"... with the second's ends extended", pline({{0, 0}, {10, 0}}, false), pline({{5, 2}, {5, 1}}, false), 2,
         {{5, 0}}},
        {"closed polyline extended: its closing side is unbounded", pline(square, true), line(9, -10, 9, 10), 1,
         {{9, -3}}},
        {"ray and a line behind its base point", xline(0, 0, 0, true), line(-5, -1, -5, 1), 0, {}},
        {"construction line and a line behind its base point", xline(0, 0, 0, false), line(-5, -1, -5, 1), 0,
         {{-5, 0}}},
        {"a line's extension reaches a ray", line(-5, 1, -5, 2), xline(-9, 0, 0, true), 1, {{-5, 0}}},
        {"a construction line is never extended", xline(0, 0, 0, true), line(-5, -1, -5, 1), 1, {}},
        {"two construction lines", xline(0, 0, 0, false), xline(3, -4, std::numbers::pi / 2, false), 0, {{3, 0}}},
        {"two rays, one pointing away", xline(0, 0, 0, true), xline(3, 4, std::numbers::pi / 2, true), 0, {}},
        {"construction line through a rectangle", xline(0, 0, 0, false), rect, 0, {{-5, 0}, {5, 0}}},
        {"rectangle against a polyline", rect, pline({{-10, 0}, {10, 0}}, false), 0, {{-5, 0}, {5, 0}}},
        {"rectangle first, the line extended", rect, line(20, 0, 21, 0), 2, {{-5, 0}, {5, 0}}},
        {"line first, the line extended", line(20, 0, 21, 0), rect, 1, {{-5, 0}, {5, 0}}},
        {"rectangle first, its ends extended", rect, line(-9, -10, -9, 10), 1, {{-9, -3}}},
    };
    for (const Case& c : cases) {
        VzDbEntity* a = c.a();
        VzDbEntity* b = c.b();
        ASSERT_TRUE(a && b) << c.name;
        // Construction lines stand for 1e9-long segments: their crossings carry that much more rounding.
        ExpectPoints(Meet(*a, *b, c.flags), c.want, c.name, 1e-6);
    }
}

TEST_F(PairCasesTest, CirclesMeetLinesListsAndEachOther) {
    VzDbCircle* c = Circle(0, 0, 5);
    VzDbLine* through = AddLine(-10, 0, 10, 0);
    ExpectPoints(Meet(*through, *c, 0), {{-5, 0}, {5, 0}}, "line through the circle");
    ExpectPoints(Meet(*c, *through, 0), {{-5, 0}, {5, 0}}, "circle first: along the line");
    VzDbLine* inside = AddLine(-1, 0, 1, 0);
    ExpectPoints(Meet(*inside, *c, 0), {}, "line inside");
    ExpectPoints(Meet(*inside, *c, 1), {{-5, 0}, {5, 0}}, "line inside, extended");
    ExpectPoints(Meet(*c, *inside, 2), {{-5, 0}, {5, 0}}, "circle first, the line extended");
    ExpectPoints(Meet(*c, *inside, 1), {}, "a circle's own bit changes nothing");
    VzDbLine* tangent = AddLine(-10, 5, 10, 5);
    ExpectPoints(Meet(*tangent, *c, 0), {{0, 5}}, "tangent line: one point");
    ExpectPoints(Meet(*c, *Circle(8, 0, 3), 0), {{5, 0}}, "circles touching from outside");
    ExpectPoints(Meet(*c, *Circle(0, 0, 5), 0), {{5, 0}}, "equal circles");
    const std::vector<CGePoint> two = Meet(*c, *Circle(6, 0, 5), 0);
    ExpectPoints(two, {{3, 4}, {3, -4}}, "crossing circles", 1e-12);
    ExpectPoints(Meet(*Circle(6, 0, 5), *c, 0), {{3, -4}, {3, 4}}, "the same circles reversed", 1e-12);
    ExpectPoints(Meet(*Xline(0, 0, 0, true), *c, 0), {{5, 0}}, "ray from the centre");
    ExpectPoints(Meet(*Pline({{-10, 0}, {0, 0}, {0, -10}}, false), *c, 0), {{-5, 0}, {0, -5}}, "polyline");
}

TEST_F(PairCasesTest, ArcsMeetWithinTheirSweepOrAsTheirCircleWhenExtended) {
    // The upper half of the circle of radius 5 about the origin.
    VzDbArc* upper = ms->AddArc(CGePoint{0, 0}, 5, 0, std::numbers::pi);
    ASSERT_NE(upper, nullptr);
    VzDbLine* below = AddLine(-10, -3, 10, -3);
    ExpectPoints(Meet(*below, *upper, 0), {}, "line crossing the circle outside the sweep");
    ExpectPoints(Meet(*below, *upper, 2), {{-4, -3}, {4, -3}}, "the arc's bit: its whole circle", 1e-12);
    ExpectPoints(Meet(*upper, *below, 1), {{-4, -3}, {4, -3}}, "arc first, its bit", 1e-12);
    ExpectPoints(Meet(*upper, *below, 2), {}, "arc first, the line's bit");
    VzDbLine* above = AddLine(-10, 3, 10, 3);
    ExpectPoints(Meet(*above, *upper, 0), {{-4, 3}, {4, 3}}, "line crossing the sweep", 1e-12);

    // An arc across the 0 direction: from 300 to 60 degrees.
    VzDbArc* right = ms->AddArc(CGePoint{0, 0}, 5, 5 * std::numbers::pi / 3, 2 * std::numbers::pi / 3);
    ExpectPoints(Meet(*AddLine(4, -10, 4, 10), *right, 0), {{4, -3}, {4, 3}}, "arc across 0 degrees", 1e-12);
    ExpectPoints(Meet(*right, *upper, 0), {{5, 0}}, "two arcs of one circle: touching", 1e-12);

    VzDbCircle* c = Circle(0, -8, 5);  // crosses the circle at y = -4, below the upper arc
    ExpectPoints(Meet(*c, *upper, 0), {}, "circle outside the sweep");
    EXPECT_EQ(Meet(*c, *upper, 2).size(), 2u) << "the arc's bit";
    EXPECT_EQ(Meet(*upper, *c, 1).size(), 2u) << "arc first, its bit";
    EXPECT_EQ(Meet(*upper, *c, 2).size(), 0u) << "a circle's bit changes nothing";

    VzDbXline* ray = Xline(0, 0, -std::numbers::pi / 2, true);
    ExpectPoints(Meet(*ray, *upper, 0), {}, "ray pointing away from the sweep");
    ExpectPoints(Meet(*ray, *upper, 2), {{0, -5}}, "ray and the arc's circle", 1e-9);
    ExpectPoints(Meet(*upper, *ray, 1), {{0, -5}}, "arc first", 1e-9);

    VzDbPolyline* v = Pline({{-8, -8}, {0, 8}, {8, -8}}, false);
    EXPECT_EQ(Meet(*v, *upper, 0).size(), 2u);
    EXPECT_EQ(Meet(*upper, *v, 0).size(), 2u);

    // IntersectSegment keeps the points within the sweep.
    CGePoint out;
    EXPECT_FALSE(upper->IntersectSegment(CGeLine{-10, -3, 10, -3}, CGeLine{-9, -9, 9, 9}, out));
    ASSERT_TRUE(upper->IntersectSegment(CGeLine{-10, 3, 10, 3}, CGeLine{0, 0, 9, 9}, out));
    EXPECT_NEAR(out.x, 4, 1e-12);
}

TEST_F(PairCasesTest, EllipsesMeetOnTheirApproximationAndExtendOnlyAgainstStraightKinds) {
    VzDbEllipse* e = ms->AddEllipse(CGePoint{0, 0}, 10, 5, 0, 0, 0);
    ASSERT_NE(e, nullptr);
    VzDbLine* l = AddLine(3, -10, 3, 10);
    const std::vector<CGePoint> pts = Meet(*l, *e, 0);
    ASSERT_EQ(pts.size(), 2u);
    // On the chords of the 256 segments: inside the curve, by at most the chords' height.
    const double onCurve = 5 * std::sqrt(1 - 0.09);
    for (const CGePoint& p : pts) {
        EXPECT_LT(std::fabs(p.y), onCurve);
        EXPECT_GT(std::fabs(p.y), onCurve - 10 * (1 - std::cos(std::numbers::pi / 256)));
    }
    EXPECT_TRUE(SamePoints(Meet(*e, *l, 0), pts, 1e-12));

    // A quarter arc from (10, 0) to (0, 5): its last segment, extended, runs on to the left at y near 5.
    VzDbEllipse* quarter = ms->AddEllipse(CGePoint{0, 0}, 10, 5, 0, 0, std::numbers::pi / 2);
    VzDbLine* left = AddLine(-5, -10, -5, 10);
    EXPECT_EQ(Meet(*left, *quarter, 0).size(), 0u);
    std::vector<CGePoint> ext = Meet(*left, *quarter, 2);
    ASSERT_EQ(ext.size(), 1u) << "the ellipse's bit against a line";
    EXPECT_NEAR(ext[0].x, -5, 1e-9);
    EXPECT_NEAR(ext[0].y, 5, 0.1);
    EXPECT_TRUE(SamePoints(Meet(*quarter, *left, 1), ext, 1e-9));
    // A construction line also meets the first segment's extension, far up (y near 600).
    const std::vector<CGePoint> up = Meet(*Xline(-5, 0, std::numbers::pi / 2, false), *quarter, 2);
    ASSERT_EQ(up.size(), 2u) << "and a construction line";
    EXPECT_TRUE(SamePoints({up[0]}, ext, 1e-6) || SamePoints({up[1]}, ext, 1e-6)) << Text(up);
    // Against a polyline, another ellipse, a circle or an arc the ellipse's bit is dropped.
    VzDbPolyline* wall = Pline({{-5, -10}, {-5, 10}}, false);
    EXPECT_EQ(Meet(*quarter, *wall, 1).size(), 0u);
    EXPECT_EQ(Meet(*wall, *quarter, 2).size(), 0u);
    EXPECT_EQ(Meet(*quarter, *Circle(-5, 5, 1), 1).size(), 0u);
    EXPECT_EQ(Meet(*quarter, *ms->AddArc(CGePoint{-5, 5}, 1, 0, 6), 1).size(), 0u);

    EXPECT_EQ(Meet(*e, *ms->AddEllipse(CGePoint{0, 0}, 5, 10, 0, 0, 0), 0).size(), 4u) << "crossed ellipses";
    EXPECT_EQ(Meet(*e, *Circle(0, 0, 7), 0).size(), 4u) << "circle between the radii";
    EXPECT_EQ(Meet(*ms->AddArc(CGePoint{0, 0}, 7, 0, 1), *e, 0).size(), 1u) << "arc between the radii";
}

// A circle against a rectangle with rounded corners meets the rounded outline in both orders (128
// segments per turn): the circle about the upper right corner misses the corner's straight cut.
TEST_F(PairCasesTest, CircleAndRoundedRectangleMeetOnTheRoundedCornerInBothOrders) {
    VzDbRect* r = Rect(0, 0, 20, 10, 0, 4, 0);
    VzDbCircle* c = Circle(10, 5, 2);
    const std::vector<CGePoint> circleFirst = Meet(*c, *r, 0);
    const std::vector<CGePoint> rectFirst = Meet(*r, *c, 0);
    ASSERT_EQ(circleFirst.size(), 2u) << Text(circleFirst);
    EXPECT_TRUE(SamePoints(circleFirst, rectFirst, 1e-12)) << Text(rectFirst);
    // On the corner arc about (6, 1) of radius 4, within the chord height of its 128-per-turn segments.
    const double sagitta = 4 * (1 - std::cos(std::numbers::pi / 128));
    for (const CGePoint& p : circleFirst) {
        EXPECT_NEAR(std::hypot(p.x - 6, p.y - 1), 4.0, sagitta) << Text(circleFirst);
        EXPECT_NEAR(std::hypot(p.x - 10, p.y - 5), 2.0, 1e-9);
    }
}

// Kinds drawn as point runs: a multiline meets in each of its elements, a Bezier curve and a road plan along
// what they draw.
TEST_F(PairCasesTest, DrawnKindsMeetAlongWhatTheyDraw) {
    VzDbLine* cut = AddLine(5, -10, 5, 10);
    VzDbMline* m = Mline({{0, 0}, {10, 0}}, false);
    std::vector<CGePoint> pts = Meet(*cut, *m, 0);
    std::sort(pts.begin(), pts.end(), [](const CGePoint& p, const CGePoint& q) { return p.y < q.y; });
    ExpectPoints(pts, {{5, -1}, {5, 1}}, "multiline of two elements");

    VzDbBezier* b = ms->NewBezier();
    b->AddVertex(CGePoint{0, 0});
    b->AddVertex(CGePoint{10, 0});
    b->Update();
    ExpectPoints(Meet(*b, *cut, 0), {{5, 0}}, "straight Bezier curve");

    VzDbRPlan* road = ms->NewRPlan();
    road->AddVertex(CGePoint{0, -1});
    road->AddVertex(CGePoint{10, -1});
    road->AddVertex(CGePoint{20, 5});
    road->Update();
    ExpectPoints(Meet(*cut, *road, 0), {{5, -1}}, "road plan of straights");
    ExpectPoints(Meet(*road, *cut, 3), {{5, -1}}, "a drawn kind is never extended");

    // A bulge polyline: the half circle below (0, 0) - (10, 0) met on its fitted points.
    VzDbPolyline* arc = Pline({{0, 0}, {10, 0}}, false, kFitBulge, {1.0});
    pts = Meet(*cut, *arc, 0);
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_NEAR(std::fabs(pts[0].y), 5.0, 1e-3);
}

TEST_F(PairCasesTest, TableRules) {
    VzDbLine* a = AddLine(0, 0, 4, 4);
    VzDbLine* b = AddLine(0, 4, 4, 0);
    ASSERT_EQ(a->Intersect(*b, 0), 1);

    // A kind that takes no part: 0, and the table keeps the last result.
    VzDbPoint* point = ms->AddPoint(CGePoint{2, 2});
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(a->Intersect(*point, 0), 0);
    EXPECT_EQ(point->Intersect(*a, 3), 0);
    ExpectPoints(Table(), {{2, 2}}, "table kept");

    // A polyline of one vertex takes part with no segment: 0, and the table emptied.
    VzDbPolyline* single = Pline({{1, 1}}, false);
    EXPECT_EQ(a->Intersect(*single, 0), 0);
    EXPECT_EQ(GeState().IntersectionTable.count, 0u);

    // A comb of 1200 teeth across a line: the table stops at its 1000 points.
    std::vector<CGePoint> comb;
    for (int i = 0; i <= 1200; ++i)
        comb.push_back(CGePoint{i * 0.5, i % 2 == 0 ? -1.0 : 1.0});
    VzDbPolyline* teeth = Pline(comb, false);
    VzDbLine* axis = AddLine(-1, 0, 700, 0);
    EXPECT_EQ(axis->Intersect(*teeth, 0), 1000);
    EXPECT_EQ(teeth->Intersect(*Pline({{-1, 0}, {700, 0}}, false), 0), 1000);
    EXPECT_EQ(GeState().IntersectionTable.count, 1000u);
    EXPECT_NEAR(GeState().IntersectionTable.points[999].x, 999 * 0.5 + 0.25, 1e-9);
}

TEST_F(PairCasesTest, SegmentCrossingsInsideABox) {
    const CGeLine segment{-10, 0, 10, 0};
    CGePoint out;
    VzDbCircle* c = Circle(0, 0, 5);
    ASSERT_TRUE(c->IntersectSegment(segment, CGeLine{4, -1, 6, 1}, out));
    EXPECT_NEAR(out.x, 5, 1e-12);
    EXPECT_EQ(GeState().IntersectionTable.count, 2u);  // every crossing stays in the table
    EXPECT_FALSE(c->IntersectSegment(segment, CGeLine{-1, -1, 1, 1}, out));
    EXPECT_FALSE(c->IntersectSegment(CGeLine{-1, 0, 1, 0}, CGeLine{-9, -9, 9, 9}, out)) << "the segment is bounded";
    // A point on the box's edge is not inside it.
    EXPECT_FALSE(c->IntersectSegment(segment, CGeLine{5, -1, 6, 1}, out));

    VzDbXline* x = Xline(3, 0, std::numbers::pi / 2, false);
    ASSERT_TRUE(x->IntersectSegment(segment, CGeLine{2, -1, 4, 1}, out));
    EXPECT_NEAR(out.x, 3, 1e-9);

    VzDbPolyline* sq = Pline({{-2, -2}, {-2, 2}, {2, 2}, {2, -2}}, true);
    ASSERT_TRUE(sq->IntersectSegment(segment, CGeLine{-9, -9, 9, 9}, out));
    EXPECT_NEAR(out.x, -2, 1e-12) << "the first crossing along the polyline";
    ASSERT_TRUE(sq->IntersectSegment(segment, CGeLine{1, -1, 3, 1}, out));
    EXPECT_NEAR(out.x, 2, 1e-12);

    VzDbLine* l = AddLine(7, -1, 7, 1);
    ASSERT_TRUE(l->IntersectSegment(segment, CGeLine{6, -1, 8, 1}, out));
    EXPECT_NEAR(out.x, 7, 1e-12);

    // Rectangles are not asked: false, the table as it was.
    ASSERT_EQ(l->Intersect(*AddLine(7, 0, 8, 1), 0), 1);
    VzDbRect* r = Rect(0, 0, 4, 4, 0, 0, 0);
    EXPECT_FALSE(r->IntersectSegment(segment, CGeLine{-9, -9, 9, 9}, out));
    ExpectPoints(Table(), {{7, 0}}, "table kept");
}

// The snap's choice among the crossings: strictly inside the pick rectangle, the nearest to its centre, the
// first of equally near ones.
TEST_F(PairCasesTest, NearestIntersectionInsideThePickRectangle) {
    VzDbCircle* c = Circle(0, 0, 5);
    VzDbLine* l = AddLine(-10, 0, 10, 0);
    CGePoint out;
    ASSERT_TRUE(c->NearestIntersection(*l, CGeLine{-6, -1, 6, 1}, out));
    EXPECT_NEAR(out.x, -5, 1e-12) << "both equally near the centre: the first found";
    ASSERT_TRUE(l->NearestIntersection(*c, CGeLine{-1, -1, 7, 1}, out));
    EXPECT_NEAR(out.x, 5, 1e-12);
    EXPECT_FALSE(c->NearestIntersection(*l, CGeLine{5, -1, 7, 1}, out)) << "a point on the edge is outside";
    EXPECT_FALSE(c->NearestIntersection(*AddLine(-1, 0, 1, 0), CGeLine{-9, -9, 9, 9}, out)) << "no crossing";
}

}  // namespace
