// "Scale Blk": every entity of the view's displayed block scaled about a base point by one factor. The "<"
// buttons offer the edges, the centre of the block's extents and the block's base point. The factor typed
// is kept for the next opening; a factor of 1, or one not above 0, changes nothing. The scaling is one undo
// step (the block's selection is given back as it was).

#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/sel_edit_common.h"
#include "database/undo_step.h"
#include "dialogs/block_dialog_parts.h"
#include "dialogs/block_dialogs.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "foundation/number_text.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/window.h"

namespace {
namespace scale_block_dlg {

using namespace scale_block_ids;

constexpr int kFieldSize = 15;  // 14 characters and the terminator
// Decimals the base point fields are written with.
constexpr int kPointDecimals = 7;

const VzDialogTemplate kTemplate{
    kScaleBlockDialogId, 161, 129, u"Scale block",
    {
        {VzControlKind::Label, kBlock, 7, 7, 147, 9, u"", 0},
        {VzControlKind::Label, kValueLabel, 7, 23, 70, 9, u"Scale value :", 0},
        {VzControlKind::Edit, kValue, 80, 21, 74, 12, u"", kEditFieldStyle},
        {VzControlKind::GroupBox, kBaseGroup, 7, 39, 147, 62, u"Base point", 0},
        {VzControlKind::Label, kXLabel, 14, 55, 16, 9, u"X :", 0},
        {VzControlKind::Edit, kX, 32, 53, 98, 12, u"", kEditFieldStyle},
        {VzControlKind::PushButton, kXMenu, 134, 52, 14, 14, u"<", WS_TABSTOP},
        {VzControlKind::Label, kYLabel, 14, 77, 16, 9, u"Y :", 0},
        {VzControlKind::Edit, kY, 32, 75, 98, 12, u"", kEditFieldStyle},
        {VzControlKind::PushButton, kYMenu, 134, 74, 14, 14, u"<", WS_TABSTOP},
        {VzControlKind::DefPushButton, IDOK, 48, 108, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 104, 108, 50, 14, u"Cancel", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegister(&kTemplate);

constexpr VzKeyedText kTexts[] = {
    {0, u"DG_SCALEBLK"}, {kValueLabel, u"DG_SCD_VALUE"}, {kBaseGroup, u"DG_SCD_BASEPT"},
    {IDOK, u"DG_OK"},    {IDCANCEL, u"DG_CANCEL"},
};

struct State {
    bool running = false;
    const VzDialogView* view = nullptr;
    VzDbBlock* block = nullptr;
    CGeLine extents;
    CGePoint base;
};
State g_state;

// The menu of a "<" button: the edges, the centre and the block's base point in x or in y.
void ChooseFromMenu(HWND dialog, bool x) {
    const State& s = g_state;
    const std::vector<VzMenuItem> items{
        {1, DialogText(x ? u"DG_SCD_XMIN" : u"DG_SCD_YMIN")},
        {2, DialogText(u"DG_SCD_CENTER")},
        {3, DialogText(x ? u"DG_SCD_XMAX" : u"DG_SCD_YMAX")},
        {4, DialogText(u"DG_SCD_BPT")},
    };
    VzRect button;
    GetWindowRect(GetDlgItem(dialog, x ? kXMenu : kYMenu), &button);
    const int choice = TrackPopupMenu(items, button.right, button.top, dialog);
    const double lo = x ? s.extents.x1 : s.extents.y1, hi = x ? s.extents.x2 : s.extents.y2;
    double value = 0.0;
    switch (choice) {
    case 1: value = lo; break;
    case 2: value = (lo + hi) / 2.0; break;
    case 3: value = hi; break;
    case 4: value = x ? s.block->basePoint.x : s.block->basePoint.y; break;
    default: return;  // dismissed: the field stays
    }
    WriteFixedField(dialog, x ? kX : kY, value, kPointDecimals);
}

intptr_t Proc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    (void)lParam;
    State& s = g_state;
    const VzDialogFrame frame{nullptr, kTexts, s.view, 0, IDCANCEL, IDCANCEL};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        SetDlgItemText(dialog, kBlock, DialogText(u"DG_SCD_BLOCK") + u" " + QuotedBlockName(s.block->GetName()));
        WriteDecimalField(dialog, kValue, BlockDialogsState().scaleValue, 4);
        WriteFixedField(dialog, kX, s.base.x, kPointDecimals);
        WriteFixedField(dialog, kY, s.base.y, kPointDecimals);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            BlockDialogsState().scaleValue = ReadNumberField(dialog, kValue, kFieldSize);
            s.base = CGePoint{ReadNumberField(dialog, kX, kFieldSize), ReadNumberField(dialog, kY, kFieldSize)};
            EndDialog(dialog, IDOK);
            return 1;
        case kXMenu:
            ChooseFromMenu(dialog, true);
            return 1;
        case kYMenu:
            ChooseFromMenu(dialog, false);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

// Scales every live entity of the block about the base, as one undo step: the block's selection is made of
// them for the time of the edit, then given back.
void ScaleAllEntities(VzDbBlock& block, const CGePoint& base, double factor) {
    const std::vector<VzDbEntity*> kept = SelectedEntities(block.selection);
    {
        VzUndoStep step(block.GetDrawing(), &block);
        block.SelectAll();
        block.SelScale(base, factor, false, false);
    }
    block.Unselect();
    for (VzDbEntity* e : kept)
        if (IsStillMember(block, e))
            block.selection.Select(e, true);
    block.UpdateExtents(nullptr);
}

}  // namespace scale_block_dlg
}  // namespace

bool RunScaleBlockDialog(const VzDialogView* view) {
    using namespace scale_block_dlg;
    State& s = g_state;
    VzDbBlock* block = view ? view->displayedBlock : nullptr;
    if (s.running || !block)
        return false;
    intptr_t result = -1;
    CGePoint base;
    {
        const VzDialogStateReset<State> reset(s);
        s.running = true;
        s.view = view;
        s.block = block;
        s.extents = block->extents;
        if (s.extents.x1 == 0.0 && s.extents.y1 == 0.0 && s.extents.x2 == 0.0 && s.extents.y2 == 0.0)
            s.extents = CGeLine{0.0, 0.0, 100.0, 100.0};
        s.base = block->basePoint;
        result = DialogBoxParam(kScaleBlockDialogId, DialogViewWindow(view), Proc, 0);
        base = s.base;
    }
    RestoreDialogViewFocus(view);
    const double factor = BlockDialogsState().scaleValue;
    if (result != IDOK || factor == 1.0 || !(factor > 0.0))
        return false;
    ScaleAllEntities(*block, base, factor);
    if (view->blockChanged)
        view->blockChanged(true);
    return true;
}
