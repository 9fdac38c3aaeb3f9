// The view's render pass into a surface whose viewport origin puts the client area away from the corner (a
// dialog's preview control, a list entry): the picture there is the one drawn at the corner, pixel for pixel,
// and nothing reaches outside the client area.

#include <gtest/gtest.h>

#include <string>

#include "database/block.h"
#include "database/drawing.h"
#include "database/linetype.h"
#include "database/selection_settings.h"
#include "entities/linear/line.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/view_window.h"
#include "windowless_view.h"

namespace render_view_origin_test {

constexpr int kSize = 120;
constexpr uint32_t kSurface = 0xFF808080u;
constexpr COLORREF kSurfaceColour = 0x808080;
constexpr COLORREF kBack = 0x202020;

struct Origin {
    int x = 0, y = 0;
};

class RenderViewOriginTest : public ::testing::TestWithParam<Origin> {
protected:
    void SetUp() override {
        EngineSelSettings().Reset();
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        ASSERT_TRUE(ShowWindowless(view_, model_, kSize));
        view_.Settings().foregroundColor = 0xFFFFFF;
        view_.SetBackgroundColor(kBack);
        // Lines that run past the client area on every side, a dashed one, and a circle inside.
        model_->AddLine({-50, 10}, {200, 10});
        model_->AddLine({110, -50}, {110, 200});
        model_->AddLine({-20, -20}, {140, 140});
        VzDbLinetype* dashed = drawing_.Linetypes().Add(u"Dash8", u"A,8,-8");
        ASSERT_NE(dashed, nullptr);
        model_->AddLine({0, 60}, {kSize, 60})->SetLinetype(dashed);
        model_->AddCircle({60, 60}, 35);
    }
    void TearDown() override { EngineSelSettings().Reset(); }

    VzBitmap Render(int width, int height, Origin at) {
        VzBitmap picture(width, height, kSurface);
        VzDC dc(picture);
        dc.SetViewportOrg(at.x, at.y);
        view_.RenderView(dc, VzWindow::kRenderMain);
        return picture;
    }

    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    VzWindow view_;
};

TEST_P(RenderViewOriginTest, TheClientAreaIsDrawnWhereTheOriginPutsIt) {
    const Origin at = GetParam();
    const VzBitmap corner = Render(kSize, kSize, {});
    const VzBitmap shifted = Render(kSize + at.x + 30, kSize + at.y + 20, at);
    int differing = 0, outside = 0, white = 0;
    for (int y = 0; y < shifted.Height(); ++y)
        for (int x = 0; x < shifted.Width(); ++x) {
            const COLORREF got = shifted.PixelColor(x, y);
            const int cx = x - at.x, cy = y - at.y;
            if (cx >= 0 && cy >= 0 && cx < kSize && cy < kSize) {
                differing += got != corner.PixelColor(cx, cy);
                white += got == 0xFFFFFF;
            } else {
                outside += got != kSurfaceColour;
            }
        }
    EXPECT_GT(white, 300);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(outside, 0);
}

INSTANTIATE_TEST_SUITE_P(Origins, RenderViewOriginTest,
                         ::testing::Values(Origin{0, 0}, Origin{90, 45}, Origin{0, 70}, Origin{33, 0}),
                         [](const ::testing::TestParamInfo<Origin>& info) {
                             return "At" + std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace render_view_origin_test
