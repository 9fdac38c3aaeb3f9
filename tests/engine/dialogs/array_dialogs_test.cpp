// The array dialogs of the COPY command: what they show of the array record, what they store of typed
// values (bad ones keep the old value or read 0, never a message), the buttons that take a value from the
// screen, Cancel and the close box, Help, the order pictures, the kept place and the French texts.

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "database/drawing.h"
#include "database/units_record.h"
#include "dialog_test_support.h"
#include "dialogs/array_dialogs.h"
#include "dialogs/dialog_view.h"
#include "platform/bitmap.h"
#include "test_paths.h"

namespace array_dialogs_test {
namespace {

// Angles in the record are radians and the dialogs' fields are typed in degrees, so a typed 30 is
// compared with 30 * kDeg, about 0.5236.
constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;
constexpr int kIdHelp = 9;

using namespace array_copy_ids;
using namespace circ_array_ids;

// The host procedure is a plain function pointer that can capture nothing, so what it received is
// left in these globals for the help test to read.
bool g_helpSeen = false;
int g_helpNumber = 0;
void* g_helpWindow = nullptr;
// Copies the values out of the event while the call lasts, so the test reads them without touching
// the event record afterwards. The number of the help page is the first of the record's ints.
void RecordHelp(void* event) {
    const auto* r = static_cast<const VzEventRecord*>(event);
    g_helpSeen = true;
    g_helpNumber = r->ints[0];
    g_helpWindow = r->window;
}

// Runs both dialogs against one view and one array record. Each test gets a fresh fixture object,
// so prm starts from its own defaults, and several tests rely on them: 2 columns and rows, row
// distance 1, items rotated, 4 circular items filling 360 degrees, method 0, not clockwise.
class ArrayDialogsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        // The expected field texts depend on the drawing's units, so they are pinned here: with
        // base 0 and angles measured counterclockwise, 30 * kDeg in the record shows as "30.0".
        // Tests that need another base or direction change it themselves before they run a dialog.
        SetAngularUnits(drawing->units, 0);
        SetAngularPrecision(drawing->units, 4);
        SetAngleBase(drawing->units, 0.0);
        drawing->units.anglesClockwise = 0;
        view.drawing = drawing.get();
    }
    void TearDown() override {
        // The help procedure is registered outside the fixture and would outlive the test that set
        // it. Without this, a later run of the help test would not start with no host procedure,
        // as its first part requires.
        SetEventProc(VZ_EVENT_DGHELP, nullptr, 0, nullptr);
        DialogTest::TearDown();
    }

    // Runs a dialog whose script acts, then presses `end` (0: the close box) if the dialog is still open.
    int RunRect(const std::function<void(HWND)>& act, int end = IDOK) {
        // The script has to be in place before the dialog starts, because the next call returns
        // only once the dialog has ended. Its result is the code the dialog ended with, which the
        // tests compare with a button's id, a pick code or 0.
        ExpectDialogEnded(kArrayCopyDialogId, act, end);
        return RunArrayCopyDialog(&view, prm);
    }
    int RunCirc(const std::function<void(HWND)>& act, int end = IDOK) {
        // Works like RunRect and passes the same record, so a test can run both dialogs in turn on
        // one prm.
        ExpectDialogEnded(kCircArrayDialogId, act, end);
        return RunCircArrayDialog(&view, prm);
    }
    static std::u16string Field(HWND dialog, int id) { return GetDlgItemText(dialog, id); }
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }

    // The controls lie inside the dialog's client area, and a label ends before the control to its right on
    // its line starts, so that no text is cut or covered.
    static void ExpectLaidOutWithoutClipping(HWND dialog, std::initializer_list<int> ids,
                                             const std::vector<std::pair<int, int>>& labelAndField) {
        VzRect client;
        GetClientRect(dialog, &client);
        for (const int id : ids) {
            // A fatal failure here leaves only this helper. The calling script goes on, so the
            // dialog is still ended and the rest of the test still runs.
            ASSERT_NE(GetDlgItem(dialog, id), nullptr) << id;
            // The item's rectangle is relative to the dialog, as the client rectangle is, so the
            // two can be compared directly.
            const VzRect r = ItemRectInDialog(dialog, id);
            EXPECT_GE(r.left, 0) << id;
            EXPECT_LE(r.right, client.right) << id;
            EXPECT_LE(r.bottom, client.bottom) << id;
        }
        for (const auto& [label, field] : labelAndField) {
            // Both rectangles come from GetWindowRect in screen coordinates. The right edge is
            // exclusive, so a label that touches its field with equal values still passes.
            VzRect l, f;
            GetWindowRect(GetDlgItem(dialog, label), &l);
            GetWindowRect(GetDlgItem(dialog, field), &f);
            EXPECT_LE(l.right, f.left) << "label " << label << " runs into " << field;
        }
    }

    // The view holds only a plain pointer to the drawing. Members are destroyed in reverse order,
    // so declaring the drawing first keeps it alive until the view is gone.
    std::unique_ptr<VzDrawing> drawing;
    VzDialogView view;
    VzArrayPrm prm;
};

// ---- "Array copy" ---------------------------------------------------------------------------------------

TEST_F(ArrayDialogsTest, ArrayCopyShowsTheRecordAndStoresWhatIsTyped) {
    // Only these three values are set. The other texts expected below, such as 2 columns and a row
    // distance of 1, are the record's defaults.
    prm.ColumnDistance = 2.125;
    prm.Angle = 30 * kDeg;
    prm.Order = 1;
    EXPECT_EQ(RunRect([](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Array");
        EXPECT_EQ(Field(dialog, kColumnsEdit), u"2");
        EXPECT_EQ(Field(dialog, kRowsEdit), u"2");
        EXPECT_EQ(Field(dialog, kColumnDistEdit), u"2.125");
        EXPECT_EQ(Field(dialog, kRowDistEdit), u"1");
        EXPECT_EQ(Field(dialog, kAngleEdit), u"30.0");
        EXPECT_EQ(IsDlgButtonChecked(dialog, kRotateCheck), BST_CHECKED);
        // The radio buttons are indexed by the value of Order, so Order 1 checks the second one,
        // and clicking kOrderRadios[2] below stores 2.
        EXPECT_EQ(IsDlgButtonChecked(dialog, kOrderRadios[1]), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kOrderRadios[0]), BST_UNCHECKED);
        EXPECT_EQ(GetDlgItemText(dialog, 101), u"Dimension");
        EXPECT_EQ(GetDlgItemText(dialog, 120), u"Palette Path");
        EXPECT_EQ(GetDlgItemText(dialog, kPickDistances), u"<<");
        TestType(dialog, kColumnsEdit, u"5");
        TestType(dialog, kRowsEdit, u"3");
        TestType(dialog, kColumnDistEdit, u"2.5");
        TestType(dialog, kRowDistEdit, u"-4");
        TestType(dialog, kAngleEdit, u"-45");
        // A click toggles the box. It was checked when the dialog opened, so the record must end
        // with RotateItems false.
        TestClick(dialog, kRotateCheck);
        TestClick(dialog, kOrderRadios[2]);
    }), IDOK);
    EXPECT_EQ(prm.Columns, 5);
    EXPECT_EQ(prm.Rows, 3);
    // 2.5 and -4 have exact binary forms and compare equal. The angle goes through a conversion
    // from degrees and needs a tolerance.
    EXPECT_EQ(prm.ColumnDistance, 2.5);
    EXPECT_EQ(prm.RowDistance, -4.0);
    // A negative angle keeps its sign: -45 is stored as about -0.785 and is not brought to 315
    // degrees.
    EXPECT_NEAR(prm.Angle, -45 * kDeg, 1e-12);
    EXPECT_FALSE(prm.RotateItems);
    EXPECT_EQ(prm.Order, 2);
}

// Two typed texts and the counts the record must hold after OK, starting from 7 columns and 9
// rows.
struct CountCase {
    const char16_t* columns;
    const char16_t* rows;
    int32_t wantColumns;
    int32_t wantRows;
};

TEST_F(ArrayDialogsTest, BadCountsKeepTheOldOnesAndOnlyFiveCharactersAreRead) {
    // Text without a leading number, or an empty field, keeps the old count just as 0 and negative
    // numbers do. Leading blanks and a plus sign are accepted, so "  12" gives 12 and "+8" gives
    // 8.
    const CountCase cases[] = {
        {u"0", u"123456", 7, 12345},   // 0 keeps the count; six digits read as their first five
        {u"-3", u"4 rows", 7, 4},      // what follows the number is ignored
        {u"abc", u"", 7, 9},
        {u"  12", u"+8", 12, 8},
    };
    for (const CountCase& c : cases) {
        // OK stores into the same record in every pass, so the old counts are put back for each
        // case. They differ from each other and from the typed numbers, which shows whether a
        // count was kept or read.
        prm.Columns = 7;
        prm.Rows = 9;
        EXPECT_EQ(RunRect([&](HWND dialog) {
            TestType(dialog, kColumnsEdit, c.columns);
            TestType(dialog, kRowsEdit, c.rows);
        }), IDOK);
        EXPECT_EQ(prm.Columns, c.wantColumns) << "columns typed as " << ToUtf8(c.columns);
        EXPECT_EQ(prm.Rows, c.wantRows) << "rows typed as " << ToUtf8(c.rows);
    }
}

TEST_F(ArrayDialogsTest, UnreadableSpacingsReadZero) {
    EXPECT_EQ(RunRect([](HWND dialog) {
        // Spacings follow another rule than counts: the old value is not kept. "abc" gives 0, and
        // in "3,5" the comma ends the number, which leaves 3.
        TestType(dialog, kColumnDistEdit, u"abc");
        TestType(dialog, kRowDistEdit, u"3,5");
    }), IDOK);
    EXPECT_EQ(prm.ColumnDistance, 0.0);
    EXPECT_EQ(prm.RowDistance, 3.0);
}

// The array angle is a direction: the drawing's base angle and direction apply both ways.
TEST_F(ArrayDialogsTest, TheArrayAngleFollowsTheDrawingsBaseAndDirection) {
    // With a base of 90 degrees and clockwise measuring, the field shows the base minus the stored
    // angle: 90 - 60 = 30.
    SetAngleBase(drawing->units, 90 * kDeg);
    drawing->units.anglesClockwise = 1;
    prm.Angle = 60 * kDeg;  // 30 degrees clockwise from the base
    EXPECT_EQ(RunRect([](HWND dialog) {
        EXPECT_EQ(Field(dialog, kAngleEdit), u"30.0");
        TestType(dialog, kAngleEdit, u"45");
    }), IDOK);
    EXPECT_NEAR(prm.Angle, 45 * kDeg, 1e-12);
}

TEST_F(ArrayDialogsTest, PickButtonsStoreWhatWasTypedAndEndWithTheirCodes) {
    EXPECT_EQ(RunRect([](HWND dialog) {
        TestType(dialog, kColumnsEdit, u"6");
        TestType(dialog, kAngleEdit, u"10");
        // The click itself ends the dialog, so it has to be the last act of the script. The IDOK
        // that RunRect would press is then not needed, and the result is the button's own code.
        TestClick(dialog, kPickDistances);
    }), kArrayPickSpacings);
    // A pick button stores the fields as OK does. Otherwise the values typed before picking would
    // be lost when the dialog is opened again.
    EXPECT_EQ(prm.Columns, 6);
    EXPECT_NEAR(prm.Angle, 10 * kDeg, 1e-12);
    // The dialog shows the record again as the command reopens it.
    EXPECT_EQ(RunRect([](HWND dialog) {
        EXPECT_EQ(Field(dialog, kColumnsEdit), u"6");
        TestType(dialog, kRowDistEdit, u"7.5");
        TestClick(dialog, kPickAngle);
    }), kArrayPickAngle);
    EXPECT_EQ(prm.RowDistance, 7.5);
}

TEST_F(ArrayDialogsTest, CancelAndTheCloseBoxLeaveTheRecord) {
    // The close box ends the dialog with 0, so the same number serves as the way to end it and as
    // the expected result.
    for (const int end : {IDCANCEL, 0}) {
        // A copy taken before the run is the reference. The script changes a count, a check box
        // and the order, and none of them may reach the record unless the dialog ends by OK or a
        // pick button.
        const VzArrayPrm before = prm;
        EXPECT_EQ(RunRect([](HWND dialog) {
            TestType(dialog, kColumnsEdit, u"9");
            TestClick(dialog, kRotateCheck);
            TestClick(dialog, kOrderRadios[3]);
        }, end), end);
        EXPECT_EQ(prm.Columns, before.Columns);
        EXPECT_EQ(prm.RotateItems, before.RotateItems);
        EXPECT_EQ(prm.Order, before.Order);
    }
    // Escape is Cancel.
    EXPECT_EQ(RunRect([](HWND dialog) { TestKey(GetDlgItem(dialog, kColumnsEdit), VK_ESCAPE); }), IDCANCEL);
}

// The four pictures show the paths of the orders: from the first item (the selection, filled) along the
// first row for the orders by rows, up the first column for the orders by columns.
TEST_F(ArrayDialogsTest, OrderPicturesShowTheirPaths) {
    RunRect([](HWND dialog) {
        for (int order = 0; order < 4; ++order) {
            SCOPED_TRACE(order);
            VzRect client;
            GetClientRect(GetDlgItem(dialog, kOrderPictures[order]), &client);
            // The client area must be large enough to hold the sampled points, the farthest of
            // which are at x 64 and y 64.
            EXPECT_GE(client.Width(), 81);
            EXPECT_GE(client.Height(), 75);
            VzBitmap picture;
            // The assertion leaves only this script, after which the dialog is still cancelled.
            ASSERT_TRUE(GrabWindow(GetDlgItem(dialog, kOrderPictures[order]), picture));
            // Orders 0 and 1 go by rows, 2 and 3 by columns.
            const bool byRows = order < 2;
            // Pixel rows count downwards, so y 64 lies near the bottom: the first item is at the
            // lower left and the array grows upwards. The next two points lie just right of it and
            // just above it, and exactly one of them is on the red path, depending on the order.
            EXPECT_EQ(picture.PixelColor(12, 64), RGB(0, 0, 128)) << "the first item";
            EXPECT_EQ(picture.PixelColor(28, 60), byRows ? RGB(192, 0, 0) : RGB(255, 255, 255));
            EXPECT_EQ(picture.PixelColor(16, 49), byRows ? RGB(255, 255, 255) : RGB(192, 0, 0));
        }
        // Alternating rows come back along the second row: a step up at its right end; rows in one
        // direction go back to the left end for it.
        VzBitmap zigzag, straight;
        ASSERT_TRUE(GrabWindow(GetDlgItem(dialog, kOrderPictures[0]), zigzag));
        ASSERT_TRUE(GrabWindow(GetDlgItem(dialog, kOrderPictures[1]), straight));
        // The point lies above the right end of the first row. Order 0 steps up there and is red.
        // For order 1 any colour other than red will do.
        EXPECT_EQ(zigzag.PixelColor(64, 49), RGB(192, 0, 0));
        EXPECT_NE(straight.PixelColor(64, 49), RGB(192, 0, 0));
    }, IDCANCEL);
}

// Help stays shown without a host procedure (pressing it does nothing) and reports 52 with one.
TEST_F(ArrayDialogsTest, HelpReportsItsNumbersToTheHost) {
    // Only the address of this int matters: it is handed over as the event window and must come
    // back unchanged in the help event.
    int viewStandIn = 0;
    int focusRestored = 0;
    view.eventWindow = &viewStandIn;
    // The lambda refers to a local variable of this test, so each dialog run on this view has to
    // end before the test returns.
    view.restoreFocus = [&] { ++focusRestored; };
    RunRect([](HWND dialog) {
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kIdHelp)));
        TestClick(dialog, kIdHelp);
        EXPECT_TRUE(IsDialogRunning(dialog));
    }, IDCANCEL);
    SetEventProc(VZ_EVENT_DGHELP, RecordHelp, 0, nullptr);
    for (const int expected : {52, 53}) {
        // Cleared before each run, so that a call left over from the previous dialog cannot pass
        // for this one.
        g_helpSeen = false;
        // One script serves both dialogs. It also checks that pressing Help leaves the dialog
        // open, so that IDCANCEL is what ends it.
        const auto pressHelp = [](HWND dialog) {
            TestClick(dialog, kIdHelp);
            EXPECT_TRUE(IsDialogRunning(dialog));
        };
        if (expected == 52)
            RunRect(pressHelp, IDCANCEL);
        else
            RunCirc(pressHelp, IDCANCEL);
        EXPECT_TRUE(g_helpSeen);
        EXPECT_EQ(g_helpNumber, expected);
        EXPECT_EQ(g_helpWindow, &viewStandIn);
    }
    // Three dialogs were run, one without a host procedure and two with it, and the focus is given
    // back once for each.
    EXPECT_EQ(focusRestored, 3);
}

TEST_F(ArrayDialogsTest, EachDialogKeepsItsPlace) {
    VzRect first;
    RunRect([&](HWND dialog) {
        // The first opening must find no kept place, or the dialog would not be centred.
        ExpectCentredOn(dialog, ScreenRect());
        // Only the position changes; the width and height are passed back as they were. The
        // rectangle is then read from the window, so the second run is compared with where the
        // dialog really ended up. Both runs are cancelled, so the place is kept without OK.
        MoveWindow(dialog, 40, 50, WindowRect(dialog).Width(), WindowRect(dialog).Height(), true);
        first = WindowRect(dialog);
    }, IDCANCEL);
    RunRect([&](HWND dialog) {
        EXPECT_EQ(WindowRect(dialog).left, first.left);
        EXPECT_EQ(WindowRect(dialog).top, first.top);
    }, IDCANCEL);
    // The circular array has a place of its own.
    RunCirc([](HWND dialog) { ExpectCentredOn(dialog, ScreenRect()); }, IDCANCEL);
}

TEST_F(ArrayDialogsTest, OneDialogOfAKindAtATime) {
    // The inner call is made while the first dialog is still running and returns -1 at once. It
    // calls RunArrayCopyDialog directly because RunRect would announce a script for a dialog that
    // never opens.
    RunRect([&](HWND) { EXPECT_EQ(RunArrayCopyDialog(&view, prm), -1); }, IDCANCEL);
}

// ---- "Circ Array" ---------------------------------------------------------------------------------------

TEST_F(ArrayDialogsTest, CircArrayShowsTheRecordAndStoresWhatIsTyped) {
    // The values show how coordinates are written: a fraction is kept as in 1.5 and 20.25, while
    // whole numbers appear without decimals, as "-2" and "10".
    prm.BasePoint = CGePoint{1.5, -2.0};
    prm.Centre = CGePoint{10.0, 20.25};
    EXPECT_EQ(RunCirc([](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Circular Array");
        EXPECT_EQ(Field(dialog, kObjectX), u"1.5");
        EXPECT_EQ(Field(dialog, kObjectY), u"-2");
        EXPECT_EQ(Field(dialog, kCentreX), u"10");
        EXPECT_EQ(Field(dialog, kCentreY), u"20.25");
        EXPECT_EQ(SendDlgItemMessage(dialog, kMethodList, CB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(SendDlgItemMessage(dialog, kMethodList, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(Field(dialog, kItemsEdit), u"4");
        EXPECT_EQ(Field(dialog, kFillEdit), u"360.0") << "a full turn is not brought to 0";
        // The defaults agree with each other: 4 items over 360 degrees are 90 degrees apart.
        EXPECT_EQ(Field(dialog, kBetweenEdit), u"90.0");
        EXPECT_EQ(IsDlgButtonChecked(dialog, kClockwiseCheck), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kCircRotateCheck), BST_CHECKED);
        EXPECT_EQ(GetDlgItemText(dialog, kPickObject), u"<-");
        TestType(dialog, kObjectX, u"3");
        TestType(dialog, kObjectY, u"4.5");
        TestType(dialog, kCentreX, u"-1");
        // An unreadable coordinate reads 0, like a spacing, so the old 20.25 is not kept.
        TestType(dialog, kCentreY, u"x");
        // The number of items has to be typed before method 2 is selected below, since that method
        // disables its field.
        TestType(dialog, kItemsEdit, u"6");
        TestType(dialog, kFillEdit, u"180");
        // TestType reports false when the field is disabled, so the refused text here is part of
        // the check.
        EXPECT_FALSE(TestType(dialog, kBetweenEdit, u"30")) << "method 0 does not take the angle between items";
        TestSelect(dialog, kMethodList, 2);
        TestType(dialog, kBetweenEdit, u"30");
        TestClick(dialog, kClockwiseCheck);
        TestClick(dialog, kCircRotateCheck);
    }), IDOK);
    EXPECT_EQ(prm.BasePoint.x, 3.0);
    EXPECT_EQ(prm.BasePoint.y, 4.5);
    EXPECT_EQ(prm.Centre.x, -1.0);
    EXPECT_EQ(prm.Centre.y, 0.0);
    EXPECT_EQ(prm.Items, 6);  // a disabled field is read all the same
    EXPECT_EQ(prm.Method, 2);
    EXPECT_NEAR(prm.FillAngle, kPi, 1e-12);
    EXPECT_NEAR(prm.BetweenAngle, kPi / 6, 1e-12);
    EXPECT_TRUE(prm.Clockwise);
    EXPECT_FALSE(prm.RotateItems);
}

TEST_F(ArrayDialogsTest, TheMethodEnablesTheValuesItGives) {
    // Indexed by the method. Two of the three values are enabled in each row, and the remaining
    // one is the value the method does not ask for.
    struct Enabling {
        bool items, fill, between;
    };
    const Enabling enabling[3] = {{true, true, false}, {true, false, true}, {false, true, true}};
    // Starting with a method other than the default checks that the fields are enabled correctly
    // on opening, not only after a selection.
    prm.Method = 1;
    EXPECT_EQ(RunCirc([&](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessage(dialog, kMethodList, CB_GETCURSEL, 0, 0), 1);
        // The first pass checks the state on opening, so nothing is selected then. Each later pass
        // changes the method, and the last one leaves 2 to be stored by OK.
        for (const int method : {1, 2, 0, 2}) {
            SCOPED_TRACE(method);
            if (SendDlgItemMessage(dialog, kMethodList, CB_GETCURSEL, 0, 0) != method)
                TestSelect(dialog, kMethodList, method);
            EXPECT_EQ(Enabled(dialog, kItemsEdit), enabling[method].items);
            EXPECT_EQ(Enabled(dialog, kFillEdit), enabling[method].fill);
            // A pick button is enabled together with the field it fills.
            EXPECT_EQ(Enabled(dialog, kPickFill), enabling[method].fill);
            EXPECT_EQ(Enabled(dialog, kBetweenEdit), enabling[method].between);
            EXPECT_EQ(Enabled(dialog, kPickBetween), enabling[method].between);
        }
    }), IDOK);
    EXPECT_EQ(prm.Method, 2);
}

// Texts typed into the three fields and the values expected in the record. The angles are in
// degrees here and are converted when compared.
struct CircValueCase {
    const char16_t* items;
    const char16_t* fill;
    const char16_t* between;
    int32_t wantItems;
    double wantFill;     // degrees
    double wantBetween;  // degrees
};

TEST_F(ArrayDialogsTest, CircularValuesOutOfRangeAreMendedOrKept) {
    // The old values are 5 items, 120 degrees to fill and 10 between items. The limit on the angle
    // between items is the angle to fill as already mended: with 60 typed, 75 is cut to 60. The
    // three values are not fitted to each other: in the first case 360 / 45 would give 8 items,
    // yet the count stays 5.
    const CircValueCase cases[] = {
        {u"1", u"0", u"45", 5, 360, 45},        // one item keeps the count; no angle fills the circle
        {u"abc", u"400", u"45", 5, 360, 45},    // more than a full turn fills the circle
        {u"3", u"-90", u"20", 3, 120, 20},      // a negative angle to fill keeps the old one
        {u"3", u"60", u"75", 3, 60, 60},        // between items at most the angle to fill
        {u"3", u"60", u"0", 3, 60, 10},         // no angle between items keeps the old one
        {u"3", u"60", u"-5", 3, 60, 10},
        {u"123456", u"90", u"10", 12345, 90, 10},
    };
    for (const CircValueCase& c : cases) {
        prm.Items = 5;
        prm.FillAngle = 120 * kDeg;
        prm.BetweenAngle = 10 * kDeg;
        // The previous case ended with method 2, under which the items field is disabled. Method 0
        // makes it and the angle to fill typable again.
        prm.Method = 0;
        EXPECT_EQ(RunCirc([&](HWND dialog) {
            TestType(dialog, kItemsEdit, c.items);
            TestType(dialog, kFillEdit, c.fill);
            TestSelect(dialog, kMethodList, 2);  // the angle between items enabled
            TestType(dialog, kBetweenEdit, c.between);
        }), IDOK);
        SCOPED_TRACE(ToUtf8(c.fill) + " / " + ToUtf8(c.between));
        EXPECT_EQ(prm.Items, c.wantItems);
        EXPECT_NEAR(prm.FillAngle, c.wantFill * kDeg, 1e-12);
        EXPECT_NEAR(prm.BetweenAngle, c.wantBetween * kDeg, 1e-12);
    }
}

// The angles to fill and between items are sweeps: in a drawing measuring angles clockwise from north,
// 90 typed is still a quarter turn (the record's own switch gives the array's direction).
TEST_F(ArrayDialogsTest, SweepsIgnoreTheDrawingsBaseAndDirection) {
    // The same units as in the test of the array angle, where they do change the value. Applied to
    // a sweep, they would turn a typed 90 into 90 - 90 = 0 and a typed 30 into 60.
    SetAngleBase(drawing->units, 90 * kDeg);
    drawing->units.anglesClockwise = 1;
    prm.FillAngle = 2 * kPi;
    prm.BetweenAngle = 45 * kDeg;
    // Method 2 is the one that enables both angles, so both can be typed.
    prm.Method = 2;
    EXPECT_EQ(RunCirc([](HWND dialog) {
        EXPECT_EQ(Field(dialog, kFillEdit), u"360.0");
        EXPECT_EQ(Field(dialog, kBetweenEdit), u"45.0");
        TestType(dialog, kFillEdit, u"90");
        TestType(dialog, kBetweenEdit, u"30");
    }), IDOK);
    EXPECT_NEAR(prm.FillAngle, 90 * kDeg, 1e-12);
    EXPECT_NEAR(prm.BetweenAngle, 30 * kDeg, 1e-12);
}

TEST_F(ArrayDialogsTest, CircularPickButtonsStoreWhatWasTypedAndEndWithTheirCodes) {
    // Each pick button with the code its dialog must end with, which tells the command what to ask
    // for on the screen.
    const std::pair<int, int> buttons[] = {{kPickObject, kArrayPickObjectPoint},
                                           {kPickCentre, kArrayPickCentre},
                                           {kPickFill, kArrayPickFillAngle},
                                           {kPickBetween, kArrayPickBetweenAngle}};
    int n = 0;
    for (const auto& [pressed, code] : buttons) {
        ++n;
        const int button = pressed;  // a lambda may not name a structured binding (C++17 rules of clang 14)
        // Method 0 disables the button for the angle between items and method 1 the one for the
        // angle to fill. The items field is enabled under both, so the count can be typed in every
        // pass.
        prm.Method = button == kPickBetween ? 1 : 0;  // the count and the button's angle enabled
        // Gives "2" for the first button up to "5" for the fourth. The text differs in each pass,
        // so a value left by the previous pass cannot satisfy the checks, and it starts above 1
        // because a single item would keep the old count.
        const std::u16string typed(1, static_cast<char16_t>(u'0' + n + 1));
        EXPECT_EQ(RunCirc([&](HWND dialog) {
            TestType(dialog, kItemsEdit, typed);
            TestType(dialog, kCentreX, typed);
            TestClick(dialog, button);
        }), code);
        EXPECT_EQ(prm.Items, n + 1);
        EXPECT_EQ(prm.Centre.x, n + 1.0);
    }
}

TEST_F(ArrayDialogsTest, CircularCancelAndCloseLeaveTheRecord) {
    for (const int end : {IDCANCEL, 0}) {
        const VzArrayPrm before = prm;
        EXPECT_EQ(RunCirc([](HWND dialog) {
            // Typed while method 0 still enables the field; the selection after it disables it.
            TestType(dialog, kItemsEdit, u"9");
            TestSelect(dialog, kMethodList, 2);
            TestClick(dialog, kClockwiseCheck);
        }, end), end);
        EXPECT_EQ(prm.Items, before.Items);
        EXPECT_EQ(prm.Method, before.Method);
        EXPECT_EQ(prm.Clockwise, before.Clockwise);
    }
}

// ---- French ---------------------------------------------------------------------------------------------

TEST_F(ArrayDialogsTest, BothDialogsSpeakFrenchWithoutCuttingTheirTexts) {
    // The texts are loaded into the engine's shared table, so this has to happen before the
    // dialogs open and be undone at the end of the test. If loading fails, the path is shown and
    // the test stops here.
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    RunRect([](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"R\u00e9seau rectangulaire");
        EXPECT_EQ(GetDlgItemText(dialog, kRotateCheck), u"Faire pivoter les copies");
        EXPECT_EQ(GetDlgItemText(dialog, IDCANCEL), u"Annuler");
        // Plain numbers are the ids of the controls without a named constant. The pairs that
        // follow couple each label with the field to its right, where a longer French text would
        // run into it first.
        ExpectLaidOutWithoutClipping(dialog, {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114,
                                              115, 120, 121, 122, 123, 124, 125, 126, 127, 128, IDOK, IDCANCEL, kIdHelp},
                                     {{102, kColumnsEdit}, {104, kRowsEdit}, {107, kColumnDistEdit}, {109, kRowDistEdit},
                                              {112, kAngleEdit}});
        SaveDialogPicture(dialog, "french_array_copy");
    }, IDCANCEL);
    // Opens the circular dialog with the angle between items enabled and the angle to fill
    // disabled.
    prm.Method = 1;
    RunCirc([](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"R\u00e9seau polaire");
        EXPECT_EQ(GetDlgItemText(dialog, 121), u"M\u00e9thode et valeurs");
        EXPECT_EQ(GetDlgItemText(dialog, kClockwiseCheck), u"Sens horaire");
        ExpectLaidOutWithoutClipping(dialog, {101, 103, 105, 106, 107, 109, 111, 112, 121, 122, 123, 124, 125, 126,
                                              127, 128, 129, 130, 131, 132, IDOK, IDCANCEL, kIdHelp},
                                     {{123, kItemsEdit}, {125, kFillEdit}, {128, kBetweenEdit}});
        SaveDialogPicture(dialog, "french_circ_array");
    }, IDCANCEL);
    // Puts the default texts back, since other tests compare with the English ones. Failures
    // inside the layout helper do not skip this line, as they return only from the helper.
    SetDefaultTexts();
}

}  // namespace
}  // namespace array_dialogs_test
