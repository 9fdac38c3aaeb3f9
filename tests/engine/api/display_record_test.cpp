// The setters of the display settings record and of the view limits record.

#include <cmath>
#include <numbers>

#include "api/display_record.h"
#include "api_fixture.h"
#include "database/units_record.h"

namespace {

// The integer setters run through one table and the circle resolution, multiline scale and angle
// base are checked by hand, all on a plain record without a drawing. The second test changes the
// view limits of the fixture's drawing instead. Both read the field back after a refused call,
// because a setter must return false and also leave the old value in place.
TEST(DisplayRecordTest, SettersRefuseValuesOutsideTheirRanges) {
    VzUnitsRecord r{};
    ResetUnitsRecord(r);
    struct Case {
        // Pairing the setter with a pointer to the field it writes lets one loop call it and read
        // the result back.
        bool (*set)(VzUnitsRecord&, int32_t);
        int32_t VzUnitsRecord::*field;
        int32_t low, high;
    };
    const Case cases[] = {
        {SetLinearUnits, &VzUnitsRecord::linearUnits, 1, 5},
        {SetLinearPrecision, &VzUnitsRecord::linearPrecision, 0, 8},
        {SetAngularUnits, &VzUnitsRecord::angularUnits, 0, 4},
        {SetAngularPrecision, &VzUnitsRecord::angularPrecision, 0, 8},
        {SetDrawingUnits, &VzUnitsRecord::drawingUnits, 0, 20},
        {SetMlineJustification, &VzUnitsRecord::mlineJustification, 0, 2},
        {SetTextCurveResolution, &VzUnitsRecord::textCurveResolution, 1, 10},
        {SetSplineResolution, &VzUnitsRecord::splineResolution, 3, 50},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.set(r, c.low));
        EXPECT_EQ(r.*c.field, c.low);
        EXPECT_TRUE(c.set(r, c.high));
        EXPECT_FALSE(c.set(r, c.low - 1));
        EXPECT_FALSE(c.set(r, c.high + 1));
        // The high bound was the last value accepted, so finding it here shows that neither
        // refused call stored anything. For linearUnits, 1 and 5 are taken, 0 and 6 refused, and 5
        // remains.
        EXPECT_EQ(r.*c.field, c.high);
    }
    for (int32_t n : {16, 32, 64, 128, 256, 512})
        EXPECT_TRUE(SetCircleResolution(r, n)) << n;
    for (int32_t n : {0, 8, 100, 1024, -16})
        EXPECT_FALSE(SetCircleResolution(r, n)) << n;
    // 512 is the last accepted size, so none of the five refused ones was stored.
    EXPECT_EQ(r.circleResolution, 512);
    EXPECT_FALSE(SetMlineScale(r, 100000.0));
    EXPECT_FALSE(SetMlineScale(r, 0.0));
    EXPECT_FALSE(SetMlineScale(r, NAN));
    EXPECT_TRUE(SetMlineScale(r, 99999.9));
    SetAngleBase(r, -std::numbers::pi / 2.0);
    // The angle is wrapped into one turn: -pi/2 + 2 pi = 3 pi/2, compared with a tolerance for
    // rounding.
    EXPECT_NEAR(r.angleBase, 3.0 * std::numbers::pi / 2.0, 1e-12);
    SetAngleBase(r, NAN);
    EXPECT_EQ(r.angleBase, 0.0);
}

using ViewLimitsTest = ApiTest;

TEST_F(ViewLimitsTest, BoxAndPixelSize) {
    ResetViewLimits(*drawing);
    EXPECT_FALSE(SetMinPixelSize(*drawing, 0.0));
    EXPECT_TRUE(SetMinPixelSize(*drawing, 0.5));
    EXPECT_EQ(drawing->minPixelSize, 0.5);
    SetViewLimitsBox(*drawing, CGeLine{0.0, 0.0, 10.0, 5.0});
    EXPECT_EQ(drawing->limitsOn, 1);
    EXPECT_EQ(drawing->limits[2], 10.0);
    SetViewLimitsBox(*drawing, CGeLine{0.0, 0.0, 0.0, 5.0});  // zero width
    EXPECT_EQ(drawing->limitsOn, 0);
    EXPECT_EQ(drawing->limits[3], 0.0);
    EXPECT_FALSE(SetViewLimitsCoord(*drawing, 4, 1.0));
    EXPECT_TRUE(SetViewLimitsCoord(*drawing, 1, 3.0));  // ymin above ymax 0: exchanged
    EXPECT_EQ(drawing->limits[1], 0.0);
    EXPECT_EQ(drawing->limits[3], 3.0);
}

}  // namespace
