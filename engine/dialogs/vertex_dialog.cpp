// "Vertex Parameters": the position and the curve of one road-plan vertex, typed. No value is refused with
// a message: a text that does not read as a number is 0.

#include "dialogs/vertex_dialog.h"

#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {
namespace vertex_dlg {

using namespace vertex_dialog_ids;

// Characters read from the fields, each with its terminator: the position, the curve values.
constexpr int kPositionFieldSize = 14;
// The terminator counts here, so a curve value comes from at most 11 characters and a position
// from at most 13.
constexpr int kCurveFieldSize = 12;


// The edit fields start empty because VertexProc writes the numbers into them at WM_INITDIALOG.
// The captions pair by control id with the keys in kVertexTexts, so a new label needs an entry in
// both tables.
const VzDialogTemplate kVertexTemplate{
    kVertexDialogId, 180, 148, u"Vertex Parameters",
    {
        {VzControlKind::GroupBox, kPositionGroup, 7, 5, 166, 46, u"Vertex Position", 0},
        {VzControlKind::Label, kXLabel, 15, 19, 72, 9, u"X :", 0},
        {VzControlKind::Edit, kXEdit, 90, 17, 75, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kYLabel, 15, 34, 72, 9, u"Y :", 0},
        {VzControlKind::Edit, kYEdit, 90, 32, 75, 12, u"", kEditFieldStyle},
        {VzControlKind::GroupBox, kCurveGroup, 7, 56, 166, 64, u"Curve Parameters", 0},
        {VzControlKind::Label, kRadiusLabel, 15, 70, 72, 9, u"Radius :", 0},
        {VzControlKind::Edit, kRadiusEdit, 90, 68, 75, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kLength1Label, 15, 85, 72, 9, u"Length 1 :", 0},
        {VzControlKind::Edit, kLength1Edit, 90, 83, 75, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kLength2Label, 15, 100, 72, 9, u"Length 2 :", 0},
        {VzControlKind::Edit, kLength2Edit, 90, 98, 75, 12, u"", kEditFieldStyle},
        {VzControlKind::DefPushButton, IDOK, 68, 128, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 123, 128, 50, 14, u"Cancel", WS_TABSTOP},
    }};
// Takes the template's address while static objects are being built. The template has to stay
// above this line, since objects in one source file are constructed in the order they are defined.
const VzDialogTemplateRegistrar kRegisterVertex(&kVertexTemplate);

constexpr VzKeyedText kVertexTexts[] = {
    {0, u"DG_INPUTRPVER"},
    {kPositionGroup, u"DG_RPVER_POS"},
    {kXLabel, u"DG_RPVER_X"},
    {kYLabel, u"DG_RPVER_Y"},
    {kCurveGroup, u"DG_RPVER_PARAMS"},
    {kRadiusLabel, u"DG_RPVER_R"},
    {kLength1Label, u"DG_RPVER_L1"},
    {kLength2Label, u"DG_RPVER_L2"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
};

// The dialog procedure is given no pointer of its own and reaches these values through g_vertex.
struct VertexState {
    bool running = false;
    VzRPlanVertexValues values;  // the working copy
};
// One instance serves the dialog, so two of them can't be open at once; `running` enforces that.
VertexState g_vertex;

// HandleDialogFrame sees each message first, and a nonzero answer from it ends the handling.
// IDCANCEL has no case of its own below.
intptr_t VertexProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    VzRPlanVertexValues& v = g_vertex.values;
    const VzDialogFrame frame{nullptr, kVertexTexts, nullptr, 0, 0, 0};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        WriteNumberField(dialog, kXEdit, v.x);
        WriteNumberField(dialog, kYEdit, v.y);
        WriteNumberField(dialog, kRadiusEdit, v.radius);
        WriteNumberField(dialog, kLength1Edit, v.length1);
        WriteNumberField(dialog, kLength2Edit, v.length2);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // The five fields are read back from their text whether or not they were edited. They
            // go into the working copy, and the caller's values change later, in
            // RunVertexParamsDialog.
            v.x = ReadNumberField(dialog, kXEdit, kPositionFieldSize);
            v.y = ReadNumberField(dialog, kYEdit, kPositionFieldSize);
            v.radius = ReadNumberField(dialog, kRadiusEdit, kCurveFieldSize);
            v.length1 = ReadNumberField(dialog, kLength1Edit, kCurveFieldSize);
            v.length2 = ReadNumberField(dialog, kLength2Edit, kCurveFieldSize);
            EndDialog(dialog, IDOK);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

}  // namespace vertex_dlg
}  // namespace

bool RunVertexParamsDialog(const VzDialogView* view, VzRPlanVertexValues& values) {
    vertex_dlg::VertexState& s = vertex_dlg::g_vertex;
    // Must come before the state is cleared: a second call while the dialog is up would otherwise
    // wipe the copy being edited.
    if (s.running)
        return false;
    intptr_t result = 0;
    {
        s = vertex_dlg::VertexState{};
        s.running = true;
        s.values = values;
        // Ends the use of the shared state when the inner block closes. The accepted values
        // therefore have to be copied out inside that block.
        const VzDialogStateReset<vertex_dlg::VertexState> reset(s);
        result = DialogBoxParam(kVertexDialogId, DialogViewWindow(view), vertex_dlg::VertexProc, 0);
        if (result == IDOK)
            values = s.values;
    }
    RestoreDialogViewFocus(view);
    // A dialog that ended with a result other than IDOK counts as not confirmed.
    return result == IDOK;
}
