// The text styles manager driven through its controls: what it lists, edits typed into the grid's cells
// (name, height, width factor, oblique angle, description), the Solid switch, the font chosen in "Select
// Font", New, Delete (refused for the standard, current and used styles), making a style current, OK
// removing the marked styles and recomputing the texts, Cancel giving every style back byte for byte, the
// preview drawing the chosen font and the fallback font for a missing one, and the context menu's monospace
// width.

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/text_style.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/font_select.h"
#include "dialogs/input_dialogs.h"
#include "dialogs/text_styles_manager.h"
#include "entities/text/text.h"
#include "fonts/qy_font.h"
#include "platform/menu.h"
#include "service/engine_settings.h"
#include "style_managers_test_support.h"

namespace text_styles_manager_test {

using namespace style_managers_test;

// The family fc-match answers for a name.
std::string FcMatchFamily(const std::string& name) {
    std::string out;
    if (FILE* pipe = popen(("fc-match -f '%{family[0]}' '" + name + "'").c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

class TextStylesManagerTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        fonts.Load();
        EngineSettings().Reset();
        // Wide enough for every column to be in sight.
        EngineSettings().textStyleDialog.width = 1000;
        EngineSettings().textStyleDialog.height = 460;
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        VzDbTextStyleTable& styles = drawing->TextStyles();
        standard = styles.FindDefaultStyle();
        sans = styles.Add(u"Titres", u"Liberation Sans", true);
        serif = styles.Add(u"Notes", u"Liberation Serif", true);
        missing = styles.Add(u"Absente", u"PoliceInexistante", true);
        used = styles.Add(u"Cotes", u"complex", false);
        styles.ReloadFonts();
        sans->SetSolid(true);
        text = drawing->ModelSpace()->NewText(false);
        text->SetText(u"Façade nord");
        text->SetHeight(2.0);
        text->SetStyle(used);
        text->Update();
        view.drawing = drawing.get();
        view.displayedBlock = drawing->ModelSpace();
    }
    void TearDown() override {
        TextStylesManagerState().grid.ClearRows();
        drawing.reset();
        fonts.Unload();
        EngineSettings().Reset();
        DialogTest::TearDown();
    }
    bool Run(std::function<void(HWND)> act, int end = kManagerOkId) {
        ExpectDialogEnded(0, std::move(act), end);
        return RunTextStylesManager(&view, *drawing);
    }
    static CQyGridWnd& Grid() { return TextStylesManagerState().grid; }
    static int Row(const VzDbTextStyle* s) {
        for (int i = 0; i < Grid().ListCount(); ++i)
            if (static_cast<CTsRow*>(Grid().GetRow(i))->Style() == s)
                return i;
        return -1;
    }
    static std::u16string Cell(const VzDbTextStyle* s, int column) { return GridCellText(Grid(), Row(s), column); }
    static void Mark(std::initializer_list<const VzDbTextStyle*> styles) {
        for (CQyTRow* r = Grid().GetFirstRow(); r; r = CQyGridWnd::NextRow(r))
            r->marked = std::find(styles.begin(), styles.end(), static_cast<CTsRow*>(r)->Style()) != styles.end();
    }
    // "Select Font" answers with the first row of the name and kind.
    static void ExpectFontChoice(std::u16string name, bool trueType, int end = kSelectFontOkId) {
        ExpectDialogEnded(kSelectFontDialogId, [name, trueType](HWND) {
            CQyGridWnd& grid = SelectFontGrid();
            for (int i = 0; i < grid.ListCount(); ++i) {
                const VzFontChoice& f = static_cast<CSfRow*>(grid.GetRow(i))->Font();
                if (f.name == name && f.trueType == trueType) {
                    grid.SelectRow(grid.GetRow(i));
                    return;
                }
            }
            ADD_FAILURE() << "no such font in the list";
        }, end);
    }
    std::vector<uint32_t> PreviewOf(HWND dialog, const VzDbTextStyle* s, int* inked = nullptr) {
        Grid().SelectRow(Grid().GetRow(Row(s)));
        return ControlPixels(dialog, kTextStylesPreviewId, inked);
    }

    EngineFontsForTest fonts;
    std::unique_ptr<VzDrawing> drawing;
    VzDialogView view;
    VzDbTextStyle* standard = nullptr;
    VzDbTextStyle* sans = nullptr;
    VzDbTextStyle* serif = nullptr;
    VzDbTextStyle* missing = nullptr;
    VzDbTextStyle* used = nullptr;
    VzDbText* text = nullptr;
};

TEST_F(TextStylesManagerTest, ListsTheStylesTheirFontsAndTheSampleText) {
    std::u16string caption, label, sample, update, missingFont, sansFont, oblique;
    std::vector<std::u16string> names;
    Run([&](HWND dialog) {
        caption = GetWindowText(dialog);
        label = GetDlgItemText(dialog, kTextStylesLabelId);
        sample = GetDlgItemText(dialog, kTextStylesSampleId);
        update = GetDlgItemText(dialog, kTextStylesUpdateId);
        for (int i = 0; i < Grid().ListCount(); ++i)
            names.push_back(GridCellText(Grid(), i, kTsColName));
        missingFont = Cell(missing, kTsColFont);
        sansFont = Cell(sans, kTsColFont);
        oblique = Cell(sans, kTsColOblique);
        SaveDialogPicture(dialog, "text_styles_manager");
    });
    EXPECT_EQ(caption, u"Text Styles  (5)");
    EXPECT_EQ(label, u"Current Style : " + standard->GetDisplayName());
    EXPECT_EQ(sample, u"ABCDefgh1234567890");
    EXPECT_EQ(EngineSettings().textStyleSample, u"ABCDefgh1234567890");
    EXPECT_EQ(update, u"Update");
    // Sorted by name, character code by character code.
    std::vector<std::u16string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);
    // The missing font keeps its name and shows the font that stands in for it.
    ASSERT_TRUE(missing->Font());
    EXPECT_EQ(missing->fontName, u"PoliceInexistante");
    EXPECT_EQ(missingFont, u"PoliceInexistante (" + missing->Font()->FaceFamily() + u")");
    EXPECT_FALSE(missing->Font()->FaceFamily().empty());
    EXPECT_NE(missing->Font()->FaceFamily(), u"PoliceInexistante");
    EXPECT_EQ(sansFont, u"Liberation Sans");
    EXPECT_EQ(oblique, u"0");
}

TEST_F(TextStylesManagerTest, EditsTypedIntoTheCellsAreStoredWithinTheirRanges) {
    const struct {
        int column;
        const char16_t* typed;
        double height, widthFactor, oblique;
        const char16_t* shown;
    } cases[] = {
        {kTsColOblique, u"30", 2.5, 1.0, 0.5235987755982988, u"30"},
        {kTsColOblique, u"90", 2.5, 1.0, 0.0, u"0"},          // beyond 80 degrees: ignored
        {kTsColOblique, u"-80", 2.5, 1.0, -1.3962634015954636, u"-80"},
        {kTsColHeight, u"3.25", 3.25, 1.0, 0.0, u"3.25"},
        {kTsColHeight, u"-1", 2.5, 1.0, 0.0, u"2.5"},          // negative: ignored
        {kTsColWidth, u"0", 2.5, 1.0, 0.0, u"1"},              // 0 gives 1
        {kTsColWidth, u"0.75", 2.5, 0.75, 0.0, u"0.75"},
        {kTsColWidth, u"25", 2.5, 1.0, 0.0, u"1"},             // beyond 20: ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
        serif->height = 2.5;
        serif->widthFactor = 1.0;
        serif->oblique = 0.0;
        std::u16string shown;
        Run([&](HWND) {
            TypeInGridCell(Grid(), Row(serif), c.column, c.typed);
            shown = Cell(serif, c.column);
        });
        EXPECT_DOUBLE_EQ(serif->height, c.height);
        EXPECT_DOUBLE_EQ(serif->widthFactor, c.widthFactor);
        EXPECT_DOUBLE_EQ(serif->oblique, c.oblique);
        EXPECT_EQ(shown, c.shown);
    }
    // Names: a name in use (any case) and the standard style are refused; the description is kept.
    Run([&](HWND) {
        TypeInGridCell(Grid(), Row(serif), kTsColName, u"TITRES");
        EXPECT_EQ(serif->GetName(), u"Notes");
        TypeInGridCell(Grid(), Row(standard), kTsColName, u"Principal");
        EXPECT_EQ(standard->GetName(), u"Standard");
        TypeInGridCell(Grid(), Row(serif), kTsColName, u"Légendes");
        TypeInGridCell(Grid(), Row(serif), kTsColDescription, u"Textes des légendes");
    });
    EXPECT_EQ(serif->GetName(), u"Légendes");
    EXPECT_EQ(serif->GetDescription(), u"Textes des légendes");
}

TEST_F(TextStylesManagerTest, SolidFollowsTheFontKindAndTheChosenFontIsStored) {
    std::u16string solidBefore, solidAfter, vectorSolid;
    Run([&](HWND) {
        // Solid toggles on a TrueType style, and stays "No" on a vector font.
        solidBefore = DialogText(sans->solid ? u"PROP_YES" : u"PROP_NO");
        ClickGridCell(Grid(), Row(sans), kTsColSolid);
        solidAfter = DialogText(sans->solid ? u"PROP_YES" : u"PROP_NO");
        ClickGridCell(Grid(), Row(used), kTsColSolid);
        vectorSolid = DialogText(used->solid ? u"PROP_YES" : u"PROP_NO");
        ClickGridCell(Grid(), Row(sans), kTsColSolid);
        EXPECT_TRUE(sans->solid);
        // A vector font chosen for the solid TrueType style clears solid.
        ExpectFontChoice(u"complex", false);
        ClickGridCell(Grid(), Row(sans), kTsColFont);
        EXPECT_EQ(sans->fontName, u"complex");
        EXPECT_FALSE(sans->windowsFont);
        EXPECT_FALSE(sans->solid);
        // A TrueType font for a vector style sets it.
        ExpectFontChoice(u"DejaVu Serif", true);
        ClickGridCell(Grid(), Row(serif), kTsColFont);
        EXPECT_EQ(serif->fontName, u"DejaVu Serif");
        EXPECT_TRUE(serif->windowsFont);
        EXPECT_TRUE(serif->solid);
        // Cancelled: nothing changes.
        ExpectFontChoice(u"simplex", false, IDCANCEL);
        ClickGridCell(Grid(), Row(serif), kTsColFont);
        EXPECT_EQ(serif->fontName, u"DejaVu Serif");
    });
    EXPECT_EQ(solidBefore, u"Yes");
    EXPECT_EQ(solidAfter, u"No");
    EXPECT_EQ(vectorSolid, u"No");
    EXPECT_EQ(sans->fontName, u"complex");
    ASSERT_TRUE(serif->Font());
    EXPECT_TRUE(serif->Font()->IsTrueType());
}

TEST_F(TextStylesManagerTest, DeleteRefusesProtectedStylesUndeletesAndOkRemovesTheMarked) {
    drawing->TextStyles().SetCurrent(serif);
    const struct {
        std::initializer_list<const VzDbTextStyle*> marked;
        int refused;
        bool count;  // the "%d of %d" first line
    } cases[] = {{{standard}, 1, false}, {{serif}, 1, false}, {{used}, 1, false}, {{used, missing}, 1, true}};
    for (const auto& c : cases) {
        VzModal warning;
        Run([&](HWND dialog) {
            Mark(c.marked);
            ExpectMessageBox(IDOK, &warning);
            TestClick(dialog, kTextStylesDeleteId);
        }, kManagerCancelId);
        const std::u16string first = c.count ? FormatDialogText(DialogText(u"DG_TS_NODEL2"), {c.refused, 2})
                                             : DialogText(u"DG_TS_NODEL");
        EXPECT_EQ(warning.text.substr(0, first.size()), first);
        if (c.count)
            EXPECT_EQ(warning.text, u"1 of the 2 selected text styles was not deleted.\n" + DialogText(u"DG_TS_NODEL3"));
    }
    // Marked, undeleted by a second Delete, marked again and removed by OK; the erased style cannot become
    // current.
    Run([&](HWND dialog) {
        Mark({missing});
        TestClick(dialog, kTextStylesDeleteId);
        EXPECT_TRUE(missing->IsDeleted());
        TestClick(dialog, kTextStylesDeleteId);
        EXPECT_FALSE(missing->IsDeleted());
        TestClick(dialog, kTextStylesDeleteId);
        Grid().SelectRow(Grid().GetRow(Row(missing)));
        VzModal refused;
        ExpectMessageBox(IDOK, &refused);
        TestClick(dialog, kTextStylesCurrentId);
        EXPECT_EQ(refused.text, DialogText(u"DG_TS_NOCUR"));
    });
    EXPECT_EQ(drawing->TextStyles().FindStyle(u"Absente"), nullptr);
    EXPECT_EQ(drawing->TextStyles().Count(), 4u);
}

TEST_F(TextStylesManagerTest, NewAndCurrentAreKeptByOkAndOkRecomputesTheTexts) {
    const CGeLine extentsBefore = text->extents;
    std::u16string label;
    Run([&](HWND dialog) {
        TestClick(dialog, kTextStylesNewId);
        VzDbTextStyle* added = drawing->TextStyles().FindStyle(u"Style1");
        ASSERT_TRUE(added);
        EXPECT_EQ(static_cast<CTsRow*>(Grid().CurrentRow())->Style(), added);
        EXPECT_EQ(GetWindowText(dialog), u"Text Styles  (6)");
        // A double click on a name makes the style current.
        DoubleClickGridCell(Grid(), Row(sans), kTsColName);
        label = GetDlgItemText(dialog, kTextStylesLabelId);
        // The used style gets another font: its text is drawn again on OK.
        ExpectFontChoice(u"DejaVu Serif", true);
        ClickGridCell(Grid(), Row(used), kTsColFont);
    });
    EXPECT_EQ(drawing->TextStyles().GetCurrent(), sans);
    EXPECT_EQ(label, u"Current Style : Titres");
    ASSERT_TRUE(drawing->TextStyles().FindStyle(u"Style1"));
    const CGeLine extentsAfter = text->extents;
    EXPECT_NE(extentsAfter.x2, extentsBefore.x2);
    // Recomputing it again changes nothing: OK left it up to date.
    text->MarkChanged();
    text->Update();
    EXPECT_DOUBLE_EQ(text->extents.x2, extentsAfter.x2);
    EXPECT_DOUBLE_EQ(text->extents.y2, extentsAfter.y2);
}

TEST_F(TextStylesManagerTest, CancelGivesEveryStyleBackAsItWas) {
    serif->SetDescription(u"Avant");
    const TableBytes before = SavedTable(drawing->TextStyles());
    const double mono = sans->GetMonoWidth();
    Run([&](HWND dialog) {
        TestClick(dialog, kTextStylesNewId);
        TestClick(dialog, kTextStylesNewId);
        TypeInGridCell(Grid(), Row(serif), kTsColName, u"Renommé");
        TypeInGridCell(Grid(), Row(serif), kTsColDescription, u"Après");
        TypeInGridCell(Grid(), Row(serif), kTsColHeight, u"7");
        TypeInGridCell(Grid(), Row(serif), kTsColWidth, u"1.5");
        TypeInGridCell(Grid(), Row(serif), kTsColOblique, u"15");
        ClickGridCell(Grid(), Row(sans), kTsColSolid);
        ExpectFontChoice(u"monotxt", false);
        ClickGridCell(Grid(), Row(serif), kTsColFont);
        Mark({missing});
        TestClick(dialog, kTextStylesDeleteId);
        DoubleClickGridCell(Grid(), Row(used), kTsColName);
        // The monospace width through the context menu.
        VzTestResponder::Expect(VzModalKind::PopupMenu, [](VzModal&) -> intptr_t { return kTsMenuMonoWidth; });
        ExpectDialogEnded(kInputDialogId, [](HWND box) { TestType(box, 102 /* the Input box's edit */, u"1.5"); }, IDOK);
        const VzRect cell = Grid().CellRect(Row(sans), kTsColName);
        TestMouse(Grid().ListWindow(), WM_RBUTTONDOWN, cell.left + 5, cell.top + 5, MK_RBUTTON);
        TestMouse(Grid().ListWindow(), WM_RBUTTONUP, cell.left + 5, cell.top + 5);
        EXPECT_DOUBLE_EQ(sans->GetMonoWidth(), 1.5);
        EXPECT_NE(SavedTable(drawing->TextStyles()), before);
    }, kManagerCancelId);
    EXPECT_EQ(SavedTable(drawing->TextStyles()), before);
    EXPECT_DOUBLE_EQ(sans->GetMonoWidth(), mono);
    EXPECT_EQ(serif->Font()->name, u"Liberation Serif");
    EXPECT_EQ(drawing->TextStyles().FindStyle(u"Style1"), nullptr);
    // The close box too.
    Run([&](HWND dialog) {
        TypeInGridCell(Grid(), Row(serif), kTsColHeight, u"9");
    }, 0);
    EXPECT_EQ(SavedTable(drawing->TextStyles()), before);
}

TEST_F(TextStylesManagerTest, PreviewDrawsTheChosenFontAndTheFallbackForAMissingOne) {
    // Another missing face falls back alike; the face that stands in is the one the font configuration
    // picks for the name (asked independently of the engine).
    ASSERT_TRUE(missing->Font());
    EXPECT_EQ(ToUtf8(missing->Font()->FaceFamily()), FcMatchFamily("PoliceInexistante"));
    VzDbTextStyle* fallback = drawing->TextStyles().Add(u"Repli", u"AutrePoliceAbsente", true);
    VzDbTextStyle* missingVector = drawing->TextStyles().Add(u"VectAbsente", u"vectinexistante", false);
    VzDbTextStyle* simplex = drawing->TextStyles().Add(u"Simplex", u"simplex", false);
    fallback->LoadFont();
    missingVector->LoadFont();
    simplex->LoadFont();
    int inkSans = 0, inkSerif = 0;
    std::vector<uint32_t> pSans, pSerif, pMissing, pFallback, pMissingVector, pSimplex, pSample;
    Run([&](HWND dialog) {
        pSans = PreviewOf(dialog, sans, &inkSans);
        pSerif = PreviewOf(dialog, serif, &inkSerif);
        pMissing = PreviewOf(dialog, missing);
        pFallback = PreviewOf(dialog, fallback);
        pMissingVector = PreviewOf(dialog, missingVector);
        pSimplex = PreviewOf(dialog, simplex);
        // Update takes the typed sample.
        TestType(dialog, kTextStylesSampleId, u"Zorvix");
        TestClick(dialog, kTextStylesUpdateId);
        pSample = ControlPixels(dialog, kTextStylesPreviewId);
        SaveDialogPicture(dialog, "text_styles_manager_sample");
    });
    EXPECT_GT(inkSans, 100);
    EXPECT_GT(inkSerif, 100);
    EXPECT_NE(pSans, pSerif);
    EXPECT_EQ(pMissing, pFallback);
    EXPECT_EQ(pMissingVector, pSimplex);
    EXPECT_NE(pMissingVector, pSans);
    EXPECT_NE(pSample, pSimplex);
    EXPECT_EQ(EngineSettings().textStyleSample, u"Zorvix");
    // The styles keep the names they ask for.
    EXPECT_EQ(missing->fontName, u"PoliceInexistante");
    EXPECT_EQ(missingVector->fontName, u"vectinexistante");
}

TEST_F(TextStylesManagerTest, LockedDrawingStoresNothing) {
    const TableBytes before = SavedTable(drawing->TextStyles());
    drawing->locked = 1;
    Run([&](HWND dialog) {
        TestClick(dialog, kTextStylesNewId);
        Mark({missing});
        TestClick(dialog, kTextStylesDeleteId);
        ClickGridCell(Grid(), Row(sans), kTsColSolid);
        static_cast<CTsRow*>(Grid().GetRow(Row(serif)))->PutCellText(&Grid(), kTsColHeight, u"8");
        DoubleClickGridCell(Grid(), Row(serif), kTsColName);
    });
    drawing->locked = 0;
    EXPECT_EQ(SavedTable(drawing->TextStyles()), before);
}

}  // namespace text_styles_manager_test

namespace text_styles_manager_test {

int g_styleHelp = 0;
void RecordStyleHelp(void* event) { g_styleHelp = static_cast<const VzEventRecord*>(event)->ints[0]; }

// Help reports the numbers of the two managers and of "Select Font"; the managers' sizes and column widths
// go back to the engine's settings, and come from there at the next opening.
TEST_F(TextStylesManagerTest, HelpNumbersAndKeptGeometry) {
    SetEventProc(VZ_EVENT_DGHELP, RecordStyleHelp, 0, nullptr);
    std::vector<int> numbers;
    Run([&](HWND dialog) {
        TestClick(dialog, kManagerHelpId);
        numbers.push_back(g_styleHelp);
        ExpectDialogEnded(kSelectFontDialogId, [&](HWND fontDialog) {
            TestClick(fontDialog, kIdHelp);
            numbers.push_back(g_styleHelp);
        }, IDCANCEL);
        ClickGridCell(Grid(), Row(sans), kTsColFont);
        Grid().SetColumnWidth(kTsColDescription, 321);
        MoveWindow(dialog, 30, 40, 900, 420, true);
    }, kManagerCancelId);
    SetEventProc(VZ_EVENT_DGHELP, nullptr, 0, nullptr);
    EXPECT_EQ(numbers, (std::vector<int>{15, 35}));
    const VzDialogGeometry& kept = EngineSettings().textStyleDialog;
    ASSERT_GE(kept.columnWidths.size(), 9u);
    EXPECT_EQ(kept.columnWidths[kTsColName], 150);
    EXPECT_EQ(kept.columnWidths[kTsColDescription], 321);
    EXPECT_EQ(kept.x, 30);
    EXPECT_EQ(kept.width, 900);
    int widthAtOpen = 0;
    Run([&](HWND) { widthAtOpen = Grid().GetColumn(kTsColDescription)->width; });
    EXPECT_EQ(widthAtOpen, 321);
}

}  // namespace text_styles_manager_test

namespace text_styles_manager_test {

// Sorting by Status puts the current style last (ascending) and first (descending), the others by use.
TEST_F(TextStylesManagerTest, SortingByStatusPutsTheCurrentStyleLast) {
    drawing->TextStyles().SetCurrent(serif);
    std::vector<const VzDbTextStyle*> ascending, descending;
    Run([&](HWND) {
        Grid().ClickHeader(kTsColStatus);
        for (int i = 0; i < Grid().ListCount(); ++i)
            ascending.push_back(static_cast<CTsRow*>(Grid().GetRow(i))->Style());
        Grid().ClickHeader(kTsColStatus);
        for (int i = 0; i < Grid().ListCount(); ++i)
            descending.push_back(static_cast<CTsRow*>(Grid().GetRow(i))->Style());
    }, kManagerCancelId);
    ASSERT_EQ(ascending.size(), 5u);
    EXPECT_EQ(ascending.back(), serif);
    EXPECT_EQ(descending.front(), serif);
    // The used styles (Cotes and Standard, which the drawing's defaults use) after the unused ones.
    EXPECT_GT(used->useCount, 0);
    EXPECT_EQ(ascending[3] == used || ascending[2] == used, true);
}

// The sample is kept to 120 code units without ending on half of a character above U+FFFF.
TEST_F(TextStylesManagerTest, ASampleCutAtItsLimitKeepsNoHalfCharacter) {
    const std::u16string typed = std::u16string(119, u'a') + u"\U0001F600b";
    Run([&](HWND dialog) {
        TestType(dialog, kTextStylesSampleId, typed);
        TestClick(dialog, kTextStylesUpdateId);
    });
    EXPECT_EQ(EngineSettings().textStyleSample, std::u16string(119, u'a'));
}

// A description cut at the record's limit keeps no half of a character above U+FFFF.
TEST_F(TextStylesManagerTest, ADescriptionCutAtItsLimitKeepsNoHalfCharacter) {
    const std::u16string typed = std::u16string(VzDbTableRecord::kMaxDescription - 1, u'd') + u"\U0001F600";
    Run([&](HWND) {
        static_cast<CTsRow*>(Grid().GetRow(Row(serif)))->PutCellText(&Grid(), kTsColDescription, typed.c_str());
    });
    EXPECT_EQ(serif->GetDescription(), std::u16string(VzDbTableRecord::kMaxDescription - 1, u'd'));
}

}  // namespace text_styles_manager_test
