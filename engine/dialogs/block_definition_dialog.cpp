// "Block Definition": the name of a new or redefined block, its base point, what becomes of the selected
// objects, its description, and a preview of the selection as the block would look. The preview shows a
// block made from the selection for the dialog alone (never listed, gone when the dialog ends). OK refuses
// an empty name, an empty selection, a name of model space or a layout and a block the selection itself
// draws (it would draw itself), and asks before an existing block is redefined.

#include <string>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/sel_edit.h"
#include "database/undo.h"
#include "dialogs/block_dialog_parts.h"
#include "dialogs/block_dialogs.h"
#include "dialogs/block_preview.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_preview.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "foundation/number_text.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "service/engine_globals.h"

namespace {
namespace block_def_dlg {

using namespace block_def_ids;

constexpr int kHelpNumber = 33;
constexpr int kNumberFieldSize = 14;  // 13 characters and the terminator

const VzDialogTemplate kTemplate{
    kBlockDefinitionDialogId, 375, 214, u"Block Definition",
    {
        {VzControlKind::Label, kNameLabel, 7, 7, 200, 9, u"Enter new name or select from the list :", 0},
        {VzControlKind::ComboEdit, kNameCombo, 7, 18, 200, 120, u"", WS_TABSTOP | WS_VSCROLL | CBS_SORT},
        {VzControlKind::GroupBox, kBaseGroup, 7, 38, 112, 66, u"Base point", 0},
        {VzControlKind::PushButton, kPickBase, 14, 50, 98, 14, u"Pick point", WS_TABSTOP},
        {VzControlKind::Label, -1, 14, 70, 12, 9, u"X:", 0},
        {VzControlKind::Edit, kBaseX, 28, 68, 84, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, -1, 14, 86, 12, 9, u"Y:", 0},
        {VzControlKind::Edit, kBaseY, 28, 84, 84, 12, u"", kEditFieldStyle},
        {VzControlKind::GroupBox, kObjectsGroup, 125, 38, 82, 66, u"Objects", 0},
        {VzControlKind::RadioButton, kRetain, 132, 52, 70, 10, u"Retain", WS_TABSTOP | WS_GROUP},
        {VzControlKind::RadioButton, kConvert, 132, 68, 70, 10, u"Convert to block", 0},
        {VzControlKind::RadioButton, kDelete, 132, 84, 70, 10, u"Delete", 0},
        {VzControlKind::Label, kCount, 7, 109, 200, 9, u"", 0},
        {VzControlKind::Frame, -1, 213, 17, 155, 88, u"", SS_SUNKEN},
        {VzControlKind::OwnerDraw, kPreview, 214, 18, 153, 86, u"", 0},
        {VzControlKind::Label, kDescrLabel, 7, 124, 200, 9, u"Description:", 0},
        {VzControlKind::Edit, kDescr, 7, 135, 361, 50, u"",
         WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL},
        {VzControlKind::DefPushButton, IDOK, 208, 193, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 263, 193, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 318, 193, 50, 14, u"Help", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegister(&kTemplate);

constexpr VzKeyedText kTexts[] = {
    {0, u"DG_CREBLOCK"},
    {kNameLabel, u"DG_BLK_NAME"},
    {kBaseGroup, u"DG_BLK_BASEPNT"},
    {kPickBase, u"DG_BLK_PICKBASE"},
    {kObjectsGroup, u"DG_BLK_OBJECTS"},
    {kRetain, u"DG_BLK_RETAIN"},
    {kConvert, u"DG_BLK_CONVERT"},
    {kDelete, u"DG_BLK_DELETE"},
    {kDescrLabel, u"DG_BLK_DESCR"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};

struct State {
    bool running = false;
    const VzDialogView* view = nullptr;
    VzDbBlock* block = nullptr;  // the block whose selection becomes the block
    VzDrawing* drawing = nullptr;
    VzBlockDefPrm* prm = nullptr;
    size_t selected = 0;
    VzBlockPreview* preview = nullptr;
};
State g_state;

constexpr int kModeRadios[3] = {kRetain, kConvert, kDelete};

void WriteBase(HWND dialog, const CGePoint& p) {
    WriteFixedField(dialog, kBaseX, p.x, 4);
    WriteFixedField(dialog, kBaseY, p.y, 4);
}

// The fields into the record; the existing block looked up again by the name.
void ReadControls(HWND dialog) {
    State& s = g_state;
    VzBlockDefPrm& prm = *s.prm;
    prm.basePoint = CGePoint{ReadNumberField(dialog, kBaseX, kNumberFieldSize),
                             ReadNumberField(dialog, kBaseY, kNumberFieldSize)};
    prm.description = DialogFieldText(dialog, kDescr, 1024);
    prm.name = DialogFieldText(dialog, kNameCombo, 256);
    prm.block = s.drawing ? FindAnyBlock(s.drawing->Blocks(), prm.name) : nullptr;
}

// The answer to OK: true ends the dialog.
bool ConfirmDefinition(HWND dialog) {
    State& s = g_state;
    ReadControls(dialog);
    const VzBlockDefPrm& prm = *s.prm;
    if (prm.name.empty()) {
        ShowDialogWarning(dialog, DialogText(u"BLK_NONAME"));
        return false;
    }
    if (s.selected == 0) {
        ShowDialogWarning(dialog, FormatDialogText(DialogText(u"BLK_NOTHING"), {QuotedBlockName(prm.name)}));
        return false;
    }
    if (!prm.block)
        return true;
    // Model space, a layout or the preview block: no block definition to fill.
    if (!IsOrdinaryBlock(prm.block)) {
        ShowDialogWarning(dialog, DialogText(u"DG_BLKS_DUPNAME"));
        return false;
    }
    if (s.block && SelToBlockMakesLoop(*s.block, prm.block)) {
        ShowDialogWarning(dialog, FormatDialogText(DialogText(u"BLK_SELFREF"), {QuotedBlockName(prm.block->GetName())}));
        return false;
    }
    const std::u16string question = FormatDialogText(DialogText(u"BLK_EXIST"), {QuotedBlockName(prm.name)});
    return VzMessageBox(dialog, question, EngineGlobals().messageCaption, MB_YESNO | MB_ICONWARNING) == IDYES;
}

// A name chosen from the list: its block's description, and without a selection its base point.
void NameChosen(HWND dialog) {
    State& s = g_state;
    const intptr_t line = SendDlgItemMessage(dialog, kNameCombo, CB_GETCURSEL, 0, 0);
    const std::u16string name = BlockListLineText(dialog, kNameCombo, true, line);
    VzDbBlock* block = s.drawing && !name.empty() ? FindAnyBlock(s.drawing->Blocks(), name) : nullptr;
    if (!block)
        return;
    s.prm->block = block;
    SetDlgItemText(dialog, kDescr, block->GetDescription());
    if (s.selected == 0) {
        s.prm->basePoint = block->basePoint;
        WriteBase(dialog, block->basePoint);
        RedrawDialogItem(dialog, kPreview);
    }
}

void Open(HWND dialog) {
    State& s = g_state;
    const VzBlockDefPrm& prm = *s.prm;
    if (s.drawing)
        FillBlockNameList(dialog, kNameCombo, true, OrdinaryBlocks(s.drawing->Blocks()));
    SendDlgItemMessage(dialog, kNameCombo, CB_SETCURSEL, 0, 0);
    WriteBase(dialog, prm.basePoint);
    SetDlgItemText(dialog, kDescr, prm.description);
    if (s.selected > 0)
        SetDlgItemTextFormat(dialog, kCount, DialogText(u"DG_BLK_NSEL"), {static_cast<int64_t>(s.selected)});
    else
        SetDlgItemText(dialog, kCount, DialogText(u"DG_BLK_NSEL0"));
    const int mode = prm.mode >= 0 && prm.mode <= 2 ? prm.mode : 0;
    CheckRadioButton(dialog, kRetain, kDelete, kModeRadios[mode]);
    SetDlgItemText(dialog, kNameCombo, prm.name);
    HideHelpWithoutHost(dialog, {});
}

intptr_t Proc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    State& s = g_state;
    const VzDialogFrame frame{&BlockDialogsState().definitionPlace, kTexts, s.view, kHelpNumber, 0, 0};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        Open(dialog);
        return 1;
    case WM_DRAWITEM:
        return PaintBlockPreviewItem(s.preview, lParam, kPreview);
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        switch (id) {
        case IDOK:
            if (ConfirmDefinition(dialog))
                EndDialog(dialog, IDOK);
            return 1;
        case kPickBase:
            ReadControls(dialog);
            EndDialog(dialog, kBlockDefPickPoint);
            return 1;
        case kRetain:
        case kConvert:
        case kDelete:
            s.prm->mode = id - kRetain;
            return 1;
        case kNameCombo:
            if (HIWORD(wParam) == CBN_SELCHANGE)
                NameChosen(dialog);
            return 1;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

// The preview block: the selection copied into a block of the dialog's own, made and freed without the
// host hearing of it. The drawing's id counter goes back afterwards, so that the dialog leaves the drawing
// as it found it.
class PreviewBlock {
public:
    PreviewBlock(VzDbBlock* source, const CGePoint& basePoint) : source_(source) {
        VzDrawing* drawing = source ? source->GetDrawing() : nullptr;
        if (!drawing)
            return;
        VzDialogPreview::Quiet quiet;
        nextId_ = drawing->nextId;
        VzSelToBlockParams scratch;
        scratch.name = std::u16string(kPreviewBlockName);
        scratch.basePoint = basePoint;
        VzUndoRecordingOffScope off(drawing->undo);
        block_ = source->SelToBlock(scratch, nullptr, false);
    }
    ~PreviewBlock() {
        if (!block_)
            return;
        VzDialogPreview::Quiet quiet;
        VzDrawing* drawing = source_->GetDrawing();
        if (drawing && drawing->Blocks().IsMember(block_) && drawing->Blocks().Remove(block_) &&
            drawing->nextId > nextId_)
            drawing->nextId = nextId_;
    }
    PreviewBlock(const PreviewBlock&) = delete;
    PreviewBlock& operator=(const PreviewBlock&) = delete;
    VzDbBlock* Block() const { return block_; }

private:
    VzDbBlock* source_ = nullptr;
    VzDbBlock* block_ = nullptr;
    uint64_t nextId_ = 0;
};

}  // namespace block_def_dlg
}  // namespace

int RunBlockDefinitionDialog(const VzDialogView* view, VzBlockDefPrm& prm) {
    using namespace block_def_dlg;
    State& s = g_state;
    if (s.running)
        return -1;
    intptr_t result = -1;
    {
        const VzDialogStateReset<State> reset(s);
        s.running = true;
        s.view = view;
        s.block = view ? view->displayedBlock : nullptr;
        s.drawing = s.block ? s.block->GetDrawing() : DialogViewDrawing(view);
        s.prm = &prm;
        s.selected = s.block ? s.block->selection.Count() : 0;
        prm.block = nullptr;
        PreviewBlock temporary(s.block, prm.basePoint);
        VzBlockPreview preview;
        preview.Show(temporary.Block());
        s.preview = &preview;
        result = DialogBoxParam(kBlockDefinitionDialogId, DialogViewWindow(view), Proc, 0);
        preview.Show(nullptr);
    }
    return static_cast<int>(result);
}
