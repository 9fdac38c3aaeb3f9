// Ellipses made through the exported creator, and nearly circular ellipses replaced by circles and arcs.

#include <cmath>

#include "host_samples.h"

namespace {

class EllipseCreateTest : public AddEventTest {
protected:
    static double D(HANDLE h, int id) { return vzPropGetFloat(h, id); }
};

}  // namespace

TEST_F(EllipseCreateTest, AddEllipseIsAnnouncedOnceWithItsGeometry) {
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
