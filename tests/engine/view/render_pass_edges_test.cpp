// Edges of the render pass: which underlays a mask picture, a printed page and a secondary view (magnifier,
// navigator) show, and clip rectangles, drawn only as the selection while they are selected.

#include <gtest/gtest.h>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/qy_dib.h"
#include "database/selection_settings.h"
#include "entities/linear/clip_rect.h"
#include "entities/linear/line.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/view_window.h"
#include "windowless_view.h"

namespace render_pass_edges_test {

constexpr COLORREF kBack = 0x202020;
constexpr COLORREF kGridLine = 0x00FF00;
constexpr COLORREF kLimits = 0x3050A0;
constexpr int kSize = 200;

class PassEdgesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EngineSelSettings().Reset();
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        ASSERT_TRUE(ShowWindowless(view_, model_, kSize));
        view_.Settings().foregroundColor = 0xFFFFFF;
        view_.Settings().basePointMarker = false;  // the origin marker would sit in the pictures
        view_.SetBackgroundColor(kBack);
    }
    void TearDown() override { EngineSelSettings().Reset(); }
    void Render(int32_t mode) {
        picture_ = VzBitmap(kSize, kSize);
        VzDC dc(picture_);
        dc.FillSolidRect(VzRect{0, 0, kSize, kSize}, kBack);
        view_.RenderView(dc, mode);
    }
    int Count(COLORREF color) const { return CountColor(picture_, color, 0, 0, kSize, kSize); }

    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    VzWindow view_;
    VzBitmap picture_;
};

// Paper, grid lines and limits on screen; a secondary view keeps the paper only; a mask picture and a
// printed page show none of them.
TEST_F(PassEdgesFixture, UnderlaysByRenderModeMaskAndPrint) {
    drawing_.grid.show = 1;
    drawing_.grid.stepX = drawing_.grid.stepY = 20;
    drawing_.grid.boldStepX = drawing_.grid.boldStepY = 5;
    drawing_.grid.lineColor = drawing_.grid.boldColor = kGridLine;
    drawing_.rectSnap.show = 1;
    drawing_.rectSnap.left = drawing_.rectSnap.bottom = 30;
    drawing_.rectSnap.right = drawing_.rectSnap.top = 170;
    drawing_.rectSnap.modelColor = drawing_.rectSnap.layoutColor = kLimits;
    VzDbBlock* layout = drawing_.Blocks().AddLayout(u"Sheet");
    ASSERT_NE(layout, nullptr);
    struct Case {
        const char* what;
        bool layout;
        int32_t mode;
        int32_t raster;
        bool print;
        bool paper, grid, limits;
    };
    const Case cases[] = {
        {"model space on screen", false, VzWindow::kRenderMain, 0, false, false, true, true},
        {"model space in a secondary view", false, VzWindow::kRenderSecondary, 0, false, false, false, false},
        {"model space as a mask", false, VzWindow::kRenderMain, 2, false, false, false, false},
        {"model space printed", false, VzWindow::kRenderMain, 0, true, false, false, false},
        {"layout on screen", true, VzWindow::kRenderMain, 0, false, true, true, true},
        {"layout in a secondary view", true, VzWindow::kRenderSecondary, 0, false, true, false, false},
        {"layout as a mask", true, VzWindow::kRenderMain, 2, false, false, false, false},
        {"layout printed", true, VzWindow::kRenderMain, 0, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(view_.SetBlock(c.layout ? layout : model_, false));
        if (c.layout)
            view_.ZoomPage();
        else
            view_.ZoomCenterScale(100, 100, 1.0);
        view_.rasterMode_ = c.raster;
        view_.printMode_ = c.print;
        Render(c.mode);
        view_.rasterMode_ = 0;
        view_.printMode_ = false;
        EXPECT_EQ(Count(view_.paperColor_) > 100, c.paper);
        EXPECT_EQ(Count(kGridLine) > 20, c.grid);
        EXPECT_EQ(Count(kLimits) > 100, c.limits);
    }
}

// A clip rectangle is no part of the entity pass: model space on screen shows it after the entities, a
// selected one only in the selection pass with the selection pen, and off-screen pictures leave it out.
TEST_F(PassEdgesFixture, ClipRectanglesShowOnScreenAndSelectedOnlyAsTheSelection) {
    VzDbClipRect* clip = model_->AddClipRect({100, 100}, 100, 60, 0);
    ASSERT_NE(clip, nullptr);
    clip->color = 0x0000FF;
    const VzSelSettings& sel = EngineSelSettings();
    const COLORREF l1 = COLORREF(sel.colorLine1), l2 = COLORREF(sel.colorLine2);
    Render(VzWindow::kRenderMain);
    EXPECT_GT(Count(0x0000FF), 100) << "not selected: drawn (dotted) in its colour after the entity pass";
    // A line later in the list still lies under it: the pass draws clip rectangles after every entity.
    VzDbLine* under = model_->AddLine({40, 100}, {160, 100});
    ASSERT_NE(under, nullptr);
    under->color = 0x00FF00;
    Render(VzWindow::kRenderMain);
    const VzPixelPoint crossing = view_.DrawingToPixel(50, 100);
    EXPECT_EQ(picture_.PixelColor(crossing.x, crossing.y), 0x0000FFu);
    // Selected with another entity, so that the selection pass runs.
    clip->SetSelectedFlag(true);
    model_->AddLine({10, 10}, {20, 10})->SetSelectedFlag(true);
    Render(VzWindow::kRenderMain);
    const VzPixelPoint edge = view_.DrawingToPixel(100, 70);
    const COLORREF at = picture_.PixelColor(edge.x, edge.y);
    EXPECT_TRUE(at == l1 || at == l2) << std::hex << at;
    EXPECT_EQ(Count(0x0000FF), 0) << "never in its own colour";
    // An off-screen picture leaves selection marks and clip rectangles out.
    CQyDib shot;
    ASSERT_TRUE(view_.RenderRectToDib({0, 0, 200, 200}, 1.0, shot, false, false));
    for (uint32_t y = 0; y < shot.Rows(); y += 2)
        for (uint32_t x = 0; x < 200; x += 2) {
            uint8_t r = 0, g = 0, b = 0;
            shot.GetPixel24(x, y, r, g, b);
            const COLORREF px = RGB(r, g, b);
            ASSERT_TRUE(px != l1 && px != l2 && px != 0x0000FF) << x << ", " << y;
        }
}

}  // namespace render_pass_edges_test
