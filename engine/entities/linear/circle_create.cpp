// The block's circle creators.
#include "database/block.h"
#include "database/entity_create.h"
#include "database/entity_edit.h"
#include "entities/linear/circle.h"

VzDbCircle* VzDbBlock::NewCircle() { return static_cast<VzDbCircle*>(NewEntityOfType(this, kEntTypeCircle)); }

VzDbCircle* VzDbBlock::AddCircle(const CGePoint& centre, double radius) {
    // A radius the circle's setter refuses would leave a circle of the default radius 1: none is made.
    if (!(radius > VzDbCircle::kMinSize))
        return nullptr;
    VzDbCircle* circle = NewCircle();
    if (!circle)
        return nullptr;
    // The values are reported as they are set: a host that frees the circle meanwhile gets none back.
    const VzEntityWatch made = ApplyEdits(
        *circle, [&](VzDbEntity&) { circle->SetCenter(centre); }, [&](VzDbEntity&) { circle->SetRadius(radius); });
    return made.Entity() ? circle : nullptr;
}
