// "TIN Point Types" driven as a user would: the rows with their use counts and status, New, renaming,
// draw text, colour, the visible and triangulation switches, marking for deletion and its refusals,
// making a type current, sorting by status, and Cancel keeping the edits.

#include <algorithm>
#include <string>
#include <vector>

#include "database/drawing.h"
#include "dialog_test_support.h"
#include "dialogs/tin_dialogs.h"
#include "dialogs/tin_ptypes_dialog.h"
#include "engine/view/windowless_view.h"
#include "service/engine_settings.h"
#include "tin/qy_tin.h"
#include "view/view_window.h"

namespace tin_ptypes_dialog_test {

// Runs the point types manager over a surface with three types and acts on its grid while the
// dialog is up. Run queues the handler and opens the dialog; the helpers turn a type into its row,
// cell text or a mouse click, so tests name types and not row numbers, which sorting changes.
// Edits go straight into the types, which is why tests can check them after Run and even after
// Cancel. Grid and settings are global and outlive the dialog, so both are reset around each test.
class TinPtypesDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        EngineSettings().Reset();
        // Set after the reset, to give the columns room: ClickCell needs a cell rectangle that is
        // not empty.
        EngineSettings().tinPointTypesDialog.width = 800;
        drawing_.ResetToDefaults();
        ASSERT_TRUE(ShowWindowless(view_, drawing_.ModelSpace(), 400));
        // "Default" (current, 2 points), "Wall" (1 point), "Ptype1" (no point).
        tin_.Reset();
        def_ = tin_.CurrentPtype();
        wall_ = tin_.AddPtype(u"Wall");
        empty_ = tin_.AddPtype(u"Ptype1");
        // Has to come before the points are added, since a new point takes the current type. Two
        // points stay with Default and the third is moved to Wall.
        tin_.ptypes.SetCursor(def_);
        tin_.AddPoint(0, 0, 0);
        tin_.AddPoint(1, 0, 0);
        tin_.AddPoint(0, 1, 0)->ptype = wall_;
        static constexpr VzWindow::TinDialogHooks kHooks{nullptr, nullptr, nullptr, &RunTinPointTypesDialog, nullptr};
        VzWindow::SetTinDialogHooks(&kHooks);
    }
    void TearDown() override {
        VzWindow::SetTinDialogHooks(nullptr);
        // The rows point at types in tin_, and the grid lives longer than tin_, so they are
        // cleared before the members are destroyed.
        TinPointTypesManagerState().grid.ClearRows();
        EngineSettings().Reset();
        DialogTest::TearDown();
    }
    // Registers act for template id 0 before opening the dialog, then returns the dialog's result.
    // The default end gives true, kManagerCancelId gives false.
    bool Run(std::function<void(HWND)> act, int end = 901) {
        ExpectDialogEnded(0, std::move(act), end);
        return view_.RunTinPointTypesDialog(tin_);
    }
    static CQyGridWnd& Grid() { return TinPointTypesManagerState().grid; }
    // The cast is unchecked: the manager fills its grid with CTptRow rows only, and i must be an
    // index in the list.
    static CTinPtype* TypeAt(int i) { return static_cast<CTptRow*>(Grid().GetRow(i))->Ptype(); }
    // Searches the displayed order, so the result holds only until the next sort or added row. A
    // type not in the list gives -1; RowOf and ClickCell pass the index on and expect a listed
    // type.
    static int IndexOf(const CTinPtype* t) {
        for (int i = 0; i < Grid().ListCount(); ++i)
            if (TypeAt(i) == t)
                return i;
        return -1;
    }
    static CTptRow* RowOf(const CTinPtype* t) { return static_cast<CTptRow*>(Grid().GetRow(IndexOf(t))); }
    static std::u16string Cell(const CTinPtype* t, int column) {
        char16_t buffer[64] = {};
        return RowOf(t)->GetCellText(&Grid(), column, buffer, 63) ? std::u16string(buffer) : u"<none>";
    }
    // Presses or double-clicks near the left edge of the cell at half its height, then releases.
    // It returns void because ASSERT_FALSE needs that; a failed assertion leaves only this helper
    // and not the test.
    static void ClickCell(const CTinPtype* t, int column, uint32_t message = WM_LBUTTONDOWN) {
        const VzRect cell = Grid().CellRect(IndexOf(t), column);
        ASSERT_FALSE(cell.IsEmpty());
        const int x = cell.left + 6, y = (cell.top + cell.bottom) / 2;
        TestMouse(Grid().ListWindow(), message, x, y);
        TestMouse(Grid().ListWindow(), WM_LBUTTONUP, x, y);
    }
    // Sets the mark on every row, on or off, so each call replaces the earlier selection.
    static void Mark(std::initializer_list<const CTinPtype*> types) {
        for (CQyTRow* row = Grid().GetFirstRow(); row; row = CQyGridWnd::NextRow(row))
            row->marked = std::find(types.begin(), types.end(), static_cast<CTptRow*>(row)->Ptype()) != types.end();
    }
    static std::vector<std::u16string> Shown() {
        std::vector<std::u16string> names;
        for (int i = 0; i < Grid().ListCount(); ++i)
            names.push_back(TypeAt(i)->name);
        return names;
    }

    VzDrawing drawing_;
    VzWindow view_;
    CQyTIN tin_;
    CTinPtype* def_ = nullptr;
    CTinPtype* wall_ = nullptr;
    CTinPtype* empty_ = nullptr;
};

TEST_F(TinPtypesDialogTest, ListsTheTypesByNameWithCountsCaptionAndLabel) {
    std::u16string caption, label;
    std::vector<std::u16string> shown;
    std::u16string refsDefault, refsWall, refsEmpty, descr;
    // Set before the dialog opens, because the label adds the description after the name; a type
    // without one is shown by its name alone.
    def_->description = std::make_unique<std::u16string>(u"Ground");
    EXPECT_TRUE(Run([&](HWND d) {
        caption = GetWindowText(d);
        label = GetDlgItemText(d, kTinPtypeLabelId);
        shown = Shown();
        refsDefault = Cell(def_, kTptColRefs);
        refsWall = Cell(wall_, kTptColRefs);
        refsEmpty = Cell(empty_, kTptColRefs);
        descr = Cell(def_, kTptColDescription);
        EXPECT_EQ(Grid().CurrentRow(), RowOf(def_));
        EXPECT_EQ(Cell(def_, kTptColColor), u"<none>");  // drawn
    }));
    EXPECT_EQ(caption, u"TIN Point Types");
    EXPECT_EQ(label, u"Current Point Type : Default : Ground");
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"Default", u"Ptype1", u"Wall"}));
    EXPECT_EQ(refsDefault, u"2");
    EXPECT_EQ(refsWall, u"1");
    EXPECT_EQ(refsEmpty, u"0");
    EXPECT_EQ(descr, u"Ground");
}

TEST_F(TinPtypesDialogTest, NewAddsTheFirstFreeNameWithoutChangingTheCurrentTypeOrTheCaption) {
    std::u16string caption;
    CTinPtype* added = nullptr;
    Run([&](HWND d) {
        TestClick(d, kTinPtypeNewId);
        // The new type's row has become the current row in the grid, though the surface's current
        // type has not changed.
        added = TypeAt(Grid().CurrentRowIndex());
        caption = GetWindowText(d);
    });
    ASSERT_TRUE(added);
    // Ptype1 is already taken by the fixture, so the first free number is 2.
    EXPECT_EQ(added->name, u"Ptype2");
    EXPECT_EQ(tin_.CurrentPtype(), def_);
    EXPECT_EQ(caption, u"TIN Point Types");
    EXPECT_EQ(tin_.ptypes.Count(), 4u);
}

TEST_F(TinPtypesDialogTest, EditsActOnTheClickedTypeOnlyAndStayAfterCancel) {
    EXPECT_FALSE(Run([&](HWND) {
        // Two rows are selected on purpose: each edit below must reach its own type and leave the
        // other selected one as it was.
        Mark({wall_, empty_});
        // Twenty letters, of which the type keeps the first fifteen, A to O.
        RowOf(wall_)->PutCellText(&Grid(), kTptColDrawText, u"ABCDEFGHIJKLMNOPQRST");
        RowOf(wall_)->PutCellText(&Grid(), kTptColName, u"Default");  // taken: refused
        RowOf(empty_)->PutCellText(&Grid(), kTptColName, u"");        // empty: refused
        RowOf(empty_)->PutCellText(&Grid(), kTptColDescription, u"Trees");
        VzTestResponder::Expect(VzModalKind::ColorChooser, [](VzModal& m) -> intptr_t {
            *m.color = RGB(1, 2, 3);
            return 1;
        });
        ClickCell(wall_, kTptColColor);
        ClickCell(wall_, kTptColVisible);
        ClickCell(empty_, kTptColTriangulation);
    }, kManagerCancelId));
    EXPECT_EQ(wall_->drawText, u"ABCDEFGHIJKLMNO");
    EXPECT_EQ(wall_->name, u"Wall");
    EXPECT_EQ(empty_->name, u"Ptype1");
    ASSERT_TRUE(empty_->description);
    EXPECT_EQ(*empty_->description, u"Trees");
    EXPECT_EQ(wall_->colour, RGB(1, 2, 3));
    // The default colour, red, as the low byte of a COLORREF is red: the colour chosen for Wall
    // did not spread to the other selected type.
    EXPECT_EQ(empty_->colour, 0x0000FFu);
    EXPECT_FALSE(wall_->visible);
    EXPECT_TRUE(empty_->visible);
    EXPECT_FALSE(empty_->triangulation);
    EXPECT_TRUE(wall_->triangulation);
}

TEST_F(TinPtypesDialogTest, ANameClickedTwiceOpensItsEditorAndEnterRenames) {
    bool editing = false, editingAfterFirst = true;
    Run([&](HWND) {
        // The first click only makes the row current; the second one on the same name opens the
        // editor.
        ClickCell(empty_, kTptColName);
        editingAfterFirst = Grid().IsEditing();
        ClickCell(empty_, kTptColName);
        editing = Grid().IsEditing();
        // Without an editor there is nothing to type into; the check after Run then reports the
        // failure.
        if (!editing)
            return;
        TestType(Grid().ListWindow(), kGridEditId, u"Arbres");
        TestKey(Grid().EditWindow(), VK_RETURN);
    });
    EXPECT_FALSE(editingAfterFirst);
    EXPECT_TRUE(editing);
    EXPECT_EQ(empty_->name, u"Arbres");
}

TEST_F(TinPtypesDialogTest, DeleteRefusesTheCurrentTypeAndTypesWithPointsAndTogglesTheMark) {
    VzModal one, counted;
    Run([&](HWND d) {
        // Default is the current type and also has two points. As the only one selected it gets
        // the message without a count.
        Mark({def_});
        ExpectMessageBox(IDOK, &one);
        TestClick(d, kTinPtypeDeleteId);
        // A mixed selection is handled type by type: Ptype1 is marked, Default is refused, and the
        // message counts 1 of 2.
        Mark({def_, empty_});
        ExpectMessageBox(IDOK, &counted);
        TestClick(d, kTinPtypeDeleteId);
        EXPECT_TRUE(empty_->deleteMark);
        EXPECT_FALSE(def_->deleteMark);
        Mark({empty_});
        TestClick(d, kTinPtypeDeleteId);  // marked again: unmarked, no message
        EXPECT_FALSE(empty_->deleteMark);
        Mark({empty_});
        TestClick(d, kTinPtypeDeleteId);
    });
    EXPECT_EQ(one.text, u"The selected point styles was not deleted.");
    // The first 50 characters are the counting line with its line break; whatever text follows is
    // left out of the comparison.
    EXPECT_EQ(counted.text.substr(0, 50), u"1 of the 2 selected point styles was not deleted.\n");
    // OK keeps the marked type in the list: the surface leaves it out when it is written.
    EXPECT_TRUE(empty_->deleteMark);
    EXPECT_TRUE(tin_.OwnsPtype(empty_));
    EXPECT_FALSE(wall_->deleteMark);
}

TEST_F(TinPtypesDialogTest, CurrentTypeByButtonAndDoubleClickAndRefusedWhenMarked) {
    VzModal refused;
    std::u16string label;
    Run([&](HWND d) {
        Grid().SelectRow(RowOf(wall_));
        TestClick(d, kTinPtypeCurrentId);
        EXPECT_EQ(tin_.CurrentPtype(), wall_);
        label = GetDlgItemText(d, kTinPtypeLabelId);
        // The column decides what a double-click does: on the count it changes nothing, on the
        // status it makes the type current.
        ClickCell(empty_, kTptColRefs, WM_LBUTTONDBLCLK);
        EXPECT_EQ(tin_.CurrentPtype(), wall_);  // Refs: no double-click action
        ClickCell(empty_, kTptColStatus, WM_LBUTTONDBLCLK);
        EXPECT_EQ(tin_.CurrentPtype(), empty_);
        // Marked directly on the type. Default is no longer current by now, so the refusal comes
        // from the mark alone.
        def_->deleteMark = true;
        Grid().SelectRow(RowOf(def_));
        ExpectMessageBox(IDOK, &refused);
        TestClick(d, kTinPtypeCurrentId);
    });
    EXPECT_EQ(label, u"Current Point Type : Wall");
    EXPECT_EQ(refused.text, u"A deleted point styles cannot be made current.");
    EXPECT_EQ(tin_.CurrentPtype(), empty_);
}

TEST_F(TinPtypesDialogTest, SortingByStatusPutsTypesWithoutPointsFirstAndTheCurrentLast) {
    std::vector<std::u16string> ascending, descending;
    Run([&](HWND) {
        // The first click sorts upwards, from unused through used to current, and the second turns
        // the order round.
        Grid().ClickHeader(kTptColStatus);
        ascending = Shown();
        Grid().ClickHeader(kTptColStatus);
        descending = Shown();
    });
    EXPECT_EQ(ascending, (std::vector<std::u16string>{u"Ptype1", u"Wall", u"Default"}));
    EXPECT_EQ(descending, (std::vector<std::u16string>{u"Default", u"Wall", u"Ptype1"}));
}

TEST_F(TinPtypesDialogTest, KeepsItsSizeAndColumnWidthsInTheSettings) {
    Run([&](HWND) { Grid().SetColumnWidth(kTptColName, 140); });
    // Read after the dialog has closed. The changed name column was saved as 140, while the
    // untouched description column still has 150.
    EXPECT_EQ(EngineSettings().tinPointTypesDialog.columnWidths[kTptColName], 140);
    EXPECT_EQ(EngineSettings().tinPointTypesDialog.columnWidths[kTptColDescription], 150);
    EXPECT_GE(EngineSettings().tinPointTypesDialog.width, 400);
}

}  // namespace tin_ptypes_dialog_test
