// The clip rectangles of model space on screen: drawn in their edit mode or while the view's display flag
// (the clip-rectangle manager's "Always visible" setting) is on, never otherwise; a clip rectangle whose
// colour was changed by hand is drawn in the drawing's clip-rectangle colour again, as one undoable
// change (none while the block is quiet).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "database/block.h"
#include "database/drawing.h"
#include "database/events.h"
#include "database/selection_settings.h"
#include "entities/linear/clip_rect.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/view_window.h"
#include "windowless_view.h"

namespace render_clip_rects_test {

constexpr COLORREF kBack = 0x202020;
constexpr COLORREF kClipRed = 0x0000FF;  // the drawing's clip-rectangle colour (red)
constexpr COLORREF kGreen = 0x00FF00;
constexpr int kSize = 200;

class ClipRectRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineSelSettings().Reset();
        VzWindow::RenderOptionSettings() = VzWindow::RenderOptions{};
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        ASSERT_TRUE(ShowWindowless(view_, model_, kSize));
        view_.Settings().foregroundColor = 0xFFFFFF;
        view_.Settings().basePointMarker = false;
        view_.SetBackgroundColor(kBack);
        rect_ = model_->AddClipRect(CGePoint{100, 100}, 80, 40, 0.0);
        ASSERT_NE(rect_, nullptr);
        drawing_.undo.Clear();
    }
    void TearDown() override {
        VzWindow::RenderOptionSettings() = VzWindow::RenderOptions{};
        EngineSelSettings().Reset();
        EngineEventState().Reset();
    }
    void Render(const char* name = nullptr) {
        picture_ = VzBitmap(kSize, kSize);
        VzDC dc(picture_);
        dc.FillSolidRect(VzRect{0, 0, kSize, kSize}, kBack);
        view_.RenderView(dc, VzWindow::kRenderMain);
        if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"); dir && name)
            picture_.SavePng(FromUtf8(std::string(dir) + "/" + name + ".png"));
    }
    // Pixels of the colour below the banner's rows.
    int Count(COLORREF c) const { return CountColor(picture_, c, 0, 30, kSize, kSize); }

    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    VzDbClipRect* rect_ = nullptr;
    VzWindow view_;
    VzBitmap picture_;
};

TEST_F(ClipRectRenderTest, DrawnInEditModeOrWhileTheDisplayFlagIsOn) {
    EXPECT_TRUE(view_.GetClipRectDisplay());
    Render();
    EXPECT_GT(Count(kClipRed), 100);
    // The manager's setting off: a view takes it when told to, and draws no clip rectangle any more.
    VzWindow::RenderOptionSettings().showClipRects = false;
    EXPECT_TRUE(view_.GetClipRectDisplay());
    EXPECT_FALSE(view_.UpdateClipRectDisplay());
    EXPECT_FALSE(view_.GetClipRectDisplay());
    Render();
    EXPECT_EQ(Count(kClipRed), 0);
    // In the edit mode they are shown whatever the flag.
    view_.SetClipRectMode(true);
    Render("clip_rects_edit_mode");
    EXPECT_GT(Count(kClipRed), 100);
    // A view made now starts with the setting.
    VzWindow other;
    EXPECT_FALSE(other.GetClipRectDisplay());
}

TEST_F(ClipRectRenderTest, ColourChangedByHandIsPutBackAsOneUndoableChange) {
    ASSERT_TRUE(rect_->SetColor(kGreen));
    drawing_.undo.Clear();
    Render();
    EXPECT_EQ(rect_->color, kClipRed);
    EXPECT_EQ(Count(kGreen), 0);
    EXPECT_GT(Count(kClipRed), 100);
    // One step gives the hand-made colour back; drawing again puts the clip colour back once more.
    ASSERT_TRUE(drawing_.undo.Undo(model_));
    EXPECT_EQ(rect_->color, kGreen);
    EXPECT_FALSE(drawing_.undo.Undo(model_));
    // While the block is quiet (previews) the colour is set without a record.
    drawing_.undo.Clear();
    model_->NoNotify = true;
    Render();
    model_->NoNotify = false;
    EXPECT_EQ(rect_->color, kClipRed);
    EXPECT_FALSE(drawing_.undo.Undo(model_));
}

TEST_F(ClipRectRenderTest, EveryUnselectedClipRectangleTakesTheColourInViewOrNot) {
    // One far outside the view, one selected: the far one is recoloured, the selected one keeps its colour.
    VzDbClipRect* far = model_->AddClipRect(CGePoint{5000, 5000}, 80, 40, 0.0);
    VzDbClipRect* chosen = model_->AddClipRect(CGePoint{60, 60}, 20, 20, 0.0);
    ASSERT_NE(far, nullptr);
    ASSERT_NE(chosen, nullptr);
    ASSERT_TRUE(far->SetColor(kGreen));
    ASSERT_TRUE(chosen->SetColor(kGreen));
    model_->selection.Select(chosen, true);
    drawing_.undo.Clear();
    Render();
    EXPECT_EQ(far->color, kClipRed);
    EXPECT_EQ(chosen->color, kGreen);
    // One step puts the far one's hand-made colour back.
    ASSERT_TRUE(drawing_.undo.Undo(model_));
    EXPECT_EQ(far->color, kGreen);
    // A block large enough to be searched through its spatial index walks every clip rectangle too.
    model_->pickIndexMinEntities = 1;
    drawing_.undo.Clear();
    Render();
    EXPECT_TRUE(model_->HasPickIndex());
    EXPECT_EQ(far->color, kClipRed);
}

}  // namespace render_clip_rects_test
