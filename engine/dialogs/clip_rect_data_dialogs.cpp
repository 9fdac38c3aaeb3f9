// The clip-rectangle manager's two small dialogs: "Edit rectangle data" (name, centre, size and angle of one
// rectangle) and "Divide work field" (columns and rows of a regular grid of rectangles over the drawing).

#include <string>

#include "database/drawing.h"
#include "database/value_text.h"
#include "dialogs/clip_rects_manager.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "foundation/number_text.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {
namespace clip_rect_data_dlg {

using namespace edit_clip_rect_ids;
using namespace divide_clip_rects_ids;

// Runs two modal dialogs over one shared record, g_running. Each Run function resets the record,
// fills it from its arguments and opens the dialog. The dialog procedure uses the record as its
// state and leaves the outcome there, or in the working copy it points to. The caller's arguments
// are written after the dialog has ended with IDOK, so Cancel leaves them as they were. The record
// is cleared again on the way out, which rules out running one of these dialogs inside the other.
constexpr int kNameChars = 16;    // 15 characters and the terminator
// Numbers are read whole: the fields show values at the drawing's precision, which can be longer than a
// dozen characters, and a cut text would change a value nobody touched when OK writes the fields back.
constexpr int kNumberChars = 64;
constexpr int kCountChars = 4;    // 3 digits and the terminator
// Applies to columns and to rows, so one division asks for at most 100 x 100 = 10000 rectangles.
constexpr int kMaxCount = 100;

// The label ids count up from kFirstLabel in the same order as the keys in kEditTexts; a label put
// in between needs both tables changed.
const VzDialogTemplate kEditTemplate{
    kEditClipRectDialogId, 200, 136, u"Edit rectangle data",
    {
        {VzControlKind::Label, kFirstLabel, 7, 9, 80, 9, u"Name", 0},
        {VzControlKind::Edit, kName, 92, 7, 101, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::Label, kFirstLabel + 1, 7, 25, 80, 9, u"X center", 0},
        {VzControlKind::Edit, kCentreX, 92, 23, 101, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::Label, kFirstLabel + 2, 7, 41, 80, 9, u"Y center", 0},
        {VzControlKind::Edit, kCentreY, 92, 39, 101, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::Label, kFirstLabel + 3, 7, 57, 80, 9, u"Width", 0},
        {VzControlKind::Edit, kWidth, 92, 55, 101, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::Label, kFirstLabel + 4, 7, 73, 80, 9, u"Height", 0},
        {VzControlKind::Edit, kHeight, 92, 71, 101, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::Label, kFirstLabel + 5, 7, 89, 80, 9, u"Angle", 0},
        {VzControlKind::Edit, kAngle, 92, 87, 101, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::DefPushButton, IDOK, 88, 114, 50, 14, u"OK", WS_TABSTOP},
        {VzControlKind::PushButton, IDCANCEL, 143, 114, 50, 14, u"Cancel", WS_TABSTOP},
    }};
// DialogBoxParam is given just the dialog id, so the template has to be registered before the
// first run. Objects of one source file are initialised in the order of their definition, hence
// the registrar stands below its template.
const VzDialogTemplateRegistrar kRegisterEdit(&kEditTemplate);

constexpr VzKeyedText kEditTexts[] = {
    {kFirstLabel, u"DG_CR_H_NAME"},   {kFirstLabel + 1, u"DG_CR_H_CX"}, {kFirstLabel + 2, u"DG_CR_H_CY"},
    {kFirstLabel + 3, u"DG_CR_H_RW"}, {kFirstLabel + 4, u"DG_CR_H_RH"}, {kFirstLabel + 5, u"DG_CR_H_ANG"},
    {IDOK, u"DG_OK"},                 {IDCANCEL, u"DG_CANCEL"},
};

// ES_NUMBER keeps typing to digits, but 0 or 250 can still be typed, so ReadCounts checks the
// range. The two cell size labels start empty and get their text there as well.
const VzDialogTemplate kDivideTemplate{
    kDivideClipRectsDialogId, 230, 100, u"Divide work field",
    {
        {VzControlKind::Label, kColumnsLabel, 7, 9, 70, 9, u"Num by X :", 0},
        {VzControlKind::Edit, kColumns, 80, 7, 30, 12, u"", WS_TABSTOP | WS_BORDER | ES_NUMBER},
        {VzControlKind::Label, kCellWidth, 118, 9, 105, 9, u"", SS_NOPREFIX},
        {VzControlKind::Label, kRowsLabel, 7, 27, 70, 9, u"Num by Y :", 0},
        {VzControlKind::Edit, kRows, 80, 25, 30, 12, u"", WS_TABSTOP | WS_BORDER | ES_NUMBER},
        {VzControlKind::Label, kCellHeight, 118, 27, 105, 9, u"", SS_NOPREFIX},
        {VzControlKind::CheckBox, kDeleteExisting, 7, 47, 216, 10, u"Delete exist ClipRects", WS_TABSTOP},
        {VzControlKind::DefPushButton, IDOK, 118, 78, 50, 14, u"OK", WS_TABSTOP},
        {VzControlKind::PushButton, IDCANCEL, 173, 78, 50, 14, u"Cancel", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterDivide(&kDivideTemplate);

constexpr VzKeyedText kDivideTexts[] = {
    {kColumnsLabel, u"DG_WFD_NX"}, {kRowsLabel, u"DG_WFD_NY"}, {kDeleteExisting, u"DG_WFD_CLEAR"},
    {IDOK, u"DG_OK"},              {IDCANCEL, u"DG_CANCEL"},
};

// The dialog open (one at a time, on the GUI thread).
struct Running {
    const VzDrawing* drawing = nullptr;
    // Points at the working copy in RunEditClipRectDialog; stays null while the divide dialog
    // runs.
    VzClipRectData* data = nullptr;
    double width = 0.0, height = 0.0;
    // The last accepted counts. Whoever sets them keeps them within 1 to 100, so ReadCounts can
    // divide by them without a test for zero.
    int columns = 2, rows = 2;
    bool deleteExisting = true;
    bool filling = false;
};
Running g_running;

double ReadNumberField(HWND dialog, int id) { return TextToDouble(DialogFieldText(dialog, id, kNumberChars)); }

// Fills the fields from the working copy when the dialog opens and reads all of them back at OK.
// Nothing is stored in between, so half-typed values never reach the copy.
intptr_t EditProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    Running& r = g_running;
    const VzDialogFrame frame{nullptr, kEditTexts, nullptr, 0, 0, 0};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG: {
        OpenDialogFrame(dialog, frame);
        SetWindowText(dialog, DialogText(u"DG_CR_DGEDIT"));
        const VzClipRectData& d = *r.data;
        SetDlgItemText(dialog, kName, d.name);
        // Lengths use the same formatter as the manager's grid, so a field shows the same digits
        // as the cell it came from.
        SetDlgItemText(dialog, kCentreX, ClipRectLengthText(r.drawing, d.centreX));
        SetDlgItemText(dialog, kCentreY, ClipRectLengthText(r.drawing, d.centreY));
        SetDlgItemText(dialog, kWidth, ClipRectLengthText(r.drawing, d.width));
        SetDlgItemText(dialog, kHeight, ClipRectLengthText(r.drawing, d.height));
        SetDlgItemText(dialog, kAngle, ClipRectAngleText(r.drawing, d.angle));
        return 1;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            VzClipRectData& d = *r.data;
            d.name = DialogFieldText(dialog, kName, kNameChars);
            d.centreX = ReadNumberField(dialog, kCentreX);
            d.centreY = ReadNumberField(dialog, kCentreY);
            d.width = ReadNumberField(dialog, kWidth);
            d.height = ReadNumberField(dialog, kHeight);
            // The angle is read with the drawing at hand, as the counterpart of ClipRectAngleText,
            // and not as a plain decimal like the other numbers.
            d.angle = ParseAngleText(r.drawing, DialogFieldText(dialog, kAngle, kNumberChars));
            EndDialog(dialog, IDOK);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

// Columns and rows as typed, each kept only from 1 to 100; the cell size labels follow.
void ReadCounts(HWND dialog) {
    Running& r = g_running;
    const int columns = ReadWholeNumberField(dialog, kColumns, kCountChars);
    const int rows = ReadWholeNumberField(dialog, kRows, kCountChars);
    // A count out of range leaves the last accepted one. Typing 150 passes through 1 and 15, which
    // are taken, and then 150 is refused: the count stays 15 and the label shows the cell for 15
    // columns.
    if (columns >= 1 && columns <= kMaxCount)
        r.columns = columns;
    if (rows >= 1 && rows <= kMaxCount)
        r.rows = rows;
    // Uses the accepted count, not the typed one: a width of 240 with 4 columns shows 60.
    SetDlgItemText(dialog, kCellWidth,
                   FormatDialogText(DialogText(u"DG_WFD_RW"), {ClipRectLengthText(r.drawing, r.width / r.columns)}));
    SetDlgItemText(dialog, kCellHeight,
                   FormatDialogText(DialogText(u"DG_WFD_RH"), {ClipRectLengthText(r.drawing, r.height / r.rows)}));
}

intptr_t DivideProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    Running& r = g_running;
    const VzDialogFrame frame{nullptr, kDivideTexts, nullptr, 0, 0, 0};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        SetWindowText(dialog, DialogText(u"DG_WF_DIVIDE"));
        // Setting an edit field's text raises EN_CHANGE. Without this flag the first fill would
        // run ReadCounts while the rows field is still empty; instead one call follows when both
        // fields are set.
        r.filling = true;
        SetDlgItemText(dialog, kColumns, IntToText(r.columns));
        SetDlgItemText(dialog, kRows, IntToText(r.rows));
        CheckDialogItem(dialog, kDeleteExisting, r.deleteExisting);
        r.filling = false;
        ReadCounts(dialog);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kColumns:
        case kRows:
            if (HIWORD(wParam) == EN_CHANGE && !r.filling)
                ReadCounts(dialog);
            return 1;
        case kDeleteExisting:
            r.deleteExisting = DialogItemChecked(dialog, kDeleteExisting);
            return 1;
        case IDOK:
            // A refused entry does not hold the dialog open: it closes with the last accepted
            // counts.
            ReadCounts(dialog);
            r.deleteExisting = DialogItemChecked(dialog, kDeleteExisting);
            EndDialog(dialog, IDOK);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

}  // namespace clip_rect_data_dlg
}  // namespace

std::u16string ClipRectLengthText(const VzDrawing* drawing, double value) {
    // Without a drawing there is no precision to follow, so 4 decimals are used.
    const int decimals = drawing ? drawing->units.linearPrecision : 4;
    return FormatDecimal(value, decimals, false);
}

std::u16string ClipRectAngleText(const VzDrawing* drawing, double angle) { return FormatAngleText(drawing, angle); }

bool RunEditClipRectDialog(HWND parent, const VzDrawing* drawing, VzClipRectData& data) {
    using namespace clip_rect_data_dlg;
    // The dialog writes into this copy, which replaces the caller's data after OK. The index has
    // no field in the dialog, so it comes back unchanged and still leads to the same rectangle.
    VzClipRectData entered = data;
    g_running = Running{};
    g_running.drawing = drawing;
    g_running.data = &entered;
    const intptr_t result = DialogBoxParam(kEditClipRectDialogId, parent, EditProc, 0);
    // Clears the pointer to the local copy before that copy goes out of scope.
    g_running = Running{};
    // Also covers a dialog that could not be opened, since its result is not IDOK either.
    if (result != IDOK)
        return false;
    data = std::move(entered);
    return true;
}

bool RunDivideClipRectsDialog(HWND parent, const VzDrawing* drawing, double width, double height, int& columns,
                              int& rows, bool& deleteExisting) {
    using namespace clip_rect_data_dlg;
    g_running = Running{};
    g_running.drawing = drawing;
    g_running.width = width;
    g_running.height = height;
    // Remembered counts outside 1 to 100 start again at 2, for example 0 or 250. This sets up the
    // range that ReadCounts relies on, as it can only keep or replace a valid count.
    g_running.columns = columns >= 1 && columns <= kMaxCount ? columns : 2;
    g_running.rows = rows >= 1 && rows <= kMaxCount ? rows : 2;
    g_running.deleteExisting = deleteExisting;
    const intptr_t result = DialogBoxParam(kDivideClipRectsDialogId, parent, DivideProc, 0);
    // The results live in the shared record, so they are copied out before it is cleared.
    const Running r = g_running;
    g_running = Running{};
    if (result != IDOK)
        return false;
    columns = r.columns;
    rows = r.rows;
    deleteExisting = r.deleteExisting;
    return true;
}
