// TRIM and EXTEND: edges first, then the objects cut at them or lengthened up to them.

#include "commands/cmd_trim.h"

#include "commands/cmd_classes.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/entity.h"
#include "entities/block_ops/entity_queries.h"

// Runs TRIM and EXTEND as one two-step command on the block's selection. In step 1 each click adds
// a suitable entity to the selection as an edge; EndStep moves on to step 2, where each click
// trims or extends the object picked. The right button, the end key and an empty typed line all
// lead to EndStep, which ends the command in step 2 or when no edge is selected. EXTEND is the
// same class with ExtendByDefault set.
CCmd_TRIM::CCmd_TRIM(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key)
    : CEditPickCmd(view, id, word, key) {}

CCmd_EXTEND::CCmd_EXTEND(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key)
    : CCmd_TRIM(view, id, word, key) {
    ExtendByDefault = true;
}

bool CCmd_TRIM::IsEdgeType(int16_t type) { return IsEditCurveType(type); }

bool CCmd_TRIM::Start(int32_t /*param*/) {
    return StartPicking(ExtendByDefault ? u"CMD_EXTEND2" : u"CMD_TRIM2", false);
}

void CCmd_TRIM::Finish() { FinishPicking(); }

void CCmd_TRIM::OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/,
                            bool /*ctrl*/, COLORREF /*color*/) {
    if (Step == 1)
        SetCursorText(ExtendByDefault ? u"EXTEND_SEL_EDGES" : u"TRIM_SEL_EDGES");
    else
        SetCursorText(ExtendByDefault ? u"EXTEND_SEL_ENT" : u"TRIM_SEL_ENT");
    DrawPickSquare(dc, point, Step != 1);
}

void CCmd_TRIM::OnLButtonDown(const VzDPoint& point, VzPixelPoint /*pixel*/, bool shift, bool /*ctrl*/) {
    VzDbBlock* block = EditBlock();
    VzDbEntity* picked = PickOne(point);
    if (!block || !picked)
        return;
    if (Step == 1) {
        // An entity of another type is passed over without a message, and the step goes on.
        if (IsEdgeType(picked->type) && block->SelectEntity(picked, true))
            Window->Redraw();
        return;
    }
    // The edges stay selected while objects are edited against them: one is never an object itself.
    if ((picked->flags & kEntSelected) != 0)
        return;
    if (EditObject(picked, point, shift) && Window->IsValid())
        Window->Redraw();
}

bool CCmd_TRIM::EditObject(VzDbEntity* entity, const VzDPoint& point, bool shift) {
    VzDbBlock* block = EditBlock();
    if (!block)
        return false;
    const CGePoint pick{point.x, point.y};
    // Shift flips the default edit: TRIM with Shift gives false != true, so it extends; EXTEND
    // with Shift gives true != true, so it trims.
    const bool extend = ExtendByDefault != shift;
    return extend ? block->ExtendEntity(entity, pick, PickSize()) : block->TrimEntity(entity, pick);
}

void CCmd_TRIM::OnRButtonDown(const VzDPoint& /*point*/, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) {
    EndStep();
}

bool CCmd_TRIM::TakeTypedText(std::u16string_view text, bool enter) {
    // Only an empty line ends the step; typed text is left to the base class.
    if (!text.empty())
        return CEditPickCmd::TakeTypedText(text, enter);
    EndStep();
    return true;
}

bool CCmd_TRIM::TakeEndKey() {
    EndStep();
    return true;
}

void CCmd_TRIM::EndStep() {
    VzDbBlock* block = EditBlock();
    // The selection itself holds the edges, so its count tells whether step 2 has anything to cut
    // at or extend to.
    if (Step == 1 && block && block->selection.Count() > 0) {
        Step = 2;
        // The next click picks an object, wherever the last edge was picked.
        ResetLastPoint();
        Window->Redraw();
        return;
    }
    Done();
}

CBaseCmd* NewCCmd_TRIM(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_TRIM(v, id, w, k);
}

CBaseCmd* NewCCmd_EXTEND(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_EXTEND(v, id, w, k);
}
