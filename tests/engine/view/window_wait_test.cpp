// Waiting for a picked point (vzWndWaitPoint) with scripted presses inside the wait's loop, and the hover
// text (vzWndHoverText): its state, its repaints and where a grabbed picture shows it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/file_dialogs.h"
#include "foundation/utf_convert.h"
#include "service/plugin_host.h"

#include "foundation/lang_table.h"
#include "gui_support/screenshots.h"
#include "gui_support/gui_environment.h"
#include "platform/bitmap.h"
#include "service/engine_globals.h"
#include "engine/view/window_api_fixture.h"

namespace {

// Runs each test against a real view whose modal calls are answered by scripts. A test queues its
// script first, then makes the blocking call; the responder runs the script while that call is
// still on the stack, so presses and state checks happen in the middle of the wait. Problems the
// responder meets are collected as text instead of failing the test, which lets a test assert
// either that none came up or that exactly one did.
class WindowWaitTest : public WindowApiTest {
protected:
    void SetUp() override {
        WindowApiTest::SetUp();
        failures_.clear();
        // The lambda holds `this`, so the responder must be replaced before the fixture is
        // destroyed; TearDown does that.
        VzTestResponder::Install([this](const std::string& failure) { failures_.push_back(failure); });
    }
    void TearDown() override {
        // A script still queued here means that a wait or dialog the test expected never opened.
        EXPECT_EQ(VzTestResponder::Pending(), 0u);
        InstallDefaultTestResponder();
        WindowApiTest::TearDown();
    }
    // Scripts the next wait: `act` runs inside its loop.
    void Expect(std::function<void()> act) {
        // `act` is copied into the queue, but whatever it captures by reference must live until
        // the blocking call returns. The 0 returned here does not end the wait: only a press or
        // key sent by `act` does.
        VzTestResponder::Expect(VzModalKind::PointWait, [act](VzModal&) {
            act();
            return intptr_t{0};
        });
    }
    std::vector<std::string> failures_;
};

TEST_F(WindowWaitTest, PressesEndTheWait) {
    // The tests pass this key as the prompt, so seeing "Pick the corner" in the view proves that
    // the prompt was looked up in the language table.
    EngineLangTable().Add(u"WAITTEST_PICK", u"Pick the corner");
    struct Case {
        const char* name;
        std::function<void(HWND view, HWND host)> press;
        BOOL result;
        bool pointFromPress;  // the picked point is the press's drawing point, else (0, 0)
    };
    // The fourth row shows that moves and ordinary keys leave the wait running. The last presses
    // in the host: the wait still ends with 1, but no point of the view was picked, so the outputs
    // are 0, 0.
    const Case cases[] = {
        {"left press in the view", [](HWND v, HWND) { TestMouse(v, WM_LBUTTONDOWN, 120, 30); }, 1, true},
        {"right press", [](HWND v, HWND) { TestMouse(v, WM_RBUTTONDOWN, 120, 30); }, 0, false},
        {"Esc", [](HWND v, HWND) { TestKey(v, VK_ESCAPE); }, 0, false},
        {"moves and other keys first, then a left press",
         [](HWND v, HWND) {
             TestMouse(v, WM_MOUSEMOVE, 10, 10);
             TestKey(v, 'A');
             TestMouse(v, WM_LBUTTONDOWN, 120, 30);
         },
         1, true},
        {"left press in another window", [](HWND, HWND host) { TestMouse(host, WM_LBUTTONDOWN, 350, 250); }, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string promptSeen;
        bool waitingSeen = false;
        // Prompt and waiting state exist only during the wait, so they are copied out here and
        // checked after the call has returned.
        Expect([&] {
            promptSeen = View().PromptText();
            waitingSeen = View().IsWaitingForPoint();
            c.press(Wnd(), host_);
        });
        // Starting at -1 tells an output the call set to 0 from one it never wrote.
        double x = -1, y = -1;
        EXPECT_EQ(vzWndWaitPoint(h_, u"WAITTEST_PICK", &x, &y), c.result);
        // A cancelled wait returns 0 without an error: the code stays 0 for every row.
        EXPECT_EQ(vzGetErrorCode(), 0);
        EXPECT_EQ(promptSeen, u"Pick the corner");
        EXPECT_TRUE(waitingSeen);
        EXPECT_FALSE(View().IsWaitingForPoint());
        EXPECT_EQ(View().PromptText(), u"");
        // The comparison is exact, so the wait has to deliver the very values PixelToDrawing gives
        // for pixel (120, 30).
        const VzDPoint expected = c.pointFromPress ? View().PixelToDrawing(120, 30) : VzDPoint{};
        EXPECT_EQ(x, expected.x);
        EXPECT_EQ(y, expected.y);
    }
    EXPECT_TRUE(failures_.empty());
}

TEST_F(WindowWaitTest, OutputsMayBeLeftOutAndAPromptWithoutTranslationShowsItself) {
    std::u16string promptSeen;
    Expect([&] {
        promptSeen = View().PromptText();
        TestMouse(Wnd(), WM_LBUTTONDOWN, 5, 5);
    });
    // Both output pointers may be null. The text is no key of the table, so it is shown as it
    // stands.
    EXPECT_EQ(vzWndWaitPoint(h_, u"Select a point", nullptr, nullptr), 1);
    EXPECT_EQ(promptSeen, u"Select a point");
    // A long prompt is cut to what the prompt holds.
    const std::u16string longPrompt(400, u'p');
    Expect([&] {
        promptSeen = View().PromptText();
        TestMouse(Wnd(), WM_RBUTTONDOWN, 5, 5);
    });
    // The 0 comes from the right press, not from the length: 400 characters are accepted and
    // shortened to kPromptTextChars.
    EXPECT_EQ(vzWndWaitPoint(h_, longPrompt.c_str(), nullptr, nullptr), 0);
    EXPECT_EQ(promptSeen.size(), VzWindow::kPromptTextChars);
}

TEST_F(WindowWaitTest, AWaitNobodyEndsIsCancelledAndReported) {
    // The script runs but presses nothing, so the responder has to cancel the wait; otherwise the
    // call would never return.
    Expect([] {});
    double x = 7, y = 7;
    EXPECT_EQ(vzWndWaitPoint(h_, nullptr, &x, &y), 0);
    // A cancelled wait overwrites the outputs: the 7s become 0.
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ASSERT_EQ(failures_.size(), 1u);
    EXPECT_NE(failures_[0].find("wait for a point"), std::string::npos);
    // Without a script at all the wait never starts.
    failures_.clear();
    // No script is queued for this call, which again gives 0 and exactly one reported failure.
    EXPECT_EQ(vzWndWaitPoint(h_, nullptr, &x, &y), 0);
    EXPECT_EQ(failures_.size(), 1u);
}

TEST_F(WindowWaitTest, WithoutTheResponderNobodyCanPressUnderTheOffscreenPlatform) {
    // With no responder and no way to press, the call must return 0 by itself instead of blocking
    // the test run.
    VzTestResponder::Uninstall();
    double x = 7, y = 7;
    EXPECT_EQ(vzWndWaitPoint(h_, nullptr, &x, &y), 0);
    EXPECT_EQ(x, 0);
    // Puts back what SetUp installed, so that TearDown finds the usual state.
    VzTestResponder::Install([this](const std::string& failure) { failures_.push_back(failure); });
}

TEST_F(WindowWaitTest, OneWaitAtATime) {
    HANDLE second = vzCreateWindow(host_, 0);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(vzWndResize(second, 210, 0, 100, 100));
    // -1 is neither the refusal (0) nor a picked point (1), so a script that never ran would show.
    int nested = -1, other = -1;
    Expect([&] {
        // A host procedure called inside the wait asks for another point: refused at once, in any view.
        nested = vzWndWaitPoint(h_, nullptr, nullptr, nullptr);
        other = vzWndWaitPoint(second, nullptr, nullptr, nullptr);
        // The outer wait must survive both refusals: this press still ends it with 1 and its own
        // point.
        TestMouse(Wnd(), WM_LBUTTONDOWN, 20, 20);
    });
    double x = 0, y = 0;
    EXPECT_EQ(vzWndWaitPoint(h_, nullptr, &x, &y), 1);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(x, View().PixelToDrawing(20, 20).x);
    // A refused call must not leave the second view marked as waiting.
    EXPECT_FALSE(VzWindow::FromHandle(second)->IsWaitingForPoint());
    EXPECT_TRUE(vzDeleteWindow(second));
}

TEST_F(WindowWaitTest, DeletingTheViewWhileItWaitsIsSafe) {
    // The script and the checks need the handle after h_ has been cleared.
    HANDLE h = h_;
    Expect([&] {
        EXPECT_TRUE(vzDeleteWindow(h));
        // The view is gone by now, so the press goes to the host. As a left press outside the view
        // it ends the wait with 1.
        TestMouse(host_, WM_LBUTTONDOWN, 5, 5);
    });
    // Cleared before the call, so the fixture no longer refers to a view that the script deletes.
    h_ = nullptr;
    EXPECT_EQ(vzWndWaitPoint(h, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(VzWindow::FromHandleForDelete(h), nullptr);
    EXPECT_EQ(vzWndRedraw(h), 0);
}

TEST_F(WindowWaitTest, HoverTextStateAndRepaints) {
    // A grab paints what is invalid (WM_PAINT comes only for an invalid part).
    const auto paintsAfterPump = [this] {
        VzBitmap picture;
        EXPECT_TRUE(GrabWindow(Wnd(), picture));
        return View().PaintCount();
    };
    // Hiding what is not shown does not repaint.
    uint64_t paints = paintsAfterPump();
    EXPECT_TRUE(vzWndHoverText(h_, u"", 10, 10, 1));
    EXPECT_TRUE(vzWndHoverText(h_, nullptr, 10, 10, 1));
    EXPECT_EQ(paintsAfterPump(), paints);
    EXPECT_EQ(View().HoverText(), u"");

    const std::u16string longText(100, u'h');
    EXPECT_TRUE(vzWndHoverText(h_, longText.c_str(), 30, 40, 7));
    EXPECT_GT(paintsAfterPump(), paints);
    // The view keeps the first 63 of the 100 characters.
    EXPECT_EQ(View().HoverText(), std::u16string(63, u'h'));
    EXPECT_EQ(View().HoverPosition().x, 30);
    EXPECT_EQ(View().HoverPosition().y, 40);
    EXPECT_EQ(View().HoverAlign(), uint32_t(TA_TOP | TA_CENTER));

    paints = paintsAfterPump();
    // Hiding shown text does repaint, and it resets the alignment to that of kind 0.
    EXPECT_TRUE(vzWndHoverText(h_, nullptr, 0, 0, 0));
    EXPECT_GT(paintsAfterPump(), paints);
    EXPECT_EQ(View().HoverText(), u"");
    EXPECT_EQ(View().HoverAlign(), uint32_t(TA_BOTTOM));

    // Kinds outside 0 to 8, here 9 and -1, fall back to the alignment of kind 0. Rows without
    // TA_CENTER or TA_RIGHT are left aligned, since TA_LEFT is 0.
    const std::pair<int, uint32_t> kinds[] = {
        {1, TA_BOTTOM | TA_CENTER}, {2, TA_BOTTOM | TA_RIGHT}, {3, TA_BASELINE}, {4, TA_BASELINE | TA_CENTER},
        {5, TA_BASELINE | TA_RIGHT}, {6, TA_TOP}, {7, TA_TOP | TA_CENTER}, {8, TA_TOP | TA_RIGHT},
        {0, TA_BOTTOM}, {9, TA_BOTTOM}, {-1, TA_BOTTOM},
    };
    for (const auto& [kind, align] : kinds)
        EXPECT_EQ(VzWindow::HoverAlignOfKind(kind), align) << kind;
}

TEST_F(WindowWaitTest, MessageBoxOverTheViewAnswersWithTheButtonPressed) {
    // The caption is shared by the whole process, so it is put back at the end for the tests that
    // follow.
    const std::u16string savedCaption = EngineGlobals().messageCaption;
    EngineGlobals().messageCaption = u"Survey";
    const std::pair<uint32_t, int> cases[] = {{MB_YESNO | MB_ICONQUESTION, IDNO}, {MB_OK, IDOK}};
    for (const auto& [type, answer] : cases) {
        VzModal seen;
        // The init-capture makes a plain copy of the structured binding, which lambdas before
        // C++20 cannot capture by name.
        VzTestResponder::Expect(VzModalKind::MessageBox, [&, answer = answer](VzModal& modal) {
            seen = modal;
            return intptr_t(answer);
        });
        EXPECT_EQ(vzWndMessage(h_, u"Close the survey?", type), answer);
        EXPECT_EQ(vzGetErrorCode(), 0);
        EXPECT_EQ(seen.caption, u"Survey");
        EXPECT_EQ(seen.text, u"Close the survey?");
        EXPECT_EQ(seen.type, type);
    }
    // A null view is refused with error 1, and no answer is queued because no box is expected.
    EXPECT_EQ(vzWndMessage(nullptr, u"x", MB_OK), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EngineGlobals().messageCaption = savedCaption;
}

TEST_F(WindowWaitTest, SaveCommandsSaveTheViewsDrawingAfterCancellingTheRunningCommand) {
    // The process id keeps test programs running at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vz_window_save_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    BuildFileFilters();
    Line(0, 0, 10, 10);

    struct Command : VzViewCommand {
        int cancelled = 0;
        // Adds 1 only for a cancelling end, so a command ended normally would leave the count at
        // 0.
        void EndRun(bool cancel) override { cancelled += cancel; }
    } command;
    // The view gets a pointer to a local object, so it must have let go of it before the test
    // returns; the null check below confirms that.
    View().SetRunningCommand(&command);
    drawing_->SetFileName(FromUtf8((folder / "plan.vzd").string()));
    // Command 1 saves under the drawing's own name; no dialog is scripted for it.
    EXPECT_EQ(vzWndExeCommand(h_, 1, 0), 1);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(command.cancelled, 1);
    EXPECT_EQ(View().RunningCommand(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(folder / "plan.vzd"));

    // Save as: the dialog chooses the name; cancelled, nothing is saved (error 3).
    const std::u16string other = FromUtf8((folder / "other.vzd").string());
    // Plays the user's part: writes the chosen path into the dialog's data and returns 1 to
    // accept. The drawing takes over that name.
    VzTestResponder::Expect(VzModalKind::FileDialog, [&](VzModal& modal) -> intptr_t {
        EXPECT_TRUE(modal.file->save);
        modal.file->path = other;
        modal.file->filterIndex = 1;
        return 1;
    });
    EXPECT_EQ(vzWndExeCommand(h_, 2, 0), 1);
    EXPECT_TRUE(std::filesystem::exists(folder / "other.vzd"));
    EXPECT_EQ(drawing_->GetFileName(), other);
    VzTestResponder::Expect(VzModalKind::FileDialog, [](VzModal&) -> intptr_t { return 0; });
    EXPECT_EQ(vzWndExeCommand(h_, 2, 0), 0);
    EXPECT_EQ(vzGetErrorCode(), 3);
    EXPECT_TRUE(failures_.empty());

    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    // File types, dialog state and last folder outlive the test, so they are reset for the next
    // one.
    EngineFileTypes().Reset();
    FileDialogState().Reset();
    EngineGlobals().lastFolder.clear();
}

// The box of pixels of the hover text's fill colour in a picture; empty (left > right) when there are none.
VzRect FillBox(const VzBitmap& picture) {
    // Starts inside out, so the first matching pixel sets all four sides without a special case.
    // Right and bottom lie one past the last pixel: a single pixel at (3, 4) gives 3, 4, 4, 5.
    VzRect box{1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (picture.PixelColor(x, y) == VzWindow::kHoverFillColor) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

TEST_F(WindowWaitTest, TheHoverTextShowsAtItsAlignment) {
    ASSERT_TRUE(vzWndResize(h_, 0, 0, 300, 200));
    // The middle of the 300 x 200 view, which leaves room for the text on every side of the
    // anchor.
    const int ax = 150, ay = 100;
    struct Case {
        int kind;
        const char* name;
        char horizontal;  // 'l': the text begins at the anchor, 'c': centred on it, 'r': ends at it
        char vertical;    // 't': its top at the anchor, 'b': its bottom, 's': the base line (top above, bottom below)
    };
    const Case cases[] = {
        {6, "top_left", 'l', 't'},    {7, "top_centre", 'c', 't'},    {8, "top_right", 'r', 't'},
        {3, "base_left", 'l', 's'},   {4, "base_centre", 'c', 's'},   {5, "base_right", 'r', 's'},
        {0, "bottom_left", 'l', 'b'}, {1, "bottom_centre", 'c', 'b'}, {2, "bottom_right", 'r', 'b'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(vzWndHoverText(h_, u"Hover 12.5 m", ax, ay, c.kind));
        PumpWindowMessages(host_);
        VzBitmap picture;
        ASSERT_TRUE(GrabWindow(Wnd(), picture));
        const VzRect box = FillBox(picture);
        // Stops here when no fill pixel was found, as the checks below mean nothing for an empty
        // box.
        ASSERT_LT(box.left, box.right);
        EXPECT_GT(box.right - box.left, 40);  // the whole text, not a speck
        EXPECT_GT(box.bottom - box.top, 8);
        switch (c.horizontal) {
        case 'l': EXPECT_EQ(box.left, ax); break;
        case 'r': EXPECT_EQ(box.right, ax); break;
        // Halving drops the odd half pixel: a box from 99 to 200 gives 149 for an anchor at 150,
        // hence the tolerance of 1.
        default: EXPECT_LE(std::abs((box.left + box.right) / 2 - ax), 1); break;
        }
        switch (c.vertical) {
        case 't': EXPECT_EQ(box.top, ay); break;
        case 'b': EXPECT_EQ(box.bottom, ay); break;
        default:
            EXPECT_LT(box.top, ay);
            EXPECT_GT(box.bottom, ay);
            break;
        }
        // Dark text on the fill: some pixels inside the box are the text colour.
        bool text = false;
        for (int y = box.top; y < box.bottom && !text; ++y)
            for (int x = box.left; x < box.right && !text; ++x)
                text = picture.PixelColor(x, y) == VzWindow::kHoverTextColor;
        EXPECT_TRUE(text);
        SaveScreenshot(Wnd(), std::string("hover_text_") + c.name);
    }
    // Hidden again, nothing of it is left.
    ASSERT_TRUE(vzWndHoverText(h_, nullptr, 0, 0, 0));
    PumpWindowMessages(host_);
    VzBitmap picture;
    ASSERT_TRUE(GrabWindow(Wnd(), picture));
    EXPECT_GT(FillBox(picture).left, FillBox(picture).right);
}

}  // namespace
