/*
 * Answers the messages that dialogs treat alike, steered by a frame record the caller fills in.
 * OpenDialogFrame prepares the window once, then HandleDialogFrame sees each message before the
 * procedure does, and a false return hands it on. Without a kept place WM_MOVE is handed on, and
 * with help number 0 so is the Help button.
 */
#include "dialogs/dialog_frame.h"

#include "dialogs/dialog_framework.h"
#include "platform/dialog.h"

void OpenDialogFrame(HWND dialog, const VzDialogFrame& frame) {
    if (frame.place)
        PlaceKeptDialog(dialog, *frame.place);
    else
        CenterDialogOnScreen(dialog);
    SetDialogIcons(dialog);
    ApplyDialogTexts(dialog, frame.texts);
}

bool HandleDialogFrame(HWND dialog, uint32_t message, uintptr_t wParam, const VzDialogFrame& frame,
                       intptr_t& result) {
    switch (message) {
    case WM_MOVE:
        if (!frame.place)
            return false;
        RememberDialogPlace(dialog, *frame.place);
        result = 0;
        return true;
    case WM_CLOSE:
        EndDialog(dialog, frame.closeResult);
        result = 1;
        return true;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, frame.cancelResult);
            result = 1;
            return true;
        }
        if (frame.helpNumber != 0 && LOWORD(wParam) == kIdHelp) {
            FireDialogHelp(frame.view, frame.helpNumber);
            result = 1;
            return true;
        }
        return false;
    default:
        return false;
    }
}

const VzDrawItem* DrawItemOf(intptr_t lParam, int id) {
    const auto* item = reinterpret_cast<const VzDrawItem*>(lParam);
    // A dialog with several owner-drawn controls gets WM_DRAWITEM for each of them, hence the
    // comparison of the id.
    return item && item->dc && item->ctlId == id ? item : nullptr;
}
