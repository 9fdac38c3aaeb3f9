// Exploding the model space: every entity is replaced by lines or polylines along its drawn geometry.

#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "foundation/geometry/draw_buffer.h"

void VzDrawing::ExplodeModel(bool keepCurves) {
    VzDbBlock* model = ModelSpace();
    if (!model)
        return;
    VzDrawBuffer buffer;
    buffer.Allocate(0, 0);
    VzDbEntity* last = model->LastEntity();
    for (VzDbEntity* e = model->FirstEntity(); e;) {
        VzDbEntity* next = e == last ? nullptr : model->NextEntity(e);
        if (!e->IsErased()) {
            buffer.Reset();
            e->Draw(buffer);
            for (uint64_t run = 0; run < buffer.runCount; ++run) {
                const uint64_t start = buffer.RunStart(run);
                const uint64_t n = buffer.RunPointCount(run);
                const bool closed = (buffer.runFlags[run] & kRunClosed) != 0;
                if (n == 0)
                    continue;
                std::vector<VzDbEntity*> made;
                if (keepCurves) {
                    // The drawn geometry holds straight pieces only: one line per segment.
                    for (uint64_t i = 0; i + 1 < n || (closed && n > 2 && i + 1 == n); ++i) {
                        const CGePoint& a = buffer.points[start + i];
                        const CGePoint& b = buffer.points[start + (i + 1) % n];
                        if (VzDbLine* line = model->AddLine(a, b))
                            made.push_back(line);
                    }
                } else if (VzDbPolyline* pl = AddPolylineToBlock(model, 0, closed, nullptr)) {
                    for (uint64_t i = 0; i < n; ++i)
                        pl->AddVertex(buffer.points[start + i]);
                    pl->underConstruction = 0;
                    made.push_back(pl);
                }
                for (VzDbEntity* piece : made) {
                    const uint32_t ownFlags = piece->flags & (kEntClosed | kEntClassByteMask);
                    piece->CopyBaseFrom(*e, true, true);
                    // The source's class bits and closed state are its own, not the piece's.
                    piece->flags = (piece->flags & ~(kEntClosed | kEntClassByteMask | kEntErased)) | ownFlags;
                    piece->MarkChanged();
                }
            }
            e->SetErased(true);
        }
        e = next;
    }
    // The erased entities go for good (the block's deletion path makes the undo list forget them).
    model->DestroyErasedEntities();
    model->Update();
}
