// The clip-rectangle pass of model space on screen: the clip rectangles that are not selected are drawn
// after the entity pass (which leaves them out); the selected ones are counted, for the selection pass
// draws them with the selection pen.

#include <cstddef>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "database/layer.h"
#include "database/selection.h"
#include "database/drawing.h"
#include "database/undo_step.h"
#include "database/units_record.h"
#include "foundation/live_registry.h"
#include "foundation/geometry/ge_box.h"
#include "platform/dc.h"
#include "view/view_window.h"

size_t VzWindow::DrawClipRects(VzDC& dc) {
    VzDbBlock* block = LiveBlock();
    if (!block)
        return 0;
    const auto shown = [](const VzDbEntity& e) {
        const VzDbLayer* layer = e.GetLayer();
        return e.type == kEntTypeClipRect && !e.IsErased() && !(e.flags & kEntHidden) && !(layer && !layer->IsOn());
    };
    size_t selected = 0;
    for (const CQyObject* node = block->selection.Entities().GetFirst(); node; node = node->GetNextItem()) {
        const VzDbEntity* e = static_cast<const VzEntPtr*>(node)->entity;
        if (e && shown(*e))
            ++selected;
    }
    const double p = UnitsPerPixel();
    const VzDRect v = Visible().Ordered();
    const CGeLine test{v.x0 - p, v.y0 - p, v.x1 + p, v.y1 + p};
    // A large block answers through its spatial index which entities may be in view; a small one is walked.
    std::vector<VzDbEntity*> candidates;
    const bool indexed = block->IndexedCandidates(test, candidates, false);
    if (!indexed) {
        candidates.clear();
        for (VzDbEntity* e = block->FirstEntity(); e; e = block->NextEntity(e))
            if (e->type == kEntTypeClipRect)
                candidates.push_back(e);
    }
    std::vector<VzDbEntity*> inView;
    for (VzDbEntity* e : candidates) {
        if (!shown(*e) || e->IsSelected())
            continue;
        e->UpdateIfChanged();
        if (e->extentsSize > 0.0 && !BoxesMeet(e->extents, test))
            continue;
        inView.push_back(e);
    }
    // Every clip rectangle that is not selected wears the drawing's clip-rectangle colour, in view or not:
    // one changed by hand gets it back, as an undoable change (one step for all of them) unless the block is
    // quiet, as while previews are drawn. The walk reads only each entity's type and colour.
    const uint32_t clipColor = drawing_->units.clipRectColor & 0xFFFFFFu;
    std::vector<VzLiveWatch<VzDbEntity>> recoloured;
    // The block counts its clip rectangles: the walk ends at the last one (at once without any).
    size_t left = block->ClipRectCount();
    for (VzDbEntity* e = left > 0 ? block->FirstEntity() : nullptr; e && left > 0; e = block->NextEntity(e)) {
        if (e->type != kEntTypeClipRect)
            continue;
        --left;
        if (e->color != clipColor && shown(*e) && !e->IsSelected())
            recoloured.emplace_back(e, VzLiveKind::Entity);
    }
    if (!recoloured.empty()) {
        const VzLiveWatch<VzDbBlock> blockWatch(block, VzLiveKind::Block);
        {
            const VzUndoStep step(drawing_, block);
            for (const VzLiveWatch<VzDbEntity>& watch : recoloured)
                if (VzDbEntity* e = watch.Get())
                    e->SetColor(clipColor);
        }
        // The host heard of the changes and may have freed what was to be drawn.
        if (!blockWatch.Get() || LiveBlock() != block)
            return selected;
        std::vector<VzDbEntity*> alive;
        for (VzDbEntity* e : inView)
            if (LiveObjects().IsLive(e, VzLiveKind::Entity) && block->IsMember(e) && shown(*e))
                alive.push_back(e);
        inView.swap(alive);
    }
    for (VzDbEntity* e : inView)
        DrawEntity(dc, *e, false, nullptr);
    return selected;
}
