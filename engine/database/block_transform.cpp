// Transforms of a block's whole contents (moving a drawing's origin, scaling it to other units, turning or
// mirroring it as a whole). Each live entity is transformed through its own slot with the block quiet, so
// no event or undo record is made, and is marked changed: the caller recomputes (VzDbBlock::Update).

#include <cmath>

#include "database/block.h"
#include "database/entity.h"

namespace {

// Applies `apply` to every live entity of the block with the block's notifications off.
template <class Apply>
void ForEachLiveQuietly(VzDbBlock& block, Apply apply) {
    const bool wasQuiet = block.NoNotify;
    block.NoNotify = true;
    for (VzDbEntity* e = block.FirstEntity(); e; e = block.NextEntity(e)) {
        if (e->IsErased())
            continue;
        apply(*e);
        e->MarkChanged();
    }
    block.NoNotify = wasQuiet;
}

}  // namespace

void VzDbBlock::MoveEntities(const CGePoint& vector) {
    if (vector.x == 0.0 && vector.y == 0.0)
        return;
    ForEachLiveQuietly(*this, [&](VzDbEntity& e) { e.Move(vector); });
}

void VzDbBlock::ScaleEntities(const CGePoint& base, double sx, double sy) {
    // NaN factors are refused with the others that are not above 0.
    if (!(sx > 0.0) || !(sy > 0.0))
        return;
    ForEachLiveQuietly(*this, [&](VzDbEntity& e) { e.Scale(base, sx, sy); });
}

void VzDbBlock::RotateEntities(const CGePoint& base, double angle) {
    if (angle == 0.0)
        return;
    ForEachLiveQuietly(*this, [&](VzDbEntity& e) { e.Rotate(base, angle); });
}

void VzDbBlock::MirrorEntities(const CGeLine& line) {
    ForEachLiveQuietly(*this, [&](VzDbEntity& e) { e.Mirror(line.x1, line.y1, line.x2, line.y2); });
}
