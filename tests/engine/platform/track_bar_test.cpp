// The track bar of dialogs: its range and position through the TBM_ messages, quiet while the program sets
// them, and WM_HSCROLL with the new position and the bar's handle when the user moves it.

#include <gtest/gtest.h>

#include <vector>

#include "dialog_test_support.h"
#include "platform/dialog.h"
#include "platform/test_responder.h"

namespace {

TEST_F(DialogTest, TrackBarsTellTheDialogOfTheUsersMovesOnly) {
    static const VzDialogTemplate withBar{
        905, 120, 50, u"Track bar",
        {{VzControlKind::TrackBar, 101, 7, 7, 100, 16, u"", WS_TABSTOP},
         {VzControlKind::DefPushButton, IDOK, 35, 30, 50, 14, u"OK"}}};
    static VzDialogTemplateRegistrar registrar(&withBar);
    std::vector<std::pair<uintptr_t, HWND>> moves;
    dlgRecorder.hook = [&](HWND, uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t*) {
        if (message == WM_HSCROLL)
            moves.emplace_back(wParam, reinterpret_cast<HWND>(lParam));
        return false;
    };
    VzTestResponder::Expect(VzModalKind::Dialog, [&](VzModal& m) -> intptr_t {
        HWND d = m.window;
        SendDlgItemMessage(d, 101, TBM_SETRANGE, 1, MAKELPARAM(2, 15));
        SendDlgItemMessage(d, 101, TBM_SETPOS, 1, 4);
        EXPECT_EQ(SendDlgItemMessage(d, 101, TBM_GETPOS, 0, 0), 4);
        EXPECT_EQ(SendDlgItemMessage(d, 101, TBM_GETRANGEMIN, 0, 0), 2);
        EXPECT_EQ(SendDlgItemMessage(d, 101, TBM_GETRANGEMAX, 0, 0), 15);
        EXPECT_TRUE(moves.empty());  // the program's changes are quiet
        EXPECT_TRUE(TestSlide(d, 101, 9));
        EXPECT_FALSE(TestSlide(d, 101, 16));
        EXPECT_FALSE(TestSlide(d, 102, 3));  // no track bar there
        EXPECT_EQ(SendDlgItemMessage(d, 101, TBM_GETPOS, 0, 0), 9);
        EnableWindow(GetDlgItem(d, 101), false);
        EXPECT_FALSE(TestSlide(d, 101, 5));
        EXPECT_EQ(TestToolkitName(GetDlgItem(d, 101)), u"101");
        TestClick(d, IDOK);
        return 0;
    });
    EXPECT_EQ(DialogBoxParam(905, nullptr, RecordingDlgProc, 0), IDOK);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(LOWORD(moves[0].first), TB_THUMBPOSITION);
    EXPECT_EQ(HIWORD(moves[0].first), 9);
}

}  // namespace
