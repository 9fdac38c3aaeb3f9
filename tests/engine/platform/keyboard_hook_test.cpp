// The process-wide keyboard filter and control tooltips: presses and releases offered once each, taken
// keys never reach the focused control, removal by another owner leaves the filter alone.

#include <gtest/gtest.h>

#include <vector>

#include "platform/gui_app.h"
#include "platform/keyboard_hook.h"
#include "platform/test_responder.h"
#include "platform/tooltip.h"
#include "platform/window.h"

namespace keyboard_hook_test {

struct Seen {
    std::vector<std::pair<int, bool>> keys;  // virtual key, pressed
    int take = 0;                            // the key the filter takes away (presses only)
};

bool Record(int vk, bool down, void* data) {
    auto* seen = static_cast<Seen*>(data);
    seen->keys.emplace_back(vk, down);
    return down && vk == seen->take;
}

class KeyboardHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        host = TestMakeHostWidget(200, 80);
        // Controls live in engine windows.
        if (!IsWindowClassRegistered(u"KeyboardHookTestPanel")) {
            VzWindowClass panelClass;
            panelClass.name = u"KeyboardHookTestPanel";
            panelClass.proc = &DefWindowProc;
            ASSERT_TRUE(RegisterWindowClass(panelClass));
        }
        panel = CreateVzWindow(u"KeyboardHookTestPanel", u"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 80, host, 1, nullptr);
        ASSERT_NE(panel, nullptr);
        edit = CreateVzWindow(u"EDIT", u"", WS_CHILD | WS_VISIBLE, 5, 5, 150, 20, panel, 7, nullptr);
        ASSERT_NE(edit, nullptr);
        SetFocus(edit);
    }
    void TearDown() override {
        RemoveKeyboardHook(nullptr);
        TestDestroyHostWidget(host);
    }
    HWND host = nullptr;
    HWND panel = nullptr;
    HWND edit = nullptr;
};

TEST_F(KeyboardHookTest, KeysAreOfferedOnceAndTakenKeysNeverArrive) {
    Seen seen;
    seen.take = 'B';
    ASSERT_TRUE(SetKeyboardHook(&Record, &seen));
    EXPECT_TRUE(IsKeyboardHookSet());
    TestKey(edit, 'A', u'a');
    TestKey(edit, 'B', u'b');
    EXPECT_EQ(GetWindowText(edit), u"a");  // B was taken away
    const std::vector<std::pair<int, bool>> expected{{'A', true}, {'A', false}, {'B', true}, {'B', false}};
    EXPECT_EQ(seen.keys, expected);

    // Another owner's removal leaves the filter; its own removes it.
    int other = 0;
    RemoveKeyboardHook(&other);
    EXPECT_TRUE(IsKeyboardHookSet());
    RemoveKeyboardHook(&seen);
    EXPECT_FALSE(IsKeyboardHookSet());
    TestKey(edit, 'B', u'b');
    EXPECT_EQ(GetWindowText(edit), u"ab");
    EXPECT_EQ(seen.keys.size(), 4u);
    EXPECT_FALSE(SetKeyboardHook(nullptr, &seen));
}

TEST_F(KeyboardHookTest, ControlTooltips) {
    EXPECT_TRUE(SetControlToolTip(edit, u"Name of the layer"));
    EXPECT_EQ(ControlToolTip(edit), u"Name of the layer");
    EXPECT_TRUE(SetControlToolTip(edit, u""));
    EXPECT_EQ(ControlToolTip(edit), u"");
    DestroyWindow(edit);
    EXPECT_FALSE(SetControlToolTip(edit, u"stale"));
    EXPECT_EQ(ControlToolTip(edit), u"");
}

}  // namespace keyboard_hook_test
