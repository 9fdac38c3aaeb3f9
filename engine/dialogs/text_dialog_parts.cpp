// What the text dialogs share.

#include "dialogs/text_dialog_parts.h"

#include <string>

#include "database/drawing.h"
#include "database/text_style.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {

// Reached through TextDialogsState(), which hands out a reference, so what a dialog writes here,
// such as a switch clicked before Cancel, is what its next run starts with.
VzTextDialogsState g_textDialogsState;
// Null until a runner is registered; callers test it before the call.
VzTextStylesManagerRunner g_textStylesManager = nullptr;

}  // namespace

VzTextDialogsState& TextDialogsState() { return g_textDialogsState; }

void SetTextStylesManagerRunner(VzTextStylesManagerRunner runner) { g_textStylesManager = runner; }

VzTextStylesManagerRunner TextStylesManagerRunner() { return g_textStylesManager; }

void FillTextStyleList(HWND dialog, int listId, const VzDrawing* drawing, const VzDbTextStyle* current) {
    SendDlgItemMessage(dialog, listId, CB_RESETCONTENT, 0, 0);
    if (!drawing)
        return;
    intptr_t selected = -1;
    for (const VzDbTableRecord* record : drawing->TextStyles().SortedIndex()) {
        // A style marked deleted leaves with the manager's OK: it is offered only to a text that has it.
        if (record->IsDeleted() && record != current)
            continue;
        // The index the list returns, not a counter, ties the id and the selection to the line, so
        // a skipped style or a refused string shifts nothing.
        const intptr_t line = SendDlgItemMessage(dialog, listId, CB_ADDSTRING, 0,
                                                 reinterpret_cast<intptr_t>(record->GetName().c_str()));
        if (line < 0)
            continue;
        // The id goes with the line, not the record's address: SelectedTextStyle looks the record
        // up in the table again at the moment it is needed.
        SendDlgItemMessage(dialog, listId, CB_SETITEMDATA, static_cast<uintptr_t>(line),
                           static_cast<intptr_t>(record->GetId()));
        if (record == current)
            selected = line;
    }
    // Without a line for `current` the first line is shown, but the entity keeps its style:
    // CB_SETCURSEL sends no CBN_SELCHANGE.
    SendDlgItemMessage(dialog, listId, CB_SETCURSEL, static_cast<uintptr_t>(selected < 0 ? 0 : selected), 0);
}

VzDbTextStyle* SelectedTextStyle(HWND dialog, int listId, const VzDrawing* drawing) {
    const intptr_t line = SendDlgItemMessage(dialog, listId, CB_GETCURSEL, 0, 0);
    if (line < 0 || !drawing)
        return nullptr;
    const auto id = static_cast<uint64_t>(SendDlgItemMessage(dialog, listId, CB_GETITEMDATA, static_cast<uintptr_t>(line), 0));
    return static_cast<VzDbTextStyle*>(drawing->TextStyles().FindRecordById(id));
}

void AddTextPointGroupAndButtons(std::vector<VzControlTemplate>& c, const VzTextPointGroupIds& ids,
                                 const char16_t* title, int dialogHeight) {
    c.push_back({VzControlKind::GroupBox, ids.group, 228, 34, 113, 78, title, 0});
    c.push_back({VzControlKind::CheckBox, ids.onScreen, 236, 47, 100, 10, u"Specify on-screen", WS_TABSTOP});
    const int pointIds[3] = {ids.x, ids.y, ids.z};
    const char16_t* pointLabels[3] = {u"X :", u"Y :", u"Z :"};
    // The fields stand at y 61, 77 and 93; the last ends at 105, inside the group's lower edge of
    // 112.
    for (int i = 0; i < 3; ++i) {
        c.push_back({VzControlKind::Label, IDC_STATIC, 236, 63 + 16 * i, 12, 9, pointLabels[i], 0});
        c.push_back({VzControlKind::Edit, pointIds[i], 250, 61 + 16 * i, 84, 12, u"", kEditFieldStyle});
    }
    // Buttons 14 high, placed 21 above the bottom, leave a margin of 7: a height of 172 puts them
    // at 151, one of 160 at 139.
    const int buttonsY = dialogHeight - 21;
    c.push_back({VzControlKind::DefPushButton, IDOK, 181, buttonsY, 50, 14, u"OK", WS_TABSTOP | WS_GROUP});
    c.push_back({VzControlKind::PushButton, IDCANCEL, 236, buttonsY, 50, 14, u"Cancel", WS_TABSTOP});
    c.push_back({VzControlKind::PushButton, kIdHelp, 291, buttonsY, 50, 14, u"Help", WS_TABSTOP});
}
