// Pictures of the rubber bands of the line and polyline commands with their readouts, for people to look at
// (saved when VZ_SCREENSHOT_DIR is set); the readouts they show are checked as text.

#include <gtest/gtest.h>

#include <string>

#include "draw_commands_fixture.h"
#include "gui_support/screenshots.h"

namespace draw_pictures_test {

using draw_commands_fixture::DrawCommandTest;

class DrawPicturesTest : public DrawCommandTest {
protected:
    void SetUp() override {
        DrawCommandTest::SetUp();
        // A larger view than the fixture's, over (0, 0)-(200, 125) at half a unit per pixel; the command
        // window covers its lowest 50 pixels, so the clicks stay above y = 25.
        ASSERT_TRUE(vzWndResize(h_, 0, 0, 400, 250));
        ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 125));
        ProcessPendingEvents();
    }
};

TEST_F(DrawPicturesTest, LineRubberBand) {
    std::u16string readout;
    RunCommand(202, [&] {
        Click(20, 40);
        Click(80, 50);
        MoveTo(120, 90);
        readout = view_->CursorText();
        SaveScreenshot(Wnd(), "draw_line_rubber_band");
        Escape();
    });
    EXPECT_EQ(readout.substr(0, 12), u"120.0, 90.0 ");
}

TEST_F(DrawPicturesTest, PolylineRubberBandInArcMode) {
    std::u16string readout;
    RunCommand(205, [&] {
        Click(20, 40);
        Click(70, 40);
        Click(70, 80);
        AnswerPopup(6);  // Arc
        RightClick(190, 110);
        MoveTo(130, 100);
        readout = view_->CursorText();
        SaveScreenshot(Wnd(), "draw_pline_rubber_band");
        AnswerPopup(1);
        RightClick(190, 110);
    });
    EXPECT_EQ(readout.substr(0, 3), u"4: ");
}

TEST_F(DrawPicturesTest, SplineEndTangent) {
    std::u16string readout;
    RunCommand(206, [&] {
        Click(20, 40);
        Click(60, 90);
        Click(110, 50);
        Click(150, 100);
        AnswerPopup(3);  // Enter: the tangents are asked next
        RightClick(190, 110);
        Click(10, 40);  // start tangent along +x
        MoveTo(170, 60);
        readout = view_->CursorText();
        SaveScreenshot(Wnd(), "draw_spline_end_tangent");
        Escape();
    });
    EXPECT_EQ(readout.substr(0, 2), u"A=");
}

}  // namespace draw_pictures_test
