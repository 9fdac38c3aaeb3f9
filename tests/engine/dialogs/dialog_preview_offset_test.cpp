// The dialog previews painted into a rectangle away from the surface's top-left corner (a list entry, or a
// control drawn on a larger surface): the picture inside the rectangle is the one the same preview paints at
// the corner, and nothing is painted outside the rectangle.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "dialog_test_support.h"
#include "dialogs/block_preview.h"
#include "dialogs/dialog_preview.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "view/view_window.h"

namespace dialog_preview_offset_test {

constexpr int kWidth = 120, kHeight = 90;
// What the surface holds before the preview paints, so that the preview's black background shows.
constexpr uint32_t kSurface = 0xFF808080u;
constexpr COLORREF kSurfaceColour = 0x808080;

struct Offset {
    int left = 0, top = 0;
};

// The pixels of the rectangle of the control's size at the offset that differ from the same pixels of the
// picture painted at the corner, and the pixels outside that rectangle that are not the surface's.
struct Comparison {
    int differing = 0, outside = 0, white = 0;
};

Comparison Compare(const VzBitmap& corner, const VzBitmap& shifted, Offset at) {
    Comparison c;
    for (int y = 0; y < shifted.Height(); ++y)
        for (int x = 0; x < shifted.Width(); ++x) {
            const COLORREF got = shifted.PixelColor(x, y);
            const int cx = x - at.left, cy = y - at.top;
            if (cx >= 0 && cy >= 0 && cx < kWidth && cy < kHeight) {
                c.differing += got != corner.PixelColor(cx, cy);
                c.white += got == 0xFFFFFF;
            } else {
                c.outside += got != kSurfaceColour;
            }
        }
    return c;
}

class DialogPreviewOffsetTest : public DialogTest, public ::testing::WithParamInterface<Offset> {
protected:
    // A square and a circle filling most of the preview's drawing.
    static void FillShapes(VzDbBlock& block) {
        block.AddLine({0, 0}, {100, 0});
        block.AddLine({100, 0}, {100, 100});
        block.AddLine({100, 100}, {0, 100});
        block.AddLine({0, 100}, {0, 0});
        block.AddCircle({50, 50}, 30);
    }
    static VzBitmap PaintDialogPreview(VzDialogPreview& preview, int surfaceWidth, int surfaceHeight, Offset at) {
        VzBitmap picture(surfaceWidth, surfaceHeight, kSurface);
        VzDC dc(picture);
        preview.Paint(dc, VzRect{at.left, at.top, at.left + kWidth, at.top + kHeight}, VzDialogPreview::ShowExtents);
        return picture;
    }
};

TEST_P(DialogPreviewOffsetTest, EntityPreviewDrawsTheSamePictureAtTheOffset) {
    const Offset at = GetParam();
    VzDialogPreview preview;
    ASSERT_NE(preview.Model(), nullptr);
    {
        VzDialogPreview::Quiet quiet;
        FillShapes(*preview.Model());
    }
    const VzBitmap corner = PaintDialogPreview(preview, kWidth, kHeight, {});
    const VzBitmap shifted = PaintDialogPreview(preview, kWidth + at.left + 40, kHeight + at.top + 30, at);
    if (const char* folder = std::getenv("VZ_SCREENSHOT_DIR"))
        shifted.SavePng(FromUtf8(std::string(folder) + "/dialog_preview_at_" + std::to_string(at.left) + "x" +
                                 std::to_string(at.top) + ".png"));
    const Comparison c = Compare(corner, shifted, at);
    EXPECT_GT(c.white, 100) << "the shapes are not drawn at " << at.left << ", " << at.top;
    EXPECT_EQ(c.differing, 0);
    EXPECT_EQ(c.outside, 0);
}

TEST_P(DialogPreviewOffsetTest, BlockPreviewDrawsTheSamePictureAtTheOffset) {
    const Offset at = GetParam();
    VzDrawing drawing;
    drawing.ResetToDefaults();
    bool found = false;
    VzDbBlock* block = drawing.Blocks().FindOrAdd(u"Square", &found);
    ASSERT_NE(block, nullptr);
    FillShapes(*block);
    VzBlockPreview preview;
    preview.ShowBasePoint(false);
    preview.Show(block);
    auto paint = [&](int surfaceWidth, int surfaceHeight, Offset where) {
        VzBitmap picture(surfaceWidth, surfaceHeight, kSurface);
        VzDC dc(picture);
        VzDrawItem item;
        item.dc = &dc;
        item.rect = VzRect{where.left, where.top, where.left + kWidth, where.top + kHeight};
        preview.Paint(item);
        return picture;
    };
    const VzBitmap corner = paint(kWidth, kHeight, {});
    const VzBitmap shifted = paint(kWidth + at.left + 40, kHeight + at.top + 30, at);
    preview.Show(nullptr);
    const Comparison c = Compare(corner, shifted, at);
    EXPECT_GT(c.white, 100) << "the block is not drawn at " << at.left << ", " << at.top;
    EXPECT_EQ(c.differing, 0);
    EXPECT_EQ(c.outside, 0);
}

INSTANTIATE_TEST_SUITE_P(Offsets, DialogPreviewOffsetTest,
                         ::testing::Values(Offset{0, 0}, Offset{100, 60}, Offset{7, 0}, Offset{0, 33}),
                         [](const ::testing::TestParamInfo<Offset>& info) {
                             return "At" + std::to_string(info.param.left) + "x" + std::to_string(info.param.top);
                         });

}  // namespace dialog_preview_offset_test
