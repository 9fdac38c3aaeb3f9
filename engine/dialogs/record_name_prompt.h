#pragma once

// Rename in the style dialogs: the new name is asked again until no record of the table bears it.

#include <string>
#include <string_view>

#include "platform/win_defs.h"

class VzDbSymbolTable;

// Asks for a name (starting from `name`, at most `size` - 1 characters) with the caption `caption` and the
// prompt `prompt`; a name the table already holds (the record's own included) is refused with the
// `duplicate` message and asked again. True with the name given; false when the user cancelled.
bool AskUnusedRecordName(HWND dialog, const VzDbSymbolTable& table, std::u16string_view caption,
                         std::u16string_view prompt, std::u16string_view duplicate, std::u16string& name, int size);
