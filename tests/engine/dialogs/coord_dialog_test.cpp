// The coordinate input: Cartesian and polar, absolute and relative, in the drawing's angle settings.

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "database/drawing.h"
#include "database/units_record.h"
#include "dialog_test_support.h"
#include "dialogs/dialog_view.h"
#include "dialogs/input_dialogs.h"
#include "foundation/number_text.h"

namespace {

// Drives the modal coordinate dialog through scripts that type into its fields, and compares the
// texts shown and the point handed back. A test may set the drawing's angle settings or the
// remembered coordinate system first, then calls Run, which queues the script and opens the dialog
// on that drawing. The systems are list indexes: 0 and 1 are Cartesian, 2 and 3 polar, and the odd
// ones measure from the base point. The remembered system lives in the engine's shared dialog
// state, not in the fixture.
constexpr int kSystemList = 102;
constexpr int kX = 104;
constexpr int kY = 105;
constexpr int kAngle = 109;
constexpr int kDistance = 111;
constexpr int kBaseText = 112;
constexpr double kPi = std::numbers::pi;

class CoordDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        SetAngularUnits(drawing->units, 0);
        SetAngularPrecision(drawing->units, 5);
        SetAngleBase(drawing->units, 0.0);
        drawing->units.anglesClockwise = 0;
        drawing->units.marks = {u'\u00b0', u'\'', u'"'};
    }
    // Runs the dialog from (13, 14) with the base (10, 10); the script acts, then presses `end`.
    bool Run(const std::function<void(HWND)>& act, CGePoint& point, int end = IDOK) {
        // The script is queued first because the next call is modal: it returns only once the
        // dialog has ended, so nothing after it could act on the fields.
        ExpectDialogEnded(kInputCoordDialogId, act, end);
        return RunInputCoordDialog(&view, drawing.get(), CGePoint{10.0, 10.0}, point);
    }
    static void Choose(HWND dialog, int system) { ASSERT_TRUE(TestSelect(dialog, kSystemList, system)); }
    static std::u16string Field(HWND dialog, int id) { return GetDlgItemText(dialog, id); }

    std::unique_ptr<VzDrawing> drawing;
    VzDialogView view;
};

TEST_F(CoordDialogTest, RelativeCartesianAndPolarFieldsFollowEachOther) {
    CGePoint point{13.0, 14.0};
    EXPECT_TRUE(Run(
        [&](HWND dialog) {
            EXPECT_EQ(GetWindowText(dialog), u"Input Coordinates");
            EXPECT_EQ(SendDlgItemMessage(dialog, kSystemList, CB_GETCOUNT, 0, 0), 4);
            EXPECT_EQ(SendDlgItemMessage(dialog, kSystemList, CB_GETCURSEL, 0, 0), 0);
            Choose(dialog, 1);  // Cartesian, relative
            // (13, 14) less the base (10, 10) is (3, 4), hence the distance 5 and the angle
            // atan2(4, 3) = 53.1301 degrees.
            EXPECT_EQ(Field(dialog, kX), u"3");
            EXPECT_EQ(Field(dialog, kY), u"4");
            EXPECT_EQ(Field(dialog, kDistance), u"5");
            EXPECT_EQ(Field(dialog, kAngle), u"53.1301");
            EXPECT_EQ(Field(dialog, kBaseText), u"Base point : 10, 10");
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kX)));
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kDistance)));
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kBaseText)));
            SaveDialogPicture(dialog, "input_coordinates");
            // In system 1 the 0 is an offset from the base, so x becomes 10 + 0 while y stays 14;
            // the polar fields follow from the offset (0, 4).
            TestType(dialog, kX, u"0");  // the point moves to (10, 14)
            EXPECT_EQ(Field(dialog, kDistance), u"4");
            EXPECT_EQ(Field(dialog, kAngle), u"90.0");  // angle texts keep one decimal
            EXPECT_EQ(Field(dialog, kX), u"0") << "the field typed in is not rewritten";
        },
        point));
    EXPECT_DOUBLE_EQ(point.x, 10.0);
    EXPECT_DOUBLE_EQ(point.y, 14.0);
    EXPECT_EQ(EngineDialogsState().coordSystem, 1) << "the choice stays";
}

TEST_F(CoordDialogTest, PolarEntryMovesThePointFromTheReference) {
    CGePoint point{13.0, 14.0};
    EngineDialogsState().coordSystem = 3;  // polar, relative, from an earlier opening
    EXPECT_TRUE(Run(
        [&](HWND dialog) {
            EXPECT_EQ(SendDlgItemMessage(dialog, kSystemList, CB_GETCURSEL, 0, 0), 3);
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kX)));
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kAngle)));
            TestType(dialog, kAngle, u"180");
            // The distance of 5 is kept while the angle turns, which puts the point at offset (-5,
            // 0); the shorter distance then keeps the angle and gives (-2.5, 0), that is (7.5,
            // 10).
            EXPECT_EQ(Field(dialog, kX), u"-5");
            EXPECT_EQ(Field(dialog, kY), u"0");
            TestType(dialog, kDistance, u"2.5");
            EXPECT_EQ(Field(dialog, kX), u"-2.5");
        },
        point));
    // A tolerance is needed because the sine of pi in floating point is not exactly 0.
    EXPECT_NEAR(point.x, 7.5, 1e-12);
    EXPECT_NEAR(point.y, 10.0, 1e-12);
}

TEST_F(CoordDialogTest, SwitchingSystemsKeepsThePoint) {
    CGePoint point{13.0, 14.0};
    EXPECT_TRUE(Run(
        [&](HWND dialog) {
            Choose(dialog, 2);  // polar, absolute
            // Measured from the origin, not the base: sqrt(169 + 196) is about 19.10497.
            EXPECT_EQ(Field(dialog, kDistance), FormatDecimal(std::hypot(13.0, 14.0), 5, false));
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kBaseText)));
            Choose(dialog, 1);  // Cartesian, relative
            EXPECT_EQ(Field(dialog, kX), u"3");
            EXPECT_EQ(Field(dialog, kY), u"4");
            Choose(dialog, 0);
            EXPECT_EQ(Field(dialog, kX), u"13");
        },
        point));
    EXPECT_DOUBLE_EQ(point.x, 13.0);
    EXPECT_DOUBLE_EQ(point.y, 14.0);
}

TEST_F(CoordDialogTest, CancelAndTheCloseBoxLeaveThePoint) {
    // Here 0 is the ending by the close box; both endings must discard the 99 typed.
    for (int end : {IDCANCEL, 0}) {
        CGePoint point{13.0, 14.0};
        EXPECT_FALSE(Run([&](HWND dialog) { TestType(dialog, kX, u"99"); }, point, end));
        EXPECT_EQ(point.x, 13.0);
        EXPECT_EQ(point.y, 14.0);
    }
}

TEST_F(CoordDialogTest, UnreadableNumbersCountAsZero) {
    CGePoint point{13.0, 14.0};
    EXPECT_TRUE(Run(
        [&](HWND dialog) {
            TestType(dialog, kX, u"abc");
            // Reading stops at the comma, which leaves 2. The result (0, 2) also needs system 0,
            // since offsets from the base would give (10, 12).
            TestType(dialog, kY, u"2,5");
        },
        point));
    EXPECT_EQ(point.x, 0.0);
    EXPECT_EQ(point.y, 2.0);
}

struct AngleCase {
    int precision;
    double degrees;
    const char16_t* shown;
};

TEST_F(CoordDialogTest, AnglesShowInDegreesMinutesAndSeconds) {
    SetAngularUnits(drawing->units, 1);
    // 359.9999 degrees is 359 degrees 59.994 minutes, or 59 minutes 59.64 seconds. Rounded to
    // minutes it carries up to 360, while rounded to seconds the full turn is shown as 0. The last
    // case is 12 degrees plus 30.25 minutes, that is 30 minutes 15 seconds.
    const AngleCase cases[] = {
        {2, 359.9999, u"360\u00b000'"},
        {4, 359.9999, u"0\u00b000'00\""},
        {0, 45.4, u"45\u00b0"},
        {4, 12.504166666666, u"12\u00b030'15\""},
    };
    for (const AngleCase& c : cases) {
        SetAngularPrecision(drawing->units, c.precision);
        EngineDialogsState().coordSystem = 2;
        const double a = c.degrees * kPi / 180.0;
        // A point on the unit circle around the origin has the wanted angle in system 2, which
        // does not measure from the base point.
        CGePoint point{std::cos(a), std::sin(a)};
        Run([&](HWND dialog) { EXPECT_EQ(Field(dialog, kAngle), c.shown) << c.degrees; }, point, IDCANCEL);
    }
}

TEST_F(CoordDialogTest, TypedAnglesAreReadInTheDrawingsUnitsWithItsBaseAndDirection) {
    struct Case {
        int units;
        double base;
        int clockwise;
        const char16_t* typed;
        double degrees;  // the direction of the point from the origin
    };
    // With units 1 the underscores part degrees, minutes and seconds: 12 + 30/60 + 15/3600 =
    // 12.50417, and a decimal point ends the reading, so 12.75 gives 12. With the base at 90
    // degrees, 30 gives 90 + 30 = 120, or 90 - 30 = 60 when clockwise. With units 2 a full turn is
    // 400, so 100 is 90 degrees.
    const Case cases[] = {
        {1, 0.0, 0, u"12_30_15", 12.5041666666667},
        {1, 0.0, 0, u"12_30", 12.5},
        {1, 0.0, 0, u"12.75", 12.0},
        {0, kPi / 2, 0, u"30", 120.0},
        {0, kPi / 2, 1, u"30", 60.0},
        {2, 0.0, 0, u"100", 90.0},
        {0, 0.0, 0, u"abc", 0.0},
    };
    for (const Case& c : cases) {
        SetAngularUnits(drawing->units, c.units);
        SetAngleBase(drawing->units, c.base);
        drawing->units.anglesClockwise = c.clockwise;
        EngineDialogsState().coordSystem = 2;
        CGePoint point{5.0, 0.0};
        EXPECT_TRUE(Run([&](HWND dialog) { TestType(dialog, kAngle, c.typed); }, point));
        EXPECT_NEAR(std::atan2(point.y, point.x) * 180.0 / kPi, c.degrees, 1e-9) << ToUtf8(c.typed);
        EXPECT_NEAR(std::hypot(point.x, point.y), 5.0, 1e-12);
    }
}

// These are globals because the event procedure is a plain function and cannot capture the test's
// locals.
bool g_coordHelpSeen = false;
int g_coordHelpNumber = 0;
void* g_coordHelpWindow = nullptr;
void RecordCoordHelp(void* event) {
    const VzEventRecord* r = static_cast<const VzEventRecord*>(event);
    g_coordHelpSeen = true;
    g_coordHelpNumber = r->ints[0];
    g_coordHelpWindow = r->window;
}

TEST_F(CoordDialogTest, HelpStaysVisibleAndReportsNumber42ToTheHost) {
    int viewStandIn = 0;
    int focusRestored = 0;
    // Only the address counts: the test compares it with the window pointer the event carries.
    view.eventWindow = &viewStandIn;
    view.restoreFocus = [&] { ++focusRestored; };
    CGePoint point{13.0, 14.0};
    Run(
        [&](HWND dialog) {
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 9)));
            TestClick(dialog, 9);  // no host procedure: nothing happens
            EXPECT_TRUE(IsDialogRunning(dialog));
        },
        point, IDCANCEL);
    EXPECT_EQ(focusRestored, 1);

    SetEventProc(VZ_EVENT_DGHELP, RecordCoordHelp, 0, nullptr);
    g_coordHelpSeen = false;
    Run(
        [&](HWND dialog) {
            TestClick(dialog, 9);
            EXPECT_TRUE(IsDialogRunning(dialog));
        },
        point, IDCANCEL);
    EXPECT_TRUE(g_coordHelpSeen);
    EXPECT_EQ(g_coordHelpNumber, 42);
    EXPECT_EQ(g_coordHelpWindow, &viewStandIn);
    EXPECT_EQ(focusRestored, 2);
}

TEST_F(CoordDialogTest, ItOpensCentredOnTheScreenInTheLanguageOfTheEngine) {
    EngineLangTable().Set(u"DG_INPCOORD", u"Saisie des coordonn\u00e9es");
    EngineLangTable().Set(u"DG_COORD_SYSTEM", u"Syst\u00e8me de coordonn\u00e9es :");
    EngineLangTable().Set(u"DG_COORD_CART", u"Cart\u00e9siennes");
    EngineLangTable().Set(u"DG_COORD_POLAR", u"Polaires");
    EngineLangTable().Set(u"DG_COORD_DIST", u"Distance :");
    EngineLangTable().Set(u"DG_COORD_CARTREL", u"Cart\u00e9siennes, relatives");
    EngineLangTable().Set(u"DG_COORD_BASEPT", u"Point de base");
    EngineLangTable().Set(u"DG_CANCEL", u"Annuler");
    EngineLangTable().Set(u"DG_HELP", u"Aide");
    CGePoint point{13.0, 14.0};
    Run(
        [&](HWND dialog) {
            ExpectCentredOn(dialog, ScreenRect());
            EXPECT_EQ(GetWindowText(dialog), u"Saisie des coordonn\u00e9es");
            Choose(dialog, 1);
            // The label is put together from the translated text and the base's coordinates, so
            // the separators are the same in both languages.
            EXPECT_EQ(Field(dialog, kBaseText), u"Point de base : 10, 10");
            SaveDialogPicture(dialog, "input_coordinates_fr");
        },
        point, IDCANCEL);
}

}  // namespace
