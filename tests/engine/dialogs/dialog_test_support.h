#pragma once

// Helpers of the dialog tests: the engine-wide state the dialogs read put back before and after each test,
// scripts for the modal windows a test opens (the GUI test environment installs the responder and fails a
// test that leaves scripts unused), and pictures of dialogs for people to look at.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "database/events.h"
#include "dialogs/dialog_icons.h"
#include "dialogs/dialogs_state.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/dialog_scripts.h"
#include "gui_support/screenshots.h"
#include "platform/dialog.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "service/default_texts.h"
#include "service/engine_globals.h"

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        ResetDialogWorld();
        SetDefaultTexts();
    }
    void TearDown() override { ResetDialogWorld(); }
    static void ResetDialogWorld() {
        EngineDialogsState().Reset();
        EngineEventState().Reset();
        ResetDialogIcons();
    }

    // Queues a script for the next dialog, which must be of the template; it acts on the open dialog.
    static void ExpectDialog(int templateId, std::function<void(HWND)> act) { ScriptDialog(templateId, act, -1); }
    // The same, then ends the dialog if it is still open: the button `end`, or the close box for 0.
    static void ExpectDialogEnded(int templateId, std::function<void(HWND)> act, int end) {
        ScriptDialog(templateId, act, end);
    }
    // Queues the answer of the next message box; `seen` (when given) receives what it showed.
    static void ExpectMessageBox(int answer, VzModal* seen = nullptr) { ScriptMessageBox(answer, seen); }

    // The window rectangle of a control, in the dialog's client coordinates.
    static VzRect ItemRectInDialog(HWND dialog, int id) {
        VzRect r;
        GetWindowRect(GetDlgItem(dialog, id), &r);
        VzPoint topLeft{r.left, r.top};
        ScreenToClient(dialog, &topLeft);
        return VzRect{topLeft.x, topLeft.y, topLeft.x + r.Width(), topLeft.y + r.Height()};
    }
    // A dialog centred around a rectangle (the screen, a parent window). Dialogs place themselves before
    // they are shown, when the toolkit does not know the size of their frame yet: the centre may be off by
    // half the frame.
    static void ExpectCentredOn(HWND dialog, const VzRect& around) {
        const VzRect r = WindowRect(dialog);
        VzRect client;
        GetClientRect(dialog, &client);
        const int slackX = (r.Width() - client.Width()) / 2 + 1;
        const int slackY = (r.Height() - client.Height()) / 2 + 1;
        EXPECT_NEAR(r.left, around.left + (around.Width() - r.Width()) / 2, slackX);
        EXPECT_NEAR(r.top, around.top + (around.Height() - r.Height()) / 2, slackY);
    }
    static VzRect ScreenRect() { return VzRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }
    static VzRect WindowRect(HWND window) {
        VzRect r;
        GetWindowRect(window, &r);
        return r;
    }

    // A picture of the dialog for people to look at (saved when VZ_SCREENSHOT_DIR is set).
    static void SaveDialogPicture(HWND dialog, const std::string& name) { SaveScreenshot(dialog, name); }
};

// A top-level engine window to be a dialog's parent, destroyed with the object.
class TestParentWindow {
public:
    TestParentWindow(int x, int y, int width, int height);
    ~TestParentWindow();
    HWND Handle() const { return window_; }

private:
    HWND window_ = nullptr;
};

inline intptr_t TestParentProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

inline TestParentWindow::TestParentWindow(int x, int y, int width, int height) {
    if (!IsWindowClassRegistered(u"VzDialogTestParent")) {
        VzWindowClass c;
        c.name = u"VzDialogTestParent";
        c.proc = TestParentProc;
        c.background = VzSysColorBackground(COLOR_WINDOW);
        RegisterWindowClass(c);
    }
    window_ = CreateVzWindow(u"VzDialogTestParent", u"Parent", WS_CAPTION | WS_VISIBLE, x, y, width, height, nullptr,
                             0, nullptr);
}

inline TestParentWindow::~TestParentWindow() {
    if (IsWindow(window_))
        DestroyWindow(window_);
}
