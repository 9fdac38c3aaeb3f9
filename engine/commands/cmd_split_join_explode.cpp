// SPLIT, JOIN and EXPLODE: one selection edit each, inside one undo group.

#include "commands/cmd_split_join_explode.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "commands/cmd_classes.h"
#include "commands/cmd_sel_edit.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/selection.h"
#include "database/undo_step.h"
#include "dialogs/input_dialogs.h"
#include "foundation/lang_table.h"
#include "foundation/live_registry.h"
#include "foundation/number_text.h"
#include "platform/win_defs.h"

namespace sel_edit_cmd {

// The parts box keeps this many characters with the terminator.
constexpr int kPartsBoxSize = 30;
// The join tolerance is this fraction of the selection's extents diagonal.
constexpr double kJoinToleranceFraction = 1.0 / 1000.0;

// The view's block with a selection; otherwise the error box "No selected entities" captioned with the
// command's text, and null.
VzDbBlock* SelectionBlock(CBaseCmd& command) { return SelEditHasSelection(command) ? command.Block() : nullptr; }

// Runs one edit of the block's selection inside one undo group of its drawing, then brings the view up to
// date with the block.
template <class Edit>
void RunSelectionEdit(CBaseCmd& command, VzDbBlock& block, Edit edit) {
    VzUndoStep step(block.GetDrawing(), &block);
    edit(block);
    // A refused edit (a join that found nothing to join) leaves no step.
    step.End();
    VzCmdView& view = command.View();
    if (view.IsValid()) {
        view.UpdateFromBlock();
        view.Redraw();
    }
}

}  // namespace sel_edit_cmd

CBaseCmd* NewCCmd_EXPLODE(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_EXPLODE(v, id, w, k);
}
CBaseCmd* NewCCmd_SPLIT(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_SPLIT(v, id, w, k);
}
CBaseCmd* NewCCmd_JOIN(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_JOIN(v, id, w, k);
}

bool ParsePartCount(std::u16string_view text, int32_t& value) {
    size_t i = 0, n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    while (n > i && text[n - 1] == u' ')
        --n;
    if (i < n && text[i] == u'+')
        ++i;
    if (i >= n)
        return false;
    int64_t v = 0;
    for (; i < n; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
        v = v * 10 + (text[i] - u'0');
        if (v > INT32_MAX)
            return false;
    }
    value = static_cast<int32_t>(v);
    return true;
}

bool CCmd_SPLIT::Start(int32_t /*param*/) {
    VzDbBlock* block = sel_edit_cmd::SelectionBlock(*this);
    if (!block)
        return false;
    std::u16string text = IntToText(Parts);
    bool confirmed = false;
    {
        VzWindow::InUse hold(Window);
        confirmed = RunInputDialog(Window->Window(), VzPoint{-1, -1}, KeyText(),
                                   EngineLangTable().Lookup(u"SPLIT_INPUT_NUM"), text, sel_edit_cmd::kPartsBoxSize);
    }
    if (!Window->IsValid())
        return false;
    int32_t parts = 0;
    const bool accepted = confirmed && ParsePartCount(text, parts) && parts >= kMinParts && parts <= kMaxParts;
    Window->Redraw();
    Window->RestoreFocus();
    // The box ran a message loop: the host may have changed what the view shows.
    if (!accepted || Block() != block)
        return false;
    Parts = parts;
    sel_edit_cmd::RunSelectionEdit(*this, *block, [parts](VzDbBlock& b) { b.SelSplit(parts); });
    return false;
}

bool CCmd_JOIN::Start(int32_t /*param*/) {
    VzDbBlock* block = sel_edit_cmd::SelectionBlock(*this);
    if (!block)
        return false;
    bool joined = false;
    sel_edit_cmd::RunSelectionEdit(*this, *block, [&joined](VzDbBlock& b) {
        // The tolerance comes from the entities' present boxes: one changed since it was last drawn (by the
        // host, or never drawn yet) is recomputed first.
        for (const CQyObject* n = b.selection.Entities().GetFirst(); n; n = n->GetNextItem())
            if (VzDbEntity* e = static_cast<const VzEntPtr*>(n)->entity; e->IsChanged())
                e->Update();
        CGeLine box;
        const double tolerance = b.GetSelExtents(box)
                                     ? std::hypot(box.x2 - box.x1, box.y2 - box.y1) * sel_edit_cmd::kJoinToleranceFraction
                                     : 0.0;
        joined = b.SelJoin(tolerance, nullptr);
    });
    // Told once the undo group is closed, so that nothing done while the box is open joins the group.
    if (!joined && Window->IsValid())
        Message(u"JOIN_FAIL", MB_OK | MB_ICONWARNING);
    return false;
}

bool CCmd_EXPLODE::Start(int32_t /*param*/) {
    VzDbBlock* block = sel_edit_cmd::SelectionBlock(*this);
    if (!block)
        return false;
    sel_edit_cmd::RunSelectionEdit(*this, *block, [](VzDbBlock& b) { b.SelExplode(); });
    return false;
}
