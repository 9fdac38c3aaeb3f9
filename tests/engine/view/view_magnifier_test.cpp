// The magnifier: its settings (sizes 50..500, levels 0..5, flags kept when negative), the inset the cursor
// overlay draws last in the lower-right corner (the drawing around the cursor enlarged, the frame edges and
// the centre cross), the locked view's inset, the view left as it was, and event 115.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/events.h"
#include "entities/linear/line.h"
#include "gui_support/screenshots.h"
#include "platform/bitmap.h"
#include "platform/window.h"
#include "view/view_window.h"
#include "window_api_fixture.h"
#include "windowless_view.h"

namespace view_magnifier_test {

using namespace vzapi;

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = 0x0000FF;

// Settings after each call, applied in order to one view: a size outside 50..500 keeps the old size (and
// picture), a level outside 0..5 (negative ones too) and negative flags keep theirs; the shown flag is
// always taken.
TEST(MagnifierSettings, EachCallKeepsWhatItRefuses) {
    VzWindow view;
    EXPECT_EQ(view.Magnifier().width, 200);
    EXPECT_EQ(view.Magnifier().height, 200);
    EXPECT_EQ(view.Magnifier().level, 2);
    EXPECT_EQ(view.Magnifier().flags, 1);
    EXPECT_FALSE(view.Magnifier().shown);
    EXPECT_EQ(view.MagnifierBitmap().Width(), 200);
    struct Case {
        bool shown;
        int32_t width, height, level, flags;
        int32_t expectWidth, expectHeight, expectLevel, expectFlags;
    };
    const Case cases[] = {
        {true, 40, 100, 3, 0, 200, 200, 3, 0},     // width 40: size kept, the rest taken
        {true, 50, 500, 0, -1, 50, 500, 0, 0},     // the range's ends; flags -1 keeps the cross setting
        {false, 120, 49, 6, 1, 50, 500, 0, 1},     // height 49 refused; level 6 ignored
        {true, 120, 80, -1, 5, 120, 80, 0, 5},     // a negative level is out of range
        {true, 501, 80, 5, -7, 120, 80, 5, 5},     // width 501 refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " level " << c.level);
        view.SetMagnifier(c.shown, c.width, c.height, c.level, c.flags);
        const VzWindow::MagnifierSettings& m = view.Magnifier();
        EXPECT_EQ(m.shown, c.shown);
        EXPECT_EQ(m.width, c.expectWidth);
        EXPECT_EQ(m.height, c.expectHeight);
        EXPECT_EQ(m.level, c.expectLevel);
        EXPECT_EQ(m.flags, c.expectFlags);
        EXPECT_EQ(view.MagnifierBitmap().Width(), c.expectWidth) << "the picture follows the size";
        EXPECT_EQ(view.MagnifierBitmap().Height(), c.expectHeight);
    }
    EXPECT_EQ(VzWindow::kMagnifierFactors[0], 4);
    EXPECT_EQ(VzWindow::kMagnifierFactors[5], 14);
}

// The inset test: strictly inside the lower-right w x h corner while shown.
TEST(MagnifierSettings, CursorInsideTheInset) {
    VzWindow view;
    ASSERT_TRUE(view.SetClientSize(300, 200, false));
    view.SetMagnifier(true, 100, 80, 2, 1);
    struct Case {
        int32_t x, y;
        bool inside;
    };
    for (const Case c : {Case{201, 121, true}, Case{299, 199, true}, Case{200, 150, false}, Case{250, 120, false},
                         Case{300, 150, false}, Case{250, 200, false}, Case{10, 10, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(view.CursorInMagnifier(c.x, c.y), c.inside);
    }
    view.SetMagnifier(false, 100, 80, 2, 1);
    EXPECT_FALSE(view.CursorInMagnifier(250, 150)) << "a hidden inset holds nothing";
}

// The inset keeps a copy of the mapping of its own: a copy an off-screen render holds (SaveState) is
// neither taken nor put back by it.
TEST(MagnifierSettings, InsetLeavesAnotherSavedStateAlone) {
    VzDrawing drawing;
    drawing.ResetToDefaults();
    drawing.ModelSpace()->AddLine(CGePoint{0, 0}, CGePoint{100, 100});
    VzWindow view;
    ASSERT_TRUE(ShowWindowless(view, drawing.ModelSpace(), 200));
    ASSERT_TRUE(view.SaveState());
    const VzDRect saved = view.Visible();
    view.ZoomCenterScale(30, 30, 0.5);
    const VzDRect zoomed = view.Visible();
    view.SetMagnifier(true, 80, 60, 1, 1);
    VzBitmap frame(200, 200, 0u);
    VzDC dc(frame);
    view.DrawMagnifier(dc);
    EXPECT_EQ(view.Visible(), zoomed) << "the inset puts back the view it found";
    ASSERT_TRUE(view.HasSavedState()) << "the other copy is still held";
    ASSERT_TRUE(view.RestoreState());
    EXPECT_EQ(view.Visible(), saved);
}

// An inset larger than the view stays anchored at the lower-right corner: the view shows the inset's
// lower-right part, pixel for pixel.
TEST(MagnifierSettings, InsetLargerThanTheView) {
    VzDrawing drawing;
    drawing.ResetToDefaults();
    drawing.ModelSpace()->AddLine(CGePoint{0, 0}, CGePoint{100, 100});
    VzWindow view;
    ASSERT_TRUE(ShowWindowless(view, drawing.ModelSpace(), 200));
    ASSERT_TRUE(view.SetClientSize(30, 20, true));
    view.SetMagnifier(true, 200, 150, 0, 1);
    VzBitmap frame(30, 20, 0x123456u);
    VzDC dc(frame);
    view.DrawMagnifier(dc);
    int differing = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            differing += frame.PixelColor(x, y) != view.MagnifierBitmap().PixelColor(x + 170, y + 130);
    EXPECT_EQ(differing, 0);
}

int g_wndViewEvents = 0;
std::vector<std::vector<int>> g_magnifierEvents;

void CountWndView(HANDLE) { ++g_wndViewEvents; }
void RecordMagnifier(HANDLE event) {
    std::vector<int> ints;
    for (int id = VZ_PROP_EVENT_INT1; id <= VZ_PROP_EVENT_INT5; ++id)
        ints.push_back(vzPropGetInt(event, id));
    g_magnifierEvents.push_back(ints);
}

// A view of 200 x 100 pixels over (0, 0)-(200, 100) on black, with a red segment from (45, 53) to (55, 53)
// and a magnifier of 100 x 80 pixels (its inset spans x 100..199, y 20..99).
class MagnifierTest : public WindowApiTest {
protected:
    void SetUp() override {
        WindowApiTest::SetUp();
        VzDbLine* line = Line(45, 53, 55, 53);
        line->color = kRed;
        line->lineWeight = 0;
        View().UpdateFromBlock();
        View().SetBackgroundColor(kBlack);
        g_wndViewEvents = 0;
        g_magnifierEvents.clear();
    }
    void Repaint() {
        View().Redraw();
        ProcessPendingEvents();
        PumpWindowMessages(host_);
    }
    void Move(int x, int y) { ASSERT_TRUE(TestMouse(Wnd(), WM_MOUSEMOVE, x, y)); }
    COLORREF Screen(int x, int y) { return WindowBackBuffer(Wnd())->PixelColor(x, y); }
    int RedInRow(int y) { return CountColor(*WindowBackBuffer(Wnd()), kRed, 100, y, 200, y + 1); }
    COLORREF Foreground() { return View().Settings().foregroundColor; }
};

// Level 0 enlarges 4 times around the cursor point (50, 50): the 10-unit segment 3 units above it is 40
// pixels long 12 rows above the inset's centre. The left and top edges are in the foreground colour, the
// centre cross has arms from 8 to 3 pixels off the centre (150, 60) with a 4-pixel gap.
TEST_F(MagnifierTest, InsetShowsTheCursorsSurroundingEnlarged) {
    ASSERT_TRUE(vzWndMagnifier(h_, true, 100, 80, 0, 1));
    Repaint();
    Move(50, 50);
    SaveScreenshot(host_, "magnifier_inset");
    EXPECT_NEAR(RedInRow(48), 40, 1) << "the segment enlarged 4 times";
    EXPECT_EQ(Screen(45, 47), kRed) << "the view's own segment, not enlarged";
    EXPECT_EQ(Screen(44, 47), kBlack);
    // The edges run from the bottom row up the left side and along the top to the last column, which a
    // polyline leaves out.
    for (const VzPoint p : {VzPoint{100, 20}, VzPoint{100, 99}, VzPoint{198, 20}, VzPoint{150, 20}, VzPoint{100, 60}})
        EXPECT_EQ(Screen(p.x, p.y), Foreground()) << "frame at " << p.x << ", " << p.y;
    EXPECT_NE(Screen(101, 21), Foreground());
    struct Pixel {
        int x, y;
        bool cross;
    };
    const Pixel pixels[] = {
        {150, 52, true},  {150, 57, true},  {150, 58, false}, {150, 61, false}, {150, 62, true},
        {150, 67, true},  {150, 68, false}, {150, 51, false}, {142, 60, true},  {147, 60, true},
        {148, 60, false}, {151, 60, false}, {152, 60, true},  {157, 60, true},  {158, 60, false},
        {141, 60, false}, {150, 60, false},
    };
    for (const Pixel p : pixels)
        EXPECT_EQ(Screen(p.x, p.y) == Foreground(), p.cross) << "cross at " << p.x << ", " << p.y;
    // Level 4 (12 times): the segment 3 units up runs 36 rows above the centre and past both sides of the
    // inset (the left edge's column excepted); flags 0: no cross.
    ASSERT_TRUE(vzWndMagnifier(h_, true, 100, 80, 4, 0));
    Move(51, 50);
    Move(50, 50);
    EXPECT_EQ(Screen(152, 60), kBlack) << "no cross without flag bit 0";
    EXPECT_EQ(RedInRow(60 - 3 * 12), 99);
}

// Drawing the inset borrows the view's mapping: afterwards the view, its block's saved view and the host
// are as before (no view-changed step), and nothing is drawn while it is hidden.
TEST_F(MagnifierTest, InsetLeavesTheViewAsItWas) {
    ASSERT_NE(vzEventSetProc(::VZ_EVENT_WNDVIEW, &CountWndView, 0, nullptr), nullptr);
    const VzDRect visible = View().Visible();
    const double scale = View().UnitsPerPixel();
    const uint64_t changes = View().ViewChangeCount();
    const CGeLine saved = ms_->viewRect;
    Move(60, 40);
    EXPECT_EQ(RedInRow(48), 0) << "hidden: no inset";
    View().SetMagnifier(true, 120, 90, 1, 1);
    Move(50, 50);
    Move(52, 48);
    EXPECT_GT(CountColor(*WindowBackBuffer(Wnd()), kRed, 80, 10, 200, 100), 20);
    EXPECT_EQ(View().Visible(), visible);
    EXPECT_EQ(View().UnitsPerPixel(), scale);
    EXPECT_EQ(View().ViewChangeCount(), changes);
    EXPECT_EQ(ms_->viewRect.x1, saved.x1);
    EXPECT_EQ(ms_->viewRect.y2, saved.y2);
    EXPECT_EQ(g_wndViewEvents, 0);
    EXPECT_FALSE(View().MagnifierDrawing());
}

// A locked view's inset shows the view's target area fitted into it, wherever the cursor is: the segment
// then spans 10 units at 2 units a pixel.
TEST_F(MagnifierTest, LockedViewShowsItsTargetArea) {
    View().SetMagnifier(true, 100, 80, 0, 0);
    View().SetLocked(true);
    Move(20, 20);
    const VzBitmap first = View().MagnifierBitmap();
    Move(170, 10);
    const VzBitmap& second = View().MagnifierBitmap();
    int differing = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            differing += first.PixelColor(x, y) != second.PixelColor(x, y);
    EXPECT_EQ(differing, 0) << "the cursor does not move a locked view's inset";
    EXPECT_NEAR(CountColor(second, kRed, 0, 0, 100, 80), 5, 1);
}

// Window property 330 and the magnifier commands fire event 115 with the settings; vzWndMagnifier does not.
TEST_F(MagnifierTest, PropertyFiresTheEvent) {
    ASSERT_NE(vzEventSetProc(::VZ_EVENT_MAGNIFIER, &RecordMagnifier, 0, nullptr), nullptr);
    ASSERT_TRUE(vzWndMagnifier(h_, true, 150, 60, 4, 0));
    EXPECT_TRUE(g_magnifierEvents.empty());
    ASSERT_TRUE(vzPropPutBool(h_, VZ_PROP_WND_MAGNIFIER, false));
    ASSERT_TRUE(vzPropPutBool(h_, VZ_PROP_WND_MAGNIFIER, true));
    ASSERT_EQ(g_magnifierEvents.size(), 2u);
    EXPECT_EQ(g_magnifierEvents[0], (std::vector<int>{0, 150, 60, 4, 0}));
    EXPECT_EQ(g_magnifierEvents[1], (std::vector<int>{1, 150, 60, 4, 0}));
    EXPECT_TRUE(vzPropGetBool(h_, VZ_PROP_WND_MAGNIFIER));
    // The view's magnifier commands tell the host too: 76 sets level 2, 72 hides.
    ASSERT_TRUE(vzWndExeCommand(h_, 76, 0));
    ASSERT_TRUE(vzWndExeCommand(h_, 72, 0));
    ASSERT_EQ(g_magnifierEvents.size(), 4u);
    EXPECT_EQ(g_magnifierEvents[2], (std::vector<int>{1, 150, 60, 2, 0}));
    EXPECT_EQ(g_magnifierEvents[3], (std::vector<int>{0, 150, 60, 2, 0}));
}

}  // namespace view_magnifier_test
