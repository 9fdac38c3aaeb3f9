// Pictures of the radial and angular dimension commands under way with the program's French texts (saved
// when VZ_SCREENSHOT_DIR is set): the pick box, the dimension following the cursor, the rubber lines, the
// readout beside the cursor and the prompt. The texts a user reads are checked here too, and the preview
// drawn into the view is checked against the dimension's own geometry.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "commands/cmd_dim_rad_ang.h"
#include "draw_commands_fixture.h"
#include "entities/annotation/dim_ang.h"
#include "entities/annotation/dim_radial.h"
#include "database/text_style.h"
#include "fonts/font_registry.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "platform/bitmap.h"
#include "platform/window.h"
#include "service/default_texts.h"
#include "test_paths.h"

namespace dim_radial_angular_pictures_test {

using draw_commands_fixture::DrawCommandTest;

class DimPicturesTest : public DrawCommandTest {
protected:
    void SetUp() override {
        DrawCommandTest::SetUp();
        ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
        // The measured values drawn with the built-in vector font, as the program shows them.
        if (EngineFonts().loaded.count == 0) {
            ASSERT_GE(LoadBuiltinFonts(EngineFonts(), FromUtf8(std::string(kVzTestSourceDir) + "/data/fonts")), 1);
            loadedFonts_ = true;
        }
        drawing_->TextStyles().ReloadFonts();
        // Over (60, 25)-(140, 65) at a fifth of a unit per pixel: the dimension texts are large enough to read.
        ASSERT_TRUE(vzWndResize(h_, 0, 0, 400, 200));
        ASSERT_TRUE(vzWndZoomRect(h_, 60, 25, 140, 65));
        ProcessPendingEvents();
    }
    void TearDown() override {
        SetDefaultTexts();
        DrawCommandTest::TearDown();
        if (loadedFonts_)
            EngineFonts().Reset();
    }
    bool loadedFonts_ = false;
    void Shot(const std::string& name) {
        ProcessPendingEvents();
        SaveScreenshot(host_, name);
    }
    VzDbEntity* Pending(int32_t id) {
        auto* command = dynamic_cast<CTempEntityCmd*>(view_->FindCommandById(id));
        return command ? command->PendingEntity() : nullptr;
    }
    // Whether the view's picture differs from the background in a few pixels around the drawing point.
    // The background is taken at the view's top right corner, where nothing is drawn.
    bool InkNear(const VzDPoint& p, int reach = 2) {
        ProcessPendingEvents();
        VzBitmap picture(1, 1);
        if (!GrabWindow(view_->Window(), picture) || picture.Width() < 400)
            return false;
        const VzPixelPoint c = view_->DrawingToPixel(p.x, p.y);
        const uint32_t background = picture.Pixel(picture.Width() - 3, 2);
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (picture.Contains(c.x + dx, c.y + dy) && picture.Pixel(c.x + dx, c.y + dy) != background)
                    return true;
        return false;
    }
};

TEST_F(DimPicturesTest, RadiusPickAndTextPosition) {
    ms_->AddCircle({100, 45}, 10);
    ms_->UpdateExtents(nullptr);
    std::u16string prompt, pickReadout, textReadout;
    bool lineInk = false, farSideInk = true;
    RunCommand(225, [&] {
        prompt = view_->CommandPrompt();
        MoveTo(80, 55);
        pickReadout = view_->CursorText();
        Shot("dim_radius_pick_fr");
        Click(110, 45);
        MoveTo(120, 55);
        textReadout = view_->CursorText();
        // The dimension line runs from the centre towards the cursor, not away from it.
        auto* dim = dynamic_cast<VzDbDimRadial*>(Pending(225));
        ASSERT_NE(dim, nullptr);
        const double a = std::atan2(10.0, 20.0);
        lineInk = InkNear({100 + 5 * std::cos(a), 45 + 5 * std::sin(a)});
        farSideInk = InkNear({100 - 5 * std::cos(a), 45 - 5 * std::sin(a)}, 0);
        Shot("dim_radius_text_fr");
        Escape();
    });
    EXPECT_NE(prompt.find(u"Cote de rayon"), std::u16string::npos);
    EXPECT_EQ(pickReadout, u"Sélectionnez un arc ou un cercle");
    EXPECT_EQ(textReadout, u"Position du texte");
    EXPECT_TRUE(lineInk);
    EXPECT_FALSE(farSideInk);
}

TEST_F(DimPicturesTest, DiameterFollowsTheCursor) {
    ms_->AddCircle({100, 45}, 10);
    ms_->UpdateExtents(nullptr);
    std::u16string prompt;
    RunCommand(226, [&] {
        prompt = view_->CommandPrompt();
        Click(110, 45);
        MoveTo(125, 58);
        Shot("dim_diameter_text_fr");
        Escape();
    });
    EXPECT_NE(prompt.find(u"Cote de diamètre"), std::u16string::npos);
}

TEST_F(DimPicturesTest, AngleFromACentreAndItsArc) {
    auto* command = dynamic_cast<CCmd_DIMANG*>(view_->FindCommandById(227));
    ASSERT_NE(command, nullptr);
    command->CenterForm = true;
    std::u16string prompt, secondReadout, arcReadout;
    bool arcInk = false;
    RunCommand(227, [&] {
        prompt = view_->CommandPrompt();
        Click(70, 30);
        Click(130, 30);
        MoveTo(90, 60);
        secondReadout = view_->CursorText();
        Shot("dim_angle_second_point_fr");
        Click(90, 60);
        MoveTo(95, 45);
        arcReadout = view_->CursorText();
        // The arc passes through the cursor.
        arcInk = InkNear({95, 45});
        Shot("dim_angle_arc_fr");
        Click(95, 45);
    });
    view_->Redraw();
    Shot("dim_angle_done_fr");
    EXPECT_NE(prompt.find(u"Cote angulaire (Centre)"), std::u16string::npos);
    EXPECT_EQ(secondReadout, u"2: 90.0, 60.0");
    EXPECT_EQ(arcReadout, u"Position de l'arc");
    EXPECT_TRUE(arcInk);
}

TEST_F(DimPicturesTest, AngleBetweenTwoLines) {
    auto* command = dynamic_cast<CCmd_DIMANG*>(view_->FindCommandById(227));
    ASSERT_NE(command, nullptr);
    command->CenterForm = false;
    std::u16string prompt, readout;
    RunCommand(227, [&] {
        prompt = view_->CommandPrompt();
        Click(65, 30);
        Click(110, 30);
        Click(100, 35);
        MoveTo(125, 60);
        readout = view_->CursorText();
        Shot("dim_angle_two_lines_second_line_fr");
        Click(125, 60);
        MoveTo(118, 40);
        Shot("dim_angle_two_lines_arc_fr");
        Escape();
    });
    EXPECT_NE(prompt.find(u"Cote angulaire (2 lignes)"), std::u16string::npos);
    EXPECT_EQ(readout, u"Ligne 2, point 2 : 125.0, 60.0");
}

}  // namespace dim_radial_angular_pictures_test
