#pragma once

#include <cstdint>
#include <string_view>

#include "platform/win_defs.h"

// A modal message box with the buttons and icon of a Windows message-box type and its answers:
// - MB_OK, MB_OKCANCEL, MB_ABORTRETRYIGNORE, MB_YESNOCANCEL, MB_YESNO, MB_RETRYCANCEL;
// - MB_ICONERROR, MB_ICONQUESTION, MB_ICONWARNING, MB_ICONINFORMATION; MB_DEFBUTTON1 .. 3 choose the default;
// - the answer is the button pressed: IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES or IDNO. Escape and
//   the close box answer IDCANCEL where there is a Cancel button, IDOK for MB_OK; a box of MB_YESNO or
//   MB_ABORTRETRYIGNORE has no close box and ignores Escape.
// The box is an engine window while it is open (its buttons are named after their answers, "6" for Yes), and
// runs a nested event loop. `owner` null: the active window. Returns 0 when it cannot run (no application).
int VzMessageBox(HWND owner, std::u16string_view text, std::u16string_view caption, uint32_t type);
