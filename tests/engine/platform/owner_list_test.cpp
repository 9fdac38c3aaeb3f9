// Owner-drawn list boxes: the entries' height asked of the procedure, each entry drawn by it with its index,
// item data, place and state, and drawn again when its selection, focus or enabled state changes.

#include <algorithm>
#include <vector>

#include "dialog_test_support.h"

namespace {

// Runs dialogs with an owner-drawn list box and plays the dialog procedure's part through the
// recorder's hook, which answers the list's measure and draw requests. The hook stores these
// requests in two vectors; tests clear the draw requests before an action and look at them
// afterwards. A redraw can come later than the change that causes it, so tests either grab the
// window or wait until the wanted entry has been requested. The expected colours come from the
// same function the hook paints with, so one pixel shows both the item data and the selection of
// its entry.
constexpr int kList = 101;

// The second list, 102, lacks LBS_OWNERDRAWFIXED and serves as the plain counterpart in the height
// test. The OK button ends each dialog and is also the place the focus moves to when it leaves the
// list.
const VzDialogTemplate kOwnerListTemplate{
    902, 160, 110, u"Owner list",
    {
        {VzControlKind::ListBox, kList, 7, 7, 100, 80, u"",
         LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
        {VzControlKind::ListBox, 102, 112, 7, 40, 40, u"", WS_BORDER},
        {VzControlKind::DefPushButton, IDOK, 112, 89, 40, 14, u"OK", WS_TABSTOP},
    },
};

// A draw request as the procedure saw it.
struct Drawn {
    int index;
    // The value given with LB_SETITEMDATA, passed on by the list with each request.
    intptr_t data;
    VzRect rect;
    // A set of ODS_ bits. Tests mask out the bits they care about, except where the whole state is
    // expected to be ODS_DISABLED.
    uint32_t state;
    uint32_t action;
};

// The colour the procedure paints an entry in: its item data in red, full green when selected.
COLORREF EntryColor(intptr_t data, bool selected) {
    // Data 80 gives RGB(80, 0, 90), or RGB(80, 255, 90) when selected. The tests keep the data at
    // 240 or below, so that it fits a colour byte and each entry has its own red.
    return RGB(static_cast<int>(data), selected ? 255 : 0, 90);
}

// Extends the dialog fixture with a procedure that fixes the entry height at 18 and logs what the
// list asks of it.
class OwnerListTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The hook has to be in place before a test calls Run, because the list asks for its
        // height before WM_INITDIALOG.
        dlgRecorder.hook = [this](HWND, uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t* result) {
            if (message == WM_MEASUREITEM && wParam == kList) {
                auto* m = reinterpret_cast<VzMeasureItem*>(lParam);
                // The copy is taken before the height is overwritten, so measured keeps the height
                // the list proposed and not the 18 answered.
                measured.push_back(*m);
                m->itemHeight = 18;
                *result = 1;
                return true;
            }
            // Other messages, and requests of other controls, are left unhandled by the hook.
            if (message != WM_DRAWITEM || wParam != kList)
                return false;
            const auto* d = reinterpret_cast<const VzDrawItem*>(lParam);
            EXPECT_EQ(d->ctlType, ODT_LISTBOX);
            EXPECT_EQ(d->ctlId, kList);
            drawn.push_back(Drawn{d->itemId, d->itemData, d->rect, d->state, d->itemAction});
            d->dc->FillSolidRect(d->rect, EntryColor(d->itemData, d->state & ODS_SELECTED));
            // Paint spilling past the entry must not reach its neighbours.
            d->dc->FillSolidRect(VzRect{d->rect.left, d->rect.top - 6, d->rect.right, d->rect.top},
                                 RGB(0, 0, 255));
            *result = 1;
            return true;
        };
    }
    static void Fill(HWND dialog) {
        for (const intptr_t data : {40, 80, 120}) {
            // LB_ADDSTRING answers the new entry's index, which the item data is then attached to.
            // The texts are all alike, so only the data tells the entries apart: index i carries
            // 40 * (i + 1).
            const intptr_t at = SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<intptr_t>(u"x"));
            SendDlgItemMessage(dialog, kList, LB_SETITEMDATA, at, data);
        }
    }
    static VzRect ItemRect(HWND dialog, int index) {
        VzRect r{};
        // The rectangle is in the client coordinates of the list, so it can be compared with draw
        // requests and with pixels of the grabbed list. A refused index fails the test here,
        // though the helper still returns.
        EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_GETITEMRECT, index, reinterpret_cast<intptr_t>(&r)), 1);
        return r;
    }
    // The last draw request of an entry.
    const Drawn* LastOf(int index) const {
        // An entry can be requested several times, and the newest request shows its present state,
        // so the search runs backwards. The pointer leads into drawn and is valid only until that
        // vector is cleared or grows.
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
            if (it->index == index)
                return &*it;
        return nullptr;
    }
    // The list's measure requests as they arrived, before the hook's answer.
    std::vector<VzMeasureItem> measured;
    // Draw requests in order of arrival. Clearing it marks the start of the action under test.
    std::vector<Drawn> drawn;
};

TEST_F(OwnerListTest, TheProcedureSetsTheHeightAndDrawsEachEntryWithItsIndexDataAndPlace) {
    Run([&](HWND dialog) {
        // Asked once, before WM_INITDIALOG, with a height a line of the font fits into.
        ASSERT_EQ(measured.size(), 1u);
        EXPECT_EQ(measured[0].ctlId, kList);
        EXPECT_GE(measured[0].itemHeight, 12);
        EXPECT_GT(measured[0].itemWidth, 0);
        EXPECT_EQ(dlgRecorder.heard.front().message, WM_MEASUREITEM);
        EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_GETITEMHEIGHT, 0, 0), 18);

        Fill(dialog);
        SendDlgItemMessage(dialog, kList, LB_SETCURSEL, 1, 0);
        const VzRect r0 = ItemRect(dialog, 0), r2 = ItemRect(dialog, 2);
        EXPECT_EQ(r0.Height(), 18);
        // Entry 2 starts two entries below entry 0, and 2 * 18 = 36.
        EXPECT_EQ(r2.top - r0.top, 36);
        VzRect client;
        GetClientRect(GetDlgItem(dialog, kList), &client);
        EXPECT_GE(r0.left, 0);
        EXPECT_LE(r0.right, client.right);

        // Requests caused by filling and selecting are dropped, so that the ones examined belong
        // to the grab.
        drawn.clear();
        VzBitmap picture;
        ASSERT_TRUE(GrabWindow(GetDlgItem(dialog, kList), picture));
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const Drawn* d = LastOf(i);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->data, 40 * (i + 1));
            const VzRect r = ItemRect(dialog, i);
            EXPECT_EQ(d->rect.left, r.left);
            EXPECT_EQ(d->rect.top, r.top);
            EXPECT_EQ(d->rect.right, r.right);
            EXPECT_EQ(d->rect.bottom, r.bottom);
            EXPECT_EQ((d->state & ODS_SELECTED) != 0, i == 1);
            EXPECT_EQ(d->action, ODA_DRAWENTIRE);
            // What the procedure drew is what the list shows, up to the entry's last row (the next entry's
            // spill stays in its own entry).
            const COLORREF expected = EntryColor(d->data, i == 1);
            EXPECT_EQ(picture.PixelColor(r.left + 3, r.top + 1), expected);
            // The last row is where a neighbour's spill would show. Entry 1 also paints blue over
            // the six rows above its top, which are the last six of entry 0's 18. Without a clip,
            // row r.bottom - 1 of entry 0 could turn blue.
            EXPECT_EQ(picture.PixelColor(r.left + 3, r.bottom - 1), expected);
        }
        // Item data stays the list's to give.
        EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_GETITEMDATA, 2, 0), 120);
        TestClick(dialog, IDOK);
    }, nullptr, kOwnerListTemplate);
}

TEST_F(OwnerListTest, SelectionFocusAndEnabledChangesDrawTheEntriesAgain) {
    Run([&](HWND dialog) {
        Fill(dialog);
        SendDlgItemMessage(dialog, kList, LB_SETCURSEL, 0, 0);
        HWND list = GetDlgItem(dialog, kList);
        SetFocus(list);
        // The redraw after the focus change is delivered by the event loop, so the test waits for
        // a request that carries the focus bit.
        ASSERT_TRUE(WaitUntil([&] {
            const Drawn* d = LastOf(0);
            return d && (d->state & ODS_FOCUS);
        })) << "the focused entry is drawn with the focus";
        const Drawn* first = LastOf(0);
        EXPECT_TRUE(first->state & ODS_SELECTED);

        drawn.clear();
        ASSERT_TRUE(TestSelect(dialog, kList, 2));
        // A new choice changes two entries, the one losing the selection and the one gaining it,
        // and both must be requested before their states are compared.
        ASSERT_TRUE(WaitUntil([&] { return LastOf(0) && LastOf(2); }));
        EXPECT_EQ(LastOf(0)->state & (ODS_SELECTED | ODS_FOCUS), 0u) << "the old choice is drawn plain";
        EXPECT_EQ(LastOf(2)->state & (ODS_SELECTED | ODS_FOCUS), ODS_SELECTED | ODS_FOCUS);
        // The one notification comes from TestSelect, which acts as the user. The earlier
        // LB_SETCURSEL came from the program and sent none.
        EXPECT_EQ(dlgRecorder.Count(kList, LBN_SELCHANGE), 1u);

        // The focus leaving the list draws the chosen entry without it.
        drawn.clear();
        SetFocus(GetDlgItem(dialog, IDOK));
        ASSERT_TRUE(WaitUntil([&] { return LastOf(2) != nullptr; }));
        EXPECT_EQ(LastOf(2)->state & (ODS_SELECTED | ODS_FOCUS), ODS_SELECTED);

        // A disabled list draws its entries disabled.
        drawn.clear();
        EnableWindow(list, false);
        ASSERT_TRUE(WaitUntil([&] { return LastOf(1) != nullptr; }));
        // Entry 1 is neither selected nor focused, so the disabled bit must be its entire state.
        // Entry 2 would still carry its selection.
        EXPECT_EQ(LastOf(1)->state, ODS_DISABLED);
        TestClick(dialog, IDOK);
    }, nullptr, kOwnerListTemplate);
}

TEST_F(OwnerListTest, ScrolledEntriesAreDrawnWhereTheListShowsThem) {
    Run([&](HWND dialog) {
        // Thirty entries of 18 pixels are far taller than the list, so it can scroll. Index i gets
        // the data (i + 1) * 8: entry 12 has 104, and the last one has 240.
        for (intptr_t data = 1; data <= 30; ++data) {
            const intptr_t at = SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<intptr_t>(u"x"));
            SendDlgItemMessage(dialog, kList, LB_SETITEMDATA, at, data * 8);
        }
        SendDlgItemMessage(dialog, kList, LB_SETTOPINDEX, 12, 0);
        EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_GETTOPINDEX, 0, 0), 12);
        drawn.clear();
        VzBitmap picture;
        ASSERT_TRUE(GrabWindow(GetDlgItem(dialog, kList), picture));
        EXPECT_EQ(LastOf(0), nullptr) << "entries out of view are not drawn";
        // Entry 12 is the first in view, and entry 14 starts 36 pixels below it.
        for (const int i : {12, 14}) {
            SCOPED_TRACE(i);
            const Drawn* d = LastOf(i);
            ASSERT_NE(d, nullptr);
            const VzRect r = ItemRect(dialog, i);
            EXPECT_EQ(d->rect.top, r.top);
            EXPECT_EQ(d->rect.bottom, r.bottom);
            EXPECT_EQ(picture.PixelColor(r.left + 3, r.top + 2), EntryColor((i + 1) * 8, false));
        }
        // Entries out of view still have a rectangle. Entry 0 starts 12 * 18 = 216 pixels above
        // entry 12.
        EXPECT_LT(ItemRect(dialog, 0).top, 0) << "a rectangle above the view";
        TestClick(dialog, IDOK);
    }, nullptr, kOwnerListTemplate);
}

TEST_F(OwnerListTest, TheEntriesHeightChangesOnlyWithinItsRangeAndOnlyForOwnerDrawnLists) {
    Run([&](HWND dialog) {
        Fill(dialog);
        struct Case {
            int height;
            intptr_t answer;
            int expected;  // the height afterwards
        };
        // Heights from 1 to 255 are accepted with 0, and others are refused with LB_ERR. The
        // refused ones come first, while the height is still 18, to show that a refusal leaves it
        // alone.
        for (const Case& c : {Case{0, LB_ERR, 18}, Case{256, LB_ERR, 18}, Case{-4, LB_ERR, 18}, Case{24, 0, 24},
                              Case{1, 0, 1}, Case{255, 0, 255}}) {
            SCOPED_TRACE(c.height);
            EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_SETITEMHEIGHT, 0, c.height), c.answer);
            EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_GETITEMHEIGHT, 0, 0), c.expected);
        }
        // The last case left the height at 255. With 24, entry 2 starts 2 * 24 = 48 pixels below
        // entry 0.
        SendDlgItemMessage(dialog, kList, LB_SETITEMHEIGHT, 0, 24);
        EXPECT_EQ(ItemRect(dialog, 2).top - ItemRect(dialog, 0).top, 48) << "the entries are laid out again";
        // A plain list keeps the height of its texts; rectangles of missing entries are refused.
        EXPECT_EQ(SendDlgItemMessage(dialog, 102, LB_SETITEMHEIGHT, 0, 30), LB_ERR);
        EXPECT_GT(SendDlgItemMessage(dialog, 102, LB_GETITEMHEIGHT, 0, 0), 0);
        VzRect r{};
        // Index 3 is one past the last of the three entries. The next call names an existing entry
        // but gives no rectangle to fill, and is refused too.
        EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_GETITEMRECT, 3, reinterpret_cast<intptr_t>(&r)), LB_ERR);
        EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_GETITEMRECT, 0, 0), LB_ERR);
        TestClick(dialog, IDOK);
    }, nullptr, kOwnerListTemplate);
}

}  // namespace
