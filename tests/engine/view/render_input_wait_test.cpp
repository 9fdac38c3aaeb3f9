// A long entity pass of a view on screen gives way to a wheel turn or a panning or zooming key waiting in
// the view's queue, and the paint after that input draws everything again.

#include <gtest/gtest.h>

#include "database/block.h"
#include "database/drawing.h"
#include "database/events.h"
#include "database/qy_dib.h"
#include "entities/linear/line.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "view/view_window.h"

namespace render_input_wait_test {

constexpr int kLines = 400;

// A view that looks at its queue after every 10 entities, at once.
class EagerView : public VzWindow {
public:
    EagerView() {
        yieldCheckEntities_ = 10;
        yieldCheckMilliseconds_ = -1;
    }
};

class RenderInputWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        EngineEventState().Reset();
        drawing_.ResetToDefaults();
        for (int i = 0; i < kLines; ++i)
            drawing_.ModelSpace()->AddLine({10, 10.0 + i * 0.2}, {190, 10.0 + i * 0.2})->color = 0x0000FF;
        host_ = TestMakeHostWidget(400, 300);
        ASSERT_NE(host_, nullptr);
        view_ = new EagerView();
        ASSERT_TRUE(view_->Open(host_, 0, 0, 0, 400, 300));
        ASSERT_TRUE(view_->SetBlock(drawing_.ModelSpace(), true));
        ProcessPendingEvents();
    }
    void TearDown() override {
        EngineEventState().Reset();
        if (view_)
            VzWindow::Delete(view_);
        if (host_)
            TestDestroyHostWidget(host_);
    }
    uint64_t RenderDrawn() {
        view_->ZoomCenterScale(100, 50, 0.5);
        VzBitmap picture(400, 300);
        VzDC dc(picture);
        view_->RenderView(dc, VzWindow::kRenderMain);
        return view_->LastRenderCounts().drawn;
    }

    VzDrawing drawing_;
    HWND host_ = nullptr;
    EagerView* view_ = nullptr;
};

TEST_F(RenderInputWaitTest, WaitingViewInputEndsThePassAndTheNextPaintDrawsEverything) {
    ASSERT_EQ(RenderDrawn(), uint64_t(kLines));
    struct Case {
        const char* what;
        uint32_t message;
        uintptr_t key;
        bool givesWay;
    };
    const Case cases[] = {
        {"left arrow", WM_KEYDOWN, VK_LEFT, true},
        {"down arrow", WM_KEYDOWN, VK_DOWN, true},
        {"digit 8", WM_KEYDOWN, '8', true},
        {"A", WM_KEYDOWN, 'A', true},
        {"numeric pad 4", WM_KEYDOWN, VK_NUMPAD0 + 4, true},
        {"numeric pad minus", WM_KEYDOWN, VK_SUBTRACT, true},
        {"wheel", WM_MOUSEWHEEL, MAKEWPARAM(0, 120), true},
        {"digit 5", WM_KEYDOWN, '5', false},
        {"B", WM_KEYDOWN, 'B', false},
        {"key up of an arrow", WM_KEYUP, VK_LEFT, false},
        {"a click", WM_LBUTTONDOWN, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(PostMessage(view_->Window(), c.message, c.key, 0));
        const uint64_t drawn = RenderDrawn();
        if (c.givesWay)
            EXPECT_LT(drawn, uint64_t(kLines) / 2);
        else
            EXPECT_EQ(drawn, uint64_t(kLines));
        // The input is handled after the pass; the paint after it draws every line.
        ProcessPendingEvents();
        EXPECT_EQ(RenderDrawn(), uint64_t(kLines));
    }
}

// Pictures and printed pages are drawn whole whatever input waits: only the screen can be painted again.
TEST_F(RenderInputWaitTest, OffscreenPicturesAndPrintsAreNeverCutShort) {
    ASSERT_TRUE(PostMessage(view_->Window(), WM_KEYDOWN, VK_LEFT, 0));
    CQyDib picture;
    ASSERT_TRUE(view_->RenderRectToDib({0, 0, 200, 100}, 1.0, picture, false, false));
    int rows = 0;
    for (uint32_t y = 12; y <= 88; ++y) {  // lines every 0.2 units from y 10 to 89.8
        uint8_t r = 0, g = 0, b = 0;
        picture.GetPixel24(100, y, r, g, b);
        rows += r == 0xFF && g == 0 && b == 0;
    }
    EXPECT_EQ(rows, 77);
    view_->printMode_ = true;
    EXPECT_EQ(RenderDrawn(), uint64_t(kLines));
    view_->printMode_ = false;
    EXPECT_LT(RenderDrawn(), uint64_t(kLines)) << "on screen the key still waits";
    ProcessPendingEvents();
}

// A key for another window does not stop this view's pass.
TEST_F(RenderInputWaitTest, InputOfAnotherWindowDoesNotCount) {
    HWND other = TestMakeHostWidget(100, 100);
    auto* second = new VzWindow();
    ASSERT_TRUE(second->Open(other, 0, 0, 0, 100, 100));
    ASSERT_TRUE(PostMessage(second->Window(), WM_KEYDOWN, VK_LEFT, 0));
    EXPECT_EQ(RenderDrawn(), uint64_t(kLines));
    ProcessPendingEvents();
    VzWindow::Delete(second);
    TestDestroyHostWidget(other);
}

}  // namespace render_input_wait_test
