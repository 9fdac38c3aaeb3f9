// The "Blocks" manager: the ordinary blocks of the view's drawing in block order with a preview, their
// number of objects and of references and their comment. Rename gives the chosen block a new name (unique
// without regard to case) and comment, Delete marks it deleted when nothing refers to it (or every unused
// block at once), Edit ends it for the caller to open the chosen block for editing, "Insert into this
// drawing" for the caller to place a reference of it, Add copies blocks from a drawing file. Run from
// another dialog (a parent given) it only chooses a block: Edit and Insert stay disabled. The block chosen
// becomes the block table's current block when the manager closes.

#include <string>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/events.h"
#include "dialogs/block_dialog_parts.h"
#include "dialogs/block_dialogs.h"
#include "dialogs/block_preview.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "foundation/live_registry.h"
#include "foundation/number_text.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "service/engine_globals.h"
#include "platform/window.h"

namespace {
namespace blocks_manager_dlg {

using namespace blocks_manager_ids;

constexpr int kHelpNumber = 20;

const VzDialogTemplate kTemplate{
    kBlocksManagerDialogId, 375, 300, u"Blocks",
    {
        {VzControlKind::Label, kNameLabel, 7, 7, 150, 9, u"Name", 0},
        {VzControlKind::ListBox, kList, 7, 18, 150, 232, u"", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
        {VzControlKind::PushButton, kRename, 7, 254, 72, 14, u"Rename", WS_TABSTOP},
        {VzControlKind::PushButton, kDelete, 85, 254, 72, 14, u"Delete", WS_TABSTOP},
        {VzControlKind::Label, kViewLabel, 164, 7, 150, 9, u"View", 0},
        {VzControlKind::Frame, -1, 164, 18, 204, 128, u"", SS_SUNKEN},
        {VzControlKind::OwnerDraw, kPreview, 165, 19, 202, 126, u"", 0},
        {VzControlKind::CheckBox, kShowBase, 164, 151, 204, 10, u"Display base point", WS_TABSTOP},
        {VzControlKind::Label, kEntsLabel, 164, 167, 70, 9, u"Objects:", 0},
        {VzControlKind::Label, kEnts, 238, 167, 60, 9, u"", 0},
        {VzControlKind::Label, kRefsLabel, 164, 179, 70, 9, u"References:", 0},
        {VzControlKind::Label, kRefs, 238, 179, 60, 9, u"", 0},
        {VzControlKind::Edit, kName, 164, 193, 204, 12, u"", WS_BORDER | ES_AUTOHSCROLL | ES_READONLY},
        {VzControlKind::Edit, kComment, 164, 209, 204, 59, u"",
         WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY},
        {VzControlKind::PushButton, kEdit, 7, 279, 60, 14, u"Edit", WS_TABSTOP},
        {VzControlKind::PushButton, kAdd, 72, 279, 60, 14, u"Add", WS_TABSTOP},
        {VzControlKind::PushButton, kInsert, 137, 279, 116, 14, u"Insert into this drawing", WS_TABSTOP},
        {VzControlKind::DefPushButton, kClose, 263, 279, 50, 14, u"Close", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 318, 279, 50, 14, u"Help", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegister(&kTemplate);

constexpr VzKeyedText kTexts[] = {
    {kNameLabel, u"DG_BLKS_NAME2"},
    {kViewLabel, u"DG_BLKS_VIEW"},
    {kShowBase, u"DG_BLKS_SHOWBASE"},
    {kEntsLabel, u"DG_BLKS_NENTS"},
    {kRefsLabel, u"DG_BLKS_NREFS"},
    {kRename, u"DG_BLKS_RENAME"},
    {kDelete, u"DG_DELETE"},
    {kEdit, u"DG_BLKS_EDIT"},
    {kAdd, u"DG_BLKS_ADD"},
    {kInsert, u"DG_BLKS_INSERT"},
    {kClose, u"DG_CLOSE"},
    {kIdHelp, u"DG_HELP"},
};

struct State {
    bool running = false;
    const VzDialogView* view = nullptr;
    VzDrawing* drawing = nullptr;
    bool withParent = false;
    bool showBase = true;  // the preview's base-point marker, handed to the view afterwards
    VzDbBlock* selected = nullptr;
    VzBlockPreview* preview = nullptr;
};
State g_state;

// The chosen line's block in the preview and the fields; the buttons enabled for it.
void ShowSelected(HWND dialog) {
    State& s = g_state;
    VzDbBlock* b = s.selected;
    s.preview->Show(b);
    SetDlgItemText(dialog, kEnts, b ? IntToText(static_cast<int32_t>(b->EntityCount())) : std::u16string());
    SetDlgItemText(dialog, kRefs, b ? IntToText(b->useCount) : std::u16string());
    SetDlgItemText(dialog, kName, b ? std::u16string(b->GetName()) : std::u16string());
    std::u16string comment(b ? b->GetDescription() : std::u16string_view());
    if (b && comment.empty())
        comment = DialogText(u"DG_BLKS_NOCOMMENT");
    SetDlgItemText(dialog, kComment, comment);
    EnableDialogItems(dialog, {kRefsLabel, kRefs, kEntsLabel, kEnts, kShowBase, kComment, kName, kRename},
                      b != nullptr);
    EnableDialogItem(dialog, kDelete, b && b->useCount < 1);
    EnableDialogItem(dialog, kEdit, b && !s.withParent);
    EnableDialogItem(dialog, kInsert, b && !s.withParent && b->LiveEntityCount() > 0);
    RedrawDialogItem(dialog, kPreview);
}

void Fill(HWND dialog) {
    State& s = g_state;
    const std::vector<VzDbBlock*> blocks = s.drawing ? OrdinaryBlocks(s.drawing->Blocks()) : std::vector<VzDbBlock*>{};
    FillBlockNameList(dialog, kList, false, blocks);
    if (!s.selected && !blocks.empty())
        s.selected = blocks.front();
    intptr_t line = -1;
    for (size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i] == s.selected)
            line = static_cast<intptr_t>(i);
    if (line < 0)
        s.selected = nullptr;
    SendDlgItemMessage(dialog, kList, LB_SETCURSEL, static_cast<uintptr_t>(line), 0);
    ShowSelected(dialog);
    SetWindowText(dialog, DialogText(u"DG_BLOCKS") + u"  (" + IntToText(static_cast<int32_t>(blocks.size())) + u")");
}

// Rename: the dialog reopens with what was entered until the name is free or the block's own.
void RenameSelected(HWND dialog) {
    State& s = g_state;
    if (!s.selected || !s.drawing)
        return;
    std::u16string name(s.selected->GetName());
    std::u16string comment(s.selected->GetDescription());
    while (RunRenameBlockDialog(dialog, name, comment)) {
        if (RenameManagedBlock(s.drawing->Blocks(), s.selected, name, comment))
            break;
        VzMessageBox(dialog, DialogText(u"DG_BLKS_DUPNAME"), DialogText(u"DG_BLKS_RENAMEBLK"), MB_OK | MB_ICONERROR);
    }
    Fill(dialog);
}

// Delete: the chosen block, or with the dialog's check box every block that nothing refers to.
void DeleteSelected(HWND dialog) {
    State& s = g_state;
    if (!s.selected || !s.drawing)
        return;
    bool allUnused = false;
    if (!RunDeleteBlockDialog(dialog, s.selected->GetName(), allUnused))
        return;
    if (allUnused) {
        const int count = MarkUnusedBlocksDeleted(*s.drawing);
        VzMessageBox(dialog, FormatDialogText(DialogText(u"DG_BLKS_NUMDELETED"), {count}), EngineGlobals().appName,
                     MB_OK | MB_ICONINFORMATION);
    } else {
        MarkBlockDeleted(*s.drawing, s.selected);
    }
    s.selected = nullptr;
    s.drawing->CountRecordUse();
    Fill(dialog);
}

void LineChosen(HWND dialog) {
    State& s = g_state;
    const intptr_t line = SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0);
    const intptr_t serial = line >= 0 ? SendDlgItemMessage(dialog, kList, LB_GETITEMDATA, uintptr_t(line), 0) : 0;
    s.selected = s.drawing && serial > 0 ? BlockBySerial(s.drawing->Blocks(), static_cast<uint64_t>(serial)) : nullptr;
    ShowSelected(dialog);
}

intptr_t Proc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    State& s = g_state;
    VzBlockDialogsState& kept = BlockDialogsState();
    const VzDialogFrame frame{&kept.managerPlace, kTexts, s.view, kHelpNumber, 0, 0};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        HideHelpWithoutHost(dialog, {});
        // The base point is marked as the view marks it.
        CheckDlgButton(dialog, kShowBase, s.showBase ? BST_CHECKED : BST_UNCHECKED);
        s.preview->ShowBasePoint(s.showBase);
        Fill(dialog);
        return 1;
    case WM_DRAWITEM:
        return PaintBlockPreviewItem(s.preview, lParam, kPreview);
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kList:
            if (HIWORD(wParam) == LBN_SELCHANGE)
                LineChosen(dialog);
            return 1;
        case kShowBase:
            s.showBase = DialogItemChecked(dialog, kShowBase);
            s.preview->ShowBasePoint(s.showBase);
            RedrawDialogItem(dialog, kPreview);
            return 1;
        case kRename:
            RenameSelected(dialog);
            return 1;
        case kDelete:
            if (s.selected && s.selected->useCount < 1)
                DeleteSelected(dialog);
            return 1;
        case kAdd:
            if (VzDbBlock* added = LoadBlocksFromFile(s.view, dialog))
                s.selected = added;
            if (s.drawing)
                s.drawing->CountRecordUse();
            Fill(dialog);
            return 1;
        case kEdit:
            if (s.selected && !s.withParent)
                EndDialog(dialog, kBlocksEdit);
            return 1;
        case kInsert:
            if (s.selected && !s.withParent && s.selected->LiveEntityCount() > 0)
                EndDialog(dialog, kBlocksInsert);
            return 1;
        case kClose:
            EndDialog(dialog, 0);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

}  // namespace blocks_manager_dlg
}  // namespace

int RunBlocksDialog(const VzDialogView* view, HWND parent) {
    using namespace blocks_manager_dlg;
    State& s = g_state;
    VzDbBlock* shown = view ? view->displayedBlock : nullptr;
    if (s.running || !shown)
        return s.running ? -1 : 0;
    VzDrawing* drawing = shown->GetDrawing();
    if (!drawing)
        return 0;
    intptr_t result = -1;
    VzDbBlock* selected = nullptr;
    {
        const VzDialogStateReset<State> reset(s);
        s.running = true;
        s.view = view;
        s.drawing = drawing;
        s.withParent = parent != nullptr;
        s.showBase = view->basePointShown;
        auto* current = static_cast<VzDbBlock*>(drawing->Blocks().GetCurrent());
        s.selected = current && current->kind == kVzBlockDefinition ? current : nullptr;
        drawing->CountRecordUse();
        VzBlockPreview preview;
        s.preview = &preview;
        const bool events = SetEventsEnabled(false);
        result = DialogBoxParam(kBlocksManagerDialogId, parent ? parent : DialogViewWindow(view), Proc, 0);
        SetEventsEnabled(events);
        preview.Show(nullptr);
        selected = s.selected;
        // The view marks the base point as the preview did when the manager closed.
        if (view->showBasePoint)
            view->showBasePoint(s.showBase);
    }
    if (selected) {
        if (!drawing->Blocks().IsMember(selected))
            drawing->Blocks().ClearCurrent();
        else
            TakeAsCurrentBlock(drawing->Blocks(), selected);
    }
    if (!parent)
        RestoreDialogViewFocus(view);
    if (result == kBlocksEdit || result == kBlocksInsert)
        return static_cast<int>(result);
    return result < 0 ? -1 : 0;
}
