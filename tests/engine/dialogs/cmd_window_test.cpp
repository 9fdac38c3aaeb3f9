// The command window: its exports and shown flag, the texts it shows as a view pushes them, the scrolled
// history, its lifetime with its frame, and a picture of it under a view.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "dialogs/cmd_window.h"
#include "dialogs/status_bar.h"
#include "engine/view/hosted_view_test.h"
#include "gui_support/screenshots.h"
#include "foundation/lang_table.h"
#include "platform/window.h"
#include "service/default_texts.h"

namespace cmd_window_test {

VzCmdWnd& Cmd(HANDLE h) { return *VzCmdWnd::FromHandle(h); }

VzRect FrameRect(HANDLE h) {
    // The frame's place in its parent, from the two screen rectangles.
    VzRect frame, parent;
    GetWindowRect(Cmd(h).Frame(), &frame);
    GetWindowRect(GetParent(Cmd(h).Frame()), &parent);
    VzPoint origin{0, 0};
    ClientToScreen(GetParent(Cmd(h).Frame()), &origin);
    return VzRect{frame.left - origin.x, frame.top - origin.y, frame.right - origin.x, frame.bottom - origin.y};
}

std::string Str(const VzRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

std::u16string HistoryText(HANDLE h) { return GetWindowText(Cmd(h).History()); }

class CmdWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultTexts();
        ASSERT_TRUE(EnsureGuiApplication());
        host_ = TestMakeHostWidget(400, 300);
        ASSERT_NE(host_, nullptr);
    }
    void TearDown() override {
        if (host_)
            TestDestroyHostWidget(host_);
        EngineLangTable().Reset();
    }
    HWND host_ = nullptr;
};

TEST_F(CmdWindowTest, CreateMakesAFrameWithHistoryAndPromptLine) {
    HANDLE h = vzCreateCmdwin(host_, 10, 200, 380, 90);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(*static_cast<const uint32_t*>(h), 0x1EE8D23u);
    const VzCmdWnd& cmd = Cmd(h);
    ASSERT_TRUE(IsWindow(cmd.Frame()));
    EXPECT_TRUE(IsWindowVisible(cmd.Frame()));
    EXPECT_EQ(GetParent(cmd.Frame()), host_);
    EXPECT_EQ(Str(FrameRect(h)), Str(VzRect{10, 200, 390, 290}));
    EXPECT_TRUE(vzPropGetBool(h, vzapi::VZ_PROP_CMDWIN_SHOW));
    EXPECT_TRUE(cmd.Prompt().empty());
    EXPECT_TRUE(cmd.TypedText().empty());
    // History above, one text line of prompt below, both the frame's width.
    VzRect client;
    ASSERT_TRUE(GetClientRect(cmd.Frame(), &client));
    EXPECT_GT(cmd.LineHeight(), 3);
    EXPECT_LT(cmd.LineHeight(), 40);
    VzRect line, history;
    ASSERT_TRUE(GetClientRect(cmd.PromptLine(), &line));
    ASSERT_TRUE(GetClientRect(cmd.History(), &history));
    EXPECT_EQ(line.Width(), client.Width());
    EXPECT_EQ(line.Height(), cmd.LineHeight());
    EXPECT_EQ(cmd.Width(), client.Width());
    EXPECT_EQ(GetParent(cmd.History()), cmd.Frame());

    // Bad parents give no window.
    int standIn = 0;
    EXPECT_EQ(vzCreateCmdwin(nullptr, 0, 0, 10, 10), nullptr);
    EXPECT_EQ(vzCreateCmdwin(reinterpret_cast<HWND>(&standIn), 0, 0, 10, 10), nullptr);
}

TEST_F(CmdWindowTest, UpdateShowsTheCommandPromptAndNothingElse) {
    HANDLE h = vzCreateCmdwin(host_, 0, 200, 400, 100);
    ASSERT_NE(h, nullptr);
    Cmd(h).SetPrompt(u"Specify first point:");
    Cmd(h).SetTypedText(u"12,5");
    EXPECT_EQ(Cmd(h).PromptLineText(), u"Specify first point: 12,5");
    EXPECT_EQ(vzCmdwinUpdate(h), 1);
    EXPECT_EQ(Cmd(h).PromptLineText(), u"Command: ");
    EXPECT_EQ(Cmd(h).ComposeLine(), u"Command: ");
}

TEST_F(CmdWindowTest, LongTextsAreCut) {
    HANDLE h = vzCreateCmdwin(host_, 0, 200, 400, 100);
    ASSERT_NE(h, nullptr);
    const std::u16string p300(300, u'p'), t300(300, u't');
    Cmd(h).SetPrompt(p300.c_str());
    EXPECT_EQ(Cmd(h).Prompt(), p300.substr(0, 250));
    Cmd(h).SetTypedText(t300);
    EXPECT_EQ(Cmd(h).TypedText(), t300.substr(0, 250));
    // prompt, blank, typed text: 501 characters, composed into 255.
    EXPECT_EQ(Cmd(h).ComposeLine(), p300.substr(0, 250) + u" " + t300.substr(0, 4));
    // A new prompt clears the typed text.
    Cmd(h).SetPrompt(u"Next:");
    EXPECT_EQ(Cmd(h).ComposeLine(), u"Next: ");
}

TEST_F(CmdWindowTest, ResizeMovesOnlyAShownWindow) {
    HANDLE h = vzCreateCmdwin(host_, 0, 200, 400, 100);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(vzCmdwinResize(h, 5, 150, 300, 120), 1);
    EXPECT_EQ(Str(FrameRect(h)), Str(VzRect{5, 150, 305, 270}));

    EXPECT_EQ(vzPropPutBool(h, vzapi::VZ_PROP_CMDWIN_SHOW, 0), 1);
    EXPECT_FALSE(vzPropGetBool(h, vzapi::VZ_PROP_CMDWIN_SHOW));
    EXPECT_FALSE(IsWindowVisible(Cmd(h).Frame()));
    EXPECT_EQ(vzPropPutBool(h, vzapi::VZ_PROP_CMDWIN_SHOW, 0), 1) << "a repeated write does nothing and succeeds";
    EXPECT_EQ(vzCmdwinResize(h, 0, 100, 200, 50), 1) << "hidden: success, nothing moves";
    EXPECT_EQ(Str(FrameRect(h)), Str(VzRect{5, 150, 305, 270}));

    EXPECT_EQ(vzPropPutBool(h, vzapi::VZ_PROP_CMDWIN_SHOW, 7), 1);
    EXPECT_TRUE(vzPropGetBool(h, vzapi::VZ_PROP_CMDWIN_SHOW));
    EXPECT_TRUE(IsWindowVisible(Cmd(h).Frame()));
    EXPECT_EQ(Str(FrameRect(h)), Str(VzRect{5, 150, 305, 270}));
    EXPECT_EQ(vzCmdwinResize(h, 0, 100, 200, 50), 1);
    EXPECT_EQ(Str(FrameRect(h)), Str(VzRect{0, 100, 200, 150}));
}

// The prompt line as the screen shows it, as a count of dark pixels per column.
std::vector<int> DarkColumns(HANDLE h) {
    VzBitmap picture;
    EXPECT_TRUE(GrabWindow(Cmd(h).PromptLine(), picture));
    std::vector<int> columns(size_t(picture.Width()), 0);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if ((picture.PixelColor(x, y) & 0xFF) < 0x60)
                ++columns[size_t(x)];
    return columns;
}

TEST_F(CmdWindowTest, AWindowShownAgainShowsTheTextsItGotWhileHidden) {
    HANDLE h = vzCreateCmdwin(host_, 0, 200, 400, 100);
    ASSERT_NE(h, nullptr);
    Cmd(h).SetPrompt(u"A:");
    const std::vector<int> shortPrompt = DarkColumns(h);
    ASSERT_EQ(vzPropPutBool(h, vzapi::VZ_PROP_CMDWIN_SHOW, 0), 1);
    Cmd(h).SetPrompt(u"Specify the opposite corner of the rectangle:");
    ASSERT_EQ(vzPropPutBool(h, vzapi::VZ_PROP_CMDWIN_SHOW, 1), 1);
    const std::vector<int> shown = DarkColumns(h);
    InvalidateRect(Cmd(h).PromptLine(), nullptr, false);
    EXPECT_EQ(shown, DarkColumns(h));
    EXPECT_NE(shown, shortPrompt);
}

TEST_F(CmdWindowTest, AFrameResizedToNoHeightKeepsItsLayout) {
    HANDLE h = vzCreateCmdwin(host_, 0, 200, 400, 100);
    ASSERT_NE(h, nullptr);
    VzRect before, after;
    ASSERT_TRUE(GetClientRect(Cmd(h).History(), &before));
    const int width = Cmd(h).Width();
    for (const VzRect r : {VzRect{0, 200, 400, 200}, VzRect{0, 200, 0, 300}}) {
        ASSERT_EQ(vzCmdwinResize(h, r.left, r.top, r.Width(), r.Height()), 1);
        ASSERT_TRUE(GetClientRect(Cmd(h).History(), &after));
        EXPECT_EQ(Str(after), Str(before));
        EXPECT_EQ(Cmd(h).Width(), width);
    }
}

TEST_F(CmdWindowTest, WrongHandlesAreRefusedWithoutTouchingTheErrorCode) {
    HANDLE cmd = vzCreateCmdwin(host_, 0, 200, 400, 100);
    HANDLE bar = vzCreateStatbar(host_);
    ASSERT_NE(cmd, nullptr);
    ASSERT_NE(bar, nullptr);
    // A host widget whose destruction takes the command window with it.
    HWND otherHost = TestMakeHostWidget(200, 100);
    HANDLE gone = vzCreateCmdwin(otherHost, 0, 0, 200, 100);
    ASSERT_NE(gone, nullptr);
    ASSERT_TRUE(TestDestroyHostWidget(otherHost));
    uint32_t standIn = 0x1EE8D23u;  // carries the tag but is no command window

    SetErrorCode(kVzErrLoad);
    for (HANDLE bad : {static_cast<HANDLE>(nullptr), static_cast<HANDLE>(&standIn), bar, gone}) {
        EXPECT_EQ(vzCmdwinUpdate(bad), 0);
        EXPECT_EQ(vzCmdwinResize(bad, 0, 0, 10, 10), 0);
        EXPECT_EQ(vzPropPutBool(bad, vzapi::VZ_PROP_CMDWIN_SHOW, 1), 0);
        EXPECT_EQ(vzPropGetBool(bad, vzapi::VZ_PROP_CMDWIN_SHOW), 0);
    }
    // The ids of the property window and the rest of the range are not the command window's.
    for (int id : {11002, 11003, 11004, 11999}) {
        EXPECT_EQ(vzPropPutBool(cmd, id, 1), 0) << id;
        EXPECT_EQ(vzPropGetBool(cmd, id), 0) << id;
    }
    EXPECT_EQ(ErrorCode(), kVzErrLoad);
    SetErrorCode(kVzErrNone);
    EXPECT_EQ(vzDeleteStatbar(bar), 1);
}

// A view over the top of the host with a command window under it, bound.
class BoundCmdWindowTest : public HostedViewTest {
protected:
    void SetUp() override {
        SetDefaultTexts();
        MakeView(480, 320, 0);
        ASSERT_TRUE(vzWndResize(h_, 0, 0, 480, 220));
        cmd_ = vzCreateCmdwin(host_, 0, 220, 480, 100);
        ASSERT_NE(cmd_, nullptr);
    }
    void TearDown() override {
        HostedViewTest::TearDown();
        EngineLangTable().Reset();
    }
    // Keys as a user types them on a US keyboard.
    void Type(std::u16string_view keys) {
        for (char16_t c : keys) {
            int vk = c;
            uint32_t flags = 0;
            if (c == u' ')
                vk = VK_SPACE;
            else if (c == u'\r')
                vk = VK_RETURN;
            else if (c >= u'a' && c <= u'z')
                vk = c - 32;
            else if (c == u',' || c == u'<')
                vk = VK_OEM_COMMA;
            else if (c == u'@')
                vk = '2';
            if (c == u'<' || c == u'@')
                flags = MK_SHIFT;
            ASSERT_TRUE(TestKey(View().Window(), vk, c, flags)) << char(c);
        }
    }
    HANDLE cmd_ = nullptr;
};

TEST_F(BoundCmdWindowTest, BindingPushesHistoryAndPrompt) {
    // History gathered before the window came: without one, a prompt itself enters the history.
    View().AddHistoryLine(u"first");
    View().AddHistoryLine(u"");
    View().SetPrompt(u"second");
    EXPECT_EQ(View().CommandHistory(), u"first\r\nsecond");
    EXPECT_EQ(View().CurrentPrompt(), u"second");
    int standIn = 0x1EE8D23;
    EXPECT_EQ(vzWndSetCmdwin(h_, &standIn), 0);
    EXPECT_EQ(View().CommandWindow(), nullptr);
    EXPECT_EQ(vzWndSetCmdwin(h_, cmd_), 1);
    EXPECT_EQ(View().CommandWindow(), cmd_);
    EXPECT_EQ(HistoryText(cmd_), u"first\r\nsecond");
    EXPECT_EQ(Cmd(cmd_).PromptLineText(), u"Command: ") << "no command runs";
    EXPECT_EQ(vzWndSetCmdwin(h_, nullptr), 1);
    EXPECT_EQ(View().CommandWindow(), nullptr);
    EXPECT_EQ(vzWndSetCmdwin(nullptr, cmd_), 0);
}

TEST_F(BoundCmdWindowTest, PromptsTypedTextAndSubmittedLinesReachTheWindow) {
    ASSERT_EQ(vzWndSetCmdwin(h_, cmd_), 1);
    struct Step {
        const char16_t* prompt;  // set before typing; null: none
        std::u16string keys;
        std::u16string promptLine;  // shown afterwards
        std::u16string lastHistory;
    };
    const Step steps[] = {
        {nullptr, u"ci", u"Command: CI", u""},
        // No command knows a word in the bare view: the unknown-command line, then the prompt again.
        {nullptr, u"rcle\r", u"Command: ",
         u"Command: CIRCLE\r\nUnknown command \"CIRCLE\".  Press F1 for help. "},
        {u"Specify centre point:", u"", u"Specify centre point: ", u"Command: "},
        {nullptr, u"10,20", u"Specify centre point: 10,20", u"Command: "},
    };
    std::u16string history;
    for (const Step& s : steps) {
        if (s.prompt)
            View().SetPrompt(s.prompt);
        Type(s.keys);
        EXPECT_EQ(Cmd(cmd_).PromptLineText(), s.promptLine) << std::string(s.promptLine.begin(), s.promptLine.end());
        const std::u16string shown = HistoryText(cmd_);
        EXPECT_EQ(shown, View().CommandHistory());
        if (!s.lastHistory.empty()) {
            ASSERT_GE(shown.size(), s.lastHistory.size());
            EXPECT_EQ(shown.substr(shown.size() - s.lastHistory.size()), s.lastHistory);
        }
    }
    // A command that takes the line without a prompt of its own: the line still goes into the history.
    struct Taker : VzViewCommand {
        std::u16string taken;
        void EndRun(bool) override {}
        bool TakeTypedText(std::u16string_view text, bool) override {
            taken.assign(text);
            return true;
        }
    } taker;
    View().SetRunningCommand(&taker);
    Type(u"\r");
    EXPECT_EQ(taker.taken, u"10,20");
    EXPECT_EQ(Cmd(cmd_).PromptLineText(), u"Specify centre point: ");
    const std::u16string shown = HistoryText(cmd_);
    EXPECT_EQ(shown.substr(shown.rfind(u"\r\n") + 2), u"Specify centre point: 10,20");
    // Cancelling returns to the command prompt.
    View().CancelCommand();
    EXPECT_EQ(Cmd(cmd_).PromptLineText(), u"Command: ");

    // Hidden, the window takes no typed text and a line submitted meanwhile is dropped.
    ASSERT_EQ(vzPropPutBool(cmd_, vzapi::VZ_PROP_CMDWIN_SHOW, 0), 1);
    const std::u16string before = View().CommandHistory();
    Type(u"ab\r");
    EXPECT_EQ(Cmd(cmd_).PromptLineText(), u"Command: ");
    EXPECT_EQ(View().CommandHistory(), before);
}

TEST_F(BoundCmdWindowTest, ALongHistoryKeepsItsNewestLinesScrolledIntoView) {
    ASSERT_EQ(vzWndSetCmdwin(h_, cmd_), 1);
    for (int i = 0; i < 400; ++i)
        View().AddHistoryLine(u"Line number " + std::u16string(1, char16_t(u'A' + i % 26)) + u" of the long history");
    const std::u16string& history = View().CommandHistory();
    EXPECT_LE(history.size(), VzWindow::kHistoryUnits - 1);
    EXPECT_GT(history.size(), VzWindow::kHistoryUnits - 100) << "only whole old lines go";
    EXPECT_EQ(history.substr(0, 12), u"Line number ") << "the oldest kept line is whole";
    const std::u16string last = u"Line number " + std::u16string(1, char16_t(u'A' + 399 % 26)) + u" of the long history";
    EXPECT_EQ(history.substr(history.size() - last.size()), last);
    EXPECT_EQ(HistoryText(cmd_), history);
    // The history shows its end: the first visible line is far down.
    HWND edit = Cmd(cmd_).History();
    const int lines = int(SendMessage(edit, EM_GETLINECOUNT, 0, 0));
    const int first = int(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    EXPECT_GT(lines, 100);
    EXPECT_GT(first, lines - 10);

    // A line longer than the whole history still leaves it within its size.
    View().AddHistoryLine(std::u16string(5000, u'x'));
    EXPECT_LE(View().CommandHistory().size(), VzWindow::kHistoryUnits - 1);
    EXPECT_EQ(View().CommandHistory().back(), u'x');
}

TEST_F(BoundCmdWindowTest, TheWindowGoesWithItsParentAndTheViewForgetsIt) {
    HWND parent = TestMakeHostWidget(300, 100);
    HANDLE child = vzCreateCmdwin(parent, 0, 0, 300, 100);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(vzWndSetCmdwin(h_, child), 1);
    ASSERT_TRUE(TestDestroyHostWidget(parent));
    EXPECT_EQ(VzCmdWnd::FromHandle(child), nullptr);
    EXPECT_EQ(View().CommandWindow(), nullptr);
    // The view goes on without it.
    View().SetPrompt(u"Next point:");
    Type(u"5\r");
    EXPECT_EQ(vzWndSetCmdwin(h_, child), 0);
}

// A drawing command as the command layer will run it: each typed point is taken and the next one asked.
class PointsCommand : public VzViewCommand {
public:
    explicit PointsCommand(VzWindow& view) : view_(view) {}
    void EndRun(bool) override {}
    bool TakeTypedText(std::u16string_view, bool) override {
        view_.SetPrompt(u"Specify next point or [Undo]:");
        return true;
    }

private:
    VzWindow& view_;
};

TEST_F(BoundCmdWindowTest, Screenshot) {
    ASSERT_EQ(vzWndSetCmdwin(h_, cmd_), 1);
    Type(u"lnie\r");  // a slip of the fingers
    PointsCommand command(View());
    View().SetRunningCommand(&command);
    View().SetPrompt(u"Specify first point:");
    Type(u"10,20\r@250<30\r@100<120\r@250<210");
    SaveScreenshot(host_, "cmd_window_under_view");
    EXPECT_EQ(Cmd(cmd_).PromptLineText(), u"Specify next point or [Undo]: @250<210");

    // The prompt line is white with black text from its left end, none beyond the text.
    VzBitmap picture;
    ASSERT_TRUE(GrabWindow(Cmd(cmd_).PromptLine(), picture));
    const int h = picture.Height();
    int darkLeft = picture.Width(), darkRight = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const COLORREF c = picture.PixelColor(x, y);
            if ((c & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) < 0x60) {
                darkLeft = std::min(darkLeft, x);
                darkRight = std::max(darkRight, x);
            }
        }
    }
    EXPECT_EQ(picture.PixelColor(picture.Width() - 2, h / 2), 0xFFFFFFu);
    EXPECT_LE(darkLeft, 4);
    EXPECT_GT(darkRight, 100);
    EXPECT_LT(darkRight, picture.Width() - 50);
    View().SetRunningCommand(nullptr);
}

}  // namespace cmd_window_test
