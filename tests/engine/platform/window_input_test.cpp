// Mouse, keyboard, capture and painting of engine windows.

#include <gtest/gtest.h>

#include <vector>

#include "foundation/utf_convert.h"
#include "platform/dc.h"
#include "platform/window.h"
#include "window_test_support.h"
#include "support/scratch_path.h"

namespace {

using WindowInputTest = WindowTest;

// Mouse input sent in client coordinates must arrive with the same point and with flags that
// describe the state after the event. The hit test that comes before it uses screen coordinates
// instead: with the window at (30, 40), client point (12, 34) is (42, 74) on the screen.
TEST_F(WindowInputTest, MouseMessagesCarryClientCoordinatesAndKeyFlags) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 30, 40, 120, 100);
    // Lets the messages of creating and showing the window arrive first, so that the clearing
    // below removes them from the record.
    RunEventsFor(10);
    winRecorder.heard.clear();
    ASSERT_TRUE(TestMouse(w, WM_LBUTTONDOWN, 12, 34, MK_SHIFT));
    ASSERT_TRUE(TestMouse(w, WM_LBUTTONUP, 13, 35));
    ASSERT_TRUE(TestMouse(w, WM_MOUSEMOVE, 50, 60, MK_CONTROL));
    auto downs = winRecorder.Of(w, WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 12);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 34);
    // Only MK_SHIFT was passed in. The pressed button adds its own MK_LBUTTON to the flags.
    EXPECT_EQ(downs[0].wParam, MK_LBUTTON | MK_SHIFT);
    auto ups = winRecorder.Of(w, WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    // By the time of the release the button no longer counts as held, so no flag is left.
    EXPECT_EQ(ups[0].wParam, 0u);
    auto moves = winRecorder.Of(w, WM_MOUSEMOVE);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(GET_X_LPARAM(moves.back().lParam), 50);
    EXPECT_EQ(moves.back().wParam, MK_CONTROL);
    // Each mouse message was preceded by the hit test, in screen coordinates.
    auto hits = winRecorder.Of(w, WM_NCHITTEST);
    ASSERT_FALSE(hits.empty());
    // The first recorded hit test belongs to the button press, so its point is the one converted
    // here.
    VzPoint screen{12, 34};
    ClientToScreen(w, &screen);
    EXPECT_EQ(GET_X_LPARAM(hits[0].lParam), screen.x);
    EXPECT_EQ(GET_Y_LPARAM(hits[0].lParam), screen.y);
}

TEST_F(WindowInputTest, DoubleClicksNeedTheClassStyle) {
    HWND plain = Make(WS_POPUP | WS_VISIBLE, 30, 40, 120, 100);
    HWND doubles = Make(WS_POPUP | WS_VISIBLE, 200, 40, 120, 100, nullptr, 0, kRecordingDblClass);
    RunEventsFor(10);
    winRecorder.heard.clear();
    // Both windows get the same press, release, double click and release. A class without the
    // double-click style hears the second press as another WM_LBUTTONDOWN, giving 2 and 0; the
    // other class hears 1 and 1.
    for (HWND w : {plain, doubles}) {
        TestMouse(w, WM_LBUTTONDOWN, 5, 5);
        TestMouse(w, WM_LBUTTONUP, 5, 5);
        TestMouse(w, WM_LBUTTONDBLCLK, 5, 5);
        TestMouse(w, WM_LBUTTONUP, 5, 5);
    }
    EXPECT_EQ(winRecorder.Count(plain, WM_LBUTTONDOWN), 2u);
    EXPECT_EQ(winRecorder.Count(plain, WM_LBUTTONDBLCLK), 0u);
    EXPECT_EQ(winRecorder.Count(doubles, WM_LBUTTONDOWN), 1u);
    EXPECT_EQ(winRecorder.Count(doubles, WM_LBUTTONDBLCLK), 1u);
}

TEST_F(WindowInputTest, WheelGivesTheDeltaInTheHighWordAndScreenCoordinates) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 30, 40, 120, 100);
    RunEventsFor(10);
    ASSERT_TRUE(TestWheel(w, 20, 25, -WHEEL_DELTA));
    auto wheels = winRecorder.Of(w, WM_MOUSEWHEEL);
    ASSERT_EQ(wheels.size(), 1u);
    // The high word is unsigned, so a turn of -120 would read as 65416 without the cast to a
    // signed 16-bit value.
    EXPECT_EQ(static_cast<int16_t>(HIWORD(wheels[0].wParam)), -WHEEL_DELTA);
    VzPoint screen{20, 25};
    // Unlike button and move messages, the wheel message carries screen coordinates, so the client
    // point is converted before comparing.
    ClientToScreen(w, &screen);
    EXPECT_EQ(GET_X_LPARAM(wheels[0].lParam), screen.x);
    EXPECT_EQ(GET_Y_LPARAM(wheels[0].lParam), screen.y);
}

TEST_F(WindowInputTest, RightButtonUpGivesTheContextMenuMessageInScreenCoordinates) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 30, 40, 120, 100);
    RunEventsFor(10);
    TestMouse(w, WM_RBUTTONDOWN, 7, 8);
    TestMouse(w, WM_RBUTTONUP, 7, 8);
    // WM_CONTEXTMENU has to come after the button release, and only once for the click. Only the
    // three listed messages are compared, so others in between do not matter.
    EXPECT_EQ(winRecorder.Sequence(w, {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU}),
              (std::vector<uint32_t>{WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU}));
    auto menus = winRecorder.Of(w, WM_CONTEXTMENU);
    ASSERT_EQ(menus.size(), 1u);
    VzPoint screen{7, 8};
    ClientToScreen(w, &screen);
    // The context menu message names the window in wParam and gives the place in screen
    // coordinates, although the click was sent in client coordinates.
    EXPECT_EQ(menus[0].wParam, reinterpret_cast<uintptr_t>(w));
    EXPECT_EQ(GET_X_LPARAM(menus[0].lParam), screen.x);
    EXPECT_EQ(GET_Y_LPARAM(menus[0].lParam), screen.y);
}

TEST_F(WindowInputTest, AWindowAnsweringNowhereToTheHitTestHearsNoMouse) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 30, 40, 120, 100);
    // Answers the hit test for this window alone and leaves other messages to their usual
    // handling. Returning true makes *result the answer.
    winRecorder.hook = [&](HWND window, uint32_t message, uintptr_t, intptr_t, intptr_t* result) {
        if (window != w || message != WM_NCHITTEST)
            return false;
        *result = HTNOWHERE;
        return true;
    };
    RunEventsFor(10);
    winRecorder.heard.clear();
    TestMouse(w, WM_LBUTTONDOWN, 10, 10);
    TestMouse(w, WM_LBUTTONUP, 10, 10);
    TestMouse(w, WM_MOUSEMOVE, 11, 11);
    // Shows that the mouse did reach the window as far as the hit test, so the zero counts below
    // are due to the HTNOWHERE answer and not to lost input.
    EXPECT_GT(winRecorder.Count(w, WM_NCHITTEST), 0u);
    EXPECT_EQ(winRecorder.Count(w, WM_LBUTTONDOWN), 0u);
    EXPECT_EQ(winRecorder.Count(w, WM_LBUTTONUP), 0u);
    EXPECT_EQ(winRecorder.Count(w, WM_MOUSEMOVE), 0u);
}

TEST_F(WindowInputTest, CaptureRoutesTheMouseToItsWindowAndTellsTheLoser) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, 10, 10, 100, 100);
    HWND b = Make(WS_POPUP | WS_VISIBLE, 200, 10, 100, 100);
    RunEventsFor(10);
    // SetCapture returns the previous holder, which is null while nobody has the capture.
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(GetCapture(), a);
    winRecorder.heard.clear();
    // The move is aimed at b but goes to a, converted to a's client area. Point (5, 6) of b is
    // (205, 16) on the screen, which is (195, 6) in a, beyond its width of 100.
    TestMouse(b, WM_MOUSEMOVE, 5, 6);
    EXPECT_EQ(winRecorder.Count(b, WM_MOUSEMOVE), 0u);
    auto moves = winRecorder.Of(a, WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    VzPoint point{5, 6};
    ClientToScreen(b, &point);
    ScreenToClient(a, &point);
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), point.x);  // outside a: beyond its right edge
    EXPECT_GT(GET_X_LPARAM(moves[0].lParam), 100);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), point.y);
    // Another window takes the capture: the first one hears who took it.
    EXPECT_EQ(SetCapture(b), a);
    auto changes = winRecorder.Of(a, WM_CAPTURECHANGED);
    ASSERT_EQ(changes.size(), 1u);
    // The loser learns the new holder from lParam. After ReleaseCapture there is no new holder, so
    // b is told 0 further down.
    EXPECT_EQ(changes[0].lParam, reinterpret_cast<intptr_t>(b));
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    changes = winRecorder.Of(b, WM_CAPTURECHANGED);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].lParam, 0);
    winRecorder.heard.clear();
    // With the capture released, the same move goes to the window under it again.
    TestMouse(b, WM_MOUSEMOVE, 5, 6);
    EXPECT_EQ(winRecorder.Count(a, WM_MOUSEMOVE), 0u);
    EXPECT_EQ(winRecorder.Count(b, WM_MOUSEMOVE), 1u);
}

TEST_F(WindowInputTest, KeysGiveKeyDownCharAndKeyUpWithTheKeyStateHeldMeanwhile) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 30, 40, 120, 100);
    RunEventsFor(10);
    SetFocus(w);
    EXPECT_EQ(GetFocus(), w);
    int16_t stateDuringKeyDown = 0;
    // The key state has to be read while the key message is being handled: TestKey also releases
    // the key before it returns, so afterwards the key is up again.
    winRecorder.hook = [&](HWND, uint32_t message, uintptr_t wParam, intptr_t, intptr_t*) {
        if (message == WM_KEYDOWN && wParam == 'Q')
            stateDuringKeyDown = GetKeyState('Q');
        return false;
    };
    winRecorder.heard.clear();
    ASSERT_TRUE(TestKey(w, 'Q'));
    EXPECT_EQ(winRecorder.Sequence(w, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
              (std::vector<uint32_t>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    // The virtual key is the capital letter's code, but without Shift the character typed is the
    // small letter.
    EXPECT_EQ(winRecorder.Of(w, WM_CHAR).front().wParam, static_cast<uintptr_t>(u'q'));
    // A held key sets the top bit of the 16-bit state, which makes it negative. After the release
    // both state functions must give a value that is not negative.
    EXPECT_LT(stateDuringKeyDown, 0);
    EXPECT_GE(GetKeyState('Q'), 0);
    EXPECT_GE(GetAsyncKeyState('Q'), 0);
}

// The virtual key of every kind of key reaches the window as its Windows code.
TEST_F(WindowInputTest, VirtualKeysOfTheToolkitKeys) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 30, 40, 120, 100);
    RunEventsFor(10);
    SetFocus(w);
    // The list samples each group of keys rather than naming them all: VK_F1 + 11 is F12, and
    // VK_F1 + 23 is F24.
    const std::vector<int> keys = {
        'A', 'Z', '0', '9', VK_F1, VK_F1 + 11, VK_F1 + 23, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_HOME, VK_END,
        VK_PRIOR, VK_NEXT, VK_INSERT, VK_DELETE, VK_ESCAPE, VK_RETURN, VK_TAB, VK_BACK, VK_SPACE, VK_SHIFT,
        VK_CONTROL, VK_MENU, VK_NUMPAD0, VK_NUMPAD0 + 7, VK_MULTIPLY, VK_ADD, VK_SUBTRACT, VK_DECIMAL, VK_DIVIDE,
        VK_OEM_1, VK_OEM_PLUS, VK_OEM_COMMA, VK_OEM_MINUS, VK_OEM_PERIOD, VK_OEM_2, VK_OEM_3, VK_OEM_4, VK_OEM_5,
        VK_OEM_6, VK_OEM_7, VK_PAUSE, VK_CAPITAL, VK_NUMLOCK, VK_SCROLL, VK_SNAPSHOT, VK_APPS};
    for (int vk : keys) {
        // Cleared for each key, so that exactly one press and one release can be expected of it.
        winRecorder.heard.clear();
        ASSERT_TRUE(TestKey(w, vk)) << vk;
        // Alt is a system key, as in Windows.
        auto downs = winRecorder.Of(w, vk == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN);
        ASSERT_EQ(downs.size(), 1u) << "virtual key " << vk;
        EXPECT_EQ(downs[0].wParam, static_cast<uintptr_t>(vk));
        auto ups = winRecorder.Of(w, vk == VK_MENU ? WM_SYSKEYUP : WM_KEYUP);
        ASSERT_EQ(ups.size(), 1u) << "virtual key " << vk;
        EXPECT_EQ(ups[0].wParam, static_cast<uintptr_t>(vk));
    }
    // Enter, Escape, Backspace and Tab type their control characters.
    for (auto [vk, ch] : std::vector<std::pair<int, char16_t>>{{VK_RETURN, u'\r'}, {VK_ESCAPE, 0x1B}, {VK_BACK, u'\b'}, {VK_TAB, u'\t'}}) {
        winRecorder.heard.clear();
        TestKey(w, vk);
        auto chars = winRecorder.Of(w, WM_CHAR);
        ASSERT_EQ(chars.size(), 1u) << vk;
        EXPECT_EQ(chars[0].wParam, static_cast<uintptr_t>(ch));
    }
}

TEST_F(WindowInputTest, PaintingDrawsIntoTheBackBufferWithTheClassBackgroundErased) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 30, 40, 60, 50);
    VzRect painted{};
    // Paints only on WM_PAINT of this window and notes the area to be painted. BeginPaint supplies
    // both the surface and that area, and EndPaint closes the pair.
    winRecorder.hook = [&](HWND window, uint32_t message, uintptr_t, intptr_t, intptr_t* result) {
        if (window != w || message != WM_PAINT)
            return false;
        VzDC* dc = BeginPaint(window, &painted);
        EXPECT_NE(dc, nullptr);
        if (dc)
            dc->FillSolidRect(VzRect{10, 10, 20, 20}, RGB(200, 0, 0));
        EndPaint(window);
        *result = 0;
        return true;
    };
    ASSERT_TRUE(WaitUntil([&] { return winRecorder.Count(w, WM_PAINT) > 0; }));
    // The first paint covers the full client area, which for this window is as large as the window
    // itself.
    EXPECT_EQ(painted.Width(), 60);
    EXPECT_EQ(painted.Height(), 50);
    const VzBitmap* buffer = WindowBackBuffer(w);
    ASSERT_NE(buffer, nullptr);
    // (15, 15) lies inside the square from 10 to 20 that the hook fills, and (40, 40) lies outside
    // it, where only the erased background can show.
    EXPECT_EQ(buffer->PixelColor(15, 15), RGB(200, 0, 0));
    EXPECT_EQ(buffer->PixelColor(40, 40), RGB(255, 255, 255));  // the class background
    VzBitmap picture;
    ASSERT_TRUE(GrabWindow(w, picture));
    EXPECT_EQ(picture.PixelColor(15, 15), RGB(200, 0, 0));
    EXPECT_EQ(BeginPaint(w, &painted), nullptr);  // outside WM_PAINT

    // A part invalidated is painted with a clip to it.
    winRecorder.heard.clear();
    VzRect part{0, 0, 8, 8};
    // The final false asks for no erasing. The rectangle recorded by the hook must now be this
    // part and not the full client area.
    ASSERT_TRUE(InvalidateRect(w, &part, false));
    // UpdateWindow paints before it returns, so the count can be checked without running events.
    ASSERT_TRUE(UpdateWindow(w));
    EXPECT_EQ(winRecorder.Count(w, WM_PAINT), 1u);
    EXPECT_EQ(painted.left, 0);
    EXPECT_EQ(painted.right, 8);
    EXPECT_EQ(painted.bottom, 8);
    // Nothing invalid: UpdateWindow paints nothing.
    ASSERT_TRUE(UpdateWindow(w));
    // The count is still 1 from the call before, so the second UpdateWindow sent no WM_PAINT.
    EXPECT_EQ(winRecorder.Count(w, WM_PAINT), 1u);
}

TEST_F(WindowInputTest, ASurfaceFromGetDcDrawsOutsidePaintAndIsShownAfterRelease) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 30, 40, 60, 50);
    RunEventsFor(10);
    // Drawing here happens outside WM_PAINT, where BeginPaint would give null.
    VzDC* dc = GetDC(w);
    ASSERT_NE(dc, nullptr);
    dc->FillSolidRect(VzRect{0, 0, 5, 5}, RGB(0, 0, 255));
    EXPECT_TRUE(ReleaseDC(w, dc));
    // A surface can be given back once; a second release is refused.
    EXPECT_FALSE(ReleaseDC(w, dc));
    RunEventsFor(10);
    VzBitmap picture;
    ASSERT_TRUE(GrabWindow(w, picture));
    EXPECT_EQ(picture.PixelColor(2, 2), RGB(0, 0, 255));
}

TEST_F(WindowInputTest, ResizingKeepsTheBackBufferAtTheClientSize) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 30, 40, 60, 50);
    ASSERT_TRUE(MoveWindow(w, 30, 40, 90, 70, true));
    // The buffer is fetched again after the move and has its new size at once, before events run.
    // A paint of the new size follows when they do.
    const VzBitmap* buffer = WindowBackBuffer(w);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->Width(), 90);
    EXPECT_EQ(buffer->Height(), 70);
    ASSERT_TRUE(WaitUntil([&] { return winRecorder.Count(w, WM_PAINT) > 0; }));
}

TEST_F(WindowInputTest, CursorsAndIconsOfEveryIdLoad) {
    const int system[] = {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZENWSE, IDC_SIZENESW,
                          IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO, IDC_HAND, IDC_APPSTARTING, IDC_HELP};
    const int engine[] = {101, 102, 103, 104, 105, 134};
    std::vector<HCURSOR> seen;
    for (int id : system)
        seen.push_back(LoadCursor(id));
    for (int id : engine)
        seen.push_back(LoadCursor(id));
    for (HCURSOR c : seen)
        EXPECT_NE(c, nullptr);
    // Compares each pair of the 14 system and 6 engine cursors, so no id may share its handle with
    // another.
    for (size_t i = 0; i < seen.size(); ++i)
        for (size_t j = i + 1; j < seen.size(); ++j)
            EXPECT_NE(seen[i], seen[j]);
    // The system cursors come first in seen, so index 14 holds the first engine cursor, 101.
    // Loading it again must give the same handle.
    EXPECT_EQ(LoadCursor(101), seen[std::size(system)]);  // loaded once
    EXPECT_EQ(LoadCursor(106), nullptr);
    EXPECT_EQ(LoadCursor(0), nullptr);

    HWND w = Make(WS_POPUP | WS_VISIBLE, 30, 40, 60, 50);
    TestMouse(w, WM_MOUSEMOVE, 5, 5);
    const HCURSOR before = SetCursor(LoadCursor(104));
    // SetCursor returns the cursor that was set before, so each call checks the one preceding it.
    EXPECT_EQ(SetCursor(LoadCursor(105)), LoadCursor(104));
    int notACursor = 0;
    EXPECT_EQ(SetCursor(reinterpret_cast<HCURSOR>(&notACursor)), LoadCursor(105));
    // The cursor found at the start is put back, so that the ones set here do not outlast this
    // test.
    SetCursor(before);
    // The value returned is the former class cursor, which shows that this window's class started
    // with the arrow.
    EXPECT_EQ(SetClassCursor(w, LoadCursor(IDC_CROSS)), LoadCursor(IDC_ARROW));

    const HICON small = LoadEngineIcon(101, 0);
    const HICON big = LoadEngineIcon(102, 0);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(LoadEngineIcon(103, 16), nullptr);
    // WM_SETICON answers the icon it replaces: 0 the first time, then the small icon when the
    // second one takes its place.
    EXPECT_EQ(SendMessage(w, WM_SETICON, ICON_SMALL, reinterpret_cast<intptr_t>(small)), 0);
    EXPECT_EQ(SendMessage(w, WM_SETICON, ICON_SMALL, reinterpret_cast<intptr_t>(big)), reinterpret_cast<intptr_t>(small));
    EXPECT_EQ(SendMessage(w, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<intptr_t>(big));
}

TEST_F(WindowInputTest, IconsLoadFromImageFilesAndNotFromOtherFiles) {
    const std::u16string png = ScratchPath("vz_icon_test.png").u16string();
    // The picture is wider than it is high and is not 16 pixels in either direction, so loading it
    // as an icon of size 16 does not depend on a matching image.
    VzBitmap picture(20, 10, 0xFF3366CCu);
    ASSERT_TRUE(picture.SavePng(png));
    const HICON icon = LoadIconFile(png, 16);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(IsIcon(icon));
    // An icon loaded from a file belongs to the caller and can be destroyed once. After that the
    // handle no longer counts as an icon, and a second destroy is refused.
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(IsIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(LoadEngineIcon(101, 16)));  // engine icons are kept
    EXPECT_EQ(LoadIconFile(ScratchPath("no_such_icon.png").u16string(), 16), nullptr);
    // The file exists and is readable, so the refusal is due to the size of 0.
    EXPECT_EQ(LoadIconFile(png, 0), nullptr);
    std::filesystem::remove(png);
    // A handle that is no icon is refused by WM_SETICON.
    HWND w = Make(WS_POPUP, 0, 0, 10, 10);
    int notAnIcon = 0;
    EXPECT_EQ(SendMessage(w, WM_SETICON, ICON_BIG, reinterpret_cast<intptr_t>(&notAnIcon)), 0);
    // The refused handle must not have been stored either, so there is still no big icon.
    EXPECT_EQ(SendMessage(w, WM_GETICON, ICON_BIG, 0), 0);
}

}  // namespace

namespace {

// A window destroyed by its own procedure while it handles a message of the toolkit's (a click, a paint,
// a timer, a key) goes at once, and nothing of it is used afterwards.
TEST_F(WindowInputTest, AWindowMayDestroyItselfWhileHandlingAnyMessage) {
    const uint32_t messages[] = {WM_LBUTTONDOWN, WM_PAINT, WM_TIMER, WM_KEYDOWN, WM_MOUSEMOVE, WM_SIZE};
    for (uint32_t victim : messages) {
        // The hook of the round before refers to that round's variables, so it has to go before
        // the next window starts sending messages.
        winRecorder = WinRecorder();
        HWND w = Make(WS_POPUP | WS_VISIBLE, 30, 40, 60, 50);
        // The child is there to show that it is destroyed together with its parent.
        HWND child = Make(WS_CHILD | WS_VISIBLE, 1, 1, 10, 10, w, 1);
        // Set only after both windows exist, so that the messages of creating them cannot destroy
        // the window too early.
        winRecorder.hook = [&](HWND window, uint32_t message, uintptr_t, intptr_t, intptr_t*) {
            if (window == w && message == victim)
                DestroyWindow(window);
            // Returning false lets the handling of the message go on although its window has just
            // been destroyed, which is the situation this test is about.
            return false;
        };
        // Gives the WM_TIMER round its message. The steps below supply the others, with the move
        // from 60 by 50 to 70 by 60 causing WM_SIZE.
        SetTimer(w, 1, 1);
        SetFocus(w);
        RunEventsFor(5);
        // The results of these calls are not checked, since the window may vanish at any step. In
        // the WM_MOUSEMOVE round it can be gone after the first one, and the remaining calls then
        // get the handle of a destroyed window.
        TestMouse(w, WM_MOUSEMOVE, 20, 20);
        TestMouse(w, WM_LBUTTONDOWN, 20, 20);
        TestMouse(w, WM_LBUTTONUP, 20, 20);
        TestKey(w, 'A');
        MoveWindow(w, 30, 40, 70, 60, true);
        InvalidateRect(w, nullptr, true);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(w); })) << "message " << victim;
        EXPECT_FALSE(IsWindow(child));
        // Runs events once more, so that anything still queued for the destroyed windows would
        // arrive within this round.
        RunEventsFor(5);
    }
}

}  // namespace
