// Input of a view as a user gives it: the events the host hears of (which, in which order, with which
// fields) for scripted clicks, drags, wheel turns and keys; menu command routing; the view's timers; its
// cursor, prompts, host values, message and about boxes, edit mode and Esc.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "api/vizenta.h"
#include "database/events.h"
#include "database/qy_dib.h"
#include "database/selection_settings.h"
#include "foundation/lang_table.h"
#include "foundation/live_registry.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "platform/gui_app.h"
#include "platform/message_box.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "service/engine_globals.h"
#include "view/view_window.h"
#include "support/scratch_path.h"

namespace view_input_test {

// One event as the host procedure saw it.
struct Heard {
    int32_t id = 0;
    void* window = nullptr;
    std::array<int32_t, 6> ints{};
    std::array<double, 6> floats{};
};
std::vector<Heard> g_heard;
int32_t g_answer = 0;            // return code the procedure gives
int32_t g_answerFor = 0;         // ... for this event id only

void Record(void* event) {
    auto* r = static_cast<VzEventRecord*>(event);
    g_heard.push_back(Heard{r->id, r->window, r->ints, r->floats});
    if (r->id == g_answerFor)
        vzEventReturnCode(g_answer);
}

std::vector<int32_t> Ids() {
    std::vector<int32_t> ids;
    for (const Heard& h : g_heard)
        ids.push_back(h.id);
    return ids;
}

// A view whose command, context-menu and timer hooks write down what reached them.
class RecordingView : public VzWindow {
public:
    std::vector<int32_t> executed, contextItems;
    std::vector<int32_t> overlayPhases;
    bool executeAnswer = false;
    int cameraPictures = 0;
    bool ExecuteCommand(int32_t id, int32_t param) override {
        executed.push_back(id);
        return VzWindow::ExecuteCommand(id, param) || executeAnswer;
    }
    bool OnContextMenuCommand(int32_t id) override {
        contextItems.push_back(id);
        return false;
    }
    // The menus themselves are tested on their own (view_context_menu_test.cpp): this view shows none.
    bool ShowContextMenu(int32_t, int32_t, bool) override { return false; }
    void DrawPreviewOverlay(VzDC&, int32_t phase) override { overlayPhases.push_back(phase); }
    void TakeCameraPicture() override { ++cameraPictures; }
};

class ViewInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        EngineEventState().Reset();
        EngineSelSettings().Reset();
        g_heard.clear();
        g_answer = g_answerFor = 0;
        host_ = TestMakeHostWidget(400, 300);
        ASSERT_NE(host_, nullptr);
        view_ = new RecordingView();
        ASSERT_TRUE(view_->Open(host_, VzWindow::kStyleHScroll | VzWindow::kStyleVScroll));
        ASSERT_TRUE(vzWndResize(view_, 0, 0, 200 + GetSystemMetrics(SM_CXVSCROLL), 100 + GetSystemMetrics(SM_CYHSCROLL)));
        ASSERT_TRUE(vzWndZoomRect(view_, 0, 0, 200, 100));  // one unit per pixel, y up from the bottom
        view_->RestoreFocus();
        ProcessPendingEvents();
        PumpWindowMessages(host_);
    }
    void TearDown() override {
        EngineEventState().Reset();
        EngineSelSettings().Reset();
        if (view_)
            VzWindow::Delete(view_);
        if (host_)
            TestDestroyHostWidget(host_);
    }
    void Listen(std::initializer_list<int32_t> ids) {
        for (int32_t id : ids)
            ASSERT_NE(vzEventSetProc(id, &Record, 0, nullptr), nullptr) << id;
    }
    HWND Wnd() { return view_->Window(); }
    HWND host_ = nullptr;
    RecordingView* view_ = nullptr;
};

TEST_F(ViewInputTest, TheViewTakesTheFocusWhenCreated) {
    EXPECT_TRUE(view_->HasFocus());
    EXPECT_EQ(view_->PickState(), 1);
    EXPECT_TRUE(view_->EditMode());
}

// A click, a drag, a wheel turn and keys, with the events in the order the host hears of them.
TEST_F(ViewInputTest, HostHearsMouseAndKeyEventsInOrderWithTheirFields) {
    Listen({VZ_EVENT_MOUSEMOVE, VZ_EVENT_MOUSELBDOWN, VZ_EVENT_MOUSELBUP, VZ_EVENT_MOUSERBDOWN, VZ_EVENT_MOUSERBUP,
            VZ_EVENT_MOUSEDBLCLICK, VZ_EVENT_KEYDOWN, VZ_EVENT_WNDVIEW, VZ_EVENT_SELPOINT, VZ_EVENT_SELRECT});
    // A click with Shift at pixel (50, 20): drawing point (50, 80).
    ASSERT_TRUE(TestMouse(Wnd(), WM_MOUSEMOVE, 50, 20, MK_SHIFT));
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONDOWN, 50, 20, MK_LBUTTON | MK_SHIFT));
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONUP, 50, 20, MK_SHIFT));
    // The release that ends a rectangle draws the cursor overlay again as a move at the release's pixel.
    const std::vector<int32_t> click{VZ_EVENT_MOUSEMOVE, VZ_EVENT_MOUSELBDOWN, VZ_EVENT_SELPOINT, VZ_EVENT_MOUSELBUP,
                                     VZ_EVENT_MOUSEMOVE};
    EXPECT_EQ(Ids(), click);
    ASSERT_EQ(g_heard.size(), 5u);
    const Heard& move = g_heard[0];
    EXPECT_EQ(move.window, view_);
    EXPECT_EQ(move.floats[0], 50);
    EXPECT_EQ(move.floats[1], 80);
    EXPECT_EQ(move.floats[2], 1);  // units per pixel
    EXPECT_EQ((std::array<int32_t, 4>{move.ints[0], move.ints[1], move.ints[2], move.ints[3]}),
              (std::array<int32_t, 4>{50, 20, 1, 0}));
    EXPECT_EQ(g_heard[1].floats[2], 0);  // only the move reports the scale
    // The pick box: 4 pixels either side (the selection setting), Shift.
    EXPECT_EQ((std::array<double, 4>{g_heard[2].floats[0], g_heard[2].floats[1], g_heard[2].floats[2], g_heard[2].floats[3]}),
              (std::array<double, 4>{46, 76, 54, 84}));
    EXPECT_EQ(g_heard[2].ints[0], 1);
    // Nothing picked with pick-by-rectangle on: the press started a rectangle, which the release, closer
    // than 3 pixels, ends without selecting.
    EXPECT_EQ(view_->PickState(), 1);

    // A drag from right to left: a crossing rectangle on release.
    g_heard.clear();
    ASSERT_TRUE(TestMouse(Wnd(), WM_MOUSEMOVE, 150, 60));
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONDOWN, 150, 60, MK_LBUTTON));
    EXPECT_EQ(view_->PickState(), 2);
    ASSERT_TRUE(TestMouse(Wnd(), WM_MOUSEMOVE, 100, 30, MK_LBUTTON));
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONUP, 100, 30));
    const std::vector<int32_t> drag{VZ_EVENT_MOUSEMOVE, VZ_EVENT_MOUSELBDOWN, VZ_EVENT_SELPOINT, VZ_EVENT_MOUSEMOVE,
                                    VZ_EVENT_MOUSELBUP, VZ_EVENT_SELRECT, VZ_EVENT_MOUSEMOVE};
    EXPECT_EQ(Ids(), drag);
    const Heard& rect = g_heard[g_heard.size() - 2];
    EXPECT_EQ((std::array<double, 4>{rect.floats[0], rect.floats[1], rect.floats[2], rect.floats[3]}),
              (std::array<double, 4>{100, 40, 150, 70}));
    EXPECT_EQ(rect.ints[2], 1);  // crossing
    EXPECT_EQ(view_->PickState(), 1);

    // Right click, double click, wheel, keys.
    g_heard.clear();
    ASSERT_TRUE(TestMouse(Wnd(), WM_RBUTTONDOWN, 100, 30, MK_RBUTTON));
    ASSERT_TRUE(TestMouse(Wnd(), WM_RBUTTONUP, 100, 30));
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONDBLCLK, 100, 30, MK_LBUTTON));
    ASSERT_TRUE(TestWheel(Wnd(), 100, 30, 120));
    ASSERT_TRUE(TestKey(Wnd(), VK_LEFT));
    ASSERT_TRUE(TestKey(Wnd(), 'Q', u'q'));
    const std::vector<int32_t> rest{VZ_EVENT_MOUSERBDOWN, VZ_EVENT_MOUSERBUP, VZ_EVENT_MOUSEDBLCLICK, VZ_EVENT_WNDVIEW,
                                    VZ_EVENT_KEYDOWN, VZ_EVENT_WNDVIEW, VZ_EVENT_KEYDOWN};
    EXPECT_EQ(Ids(), rest);
    ASSERT_EQ(g_heard.size(), rest.size());
    EXPECT_EQ(g_heard[4].ints[0], VK_LEFT);
    EXPECT_EQ(g_heard[4].ints[4], 100);  // the cursor pixel
    EXPECT_EQ(g_heard[4].ints[5], 30);
    EXPECT_EQ(g_heard[6].ints[0], 'Q');
}

// A non-zero answer takes the gesture over: the view does not select, pan or run the key.
TEST_F(ViewInputTest, HostAnswersTakeGesturesOver) {
    Listen({VZ_EVENT_MOUSELBDOWN, VZ_EVENT_SELPOINT, VZ_EVENT_KEYDOWN, VZ_EVENT_WNDVIEW});
    g_answerFor = VZ_EVENT_MOUSELBDOWN;
    g_answer = 1;
    ASSERT_TRUE(TestMouse(Wnd(), WM_MOUSEMOVE, 50, 20));
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONDOWN, 50, 20, MK_LBUTTON));
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONUP, 50, 20));
    EXPECT_EQ(Ids(), (std::vector<int32_t>{VZ_EVENT_MOUSELBDOWN}));
    EXPECT_EQ(view_->PickState(), 1);

    g_heard.clear();
    g_answerFor = VZ_EVENT_KEYDOWN;
    const VzDRect before = view_->Visible();
    ASSERT_TRUE(TestKey(Wnd(), VK_LEFT));
    EXPECT_EQ(Ids(), (std::vector<int32_t>{VZ_EVENT_KEYDOWN}));
    EXPECT_EQ(view_->Visible(), before);

    // A pick the host reports handled does not start a rectangle.
    g_heard.clear();
    g_answerFor = VZ_EVENT_SELPOINT;
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONDOWN, 60, 20, MK_LBUTTON));
    EXPECT_EQ(Ids(), (std::vector<int32_t>{VZ_EVENT_MOUSELBDOWN, VZ_EVENT_SELPOINT}));
    EXPECT_EQ(view_->PickState(), 1);
}

// Click-click rectangles (pick drag off) and the smallest dragged rectangle that selects.
TEST_F(ViewInputTest, SelectionRectanglesByTwoClicksAndBySmallDrags) {
    Listen({VZ_EVENT_SELRECT});
    EngineSelSettings().pickDrag = false;
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONDOWN, 20, 20, MK_LBUTTON));
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONUP, 20, 20));
    EXPECT_TRUE(g_heard.empty());
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONDOWN, 60, 50, MK_LBUTTON));
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].ints[2], 0);  // left to right: a window rectangle
    EXPECT_EQ(view_->PickState(), 1);

    EngineSelSettings().pickDrag = true;
    const struct { int dx, dy; bool selects; } drags[] = {{2, 2, false}, {3, 0, true}, {0, -3, true}};
    for (const auto& d : drags) {
        g_heard.clear();
        ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONDOWN, 100, 50, MK_LBUTTON));
        ASSERT_TRUE(TestMouse(Wnd(), WM_MOUSEMOVE, 100 + d.dx, 50 + d.dy, MK_LBUTTON));
        ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONUP, 100 + d.dx, 50 + d.dy));
        EXPECT_EQ(g_heard.size(), d.selects ? 1u : 0u) << d.dx << "," << d.dy;
        EXPECT_EQ(view_->PickState(), 1);
    }
}

TEST_F(ViewInputTest, PanModeDragsTheDrawingWithTheLeftButton) {
    view_->SetEditMode(false);
    EXPECT_EQ(view_->PickState(), 0);
    const VzDPoint grabbed = view_->PixelToDrawing(100, 50);
    ASSERT_TRUE(TestMouse(Wnd(), WM_MOUSEMOVE, 100, 50));
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONDOWN, 100, 50, MK_LBUTTON));
    EXPECT_TRUE(view_->IsPanning());
    EXPECT_EQ(GetWindowCursor(Wnd()), LoadCursor(105));  // the pan cursor while dragging
    // Within the threshold (3 pixels) nothing moves.
    ASSERT_TRUE(TestMouse(Wnd(), WM_MOUSEMOVE, 103, 47, MK_LBUTTON));
    EXPECT_EQ(view_->DrawingToPixel(grabbed.x, grabbed.y).x, 100);
    ASSERT_TRUE(TestMouse(Wnd(), WM_MOUSEMOVE, 130, 40, MK_LBUTTON));
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONUP, 130, 40));
    EXPECT_FALSE(view_->IsPanning());
    EXPECT_EQ(GetWindowCursor(Wnd()), view_->ChosenCursor());
    const VzPixelPoint p = view_->DrawingToPixel(grabbed.x, grabbed.y);
    EXPECT_EQ(p.x, 130);
    EXPECT_EQ(p.y, 40);
    // A pan whose capture another window takes ends there.
    ASSERT_TRUE(TestMouse(Wnd(), WM_MBUTTONDOWN, 100, 50, MK_MBUTTON));
    ASSERT_TRUE(view_->IsPanning());
    ASSERT_EQ(GetCapture(), Wnd());
    ReleaseCapture();
    EXPECT_FALSE(view_->IsPanning());
    // A double click outside edit mode zooms in place to a tenth and back.
    const VzDRect before = view_->Visible();
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONDBLCLK, 100, 50, MK_LBUTTON));
    EXPECT_NEAR(view_->Visible().Width(), before.Width() / 10, 1e-9);
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONDBLCLK, 100, 50, MK_LBUTTON));
    EXPECT_EQ(view_->Visible(), before);
}

TEST_F(ViewInputTest, MenuCommandsRouteToContextItemsColourAndCommands) {
    const struct {
        int32_t id;
        bool executeAnswer;
        std::vector<int32_t> context, executed;
        intptr_t handled;
    } cases[] = {
        {32150, false, {32150}, {32150}, 0},
        {32201, true, {}, {503}, 1},
        {32201, false, {}, {503, 32201}, 0},
        {1001, false, {}, {1001}, 0},
        {31, false, {}, {31}, 1},
    };
    for (const auto& c : cases) {
        view_->contextItems.clear();
        view_->executed.clear();
        view_->executeAnswer = c.executeAnswer;
        // The window procedure answers 0 for a handled message; the default handling answers 0 as well, so
        // the handler's own answer is read through the command lists.
        SendMessage(Wnd(), WM_COMMAND, uintptr_t(c.id), 0);
        EXPECT_EQ(view_->contextItems, c.context) << c.id;
        EXPECT_EQ(view_->executed, c.executed) << c.id;
        EXPECT_EQ(ViewMessageHandler(view_, Wnd(), WM_COMMAND, uintptr_t(c.id), 0), c.handled != 0) << c.id;
    }
}

TEST_F(ViewInputTest, HoverTimerFiresOnceTheCursorIsInsideAndStops) {
    Listen({VZ_EVENT_HOVER});
    // On the client border the watch goes on.
    ASSERT_TRUE(TestMouse(Wnd(), WM_MOUSEMOVE, 0, 20));
    SendMessage(Wnd(), WM_TIMER, VzWindow::kTimerHover, 0);
    EXPECT_TRUE(g_heard.empty());
    // With the real timer: the cursor inside, the event comes once.
    ASSERT_TRUE(TestMouse(Wnd(), WM_MOUSEMOVE, 40, 20));
    view_->StartHoverWatch();
    // The wait ends with the event; the long deadline only keeps a busy machine's delays from failing it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (g_heard.empty() && std::chrono::steady_clock::now() < end)
        ProcessPendingEvents();
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].window, view_);
    const auto later = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < later)
        ProcessPendingEvents();
    EXPECT_EQ(g_heard.size(), 1u);
}

TEST_F(ViewInputTest, PreviewBlinksAndCameraTimerTakesOnePicture) {
    view_->EnterPrintPreview();
    VzBitmap picture;
    view_->overlayPhases.clear();
    ASSERT_TRUE(GrabWindow(Wnd(), picture));
    EXPECT_EQ(view_->overlayPhases, (std::vector<int32_t>{1}));
    view_->overlayPhases.clear();
    SendMessage(Wnd(), WM_TIMER, VzWindow::kTimerPreviewBlink, 0);
    ASSERT_TRUE(GrabWindow(Wnd(), picture));
    EXPECT_EQ(view_->overlayPhases, (std::vector<int32_t>{1, 0}));
    // Esc leaves the preview.
    ASSERT_TRUE(TestKey(Wnd(), VK_ESCAPE));
    EXPECT_FALSE(view_->InPrintPreview());

    // The camera timer takes a picture once the last paint is older than the period, and stops.
    EXPECT_FALSE(VzWindow::SetCameraPeriod(20));
    ASSERT_TRUE(VzWindow::SetCameraPeriod(100000));
    ASSERT_TRUE(GrabWindow(Wnd(), picture));
    ASSERT_EQ(SetTimer(Wnd(), VzWindow::kTimerCamera, 100000), VzWindow::kTimerCamera);
    SendMessage(Wnd(), WM_TIMER, VzWindow::kTimerCamera, 0);
    EXPECT_EQ(view_->cameraPictures, 0);
    view_->lastRenderEnd_ = 0;
    SendMessage(Wnd(), WM_TIMER, VzWindow::kTimerCamera, 0);
    EXPECT_EQ(view_->cameraPictures, 1);
    EXPECT_FALSE(KillTimer(Wnd(), VzWindow::kTimerCamera));  // it stopped itself
    ASSERT_TRUE(VzWindow::SetCameraPeriod(0));
}

TEST_F(ViewInputTest, CursorShapesHandlesAndTheVisibleCursorRule) {
    const struct { intptr_t shape; bool accepted; HCURSOR shown; } cases[] = {
        {0, true, nullptr},
        {1, true, LoadCursor(IDC_ARROW)},
        {5, true, LoadCursor(IDC_NO)},
        {7, true, LoadCursor(105)},
        {8, true, LoadCursor(101)},
        {9, false, nullptr},
        {19, false, nullptr},
        {-1, false, nullptr},
        {reinterpret_cast<intptr_t>(&g_answer), false, nullptr},  // not a cursor
        {reinterpret_cast<intptr_t>(LoadCursor(IDC_CROSS)), true, LoadCursor(IDC_CROSS)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(view_->SetCursorShape(1));
        EXPECT_EQ(view_->SetCursorShape(c.shape), c.accepted) << c.shape;
        EXPECT_EQ(GetWindowCursor(Wnd()), c.accepted ? c.shown : LoadCursor(IDC_ARROW)) << c.shape;
    }
    // Hidden, the cursor is remembered but not shown; one of cursor and cross-hair stays.
    ASSERT_TRUE(view_->SetCursorShape(5));
    ASSERT_TRUE(view_->SetCursorShown(false));
    EXPECT_EQ(GetWindowCursor(Wnd()), nullptr);
    EXPECT_EQ(view_->ChosenCursor(), LoadCursor(IDC_NO));
    EXPECT_FALSE(view_->SetCrossHairShown(false));
    ASSERT_TRUE(view_->SetCursorShown(true));
    EXPECT_EQ(GetWindowCursor(Wnd()), LoadCursor(IDC_NO));
    ASSERT_TRUE(view_->SetCrossHairShown(false));
    EXPECT_FALSE(view_->SetCursorShown(false));
    EXPECT_TRUE(view_->CursorShown());
}

TEST_F(ViewInputTest, PromptsHostValuesAndStringSlots) {
    view_->SetPrompt(u"CMD_ZOOM");
    EXPECT_EQ(view_->CommandPrompt(), u" " + std::u16string(EngineLangTable().Lookup(u"CMD_ZOOM")) + u" ");
    view_->SetPrompt(nullptr);
    EXPECT_EQ(view_->CommandPrompt(), u"");
    const std::u16string longKey(300, u'K');  // an unknown key is its own text
    view_->SetPrompt(longKey.c_str());
    EXPECT_EQ(view_->CommandPrompt().size(), 256u);
    view_->SetPromptText(longKey.c_str());
    EXPECT_EQ(view_->PromptText().size(), 255u);

    for (int index : {-1, 10}) {
        EXPECT_FALSE(view_->SetHostInt(index, 5));
        EXPECT_FALSE(view_->SetHostDouble(index, 5));
        EXPECT_FALSE(view_->SetStringSlot(index, u"x"));
        EXPECT_EQ(view_->HostInt(index), 0);
        EXPECT_EQ(view_->GetStringSlot(index), u"");
    }
    for (int index : {0, 9}) {
        EXPECT_TRUE(view_->SetHostInt(index, -(int64_t(1) << 40)));
        EXPECT_EQ(view_->HostInt(index), -(int64_t(1) << 40));
        EXPECT_TRUE(view_->SetHostDouble(index, 2.5));
        EXPECT_EQ(view_->HostDouble(index), 2.5);
        EXPECT_TRUE(view_->SetStringSlot(index, u"slot"));
        EXPECT_EQ(view_->GetStringSlot(index), u"slot");
        EXPECT_TRUE(view_->SetStringSlot(index, u""));
        EXPECT_EQ(view_->GetStringSlot(index), u"");
    }
}

TEST_F(ViewInputTest, MessageAndAboutBoxesCarryTheEngineCaption) {
    SetEngineAppName(u"Measure");
    VzTestResponder::Expect(VzModalKind::MessageBox, [](VzModal& m) -> intptr_t {
        EXPECT_EQ(m.caption, u"Measure");
        EXPECT_EQ(m.text, u"Go on?");
        EXPECT_EQ(m.type, uint32_t(MB_YESNO));
        return IDYES;
    });
    EXPECT_EQ(view_->ShowMessage(u"Go on?", MB_YESNO), IDYES);
    ProcessPendingEvents();
    EXPECT_EQ(GetFocus(), Wnd());

    const std::u16string about = view_->AboutText();
    EXPECT_EQ(about.rfind(u"Measure (x64)  ver. ", 0), 0u) << std::string(about.begin(), about.end());
    EXPECT_NE(about.find(u"\n Compiled at "), std::u16string::npos);
    EXPECT_NE(about.find(u"\n Path: /"), std::u16string::npos);
    // Ctrl+Shift release in the top-left 7 x 7 pixels shows it; one pixel further does not (an unscripted
    // box would fail the test).
    VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& m) -> intptr_t {
        EXPECT_EQ(m.text, about);
        EXPECT_EQ(m.type, uint32_t(MB_OK | MB_ICONINFORMATION));
        return IDOK;
    });
    for (int x : {6, 7}) {
        ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONDOWN, x, 6, MK_LBUTTON | MK_SHIFT | MK_CONTROL));
        ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONUP, x, 6, MK_SHIFT | MK_CONTROL));
        EXPECT_EQ(VzTestResponder::Pending(), 0u);
    }
    SetEngineAppName(u"");
}

TEST_F(ViewInputTest, EscapeAndEditModeResetPickingAndPrompts) {
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONDOWN, 20, 20, MK_LBUTTON));
    EXPECT_EQ(view_->PickState(), 2);
    view_->SetPromptText(u"P");
    ASSERT_TRUE(TestKey(Wnd(), VK_ESCAPE));
    EXPECT_EQ(view_->PickState(), 1);
    EXPECT_EQ(view_->PromptText(), u"");
    view_->SetEditMode(false);
    ASSERT_TRUE(TestKey(Wnd(), VK_ESCAPE));
    EXPECT_EQ(view_->PickState(), 0);
    view_->SetEditMode(true);
    EXPECT_EQ(view_->PickState(), 1);
    // Losing the focus stops picking; getting it back arms it again.
    SendMessage(Wnd(), WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(view_->PickState(), 0);
    SendMessage(Wnd(), WM_SETFOCUS, 0, 0);
    EXPECT_EQ(view_->PickState(), 1);
}

}  // namespace view_input_test

namespace view_input_test {

TEST_F(ViewInputTest, LinetypeRangeTextsAndBoundsKeepLowerBelowHalfTheUpper) {
    VzWindow::ResetLinetypeRangeDefaults();
    const struct { std::u16string text; bool accepted; } texts[] = {
        {u"20 - 30", false},  // 20 is not below 15
        {u"15 - 30", false},  // nor is 15
        {u"0 - 3000", false},
        {u"7", false},
        {u"", false},
        {u"1 - 1234567890123456789012345678901", false},  // 31 digits
        {u"1 - 99999999999", false},                       // too large
        {u"range 14x29;", true},
        {u"5 - 3000", true},
    };
    for (const auto& t : texts) {
        const std::u16string before = view_->GetLinetypeRangeText();
        EXPECT_EQ(view_->SetLinetypeRangeText(t.text), t.accepted) << std::string(t.text.begin(), t.text.end());
        if (!t.accepted)
            EXPECT_EQ(view_->GetLinetypeRangeText(), before);
    }
    EXPECT_EQ(view_->GetLinetypeRangeText(), u"5 - 3000");
    EXPECT_FALSE(view_->SetLinetypeRangeMax(10));
    EXPECT_TRUE(view_->SetLinetypeRangeMax(11));
    EXPECT_FALSE(view_->SetLinetypeRangeMin(6));
    EXPECT_TRUE(view_->SetLinetypeRangeMin(4));
    // The next view starts with the range set last.
    VzWindow fresh;
    EXPECT_EQ(fresh.GetLinetypeRangeText(), u"4 - 11");
    VzWindow::ResetLinetypeRangeDefaults();
}

TEST_F(ViewInputTest, OrthoChangesTellTheHostOnce) {
    Listen({VZ_EVENT_ORTHO});
    EXPECT_TRUE(view_->SetOrtho(true));
    EXPECT_FALSE(view_->SetOrtho(true));
    EXPECT_TRUE(view_->SetOrtho(false));
    ASSERT_EQ(g_heard.size(), 2u);
    EXPECT_EQ(g_heard[0].ints[0], 1);
    EXPECT_EQ(g_heard[1].ints[0], 0);
    EXPECT_EQ(g_heard[0].window, view_);
}

}  // namespace view_input_test

namespace view_input_test {

// A repaint draws the cursor overlay again but tells the host nothing (the mouse did not move), and a
// right click that showed no menu costs no left press.
TEST_F(ViewInputTest, RepaintsSendNoMovesAndARightClickWithoutMenuLosesNoPress) {
    Listen({VZ_EVENT_MOUSEMOVE, VZ_EVENT_MOUSELBDOWN});
    ASSERT_TRUE(TestMouse(Wnd(), WM_MOUSEMOVE, 40, 30));
    ASSERT_EQ(g_heard.size(), 1u);
    ASSERT_TRUE(vzWndRedraw(view_));
    VzBitmap picture;
    ASSERT_TRUE(GrabWindow(Wnd(), picture));
    EXPECT_EQ(g_heard.size(), 1u);

    g_heard.clear();
    ASSERT_TRUE(TestMouse(Wnd(), WM_RBUTTONDOWN, 40, 30, MK_RBUTTON));
    ASSERT_TRUE(TestMouse(Wnd(), WM_RBUTTONUP, 40, 30));
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONDOWN, 40, 30, MK_LBUTTON));
    EXPECT_EQ(Ids(), (std::vector<int32_t>{VZ_EVENT_MOUSELBDOWN}));
}

}  // namespace view_input_test

namespace view_input_test {

// A picture file shows stretched over the client area instead of the background colour; a file that
// does not load leaves no name and nothing shown.
TEST_F(ViewInputTest, BackgroundPictureReplacesTheColourFill) {
    const std::u16string file = ScratchPath("view_background.bmp").u16string();
    CQyDib red;
    const size_t stride = CQyDib::RowStride(2, 24);
    std::vector<uint8_t> pixels(2 * stride, 0);
    for (size_t row = 0; row < 2; ++row)
        for (size_t x = 0; x < 2; ++x)
            pixels[row * stride + x * 3 + 2] = 0xFF;  // blue, green, red
    ASSERT_TRUE(red.Create(2, 2, 24, pixels.data(), false));
    ASSERT_TRUE(red.SaveFile(file));

    view_->ShowBackground(true);
    EXPECT_FALSE(view_->BackgroundShown());  // nothing loaded
    ASSERT_TRUE(view_->SetBackgroundImage(file));
    EXPECT_EQ(view_->BackgroundFile(), file);
    view_->ShowBackground(true);
    EXPECT_TRUE(view_->BackgroundShown());
    VzBitmap picture;
    ASSERT_TRUE(GrabWindow(Wnd(), picture));
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{199, 99}, std::pair{100, 50}})
        EXPECT_EQ(picture.PixelColor(x, y), RGB(255, 0, 0)) << x << "," << y;

    std::filesystem::remove(file);
    EXPECT_FALSE(view_->SetBackgroundImage(file + u".missing"));
    EXPECT_EQ(view_->BackgroundFile(), u"");
    EXPECT_FALSE(view_->BackgroundShown());
    ASSERT_TRUE(GrabWindow(Wnd(), picture));
    EXPECT_EQ(picture.PixelColor(100, 50), VzWindow::kDefaultBackground);
}

}  // namespace view_input_test

namespace view_input_test {

bool g_deleteInAddCommands = false;

void OnNewViewEvent(void* event) {
    Record(event);
    auto* r = static_cast<VzEventRecord*>(event);
    if (r->id == VZ_EVENT_ADDCMD && g_deleteInAddCommands)
        EXPECT_TRUE(vzDeleteWindow(r->window));
}

// A new view asks the host for its commands first, then tells it of its first view; a host that deletes
// the view while adding commands gets no handle and nothing breaks.
TEST_F(ViewInputTest, NewViewsAskForCommandsBeforeTheirFirstView) {
    for (int32_t id : {VZ_EVENT_ADDCMD, VZ_EVENT_WNDVIEW})
        ASSERT_NE(vzEventSetProc(id, &OnNewViewEvent, 0, nullptr), nullptr);
    HANDLE h = vzCreateWindow(host_, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{VZ_EVENT_ADDCMD, VZ_EVENT_WNDVIEW}));
    EXPECT_EQ(g_heard[0].window, h);
    EXPECT_TRUE(vzDeleteWindow(h));

    g_heard.clear();
    g_deleteInAddCommands = true;
    const size_t objects = LiveObjects().Count();
    EXPECT_EQ(vzCreateWindow(host_, 0), nullptr);
    g_deleteInAddCommands = false;
    EXPECT_EQ(Ids(), (std::vector<int32_t>{VZ_EVENT_ADDCMD}));
    EXPECT_EQ(LiveObjects().Count(), objects);
}

}  // namespace view_input_test
