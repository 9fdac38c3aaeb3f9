// Pictures of the circle, arc, ellipse and construction line commands under way with the program's French
// texts (saved when VZ_SCREENSHOT_DIR is set): the rubber band, the readout beside the cursor and the prompts
// of the view and of its command window. The texts a user reads are checked here too.

#include <gtest/gtest.h>

#include <string>

#include "draw_commands_fixture.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "service/default_texts.h"
#include "test_paths.h"

namespace draw_curve_pictures_test {

using draw_commands_fixture::DrawCommandTest;
using draw_commands_fixture::Narrow;

class DrawCurvePicturesTest : public DrawCommandTest {
protected:
    void SetUp() override {
        DrawCommandTest::SetUp();
        ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
        // A larger view than the fixture's, over (0, 0)-(200, 100) at half a unit per pixel, with the command
        // window below it in the host window.
        ASSERT_TRUE(vzWndResize(h_, 0, 0, 400, 200));
        ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
        ProcessPendingEvents();
    }
    void TearDown() override {
        SetDefaultTexts();
        DrawCommandTest::TearDown();
    }
    void Shot(const std::string& name) {
        ProcessPendingEvents();
        SaveScreenshot(host_, name);
    }
};

TEST_F(DrawCurvePicturesTest, CircleThroughThreePoints) {
    std::u16string shown, asked, readout;
    RunCommand(209, [&] {
        shown = view_->CommandPrompt();
        Click(40, 40);
        Click(120, 50);
        asked = view_->CurrentPrompt();
        MoveTo(90, 90);
        readout = view_->CursorText();
        Shot("draw_circle_three_points_fr");
        Escape();
    }, 3);
    EXPECT_EQ(shown, u" Cercle (3 points) ");
    EXPECT_EQ(asked, u"Indiquez le troisième point du cercle :");
    EXPECT_EQ(Narrow(readout).substr(0, 17), "P3: 90.0, 90.0 [ ");
}

TEST_F(DrawCurvePicturesTest, ArcFromStartEndAndTheCentresSide) {
    std::u16string shown, readout;
    RunCommand(210, [&] {
        shown = view_->CommandPrompt();
        Click(50, 50);
        Click(130, 50);
        MoveTo(90, 90);
        readout = view_->CursorText();
        Shot("draw_arc_start_end_centre_fr");
        Escape();
    }, 3);
    EXPECT_EQ(Narrow(shown), " Arc (D?but, fin, centre) ");
    EXPECT_EQ(Narrow(readout).substr(0, 2), "R=");
}

TEST_F(DrawCurvePicturesTest, EllipseTurnedAboutItsCentre) {
    std::u16string shown, readout;
    RunCommand(211, [&] {
        shown = view_->CommandPrompt();
        Click(100, 50);
        Type(u"50");
        Type(u"20");
        MoveTo(140, 80);
        readout = view_->CursorText();
        Shot("draw_ellipse_rotation_fr");
        Escape();
    }, 2);
    EXPECT_EQ(shown, u" Ellipse (Centre) ");
    EXPECT_EQ(Narrow(readout), "A=36.87");
}

TEST_F(DrawCurvePicturesTest, ConstructionLinesThroughOneBasePoint) {
    std::u16string shown, readout;
    RunCommand(203, [&] {
        shown = view_->CommandPrompt();
        Click(100, 60);
        Click(180, 90);
        MoveTo(160, 30);
        readout = view_->CursorText();
        Shot("draw_xline_base_point_fr");
        Escape();
    }, 1);
    EXPECT_EQ(Narrow(shown), " Demi-droite (Point de base) ");
    EXPECT_EQ(Narrow(readout), "A=333.43");
}

}  // namespace draw_curve_pictures_test
