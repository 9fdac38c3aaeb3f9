// Pictures of the regular polygon and road plan commands under way with the program's French texts (saved
// when VZ_SCREENSHOT_DIR is set): the polygon and its dotted circle following the cursor, the road plan's
// last straight to the cursor, the readouts and prompts. The pixels of the rubber band are checked where the
// values put them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dialogs/polygon_dialog.h"
#include "draw_commands_fixture.h"
#include "platform/dialog.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "platform/bitmap.h"
#include "service/default_texts.h"
#include "test_paths.h"

namespace draw_rpolygon_rplan_pictures_test {

using draw_commands_fixture::DrawCommandTest;
using draw_commands_fixture::kPi;
using namespace polygon_dialog_ids;

class RPolygonRPlanPicturesTest : public DrawCommandTest {
protected:
    void SetUp() override {
        DrawCommandTest::SetUp();
        ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
        // Over (0, 0)-(200, 100) at half a unit per pixel, with the command window below the view.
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
    // Whether a pixel within one of the drawing point differs from the background.
    bool Drawn(const VzBitmap& picture, double x, double y) {
        const VzPixelPoint p = Pixel(x, y);
        const COLORREF background = picture.PixelColor(2, 2);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (picture.PixelColor(p.x + dx, p.y + dy) != background)
                    return true;
        return false;
    }
};

TEST_F(RPolygonRPlanPicturesTest, HexagonFollowsTheCursorWithItsCircle) {
    std::u16string shown, readout;
    VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
        TestType(m.window, kSidesEdit, u"6");
        TestClick(m.window, kInscribedRadio);
        if (IsDlgButtonChecked(m.window, kCenterOnScreen) != BST_CHECKED)
            TestClick(m.window, kCenterOnScreen);
        TestClick(m.window, IDOK);
        return 0;
    });
    RunCommand(207, [&] {
        ProcessPendingEvents();
        view_->RestoreFocus();
        ProcessPendingEvents();
        shown = view_->CommandPrompt();
        Click(100, 50);
        MoveTo(130, 50);  // radius 30, first corner straight to the right
        readout = view_->CursorText();
        VzBitmap picture;
        ASSERT_TRUE(GrabWindow(Wnd(), picture));
        // The corners at 0, 60, 120 ... degrees and the middle of a side; nothing at the circle's top, which
        // only the dotted circle reaches (between two corners at 60 and 120 degrees the side runs lower).
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(Drawn(picture, 100 + 30 * std::cos(i * kPi / 3), 50 + 30 * std::sin(i * kPi / 3))) << i;
        EXPECT_TRUE(Drawn(picture, 100, 50 + 30 * std::cos(kPi / 6)));
        Shot("draw_rpolygon_hexagon_fr");
        Escape();
    });
    EXPECT_EQ(shown, u" Polygone r\u00e9gulier ");
    EXPECT_EQ(readout, u"R=30.0  A=0.0");
    EXPECT_EQ(EntityCount(), 0u);
}

TEST_F(RPolygonRPlanPicturesTest, RoadPlanRunsToTheCursor) {
    std::u16string readout;
    RunCommand(241, [&] {
        Click(20, 20);
        Click(90, 30);
        MoveTo(150, 80);
        readout = view_->CursorText();
        VzBitmap picture;
        ASSERT_TRUE(GrabWindow(Wnd(), picture));
        EXPECT_TRUE(Drawn(picture, 55, 25));    // the first straight
        EXPECT_TRUE(Drawn(picture, 120, 55));   // the straight to the cursor
        EXPECT_FALSE(Drawn(picture, 120, 30));  // nothing beside them
        Shot("draw_rplan_to_cursor_fr");
        Escape();
    });
    EXPECT_EQ(readout.substr(0, 3), u"3: ");
    EXPECT_EQ(EntityCount(), 0u);
}

}  // namespace draw_rpolygon_rplan_pictures_test
