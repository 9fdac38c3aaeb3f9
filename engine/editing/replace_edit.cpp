// Replacing one entity by new pieces as one change.

#include "editing/replace_edit.h"

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/undo.h"
#include "foundation/live_registry.h"

bool VzReplaceEdit::CanReplace(const VzDbBlock& block, const VzDbEntity& source) {
    return block.IsMember(&source) && !source.IsErased() && (source.flags & kEntNoErase) == 0;
}

VzReplaceEdit::VzReplaceEdit(VzDbBlock& block, VzDbEntity& source) : block_(block), source_(source) {
    quiet_.emplace(&block_);
}

VzReplaceEdit::~VzReplaceEdit() {
    if (!committed_)
        Abandon();
}

VzDbEntity* VzReplaceEdit::NewPiece(int16_t type) {
    return committed_ ? nullptr : Adopt(NewEntityOfType(&block_, type));
}

VzDbEntity* VzReplaceEdit::NewPieceCopy() { return committed_ ? nullptr : Adopt(source_.Clone(&block_, nullptr)); }

VzDbEntity* VzReplaceEdit::Adopt(VzDbEntity* piece) {
    if (!piece)
        return nullptr;
    source_.PassCommonTo(*piece);
    piece->flags &= ~kEntErased;
    pieces_.push_back(piece);
    return piece;
}

void VzReplaceEdit::Abandon() {
    // The pieces are the block's last entities, newest last: removing them from the tail gives their ids
    // back, so an edit that did not happen leaves the drawing as it was.
    for (auto it = pieces_.rbegin(); it != pieces_.rend(); ++it) {
        if (block_.LastEntity() == *it)
            block_.RemoveLastEntity();
        else
            block_.DestroyEntity(*it);
    }
    pieces_.clear();
}

bool VzReplaceEdit::Commit() {
    if (committed_ || pieces_.empty() || !CanReplace(block_, source_))
        return false;
    std::vector<uint64_t> ids;
    std::vector<VzLiveWatch<VzDbEntity>> pieces;
    ids.reserve(pieces_.size() + 2);
    ids.push_back(source_.key);
    ids.push_back(pieces_.size());
    for (VzDbEntity* piece : pieces_) {
        piece->Update();
        ids.push_back(piece->key);
        pieces.emplace_back(piece, VzLiveKind::Entity);
    }
    // From here on a host's event procedure may change or free anything: everything is looked up again.
    VzDrawing* drawing = block_.GetDrawing();
    const VzLiveWatch<VzDrawing> drawingWatch(drawing, VzLiveKind::Drawing);
    const VzLiveWatch<VzDbBlock> blockWatch(&block_, VzLiveKind::Block);
    const VzLiveWatch<VzDbEntity> sourceWatch(&source_, VzLiveKind::Entity);
    quiet_.reset();
    committed_ = true;
    pieces_.clear();
    // The group is opened only now: a refused edit leaves no empty step and keeps the redo history.
    const VzEditGroupScope group(block_);
    for (const VzLiveWatch<VzDbEntity>& watch : pieces) {
        VzDbBlock* block = blockWatch.Get();
        VzDbEntity* piece = watch.Get();
        if (block && piece)
            block->AnnounceEntity(piece);
    }
    if (VzDbEntity* source = sourceWatch.Get())
        source->SetErased(true);
    if (drawingWatch.Get() && drawing->undo.IsCollecting())
        drawing->undo.AddExplode(ids);
    return true;
}

VzEditGroupScope::VzEditGroupScope(VzDbBlock& block) : drawing_(block.GetDrawing()) {
    // Inside a group the caller opened, the edit joins it.
    if (!drawing_ || drawing_->undo.IsGroupOpen())
        return;
    serial_ = LiveObjects().SerialOf(drawing_, VzLiveKind::Drawing);
    drawing_->undo.BeginGroup();
}

VzEditGroupScope::~VzEditGroupScope() {
    if (drawing_ && serial_ != 0 && LiveObjects().SerialOf(drawing_, VzLiveKind::Drawing) == serial_)
        drawing_->undo.EndGroup();
}
