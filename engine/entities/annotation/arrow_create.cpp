// The block's arrow creators.
#include "entities/annotation/arrow.h"

#include "database/block.h"
#include "database/entity_create.h"

// Creates arrows in a block; the version taking points sets them only when creation gave an arrow,
// else returns null.
VzDbArrow* VzDbBlock::NewArrow() { return static_cast<VzDbArrow*>(NewEntityOfType(this, kEntTypeArrow)); }

VzDbArrow* VzDbBlock::AddArrow(const CGePoint& start, const CGePoint& end) {
    VzDbArrow* arrow = NewArrow();
    if (arrow)
        arrow->SetPoints(start, end);
    return arrow;
}
