// The selection drawn where a move, turn, scaling or mirroring would put it, while the user still chooses
// the second point: each selected entity is transformed in place, drawn, and given its exact geometry and
// extents back.

#include <algorithm>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "platform/dc.h"
#include "view/view_window.h"

namespace {

// For the time of one preview: the block's entities record no undo step and fire no events (their edits
// are taken back before anyone could see them), and the entity pen ignores the selected look.
class PreviewScope {
public:
    explicit PreviewScope(VzDbBlock& block) : block_(block), savedQuiet_(block.NoNotify) { block.NoNotify = true; }
    ~PreviewScope() { block_.NoNotify = savedQuiet_; }
    PreviewScope(const PreviewScope&) = delete;
    PreviewScope& operator=(const PreviewScope&) = delete;

private:
    VzDbBlock& block_;
    bool savedQuiet_;
};

bool ApplyPreviewTransform(VzDbEntity& e, const VzPreviewXform& t) {
    const CGePoint base{t.baseX, t.baseY};
    switch (t.kind) {
    case 1: e.Move(CGePoint{t.dx, t.dy}); return true;
    case 2: e.Rotate(base, t.angle); return true;
    case 3: e.Scale(base, t.factor, t.factor); return true;
    case 4: e.Mirror(t.baseX, t.baseY, t.secondX, t.secondY); return true;
    default: return false;  // drawn where it is
    }
}

}  // namespace

void VzWindow::DrawSelectedEntities(VzDC& dc, const VzPreviewXform& t) {
    VzDbBlock* block = LiveBlock();
    if (!block)
        return;
    // The list of entities first: drawing must not walk a selection that an entity's draw could change.
    std::vector<VzDbEntity*> entities;
    entities.reserve(block->selection.Count());
    for (const CQyObject* item = block->selection.Entities().GetFirst(); item; item = item->GetNextItem())
        if (VzDbEntity* e = static_cast<const VzEntPtr*>(item)->entity)
            entities.push_back(e);
    PreviewScope quiet(*block);
    const bool savedPass = selectionPass_;
    selectionPass_ = false;  // the preview is drawn in the caller's pen, never in the selected look
    // The painters draw with the pen of the entity being drawn: for the preview that is the caller's.
    const RenderPens savedPens = pens_;
    const VzPen callerPen = dc.CurrentPen();
    pens_.penColor = pens_.lastEntityColor = callerPen.color;
    pens_.penWidth = std::max(callerPen.width, 1);
    pens_.penStyle = callerPen.style;
    pens_.selectedLook = false;
    for (VzDbEntity* e : entities) {
        // Entities that cannot be edited do not follow the rubber band.
        if (e->IsLayerLocked())
            continue;
        const CGeLine extents = e->extents;
        const double extentsSize = e->extentsSize;
        const uint32_t changed = e->flags & kEntChanged;
        // Geometry that cannot be kept cannot be given back: such an entity is left out, never changed.
        const std::vector<uint8_t> kept = e->TakeGeometrySnapshot();
        const bool transformed = !kept.empty() && ApplyPreviewTransform(*e, t);
        if (transformed)
            e->Update();
        if (kept.empty() && t.kind >= 1 && t.kind <= 4)
            continue;
        DrawEntity(dc, *e, true, nullptr);
        pens_.selectedLook = false;
        if (transformed) {
            e->PutGeometrySnapshot(kept);
            e->Update();  // derived data (caches, fill lines) of the geometry put back
            e->extents = extents;
            e->extentsSize = extentsSize;
            e->flags = (e->flags & ~kEntChanged) | changed;
        }
    }
    pens_ = savedPens;
    selectionPass_ = savedPass;
}
