// The overlays over the displayed block: the block-edit frame and title, the clip-rectangle title, the
// base-point marker and the drawing-order path. Pictures are saved for people to
// look at when VZ_SCREENSHOT_DIR is set.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/events.h"
#include "database/selection_settings.h"
#include "entities/linear/arc.h"
#include "entities/linear/line.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/view_window.h"
#include "windowless_view.h"

namespace render_overlays_test {

constexpr COLORREF kBack = 0x202020;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kOrder = 0x0080FF;
constexpr int kSize = 200;

class StubCommand : public VzViewCommand {
public:
    explicit StubCommand(int32_t id) : id_(id) {}
    void EndRun(bool) override {}
    int32_t CommandId() const override { return id_; }

private:
    int32_t id_;
};

// A window-less view of 200 x 200 pixels at one unit per pixel centred on (100, 100) over model space.
class OverlayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EngineSelSettings().Reset();
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        ASSERT_TRUE(ShowWindowless(view_, model_, kSize));
        view_.Settings().foregroundColor = 0xFFFFFF;
        view_.SetBackgroundColor(kBack);
    }
    void TearDown() override {
        view_.SetRunningCommand(nullptr);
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
    COLORREF Px(int x, int y) const { return picture_.PixelColor(x, y); }
    int Count(COLORREF c, int x0 = 0, int y0 = 0, int x1 = kSize, int y1 = kSize) const {
        return CountColor(picture_, c, x0, y0, x1, y1);
    }

    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    VzWindow view_;
    VzBitmap picture_;
};

TEST_F(OverlayFixture, BasePointMarkerIsARedPlusWithASquareInTheForegroundColour) {
    model_->SetBasePoint(CGePoint{100, 100});
    view_.Settings().foregroundColor = 0x00FF00;
    Render("overlay_base_point");
    const VzPixelPoint c = view_.DrawingToPixel(100, 100);
    EXPECT_EQ(Px(c.x - 10, c.y), kRed);
    EXPECT_EQ(Px(c.x, c.y + 10), kRed);
    EXPECT_EQ(Px(c.x - 3, c.y - 3), 0x00FF00u);
    EXPECT_EQ(Px(c.x + 3, c.y + 1), 0x00FF00u);
    EXPECT_EQ(Px(c.x - 11, c.y), kBack);
    view_.Settings().basePointMarker = false;
    Render();
    EXPECT_EQ(Count(kRed) + Count(0x00FF00), 0);
}

TEST_F(OverlayFixture, BlockEditBannerFramesTheViewAndNamesTheBlock) {
    view_.Settings().basePointMarker = false;
    VzDbBlock* def = drawing_.Blocks().FindOrAdd(u"Door", nullptr);
    ASSERT_NE(def, nullptr);
    def->AddLine(CGePoint{0, 0}, CGePoint{50, 50});
    ASSERT_TRUE(view_.OpenBlockEdit(def));
    view_.ZoomCenterScale(25, 25, 0.5);
    Render("overlay_block_edit_banner");
    // The three-pixel frame along the edges, the title's dark red text on white at the top centre.
    for (int i : {0, 1, 2})
        EXPECT_EQ(Px(100, i), kRed) << i;
    EXPECT_EQ(Px(kSize - 2, 100), kRed);
    EXPECT_EQ(Px(1, 150), kRed);
    EXPECT_GT(Count(0x000080, 60, 3, 140, 20), 10);
    EXPECT_GT(Count(0xFFFFFF, 60, 3, 140, 20), 50);
    // Not in a paint-only view, nor while the command that hides it runs.
    view_.SetInputMode(VzWindow::kInputPaintOnly);
    Render();
    EXPECT_EQ(Count(kRed, 0, 0, kSize, 3), 0);
    view_.SetInputMode(0);
    StubCommand hiding(116);
    view_.SetRunningCommand(&hiding);
    Render();
    EXPECT_EQ(Count(0x000080), 0);
    StubCommand other(412);
    view_.SetRunningCommand(&other);
    Render();
    EXPECT_GT(Count(0x000080), 10);
}

TEST_F(OverlayFixture, ClipRectangleTitleIsRedAtTheTopLeftWhileNoCommandRuns) {
    view_.Settings().basePointMarker = false;
    view_.SetClipRectMode(true);
    Render("overlay_clip_rect_title");
    EXPECT_GT(Count(kRed, 0, 0, 120, 25), 10);
    EXPECT_EQ(Count(kRed, 0, 30, kSize, kSize), 0);
    StubCommand command(412);
    view_.SetRunningCommand(&command);
    Render();
    EXPECT_EQ(Count(kRed), 0);
}

// The path from centre to centre in drawing order: an arrowhead only on steps longer than 30 pixels
// whose end is in view; stacked entities give one vertex; hidden ones are left out.
TEST_F(OverlayFixture, DrawingOrderPathHasArrowheadsOnLongStepsOnly) {
    view_.Settings().basePointMarker = false;
    view_.showDrawOrder_ = true;
    const auto dot = [this](double x, double y) {
        VzDbLine* l = model_->AddLine(CGePoint{x - 1, y}, CGePoint{x + 1, y});
        l->color = 0x404040;
        return l;
    };
    dot(40, 150);
    dot(40, 150);      // the same centre: one vertex
    dot(65, 150);      // 25 pixels: no arrowhead
    dot(65 + 31, 150); // 31 pixels: an arrowhead at its end
    VzDbLine* hidden = dot(150, 40);
    hidden->flags |= kEntHidden;
    Render("overlay_drawing_order");
    // No arrowhead: around (65, 150) only the dotted path's pixels on the row itself.
    const VzPixelPoint a = view_.DrawingToPixel(65, 150);
    EXPECT_EQ(Count(kOrder, a.x - 6, a.y - 6, a.x, a.y - 1) + Count(kOrder, a.x - 6, a.y + 2, a.x, a.y + 7), 0);
    // An arrowhead 15 pixels long and 8 wide before (96, 150).
    const VzPixelPoint b = view_.DrawingToPixel(96, 150);
    EXPECT_GT(Count(kOrder, b.x - 15, b.y - 4, b.x, b.y + 5), 30);
    // The hidden entity is no vertex: nothing drawn towards (150, 40).
    EXPECT_EQ(Count(kOrder, 110, 110, kSize, kSize), 0);
}

TEST_F(OverlayFixture, ArcArrowheadsPointTheWayTheArcRuns) {
    view_.Settings().basePointMarker = false;
    view_.showDrawOrder_ = true;
    VzDbArc* ccw = model_->AddArc(CGePoint{100, 100}, 60, 0, 3.14159265358979323846);
    ASSERT_NE(ccw, nullptr);
    Render("overlay_arc_order_ccw");
    // The middle of the arc is at (100, 160); its arrowhead opens back towards +x (where it came from).
    const VzPixelPoint m = view_.DrawingToPixel(100, 160);
    const int rightSide = Count(kOrder, m.x + 5, m.y - 10, m.x + 25, m.y + 10);
    const int leftSide = Count(kOrder, m.x - 25, m.y - 10, m.x - 5, m.y + 10);
    EXPECT_GT(rightSide, 5);
    EXPECT_EQ(leftSide, 0);
    // The same arc run clockwise from the other end: the arrowhead points the other way.
    ccw->startAngle = 3.14159265358979323846;
    ccw->sweep = -3.14159265358979323846;
    ccw->Update();
    Render();
    EXPECT_EQ(Count(kOrder, m.x + 5, m.y - 10, m.x + 25, m.y + 10), 0);
    EXPECT_GT(Count(kOrder, m.x - 25, m.y - 10, m.x - 5, m.y + 10), 5);
}


// The watermark: its colour over the middle of the view, as high at every zoom, none while its text is
// empty or the view only paints.
TEST_F(OverlayFixture, WatermarkIsCentredAndKeepsItsPixelHeightAtEveryZoom) {
    view_.Settings().basePointMarker = false;
    VzWindow::Watermark& w = VzWindow::WatermarkSettings();
    w.text = u"DRAFT";
    w.height = 50;
    w.color = 0x00FFFF;
    const auto rows = [this] {
        int top = kSize, bottom = -1, left = kSize, right = -1;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (Px(x, y) == 0x00FFFFu) {
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    left = std::min(left, x), right = std::max(right, x);
                }
        return std::array<int, 4>{top, bottom, left, right};
    };
    Render("overlay_watermark");
    const std::array<int, 4> a = rows();
    ASSERT_GE(a[1], a[0]);
    EXPECT_NEAR(a[1] - a[0] + 1, 50, 8);                 // capitals about 50 pixels high
    EXPECT_NEAR((a[0] + a[1]) / 2.0, kSize / 2.0, 4);    // centred
    EXPECT_NEAR((a[2] + a[3]) / 2.0, kSize / 2.0, 4);
    view_.ZoomCenterScale(100, 100, 7.0);
    Render();
    const std::array<int, 4> b = rows();
    EXPECT_EQ(b[1] - b[0], a[1] - a[0]);
    view_.SetInputMode(VzWindow::kInputPaintOnly);
    Render();
    EXPECT_EQ(Count(0x00FFFF), 0);
    view_.SetInputMode(0);
    w = VzWindow::Watermark{};
    Render();
    EXPECT_EQ(Count(0x00FFFF), 0);
}

}  // namespace render_overlays_test
