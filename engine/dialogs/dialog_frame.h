#pragma once

// The part of a dialog procedure most of the engine's dialogs answer alike: at WM_INITDIALOG the placement
// (a kept place, or centred on the screen), the title-bar icons and the language texts; then the kept place
// following WM_MOVE, Cancel, Help and the close box. A procedure hands its frame to HandleDialogFrame first
// and answers the rest itself.

#include <cstdint>
#include <span>

#include "dialogs/dialog_text.h"
#include "dialogs/dialogs_state.h"
#include "platform/win_defs.h"

struct VzDialogView;
struct VzDrawItem;

struct VzDialogFrame {
    VzKeptPlace* place = nullptr;         // the kept place; null: centred on the screen each time
    std::span<const VzKeyedText> texts;   // the dialog's language texts
    const VzDialogView* view = nullptr;   // whose window the Help event names
    int helpNumber = 0;                   // 0: the dialog has no Help button
    intptr_t cancelResult = IDCANCEL;     // what Cancel ends the dialog with
    intptr_t closeResult = 0;             // what the close box ends it with
};

// WM_INITDIALOG's first steps: placement, icons, texts.
void OpenDialogFrame(HWND dialog, const VzDialogFrame& frame);
// WM_MOVE (the kept place follows), Cancel, Help and WM_CLOSE: true when the message was one of these, with
// the procedure's answer in `result`; false for every other message.
bool HandleDialogFrame(HWND dialog, uint32_t message, uintptr_t wParam, const VzDialogFrame& frame,
                       intptr_t& result);
// The owner-drawn item of WM_DRAWITEM when it is control `id` and has a device context to paint on, else null.
const VzDrawItem* DrawItemOf(intptr_t lParam, int id);
