/*
 * Alternates an input dialog with a name check: `name` is both starting text and result, so a
 * refused name is offered again, until an unused one or Cancel ends the loop.
 */
#include "dialogs/record_name_prompt.h"

#include "database/symbol_table.h"
#include "dialogs/input_dialogs.h"
#include "platform/message_box.h"

bool AskUnusedRecordName(HWND dialog, const VzDbSymbolTable& table, std::u16string_view caption,
                         std::u16string_view prompt, std::u16string_view duplicate, std::u16string& name, int size) {
    while (RunInputDialog(dialog, VzPoint{-1, -1}, caption, prompt, name, size)) {
        if (!table.IsNameTaken(name, nullptr))
            return true;
        VzMessageBox(dialog, duplicate, caption, MB_OK | MB_ICONWARNING);
    }
    return false;
}
