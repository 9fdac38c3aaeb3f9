#pragma once

// Helpers of the dialog tests: the engine-wide state the dialogs read put back before and after each test,
// scripts for the modal windows a test opens, and pictures of dialogs for people to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "database/events.h"
#include "dialogs/dialog_icons.h"
#include "dialogs/dialogs_state.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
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
        if (!VzTestResponder::Installed())
            VzTestResponder::Install([](const std::string& failure) { ADD_FAILURE() << failure; });
        ResetDialogWorld();
        SetDefaultTexts();
    }
    void TearDown() override {
        EXPECT_EQ(VzTestResponder::Clear(), 0u) << "scripts left unused";
        ResetDialogWorld();
    }
    static void ResetDialogWorld() {
        EngineDialogsState().Reset();
        EngineEventState().Reset();
        ResetDialogIcons();
    }

    // Queues a script for the next dialog, which must be of the template; it acts on the open dialog.
    static void ExpectDialog(int templateId, std::function<void(HWND)> act) {
        VzTestResponder::Expect(VzModalKind::Dialog, [templateId, act](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.templateId, templateId);
            act(m.window);
            return 0;
        });
    }
    // Queues the answer of the next message box; `seen` (when given) receives what it showed.
    static void ExpectMessageBox(int answer, VzModal* seen = nullptr) {
        VzTestResponder::Expect(VzModalKind::MessageBox, [answer, seen](VzModal& m) -> intptr_t {
            if (seen)
                *seen = m;
            return answer;
        });
    }

    // The window rectangle of a control, in the dialog's client coordinates.
    static VzRect ItemRectInDialog(HWND dialog, int id) {
        VzRect r;
        GetWindowRect(GetDlgItem(dialog, id), &r);
        VzPoint topLeft{r.left, r.top};
        ScreenToClient(dialog, &topLeft);
        return VzRect{topLeft.x, topLeft.y, topLeft.x + r.Width(), topLeft.y + r.Height()};
    }
    static VzRect WindowRect(HWND window) {
        VzRect r;
        GetWindowRect(window, &r);
        return r;
    }

    // Saves a picture of the dialog into the folder named by VZ_SCREENSHOT_DIR, when it is set.
    static void SaveDialogPicture(HWND dialog, const std::string& name) {
        const char* folder = std::getenv("VZ_SCREENSHOT_DIR");
        if (!folder || !*folder)
            return;
        EXPECT_TRUE(SaveWindowImage(dialog, FromUtf8(std::string(folder) + "/" + name + ".png")));
    }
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
