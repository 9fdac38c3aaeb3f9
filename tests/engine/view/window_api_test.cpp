// The window exports that zoom to a point or an entity, run commands by id, ask whether the view may close,
// keep the base point, the cursor, the paper, the magnifier and the attached windows, and their handle checks.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "api/api_frame.h"
#include "database/layout_page.h"
#include "engine/view/window_api_fixture.h"

namespace {

// A command as the command layer will run one: it counts how it was ended.
struct TestCommand : VzViewCommand {
    int finished = 0, cancelled = 0;
    void EndRun(bool cancel) override { ++(cancel ? cancelled : finished); }
};

TEST_F(WindowApiTest, ZoomPosOutsideTheLimitsOnlyRecentres) {
    const VzDRect before = View().Target();
    const double below = View().state().minScale / 2, above = View().state().zoomOutLimit * 2;
    for (double u : {below, above, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(u);
        ASSERT_TRUE(vzWndZoomRect(h_, before.x0, before.y0, before.x1, before.y1));
        ASSERT_TRUE(vzWndZoomPos(h_, 500, -300, u));
        EXPECT_NEAR(View().Target().Width(), before.Width(), 1e-9);
        EXPECT_NEAR(View().Target().Height(), before.Height(), 1e-9);
        EXPECT_NEAR(View().Target().CenterX(), 500, 1e-9);
        EXPECT_NEAR(View().Target().CenterY(), -300, 1e-9);
    }
    // Inside the limits the client's pixels take the new size: 200 x 100 pixels at 0.5.
    ASSERT_TRUE(vzWndZoomPos(h_, 10, 20, 0.5));
    EXPECT_EQ(View().Target(), (VzDRect{-40, -5, 60, 45}));
    EXPECT_NEAR(View().UnitsPerPixel(), 0.5, 1e-12);
    // Extents of a single point leave no zoom-out limit: the scale is still taken.
    ASSERT_TRUE(vzWndSetExtents(h_, 5, 5, 5, 5));
    ASSERT_EQ(View().state().zoomOutLimit, 0);
    ASSERT_TRUE(vzWndZoomPos(h_, 10, 20, 0.5));
    EXPECT_EQ(View().Target(), (VzDRect{-40, -5, 60, 45}));
    ASSERT_TRUE(vzWndZoomPos(h_, 10, 20, 2));
    EXPECT_EQ(View().Target(), (VzDRect{-190, -80, 210, 120}));
    // A locked view answers 1 and stays.
    View().SetLocked(true);
    EXPECT_TRUE(vzWndZoomPos(h_, 1000, 1000, 0.5));
    EXPECT_EQ(View().Target(), (VzDRect{-190, -80, 210, 120}));
    View().SetLocked(false);
}

TEST_F(WindowApiTest, ZoomEntShowsTheEntityScaledOnlyByFactorsBetweenZeroAndHundred) {
    VzDbLine* line = Line(10, 20, 50, 40);  // box (10, 20)-(50, 40), centre (30, 30)
    const VzDRect box{10, 20, 50, 40};
    const std::pair<double, VzDRect> cases[] = {
        {1, box}, {0, box}, {-3, box}, {100, box}, {250, box},
        {2, {-10, 10, 70, 50}}, {0.5, {20, 25, 40, 35}}, {99, box.Scaled(99)},
    };
    for (const auto& [factor, expected] : cases) {
        SCOPED_TRACE(factor);
        ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
        EXPECT_TRUE(vzWndZoomEnt(h_, line, factor));
        EXPECT_EQ(vzGetErrorCode(), 0);
        EXPECT_NEAR(View().Target().x0, expected.x0, 1e-9);
        EXPECT_NEAR(View().Target().y0, expected.y0, 1e-9);
        EXPECT_NEAR(View().Target().x1, expected.x1, 1e-9);
        EXPECT_NEAR(View().Target().y1, expected.y1, 1e-9);
    }
    // Not an entity, or an erased one: 0 with error code 0, the view unchanged.
    ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
    VzDbLine* erased = Line(0, 0, 5, 5);
    erased->SetErased(true);
    int notAnEntity = 0;
    for (HANDLE bad : {HANDLE(nullptr), HANDLE(&notAnEntity), HANDLE(drawing_.get()), HANDLE(ms_), HANDLE(erased)}) {
        EXPECT_FALSE(vzWndZoomEnt(h_, bad, 1));
        EXPECT_EQ(vzGetErrorCode(), 0);
    }
    EXPECT_EQ(View().Target(), (VzDRect{0, 0, 200, 100}));
}

TEST_F(WindowApiTest, PaperSizesByIdAndBySidesAndItsPlaceAndVisibility) {
    struct Case {
        double w, h;
        int ok, id, landscape;
    };
    const Case sizes[] = {
        {0.99, 297, 0, kVzPaperA4, 0}, {297, 0.99, 0, kVzPaperA4, 0}, {210, 297, 1, kVzPaperA4, 0},
        {297, 210, 1, kVzPaperA4, 1},  {210.05, 296.95, 1, kVzPaperA4, 0}, {300, 400, 1, kVzPaperCustom, 0},
        {std::nan(""), 100, 0, kVzPaperCustom, 0}, {1, 1, 1, kVzPaperCustom, 1},
    };
    for (const Case& c : sizes) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        ASSERT_TRUE(vzWndPaperSetSize(h_, kVzPaperA4, 0));
        const int previousId = View().Page().paper.id;
        EXPECT_EQ(vzWndPaperSetSize2(h_, c.w, c.h), c.ok);
        EXPECT_EQ(View().Page().paper.id, c.ok ? c.id : previousId);
        EXPECT_EQ(View().Page().paper.landscape, c.ok ? c.landscape : 0);
        EXPECT_EQ(vzGetErrorCode(), 0);
    }
    EXPECT_TRUE(vzWndPaperSetSize(h_, kVzPaperA4, 7));
    EXPECT_EQ(View().Page().paper.landscape, 1);
    EXPECT_FALSE(vzWndPaperSetSize(h_, 9999, 0));
    EXPECT_FALSE(vzWndPaperSetSize(h_, -1, 0));
    EXPECT_EQ(View().Page().paper.id, kVzPaperA4);
    EXPECT_EQ(View().Page().paper.landscape, 1);

    EXPECT_TRUE(vzWndPaperSetPos(h_, -12.5, 40));
    EXPECT_FALSE(vzWndPaperSetPos(h_, std::numeric_limits<double>::infinity(), 0));
    EXPECT_EQ(View().Page().originX, -12.5);
    EXPECT_EQ(View().Page().originY, 40);

    EXPECT_FALSE(View().PaperShown());
    EXPECT_EQ(View().Page().unit, 0);  // a view's page starts as the model space's
    EXPECT_TRUE(vzWndPaperEnable(h_, 5));
    EXPECT_TRUE(View().PaperShown());
    EXPECT_EQ(View().Page().unit, VzLayoutPage::kUnitMillimetres);
    EXPECT_TRUE(vzWndPaperEnable(h_, 0));
    EXPECT_FALSE(View().PaperShown());
}

TEST_F(WindowApiTest, BasePointKeepsThePreviousOneAndOffClearsBoth) {
    EXPECT_TRUE(vzWndSetBasePoint(h_, 1, 1, 2));
    EXPECT_TRUE(View().BaseValid());
    EXPECT_FALSE(View().PreviousBaseValid());
    EXPECT_TRUE(vzWndSetBasePoint(h_, 1, 3, 4));
    EXPECT_EQ(View().BasePoint().x, 3);
    EXPECT_EQ(View().BasePoint().y, 4);
    EXPECT_TRUE(View().PreviousBaseValid());
    EXPECT_EQ(View().PreviousBasePoint().x, 1);
    EXPECT_EQ(View().PreviousBasePoint().y, 2);
    EXPECT_TRUE(vzWndSetBasePoint(h_, 0, 9, 9));
    EXPECT_FALSE(View().BaseValid());
    EXPECT_FALSE(View().PreviousBaseValid());
    // A new base point after clearing has no previous one.
    EXPECT_TRUE(vzWndSetBasePoint(h_, 1, 5, 5));
    EXPECT_FALSE(View().PreviousBaseValid());
}

TEST_F(WindowApiTest, CursorCoordIsWhereTheMouseLastMoved) {
    SendMessage(Wnd(), WM_MOUSEMOVE, 0, MAKELPARAM(50, 60));
    // Zooming afterwards does not move the recorded drawing point.
    ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 400, 200));
    int px = 0, py = 0;
    double x = 0, y = 0;
    ASSERT_TRUE(vzWndGetCursorCoord(h_, &px, &py, &x, &y));
    EXPECT_EQ(px, 50);
    EXPECT_EQ(py, 60);
    EXPECT_NEAR(x, 50, 1e-9);
    EXPECT_NEAR(y, 40, 1e-9);
    EXPECT_FALSE(vzWndGetCursorCoord(h_, nullptr, &py, &x, &y));
    EXPECT_FALSE(vzWndGetCursorCoord(h_, &px, &py, &x, nullptr));
    EXPECT_EQ(vzGetErrorCode(), 0);
}

TEST_F(WindowApiTest, CommandsByIdRunViewCommandsAndRefuseTheRest) {
    const double u = View().UnitsPerPixel();
    EXPECT_TRUE(vzWndExeCommand(h_, 31, 0));  // zoom in
    EXPECT_NEAR(View().UnitsPerPixel(), u / VzWindow::kZoomStep, 1e-12);
    EXPECT_TRUE(vzWndExeCommand(h_, 35, 0));  // zoom previous
    EXPECT_NEAR(View().UnitsPerPixel(), u, 1e-12);
    // The drawing file commands of a view that shows no drawing: 0, nothing asked, error code 0.
    View().SetBlock(nullptr, false);
    for (int id : {1, 2, 5, 6, 7, 8}) {
        EXPECT_FALSE(vzWndExeCommand(h_, id, 0)) << id;
        EXPECT_EQ(vzGetErrorCode(), 0);
    }
    View().SetBlock(ms_, false);
    // Ids no command of the view has are not run.
    EXPECT_FALSE(vzWndExeCommand(h_, 9999, 0));
    EXPECT_FALSE(vzWndExeCommand(h_, -5, 0));
    // Magnifier commands: level 0..5, off.
    ASSERT_TRUE(vzWndMagnifier(h_, 1, 200, 200, 2, 1));
    EXPECT_TRUE(vzWndExeCommand(h_, 79, 0));
    EXPECT_EQ(View().Magnifier().level, 5);
    EXPECT_TRUE(View().Magnifier().shown);
    EXPECT_TRUE(vzWndExeCommand(h_, 72, 0));
    EXPECT_FALSE(View().Magnifier().shown);
    EXPECT_TRUE(vzWndExeCommand(h_, 71, 0));
    EXPECT_TRUE(View().Magnifier().shown);
    EXPECT_EQ(View().Magnifier().level, 5);
    // 1003 cancels the running command.
    TestCommand command;
    View().SetRunningCommand(&command);
    ASSERT_TRUE(vzWndSetBasePoint(h_, 1, 1, 1));
    EXPECT_TRUE(vzWndExeCommand(h_, 1003, 0));
    EXPECT_EQ(command.cancelled, 1);
    EXPECT_EQ(View().RunningCommand(), nullptr);
    EXPECT_FALSE(View().BaseValid());
}

TEST_F(WindowApiTest, OnCloseCancelsARunningCommandThenLetsTheViewClose) {
    TestCommand command;
    View().SetRunningCommand(&command);
    EXPECT_EQ(vzWndOnClose(h_), 0);
    EXPECT_EQ(command.cancelled, 1);
    EXPECT_EQ(command.finished, 0);
    EXPECT_EQ(vzWndOnClose(h_), 1);
    EXPECT_EQ(command.cancelled, 1);

    // While a block definition is being edited the view asks to end the editing first.
    VzDbBlock* definition = drawing_->Blocks().AddBlockRecord();
    ASSERT_NE(definition, nullptr);
    ASSERT_TRUE(View().OpenBlockEdit(definition));
    EXPECT_EQ(vzWndOnClose(h_), 0);
    EXPECT_FALSE(View().IsEditingBlock());  // the editing ended, model space shows again
    EXPECT_EQ(View().DisplayedBlock(), ms_);
    EXPECT_EQ(vzWndOnClose(h_), 1);
    EXPECT_EQ(vzGetErrorCode(), 0);
    // A dead view never keeps the host from closing.
    EXPECT_EQ(vzWndOnClose(nullptr), 1);
    EXPECT_EQ(vzGetErrorCode(), 1);
}

TEST_F(WindowApiTest, MagnifierSettingsKeepWhatIsOutOfRange) {
    struct Case {
        int on, w, h, level, flags;
        VzWindow::MagnifierSettings expected;
    };
    const Case cases[] = {
        {1, 300, 120, 4, 0, {true, 300, 120, 4, 0}},
        {7, 49, 120, 6, -1, {true, 300, 120, 4, 0}},   // width too small: the size stays; level 6 refused
        {0, 300, 501, -1, 3, {false, 300, 120, 4, 3}},  // height too large; a negative level is refused
        {1, 50, 500, 0, 1, {true, 50, 500, 0, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(vzWndMagnifier(h_, c.on, c.w, c.h, c.level, c.flags));
        const VzWindow::MagnifierSettings& m = View().Magnifier();
        EXPECT_EQ(m.shown, c.expected.shown);
        EXPECT_EQ(m.width, c.expected.width);
        EXPECT_EQ(m.height, c.expected.height);
        EXPECT_EQ(m.level, c.expected.level);
        EXPECT_EQ(m.flags, c.expected.flags);
    }
}

TEST_F(WindowApiTest, AttachedWindowsMustBeEngineWindowsOfTheirKind) {
    int foreign = 0;
    for (HANDLE other : {HANDLE(&foreign), HANDLE(h_), HANDLE(drawing_.get())}) {
        EXPECT_FALSE(vzWndSetCmdwin(h_, other));
        EXPECT_EQ(vzGetErrorCode(), 0);
        EXPECT_FALSE(vzWndSetProps(h_, other));
        EXPECT_EQ(vzGetErrorCode(), 0);
    }
    EXPECT_TRUE(vzWndSetCmdwin(h_, nullptr));
    EXPECT_TRUE(vzWndSetProps(h_, nullptr));
    EXPECT_EQ(View().CommandWindow(), nullptr);
    EXPECT_EQ(View().PropertyWindow(), nullptr);
}

TEST_F(WindowApiTest, InterfaceStubsAnswerZero) {
    EXPECT_FALSE(vzWndEmulator(h_));
    EXPECT_FALSE(vzGbrLoad(u"board.gbr"));
    EXPECT_FALSE(vzGbrClose());
    // The typed-input box opens (here cancelled: nothing runs).
    VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
        TestKey(m.window, VK_ESCAPE);
        return 0;
    });
    EXPECT_TRUE(vzWndInputStr(h_));
    EXPECT_EQ(vzGetErrorCode(), 0);
}

// Every export of this set refuses a null, foreign, deleted or orphaned view with error code 1 and the
// failure value, and accepts a live one with error code 0.
TEST_F(WindowApiTest, EveryExportChecksTheHandle) {
    int px = 0, py = 0;
    double x = 0, y = 0;
    using Call = std::function<intptr_t(HANDLE)>;
    const std::pair<const char*, Call> exports[] = {
        {"vzWndGetEntByKey", [](HANDLE h) { return intptr_t(vzWndGetEntByKey(h, 1) != nullptr); }},
        {"vzWndGetEntByID", [](HANDLE h) { return intptr_t(vzWndGetEntByID(h, 1) != nullptr); }},
        {"vzWndGetEntByIDH", [](HANDLE h) { return intptr_t(vzWndGetEntByIDH(h, u"1") != nullptr); }},
        {"vzWndGetEntByPoint", [](HANDLE h) { return intptr_t(vzWndGetEntByPoint(h, 1, 1) != nullptr); }},
        {"vzWndGetEntByPoint2", [](HANDLE h) { return intptr_t(vzWndGetEntByPoint2(h, 1, 1, 1) != nullptr); }},
        {"vzWndGetEntsByRect", [](HANDLE h) { return intptr_t(vzWndGetEntsByRect(h, 0, 0, 1, 1, 1, -1)); }},
        {"vzWndGetEntsByPoint", [](HANDLE h) { return intptr_t(vzWndGetEntsByPoint(h, 1, 1, -1)); }},
        {"vzWndWaitPoint", [](HANDLE h) { return intptr_t(vzWndWaitPoint(h, nullptr, nullptr, nullptr)); }},
        {"vzWndHoverText", [](HANDLE h) { return intptr_t(vzWndHoverText(h, u"x", 1, 1, 0)); }},
        {"vzWndSetBasePoint", [](HANDLE h) { return intptr_t(vzWndSetBasePoint(h, 1, 1, 1)); }},
        {"vzWndGetCursorCoord", [&](HANDLE h) { return intptr_t(vzWndGetCursorCoord(h, &px, &py, &x, &y)); }},
        {"vzWndSetFocus", [](HANDLE h) { return intptr_t(vzWndSetFocus(h)); }},
        {"vzWndZoomEnt", [](HANDLE h) { return intptr_t(vzWndZoomEnt(h, nullptr, 1)); }},
        {"vzWndExeCommand", [](HANDLE h) { return intptr_t(vzWndExeCommand(h, 33, 0)); }},
        {"vzWndPaperSetPos", [](HANDLE h) { return intptr_t(vzWndPaperSetPos(h, 1, 1)); }},
        {"vzWndPaperSetSize", [](HANDLE h) { return intptr_t(vzWndPaperSetSize(h, kVzPaperA4, 0)); }},
        {"vzWndPaperSetSize2", [](HANDLE h) { return intptr_t(vzWndPaperSetSize2(h, 210, 297)); }},
        {"vzWndPaperEnable", [](HANDLE h) { return intptr_t(vzWndPaperEnable(h, 1)); }},
        {"vzWndSetCmdwin", [](HANDLE h) { return intptr_t(vzWndSetCmdwin(h, nullptr)); }},
        {"vzWndSetProps", [](HANDLE h) { return intptr_t(vzWndSetProps(h, nullptr)); }},
        {"vzWndMagnifier", [](HANDLE h) { return intptr_t(vzWndMagnifier(h, 1, 100, 100, 1, 1)); }},
        {"vzWndInputStr", [](HANDLE h) { return intptr_t(vzWndInputStr(h)); }},
        {"vzWndMessage", [](HANDLE h) { return intptr_t(vzWndMessage(h, u"x", MB_OK)); }},
    };
    HANDLE deleted = vzCreateWindow(host_, 0);
    ASSERT_TRUE(vzDeleteWindow(deleted));
    HWND otherHost = TestMakeHostWidget(100, 100);
    HANDLE orphan = vzCreateWindow(otherHost, 0);
    ASSERT_NE(orphan, nullptr);
    ASSERT_TRUE(TestDestroyHostWidget(otherHost));
    int foreign = 0;
    for (const auto& [name, call] : exports) {
        SCOPED_TRACE(name);
        for (HANDLE bad : {HANDLE(nullptr), HANDLE(&foreign), deleted, orphan, HANDLE(drawing_.get())}) {
            SetErrorCode(0);
            EXPECT_EQ(call(bad), 0);
            EXPECT_EQ(vzGetErrorCode(), 1);
        }
        SetErrorCode(1);
        // The wait and the message box are driven by their own tests.
        if (std::string(name) != "vzWndWaitPoint" && std::string(name) != "vzWndMessage")
            call(h_);
        else
            vzWndRedraw(h_);
        EXPECT_EQ(vzGetErrorCode(), 0);
    }
    EXPECT_TRUE(vzDeleteWindow(orphan));
}

}  // namespace
