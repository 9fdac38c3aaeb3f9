// The pieces the engine's dialogs share: formatted texts, number fields, the Help button and its event,
// shifting the buttons into Help's place, placement, icons.

#include <unistd.h>

#include <array>
#include <climits>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "database/events.h"
#include "dialog_test_support.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/input_dialogs.h"
#include "platform/bitmap.h"

namespace {

namespace fs = std::filesystem;

// Exercises the helpers that dialogs share, many of them on a small dialog with an edit field and
// three buttons. WithFieldDialog opens it, hands its window to a script and ends it, so a test can
// type into real controls and measure them. The event switch, the event record, the icons and the
// C locale are state that outlives a single call, so tests set them up themselves, and
// ScopedLocale and ResetDialogIcons put theirs back. The last test uses the same layout with a
// procedure that opens a message box.
constexpr int kTestDialogId = 0x7fff0;
constexpr int kField = 101;

// A dialog with one edit field and the usual OK, Cancel and Help row.
const VzDialogTemplate kFieldTemplate{
    kTestDialogId, 200, 60, u"Fields",
    {
        {VzControlKind::Edit, kField, 7, 7, 120, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::DefPushButton, IDOK, 35, 40, 50, 14, u"OK", WS_TABSTOP},
        {VzControlKind::PushButton, IDCANCEL, 89, 40, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 143, 40, 50, 14, u"Help", WS_TABSTOP},
    }};

// OK and Cancel end the dialog with their own id as its result; the Help button is left unhandled.
// Answering 1 to WM_INITDIALOG leaves the initial focus to the system.
intptr_t FieldDialogProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return 1;
    }
    return message == WM_INITDIALOG ? 1 : 0;
}

// Runs the field dialog with a script acting on it, then ends it.
void WithFieldDialog(const std::function<void(HWND)>& act) {
    // Queued before the dialog is opened, since DialogBoxIndirectParam returns only when it has
    // ended. The responder holds its own copy of the script, and the dialog's result comes from
    // EndDialog, not from the 0 returned here.
    VzTestResponder::Expect(VzModalKind::Dialog, [act](VzModal& m) -> intptr_t {
        act(m.window);
        EndDialog(m.window, IDCANCEL);
        return 0;
    });
    EXPECT_EQ(DialogBoxIndirectParam(kFieldTemplate, nullptr, FieldDialogProc, 0), IDCANCEL);
}

// The C library's locale for the length of a test.
class ScopedLocale {
public:
    // Called with a null name, setlocale only reports the current locale, in storage that a later
    // call may overwrite. The name is therefore copied into a string before the body switches
    // locales.
    explicit ScopedLocale(const char* name) : saved_(std::setlocale(LC_ALL, nullptr)) {
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    bool Active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

// ---- formatted texts -----------------------------------------------------------------------------------

TEST(DialogTextTest, PlaceholdersAreFilledInOrder) {
    EXPECT_EQ(FormatDialogText(u"%s : %s, %s", {u"Base point", u"1.5", u"-2"}), u"Base point : 1.5, -2");
    EXPECT_EQ(FormatDialogText(u"RGB: %d, %d, %d", {255, 0, 16}), u"RGB: 255, 0, 16");
    EXPECT_EQ(FormatDialogText(u"%d%c%02d%c", {12, u'\u00b0', 5, u'\''}), u"12\u00b005'");
    EXPECT_EQ(FormatDialogText(u"%3d|%-1d", {7, 8}), u"  7|%-1d");
    // The width counts the sign, and the zeros go between it and the digits: 5 places for -42 give
    // -0042.
    EXPECT_EQ(FormatDialogText(u"%05d", {-42}), u"-0042");
    EXPECT_EQ(FormatDialogText(u"100%% %s", {u"done"}), u"100% done");
    // Placeholders without arguments write nothing; a conversion the texts never use stays as it is.
    EXPECT_EQ(FormatDialogText(u"a%sb%dc", {}), u"abc");
    EXPECT_EQ(FormatDialogText(u"%f and %", {1}), u"%f and %");
    EXPECT_EQ(FormatDialogText(u"saved to the file\n%s", {u"/tmp/p.vzp"}), u"saved to the file\n/tmp/p.vzp");
}

TEST(DialogTextTest, TextsAreCutToTheCallersBuffer) {
    // The size includes the terminator, so 4 leaves room for 3 code units.
    EXPECT_EQ(CutToBuffer(u"abcdef", 4), u"abc");
    EXPECT_EQ(CutToBuffer(u"abc", 4), u"abc");
    EXPECT_EQ(CutToBuffer(u"abc", 1), u"");
    EXPECT_EQ(CutToBuffer(u"abc", 0), u"");
    // A character of two code units is not split.
    EXPECT_EQ(CutToBuffer(u"ab\U0001F600", 4), u"ab");
    // These four code units need a size of 5; with 4 only half of the surrogate pair would fit, so
    // the whole character is dropped.
    EXPECT_EQ(CutToBuffer(u"ab\U0001F600", 5), u"ab\U0001F600");
}

TEST_F(DialogTest, MissingKeysShowThemselves) {
    EXPECT_EQ(DialogText(u"DG_OK"), u"OK");
    EXPECT_EQ(DialogText(u"DG_NO_SUCH_KEY"), u"DG_NO_SUCH_KEY");
}

// ---- number fields -------------------------------------------------------------------------------------

struct NumberCase {
    const char16_t* text;
    int maxCount;
    double expected;
};

TEST_F(DialogTest, NumberFieldsReadTheLeadingNumberWithAPointWhateverTheLocale) {
    // French writes a decimal comma, so a parser that follows the C locale would read 12,5 as 12.5
    // and stop at the point in 12.5xyz.
    const ScopedLocale french("fr_FR.UTF-8");
    if (!french.Active())
        GTEST_FAIL() << "the French locale is not installed";
    // The size 13 leaves 12 characters, so the 15 digits are cut to 123456789012. A number beyond
    // the range of double, such as 1e999, reads as 0 and not as infinity.
    const NumberCase cases[] = {
        {u"abc", 13, 0.0},
        {u"", 13, 0.0},
        {u"12.5xyz", 13, 12.5},
        {u"12,5", 13, 12.0},
        {u"  -3.25", 13, -3.25},
        {u"+7", 13, 7.0},
        {u"1.5e2 m", 13, 150.0},
        {u".5", 13, 0.5},
        {u"-", 13, 0.0},
        // Only the first 12 characters are read.
        {u"123456789012345", 13, 123456789012.0},
        {u"1e999", 13, 0.0},
    };
    WithFieldDialog([&](HWND dialog) {
        for (const NumberCase& c : cases) {
            // A failed ASSERT returns from this lambda only, after which WithFieldDialog still
            // ends the dialog.
            ASSERT_TRUE(TestType(dialog, kField, c.text));
            EXPECT_EQ(ReadNumberField(dialog, kField, c.maxCount), c.expected) << ToUtf8(c.text);
        }
    });
}

TEST_F(DialogTest, NumberFieldsAreWrittenWithFiveDecimalsAndNoTrailingZeros) {
    const ScopedLocale french("fr_FR.UTF-8");
    WithFieldDialog([](HWND dialog) {
        // The values are rounded to five places, then stripped: 53.13010235 becomes 53.13010 and
        // then 53.1301, and 1234567.000004 loses its point as well.
        const std::pair<double, std::u16string> cases[] = {
            {3.0, u"3"}, {-0.5, u"-0.5"}, {1.0 / 3.0, u"0.33333"}, {53.13010235, u"53.1301"}, {1234567.000004, u"1234567"}};
        for (const auto& [value, text] : cases) {
            WriteNumberField(dialog, kField, value);
            EXPECT_EQ(GetDlgItemText(dialog, kField), text);
        }
    });
}

// Whole numbers: blanks and a sign before the digits, the rest ignored, the field cut to its size, numbers
// past the range of int held at its ends; the fixed and decimal writers, whatever the C library's locale.
TEST_F(DialogTest, WholeNumberFieldsAndFixedOrDecimalWriting) {
    const ScopedLocale french("fr_FR.UTF-8");
    struct WholeCase {
        std::u16string text;
        int maxCount;
        int expected;
    };
    // A size of 3 keeps two characters, so 123 reads as 12. The long numbers fit: the negative one
    // is exactly 12 characters, so it ends at INT_MIN because of its value and not because of a
    // cut.
    const WholeCase cases[] = {
        {u"12", 3, 12},          {u" +7", 4, 7},           {u"-3 copies", 13, -3},  {u"123", 3, 12},
        {u"x5", 13, 0},          {u"", 13, 0},             {u"4.9", 13, 4},         {u"99999999999", 13, INT_MAX},
        {u"-99999999999", 13, INT_MIN},
    };
    WithFieldDialog([&](HWND dialog) {
        for (const WholeCase& c : cases) {
            ASSERT_TRUE(TestType(dialog, kField, c.text));
            EXPECT_EQ(ReadWholeNumberField(dialog, kField, c.maxCount), c.expected) << ToUtf8(c.text);
        }
        WriteFixedField(dialog, kField, 2.5, 2);
        EXPECT_EQ(GetDlgItemText(dialog, kField), u"2.50");
        WriteFixedField(dialog, kField, -0.04, 1);
        EXPECT_EQ(GetDlgItemText(dialog, kField), u"-0.0");
        WriteDecimalField(dialog, kField, 1.0 / 3.0, 6);
        EXPECT_EQ(GetDlgItemText(dialog, kField), u"0.333333");
        WriteDecimalField(dialog, kField, 12.5, 4);
        EXPECT_EQ(GetDlgItemText(dialog, kField), u"12.5");
        // Reads back the 12.5 written just above; two characters remain beside the terminator.
        EXPECT_EQ(DialogFieldText(dialog, kField, 3), u"12");
    });
}

// ---- Help ----------------------------------------------------------------------------------------------

struct HelpSeen {
    int calls = 0;
    void* window = nullptr;
    std::array<int32_t, 6> ints{};
    std::array<double, 6> floats{};
    VzDrawing* drawing = nullptr;
    bool enabledDuringCall = false;
};
HelpSeen g_helpSeen;

// Copies the values out of the event record instead of keeping a pointer to it, because the same
// record is filled again by the next firing.
void RecordHelp(void* event) {
    const VzEventRecord* r = static_cast<const VzEventRecord*>(event);
    ++g_helpSeen.calls;
    g_helpSeen.window = r->window;
    g_helpSeen.ints = r->ints;
    g_helpSeen.floats = r->floats;
    g_helpSeen.drawing = r->drawing;
    g_helpSeen.enabledDuringCall = EventsEnabled();
}

TEST_F(DialogTest, HelpFiresItsEventWithTheViewAndTheHelpNumberEvenWithEventsOff) {
    g_helpSeen = {};
    FireDialogHelp(nullptr, 42);  // no host procedure: nothing
    EXPECT_EQ(g_helpSeen.calls, 0);

    SetEventProc(VZ_EVENT_DGHELP, RecordHelp, 0, nullptr);
    VzEventRecord* record = EventRecordById(VZ_EVENT_DGHELP);
    record->ints[2] = 77;  // left over from an earlier firing
    record->floats[0] = 1.5;
    int viewStandIn = 0;
    VzDialogView view;
    view.eventWindow = &viewStandIn;

    // Firing must get past a disabled switch and then restore it; the second firing, with events
    // on, shows that the old value is put back and the switch not simply turned off.
    SetEventsEnabled(false);
    FireDialogHelp(&view, 42);
    EXPECT_FALSE(EventsEnabled()) << "the switch is put back";
    ASSERT_EQ(g_helpSeen.calls, 1);
    EXPECT_TRUE(g_helpSeen.enabledDuringCall);
    EXPECT_EQ(g_helpSeen.window, &viewStandIn);
    // The 77 and 1.5 left in the record must have been cleared. The extra parentheses keep the
    // preprocessor from splitting the braces at their commas.
    EXPECT_EQ(g_helpSeen.ints, (std::array<int32_t, 6>{42, 0, 0, 0, 0, 0}));
    EXPECT_EQ(g_helpSeen.floats, (std::array<double, 6>{}));

    SetEventsEnabled(true);
    FireDialogHelp(nullptr, 10);
    EXPECT_TRUE(EventsEnabled());
    ASSERT_EQ(g_helpSeen.calls, 2);
    // The first firing reported a window, so null here shows that the old pointer does not linger
    // when there is no view.
    EXPECT_EQ(g_helpSeen.window, nullptr);
    EXPECT_EQ(g_helpSeen.ints[0], 10);
}

TEST_F(DialogTest, ShiftingPutsTheLastListedControlWhereHelpEndedAndHidesHelp) {
    WithFieldDialog([](HWND dialog) {
        const VzRect help = ItemRectInDialog(dialog, kIdHelp);
        const VzRect ok = ItemRectInDialog(dialog, IDOK);
        const VzRect cancel = ItemRectInDialog(dialog, IDCANCEL);
        const VzRect field = ItemRectInDialog(dialog, kField);
        // Both buttons move by the same distance, the gap between the right ends of Help and
        // Cancel. In template units that is 193 - 139 = 54, which takes OK from 35 to 89 and
        // Cancel from 89 to 143, where Help was.
        ShiftDialogControls(dialog, {IDOK, IDCANCEL});
        const VzRect ok2 = ItemRectInDialog(dialog, IDOK);
        const VzRect cancel2 = ItemRectInDialog(dialog, IDCANCEL);
        EXPECT_EQ(cancel2.right, help.right);
        EXPECT_EQ(ok2.left - ok.left, help.right - cancel.right);
        EXPECT_EQ(ok2.top, ok.top);
        EXPECT_EQ(ok2.Width(), ok.Width());
        EXPECT_EQ(cancel2.Height(), cancel.Height());
        EXPECT_EQ(ItemRectInDialog(dialog, kField).left, field.left);  // not listed: stays
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kIdHelp)));
    });
    WithFieldDialog([](HWND dialog) {
        const VzRect ok = ItemRectInDialog(dialog, IDOK);
        ShiftDialogControls(dialog, {});
        EXPECT_EQ(ItemRectInDialog(dialog, IDOK).left, ok.left);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kIdHelp)));
    });
}

// ---- placement -----------------------------------------------------------------------------------------

TEST_F(DialogTest, DialogsCentreOnTheScreenAndOnTheirParent) {
    WithFieldDialog([](HWND dialog) {
        CenterDialogOnScreen(dialog);
        const VzRect r = WindowRect(dialog);
        EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - r.Width()) >> 1);
        EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - r.Height()) >> 1);
        // The parent is 601 by 400 and does not start at the origin, so its corner has to be
        // added. The shift rounds an odd difference down, also a negative one, where dividing by 2
        // would round towards zero.
        const VzRect parent{100, 50, 701, 450};
        CenterDialogOnRect(dialog, parent);
        const VzRect c = WindowRect(dialog);
        EXPECT_EQ(c.left, 100 + ((601 - r.Width()) >> 1));
        EXPECT_EQ(c.top, 50 + ((400 - r.Height()) >> 1));
    });
}

TEST_F(DialogTest, AKeptPlaceStartsCentredThenFollowsTheDialog) {
    VzKeptPlace place;
    VzRect first;
    WithFieldDialog([&](HWND dialog) {
        // A default place centres the dialog and records where it went; the second run shows that
        // a place already set is used as it is.
        PlaceKeptDialog(dialog, place);
        first = WindowRect(dialog);
        EXPECT_EQ(first.left, (GetSystemMetrics(SM_CXSCREEN) - first.Width()) >> 1);
        EXPECT_EQ(place.left, first.left);
        EXPECT_EQ(place.top, first.top);
    });
    place = VzKeptPlace{30, 40};
    WithFieldDialog([&](HWND dialog) {
        PlaceKeptDialog(dialog, place);
        EXPECT_EQ(WindowRect(dialog).left, 30);
        EXPECT_EQ(WindowRect(dialog).top, 40);
    });
}

// ---- icons ---------------------------------------------------------------------------------------------

TEST_F(DialogTest, IconFilesLoadAtTheirSizeAndReachTheDialogs) {
    const fs::path folder = fs::temp_directory_path() / ("vz_dialog_icons_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::u16string png = FromUtf8((folder / "icon.png").string());
    ASSERT_TRUE(VzBitmap(48, 48, 0xFF2080C0u).SavePng(png));

    // Both start as the engine's own icons.
    ResetDialogIcons();
    EXPECT_EQ(DialogIconForWindow(VzDialogIconSize::Small), LoadEngineIcon(101, 16));
    EXPECT_EQ(DialogIconForWindow(VzDialogIconSize::Big), LoadEngineIcon(102, 32));
    EXPECT_FALSE(SetDialogIconFile(VzDialogIconSize::Small, FromUtf8((folder / "none.png").string())));
    EXPECT_EQ(DialogIconHandle(VzDialogIconSize::Small), LoadEngineIcon(101, 16));
    ASSERT_TRUE(SetDialogIconFile(VzDialogIconSize::Small, png));
    ASSERT_TRUE(SetDialogIconFile(VzDialogIconSize::Big, png));
    HICON smallIcon = DialogIconForWindow(VzDialogIconSize::Small);
    ASSERT_NE(smallIcon, nullptr);
    EXPECT_TRUE(IsIcon(smallIcon));
    // A file that cannot be read leaves the icon as it was.
    EXPECT_FALSE(SetDialogIconFile(VzDialogIconSize::Small, FromUtf8((folder / "none.png").string())));
    EXPECT_EQ(DialogIconForWindow(VzDialogIconSize::Small), smallIcon);

    WithFieldDialog([&](HWND dialog) {
        SetDialogIcons(dialog);
        // Setting the icon again answers the one set before.
        EXPECT_EQ(SendMessage(dialog, WM_SETICON, ICON_SMALL, 0), reinterpret_cast<intptr_t>(smallIcon));
    });

    // A handle that is no icon is kept for the host but never given to a window.
    int standIn = 0;
    SetDialogIconHandle(VzDialogIconSize::Small, &standIn);
    EXPECT_EQ(DialogIconHandle(VzDialogIconSize::Small), &standIn);
    EXPECT_EQ(DialogIconForWindow(VzDialogIconSize::Small), nullptr);
    EXPECT_TRUE(SetDialogIconFile(VzDialogIconSize::Big, u""));
    EXPECT_EQ(DialogIconHandle(VzDialogIconSize::Big), nullptr);
    // The small icon's handle still points at a local variable, so the shared state is reset
    // before the test ends.
    ResetDialogIcons();
    fs::remove_all(folder);
}

}  // namespace

namespace {

// A dialog that shows a message box, then closes.
intptr_t WarningDialogProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    // OK leaves the dialog open after its warning; only Cancel ends it, so one script can go
    // through both steps.
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        ShowDialogWarning(dialog, u"warned");
        return 1;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return 1;
    }
    return message == WM_INITDIALOG ? 1 : 0;
}

TEST_F(DialogTest, ADialogWithoutParentRunsAfterAMessageBoxOfAnother) {
    // The message box just closed may still count as the active window; the next dialog without a parent
    // must not become its child (it would be destroyed with it).
    for (int round = 0; round < 3; ++round) {
        VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
            // Registered before the click, because the click on OK opens the message box, which
            // needs its answer ready. The Cancel click then ends the dialog, so the script needs
            // no EndDialog of its own.
            ExpectMessageBox(IDOK);
            TestClick(m.window, IDOK);
            TestClick(m.window, IDCANCEL);
            return 0;
        });
        // From the second round on, this opens a dialog right after a message box and its owner
        // have closed, which is the case under test.
        EXPECT_EQ(DialogBoxIndirectParam(kFieldTemplate, nullptr, WarningDialogProc, 0), IDCANCEL) << round;
    }
}

}  // namespace
