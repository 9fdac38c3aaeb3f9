// The multi-line text entry.

#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/input_dialogs.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {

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

constexpr VzKeyedText kTextEntryTexts[] = {{IDOK, u"DG_OK"}, {IDCANCEL, u"DG_CANCEL"}};

// DialogBoxParam is given 0 as its parameter, so the runner and the dialog procedure meet through
// this one global. The caption is only a view: the caller's string must live until the modal call
// returns.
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
        // The template asks for ES_WANTRETURN; this call then sets it as the caller wishes, so
        // Enter either starts a line or is left to the default button.
        SetEditWantReturn(edit, s.enterStartsLine);
        const VzFontSpec font = DefaultGuiFont();
        SendMessage(edit, WM_SETFONT, 0, reinterpret_cast<intptr_t>(&font));
        SetWindowText(edit, s.working);
        SetWindowText(dialog, s.caption);
        ApplyDialogTexts(dialog, kTextEntryTexts);
        return 1;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // Read before EndDialog, while the edit control still exists; the runner picks the
            // result up from the shared state.
            s.working = CutToBuffer(GetDlgItemText(dialog, kTextEntryEdit), s.size);
            EndDialog(dialog, IDOK);
            return 1;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return 1;
        default:
            return 0;
        }
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return 1;
    case WM_MOVE:
        RememberDialogPlace(dialog, EngineDialogsState().textEntryPlace);
        return 0;
    default:
        return 0;
    }
}

}  // namespace

bool RunTextEntryDialog(HWND parent, std::u16string_view caption, std::u16string& text, int size,
                        bool enterStartsLine) {
    TextEntryState& s = g_textEntry;
    // A second call while the dialog is open returns before it can overwrite the state the first
    // one is using.
    if (s.running)
        return false;
    // The text is cut to size on the way in as well as on OK, and edited as a copy, so Cancel and
    // the close box leave the caller's string as it was.
    s = TextEntryState{true, caption, std::u16string(CutToBuffer(text, size)), size, enterStartsLine};
    const VzDialogStateReset<TextEntryState> reset(s);
    const intptr_t result = DialogBoxParam(kTextEntryDialogId, parent, TextEntryProc, 0);
    if (result == IDOK)
        text = s.working;
    return result == IDOK;
}
