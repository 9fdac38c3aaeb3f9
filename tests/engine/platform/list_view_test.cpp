// The report list of dialogs: rows, check boxes, selection and their notifications.

#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "platform/list_view.h"

namespace {

// The id 101 is repeated in the notification hook and in the tests, so a change here must be made
// there too.
const VzDialogTemplate kListTemplate{
    901, 200, 120, u"List",
    {
        {VzControlKind::ListView, 101, 7, 7, 186, 80, u"", WS_TABSTOP | WS_BORDER},
        {VzControlKind::DefPushButton, IDOK, 143, 99, 50, 14, u"OK", WS_TABSTOP},
    },
};

// The LVN_ITEMCHANGED notifications the procedure heard, copied while they were alive.
struct Change {
    int item;
    bool selected;
    bool checked;
    bool operator==(const Change&) const = default;
};

class ListViewTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The hook captures the fixture and appends to its list while the dialog runs; the tests
        // compare that list before they click OK.
        dlgRecorder.hook = [this](HWND, uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t*) {
            if (message == WM_NOTIFY && wParam == 101) {
                const auto* c = reinterpret_cast<const VzListViewChange*>(lParam);
                EXPECT_EQ(c->code, LVN_ITEMCHANGED);
                EXPECT_EQ(c->id, 101);
                changes.push_back(Change{c->item, c->selected, c->checked});
            }
            return false;
        };
    }
    // The assertions need a function returning void, and a failed one leaves only this helper, not
    // the test that called it.
    static void Fill(HWND list) {
        ASSERT_TRUE(ListViewAddColumn(list, u"Name", 80, false));
        ASSERT_TRUE(ListViewAddColumn(list, u"Size", 50, true));
        // Each row goes to the top: the list reads c, b, a.
        for (const auto& [name, data] : {std::pair{u"a", 10}, std::pair{u"b", 20}, std::pair{u"c", 30}})
            ASSERT_EQ(ListViewInsertItem(list, 0, {name, u"1 K"}, data, data != 20), 0);
    }
    std::vector<Change> changes;
};

TEST_F(ListViewTest, RowsKeepTheirTextsDataAndChecksAndInsertingIsQuiet) {
    Run([&](HWND dialog) {
        HWND list = GetDlgItem(dialog, 101);
        Fill(list);
        ASSERT_EQ(ListViewItemCount(list), 3);
        EXPECT_EQ(ListViewItemText(list, 0, 0), u"c");
        EXPECT_EQ(ListViewItemText(list, 2, 1), u"1 K");
        EXPECT_EQ(ListViewItemData(list, 1), 20);
        EXPECT_FALSE(ListViewChecked(list, 1));
        EXPECT_TRUE(ListViewChecked(list, 2));
        EXPECT_EQ(ListViewSelection(list), -1);
        EXPECT_EQ(ListViewColumnWidth(list, 1), 50);
        // An index past the end appends; bad rows, columns and handles answer without harm.
        EXPECT_EQ(ListViewInsertItem(list, 99, {u"d"}, 40, false), 3);
        // The row was given one text for two columns; the second reads as empty.
        EXPECT_EQ(ListViewItemText(list, 3, 1), u"");
        EXPECT_EQ(ListViewItemText(list, 7, 0), u"");
        EXPECT_EQ(ListViewItemData(list, -1), 0);
        // Row 4 is the first index past the end now that d has been added.
        EXPECT_FALSE(ListViewSetChecked(list, 4, true));
        EXPECT_FALSE(ListViewSelect(list, -1));
        EXPECT_EQ(ListViewColumnWidth(list, 2), 0);
        EXPECT_EQ(ListViewItemCount(GetDlgItem(dialog, IDOK)), 0) << "a button is no list";
        EXPECT_FALSE(ListViewAddColumn(GetDlgItem(dialog, IDOK), u"x", 10, false));
        // Neither filling the list nor the refused calls above may have notified.
        EXPECT_TRUE(changes.empty());
        ASSERT_TRUE(ListViewDeleteAll(list));
        EXPECT_EQ(ListViewItemCount(list), 0);
        EXPECT_TRUE(changes.empty());
        TestClick(dialog, IDOK);
    }, nullptr, kListTemplate);
}

TEST_F(ListViewTest, ChecksAndSelectionNotifyForTheProgramAndTheUserAlike) {
    Run([&](HWND dialog) {
        HWND list = GetDlgItem(dialog, 101);
        Fill(list);
        ASSERT_TRUE(ListViewSelect(list, 1));
        EXPECT_EQ(ListViewSelection(list), 1);
        ASSERT_TRUE(ListViewSetChecked(list, 1, true));
        ASSERT_TRUE(ListViewSetChecked(list, 1, true));  // no change, no notification
        // Row 0 is c, which starts checked, so the toggle clears it; it does not select the row.
        ASSERT_TRUE(TestToggleListCheck(dialog, 101, 0));
        ASSERT_TRUE(TestSelect(dialog, 101, 2));
        // Each entry is the row's whole state after the step. Row 1 is selected while unchecked,
        // then checked; row 0 loses its check; row 2 is selected with the check it had from the
        // start. Row 1 losing the selection to row 2 adds no entry of its own.
        const std::vector<Change> expected = {
            {1, true, false}, {1, true, true}, {0, false, false}, {2, true, true}};
        EXPECT_EQ(changes, expected);
        EXPECT_EQ(ListViewSelection(list), 2);
        TestClick(dialog, IDOK);
    }, nullptr, kListTemplate);
}

}  // namespace
