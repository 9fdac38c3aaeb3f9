// The Blocks manager's two small dialogs: "Rename Block" (a new name and comment for the chosen block) and
// "Delete Block" (the question before the chosen block is marked deleted, with the choice of marking every
// unused block instead).

#include <string>

#include "dialogs/block_dialog_parts.h"
#include "dialogs/block_dialogs.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {
namespace block_rename_delete_dlg {

// Handed to the frame in both procedures. The runners compare the dialog's result with IDOK alone,
// so a dialog that ends with this value counts as not confirmed, just as IDCANCEL does.
constexpr intptr_t kClosedResult = 16;
constexpr int kNameChars = 256;      // what the name field gives back, terminator included
constexpr int kCommentChars = 1024;  // the same for the comment

// The comment field has ES_WANTRETURN, so Enter starts a new line there instead of pressing the
// default button OK.
const VzDialogTemplate kRenameTemplate{
    kRenameBlockDialogId, 230, 112, u"Rename Block",
    {
        {VzControlKind::Label, rename_block_ids::kNameLabel, 7, 7, 216, 9, u"Name :", 0},
        {VzControlKind::Edit, rename_block_ids::kName, 7, 18, 216, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::Label, rename_block_ids::kCommentLabel, 7, 35, 216, 9, u"Comment :", 0},
        {VzControlKind::Edit, rename_block_ids::kComment, 7, 46, 216, 40, u"",
         WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN},
        {VzControlKind::DefPushButton, IDOK, 118, 92, 50, 14, u"OK", WS_TABSTOP},
        {VzControlKind::PushButton, IDCANCEL, 173, 92, 50, 14, u"Cancel", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterRename(&kRenameTemplate);

constexpr VzKeyedText kRenameTexts[] = {
    {rename_block_ids::kNameLabel, u"DG_BLKS_NEWNAME"},
    {rename_block_ids::kCommentLabel, u"DG_BLKS_NEWCOMMENT"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
};

// SS_NOPREFIX on the name line keeps an ampersand in a block name visible: "A&B" is shown as it
// is, not as "AB" with an underlined letter.
const VzDialogTemplate kDeleteTemplate{
    kDeleteBlockDialogId, 240, 76, u"Delete Block",
    {
        {VzControlKind::Label, delete_block_ids::kQuestion, 7, 7, 226, 9, u"Are you sure to delete block with name", 0},
        {VzControlKind::Label, delete_block_ids::kBlockName, 7, 19, 226, 9, u"", SS_NOPREFIX},
        {VzControlKind::CheckBox, delete_block_ids::kAllUnused, 7, 35, 226, 10, u"Delete all unused blocks",
         WS_TABSTOP},
        {VzControlKind::DefPushButton, IDOK, 128, 56, 50, 14, u"Delete", WS_TABSTOP},
        {VzControlKind::PushButton, IDCANCEL, 183, 56, 50, 14, u"Cancel", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterDelete(&kDeleteTemplate);

// The name line has no key here, since DeleteProc fills it with the block's own name when the
// dialog opens.
constexpr VzKeyedText kDeleteTexts[] = {
    {delete_block_ids::kQuestion, u"DG_BLKS_ASKDELETE"},
    {delete_block_ids::kAllUnused, u"DG_BLKS_DELUNUSED"},
    {IDOK, u"DG_DELETE"},
    {IDCANCEL, u"DG_CANCEL"},
};

// What the open dialog edits (one of each at a time, on the GUI thread).
struct Running {
    // The pointers lead to variables of the runner or of its caller and hold only while
    // DialogBoxParam runs. The rename runner sets `name` and `comment`, the delete runner
    // `blockName` and `allUnused`; the others stay null or empty, so each procedure may touch only
    // its own pair.
    std::u16string* name = nullptr;
    std::u16string* comment = nullptr;
    // A view, not a copy: the caller's text has to live until the dialog has ended.
    std::u16string_view blockName;
    bool* allUnused = nullptr;
};
Running g_running;

// The frame sees each message first, and when it takes one the switch is not reached. The switch
// itself has no case for IDCANCEL; that id is given to the frame.
intptr_t RenameProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    const VzDialogFrame frame{&BlockDialogsState().renamePlace, kRenameTexts, nullptr, 0, IDCANCEL, kClosedResult};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        SetWindowText(dialog, DialogText(u"DG_BLKS_RENAMEBLK"));
        SetDlgItemText(dialog, rename_block_ids::kName, *g_running.name);
        SetDlgItemText(dialog, rename_block_ids::kComment, *g_running.comment);
        return 1;
    case WM_COMMAND:
        // The texts are taken while the edit fields still exist; once DialogBoxParam has returned
        // there is no dialog left to ask.
        if (LOWORD(wParam) == IDOK) {
            *g_running.name = DialogFieldText(dialog, rename_block_ids::kName, kNameChars);
            *g_running.comment = DialogFieldText(dialog, rename_block_ids::kComment, kCommentChars);
            EndDialog(dialog, IDOK);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

// The tick is written straight into the caller's variable at each click. After Cancel that
// variable may therefore be true, and it means something only when RunDeleteBlockDialog returns
// true.
intptr_t DeleteProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    const VzDialogFrame frame{&BlockDialogsState().deleteBlockPlace, kDeleteTexts, nullptr, 0, IDCANCEL,
                              kClosedResult};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        SetWindowText(dialog, DialogText(u"DG_DELBLOCK"));
        // For a block named Door the line reads "Door" ? with the quotes included.
        SetDlgItemText(dialog, delete_block_ids::kBlockName, QuotedBlockName(g_running.blockName) + u" ?");
        CheckDialogItem(dialog, delete_block_ids::kAllUnused, *g_running.allUnused);
        return 1;
    case WM_COMMAND:
        if (LOWORD(wParam) == delete_block_ids::kAllUnused) {
            *g_running.allUnused = DialogItemChecked(dialog, delete_block_ids::kAllUnused);
            return 1;
        }
        // The box is read once more on OK, so the result matches what it shows even if its state
        // changed without a click being reported.
        if (LOWORD(wParam) == IDOK) {
            *g_running.allUnused = DialogItemChecked(dialog, delete_block_ids::kAllUnused);
            EndDialog(dialog, IDOK);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

}  // namespace block_rename_delete_dlg
}  // namespace

bool RunRenameBlockDialog(HWND parent, std::u16string& name, std::u16string& comment) {
    using namespace block_rename_delete_dlg;
    // The dialog works on copies. The caller's strings are assigned only after OK, which is how
    // any other ending leaves them unchanged.
    std::u16string newName = name, newComment = comment;
    g_running = Running{};
    g_running.name = &newName;
    g_running.comment = &newComment;
    const intptr_t result = DialogBoxParam(kRenameBlockDialogId, parent, RenameProc, 0);
    // Drops the pointers to the local copies before they go out of scope.
    g_running = Running{};
    // Cancel, the close box and a dialog that could not be opened all end here.
    if (result != IDOK)
        return false;
    name = std::move(newName);
    comment = std::move(newComment);
    return true;
}

bool RunDeleteBlockDialog(HWND parent, std::u16string_view blockName, bool& allUnused) {
    using namespace block_rename_delete_dlg;
    // Cleared before the dialog opens, because DeleteProc sets the check box from this value.
    allUnused = false;
    g_running = Running{};
    g_running.blockName = blockName;
    g_running.allUnused = &allUnused;
    const intptr_t result = DialogBoxParam(kDeleteBlockDialogId, parent, DeleteProc, 0);
    g_running = Running{};
    return result == IDOK;
}
