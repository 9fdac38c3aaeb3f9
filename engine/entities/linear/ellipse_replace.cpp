// Circles and arcs in place of nearly circular ellipses: the block's replacement and the reader's.
#include <cstdint>

#include "database/block.h"
#include "database/entity_create.h"
#include "database/entity_edit.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/ellipse.h"

namespace {

// The circle (kind 1) or arc (kind 2) a nearly circular ellipse stands for, added after the block's last
// entity with the ellipse's common properties, set up quietly and not announced; null (kind 0) when the
// ellipse is not nearly circular or its radius or sweep is too small for a circle or an arc.
VzDbEntity* AddCircularTwin(VzDbBlock& block, const VzDbEllipse& ellipse, int32_t& kind) {
    kind = 0;
    if (!ellipse.IsNearlyCircular() || !(ellipse.r1 > VzDbArc::kMinRadius))
        return nullptr;
    VzDbEntity* made = nullptr;
    {
        VzQuietSetterScope quiet(&block);
        if (ellipse.IsWhole()) {
            made = block.AddCircle(ellipse.Centre(), ellipse.r1);
        } else {
            // The arc creator announces what it makes; the caller does that once the arc is complete.
            const bool pending = block.EditMark;
            block.EditMark = true;
            VzDbArc* arc =
                block.AddArc(ellipse.Centre(), ellipse.r1, ellipse.startAngle + ellipse.rotation, ellipse.sweep);
            block.EditMark = pending;
            // A sector stays a sector: the arc closes through the centre as the ellipse did.
            if (arc)
                arc->SetSector(ellipse.sector);
            made = arc;
        }
        if (!made)
            return nullptr;
        ellipse.PassCommonTo(*made);
        made->Update();
    }
    kind = ellipse.IsWhole() ? 1 : 2;
    return made;
}

}  // namespace

VzDbEntity* VzDbBlock::ReplaceEllipse(VzDbEllipse* ellipse, int32_t* kind) {
    int32_t made = 0;
    if (kind)
        *kind = 0;
    if (!ellipse || !IsMember(ellipse) || ellipse->IsErased())
        return nullptr;
    VzDbEntity* twin = AddCircularTwin(*this, *ellipse, made);
    if (!twin)
        return nullptr;
    if (made == 2) {
        // The host hears of the arc, then of the erased ellipse; either may be freed by what it does.
        const VzEntityWatch arc(twin), old(ellipse);
        AnnounceEntity(twin);
        if (VzDbEntity* e = old.Entity())
            e->SetErased(true);
        twin = arc.Entity();
    }
    if (kind && twin)
        *kind = made;
    return twin;
}

bool VzDbEllipse::ReplaceAfterLoad() {
    int32_t kind = 0;
    return owner && AddCircularTwin(*owner, *this, kind) != nullptr;
}
