// Point buffers and multi-polygons as a host sees them through the loaded library: a figure built, read
// back, turned into a polygon, hatched and measured, and a polyline made from it.

#include <cmath>

#include "host_fixture.h"

namespace paint_objects_host_test {

class PaintObjectsHostTest : public HostTest {};

TEST_F(PaintObjectsHostTest, BuildHatchMeasureAndMakeAPolyline) {
    HANDLE buffer = vzPaint_CreatePtbuf();
    HANDLE area = vzPaint_CreateMpgon();
    HANDLE lines = vzPaint_CreateMpgon();
    ASSERT_NE(buffer, nullptr);
    ASSERT_TRUE(vzPaint_PtbufAddRect2(buffer, 0, 0, 10, 10, 0, 0));
    EXPECT_EQ(vzPropGetInt(nullptr, VZ_PROP_G_PTBUF_ADDED), 4);
    double x = 0, y = 0;
    int n = 0;
    for (int mode = 0; vzPaint_PtbufGetPoint(buffer, mode, &x, &y); mode = 1)
        ++n;
    EXPECT_EQ(n, 4);
    ASSERT_TRUE(vzPaint_MpgonAddPgon(area, buffer));
    EXPECT_DOUBLE_EQ(vzPropGetFloat(area, VZ_PROP_MPGON_WIDTH), 10);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(area, VZ_PROP_MPGON_XCEN), 5);
    ASSERT_TRUE(vzPaint_HatchGen(area, lines, 1, 0, 0));
    EXPECT_DOUBLE_EQ(vzPropGetFloat(lines, VZ_PROP_MPGON_YMIN), 1);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(lines, VZ_PROP_MPGON_YMAX), 9);
    EXPECT_FALSE(vzPaint_HatchGen(area, lines, 0, 0, 0));
    HANDLE pline = vzBlockAddPolyline(model, 0, 1, 0);
    ASSERT_NE(pline, nullptr);
    ASSERT_TRUE(vzPlineFromMpgon(pline, area));
    EXPECT_NE(vzPlineGetVer(pline, 3), nullptr);
    EXPECT_EQ(vzPlineGetVer(pline, 4), nullptr);
    // Clearing the buffer leaves the cursor nowhere: next answers 0.
    ASSERT_TRUE(vzPaint_PtbufGetPoint(buffer, 0, &x, &y));
    ASSERT_TRUE(vzPaint_PtbufClear(buffer));
    EXPECT_FALSE(vzPaint_PtbufGetPoint(buffer, 1, &x, &y));
    EXPECT_TRUE(vzPaint_DeleteMpgon(lines));
    EXPECT_TRUE(vzPaint_DeleteMpgon(area));
    EXPECT_TRUE(vzPaint_DeletePtbuf(buffer));
    EXPECT_FALSE(vzPaint_PtbufClear(buffer));
}

}  // namespace paint_objects_host_test
