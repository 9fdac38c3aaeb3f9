// The clip-rectangle pass of model space on screen: the clip rectangles that are not selected are drawn
// after the entity pass (which leaves them out); the selected ones are counted, for the selection pass
// draws them with the selection pen.

#include <cstddef>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "database/layer.h"
#include "database/selection.h"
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
    const auto draw = [&](VzDbEntity& e) {
        if (!shown(e) || e.IsSelected())
            return;
        e.UpdateIfChanged();
        if (e.extentsSize > 0.0 && !BoxesMeet(e.extents, test))
            return;
        DrawEntity(dc, e, false, nullptr);
    };
    if (indexed) {
        for (VzDbEntity* e : candidates)
            draw(*e);
    } else {
        for (VzDbEntity* e = block->FirstEntity(); e; e = block->NextEntity(e))
            draw(*e);
    }
    return selected;
}
