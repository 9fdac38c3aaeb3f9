// Keys of a view as a user presses them (scripted under the offscreen platform): keyboard moves of the
// selection with their exact geometry and undo steps, text typed into the view, the hot-key table and the
// built-in hot keys, the fixed keys, and keys that arrive while a command waits, a modal box is open or
// the host deletes the view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "api/vizenta.h"
#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/events.h"
#include "database/selection_settings.h"
#include "entities/barcode/barcode_entity.h"
#include "entities/linear/line.h"
#include "gui_support/gui_environment.h"
#include "gui_support/screenshots.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "foundation/safe_file.h"
#include "platform/window.h"
#include "service/hot_keys.h"
#include "view/view_window.h"
#include "support/scratch_path.h"

namespace view_keys_test {

// A view whose command hooks write down what reached them.
class KeyView : public VzWindow {
public:
    std::vector<int32_t> executed;
    int inputBoxes = 0;
    bool ExecuteCommand(int32_t id, int32_t param) override {
        executed.push_back(id);
        return VzWindow::ExecuteCommand(id, param);
    }
    bool InputCommandText() override {
        ++inputBoxes;
        return true;
    }
    // The grip value box: what it was asked with, and its answer.
    std::vector<std::u16string> boxTitles, boxValues;
    std::vector<VzPixelPoint> boxPlaces;
    bool boxAnswer = false;
    VzDPoint boxPoint{};
    int gripMoves = 0;
    VzDPoint movedTo{};
    bool AskGripValue(std::u16string_view title, std::u16string_view value, VzPixelPoint at, VzDPoint& point) override {
        boxTitles.emplace_back(title);
        boxValues.emplace_back(value);
        boxPlaces.push_back(at);
        point = boxPoint;
        return boxAnswer;
    }
    void MoveGrips(bool, bool) override {
        ++gripMoves;
        movedTo = CursorPoint();
    }
    bool Ran(int32_t id) const { return std::find(executed.begin(), executed.end(), id) != executed.end(); }
};

// A running command that keeps the text handed to it.
class TextCommand : public VzViewCommand {
public:
    std::vector<std::u16string> texts;
    std::vector<bool> enters;
    int finished = 0, cancelled = 0;
    void EndRun(bool cancel) override { cancel ? ++cancelled : ++finished; }
    bool TakeTypedText(std::u16string_view text, bool enter) override {
        texts.emplace_back(text);
        enters.push_back(enter);
        return true;
    }
};

int g_keyEvents = 0;
HANDLE g_deleteOnKey = nullptr;
void OnKey(void*) {
    ++g_keyEvents;
    if (g_deleteOnKey) {
        vzDeleteWindow(g_deleteOnKey);
        g_deleteOnKey = nullptr;
    }
}

class ViewKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        EngineEventState().Reset();
        EngineSelSettings().Reset();
        EngineViewGlobals().Reset();
        SetDefaultHotKeys(EngineHotKeys());
        g_keyEvents = 0;
        g_deleteOnKey = nullptr;
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        line_ = model_->AddLine({0, 0}, {10, 0});
        other_ = model_->AddLine({0, 20}, {10, 30});
        ASSERT_NE(line_, nullptr);
        ASSERT_NE(other_, nullptr);
        host_ = TestMakeHostWidget(400, 300);
        ASSERT_NE(host_, nullptr);
        view_ = new KeyView();
        ASSERT_TRUE(view_->Open(host_, 0));
        ASSERT_TRUE(vzWndResize(view_, 0, 0, 200, 100));
        ASSERT_TRUE(vzWndSetBlock(view_, model_));
        ASSERT_TRUE(vzWndZoomRect(view_, -50, -20, 150, 80));
        view_->RestoreFocus();
        ProcessPendingEvents();
        PumpWindowMessages(host_);
    }
    void TearDown() override {
        EXPECT_EQ(VzTestResponder::Pending(), 0u);
        VzTestResponder::Clear();
        EngineEventState().Reset();
        EngineViewGlobals().Reset();
        EngineHotKeys().Reset();
        SetDefaultHotKeys(EngineHotKeys());
        if (view_) {
            view_->SetRunningCommand(nullptr);
            VzWindow::Delete(view_);
        }
        if (host_)
            TestDestroyHostWidget(host_);
    }
    HWND Wnd() { return view_->Window(); }
    void Select(VzDbEntity* e) { ASSERT_TRUE(model_->SelectEntity(e, true)); }

    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    VzDbLine* line_ = nullptr;
    VzDbLine* other_ = nullptr;
    HWND host_ = nullptr;
    KeyView* view_ = nullptr;
};

void ExpectLine(const VzDbLine* line, double x1, double y1, double x2, double y2) {
    EXPECT_NEAR(line->seg.x1, x1, 1e-9);
    EXPECT_NEAR(line->seg.y1, y1, 1e-9);
    EXPECT_NEAR(line->seg.x2, x2, 1e-9);
    EXPECT_NEAR(line->seg.y2, y2, 1e-9);
}

// Each key is one step of the settings (Shift ten, Ctrl a tenth) about the selection centre, which moves
// with the selection; each key is one undo step. The end geometry was computed independently (shapely's
// affine transforms of the same sequence).
TEST_F(ViewKeysTest, KeyboardMovesGiveExactGeometryAndOneUndoStepEach) {
    Select(line_);
    const struct {
        int vk;
        uint32_t flags;
    } keys[] = {{VK_RIGHT, 0}, {VK_UP, MK_SHIFT}, {VK_LEFT, MK_CONTROL}, {VK_PRIOR, 0},
                {VK_HOME, 0},  {VK_NEXT, MK_SHIFT}, {VK_END, MK_SHIFT | MK_CONTROL}};
    const VzDRect visible = view_->Visible();
    for (const auto& k : keys)
        ASSERT_TRUE(TestKey(Wnd(), k.vk, 0, k.flags));
    ExpectLine(line_, 2.373857063363, 1.430194778861, 7.806142936637, 0.569805221139);
    ExpectLine(other_, 0, 20, 10, 30);              // not selected: untouched
    EXPECT_EQ(view_->Visible(), visible);           // the arrows moved the selection, not the view
    EXPECT_TRUE(view_->TypedText().empty());
    ASSERT_TRUE(vzWndZoomRect(view_, -1, -4, 11, 6));
    UpdateWindow(Wnd());
    SaveScreenshot(Wnd(), "view_keys_moved_selection");
    // One step per key, back to the start.
    for (size_t i = 0; i < std::size(keys); ++i)
        ASSERT_TRUE(drawing_.undo.Undo(model_)) << i;
    EXPECT_FALSE(drawing_.undo.Undo(model_));
    ExpectLine(line_, 0, 0, 10, 0);
}

TEST_F(ViewKeysTest, ArrowsPanWithoutASelectionOrWithKeyboardMoveOff) {
    const VzDRect start = view_->Visible();
    ASSERT_TRUE(TestKey(Wnd(), VK_RIGHT));
    EXPECT_TRUE(view_->Ran(38));
    EXPECT_NE(view_->Visible(), start);

    Select(line_);
    view_->SetKeyMoveMode(false);
    view_->executed.clear();
    ASSERT_TRUE(TestKey(Wnd(), VK_LEFT));
    EXPECT_TRUE(view_->Ran(37));
    ExpectLine(line_, 0, 0, 10, 0);
    // Other keys are not the keyboard move's: Insert passes on.
    view_->SetKeyMoveMode(true);
    EXPECT_FALSE(view_->KeyboardMove(VK_INSERT, false, false));
}

TEST_F(ViewKeysTest, KeyMoveSettersRefuseValuesOutsideTheirRanges) {
    const double nan = std::nan("");
    const struct {
        double step, angle, scale;
        bool stepOk, angleOk, scaleOk;
    } cases[] = {
        {0.5, 0.1, 1.5, true, true, true},
        {0.0, 0.0, 1.0, false, false, false},
        {-1, std::numbers::pi / 4, 2.0, false, true, true},
        {nan, std::numbers::pi / 2, 2.01, false, false, false},
        {1e300, nan, nan, true, false, false},
    };
    for (const auto& c : cases) {
        const VzViewSettings before = view_->Settings();
        EXPECT_EQ(view_->SetKeyMoveStep(c.step), c.stepOk) << c.step;
        EXPECT_EQ(view_->SetKeyMoveAngle(c.angle), c.angleOk) << c.angle;
        EXPECT_EQ(view_->SetKeyMoveScale(c.scale), c.scaleOk) << c.scale;
        EXPECT_EQ(view_->Settings().keyStep, c.stepOk ? c.step : before.keyStep);
        EXPECT_EQ(view_->Settings().keyAngle, c.angleOk ? c.angle : before.keyAngle);
        EXPECT_EQ(view_->Settings().keyScale, c.scaleOk ? c.scale : before.keyScale);
    }
}

TEST_F(ViewKeysTest, SpaceReversesTheOneSelectedEntity) {
    Select(line_);
    ASSERT_TRUE(TestKey(Wnd(), VK_SPACE));
    ExpectLine(line_, 10, 0, 0, 0);
    EXPECT_FALSE(line_->IsSelected()) << "the reversal ends the selection";
    // With two selected Space is no reversal (and no keyboard move either).
    Select(line_);
    Select(other_);
    ASSERT_TRUE(TestKey(Wnd(), VK_SPACE));
    ExpectLine(line_, 10, 0, 0, 0);
    ExpectLine(other_, 0, 20, 10, 30);
}

// While a command runs, its picks are the selection: Space with one entity selected reverses nothing and
// hands the empty line to the command as Enter does; typed text goes to the command as before.
TEST_F(ViewKeysTest, SpaceDuringACommandIsTheCommandLinesAndReversesNothing) {
    TextCommand command;
    view_->SetRunningCommand(&command);
    Select(line_);
    ASSERT_TRUE(TestKey(Wnd(), VK_SPACE));
    ExpectLine(line_, 0, 0, 10, 0);
    EXPECT_TRUE(line_->IsSelected()) << "the command's pick stays";
    ASSERT_TRUE(TestKey(Wnd(), '5'));
    ASSERT_TRUE(TestKey(Wnd(), VK_SPACE));
    ExpectLine(line_, 0, 0, 10, 0);
    EXPECT_EQ(command.texts, (std::vector<std::u16string>{u"", u"5"}));
    EXPECT_EQ(command.enters, (std::vector<bool>{true, false}));
    view_->SetRunningCommand(nullptr);
}

TEST_F(ViewKeysTest, SpaceStepsTheMaskOfAQrCode) {
    VzDbBarcode* qr = model_->AddBarcode({50, 50}, 20, 20, 0.0, kBarcodeQr, u"Zorvix");
    ASSERT_NE(qr, nullptr);
    qr->mask = 6;  // the encoder's last choice
    for (int expected : {7, 0, 1}) {
        Select(qr);
        ASSERT_TRUE(TestKey(Wnd(), VK_SPACE));
        EXPECT_EQ(qr->requestedMask, expected);
        EXPECT_FALSE(qr->IsSelected());
    }
    Select(qr);
    ASSERT_TRUE(TestKey(Wnd(), VK_SPACE, 0, MK_CONTROL));
    EXPECT_EQ(qr->requestedMask, -1) << "Ctrl+Space: the encoder chooses again";
    // Other symbologies have no mask to step.
    VzDbBarcode* linear = model_->AddBarcode({50, 80}, 20, 5, 0.0, kBarcodeCode128, u"12");
    Select(linear);
    ASSERT_TRUE(TestKey(Wnd(), VK_SPACE));
    EXPECT_EQ(linear->requestedMask, -1);
    EXPECT_FALSE(linear->IsSelected());
}

TEST_F(ViewKeysTest, TypedTextCollectsCharactersAndSpaceHandsItToTheCommand) {
    ASSERT_TRUE(vzEventSetProc(VZ_EVENT_KEYDOWN, &OnKey, 0, nullptr));
    ASSERT_TRUE(TestKey(Wnd(), VK_SHIFT));
    ASSERT_TRUE(TestKey(Wnd(), VK_DOWN));
    EXPECT_EQ(view_->TypedText(), u"");
    ASSERT_TRUE(TestKey(Wnd(), '2', u'@', MK_SHIFT));
    ASSERT_TRUE(TestKey(Wnd(), 'Q'));
    ASSERT_TRUE(TestKey(Wnd(), VK_NUMPAD0 + 7));
    ASSERT_TRUE(TestKey(Wnd(), VK_OEM_COMMA));
    EXPECT_EQ(view_->TypedText(), u"@Q7,");
    // Ctrl+E is a hot key (command 33): it runs and adds nothing.
    ASSERT_TRUE(TestKey(Wnd(), 'E', 0, MK_CONTROL));
    EXPECT_TRUE(view_->Ran(33));
    EXPECT_EQ(view_->TypedText(), u"@Q7,");
    // Ctrl+L opens the input box and, bound to nothing, adds its letter.
    ASSERT_TRUE(TestKey(Wnd(), 'L', 0, MK_CONTROL));
    EXPECT_EQ(view_->inputBoxes, 1);
    EXPECT_EQ(view_->TypedText(), u"@Q7,L");
    // At most 63 characters are held.
    for (int i = 0; i < 80; ++i)
        ASSERT_TRUE(TestKey(Wnd(), 'X'));
    EXPECT_EQ(view_->TypedText().size(), VzWindow::kMaxTypedChars);

    TextCommand command;
    view_->SetRunningCommand(&command);
    ASSERT_TRUE(TestKey(Wnd(), VK_SPACE));
    ASSERT_TRUE(TestKey(Wnd(), 'A'));
    ASSERT_TRUE(TestKey(Wnd(), VK_RETURN));
    ASSERT_EQ(command.texts.size(), 2u);
    EXPECT_EQ(command.texts[0].substr(0, 5), u"@Q7,L");
    EXPECT_EQ(command.texts[1], u"A");
    EXPECT_EQ(command.enters, (std::vector<bool>{false, true}));
    EXPECT_TRUE(view_->TypedText().empty());
    // Esc cancels the command and drops text typed meanwhile.
    ASSERT_TRUE(TestKey(Wnd(), 'B'));
    ASSERT_TRUE(TestKey(Wnd(), VK_ESCAPE));
    EXPECT_EQ(command.cancelled, 1);
    EXPECT_EQ(view_->RunningCommand(), nullptr);
    EXPECT_TRUE(view_->TypedText().empty());
}

TEST_F(ViewKeysTest, TabOpensTheInputBoxOrIsIgnoredWithoutABasePoint) {
    ASSERT_TRUE(vzEventSetProc(VZ_EVENT_KEYDOWN, &OnKey, 0, nullptr));
    ASSERT_TRUE(TestKey(Wnd(), VK_TAB));
    EXPECT_EQ(view_->inputBoxes, 1);
    EXPECT_EQ(g_keyEvents, 1);
    EngineViewGlobals().tabInput = false;
    ASSERT_TRUE(TestKey(Wnd(), VK_TAB));
    EXPECT_EQ(view_->inputBoxes, 1);
    EXPECT_EQ(g_keyEvents, 1);  // ignored entirely: the host does not hear of it
    view_->SetBasePoint(true, 1, 2);
    ASSERT_TRUE(TestKey(Wnd(), VK_TAB));
    EXPECT_EQ(view_->inputBoxes, 1);
    EXPECT_EQ(g_keyEvents, 2);
}

TEST_F(ViewKeysTest, BuiltInHotKeysToggleTheDrawingAids) {
    const struct {
        int vk;
        const char* name;
        std::function<bool(const VzDrawing&, const KeyView&)> state;
    } cases[] = {
        {(VK_F1 + 6), "grid display", [](const VzDrawing& d, const KeyView&) { return d.grid.show != 0; }},
        {(VK_F1 + 8), "grid snap", [](const VzDrawing& d, const KeyView&) { return d.grid.snap != 0; }},
        {(VK_F1 + 7), "polar tracking", [](const VzDrawing& d, const KeyView&) { return d.ptrack.on != 0; }},
        {(VK_F1 + 1), "ortho", [](const VzDrawing&, const KeyView& v) { return v.Ortho(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool before = c.state(drawing_, *view_);
        ASSERT_TRUE(TestKey(Wnd(), c.vk));
        EXPECT_NE(c.state(drawing_, *view_), before);
        ASSERT_TRUE(TestKey(Wnd(), c.vk));
        EXPECT_EQ(c.state(drawing_, *view_), before);
    }
    EXPECT_TRUE(view_->executed.empty());  // none went to the command layer

    // F3: off when snap is on with a mode, else on; a one-shot override decides alone.
    drawing_.osnap.SetModes(kVzOsnapEnd);
    drawing_.osnap.SetOn(true);
    ASSERT_TRUE(TestKey(Wnd(), (VK_F1 + 2)));
    EXPECT_EQ(drawing_.osnap.on, 0);
    ASSERT_TRUE(TestKey(Wnd(), (VK_F1 + 2)));
    EXPECT_EQ(drawing_.osnap.on, 1);
    drawing_.osnap.SetOverride(kVzOsnapNone);
    ASSERT_TRUE(TestKey(Wnd(), (VK_F1 + 2)));
    EXPECT_EQ(drawing_.osnap.on, 1);
    drawing_.osnap.SetOverride(kVzOsnapMid);
    ASSERT_TRUE(TestKey(Wnd(), (VK_F1 + 2)));
    EXPECT_EQ(drawing_.osnap.on, 0);
}

// A table file written by a test, read by the engine's reader into the engine-wide table: its keys run
// their commands (Ctrl+Q: magnifier on; F11 with Shift: magnifier off), the defaults it does not hold
// are gone.
TEST_F(ViewKeysTest, HotKeysComeFromTheTableFile) {
    const std::string path = ScratchPath("view_keys_test.hky").string();
    ASSERT_TRUE(WriteFileSafely(std::u16string(path.begin(), path.end()),
                                "VZHOTKEYS 1\nchar 81 2 71\nkey 122 1 72 0\n", 40));
    VzHotKeyFileReport report;
    ASSERT_TRUE(ReadHotKeyFile(std::u16string(path.begin(), path.end()), EngineHotKeys(), &report));
    std::filesystem::remove(path);
    EXPECT_EQ(report.records, 2u);
    ASSERT_TRUE(TestKey(Wnd(), 'Q', 0, MK_CONTROL));
    EXPECT_TRUE(view_->Magnifier().shown);
    EXPECT_TRUE(view_->TypedText().empty());
    ASSERT_TRUE(TestKey(Wnd(), (VK_F1 + 10)));  // without Shift: no binding
    EXPECT_TRUE(view_->Magnifier().shown);
    ASSERT_TRUE(TestKey(Wnd(), (VK_F1 + 10), 0, MK_SHIFT));
    EXPECT_FALSE(view_->Magnifier().shown);
    view_->executed.clear();
    ASSERT_TRUE(TestKey(Wnd(), 'E', 0, MK_CONTROL));  // a default the file does not hold
    EXPECT_FALSE(view_->Ran(33));
    EXPECT_EQ(view_->TypedText(), u"E");
}

// The fixed keys act: Ctrl+A types nothing, the keypad's plus and minus zoom after typing their sign.
TEST_F(ViewKeysTest, FixedKeysSelectAllZoomAndPrintFromThePreview) {
    ASSERT_TRUE(TestKey(Wnd(), 'Q'));
    ASSERT_TRUE(TestKey(Wnd(), 'A', 0, MK_CONTROL));
    EXPECT_EQ(model_->selection.Count(), 2u);
    ASSERT_TRUE(TestKey(Wnd(), 'A', 0, MK_CONTROL | MK_SHIFT));
    ASSERT_TRUE(TestKey(Wnd(), VK_ADD));
    ASSERT_TRUE(TestKey(Wnd(), VK_SUBTRACT));
    EXPECT_EQ(view_->executed, (std::vector<int32_t>{31, 32}));
    EXPECT_EQ(view_->TypedText(), u"Q+-");
    view_->EnterPrintPreview();
    ASSERT_TRUE(TestKey(Wnd(), VK_RETURN));
    EXPECT_TRUE(view_->Ran(VzWindow::kCommandPrint));
    view_->LeavePrintPreview();
}

// Keys that arrive while a command waits for a point in its nested loop: the view's own pan and the
// aids toggle, text goes to the typed text, but no other command starts inside the wait.
TEST_F(ViewKeysTest, KeysDuringACommandsNestedWaitStartNoOtherCommand) {
    bool grid = false;
    VzTestResponder::Expect(VzModalKind::PointWait, [&](VzModal&) {
        TestKey(Wnd(), VK_LEFT);
        TestKey(Wnd(), VK_DELETE);  // hot key: ERASE (411)
        TestKey(Wnd(), (VK_F1 + 6));
        TestKey(Wnd(), 'W', 0, MK_CONTROL);  // hot key: ZOOM (51)
        TestKey(Wnd(), '5');
        grid = drawing_.grid.show != 0;
        TestMouse(Wnd(), WM_LBUTTONDOWN, 50, 50);
        return intptr_t{0};
    });
    VzDPoint p;
    EXPECT_TRUE(view_->WaitPoint(u"", &p));
    EXPECT_TRUE(view_->Ran(37));
    EXPECT_FALSE(view_->Ran(411));
    EXPECT_FALSE(view_->Ran(51));
    EXPECT_TRUE(grid);
    EXPECT_EQ(view_->TypedText(), u"5");
    // After the wait the same hot key runs.
    ASSERT_TRUE(TestKey(Wnd(), VK_DELETE));
    EXPECT_TRUE(view_->Ran(411));
}

// Keys a program sends to the view while a modal box is open over it are dropped: no selection, no
// nested box from Esc or the about box.
TEST_F(ViewKeysTest, KeysSentPastAnOpenModalBoxAreDropped) {
    Select(line_);
    VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal&) -> intptr_t {
        TestKey(Wnd(), 'A', 0, MK_CONTROL);
        TestKey(Wnd(), VK_RIGHT);
        TestKey(Wnd(), 'V', 0, MK_CONTROL | MK_SHIFT);
        TestKey(Wnd(), VK_ESCAPE);
        TestKey(Wnd(), 'Z');
        return IDOK;
    });
    view_->ShowMessage(u"Busy", MB_OK);
    EXPECT_EQ(model_->selection.Count(), 1u);
    ExpectLine(line_, 0, 0, 10, 0);
    EXPECT_TRUE(view_->TypedText().empty());
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
}

// The host deletes the view while it hears of a key: the rest of the key's handling is skipped and
// nothing touches the freed view.
TEST_F(ViewKeysTest, TheHostDeletingTheViewInsideTheKeyEventIsSafe) {
    ASSERT_TRUE(vzEventSetProc(VZ_EVENT_KEYDOWN, &OnKey, 0, nullptr));
    for (int vk : {int(VK_SPACE), int('Q'), int(VK_ESCAPE), int(VK_DELETE)}) {
        SCOPED_TRACE(vk);
        if (!view_) {
            view_ = new KeyView();
            ASSERT_TRUE(view_->Open(host_, 0));
            ASSERT_TRUE(vzWndSetBlock(view_, model_));
            view_->RestoreFocus();
        }
        const HWND wnd = Wnd();
        g_deleteOnKey = view_;
        view_ = nullptr;
        TestKey(wnd, vk);
        EXPECT_EQ(g_deleteOnKey, nullptr);
        ProcessPendingEvents();
    }
}

// Tab while a grip is dragged asks for its value by the grip's kind; a confirmed answer moves the grips
// there and ends the drag, a refused one leaves both; Tab input off asks nothing.
TEST_F(ViewKeysTest, TabDuringAGripDragAsksForTheGripsValue) {
    Select(line_);
    model_->selection.BuildGrips(false);
    auto* grip = static_cast<VzGrip*>(model_->selection.Grips().GetFirst());
    ASSERT_NE(grip, nullptr);
    grip->picked = 1;
    ASSERT_TRUE(TestMouse(Wnd(), WM_MOUSEMOVE, 40, 30));
    const struct {
        uint8_t kind;
        double angle, value;
        std::u16string title, text;
    } cases[] = {
        {0, 0, 0, u"GRIP_POS", u""},
        {1, std::numbers::pi / 2, 0, u"GRIP_ANG", drawing_.FormatAngle(std::numbers::pi / 2)},
        {6, 0, 2.5, u"GRIP_RAD", drawing_.FormatLength(2.5)},
        {4, 1, 1, u"GRIP_POS", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        grip->kind = c.kind;
        grip->angle = c.angle;
        grip->value = c.value;
        view_->gripDrag_ = true;
        view_->boxAnswer = false;
        view_->boxTitles.clear();
        ASSERT_TRUE(TestKey(Wnd(), VK_TAB));
        ASSERT_EQ(view_->boxTitles.size(), 1u);
        EXPECT_EQ(view_->boxTitles[0], c.title);
        EXPECT_EQ(view_->boxValues.back(), c.text);
        EXPECT_EQ(view_->boxPlaces.back().x, view_->CursorPixel().x + 10);
        EXPECT_EQ(view_->boxPlaces.back().y, view_->CursorPixel().y + 10);
        EXPECT_TRUE(view_->gripDrag_);  // refused: the drag goes on
        EXPECT_EQ(view_->gripMoves, 0);
    }
    EXPECT_FALSE(drawing_.FormatAngle(std::numbers::pi / 2).empty());
    view_->boxAnswer = true;
    view_->boxPoint = {7, 8};
    ASSERT_TRUE(TestKey(Wnd(), VK_TAB));
    EXPECT_EQ(view_->gripMoves, 1);
    EXPECT_EQ(view_->movedTo.x, 7);
    EXPECT_EQ(view_->movedTo.y, 8);
    EXPECT_FALSE(view_->gripDrag_);

    EngineViewGlobals().tabInput = false;
    view_->gripDrag_ = true;
    view_->SetBasePoint(true, 0, 0);
    ASSERT_TRUE(TestKey(Wnd(), 'L', 0, MK_CONTROL));
    EXPECT_EQ(view_->boxTitles.size(), 2u);  // no box without Tab input: only the confirmed one above
    EXPECT_TRUE(view_->gripDrag_);
    EXPECT_TRUE(view_->TypedText().empty());  // the key stopped there
}

}  // namespace view_keys_test
