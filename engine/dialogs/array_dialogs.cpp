// The array dialogs of the COPY command: "Array copy" (rectangular array) and "Circ Array" (circular
// array). Both edit a working copy of the command's array record; OK and the buttons that take a value from
// the screen store the typed values and give the record back, Cancel and the close box leave it as it was.
// No value is refused with a message: a bad count keeps the old one, a bad number reads 0, an angle to fill
// out of range is mended.

#include "dialogs/array_dialogs.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "database/drawing.h"
#include "database/sel_edit.h"
#include "database/units_record.h"
#include "database/value_text.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/dialogs_state.h"
#include "platform/dialog.h"
#include "platform/window.h"

// The dialogs' own names sit in a namespace of their own: other dialogs compiled in the same batch use the
// same short names for their controls.
namespace {
namespace array_dlg {

using namespace array_copy_ids;
using namespace circ_array_ids;

constexpr double kFullTurn = 2.0 * std::numbers::pi;

// ---- what the two share ---------------------------------------------------------------------------------

// Characters read from the fields: counts, numbers, angles (each with the terminator).
constexpr int kCountFieldSize = 6;
constexpr int kNumberFieldSize = 13;
constexpr int kAngleFieldSize = 11;

// The first size - 1 characters of a field.
std::u16string FieldText(HWND dialog, int id, int size) {
    return std::u16string(CutToBuffer(GetDlgItemText(dialog, id), size));
}

// A count field read as a whole number (its first five characters; what follows the leading number is
// ignored); `count` changes only when the number is at least `least`.
void ReadCountField(HWND dialog, int id, int least, int32_t& count) {
    const std::u16string text = FieldText(dialog, id, kCountFieldSize);
    const int64_t value = TextToInt64(text);
    if (value >= least)
        count = static_cast<int32_t>(value);
}

void WriteCountField(HWND dialog, int id, int32_t count) { SetDlgItemInt(dialog, id, count, true); }

void EnableItems(HWND dialog, std::initializer_list<int> ids, bool on) {
    for (int id : ids)
        EnableWindow(GetDlgItem(dialog, id), on);
}

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// The state of a run of either dialog (one record per dialog).
struct ArrayDialogState {
    bool running = false;
    const VzDialogView* view = nullptr;
    const VzDrawing* drawing = nullptr;
    VzArrayPrm prm;  // the working copy
};

// A button that stores the typed values and ends the dialog with its code.
struct ArrayDialogEnd {
    int control;
    int code;
};

// What tells the two dialogs apart for the procedure they share.
struct ArrayDialogKind {
    ArrayDialogState& state;
    VzKeptPlace& (*place)();
    std::span<const VzKeyedText> texts;
    void (*fill)(HWND dialog);
    void (*store)(HWND dialog);  // the typed values into the working copy
    int helpNumber;
    std::span<const ArrayDialogEnd> ends;  // OK and the buttons that take a value from the screen
    // The dialog's other controls (WM_COMMAND) and its owner-drawn pictures (WM_DRAWITEM, null: none).
    intptr_t (*command)(HWND dialog, int id, int notification);
    bool (*drawItem)(const VzDrawItem& item);
};

// The procedure both dialogs run: placement, icons and texts, the end buttons, Cancel, Help and the close
// box are theirs alike; the rest goes to the kind's own handlers.
intptr_t ArrayDialogProc(const ArrayDialogKind& kind, HWND dialog, uint32_t message, uintptr_t wParam,
                         intptr_t lParam) {
    const VzDialogFrame frame{&kind.place(), kind.texts, kind.state.view, kind.helpNumber, IDCANCEL, 0};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        kind.fill(dialog);
        return 1;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const VzDrawItem*>(lParam);
        return item && item->dc && kind.drawItem && kind.drawItem(*item) ? 1 : 0;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        for (const ArrayDialogEnd& end : kind.ends) {
            if (id == end.control) {
                kind.store(dialog);
                EndDialog(dialog, end.code);
                return 1;
            }
        }
        switch (id) {
        default:
            return kind.command(dialog, id, HIWORD(wParam));
        }
    }
    default:
        return 0;
    }
}

// The runner of both dialogs: the working copy goes back to the record unless the dialog was cancelled or
// closed.
int RunArrayDialog(ArrayDialogState& s, int templateId, const VzDialogView* view, VzArrayPrm& prm, VzDlgProc proc) {
    if (s.running)
        return -1;
    intptr_t result = -1;
    {
        s = ArrayDialogState{};
        s.running = true;
        s.view = view;
        s.drawing = DialogViewDrawing(view);
        s.prm = prm;
        // A record from elsewhere with an order or a method out of range shows the first.
        if (s.prm.Order < 0 || s.prm.Order > 3)
            s.prm.Order = 0;
        if (s.prm.Method < 0 || s.prm.Method > 2)
            s.prm.Method = 0;
        const VzDialogStateReset<ArrayDialogState> reset(s);
        result = DialogBoxParam(templateId, DialogViewWindow(view), proc, 0);
        if (result != IDCANCEL && result > 0)
            prm = s.prm;
    }
    RestoreDialogViewFocus(view);
    return static_cast<int>(result);
}

// ---- "Array copy" ---------------------------------------------------------------------------------------

constexpr int kArrayCopyHelpNumber = 52;


const VzDialogTemplate kArrayCopyTemplate{
    kArrayCopyDialogId, 280, 201, u"Array",
    {
        {VzControlKind::GroupBox, kDimsGroup, 7, 5, 128, 46, u"Dimension", 0},
        {VzControlKind::Label, kColumnsLabel, 14, 19, 56, 9, u"Columns :", 0},
        {VzControlKind::Edit, kColumnsEdit, 72, 17, 56, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kRowsLabel, 14, 34, 56, 9, u"Rows :", 0},
        {VzControlKind::Edit, kRowsEdit, 72, 32, 56, 12, u"", kEditFieldStyle},
        {VzControlKind::GroupBox, kDistGroup, 142, 5, 131, 46, u"Distance between", 0},
        {VzControlKind::Label, kColumnDistLabel, 149, 19, 50, 9, u"Columns :", 0},
        {VzControlKind::Edit, kColumnDistEdit, 201, 17, 50, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kRowDistLabel, 149, 34, 50, 9, u"Rows :", 0},
        {VzControlKind::Edit, kRowDistEdit, 201, 32, 50, 12, u"", kEditFieldStyle},
        {VzControlKind::PushButton, kPickDistances, 254, 24, 15, 14, u"<<", WS_TABSTOP},
        {VzControlKind::Label, kAngleLabel, 7, 60, 80, 9, u"Rotation Angle :", 0},
        {VzControlKind::Edit, kAngleEdit, 90, 58, 60, 12, u"", kEditFieldStyle},
        {VzControlKind::PushButton, kPickAngle, 154, 57, 15, 14, u"<<", WS_TABSTOP},
        {VzControlKind::CheckBox, kRotateCheck, 7, 76, 266, 10, u"Rotate items as copied", WS_TABSTOP},
        {VzControlKind::GroupBox, kOrderGroup, 7, 90, 266, 84, u"Palette Path", 0},
        {VzControlKind::OwnerDraw, kOrderPictures[0], 15, 103, 56, 52, u"", 0},
        {VzControlKind::RadioButton, kOrderRadios[0], 33, 158, 36, 10, u"1", WS_TABSTOP | WS_GROUP},
        {VzControlKind::OwnerDraw, kOrderPictures[1], 80, 103, 56, 52, u"", 0},
        {VzControlKind::RadioButton, kOrderRadios[1], 98, 158, 36, 10, u"2", 0},
        {VzControlKind::OwnerDraw, kOrderPictures[2], 145, 103, 56, 52, u"", 0},
        {VzControlKind::RadioButton, kOrderRadios[2], 163, 158, 36, 10, u"3", 0},
        {VzControlKind::OwnerDraw, kOrderPictures[3], 210, 103, 56, 52, u"", 0},
        {VzControlKind::RadioButton, kOrderRadios[3], 228, 158, 36, 10, u"4", 0},
        {VzControlKind::DefPushButton, IDOK, 113, 181, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 168, 181, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 223, 181, 50, 14, u"Help", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterArrayCopy(&kArrayCopyTemplate);

constexpr VzKeyedText kArrayCopyTexts[] = {
    {0, u"DG_ARRAY"},
    {kDimsGroup, u"DG_ARR_DIMS"},
    {kColumnsLabel, u"DG_ARR_COLS"},
    {kRowsLabel, u"DG_ARR_ROWS"},
    {kDistGroup, u"DG_ARR_DIST"},
    {kColumnDistLabel, u"DG_ARR_COLS"},
    {kRowDistLabel, u"DG_ARR_ROWS"},
    {kAngleLabel, u"DG_ARR_ANG"},
    {kRotateCheck, u"DG_ARR_ROT"},
    {kOrderGroup, u"DG_ARR_ORDER"},
    {kOrderRadios[0], u"DG_ARR_ORD1"},
    {kOrderRadios[1], u"DG_ARR_ORD2"},
    {kOrderRadios[2], u"DG_ARR_ORD3"},
    {kOrderRadios[3], u"DG_ARR_ORD4"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};

ArrayDialogState g_arrayCopy;

void FillArrayCopy(HWND dialog) {
    const VzArrayPrm& prm = g_arrayCopy.prm;
    WriteCountField(dialog, kColumnsEdit, prm.Columns);
    WriteCountField(dialog, kRowsEdit, prm.Rows);
    WriteNumberField(dialog, kColumnDistEdit, prm.ColumnDistance);
    WriteNumberField(dialog, kRowDistEdit, prm.RowDistance);
    SetDlgItemText(dialog, kAngleEdit, FormatAngleText(g_arrayCopy.drawing, prm.Angle));
    CheckDlgButton(dialog, kRotateCheck, prm.RotateItems ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(dialog, kOrderRadios[0], kOrderRadios[3], kOrderRadios[prm.Order]);
}

// The typed values into the working copy.
void StoreArrayCopy(HWND dialog) {
    VzArrayPrm& prm = g_arrayCopy.prm;
    ReadCountField(dialog, kColumnsEdit, 1, prm.Columns);
    ReadCountField(dialog, kRowsEdit, 1, prm.Rows);
    prm.ColumnDistance = ReadNumberField(dialog, kColumnDistEdit, kNumberFieldSize);
    prm.RowDistance = ReadNumberField(dialog, kRowDistEdit, kNumberFieldSize);
    // A direction: the drawing's base angle and direction apply.
    prm.Angle = ParseAngleText(g_arrayCopy.drawing, FieldText(dialog, kAngleEdit, kAngleFieldSize));
}

// The picture of an order: three columns and three rows of items, the first (the selection itself)
// filled, and the path the copies are laid out along, with an arrow at its end. Drawn at the top left of
// the control, 81 x 75 pixels.
void DrawOrderPicture(const VzDrawItem& item, int order) {
    VzDC& dc = *item.dc;
    dc.FillSolidRect(item.rect, GetSysColor(COLOR_BTNFACE));
    const VzRect area{0, 0, 81, 75};
    dc.FillSolidRect(area, RGB(255, 255, 255));
    dc.FrameRect(area, VzBrush{BS_SOLID, 0, RGB(128, 128, 128)});
    const auto centre = [](const CGePoint& cell) {
        // Column k from the left, row j from the bottom.
        return VzPoint{16 + static_cast<int>(cell.x) * 24, 60 - static_cast<int>(cell.y) * 22};
    };
    const std::vector<CGePoint> cells = RectArrayOffsets(3, 3, order);
    for (size_t i = 0; i < cells.size(); ++i) {
        const VzPoint c = centre(cells[i]);
        const VzRect box{c.x - 6, c.y - 6, c.x + 7, c.y + 7};
        dc.FillSolidRect(box, i == 0 ? RGB(0, 0, 128) : RGB(200, 200, 200));
        dc.FrameRect(box, VzBrush{BS_SOLID, 0, RGB(64, 64, 64)});
    }
    std::vector<VzPoint> path;
    for (const CGePoint& cell : cells)
        path.push_back(centre(cell));
    const VzPen old = dc.SelectPen(VzPen{PS_SOLID, 2, RGB(192, 0, 0)});
    dc.Polyline(path.data(), static_cast<int>(path.size()));
    // The arrow head on the last step.
    const VzPoint a = path[path.size() - 2];
    const VzPoint b = path.back();
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len > 0) {
        const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
        const auto at = [&](double along, double across) {
            return VzPoint{static_cast<int>(std::lround(b.x - ux * along - uy * across)),
                           static_cast<int>(std::lround(b.y - uy * along + ux * across))};
        };
        dc.SelectPen(VzPen{PS_SOLID, 1, RGB(192, 0, 0)});
        const VzBrush oldBrush = dc.SelectBrush(VzBrush{BS_SOLID, 0, RGB(192, 0, 0)});
        const VzPoint head[3] = {at(-1, 0), at(8, 4), at(8, -4)};
        dc.Polygon(head, 3);
        dc.SelectBrush(oldBrush);
    }
    dc.SelectPen(old);
}

bool DrawArrayCopyItem(const VzDrawItem& item) {
    for (int order = 0; order < 4; ++order)
        if (item.ctlId == kOrderPictures[order]) {
            DrawOrderPicture(item, order);
            return true;
        }
    return false;
}

intptr_t ArrayCopyCommand(HWND dialog, int id, int /*notification*/) {
    VzArrayPrm& prm = g_arrayCopy.prm;
    if (id == kRotateCheck) {
        prm.RotateItems = Checked(dialog, kRotateCheck);
        return 1;
    }
    for (int order = 0; order < 4; ++order)
        if (id == kOrderRadios[order] && Checked(dialog, id))
            prm.Order = order;
    return 0;
}

constexpr ArrayDialogEnd kArrayCopyEnds[] = {
    {IDOK, IDOK}, {kPickDistances, kArrayPickSpacings}, {kPickAngle, kArrayPickAngle}};
const ArrayDialogKind kArrayCopyKind{
    g_arrayCopy, []() -> VzKeptPlace& { return EngineDialogsState().arrayCopyPlace; }, kArrayCopyTexts,
    FillArrayCopy, StoreArrayCopy, kArrayCopyHelpNumber, kArrayCopyEnds, ArrayCopyCommand, DrawArrayCopyItem};

intptr_t ArrayCopyProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return ArrayDialogProc(kArrayCopyKind, dialog, message, wParam, lParam);
}

// ---- "Circ Array" ---------------------------------------------------------------------------------------

constexpr int kCircArrayHelpNumber = 53;

const VzDialogTemplate kCircArrayTemplate{
    kCircArrayDialogId, 260, 205, u"Circular Array",
    {
        {VzControlKind::Label, kObjectLabel, 7, 7, 246, 9, u"Object Point :", 0},
        {VzControlKind::Label, IDC_STATIC, 15, 21, 12, 9, u"X :", 0},
        {VzControlKind::Edit, kObjectX, 29, 19, 64, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, IDC_STATIC, 101, 21, 12, 9, u"Y :", 0},
        {VzControlKind::Edit, kObjectY, 115, 19, 64, 12, u"", kEditFieldStyle},
        {VzControlKind::PushButton, kPickObject, 184, 18, 16, 14, u"<-", WS_TABSTOP},
        {VzControlKind::Label, kCentreLabel, 7, 37, 246, 9, u"Center Point :", 0},
        {VzControlKind::Label, IDC_STATIC, 15, 51, 12, 9, u"X :", 0},
        {VzControlKind::Edit, kCentreX, 29, 49, 64, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, IDC_STATIC, 101, 51, 12, 9, u"Y :", 0},
        {VzControlKind::Edit, kCentreY, 115, 49, 64, 12, u"", kEditFieldStyle},
        {VzControlKind::PushButton, kPickCentre, 184, 48, 16, 14, u"<-", WS_TABSTOP},
        {VzControlKind::GroupBox, kMethodGroup, 7, 68, 246, 86, u"Method and values", 0},
        {VzControlKind::ComboList, kMethodList, 15, 81, 230, 60, u"", WS_TABSTOP | WS_VSCROLL},
        {VzControlKind::Label, kItemsLabel, 15, 101, 110, 9, u"Number of items :", 0},
        {VzControlKind::Edit, kItemsEdit, 127, 99, 60, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kFillLabel, 15, 118, 110, 9, u"Angle to fill :", 0},
        {VzControlKind::Edit, kFillEdit, 127, 116, 60, 12, u"", kEditFieldStyle},
        {VzControlKind::PushButton, kPickFill, 191, 115, 16, 14, u"<-", WS_TABSTOP},
        {VzControlKind::Label, kBetweenLabel, 15, 135, 110, 9, u"Angle between items :", 0},
        {VzControlKind::Edit, kBetweenEdit, 127, 133, 60, 12, u"", kEditFieldStyle},
        {VzControlKind::PushButton, kPickBetween, 191, 132, 16, 14, u"<-", WS_TABSTOP},
        {VzControlKind::CheckBox, kClockwiseCheck, 7, 159, 246, 10, u"Clockwise direction", WS_TABSTOP},
        {VzControlKind::CheckBox, kCircRotateCheck, 7, 171, 246, 10, u"Rotate items as copied", WS_TABSTOP},
        {VzControlKind::DefPushButton, IDOK, 93, 187, 50, 14, u"OK", WS_TABSTOP},
        {VzControlKind::PushButton, IDCANCEL, 148, 187, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 203, 187, 50, 14, u"Help", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterCircArray(&kCircArrayTemplate);

constexpr VzKeyedText kCircArrayTexts[] = {
    {0, u"DG_ARRAYARC"},
    {kObjectLabel, u"DG_ARR_OBJPT"},
    {kCentreLabel, u"DG_ARR_CENPT"},
    {kMethodGroup, u"DG_ARR_METHOD"},
    {kItemsLabel, u"DG_ARR_ITEMS"},
    {kFillLabel, u"DG_ARR_ANGFILL"},
    {kBetweenLabel, u"DG_ARR_ANGBET"},
    {kClockwiseCheck, u"DG_ARR_ANGCW"},
    {kCircRotateCheck, u"DG_ARR_ROT"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};
constexpr std::u16string_view kMethodKeys[] = {u"DG_ARR_METHOD0", u"DG_ARR_METHOD1", u"DG_ARR_METHOD2"};

ArrayDialogState g_circArray;

// Which values the method gives: number of items, angle to fill, angle between items.
void ApplyMethod(HWND dialog) {
    const int32_t method = g_circArray.prm.Method;
    EnableItems(dialog, {kItemsLabel, kItemsEdit}, method != 2);
    EnableItems(dialog, {kFillLabel, kFillEdit, kPickFill}, method != 1);
    EnableItems(dialog, {kBetweenLabel, kBetweenEdit, kPickBetween}, method != 0);
}

void FillCircArray(HWND dialog) {
    const VzArrayPrm& prm = g_circArray.prm;
    WriteNumberField(dialog, kObjectX, prm.BasePoint.x);
    WriteNumberField(dialog, kObjectY, prm.BasePoint.y);
    WriteNumberField(dialog, kCentreX, prm.Centre.x);
    WriteNumberField(dialog, kCentreY, prm.Centre.y);
    for (std::u16string_view key : kMethodKeys) {
        const std::u16string text = DialogText(key);
        SendDlgItemMessage(dialog, kMethodList, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(text.c_str()));
    }
    SendDlgItemMessage(dialog, kMethodList, CB_SETCURSEL, static_cast<uintptr_t>(prm.Method), 0);
    WriteCountField(dialog, kItemsEdit, prm.Items);
    // Sweeps are shown as they are: a full turn reads 360, not 0.
    const VzUnitsRecord sweep = AngleAmountUnits(g_circArray.drawing);
    SetDlgItemText(dialog, kFillEdit, FormatAngleWith(sweep, prm.FillAngle, -1, false));
    SetDlgItemText(dialog, kBetweenEdit, FormatAngleWith(sweep, prm.BetweenAngle, -1, false));
    CheckDlgButton(dialog, kClockwiseCheck, prm.Clockwise ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kCircRotateCheck, prm.RotateItems ? BST_CHECKED : BST_UNCHECKED);
    ApplyMethod(dialog);
}

// The typed values into the working copy.
void StoreCircArray(HWND dialog) {
    VzArrayPrm& prm = g_circArray.prm;
    prm.BasePoint = CGePoint{ReadNumberField(dialog, kObjectX, kNumberFieldSize),
                             ReadNumberField(dialog, kObjectY, kNumberFieldSize)};
    prm.Centre = CGePoint{ReadNumberField(dialog, kCentreX, kNumberFieldSize),
                          ReadNumberField(dialog, kCentreY, kNumberFieldSize)};
    ReadCountField(dialog, kItemsEdit, 2, prm.Items);
    const VzUnitsRecord sweep = AngleAmountUnits(g_circArray.drawing);
    // The angle to fill: a negative one is dropped; none (0) and more than a full turn fill the circle.
    const double fill = ParseAngleWith(sweep, FieldText(dialog, kFillEdit, kAngleFieldSize), -1);
    if (fill == 0.0 || fill > kFullTurn)
        prm.FillAngle = kFullTurn;
    else if (fill > 0.0)
        prm.FillAngle = fill;
    // The angle between items: at most the angle to fill. None or a negative one is dropped: a step of 0
    // would ask for endless items.
    const double between = ParseAngleWith(sweep, FieldText(dialog, kBetweenEdit, kAngleFieldSize), -1);
    if (between > 0.0)
        prm.BetweenAngle = std::min(between, std::fabs(prm.FillAngle));
}

intptr_t CircArrayCommand(HWND dialog, int id, int notification) {
    VzArrayPrm& prm = g_circArray.prm;
    switch (id) {
    case kMethodList:
        if (notification == CBN_SELCHANGE) {
            const intptr_t method = SendDlgItemMessage(dialog, kMethodList, CB_GETCURSEL, 0, 0);
            if (method >= 0 && method <= 2)
                prm.Method = static_cast<int32_t>(method);
            ApplyMethod(dialog);
        }
        return 1;
    case kClockwiseCheck:
        prm.Clockwise = Checked(dialog, kClockwiseCheck);
        return 1;
    case kCircRotateCheck:
        prm.RotateItems = Checked(dialog, kCircRotateCheck);
        return 1;
    default:
        return 0;
    }
}

constexpr ArrayDialogEnd kCircArrayEnds[] = {{IDOK, IDOK},
                                             {kPickObject, kArrayPickObjectPoint},
                                             {kPickCentre, kArrayPickCentre},
                                             {kPickFill, kArrayPickFillAngle},
                                             {kPickBetween, kArrayPickBetweenAngle}};
const ArrayDialogKind kCircArrayKind{
    g_circArray, []() -> VzKeptPlace& { return EngineDialogsState().circArrayPlace; }, kCircArrayTexts,
    FillCircArray, StoreCircArray, kCircArrayHelpNumber, kCircArrayEnds, CircArrayCommand, nullptr};

intptr_t CircArrayProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return ArrayDialogProc(kCircArrayKind, dialog, message, wParam, lParam);
}

}  // namespace array_dlg
}  // namespace

int RunArrayCopyDialog(const VzDialogView* view, VzArrayPrm& prm) {
    return array_dlg::RunArrayDialog(array_dlg::g_arrayCopy, kArrayCopyDialogId, view, prm, array_dlg::ArrayCopyProc);
}

int RunCircArrayDialog(const VzDialogView* view, VzArrayPrm& prm) {
    return array_dlg::RunArrayDialog(array_dlg::g_circArray, kCircArrayDialogId, view, prm, array_dlg::CircArrayProc);
}
