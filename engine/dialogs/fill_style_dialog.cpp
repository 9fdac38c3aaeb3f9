// The "Fill Style" dialog. Its list holds the drawing's fill styles in table order; choosing one makes it
// the chosen style, which goes back to the caller only when the dialog ends with its OK button. The dialog
// has no default button: Enter does not close it, Escape cancels it.

#include "dialogs/fill_style_dialog.h"

#include <vector>

#include "database/drawing.h"
#include "database/filling.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {
namespace fill_style_dlg {

using namespace fill_style_ids;

const VzDialogTemplate kFillStyleTemplate{
    kFillStyleDialogId, 229, 73, u"Select filling style",
    {
        {VzControlKind::Label, kStyleLabel, 7, 10, 40, 9, u"Style:", 0},
        {VzControlKind::ComboList, kStyleList, 50, 8, 172, 100, u"", WS_TABSTOP | WS_VSCROLL},
        {VzControlKind::PushButton, kApply, 117, 52, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 172, 52, 50, 14, u"Cancel", WS_TABSTOP},
    }};
// DialogBoxParam is given only the dialog id, so the template has to be registered before the
// first run; a static object does it at load time.
const VzDialogTemplateRegistrar kRegisterFillStyle(&kFillStyleTemplate);

constexpr VzKeyedText kFillStyleTexts[] = {
    {0, u"DG_ENTLINFILL"},
    {kStyleLabel, u"DG_ELF_LFSTYLE"},
    {kApply, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
};

// Filled by RunFillStyleDialog before the box opens and used by FillStyleProc while it runs. There
// is one instance, so one dialog at a time.
struct FillStyleState {
    bool running = false;
    const VzDialogView* view = nullptr;
    std::vector<VzDbFilling*> styles;  // in table order, as listed
    // An index into `styles`, not a pointer; it stays 0, the first style, when the preselected
    // style is not found in the drawing.
    int chosen = 0;
};
FillStyleState g_fillStyle;
// Kept outside FillStyleState because that is cleared around each run, which would lose the place.
VzKeptPlace g_fillStylePlace;

intptr_t FillStyleProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    FillStyleState& s = g_fillStyle;
    switch (message) {
    case WM_INITDIALOG:
        PlaceKeptDialog(dialog, g_fillStylePlace);
        SetDialogIcons(dialog);
        ApplyDialogTexts(dialog, kFillStyleTexts);
        // Line n of the list must be styles[n], since only the line number comes back; the list
        // must therefore stay without a sorting style.
        for (const VzDbFilling* f : s.styles) {
            const std::u16string name(f->GetName());
            SendDlgItemMessage(dialog, kStyleList, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(name.c_str()));
        }
        SendDlgItemMessage(dialog, kStyleList, CB_SETCURSEL, uintptr_t(s.chosen), 0);
        return 1;
    case WM_MOVE:
        RememberDialogPlace(dialog, g_fillStylePlace);
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kApply: EndDialog(dialog, kApply); return 1;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return 1;
        case kStyleList:
            if (HIWORD(wParam) == CBN_SELCHANGE) {
                const intptr_t at = SendDlgItemMessage(dialog, kStyleList, CB_GETCURSEL, 0, 0);
                // With no selection the message gives a negative number; the former index is then
                // kept, so `chosen` can always index `styles`.
                if (at >= 0 && size_t(at) < s.styles.size())
                    s.chosen = static_cast<int>(at);
            }
            return 1;
        default: return 0;  // Enter (IDOK) among them: the dialog has no such button
        }
    case WM_CLOSE:
        // Any result but kApply counts as cancelled, so closing the window leaves the caller's
        // style alone.
        EndDialog(dialog, 0);
        return 1;
    default:
        return 0;
    }
}

}  // namespace fill_style_dlg
}  // namespace

VzKeptPlace& FillStyleDialogPlace() { return fill_style_dlg::g_fillStylePlace; }

bool RunFillStyleDialog(const VzDialogView* view, const VzDbFilling* preselected, VzDbFilling*& chosen) {
    using namespace fill_style_dlg;
    FillStyleState& s = g_fillStyle;
    const VzDrawing* drawing = DialogViewDrawing(view);
    // A second call while the box is open would overwrite the list the open box indexes, so it is
    // refused before the state is touched.
    if (s.running || !drawing)
        return false;
    intptr_t result = -1;
    {
        s = FillStyleState{};
        s.running = true;
        s.view = view;
        for (VzDbFilling* f = drawing->Fillings().FirstFilling(); f; f = drawing->Fillings().NextFilling(f)) {
            // The size before push_back is the index this style is about to get: for the third
            // style it is 2.
            if (f == preselected)
                s.chosen = static_cast<int>(s.styles.size());
            s.styles.push_back(f);
        }
        // Clears the state, `running` included, however the block is left, also by the early
        // return for a drawing without styles.
        const VzDialogStateReset<FillStyleState> reset(s);
        if (s.styles.empty())
            return false;
        result = DialogBoxParam(kFillStyleDialogId, DialogViewWindow(view), FillStyleProc, 0);
        // Must be read inside the block: the reset at its end empties `styles`.
        if (result == kApply)
            chosen = s.styles[static_cast<size_t>(s.chosen)];
    }
    RestoreDialogViewFocus(view);
    return result == kApply;
}
