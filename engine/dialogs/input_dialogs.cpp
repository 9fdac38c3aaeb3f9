// The Input box and the Value box.

#include "dialogs/input_dialogs.h"

#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {

constexpr int kInputPrompt = 101;
constexpr int kInputEdit = 102;
constexpr int kValueEdit = 101;

// ---- Input box -----------------------------------------------------------------------------------------

const VzDialogTemplate kInputTemplate{
    kInputDialogId, 170, 53, u"Input",
    {
        {VzControlKind::Label, kInputPrompt, 7, 6, 156, 10, u"Prompt:", 0},
        {VzControlKind::Edit, kInputEdit, 7, 18, 156, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::DefPushButton, IDOK, 59, 35, 50, 14, u"OK", WS_TABSTOP},
        {VzControlKind::PushButton, IDCANCEL, 113, 35, 50, 14, u"Cancel", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterInput(&kInputTemplate);

struct InputBoxState {
    bool running = false;
    std::u16string_view caption;
    std::u16string_view prompt;
    std::u16string working;  // the edit's text: the caller's at the start, the typed one on OK
    int size = 0;
    VzDialogPlacement placement;
};
InputBoxState g_inputBox;

intptr_t InputBoxProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    InputBoxState& s = g_inputBox;
    switch (message) {
    case WM_INITDIALOG:
        ApplyDialogPlacement(dialog, s.placement);
        SetWindowText(dialog, s.caption);
        SetDlgItemText(dialog, kInputPrompt, s.prompt);
        SetDlgItemText(dialog, kInputEdit, s.working);
        SetFocus(GetDlgItem(dialog, kInputEdit));
        SendDlgItemMessage(dialog, kInputEdit, EM_SETSEL, 0, -1);
        return 0;  // the focus is set
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            s.working = CutToBuffer(GetDlgItemText(dialog, kInputEdit), s.size);
            EndDialog(dialog, IDOK);
            return 1;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return 1;
        default:
            return 0;
        }
    case WM_CLOSE:
        EndDialog(dialog, IDCANCEL);
        return 1;
    default:
        return 0;
    }
}

// ---- Value box -----------------------------------------------------------------------------------------

const VzDialogTemplate kValueTemplate{
    kValueDialogId, 288, 22, u"Value",
    {
        {VzControlKind::Edit, kValueEdit, 4, 5, 280, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    }};
const VzDialogTemplateRegistrar kRegisterValue(&kValueTemplate);

struct ValueBoxState {
    bool running = false;
    std::u16string_view caption;
    std::u16string working;
    VzDialogPlacement placement;
};
ValueBoxState g_valueBox;

intptr_t ValueBoxProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    ValueBoxState& s = g_valueBox;
    switch (message) {
    case WM_INITDIALOG:
        ApplyDialogPlacement(dialog, s.placement);
        SetWindowText(dialog, s.caption);
        SetDlgItemText(dialog, kValueEdit, s.working);
        SetFocus(GetDlgItem(dialog, kValueEdit));
        SendDlgItemMessage(dialog, kValueEdit, EM_SETSEL, 0, -1);
        return 0;
    case WM_COMMAND:
        // No buttons: Enter gives OK and Escape Cancel.
        switch (LOWORD(wParam)) {
        case IDOK:
            s.working = CutToBuffer(GetDlgItemText(dialog, kValueEdit), kValueDialogSize);
            EndDialog(dialog, IDOK);
            return 1;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return 1;
        default:
            return 0;
        }
    case WM_CLOSE:
        EndDialog(dialog, IDCANCEL);
        return 1;
    default:
        return 0;
    }
}

}  // namespace

bool RunInputDialog(HWND parent, VzPoint point, std::u16string_view caption, std::u16string_view prompt,
                    std::u16string& text, int size) {
    InputBoxState& s = g_inputBox;
    if (s.running)
        return false;
    s = InputBoxState{true, caption, prompt, std::u16string(CutToBuffer(text, size)), size,
                      PlacementAtPointOrCentred(parent, point)};
    const VzDialogStateReset<InputBoxState> reset(s);
    const intptr_t result = DialogBoxParam(kInputDialogId, parent, InputBoxProc, 0);
    if (result == IDOK)
        text = s.working;
    return result == IDOK;
}

bool RunValueDialog(HWND parent, VzPoint point, std::u16string_view caption, std::u16string& text) {
    ValueBoxState& s = g_valueBox;
    if (s.running)
        return false;
    s = ValueBoxState{true, caption, std::u16string(CutToBuffer(text, kValueDialogSize)),
                      PlacementAtClientPoint(parent, point)};
    const VzDialogStateReset<ValueBoxState> reset(s);
    const intptr_t result = DialogBoxParam(kValueDialogId, parent, ValueBoxProc, 0);
    if (result == IDOK)
        text = s.working;
    return result == IDOK;
}
