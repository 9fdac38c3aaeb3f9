// Dialogs from templates: controls and their notifications, keys, nesting, owner-drawn controls, and the
// scripted answers of the test responder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/test_responder.h"

namespace {

// Runs modal dialogs built from templates in memory and checks what their controls, keys and
// results do. A test may set dlgRecorder.hook, then calls Run, which queues a script with the test
// responder and blocks in DialogBoxIndirectParam until the dialog ends. Meanwhile RecordingDlgProc
// appends the messages it gets to the global dlgRecorder, lets the hook answer first, and
// otherwise ends the dialog on OK or Cancel. The hook must be set before Run, because
// WM_INITDIALOG arrives ahead of the script. The fixture replaces the recorder before and after a
// test, which also drops hooks that capture the test's locals by reference.
TEST_F(DialogTest, InitDialogComesFirstWithEveryControlNamedAfterItsId) {
    std::vector<int> missing;
    HWND firstFocus = nullptr;
    HWND edit = nullptr;
    // Returning false lets RecordingDlgProc go on to its own answer, which is 1 for WM_INITDIALOG.
    // That nonzero answer leaves the focus to the dialog, so wParam, the control proposed for it,
    // must be the first one with WS_TABSTOP: edit 102, as label 101 has no such style.
    dlgRecorder.hook = [&](HWND dialog, uint32_t message, uintptr_t wParam, intptr_t, intptr_t*) {
        if (message == WM_INITDIALOG) {
            // IDC_STATIC marks controls that nobody looks up by id, here the group box, so it is
            // left out of the lookup.
            for (const VzControlTemplate& c : kEveryControlTemplate.controls)
                if (c.id != IDC_STATIC && !GetDlgItem(dialog, c.id))
                    missing.push_back(c.id);
            firstFocus = reinterpret_cast<HWND>(wParam);
            edit = GetDlgItem(dialog, 102);
        }
        return false;
    };
    const intptr_t result = Run([&](HWND dialog) {
        EXPECT_TRUE(IsWindowVisible(dialog));
        for (const VzControlTemplate& c : kEveryControlTemplate.controls)
            if (c.id != IDC_STATIC) {
                // The toolkit name is the id in decimal digits, so control 102 is called "102".
                EXPECT_EQ(TestToolkitName(GetDlgItem(dialog, c.id)), FromUtf8(std::to_string(c.id)));
                EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dialog, c.id)), c.id);
                EXPECT_EQ(GetParent(GetDlgItem(dialog, c.id)), dialog);
            }
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 102));  // WM_INITDIALOG answered nonzero
        EXPECT_EQ(GetWindowText(dialog), u"Every control");
        TestClick(dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(missing.empty());
    ASSERT_FALSE(dlgRecorder.heard.empty());
    // With WM_INITDIALOG at the front, no notification caused by creating the controls or giving
    // them the focus may reach the procedure earlier.
    EXPECT_EQ(dlgRecorder.heard.front().message, WM_INITDIALOG);
    EXPECT_EQ(firstFocus, edit);
    // WM_DESTROY must be the last message heard, and by the time the call returns the handle has
    // stopped being a window.
    EXPECT_EQ(dlgRecorder.heard.back().message, WM_DESTROY);
    EXPECT_FALSE(IsWindow(dlgRecorder.heard.front().window));
}

TEST_F(DialogTest, EditsNotifyEveryChangeAlsoThoseOfTheProgram) {
    // The text set here, before the script begins, accounts for the first EN_CHANGE that the
    // script counts.
    dlgRecorder.hook = [&](HWND dialog, uint32_t message, uintptr_t, intptr_t, intptr_t*) {
        if (message == WM_INITDIALOG)
            SetDlgItemText(dialog, 102, u"first");
        return false;
    };
    Run([&](HWND dialog) {
        EXPECT_EQ(GetDlgItemText(dialog, 102), u"first");
        EXPECT_EQ(dlgRecorder.Count(102, EN_CHANGE), 1u);
        // The same text again still notifies, as Windows does.
        SetDlgItemText(dialog, 102, u"first");
        EXPECT_EQ(dlgRecorder.Count(102, EN_CHANGE), 2u);
        ASSERT_TRUE(TestType(dialog, 102, u"typed"));
        EXPECT_EQ(GetDlgItemText(dialog, 102), u"typed");
        // TestType replaces the whole text and counts as one change: five typed letters take the
        // count from 2 to 3, not to 7.
        EXPECT_EQ(dlgRecorder.Count(102, EN_CHANGE), 3u);
        // The edit that has the focus said so.
        EXPECT_EQ(dlgRecorder.Count(102, EN_SETFOCUS), 1u);
        // A multi-line edit answers its lines with CR LF.
        ASSERT_TRUE(SetDlgItemText(dialog, 116, u"one\r\ntwo"));
        EXPECT_EQ(GetDlgItemText(dialog, 116), u"one\r\ntwo");
        // This exact list has to be checked before the focus moves to 116, since EN_SETFOCUS would
        // then be in it as well.
        EXPECT_EQ(dlgRecorder.Notifications(116), (std::vector<int>{EN_CHANGE}));
        SetFocus(GetDlgItem(dialog, 116));
        EXPECT_EQ(dlgRecorder.Count(102, EN_KILLFOCUS), 1u);
        EXPECT_EQ(dlgRecorder.Count(116, EN_SETFOCUS), 1u);
        TestClick(dialog, IDCANCEL);
    });
}

// List 109 keeps the order of insertion, so Cherry is 0, apple 1 and Banana 2, while 110 has
// CBS_SORT and holds apple, Banana, Cherry. The indexes expected below depend on which of the two
// is asked.
TEST_F(DialogTest, ComboBoxesNotifyTheUsersChoiceOnly) {
    Run([&](HWND dialog) {
        for (const char16_t* item : {u"Cherry", u"apple", u"Banana"}) {
            EXPECT_GE(SendDlgItemMessage(dialog, 109, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(item)), 0);
            EXPECT_GE(SendDlgItemMessage(dialog, 110, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(item)), 0);
        }
        EXPECT_EQ(SendDlgItemMessage(dialog, 109, CB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(SendDlgItemMessage(dialog, 109, CB_GETCURSEL, 0, 0), CB_ERR);  // adding chooses nothing
        // 110 sorts without regard to case.
        char16_t text[32] = {};
        const std::u16string expectedOrder[] = {u"apple", u"Banana", u"Cherry"};
        for (int i = 0; i < 3; ++i) {
            // CB_GETLBTEXT answers the length without the terminator, here 5, 6 and 6. The buffer
            // can be reused because the string built from it ends at the first null.
            EXPECT_EQ(SendDlgItemMessage(dialog, 110, CB_GETLBTEXT, i, reinterpret_cast<intptr_t>(text)),
                      static_cast<intptr_t>(expectedOrder[i].size()));
            EXPECT_EQ(std::u16string(text), expectedOrder[i]);
        }
        // A start index of -1 searches from the top. The exact search ignores case but needs the
        // whole text, so "BANANA" finds 2, whereas CB_FINDSTRING below is content with a beginning
        // and "ch" finds Cherry at 0.
        EXPECT_EQ(SendDlgItemMessage(dialog, 109, CB_FINDSTRINGEXACT, static_cast<uintptr_t>(-1),
                                     reinterpret_cast<intptr_t>(u"BANANA")), 2);
        EXPECT_EQ(SendDlgItemMessage(dialog, 109, CB_FINDSTRING, static_cast<uintptr_t>(-1),
                                     reinterpret_cast<intptr_t>(u"ch")), 0);
        EXPECT_EQ(SendDlgItemMessage(dialog, 109, CB_FINDSTRINGEXACT, static_cast<uintptr_t>(-1),
                                     reinterpret_cast<intptr_t>(u"plum")), CB_ERR);
        EXPECT_EQ(SendDlgItemMessage(dialog, 109, CB_GETLBTEXTLEN, 1, 0), 5);
        EXPECT_EQ(SendDlgItemMessage(dialog, 109, CB_GETLBTEXTLEN, 7, 0), CB_ERR);
        EXPECT_EQ(SendDlgItemMessage(dialog, 109, CB_SETITEMDATA, 1, 1234567), 1);
        EXPECT_EQ(SendDlgItemMessage(dialog, 109, CB_GETITEMDATA, 1, 0), 1234567);
        EXPECT_EQ(SendDlgItemMessage(dialog, 109, CB_GETITEMDATA, 9, 0), CB_ERR);

        EXPECT_EQ(SendDlgItemMessage(dialog, 109, CB_SETCURSEL, 2, 0), 2);
        EXPECT_EQ(SendDlgItemMessage(dialog, 109, CB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(GetDlgItemText(dialog, 109), u"Banana");
        EXPECT_TRUE(dlgRecorder.Notifications(109).empty());  // the program's choice: no CBN_SELCHANGE
        // An index past the end does more than fail: it also clears the selection, so the earlier
        // choice of 2 is gone afterwards.
        EXPECT_EQ(SendDlgItemMessage(dialog, 109, CB_SETCURSEL, 5, 0), CB_ERR);
        EXPECT_EQ(SendDlgItemMessage(dialog, 109, CB_GETCURSEL, 0, 0), CB_ERR);
        // CB_SELECTSTRING matches by beginning, so "app" selects apple at 1. It is still the
        // program's choice and leaves the list of notifications empty.
        EXPECT_EQ(SendDlgItemMessage(dialog, 109, CB_SELECTSTRING, static_cast<uintptr_t>(-1),
                                     reinterpret_cast<intptr_t>(u"app")), 1);
        EXPECT_TRUE(dlgRecorder.Notifications(109).empty());

        // TestSelect stands for the user, and is therefore the first choice in this test that
        // sends CBN_SELCHANGE. With three items the valid indexes are 0 to 2, so choosing 3 below
        // is refused.
        ASSERT_TRUE(TestSelect(dialog, 109, 0));
        EXPECT_EQ(dlgRecorder.Notifications(109), (std::vector<int>{CBN_SELCHANGE}));
        EXPECT_EQ(SendDlgItemMessage(dialog, 109, CB_GETCURSEL, 0, 0), 0);
        EXPECT_FALSE(TestSelect(dialog, 109, 3));

        // Typing into the edit part reports one CBN_EDITCHANGE for the whole word and no
        // CBN_SELCHANGE.
        ASSERT_TRUE(TestType(dialog, 110, u"Kiwi"));
        EXPECT_EQ(dlgRecorder.Notifications(110), (std::vector<int>{CBN_EDITCHANGE}));
        EXPECT_EQ(GetDlgItemText(dialog, 110), u"Kiwi");
        EXPECT_EQ(SendDlgItemMessage(dialog, 110, CB_GETCOUNT, 0, 0), 3);  // typing adds nothing

        // CB_DELETESTRING answers the number of items left, 3 - 1 = 2, not the index removed.
        EXPECT_EQ(SendDlgItemMessage(dialog, 109, CB_DELETESTRING, 0, 0), 2);
        EXPECT_EQ(SendDlgItemMessage(dialog, 109, CB_DELETESTRING, 8, 0), CB_ERR);
        SendDlgItemMessage(dialog, 109, CB_RESETCONTENT, 0, 0);
        EXPECT_EQ(SendDlgItemMessage(dialog, 109, CB_GETCOUNT, 0, 0), 0);
        // The one notification is still the CBN_SELCHANGE from TestSelect: deleting the selected
        // item and emptying the list add none.
        EXPECT_EQ(dlgRecorder.Notifications(109).size(), 1u);
        TestClick(dialog, IDOK);
    });
}

TEST_F(DialogTest, ListBoxesNotifySelectionAndDoubleClicksOfTheUser) {
    Run([&](HWND dialog) {
        for (const char16_t* item : {u"first", u"second", u"third"})
            SendDlgItemMessage(dialog, 111, LB_ADDSTRING, 0, reinterpret_cast<intptr_t>(item));
        EXPECT_EQ(SendDlgItemMessage(dialog, 111, LB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(SendDlgItemMessage(dialog, 111, LB_GETCURSEL, 0, 0), LB_ERR);
        EXPECT_EQ(SendDlgItemMessage(dialog, 111, LB_SETCURSEL, 1, 0), 1);
        EXPECT_EQ(SendDlgItemMessage(dialog, 111, LB_GETCURSEL, 0, 0), 1);
        EXPECT_TRUE(dlgRecorder.Notifications(111).empty());
        char16_t text[16] = {};
        EXPECT_EQ(SendDlgItemMessage(dialog, 111, LB_GETTEXT, 2, reinterpret_cast<intptr_t>(text)), 5);
        EXPECT_EQ(std::u16string(text), u"third");
        // Inserting at 0 moves the others down, giving zero, first, second, third. That is why
        // "SECOND" is found at 2 and the double click below on 3 hits "third".
        EXPECT_EQ(SendDlgItemMessage(dialog, 111, LB_INSERTSTRING, 0, reinterpret_cast<intptr_t>(u"zero")), 0);
        EXPECT_EQ(SendDlgItemMessage(dialog, 111, LB_FINDSTRINGEXACT, static_cast<uintptr_t>(-1),
                                     reinterpret_cast<intptr_t>(u"SECOND")), 2);
        ASSERT_TRUE(TestDoubleClick(dialog, 111, 3));
        // The order matters: a handler of LBN_DBLCLK can rely on the selection having been
        // reported already.
        EXPECT_EQ(dlgRecorder.Notifications(111), (std::vector<int>{LBN_SELCHANGE, LBN_DBLCLK}));
        EXPECT_EQ(SendDlgItemMessage(dialog, 111, LB_GETCURSEL, 0, 0), 3);
        // An index of -1 clears the selection. LB_ERR is the normal answer to that request, so the
        // next line has to ask for the selection to see that it worked.
        EXPECT_EQ(SendDlgItemMessage(dialog, 111, LB_SETCURSEL, static_cast<uintptr_t>(-1), 0), LB_ERR);
        EXPECT_EQ(SendDlgItemMessage(dialog, 111, LB_GETCURSEL, 0, 0), LB_ERR);
        TestClick(dialog, IDOK);
    });
}

// WS_GROUP on 104 and 107 splits the radio buttons into 104 to 106 and 107 to 108. Checking one
// clears its neighbours in the same group alone, so the clicks alternate between the groups to
// show that neither disturbs the other.
TEST_F(DialogTest, RadioButtonsFollowTheirGroupsAndCheckBoxesToggle) {
    Run([&](HWND dialog) {
        ASSERT_TRUE(TestClick(dialog, 104));
        EXPECT_EQ(IsDlgButtonChecked(dialog, 104), BST_CHECKED);
        ASSERT_TRUE(TestClick(dialog, 107));
        ASSERT_TRUE(TestClick(dialog, 105));
        EXPECT_EQ(IsDlgButtonChecked(dialog, 104), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, 105), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, 107), BST_CHECKED);  // another group
        ASSERT_TRUE(TestClick(dialog, 105));                      // clicked again: stays checked
        EXPECT_EQ(IsDlgButtonChecked(dialog, 105), BST_CHECKED);
        ASSERT_TRUE(TestClick(dialog, 108));
        EXPECT_EQ(IsDlgButtonChecked(dialog, 107), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, 105), BST_CHECKED);
        // Both clicks on 105 are reported, including the second one, which changed nothing.
        EXPECT_EQ(dlgRecorder.Notifications(105), (std::vector<int>{BN_CLICKED, BN_CLICKED}));

        // CheckRadioButton takes the first and last id of the range and the one to check, so 105
        // loses its mark and 106 gets it.
        ASSERT_TRUE(CheckRadioButton(dialog, 104, 106, 106));
        EXPECT_EQ(IsDlgButtonChecked(dialog, 105), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, 106), BST_CHECKED);
        EXPECT_EQ(dlgRecorder.Notifications(106).size(), 0u);  // the program's change does not notify

        ASSERT_TRUE(TestClick(dialog, 103));
        EXPECT_EQ(IsDlgButtonChecked(dialog, 103), BST_CHECKED);  // toggled before BN_CLICKED
        ASSERT_TRUE(TestClick(dialog, 103));
        EXPECT_EQ(IsDlgButtonChecked(dialog, 103), BST_UNCHECKED);
        ASSERT_TRUE(CheckDlgButton(dialog, 103, BST_CHECKED));
        EXPECT_EQ(SendDlgItemMessage(dialog, 103, BM_GETCHECK, 0, 0), BST_CHECKED);
        // Two clicks made these two notifications; CheckDlgButton in between changed the state
        // silently.
        EXPECT_EQ(dlgRecorder.Notifications(103).size(), 2u);
        // BM_CLICK is sent by the program but behaves like a user's click: it toggles the box from
        // checked to unchecked and adds the third BN_CLICKED.
        SendDlgItemMessage(dialog, 103, BM_CLICK, 0, 0);
        EXPECT_EQ(IsDlgButtonChecked(dialog, 103), BST_UNCHECKED);
        EXPECT_EQ(dlgRecorder.Notifications(103).size(), 3u);

        EnableWindow(GetDlgItem(dialog, 117), false);
        EXPECT_FALSE(TestClick(dialog, 117));  // a disabled button cannot be clicked
        // An id that no control has reads as 0, the same value as BST_UNCHECKED.
        EXPECT_EQ(IsDlgButtonChecked(dialog, 9999), 0);
        TestClick(dialog, IDOK);
    });
}

TEST_F(DialogTest, EnterEscapeAndTheCloseBoxGiveTheirCommands) {
    struct Case {
        const char* what;
        std::function<void(HWND)> act;
        intptr_t expected;
    };
    // The cases run a dialog of their own, and the expected value is what the dialog call returns.
    const std::vector<Case> cases = {
        {"Enter in an edit presses the default button",
         [](HWND d) { SetFocus(GetDlgItem(d, 102)); TestKey(d, VK_RETURN); }, IDOK},
        {"Escape cancels", [](HWND d) { TestKey(d, VK_ESCAPE); }, IDCANCEL},
        {"the close box cancels through WM_CLOSE", [](HWND d) { TestClose(d); }, IDCANCEL},
        {"Enter on a push button presses that button",
         [](HWND d) {
             // Button 117 does not end the dialog, so the script must click Cancel itself. This
             // also tells the buttons apart: had Enter gone to the default button, the result
             // would be IDOK instead of IDCANCEL.
             SetFocus(GetDlgItem(d, 117));
             TestKey(d, VK_RETURN);
             TestClick(d, IDCANCEL);
         },
         IDCANCEL},
    };
    for (const Case& c : cases) {
        // The recorder gathers messages across dialogs, and the exact counts below hold only if it
        // starts empty for this case.
        dlgRecorder = DlgRecorder();
        EXPECT_EQ(Run(c.act), c.expected) << c.what;
        // The extra checks are picked by words in the description, so keep "close box" and "push
        // button" in those texts when rewording them.
        if (std::string(c.what).find("close box") != std::string::npos) {
            // RecordingDlgProc answers 0 to WM_CLOSE, so it is the dialog's default handling that
            // turns the message into the IDCANCEL result.
            EXPECT_EQ(dlgRecorder.Of(WM_CLOSE).size(), 1u);
        }
        if (std::string(c.what).find("push button") != std::string::npos) {
            EXPECT_EQ(dlgRecorder.Notifications(117), (std::vector<int>{BN_CLICKED}));
        }
    }
}

TEST_F(DialogTest, EscapeCancelsWithoutACancelButtonAndEnterStaysInAnEditThatWantsIt) {
    // The template has neither a Cancel nor an OK button, so the commands checked below can't come
    // from clicking one.
    const VzDialogTemplate valueBox{
        901, 200, 60, u"Value", {{VzControlKind::Edit, 101, 4, 4, 192, 40, u"", ES_MULTILINE | WS_TABSTOP}}};
    intptr_t result = Run([](HWND d) { TestKey(d, VK_ESCAPE); }, nullptr, valueBox);
    EXPECT_EQ(result, IDCANCEL);
    std::vector<WinMessage> cancels;
    for (const WinMessage& m : dlgRecorder.Of(WM_COMMAND))
        if (LOWORD(m.wParam) == IDCANCEL)
            cancels.push_back(m);
    ASSERT_EQ(cancels.size(), 1u);
    // For a command sent by a control lParam carries that control's handle; with no such control
    // it must be 0.
    EXPECT_EQ(cancels[0].lParam, 0);  // no Cancel control

    dlgRecorder = DlgRecorder();
    result = Run([](HWND d) {
        HWND edit = GetDlgItem(d, 101);
        SetFocus(edit);
        // While the edit wants Enter, the key adds a line break to the text and the dialog goes on
        // running. Once that is switched off, the same key gives IDOK although the template has no
        // default button.
        ASSERT_TRUE(SetEditWantReturn(edit, true));
        TestType(d, 101, u"line");
        TestKey(d, VK_RETURN);
        EXPECT_TRUE(IsDialogRunning(d));
        EXPECT_EQ(GetDlgItemText(d, 101), u"line\r\n");
        ASSERT_TRUE(SetEditWantReturn(edit, false));
        TestKey(d, VK_RETURN);  // now Enter is OK
    }, nullptr, valueBox);
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(SetEditWantReturn(nullptr, true));
}

TEST_F(DialogTest, GetDlgItemTextCutsToTheBufferAndNumbersParseAsWindowsDoes) {
    Run([](HWND dialog) {
        SetDlgItemText(dialog, 102, u"abcdef");
        // The buffer is filled with x so that a terminator that was not written, or a write that
        // should not happen, shows up.
        char16_t buffer[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
        // The size counts the terminator: 4 leaves room for "abc" and answers 3, and 1 leaves room
        // for the terminator alone. A size of 0 must not touch the buffer, so the x put back below
        // survives.
        EXPECT_EQ(GetDlgItemText(dialog, 102, buffer, 4), 3);
        EXPECT_EQ(std::u16string(buffer), u"abc");
        EXPECT_EQ(GetDlgItemText(dialog, 102, buffer, 1), 0);
        EXPECT_EQ(buffer[0], 0);
        buffer[0] = u'x';
        EXPECT_EQ(GetDlgItemText(dialog, 102, buffer, 0), 0);
        EXPECT_EQ(buffer[0], u'x');
        // An unknown id answers 0 but still empties the buffer, so the caller does not read stale
        // text.
        EXPECT_EQ(GetDlgItemText(dialog, 9999, buffer, 8), 0);
        EXPECT_EQ(buffer[0], 0);

        struct IntCase {
            const char16_t* text;
            bool isSigned;
            bool translated;
            int value;
        };
        // Spaces around the number are accepted, but letters after it, an empty text, a minus sign
        // when unsigned, or a value too large for 32 bits give 0 and translated false. 4294967295
        // fits unsigned and comes back through the int result as -1.
        const IntCase cases[] = {
            {u"42", true, true, 42},        {u"  -17", true, true, -17},       {u"-17", false, false, 0},
            {u"12abc", true, false, 0},     {u"", true, false, 0},            {u"99999999999", true, false, 0},
            {u"4294967295", false, true, -1}, {u"2147483647", true, true, 2147483647}, {u"7 ", true, true, 7},
        };
        for (const IntCase& c : cases) {
            SetDlgItemText(dialog, 102, c.text);
            // Starting from the opposite value proves that the call writes the flag in success and
            // in failure.
            bool translated = !c.translated;
            EXPECT_EQ(GetDlgItemInt(dialog, 102, &translated, c.isSigned), c.value);
            EXPECT_EQ(translated, c.translated);
        }
        EXPECT_TRUE(SetDlgItemInt(dialog, 102, -305));
        EXPECT_EQ(GetDlgItemText(dialog, 102), u"-305");
        TestClick(dialog, IDOK);
    });
}

TEST_F(DialogTest, AMessageBoxInsideADialogTakesTheNextScript) {
    int answer = 0;
    // The message box opens inside the handling of the click on 117, so the dialog's script is
    // still in the middle of TestClick when the box appears.
    dlgRecorder.hook = [&](HWND dialog, uint32_t message, uintptr_t wParam, intptr_t, intptr_t*) {
        if (message == WM_COMMAND && LOWORD(wParam) == 117)
            answer = VzMessageBox(dialog, u"Sure?", u"Question", MB_YESNO | MB_ICONQUESTION);
        return false;
    };
    // Scripts are used in the order they are queued: first the dialog's, then the one for the
    // message box that it opens. TestClick returns after the box has been answered, which is why
    // the answer can be checked on the next line.
    VzTestResponder::Expect(VzModalKind::Dialog, [&](VzModal& modal) {
        TestClick(modal.window, 117);
        EXPECT_EQ(answer, IDYES);
        TestClick(modal.window, IDOK);
        // A dialog's result comes from EndDialog, so the call returns IDOK despite this 0. For the
        // message box below, the value returned by the script is the answer itself.
        return 0;
    });
    VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& modal) {
        EXPECT_EQ(modal.text, u"Sure?");
        EXPECT_EQ(modal.caption, u"Question");
        EXPECT_TRUE(IsWindowVisible(modal.window));
        return IDYES;
    });
    EXPECT_EQ(DialogBoxIndirectParam(kEveryControlTemplate, nullptr, RecordingDlgProc, 0), IDOK);
    EXPECT_EQ(answer, IDYES);
}

TEST_F(DialogTest, ADialogOpensAnotherFromItsOwnLoop) {
    const VzDialogTemplate inner{902, 120, 40, u"Inner", {{VzControlKind::DefPushButton, IDOK, 35, 12, 50, 14, u"OK"}}};
    intptr_t innerResult = 0;
    bool outerRunningMeanwhile = false;
    HWND outer = nullptr;
    // Both dialogs share this hook and RecordingDlgProc. Comparing with outer, which the first
    // script sets before it clicks, keeps the inner dialog from opening a further one.
    dlgRecorder.hook = [&](HWND dialog, uint32_t message, uintptr_t wParam, intptr_t, intptr_t*) {
        if (message == WM_COMMAND && LOWORD(wParam) == 117 && dialog == outer) {
            innerResult = DialogBoxIndirectParam(inner, dialog, RecordingDlgProc, 5);
        }
        return false;
    };
    VzTestResponder::Expect(VzModalKind::Dialog, [&](VzModal& modal) {
        outer = modal.window;
        TestClick(modal.window, 117);
        TestClick(modal.window, IDOK);
        return 0;
    });
    VzTestResponder::Expect(VzModalKind::Dialog, [&](VzModal& modal) {
        EXPECT_EQ(modal.templateId, 902);
        // This runs while the outer dialog is still inside its WM_COMMAND handler, and the outer
        // dialog must count as running all the same.
        outerRunningMeanwhile = IsDialogRunning(outer);
        EXPECT_EQ(GetParent(modal.window), outer);
        TestKey(modal.window, VK_RETURN);
        return 0;
    });
    EXPECT_EQ(DialogBoxIndirectParam(kEveryControlTemplate, nullptr, RecordingDlgProc, 0), IDOK);
    EXPECT_EQ(innerResult, IDOK);
    EXPECT_TRUE(outerRunningMeanwhile);
    // The inner dialog's WM_INITDIALOG carried its parameter.
    bool sawInnerInit = false;
    // The outer dialog was started with 0, so a WM_INITDIALOG with 5 can only belong to the inner
    // one.
    for (const WinMessage& m : dlgRecorder.Of(WM_INITDIALOG))
        sawInnerInit = sawInnerInit || m.lParam == 5;
    EXPECT_TRUE(sawInnerInit);
}

TEST_F(DialogTest, OwnerDrawnControlsDrawThroughTheProcedureAndLetClicksReachTheDialog) {
    VzRect drawnRect{};
    // Returning true makes RecordingDlgProc answer with *result, here 1 for an item that was
    // drawn; other messages fall through to its own handling.
    dlgRecorder.hook = [&](HWND, uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t* result) {
        if (message != WM_DRAWITEM || wParam != 112)
            return false;
        auto* item = reinterpret_cast<VzDrawItem*>(lParam);
        drawnRect = item->rect;
        EXPECT_EQ(item->ctlId, 112);
        item->dc->FillSolidRect(item->rect, RGB(0, 160, 0));
        *result = 1;
        return true;
    };
    Run([&](HWND dialog) {
        // These are the edges of control 112 in the template: left 7, top 94, right 7 + 60 = 67,
        // bottom 94 + 28 = 122. Change them together with the template.
        const VzRect area = MapDialogRect(dialog, VzRect{7, 94, 67, 122});
        VzBitmap picture;
        ASSERT_TRUE(GrabWindow(dialog, picture));
        // Width and height are compared, not position, and only after the grab, which needs the
        // control painted.
        EXPECT_EQ(drawnRect.Width(), area.Width());
        EXPECT_EQ(drawnRect.Height(), area.Height());
        EXPECT_EQ(picture.PixelColor(area.left + 5, area.top + 5), RGB(0, 160, 0));
        // A click on the control reaches the dialog in the dialog's own coordinates.
        HWND control = GetDlgItem(dialog, 112);
        // The press is given as (4, 6) inside the control, and the dialog must hear it moved by
        // the control's own corner, as (area.left + 4, area.top + 6).
        ASSERT_TRUE(TestMouse(control, WM_LBUTTONDOWN, 4, 6));
        ASSERT_TRUE(TestMouse(control, WM_LBUTTONUP, 4, 6));
        auto downs = dlgRecorder.Of(WM_LBUTTONDOWN);
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), area.left + 4);
        EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), area.top + 6);
        // Labels let clicks through too.
        const VzRect label = MapDialogRect(dialog, VzRect{7, 8, 67, 16});
        TestMouse(dialog, WM_RBUTTONDOWN, label.left + 2, label.top + 2);
        EXPECT_EQ(dlgRecorder.Of(WM_RBUTTONDOWN).size(), 1u);
        TestClick(dialog, IDOK);
    });
}

TEST_F(DialogTest, DialogUnitsFollowTheFontsBaseUnits) {
    // The units come from the font, so the test accepts a range here and derives the later
    // expectations from the measured values.
    const VzSize base = DialogBaseUnits(nullptr);
    EXPECT_GE(base.cx, 5);
    EXPECT_LE(base.cx, 8);
    EXPECT_GE(base.cy, 12);
    EXPECT_LE(base.cy, 16);
    Run([&](HWND dialog) {
        EXPECT_EQ(DialogBaseUnits(dialog).cx, base.cx);
        // Four horizontal units make one base width and eight vertical units one base height, so
        // the corner (4, 8) lands exactly on the base size.
        const VzRect r = MapDialogRect(dialog, VzRect{4, 8, 44, 24});
        EXPECT_EQ(r.left, base.cx);
        EXPECT_EQ(r.top, base.cy);
        EXPECT_EQ(r.right, (44 * base.cx + 2) / 4);
        EXPECT_EQ(r.bottom, (24 * base.cy + 4) / 8);
        VzRect client;
        GetClientRect(dialog, &client);
        EXPECT_EQ(client.Width(), (260 * base.cx + 2) / 4);
        // Adding half the divisor rounds to the nearest pixel. With a base height of 13, 172 * 13
        // = 2236 and (2236 + 4) / 8 = 280, where plain division would give 279. The template's
        // size is that of the client area.
        EXPECT_EQ(client.Height(), (172 * base.cy + 4) / 8);
        TestClick(dialog, IDOK);
    });
}

TEST_F(DialogTest, ADialogPlacedByItsProcedureStaysAndOneThatIsNotIsCentred) {
    HWND parent = TestMakeHostWidget(400, 300);
    VzRect parentRect;
    ASSERT_TRUE(GetWindowRect(parent, &parentRect));
    VzRect seen{};
    Run([&](HWND dialog) {
        GetWindowRect(dialog, &seen);
        TestClick(dialog, IDOK);
    }, parent);
    const int centreX = (parentRect.left + parentRect.right) / 2;
    const int centreY = (parentRect.top + parentRect.bottom) / 2;
    // Midpoints are compared with a tolerance of 2 pixels because the integer halving of odd sizes
    // can shift them.
    EXPECT_LE(std::abs((seen.left + seen.right) / 2 - centreX), 2);
    EXPECT_LE(std::abs((seen.top + seen.bottom) / 2 - centreY), 2);

    dlgRecorder = DlgRecorder();
    // A position set during WM_INITDIALOG counts as the procedure's own choice and must switch off
    // the centring over the parent.
    dlgRecorder.hook = [&](HWND dialog, uint32_t message, uintptr_t, intptr_t, intptr_t*) {
        if (message == WM_INITDIALOG)
            SetWindowPos(dialog, 13, 17, 0, 0, SWP_NOSIZE);
        return false;
    };
    Run([&](HWND dialog) {
        GetWindowRect(dialog, &seen);
        TestClick(dialog, IDOK);
    }, parent);
    EXPECT_EQ(seen.left, 13);
    EXPECT_EQ(seen.top, 17);
    auto moves = dlgRecorder.Of(WM_MOVE);
    ASSERT_FALSE(moves.empty());
    // Checking the first WM_MOVE, not just the final place, shows that no move to a centred
    // position was reported before.
    EXPECT_EQ(GET_X_LPARAM(moves.front().lParam), 13);  // without a frame the client area is the window
    EXPECT_EQ(GET_Y_LPARAM(moves.front().lParam), 17);
    TestDestroyHostWidget(parent);
}

TEST_F(DialogTest, AHostParentDestroyedWhileItsDialogRunsEndsTheDialog) {
    HWND host = TestMakeHostWidget(300, 200);
    HWND dialog = nullptr;
    const intptr_t result = Run([&](HWND d) {
        dialog = d;
        // Destroying the host takes the dialog with it while the script is still running. The
        // stale handle must then make the calls below fail quietly, and the script needs no
        // closing click.
        ASSERT_TRUE(TestDestroyHostWidget(host));
        EXPECT_FALSE(IsWindow(d));
        EXPECT_EQ(GetDlgItem(d, 102), nullptr);
        EXPECT_FALSE(SetDlgItemText(d, 102, u"x"));
        EXPECT_FALSE(EndDialog(d, 1));
    }, host);
    // Nobody called EndDialog with a result, so the dialog call reports -1.
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(dlgRecorder.Of(WM_DESTROY).size(), 1u);
}

TEST_F(DialogTest, TemplatesRegisterByIdAndMissingOnesCannotRun) {
    // The template is static because the registry hands out its address: the lookup below must
    // return this very object, not a copy.
    static const VzDialogTemplate registered{903, 100, 40, u"Registered",
                                             {{VzControlKind::DefPushButton, IDOK, 25, 12, 50, 14, u"OK"}}};
    static VzDialogTemplateRegistrar registrar(&registered);
    EXPECT_EQ(FindDialogTemplate(903), &registered);
    EXPECT_EQ(FindDialogTemplate(904), nullptr);
    // An unregistered id, a null procedure and a parent that is no window are refused with -1
    // before a dialog opens, so no script is queued for these calls.
    EXPECT_EQ(DialogBoxParam(904, nullptr, RecordingDlgProc, 0), -1);
    EXPECT_EQ(DialogBoxIndirectParam(registered, nullptr, nullptr, 0), -1);
    int notAWindow = 0;
    EXPECT_EQ(DialogBoxIndirectParam(registered, &notAWindow, RecordingDlgProc, 0), -1);
    VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& modal) {
        EXPECT_EQ(modal.templateId, 903);
        EXPECT_EQ(modal.caption, u"Registered");
        TestClick(modal.window, IDOK);
        return 0;
    });
    EXPECT_EQ(DialogBoxParam(903, nullptr, RecordingDlgProc, 0), IDOK);
}

// Calls DialogBoxIndirectParam directly, since Run would queue a script that this dialog ends too
// early to use. The 77 given to EndDialog must still come back as the result.
TEST_F(DialogTest, EndDialogDuringInitialisationEndsWithoutShowing) {
    dlgRecorder.hook = [](HWND dialog, uint32_t message, uintptr_t, intptr_t, intptr_t*) {
        if (message == WM_INITDIALOG)
            EndDialog(dialog, 77);
        return false;
    };
    // No script: the dialog ends before anything could answer it.
    EXPECT_EQ(DialogBoxIndirectParam(kEveryControlTemplate, nullptr, RecordingDlgProc, 0), 77);
}

TEST_F(DialogTest, LongTextsOfLabelsAndCheckBoxesAreNotCut) {
    Run([](HWND dialog) {
        SetDlgItemText(dialog, 101, u"&Nom complet de l'objet :");
        SetDlgItemText(dialog, 103, u"Cochez-moi pour continuer");
        SetDlgItemText(dialog, 114, u"Texte centré assez long");
        VzRect label, check, dialogRect;
        GetWindowRect(GetDlgItem(dialog, 101), &label);
        GetWindowRect(GetDlgItem(dialog, 103), &check);
        GetWindowRect(dialog, &dialogRect);
        // The template gives the label 60 units and the check box 80, so a larger width proves
        // that the control grew with its text. The label must still end inside the dialog.
        EXPECT_GT(label.Width(), MapDialogRect(dialog, VzRect{0, 0, 60, 8}).right);
        EXPECT_GT(check.Width(), MapDialogRect(dialog, VzRect{0, 0, 80, 8}).right);
        EXPECT_LE(label.right, dialogRect.right);
        SaveScreenshot(dialog, "dialog_every_control");
        TestClick(dialog, IDOK);
    });
}

}  // namespace

namespace {

TEST_F(DialogTest, ADialogDestroyedInsteadOfEndedReturnsMinusOne) {
    // The hook destroys the window and returns false, so RecordingDlgProc goes on with a dead
    // handle; for 117 it just answers 0. Without EndDialog the result is -1, and a later EndDialog
    // with IDOK must not replace it.
    dlgRecorder.hook = [](HWND dialog, uint32_t message, uintptr_t wParam, intptr_t, intptr_t*) {
        if (message == WM_COMMAND && LOWORD(wParam) == 117)
            DestroyWindow(dialog);
        return false;
    };
    HWND seen = nullptr;
    EXPECT_EQ(Run([&](HWND dialog) {
                  seen = dialog;
                  TestClick(dialog, 117);
                  EXPECT_FALSE(IsWindow(dialog));
                  EXPECT_FALSE(EndDialog(dialog, IDOK));
              }),
              -1);
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_EQ(dlgRecorder.Of(WM_DESTROY).size(), 1u);
}

TEST_F(DialogTest, EndDialogTwiceKeepsTheFirstResult) {
    dlgRecorder.hook = [](HWND dialog, uint32_t message, uintptr_t wParam, intptr_t, intptr_t* result) {
        // The hook handles OK completely. Returning true keeps RecordingDlgProc from making its
        // own EndDialog call with IDOK after these two.
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
            EXPECT_TRUE(EndDialog(dialog, 11));
            EXPECT_FALSE(EndDialog(dialog, 12));
            // The dialog stops counting as running as soon as EndDialog is called, even though its
            // handler has not returned yet.
            EXPECT_FALSE(IsDialogRunning(dialog));
            *result = 1;
            return true;
        }
        return false;
    };
    EXPECT_EQ(Run([](HWND dialog) { TestClick(dialog, IDOK); }), 11);
}

}  // namespace
