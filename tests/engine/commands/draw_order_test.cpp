// The draw-order command run as a user runs it: the selection or picked entities to the front or the back,
// one entity above or under another, two swapped; the order is checked in the block's list, in what the view
// draws where two entities overlap, and in a saved and reloaded drawing; each change is one undo step and
// undo gives back exactly the drawing before.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "draw_commands_fixture.h"
#include "entities/linear/line.h"
#include "foundation/geometry/ge_point.h"
#include "gui_support/screenshots.h"
#include "platform/bitmap.h"
#include "platform/window.h"

namespace draw_order_test {

using draw_commands_fixture::DrawCommandTest;

constexpr int32_t kCmdOrder = 420;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

class DrawOrderTest : public DrawCommandTest {
protected:
    // Five vertical lines at x = 20, 50, 80, 110, 140 from y = 20 to 80, in that list order.
    void AddFiveLines() {
        for (int i = 0; i < 5; ++i)
            lines_.push_back(ms_->AddLine(CGePoint{20.0 + 30.0 * i, 20}, CGePoint{20.0 + 30.0 * i, 80}));
        ms_->Update();
    }
    // The x of a line of AddFiveLines, where a click picks it.
    static double LineX(int index) { return 20.0 + 30.0 * index; }
    // The list order as indexes into lines_.
    std::vector<int> Order() const {
        std::vector<int> out;
        for (VzDbEntity* e = ms_->FirstEntity(); e; e = ms_->NextEntity(e))
            for (size_t i = 0; i < lines_.size(); ++i)
                if (lines_[i] == e)
                    out.push_back(int(i));
        return out;
    }
    std::vector<uint8_t> Saved() const {
        const int64_t size = drawing_->SaveToMemory(nullptr, 0);
        std::vector<uint8_t> bytes(size > 0 ? size_t(size) : 0);
        if (size > 0)
            EXPECT_EQ(drawing_->SaveToMemory(bytes.data(), bytes.size()), size);
        return bytes;
    }
    // The colour the view shows at a drawing point.
    COLORREF ShownColor(double x, double y) {
        ProcessPendingEvents();
        VzBitmap picture(1, 1);
        EXPECT_TRUE(GrabWindow(Wnd(), picture));
        const VzPixelPoint p = Pixel(x, y);
        return picture.PixelColor(p.x, p.y);
    }

    std::vector<VzDbEntity*> lines_;
};

// Started in front or back mode with a selection, the command reorders the selection at once, in selection
// order, and is over; one undo step takes it back exactly, redo makes it again.
TEST_F(DrawOrderTest, SelectionToFrontOrBackAtOnce) {
    struct Case {
        int32_t mode;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {1, {0, 2, 4, 3, 1}},  // the first selected (3) ends below the later one (1)
        {2, {1, 3, 0, 2, 4}},
    };
    AddFiveLines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::vector<int> before = Order();
        const std::vector<uint8_t> saved = Saved();
        const size_t steps = UndoableSteps();
        ms_->SelectEntity(lines_[3], true);
        ms_->SelectEntity(lines_[1], true);
        bool looped = false;
        VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
            looped = true;
            return 0;
        });
        vzWndExeCommand(h_, kCmdOrder, c.mode);
        EXPECT_FALSE(looped);
        VzTestResponder::Clear();
        EXPECT_EQ(Order(), c.expected);
        EXPECT_EQ(ms_->selection.Count(), 0u);
        EXPECT_EQ(UndoableSteps(), steps + 1);
        ASSERT_TRUE(drawing_->undo.Undo(ms_));
        EXPECT_EQ(Order(), before);
        EXPECT_EQ(Saved(), saved);
        ASSERT_TRUE(drawing_->undo.Redo(ms_));
        EXPECT_EQ(Order(), c.expected);
        ASSERT_TRUE(drawing_->undo.Undo(ms_));
    }
}

// A selection already in front in selection order: nothing moves and no empty undo step is made.
TEST_F(DrawOrderTest, SelectionAlreadyInFrontMakesNoStep) {
    AddFiveLines();
    ms_->SelectEntity(lines_[3], true);
    ms_->SelectEntity(lines_[4], true);
    const size_t steps = UndoableSteps();
    vzWndExeCommand(h_, kCmdOrder, 1);
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(UndoableSteps(), steps);
    EXPECT_EQ(ms_->selection.Count(), 0u);
}

// Where two lines overlap, the view shows the one drawn later; bringing entities to the front one after the
// other by picks changes what the view shows, each pick one undo step.
TEST_F(DrawOrderTest, PickedEntitiesComeToFrontOneAfterAnother) {
    VzDbEntity* red = ms_->AddLine(CGePoint{20, 50}, CGePoint{120, 50});
    VzDbEntity* blue = ms_->AddLine(CGePoint{60, 50}, CGePoint{160, 50});
    red->SetColor(kRed);
    blue->SetColor(kBlue);
    ms_->Update();
    view_->Redraw();
    ASSERT_EQ(ShownColor(90, 50), kBlue);
    ASSERT_EQ(ShownColor(40, 50), kRed);
    const std::vector<uint8_t> start = Saved();
    COLORREF afterFirst = 0, afterSecond = 0;
    std::u16string prompt, readout;
    RunCommand(
        kCmdOrder,
        [&] {
            prompt = view_->CommandPrompt();
            Click(40, 50);  // the red line alone
            readout = view_->CursorText();
            afterFirst = ShownColor(90, 50);
            SaveScreenshot(Wnd(), "draw_order_red_in_front");
            Click(140, 50);  // the blue line alone
            afterSecond = ShownColor(90, 50);
            Click(90, 10);  // nothing there: ignored
            Escape();
        },
        1);
    EXPECT_EQ(prompt, u" Draw Order (Bring to Front) ");
    EXPECT_EQ(readout, u"Select object");
    EXPECT_EQ(afterFirst, kRed);
    EXPECT_EQ(afterSecond, kBlue);
    EXPECT_EQ(ms_->FirstEntity(), red);
    // Two steps: the first undo puts the red line on top again, the second gives back the first drawing.
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    MoveTo(190, 90);  // the cross-hair away from the lines
    view_->Redraw();
    EXPECT_EQ(ShownColor(90, 50), kRed);
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_EQ(Saved(), start);
    EXPECT_FALSE(drawing_->undo.Undo(ms_));
}

// The two-pick modes: the first pick is the object, the second the reference (above, under) or the partner
// (swap); a click on nothing or on the object again is ignored; a selection does not count.
TEST_F(DrawOrderTest, TwoPickModes) {
    struct Case {
        int32_t mode;
        int first, second;
        std::vector<int> expected;
        const char16_t* firstReadout;
        const char16_t* secondReadout;
    };
    const Case cases[] = {
        {3, 0, 3, {1, 2, 3, 0, 4}, u"Select object", u"Select reference object"},
        {4, 4, 1, {0, 4, 1, 2, 3}, u"Select object", u"Select reference object"},
        {5, 1, 3, {0, 3, 2, 1, 4}, u"Select first object", u"Select second object"},
        {5, 2, 3, {0, 1, 3, 2, 4}, u"Select first object", u"Select second object"},
        {5, 3, 2, {0, 1, 3, 2, 4}, u"Select first object", u"Select second object"},
        {5, 4, 0, {4, 1, 2, 3, 0}, u"Select first object", u"Select second object"},
    };
    AddFiveLines();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " picks " << c.first << ", " << c.second);
        ms_->SelectEntity(lines_[2], true);
        const std::vector<uint8_t> saved = Saved();
        const size_t steps = UndoableSteps();
        std::u16string firstReadout, secondReadout;
        std::vector<int> afterIgnored;
        RunCommand(
            kCmdOrder,
            [&] {
                Click(LineX(c.first), 50);
                firstReadout = view_->CursorText();
                Click(LineX(c.first), 50);  // the object again
                Click(LineX(c.first) + 15, 50);  // nothing
                afterIgnored = Order();
                MoveTo(LineX(c.second), 50);
                secondReadout = view_->CursorText();
                Click(LineX(c.second), 50);
                Escape();
            },
            c.mode);
        EXPECT_EQ(afterIgnored, (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(firstReadout, c.firstReadout);
        EXPECT_EQ(secondReadout, c.secondReadout);
        EXPECT_EQ(Order(), c.expected);
        EXPECT_EQ(UndoableSteps(), steps + 1);
        ASSERT_TRUE(drawing_->undo.Undo(ms_));
        EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3, 4}));
        ms_->SelectEntity(lines_[2], true);
        EXPECT_EQ(Saved(), saved);
        ASSERT_TRUE(drawing_->undo.Redo(ms_));
        EXPECT_EQ(Order(), c.expected);
        ASSERT_TRUE(drawing_->undo.Undo(ms_));
        ms_->Unselect();
    }
}

// After the second pick the command goes back to the first one: several pairs in one run, one step each.
TEST_F(DrawOrderTest, SeveralSwapsInOneRun) {
    AddFiveLines();
    const std::vector<uint8_t> start = Saved();
    RunCommand(
        kCmdOrder,
        [&] {
            Click(LineX(0), 50);
            Click(LineX(4), 50);
            Click(LineX(1), 50);
            Click(LineX(3), 50);
            Escape();
        },
        5);
    EXPECT_EQ(Order(), (std::vector<int>{4, 3, 2, 1, 0}));
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_EQ(Order(), (std::vector<int>{4, 1, 2, 3, 0}));
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_EQ(Saved(), start);
}

// Esc between the two picks of a two-pick mode changes nothing and leaves no undo step.
TEST_F(DrawOrderTest, EscBetweenPicksChangesNothing) {
    AddFiveLines();
    const std::vector<uint8_t> start = Saved();
    const size_t steps = UndoableSteps();
    const bool result = RunCommand(
        kCmdOrder,
        [&] {
            Click(LineX(0), 50);
            Escape();
        },
        3);
    EXPECT_FALSE(result);
    EXPECT_EQ(Saved(), start);
    EXPECT_EQ(UndoableSteps(), steps);
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
}

// The popup: the five modes with the current one ticked, a separator and Exit. A front choice with a
// selection reorders it at once and the command waits (clicks do nothing) until Exit; the mode is kept for
// the next run.
TEST_F(DrawOrderTest, PopupModesAndExit) {
    AddFiveLines();
    std::vector<VzMenuItem> items;
    std::vector<int> afterChoice, afterClick;
    std::u16string nextPrompt;
    RunCommand(
        kCmdOrder,
        [&] {
            ms_->SelectEntity(lines_[0], true);
            AnswerPopup(11, &items);  // Bring to front
            RightClick(190, 90);
            afterChoice = Order();
            Click(LineX(2), 50);
            afterClick = Order();
            AnswerPopup(1);
            RightClick(190, 90);
        },
        4);
    EXPECT_EQ(Ids(items), (std::vector<int>{11, 12, 13, 14, 15, -1, 1}));
    EXPECT_EQ(Ticked(items), (std::vector<int>{14}));
    EXPECT_EQ(afterChoice, (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(afterClick, afterChoice);
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
    RunCommand(kCmdOrder, [&] {
        nextPrompt = view_->CommandPrompt();
        Escape();
    });
    EXPECT_EQ(nextPrompt, u" Draw Order (Bring to Front) ");
}

// The order a run leaves is the order a saved drawing keeps.
TEST_F(DrawOrderTest, OrderSurvivesSaveAndReload) {
    AddFiveLines();
    std::vector<uint64_t> ids;
    for (VzDbEntity* e : lines_)
        ids.push_back(e->key);
    RunCommand(
        kCmdOrder,
        [&] {
            Click(LineX(4), 50);
            Click(LineX(0), 50);
            Escape();
        },
        4);
    ASSERT_EQ(Order(), (std::vector<int>{4, 0, 1, 2, 3}));
    const std::vector<uint8_t> bytes = Saved();
    VzDrawing reloaded;
    ASSERT_TRUE(reloaded.LoadFromMemory(bytes.data(), bytes.size()));
    std::vector<uint64_t> order;
    VzDbBlock* model = reloaded.ModelSpace();
    for (VzDbEntity* e = model->FirstEntity(); e; e = model->NextEntity(e))
        order.push_back(e->key);
    EXPECT_EQ(order, (std::vector<uint64_t>{ids[4], ids[0], ids[1], ids[2], ids[3]}));
}

}  // namespace draw_order_test
