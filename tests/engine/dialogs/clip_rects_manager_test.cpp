// The "Clipping Rectangles" manager scripted by control id: the rows in block order with their texts, cell
// edits (sizes above 0 only, 15-character names, angles in degrees-minutes-seconds) written back by OK as
// one undo step, Cancel dropping them while Add and Delete stay, "Edit rectangle data", "Divide work field"
// with its bounds, the two check boxes, and the angle texts' carries; French pictures of the three dialogs.

#include <cmath>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/units_record.h"
#include "dialog_test_support.h"
#include "dialogs/clip_rects_manager.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_view.h"
#include "dialogs/grid_window.h"
#include "entities/block_ops/clip_rect_list.h"
#include "entities/linear/clip_rect.h"
#include "test_paths.h"

namespace clip_rects_manager_test {

using namespace clip_rects_ids;

// Runs the clipping rectangle manager with queued scripts and compares what its grid shows with
// what the block holds. Two sets of values are kept apart: RowTexts and TypeInCell work on the
// rows of the open grid, while Shapes reads the rectangles of the model space. Leaving by OK or by
// "add on screen" carries the rows' values to the rectangles, whereas Add and Delete change the
// block at once. Scripts are queued in the order their windows open and run inside Run, since the
// grid can be reached only while the manager is open. The angle format is also tested directly,
// without a dialog.
constexpr double kPi = 3.14159265358979323846;

// A copy of one rectangle's values, so the state before a dialog can still be compared after
// edits, undo and redo. The angle is in radians.
struct Shape {
    int32_t number;
    std::u16string name;
    double cx, cy, w, h, angle;
};

class ClipRectsManagerTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ClipRectsManagerState().Reset();
        drawing_.ResetToDefaults();
        // Set after the reset so that it is the value in force; the length texts compared below,
        // such as "-2.25", depend on it.
        drawing_.units.linearPrecision = 2;
        ms_ = drawing_.ModelSpace();
        view_.drawing = &drawing_;
        view_.displayedBlock = ms_;
    }
    void TearDown() override {
        // This state keeps the column and row counts of the last division, which would otherwise
        // become the starting counts of the next test.
        ClipRectsManagerState().Reset();
        SetDefaultTexts();
        DialogTest::TearDown();
    }

    VzDbClipRect* Add(double cx, double cy, double w, double h, double angle = 0.0) {
        VzDbClipRect* r = ms_->AddClipRect(CGePoint{cx, cy}, w, h, angle);
        // A function that returns a value cannot use the fatal ASSERT form, so a null result is
        // reported here and still handed to the caller.
        EXPECT_NE(r, nullptr);
        return r;
    }
    std::vector<Shape> Shapes() const {
        std::vector<Shape> out;
        // Walks the block's own chain of rectangles. Deleted ones do not appear, so the positions
        // in the result match the rows of the grid.
        for (VzDbClipRect* r = ms_->FirstClipRect(); r; r = NextClipRect(r))
            out.push_back({r->GetNumber(), r->GetName(), r->GetCenter().x, r->GetCenter().y, r->GetWidth(),
                           r->GetHeight(), r->GetAngle()});
        return out;
    }
    // The cell texts of a row, in column order.
    static std::vector<std::u16string> RowTexts(int index) {
        CQyGridWnd* grid = RunningClipRectsGrid();
        std::vector<std::u16string> out;
        // With no running grid or no such row the loop below does not start and the result is
        // empty, which fails the comparison with the expected texts.
        CQyTRow* row = grid ? grid->GetRow(index) : nullptr;
        for (int c = 0; row && c < kColumnCount; ++c) {
            // Zeroed and one unit longer than the capacity passed on, so a text that fills the
            // capacity still has its ending zero.
            char16_t buffer[kGridCellTextCapacity + 1] = {};
            row->GetCellText(grid, c, buffer, kGridCellTextCapacity);
            out.emplace_back(buffer);
        }
        return out;
    }
    // Types into a cell's editor as a user would and confirms with Enter.
    static void TypeInCell(int rowIndex, int column, std::u16string_view text) {
        CQyGridWnd* grid = RunningClipRectsGrid();
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(grid->BeginEdit(rowIndex, column));
        TestType(grid->ListWindow(), kGridEditId, text);
        // Enter goes to the edit window itself, while the text above is typed by control id
        // through the list, its parent.
        TestKey(grid->EditWindow(), VK_RETURN);
        // The editor must close whether the value was taken or refused; the tests type both kinds
        // through this helper.
        EXPECT_FALSE(grid->IsEditing());
    }
    // The two flags go both ways: they set the check boxes at the start and receive their state at
    // the end, even after Cancel.
    int Run(bool& editMode, bool& visible) { return RunClipRectsDialog(&view_, editMode, visible); }

    VzDrawing drawing_;
    VzDbBlock* ms_ = nullptr;
    VzDialogView view_;
};

TEST_F(ClipRectsManagerTest, RowsShowTheRectanglesInBlockOrderWithTheActiveOneSelected) {
    Add(10, 20, 30, 40);
    VzDbClipRect* second = Add(1.5, -2.25, 8, 4, kPi / 2);
    second->SetName(u"Façade nord");
    // The second rectangle is made current so that the row selected at the start, 1, differs from
    // the first row.
    drawing_.SetCurrentClipRect(second);
    std::u16string caption;
    std::vector<std::u16string> first, other;
    int selected = -1;
    // The two flags differ, so check boxes filled the wrong way round would be noticed.
    bool editMode = true, visible = false;
    ExpectDialogEnded(kClipRectsDialogId, [&](HWND d) {
        caption = GetWindowText(d);
        first = RowTexts(0);
        other = RowTexts(1);
        selected = RunningClipRectsGrid()->CurrentRowIndex();
        EXPECT_TRUE(DialogItemChecked(d, kEditMode));
        EXPECT_FALSE(DialogItemChecked(d, kAlwaysVisible));
        RunningClipRectsGrid()->ClickHeader(1);  // all rows compare equal: the order stays
        EXPECT_EQ(RowTexts(0), first);
    }, IDCANCEL);
    EXPECT_EQ(Run(editMode, visible), IDCANCEL);
    EXPECT_EQ(caption, u"Clipping Rectangles  (2)");
    // Lengths drop their trailing zeros, but an angle keeps one decimal: "10" beside "0.0".
    EXPECT_EQ(first, (std::vector<std::u16string>{u"1", u"", u"10", u"20", u"30", u"40", u"0.0"}));
    EXPECT_EQ(other, (std::vector<std::u16string>{u"2", u"Façade nord", u"1.5", u"-2.25", u"8", u"4", u"90.0"}));
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(editMode);
    EXPECT_FALSE(visible);
}

// Cell edits change the rows only; OK writes them back as one undo step that undo and redo replay exactly.
TEST_F(ClipRectsManagerTest, CellEditsAreWrittenBackByOkAsOneUndoStep) {
    drawing_.units.angularUnits = 1;  // degrees, minutes and seconds
    drawing_.units.angularPrecision = 4;
    Add(10, 20, 30, 40);
    Add(50, 50, 10, 10);
    const std::vector<Shape> before = Shapes();
    const size_t undoBefore = drawing_.undo.Records().Count();
    bool editMode = false, visible = true;
    ExpectDialogEnded(kClipRectsDialogId, [&](HWND) {
        TypeInCell(0, kColumnIndex, u"77");             // not editable
        // Cut after 15 characters, spaces included, which leaves "Un nom bien tro".
        TypeInCell(0, kColumnName, u"Un nom bien trop long pour le champ");
        // A comma is taken as the decimal sign, giving -12.5.
        TypeInCell(0, kColumnCentreX, u"-12,5");
        TypeInCell(0, kColumnCentreY, u"abc");           // no number: refused
        TypeInCell(0, kColumnWidth, u"0");               // refused
        TypeInCell(0, kColumnHeight, u"-3");             // refused
        TypeInCell(1, kColumnWidth, u"2.75");
        // Underscores separate degrees, minutes and seconds: 12 + 30/60 + 15/3600 is about 12.504
        // degrees, stored in radians.
        TypeInCell(1, kColumnAngle, u"12_30_15");
        EXPECT_EQ(Shapes()[0].cx, 10.0);                 // nothing applied yet
    }, kOk);
    // The dialog answers with a result code of its own, not with the id of the button pressed.
    EXPECT_EQ(Run(editMode, visible), kClipRectsResultOk);
    const std::vector<Shape> after = Shapes();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].number, 1);
    EXPECT_EQ(after[0].name, u"Un nom bien tro");
    EXPECT_EQ(after[0].cx, -12.5);
    EXPECT_EQ(after[0].cy, 20.0);
    EXPECT_EQ(after[0].w, 30.0);
    EXPECT_EQ(after[0].h, 40.0);
    EXPECT_EQ(after[1].w, 2.75);
    EXPECT_NEAR(after[1].angle, (12.0 + 30.0 / 60.0 + 15.0 / 3600.0) * kPi / 180.0, 1e-12);
    // The exact number of records is left open, as one step may hold several. That it is a single
    // step is shown by the two Undo calls below.
    EXPECT_GT(drawing_.undo.Records().Count(), undoBefore);

    ASSERT_TRUE(drawing_.undo.Undo(ms_));
    const std::vector<Shape> undone = Shapes();
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(undone[i].name, before[i].name);
        EXPECT_EQ(undone[i].cx, before[i].cx);
        EXPECT_EQ(undone[i].w, before[i].w);
        EXPECT_EQ(undone[i].angle, before[i].angle);
    }
    // Also shows that the rectangles added at the start left no step of their own. The failed call
    // does not spoil the redo that follows.
    EXPECT_FALSE(drawing_.undo.Undo(ms_));  // one step only
    ASSERT_TRUE(drawing_.undo.Redo(ms_));
    EXPECT_EQ(Shapes()[0].cx, -12.5);
    EXPECT_EQ(Shapes()[0].name, u"Un nom bien tro");
    EXPECT_EQ(Shapes()[1].w, 2.75);
}

// Cancel drops the rows' edits but keeps what Add and Delete did at once; the check boxes count anyway.
TEST_F(ClipRectsManagerTest, CancelKeepsAddAndDeleteAndTheCheckBoxes) {
    Add(10, 20, 30, 40);
    Add(50, 50, 10, 10);
    VzModal question;
    bool editMode = false, visible = true;
    std::u16string caption;
    ExpectDialogEnded(kClipRectsDialogId, [&](HWND d) {
        TypeInCell(0, kColumnCentreX, u"99");
        TestClick(d, kAdd);                                         // number 3, at once
        // Row 1 holds rectangle number 2, the one the question checked below names.
        ASSERT_TRUE(RunningClipRectsGrid()->SelectRow(RunningClipRectsGrid()->GetRow(1)));
        TestClick(d, kDelete);                                      // asked: Yes
        ASSERT_TRUE(RunningClipRectsGrid()->SelectRow(RunningClipRectsGrid()->GetRow(0)));
        TestClick(d, kDelete);                                      // asked: No
        TestClick(d, kEditMode);
        TestClick(d, kAlwaysVisible);
        caption = GetWindowText(d);
    }, IDCANCEL);
    // The answers are used in the order of the Delete clicks: Yes for rectangle 2, No for
    // rectangle 1.
    ExpectMessageBox(IDYES, &question);
    ExpectMessageBox(IDNO);
    EXPECT_EQ(Run(editMode, visible), IDCANCEL);
    EXPECT_EQ(question.text, u"Are you sure to delete the rectangle (ID=2)");
    const std::vector<Shape> after = Shapes();
    // Two at the start, one added and one deleted.
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].number, 1);
    EXPECT_EQ(after[0].cx, 10.0);  // the cell edit was dropped
    // The new rectangle keeps number 3; the gap left by number 2 is not closed.
    EXPECT_EQ(after[1].number, 3);
    EXPECT_EQ(caption, u"Clipping Rectangles  (2)");
    EXPECT_TRUE(editMode);
    EXPECT_FALSE(visible);
}

TEST_F(ClipRectsManagerTest, EditRectangleDataChangesTheRowAndOkAppliesIt) {
    Add(10, 20, 30, 40);
    std::vector<std::u16string> shown, row;
    bool editMode = false, visible = true;
    ExpectDialogEnded(kClipRectsDialogId, [&](HWND d) {
        TestClick(d, kEdit);
        // Read once the edit dialog has closed, so the row already holds the texts entered there.
        row = RowTexts(0);
    }, kAddOnScreen);
    ExpectDialogEnded(kEditClipRectDialogId, [&](HWND e) {
        // The loop relies on the six field ids being consecutive, from the name to the angle, in
        // the order of the columns.
        for (int id = edit_clip_rect_ids::kName; id <= edit_clip_rect_ids::kAngle; ++id)
            shown.push_back(GetDlgItemText(e, id));
        TestType(e, edit_clip_rect_ids::kName, u"Travée 1");
        TestType(e, edit_clip_rect_ids::kCentreX, u"5");
        TestType(e, edit_clip_rect_ids::kCentreY, u"pas un nombre");
        TestType(e, edit_clip_rect_ids::kWidth, u"0");  // kept in the row, not applied
        TestType(e, edit_clip_rect_ids::kHeight, u"12.5");
        TestType(e, edit_clip_rect_ids::kAngle, u"45");
        TestClick(e, IDOK);
    }, 0);
    // This exit, which leaves the drawing of a rectangle to the caller, applies the rows just as
    // OK does.
    EXPECT_EQ(Run(editMode, visible), kClipRectsResultAddOnScreen);
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"", u"10", u"20", u"30", u"40", u"0.0"}));
    // Text that is no number becomes 0 in the row here, unlike a cell edit, which refuses it and
    // keeps the old value.
    EXPECT_EQ(row, (std::vector<std::u16string>{u"1", u"Travée 1", u"5", u"0", u"0", u"12.5", u"45.0"}));
    const std::vector<Shape> after = Shapes();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].name, u"Travée 1");
    EXPECT_EQ(after[0].cx, 5.0);
    // The two zeros part ways when applied: 0 is a valid centre and replaces 20, while a width
    // must be above 0, so the rectangle keeps 30.
    EXPECT_EQ(after[0].cy, 0.0);
    EXPECT_EQ(after[0].w, 30.0);
    EXPECT_EQ(after[0].h, 12.5);
    EXPECT_NEAR(after[0].angle, kPi / 4, 1e-12);
}

// Divide: the cell size follows the counts typed; counts out of 1..100 keep the previous value; the grid of
// rectangles replaces the old ones, row by row from the bottom, and the counts are kept for next time.
TEST_F(ClipRectsManagerTest, DivideLaysARegularGridOverTheExtents) {
    ms_->AddLine(CGePoint{0, 0}, CGePoint{200, 100});
    ms_->Update();
    // This rectangle reaches from x = -5 to x = 25, past the line's left end. The cells expected
    // below still start at 0, so the line alone sets the extents.
    Add(10, 20, 30, 40);
    std::u16string widthAtStart, widthAfter, heightAfter, caption;
    bool editMode = false, visible = true;
    ExpectDialogEnded(kClipRectsDialogId, [&](HWND d) {
        TestClick(d, kDivide);
        caption = GetWindowText(d);
    }, kOk);
    ExpectDialogEnded(kDivideClipRectsDialogId, [&](HWND v) {
        // The starting count is 2 columns, so the extents of 200 give 200 / 2 = 100.
        widthAtStart = GetDlgItemText(v, divide_clip_rects_ids::kCellWidth);
        TestType(v, divide_clip_rects_ids::kColumns, u"4");
        TestType(v, divide_clip_rects_ids::kRows, u"0");  // refused: 2 stays
        TestType(v, divide_clip_rects_ids::kRows, u"101");  // refused
        // Read after both refused row counts: the width is 200 / 4 = 50, and the height still uses
        // 2 rows, 100 / 2 = 50.
        widthAfter = GetDlgItemText(v, divide_clip_rects_ids::kCellWidth);
        heightAfter = GetDlgItemText(v, divide_clip_rects_ids::kCellHeight);
        TestClick(v, IDOK);
    }, 0);
    EXPECT_EQ(Run(editMode, visible), kClipRectsResultOk);
    EXPECT_EQ(widthAtStart, u"Width  = 100");
    EXPECT_EQ(widthAfter, u"Width  = 50");
    EXPECT_EQ(heightAfter, u"Height = 50");
    EXPECT_EQ(caption, u"Clipping Rectangles  (8)");
    const std::vector<Shape> after = Shapes();
    // 4 columns by 2 rows make 8; the rectangle added at the start is gone.
    ASSERT_EQ(after.size(), 8u);
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        // The remainder is the column and the quotient the row, counted from the bottom. For i = 5
        // they are 1 and 1, so the centre is (75, 75).
        EXPECT_NEAR(after[i].cx, 25.0 + 50.0 * static_cast<double>(i % 4), 1e-9);
        EXPECT_NEAR(after[i].cy, 25.0 + 50.0 * static_cast<double>(i / 4), 1e-9);
        EXPECT_NEAR(after[i].w, 50.0, 1e-9);
        EXPECT_NEAR(after[i].h, 50.0, 1e-9);
    }
    EXPECT_EQ(ClipRectsManagerState().divideColumns, 4);
    EXPECT_EQ(ClipRectsManagerState().divideRows, 2);
}

TEST_F(ClipRectsManagerTest, AnEmptyBlockOpensEmptyAndDeleteAndEditDoNothing) {
    std::u16string caption;
    bool editMode = false, visible = true;
    ExpectDialogEnded(kClipRectsDialogId, [&](HWND d) {
        // No question and no edit dialog are queued, since neither click may open one without a
        // row.
        TestClick(d, kDelete);
        TestClick(d, kEdit);
        caption = GetWindowText(d);
    }, kOk);
    EXPECT_EQ(Run(editMode, visible), kClipRectsResultOk);
    EXPECT_EQ(caption, u"Clipping Rectangles  (0)");
    EXPECT_TRUE(Shapes().empty());
    VzDialogView none;
    // The answer 0 differs from both OK and Cancel, so a caller can tell that no dialog was shown.
    EXPECT_EQ(RunClipRectsDialog(&none, editMode, visible), 0);  // no block shown: nothing opens
}

// The angle texts (the drawing's own angle format, which keeps one decimal of whole degrees) and their
// carries at the edges of the seconds and the minutes.
TEST_F(ClipRectsManagerTest, AngleTextsCarryIntoTheNextMinuteAndDegree) {
    drawing_.units.angularUnits = 1;
    // Plain characters stand for the degree, minute and second signs in the expected texts.
    drawing_.units.marks = {u'd', u'\'', u'"'};
    struct Case {
        int precision;
        double degrees;
        const char16_t* text;
    };
    // In the first row 59.7 seconds round to 60, which makes 60 minutes and so 30 degrees. In the
    // second 59.7 minutes round up in the same way, and 360 is kept rather than turned into 0. In
    // the third 12.4 degrees simply round down to 12.
    const Case cases[] = {
        {4, 29.0 + 59.0 / 60.0 + 59.7 / 3600.0, u"30d00'00\""},
        {2, 359.0 + 59.7 / 60.0, u"360d00'"},
        {0, 12.4, u"12d"},
        {6, 10.0 + 20.0 / 60.0 + 30.25 / 3600.0, u"10d20'30.25\""},
    };
    for (const Case& c : cases) {
        drawing_.units.angularPrecision = c.precision;
        // The function takes radians, so the degrees of the table are converted first.
        EXPECT_EQ(ClipRectAngleText(&drawing_, c.degrees * kPi / 180.0), c.text) << c.precision;
    }
}

TEST_F(ClipRectsManagerTest, TheManagerSpeaksFrench) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    ms_->AddLine(CGePoint{0, 0}, CGePoint{200, 100});
    ms_->Update();
    Add(50, 50, 100, 100)->SetName(u"Façade");
    // The angle is 30 degrees, so the picture also shows a row whose angle is not zero.
    Add(150, 50, 100, 100, kPi / 6);
    std::u16string caption, editCaption, divideCaption;
    bool editMode = true, visible = true;
    ExpectDialogEnded(kClipRectsDialogId, [&](HWND d) {
        caption = GetWindowText(d);
        SaveDialogPicture(d, "french_clip_rects_manager");
        // The edit dialog is cancelled before Divide is clicked, so the second dialog opens over
        // unchanged rows.
        TestClick(d, kEdit);
        TestClick(d, kDivide);
    }, IDCANCEL);
    ExpectDialogEnded(kEditClipRectDialogId, [&](HWND e) {
        editCaption = GetWindowText(e);
        SaveDialogPicture(e, "french_edit_clip_rect");
    }, IDCANCEL);
    ExpectDialogEnded(kDivideClipRectsDialogId, [&](HWND v) {
        divideCaption = GetWindowText(v);
        SaveDialogPicture(v, "french_divide_clip_rects");
    }, IDCANCEL);
    // The result is not looked at; the captions and the pictures are what this test is for.
    Run(editMode, visible);
    EXPECT_EQ(caption, u"Rectangles de découpe  (2)");
    EXPECT_EQ(editCaption, u"Modifier les données du rectangle");
    EXPECT_EQ(divideCaption, u"Diviser la zone de travail");
}

}  // namespace clip_rects_manager_test
