// Selection by scripted mouse input (clicks, windows and crossing rectangles with Shift and Ctrl, under
// the selection settings), what a running command receives of the mouse, and input arriving while a
// nested loop runs (a wait for a point, a message box, the view closed meanwhile).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "database/block_table.h"
#include "engine/view/window_api_fixture.h"
#include "entities/layout/active_viewport.h"
#include "entities/layout/viewport.h"
#include "foundation/lang_table.h"
#include "gui_support/gui_environment.h"
#include "gui_support/screenshots.h"

namespace view_select_test {

// A command that writes down what the view hands it; it can pull points onto a 10-unit grid.
class RecordingCommand : public VzViewCommand {
public:
    std::vector<VzDPoint> downs, ups, rightDowns;
    int adjustCalls = 0;
    bool snapToTens = false;
    bool nanPoint = false;
    int finished = 0;
    std::function<void()> onDown;  // runs inside OnLButtonDown (not when nested inside itself)
    int depth = 0;

    void EndRun(bool) override { ++finished; }
    void OnLButtonDown(const VzDPoint& p, VzPixelPoint, bool, bool) override {
        downs.push_back(p);
        if (onDown && depth == 0) {
            ++depth;
            onDown();
            --depth;
        }
    }
    void OnLButtonUp(const VzDPoint& p, VzPixelPoint, bool, bool) override { ups.push_back(p); }
    void OnRButtonDown(const VzDPoint& p, VzPixelPoint, bool, bool) override { rightDowns.push_back(p); }
    bool AdjustPoint(const VzDPoint& p, VzDPoint& out, bool) override {
        ++adjustCalls;
        if (nanPoint) {
            out = {std::nan(""), 0.0};
            return true;
        }
        if (!snapToTens)
            return false;
        out = {std::round(p.x / 10) * 10, std::round(p.y / 10) * 10};
        return true;
    }
};

class ViewSelectTest : public WindowApiTest {
protected:
    void SetUp() override {
        WindowApiTest::SetUp();
        EngineSelSettings().Reset();
        a_ = Line(20, 20, 40, 20);
        b_ = Line(60, 20, 80, 40);
        c_ = Line(100, 50, 180, 50);
    }
    void TearDown() override {
        if (h_ && VzWindow::FromHandle(h_))
            View().SetRunningCommand(nullptr);
        EXPECT_EQ(VzTestResponder::Clear(), 0u);
        WindowApiTest::TearDown();
    }

public:
    // Selected entities as a mask: A 1, B 2, C 4.
    int Selected() const {
        return (a_->IsSelected() ? 1 : 0) | (b_->IsSelected() ? 2 : 0) | (c_->IsSelected() ? 4 : 0);
    }
    void SelectMask(int mask) {
        ms_->Unselect();
        if (mask & 1) ms_->SelectEntity(a_, true);
        if (mask & 2) ms_->SelectEntity(b_, true);
        if (mask & 4) ms_->SelectEntity(c_, true);
    }
    void Click(double x, double y, uint32_t keys = 0) {
        const VzPixelPoint p = Pixel(x, y);
        TestMouse(Wnd(), WM_MOUSEMOVE, p.x, p.y, keys);
        TestMouse(Wnd(), WM_LBUTTONDOWN, p.x, p.y, keys | MK_LBUTTON);
        TestMouse(Wnd(), WM_LBUTTONUP, p.x, p.y, keys);
    }
    // Press at one corner, move, release at the other.
    void Drag(double x0, double y0, double x1, double y1, uint32_t keys = 0) {
        const VzPixelPoint p = Pixel(x0, y0), q = Pixel(x1, y1);
        TestMouse(Wnd(), WM_MOUSEMOVE, p.x, p.y, keys);
        TestMouse(Wnd(), WM_LBUTTONDOWN, p.x, p.y, keys | MK_LBUTTON);
        TestMouse(Wnd(), WM_MOUSEMOVE, q.x, q.y, keys | MK_LBUTTON);
        TestMouse(Wnd(), WM_LBUTTONUP, q.x, q.y, keys);
    }
    VzDbLine *a_ = nullptr, *b_ = nullptr, *c_ = nullptr;
};

// Which entities end selected: A (20,20)-(40,20), B (60,20)-(80,40), C (100,50)-(180,50). Clicks on a
// selected line keep off its grips (ends and middle), which would start a grip drag instead.
TEST_F(ViewSelectTest, ClicksWindowsAndCrossingsWithShiftCtrlAndPickAdd) {
    struct Case {
        const char* name;
        bool pickAdd;
        int before;
        std::function<void(ViewSelectTest&)> act;
        int after;
    };
    const Case cases[] = {
        {"a click picks the line under the cursor", false, 0, [](ViewSelectTest& t) { t.Click(30, 21); }, 1},
        {"a plain click replaces the selection", false, 1, [](ViewSelectTest& t) { t.Click(70, 30); }, 2},
        {"Shift adds", false, 1, [](ViewSelectTest& t) { t.Click(70, 30, MK_SHIFT); }, 3},
        {"Shift takes a selected one out", false, 3, [](ViewSelectTest& t) { t.Click(25, 20, MK_SHIFT); }, 2},
        {"Ctrl picks like a plain click", false, 1, [](ViewSelectTest& t) { t.Click(70, 30, MK_CONTROL); }, 2},
        {"pick add: a click adds", true, 1, [](ViewSelectTest& t) { t.Click(70, 30); }, 3},
        {"pick add: Shift removes", true, 3, [](ViewSelectTest& t) { t.Click(25, 20, MK_SHIFT); }, 2},
        {"pick add: Shift on an unselected one keeps it out", true, 1,
         [](ViewSelectTest& t) { t.Click(70, 30, MK_SHIFT); }, 1},
        {"a window takes what lies wholly inside", false, 0, [](ViewSelectTest& t) { t.Drag(10, 10, 90, 45); }, 3},
        {"a crossing takes what it meets", false, 0, [](ViewSelectTest& t) { t.Drag(120, 60, 70, 30); }, 6},
        {"a window that only crosses takes nothing and clears", false, 1,
         [](ViewSelectTest& t) { t.Drag(76, 22, 120, 60); }, 0},
        {"a plain window replaces", false, 4, [](ViewSelectTest& t) { t.Drag(10, 10, 90, 45); }, 3},
        {"Shift with a window adds", false, 4, [](ViewSelectTest& t) { t.Drag(10, 10, 90, 45, MK_SHIFT); }, 7},
        {"Ctrl with a window replaces", false, 4, [](ViewSelectTest& t) { t.Drag(10, 10, 90, 45, MK_CONTROL); }, 3},
        {"pick add: a window adds", true, 4, [](ViewSelectTest& t) { t.Drag(10, 10, 90, 45); }, 7},
        {"pick add: Shift with a window removes", true, 7,
         [](ViewSelectTest& t) { t.Drag(10, 10, 90, 45, MK_SHIFT); }, 4},
        {"pick add: a window without hits keeps the selection", true, 1,
         [](ViewSelectTest& t) { t.Drag(100, 5, 190, 15); }, 1},
        {"a drag of two pixels is a click on nothing", false, 1, [](ViewSelectTest& t) { t.Drag(100, 5, 102, 7); }, 1},
        {"corners on one x from the right make a crossing", false, 0, [](ViewSelectTest& t) { t.Drag(75, 60, 75, 5); },
         2},
    };
    // Walking the list, and through the spatial index as a large block picks.
    for (const size_t indexFrom : {ms_->pickIndexMinEntities, size_t{0}})
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(indexFrom == 0 ? "indexed" : "list walk");
        ms_->pickIndexMinEntities = indexFrom;
        EngineSelSettings().pickAdd = c.pickAdd;
        SelectMask(c.before);
        ASSERT_EQ(Selected(), c.before);
        c.act(*this);
        EXPECT_EQ(Selected(), c.after);
        EXPECT_EQ(View().PickState(), 1);
    }
}

TEST_F(ViewSelectTest, TwoClickRectanglesAndPickByRectangleOff) {
    // Pick drag off: press, release, press again at the other corner.
    EngineSelSettings().pickDrag = false;
    Click(10, 10);
    EXPECT_EQ(View().PickState(), 2);
    Click(90, 45);
    EXPECT_EQ(Selected(), 3);
    EXPECT_EQ(View().PickState(), 1);
    PumpWindowMessages(host_);
    SaveScreenshot(Wnd(), "selection_by_window");
    // The selection centre is the middle of the selection's box.
    EXPECT_EQ(View().SelectionCentre().x, 50);
    EXPECT_EQ(View().SelectionCentre().y, 30);
    // Pick by rectangle off: a press on nothing neither starts a rectangle nor selects.
    EngineSelSettings().pickByRect = false;
    Click(100, 10);
    EXPECT_EQ(View().PickState(), 1);
    EXPECT_EQ(Selected(), 3);
}

TEST_F(ViewSelectTest, EscapeAndTheFirstPressAfterAMenuLeaveTheSelectionAlone) {
    Click(30, 20);
    ASSERT_EQ(Selected(), 1);
    TestKey(Wnd(), VK_ESCAPE);
    EXPECT_EQ(Selected(), 0);
    View().ignoreNextLeftPress_ = true;
    Click(30, 20);
    EXPECT_EQ(Selected(), 0);
    EXPECT_FALSE(View().ignoreNextLeftPress_);
    Click(30, 20);
    EXPECT_EQ(Selected(), 1);
}

TEST_F(ViewSelectTest, ACommandGetsAdjustedPressesOnceAndTheViewDoesNotSelect) {
    RecordingCommand cmd;
    cmd.snapToTens = true;
    View().SetRunningCommand(&cmd);
    Click(47, 23);  // lands on (50, 20)
    ASSERT_EQ(cmd.downs.size(), 1u);
    EXPECT_EQ(cmd.downs[0].x, 50);
    EXPECT_EQ(cmd.downs[0].y, 20);
    EXPECT_EQ(View().CursorPixel().x, Pixel(50, 20).x);
    ASSERT_EQ(cmd.ups.size(), 1u);
    // A press a pixel away lands on the same point: a repeat, not handed on again.
    cmd.snapToTens = false;
    Click(50.5, 20);
    EXPECT_EQ(cmd.downs.size(), 1u);
    Click(30, 20);  // on line A, but the command has the press
    EXPECT_EQ(cmd.downs.size(), 2u);
    EXPECT_EQ(Selected(), 0);
    TestMouse(Wnd(), WM_RBUTTONDOWN, 5, 5, MK_RBUTTON);
    EXPECT_EQ(cmd.rightDowns.size(), 1u);
    // A point that is no number is not taken: the cursor stays where the mouse is.
    cmd.onDown = nullptr;
    cmd.nanPoint = true;
    Click(150, 80);
    ASSERT_EQ(cmd.downs.size(), 3u);
    EXPECT_EQ(cmd.downs[2].x, 150);
    EXPECT_EQ(cmd.downs[2].y, 80);
}

TEST_F(ViewSelectTest, PressesDuringAWaitGiveThePointOnly) {
    RecordingCommand cmd;
    cmd.snapToTens = true;
    View().SetRunningCommand(&cmd);
    const VzPixelPoint p = Pixel(33, 21);
    int adjustBefore = 0;
    VzTestResponder::Expect(VzModalKind::PointWait, [&](VzModal&) {
        adjustBefore = cmd.adjustCalls;
        TestMouse(Wnd(), WM_MOUSEMOVE, p.x, p.y);
        TestMouse(Wnd(), WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
        return intptr_t{0};
    });
    VzDPoint picked{};
    EXPECT_TRUE(View().WaitPoint(u"", &picked));
    // Neither asked to adjust nor handed the press; the line under it is not picked either.
    EXPECT_EQ(cmd.adjustCalls, adjustBefore);
    EXPECT_TRUE(cmd.downs.empty());
    EXPECT_EQ(picked.x, 33);
    EXPECT_EQ(picked.y, 21);
    EXPECT_EQ(Selected(), 0);
}

TEST_F(ViewSelectTest, ACommandWaitingInsideItsPressThenTheViewClosing) {
    RecordingCommand cmd;
    View().SetRunningCommand(&cmd);
    // The command waits for a second point inside the first press; the wait's press re-enters the view.
    VzDPoint second{};
    bool waited = false;
    cmd.onDown = [&] { waited = View().WaitPoint(u"", &second); };
    const VzPixelPoint q = Pixel(120, 70);
    VzTestResponder::Expect(VzModalKind::PointWait, [&](VzModal&) {
        TestMouse(Wnd(), WM_LBUTTONDOWN, q.x, q.y, MK_LBUTTON);
        return intptr_t{0};
    });
    Click(60, 60);
    EXPECT_TRUE(waited);
    EXPECT_EQ(second.x, 120);
    EXPECT_EQ(cmd.downs.size(), 1u);

    // Now the view is closed while the command waits: the press that started it all returns safely.
    HANDLE h = h_;
    VzWindow* view = &View();
    bool closedWaitPicked = false;
    cmd.onDown = [&] { closedWaitPicked = view->WaitPoint(u"", nullptr); };
    VzTestResponder::Expect(VzModalKind::PointWait, [&](VzModal&) {
        view->SetRunningCommand(nullptr);
        EXPECT_TRUE(vzDeleteWindow(h));
        TestMouse(host_, WM_LBUTTONDOWN, 5, 5);
        return intptr_t{0};
    });
    const HWND wnd = Wnd();
    h_ = nullptr;
    TestMouse(wnd, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    EXPECT_TRUE(closedWaitPicked);
    EXPECT_EQ(VzWindow::FromHandleForDelete(h), nullptr);
}

TEST_F(ViewSelectTest, InputWhileAMessageBoxIsOpenAndTheViewClosingUnderIt) {
    RecordingCommand cmd;
    View().SetRunningCommand(&cmd);
    int boxAnswer = 0;
    VzWindow* view = &View();
    cmd.onDown = [&] { boxAnswer = view->ShowMessage(u"Continue?", MB_OKCANCEL); };
    VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal&) {
        // Moves and presses aimed at the view meanwhile: the box holds the input, nothing reaches the view.
        const VzPixelPoint p = Pixel(140, 50);
        TestMouse(Wnd(), WM_MOUSEMOVE, p.x, p.y);
        TestMouse(Wnd(), WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
        TestMouse(Wnd(), WM_LBUTTONUP, p.x, p.y);
        TestMouse(Wnd(), WM_RBUTTONDOWN, p.x, p.y, MK_RBUTTON);
        return intptr_t{IDOK};
    });
    Click(30, 30);
    EXPECT_EQ(boxAnswer, IDOK);
    EXPECT_EQ(cmd.downs.size(), 1u);
    EXPECT_EQ(View().CursorPixel().x, Pixel(30, 30).x);
    EXPECT_EQ(Selected(), 0);

    // The host closes the view while the box is open.
    HANDLE h = h_;
    VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal&) {
        view->SetRunningCommand(nullptr);
        EXPECT_TRUE(vzDeleteWindow(h));
        return intptr_t{IDOK};
    });
    const HWND wnd = Wnd();
    h_ = nullptr;
    TestMouse(wnd, WM_LBUTTONDOWN, 150, 80, MK_LBUTTON);
    TestMouse(wnd, WM_LBUTTONUP, 150, 80);
    EXPECT_EQ(VzWindow::FromHandleForDelete(h), nullptr);
}

TEST_F(ViewSelectTest, LeavingABlockEditIsAskedWhenNothingIsSelected) {
    EngineLangTable().Add(u"EDITBLOCK_EXIT", u"Close the block?");
    VzDbBlock* def = drawing_->Blocks().AddBlockRecord();
    ASSERT_NE(def, nullptr);
    def->AddLine(CGePoint{10, 10}, CGePoint{50, 10})->Update();
    ASSERT_TRUE(View().OpenBlockEdit(def));
    ASSERT_TRUE(View().IsEditingBlock());
    // No: the edit stays and the selection is cleared; a click aimed at the view meanwhile is held by the
    // box.
    std::u16string asked;
    VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& m) {
        asked = m.text;
        const VzPixelPoint p = Pixel(30, 10);
        TestMouse(Wnd(), WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
        TestMouse(Wnd(), WM_LBUTTONUP, p.x, p.y);
        return intptr_t{IDNO};
    });
    TestKey(Wnd(), VK_ESCAPE);
    EXPECT_EQ(asked, u"Close the block?");
    EXPECT_TRUE(View().IsEditingBlock());
    EXPECT_EQ(def->selection.Count(), 0u);
    // Yes closes it and shows model space again.
    VzTestResponder::Expect(VzModalKind::MessageBox, [](VzModal&) { return intptr_t{IDYES}; });
    View().CancelAll(true, true);
    EXPECT_FALSE(View().IsEditingBlock());
    EXPECT_EQ(View().DisplayedBlock(), ms_);
}

// A handle made hot on a press (object snap does that near a handle) is taken by that press and dropped
// by the next one; presses without a hot handle pick as anywhere else.
TEST_F(ViewSelectTest, ActiveViewportHandlesAreTakenAndDroppedByPresses) {
    VzDbBlock* layout = drawing_->Blocks().AddLayout(u"Sheet");
    ASSERT_NE(layout, nullptr);
    VzDbViewport* v = layout->AddViewport({0, 0}, 40, 20, {150, 20}, 1, 0);
    ASSERT_NE(v, nullptr);
    SetViewportActive(ms_, v, true);
    VzActVport* entry = FindActiveEntry(ms_, v);
    ASSERT_NE(entry, nullptr);
    // No hot handle: the press picks line A.
    Click(30, 20);
    EXPECT_EQ(Selected(), 1);
    // The centre handle hot: the press takes it, the next one moves the view centre there.
    entry->selected = 0;
    Click(100, 60);
    EXPECT_EQ(View().PickState(), 0);
    EXPECT_EQ(Selected(), 1);
    Click(120, 70);
    EXPECT_EQ(v->ViewCenter().x, 120);
    EXPECT_EQ(v->ViewCenter().y, 70);
    EXPECT_EQ(entry->selected, -1);
    EXPECT_EQ(View().PickState(), 1);
    EXPECT_EQ(Selected(), 0);  // dropping a handle cancels like Esc
    // A handle taken, then its viewport deactivated (the entry freed): the next press just picks.
    entry->selected = 0;
    Click(100, 60);
    EXPECT_EQ(View().PickState(), 0);
    SetViewportActive(ms_, v, false);
    ASSERT_EQ(FindActiveEntry(ms_, v), nullptr);
    Click(30, 20);
    EXPECT_EQ(v->ViewCenter().x, 120);
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(View().PickState(), 1);
}

// A double click on a layout's viewport shows model space with the viewport active; one inside the active
// frame in model space goes back to the layout.
TEST_F(ViewSelectTest, DoubleClicksActivateAViewportAndGoBackToItsLayout) {
    VzDbBlock* layout = drawing_->Blocks().AddLayout(u"Sheet");
    ASSERT_NE(layout, nullptr);
    VzDbViewport* v = layout->AddViewport({20, 20}, 60, 40, {150, 20}, 1, 0);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(View().SetBlock(layout, false));
    ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
    const auto doubleClick = [&](double x, double y) {
        const VzPixelPoint p = Pixel(x, y);
        TestMouse(Wnd(), WM_MOUSEMOVE, p.x, p.y);
        TestMouse(Wnd(), WM_LBUTTONDBLCLK, p.x, p.y, MK_LBUTTON);
    };
    doubleClick(50, 40);
    EXPECT_EQ(View().DisplayedBlock(), ms_);
    EXPECT_TRUE(v->IsActive());
    ASSERT_NE(FindActiveEntry(ms_, v), nullptr);
    // The viewport shows model space around (150, 20): its centre lies inside the active frame.
    doubleClick(150, 20);
    EXPECT_EQ(View().DisplayedBlock(), layout);
    // A double click in the layout on an active viewport deactivates it and stays in the layout.
    doubleClick(50, 40);
    EXPECT_EQ(View().DisplayedBlock(), layout);
    EXPECT_FALSE(v->IsActive());
    EXPECT_EQ(FindActiveEntry(ms_, v), nullptr);
}

}  // namespace view_select_test
