// The point styles manager driven through its controls: New in a drawing with only the standard style,
// the Snap and Fixed switches, sorting by block, edits typed into the cells, the block, text style and
// point type chosen in their dialogs, Delete (refused for the standard, current and used styles), OK
// removing the marked styles, Cancel giving every style back byte for byte, and the preview drawing the
// style's label.

#include <memory>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/point_style.h"
#include "database/text_style.h"
#include "dialogs/block_dialogs.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/point_style_dialogs.h"
#include "dialogs/point_styles_manager.h"
#include "entities/linear/point.h"
#include "service/engine_settings.h"
#include "style_managers_test_support.h"

namespace point_styles_manager_test {

using namespace style_managers_test;

// Opens the real dialog once or more per test and drives it from a callback, then checks both what
// the grid showed and what the drawing stored. SetUp builds a drawing with default contents and
// points the dialog view at it; tests that need more styles call AddStyles first. Run queues the
// callback and starts the dialog, and inside the callback the static helpers find rows by style
// pointer. The grid and the engine settings live outside the fixture and are shared between tests,
// so both ends of a test put them back to a known state.
class PointStylesManagerTest : public DialogTest {
protected:
    // The order matters: the fonts are loaded before the drawing reloads its text styles from
    // them, and the settings are reset before the dialog size is fixed. The reset also gives the
    // sample text its default, which the tests expect to read as "pt07".
    void SetUp() override {
        DialogTest::SetUp();
        fonts.Load();
        EngineSettings().Reset();
        EngineSettings().pointStyleDialog.width = 1100;
        EngineSettings().pointStyleDialog.height = 460;
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        drawing->TextStyles().ReloadFonts();
        standard = drawing->PointStyles().FirstStyle();
        view.drawing = drawing.get();
        view.displayedBlock = drawing->ModelSpace();
    }
    // The grid's rows hold pointers to the drawing's styles and the grid outlives the fixture, so
    // the rows go first, then the drawing, then the fonts. The final settings reset keeps a sample
    // typed in one test out of the next.
    void TearDown() override {
        PointStylesManagerState().grid.ClearRows();
        drawing.reset();
        fonts.Unload();
        EngineSettings().Reset();
        DialogTest::TearDown();
    }
    // A drawing with more: a block, a second text style, styles with and without a block, one in use.
    void AddStyles() {
        // The block gets a line so that it has something to draw.
        arbre = drawing->Blocks().FindOrAdd(u"Arbre", nullptr);
        arbre->AddLine(CGePoint{0, 0}, CGePoint{4, 2});
        arbre->Update();
        labels = drawing->TextStyles().Add(u"Etiquettes", u"complex", false);
        labels->LoadFont();
        // The only style given a block, which the sorting test relies on. Its name also differs
        // from the block's "Arbre", so a cell showing one cannot be mistaken for the other.
        withBlock = drawing->PointStyles().Add(u"Arbres", arbre, 2.0, labels, 1.5, 1.0);
        plain = drawing->PointStyles().AddDefault(u"Bornes", 3, -3.0);
        used = drawing->PointStyles().AddDefault(u"Relevés", 3, -3.0);
        // The point placed in model space is what makes this style count as used; apart from its
        // name it is created exactly like "Bornes", so only the point can explain a refused
        // delete.
        VzDbPoint* p = drawing->ModelSpace()->AddPoint(CGePoint{5, 5});
        p->SetStyle(used);
    }
    // The callback is registered before the manager starts, because the call that runs the dialog
    // does not return until the dialog has ended. Callbacks can therefore capture locals of the
    // test by reference. The end argument is the button that closes the dialog: OK unless the test
    // passes Cancel.
    bool Run(std::function<void(HWND)> act, int end = kManagerOkId) {
        ExpectDialogEnded(0, std::move(act), end);
        return RunPointStylesManager(&view, *drawing);
    }
    static CQyGridWnd& Grid() { return PointStylesManagerState().grid; }
    // Searches by style pointer, not by name or a remembered index, because sorting, renaming and
    // adding can all move a row. Callers look the row up again for each action. Gives -1 when no
    // row shows the style.
    static int Row(const VzDbPntStyle* s) {
        for (int i = 0; i < Grid().ListCount(); ++i)
            if (static_cast<CPsRow*>(Grid().GetRow(i))->Style() == s)
                return i;
        return -1;
    }
    // Reads the text the grid displays, so a test can compare it with the value held in the style
    // itself.
    static std::u16string Cell(const VzDbPntStyle* s, int column) { return GridCellText(Grid(), Row(s), column); }
    // Sets the flag on every row, true or false, so marks left from an earlier call are cleared.
    // Delete works on these marks, whereas the point type and Current buttons are used after
    // SelectRow.
    static void Mark(std::initializer_list<const VzDbPntStyle*> styles) {
        for (CQyTRow* r = Grid().GetFirstRow(); r; r = CQyGridWnd::NextRow(r))
            r->marked = std::find(styles.begin(), styles.end(), static_cast<CPsRow*>(r)->Style()) != styles.end();
    }
    // Gives the names in the grid's present row order, which is how the sorting test sees the
    // effect of a header click.
    static std::vector<std::u16string> Names() {
        std::vector<std::u16string> names;
        for (int i = 0; i < Grid().ListCount(); ++i)
            names.push_back(GridCellText(Grid(), i, kPsColName));
        return names;
    }

    EngineFontsForTest fonts;
    std::unique_ptr<VzDrawing> drawing;
    VzDialogView view;
    // These pointers are owned by the drawing. Only this one is set by SetUp; the others stay null
    // until AddStyles runs.
    VzDbPntStyle* standard = nullptr;
    VzDbBlock* arbre = nullptr;
    VzDbTextStyle* labels = nullptr;
    VzDbPntStyle* withBlock = nullptr;
    VzDbPntStyle* plain = nullptr;
    VzDbPntStyle* used = nullptr;
};

TEST_F(PointStylesManagerTest, NewInADrawingWithOnlyTheStandardStyleAddsStyle1) {
    ASSERT_EQ(drawing->PointStyles().Count(), 1u);
    std::vector<std::u16string> cells;
    std::u16string caption, sample;
    Run([&](HWND dialog) {
        // Read before any click, so this is the sample the dialog opened with.
        sample = GetDlgItemText(dialog, kPointStylesSampleId);
        TestClick(dialog, kPointStylesNewId);
        VzDbPntStyle* added = drawing->PointStyles().FindStyle(u"Style1");
        // A fatal assertion in a callback leaves only the callback, not the test. That is why the
        // style is looked up and asserted again after Run.
        ASSERT_TRUE(added);
        EXPECT_EQ(static_cast<CPsRow*>(Grid().CurrentRow())->Style(), added);
        for (int c : {kPsColBlock, kPsColTextStyle, kPsColScale, kPsColHeight, kPsColSnap})
            cells.push_back(Cell(added, c));
        caption = GetWindowText(dialog);
    });
    VzDbPntStyle* added = drawing->PointStyles().FindStyle(u"Style1");
    ASSERT_TRUE(added);
    EXPECT_EQ(cells, (std::vector<std::u16string>{u"-- not used --", drawing->TextStyles().FindDefaultStyle()->GetDisplayName(),
                                                  u"1", u"2.5", u"No"}));
    // The number counts the styles: the standard one plus the new one gives 2.
    EXPECT_EQ(caption, u"Point Styles Manager  (2)");
    EXPECT_EQ(sample, u"pt07");
    EXPECT_EQ(added->mode, 3);
    EXPECT_DOUBLE_EQ(added->size, -3.0);
}

TEST_F(PointStylesManagerTest, SwitchesToggleWithoutAnEditorAndSortingByBlockPutsStylesWithoutOneFirst) {
    AddStyles();
    std::vector<std::u16string> snap;
    std::vector<std::u16string> ascending, descending;
    Run([&](HWND) {
        // An odd number of clicks from No gives Yes, No, Yes, so the style ends with the switch on
        // and OK has a change to keep.
        for (int i = 0; i < 3; ++i) {
            ClickGridCell(Grid(), Row(plain), kPsColSnap);
            EXPECT_FALSE(Grid().IsEditing());
            snap.push_back(Cell(plain, kPsColSnap));
        }
        ClickGridCell(Grid(), Row(plain), kPsColFixed);
        Grid().ClickHeader(kPsColBlock);
        ascending = Names();
        Grid().ClickHeader(kPsColBlock);
        descending = Names();
    });
    EXPECT_EQ(snap, (std::vector<std::u16string>{u"Yes", u"No", u"Yes"}));
    EXPECT_TRUE(plain->IsSnap());
    EXPECT_TRUE(plain->IsFixed());
    // Of the four styles only "Arbres" has a block, so its place is certain: last ascending, first
    // descending. The other three have equal keys, so their order is not checked.
    EXPECT_EQ(ascending.back(), u"Arbres");
    EXPECT_EQ(descending.front(), u"Arbres");
}

TEST_F(PointStylesManagerTest, EditsAndTheChoiceDialogsStoreWhatTheySay) {
    AddStyles();
    Run([&](HWND dialog) {
        TypeInGridCell(Grid(), Row(plain), kPsColScale, u"2.5");
        TypeInGridCell(Grid(), Row(plain), kPsColHeight, u"-4");  // negative: ignored
        TypeInGridCell(Grid(), Row(plain), kPsColHeight, u"0.75");
        TypeInGridCell(Grid(), Row(plain), kPsColName, u"arbres");  // in use, any case: refused
        TypeInGridCell(Grid(), Row(standard), kPsColName, u"Principal");  // the standard style: refused
        TypeInGridCell(Grid(), Row(plain), kPsColName, u"Bornes-repères");
        TypeInGridCell(Grid(), Row(plain), kPsColDescription, u"Bornes du cadastre");
        // The block from "Select Block" (line 1: Arbre), then none (the blank line).
        ExpectDialogEnded(kSelectBlockDialogId, [](HWND d) { TestSelect(d, select_block_ids::kList, 1); }, IDOK);
        // The click opens the block dialog and returns once it has closed, so the expected answer
        // has to be queued beforehand. The same holds for each nested dialog and message box in
        // these tests.
        ClickGridCell(Grid(), Row(plain), kPsColBlock);
        EXPECT_EQ(plain->GetBlock(), arbre);
        // The flag must follow the block pointer: set when a block is chosen here, cleared when
        // the blank line is chosen below.
        EXPECT_TRUE(plain->flags & kVzPntStyleHasBlock);
        EXPECT_EQ(Cell(plain, kPsColBlock), u"Arbre");
        ExpectDialogEnded(kSelectBlockDialogId, [](HWND d) { TestSelect(d, select_block_ids::kList, 0); }, IDOK);
        ClickGridCell(Grid(), Row(withBlock), kPsColBlock);
        EXPECT_EQ(withBlock->GetBlock(), nullptr);
        EXPECT_FALSE(withBlock->flags & kVzPntStyleHasBlock);
        // Cancelled: unchanged.
        ExpectDialogEnded(kSelectBlockDialogId, [](HWND d) { TestSelect(d, select_block_ids::kList, 0); }, IDCANCEL);
        // The blank line was selected in the dialog before it was cancelled, so a selection
        // applied too early would show up here as a lost block.
        ClickGridCell(Grid(), Row(plain), kPsColBlock);
        EXPECT_EQ(plain->GetBlock(), arbre);
        // The text style: the blank line takes it away.
        ExpectDialogEnded(kSelectTextStyleDialogId, [](HWND d) { TestSelect(d, select_text_style_ids::kStyleList, 0); },
                          IDOK);
        ClickGridCell(Grid(), Row(plain), kPsColTextStyle);
        EXPECT_EQ(plain->GetTextStyle(), nullptr);
        EXPECT_EQ(Cell(plain, kPsColTextStyle), u"-- not used --");
        // The point type: a size of 0 is stored as -1.
        Grid().SelectRow(Grid().GetRow(Row(plain)));
        ExpectDialogEnded(kPointTypeDialogId, [](HWND d) {
            TestSelect(d, point_type_ids::kSymbolList, 2);
            TestType(d, point_type_ids::kSizeEdit, u"0");
        }, IDOK);
        // The button acts on the selected row, hence the SelectRow above.
        TestClick(dialog, kPointStylesPointTypeId);
    });
    EXPECT_DOUBLE_EQ(plain->blockScale, 2.5);
    EXPECT_DOUBLE_EQ(plain->textHeight, 0.75);
    EXPECT_EQ(plain->GetName(), u"Bornes-repères");
    EXPECT_EQ(standard->GetName(), u"Standard");
    EXPECT_EQ(plain->GetDescription(), u"Bornes du cadastre");
    EXPECT_EQ(plain->mode & 0x1f, 2);
    EXPECT_DOUBLE_EQ(plain->size, -1.0);
}

TEST_F(PointStylesManagerTest, DeleteRefusesProtectedStylesAndOkRemovesTheMarked) {
    AddStyles();
    // Making "Arbres" current gives each style in the loop its own single reason for refusal: one
    // is standard, one is current, one is used by a point.
    drawing->PointStyles().SetCurrent(withBlock);
    for (const VzDbPntStyle* refusedStyle : {standard, withBlock, used}) {
        VzModal warning;
        Run([&](HWND dialog) {
            Mark({refusedStyle});
            ExpectMessageBox(IDOK, &warning);
            // Each pass closes with Cancel, so the next one starts from the same styles.
            TestClick(dialog, kPointStylesDeleteId);
        }, kManagerCancelId);
        EXPECT_EQ(warning.text, DialogText(u"DG_PS_NODEL"));
    }
    VzModal two;
    Run([&](HWND dialog) {
        // One mark is refused and one accepted, which gives the message its "1 of the 2".
        Mark({used, plain});
        ExpectMessageBox(IDOK, &two);
        TestClick(dialog, kPointStylesDeleteId);
        // Delete only flags the style while the dialog is open. Its row stays in the grid, which
        // is why it can still be selected next, and the refusal that follows shows that a deleted
        // style cannot be made current.
        EXPECT_TRUE(plain->IsDeleted());
        Grid().SelectRow(Grid().GetRow(Row(plain)));
        VzModal refused;
        ExpectMessageBox(IDOK, &refused);
        TestClick(dialog, kPointStylesCurrentId);
        EXPECT_EQ(refused.text, DialogText(u"DG_PS_NOCUR"));
        // A double click on a name makes that style current.
        DoubleClickGridCell(Grid(), Row(standard), kPsColName);
    });
    EXPECT_EQ(two.text, u"1 of the 2 selected point styles was not deleted.\n" + DialogText(u"DG_PS_NODEL3"));
    // Looked up by name, because OK has removed the style and the old pointer must no longer be
    // followed.
    EXPECT_EQ(drawing->PointStyles().FindStyle(u"Bornes"), nullptr);
    EXPECT_EQ(drawing->PointStyles().GetCurrent(), standard);
}

TEST_F(PointStylesManagerTest, CancelGivesEveryStyleBackAsItWas) {
    AddStyles();
    // The snapshot is taken after AddStyles, so it holds the added styles as they were before the
    // dialog touched them.
    const TableBytes before = SavedTable(drawing->PointStyles());
    Run([&](HWND dialog) {
        TestClick(dialog, kPointStylesNewId);
        TypeInGridCell(Grid(), Row(plain), kPsColName, u"Autre");
        TypeInGridCell(Grid(), Row(plain), kPsColScale, u"4");
        TypeInGridCell(Grid(), Row(plain), kPsColHeight, u"6");
        TypeInGridCell(Grid(), Row(plain), kPsColDescription, u"Changée");
        ClickGridCell(Grid(), Row(plain), kPsColSnap);
        ClickGridCell(Grid(), Row(plain), kPsColFixed);
        ExpectDialogEnded(kSelectBlockDialogId, [](HWND d) { TestSelect(d, select_block_ids::kList, 1); }, IDOK);
        ClickGridCell(Grid(), Row(plain), kPsColBlock);
        ExpectDialogEnded(kSelectBlockDialogId, [](HWND d) { TestSelect(d, select_block_ids::kList, 0); }, IDOK);
        ClickGridCell(Grid(), Row(withBlock), kPsColBlock);
        ExpectDialogEnded(kSelectTextStyleDialogId, [](HWND d) { TestSelect(d, select_text_style_ids::kStyleList, 0); },
                          IDOK);
        ClickGridCell(Grid(), Row(withBlock), kPsColTextStyle);
        Grid().SelectRow(Grid().GetRow(Row(withBlock)));
        ExpectDialogEnded(kPointTypeDialogId, [](HWND d) { TestType(d, point_type_ids::kSizeEdit, u"7"); }, IDOK);
        TestClick(dialog, kPointStylesPointTypeId);
        // This style is neither standard, current nor used, so the delete goes through without a
        // message box to answer.
        Mark({plain});
        TestClick(dialog, kPointStylesDeleteId);
        DoubleClickGridCell(Grid(), Row(withBlock), kPsColName);
        // Proves that the edits really reached the table; without it, the equality after Cancel
        // would also hold if nothing had been changed.
        EXPECT_NE(SavedTable(drawing->PointStyles()), before);
    }, kManagerCancelId);
    EXPECT_EQ(SavedTable(drawing->PointStyles()), before);
    // The pointers taken before the dialog are still used here: Cancel restores the values in the
    // same style objects, and their links lead back to the same block and text style.
    EXPECT_EQ(withBlock->GetBlock(), arbre);
    EXPECT_EQ(withBlock->GetTextStyle(), labels);
    EXPECT_EQ(plain->GetBlock(), nullptr);
    EXPECT_EQ(drawing->PointStyles().FindStyle(u"Style1"), nullptr);
}

// A locked drawing is shown as it is: the tools add and make current nothing, and what a cell edit or the
// point type dialog changed goes back even on OK.
TEST_F(PointStylesManagerTest, LockedDrawingStoresNothingEvenOnOk) {
    AddStyles();
    const TableBytes before = SavedTable(drawing->PointStyles());
    const VzDbTableRecord* current = drawing->PointStyles().GetCurrent();
    // Locked only after the styles are added and the snapshot is taken, so the setup itself is not
    // affected.
    drawing->locked = 1;
    // No end button is passed, so the dialog closes with OK, the case in which an unlocked drawing
    // would keep the edits.
    Run([&](HWND dialog) {
        TestClick(dialog, kPointStylesNewId);
        TypeInGridCell(Grid(), Row(plain), kPsColName, u"Autre");
        TypeInGridCell(Grid(), Row(plain), kPsColScale, u"4");
        ClickGridCell(Grid(), Row(plain), kPsColSnap);
        Grid().SelectRow(Grid().GetRow(Row(withBlock)));
        ExpectDialogEnded(kPointTypeDialogId, [](HWND d) { TestType(d, point_type_ids::kSizeEdit, u"7"); }, IDOK);
        TestClick(dialog, kPointStylesPointTypeId);
        DoubleClickGridCell(Grid(), Row(withBlock), kPsColName);
    });
    drawing->locked = 0;
    EXPECT_EQ(SavedTable(drawing->PointStyles()), before);
    EXPECT_EQ(drawing->PointStyles().GetCurrent(), current);
    EXPECT_EQ(drawing->PointStyles().FindStyle(u"Style1"), nullptr);
}

TEST_F(PointStylesManagerTest, PreviewDrawsTheLabelInTheStyle) {
    AddStyles();
    int inkLabelled = 0, inkBare = 0;
    std::vector<uint32_t> labelled, bare, otherSample;
    Run([&](HWND dialog) {
        Grid().SelectRow(Grid().GetRow(Row(withBlock)));
        labelled = ControlPixels(dialog, kPointStylesPreviewId, &inkLabelled);
        // Stops the callback before the preview point is used if there is none.
        ASSERT_TRUE(PointStylesPreviewPoint());
        EXPECT_EQ(PointStylesPreviewPoint()->GetText(), u"pt07");
        SaveDialogPicture(dialog, "point_styles_manager");
        TestType(dialog, kPointStylesSampleId, u"B12");
        // The typed sample reaches the preview when Update is clicked.
        TestClick(dialog, kPointStylesUpdateId);
        otherSample = ControlPixels(dialog, kPointStylesPreviewId);
        EXPECT_EQ(PointStylesPreviewPoint()->GetText(), u"B12");
        // Without a text style the point has no label.
        ExpectDialogEnded(kSelectTextStyleDialogId, [](HWND d) { TestSelect(d, select_text_style_ids::kStyleList, 0); },
                          IDOK);
        ClickGridCell(Grid(), Row(withBlock), kPsColTextStyle);
        // The sample is still "B12" at this moment, so the label is missing because the text style
        // is gone, not because there is no text.
        bare = ControlPixels(dialog, kPointStylesPreviewId, &inkBare);
    }, kManagerCancelId);
    // The block and symbol are drawn in both pictures, so the extra ink in the first comes from
    // the label.
    EXPECT_GT(inkLabelled, inkBare);
    EXPECT_NE(labelled, otherSample);
    // The preview point lives only as long as the dialog.
    EXPECT_EQ(PointStylesPreviewPoint(), nullptr);
    // The sample is a setting, not part of a style, so it survives Cancel.
    EXPECT_EQ(EngineSettings().pointStyleSample, u"B12");
}

// The sample is kept to 120 code units without ending on half of a character above U+FFFF.
TEST_F(PointStylesManagerTest, ASampleCutAtItsLimitKeepsNoHalfCharacter) {
    // The emoji takes two UTF-16 code units, so the text is 119 + 2 + 1 = 122 long. A plain cut at
    // 120 would keep the first half of the pair; the whole pair has to go, leaving 119.
    const std::u16string typed = std::u16string(119, u'a') + u"\U0001F600b";
    Run([&](HWND dialog) {
        TestType(dialog, kPointStylesSampleId, typed);
        TestClick(dialog, kPointStylesUpdateId);
    });
    EXPECT_EQ(EngineSettings().pointStyleSample, std::u16string(119, u'a'));
}

// A description cut at the record's limit keeps no half of a character above U+FFFF.
TEST_F(PointStylesManagerTest, ADescriptionCutAtItsLimitKeepsNoHalfCharacter) {
    AddStyles();
    // One unit below the limit plus a two-unit character makes the text one unit too long, with
    // the limit falling inside the pair.
    const std::u16string typed = std::u16string(VzDbTableRecord::kMaxDescription - 1, u'd') + u"\U0001F600";
    Run([&](HWND) {
        // The text is handed straight to the row instead of being typed in the cell editor, so the
        // cut being checked is the one made when a cell's text is stored.
        static_cast<CPsRow*>(Grid().GetRow(Row(plain)))->PutCellText(&Grid(), kPsColDescription, typed.c_str());
    });
    EXPECT_EQ(plain->GetDescription(), std::u16string(VzDbTableRecord::kMaxDescription - 1, u'd'));
}

}  // namespace point_styles_manager_test
