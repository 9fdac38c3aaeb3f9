// Active viewports as model space shows them (frames, orientation marks, handles), the preview of a handle
// drag, the frames of layout viewports on their sheet, and the view commands that activate, deactivate
// and switch between a viewport and its model-space area.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/events.h"
#include "database/selection_settings.h"
#include "entities/layout/active_viewport.h"
#include "entities/layout/viewport.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "view/view_window.h"
#include "windowless_view.h"

namespace render_active_viewport_test {

constexpr COLORREF kBack = 0x202020;
constexpr int kSize = 200;

void SavePicture(const VzBitmap& picture, const std::string& name) {
    if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"))
        picture.SavePng(FromUtf8(std::string(dir) + "/" + name + ".png"));
}

// The point turned about the centre by the angle.
CGePoint Turned(const CGePoint& p, const CGePoint& c, double a) {
    const double dx = p.x - c.x, dy = p.y - c.y;
    return {c.x + dx * std::cos(a) - dy * std::sin(a), c.y + dx * std::sin(a) + dy * std::cos(a)};
}

// A drawing with a layout holding two viewports: A (paper 0,0 - 80,40) shows model space around (60, 60)
// at scale 1, so its model frame is 20..100 x 40..80; B (paper 100,0 - 160,40) shows (140, 140) at scale
// 0.5 turned by 30 degrees, a model frame of 30 x 20 turned by -30 degrees. The window-less view is
// 200 x 200 pixels at one unit a pixel around (100, 100).
class ActiveViewportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EngineSelSettings().Reset();
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        layout_ = drawing_.Blocks().AddLayout(u"Sheet");
        ASSERT_NE(layout_, nullptr);
        a_ = layout_->AddViewport({0, 0}, 80, 40, {60, 60}, 1, 0);
        b_ = layout_->AddViewport({100, 0}, 60, 40, {140, 140}, 0.5, kTurn);
        ASSERT_TRUE(a_ && b_);
        ASSERT_TRUE(ShowWindowless(view_, model_, kSize));
        view_.Settings().foregroundColor = 0xFFFFFF;
        view_.SetBackgroundColor(kBack);
    }
    void TearDown() override { EngineSelSettings().Reset(); }
    void Render(int32_t mode = VzWindow::kRenderMain) {
        picture_ = VzBitmap(kSize, kSize);
        VzDC dc(picture_);
        dc.FillSolidRect(VzRect{0, 0, kSize, kSize}, kBack);
        view_.RenderView(dc, mode);
    }
    COLORREF At(double x, double y) const {
        const VzPixelPoint p = view_.DrawingToPixel(x, y);
        return picture_.PixelColor(p.x, p.y);
    }
    int Count(COLORREF color) const { return CountColor(picture_, color, 0, 0, kSize, kSize); }
    // B's model frame corners by their definition: (+-15, +-10) about the view centre, turned by -30 deg.
    CGePoint CornerOfB(int i) const {
        const CGePoint c{140, 140};
        const double sx[4] = {-15, -15, 15, 15}, sy[4] = {-10, 10, 10, -10};
        return Turned({c.x + sx[i], c.y + sy[i]}, c, -kTurn);
    }

    static constexpr double kTurn = std::numbers::pi / 6;
    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    VzDbBlock* layout_ = nullptr;
    VzDbViewport* a_ = nullptr;
    VzDbViewport* b_ = nullptr;
    VzWindow view_;
    VzBitmap picture_;
};

TEST_F(ActiveViewportFixture, ModelSpaceShowsFramesMarksAndHandles) {
    EXPECT_FALSE(view_.HasActiveViewports());
    SetViewportActive(model_, a_, true);
    SetViewportActive(model_, b_, true);
    EXPECT_TRUE(view_.HasActiveViewports());
    Render();
    SavePicture(picture_, "model_space_two_active_viewports");
    const VzSelSettings& sel = EngineSelSettings();
    const COLORREF frame = COLORREF(sel.colorLine1), fill = COLORREF(sel.gripColorFill);
    EXPECT_EQ(At(60, 40), frame) << "A's bottom edge";
    EXPECT_EQ(At(100, 60), frame) << "A's right edge";
    EXPECT_EQ(At(70, 60), frame) << "the mark from A's centre to its rotation handle";
    EXPECT_EQ(At(40, 70), kBack) << "inside the frame";
    // Handles: the centre, the rotation handle a quarter of the width along the frame, the corners.
    for (const CGePoint& h : {CGePoint{60, 60}, CGePoint{80, 60}, CGePoint{20, 40}, CGePoint{20, 80},
                              CGePoint{100, 80}, CGePoint{100, 40}})
        EXPECT_EQ(At(h.x, h.y), fill) << h.x << ", " << h.y;
    // B's turned frame, at the corners its view gives independently of the entry.
    for (int i = 0; i < 4; ++i) {
        const CGePoint c = CornerOfB(i);
        EXPECT_EQ(At(c.x, c.y), fill) << "B corner " << i;
    }
    const CGePoint mid = {(CornerOfB(0).x + CornerOfB(3).x) / 2, (CornerOfB(0).y + CornerOfB(3).y) / 2};
    const VzPixelPoint m = view_.DrawingToPixel(mid.x, mid.y);
    int onEdge = 0;  // a line 3 pixels wide covers the edge's middle or its neighbour
    for (int d = -1; d <= 1; ++d)
        onEdge += picture_.PixelColor(m.x, m.y + d) == frame;
    EXPECT_GE(onEdge, 2);
}

TEST_F(ActiveViewportFixture, GripSizeShapesTheHandles) {
    SetViewportActive(model_, a_, true);
    const COLORREF fill = COLORREF(EngineSelSettings().gripColorFill);
    const COLORREF border = COLORREF(EngineSelSettings().gripColorBorder);
    struct Case {
        int size;
        COLORREF centre, off;  // at the centre handle, and 3 pixels off it diagonally
    };
    for (const Case& c : {Case{0, border, kBack}, Case{4, fill, fill}, Case{2, fill, kBack}}) {
        SCOPED_TRACE(c.size);
        EngineSelSettings().gripSize = c.size;
        Render();
        const VzPixelPoint p = view_.DrawingToPixel(60, 60);
        EXPECT_EQ(picture_.PixelColor(p.x, p.y), c.centre);
        EXPECT_EQ(picture_.PixelColor(p.x + 3, p.y + 3), c.off);
        // A corner handle of size 0 is one pixel: its neighbours stay as the frame leaves them.
        if (c.size == 0)
            EXPECT_EQ(Count(fill), 0);
    }
}

TEST_F(ActiveViewportFixture, FramesShowInModelSpaceInEveryRenderModeWhenTheyMeetTheView) {
    SetViewportActive(model_, a_, true);
    const COLORREF frame = COLORREF(EngineSelSettings().colorLine1);
    struct Case {
        const char* what;
        bool layout, far, print, mask, secondary;
        bool shown;
    };
    const Case cases[] = {
        {"screen", false, false, false, false, false, true},
        {"printed", false, false, true, false, false, true},
        {"mask picture", false, false, false, true, false, true},
        {"magnifier", false, false, false, false, true, true},
        {"view away from the frame", false, true, false, false, false, false},
        {"layout shown", true, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(view_.SetBlock(c.layout ? layout_ : model_, false));
        view_.ZoomCenterScale(c.far ? 1000 : 100, c.far ? 1000 : 100, 1.0);
        view_.printMode_ = c.print;
        view_.rasterMode_ = c.mask ? 2 : 0;
        Render(c.secondary ? VzWindow::kRenderSecondary : VzWindow::kRenderMain);
        EXPECT_EQ(Count(frame) > 0, c.shown);
    }
    view_.printMode_ = false;
    view_.rasterMode_ = 0;
}

TEST_F(ActiveViewportFixture, DragPreviewDrawsTheFrameTheHandleWouldGiveAndLeavesTheEntry) {
    SetViewportActive(model_, a_, true);
    VzActVport* entry = FindActiveEntry(model_, a_);
    ASSERT_NE(entry, nullptr);
    constexpr COLORREF kPen = 0x0000FF, kWhite = 0xFFFFFF;
    struct Case {
        const char* what;
        int handle;
        bool fixedScale;
        CGePoint cursor;
        CGePoint corners[4];  // expected corners of the previewed frame
        CGePoint notDrawn;    // a corner the other kind of drag would give
    };
    const CGePoint c{60, 60};
    const double q = std::numbers::pi / 2;
    const Case cases[] = {
        {"centre moves the frame", 0, false, {70, 60}, {{30, 40}, {30, 80}, {110, 80}, {110, 40}}, {20, 40}},
        {"rotation handle turns it", 1, false, {60, 80},
         {Turned({20, 40}, c, q), Turned({20, 80}, c, q), Turned({100, 80}, c, q), Turned({100, 40}, c, q)},
         {20, 40}},
        {"corner scales it about the centre", 2, false, {10, 35}, {{10, 35}, {10, 85}, {110, 85}, {110, 35}},
         {90, 75}},
        {"corner of a fixed-scale viewport moves it", 2, true, {10, 35}, {{10, 35}, {10, 75}, {90, 75}, {90, 35}},
         {110, 85}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        a_->SetFixedScale(k.fixedScale);
        entry->selected = k.handle;
        picture_ = VzBitmap(kSize, kSize);
        VzDC dc(picture_);
        dc.FillSolidRect(VzRect{0, 0, kSize, kSize}, kWhite);
        dc.SelectPen(VzPen{PS_SOLID, 1, kPen});
        const VzPixelPoint cursor = view_.DrawingToPixel(k.cursor.x, k.cursor.y);
        view_.DrawActiveViewportDrag(dc, cursor);
        for (const CGePoint& p : k.corners)
            EXPECT_EQ(At(p.x, p.y), kPen) << p.x << ", " << p.y;
        EXPECT_EQ(At(k.notDrawn.x, k.notDrawn.y), kWhite);
        // The line from the cursor to the centre (level or upright here).
        if (k.handle <= 1)
            EXPECT_EQ(At((k.cursor.x + c.x) / 2, (k.cursor.y + c.y) / 2), kPen);
        EXPECT_DOUBLE_EQ(entry->Corner(0).x, 20.0);
        EXPECT_DOUBLE_EQ(entry->Corner(0).y, 40.0);
    }
    // No handle dragged: nothing at all.
    entry->selected = -1;
    picture_ = VzBitmap(kSize, kSize);
    VzDC dc(picture_);
    dc.FillSolidRect(VzRect{0, 0, kSize, kSize}, kWhite);
    view_.DrawActiveViewportDrag(dc, view_.DrawingToPixel(10, 10));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ASSERT_EQ(picture_.PixelColor(x, y), kWhite);
}

// On the sheet: the active viewport has a dotted three-pixel frame that shows on the paper; an inactive
// one without border has none; a selected one shows the selection grid over it.
TEST_F(ActiveViewportFixture, LayoutFramesOfActiveBorderlessAndSelectedViewports) {
    ASSERT_TRUE(view_.SetBlock(layout_, false));
    view_.ZoomCenterScale(80, 20, 1.0);
    a_->SetBorder(false);
    b_->SetBorder(false);
    Render();
    const VzPixelPoint topA = view_.DrawingToPixel(40, 40);
    auto blackAround = [&](const VzPixelPoint& p, bool vertical) {
        int n = 0;
        for (int along = -6; along <= 6; ++along)
            for (int d = -1; d <= 1; ++d) {
                const int x = vertical ? p.x + d : p.x + along, y = vertical ? p.y + along : p.y + d;
                n += picture_.PixelColor(x, y) == 0x000000;
            }
        return n;
    };
    EXPECT_EQ(blackAround(topA, false), 0) << "no border, not active: no frame";

    SetViewportActive(model_, a_, true);
    Render();
    SavePicture(picture_, "layout_active_viewport_frame");
    // Dotted: about half of the 3 x 13 pixels around the edge's middle are black on the white paper.
    EXPECT_GE(blackAround(topA, false), 9);
    EXPECT_LE(blackAround(topA, false), 30);
    EXPECT_GE(blackAround(view_.DrawingToPixel(0, 20), true), 9);

    // Selected: grid lines every 20 pixels inside B's frame in the selection colours, its frame too.
    b_->SetSelectedFlag(true);
    Render();
    const COLORREF l1 = COLORREF(EngineSelSettings().colorLine1), l2 = COLORREF(EngineSelSettings().colorLine2);
    int gridPixels = 0;
    const VzPixelPoint inB = view_.DrawingToPixel(130, 20);
    for (int x = inB.x - 25; x <= inB.x + 25; ++x) {
        const COLORREF px = picture_.PixelColor(x, inB.y + 7);  // a row off the model's lines
        gridPixels += px == l1 || px == l2;
    }
    EXPECT_GE(gridPixels, 2) << "vertical grid lines cross the row";
    const VzPixelPoint edgeB = view_.DrawingToPixel(130, 0);
    const COLORREF edge = picture_.PixelColor(edgeB.x, edgeB.y);
    EXPECT_TRUE(edge == l1 || edge == l2) << std::hex << edge;
}

// ---- the commands, in a view on screen: the cursor point comes from the mouse ----

class ViewportCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        EngineEventState().Reset();
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        layout_ = drawing_.Blocks().AddLayout(u"Sheet");
        ASSERT_NE(layout_, nullptr);
        a_ = layout_->AddViewport({0, 0}, 80, 40, {60, 60}, 1, 0);
        c_ = layout_->AddViewport({40, 10}, 80, 20, {500, 500}, 1, 0);  // overlaps A, after it
        b_ = layout_->AddViewport({200, 0}, 60, 40, {140, 140}, 0.5, 0);
        ASSERT_TRUE(a_ && b_ && c_);
        host_ = TestMakeHostWidget(400, 300);
        ASSERT_NE(host_, nullptr);
        view_ = new VzWindow();
        ASSERT_TRUE(view_->Open(host_, 0, 0, 0, 400, 300));
        ASSERT_TRUE(view_->SetBlock(layout_, true));
        view_->ZoomCenterScale(100, 50, 1.0);
        view_->RestoreFocus();
        ProcessPendingEvents();
    }
    void TearDown() override {
        EngineEventState().Reset();
        if (view_)
            VzWindow::Delete(view_);
        if (host_)
            TestDestroyHostWidget(host_);
    }
    // Moves the mouse to the pixel of the drawing point in the block shown.
    void PointAt(double x, double y) {
        const VzPixelPoint p = view_->DrawingToPixel(x, y);
        ASSERT_TRUE(TestMouse(view_->Window(), WM_MOUSEMOVE, p.x, p.y));
        ASSERT_NEAR(view_->CursorPoint().x, x, view_->UnitsPerPixel());
        ASSERT_NEAR(view_->CursorPoint().y, y, view_->UnitsPerPixel());
    }
    void ExpectShowing(double cx, double cy, const VzDRect& inside) {
        const VzDRect v = view_->Visible().Ordered();
        EXPECT_NEAR(v.CenterX(), cx, 1e-6);
        EXPECT_NEAR(v.CenterY(), cy, 1e-6);
        EXPECT_LE(v.x0, inside.x0 + 1e-6);
        EXPECT_GE(v.x1, inside.x1 - 1e-6);
        EXPECT_LE(v.y0, inside.y0 + 1e-6);
        EXPECT_GE(v.y1, inside.y1 - 1e-6);
    }

    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    VzDbBlock* layout_ = nullptr;
    VzDbViewport *a_ = nullptr, *b_ = nullptr, *c_ = nullptr;
    HWND host_ = nullptr;
    VzWindow* view_ = nullptr;
};

TEST_F(ViewportCommandTest, ActivateZoomAndDeactivateTheViewportUnderTheCursor) {
    // Activate (57) in the overlap of A and C: A, the first of the two, shows in model space zoomed to
    // its model frame (20..100 x 40..80) grown by half.
    PointAt(60, 20);
    EXPECT_FALSE(view_->HasActiveViewports());
    view_->ToggleViewportAtCursor(true);
    EXPECT_EQ(view_->DisplayedBlock(), model_);
    EXPECT_TRUE(a_->IsActive());
    EXPECT_FALSE(c_->IsActive());
    EXPECT_NE(FindActiveEntry(model_, a_), nullptr);
    EXPECT_TRUE(view_->HasActiveViewports());
    ExpectShowing(60, 60, VzDRect{0, 30, 120, 90});
    // 57 in model space: nothing to activate there.
    view_->ToggleViewportAtCursor(true);
    EXPECT_EQ(view_->DisplayedBlock(), model_);

    // 56 in model space over A's frame: the layout, zoomed to A's paper frame grown by half.
    PointAt(50, 70);
    view_->ZoomToViewportAtCursor();
    EXPECT_EQ(view_->DisplayedBlock(), layout_);
    ExpectShowing(40, 20, VzDRect{-20, -10, 100, 50});

    // 57 on the active A does nothing; 56 on it shows model space zoomed to it again.
    PointAt(30, 20);
    view_->ToggleViewportAtCursor(true);
    EXPECT_EQ(view_->DisplayedBlock(), layout_);
    view_->ZoomToViewportAtCursor();
    EXPECT_EQ(view_->DisplayedBlock(), model_);
    ExpectShowing(60, 60, VzDRect{0, 30, 120, 90});

    // 58 on A in the layout deactivates it and stays there.
    ASSERT_TRUE(view_->SetBlock(layout_, true));
    view_->ZoomCenterScale(100, 50, 1.0);
    PointAt(30, 20);
    view_->ToggleViewportAtCursor(false);
    EXPECT_EQ(view_->DisplayedBlock(), layout_);
    EXPECT_FALSE(a_->IsActive());
    EXPECT_EQ(FindActiveEntry(model_, a_), nullptr);
    // 58 on an inactive viewport changes nothing.
    view_->ToggleViewportAtCursor(false);
    EXPECT_FALSE(a_->IsActive());
}

TEST_F(ViewportCommandTest, PointsOnAFrameOrOutsideEveryViewportFindNothing) {
    for (const CGePoint& p : {CGePoint{0, 20}, CGePoint{30, 40}, CGePoint{180, 20}}) {
        SCOPED_TRACE(p.x);
        PointAt(p.x, p.y);
        ASSERT_DOUBLE_EQ(view_->CursorPoint().x, p.x);  // exactly on the edge, not one pixel in
        view_->ToggleViewportAtCursor(true);
        view_->ZoomToViewportAtCursor();
        EXPECT_EQ(view_->DisplayedBlock(), layout_);
        EXPECT_FALSE(a_->IsActive() || b_->IsActive() || c_->IsActive());
    }
}

TEST_F(ViewportCommandTest, ALockedViewSwitchesAndActivatesButDoesNotZoom) {
    const VzDRect before = view_->Visible();
    view_->SetLocked(true);
    PointAt(230, 20);
    view_->ToggleViewportAtCursor(true);
    EXPECT_EQ(view_->DisplayedBlock(), model_);
    EXPECT_TRUE(b_->IsActive());
    const VzDRect v = view_->Visible().Ordered();
    EXPECT_FALSE(std::fabs(v.CenterX() - 140) < 1e-6 && std::fabs(v.CenterY() - 140) < 1e-6);
    (void)before;
    view_->SetLocked(false);
}

// A viewport marked active without its entry in model space (the list was emptied behind its back) can be
// deactivated: otherwise it could neither be activated (already active) nor deactivated again.
TEST_F(ViewportCommandTest, DeactivatingAViewportWhoseEntryIsMissingClearsItsMark) {
    a_->SetActiveFlag(true);
    ASSERT_EQ(FindActiveEntry(model_, a_), nullptr);
    PointAt(30, 20);
    view_->ToggleViewportAtCursor(false);
    EXPECT_FALSE(a_->IsActive());
    view_->ToggleViewportAtCursor(true);
    EXPECT_TRUE(a_->IsActive());
    EXPECT_NE(FindActiveEntry(model_, a_), nullptr);
}

}  // namespace render_active_viewport_test
