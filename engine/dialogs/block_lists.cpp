// What the block dialogs share: the engine-wide choices they keep, the list of ordinary blocks in block
// order, the look-ups by name and the preview of a block.

#include <algorithm>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/events.h"
#include "dialogs/block_dialog_parts.h"
#include "dialogs/block_dialogs.h"
#include "dialogs/block_preview.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_preview.h"
#include "foundation/text_case.h"
#include "platform/dialog.h"
#include "view/view_window.h"

namespace {
// One instance serves the whole process. The dialog procedures reach it through the reference that
// BlockDialogsState() returns, so what one run stores in it is what the next run starts from,
// until Reset() puts the defaults back.
VzBlockDialogsState g_blockDialogsState;
}  // namespace

VzBlockDialogsState& BlockDialogsState() { return g_blockDialogsState; }

// Null is answered with false before anything is read. The preview block is told by an exact
// comparison of its name, letter case included, unlike the look-ups by name, which ignore case.
bool IsOrdinaryBlock(const VzDbBlock* block) {
    return block && block->kind == kVzBlockDefinition && !block->IsDeleted() && block->GetName() != kPreviewBlockName;
}

std::vector<VzDbBlock*> OrdinaryBlocks(const VzDbBlockTable& table) {
    std::vector<VzDbBlock*> out;
    for (VzDbBlock* b = table.FirstBlock(); b; b = table.NextBlock(b))
        if (IsOrdinaryBlock(b))
            out.push_back(b);
    // The sort is stable, so blocks that compare equal keep the order in which the table lists
    // them. The comparison has to stay strict (below zero): std::stable_sort requires false for
    // two equal records.
    std::stable_sort(out.begin(), out.end(), [](const VzDbBlock* a, const VzDbBlock* b) {
        const VzDbTableRecord* ra = a;
        const VzDbTableRecord* rb = b;
        return CompareRecordOrderDesc(ra, rb) < 0;
    });
    return out;
}

VzDbBlock* FindAnyBlock(const VzDbBlockTable& table, std::u16string_view name) {
    for (VzDbBlock* b = table.FirstBlock(); b; b = table.NextBlock(b))
        if (EqualsNoCase(b->GetName(), name))
            return b;
    return nullptr;
}

// IsOrdinaryBlock reads the block's fields, so it runs only once the table has confirmed the
// pointer as its member. Null changes nothing, not even the current block.
void TakeAsCurrentBlock(VzDbBlockTable& table, VzDbBlock* block) {
    if (!block)
        return;
    if (!table.IsMember(block))
        table.ClearCurrent();
    else if (IsOrdinaryBlock(block))
        table.SetCurrentBlock(block);
}

// ---- the preview ----------------------------------------------------------------------------------------

VzBlockPreview::VzBlockPreview() : view_(VzDialogPreview::MakeView()) {}

// The view is reset by hand so that it goes while `quiet` still exists. Left to the member's own
// destruction, it would go after the body, when `quiet` has already ended.
VzBlockPreview::~VzBlockPreview() {
    VzDialogPreview::Quiet quiet;
    view_->SetBlock(nullptr, false);
    view_.reset();
}

void VzBlockPreview::Show(VzDbBlock* block) {
    VzDialogPreview::Quiet quiet;
    block_ = block;
    view_->SetBlock(block, false);
}

void VzBlockPreview::ShowBasePoint(bool on) { view_->Settings().basePointMarker = on; }

void VzBlockPreview::Paint(const VzDrawItem& item) {
    if (!item.dc)
        return;
    // Without a block the view is not painted at all; the control is just filled with the
    // background colour.
    if (block_)
        VzDialogPreview::PaintView(*view_, *item.dc, item.rect, VzDialogPreview::ShowExtents);
    else
        item.dc->FillSolidRect(item.rect, VzDialogPreview::kBackground);
}

intptr_t PaintBlockPreviewItem(VzBlockPreview* preview, intptr_t lParam, int id) {
    const VzDrawItem* item = DrawItemOf(lParam, id);
    if (!item || !preview)
        return 0;
    preview->Paint(*item);
    return 1;
}

// ---- the name lists -------------------------------------------------------------------------------------

void FillBlockNameList(HWND dialog, int id, bool combo, const std::vector<VzDbBlock*>& blocks) {
    SendDlgItemMessage(dialog, id, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
    for (VzDbBlock* b : blocks) {
        const std::u16string name(b->GetName());
        // A sorted combo box puts the name at a place of its own choosing, so the item data goes
        // to the index that the add message returns, not to a running count. A negative index
        // means the line was not added, and its data is skipped.
        const intptr_t at =
            SendDlgItemMessage(dialog, id, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<intptr_t>(name.c_str()));
        if (at >= 0)
            SendDlgItemMessage(dialog, id, combo ? CB_SETITEMDATA : LB_SETITEMDATA, uintptr_t(at),
                               static_cast<intptr_t>(b->Serial()));
    }
}

std::u16string BlockListLineText(HWND dialog, int id, bool combo, intptr_t index) {
    if (index < 0)
        return {};
    const intptr_t length = SendDlgItemMessage(dialog, id, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, uintptr_t(index), 0);
    if (length < 0)
        return {};
    // The control writes a terminator after the text: a name of 5 characters needs a buffer of 6,
    // which is cut back to 5 afterwards.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    SendDlgItemMessage(dialog, id, combo ? CB_GETLBTEXT : LB_GETTEXT, uintptr_t(index),
                       reinterpret_cast<intptr_t>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

// Lists keep serial numbers rather than pointers, so a line whose block has left the table gives
// null here instead of a stale pointer.
VzDbBlock* BlockBySerial(const VzDbBlockTable& table, uint64_t serial) {
    for (VzDbBlock* b = table.FirstBlock(); b; b = table.NextBlock(b))
        if (b->Serial() == serial)
            return b;
    return nullptr;
}

std::u16string QuotedBlockName(std::u16string_view name) {
    std::u16string out(u"\"");
    out += name;
    out += u'"';
    return out;
}
