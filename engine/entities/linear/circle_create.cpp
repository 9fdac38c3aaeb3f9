// The block's circle creators.
#include "database/block.h"
#include "database/entity_create.h"
#include "entities/linear/circle.h"

VzDbCircle* VzDbBlock::NewCircle() { return static_cast<VzDbCircle*>(NewEntityOfType(this, kEntTypeCircle)); }

VzDbCircle* VzDbBlock::AddCircle(const CGePoint& centre, double radius) {
    // A radius the circle's setter refuses would leave a circle of the default radius 1: none is made.
    if (!(radius > VzDbCircle::kMinSize))
        return nullptr;
    VzDbCircle* circle = NewCircle();
    if (!circle)
        return nullptr;
    circle->SetCenter(centre);
    circle->SetRadius(radius);
    return circle;
}
