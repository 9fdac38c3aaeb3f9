// The coordinate input: a point typed as Cartesian or polar coordinates, absolute or relative to a base
// point.

#include <cmath>

#include "database/value_text.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/input_dialogs.h"
#include "foundation/geometry/angles.h"
#include "foundation/number_text.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {

constexpr int kCoordSystemLabel = 101;
constexpr int kCoordSystemList = 102;
constexpr int kCartesianGroup = 103;
constexpr int kCoordX = 104;
constexpr int kCoordY = 105;
constexpr int kPolarGroup = 107;
constexpr int kAngleLabel = 108;
constexpr int kCoordAngle = 109;
constexpr int kDistanceLabel = 110;
constexpr int kCoordDistance = 111;
constexpr int kBasePointText = 112;
constexpr int kXLabel = 120;
constexpr int kYLabel = 121;
constexpr int kCoordHelpNumber = 42;
// Characters read from a coordinate or distance field, with the terminator, and from the angle field.
constexpr int kCoordFieldCount = 13;
// A plain character count without a terminator, so the angle field and the number fields both
// admit twelve characters.
constexpr size_t kAngleFieldChars = 12;

const VzDialogTemplate kInputCoordTemplate{
    kInputCoordDialogId, 242, 120, u"Input Coordinates",
    {
        {VzControlKind::Label, kCoordSystemLabel, 7, 9, 100, 9, u"Coordinate system :", 0},
        {VzControlKind::ComboList, kCoordSystemList, 110, 7, 125, 80, u"", WS_TABSTOP | WS_VSCROLL},
        {VzControlKind::Label, kBasePointText, 7, 25, 228, 9, u"Base point", 0},
        {VzControlKind::GroupBox, kCartesianGroup, 7, 38, 110, 56, u"Cartesian", 0},
        {VzControlKind::Label, kXLabel, 15, 54, 14, 9, u"X :", 0},
        {VzControlKind::Edit, kCoordX, 32, 52, 78, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::Label, kYLabel, 15, 72, 14, 9, u"Y :", 0},
        {VzControlKind::Edit, kCoordY, 32, 70, 78, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::GroupBox, kPolarGroup, 125, 38, 110, 56, u"Polar", 0},
        {VzControlKind::Label, kAngleLabel, 132, 54, 38, 9, u"Angle :", 0},
        {VzControlKind::Edit, kCoordAngle, 172, 52, 56, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::Label, kDistanceLabel, 132, 72, 38, 9, u"Distance :", 0},
        {VzControlKind::Edit, kCoordDistance, 172, 70, 56, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::DefPushButton, IDOK, 77, 101, 50, 14, u"OK", WS_TABSTOP},
        {VzControlKind::PushButton, IDCANCEL, 131, 101, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 185, 101, 50, 14, u"Help", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterInputCoord(&kInputCoordTemplate);

constexpr VzKeyedText kCoordTexts[] = {
    {0, u"DG_INPCOORD"},           {kCoordSystemLabel, u"DG_COORD_SYSTEM"}, {kCartesianGroup, u"DG_COORD_CART"},
    {kPolarGroup, u"DG_COORD_POLAR"}, {kAngleLabel, u"DG_COORD_ANGLE"},       {kDistanceLabel, u"DG_COORD_DIST"},
    {IDOK, u"DG_OK"},              {IDCANCEL, u"DG_CANCEL"},                {kIdHelp, u"DG_HELP"},
};
// The position in this array is both the list line and the stored coordSystem value: 0 and 1 are
// Cartesian, 2 and 3 polar, and the odd ones are relative. CoordRelative and CoordPolar test these
// numbers, so a new order here needs a change there.
constexpr std::u16string_view kCoordSystemKeys[] = {u"DG_COORD_CARTABS", u"DG_COORD_CARTREL", u"DG_COORD_POLABS",
                                                    u"DG_COORD_POLREL"};

// Where the runner and the dialog procedure meet, as the dialog is started with a parameter of 0.
// The working point is held in absolute coordinates whatever system is chosen; only the fields
// show it relative to a reference, so changing the system does not move the point.
struct InputCoordState {
    bool running = false;
    const VzDialogView* view = nullptr;
    const VzDrawing* drawing = nullptr;
    CGePoint base;
    CGePoint point;    // the working point
    bool filling = false;
};
InputCoordState g_inputCoord;

bool CoordRelative() { return EngineDialogsState().coordSystem == 1 || EngineDialogsState().coordSystem == 3; }
bool CoordPolar() { return EngineDialogsState().coordSystem >= 2; }

// What the fields count from. Using the origin for the absolute systems lets the same additions
// and subtractions serve all four. With base (10, 5) and point (13, 9) the relative fields show 3
// and 4, the absolute ones 13 and 9.
CGePoint CoordReference() { return CoordRelative() ? g_inputCoord.base : CGePoint{0.0, 0.0}; }

void RefreshCartesian(HWND dialog) {
    const CGePoint ref = CoordReference();
    WriteNumberField(dialog, kCoordX, g_inputCoord.point.x - ref.x);
    WriteNumberField(dialog, kCoordY, g_inputCoord.point.y - ref.y);
}

// Shows the point as seen from the reference: offsets of 3 and 4 give the distance 5. The angle
// text is formatted with the drawing, as the counterpart of the parse in ReadPolar.
void RefreshPolar(HWND dialog) {
    const CGePoint ref = CoordReference();
    const double dx = g_inputCoord.point.x - ref.x;
    const double dy = g_inputCoord.point.y - ref.y;
    WriteNumberField(dialog, kCoordDistance, std::hypot(dx, dy));
    SetDlgItemText(dialog, kCoordAngle, FormatAngleText(g_inputCoord.drawing, VectorAngle(dx, dy)));
}

// Writes the fields of one group or of both, with the filling flag set so that the edits' notifications
// are not read back.
void RefreshCoordFields(HWND dialog, bool cartesian, bool polar) {
    // An edit sends EN_CHANGE while its text is being set, so the flag has to cover just these
    // calls. Without it, typing in X would rewrite the distance, whose notification would read the
    // rounded text back into the point and rewrite X during the typing.
    g_inputCoord.filling = true;
    if (cartesian)
        RefreshCartesian(dialog);
    if (polar)
        RefreshPolar(dialog);
    SetDlgItemTextFormat(dialog, kBasePointText, u"%s : %s, %s",
                         {DialogText(u"DG_COORD_BASEPT"), FormatDecimal(g_inputCoord.base.x, 5, false),
                          FormatDecimal(g_inputCoord.base.y, 5, false)});
    g_inputCoord.filling = false;
}

// Takes both coordinates from the texts even when one field was edited, so the point becomes what
// the fields show, to the five decimals they are written with. An empty field reads as 0 and
// yields the reference's own coordinate.
void ReadCartesian(HWND dialog) {
    const CGePoint ref = CoordReference();
    g_inputCoord.point = CGePoint{ref.x + ReadNumberField(dialog, kCoordX, kCoordFieldCount),
                                  ref.y + ReadNumberField(dialog, kCoordY, kCoordFieldCount)};
}

void ReadPolar(HWND dialog) {
    const double distance = ReadNumberField(dialog, kCoordDistance, kCoordFieldCount);
    std::u16string angleText = GetDlgItemText(dialog, kCoordAngle);
    // This form of GetDlgItemText takes no limit, so the text is cut here.
    if (angleText.size() > kAngleFieldChars)
        angleText.resize(kAngleFieldChars);
    // The parsed angle is absolute: the drawing's base angle and direction are applied by the parse.
    const double angle = ParseAngleText(g_inputCoord.drawing, angleText);
    // Starts from the origin or the base point and goes the typed distance along the angle, so a
    // relative entry ends up as an absolute point like any other.
    CGePoint p = CoordReference();
    p.MovePolar(angle, distance);
    g_inputCoord.point = p;
}

// A coordinate system chosen: the groups that apply are enabled and every field is shown again.
void ApplyCoordSystem(HWND dialog) {
    const bool polar = CoordPolar();
    // Labels and frames are switched together with their edits, so the whole group looks inactive.
    // Its fields are still updated and show the same point in the other form.
    for (int id : {kCartesianGroup, kXLabel, kCoordX, kYLabel, kCoordY})
        EnableWindow(GetDlgItem(dialog, id), !polar);
    for (int id : {kPolarGroup, kAngleLabel, kCoordAngle, kDistanceLabel, kCoordDistance})
        EnableWindow(GetDlgItem(dialog, id), polar);
    // The base point plays no part in the absolute systems, so its line is greyed there.
    EnableWindow(GetDlgItem(dialog, kBasePointText), CoordRelative());
    // The reference may have changed with the system: with a base x of 10, a point at x 13 goes
    // from showing 13 to showing 3.
    RefreshCoordFields(dialog, true, true);
}

intptr_t InputCoordProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    InputCoordState& s = g_inputCoord;
    switch (message) {
    case WM_INITDIALOG:
        CenterDialogOnScreen(dialog);
        SetDialogIcons(dialog);
        ApplyDialogTexts(dialog, kCoordTexts);
        s.filling = true;
        for (std::u16string_view key : kCoordSystemKeys) {
            const std::u16string text = DialogText(key);
            SendDlgItemMessage(dialog, kCoordSystemList, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(text.c_str()));
        }
        SendDlgItemMessage(dialog, kCoordSystemList, CB_SETCURSEL,
                           static_cast<uintptr_t>(EngineDialogsState().coordSystem), 0);
        s.filling = false;
        ApplyCoordSystem(dialog);
        return 1;
    case WM_COMMAND: {
        if (s.filling)
            return 1;
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        switch (id) {
        case kCoordSystemList:
            if (code == CBN_SELCHANGE) {
                const intptr_t choice = SendDlgItemMessage(dialog, kCoordSystemList, CB_GETCURSEL, 0, 0);
                // Stored at once and not at OK, so the choice outlasts a cancelled dialog and is
                // preselected the next time. Without a selection the list answers -1, which leaves
                // the system as it was.
                if (choice >= 0 && choice <= 3)
                    EngineDialogsState().coordSystem = static_cast<int>(choice);
                ApplyCoordSystem(dialog);
            }
            return 1;
        case kCoordX:
        case kCoordY:
            if (code == EN_CHANGE) {
                ReadCartesian(dialog);
                // Only the other group is rewritten. Rewriting the group being typed in would
                // reformat an unfinished number, for example 1.0 to 1, under the user's caret.
                RefreshCoordFields(dialog, false, true);
            }
            return 1;
        case kCoordAngle:
        case kCoordDistance:
            if (code == EN_CHANGE) {
                ReadPolar(dialog);
                RefreshCoordFields(dialog, true, false);
            }
            return 1;
        case IDOK:
            // The enabled group decides the result; the fields of the other one are only a rounded
            // view of the same point.
            if (CoordPolar())
                ReadPolar(dialog);
            else
                ReadCartesian(dialog);
            EndDialog(dialog, IDOK);
            return 1;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return 1;
        case kIdHelp:
            FireDialogHelp(s.view, kCoordHelpNumber);
            return 1;
        default:
            return 0;
        }
    }
    case WM_CLOSE:
        // Ends with 0 as Cancel does; the runner takes over the point for IDOK alone.
        EndDialog(dialog, 0);
        return 1;
    default:
        return 0;
    }
}

}  // namespace

bool RunInputCoordDialog(const VzDialogView* view, const VzDrawing* drawing, CGePoint base, CGePoint& point) {
    InputCoordState& s = g_inputCoord;
    if (s.running)
        return false;
    // The values follow the order of the fields: running, view, drawing, base, point, filling. The
    // caller's point is the starting value, so the fields first show it.
    s = InputCoordState{true, view, drawing, base, point, false};
    intptr_t result = 0;
    {
        // Clears the record at the end of this block, which also sets running back to false. The
        // point therefore has to be copied out inside the block, and the record is free again
        // before the focus goes back to the view.
        const VzDialogStateReset<InputCoordState> reset(s);
        result = DialogBoxParam(kInputCoordDialogId, DialogViewWindow(view), InputCoordProc, 0);
        if (result == IDOK)
            point = s.point;
    }
    RestoreDialogViewFocus(view);
    return result == IDOK;
}
