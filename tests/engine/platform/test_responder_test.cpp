// The test responder: scripted answers of every kind of modal window, and at once a failure and a cancel
// for a modal window nobody scripted, so that no test ever waits.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "dialog_test_support.h"
#include "platform/clipboard.h"
#include "platform/common_dialogs.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/test_responder.h"

namespace {

using ResponderTest = DialogTest;

// Sets just the id and the text; separator, disabled and submenu are filled in by the tests that
// need them. Separators and submenu headings get id 0 here, which is also what TrackPopupMenu
// returns when nothing was chosen.
VzMenuItem MenuItem(int id, std::u16string text) {
    VzMenuItem item;
    item.id = id;
    item.text = std::move(text);
    return item;
}

// A plain substring search: one failure containing the text is enough. Tests can thus check the
// telling part of a message without fixing its full wording.
bool Mentions(const std::vector<std::string>& failures, const std::string& what) {
    for (const std::string& f : failures)
        if (f.find(what) != std::string::npos)
            return true;
    return false;
}

TEST_F(ResponderTest, UnscriptedModalWindowsFailAndReturnAtOnce) {
    // Collects the responder's failures in a list, so that this test can count and read them
    // instead of failing because of them.
    RecordingResponder responder;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(DialogBoxIndirectParam(kEveryControlTemplate, nullptr, RecordingDlgProc, 0), IDCANCEL);
    EXPECT_EQ(VzMessageBox(nullptr, u"Save?", u"Vizenta", MB_YESNOCANCEL), IDCANCEL);
    // The unscripted answer depends on the buttons: Cancel where the box has it, as above, No for
    // a box with Yes and No, and OK for a box with OK alone.
    EXPECT_EQ(VzMessageBox(nullptr, u"Really?", u"Vizenta", MB_YESNO), IDNO);
    EXPECT_EQ(VzMessageBox(nullptr, u"Done.", u"Vizenta", MB_OK), IDOK);
    VzFileDialogRequest request;
    // The path, and the colour further down, start with recognisable values to show that a
    // cancelled dialog leaves the caller's data as it was.
    request.path = u"unchanged";
    EXPECT_FALSE(RunFileDialog(nullptr, request));
    EXPECT_EQ(request.path, u"unchanged");
    std::u16string folder = u"/tmp";
    EXPECT_FALSE(RunFolderDialog(nullptr, u"Folder", folder));
    COLORREF color = RGB(1, 2, 3);
    std::array<COLORREF, 16> custom{};
    EXPECT_FALSE(RunColorChooser(nullptr, color, custom, nullptr));
    EXPECT_EQ(color, RGB(1, 2, 3));
    EXPECT_EQ(TrackPopupMenu({MenuItem(1, u"One")}, 10, 10, nullptr), 0);
    // A box waiting for a user would never return; these return in well under a second. The bound is wide
    // enough for a machine many times busier.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    // One failure for each window: one dialog, three message boxes, and one each of file dialog,
    // folder dialog, colour chooser and popup menu, which makes 1 + 3 + 4 = 8.
    ASSERT_EQ(responder.failures.size(), 8u);
    EXPECT_TRUE(Mentions(responder.failures, "template 900"));
    EXPECT_TRUE(Mentions(responder.failures, "\"Every control\""));
    EXPECT_TRUE(Mentions(responder.failures, "message box \"Vizenta\": \"Save?\""));
    EXPECT_TRUE(Mentions(responder.failures, "file dialog"));
    EXPECT_TRUE(Mentions(responder.failures, "popup menu"));
    // The dialog was cancelled as Escape would: its procedure heard IDCANCEL.
    EXPECT_EQ(dlgRecorder.Count(IDCANCEL, BN_CLICKED), 1u);
}

TEST_F(ResponderTest, AScriptOfAnotherKindIsAFailureAndStaysQueued) {
    RecordingResponder responder;
    VzTestResponder::Expect(VzModalKind::MessageBox, [](VzModal&) { return IDOK; });
    // The queued script is for a message box, so it cannot serve this dialog. The dialog is
    // cancelled with one failure, and the script keeps its place in the queue.
    EXPECT_EQ(DialogBoxIndirectParam(kEveryControlTemplate, nullptr, RecordingDlgProc, 0), IDCANCEL);
    ASSERT_EQ(responder.failures.size(), 1u);
    EXPECT_TRUE(Mentions(responder.failures, "next script is for a message box"));
    EXPECT_EQ(VzTestResponder::Pending(), 1u);
    // No new script is added: the one left over answers this box with its IDOK and empties the
    // queue.
    EXPECT_EQ(VzMessageBox(nullptr, u"x", u"y", MB_OKCANCEL), IDOK);
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
}

TEST_F(ResponderTest, ADialogLeftOpenByItsScriptIsAFailureAndIsCancelled) {
    RecordingResponder responder;
    VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& modal) {
        // The script changes a text but presses nothing and returns 0, so the dialog has no
        // answer. The responder then has to close it, with IDCANCEL as the result.
        SetDlgItemText(modal.window, 102, u"left open");
        return 0;
    });
    EXPECT_EQ(DialogBoxIndirectParam(kEveryControlTemplate, nullptr, RecordingDlgProc, 0), IDCANCEL);
    ASSERT_EQ(responder.failures.size(), 1u);
    EXPECT_TRUE(Mentions(responder.failures, "left the dialog open"));
}

TEST_F(ResponderTest, WithoutTheResponderTheOffscreenPlatformStillNeverWaits) {
    // Both windows are opened while no responder is installed, and their results are kept in
    // variables until one is back in place.
    VzTestResponder::Uninstall();
    const intptr_t dialog = DialogBoxIndirectParam(kEveryControlTemplate, nullptr, RecordingDlgProc, 0);
    const int box = VzMessageBox(nullptr, u"Save?", u"Vizenta", MB_OKCANCEL);
    // Puts back a responder whose failures count as failures of the running test, since the tests
    // that follow rely on one being installed.
    VzTestResponder::Install([](const std::string& failure) { ADD_FAILURE() << failure; });
    EXPECT_EQ(dialog, IDCANCEL);
    EXPECT_EQ(box, IDCANCEL);
}

TEST_F(ResponderTest, ScriptsFillFileFolderAndColourDialogsAndChooseMenuItems) {
    // The script works on the caller's request through modal.file. A nonzero return accepts the
    // dialog and 0 cancels it, which RunFileDialog reports as true and false.
    VzTestResponder::Expect(VzModalKind::FileDialog, [](VzModal& modal) {
        EXPECT_EQ(modal.caption, u"Open");
        EXPECT_TRUE(modal.file->preview != nullptr);
        modal.file->path = u"/tmp/drawing.vzd";
        modal.file->filterIndex = 2;
        return 1;
    });
    VzFileDialogRequest request;
    request.title = u"Open";
    request.filter = u"Drawings (*.vzd)|*.vzd|All files|*.*|";
    request.preview = [](const std::u16string&, VzBitmap&) { return false; };
    EXPECT_TRUE(RunFileDialog(nullptr, request));
    EXPECT_EQ(request.path, u"/tmp/drawing.vzd");
    EXPECT_EQ(request.filterIndex, 2);

    VzTestResponder::Expect(VzModalKind::FileDialog, [](VzModal&) { return 0; });
    EXPECT_FALSE(RunFileDialog(nullptr, request));

    // The chosen folder is written straight through the pointer into the caller's string; the
    // return value only says that it was accepted.
    VzTestResponder::Expect(VzModalKind::FolderDialog, [](VzModal& modal) {
        *modal.folder = u"/home/user/drawings";
        return 1;
    });
    std::u16string folder;
    EXPECT_TRUE(RunFolderDialog(nullptr, u"Choose", folder));
    EXPECT_EQ(folder, u"/home/user/drawings");

    // Both the colour and the caller's custom colours can be changed by the script. Index 15 is
    // the last of the 16 places.
    VzTestResponder::Expect(VzModalKind::ColorChooser, [](VzModal& modal) {
        *modal.color = RGB(10, 20, 30);
        (*modal.customColors)[15] = RGB(1, 1, 1);
        return 1;
    });
    COLORREF color = 0;
    std::array<COLORREF, 16> custom{};
    EXPECT_TRUE(RunColorChooser(nullptr, color, custom, nullptr));
    EXPECT_EQ(color, RGB(10, 20, 30));
    EXPECT_EQ(custom[15], RGB(1, 1, 1));

    std::vector<VzMenuItem> menu = {MenuItem(10, u"&Copy"), MenuItem(0, u""), MenuItem(11, u"Paste"),
                                    MenuItem(0, u"More")};
    menu[1].separator = true;
    menu[2].disabled = true;
    menu[3].submenu = {MenuItem(12, u"Deep")};
    VzTestResponder::Expect(VzModalKind::PopupMenu, [](VzModal& modal) {
        // The separator and the submenu heading count as entries, while the item inside the
        // submenu does not, which makes four.
        EXPECT_EQ(modal.menu->size(), 4u);
        EXPECT_TRUE((*modal.menu)[2].disabled);
        // The answer to a popup menu is the id of the chosen item, and it may lie in a submenu:
        // here it is 12, from inside "More".
        return (*modal.menu)[3].submenu[0].id;
    });
    EXPECT_EQ(TrackPopupMenu(menu, 100, 100, nullptr), 12);
    // Returning 0 closes the menu without a choice.
    VzTestResponder::Expect(VzModalKind::PopupMenu, [](VzModal&) { return 0; });
    EXPECT_EQ(TrackPopupMenu(menu, 100, 100, nullptr), 0);
    EXPECT_EQ(TrackPopupMenu({}, 100, 100, nullptr), 0);  // an empty menu shows nothing and needs no script
}

TEST_F(ResponderTest, PendingScriptsAreCountedAndCleared) {
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    VzTestResponder::Expect(VzModalKind::MessageBox, [](VzModal&) { return IDOK; });
    VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal&) { return 0; });
    EXPECT_EQ(VzTestResponder::Pending(), 2u);
    // Clear answers how many scripts it dropped, whatever their kind. Two were queued and none has
    // run, so it gives 2 and leaves nothing for a later test.
    EXPECT_EQ(VzTestResponder::Clear(), 2u);
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    EXPECT_STREQ(ModalKindName(VzModalKind::ColorChooser), "colour chooser");
}

}  // namespace
