// "TIN contours": the base height, step, major-line period, height range and smoothing of the contour lines
// of a triangulated surface. Generate takes the typed values; they are stored only when every one of them
// is valid, otherwise the view tells "Wrong parameters" and the surface keeps its settings.

#include <string>

#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_on_copy.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/tin_dialogs.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "tin/qy_tin.h"
#include "view/view_window.h"

namespace {
namespace tin_contours_dlg {

namespace ids = tin_contours_ids;

// Longest texts read: 13 characters for a number, 3 for the major-line period.
constexpr int kNumberField = 14;
constexpr int kMajorField = 4;

// The two height-range edits, kRangeTo and kRangeFrom, have no label and sit at the top edge only
// 10 units wide, because Fill hides them. They carry the surface's range through the dialog: Fill
// writes it into them and ReadFields reads it back, so removing them would leave ReadFields
// without a source for the range.
const VzDialogTemplate kTemplate{
    kTinContoursDialogId, 214, 142, u"TIN contours",
    {
        {VzControlKind::Label, ids::kBaseLabel, 7, 9, 112, 9, u"Z base :", 0},
        {VzControlKind::Edit, ids::kBase, 122, 7, 85, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, ids::kStepLabel, 7, 25, 112, 9, u"Z step :", 0},
        {VzControlKind::Edit, ids::kStep, 122, 23, 85, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, ids::kMajorLabel, 7, 41, 112, 9, u"Bold step :", 0},
        {VzControlKind::Edit, ids::kMajor, 122, 39, 85, 12, u"", kEditFieldStyle},
        {VzControlKind::Edit, ids::kRangeTo, 7, 0, 10, 12, u"", kEditFieldStyle},
        {VzControlKind::Edit, ids::kRangeFrom, 20, 0, 10, 12, u"", kEditFieldStyle},
        {VzControlKind::CheckBox, ids::kSmooth, 7, 57, 200, 10, u"Smooth contours", WS_TABSTOP},
        {VzControlKind::GroupBox, ids::kZGroup, 7, 72, 200, 42, u"TIN Z extents", 0},
        {VzControlKind::Label, ids::kZMaxLabel, 14, 85, 60, 9, u"Z max :", 0},
        {VzControlKind::Label, ids::kZMax, 80, 85, 120, 9, u"", 0},
        {VzControlKind::Label, ids::kZMinLabel, 14, 98, 60, 9, u"Z min :", 0},
        {VzControlKind::Label, ids::kZMin, 80, 98, 120, 9, u"", 0},
        {VzControlKind::DefPushButton, IDOK, 102, 121, 50, 14, u"Generate", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 157, 121, 50, 14, u"Cancel", WS_TABSTOP},
    }};
// The registrar takes the template's address, so it stays below kTemplate: objects at namespace
// scope in one file are constructed in the order they are written.
const VzDialogTemplateRegistrar kRegister(&kTemplate);

constexpr VzKeyedText kTexts[] = {
    {0, u"DG_TIN_ISO"},
    {ids::kBaseLabel, u"DG_TIN_ISOBASE"},
    {ids::kStepLabel, u"DG_TIN_ISOSTEP"},
    {ids::kMajorLabel, u"DG_TIN_ISOBOLD"},
    {ids::kSmooth, u"DG_TIN_ISOSMOOTH"},
    {ids::kZGroup, u"DG_TIN_ZEXT"},
    {IDOK, u"DG_TIN_ISOGEN"},
    {IDCANCEL, u"DG_CANCEL"},
};

// RunTinContoursDialog fills this by position, so the order of the members is part of the
// contract. Exchanging from and to would still compile, since both are doubles, and would turn the
// range around.
struct Settings {
    double base = 0, step = 0;
    int major = 0;
    double from = 0, to = 0;
    bool smooth = false;
};
// The surface's height extents are for display only. They stand outside Settings, so the code that
// stores the settings never receives them.
struct State : VzDialogCopyState<Settings> {
    double zmin = 0, zmax = 0;
};
// Proc does not use its last parameter; it finds the running dialog's values here, so the state
// has to be filled before WM_INITDIALOG arrives.
State g_state;

void Fill(HWND dialog) {
    const State& s = g_state;
    WriteFixedField(dialog, ids::kBase, s.copy.base, 3);
    WriteFixedField(dialog, ids::kStep, s.copy.step, 3);
    SetDlgItemText(dialog, ids::kMajor, FormatDialogText(u"%d", {s.copy.major}));
    WriteFixedField(dialog, ids::kRangeTo, s.copy.to, 3);
    WriteFixedField(dialog, ids::kRangeFrom, s.copy.from, 3);
    // Hiding an edit does not clear its text, so ReadFields can still read the range from both
    // fields after this.
    ShowWindow(GetDlgItem(dialog, ids::kRangeTo), SW_HIDE);
    ShowWindow(GetDlgItem(dialog, ids::kRangeFrom), SW_HIDE);
    CheckDialogItem(dialog, ids::kSmooth, s.copy.smooth);
    WriteFixedField(dialog, ids::kZMax, s.zmax, 3);
    WriteFixedField(dialog, ids::kZMin, s.zmin, 3);
}

// Takes the five typed values without judging them; Valid does that later in the store callback.
// The smoothing switch is not read here because Proc copies it at each click.
void ReadFields(HWND dialog, Settings& c) {
    c.base = ReadNumberField(dialog, ids::kBase, kNumberField);
    c.step = ReadNumberField(dialog, ids::kStep, kNumberField);
    c.major = ReadWholeNumberField(dialog, ids::kMajor, kMajorField);
    c.to = ReadNumberField(dialog, ids::kRangeTo, kNumberField);
    c.from = ReadNumberField(dialog, ids::kRangeFrom, kNumberField);
}

intptr_t Proc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    State& s = g_state;
    const VzDialogFrame frame{nullptr, kTexts, s.view, 0, IDCANCEL, IDCANCEL};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        Fill(dialog);
        return 1;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == IDOK) {
            // The fields are read before EndDialog because the store callback works on the copy
            // alone, when the controls can no longer be asked.
            ReadFields(dialog, s.copy);
            EndDialog(dialog, IDOK);
            return 1;
        }
        if (id == ids::kSmooth) {
            s.copy.smooth = DialogItemChecked(dialog, id);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

// The values a surface takes: a positive step, a major line every 2 to 10 lines, and a height range that
// is either none (0, 0) or 0 <= from < to.
bool Valid(const Settings& c) {
    // With no range both ends are exactly 0. A range of 0 to 50 passes through the second test; 50
    // to 50 fails because it is empty, and -5 to 10 fails because it starts below zero.
    const bool noRange = c.from == 0 && c.to == 0;
    return c.step > 0 && c.major >= 2 && c.major <= 10 && (noRange || (c.from >= 0 && c.from < c.to));
}

}  // namespace tin_contours_dlg
}  // namespace

bool RunTinContoursDialog(VzWindow& view, CQyTIN& tin) {
    using namespace tin_contours_dlg;
    const VzDialogView dialogView = DialogViewOf(view);
    const Settings record{tin.isoBase, tin.isoStep, static_cast<int>(tin.majorEvery), tin.isoZFrom, tin.isoZTo,
                          tin.smoothIsolines};
    // Stays false unless the store callback runs, finds the values valid and sees the setters
    // accept them.
    bool stored = false;
    RunDialogOnCopy(
        g_state, &dialogView, record, kTinContoursDialogId, &Proc, false,
        [&tin](State& s) {
            s.zmin = tin.zmin;
            s.zmax = tin.zmax;
        },
        [&](const Settings& c) {
            // The whole set is checked before the first setter, so one bad value, such as a bold
            // step of 1, leaves the other settings untouched too. The dialog is not opened again
            // from here; the caller gets false.
            if (!Valid(c)) {
                view.ShowMessage(DialogText(u"DG_TIN_ERRPRM"), MB_OK | MB_ICONERROR);
                return;
            }
            tin.SetIsolineZBase(c.base);
            // Valid has already held the period between 2 and 10, so the cast to unsigned cannot
            // turn a negative number into a huge one. The result is true only when all three
            // setters accept their values.
            stored = tin.SetIsolineStep(c.step) && tin.SetIsolineMajorEvery(static_cast<uint32_t>(c.major)) &&
                     tin.SetIsolineZRange(c.from, c.to);
            tin.SetIsolineSmoothing(c.smooth);
        });
    return stored;
}
