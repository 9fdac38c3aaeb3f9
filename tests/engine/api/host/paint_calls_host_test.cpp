// The paint images, fonts and view-bound paint calls as a host reaches them through the library: the
// calls are bound, the image list answers, and nothing view-bound draws outside a paint.

#include <cmath>

#include "host_fixture.h"

namespace paint_calls_host_test {

class PaintCallsHostTest : public HostTest {};

TEST_F(PaintCallsHostTest, ImagesAndFontsThroughTheLibrary) {
    HANDLE image = vzPaint_ImageAdd(42);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(vzPaint_ImageGetByID(42), image);
    EXPECT_EQ(vzPropGetInt(image, 4001), 42);
    EXPECT_EQ(vzPropGetInt(image, 4404), 100);
    EXPECT_EQ(vzPaint_ImageCreate(image, 30, 20), 1);
    EXPECT_EQ(vzPropGetInt(image, 4406), 20);
    EXPECT_EQ(vzPaint_ImageSetPixel(image, 29, 19, 1, 2, 3), 1);
    EXPECT_EQ(vzPaint_ImageSetPixel(image, 30, 0, 1, 2, 3), 0);
    HANDLE corners = vzPaint_ImageGetPtbuf(image, std::acos(-1.0) / 2);
    ASSERT_NE(corners, nullptr);
    vzPaint_DeletePtbuf(corners);
    EXPECT_EQ(vzPaint_ImageDelete(image), 1);
    EXPECT_EQ(vzPaint_ImageDelete(image), 0);
    EXPECT_EQ(vzPaint_ImageGetByID(42), nullptr);

    HANDLE font = vzPaint_FontOpenVZ(u"simplex");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(vzPropGetBool(font, VZ_PROP_FONT_VECTOR), 1);
    EXPECT_EQ(vzPaint_FontClose(font), 1);
    EXPECT_EQ(vzPaint_FontClose(font), 0);
    EXPECT_EQ(vzGetErrorCode(), 0);  // the paint calls never set it
}

TEST_F(PaintCallsHostTest, ViewBoundCallsFailWithoutAPaintingView) {
    EXPECT_EQ(vzPaint_PenCreate(nullptr, 1, 0, -2, 0), nullptr);
    EXPECT_EQ(vzPaint_BrushCreate(drawing, 1, 0, 0, 255), nullptr);  // a drawing is no view
    EXPECT_EQ(vzPaint_DrawLine(nullptr, 0, 0, 1, 1), 0);
    EXPECT_EQ(vzPaint_DrawText(drawing, 0, 0, u"A"), 0);
    EXPECT_EQ(vzPaint_SetPixel(drawing, 0, 0, 0), 0xFFFFFFFFu);
}

}  // namespace paint_calls_host_test
