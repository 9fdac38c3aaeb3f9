// The rectangle command in its three construction methods: clicks, typed heights and angles, the mode
// popup, the readouts, the one-shot setting.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "draw_commands_fixture.h"
#include "entities/linear/rect.h"
#include "platform/test_responder.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace draw_rect_test {

using draw_commands_fixture::DrawCommandTest;
using draw_commands_fixture::kPi;

constexpr int32_t kRect = 208;

class DrawRectTest : public DrawCommandTest {
protected:
    // Callers rely on the list being in creation order: back() is the newest rectangle, and
    // rects[0] and rects[1] are the first and second drawn.
    std::vector<VzDbRect*> Rects() const { return Entities<VzDbRect>(kEntTypeRect); }
};

// Rectangles pile up across the cases and are undone only at the end, so each case checks the
// growth by one and then looks at the newest.
TEST_F(DrawRectTest, EachMethodMakesTheRectangleOfItsPoints) {
    struct Case {
        const char* name;
        int32_t param;  // 1 two points, 2 three points, 3 centre, size and angle
        std::function<void()> input;
        // Expected centre, size and angle in radians. For the slanted side, (20,20)-(50,60) is 50
        // long with midpoint (35,40); a height of 10 to the right of its direction moves the
        // centre 5 along (0.8,-0.6), to (39,37).
        double cx, cy, w, h, angle;
    };
    const Case cases[] = {
        {"two corners", 1, [this] { Click(20, 20); Click(60, 50); }, 40, 35, 40, 30, 0},
        {"two corners reversed", 1, [this] { Click(60, 50); Click(20, 20); }, 40, 35, 40, 30, 0},
        // Both corners on one vertical: the width is not taken and stays that of a fresh rectangle.
        {"no width", 1, [this] { Click(30, 20); Click(30, 60); }, 30, 40, 1, 40, 0},
        {"typed corners", 1, [this] { Type(u"10,10"); Type(u"@40,20"); }, 30, 20, 40, 20, 0},
        // The side (20,60)-(60,60); a click below it is to the right of its direction.
        {"side and click below", 2, [this] { Click(20, 60); Click(60, 60); Click(30, 40); },
         40, 50, 40, 20, 0},
        {"side and typed height", 2, [this] { Click(20, 60); Click(60, 60); Type(u"20"); },
         40, 50, 40, 20, 0},
        {"side and negative height", 2,
         [this] { Click(20, 60); Click(60, 60); Type(u"-20"); }, 40, 70, 40, 20, 0},
        {"slanted side", 2, [this] { Click(20, 20); Click(50, 60); Type(u"10"); },
         39, 37, 50, 10, std::atan2(40.0, 30.0)},
        {"centre, corner, angle", 3,
         [this] { Click(100, 50); Click(120, 60); Click(100, 90); }, 100, 50, 40, 20, kPi / 2},
        {"centre, corner, typed angle", 3,
         [this] { Click(100, 50); Click(120, 60); Type(u"45"); }, 100, 50, 40, 20, kPi / 4},
    };
    // With one-shot on, a finished rectangle ends the command, so no case needs an exit input of
    // its own.
    SetOneShot(true);
    for (const Case& c : cases) {
        const size_t before = Rects().size();
        EXPECT_TRUE(RunCommand(kRect, [&] { c.input(); }, c.param)) << c.name;
        const std::vector<VzDbRect*> rects = Rects();
        // An assertion, not an expectation: back() below needs a rectangle to be there.
        ASSERT_EQ(rects.size(), before + 1) << c.name;
        const VzDbRect* r = rects.back();
        EXPECT_NEAR(r->Center().x, c.cx, 1e-9) << c.name;
        EXPECT_NEAR(r->Center().y, c.cy, 1e-9) << c.name;
        EXPECT_NEAR(r->Width(), c.w, 1e-9) << c.name;
        EXPECT_NEAR(r->Height(), c.h, 1e-9) << c.name;
        EXPECT_NEAR(r->Angle(), c.angle, 1e-9) << c.name;
        EXPECT_EQ(HiddenCount(), 0u) << c.name;
    }
    std::vector<size_t> expected;
    // The post-decrement lets the unsigned counter reach 0 without wrapping in the body. Ten cases
    // give 9, 8, ... 0: one undo step for each rectangle.
    for (size_t n = std::size(cases); n-- > 0;)
        expected.push_back(n);
    EXPECT_EQ(UndoAll(), expected);
}

TEST_F(DrawRectTest, ReadoutsFollowTheStep) {
    std::vector<std::u16string> seen;
    // The result is false because Escape ends the run, although the first two clicks have already
    // added a rectangle.
    EXPECT_FALSE(RunCommand(kRect, [&] {
        MoveTo(20, 20);
        // Read inside the callback, while the command is still at this step; each later read
        // likewise follows its own MoveTo.
        seen.push_back(view_->CursorText());
        Click(20, 20);
        MoveTo(60, 50);
        seen.push_back(view_->CursorText());
        Click(60, 50);
        Escape();
    }, 1));
    EXPECT_FALSE(RunCommand(kRect, [&] {
        Click(20, 60);
        MoveTo(60, 60);
        seen.push_back(view_->CursorText());
        Click(60, 60);
        MoveTo(30, 45);
        seen.push_back(view_->CursorText());
        Escape();
    }, 2));
    EXPECT_FALSE(RunCommand(kRect, [&] {
        Click(100, 50);
        MoveTo(110, 55);
        seen.push_back(view_->CursorText());
        Click(110, 55);
        MoveTo(100, 80);
        seen.push_back(view_->CursorText());
        Escape();
    }, 3));
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0], u"20.0, 20.0");
    EXPECT_EQ(seen[1], u"@ 40.0, 30.0");
    EXPECT_EQ(seen[2].substr(0, 7), u"L=40.0 ");
    // The cursor at y = 45 is 15 from the side at y = 60; its x has no effect on the height.
    EXPECT_EQ(seen[3], u"L=15.0");
    // The cursor is (10,5) from the centre, and the readout shows the full size, twice that
    // offset.
    EXPECT_EQ(seen[4], u"@ 20.0, 10.0");
    EXPECT_EQ(seen[5].substr(0, 4), u"A = ");
    // Only the two-corner run got as far as a rectangle; the other two were escaped at their last
    // step.
    EXPECT_EQ(Rects().size(), 1u);
    EXPECT_EQ(HiddenCount(), 0u);
}

// One-shot is not set here, so the command goes on to a next rectangle until popup item 1 ends it.
TEST_F(DrawRectTest, RectanglesFollowOneAnotherUntilExitAndTheModePopupRestarts) {
    std::vector<VzMenuItem> modes, later;
    EXPECT_TRUE(RunCommand(kRect, [&] {
        Click(10, 10);
        Click(30, 30);
        // First corner of a rectangle that is never finished: the change of method drops it, which
        // is why two rectangles are expected at the end and not three.
        Click(40, 10);
        // The answer has to be queued before the right click that opens the popup.
        AnswerPopup(6, &modes);  // centre, size, angle: back to the first step
        RightClick(150, 90);
        Click(100, 50);
        Click(110, 60);
        AnswerPopup(0, &later);  // step 6: the size and corner items; dismissed, the next click is swallowed
        RightClick(150, 90);
        // This is the swallowed click. Had it been taken, the angle would be a quarter turn
        // instead of the 0 checked below.
        Click(100, 90);
        Click(190, 50);  // angle 0
        AnswerPopup(1);
        RightClick(150, 90);
    }));
    EXPECT_EQ(Ids(modes), (std::vector<int>{4, 5, 6, -1, 1}));
    EXPECT_EQ(Ticked(modes), std::vector<int>{4});
    EXPECT_EQ(Ids(later), (std::vector<int>{9, -1, 7, 8, -1, 1}));
    const std::vector<VzDbRect*> rects = Rects();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_NEAR(rects[1]->Width(), 20, 1e-9);
    EXPECT_NEAR(rects[1]->Angle(), 0, 1e-9);
    EXPECT_EQ(HiddenCount(), 0u);
    EXPECT_FALSE(ms_->NoNotify);
}

TEST_F(DrawRectTest, AClickOnTheSideLineOrATypedZeroWaits) {
    // One-shot makes a wrongly accepted height visible: the command would end with a rectangle
    // before the check that it is still running.
    SetOneShot(true);
    EXPECT_FALSE(RunCommand(kRect, [&] {
        Click(20, 60);
        Click(60, 60);
        Click(80, 60);  // on the side's line
        Type(u"0");
        EXPECT_EQ(view_->CurrentCommand() != nullptr, true);
        Escape();
    }, 2));
    EXPECT_EQ(EntityCount(), 0u);
}

// The "Value" box opened by a popup item answers `text` (Enter).
void AnswerValueBox(std::u16string text, std::u16string* proposed = nullptr) {
    // The handler runs later, when the box opens, so the text is captured by value; the string
    // behind `proposed` must outlive the command.
    VzTestResponder::Expect(VzModalKind::Dialog, [text, proposed](VzModal& m) -> intptr_t {
        constexpr int kValueEdit = 101;
        // Read before typing, which replaces the proposed value.
        if (proposed)
            *proposed = GetDlgItemText(m.window, kValueEdit);
        TestType(m.window, kValueEdit, text);
        TestKey(GetDlgItem(m.window, kValueEdit), VK_RETURN);
        return 0;
    });
}

// Each value is given in the same order: queue the popup choice, queue the answer for the box it
// opens, then right-click to set both off.
TEST_F(DrawRectTest, PopupValuesHeightSizeAndCorners) {
    std::vector<VzMenuItem> sideItems, angleItems, ticked;
    std::u16string proposedSize;
    EXPECT_TRUE(RunCommand(kRect, [&] {
        // Three points: the height typed in the box.
        Click(20, 60);
        Click(60, 60);
        AnswerPopup(10, &sideItems);
        AnswerValueBox(u"20");
        RightClick(190, 95);
        // Centre, size, angle: rounded corners of 3, then the size 30 by 8, then the angle.
        AnswerPopup(6);
        RightClick(190, 95);
        Click(100, 50);
        Click(110, 55);
        AnswerPopup(7, &angleItems);
        AnswerValueBox(u"3");
        RightClick(190, 95);
        // Item 9 is still offered after the radius was entered, so setting corners does not leave
        // the angle step; the popup now ticks item 7.
        AnswerPopup(9, &ticked);
        AnswerValueBox(u"30,8", &proposedSize);
        RightClick(190, 95);
        // Level with the centre and to its right, so the angle is 0 and the second rectangle is
        // finished.
        Click(190, 50);
        AnswerPopup(1);
        RightClick(190, 95);
    }, 2));
    EXPECT_EQ(Ids(sideItems), (std::vector<int>{10, -1, 7, 8, -1, 1}));
    EXPECT_EQ(Ids(angleItems), (std::vector<int>{9, -1, 7, 8, -1, 1}));
    EXPECT_TRUE(Ticked(angleItems).empty());
    EXPECT_EQ(Ticked(ticked), std::vector<int>{7});
    // The box proposes the size from the clicks: the corner (110,55) is (10,5) from the centre,
    // hence 20 by 10.
    EXPECT_EQ(proposedSize, u"20.0,10.0");
    const std::vector<VzDbRect*> rects = Rects();
    ASSERT_EQ(rects.size(), 2u);
    // The side lies at y = 60 and the height of 20 goes below it, so the centre is at 50.
    EXPECT_NEAR(rects[0]->Center().y, 50, 1e-9);
    EXPECT_NEAR(rects[0]->Height(), 20, 1e-9);
    // The radius was entered after this rectangle was finished and must not reach back to it.
    EXPECT_EQ(rects[0]->CornerRadius(), 0.0);
    EXPECT_NEAR(rects[1]->Width(), 30, 1e-9);
    EXPECT_NEAR(rects[1]->Height(), 8, 1e-9);
    EXPECT_NEAR(rects[1]->CornerRadius(), 3, 1e-9);
    EXPECT_FALSE(rects[1]->IsChamfered());
    EXPECT_EQ(HiddenCount(), 0u);
}

}  // namespace draw_rect_test
