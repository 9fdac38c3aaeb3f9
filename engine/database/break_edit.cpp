// The shared part of every break: sorting the cut places, and the edit that adds the pieces, erases the
// source and records one explode record.

#include "database/break_edit.h"

#include <algorithm>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "database/sel_edit_common.h"
#include "database/undo.h"

// Works in one pass over the sorted places, comparing each with the last one kept rather than with
// its direct neighbour. With gap 0.5 the distances 0, 3, 9.8, 10 first give 0, 3, 9.8, and then
// 9.8 is replaced by 10.
void SortBreakPositions(std::vector<BreakPosition>& positions, double gap) {
    std::stable_sort(positions.begin(), positions.end(),
                     [](const BreakPosition& a, const BreakPosition& b) { return a.distance < b.distance; });
    if (positions.empty())
        return;
    const BreakPosition last = positions.back();
    std::vector<BreakPosition> kept;
    kept.reserve(positions.size());
    for (const BreakPosition& p : positions) {
        // The test is strict, so a place exactly `gap` away is merged too, and a gap of 0 still
        // removes duplicates.
        if (!kept.empty() && !(p.distance - kept.back().distance > gap))
            continue;
        kept.push_back(p);
    }
    // The end stays the end: an inner place merged with it gives way (the start alone is no entity).
    if (kept.size() > 1 && kept.back().distance != last.distance)
        kept.back() = last;
    positions = std::move(kept);
}

BreakEdit::BreakEdit(VzDbBlock& block, VzDbEntity& source)
    : block_(&block, VzLiveKind::Block),
      source_(&source, VzLiveKind::Entity),
      sourceId_(source.key),
      drawing_(block.GetDrawing(), VzLiveKind::Drawing) {
    VzDrawing* drawing = drawing_.Get();
    record_ = drawing && drawing->undo.IsCollecting();
}

VzDbEntity* BreakEdit::AddQuiet(int16_t type) {
    VzDbBlock* block = block_.Get();
    if (!block)
        return nullptr;
    VzDbEntity* e = nullptr;
    {
        // The quiet scope covers only the creation; Adopt opens its own for the property transfer.
        VzQuietSetterScope quiet(block);
        e = NewEntityOfType(block, type);
    }
    if (e)
        Adopt(*e);
    return e;
}

void BreakEdit::Adopt(VzDbEntity& piece) {
    VzDbBlock* block = block_.Get();
    // A piece that is no longer in the block is dropped without a message; callers can tell only
    // by pieces_ not having grown.
    if (!block || !IsStillMember(*block, &piece))
        return;
    VzDbEntity* model = source_.Get();
    if (!model)
        model = firstPiece_.Get();
    if (model) {
        VzQuietSetterScope quiet(block);
        model->PassCommonTo(piece);
        // The piece must end up live, whatever flags came over with the common properties.
        piece.flags &= ~kEntErased;
    }
    piece.Update();
    if (pieces_.empty())
        firstPiece_ = VzLiveWatch<VzDbEntity>(&piece, VzLiveKind::Entity);
    pieces_.push_back(piece.key);
}

void BreakEdit::AdoptAnnounced(VzDbEntity& piece) {
    // Adopt returns nothing, so the growth of the list shows whether it took the piece; a refused
    // piece is not announced.
    const size_t before = pieces_.size();
    Adopt(piece);
    if (pieces_.size() > before)
        NotifyEntityAdded(drawing_.Get(), &piece, false);
}

bool BreakEdit::Finish() {
    // Without pieces the source stays as it is, so a failed break does not lose the entity.
    if (pieces_.empty())
        return false;
    VzDbBlock* block = block_.Get();
    VzDbEntity* source = source_.Get();
    if (block && source && IsStillMember(*block, source))
        source->SetErased(true);
    VzDrawing* drawing = drawing_.Get();
    if (record_ && drawing) {
        std::vector<uint64_t> ids;
        ids.reserve(pieces_.size() + 2);
        // A source with id 40 broken into 41 and 42 is recorded as 40, 2, 41, 42. The id was
        // copied at the start, so the record can be written even when the source is gone.
        ids.push_back(sourceId_);
        ids.push_back(pieces_.size());
        ids.insert(ids.end(), pieces_.begin(), pieces_.end());
        drawing->undo.AddExplode(ids);
    }
    return true;
}
