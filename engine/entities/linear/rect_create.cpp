// The block's rectangle creators.
#include "database/block.h"
#include "database/entity_create.h"
#include "entities/linear/rect.h"

VzDbRect* VzDbBlock::NewRect() { return static_cast<VzDbRect*>(NewEntityOfType(this, kEntTypeRect)); }

VzDbRect* VzDbBlock::AddRect(const CGePoint& centre, double width, double height, double angle,
                             double cornerRadius, int32_t cornerMode) {
    VzDbRect* rect = NewRect();
    if (!rect)
        return nullptr;
    // Silent, because the rectangle has not been announced yet and its first values are no change
    // to report.
    rect->SetShape(centre, width, height, cornerRadius, angle, cornerMode != 0, false);
    // Extents come from the final corners, so this follows SetShape and precedes the announcement.
    rect->Update();
    AnnounceEntity(rect);
    return rect;
}
