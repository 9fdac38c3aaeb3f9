// Ellipses made through the exported creator, and nearly circular ellipses replaced by circles and arcs.

#include <cmath>

#include "host_samples.h"

namespace {

// Checks how an ellipse's arguments are brought into range, and how vzBlockRepEllipse turns a
// nearly circular one into a circle or an arc. The two replacements behave differently: a circle
// is added beside the whole ellipse without an event, while an arc takes the ellipse's place and
// is announced. Tests clear the announced list after creating the ellipse, where they need to see
// the replacement's own events. Undo groups are opened after that creation, so that an undo step
// covers the replacement alone.
class EllipseCreateTest : public AddEventTest {
protected:
    static double D(HANDLE h, int id) { return vzPropGetFloat(h, id); }
};

}  // namespace

TEST_F(EllipseCreateTest, AddEllipseIsAnnouncedOnceWithItsGeometry) {
    // The rotation of 2 * pi + 1 is brought down to 1 and the start angle of -1 up to 2 * pi - 1,
    // while the sweep of 2 stays. The ratio is 2 / 5 = 0.4.
    HANDLE e = vzBlockAddEllipse(model, 3, 4, 5, 2, 2 * M_PI + 1, -1, 2);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(vzPropGetInt(e, VZ_PROP_ENT_TYPE), VZ_ENT_ELLIPSE);
    EXPECT_DOUBLE_EQ(D(e, VZ_PROP_ELL_XCEN), 3);
    EXPECT_DOUBLE_EQ(D(e, VZ_PROP_ELL_YCEN), 4);
    EXPECT_DOUBLE_EQ(D(e, VZ_PROP_ELL_R1), 5);
    EXPECT_DOUBLE_EQ(D(e, VZ_PROP_ELL_R2), 2);
    EXPECT_DOUBLE_EQ(D(e, VZ_PROP_ELL_RATIO), 0.4);
    EXPECT_NEAR(D(e, VZ_PROP_ELL_ROTATION), 1, 1e-12);
    EXPECT_NEAR(D(e, VZ_PROP_ELL_ANGSTA), 2 * M_PI - 1, 1e-12);
    EXPECT_DOUBLE_EQ(D(e, VZ_PROP_ELL_ANGARC), 2);
    EXPECT_EQ(vzPropGetBool(e, VZ_PROP_ELL_FULL), 0);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], e);
    EXPECT_EQ(Count(), 1);

    // Radii that are not both positive leave a unit circle; a full sweep a whole ellipse.
    HANDLE unit = vzBlockAddEllipse(model, 0, 0, 4, 0, 0, 1, 2 * M_PI);
    ASSERT_NE(unit, nullptr);
    EXPECT_DOUBLE_EQ(D(unit, VZ_PROP_ELL_R1), 1);
    EXPECT_DOUBLE_EQ(D(unit, VZ_PROP_ELL_R2), 1);
    EXPECT_EQ(vzPropGetBool(unit, VZ_PROP_ELL_FULL), 1);
    EXPECT_DOUBLE_EQ(D(unit, VZ_PROP_ELL_ANGSTA), 0);

    // Properties put through the exports reach the setters.
    EXPECT_EQ(vzPropPutFloat(e, VZ_PROP_ELL_RATIO, 0), 1);
    EXPECT_DOUBLE_EQ(D(e, VZ_PROP_ELL_R2), 5);

    EXPECT_EQ(vzBlockAddEllipse(nullptr, 0, 0, 1, 1, 0, 0, 0), nullptr);
    EXPECT_NE(vzGetErrorCode(), 0);
}

TEST_F(EllipseCreateTest, RepEllipseGivesACircleBesideAWholeEllipse) {
    // The sweep of 0 stands for a whole ellipse. The radii differ by only 0.005, which still
    // counts as circular.
    HANDLE e = vzBlockAddEllipse(model, 1, 2, 10, 10.005, 0.5, 0, 0);
    ASSERT_NE(e, nullptr);
    vzPropPutInt(e, VZ_PROP_ENT_COLOR, 0x123456);
    announced.clear();
    int kind = 0;
    HANDLE c = vzBlockRepEllipse(model, e, &kind);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
    // The kind tells what was made: 1 for a circle, 2 for an arc, 0 for nothing.
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(vzPropGetInt(c, VZ_PROP_ENT_TYPE), VZ_ENT_CIRCLE);
    EXPECT_DOUBLE_EQ(D(c, VZ_PROP_CIRCLE_XCEN), 1);
    EXPECT_DOUBLE_EQ(D(c, VZ_PROP_CIRCLE_YCEN), 2);
    // The circle takes the first radius, not the mean of the two.
    EXPECT_DOUBLE_EQ(D(c, VZ_PROP_CIRCLE_RADIUS), 10);
    EXPECT_EQ(vzPropGetInt(c, VZ_PROP_ENT_COLOR), 0x123456);
    // The whole ellipse stays; nothing is announced.
    EXPECT_FALSE(IsErased(e));
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(Count(), 2);

    // Radii 10 and 10.1 are not nearly circular.
    HANDLE wide = vzBlockAddEllipse(model, 0, 0, 10, 10.1, 0, 0, 0);
    // A value no call reports, to show that a refusal writes 0 and does not leave the old value.
    kind = 7;
    EXPECT_EQ(vzBlockRepEllipse(model, wide, &kind), nullptr);
    EXPECT_EQ(kind, 0);
    EXPECT_FALSE(IsErased(wide));
}

TEST_F(EllipseCreateTest, RepEllipseReplacesAnArcAsOneUndoStep) {
    HANDLE e = vzBlockAddEllipse(model, 1, 2, 4, 4.001, 0.5, 1, -2);
    ASSERT_NE(e, nullptr);
    announced.clear();
    // The 0 opens an undo group and the 1 after the replacement closes it, so the new arc and the
    // erased ellipse form one step.
    ASSERT_EQ(vzDrwUndoRecord(drawing, 0), 1);
    int kind = 0;
    HANDLE a = vzBlockRepEllipse(model, e, &kind);
    ASSERT_EQ(vzDrwUndoRecord(drawing, 1), 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(vzPropGetInt(a, VZ_PROP_ENT_TYPE), VZ_ENT_ARC);
    EXPECT_DOUBLE_EQ(D(a, VZ_PROP_ARC_RADIUS), 4);
    // A circular arc has no rotation of its own, so the ellipse's 0.5 is added to its start angle
    // of 1. The sweep keeps its sign and so its direction.
    EXPECT_NEAR(D(a, VZ_PROP_ARC_ANGSTA), 1.5, 1e-12);
    EXPECT_DOUBLE_EQ(D(a, VZ_PROP_ARC_ANGARC), -2);
    EXPECT_TRUE(IsErased(e));
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], a);

    // Undone in one step: the ellipse back, the arc gone.
    EXPECT_EQ(vzDrwUndo(drawing, 0), 1);
    EXPECT_FALSE(IsErased(e));
    EXPECT_TRUE(IsErased(a));
    // With 1 as the second argument the call redoes the step, and both entities swap state again.
    EXPECT_EQ(vzDrwUndo(drawing, 1), 1);
    EXPECT_TRUE(IsErased(e));
    EXPECT_FALSE(IsErased(a));
}

TEST_F(EllipseCreateTest, RepEllipseOfAWholeEllipseIsRecordedInAnOpenGroup) {
    HANDLE e = vzBlockAddEllipse(model, 0, 0, 3, 3, 0, 0, 0);
    ASSERT_EQ(vzDrwUndoRecord(drawing, 0), 1);
    int kind = 0;
    HANDLE c = vzBlockRepEllipse(model, e, &kind);
    ASSERT_EQ(vzDrwUndoRecord(drawing, 1), 1);
    ASSERT_NE(c, nullptr);
    // Undo erases the circle, so its creation was recorded although no event was sent. The ellipse
    // was made before the group opened and stays.
    EXPECT_EQ(vzDrwUndo(drawing, 0), 1);
    EXPECT_TRUE(IsErased(c));
    EXPECT_FALSE(IsErased(e));
}

TEST_F(EllipseCreateTest, RepEllipseLeavesAnArcTooShortForAnArc) {
    // The radii are equal, so roundness cannot be the reason for the refusal; only the sweep of
    // 5e-5 can.
    HANDLE e = vzBlockAddEllipse(model, 0, 0, 4, 4, 0, 1, 5e-5);
    ASSERT_NE(e, nullptr);
    // Makes sure that the ellipse itself keeps the tiny sweep; if it were widened or made whole,
    // the refusal below would not be put to the test.
    ASSERT_DOUBLE_EQ(D(e, VZ_PROP_ELL_ANGARC), 5e-5);
    int kind = 3;
    EXPECT_EQ(vzBlockRepEllipse(model, e, &kind), nullptr);
    EXPECT_EQ(kind, 0);
    EXPECT_FALSE(IsErased(e));
    // The ellipse is still the only entity: nothing was added before the refusal.
    EXPECT_EQ(Count(), 1);
}
