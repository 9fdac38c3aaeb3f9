// The navigator of a view: one per view through window property 331, its caption and geometry (global
// properties 201..204 and the sizing rule), the picture of the extents with the red mark, panning by
// dragging the mark, zooming by the wheel, the reload when the view shows another block, and its end
// (closed through 331 or with its view), each told by event 116.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/events.h"
#include "gui_support/screenshots.h"
#include "service/default_texts.h"
#include "platform/bitmap.h"
#include "platform/window.h"
#include "view/view_navigator.h"
#include "view/view_window.h"
#include "window_api_fixture.h"
#include "windowless_view.h"

namespace view_navigator_test {

using namespace vzapi;

std::vector<std::vector<int>> g_events;

void RecordNavigator(HANDLE event) {
    std::vector<int> ints;
    for (int id = VZ_PROP_EVENT_INT1; id <= VZ_PROP_EVENT_INT5; ++id)
        ints.push_back(vzPropGetInt(event, id));
    g_events.push_back(ints);
}

HANDLE g_deleteOnEvent = nullptr;
void DeleteViewOnEvent(HANDLE) {
    if (HANDLE view = g_deleteOnEvent) {
        g_deleteOnEvent = nullptr;
        vzDeleteWindow(view);
    }
}

// The sizing rule alone: the dragged edge moves to keep 149 pixels each way; an edge not dragged stays.
TEST(NavigatorSizing, DraggedEdgesKeep149Pixels) {
    struct Case {
        uint32_t edge;
        VzRect in, out;
    };
    const Case cases[] = {
        {WMSZ_BOTTOMRIGHT, {10, 20, 110, 120}, {10, 20, 159, 169}},
        {WMSZ_TOPLEFT, {10, 20, 110, 120}, {-39, -29, 110, 120}},
        {WMSZ_LEFT, {10, 20, 110, 120}, {-39, 20, 110, 120}},   // the height is left as it is
        {WMSZ_BOTTOM, {10, 20, 110, 120}, {10, 20, 110, 169}},  // the width too
        {WMSZ_TOPRIGHT, {0, 0, 148, 300}, {0, 0, 149, 300}},
        {WMSZ_BOTTOMLEFT, {0, 0, 300, 149}, {0, 0, 300, 149}},  // 149 is enough
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        VzRect r = c.in;
        VzNavigator::KeepSizingExtent(c.edge, r);
        EXPECT_EQ(r.left, c.out.left);
        EXPECT_EQ(r.top, c.out.top);
        EXPECT_EQ(r.right, c.out.right);
        EXPECT_EQ(r.bottom, c.out.bottom);
    }
}

// The global properties 201..204: left and top from 0, width and height from 150; a refused put reports 0
// and changes nothing.
TEST(NavigatorGeometry, GlobalPropertiesRefuseOutOfRange) {
    VzNavigator::SharedGeometry() = VzNavigator::Geometry{};
    EXPECT_EQ(vzPropGetInt(nullptr, VZ_PROP_G_NAV_W), 400);
    EXPECT_EQ(vzPropGetInt(nullptr, VZ_PROP_G_NAV_H), 300);
    struct Case {
        int id, value;
        bool taken;
    };
    for (const Case c : {Case{VZ_PROP_G_NAV_W, 120, false}, Case{VZ_PROP_G_NAV_W, 149, false},
                         Case{VZ_PROP_G_NAV_W, 150, true}, Case{VZ_PROP_G_NAV_H, 149, false},
                         Case{VZ_PROP_G_NAV_H, 151, true}, Case{VZ_PROP_G_NAV_X, -1, false},
                         Case{VZ_PROP_G_NAV_X, 0, true}, Case{VZ_PROP_G_NAV_Y, 30, true}}) {
        SCOPED_TRACE(testing::Message() << c.id << " = " << c.value);
        const int before = vzPropGetInt(nullptr, c.id);
        EXPECT_EQ(vzPropPutInt(nullptr, c.id, c.value) != 0, c.taken);
        EXPECT_EQ(vzPropGetInt(nullptr, c.id), c.taken ? c.value : before);
    }
    VzNavigator::SharedGeometry() = VzNavigator::Geometry{};
}

// A view of 200 x 100 pixels over (0, 0)-(200, 100) of a model space whose extents are (0, 0)-(1000, 500).
class NavigatorTest : public WindowApiTest {
protected:
    void SetUp() override {
        VzNavigator::SharedGeometry() = VzNavigator::Geometry{20, 30, 400, 300};
        SetDefaultTexts();
        WindowApiTest::SetUp();
        Line(0, 0, 1000, 500);
        Line(0, 500, 1000, 0);
        View().UpdateFromBlock();
        ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
        g_events.clear();
        ASSERT_NE(vzEventSetProc(::VZ_EVENT_NAVIGATOR, &RecordNavigator, 0, nullptr), nullptr);
    }
    void TearDown() override {
        WindowApiTest::TearDown();
        VzNavigator::SharedGeometry() = VzNavigator::Geometry{};
    }
    VzNavigator* Open() {
        EXPECT_TRUE(vzPropPutBool(h_, VZ_PROP_WND_NAVIGATOR, true));
        Settle();
        return View().Navigator();
    }
    void Settle() {
        ProcessPendingEvents();
        if (VzNavigator* n = View().Navigator())
            PumpWindowMessages(n->Window());
        PumpWindowMessages(host_);
    }
    static VzDPoint Centre(const VzDRect& r) { return {r.CenterX(), r.CenterY()}; }
};

TEST_F(NavigatorTest, OpensOnceWithItsCaptionAndGeometry) {
    VzNavigator* first = Open();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(vzPropGetBool(h_, VZ_PROP_WND_NAVIGATOR));
    EXPECT_TRUE(IsWindow(first->Window()));
    EXPECT_TRUE(IsWindowVisible(first->Window()));
    EXPECT_EQ(GetWindowText(first->Window()), u"Aerial View");
    VzRect outer;
    ASSERT_TRUE(GetWindowRect(first->Window(), &outer));
    EXPECT_EQ(outer.Width(), 400);
    EXPECT_EQ(outer.Height(), 300);
    EXPECT_EQ(Open(), first) << "a second put opens no second navigator";
    ASSERT_GE(g_events.size(), 2u);
    EXPECT_EQ(g_events.back()[0], 1);
}

// A put of 150 is used by the next navigator; sizing it by its lower-right corner to 100 x 100 gives 149 x
// 149, which the properties then read (and a put of 149 would refuse).
TEST_F(NavigatorTest, SizingKeeps149AndTheGeometryFollows) {
    ASSERT_TRUE(vzPropPutInt(nullptr, VZ_PROP_G_NAV_W, 150));
    EXPECT_FALSE(vzPropPutInt(nullptr, VZ_PROP_G_NAV_H, 120));
    VzNavigator* n = Open();
    ASSERT_NE(n, nullptr);
    VzRect outer;
    ASSERT_TRUE(GetWindowRect(n->Window(), &outer));
    EXPECT_EQ(outer.Width(), 150);
    EXPECT_EQ(outer.Height(), 300);
    VzRect dragged{outer.left, outer.top, outer.left + 100, outer.top + 100};
    SendMessage(n->Window(), WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<intptr_t>(&dragged));
    EXPECT_EQ(dragged.Width(), 149);
    EXPECT_EQ(dragged.Height(), 149);
    const size_t before = g_events.size();
    ASSERT_TRUE(MoveWindow(n->Window(), dragged.left, dragged.top, dragged.Width(), dragged.Height(), true));
    Settle();
    EXPECT_EQ(vzPropGetInt(nullptr, VZ_PROP_G_NAV_W), 149);
    EXPECT_EQ(vzPropGetInt(nullptr, VZ_PROP_G_NAV_H), 149);
    ASSERT_GT(g_events.size(), before) << "the size change is told";
    EXPECT_EQ(g_events.back(), (std::vector<int>{1, dragged.left, dragged.top, 149, 149}));
    // Moving it is remembered too.
    ASSERT_TRUE(MoveWindow(n->Window(), 60, 70, 149, 149, true));
    EXPECT_EQ(vzPropGetInt(nullptr, VZ_PROP_G_NAV_X), 60);
    EXPECT_EQ(vzPropGetInt(nullptr, VZ_PROP_G_NAV_Y), 70);
    // The window itself refuses to become smaller, however it is resized.
    ASSERT_TRUE(MoveWindow(n->Window(), 60, 70, 100, 100, true));
    ASSERT_TRUE(GetWindowRect(n->Window(), &outer));
    EXPECT_EQ(outer.Width(), 149);
    EXPECT_EQ(outer.Height(), 149);
}

// The picture shows the extents fitted to the window with the view's rectangle marked: a 2-pixel red frame
// around the mark's centre and a red cross at it.
TEST_F(NavigatorTest, PictureAndMark) {
    VzNavigator* n = Open();
    ASSERT_NE(n, nullptr);
    SaveScreenshot(n->Window(), "navigator");
    const int w = n->ClientWidth(), h = n->ClientHeight();
    ASSERT_GT(w, 100);
    // The fitted box keeps the window's proportions and holds the extents.
    EXPECT_NEAR(n->Box().Width() / n->Box().Height(), double(w) / h, 1e-9);
    EXPECT_LE(n->Box().x0, 0.0);
    EXPECT_GE(n->Box().x1, 1000.0);
    EXPECT_EQ(n->Picture().Width(), w);
    const VzPixelPoint c = n->MarkCentre();
    const VzPixelPoint expect = n->DrawingToPixel(100, 50);
    EXPECT_EQ(c.x, expect.x);
    EXPECT_EQ(c.y, expect.y);
    const VzBitmap& screen = *WindowBackBuffer(n->Window());
    const COLORREF red = VzNavigator::kMarkColor;
    EXPECT_EQ(screen.PixelColor(c.x + 3, c.y), red) << "cross";
    EXPECT_EQ(screen.PixelColor(c.x, c.y - 3), red) << "cross";
    const int hw = int(100 / n->UnitsPerPixel()), hh = int(50 / n->UnitsPerPixel());
    EXPECT_EQ(screen.PixelColor(c.x - hw, c.y), red) << "left edge";
    EXPECT_EQ(screen.PixelColor(c.x + hw, c.y), red) << "right edge";
    EXPECT_EQ(screen.PixelColor(c.x, c.y - hh), red) << "top edge";
    EXPECT_EQ(screen.PixelColor(c.x, c.y + hh), red) << "bottom edge";
    EXPECT_GE(CountColor(screen, red, 0, 0, w, h), 2 * (2 * hw + 2 * hh)) << "a frame 2 pixels wide";
}

// Dragging the mark pans the view live to the drawing point under the mark's new centre, size kept; a
// press beside the mark drags nothing.
TEST_F(NavigatorTest, DraggingTheMarkPansTheView) {
    VzNavigator* n = Open();
    ASSERT_NE(n, nullptr);
    const HWND nav = n->Window();
    const VzPixelPoint c = n->MarkCentre();
    const VzDRect before = View().Visible();
    // The open hand over the mark, the arrow beside it, the closed hand while dragging.
    ASSERT_TRUE(TestMouse(nav, WM_MOUSEMOVE, 3, 3));
    EXPECT_EQ(GetWindowCursor(nav), LoadCursor(IDC_ARROW));
    ASSERT_TRUE(TestMouse(nav, WM_MOUSEMOVE, c.x + 2, c.y + 1));
    EXPECT_EQ(GetWindowCursor(nav), LoadCursor(104));
    ASSERT_TRUE(TestMouse(nav, WM_LBUTTONDOWN, c.x + 2, c.y + 1, MK_LBUTTON));
    EXPECT_TRUE(n->Dragging());
    EXPECT_EQ(GetWindowCursor(nav), LoadCursor(105));
    ASSERT_TRUE(TestMouse(nav, WM_MOUSEMOVE, c.x + 32, c.y + 21, MK_LBUTTON));
    Settle();
    SaveScreenshot(nav, "navigator_drag");
    const VzDPoint goal = n->PixelToDrawing(c.x + 30, c.y + 20);
    const VzDPoint now = Centre(View().Visible());
    const double tolerance = View().UnitsPerPixel();
    EXPECT_NEAR(now.x, goal.x, tolerance);
    EXPECT_NEAR(now.y, goal.y, tolerance);
    EXPECT_NEAR(View().Visible().Width(), before.Width(), 1e-6);
    EXPECT_NEAR(n->ViewRect().CenterX(), now.x, 1e-9) << "the navigator follows the view";
    ASSERT_TRUE(TestMouse(nav, WM_LBUTTONUP, c.x + 32, c.y + 21));
    EXPECT_FALSE(n->Dragging());
    Settle();
    EXPECT_NEAR(Centre(View().Visible()).x, now.x, 1e-9) << "the view keeps the last move's position";

    const VzDRect kept = View().Visible();
    ASSERT_TRUE(TestMouse(nav, WM_LBUTTONDOWN, 2, 2, MK_LBUTTON));
    EXPECT_FALSE(n->Dragging());
    ASSERT_TRUE(TestMouse(nav, WM_MOUSEMOVE, 20, 20, MK_LBUTTON));
    ASSERT_TRUE(TestMouse(nav, WM_LBUTTONUP, 20, 20));
    EXPECT_EQ(View().Visible(), kept);
}

// The wheel zooms the view about its centre, 1.3 times in when turned away from the user, out otherwise;
// a run of steps is one entry of the zoom-previous stack.
TEST_F(NavigatorTest, WheelZoomsTheView) {
    VzNavigator* n = Open();
    ASSERT_NE(n, nullptr);
    // A zoom of a command first, so that the run of wheel steps follows other entries.
    View().PushView(VzWindow::kPushCommand);
    ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 300, 150));
    const double scale = View().UnitsPerPixel();
    const VzDPoint centre = Centre(View().Visible());
    const int32_t stack = View().state().zoomStackCount;
    ASSERT_TRUE(TestWheel(n->Window(), 50, 50, WHEEL_DELTA));
    EXPECT_NEAR(View().UnitsPerPixel(), scale / 1.3, 1e-9);
    ASSERT_TRUE(TestWheel(n->Window(), 50, 50, WHEEL_DELTA));
    ASSERT_TRUE(TestWheel(n->Window(), 50, 50, -WHEEL_DELTA));
    EXPECT_NEAR(View().UnitsPerPixel(), scale / 1.3, 1e-9);
    EXPECT_NEAR(Centre(View().Visible()).x, centre.x, 1e-6);
    EXPECT_NEAR(Centre(View().Visible()).y, centre.y, 1e-6);
    EXPECT_EQ(View().state().zoomStackCount, stack + 1);
}

// Showing another block reloads the picture with that block's extents.
TEST_F(NavigatorTest, ReloadsWhenTheViewShowsAnotherBlock) {
    VzDbBlock* other = drawing_->Blocks().AddBlockRecord();
    ASSERT_NE(other, nullptr);
    other->AddLine(CGePoint{-50, -50}, CGePoint{50, 50})->Update();
    VzNavigator* n = Open();
    ASSERT_NE(n, nullptr);
    const uint64_t reloads = n->ReloadCount();
    ASSERT_TRUE(View().SetBlock(other, false));
    EXPECT_GT(n->ReloadCount(), reloads);
    EXPECT_NEAR(n->Box().CenterX(), 0.0, 1e-6);
    EXPECT_NEAR(n->Box().CenterY(), 0.0, 1e-6);
    EXPECT_LT(n->Box().Height(), 200.0);
}

// An extents box without width or height has no picture, and the mapping stays usable; one without
// height alone fits by its width.
TEST_F(NavigatorTest, DegenerateExtentsKeepAUsableMapping) {
    VzNavigator* n = Open();
    ASSERT_NE(n, nullptr);
    View().SetViewExtents(VzDRect{5, 5, 5, 5}, false);
    n->Reload();
    EXPECT_EQ(n->UnitsPerPixel(), 1.0);
    EXPECT_EQ(n->Picture().Width(), 0);
    const VzPixelPoint c = n->MarkCentre();
    EXPECT_LT(std::abs(c.x), 1 << 25);
    Settle();
    View().SetViewExtents(VzDRect{0, 7, 300, 7}, false);
    n->Reload();
    EXPECT_NEAR(n->UnitsPerPixel(), 300.0 / n->ClientWidth(), 1e-12);
    EXPECT_NEAR(n->Box().CenterY(), 7.0, 1e-9);
    EXPECT_NEAR(n->Box().Height(), n->UnitsPerPixel() * n->ClientHeight(), 1e-9);
    EXPECT_EQ(n->Picture().Width(), n->ClientWidth());
}

// 331 = 0 closes the navigator and tells the host (open = 0); deleting the view closes an open one.
TEST_F(NavigatorTest, ClosesThroughThePropertyAndWithItsView) {
    VzNavigator* n = Open();
    ASSERT_NE(n, nullptr);
    const HWND nav = n->Window();
    g_events.clear();
    ASSERT_TRUE(vzPropPutBool(h_, VZ_PROP_WND_NAVIGATOR, false));
    EXPECT_FALSE(IsWindow(nav));
    EXPECT_EQ(View().Navigator(), nullptr);
    EXPECT_FALSE(vzPropGetBool(h_, VZ_PROP_WND_NAVIGATOR));
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(g_events.back()[0], 0);
    g_events.clear();
    ASSERT_TRUE(vzPropPutBool(h_, VZ_PROP_WND_NAVIGATOR, false)) << "closing none is harmless";
    // The close box ends it the same way.
    n = Open();
    ASSERT_NE(n, nullptr);
    ASSERT_TRUE(TestClose(n->Window()));
    Settle();
    EXPECT_EQ(View().Navigator(), nullptr);
    n = Open();
    ASSERT_NE(n, nullptr);
    const HWND second = n->Window();
    ASSERT_TRUE(vzDeleteWindow(h_));
    h_ = nullptr;
    EXPECT_FALSE(IsWindow(second)) << "the view's end closes its navigator";
}

// A host that deletes the view when it hears of the navigator moving: the navigator goes with the view.
TEST_F(NavigatorTest, HostDeletingTheViewFromTheEvent) {
    VzNavigator* n = Open();
    ASSERT_NE(n, nullptr);
    const HWND nav = n->Window();
    ASSERT_NE(vzEventSetProc(::VZ_EVENT_NAVIGATOR, &DeleteViewOnEvent, 0, nullptr), nullptr);
    g_deleteOnEvent = h_;
    // The move ends the window on its way: MoveWindow says so.
    EXPECT_FALSE(MoveWindow(nav, 90, 80, 300, 200, true));
    h_ = nullptr;
    EXPECT_EQ(g_deleteOnEvent, nullptr) << "the host was told";
    EXPECT_FALSE(IsWindow(nav));
    EXPECT_EQ(VzWindow::FromHandle(g_deleteOnEvent), nullptr);
}

}  // namespace view_navigator_test
