// The line preview of the linetype dialogs: the line is eight scaled patterns long (one unit for the special
// linetypes and patterns of no length), drawn with a copy of the pattern in the preview's own drawing, and
// its picture shows the dashes white on black.

#include <cstdlib>
#include <string>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/linetype.h"
#include "database/text_style.h"
#include "fonts/qy_font.h"
#include "dialog_test_support.h"
#include "dialogs/linetype_preview.h"
#include "entities/linear/line.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/view_window.h"

namespace linetype_preview_test {

class LinetypePreviewTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
    }
    VzDbLinetype* Add(const char16_t* name, const char16_t* definition, double scale = 1.0) {
        VzDbLinetype* l = drawing->Linetypes().Add(name, definition, u"");
        EXPECT_TRUE(l);
        if (l)
            EXPECT_TRUE(l->SetScale(scale));
        return l;
    }
    static double Length(const VzLinetypePreview& preview) {
        const VzDbLine* line = preview.Line();
        return line ? line->seg.x2 - line->seg.x1 : -1.0;
    }
    // The picture of the preview in a control of the size.
    static VzBitmap Picture(VzLinetypePreview& preview, int width, int height) {
        VzBitmap picture(width, height, 0xFF808080u);
        VzDC dc(picture);
        preview.Paint(dc, VzRect{0, 0, width, height});
        return picture;
    }
    // The row with the most white pixels, and what it holds: the first and last white column and the count.
    struct Run {
        int row = -1, first = -1, last = -1, white = 0;
    };
    static Run BrightestRow(const VzBitmap& picture) {
        Run best;
        for (int y = 0; y < picture.Height(); ++y) {
            Run r{y, -1, -1, 0};
            for (int x = 0; x < picture.Width(); ++x) {
                if (picture.PixelColor(x, y) != 0xFFFFFF)
                    continue;
                if (r.first < 0)
                    r.first = x;
                r.last = x;
                ++r.white;
            }
            if (r.white > best.white)
                best = r;
        }
        return best;
    }

    std::unique_ptr<VzDrawing> drawing;
};

TEST_F(LinetypePreviewTest, LineIsEightScaledPatternsLongAndSpecialLinetypesOneUnit) {
    const struct {
        const char* what;
        const char16_t* definition;  // null: the built-in linetype named
        const char16_t* name;
        double scale;
        double length;
    } cases[] = {
        {"dashed", u"A,.5,-.25", u"Dashed", 1.0, 6.0},
        {"dashed at scale 2.5", u"A,.5,-.25", u"Dashed", 2.5, 15.0},
        {"dots only: no length", u"A,0,0", u"Dots", 1.0, 1.0},
        {"Continuous", nullptr, u"Continuous", 1.0, 1.0},
        {"ByLayer", nullptr, u"ByLayer", 1.0, 1.0},
        {"ByBlock", nullptr, u"ByBlock", 1.0, 1.0},
    };
    const size_t blocksBefore = drawing->Blocks().CountPlainBlocks();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        VzDbLinetype* l = c.definition ? Add(c.name, c.definition, c.scale)
                                       : static_cast<VzDbLinetype*>(drawing->Linetypes().FindByName(c.name));
        ASSERT_TRUE(l);
        const size_t linetypes = drawing->Linetypes().CountLive();
        VzLinetypePreview preview;
        preview.Show(l);
        EXPECT_DOUBLE_EQ(Length(preview), c.length);
        ASSERT_TRUE(preview.Line());
        // The line and its pattern live in the preview's own drawing; the edited one gains nothing.
        EXPECT_NE(preview.Line()->GetDrawing(), drawing.get());
        EXPECT_EQ(drawing->Linetypes().CountLive(), linetypes);
        EXPECT_EQ(drawing->Blocks().CountPlainBlocks(), blocksBefore);
        const VzDbLinetype* drawn = preview.Line()->GetLinetype();
        ASSERT_TRUE(drawn);
        if (l->IsSpecial()) {
            EXPECT_TRUE(drawn->IsContinuous());
        } else {
            EXPECT_EQ(drawn, preview.Pattern());
            EXPECT_EQ(drawn->GetDefinitionText(), l->GetDefinitionText());
            EXPECT_DOUBLE_EQ(drawn->scale, l->scale);
        }
    }
    // Null keeps what is shown.
    VzLinetypePreview preview;
    preview.Show(Add(u"Long", u"A,2,-1"));
    preview.Show(nullptr);
    EXPECT_DOUBLE_EQ(Length(preview), 24.0);
}

TEST_F(LinetypePreviewTest, PictureShowsTheDashesWhiteOnBlackWithAMargin) {
    VzDbLinetype* dashed = Add(u"Dashed", u"A,.5,-.25");
    VzLinetypePreview preview;
    constexpr int kWidth = 400, kHeight = 38;
    // Continuous: one white stroke across 95 percent of the control, centred.
    preview.Show(drawing->Linetypes().FindContinuous());
    const VzBitmap solid = Picture(preview, kWidth, kHeight);
    const Run line = BrightestRow(solid);
    ASSERT_GE(line.row, 0);
    EXPECT_NEAR(line.row, kHeight / 2, 2);
    EXPECT_NEAR(line.last - line.first + 1, 0.95 * kWidth, 4);
    EXPECT_NEAR(line.first, kWidth - 1 - line.last, 2);
    EXPECT_EQ(line.white, line.last - line.first + 1);  // no gap
    EXPECT_EQ(solid.PixelColor(2, 2), 0x000000u);       // the background
    // Dashed (0.5 on, 0.25 off): the same start; the last gap ends the line, so the dashes span 5.75 of the
    // 6 units, and 4 of those 5.75 units are lit, in eight dashes. The linetype's scale changes none of it:
    // the line grows with the pattern.
    for (double scale : {1.0, 2.5}) {
        SCOPED_TRACE(scale);
        ASSERT_TRUE(dashed->SetScale(scale));
        preview.Show(dashed);
        const VzBitmap picture = Picture(preview, kWidth, kHeight);
        const Run dashes = BrightestRow(picture);
        EXPECT_EQ(dashes.row, line.row);
        EXPECT_NEAR(dashes.first, line.first, 1);
        const double span = dashes.last - dashes.first + 1;
        EXPECT_NEAR(span, (line.last - line.first + 1) * 5.75 / 6.0, 3);
        EXPECT_NEAR(dashes.white / span, 4.0 / 5.75, 0.03);
        int starts = 0;
        for (int x = dashes.first; x <= dashes.last; ++x)
            starts += picture.PixelColor(x, dashes.row) == 0xFFFFFF &&
                      (x == dashes.first || picture.PixelColor(x - 1, dashes.row) != 0xFFFFFF);
        EXPECT_EQ(starts, 8);
        if (const char* folder = std::getenv("VZ_SCREENSHOT_DIR"); folder && scale == 1.0) {
            const std::string path = std::string(folder) + "/linetype_preview_dashed.png";
            picture.SavePng(std::u16string(path.begin(), path.end()));
        }
    }
    // An empty control paints nothing and does not fail.
    VzBitmap none(1, 1, 0xFF808080u);
    VzDC dc(none);
    preview.Paint(dc, VzRect{0, 0, 0, 0});
}

// The picture a view of the edited drawing itself gives of a line of the linetype, framed as the preview frames
// its line: the texts and shapes of a complex linetype must look the same in both.
VzBitmap ViewPicture(VzDrawing& drawing, const VzDbLinetype& linetype, double length, int width, int height) {
    drawing.units.modelForeColor = VzLinetypePreview::kForeground;
    drawing.units.modelBackColor = VzLinetypePreview::kBackground;
    VzDbBlock* model = drawing.ModelSpace();
    VzDbLine* line = model->AddLine({0.0, 0.0}, {length, 0.0});
    line->color = 0x80000007u;
    line->SetLinetype(const_cast<VzDbLinetype*>(&linetype));
    line->Update();
    model->UpdateExtents(nullptr);
    VzWindow view;
    view.SuspendViewNotifications(true);
    view.Settings().basePointMarker = false;
    view.SetClientSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height), false);
    view.SetBlock(model, false);
    view.ZoomExtents();
    view.ZoomByFactor(0.95, false, 0.0, 0.0);
    VzBitmap picture(width, height, 0xFF000000u);
    VzDC dc(picture);
    view.RenderView(dc, VzWindow::kRenderSecondary);
    view.SetBlock(nullptr, false);
    return picture;
}

TEST_F(LinetypePreviewTest, TextsOfComplexLinetypesLookAsTheViewDrawsThem) {
    // Texts in a style the preview's own drawing does not have, and in the drawing's "Standard" given a face
    // of its own: both are drawn from the edited drawing's styles.
    VzDbTextStyle* face = drawing->TextStyles().Add(u"Reseau", u"", false);
    face->SetFont(u"DejaVu Sans", true);
    VzDbTextStyle* standard = drawing->TextStyles().FindStyle(u"Standard");
    ASSERT_TRUE(standard);
    standard->SetFont(u"DejaVu Sans", true);
    if (!face->Font() || !face->Font()->IsTrueType() || !standard->Font() || !standard->Font()->IsTrueType())
        GTEST_FAIL() << "no system face could be opened";
    const struct {
        const char* what;
        const char16_t* definition;
    } cases[] = {
        {"style of its own", u"A,12,-1,[\"GAS\",Reseau,S=2.5,R=0.0,X=0,Y=-1.25],-7"},
        {"Standard of the drawing", u"A,12,-1,[\"HW\",Standard,S=2.5,R=0.0,X=0,Y=-1.25],-5"},
    };
    constexpr int kWidth = 400, kHeight = 38;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VzDbLinetype* lt = Add(FromUtf8(c.what).c_str(), c.definition);
        ASSERT_TRUE(lt);
        ASSERT_GT(lt->Element(1).contourCount, 0);  // the view has the text's outline
        VzLinetypePreview preview;
        preview.Show(lt);
        const VzBitmap shown = Picture(preview, kWidth, kHeight);
        VzDrawing edited;
        edited.ResetToDefaults();
        VzDbTextStyle* copy = edited.TextStyles().FindOrCopy(lt->Element(1).style == u"Standard" ? standard : face);
        ASSERT_TRUE(copy);
        if (copy->GetName() == u"Standard")
            copy->SetFont(u"DejaVu Sans", true);
        VzDbLinetype* same = edited.Linetypes().Add(u"Same", c.definition);
        ASSERT_TRUE(same);
        const VzBitmap expected = ViewPicture(edited, *same, Length(preview), kWidth, kHeight);
        // The letters stand above and below the line: many lit pixels off its row, not a dot per text.
        const Run line = BrightestRow(shown);
        int off = 0, differ = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                off += y != line.row && shown.PixelColor(x, y) == 0xFFFFFF;
                differ += shown.PixelColor(x, y) != expected.PixelColor(x, y);
            }
        EXPECT_GT(off, 8 * 10);
        EXPECT_EQ(differ, 0);
        if (const char* folder = std::getenv("VZ_SCREENSHOT_DIR")) {
            const std::string path = std::string(folder) + "/linetype_preview_text_" + std::to_string(&c - cases) + ".png";
            shown.SavePng(std::u16string(path.begin(), path.end()));
        }
    }
}

}  // namespace linetype_preview_test
