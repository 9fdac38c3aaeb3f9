#pragma once

#include <string>

#include "platform/win_defs.h"

struct VzMruList;

inline constexpr int kRecentFilesDialogId = 1912;

// Lets the user pick a drawing of the recent-files list, showing each file's preview and details, and
// purge entries whose file is missing or whose type is not accepted. `chosen` is emptied, and receives the
// chosen file's full path when the user confirms (result 1); 0 otherwise. With an empty list a message
// says so and the dialog does not open.
int MruDialog(VzMruList& list, HWND parent, std::u16string& chosen);
