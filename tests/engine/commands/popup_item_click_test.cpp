// A command's option popup and the click after it: once an item is chosen no press has reached the view,
// so the next click is the user's next point, even for an item that changes nothing (the mode already in
// force); only a popup dismissed by a press swallows that press. The clicks go through the toolkit to the
// view's window; the popup is answered by the test responder.

#include <gtest/gtest.h>

#include <vector>

#include "draw_commands_fixture.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"

namespace popup_item_click_test {

using draw_commands_fixture::DrawCommandTest;

struct Pt {
    double x, y;
};

struct Case {
    const char* what;
    int32_t command;
    int32_t item;  // the popup's answer (0: dismissed)
    std::vector<Pt> clicks;
    size_t made;  // entities the run leaves
};

class PopupItemClickTest : public DrawCommandTest {};

TEST_F(PopupItemClickTest, TheClickAfterAChosenItemIsAPointAndOnlyADismissedPopupSwallowsOne) {
    const Case cases[] = {
        {"LINE, serial chosen in serial mode", 202, 4, {{10, 10}, {60, 40}}, 1},
        {"CIRCLE, centre and radius chosen in that mode", 209, 4, {{50, 40}, {60, 40}}, 1},
        {"RECT, its current mode chosen", 208, 4, {{10, 10}, {60, 40}}, 1},
        {"FACE, three points chosen in that mode", 238, 3, {{10, 10}, {60, 10}, {30, 40}}, 1},
        // The press that closes a dismissed popup is swallowed: the first click is not a point.
        {"CIRCLE, popup dismissed", 209, 0, {{90, 90}, {50, 40}, {60, 40}}, 1},
        {"LINE, popup dismissed", 202, 0, {{90, 90}, {10, 10}, {60, 40}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = EntityCount();
        RunCommand(c.command, [&] {
            AnswerPopup(c.item);
            RightClick(100, 90);
            for (const Pt& p : c.clicks)
                Click(p.x, p.y);
            Escape();
        });
        EXPECT_EQ(EntityCount() - before, c.made);
        // Where the first point counted, the entity starts there.
        const Pt first = c.item == 0 ? c.clicks[1] : c.clicks[0];
        if (c.command == 202) {
            const std::vector<VzDbLine*> lines = Entities<VzDbLine>(kEntTypeLine);
            ASSERT_FALSE(lines.empty());
            EXPECT_NEAR(lines.back()->Start().x, first.x, 1e-9);
            EXPECT_NEAR(lines.back()->Start().y, first.y, 1e-9);
        } else if (c.command == 209) {
            const std::vector<VzDbCircle*> circles = Entities<VzDbCircle>(kEntTypeCircle);
            ASSERT_FALSE(circles.empty());
            EXPECT_NEAR(circles.back()->Center().x, first.x, 1e-9);
            EXPECT_NEAR(circles.back()->Center().y, first.y, 1e-9);
        }
    }
}

}  // namespace popup_item_click_test
