// The boxes that edit one text: the Input box, the Value box and the multi-line text entry.

#include "dialogs/input_dialogs.h"

#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {

// ---- what the three share ------------------------------------------------------------------------------

// The edit shows the text, selected, and has the focus.
void StartTextBox(HWND dialog, int editId, std::u16string_view text) {
    SetDlgItemText(dialog, editId, text);
    SetFocus(GetDlgItem(dialog, editId));
    SendDlgItemMessage(dialog, editId, EM_SETSEL, 0, -1);
}

// The endings: OK keeps the edit's text (at most size - 1 characters) and ends with IDOK; Cancel and Escape
// end with IDCANCEL, the close box with `closeResult`. True when the message was one of these.
bool EndTextBox(HWND dialog, uint32_t message, uintptr_t wParam, int editId, int size, std::u16string& working,
                intptr_t closeResult) {
    if (message == WM_CLOSE) {
        EndDialog(dialog, closeResult);
        return true;
    }
    if (message != WM_COMMAND)
        return false;
    switch (LOWORD(wParam)) {
    case IDOK:
        working = CutToBuffer(GetDlgItemText(dialog, editId), size);
        EndDialog(dialog, IDOK);
        return true;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return true;
    default:
        return false;
    }
}

// The OK and Cancel buttons of the text boxes, in the engine's language.
constexpr VzKeyedText kOkCancelTexts[] = {{IDOK, u"DG_OK"}, {IDCANCEL, u"DG_CANCEL"}};

// ---- Input box -----------------------------------------------------------------------------------------

constexpr int kInputPrompt = 101;
constexpr int kInputEdit = 102;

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
    if (message == WM_INITDIALOG) {
        // The caller's caption and prompt; OK and Cancel in the engine's language.
        ApplyDialogTexts(dialog, kOkCancelTexts);
        ApplyDialogPlacement(dialog, s.placement);
        SetWindowText(dialog, s.caption);
        SetDlgItemText(dialog, kInputPrompt, s.prompt);
        StartTextBox(dialog, kInputEdit, s.working);
        return 0;  // the focus is set
    }
    return EndTextBox(dialog, message, wParam, kInputEdit, s.size, s.working, IDCANCEL) ? 1 : 0;
}

// ---- Value box -----------------------------------------------------------------------------------------

constexpr int kValueEdit = 101;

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
    if (message == WM_INITDIALOG) {
        ApplyDialogPlacement(dialog, s.placement);
        SetWindowText(dialog, s.caption);
        StartTextBox(dialog, kValueEdit, s.working);
        return 0;
    }
    // No buttons: Enter gives OK and Escape Cancel.
    return EndTextBox(dialog, message, wParam, kValueEdit, kValueDialogSize, s.working, IDCANCEL) ? 1 : 0;
}

// ---- text entry ----------------------------------------------------------------------------------------

constexpr int kTextEntryEdit = 102;

const VzDialogTemplate kTextEntryTemplate{
    kTextEntryDialogId, 300, 170, u"Text",
    {
        {VzControlKind::Edit, kTextEntryEdit, 4, 4, 292, 140,
         u"", WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN},
        {VzControlKind::DefPushButton, IDOK, 192, 151, 50, 14, u"OK", WS_TABSTOP},
        {VzControlKind::PushButton, IDCANCEL, 246, 151, 50, 14, u"Cancel", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterTextEntry(&kTextEntryTemplate);


struct TextEntryState {
    bool running = false;
    std::u16string_view caption;
    std::u16string working;
    int size = 0;
    bool enterStartsLine = false;
};
TextEntryState g_textEntry;

intptr_t TextEntryProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    TextEntryState& s = g_textEntry;
    switch (message) {
    case WM_INITDIALOG: {
        PlaceKeptDialog(dialog, EngineDialogsState().textEntryPlace);
        SetDialogIcons(dialog);
        HWND edit = GetDlgItem(dialog, kTextEntryEdit);
        SetEditWantReturn(edit, s.enterStartsLine);
        const VzFontSpec font = DefaultGuiFont();
        SendMessage(edit, WM_SETFONT, 0, reinterpret_cast<intptr_t>(&font));
        SetWindowText(dialog, s.caption);
        ApplyDialogTexts(dialog, kOkCancelTexts);
        StartTextBox(dialog, kTextEntryEdit, s.working);
        return 0;
    }
    case WM_MOVE:
        RememberDialogPlace(dialog, EngineDialogsState().textEntryPlace);
        return 0;
    default:
        return EndTextBox(dialog, message, wParam, kTextEntryEdit, s.size, s.working, 0) ? 1 : 0;
    }
}

// Runs one of the boxes on its state; the caller's text changes only on OK.
template <class State>
bool RunTextBox(State& s, int templateId, HWND parent, VzDlgProc proc, std::u16string& text) {
    const VzDialogStateReset<State> reset(s);
    const intptr_t result = DialogBoxParam(templateId, parent, proc, 0);
    if (result == IDOK)
        text = s.working;
    return result == IDOK;
}

}  // namespace

bool RunInputDialog(HWND parent, VzPoint point, std::u16string_view caption, std::u16string_view prompt,
                    std::u16string& text, int size) {
    if (g_inputBox.running)
        return false;
    g_inputBox = InputBoxState{true, caption, prompt, std::u16string(CutToBuffer(text, size)), size,
                               PlacementAtPointOrCentred(parent, point)};
    return RunTextBox(g_inputBox, kInputDialogId, parent, InputBoxProc, text);
}

bool RunValueDialog(HWND parent, VzPoint point, std::u16string_view caption, std::u16string& text) {
    if (g_valueBox.running)
        return false;
    g_valueBox = ValueBoxState{true, caption, std::u16string(CutToBuffer(text, kValueDialogSize)),
                               PlacementAtClientPoint(parent, point)};
    return RunTextBox(g_valueBox, kValueDialogId, parent, ValueBoxProc, text);
}

bool RunTextEntryDialog(HWND parent, std::u16string_view caption, std::u16string& text, int size,
                        bool enterStartsLine) {
    if (g_textEntry.running)
        return false;
    g_textEntry = TextEntryState{true, caption, std::u16string(CutToBuffer(text, size)), size, enterStartsLine};
    return RunTextBox(g_textEntry, kTextEntryDialogId, parent, TextEntryProc, text);
}
