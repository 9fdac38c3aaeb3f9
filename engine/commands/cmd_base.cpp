// The operations every command shares, and how the view reaches a command's operations.

#include "commands/cmd_base.h"

#include <cmath>

#include "commands/cmd_generic.h"
#include "commands/cmd_view.h"
#include "database/drawing.h"
#include "database/block.h"
#include "database/entity.h"
#include "database/layer.h"
#include "database/notify.h"
#include "foundation/lang_table.h"
#include "foundation/live_registry.h"
#include "platform/win_defs.h"

// Carries the parts of a run that do not depend on which command it is: ending and cancelling,
// prompts and messages, the cross-hair, the reference point and the temporary entity. Most calls
// are passed on to the view behind Window. The view ends a run through EndRun, which reaches
// Finish directly or by way of Cancel, while a command ends itself with Done. A new entity goes
// through BeginTempEntity and then CommitTempEntity or DropTempEntity, and both check that it is
// still alive before they touch it.
CBaseCmd::CBaseCmd(VzCmdView& window, int32_t id, const char16_t* word, const char16_t* key)
    : CQyObject(0, 0, kQyTagCommand), Id(id), Word(word ? word : u""), Key(key ? key : u""), Window(&window) {}

CBaseCmd* CBaseCmd::FromHandle(const void* handle) {
    // The registry is asked by address before the tag is read, so the memory behind a stale handle
    // is not touched.
    if (!LiveObjects().IsLive(handle, VzLiveKind::Command))
        return nullptr;
    // The cast from void* holds because live_ registers the CBaseCmd address itself, not that of
    // another base.
    auto* command = static_cast<CBaseCmd*>(const_cast<void*>(handle));
    return command->tag == kQyTagCommand ? command : nullptr;
}

void CBaseCmd::Done() {
    // Finish is not called here; it follows when the run is ended through EndRun.
    Finished = true;
    Window->SetSwallowClick(false);
    Window->CommandDone(*this);
}

void CBaseCmd::Cancel(bool byUser) {
    Cancelled = true;
    CancelByUser = byUser;
    Finish();
    // Cancelled is true only while Finish runs, so the next run of this reused object starts
    // without it; CancelByUser keeps its value.
    Cancelled = false;
}

bool CBaseCmd::CheckActiveLayer() {
    VzDrawing* drawing = Drawing();
    if (!drawing)
        return true;
    const VzDbLayer* layer = drawing->Layers().CurrentLayer();
    if (!layer || layer->IsOn())
        return true;
    return Message(u"CMD_ACTLAYEROFF", MB_YESNO | MB_ICONWARNING) == IDYES;
}

void CBaseCmd::ClickAt(const VzDPoint& point) {
    OnLButtonDown(point, Window->DrawingToPixel(point.x, point.y), false, false);
}

void CBaseCmd::DrawTempEntity(VzDC& dc, VzDbEntity& entity) { Window->DrawTempEntity(dc, entity); }

void CBaseCmd::DrawSelectionTransformed(VzDC& dc, const VzPreviewXform& transform) {
    Window->DrawSelectionPreview(dc, transform);
}

void CBaseCmd::SetPromptText(const char16_t* key, const char16_t* argument) {
    // A null key clears the prompt. A key without an argument goes to the view as a key, while one
    // with an argument is looked up and formatted here and goes as finished text.
    if (!key) {
        Window->SetPrompt(nullptr);
        return;
    }
    if (!argument) {
        Window->SetPrompt(key);
        return;
    }
    const std::u16string text = FormatLangText(EngineLangTable().Lookup(key), {std::u16string_view(argument)});
    Window->SetPrompt(text.c_str());
}

int CBaseCmd::Message(const char16_t* textKey, uint32_t type) {
    const std::u16string text(EngineLangTable().Lookup(textKey ? textKey : u""));
    const int answer = Window->MessageOver(text, KeyText(), type);
    // The view may have become invalid while the box was open, so it is asked before it is
    // redrawn.
    if (Window->IsValid()) {
        Window->Redraw();
        Window->RestoreFocus();
    }
    return answer;
}

void CBaseCmd::HideCursor() {
    // A second call must not save the state again, or the hidden state would replace the one
    // ShowCursor has to bring back.
    if (CursorHidden)
        return;
    SavedCursor = Window->CrossHairShown();
    CursorHidden = true;
    Window->SetCrossHairFlag(false);
}

void CBaseCmd::ShowCursor() {
    if (!CursorHidden)
        return;
    CursorHidden = false;
    Window->SetCrossHairFlag(SavedCursor);
}

void CBaseCmd::SetRefPoint(const VzDPoint* point) {
    if (point)
        Window->SetBasePoint(true, point->x, point->y);
    else
        Window->SetBasePoint(false, 0.0, 0.0);
}

bool CBaseCmd::GetRefPoint(VzDPoint& out) const {
    if (!Window->BaseValid()) {
        out = VzDPoint{0.0, 0.0};
        return false;
    }
    out = Window->BasePoint();
    return true;
}

void CBaseCmd::ResetLastPoint() { Window->ResetLastClickPoint(); }

std::u16string CBaseCmd::KeyText() const { return std::u16string(EngineLangTable().Lookup(Key)); }

void CBaseCmd::SetCursorText(std::u16string_view text) { Window->SetCursorText(text); }

VzDrawing* CBaseCmd::Drawing() const { return Window->ShownBlock() ? Window->Drawing() : nullptr; }

VzDbBlock* CBaseCmd::Block() const { return Window->ShownBlock(); }

void CBaseCmd::EndRun(bool cancel) {
    if (cancel) {
        Cancel(Window->CancelIsByUser());
        // A cancelled run leaves its nested loop too.
        Window->CommandDone(*this);
        return;
    }
    Finish();
}

bool CBaseCmd::TakeTypedText(std::u16string_view text, bool /*enter*/) {
    OnText(text);
    return true;
}

void CBaseCmd::DrawCursor(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                          COLORREF color) {
    OnMouseMove(dc, point, pixel, shift, ctrl, color);
}

namespace {

bool IsLiveEntityOf(const VzDbEntity* e, const VzDbBlock* block) {
    // The order matters: IsMember is given only an entity the registry knows as live.
    return block && LiveObjects().IsLive(e, VzLiveKind::Entity) && block->IsMember(e);
}

}  // namespace

VzDbEntity* CBaseCmd::BeginTempEntity(VzDbEntity* entity) {
    if (entity) {
        entity->SetHiddenFlag(true);
        entity->SetUnderConstruction(true);
    }
    return entity;
}

bool CBaseCmd::CommitTempEntity(VzDbEntity*& entity) {
    VzDbEntity* e = entity;
    // The caller's pointer is cleared before the checks, so it is null on the failing paths too.
    entity = nullptr;
    VzDbBlock* block = Block();
    if (!e || !block || !IsLiveEntityOf(e, block))
        return false;
    e->SetHiddenFlag(false);
    e->flags |= kEntChanged;
    // The entity is updated before its extents join the block's, and announced only once both are
    // current.
    e->Update();
    block->UpdateExtents(e);
    NotifyEntityAdded(Window->Drawing(), e, true);
    if (Window->IsValid()) {
        Window->Redraw();
        Window->UpdateFromBlock();
    }
    return true;
}

void CBaseCmd::DropTempEntity(VzDbEntity*& entity) {
    VzDbEntity* e = entity;
    entity = nullptr;
    VzDbBlock* block = Block();
    // The drawing freed, or the entity deleted by the host meanwhile: nothing is left to remove.
    if (!e || !block || !IsLiveEntityOf(e, block))
        return;
    if (block->LastEntity() == e)
        block->RemoveLastEntity();
    else
        block->DestroyEntity(e);  // something was added after it: it goes all the same
}

bool CCmd_CMD1::Start(int32_t param) {
    Result = RunGenericCommand(*Window, Id, param);
    return false;
}

bool CBaseCmd::EntityInBlock(const VzDbEntity* entity) const { return IsLiveEntityOf(entity, Block()); }
