// Scroll bars of windows with WS_HSCROLL / WS_VSCROLL: where they sit, the messages a user's clicks and
// drags send, and that the window alone moves the thumb.

#include "window_test_support.h"

namespace {

using ScrollBarsTest = WindowTest;

TEST_F(ScrollBarsTest, BarsSitOutsideTheClientAreaOfTheStyle) {
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    const struct { uint32_t style; int width, height; bool horz, vert; } cases[] = {
        {0, 200, 100, false, false},
        {WS_HSCROLL, 200, 100 - bar, true, false},
        {WS_VSCROLL, 200 - bar, 100, false, true},
        {WS_HSCROLL | WS_VSCROLL, 200 - bar, 100 - bar, true, true},
    };
    for (const auto& c : cases) {
        HWND w = Make(WS_POPUP | WS_VISIBLE | c.style, 10, 10, 200, 100);
        ASSERT_NE(w, nullptr);
        VzRect client;
        ASSERT_TRUE(GetClientRect(w, &client));
        EXPECT_EQ(client.right, c.width) << c.style;
        EXPECT_EQ(client.bottom, c.height) << c.style;
        ASSERT_NE(WindowBackBuffer(w), nullptr);
        EXPECT_EQ(WindowBackBuffer(w)->Width(), c.width) << c.style;
        VzScrollInfo info;
        EXPECT_EQ(GetScrollInfo(w, SB_HORZ, &info), c.horz) << c.style;
        EXPECT_EQ(GetScrollInfo(w, SB_VERT, &info), c.vert) << c.style;
        // WM_SIZE reports the client size.
        const std::vector<WinMessage> sizes = winRecorder.Of(w, WM_SIZE);
        ASSERT_FALSE(sizes.empty());
        EXPECT_EQ(LOWORD(uintptr_t(sizes.back().lParam)), c.width) << c.style;
        EXPECT_EQ(HIWORD(uintptr_t(sizes.back().lParam)), c.height) << c.style;
        DestroyWindow(w);
    }
}

// A user's arrow and page clicks report their requests and leave the thumb where the window put it; a
// thumb drag reports the tracked positions, then the final one and the end.
TEST_F(ScrollBarsTest, ClicksAndDragsReportRequestsAndOnlyTheWindowMovesTheThumb) {
    const int bar = GetSystemMetrics(SM_CYHSCROLL);
    HWND w = Make(WS_POPUP | WS_VISIBLE | WS_HSCROLL, 10, 10, 300, 100);
    ASSERT_NE(w, nullptr);
    VzScrollInfo set;
    set.mask = SIF_RANGE | SIF_PAGE | SIF_POS;
    set.min = 0;
    set.max = 199;
    set.page = 100;
    set.pos = 50;
    ASSERT_EQ(SetScrollInfo(w, SB_HORZ, set, true), 50);
    const int y = 100 - bar / 2;
    auto requests = [&] {
        std::vector<std::pair<int, int>> out;
        for (const WinMessage& m : winRecorder.Of(w, WM_HSCROLL))
            out.emplace_back(LOWORD(m.wParam), int16_t(HIWORD(m.wParam)));
        winRecorder.heard.clear();
        return out;
    };
    auto pos = [&] {
        VzScrollInfo info;
        info.mask = SIF_POS;
        EXPECT_TRUE(GetScrollInfo(w, SB_HORZ, &info));
        return info.pos;
    };
    const struct { int x; int request; } clicks[] = {
        {300 - bar / 2, SB_LINEDOWN},
        {bar / 2, SB_LINEUP},
        {300 - bar - 2, SB_PAGEDOWN},
        {bar + 2, SB_PAGEUP},
    };
    for (const auto& c : clicks) {
        ASSERT_TRUE(TestMouse(w, WM_LBUTTONDOWN, c.x, y, MK_LBUTTON));
        ASSERT_TRUE(TestMouse(w, WM_LBUTTONUP, c.x, y));
        const auto heard = requests();
        ASSERT_FALSE(heard.empty()) << c.x;
        EXPECT_EQ(heard.front().first, c.request) << c.x;
        EXPECT_EQ(pos(), 50) << c.x;  // nobody set another position
    }
    // The thumb covers half the track, from a quarter of it.
    const int track = 300 - 2 * bar;
    const int grab = bar + track / 4 + track / 4;
    ASSERT_TRUE(TestMouse(w, WM_LBUTTONDOWN, grab, y, MK_LBUTTON));
    ASSERT_TRUE(TestMouse(w, WM_MOUSEMOVE, grab + 40, y, MK_LBUTTON));
    VzScrollInfo during;
    during.mask = SIF_TRACKPOS | SIF_POS;
    ASSERT_TRUE(GetScrollInfo(w, SB_HORZ, &during));
    EXPECT_GT(during.trackPos, 50);
    EXPECT_EQ(during.pos, 50);
    ASSERT_TRUE(TestMouse(w, WM_LBUTTONUP, grab + 40, y));
    const auto heard = requests();
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard.front().first, SB_THUMBTRACK);
    EXPECT_EQ(heard.front().second, during.trackPos);
    EXPECT_EQ(heard[heard.size() - 2], std::make_pair(SB_THUMBPOSITION, during.trackPos));
    EXPECT_EQ(heard.back().first, SB_ENDSCROLL);
    EXPECT_EQ(pos(), 50);  // the window did not take the new position
}

}  // namespace
