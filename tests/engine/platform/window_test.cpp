// Engine windows: creation and destruction, geometry messages, timers, posted messages, handles that went
// stale, host parents that go away.

#include <gtest/gtest.h>

#include "window_test_support.h"
#include "platform/dialog.h"
#include "platform/test_responder.h"
#include "platform/window.h"

namespace {

using WindowLifeTest = WindowTest;

// Make returns after the creation messages have been sent, so the recorder already holds them
// without running the event loop. SetUp emptied it beforehand, which is why the first entry must
// be this window's WM_CREATE.
TEST_F(WindowLifeTest, CreationSendsCreateThenSizeAndMoveWithTheCreateParameter) {
    int param = 42;
    HWND w = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 120, 90, 200, 150, nullptr, 0, kRecordingClass, &param);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(IsWindow(w));
    ASSERT_FALSE(winRecorder.heard.empty());
    EXPECT_EQ(winRecorder.heard.front().message, WM_CREATE);
    // Only the stored number is compared with null here. The structure it pointed to may be gone,
    // so reading through it at this point would be invalid; the next test reads it from inside the
    // message instead.
    const auto* create = reinterpret_cast<const VzCreateStruct*>(winRecorder.heard.front().lParam);
    ASSERT_NE(create, nullptr);  // valid during the message only; the record of the pointer is all we keep
    // At least three and not exactly three: showing the window may bring further WM_SIZE or
    // WM_MOVE messages, so only the first three are held to an order.
    const auto order = winRecorder.Sequence(w, {WM_CREATE, WM_SIZE, WM_MOVE});
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], WM_CREATE);
    EXPECT_EQ(order[1], WM_SIZE);
    EXPECT_EQ(order[2], WM_MOVE);
    // The procedure always knows the client size: the last WM_SIZE gives it (the frame the window system
    // puts around a shown window comes off it).
    const WinMessage size = winRecorder.Of(w, WM_SIZE).back();
    VzRect client;
    ASSERT_TRUE(GetClientRect(w, &client));
    EXPECT_EQ(LOWORD(size.lParam), client.Width());
    EXPECT_EQ(HIWORD(size.lParam), client.Height());
    // Of the 200 pixels asked for, a frame may take some, and its thickness depends on the window
    // system. The loose bound leaves room for that and still catches a client area that was never
    // given its size.
    EXPECT_GT(client.Width(), 100);
    // The size asked for is the whole window's, frame included.
    VzRect whole;
    ASSERT_TRUE(GetWindowRect(w, &whole));
    EXPECT_EQ(whole.Width(), 200);
    EXPECT_EQ(whole.Height(), 150);
    EXPECT_EQ(whole.left, 120);
    EXPECT_EQ(whole.top, 90);
    EXPECT_EQ(GetWindowText(w), u"test window");
}

// The hook reads createParams while WM_CREATE is being handled, the time the structure is valid.
// It returns false, so the message still goes on to DefWindowProc and creation proceeds as usual.
TEST_F(WindowLifeTest, CreateParameterReachesTheProcedure) {
    int param = 7;
    void* seen = nullptr;
    winRecorder.hook = [&](HWND, uint32_t message, uintptr_t, intptr_t lParam, intptr_t*) {
        if (message == WM_CREATE)
            seen = reinterpret_cast<const VzCreateStruct*>(lParam)->createParams;
        return false;
    };
    ASSERT_NE(Make(WS_POPUP, 0, 0, 50, 50, nullptr, 0, kRecordingClass, &param), nullptr);
    EXPECT_EQ(seen, &param);
}

// Returning true from the hook makes RecordingProc return -1 without calling DefWindowProc. Make
// then gives null and keeps nothing in made_, so the handle of the refused window can be had only
// from the recorder.
TEST_F(WindowLifeTest, CreateAnsweringMinusOneRefusesTheWindow) {
    winRecorder.hook = [](HWND, uint32_t message, uintptr_t, intptr_t, intptr_t* result) {
        if (message != WM_CREATE)
            return false;
        *result = -1;
        return true;
    };
    EXPECT_EQ(Make(WS_POPUP, 0, 0, 50, 50), nullptr);
    ASSERT_FALSE(winRecorder.heard.empty());
    // A refused window still hears WM_DESTROY as its last message, so a procedure that frees its
    // state there also does so when creation fails.
    EXPECT_EQ(winRecorder.heard.back().message, WM_DESTROY);
    EXPECT_FALSE(IsWindow(winRecorder.heard.back().window));
}

TEST_F(WindowLifeTest, UnknownClassesAndParentsAreRefused) {
    EXPECT_EQ(Make(WS_POPUP, 0, 0, 10, 10, nullptr, 0, u"NoSuchClass"), nullptr);
    // The address of a local variable is non-null but belongs to no window, so the parent has to
    // be looked up among the known ones and not merely tested for null.
    int notAWindow = 0;
    EXPECT_EQ(Make(WS_CHILD, 0, 0, 10, 10, &notAWindow), nullptr);
    EXPECT_EQ(Make(WS_CHILD, 0, 0, 10, 10, nullptr), nullptr);  // a child needs a parent
    VzWindowClass again;
    again.name = kRecordingClass;
    again.proc = RecordingProc;
    // SetUp has already registered this name, and classes stay registered from test to test; a
    // second registration must report failure.
    EXPECT_FALSE(RegisterWindowClass(again));  // registered already
}

// Covers both ways of belonging to a parent: WS_CHILD windows, one of them nested a level deeper,
// and a WS_POPUP window that is owned. GetParent answers the parent for either kind.
TEST_F(WindowLifeTest, DestroyingAParentSendsDestroyToItThenToItsChildrenAndOwnedWindows) {
    HWND parent = Make(WS_POPUP | WS_VISIBLE, 10, 10, 300, 200);
    HWND child1 = Make(WS_CHILD | WS_VISIBLE, 5, 5, 50, 50, parent, 11);
    HWND child2 = Make(WS_CHILD | WS_VISIBLE, 60, 5, 50, 50, parent, 12);
    HWND grandchild = Make(WS_CHILD | WS_VISIBLE, 1, 1, 10, 10, child1, 13);
    HWND owned = Make(WS_POPUP | WS_CAPTION, 40, 40, 80, 60, parent);
    ASSERT_TRUE(parent && child1 && child2 && grandchild && owned);
    EXPECT_EQ(GetParent(child1), parent);
    EXPECT_EQ(GetParent(grandchild), child1);
    EXPECT_EQ(GetParent(owned), parent);
    EXPECT_EQ(GetDlgCtrlID(child2), 12);
    // Starts false, so the check further down also fails if the hook never sees the parent's
    // WM_DESTROY.
    bool childrenExistedDuringParentDestroy = false;
    // IsWindow is asked from inside the parent's WM_DESTROY because the answer is different once
    // DestroyWindow returns. A procedure may therefore still use its children while it handles
    // that message.
    winRecorder.hook = [&](HWND w, uint32_t message, uintptr_t, intptr_t, intptr_t*) {
        if (message == WM_DESTROY && w == parent)
            childrenExistedDuringParentDestroy = IsWindow(child1) && IsWindow(grandchild) && IsWindow(owned);
        return false;
    };
    winRecorder.heard.clear();
    EXPECT_TRUE(DestroyWindow(parent));
    std::vector<HWND> destroyed;
    for (const WinMessage& m : winRecorder.heard)
        if (m.message == WM_DESTROY)
            destroyed.push_back(m.window);
    // Five windows, five messages: a window told twice, once through its parent and once by
    // itself, would make the count six. Beyond the parent coming first, the order is left open.
    ASSERT_EQ(destroyed.size(), 5u);
    EXPECT_EQ(destroyed.front(), parent);
    EXPECT_TRUE(childrenExistedDuringParentDestroy);
    for (HWND w : {parent, child1, child2, grandchild, owned})
        EXPECT_FALSE(IsWindow(w));
    // The second call finds a stale handle and reports failure. TearDown meets the same handles in
    // made_ and skips them through IsWindow.
    EXPECT_FALSE(DestroyWindow(parent));
}

// No hook is set, so WM_CLOSE falls through RecordingProc to DefWindowProc, and that is what
// destroys the window. A procedure that answers WM_CLOSE itself would keep it open.
TEST_F(WindowLifeTest, CloseBoxDestroysThroughTheDefaultHandling) {
    HWND w = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 10, 10, 100, 100);
    ASSERT_TRUE(TestClose(w));
    EXPECT_EQ(winRecorder.Count(w, WM_CLOSE), 1u);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowLifeTest, ResizingAndMovingSendSizeAndMove) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 10, 10, 100, 80);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 5, 6, 30, 20, w, 1);
    winRecorder.heard.clear();
    ASSERT_TRUE(MoveWindow(child, 15, 16, 40, 25, true));
    auto sizes = winRecorder.Of(child, WM_SIZE);
    // Exactly one message of each kind for a call that changes both position and size; a layout
    // procedure would otherwise do its work twice.
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(LOWORD(sizes[0].lParam), 40);
    EXPECT_EQ(HIWORD(sizes[0].lParam), 25);
    auto moves = winRecorder.Of(child, WM_MOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 15);  // children: parent client coordinates
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), 16);
    // The same geometry again sends nothing.
    winRecorder.heard.clear();
    ASSERT_TRUE(SetWindowPos(child, 15, 16, 40, 25, 0));
    EXPECT_EQ(winRecorder.Count(child, WM_SIZE), 0u);
    EXPECT_EQ(winRecorder.Count(child, WM_MOVE), 0u);
    // With SWP_NOMOVE the position 0, 0 is ignored and the child stays at 15, 16, which the screen
    // coordinates further down rely on.
    ASSERT_TRUE(SetWindowPos(child, 0, 0, 70, 30, SWP_NOMOVE));
    EXPECT_EQ(winRecorder.Count(child, WM_SIZE), 1u);
    EXPECT_EQ(winRecorder.Count(child, WM_MOVE), 0u);
    VzRect r;
    ASSERT_TRUE(GetClientRect(child, &r));
    EXPECT_EQ(r.Width(), 70);
    EXPECT_EQ(r.Height(), 30);
    // Top-level windows: WM_MOVE gives the client area's screen position.
    winRecorder.heard.clear();
    // The size stays 100 by 80, so this is a pure move of the parent. The child is not touched,
    // yet its screen position must follow.
    ASSERT_TRUE(MoveWindow(w, 50, 60, 100, 80, true));
    // The client area's own corner, converted to the screen, gives the expected values. Comparing
    // with 50, 60 directly would be wrong for a window whose frame takes up room.
    VzPoint origin{0, 0};
    ASSERT_TRUE(ClientToScreen(w, &origin));
    moves = winRecorder.Of(w, WM_MOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), origin.x);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), origin.y);
    VzRect windowRect;
    ASSERT_TRUE(GetWindowRect(child, &windowRect));
    // The child's place in its parent, 15, 16, plus the parent's client corner on the screen gives
    // its window rectangle.
    EXPECT_EQ(windowRect.left, origin.x + 15);
    EXPECT_EQ(windowRect.top, origin.y + 16);
    // The way back: the child has no frame, so its window corner is also its client corner and
    // must convert to 0, 0.
    VzPoint back{windowRect.left, windowRect.top};
    ASSERT_TRUE(ScreenToClient(child, &back));
    EXPECT_EQ(back.x, 0);
    EXPECT_EQ(back.y, 0);
}

TEST_F(WindowLifeTest, ShowEnableTextAndUserData) {
    HWND w = Make(WS_POPUP, 10, 10, 100, 80);
    EXPECT_FALSE(IsWindowVisible(w));
    // ShowWindow returns whether the window was visible before the call, not whether it succeeded:
    // false for this first show, true for the hide that follows.
    EXPECT_FALSE(ShowWindow(w, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_TRUE(ShowWindow(w, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_TRUE(IsWindowEnabled(w));
    // EnableWindow returns whether the window was disabled before the call, so disabling an
    // enabled window gives false and enabling it again gives true.
    EXPECT_FALSE(EnableWindow(w, false));
    EXPECT_FALSE(IsWindowEnabled(w));
    EXPECT_TRUE(EnableWindow(w, true));
    EXPECT_TRUE(SetWindowText(w, u"Fenêtre d'essai"));
    EXPECT_EQ(GetWindowText(w), u"Fenêtre d'essai");
    int data = 0;
    // The setter returns the pointer stored before, null on a new window. The data is an opaque
    // address here and is compared, not read.
    EXPECT_EQ(SetWindowUserData(w, &data), nullptr);
    EXPECT_EQ(GetWindowUserData(w), &data);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
    // An index that is not known gives 0, the reason the two screen sizes above are checked to be
    // greater than 0.
    EXPECT_EQ(GetSystemMetrics(9999), 0);
}

TEST_F(WindowLifeTest, StaleAndForeignHandlesAreRefused) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 10, 10, 100, 80);
    ASSERT_TRUE(DestroyWindow(w));
    int foreign = 0;
    // Three kinds of bad handle: one that was a window until just now, the address of something
    // that never was one, and null. Each function must answer with its own failure value for all
    // three.
    for (HWND bad : {w, static_cast<HWND>(&foreign), static_cast<HWND>(nullptr)}) {
        VzRect r{1, 2, 3, 4};
        VzPoint p{5, 6};
        EXPECT_FALSE(IsWindow(bad));
        EXPECT_FALSE(GetClientRect(bad, &r));
        EXPECT_FALSE(GetWindowRect(bad, &r));
        EXPECT_FALSE(ClientToScreen(bad, &p));
        EXPECT_FALSE(MoveWindow(bad, 0, 0, 10, 10, true));
        EXPECT_FALSE(SetWindowPos(bad, 0, 0, 10, 10, 0));
        EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
        EXPECT_FALSE(IsWindowVisible(bad));
        EXPECT_FALSE(SetWindowText(bad, u"x"));
        EXPECT_EQ(GetWindowText(bad), u"");
        // Here 0 means that no procedure was called. A caller can't tell it from a real answer of
        // 0, so IsWindow has to be asked where the difference matters.
        EXPECT_EQ(SendMessage(bad, WM_GETTEXTLENGTH, 0, 0), 0);
        EXPECT_FALSE(PostMessage(bad, WM_USER, 0, 0));
        EXPECT_EQ(SetTimer(bad, 1, 10), 0u);
        EXPECT_FALSE(KillTimer(bad, 1));
        EXPECT_EQ(GetDC(bad), nullptr);
        EXPECT_EQ(BeginPaint(bad, &r), nullptr);
        EXPECT_FALSE(InvalidateRect(bad, nullptr, true));
        EXPECT_EQ(GetParent(bad), nullptr);
        EXPECT_EQ(SetCapture(bad), nullptr);
        EXPECT_FALSE(DestroyWindow(bad));
        EXPECT_EQ(GetDlgItem(bad, 1), nullptr);
        EXPECT_FALSE(EndDialog(bad, 1));
        VzBitmap picture;
        EXPECT_FALSE(GrabWindow(bad, picture));
        // There is no result to check; the call must simply return when the handle names no
        // window.
        PumpWindowMessages(bad);
    }
}

TEST_F(WindowLifeTest, TimersFireUntilKilled) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 10, 10, 50, 50);
    EXPECT_EQ(SetTimer(w, 7, 5), 7u);
    // SetTimer returns the timer's id, and 0 is its failure value, so 0 can't serve as an id.
    EXPECT_EQ(SetTimer(w, 0, 5), 0u);
    ASSERT_TRUE(WaitUntil([&] { return winRecorder.Count(w, WM_TIMER) >= 3; }));
    for (const WinMessage& m : winRecorder.Of(w, WM_TIMER))
        EXPECT_EQ(m.wParam, 7u);
    EXPECT_TRUE(KillTimer(w, 7));
    EXPECT_FALSE(KillTimer(w, 7));
    // The count is taken after KillTimer. At 5 ms a timer still running would fire about twelve
    // times in the 60 ms that follow, so a missed kill shows clearly.
    const size_t fired = winRecorder.Count(w, WM_TIMER);
    RunEventsFor(60);
    EXPECT_EQ(winRecorder.Count(w, WM_TIMER), fired);
}

// The timer is not killed first: destroying the window has to end it. With a 1 ms interval, 30 ms
// of events give a leftover timer plenty of chances to fire.
TEST_F(WindowLifeTest, TimersEndWithTheirWindow) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 10, 10, 50, 50);
    SetTimer(w, 1, 1);
    DestroyWindow(w);
    winRecorder.heard.clear();
    RunEventsFor(30);
    EXPECT_EQ(winRecorder.Count(w, WM_TIMER), 0u);
}

TEST_F(WindowLifeTest, PostedMessagesArriveInTheOrderOfPostingAndNotForDestroyedWindows) {
    HWND a = Make(WS_POPUP, 10, 10, 50, 50);
    HWND b = Make(WS_POPUP, 10, 10, 50, 50);
    HWND gone = Make(WS_POPUP, 10, 10, 50, 50);
    // Odd numbers go to a and even ones to b, so the messages alternate between two windows: one
    // queue per window would deliver 0, 2, 4 and 1, 3, 5 in separate runs. The negative lParam
    // checks that the sign survives the queue.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(PostMessage(i % 2 ? a : b, WM_USER + i, i, -i));
    ASSERT_TRUE(PostMessage(gone, WM_USER + 99, 0, 0));
    DestroyWindow(gone);
    winRecorder.heard.clear();
    EXPECT_EQ(winRecorder.Count(a, WM_USER + 1), 0u);  // nothing arrives before the event loop runs
    ASSERT_TRUE(WaitUntil([&] { return winRecorder.Count(b, WM_USER + 4) == 1; }));
    // The wait ends on message 4, but 5 was posted after it. This further run lets 5 arrive, and
    // also gives the message for the destroyed window time to turn up wrongly.
    RunEventsFor(10);
    std::vector<int> order;
    // The range reaches up to WM_USER + 99, so a message delivered for the destroyed window would
    // appear in the order as 99 and fail the comparison.
    for (const WinMessage& m : winRecorder.heard)
        if (m.message >= WM_USER && m.message < WM_USER + 100)
            order.push_back(static_cast<int>(m.message - WM_USER));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    for (const WinMessage& m : winRecorder.Of(a, WM_USER + 3)) {
        EXPECT_EQ(m.wParam, 3u);
        EXPECT_EQ(m.lParam, -3);
    }
}

TEST_F(WindowLifeTest, PumpingOneWindowDeliversItsMessagesAndPaintingOnly) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, 10, 10, 60, 60);
    HWND aChild = Make(WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, a, 1);
    HWND b = Make(WS_POPUP | WS_VISIBLE, 100, 10, 60, 60);
    // Newly shown windows paint once by themselves. Those paints must be over before the recorder
    // is cleared, or they would be counted with the ones asked for below.
    RunEventsFor(20);  // first paints
    winRecorder.heard.clear();
    // The message for b is posted first, so pumping a has to pass over an older entry in the queue
    // and leave it there.
    ASSERT_TRUE(PostMessage(b, WM_USER + 1, 0, 0));
    ASSERT_TRUE(PostMessage(aChild, WM_USER + 2, 0, 0));
    ASSERT_TRUE(PostMessage(a, WM_USER + 3, 0, 0));
    ASSERT_TRUE(InvalidateRect(a, nullptr, true));
    ASSERT_TRUE(InvalidateRect(b, nullptr, true));
    PumpWindowMessages(a);
    EXPECT_EQ(winRecorder.Sequence(aChild, {WM_USER + 2}).size(), 1u);
    // The posted message comes before the paint, so a procedure has handled its pending work by
    // the time it draws.
    EXPECT_EQ(winRecorder.Sequence(a, {WM_USER + 3, WM_PAINT}),
              (std::vector<uint32_t>{WM_USER + 3, WM_PAINT}));
    EXPECT_EQ(winRecorder.Count(b, WM_USER + 1), 0u);
    EXPECT_EQ(winRecorder.Count(b, WM_PAINT), 0u);
    // What was left waits for the event loop.
    ASSERT_TRUE(WaitUntil([&] { return winRecorder.Count(b, WM_USER + 1) == 1 && winRecorder.Count(b, WM_PAINT) == 1; }));
    // Still one: the message delivered by the pump was taken out of the queue, and the event loop
    // does not deliver it a second time.
    EXPECT_EQ(winRecorder.Count(a, WM_USER + 3), 1u);
}

// Peeking at posted messages: what the predicate takes, for the window or its children, without taking
// anything out of the queue or delivering it.
bool IsLeftArrowDown(uint32_t message, uintptr_t wParam, intptr_t) {
    // For WM_KEYDOWN wParam holds the key code. The test on the message comes first because in
    // other messages the same number means something else.
    return message == WM_KEYDOWN && wParam == VK_LEFT;
}

TEST_F(WindowLifeTest, PendingInputIsSeenWithoutBeingTakenOrDelivered) {
    HWND a = Make(WS_POPUP, 10, 10, 60, 60);
    HWND aChild = Make(WS_CHILD, 5, 5, 20, 20, a, 1);
    HWND b = Make(WS_POPUP, 100, 10, 60, 60);
    // Lets events left from creating the windows pass, so that the keys posted below are the input
    // being asked about.
    RunEventsFor(10);
    EXPECT_FALSE(HasPendingInput(a, IsLeftArrowDown));
    ASSERT_TRUE(PostMessage(b, WM_KEYDOWN, VK_LEFT, 0));
    ASSERT_TRUE(PostMessage(a, WM_KEYDOWN, VK_RIGHT, 0));
    EXPECT_FALSE(HasPendingInput(a, IsLeftArrowDown)) << "another window's key, and a key the predicate refuses";
    EXPECT_TRUE(HasPendingInput(b, IsLeftArrowDown));
    ASSERT_TRUE(PostMessage(aChild, WM_KEYDOWN, VK_LEFT, 0));
    EXPECT_TRUE(HasPendingInput(a, IsLeftArrowDown)) << "a child's key counts for its parent";
    // The child's left arrow is still waiting at this point, so the false answer comes from the
    // null predicate and not from an empty queue.
    EXPECT_FALSE(HasPendingInput(a, nullptr));
    EXPECT_FALSE(HasPendingInput(reinterpret_cast<HWND>(uintptr_t{0x1234}), IsLeftArrowDown));
    winRecorder.heard.clear();
    EXPECT_TRUE(HasPendingInput(a, IsLeftArrowDown)) << "peeking twice still finds it";
    EXPECT_EQ(winRecorder.Count(aChild, WM_KEYDOWN), 0u) << "nothing delivered by peeking";
    ASSERT_TRUE(WaitUntil([&] { return winRecorder.Count(aChild, WM_KEYDOWN) == 1; }));
    EXPECT_FALSE(HasPendingInput(a, IsLeftArrowDown)) << "delivered: no longer waiting";
    // The key for b was posted before the child's, and delivery follows the order of posting, so
    // waiting for the child's key has also brought this one.
    EXPECT_FALSE(HasPendingInput(b, IsLeftArrowDown));
}

TEST_F(WindowLifeTest, HostParentDestroyedUnderOpenEngineWindowsLeavesNothingToFollow) {
    HWND host = TestMakeHostWidget(300, 200);
    ASSERT_NE(host, nullptr);
    // A host window can serve as a parent but is not an engine window: IsHostWindow and IsWindow
    // give opposite answers for it.
    EXPECT_TRUE(IsHostWindow(host));
    EXPECT_FALSE(IsWindow(host));
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, host, 5);
    HWND owned = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 100, 100, host);
    HWND grandchild = Make(WS_CHILD | WS_VISIBLE, 1, 1, 10, 10, child, 6);
    ASSERT_TRUE(child && owned && grandchild);
    EXPECT_EQ(GetParent(child), host);
    // The timer and the capture are left in place on purpose: the end of the host has to release
    // both, with nobody calling KillTimer or giving up the capture.
    SetTimer(child, 1, 1);
    SetCapture(child);
    VzRect hostRect;
    EXPECT_TRUE(GetWindowRect(host, &hostRect));
    winRecorder.heard.clear();
    // The host goes away without any DestroyWindow call for the engine windows in it. The direct
    // child, the owned popup and the grandchild must each still hear WM_DESTROY, and exactly once.
    ASSERT_TRUE(TestDestroyHostWidget(host));
    EXPECT_FALSE(IsHostWindow(host));
    for (HWND w : {child, owned, grandchild}) {
        EXPECT_EQ(winRecorder.Count(w, WM_DESTROY), 1u);
        EXPECT_FALSE(IsWindow(w));
        VzRect r;
        EXPECT_FALSE(GetClientRect(w, &r));
        EXPECT_EQ(GetWindowText(w), u"");
        EXPECT_FALSE(SetWindowText(w, u"x"));
        EXPECT_FALSE(ShowWindow(w, SW_SHOW));
        // The windows are already destroyed, so code that cleans up after its host has closed gets
        // a plain failure here and no second WM_DESTROY.
        EXPECT_FALSE(DestroyWindow(w));
        EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 0);
    }
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(GetWindowRect(host, &hostRect));
    EXPECT_EQ(Make(WS_CHILD, 0, 0, 10, 10, host), nullptr);  // the gone host is refused as a parent
    RunEventsFor(20);
    EXPECT_EQ(winRecorder.Count(child, WM_TIMER), 0u);
    EXPECT_FALSE(TestDestroyHostWidget(host));
}

TEST_F(WindowLifeTest, LibrariesLoadByNameAndWrongHandlesAreRefused) {
    // The C maths library is used because it is present on a Linux system with glibc and exports a
    // function with a well-known name.
    void* lib = LoadLibraryByName(u"libm.so.6");
    ASSERT_NE(lib, nullptr);
    EXPECT_NE(GetProcAddress(lib, "cos"), nullptr);
    EXPECT_EQ(GetProcAddress(lib, "no_such_function_here"), nullptr);
    EXPECT_TRUE(FreeLibrary(lib));
    // The address of a local variable stands for a handle that LoadLibraryByName never returned;
    // both functions must refuse it and not pass it on to the system's loader.
    int notALibrary = 0;
    EXPECT_EQ(GetProcAddress(&notALibrary, "cos"), nullptr);
    EXPECT_FALSE(FreeLibrary(&notALibrary));
    EXPECT_EQ(LoadLibraryByName(u"libno-such-library-at-all.so"), nullptr);
    EXPECT_EQ(LoadLibraryByName(u""), nullptr);
}

}  // namespace

namespace {

TEST_F(WindowLifeTest, BuiltInControlsInsideAWindowNotifyItsProcedure) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 10, 10, 300, 200);
    HWND button = Make(WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 10, 10, 80, 24, w, 201, u"BUTTON");
    // The class name is in small letters here and in capitals for the button above: built-in class
    // names are matched without regard to case.
    HWND check = Make(WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 40, 80, 20, w, 202, u"button");
    HWND edit = Make(WS_CHILD | WS_VISIBLE, 10, 70, 120, 22, w, 203, u"EDIT");
    HWND label = Make(WS_CHILD | SS_CENTER, 10, 100, 120, 16, w, 204, u"STATIC");
    HWND combo = Make(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 150, 10, 120, 100, w, 205, u"COMBOBOX");
    ASSERT_TRUE(button && check && edit && label && combo);
    // Built-in controls follow the same rule as other WS_CHILD windows: without a parent they are
    // refused.
    EXPECT_EQ(Make(WS_CHILD, 0, 0, 10, 10, nullptr, 1, u"BUTTON"), nullptr);
    EXPECT_EQ(GetDlgItem(w, 203), edit);
    EXPECT_FALSE(IsWindowVisible(label));  // made without WS_VISIBLE
    EXPECT_EQ(GetWindowText(button), u"test window");
    // A control reports to its parent with WM_COMMAND: the low word of wParam is the control's id,
    // the high word the notification code. The lambda gathers the codes of one id in order of
    // arrival, so a repeated notification shows as an extra entry.
    auto notifications = [&](int id) {
        std::vector<int> codes;
        for (const WinMessage& m : winRecorder.Of(w, WM_COMMAND))
            if (LOWORD(m.wParam) == id)
                codes.push_back(HIWORD(m.wParam));
        return codes;
    };
    SendMessage(button, BM_CLICK, 0, 0);
    EXPECT_EQ(notifications(201), (std::vector<int>{BN_CLICKED}));
    EXPECT_EQ(winRecorder.Of(w, WM_COMMAND).back().lParam, reinterpret_cast<intptr_t>(button));
    // BS_AUTOCHECKBOX changes its own state when clicked, so the mark is set although the parent's
    // procedure does nothing about it.
    SendMessage(check, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    SetWindowText(edit, u"42");
    // Setting the text from code notifies just as typing does, once per change. A procedure that
    // sets an edit's text while handling EN_CHANGE has to guard against calling itself again.
    EXPECT_EQ(notifications(203), (std::vector<int>{EN_CHANGE}));
    EXPECT_EQ(GetDlgItemInt(w, 203), 42);
    // CB_ADDSTRING answers with the index of the new entry, so 0 is success for the first string
    // and not a failure value.
    EXPECT_EQ(SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(u"x")), 0);
    VzFontSpec bold;
    bold.weight = FW_BOLD;
    bold.height = -14;
    // lParam carries a pointer to a VzFontSpec, not a font handle, and null is accepted as well.
    // Neither call has a result to check; both must simply be taken by the control.
    SendMessage(label, WM_SETFONT, 1, reinterpret_cast<intptr_t>(&bold));
    SendMessage(label, WM_SETFONT, 1, 0);
    // Controls have no back buffer of their own to paint through WM_PAINT.
    EXPECT_EQ(GetDC(edit), nullptr);
    EXPECT_EQ(WindowBackBuffer(button), nullptr);
    EXPECT_TRUE(DestroyWindow(check));
    // Once destroyed, a control can no longer be found by its id, so code that looks it up later
    // gets null and not a stale handle.
    EXPECT_EQ(GetDlgItem(w, 202), nullptr);
}

}  // namespace
