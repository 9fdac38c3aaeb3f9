// The table-manager frame over a small table of its own: the caption count, the label, the buttons, the
// deletion marks with OK and Cancel, the layout without a host Help procedure, and a picture.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "database/drawing.h"
#include "database/layer.h"
#include "dialog_test_support.h"
#include "dialogs/dialog_text.h"
#include "dialogs/table_manager.h"
#include "platform/tooltip.h"

namespace table_manager_test {

// The record behind the frame tests. FakeTable owns these and hands them out as void pointers,
// FakeRow shows one as a grid row, and the tests read the fields directly to see what the dialog
// did. The order starts at 7, a value other than the 0 that SetDeleted writes, so a test can tell
// that the deletion really went through the table.
struct Fake {
    std::u16string name;
    std::u16string description;
    bool deleted = false;
    bool protectedRecord = false;
    int order = 7;
};

// Grid row over one Fake. The row copies nothing: it reads and writes the record itself, so a
// record has to outlive the rows made for it.
class FakeRow : public VzManagerRow {
public:
    using VzManagerRow::VzManagerRow;
    // The cast holds because FakeTable::MakeRow passes nothing but the records of its own list.
    Fake* F() const { return static_cast<Fake*>(Record()); }
    // Column 0 shows an "x" for a record marked as deleted, column 1 the name, and any other
    // column the description. At most capacity characters are copied and no terminator is written,
    // so the buffer must come zero-filled with one more place than the capacity, as GridCellText
    // prepares it.
    bool GetCellText(CQyGridWnd*, int column, char16_t* buffer, int capacity) override {
        std::u16string text = column == 0 ? (F()->deleted ? u"x" : u"") : column == 1 ? F()->name : F()->description;
        std::copy_n(text.begin(), std::min<size_t>(text.size(), static_cast<size_t>(capacity)), buffer);
        return true;
    }
    // An empty name is ignored and the old one stays, while an empty description is stored. Column
    // 0 takes no text, since its mark changes only through SetDeleted.
    void PutCellText(CQyGridWnd*, int column, const char16_t* text) override {
        if (column == 1 && *text)
            F()->name = text;
        else if (column == 2)
            F()->description = text;
    }
    // The column is not looked at: names decide whichever header was clicked. They compare by
    // character code, which puts "0" before "Doors". Descending order is the same result with its
    // sign turned.
    int Compare(const CQyTRow* other, int, bool ascending) override {
        const int order = F()->name.compare(static_cast<const FakeRow*>(other)->F()->name);
        return ascending ? order : -order;
    }
};

// The table the manager works on, kept in memory. The frame reaches it through the VzManagerTable
// overrides with void pointers, each of which must be one of this table's records, because the
// overrides cast them without a check.
class FakeTable : public VzManagerTable {
public:
    // Held by unique_ptr so that a record keeps its address while the vector grows. Rows, current
    // and the pointers returned by Add all rely on that.
    std::vector<std::unique_ptr<Fake>> records;
    // Points into records without owning; Remove clears it when its record goes.
    Fake* current = nullptr;
    int created = 0;

    // The order is left out of the braces and so keeps its default of 7. The returned pointer
    // stays good until Remove erases the record.
    Fake* Add(std::u16string name, std::u16string description = u"", bool isProtected = false) {
        records.push_back(std::make_unique<Fake>(Fake{std::move(name), std::move(description), false, isProtected}));
        return records.back().get();
    }
    Fake* Find(std::u16string_view name) const {
        for (const auto& r : records)
            if (r->name == name)
                return r.get();
        return nullptr;
    }
    void* FirstRecord() const override { return records.empty() ? nullptr : records.front().get(); }
    // Looks the record up from the front and returns its successor. The loop stops one short of
    // the end, so the last record gives null, as do an unknown record and an empty table.
    void* NextRecord(void* record) const override {
        for (size_t i = 0; i + 1 < records.size(); ++i)
            if (records[i].get() == record)
                return records[i + 1].get();
        return nullptr;
    }
    // Each call makes a new row that this table does not keep or delete. The first test checks
    // that the grid holds no rows once the run is over.
    VzManagerRow* MakeRow(void* record) override { return new FakeRow(record); }
    void* Current() const override { return current; }
    void SetCurrent(void* record) override { current = static_cast<Fake*>(record); }
    bool IsDeleted(void* record) const override { return static_cast<Fake*>(record)->deleted; }
    // Used for marking and for unmarking alike; both set the order to 0, which
    // DeleteMarksWarnsOfRefusals checks after the first press.
    void SetDeleted(void* record, bool deleted) override {
        static_cast<Fake*>(record)->deleted = deleted;
        static_cast<Fake*>(record)->order = 0;
    }
    bool MayDelete(void* record) const override { return !static_cast<Fake*>(record)->protectedRecord; }
    // Erasing frees the record, so current is cleared first if it points there. A record that is
    // not in the list changes nothing and gives false.
    bool Remove(void* record) override {
        auto it = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.get() == record; });
        if (it == records.end())
            return false;
        if (current == record)
            current = nullptr;
        records.erase(it);
        return true;
    }
    std::u16string DisplayName(void* record) const override { return static_cast<Fake*>(record)->name; }
    std::u16string Description(void* record) const override { return static_cast<Fake*>(record)->description; }
    // Names the records "New 1", "New 2" and so on from a counter that does not go down when
    // records are removed. One digit is added to the character '0', which gives digits up to the
    // ninth record.
    void* NewRecord() override {
        ++created;
        return Add(u"New " + std::u16string(1, static_cast<char16_t>(u'0' + created)));
    }
};

// The description of the manager the tests run. The captions double as the keys, so the expected
// messages can be compared with these very words. The control ids and the minimum size keep their
// defaults, and tests read them from the kind rather than repeat numbers.
VzTableManagerKind MakeKind() {
    VzTableManagerKind kind;
    kind.titleKey = u"Fakes";
    kind.currentKey = u"Current";
    kind.noDeleteKey = u"This record cannot be deleted.";
    kind.noDeleteCountKey = u"%d of %d records cannot be deleted.";
    kind.noDeleteListKey = u"Protected records stay.";
    kind.noCurrentKey = u"A deleted record cannot be current.";
    kind.toolKeys[0] = u"New record";
    kind.toolKeys[1] = u"Delete";
    kind.toolKeys[2] = u"Make current";
    kind.confirmResult = 971;
    // The first number is the column index that FakeRow receives, the third the width in pixels.
    // The layout test expects these widths back as 40, 160, 220.
    kind.columns = {{0, u"Del", 40, kGridTextLeft}, {1, u"Name", 160, kGridTextLeft},
                    {2, u"Description", 220, kGridTextLeft}};
    return kind;
}

// Runs the real dialog over FakeTable. A test hands Run a script that acts while the dialog is
// open, and checks the table and the state after it has closed. Table, kind and state are members,
// so several runs within one test share the deletion marks and the remembered size.
class TableManagerTest : public DialogTest {
protected:
    // The records go in unsorted, so that a sorted list can only come from the grid. "0" is both
    // the current record and the one that may not be deleted.
    void SetUp() override {
        DialogTest::SetUp();
        table.Add(u"Walls", u"Outer walls");
        table.current = table.Add(u"0", u"", true);
        table.Add(u"Doors");
        table.Add(u"Windows", u"Glass");
    }
    // The script and the closing button are announced before the dialog opens, because
    // RunTableManager returns only once the dialog has ended. An end of 0 is the close box. The
    // result tells whether the user confirmed.
    bool Run(std::function<void(HWND)> act, int end) {
        ExpectDialogEnded(0, std::move(act), end);
        return RunTableManager(kind, state, table, nullptr);
    }
    // Marks the rows of the named records (and only those).
    void MarkRows(std::initializer_list<std::u16string_view> names) {
        // Each row is assigned, so marks from an earlier call are cleared as well. The flag is set
        // on the row directly, without clicks.
        for (CQyTRow* row = state.grid.GetFirstRow(); row; row = CQyGridWnd::NextRow(row)) {
            const Fake* f = static_cast<Fake*>(ManagerRecord(row));
            row->marked = std::find(names.begin(), names.end(), f->name) != names.end();
        }
    }
    // Reads the rows by their place in the list, so the result is the order shown and not the
    // order of the records in the table.
    std::vector<std::u16string> Shown() {
        std::vector<std::u16string> names;
        for (int i = 0; i < state.grid.ListCount(); ++i)
            names.push_back(static_cast<Fake*>(ManagerRecord(state.grid.GetRow(i)))->name);
        return names;
    }

    FakeTable table;
    VzTableManagerKind kind = MakeKind();
    VzTableManagerState state;
};

// Follows one session: the first fill, New after a change of sorting, then Make current twice. The
// label has the form "Current : name" for a record without a description and adds " : description"
// for one that has it.
TEST_F(TableManagerTest, CaptionLabelAndSortedListAtEveryFill) {
    std::u16string caption, label;
    std::vector<std::u16string> shown, refilled;
    const bool confirmed = Run([&](HWND dialog) {
        caption = GetWindowText(dialog);
        label = GetDlgItemText(dialog, kind.labelId);
        shown = Shown();
        EXPECT_EQ(state.grid.CurrentRow(), state.grid.GetRow(0));  // "0", the current record, first by name
        // Sorted by description by the user, then New: the refill sorts by name again and counts five.
        state.grid.ClickHeader(2);
        TestClick(dialog, kind.toolIds[0]);
        refilled = Shown();
        EXPECT_EQ(GetWindowText(dialog), u"Fakes  (5)");
        // The new record is left as the grid's current row, so the next press of Make current
        // applies to it without a selection.
        EXPECT_EQ(static_cast<Fake*>(ManagerRecord(state.grid.CurrentRow()))->name, u"New 1");
        TestClick(dialog, kind.toolIds[2]);  // Current
        EXPECT_EQ(GetDlgItemText(dialog, kind.labelId), u"Current : New 1");
        // Five rows are listed by now, with "New 1" between "Doors" and "Walls", which puts
        // "Windows" at index 4.
        state.grid.SelectRow(state.grid.GetRow(4));  // Windows
        TestClick(dialog, kind.toolIds[2]);
        EXPECT_EQ(GetDlgItemText(dialog, kind.labelId), u"Current : Windows : Glass");
    }, kManagerOkId);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(caption, u"Fakes  (4)");
    EXPECT_EQ(label, u"Current : 0");
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"0", u"Doors", u"Walls", u"Windows"}));
    EXPECT_EQ(refilled, (std::vector<std::u16string>{u"0", u"Doors", u"New 1", u"Walls", u"Windows"}));
    // Changes the current record for good: the choice made last holds after OK.
    EXPECT_EQ(table.current, table.Find(u"Windows"));
    EXPECT_EQ(state.grid.RowCount(), 0);  // no row outlives the run
}

// Delete is a switch: the first press marks a record, the second unmarks it. A protected record
// among the marked rows is refused with a message while the others are still handled.
TEST_F(TableManagerTest, DeleteMarksWarnsOfRefusalsAndUnmarksOnTheSecondPress) {
    VzModal warning;
    Run([&](HWND dialog) {
        MarkRows({u"Walls", u"0"});
        // The answer to the message box has to be registered before the click, since the box opens
        // and waits within the click.
        ExpectMessageBox(IDOK, &warning);
        TestClick(dialog, kind.toolIds[1]);
        EXPECT_TRUE(table.Find(u"Walls")->deleted);
        EXPECT_EQ(table.Find(u"Walls")->order, 0);
        EXPECT_FALSE(table.Find(u"0")->deleted);
        // Again: the marked record is unmarked, the protected one refused again.
        ExpectMessageBox(IDOK);
        TestClick(dialog, kind.toolIds[1]);
        EXPECT_FALSE(table.Find(u"Walls")->deleted);
        // One protected row alone: the single-record text.
        MarkRows({u"0"});
        VzModal single;
        ExpectMessageBox(IDOK, &single);
        TestClick(dialog, kind.toolIds[1]);
        EXPECT_EQ(single.text, u"This record cannot be deleted.");
        // A deleted record cannot become current.
        MarkRows({u"Doors"});
        TestClick(dialog, kind.toolIds[1]);
        // Row 1 is "Doors", second in the order 0, Doors, Walls, Windows, and the press just above
        // marked it as deleted.
        state.grid.SelectRow(state.grid.GetRow(1));
        VzModal refused;
        ExpectMessageBox(IDOK, &refused);
        TestClick(dialog, kind.toolIds[2]);
        EXPECT_EQ(refused.text, u"A deleted record cannot be current.");
    }, kManagerCancelId);
    // The counts are the refused and the marked rows: of "Walls" and "0" only "0" was refused,
    // hence 1 of 2. The list text follows on a second line.
    EXPECT_EQ(warning.text, u"1 of 2 records cannot be deleted.\nProtected records stay.");
    // The refused press left the current record as it was.
    EXPECT_EQ(table.current, table.Find(u"0"));
}

// Deleting has two stages: the button only marks, and the records leave the table when the dialog
// ends with OK. The three runs share one table, so each starts from what the run before it left.
TEST_F(TableManagerTest, CancelKeepsTheMarkedRecordsAndOkRemovesThem) {
    struct Case {
        int end;
        bool confirmed;
        size_t left;
    };
    // Cancel, then the close box, then OK: the marks survive the first two and the record goes with OK.
    const Case cases[] = {{kManagerCancelId, false, 4}, {0, false, 4}, {kManagerOkId, true, 2}};
    // Only the first run marks rows and presses Delete. A press in a later run would act on
    // records already marked and unmark them.
    bool first = true;
    for (const Case& c : cases) {
        const bool confirmed = Run([&](HWND dialog) {
            if (first) {
                MarkRows({u"Walls", u"Doors"});
                TestClick(dialog, kind.toolIds[1]);
            }
            first = false;
            // The marks show at every opening.
            EXPECT_TRUE(table.Find(u"Walls")->deleted);
        }, c.end);
        EXPECT_EQ(confirmed, c.confirmed);
        // Cancel and the close box leave all 4 records; OK takes away "Walls" and "Doors" and
        // leaves 2.
        EXPECT_EQ(table.records.size(), c.left);
    }
    EXPECT_EQ(table.Find(u"Walls"), nullptr);
    EXPECT_EQ(table.Find(u"Doors"), nullptr);
}

// No Help procedure is set here, so the Help button is hidden and Cancel takes the right-hand end
// of the button row. The positions are read before the window is moved, together with the client
// size they are checked against.
TEST_F(TableManagerTest, LayoutWithoutHelpAndTheRememberedPlace) {
    VzRect ok, cancel, grid;
    int clientWidth = 0, clientHeight = 0;
    bool helpVisible = true;
    Run([&](HWND dialog) {
        VzRect client;
        GetClientRect(dialog, &client);
        clientWidth = client.Width();
        clientHeight = client.Height();
        ok = ItemRectInDialog(dialog, kManagerOkId);
        cancel = ItemRectInDialog(dialog, kManagerCancelId);
        grid = ItemRectInDialog(dialog, kind.gridId);
        helpVisible = IsWindowVisible(GetDlgItem(dialog, kManagerHelpId));
        EXPECT_EQ(ControlToolTip(GetDlgItem(dialog, kind.toolIds[0])), u"New record");
        EXPECT_EQ(ControlToolTip(GetDlgItem(dialog, kind.toolIds[2])), u"Make current");
        // The toolbar: three 22-pixel buttons from (6, 6), 23 pixels apart.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ItemRectInDialog(dialog, kind.toolIds[i]).left, 6 + 23 * i);
        SaveScreenshot(dialog, "table_manager_frame");
        // Moving remembers the place; a bigger window keeps its size for the next opening.
        MoveWindow(dialog, 40, 30, 640, 460, true);
    }, kManagerOkId);
    EXPECT_FALSE(helpVisible);
    EXPECT_EQ(cancel.right, clientWidth - 6);  // Cancel ends where Help would have
    EXPECT_EQ(ok.right, cancel.left - 5);
    EXPECT_EQ(grid.left, 6);
    EXPECT_EQ(grid.top, 34);
    EXPECT_EQ(grid.right, clientWidth - 6);
    // The grid's bottom is its top, 34, plus its height, the client height less the button height
    // less 58. A client 400 high with buttons of 24 gives 400 - 24 - 58 + 34 = 352.
    EXPECT_EQ(grid.bottom, clientHeight - ok.Height() - 58 + 34);
    // The size kept is that of the whole window, as given to MoveWindow, not of its client area.
    EXPECT_EQ(state.width, 640);
    EXPECT_EQ(state.height, 460);
    EXPECT_GE(state.left, 0);
    // Column widths the user dragged are kept.
    EXPECT_EQ(state.columnWidths, (std::vector<int>{40, 160, 220}));
    // The next opening has the kept size, not one grown by the frame.
    VzRect reopened;
    // Compared by window rectangle again: if the client size were stored or restored in its place,
    // the window would change by its frame at each opening.
    Run([&](HWND dialog) { GetWindowRect(dialog, &reopened); }, kManagerCancelId);
    EXPECT_EQ(reopened.Width(), 640);
    EXPECT_EQ(reopened.Height(), 460);
}

// Asks for a window far below the minimum and checks that the size is held there and that the
// controls were laid out for it.
TEST_F(TableManagerTest, TheWindowKeepsItsMinimumSizeAndTheGridFollowsIt) {
    VzRect shrunk, grid, ok;
    int clientHeight = 0;
    Run([&](HWND dialog) {
        MoveWindow(dialog, 10, 10, 100, 100, true);
        GetWindowRect(dialog, &shrunk);
        VzRect client;
        // Read after the move, since the grid has to fit the client area the shrunk window ends up
        // with.
        GetClientRect(dialog, &client);
        clientHeight = client.Height();
        grid = ItemRectInDialog(dialog, kind.gridId);
        ok = ItemRectInDialog(dialog, kManagerOkId);
    }, kManagerCancelId);
    EXPECT_GE(shrunk.Width(), kind.minWidth);
    EXPECT_GE(shrunk.Height(), kind.minHeight);
    EXPECT_LE(shrunk.Width(), kind.minWidth + 20);  // at the minimum, not at the old size
    EXPECT_EQ(grid.bottom, clientHeight - ok.Height() - 58 + 34);
}

// Minus 1 means that no help event has come. It is a global because the event procedure is a plain
// function and has no access to the fixture.
int helpNumberSeen = -1;
// The dialog number travels in the first integer of the event record.
void RecordHelp(void* event) {
    helpNumberSeen = static_cast<const VzEventRecord*>(event)->ints[0];
}

// The counterpart of the layout test: with a procedure set, Help is shown at the right-hand edge
// and Cancel and OK move left of it, 5 pixels between neighbours.
TEST_F(TableManagerTest, WithAHostHelpProcedureHelpShowsAndFiresTheDialogNumber) {
    // Set before the dialog opens, so that Help is already visible and laid out when the script
    // measures the buttons.
    SetEventProc(VZ_EVENT_DGHELP, RecordHelp, 0, nullptr);
    kind.helpNumber = 11;
    helpNumberSeen = -1;
    VzRect ok, cancel, help;
    int clientWidth = 0;
    Run([&](HWND dialog) {
        VzRect client;
        GetClientRect(dialog, &client);
        clientWidth = client.Width();
        ok = ItemRectInDialog(dialog, kManagerOkId);
        cancel = ItemRectInDialog(dialog, kManagerCancelId);
        help = ItemRectInDialog(dialog, kManagerHelpId);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kManagerHelpId)));
        TestClick(dialog, kManagerHelpId);
        // Help must not end the dialog; the announced OK does that.
        EXPECT_TRUE(IsDialogRunning(dialog));
    }, kManagerOkId);
    EXPECT_EQ(helpNumberSeen, 11);
    EXPECT_EQ(help.right, clientWidth - 6);
    EXPECT_EQ(cancel.right, help.left - 5);
    EXPECT_EQ(ok.right, cancel.left - 5);
    EXPECT_EQ(ok.Width(), help.Width());
}

// Tests the click rule by itself, without a dialog. For each column the state remembers the row
// clicked last, and a click edits when it meets the same row there again.
TEST_F(TableManagerTest, ClickTwiceToEdit) {
    // One entry per column, as for the three columns of the kind; this is what puts column 7 out
    // of range.
    state.lastClicked.assign(3, nullptr);
    // Only the two addresses matter. There is no row behind them, so the rule has to compare the
    // pointers and may not read through them.
    CQyTRow* a = reinterpret_cast<CQyTRow*>(0x10);
    CQyTRow* b = reinterpret_cast<CQyTRow*>(0x20);
    struct Step {
        CQyTRow* row;
        int column;
        bool text;
        bool edit;
    };
    // The order matters, because each step starts from the memory the one before left. Column 1
    // holds b after the third step, a click on column 2 leaves that alone, and so the fifth step
    // edits. After column 0 and after column 7 the same click on b counts as a first one again.
    const Step steps[] = {
        {a, 1, true, false}, {a, 1, true, true},     // the second click on the same row edits
        {b, 1, true, false}, {a, 2, true, false},    // another column keeps column 1's row
        {b, 1, true, true},  {b, 0, false, false},   // a click in a state column forgets all
        {b, 1, true, false}, {a, 7, true, false},    // a column out of range forgets all
        {b, 1, true, false},
    };
    for (const Step& s : steps)
        EXPECT_EQ(TableManagerClickTwice(state, s.row, s.column, s.text), s.edit);
}

}  // namespace table_manager_test

// ---- The frame over a table of a drawing ----

namespace table_manager_test {

// Row over a record of a real symbol table. It shows the name in whatever column is asked for,
// sorts by it, and drops typed text, because the test only marks and deletes.
class LayerRow : public VzManagerRow {
public:
    using VzManagerRow::VzManagerRow;
    bool GetCellText(CQyGridWnd*, int, char16_t* buffer, int capacity) override {
        const std::u16string& name = static_cast<VzDbTableRecord*>(Record())->GetName();
        std::copy_n(name.begin(), std::min<size_t>(name.size(), static_cast<size_t>(capacity)), buffer);
        return true;
    }
    void PutCellText(CQyGridWnd*, int, const char16_t*) override {}
    int Compare(const CQyTRow* other, int, bool ascending) override {
        const int order = static_cast<VzDbTableRecord*>(Record())->GetName().compare(
            static_cast<VzDbTableRecord*>(static_cast<const LayerRow*>(other)->Record())->GetName());
        return ascending ? order : -order;
    }
};

// VzSymbolTableManager brings the walking, marking and removing for a drawing's table; only the
// row type and the rule for protected records are added. The table's first record is the one that
// may not be deleted.
class LayerManager : public VzSymbolTableManager {
public:
    using VzSymbolTableManager::VzSymbolTableManager;
    VzManagerRow* MakeRow(void* record) override { return new LayerRow(record); }
    bool MayDelete(void* record) const override { return record != Table().First(); }
};

// The same two stages as with the fake table, now on a drawing's layers: Cancel leaves the mark in
// the drawing, and the next OK removes the layer.
TEST_F(TableManagerTest, LayersOfADrawingAreMarkedAndRemovedOnOk) {
    VzDrawing drawing;
    drawing.ResetToDefaults();
    VzDbLayerTable& layers = drawing.Layers();
    ASSERT_NE(layers.Add(u"Walls", 1, nullptr, 0), nullptr);
    ASSERT_NE(layers.Add(u"Roof", 2, nullptr, 0), nullptr);
    // Taken after both additions, so the test does not depend on how many layers a default drawing
    // has.
    const size_t before = layers.Count();
    LayerManager manager(layers);
    kind.columns = {{0, u"Name", 120, kGridTextLeft}, {1, u"Name", 160, kGridTextLeft}};
    // Marks "Walls" alone. It is not the first layer, so no refusal comes and no message box is
    // announced.
    auto markWalls = [&](HWND dialog) {
        for (CQyTRow* row = state.grid.GetFirstRow(); row; row = CQyGridWnd::NextRow(row))
            row->marked = static_cast<VzDbTableRecord*>(ManagerRecord(row))->GetName() == u"Walls";
        TestClick(dialog, kind.toolIds[1]);
    };
    // Announced directly, because Run is tied to the fixture's FakeTable.
    ExpectDialogEnded(0, markWalls, kManagerCancelId);
    EXPECT_FALSE(RunTableManager(kind, state, manager, nullptr));
    ASSERT_NE(layers.FindLayer(u"Walls"), nullptr);
    EXPECT_TRUE(layers.FindLayer(u"Walls")->IsDeleted());
    std::u16string caption;
    // This run marks nothing itself; what OK removes is the mark left by the cancelled run.
    ExpectDialogEnded(0, [&](HWND dialog) { caption = GetWindowText(dialog); }, kManagerOkId);
    EXPECT_TRUE(RunTableManager(kind, state, manager, nullptr));
    // A layer marked as deleted still counts in the caption, which therefore shows the full number
    // before OK.
    EXPECT_EQ(caption, FormatDialogText(u"Fakes  (%d)", {static_cast<int>(before)}));
    EXPECT_EQ(layers.FindLayer(u"Walls"), nullptr);
    EXPECT_NE(layers.FindLayer(u"Roof"), nullptr);
    EXPECT_EQ(layers.Count(), before - 1);
}

}  // namespace table_manager_test
