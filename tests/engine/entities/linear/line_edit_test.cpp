// Grips, transforms, offset, split and the end-moving operations of the line.

#include <cmath>
#include <numbers>

#include "database/selection.h"
#include "line_test_support.h"

namespace {

using std::numbers::pi;

// Checks the operations that change a line in place and those that make new lines from it. Results
// are compared in order from start to end, so a line with the right points but swapped ends fails.
// Grip drags read the shared key state, which has to be set before each drag. Offset and Split
// hand back the number of new lines and the first of them, and clear both when they refuse.
void ExpectSeg(const VzDbLine* line, double x1, double y1, double x2, double y2) {
    EXPECT_NEAR(line->seg.x1, x1, 1e-12);
    EXPECT_NEAR(line->seg.y1, y1, 1e-12);
    EXPECT_NEAR(line->seg.x2, x2, 1e-12);
    EXPECT_NEAR(line->seg.y2, y2, 1e-12);
}

TEST_F(LineTest, GripsAreStartEndAndMidpoint) {
    VzDbLine* line = Line(2, 4, 6, 8);
    const CGePoint expected[3] = {{2, 4}, {6, 8}, {4, 6}};
    for (int i = 0; i < 3; ++i) {
        VzGrip g;
        // The wrong kind set here shows that GetGrip writes the field itself.
        g.kind = 9;
        ASSERT_TRUE(line->GetGrip(i, g));
        EXPECT_EQ(g.entity, line);
        EXPECT_EQ(g.index, i);
        EXPECT_EQ(g.point.x, expected[i].x);
        EXPECT_EQ(g.point.y, expected[i].y);
        EXPECT_EQ(g.basePoint.x, expected[i].x);
        EXPECT_EQ(g.kind, 0);
    }
    VzGrip g;
    EXPECT_FALSE(line->GetGrip(3, g));
    EXPECT_FALSE(line->GetGrip(-1, g));
    EXPECT_FALSE(line->MoveGrip(3, CGePoint{1, 1}));
}

TEST_F(LineTest, GripDragsWithAndWithoutCtrl) {
    struct Case {
        int grip;
        bool ctrl, shift;
        CGePoint to;
        CGeLine expected;
    };
    // With Ctrl the target is projected on the line, so (5, 3) gives (5, 0), and (-4, 3) carries
    // the end past the start to (-4, 0). For the end grip (0, 5) projects on the start, which
    // would leave no length, so the line stays as it was. The middle grip does the opposite and
    // keeps only the part across the line: (7, 3) moves it up by 3.
    const Case cases[] = {
        {0, false, false, {1, 2}, {1, 2, 10, 0}},
        {1, false, false, {7, 7}, {0, 0, 7, 7}},
        {2, false, false, {6, 1}, {1, 1, 11, 1}},
        // Ctrl alone: end grips keep the direction, so only the length changes.
        {1, true, false, {5, 3}, {0, 0, 5, 0}},
        {1, true, false, {-4, 3}, {0, 0, -4, 0}},
        {0, true, false, {2, 5}, {2, 0, 10, 0}},
        {0, true, false, {0, 5}, {0, 0, 10, 0}},  // nothing along the line: nothing changes
        {1, true, false, {0, 5}, {0, 0, 10, 0}},
        // The middle grip slides the line across its direction only.
        {2, true, false, {7, 3}, {0, 3, 10, 3}},
        {2, true, false, {9, 0}, {0, 0, 10, 0}},
        // Ctrl with Shift is not Ctrl alone.
        {1, true, true, {5, 3}, {0, 0, 5, 3}},
    };
    for (const Case& c : cases) {
        VzDbLine* line = Line(0, 0, 10, 0);
        // Both keys are set for each case, so none inherits the state of the one before.
        EngineKeyState().ctrl = c.ctrl;
        EngineKeyState().shift = c.shift;
        EXPECT_TRUE(line->MoveGrip(c.grip, c.to));
        ExpectSeg(line, c.expected.x1, c.expected.y1, c.expected.x2, c.expected.y2);
    }
    // An oblique line keeps its direction under a Ctrl drag of its end.
    VzDbLine* oblique = Line(0, 0, 3, 4);
    EngineKeyState().ctrl = true;
    EngineKeyState().shift = false;
    oblique->MoveGrip(1, CGePoint{10, 0});
    // The target (10, 0) has the length 10 x 0.6 = 6 along the direction (0.6, 0.8), which puts
    // the end at (3.6, 4.8).
    ExpectSeg(oblique, 0, 0, 6 * 0.6, 6 * 0.8);
}

TEST_F(LineTest, TransformsMoveThePointsOnly) {
    VzDbLine* line = Line(1, 1, 3, 1);
    line->SetStartWidth(2);
    line->SetEndZ(5);
    line->Move(CGePoint{2, -1});
    ExpectSeg(line, 3, 0, 5, 0);
    // Distances from the base x = 1 double: 3 goes to 1 + 2 x 2 = 5 and 5 goes to 1 + 4 x 2 = 9.
    // The factor -1 changes nothing at y = 0.
    line->Scale(CGePoint{1, 0}, 2, -1);
    ExpectSeg(line, 5, 0, 9, 0);
    line->Rotate(CGePoint{5, 0}, pi / 2);
    ExpectSeg(line, 5, 0, 5, 4);
    line->Mirror(0, 2, 1, 2);  // about y = 2
    ExpectSeg(line, 5, 4, 5, 0);
    EXPECT_EQ(line->StartWidth(), 2);
    EXPECT_EQ(line->EndZ(), 5);
    // The geometry record is the four coordinates, set back without a change mark.
    CGeLine record{};
    ASSERT_TRUE(line->GetGeom(&record, sizeof record));
    // Update clears the mark left by the transforms; without it the check after SetGeom would say
    // nothing about SetGeom.
    line->Update();
    const CGeLine other{1, 2, 3, 4};
    // The size has to match the record exactly: four doubles are 32 bytes, so 31 is refused.
    EXPECT_FALSE(line->SetGeom(&other, 31));
    ASSERT_TRUE(line->SetGeom(&other, sizeof other));
    ExpectSeg(line, 1, 2, 3, 4);
    EXPECT_FALSE(line->IsChanged());
    EXPECT_EQ(line->GetGeomSize(), 32u);
}

TEST_F(LineTest, OffsetGoesRightForPositiveDistances) {
    VzDbLine* line = Line(0, 0, 10, 0);
    // The source gets a value of its own in each of these properties, so the checks below can tell
    // what the new line takes over from what starts at its default.
    line->color = 0x80000003;
    line->SetKey(77);
    line->lineWeight = 35;
    line->elevation = 4;
    line->SetEndWidth(3);
    line->SetEndZ(2);
    line->SetArrow(0, Style(u"", 0, 0));
    ASSERT_TRUE(line->SetXDataText(u"data"));
    ms->selection.Add(line);

    int count = 0;
    VzDbEntity* first = nullptr;
    ASSERT_TRUE(line->Offset(1, count, first));
    ASSERT_EQ(count, 1);
    ASSERT_EQ(first->type, kEntTypeLine);
    auto* right = static_cast<VzDbLine*>(first);
    ExpectSeg(right, 0, -1, 10, -1);
    EXPECT_EQ(right->owner, ms);
    EXPECT_EQ(right->color, 0x80000003u);
    EXPECT_EQ(right->userKey, 0);
    EXPECT_EQ(right->lineWeight, 35);
    EXPECT_EQ(right->elevation, 4);
    EXPECT_EQ(right->GetLayer(), line->GetLayer());
    EXPECT_TRUE(right->HasXDataText());
    EXPECT_FALSE(right->IsSelected());
    EXPECT_FALSE(right->IsChanged());  // its extents are computed
    EXPECT_EQ(right->extents.y1, -1);
    // Widths, elevations and arrows are the new line's own.
    EXPECT_EQ(right->EndWidth(), 0);
    EXPECT_EQ(right->EndZ(), 0);
    EXPECT_EQ(right->GetArrow(0), nullptr);
    EXPECT_NE(right->key, line->key);

    ASSERT_TRUE(line->Offset(-1, count, first));
    ExpectSeg(static_cast<VzDbLine*>(first), 0, 1, 10, 1);

    // Right is seen along the direction from start to end, so for a line going up it is towards
    // larger x.
    VzDbLine* up = Line(0, 0, 0, 5);
    ASSERT_TRUE(up->Offset(2, count, first));
    ExpectSeg(static_cast<VzDbLine*>(first), 2, 0, 2, 5);
}

TEST_F(LineTest, OffsetRefusesOnLockedDrawingOrLayer) {
    VzDbLine* line = Line(0, 0, 10, 0);
    const size_t before = ms->EntityCount();
    int count = 9;
    VzDbEntity* first = line;
    drawing->locked = 1;
    EXPECT_FALSE(line->Offset(1, count, first));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(first, nullptr);
    // The drawing is unlocked before the layer is locked, so each lock is shown to refuse on its
    // own.
    drawing->locked = 0;
    line->GetLayer()->SetLocked(true);
    EXPECT_FALSE(line->Offset(1, count, first));
    EXPECT_EQ(ms->EntityCount(), before);
}

TEST_F(LineTest, SplitMakesEqualPiecesAndLeavesTheSource) {
    VzDbLine* line = Line(0, 0, 3, 0);
    line->color = 0x80000004;
    const size_t before = ms->EntityCount();
    int count = 0;
    VzDbEntity* first = nullptr;
    ASSERT_TRUE(line->Split(3, count, first));
    ASSERT_EQ(count, 3);
    EXPECT_EQ(ms->EntityCount(), before + 3);
    ExpectSeg(line, 0, 0, 3, 0);
    // The pieces follow one another in the space in order from start to end, so the first one and
    // NextEntity reach them all.
    VzDbEntity* e = first;
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(e, nullptr);
        auto* piece = static_cast<VzDbLine*>(e);
        ExpectSeg(piece, k, 0, k + 1, 0);
        EXPECT_EQ(piece->color, 0x80000004u);
        e = ms->NextEntity(e);
    }
    // Counts of 1 and less are refused, and so is 1001, while 1000 below is still accepted.
    for (int parts : {1, 0, -5, 1001}) {
        count = 7;
        first = line;
        EXPECT_FALSE(line->Split(parts, count, first)) << parts;
        EXPECT_EQ(count, 0);
        EXPECT_EQ(first, nullptr);
    }
    EXPECT_EQ(ms->EntityCount(), before + 3);

    VzDbLine* longLine = Line(0, 0, 1000, 1000);
    ASSERT_TRUE(longLine->Split(1000, count, first));
    EXPECT_EQ(count, 1000);
    auto* last = static_cast<VzDbLine*>(ms->LastEntity());
    ExpectSeg(last, 999, 999, 1000, 1000);
}

TEST_F(LineTest, MoveNearestEndAndMoveEndToNearest) {
    VzDbLine* line = Line(0, 0, 10, 0);
    // The start is nearer and moves to (1, 1). The value returned is the distance from that point
    // to the end that stayed, which is also the new length of the line.
    EXPECT_NEAR(line->MoveNearestEnd(CGePoint{1, 1}), std::hypot(9, 1), 1e-12);
    ExpectSeg(line, 1, 1, 10, 0);
    line->SetPoints(CGePoint{0, 0}, CGePoint{10, 0});
    line->MoveNearestEnd(CGePoint{5, 3});  // equally far: the end
    ExpectSeg(line, 0, 0, 5, 3);

    struct Case {
        CGePoint a, b;
        CGeLine expected;
        int which;
    };
    // Of the four distances between the two points and the two ends the smallest decides, and that
    // end moves to that point. In the last case (3, 0) is 3 from the start but (11, 0) is 1 from
    // the end, so the end moves and the result is 1 for b.
    const Case cases[] = {
        {{5, 1}, {5, -1}, {5, 1, 10, 0}, 0},     // all four equal: start to a
        {{-1, 0}, {12, 0}, {-1, 0, 10, 0}, 0},
        {{4, 0}, {-2, 0}, {-2, 0, 10, 0}, 1},
        {{9, 0}, {20, 0}, {0, 0, 9, 0}, 0},
        {{3, 0}, {11, 0}, {0, 0, 11, 0}, 1},
    };
    for (const Case& c : cases) {
        line->SetPoints(CGePoint{0, 0}, CGePoint{10, 0});
        int which = -1;
        line->MoveEndToNearest(c.a, c.b, which);
        EXPECT_EQ(which, c.which);
        ExpectSeg(line, c.expected.x1, c.expected.y1, c.expected.x2, c.expected.y2);
        EXPECT_FALSE(line->IsChanged());
    }
}

TEST_F(LineTest, MoveEndByAngleChoosesTheEndByDirection) {
    struct Case {
        CGePoint a;
        double angleA;
        CGePoint b;
        double angleB;
        CGeLine expected;
    };
    // The distance is measured to the line carried on past its ends: in the last case (12, -1)
    // counts as 1 away, just like (5, 1). The angle of the chosen point, compared with the line's
    // own direction, then picks the end; 6.0 is only 0.28 short of a full turn and so counts as
    // close to 0.
    const Case cases[] = {
        {{5, 3}, 0.5, {12, 1}, 3.0, {0, 0, 12, 1}},    // b nearer the line, its angle far from 0: end
        {{5, 3}, 3.0, {-2, 1}, 0.2, {-2, 1, 10, 0}},   // b nearer, its angle close: start
        {{-2, 0.5}, 6.0, {12, 1}, 0.0, {-2, 0.5, 10, 0}},  // a nearer; 6 is within 1 of 0 round the turn
        {{5, 1}, 0.0, {12, -1}, 2.0, {0, 0, 12, -1}},  // equal: b
    };
    for (const Case& c : cases) {
        VzDbLine* line = Line(0, 0, 10, 0);
        line->MoveEndByAngle(c.a, c.angleA, c.b, c.angleB);
        ExpectSeg(line, c.expected.x1, c.expected.y1, c.expected.x2, c.expected.y2);
    }
}

}  // namespace
