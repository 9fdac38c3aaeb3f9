// The text styles manager, "Select Font" and the point styles manager with the program's French texts, at
// the size they first open with: captions, headings and buttons in French, the buttons' texts within their
// buttons, and pictures for people to look at.

#include <memory>
#include <string>

#include "database/drawing.h"
#include "database/point_style.h"
#include "database/text_style.h"
#include "dialogs/dialog_view.h"
#include "dialogs/font_select.h"
#include "dialogs/point_styles_manager.h"
#include "dialogs/text_styles_manager.h"
#include "platform/dc.h"
#include "service/engine_settings.h"
#include "style_managers_test_support.h"

namespace style_managers_french_test {

using namespace style_managers_test;

// Opens the text styles manager, the font selection and the point styles manager with the French
// text table loaded, and checks their wording and whether it fits. Scripted handlers read the
// texts while a dialog is open and store them in the test's variables, which are compared once the
// manager has returned. SetUp fills a drawing with extra styles and points the view at it. The
// text table, the engine settings and the managers' grids outlive a test, so TearDown puts them
// back.
class StyleManagersFrenchTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
        // The test fonts have to be there before the LoadFont calls below look for them.
        fonts.Load();
        EngineSettings().Reset();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        drawing->TextStyles().Add(u"Titres", u"Liberation Sans", true)->LoadFont();
        drawing->TextStyles().Add(u"Absente", u"PoliceInexistante", true)->LoadFont();
        drawing->PointStyles().AddDefault(u"Bornes", 3, -3.0);
        // The view holds plain pointers into the drawing, which the fixture owns, so it may not be
        // used after drawing is reset.
        view.drawing = drawing.get();
        view.displayedBlock = drawing->ModelSpace();
    }
    void TearDown() override {
        // The grids belong to the managers' states and not to the fixture; they are emptied while
        // the drawing still exists, and no rows pass to the next test.
        TextStylesManagerState().grid.ClearRows();
        PointStylesManagerState().grid.ClearRows();
        drawing.reset();
        fonts.Unload();
        EngineSettings().Reset();
        SetDefaultTexts();
        DialogTest::TearDown();
    }
    // The control's text, in the dialogs' font, fits its width with a small margin.
    static void ExpectTextFits(HWND dialog, int id) {
        const std::u16string text = GetDlgItemText(dialog, id);
        // Nothing is drawn here: the small bitmap just provides a device context to measure the
        // text with.
        VzBitmap scratch(8, 8);
        VzDC dc(scratch);
        dc.SelectFont(DefaultGuiFont());
        // The 8 extra pixels are the margin: a text 60 pixels wide needs a control of at least 68.
        const int needed = dc.GetTextExtent(text).cx + 8;
        EXPECT_LE(needed, WindowRect(GetDlgItem(dialog, id)).Width()) << ToUtf8(text);
    }

    // Every column heading within its column (the grid draws it from 4 pixels in).
    static void ExpectHeadingsFit(CQyGridWnd& grid) {
        VzBitmap scratch(8, 8);
        VzDC dc(scratch);
        dc.SelectFont(DefaultGuiFont());
        for (int i = 0; i < grid.ColumnCount(); ++i) {
            const std::u16string text = grid.GetColumnText(i);
            // Of the 10 extra pixels, 4 are the indent on the left and 6 stay free on the right,
            // so a heading 50 wide needs a column of 60.
            EXPECT_LE(dc.GetTextExtent(text).cx + 10, grid.GetColumn(i)->width) << ToUtf8(text);
        }
    }

    EngineFontsForTest fonts;
    std::unique_ptr<VzDrawing> drawing;
    VzDialogView view;
};

TEST_F(StyleManagersFrenchTest, TextStylesAndFontSelectionSpeakFrench) {
    std::u16string caption, update, group, header, fontCaption, separate;
    ExpectDialogEnded(0, [&](HWND dialog) {
        caption = GetWindowText(dialog);
        update = GetDlgItemText(dialog, kTextStylesUpdateId);
        group = GetDlgItemText(dialog, kTextStylesPreviewGroupId);
        header = TextStylesManagerState().grid.GetColumnText(kTsColOblique);
        ExpectHeadingsFit(TextStylesManagerState().grid);
        for (int id : {kTextStylesUpdateId, kManagerOkId, kManagerCancelId})
            ExpectTextFits(dialog, id);
        SaveDialogPicture(dialog, "french_text_styles_manager");
        // Queued from inside the first handler, because the font dialog opens while the manager is
        // still open. It has to come before the click that opens that dialog.
        ExpectDialogEnded(kSelectFontDialogId, [&](HWND fontDialog) {
            fontCaption = GetWindowText(fontDialog);
            separate = GetDlgItemText(fontDialog, kSelectFontSeparateId);
            ExpectTextFits(fontDialog, kSelectFontSeparateId);
            ExpectHeadingsFit(SelectFontGrid());
            SaveDialogPicture(fontDialog, "french_select_font");
        }, IDCANCEL);
        CQyGridWnd& grid = TextStylesManagerState().grid;
        // Clicking the font cell of the first row opens the font selection, whose handler fills
        // fontCaption and separate and then cancels.
        ClickGridCell(grid, 0, kTsColFont);
    }, kManagerCancelId);
    RunTextStylesManager(&view, *drawing);
    // The caption counts the styles: the two added in SetUp, one of them with a font that does not
    // exist, and one from ResetToDefaults.
    EXPECT_EQ(caption, u"Styles de texte  (3)");
    EXPECT_EQ(update, u"Actualiser");
    EXPECT_EQ(group, u"Aperçu");
    EXPECT_EQ(header, u"Inclinaison");
    EXPECT_EQ(fontCaption, u"Choisir une police");
    EXPECT_EQ(separate, u"Séparer les types de police dans la liste");
}

TEST_F(StyleManagersFrenchTest, PointStylesSpeakFrench) {
    std::u16string caption, pointType, preview, notUsed;
    ExpectDialogEnded(0, [&](HWND dialog) {
        caption = GetWindowText(dialog);
        pointType = GetDlgItemText(dialog, kPointStylesPointTypeId);
        preview = GetDlgItemText(dialog, kPointStylesUpdateId);
        CQyGridWnd& grid = PointStylesManagerState().grid;
        // The first row's style uses no block, so its cell shows the French text for that instead
        // of a block name.
        notUsed = GridCellText(grid, 0, kPsColBlock);
        ExpectHeadingsFit(grid);
        for (int id : {kPointStylesPointTypeId, kPointStylesUpdateId, kManagerOkId, kManagerCancelId})
            ExpectTextFits(dialog, id);
        SaveDialogPicture(dialog, "french_point_styles_manager");
    }, kManagerCancelId);
    RunPointStylesManager(&view, *drawing);
    // Two point styles: the default one and "Bornes" from SetUp.
    EXPECT_EQ(caption, u"Gestionnaire des styles de point  (2)");
    EXPECT_EQ(pointType, u"Type de point...");
    // The update button reads "Aperçu" here, while the text styles manager's reads "Actualiser";
    // the two have separate texts.
    EXPECT_EQ(preview, u"Aperçu");
    EXPECT_EQ(notUsed, u"-- inutilisé --");
}

}  // namespace style_managers_french_test
