// The linear dimension's derived geometry, the placement of its text point, its grips and transforms, and
// what it draws for coincident points.

#include <cmath>
#include <numbers>

#include "database/block.h"
#include "dim_lin_test_support.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// The line ends worked out another way than the entity does: each definition point moved perpendicularly
// onto the line through the text point.
CGePoint FootOnLine(const CGePoint& p, const CGePoint& tp, double angle) {
    const double nx = -std::sin(angle), ny = std::cos(angle);
    const double d = (tp.x - p.x) * nx + (tp.y - p.y) * ny;
    return CGePoint{p.x + d * nx, p.y + d * ny};
}

TEST_F(DimLinTest, LineEndsAndMeasurement) {
    struct Case {
        CGePoint p1, p2, tp;
        double angle;
        double measured;  // hand-worked
    };
    const Case cases[] = {
        {{0, 0}, {10, 5}, {5, 8}, 0.0, 10.0},
        {{0, 0}, {10, 5}, {5, 8}, pi / 2, 5.0},
        {{10, 5}, {0, 0}, {5, -8}, pi, 10.0},
        // 30 degrees: 10 cos 30 + 5 sin 30.
        {{0, 0}, {10, 5}, {-3, 9}, pi / 6, 10.0 * std::sqrt(3.0) / 2.0 + 2.5},
        {{3, 3}, {3, 3}, {3, 6}, 0.0, 0.0},
        {{-1e6, 2}, {1e6, 2}, {0, 0}, 0.0, 2e6},
    };
    for (const Case& c : cases) {
        VzDbDimLin* d = DimLin(c.p1, c.p2, CGePoint{0, 0}, c.angle);
        ASSERT_TRUE(d->SetLinePoint(c.tp, 0.0, false));
        d->Update();
        EXPECT_NEAR(d->MeasuredValue(), c.measured, 1e-9);
        const CGePoint f1 = FootOnLine(c.p1, c.tp, c.angle), f2 = FootOnLine(c.p2, c.tp, c.angle);
        EXPECT_NEAR(d->LineStart().x, f1.x, 1e-9);
        EXPECT_NEAR(d->LineStart().y, f1.y, 1e-9);
        EXPECT_NEAR(d->LineEnd().x, f2.x, 1e-9);
        EXPECT_NEAR(d->LineEnd().y, f2.y, 1e-9);
        EXPECT_GE(d->LineDirection(), 0.0);
        EXPECT_LT(d->LineDirection(), 2 * pi);
    }
}

TEST_F(DimLinTest, AngleIsKeptInOneTurnAndNumbersOnly) {
    VzDbDimLin* d = DimLin({0, 0}, {10, 0}, {5, 5}, 0.0);
    EXPECT_TRUE(d->SetAngle(-pi / 2));
    EXPECT_DOUBLE_EQ(d->Angle(), 3 * pi / 2);
    EXPECT_TRUE(d->SetAngle(5 * pi));
    EXPECT_NEAR(d->Angle(), pi, 1e-12);
    const DimLinState before = DimLinState::Of(*d);
    EXPECT_FALSE(d->SetAngle(std::nan("")));
    EXPECT_FALSE(d->SetAngle(INFINITY));
    EXPECT_FALSE(d->SetPoint1(CGePoint{std::nan(""), 0}));
    EXPECT_FALSE(d->SetPoint2(CGePoint{0, -INFINITY}));
    EXPECT_FALSE(d->SetLinePoint(CGePoint{std::nan(""), 0}, -1, false));
    EXPECT_FALSE(d->MoveGrip(3, CGePoint{0, std::nan("")}));
    d->Move(CGePoint{std::nan(""), 1});
    d->Scale(CGePoint{0, 0}, INFINITY, 1);
    d->Rotate(CGePoint{0, 0}, std::nan(""));
    EXPECT_EQ(DimLinState::Of(*d), before);
    EXPECT_EQ(model->AddDimLin({0, 0}, {std::nan(""), 0}, {0, 1}, 0.0), nullptr);
    EXPECT_EQ(model->AddDimLin({0, 0}, {1, 0}, {0, 1}, INFINITY), nullptr);
}

TEST_F(DimLinTest, TextPointPlacement) {
    // Line from (0, 8) to (10, 8), middle 5; the style's text height 2.5 gives a snap distance of 1.25.
    struct Case {
        CGePoint p;
        double snap;
        bool freeText;
        CGePoint tp;
        bool centred;
    };
    const Case cases[] = {
        {{5.5, 8.5}, 0.0, false, {5.5, 8.5}, false},     // no snapping at all
        {{5.5, 8.5}, -1.0, false, {5, 8}, true},         // near the middle: centred
        {{8, 8.5}, -1.0, false, {8, 8}, false},          // near the line: slides along it
        {{6.25, 8}, -1.0, false, {6.25, 8}, false},      // at the snap distance from the middle: not centred
        {{5, 9.25}, -1.0, false, {5, 9.25}, false},      // at the snap distance from the line: the line moves
        {{5.5, 20}, -1.0, false, {5.5, 20}, false},      // far from the line
        {{5.5, 20}, -1.0, true, {5, 20}, true},          // free text snaps to the middle only
        {{8, 8.5}, -1.0, true, {8, 8.5}, false},
        {{4.5, 7}, 3.0, false, {5, 8}, true},            // a given snap distance
    };
    for (const Case& c : cases) {
        VzDbDimLin* d = DimLin({0, 0}, {10, 0}, {0, 0}, 0.0);
        ASSERT_TRUE(d->SetLinePoint({5, 8}, 0.0, false));
        ASSERT_TRUE(d->SetLinePoint(c.p, c.snap, c.freeText));
        EXPECT_NEAR(d->TextPoint().x, c.tp.x, 1e-12) << c.p.x << ", " << c.p.y;
        EXPECT_NEAR(d->TextPoint().y, c.tp.y, 1e-12) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(d->IsTextCentred(), c.centred) << c.p.x << ", " << c.p.y;
    }
    // A vertical dimension snaps in its own frame.
    VzDbDimLin* v = DimLin({0, 0}, {0, 10}, {0, 0}, pi / 2);
    ASSERT_TRUE(v->SetLinePoint({8, 5}, 0.0, false));
    ASSERT_TRUE(v->SetLinePoint({8.5, 5.5}, -1.0, false));
    EXPECT_NEAR(v->TextPoint().x, 8, 1e-12);
    EXPECT_NEAR(v->TextPoint().y, 5, 1e-12);
    EXPECT_TRUE(v->IsTextCentred());
}

TEST_F(DimLinTest, CentredTextFollowsTheDefinitionPoints) {
    VzDbDimLin* d = DimLin({0, 0}, {10, 0}, {5.3, 8.2}, 0.0);
    d->SetLinePoint({5, 8}, 0.0, false);
    d->SetLinePoint({5.3, 8.2}, -1.0, false);
    ASSERT_TRUE(d->IsTextCentred());
    EXPECT_TRUE(d->SetPoint2({20, 3}));
    EXPECT_NEAR(d->TextPoint().x, 10, 1e-12);
    EXPECT_NEAR(d->TextPoint().y, 8, 1e-12);
    EXPECT_NEAR(d->MeasuredValue(), 20, 1e-12);
    // Placed away from the middle, it stays where it is put.
    d->SetLinePoint({15, 8}, -1.0, false);
    EXPECT_FALSE(d->IsTextCentred());
    d->SetPoint1({-4, 0});
    EXPECT_EQ(d->TextPoint().x, 15);
}

TEST_F(DimLinTest, GripsAndTransforms) {
    VzDbDimLin* d = DimLin({0, 0}, {10, 5}, {0, 0}, 0.0);
    d->SetLinePoint({5, 8}, 0.0, false);
    d->Update();
    VzGrip g;
    const CGePoint expected[] = {{0, 0}, {10, 5}, {5, 8}, {0, 8}, {10, 8}};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(d->GetGrip(i, g)) << i;
        EXPECT_EQ(g.point.x, expected[i].x) << i;
        EXPECT_EQ(g.point.y, expected[i].y) << i;
        EXPECT_EQ(g.basePoint.x, g.point.x);
        EXPECT_EQ(g.kind, 0);
    }
    EXPECT_FALSE(d->GetGrip(5, g));
    EXPECT_FALSE(d->GetGrip(-1, g));
    EXPECT_FALSE(d->MoveGrip(5, {0, 0}));

    // Dragging a line end sideways moves the whole line parallel; the definition points stay.
    ASSERT_TRUE(d->MoveGrip(3, {3, 12}));
    EXPECT_EQ(DimLinState::Of(*d), (DimLinState{0, 0, 10, 5, 5, 12, 0, 0, dimStyle}));
    EXPECT_EQ(d->LineStart().y, 12);
    EXPECT_EQ(d->LineEnd().x, 10);

    d->Scale(CGePoint{0, 0}, 2, 1);
    EXPECT_EQ(DimLinState::Of(*d), (DimLinState{0, 0, 20, 5, 10, 12, 0, 0, dimStyle}));
    EXPECT_EQ(d->MeasuredValue(), 20);

    d->Rotate(CGePoint{0, 0}, pi / 2);
    d->Update();
    EXPECT_NEAR(d->Angle(), pi / 2, 1e-12);
    EXPECT_NEAR(d->MeasuredValue(), 20, 1e-9);
    EXPECT_NEAR(d->Point2().x, -5, 1e-12);
    EXPECT_NEAR(d->Point2().y, 20, 1e-12);

    // Mirrored about the y axis: the line runs the other way.
    VzDbDimLin* m = DimLin({0, 0}, {10, 5}, {0, 0}, 0.0);
    m->SetLinePoint({5, 8}, 0.0, false);
    m->Mirror(0, 0, 0, 1);
    m->Update();
    EXPECT_NEAR(m->Angle(), pi, 1e-12);
    EXPECT_NEAR(m->MeasuredValue(), 10, 1e-12);
    EXPECT_NEAR(m->LineEnd().x, -10, 1e-12);
    EXPECT_NEAR(m->LineEnd().y, 8, 1e-12);
}

TEST_F(DimLinTest, CoincidentPointsDrawAlongTheMeasuringDirection) {
    // The two ends coincide, so the line has no direction of its own: it still runs vertically here, and
    // the arrows lie outside.
    VzDbDimLin* d = DimLin({3, 3}, {3, 3}, {0, 0}, pi / 2);
    d->SetLinePoint({6, 3}, 0.0, false);
    d->Update();
    EXPECT_EQ(d->MeasuredValue(), 0);
    VzDrawBuffer b = Buffer();
    d->Draw(b);
    ASSERT_TRUE(AllFinite(b));
    ASSERT_GE(b.runCount, 3u);
    // The first three runs are the dimension line's pieces: outside pieces of twice the arrow length.
    uint64_t first = 0;
    double lowest = 1e9, highest = -1e9;
    for (uint64_t r = 0; r < 3; ++r) {
        for (uint64_t i = first; i < first + b.runLengths[r]; ++i) {
            EXPECT_NEAR(b.points[i].x, 6, 1e-12);
            lowest = std::min(lowest, b.points[i].y);
            highest = std::max(highest, b.points[i].y);
        }
        first += b.runLengths[r];
    }
    EXPECT_NEAR(lowest, 3 - 5, 1e-12);
    EXPECT_NEAR(highest, 3 + 5, 1e-12);
    EXPECT_TRUE(std::isfinite(d->extents.x1) && std::isfinite(d->extents.y2));
}

TEST_F(DimLinTest, DrawsLineExtensionsAndArrowsInside) {
    // Without a text style the text is left out (its drawing is tested with a font of known metrics).
    dimStyle->SetTextStyle(nullptr);
    VzDbDimLin* d = DimLin({0, 0}, {20, 0}, {0, 0}, 0.0);
    d->SetLinePoint({10, 10}, 0.0, false);
    d->Update();
    VzDrawBuffer b = Buffer();
    d->Draw(b);
    ASSERT_TRUE(AllFinite(b));
    // Dimension line between the arrows' setbacks, then dot and extension line for each point, then arrows.
    ASSERT_EQ(b.runCount, 7u);
    EXPECT_EQ(b.points[0].x, 2.5);
    EXPECT_EQ(b.points[1].x, 17.5);
    EXPECT_EQ(b.points[0].y, 10);
    EXPECT_EQ(b.runLengths[1], 1u);  // the definition point
    EXPECT_EQ(b.points[3].y, 0.625);  // the extension line starts off the point
    EXPECT_EQ(b.points[4].y, 11.25);  // and ends past the line
    EXPECT_EQ(b.runFlags[5], kRunGroupFirst | kRunGroupLast | kRunFilled);  // a filled arrowhead
    // The extents hold the definition points, the extension lines and the arrows.
    EXPECT_EQ(d->extents.y1, 0);
    EXPECT_EQ(d->extents.y2, 11.25);
    EXPECT_EQ(d->extents.x1, 0);
    EXPECT_EQ(d->extents.x2, 20);
}

}  // namespace
}  // namespace undo_test
