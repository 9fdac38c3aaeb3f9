#pragma once

// Helpers of the dialog tests: a template with a control of every kind and a dialog procedure that records
// what it hears and ends on OK and Cancel.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/dialog.h"
#include "platform/test_responder.h"
#include "window_test_support.h"

inline const VzDialogTemplate kEveryControlTemplate{
    900,
    260,
    172,
    u"Every control",
    {
        {VzControlKind::Label, 101, 7, 8, 60, 8, u"&Name:"},
        {VzControlKind::Edit, 102, 70, 6, 100, 12, u"", WS_TABSTOP | ES_AUTOHSCROLL},
        {VzControlKind::CheckBox, 103, 7, 24, 80, 10, u"&Check me", WS_TABSTOP},
        {VzControlKind::GroupBox, IDC_STATIC, 7, 38, 122, 50, u"Group"},
        {VzControlKind::RadioButton, 104, 14, 50, 50, 10, u"One", WS_GROUP | WS_TABSTOP},
        {VzControlKind::RadioButton, 105, 14, 62, 50, 10, u"Two"},
        {VzControlKind::RadioButton, 106, 14, 74, 50, 10, u"Three"},
        {VzControlKind::RadioButton, 107, 70, 50, 50, 10, u"Alpha", WS_GROUP | WS_TABSTOP},
        {VzControlKind::RadioButton, 108, 70, 62, 50, 10, u"Beta"},
        {VzControlKind::ComboList, 109, 140, 24, 110, 60, u"", WS_TABSTOP | WS_VSCROLL},
        {VzControlKind::ComboEdit, 110, 140, 42, 110, 60, u"", WS_TABSTOP | CBS_SORT},
        {VzControlKind::ListBox, 111, 140, 60, 110, 36, u"", WS_TABSTOP | WS_VSCROLL},
        {VzControlKind::OwnerDraw, 112, 7, 94, 60, 28, u""},
        {VzControlKind::Frame, 113, 72, 94, 57, 28, u"", SS_SUNKEN},
        {VzControlKind::CenterLabel, 114, 140, 100, 110, 8, u"Centred"},
        {VzControlKind::RightLabel, 115, 140, 110, 110, 8, u"Right"},
        {VzControlKind::Edit, 116, 7, 128, 122, 36, u"", ES_MULTILINE | WS_VSCROLL | WS_TABSTOP},
        {VzControlKind::PushButton, 117, 140, 128, 50, 14, u"&Nested", WS_TABSTOP},
        {VzControlKind::DefPushButton, IDOK, 140, 150, 50, 14, u"OK", WS_TABSTOP},
        {VzControlKind::PushButton, IDCANCEL, 200, 150, 50, 14, u"Cancel", WS_TABSTOP},
    },
};

// What the recording dialog procedure heard (of every dialog it ran), and the test's answers.
struct DlgRecorder : WinRecorder {
    using WinRecorder::Of;
    std::vector<WinMessage> Of(uint32_t message) const {
        std::vector<WinMessage> out;
        for (const WinMessage& m : heard)
            if (m.message == message)
                out.push_back(m);
        return out;
    }
    // The notification codes of WM_COMMAND from one control, in order.
    std::vector<int> Notifications(int id) const {
        std::vector<int> out;
        for (const WinMessage& m : heard)
            if (m.message == WM_COMMAND && LOWORD(m.wParam) == id)
                out.push_back(HIWORD(m.wParam));
        return out;
    }
    // Only the notifications of one code.
    size_t Count(int id, int code) const {
        size_t n = 0;
        for (int c : Notifications(id))
            n += c == code;
        return n;
    }
};
inline DlgRecorder dlgRecorder;

// Records every message; OK and Cancel end the dialog with their ids; the hook answers first.
inline intptr_t RecordingDlgProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    dlgRecorder.heard.push_back(WinMessage{dialog, message, wParam, lParam});
    intptr_t result = 0;
    if (dlgRecorder.hook && dlgRecorder.hook(dialog, message, wParam, lParam, &result))
        return result;
    switch (message) {
        case WM_INITDIALOG:
            return 1;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, LOWORD(wParam));
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        dlgRecorder = DlgRecorder();
    }
    void TearDown() override {
        dlgRecorder = DlgRecorder();
        ProcessPendingEvents();
    }
    // Runs the every-control dialog with a script.
    intptr_t Run(std::function<void(HWND dialog)> script, HWND parent = nullptr,
                 const VzDialogTemplate& dialogTemplate = kEveryControlTemplate) {
        VzTestResponder::Expect(VzModalKind::Dialog, [script](VzModal& modal) {
            script(modal.window);
            return 0;
        });
        return DialogBoxIndirectParam(dialogTemplate, parent, RecordingDlgProc, 0);
    }
};
