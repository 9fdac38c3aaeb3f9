// "Input hatch parameters": the distance between the lines and their angle for the line hatching of
// shapes. No value is refused with a message: a distance of 0 or less keeps the old one.

#include "dialogs/hatch_line_dialog.h"

#include <cmath>
#include <string>

#include "database/drawing.h"
#include "database/units_record.h"
#include "database/value_text.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "foundation/number_text.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {
namespace hatch_line_dlg {

using namespace hatch_line_dialog_ids;

// Characters read from the fields, with the terminator.
constexpr int kFieldSize = 13;


// Lets the user edit a distance and an angle in a modal dialog. RunHatchLineDialog copies the
// caller's values into g_hatchLine, HatchLineProc writes that copy into the fields on
// WM_INITDIALOG and reads the fields back into it on IDOK, and only then does the copy return to
// the caller. The procedure takes its data from that global, so it has to be filled before
// DialogBoxParam starts. Writing and reading use the same drawing, so the angle passes through the
// same settings both ways.
const VzDialogTemplate kHatchLineTemplate{
    kHatchLineDialogId, 170, 66, u"Input hatch parameters",
    {
        {VzControlKind::Label, kDistanceLabel, 7, 9, 60, 9, u"Distance :", 0},
        {VzControlKind::Edit, kDistanceEdit, 70, 7, 93, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kAngleLabel, 7, 27, 60, 9, u"Angle :", 0},
        {VzControlKind::Edit, kAngleEdit, 70, 25, 93, 12, u"", kEditFieldStyle},
        {VzControlKind::DefPushButton, IDOK, 58, 46, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 113, 46, 50, 14, u"Cancel", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterHatchLine(&kHatchLineTemplate);

constexpr VzKeyedText kHatchLineTexts[] = {
    {0, u"DG_INPUTXH"},
    {kDistanceLabel, u"DG_XH_DIST"},
    {kAngleLabel, u"DG_XH_ANGLE"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
};

struct HatchLineState {
    bool running = false;
    const VzDrawing* drawing = nullptr;
    VzHatchLineParams params;  // the working copy
};
HatchLineState g_hatchLine;

VzHatchLineParams g_engineHatchLine;

// Without a drawing the precision comes from a freshly reset units record, so the distance can
// still be formatted.
int LinearPrecision(const VzDrawing* drawing) {
    if (drawing)
        return drawing->units.linearPrecision;
    VzUnitsRecord units{};
    ResetUnitsRecord(units);
    return units.linearPrecision;
}

intptr_t HatchLineProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    HatchLineState& s = g_hatchLine;
    const VzDialogFrame frame{nullptr, kHatchLineTexts, nullptr, 0, 0, 0};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        SetDlgItemText(dialog, kDistanceEdit, FormatDecimal(s.params.Distance, LinearPrecision(s.drawing), false));
        SetDlgItemText(dialog, kAngleEdit, FormatAngleText(s.drawing, s.params.Angle));
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            const double distance = ReadNumberField(dialog, kDistanceEdit, kFieldSize);
            // The first test is false for NaN as well as for 0 and below, and isfinite drops
            // infinity. Typing 0 over 2.5 therefore closes the dialog with 2.5 kept.
            if (distance > 0.0 && std::isfinite(distance))
                s.params.Distance = distance;
            // The drawing's base angle and direction apply: the result is counter-clockwise from the x axis.
            const double angle = ParseAngleText(s.drawing, CutToBuffer(GetDlgItemText(dialog, kAngleEdit), kFieldSize));
            // Checked apart from the distance, so a rejected distance does not discard a good
            // angle.
            if (std::isfinite(angle))
                s.params.Angle = angle;
            EndDialog(dialog, IDOK);
            return 1;
        }
        default:
            return 0;
        }
    default:
        return 0;
    }
}

}  // namespace hatch_line_dlg
}  // namespace

VzHatchLineParams& EngineHatchLineParams() { return hatch_line_dlg::g_engineHatchLine; }

bool RunHatchLineDialog(const VzDialogView* view, VzHatchLineParams& params) {
    hatch_line_dlg::HatchLineState& s = hatch_line_dlg::g_hatchLine;
    // There is one shared state, so a nested call would overwrite the working copy of the dialog
    // already open.
    if (s.running)
        return false;
    intptr_t result = 0;
    {
        s = hatch_line_dlg::HatchLineState{};
        s.running = true;
        s.drawing = DialogViewDrawing(view);
        s.params = params;
        const VzDialogStateReset<hatch_line_dlg::HatchLineState> reset(s);
        result = DialogBoxParam(kHatchLineDialogId, DialogViewWindow(view), hatch_line_dlg::HatchLineProc, 0);
        // The copy back comes before the block ends, because `reset` holds the state and goes out
        // of scope there. No line here lowers `running` itself.
        if (result == IDOK)
            params = s.params;
    }
    RestoreDialogViewFocus(view);
    return result == IDOK;
}
