// Block references in the render pass: the referenced block's entities are drawn one by one through the
// reference's placement, so that each keeps its own colour, fill and line width and ByBlock ones take the
// reference's.

#include <cstdint>

#include "database/block.h"
#include "database/entity.h"
#include "entities/blockref/block_ref.h"
#include "foundation/transform_chain.h"
#include "platform/dc.h"
#include "view/view_window.h"

void VzWindow::DrawBlockRef(VzDC& dc, VzDbEntity& entity, bool preview, const TransformLink* chain) {
    auto& reference = static_cast<VzDbBlockRef&>(entity);
    VzDbBlock* block = reference.Block();
    if (!block)
        return;
    // A nested reference shows its first cell only.
    const int32_t rows = chain ? 1 : reference.Rows(), columns = chain ? 1 : reference.Columns();
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < columns; ++j) {
            const TransformLink link = reference.CellLink(i, j, const_cast<TransformLink*>(chain));
            for (VzDbEntity* e = block->FirstEntity(); e; e = block->NextEntity(e)) {
                if (!EntityShown(*e))
                    continue;
                // A definition shows the reference's value of its tag, or nothing.
                DrawEntity(dc, *e, preview, &link, e->type == kEntTypeAttdef ? &reference : nullptr);
            }
        }
    }
}
