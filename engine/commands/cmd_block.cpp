// The block commands: BLOCK (a block definition from the selection), BLOCKS (the Blocks manager, then the
// chosen block opened for editing or placed) and INSERT (a reference placed through the "Insert Block"
// dialog or again as last time). Each change of the drawing is one undo step.

#include "commands/cmd_block.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_sel_edit.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/notify.h"
#include "database/undo_step.h"
#include "dialogs/block_dialogs.h"
#include "dialogs/dialog_view_of.h"
#include "entities/blockref/block_ref.h"
#include "foundation/lang_table.h"
#include "foundation/live_registry.h"
#include "platform/message_box.h"
#include "service/engine_globals.h"

namespace {

// Half size in pixels of the plus marker at the insertion point.
constexpr int kBlockMarkerHalf = 2;

// The error box of the placing commands: the language text over the view, the application's caption.
void BlockCommandError(CBaseCmd& command, const char16_t* key) {
    // MessageOver is called directly because Message would put the command's name in the caption.
    command.View().MessageOver(EngineLangTable().Lookup(key), EngineGlobals().appName, MB_OK | MB_ICONERROR);
    if (command.View().IsValid()) {
        command.View().Redraw();
        command.View().RestoreFocus();
    }
}

}  // namespace

// ---- placement --------------------------------------------------------------------------------------------

int32_t CBlockPlaceCmd::FirstStep() {
    // The steps are tried in the order position, scale, rotation, and the first one left to the
    // screen wins. With only rotation asked the result is 3; with nothing asked it is 0, and the
    // dialog's values stand as they are.
    const VzBlockDialogsState& o = BlockDialogsState();
    if (o.askPosition)
        return 1;
    if (o.askScale)
        return 2;
    if (o.askRotation)
        return 3;
    return 0;
}

VzDbBlockRef* CBlockPlaceCmd::LiveRef() { return Held(Ref); }

VzDbBlockRef* CBlockPlaceCmd::MakeRef(VzDbBlock* block) {
    VzDbBlock* shown = Block();
    Ref = nullptr;
    if (!shown || !block)
        return nullptr;
    // The flags are saved before the block is made silent, so that CommitRef, DropRef and
    // ExplodeRef can go back to the state without the reference.
    SavedBlockFlags = shown->flags;
    SetBlockSilent(shown, true);
    shown->EditMark = true;  // the creator's announcement is skipped
    // The reference starts from the Last values, which is how a repeated insertion gets its old
    // position, scale and angle.
    Ref = shown->AddBlockRef(block, LastPosition, LastScale.x, LastScale.y, LastAngle);
    shown->EditMark = false;
    if (Ref)
        BeginTempEntity(Ref);
    return Ref;
}

void CBlockPlaceCmd::CommitRef() {
    VzDbBlock* shown = Block();
    // The reference must be fetched before Ref is cleared, because LiveRef reads Ref.
    VzDbEntity* e = LiveRef();
    Ref = nullptr;
    if (!shown || !e)
        return;
    SetBlockSilent(shown, false);
    // The step sees the block's marks as they were before the reference came.
    const uint32_t now = shown->flags;
    shown->flags = SavedBlockFlags;
    VzUndoStep step(Drawing(), shown);
    // The step has been opened on the old flags, so the current ones return before the commit. The
    // step stays open to the end of the method and thus takes in the commit.
    shown->flags = now;
    CommitTempEntity(e);
}

void CBlockPlaceCmd::DropRef() {
    VzDbBlock* shown = Block();
    VzDbEntity* e = LiveRef();
    Ref = nullptr;
    if (!shown)
        return;
    SetBlockSilent(shown, false);
    // The saved flags come back only when a live reference was there to remove; otherwise only the
    // silence is lifted.
    if (e) {
        DropTempEntity(e);
        shown->flags = SavedBlockFlags;
    }
}

void CBlockPlaceCmd::ComputeBlockSize() {
    // The fallback of 100 holds when there is no block, when its extents are all zero or when they
    // have no positive size, so the scale step never divides by zero.
    BlockSize = 100.0;
    const VzDbBlock* block = Ref ? Ref->Block() : nullptr;
    if (!block)
        return;
    const CGeLine& e = block->extents;
    if (e.x1 == 0.0 && e.y1 == 0.0 && e.x2 == 0.0 && e.y2 == 0.0)
        return;
    // The longer side counts: extents of 50 by 20 give 50, and a cursor 25 units from the
    // insertion point then means a scale of 0.5.
    const double size = std::max(e.x2 - e.x1, e.y2 - e.y1);
    if (size > 0.0)
        BlockSize = size;
}

void CBlockPlaceCmd::Commit() {
    // PlaceState 1 is what makes Finish keep the reference, so it is set before the run is marked
    // as finished.
    PlaceState = 1;
    Done();
}

void CBlockPlaceCmd::OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) {
    VzDbBlockRef* ref = LiveRef();
    if (!ref || Step < 1 || Step > 3)
        return;
    const CGePoint p{point.x, point.y};
    const CGePoint at = ref->Position();
    const double pixel = View().UnitsPerPixel();
    switch (Step) {
    case 1:
        ref->SetPos(p);
        if (Readouts())
            SetCursorText(ReadoutPoint(Drawing(), point));
        break;
    case 2:
        // Within a pixel of the insertion point the scale would shrink to almost nothing, so the
        // last usable one is kept.
        if (std::fabs(p.x - at.x) < pixel && std::fabs(p.y - at.y) < pixel)
            return;
        // With a BlockSize of 50, a cursor 100 units away gives a scale of 2.
        ref->SetUniformScale(PointDistance(at, p) / BlockSize);
        View().DrawLine(dc, ToView(at), point);
        View().DrawCross(dc, ToView(at), kBlockMarkerHalf);
        if (Readouts())
            SetCursorText(u"S=" + ReadoutLength(Drawing(), ref->ScaleX()));
        break;
    default:
        // Only the direction matters here, so a far smaller tolerance than a pixel is enough; it
        // leaves out the case where the two points coincide and there is no direction.
        if (std::fabs(p.x - at.x) < 1e-7 && std::fabs(p.y - at.y) < 1e-7)
            return;
        ref->SetAngle(at.AngleTo(p));
        View().DrawLine(dc, ToView(at), point);
        View().DrawCross(dc, ToView(at), kBlockMarkerHalf);
        if (Readouts())
            SetCursorText(u"A=" + ReadoutAngle(Drawing(), ref->Angle()));
        break;
    }
    // The new position, scale or angle has to be worked into the entity before it is drawn, hence
    // the mark and the update first.
    ref->flags |= kEntChanged;
    ref->Update();
    DrawTempEntity(dc, *ref);
}

void CBlockPlaceCmd::OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) {
    VzDbBlockRef* ref = LiveRef();
    // The reference can disappear during the run, for instance when the host deletes it; then
    // there is nothing left to place and the run ends.
    if (!ref) {
        Done();
        return;
    }
    const CGePoint p{point.x, point.y};
    // This is the position before the click. Step 1 moves the reference afterwards, so atInsertion
    // is of use to steps 2 and 3 only.
    const CGePoint at = ref->Position();
    const double pixel = View().UnitsPerPixel();
    const VzBlockDialogsState& o = BlockDialogsState();
    const bool atInsertion = std::fabs(p.x - at.x) < pixel && std::fabs(p.y - at.y) < pixel;
    switch (Step) {
    case 1: {
        ref->SetPos(p, Readouts());
        // A position the reference refused (one it could not store) is no insertion point. (The result of
        // SetPos does not tell: it is false for every point while the block is silent.)
        if (ref->Position().x != p.x || ref->Position().y != p.y)
            return;
        if (SingleGripPlacedAtOnce() && ref->Block() && ref->Block()->singleGrip) {
            // No scale or rotation step follows: what was left to the screen takes its neutral value, never
            // the greyed value a previous insertion left in the dialog.
            if (o.askScale)
                ref->SetScale(1.0, 1.0);
            if (o.askRotation)
                ref->SetAngle(0.0);
            ref->flags |= kEntChanged;
            Commit();
            return;
        }
        // Steps that the dialog already answered are skipped: with rotation asked but not scale,
        // step 1 leads straight to step 3.
        if (o.askScale)
            Step = 2;
        else if (o.askRotation)
            Step = 3;
        else
            Commit();
        break;
    }
    case 2:
        // A click on the insertion point itself gives no usable scale, so it is ignored and the
        // step goes on waiting.
        if (atInsertion)
            return;
        TakeScale(PointDistance(at, p) / BlockSize);
        // TakeScale sets the next prompt itself, so the common ending below serves step 1 alone.
        return;
    case 3:
        if (atInsertion)
            return;
        TakeAngle(at.AngleTo(p));
        return;
    default:
        break;
    }
    // Commit has set Finished when no step was left, and then no new prompt is due.
    if (!Finished) {
        ShowStepPrompt();
        View().Redraw();
    }
}

void CBlockPlaceCmd::TakeScale(double scale) {
    VzDbBlockRef* ref = LiveRef();
    // A scale the reference refuses leaves the step unchanged, so that another can be clicked or
    // typed.
    if (!ref || !ref->SetUniformScale(scale))
        return;
    if (!BlockDialogsState().askRotation) {
        Commit();
        return;
    }
    Step = 3;
    ShowStepPrompt();
    View().Redraw();
}

void CBlockPlaceCmd::TakeAngle(double angle) {
    VzDbBlockRef* ref = LiveRef();
    // An angle that is not finite is dropped and the rotation step goes on.
    if (!ref || !std::isfinite(angle))
        return;
    ref->SetAngle(angle);
    Commit();
}

void CBlockPlaceCmd::OnText(std::u16string_view text) {
    if (!LiveRef() || text.empty())
        return;
    // A comma, "<" or "@" marks the text as a point. In step 2 "2" is therefore a factor, while
    // "10,5" counts as a click at that point and gives the scale by its distance.
    const bool number = text.find_first_of(u",<@") == std::u16string_view::npos;
    if (Step == 2 && number) {
        // Zero and negative factors are passed over without a message, and the step remains.
        if (const double scale = SelEditTypedFactor(text); scale > 0.0)
            TakeScale(scale);
        return;
    }
    if (Step == 3 && number) {
        TakeAngle(ParseAngleInput(View(), text));
        return;
    }
    // Step 1 sends every text here, a bare number included.
    ClickTypedPoint(*this, text, true);
}

void CBlockPlaceCmd::ShowStepPrompt() {
    switch (Step) {
    case 1: SetPromptText(u"INSERT_POINT"); break;
    case 2: SetPromptText(u"INSERT_SCALE"); break;
    case 3: SetPromptText(u"INSERT_ANGLE"); break;
    default: break;
    }
}

// PlaceState is not 1 at this point, so Finish removes the reference instead of committing it.
void CBlockPlaceCmd::OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) { Done(); }

bool CBlockPlaceCmd::BeginPlacing(VzDbBlockTable& table) {
    // The table's current block may have changed in the dialog, so the reference is pointed at it
    // now. Ref must be live here; the callers see to that.
    if (auto* current = static_cast<VzDbBlock*>(table.GetCurrent()))
        Ref->SetBlock(current);
    Step = FirstStep();
    // With nothing left to ask, the placement counts as accepted and false keeps the command out
    // of its loop.
    if (Step == 0) {
        PlaceState = 1;
        return false;
    }
    ShowStepPrompt();
    View().Redraw();
    View().RestoreFocus();
    // The size is measured after SetBlock, so that it belongs to the block finally chosen.
    ComputeBlockSize();
    return true;
}

void CBlockPlaceCmd::KeepLastPlacement(const VzDbBlockRef& ref) {
    // The values have to be read before CommitRef or ExplodeRef lets go of the reference. They
    // live in the command object, which is reused, and so serve the next MakeRef.
    LastPosition = ref.Position();
    LastScale = CGePoint{ref.ScaleX(), ref.ScaleY()};
    LastAngle = ref.Angle();
}

// ---- BLOCKS -----------------------------------------------------------------------------------------------

bool CCmd_BLOCKS::Start(int32_t) {
    // The object is reused, so a pointer left by an earlier run is forgotten before anything can
    // return.
    Ref = nullptr;
    if (View().IsEditingBlock()) {
        BlockCommandError(*this, u"EDITBLOCK_NOCMD");
        return false;
    }
    PlaceState = 0;
    VzDbBlock* shown = Block();
    VzDrawing* drawing = Drawing();
    if (!shown || !drawing)
        return false;
    const VzDialogView dialogView = DialogViewOf(View());
    const int answer = RunBlocksDialog(&dialogView, nullptr);
    // The current block is read after the dialog has closed, since the choice made there is found
    // in the table.
    auto* chosen = static_cast<VzDbBlock*>(drawing->Blocks().GetCurrent());
    if (answer == kBlocksEdit) {
        if (chosen)
            View().OpenBlockEdit(chosen);
        return false;
    }
    if (answer != kBlocksInsert || !chosen)
        return false;
    // The value 2 stands for a reference made but not yet accepted: each return before
    // BeginPlacing or Commit sets 1 leaves it for Finish to drop.
    PlaceState = 2;
    if (!MakeRef(chosen))
        return false;
    // The reference is checked again after the dialog because it may have been deleted while the
    // dialog was open.
    if (RunInsertBlockDialog(&dialogView, *Ref) != 1 || !LiveRef())
        return false;
    return BeginPlacing(drawing->Blocks());
}

void CCmd_BLOCKS::Finish() {
    // A reference is kept only if it is still live, was accepted and the run was not cancelled; in
    // all other cases it is dropped.
    if (VzDbBlockRef* ref = LiveRef(); ref && PlaceState == 1 && !Cancelled) {
        KeepLastPlacement(*ref);
        CommitRef();
    } else {
        DropRef();
    }
    SetBlockSilent(Block(), false);
    if (View().IsValid()) {
        View().Redraw();
        View().RestoreFocus();
    }
}

// ---- INSERT -----------------------------------------------------------------------------------------------

bool CCmd_INSERT::Start(int32_t param) {
    Ref = nullptr;
    if (!CheckActiveLayer())
        return false;
    // Parameter 3 only resets the mode and places nothing.
    if (param == 3) {
        Mode = 0;
        return false;
    }
    // Parameter 1 selects mode 0, with the dialog, and 2 selects mode 1, the repetition. Any other
    // value keeps the mode of the previous run.
    if (param == 1 || param == 2)
        Mode = param - 1;
    if (View().IsEditingBlock()) {
        BlockCommandError(*this, u"EDITBLOCK_NOCMD");
        return false;
    }
    VzDrawing* drawing = Drawing();
    if (!drawing || !Block())
        return false;
    VzDbBlockTable& table = drawing->Blocks();
    PlaceState = 0;
    VzBlockDialogsState& o = BlockDialogsState();
    if (Mode == 1) {
        // The repetition takes its values from the dialogs' shared state, not from this object's
        // own fields, which may be older.
        LastPosition = CGePoint{o.insertX, o.insertY};
        LastScale = CGePoint{o.insertScaleX, o.insertScaleY};
        LastAngle = o.insertRotation;
        // The remembered block is taken only if it is live and belongs to this drawing's table.
        // The live check comes first, so a freed block is not handed to IsMember.
        if (o.insertBlock && LiveObjects().IsLive(o.insertBlock, VzLiveKind::Block) && table.IsMember(o.insertBlock))
            TakeAsCurrentBlock(table, o.insertBlock);
    }
    auto* block = static_cast<VzDbBlock*>(table.GetCurrent());
    // When the current block cannot be inserted, the first ordinary one in table order takes its
    // place; the loop stops as soon as it is found.
    if (!IsOrdinaryBlock(block)) {
        block = nullptr;
        for (VzDbBlock* b = table.FirstBlock(); b && !block; b = table.NextBlock(b))
            if (IsOrdinaryBlock(b))
                block = b;
    }
    if (!block) {
        BlockCommandError(*this, u"BLK_NOBLOCKS");
        return false;
    }
    table.SetCurrentBlock(block);
    PlaceState = 2;
    if (!MakeRef(block))
        return false;
    if (Mode == 1) {
        // A remembered block that is missing or freed is replaced by the one now in use, while a
        // live one from another drawing stays remembered.
        if (!o.insertBlock || !LiveObjects().IsLive(o.insertBlock, VzLiveKind::Block))
            o.insertBlock = block;
    } else {
        const VzDialogView dialogView = DialogViewOf(View());
        if (RunInsertBlockDialog(&dialogView, *Ref) != 1 || !LiveRef())
            return false;
    }
    if (!BeginPlacing(table))
        return false;
    // The points the drawing offers for the snap belong to what was placed before.
    if (Step == 1)
        drawing->pointList.Clear();
    return true;
}

void CCmd_INSERT::Finish() {
    VzDbBlock* shown = Block();
    VzBlockDialogsState& o = BlockDialogsState();
    VzDbBlockRef* ref = LiveRef();
    if (ref && !Cancelled && PlaceState == 1) {
        KeepLastPlacement(*ref);
        // Everything is copied out of the reference first, because ExplodeRef destroys it and
        // CommitRef clears Ref.
        o.insertBlock = ref->Block();
        o.insertX = LastPosition.x;
        o.insertY = LastPosition.y;
        o.insertScaleX = LastScale.x;
        o.insertScaleY = LastScale.y;
        o.insertRotation = LastAngle;
        if (o.explode)
            ExplodeRef();
        else {
            o.insertLast = ref;
            CommitRef();
        }
    } else {
        // A run that ended without acceptance also forgets the last insertion; a cancelled one
        // leaves it as it was.
        if (ref && !Cancelled)
            o.insertLast = nullptr;
        DropRef();
    }
    Ref = nullptr;
    SetBlockSilent(shown, false);
    if (VzDrawing* drawing = Drawing())
        drawing->pointList.Clear();
    if (View().IsValid()) {
        View().Redraw();
        View().RestoreFocus();
    }
}

void CCmd_INSERT::ExplodeRef() {
    VzDbBlock* shown = Block();
    VzDbBlockRef* ref = LiveRef();
    Ref = nullptr;
    if (!shown || !ref)
        return;
    SetBlockSilent(shown, false);
    BlockDialogsState().insertLast = nullptr;
    // The reference gives way to copies of its block's entities, each announced in turn, in one undo step;
    // the reference itself was never announced and goes without a trace.
    shown->flags = SavedBlockFlags;
    VzUndoStep step(Drawing(), shown);
    ref->SetHiddenFlag(false);
    ref->flags |= kEntChanged;
    ref->Update();
    int count = 0;
    VzDbEntity* first = nullptr;
    std::vector<VzDbEntity*> pieces;
    // The pieces are gathered before the reference is destroyed, so the walk does not run over a
    // list that is being changed. Both the end of the list and the count bound it.
    if (ref->Explode(count, first) && count > 0)
        for (VzDbEntity* p = first; p && static_cast<int>(pieces.size()) < count; p = shown->NextEntity(p))
            pieces.push_back(p);
    // The reference leaves the block before the first piece is announced.
    shown->DestroyEntity(ref);
    for (VzDbEntity* p : pieces) {
        p->flags |= kEntChanged;
        p->Update();
        shown->UpdateExtents(p);
        NotifyEntityAdded(Drawing(), p, false);
    }
}

// ---- BLOCK ------------------------------------------------------------------------------------------------

bool CCmd_BLOCK::Start(int32_t) {
    VzDbBlock* shown = Block();
    CGeLine box;
    // A selection without bounds is refused like an empty one, since the base point is derived
    // from the box.
    if (!shown || shown->selection.Count() == 0 || !shown->GetSelBounds(box)) {
        Message(u"NOSELENTS", MB_OK | MB_ICONERROR);
        return false;
    }
    Def.name.clear();
    Def.description.clear();
    Def.block = nullptr;
    // The centre of the selection is the first proposal: a box from (0,0) to (40,20) gives
    // (20,10).
    Def.basePoint = CGePoint{(box.x1 + box.x2) / 2.0, (box.y1 + box.y2) / 2.0};
    return DialogPass();
}

// True means that the user wants to pick the base point on the screen and the run goes on; false
// means that it is over. Def keeps its contents between passes, so the dialog opens again with
// what was entered.
bool CCmd_BLOCK::DialogPass() {
    const VzDialogView dialogView = DialogViewOf(View());
    const int answer = RunBlockDefinitionDialog(&dialogView, Def);
    VzDbBlock* shown = Block();
    if (answer == 1 && shown) {
        VzDbEntity* reference = nullptr;
        {
            // The inner scope closes the undo step before the view is brought up to date.
            VzUndoStep step(Drawing(), shown);
            shown->SelToBlock(Def, &reference, true);
        }
        View().UpdateFromBlock();
    }
    if (View().IsValid()) {
        View().Redraw();
        View().RestoreFocus();
    }
    if (answer == kBlockDefPickPoint) {
        Step = 1;
        return true;
    }
    Done();
    return false;
}

void CCmd_BLOCK::OnMouseMove(VzDC&, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) {
    if (Step == 1)
        SetCursorText(ReadoutPoint(Drawing(), point));
}

void CCmd_BLOCK::OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) {
    // The picked point replaces the proposal, and the dialog comes back with it.
    Def.basePoint = CGePoint{point.x, point.y};
    if (!DialogPass())
        Done();
}

void CCmd_BLOCK::OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) {
    // A right click returns to the dialog with the base point unchanged.
    if (!DialogPass())
        Done();
}

void CCmd_BLOCK::Finish() {
    // The selection is cleared however the run ended, cancelling included.
    if (VzDbBlock* shown = Block())
        shown->selection.Clear();
    if (View().IsValid())
        View().Redraw();
}

// ---- SCALEB -----------------------------------------------------------------------------------------------

bool RunScaleBlockForView(VzCmdView& window) {
    // No command object takes part; the view is enough, and the dialog's own answer is returned.
    const VzDialogView dialogView = DialogViewOf(window);
    return RunScaleBlockDialog(&dialogView);
}

// ---- makers -----------------------------------------------------------------------------------------------

CBaseCmd* NewCCmd_BLOCK(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key) {
    // The bare new object passes to the caller, as it does in the two makers below.
    return new CCmd_BLOCK(view, id, word, key);
}
CBaseCmd* NewCCmd_BLOCKS(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key) {
    return new CCmd_BLOCKS(view, id, word, key);
}
CBaseCmd* NewCCmd_INSERT(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key) {
    return new CCmd_INSERT(view, id, word, key);
}
