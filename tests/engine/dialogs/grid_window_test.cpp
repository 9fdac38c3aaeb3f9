// The grid window: marks and the current row under scripted clicks and keys, header sorting, in-place
// editing, check-box cells drawn by the owner, and a picture of a long list.

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "dialogs/grid_window.h"
#include "platform/bitmap.h"

namespace grid_window_test {

// Exercises the grid window by sending mouse and key messages to its list and then reading back
// rows, marks, sort state and pixels. Test records sit in a vector, and each grid row only points
// at its record, so edits and choices made through the grid can be checked on the data itself. The
// fixture's Make fills the records first, then builds columns, window and rows, and its helpers
// turn a row and column index into a click. Rows and columns are addressed by position from 0,
// while the callbacks receive the column ids below, which start at 1.
enum Col { kName = 1, kSize = 2, kOn = 3, kNote = 4, kColour = 5 };

// Indexed by Record::colour, which must therefore stay within 0 to 3.
const char16_t* const kColours[] = {u"Red", u"Green", u"Blue", u"White"};

struct Record {
    std::u16string name;
    int size = 0;
    bool on = false;
    std::u16string note;
    int colour = 0;
};

// Widening char by char is enough here, as the text holds only digits and perhaps a minus sign.
std::u16string ToText(int v) {
    std::string s = std::to_string(v);
    return std::u16string(s.begin(), s.end());
}

// Global counters that keep growing across tests; a test that reads them sets them to 0 right
// before the work it measures.
int cellTextCalls = 0;
int compareCalls = 0;

// Shows one Record and passes edits on to it without owning it. Rows are created with new and
// handed to the grid, and no test deletes them.
class RecordRow : public CQyTRow {
public:
    explicit RecordRow(Record* r) : record(r) {}
    bool GetCellText(CQyGridWnd*, int column, char16_t* buffer, int capacity) override {
        ++cellTextCalls;
        std::u16string text;
        switch (column) {
            case kName: text = record->name; break;
            case kSize: text = ToText(record->size); break;
            case kNote: text = record->note; break;
            case kColour: text = kColours[record->colour]; break;
            // The check-box column ends here: it has no text and is painted by DrawCheck.
            default: return false;
        }
        // Copies no more than capacity characters and writes no terminator of its own.
        std::copy_n(text.begin(), std::min<size_t>(text.size(), static_cast<size_t>(capacity)), buffer);
        return true;
    }
    // Takes the edited text only if the record accepts it; otherwise the old value stays and
    // nothing is reported. An empty name and a size with anything but digits are refused, while an
    // empty note is allowed.
    void PutCellText(CQyGridWnd*, int column, const char16_t* text) override {
        const std::u16string t(text);
        if (column == kName && !t.empty())
            record->name = t;
        else if (column == kSize && !t.empty() && std::all_of(t.begin(), t.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
            record->size = std::stoi(std::string(t.begin(), t.end()));
        else if (column == kNote)
            record->note = t;
    }
    // Sorts by size for the size column and by name for every other one. Descending only flips the
    // sign: sizes 37 and 74 give -1 ascending and 1 descending, and equal values give 0 both ways.
    int Compare(const CQyTRow* other, int column, bool ascending) override {
        ++compareCalls;
        const Record* o = static_cast<const RecordRow*>(other)->record;
        int order = 0;
        if (column == kSize)
            order = record->size < o->size ? -1 : record->size > o->size ? 1 : 0;
        else
            order = record->name.compare(o->name);
        return ascending ? order : -order;
    }
    // Not owned. The record must keep its address for as long as the grid uses the row.
    Record* record;
};

// The check-box cell: a 11 x 11 box, ticked when the record is on.
void DrawCheck(VzDC* dc, const VzRect& cell, CQyGridWnd*, CQyTRow* row, int) {
    // Centres the box with whole numbers: in a cell 40 wide it starts 14 pixels from the left
    // edge.
    const int x = cell.left + (cell.Width() - 11) / 2, y = cell.top + (cell.Height() - 11) / 2;
    dc->FillSolidRect(VzRect{x, y, x + 11, y + 11}, RGB(255, 255, 255));
    VzBrush frame;
    frame.color = RGB(80, 80, 80);
    dc->FrameRect(VzRect{x, y, x + 11, y + 11}, frame);
    // The tick fills offsets 3 to 7 of the box, so it covers the centre of the cell, the pixel
    // that the check-box test reads.
    if (static_cast<RecordRow*>(row)->record->on)
        dc->FillSolidRect(VzRect{x + 3, y + 3, x + 8, y + 8}, RGB(0, 0, 0));
}

class GridWindowTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Every grid made by Make becomes a child of this widget.
        host = TestMakeHostWidget(460, 330);
        ASSERT_NE(host, nullptr);
    }
    // The grid goes before the host widget that its window was created in.
    void TearDown() override {
        grid.reset();
        TestDestroyHostWidget(host);
        DialogTest::TearDown();
    }
    // A grid of `count` records named "Row 000" ... in reverse order, so that sorting shows.
    void Make(int count, bool sortable = true) {
        records.clear();
        for (int i = 0; i < count; ++i) {
            std::u16string n = ToText(count - 1 - i);
            // Pads to three digits so that sorting by text equals sorting by number: 7 becomes
            // "007". The min keeps the unsigned subtraction from wrapping when a number has more
            // than three digits.
            n.insert(0, 3 - std::min<size_t>(3, n.size()), u'0');
            // The sizes run 0, 37, 74, 10 and so on, in neither name order nor added order, and
            // every third record starts as on.
            records.push_back(Record{u"Row " + n, (i * 37) % 101, i % 3 == 0, u""});
        }
        grid = std::make_unique<CQyGridWnd>();
        grid->AddColumn(kName, u"Name", 140, kGridTextLeft, true);
        grid->AddColumn(kSize, u"Size", 70, kGridTextRight, true);
        // The only column that is drawn by its owner and leaves the marks alone when clicked.
        grid->AddColumn(kOn, u"On", 40, kGridOwnerDraw | kGridKeepMarks, false);
        grid->AddColumn(kNote, u"Note", 130, kGridTextLeft, false);
        grid->AddColumn(kColour, u"Colour", 70, kGridChoice, false);
        grid->OnDrawCell = &DrawCheck;
        // A failure here leaves Make only, not the test that called it.
        ASSERT_TRUE(grid->CreateGridWnd(0, 0, 460, 330, host, 500, sortable));
        // Rows take the address of their record, so this loop must follow the one that fills the
        // vector; a later push_back could move the records.
        for (Record& r : records)
            grid->AddRow(new RecordRow(&r));
        grid->Rebuild();
        // Every test starts with the first row as the current one.
        grid->SelectRow(grid->GetRow(0));
    }
    HWND List() const { return grid->ListWindow(); }
    // The centre of a cell in the list's client area.
    VzPoint At(int rowIndex, int column) const {
        const VzRect r = grid->CellRect(rowIndex, column);
        return VzPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Presses in the middle of the cell and adds the release for a plain button press; any other
    // message, such as a double click, is sent alone. A row scrolled out of sight has an empty
    // rectangle, which is reported as a failure, so scroll to it first.
    void Click(int rowIndex, int column, uint32_t keys = 0, uint32_t message = WM_LBUTTONDOWN) {
        const VzPoint p = At(rowIndex, column);
        EXPECT_FALSE(grid->CellRect(rowIndex, column).IsEmpty()) << "row " << rowIndex << " is out of sight";
        TestMouse(List(), message, p.x, p.y, keys);
        if (message == WM_LBUTTONDOWN)
            TestMouse(List(), WM_LBUTTONUP, p.x, p.y, keys);
    }
    // The numbers are positions in the shown order, so sorting changes them while the marked rows
    // stay the same.
    std::set<int> Marked() const {
        std::set<int> marked;
        for (int i = 0; i < grid->ListCount(); ++i)
            if (grid->GetRow(i)->marked)
                marked.insert(i);
        return marked;
    }
    Record* RecordAt(int index) const { return static_cast<RecordRow*>(grid->GetRow(index))->record; }

    HWND host = nullptr;
    // Holds the data the rows point at; do not add to it while a grid is using it.
    std::vector<Record> records;
    std::unique_ptr<CQyGridWnd> grid;
};

TEST_F(GridWindowTest, ClicksWithShiftAndCtrlMoveTheCurrentRowAndTheMarks) {
    Make(20);
    struct Step {
        const char* what;
        int row, column;
        uint32_t keys;
        int current;
        std::set<int> marked;
    };
    // The steps build on each other and cannot be reordered: the range in the second one starts at
    // row 2 because the first made it current. Column 2 is the check-box column.
    const Step steps[] = {
        {"plain click", 2, 0, 0, 2, {2}},
        {"shift marks the range from the current row", 5, 0, MK_SHIFT, 5, {2, 3, 4, 5}},
        {"ctrl toggles one mark, the current row stays", 8, 0, MK_CONTROL, 5, {2, 3, 4, 5, 8}},
        {"ctrl again unmarks it", 8, 1, MK_CONTROL, 5, {2, 3, 4, 5}},
        {"ctrl in a keep-marks column moves, no mark changes", 9, 2, MK_CONTROL, 9, {2, 3, 4, 5}},
        {"plain click in a keep-marks column on a marked row keeps all", 3, 2, 0, 3, {2, 3, 4, 5}},
        {"plain click elsewhere clears and marks one row", 7, 3, 0, 7, {7}},
        {"shift upwards", 4, 1, MK_SHIFT, 4, {4, 5, 6, 7}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Click(s.row, s.column, s.keys);
        EXPECT_EQ(grid->CurrentRowIndex(), s.current);
        // Index and row pointer are kept separately by the test's view, so both must name the same
        // row.
        EXPECT_EQ(grid->CurrentRow(), grid->GetRow(s.current));
        EXPECT_EQ(Marked(), s.marked);
    }
    // Ctrl+A marks every row; a click below the rows keeps the current row.
    TestKey(List(), 'A', u'a', MK_CONTROL);
    EXPECT_EQ(Marked().size(), 20u);
}

TEST_F(GridWindowTest, KeysMoveTheCurrentRowAndScrollByPages) {
    Make(300);
    std::vector<CQyTRow*> changes;
    // The callback captures nothing and reaches the local vector through the grid's owner pointer.
    grid->owner = &changes;
    grid->OnCurrentRowChanged = [](CQyGridWnd* g, CQyTRow* row) {
        static_cast<std::vector<CQyTRow*>*>(g->owner)->push_back(row);
    };
    // Page keys move by this many rows. The table below also needs 1 + 2 * page to stay under 299,
    // the last row.
    const int page = grid->VisibleRowCount();
    ASSERT_GT(page, 5);
    struct Step {
        int vk;
        uint32_t keys;
        int current;
    };
    // Each key starts from the row the one before it left. Down on row 299 and Up on row 0 check
    // that the ends hold, and the last key, with Shift, marks rows 0 and 1.
    const Step steps[] = {{VK_DOWN, 0, 1}, {VK_NEXT, 0, 1 + page}, {VK_NEXT, 0, 1 + 2 * page},
                          {VK_PRIOR, 0, 1 + page}, {VK_END, 0, 299}, {VK_DOWN, 0, 299},
                          {VK_HOME, 0, 0}, {VK_UP, 0, 0}, {VK_DOWN, MK_SHIFT, 1}};
    for (const Step& s : steps) {
        TestKey(List(), s.vk, 0, s.keys);
        EXPECT_EQ(grid->CurrentRowIndex(), s.current) << "key " << s.vk;
        // The current row is always in sight.
        EXPECT_GE(s.current, grid->TopIndex());
        EXPECT_LT(s.current, grid->TopIndex() + page);
    }
    EXPECT_EQ(Marked(), (std::set<int>{0, 1}));
    // Nine keys less the two pressed against an end of the list, which change nothing and must not
    // call back.
    EXPECT_EQ(changes.size(), 7u);  // one per move that changed the row
    // Left and Right move the current column within the columns.
    for (int i = 0; i < 6; ++i)
        TestKey(List(), VK_RIGHT);
    // Five columns have indexes 0 to 4, so six presses run against the edge whichever way they go.
    EXPECT_EQ(grid->CurrentColumn(), 4);
    for (int i = 0; i < 6; ++i)
        TestKey(List(), VK_LEFT);
    EXPECT_EQ(grid->CurrentColumn(), 0);
}

TEST_F(GridWindowTest, HeaderClicksSortBothWaysAndKeepTheCurrentRow) {
    Make(30);
    // Held as a pointer, since its index changes with every sort.
    CQyTRow* current = grid->GetRow(4);
    grid->SelectRow(current);
    auto names = [&] {
        std::vector<std::u16string> n;
        for (int i = 0; i < grid->ListCount(); ++i)
            n.push_back(RecordAt(i)->name);
        return n;
    };
    auto sizes = [&] {
        std::vector<int> n;
        for (int i = 0; i < grid->ListCount(); ++i)
            n.push_back(RecordAt(i)->size);
        return n;
    };
    const int headerY = kGridHeaderHeight / 2;
    struct Step {
        int column;
        int sortColumn;
        bool ascending;
    };
    // A first click on a column sorts ascending and a second one turns the order round. The last
    // step clicks "Note", which was added as not sortable, so column 1 stays the sort column,
    // still descending.
    const Step steps[] = {{0, 0, true}, {0, 0, false}, {1, 1, true}, {1, 1, false}, {3, 1, false}};
    for (const Step& s : steps) {
        // Only the horizontal position is used. The top row is asked because it is in sight
        // wherever the list has scrolled to.
        const VzRect cell = grid->CellRect(grid->TopIndex(), s.column);
        TestMouse(List(), WM_LBUTTONDOWN, (cell.left + cell.right) / 2, headerY);
        TestMouse(List(), WM_LBUTTONUP, (cell.left + cell.right) / 2, headerY);
        EXPECT_EQ(grid->SortColumn(), s.sortColumn);
        EXPECT_EQ(grid->Ascending(), s.ascending);
        if (s.sortColumn == 0) {
            auto n = names();
            // Descending order is checked by walking the list backwards and expecting it
            // ascending, which also allows equal neighbours.
            EXPECT_TRUE(s.ascending ? std::is_sorted(n.begin(), n.end()) : std::is_sorted(n.rbegin(), n.rend()));
        } else {
            auto n = sizes();
            EXPECT_TRUE(s.ascending ? std::is_sorted(n.begin(), n.end()) : std::is_sorted(n.rbegin(), n.rend()));
        }
        EXPECT_EQ(grid->CurrentRow(), current);
        // The current index must have followed the row to its new place.
        EXPECT_EQ(grid->GetRow(grid->CurrentRowIndex()), current);
    }
    // Headers made without sorting do nothing.
    Make(10, false);
    EXPECT_FALSE(grid->ClickHeader(0));
    // -1 stands for no sort column.
    EXPECT_EQ(grid->SortColumn(), -1);
}

TEST_F(GridWindowTest, InPlaceEditingStoresOnEnterAndNothingOnEscape) {
    Make(12);
    struct Case {
        const char* what;
        int column;
        std::u16string typed;
        int key;
        std::u16string name;
        int size;
    };
    // An empty name or a size of -1 means that the value must be the same as before the edit.
    const Case cases[] = {
        {"text, Enter stores", 0, u"Renamed", VK_RETURN, u"Renamed", -1},
        {"text, Escape keeps", 0, u"Lost", VK_ESCAPE, u"", -1},
        {"number, Enter stores", 1, u"512", VK_RETURN, u"", 512},
        {"number, Escape keeps", 1, u"9", VK_ESCAPE, u"", -1},
        {"number, text refused by the record", 1, u"abc", VK_RETURN, u"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click(3, c.column);
        // A copy, taken anew for each case because the first one really renames the record.
        const Record before = *RecordAt(3);
        TestKey(List(), VK_RETURN);  // without OnEnterKey, Enter opens the editor on the current cell
        ASSERT_TRUE(grid->IsEditing());
        HWND edit = grid->EditWindow();
        // The editor opens with the text the cell holds now.
        EXPECT_EQ(GetWindowText(edit), c.column == 0 ? before.name : ToText(before.size));
        EXPECT_TRUE(TestType(List(), kGridEditId, c.typed));
        if (c.key == VK_RETURN && c.column == 0)
            SaveScreenshot(host, "grid_window_editing");
        TestKey(edit, c.key);
        // The editor closes in every case, even when the record refuses the text; for "abc"
        // PutCellText simply leaves the size as it was.
        EXPECT_FALSE(grid->IsEditing());
        EXPECT_FALSE(IsWindow(edit));
        EXPECT_EQ(RecordAt(3)->name, c.name.empty() ? before.name : c.name);
        EXPECT_EQ(RecordAt(3)->size, c.size < 0 ? before.size : c.size);
    }
}

TEST_F(GridWindowTest, EditingFollowsTheAddedOrderAndClosesWhenTheListScrolls) {
    Make(100);
    grid->ClickHeader(0);  // shown by name: the reverse of the added order
    // The first row added, "Row 099", which the sort by name now shows last.
    CQyTRow* first = grid->GetFirstRow();
    ASSERT_TRUE(grid->SelectRow(first));
    ASSERT_TRUE(grid->BeginEditCurrent());
    TestType(List(), kGridEditId, u"First");
    // Down in the editor stores the text, like Enter, and moves on to another row.
    TestKey(grid->EditWindow(), VK_DOWN);
    EXPECT_EQ(static_cast<RecordRow*>(first)->record->name, u"First");
    EXPECT_EQ(grid->CurrentRow(), CQyGridWnd::NextRow(first));  // the next one added, not the next shown
    // Scrolling under an open editor closes it without storing.
    ASSERT_TRUE(grid->BeginEditCurrent());
    TestType(List(), kGridEditId, u"Dropped");
    // Picks a target that differs from the present top row, so that the list really scrolls.
    grid->ScrollTo(grid->TopIndex() > 0 ? 0 : 40);
    // Delivers the editor's timer message by hand, so the test need not wait for the timer.
    SendMessage(grid->GridWindow(), WM_TIMER, kGridEditId, 0);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_NE(static_cast<RecordRow*>(grid->CurrentRow())->record->name, u"Dropped");
}

TEST_F(GridWindowTest, ChoiceCellsOpenAListAndStoreTheConfirmedChoice) {
    Make(8);
    // Leaves the edit flag as the grid set it, which keeps the grid's own way of handling the
    // click.
    grid->OnCellClick = [](CQyGridWnd*, CQyTRow*, int, bool*) {};
    // Gets the column id and not its index: kColour is 5, although the tests click column 4.
    grid->OnChoiceCount = [](CQyGridWnd*, int column, int* count) { *count = column == kColour ? 4 : 0; };
    // Values are the index plus 100, so a mix-up of index and value would show. The commit and
    // draw callbacks take the 100 off again.
    grid->OnChoiceItem = [](CQyGridWnd*, CQyTRow* row, int, int index, int64_t* value, bool* isCurrent) {
        *value = 100 + index;
        *isCurrent = static_cast<RecordRow*>(row)->record->colour == index;
    };
    grid->OnChoiceCommit = [](CQyGridWnd*, CQyTRow* row, int, int64_t value) {
        static_cast<RecordRow*>(row)->record->colour = static_cast<int>(value - 100);
    };
    grid->OnDrawChoice = [](CQyGridWnd*, CQyTRow*, int, int value, VzDC* dc, const VzRect& r, bool) {
        dc->TextOut(r.left + 3, r.top + 1, kColours[value - 100]);
    };
    // Once this callback is set, Enter opens the cell because edit is set to true here.
    grid->OnEnterKey = [](CQyGridWnd*, CQyTRow*, int, bool* edit) { *edit = true; };
    RecordAt(2)->colour = 1;
    struct Case {
        const char* what;
        bool byEnter;
        int key;   // after one Down in the list
        int colour;
    };
    // Every case starts from colour 1 and presses Down once, so the list stands on 2. Enter
    // commits 102, stored as 2; Escape and Tab leave 1.
    const Case cases[] = {
        {"click, Down, Enter confirms", false, VK_RETURN, 2},
        {"Escape closes without a choice", false, VK_ESCAPE, 1},
        {"Tab closes without a choice", true, VK_TAB, 1},
        {"Enter opens it too", true, VK_RETURN, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordAt(2)->colour = 1;
        if (c.byEnter) {
            // Clicks the note column first and then moves to the choice column by call, so that
            // Enter and not the click opens the list.
            Click(2, 3);
            grid->SetCurrentColumn(4);
            TestKey(List(), VK_RETURN);
        } else {
            Click(2, 4);
        }
        ASSERT_TRUE(grid->IsChoosing());
        HWND box = grid->ChoiceWindow();
        EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), 1);  // the cell's present choice
        // Only the first case's text starts with a small c, so one picture is taken.
        if (c.what[0] == 'c')
            SaveScreenshot(host, "grid_window_choice");
        TestKey(box, VK_DOWN);
        TestKey(box, c.key);
        EXPECT_FALSE(grid->IsChoosing());
        // The list window must be destroyed, not just hidden.
        EXPECT_FALSE(IsWindow(box));
        EXPECT_EQ(RecordAt(2)->colour, c.colour);
    }
    // A click on the list closes the box and goes on as a click.
    Click(2, 4);
    ASSERT_TRUE(grid->IsChoosing());
    Click(6, 0);
    EXPECT_FALSE(grid->IsChoosing());
    EXPECT_EQ(grid->CurrentRowIndex(), 6);
}

TEST_F(GridWindowTest, DraggingAHeaderDividerSetsTheColumnWidth) {
    Make(5);
    const int divider = grid->CellRect(0, 1).right;  // right edge of "Size"
    const int y = kGridHeaderHeight / 2;
    TestMouse(List(), WM_LBUTTONDOWN, divider - 1, y);
    TestMouse(List(), WM_MOUSEMOVE, divider + 30, y, MK_LBUTTON);
    TestMouse(List(), WM_LBUTTONUP, divider + 30, y);
    // The press was at divider - 1 and the release at divider + 30, so the column grew by the 31
    // pixels travelled, from 70 to 101.
    EXPECT_EQ(grid->GetColumn(1)->width, 70 + 31);
    EXPECT_EQ(grid->SortColumn(), -1);  // a drag does not sort
    // A column cannot be dragged narrower than a few pixels.
    TestMouse(List(), WM_LBUTTONDOWN, grid->CellRect(0, 1).right, y);
    TestMouse(List(), WM_MOUSEMOVE, 0, y, MK_LBUTTON);
    TestMouse(List(), WM_LBUTTONUP, 0, y);
    // Dragging to x = 0 asks for far less than the minimum, and the width stops at 8.
    EXPECT_EQ(grid->GetColumn(1)->width, 8);
}

TEST_F(GridWindowTest, ReadOnlyRowsOpenNoEditor) {
    Make(5);
    // Both handlers ask for an editor on every cell, so only the row's readOnly flag can hold it
    // back.
    grid->OnCellClick = [](CQyGridWnd*, CQyTRow*, int, bool* edit) { *edit = true; };
    grid->OnCellDoubleClick = [](CQyGridWnd*, CQyTRow*, int, bool* edit) { *edit = true; };
    grid->GetRow(1)->readOnly = true;
    Click(1, 0);
    EXPECT_FALSE(grid->IsEditing());
    Click(1, 0, 0, WM_LBUTTONDBLCLK);
    EXPECT_FALSE(grid->IsEditing());
    TestKey(List(), VK_RETURN);
    EXPECT_FALSE(grid->IsEditing());
    Click(2, 0);  // the same click on a writable row edits
    EXPECT_TRUE(grid->IsEditing());
    TestKey(grid->EditWindow(), VK_ESCAPE);
    EXPECT_FALSE(grid->IsEditing());
}

TEST_F(GridWindowTest, CheckBoxCellsSwitchTheClickedAndTheMarkedRecords) {
    Make(10);
    // Switches the clicked record and then copies its new state to every marked one. Copying
    // matters: record 3 starts as on, and switching each record by itself would turn it off while
    // 1 and 2 went on.
    grid->OnCellClick = [](CQyGridWnd* g, CQyTRow* row, int column, bool*) {
        if (column != kOn)
            return;
        Record* r = static_cast<RecordRow*>(row)->record;
        r->on = !r->on;
        for (CQyTRow* other = g->GetFirstRow(); other; other = CQyGridWnd::NextRow(other))
            if (other->marked)
                static_cast<RecordRow*>(other)->record->on = r->on;
    };
    Click(1, 0);
    Click(3, 0, MK_SHIFT);  // rows 1-3 marked
    // Row 2 starts as off, so the click turns rows 1 to 3 on.
    const bool was = RecordAt(2)->on;
    Click(2, 2);  // the check-box column keeps the marks
    EXPECT_EQ(Marked(), (std::set<int>{1, 2, 3}));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(RecordAt(i)->on, !was) << i;
    // The grid is not sorted here, so positions in the list and in records agree.
    EXPECT_EQ(RecordAt(0)->on, records[static_cast<size_t>(grid->IndexOfRow(grid->GetRow(0)))].on);
    // The box shows the state: the centre pixel of a ticked box is black, of an empty one white.
    UpdateWindow(List());
    VzBitmap picture;
    ASSERT_TRUE(GrabWindow(List(), picture));
    // Rows 0 to 3 are on by now and row 4 is off, so both looks of the box are checked.
    for (int i = 0; i < 5; ++i) {
        const VzPoint p = At(i, 2);
        const COLORREF c = picture.PixelColor(p.x, p.y);
        EXPECT_EQ(c == RGB(0, 0, 0), RecordAt(i)->on) << i;
    }
}

TEST_F(GridWindowTest, ClicksBelowTheRowsKeepTheCurrentRow) {
    Make(3);
    // Static, because the callback captures nothing; both are set again below so that a repeated
    // run starts afresh.
    static CQyTRow* rightClicked;
    static int rightCalls;
    // A marker that is never dereferenced. It tells a callback that passed null from one that was
    // never called.
    rightClicked = reinterpret_cast<CQyTRow*>(1);
    rightCalls = 0;
    grid->OnCellRightClick = [](CQyGridWnd*, CQyTRow* row, int) {
        rightClicked = row;
        ++rightCalls;
    };
    Click(1, 0);
    // Three rows end well above y = 250, and the list is still there, as the grid is 330 high.
    TestMouse(List(), WM_LBUTTONDOWN, 20, 250);
    EXPECT_EQ(grid->CurrentRowIndex(), 1);
    TestMouse(List(), WM_RBUTTONDOWN, 20, 250);
    EXPECT_EQ(rightCalls, 1);
    EXPECT_EQ(rightClicked, nullptr);
    EXPECT_EQ(grid->CurrentRowIndex(), 1);
}

TEST_F(GridWindowTest, ColumnsAndRowsRefuseWhatDoesNotFit) {
    // This grid never gets a window, so the calls below must work on the column and row data
    // alone.
    CQyGridWnd g;
    for (int i = 0; i < kGridMaxColumns; ++i)
        ASSERT_TRUE(g.AddColumn(i, u"c", 10, i % 2 ? 7 : kGridOwnerDraw | kGridKeepMarks, false));
    EXPECT_FALSE(g.AddColumn(100, u"late", 10, 0, false));
    EXPECT_EQ(g.GetColumn(0)->kind, kGridOwnerDraw | kGridKeepMarks);
    EXPECT_EQ(g.GetColumn(1)->kind, kGridTextLeft);  // an unknown kind is not stored
    EXPECT_EQ(g.GetColumn(100), nullptr);
    EXPECT_FALSE(g.SetCurrentColumn(100));
    EXPECT_EQ(g.GetSortColumnId(), 0);
    g.SetSortColumn(5);
    EXPECT_EQ(g.GetSortColumnId(), 5);
    Record r{u"x", 1, false, u""};
    // Lives on the stack and is never added, so the grid must refuse it and leave it alone.
    RecordRow outsider(&r);
    EXPECT_FALSE(g.SelectRow(&outsider));  // a row that is not listed
    EXPECT_FALSE(g.SelectRow(nullptr));
    EXPECT_FALSE(g.BeginEdit(0, 0));       // no window, no row
    EXPECT_EQ(g.AddRow(nullptr), nullptr);
}

TEST_F(GridWindowTest, ALongListPaintsOnlyTheRowsInSightAndSortsInNLogN) {
    Make(0);
    // Sized once before any row is made, so the addresses given to the rows stay valid.
    std::vector<Record> many(100000);
    for (size_t i = 0; i < many.size(); ++i) {
        // 100003 is prime and i stays below it, so all names differ although they come in
        // scattered order.
        many[i].name = ToText(static_cast<int>((i * 7919) % 100003));
        // Only 977 different sizes, so each is shared by about a hundred rows and the sort meets
        // many equal pairs.
        many[i].size = static_cast<int>(i % 977);
    }
    for (Record& r : many)
        grid->AddRow(new RecordRow(&r));
    grid->Rebuild();
    compareCalls = 0;
    EXPECT_TRUE(grid->ClickHeader(1));
    // log2 of 100000 is about 16.6, rounded up to 17, which allows 3400000 comparisons; comparing
    // every pair would take billions.
    EXPECT_LT(compareCalls, 100000 * 17 * 2);  // n log2 n, twice over at most
    grid->ScrollTo(50000);
    TestWheel(List(), 50, 100, -WHEEL_DELTA);  // three rows on
    // One wheel notch towards the user moves from 50000 to 50003.
    EXPECT_EQ(grid->TopIndex(), 50003);
    // Cleared after sorting and scrolling, so only the PaintList call below is counted.
    cellTextCalls = 0;
    VzRect client;
    GetClientRect(List(), &client);
    VzBitmap picture(client.Width(), client.Height());
    VzDC dc(picture);
    grid->PaintList(&dc, client);
    const int textColumns = 4;  // name, size, note, colour
    EXPECT_GT(cellTextCalls, 0);
    // The extra row allows for one that is partly in sight at the bottom. The check-box column
    // asks for no text and is not counted.
    EXPECT_LE(cellTextCalls, (grid->VisibleRowCount() + 1) * textColumns);
}

TEST_F(GridWindowTest, PictureOfALongList) {
    Make(300);
    grid->ClickHeader(0);
    grid->SelectRow(grid->GetRow(0));
    Click(2, 0);
    Click(5, 0, MK_SHIFT);
    Click(8, 1, MK_CONTROL);
    Click(4, 1);
    // Clears the marks made so far; the three clicks after it build the state that the picture
    // shows.
    grid->SetMarkAll(false);
    Click(2, 0);
    Click(5, 0, MK_SHIFT);
    Click(8, 1, MK_CONTROL);
    // Goes by the added order, which the sort by name reverses, so the notes appear on every
    // seventh row counted from the end of the list.
    for (size_t i = 0; i < records.size(); i += 7)
        records[i].note = u"Note of record " + records[i].name;
    UpdateWindow(List());
    SaveScreenshot(host, "grid_window_long_list");
    VzBitmap picture;
    ASSERT_TRUE(GrabWindow(List(), picture));
    // The current row in the selection colour, a marked one in the mark colour, a plain one white.
    EXPECT_EQ(picture.PixelColor(At(5, 3).x, At(5, 3).y), kGridSelectedBack);
    EXPECT_EQ(picture.PixelColor(At(3, 3).x + 40, At(3, 3).y), kGridMarkedBack);
    EXPECT_EQ(picture.PixelColor(At(10, 3).x + 40, At(10, 3).y), RGB(255, 255, 255));
}

}  // namespace grid_window_test
