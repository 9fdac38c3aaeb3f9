// The viewport command (viewports on a layout from two corners, showing the whole model space) and the
// clip-rectangle command (the clip-rectangle manager, and rectangles placed on screen in the model space),
// one undo step per entity made.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "commands/cmd_clip_rects_manager.h"
#include "database/layer.h"
#include "draw_commands_fixture.h"
#include "entities/layout/viewport.h"
#include "entities/linear/clip_rect.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "test_paths.h"

namespace vport_clrect_commands_test {

using draw_commands_fixture::DrawCommandTest;

constexpr int32_t kVport = 235;
constexpr int32_t kClrect = 250;

class ViewportClipRectTest : public DrawCommandTest {
protected:
    // These runs place rectangles without the engine's manager unless a test scripts one.
    void SetUp() override {
        DrawCommandTest::SetUp();
        SetClipRectsManagerRunner(nullptr);
    }
    void TearDown() override {
        EXPECT_EQ(VzTestResponder::Clear(), 0u) << "a box that was expected did not open";
        SetClipRectsManagerRunner(EngineClipRectsManagerRunner());
        Manager() = ManagerScript{};
        DrawCommandTest::TearDown();
    }

    // Shows a layout (made at the first call) over the view's usual area.
    VzDbBlock* ShowLayout() {
        if (!layout_)
            layout_ = drawing_->Blocks().AddLayout(u"Feuille");
        EXPECT_NE(layout_, nullptr);
        EXPECT_TRUE(view_->SetBlock(layout_, true));
        EXPECT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
        return layout_;
    }
    VzDbBlock* layout_ = nullptr;
    template <class T>
    static std::vector<T*> Live(const VzDbBlock* block, int16_t type) {
        std::vector<T*> out;
        for (VzDbEntity* e = block->FirstEntity(); e; e = block->NextEntity(e))
            if (!e->IsErased() && e->type == type)
                out.push_back(static_cast<T*>(e));
        return out;
    }
    // Every entity of the block's list, erased and hidden ones included.
    static size_t ListCount(const VzDbBlock* block) {
        size_t n = 0;
        for (VzDbEntity* e = block->FirstEntity(); e; e = block->NextEntity(e))
            ++n;
        return n;
    }
    std::vector<uint8_t> Bytes() const {
        const int64_t size = drawing_->SaveToMemory(nullptr, 0);
        std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
        if (!bytes.empty())
            drawing_->SaveToMemory(bytes.data(), bytes.size());
        return bytes;
    }

    // The clip-rectangle manager as the command sees it: each opening takes the next answer (its result
    // and the edit mode the user leaves ticked), and notes what it was opened with.
    struct ManagerAnswer {
        int32_t result;
        bool editMode;
    };
    struct ManagerOpening {
        bool editModeIn;
        bool viewEditMode;
        VzDbBlock* shown;
        size_t clipRects;
    };
    struct ManagerScript {
        VzCmdView* view = nullptr;
        std::deque<ManagerAnswer> answers;
        std::vector<ManagerOpening> openings;
    };
    static ManagerScript& Manager() {
        static ManagerScript script;
        return script;
    }
    static int32_t RunScriptedManager(VzCmdView& view, bool& editMode) {
        ManagerScript& m = Manager();
        EXPECT_EQ(&view, m.view);
        VzDbBlock* shown = view.DisplayedBlock();
        m.openings.push_back({editMode, view.ClipRectMode(), shown,
                              shown ? Live<VzDbClipRect>(shown, kEntTypeClipRect).size() : 0});
        if (m.answers.empty()) {
            ADD_FAILURE() << "the manager opened once more than expected";
            return 2;
        }
        const ManagerAnswer a = m.answers.front();
        m.answers.pop_front();
        editMode = a.editMode;
        return a.result;
    }
    void UseManager(std::vector<ManagerAnswer> answers) {
        Manager().view = view_;
        Manager().answers.assign(answers.begin(), answers.end());
        SetClipRectsManagerRunner(&RunScriptedManager);
    }
};

// ---- viewports ------------------------------------------------------------------------------------------

// The paper rectangle is the two corners' box whichever way it was dragged; the view is the model space's
// extents, centred, 2 % inside the frame on its tighter side; the angle 0.
TEST_F(ViewportClipRectTest, ViewportsShowTheWholeModelSpace) {
    ASSERT_NE(ms_->AddLine({-100, 0}, {300, 150}), nullptr);  // model extents 400 x 150 about (100, 75)
    ms_->Update();
    ASSERT_EQ(ms_->extents.x1, -100);
    ASSERT_EQ(ms_->extents.y2, 150);
    VzDbBlock* layout = ShowLayout();
    struct Case {
        const char* name;
        std::function<void()> input;
        double x1, y1, x2, y2;
    };
    const Case cases[] = {
        {"up and right", [this] { Click(20, 20); Click(100, 60); }, 20, 20, 100, 60},
        {"down and left", [this] { Click(180, 90); Click(120, 10); }, 120, 10, 180, 90},
        {"typed", [this] { Type(u"10,70"); Type(u"@50,-60"); }, 10, 10, 60, 70},
    };
    SetOneShot(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Live<VzDbViewport>(layout, kEntTypeViewport).size();
        EXPECT_TRUE(RunCommand(kVport, [&] { c.input(); }));
        const std::vector<VzDbViewport*> vps = Live<VzDbViewport>(layout, kEntTypeViewport);
        ASSERT_EQ(vps.size(), before + 1);
        const VzDbViewport* vp = vps.back();
        EXPECT_DOUBLE_EQ(vp->Left(), c.x1);
        EXPECT_DOUBLE_EQ(vp->Bottom(), c.y1);
        EXPECT_DOUBLE_EQ(vp->Right(), c.x2);
        EXPECT_DOUBLE_EQ(vp->Top(), c.y2);
        EXPECT_DOUBLE_EQ(vp->ViewCenter().x, 100);
        EXPECT_DOUBLE_EQ(vp->ViewCenter().y, 75);
        EXPECT_DOUBLE_EQ(vp->ViewScale(), 1.02 * std::max(400 / (c.x2 - c.x1), 150 / (c.y2 - c.y1)));
        EXPECT_EQ(vp->ViewAngle(), 0);
        EXPECT_EQ(drawing_->modelCentre.x, 100);
        EXPECT_EQ(drawing_->modelCentreScale, vp->ViewScale());
    }
    EXPECT_FALSE(layout->NoNotify);
}

// An empty model space is shown as the box 0, 0 to 100, 100.
TEST_F(ViewportClipRectTest, AnEmptyModelSpaceIsShownAsAHundredUnitBox) {
    VzDbBlock* layout = ShowLayout();
    SetOneShot(true);
    EXPECT_TRUE(RunCommand(kVport, [&] { Click(20, 10); Click(100, 50); }));
    const std::vector<VzDbViewport*> vps = Live<VzDbViewport>(layout, kEntTypeViewport);
    ASSERT_EQ(vps.size(), 1u);
    EXPECT_DOUBLE_EQ(vps[0]->ViewCenter().x, 50);
    EXPECT_DOUBLE_EQ(vps[0]->ViewCenter().y, 50);
    EXPECT_DOUBLE_EQ(vps[0]->ViewScale(), 1.02 * 100 / 40);
}

// Viewports follow one another until the right button; each is one undo step that gives the drawing back
// exactly. Two corners on one vertical make none: the first corner waits for another.
TEST_F(ViewportClipRectTest, ViewportsFollowOneAnotherOneUndoStepEach) {
    ASSERT_NE(ms_->AddLine({0, 0}, {50, 20}), nullptr);
    VzDbBlock* layout = ShowLayout();
    drawing_->undo.Clear();
    const std::vector<uint8_t> before = Bytes();
    std::vector<uint8_t> afterFirst;
    EXPECT_TRUE(RunCommand(kVport, [&] {
        Click(10, 10);
        Click(60, 50);
        afterFirst = Bytes();
        Click(100, 10);
        Click(100, 80);  // no width
        Click(150, 80);
        RightClick(190, 95);
    }));
    const std::vector<VzDbViewport*> vps = Live<VzDbViewport>(layout, kEntTypeViewport);
    ASSERT_EQ(vps.size(), 2u);
    EXPECT_DOUBLE_EQ(vps[1]->Left(), 100);
    EXPECT_DOUBLE_EQ(vps[1]->Right(), 150);
    EXPECT_DOUBLE_EQ(vps[1]->Top(), 80);
    EXPECT_EQ(UndoSteps(), 2u);
    const std::vector<uint8_t> after = Bytes();
    ASSERT_TRUE(drawing_->undo.Undo(layout));
    EXPECT_TRUE(Bytes() == afterFirst);
    ASSERT_TRUE(drawing_->undo.Undo(layout));
    EXPECT_TRUE(Bytes() == before) << "undo gives back the drawing as it was";
    EXPECT_FALSE(drawing_->undo.Undo(layout));
    ASSERT_TRUE(drawing_->undo.Redo(layout));
    ASSERT_TRUE(drawing_->undo.Redo(layout));
    EXPECT_TRUE(Bytes() == after);
}

// The readouts: the cursor's coordinates, then its offset from the first corner, signed.
TEST_F(ViewportClipRectTest, ViewportReadouts) {
    ShowLayout();
    std::u16string first, second, prompt;
    EXPECT_FALSE(RunCommand(kVport, [&] {
        MoveTo(150, 80);
        first = view_->CursorText();
        prompt = view_->CommandPrompt();
        Click(150, 80);
        MoveTo(110, 50);
        second = view_->CursorText();
        Escape();
    }));
    EXPECT_EQ(first, u"150.0, 80.0");
    EXPECT_EQ(second, u"@ -40.0, -30.0");
    EXPECT_EQ(prompt, u" Viewport ");
}

// Outside a layout the error box, and the command does not start; with the current layer off and the user
// answering No, it does not start either.
TEST_F(ViewportClipRectTest, ViewportsOnlyOnALayout) {
    MessageSeen refused;
    WatchMessage(refused);
    vzWndExeCommand(h_, kVport, 0);
    EXPECT_EQ(refused.count, 1);
    EXPECT_EQ(refused.text, u"Viewport can be added only on Paper Layout");
    EXPECT_EQ(refused.type & MB_ICONMASK, static_cast<uint32_t>(MB_ICONERROR));
    EXPECT_EQ(view_->RunningCommand(), nullptr);

    VzDbBlock* layout = ShowLayout();
    drawing_->Layers().CurrentLayer()->flags |= kVzLayerOff;
    AnswerMessage(IDNO);
    vzWndExeCommand(h_, kVport, 0);
    EXPECT_EQ(view_->RunningCommand(), nullptr);
    EXPECT_TRUE(Live<VzDbViewport>(layout, kEntTypeViewport).empty());
}

// ---- clip rectangles ------------------------------------------------------------------------------------

// From a layout: the view goes to the model space in the edit mode; "Add OnScreen" places a rectangle by two
// corners, which becomes the active one, and the manager opens again; closing it puts the mode chosen there
// on the view, which stays on the model space.
TEST_F(ViewportClipRectTest, AddOnScreenPlacesARectangleAndTheManagerOpensAgain) {
    VzDbBlock* layout = ShowLayout();
    UseManager({{kClipRectsAddOnScreen, true}, {kClipRectsOk, false}});
    EXPECT_TRUE(RunCommand(kClrect, [&] {
        ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
        Click(30, 80);
        Click(110, 20);
        Refocus();
    }));
    const ManagerScript& m = Manager();
    ASSERT_EQ(m.openings.size(), 2u);
    EXPECT_FALSE(m.openings[0].editModeIn) << "the mode the view had";
    EXPECT_TRUE(m.openings[0].viewEditMode);
    EXPECT_EQ(m.openings[0].shown, ms_);
    EXPECT_EQ(m.openings[0].clipRects, 0u);
    EXPECT_TRUE(m.openings[1].editModeIn);
    EXPECT_EQ(m.openings[1].clipRects, 1u);
    const std::vector<VzDbClipRect*> rects = Live<VzDbClipRect>(ms_, kEntTypeClipRect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_DOUBLE_EQ(rects[0]->GetCenter().x, 70);
    EXPECT_DOUBLE_EQ(rects[0]->GetCenter().y, 50);
    EXPECT_DOUBLE_EQ(rects[0]->GetWidth(), 80);
    EXPECT_DOUBLE_EQ(rects[0]->GetHeight(), 60);
    EXPECT_EQ(rects[0]->GetAngle(), 0);
    EXPECT_EQ(rects[0]->GetNumber(), 1);
    EXPECT_EQ(rects[0]->flags & kEntHidden, 0u);
    EXPECT_EQ(drawing_->CurrentClipRect(), rects[0]);
    EXPECT_FALSE(view_->ClipRectMode()) << "the mode chosen in the manager";
    EXPECT_EQ(view_->DisplayedBlock(), ms_);
    EXPECT_NE(layout, ms_);
    EXPECT_EQ(UndoSteps(), 1u);
}

// Every rectangle is one undo step that gives the drawing back exactly; sizes of 1e-5 or less keep the ones
// the rectangle had.
TEST_F(ViewportClipRectTest, EachRectangleIsOneUndoStep) {
    drawing_->undo.Clear();
    const std::vector<uint8_t> before = Bytes();
    UseManager({{kClipRectsAddOnScreen, true}, {kClipRectsOk, true}});
    EXPECT_TRUE(RunCommand(kClrect, [&] {
        Click(10, 10);
        Click(50, 40);
        Refocus();
    }));
    const std::vector<uint8_t> afterFirst = Bytes();
    UseManager({{kClipRectsAddOnScreen, true}, {kClipRectsOk, true}});
    EXPECT_TRUE(RunCommand(kClrect, [&] {
        Click(100, 30);
        Click(160, 30);  // no height: a new rectangle's 1 stays
        Refocus();
    }));
    const std::vector<VzDbClipRect*> rects = Live<VzDbClipRect>(ms_, kEntTypeClipRect);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[1]->GetNumber(), 2);
    EXPECT_DOUBLE_EQ(rects[1]->GetWidth(), 60);
    EXPECT_DOUBLE_EQ(rects[1]->GetHeight(), 1);
    EXPECT_EQ(drawing_->CurrentClipRect(), rects[1]);
    EXPECT_TRUE(view_->ClipRectMode());
    EXPECT_EQ(UndoSteps(), 2u);
    const std::vector<uint8_t> after = Bytes();
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_TRUE(Bytes() == afterFirst);
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_TRUE(Bytes() == before) << "undo gives back the drawing as it was";
    EXPECT_FALSE(drawing_->undo.Undo(ms_));
    ASSERT_TRUE(drawing_->undo.Redo(ms_));
    ASSERT_TRUE(drawing_->undo.Redo(ms_));
    EXPECT_TRUE(Bytes() == after);
}

// Esc while a rectangle is placed ends the command: the rectangle being placed is taken away (nothing
// hidden is left in the model space to be saved or numbered), and the edit mode stays on.
TEST_F(ViewportClipRectTest, EscapeLeavesNoRectangleBehind) {
    drawing_->undo.Clear();
    const std::vector<uint8_t> before = Bytes();
    UseManager({{kClipRectsAddOnScreen, false}});
    EXPECT_FALSE(RunCommand(kClrect, [&] {
        Refocus();
        Click(10, 10);
        MoveTo(60, 60);
        Escape();
    }));
    EXPECT_EQ(ListCount(ms_), 0u);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_EQ(UndoSteps(), 0u);
    EXPECT_TRUE(view_->ClipRectMode());
    // The next rectangle is numbered 1.
    UseManager({{kClipRectsAddOnScreen, true}, {2, true}});
    EXPECT_TRUE(RunCommand(kClrect, [&] {
        Click(10, 10);
        Click(60, 60);
        Refocus();
    }));
    const std::vector<VzDbClipRect*> rects = Live<VzDbClipRect>(ms_, kEntTypeClipRect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0]->GetNumber(), 1);
}

// The manager closed without adding: the edit mode ticked in it is put on the view, cancelled or not.
// Param 1 opens no manager: the view only goes to the model space, in the mode it had.
TEST_F(ViewportClipRectTest, TheManagersChoiceOfModeAndNoManagerWithParamOne) {
    struct Case {
        const char* name;
        bool modeBefore;
        ManagerAnswer answer;
        bool modeAfter;
    };
    const Case cases[] = {
        {"OK, mode off", false, {kClipRectsOk, false}, false},
        {"OK, mode ticked", false, {kClipRectsOk, true}, true},
        {"cancelled, mode unticked", true, {2, false}, false},
        {"closed, mode kept", true, {16, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view_->SetClipRectMode(false);
        ShowLayout();
        view_->SetClipRectMode(c.modeBefore);
        UseManager({c.answer});
        vzWndExeCommand(h_, kClrect, 0);
        EXPECT_EQ(Manager().openings.size(), 1u);
        EXPECT_EQ(Manager().openings[0].editModeIn, c.modeBefore);
        EXPECT_EQ(view_->ClipRectMode(), c.modeAfter);
        EXPECT_EQ(view_->DisplayedBlock(), ms_);
        EXPECT_EQ(view_->RunningCommand(), nullptr);
        Manager().openings.clear();
    }
    view_->SetClipRectMode(false);
    ShowLayout();
    UseManager({});
    vzWndExeCommand(h_, kClrect, 1);
    EXPECT_TRUE(Manager().openings.empty());
    EXPECT_EQ(view_->DisplayedBlock(), ms_);
    EXPECT_FALSE(view_->ClipRectMode());
    EXPECT_EQ(ListCount(ms_), 0u);
}

// Without a manager the command places one rectangle and ends, the view in the mode it had; the readouts are
// the cursor's coordinates, then its offset from the first corner.
TEST_F(ViewportClipRectTest, WithoutAManagerOneRectangleIsPlaced) {
    std::u16string first, second;
    bool modeMeanwhile = false;
    EXPECT_TRUE(RunCommand(kClrect, [&] {
        modeMeanwhile = view_->ClipRectMode();
        MoveTo(40, 30);
        first = view_->CursorText();
        Click(40, 30);
        MoveTo(20, 70);
        second = view_->CursorText();
        Click(20, 70);
    }));
    EXPECT_TRUE(modeMeanwhile);
    EXPECT_EQ(first, u"40.0, 30.0");
    EXPECT_EQ(second, u"@ -20.0, 40.0");
    const std::vector<VzDbClipRect*> rects = Live<VzDbClipRect>(ms_, kEntTypeClipRect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_DOUBLE_EQ(rects[0]->GetCenter().x, 30);
    EXPECT_DOUBLE_EQ(rects[0]->GetCenter().y, 50);
    EXPECT_EQ(drawing_->CurrentClipRect(), rects[0]);
    EXPECT_FALSE(view_->ClipRectMode());
    EXPECT_EQ(UndoSteps(), 1u);
}

// What a French user sees while placing a viewport and a clip rectangle (saved when VZ_SCREENSHOT_DIR is
// set): the rubber band, the readout and the prompt.
TEST_F(ViewportClipRectTest, InFrench) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    ASSERT_NE(ms_->AddLine({0, 0}, {120, 80}), nullptr);
    ShowLayout();
    ASSERT_TRUE(vzWndResize(h_, 0, 0, 400, 250));
    ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 125));
    ProcessPendingEvents();
    std::u16string vportPrompt, clrectPrompt;
    EXPECT_TRUE(RunCommand(kVport, [&] {
        Click(20, 100);
        MoveTo(110, 40);
        vportPrompt = view_->CommandPrompt();
        SaveScreenshot(Wnd(), "vport_rubber_band_fr");
        Click(110, 40);
        RightClick(190, 120);
    }));
    EXPECT_EQ(vportPrompt, u" Fenêtre ");
    EXPECT_TRUE(RunCommand(kClrect, [&] {
        ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 125));
        Click(20, 30);
        MoveTo(90, 100);
        clrectPrompt = view_->CommandPrompt();
        SaveScreenshot(Wnd(), "clrect_rubber_band_fr");
        Click(90, 100);
    }));
    EXPECT_EQ(clrectPrompt, u" Rectangles de découpe ");
}

}  // namespace vport_clrect_commands_test
