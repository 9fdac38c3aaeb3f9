// The block's viewport creator.
#include <cmath>

#include "database/block.h"
#include "database/entity_create.h"
#include "entities/layout/viewport.h"

VzDbViewport* VzDbBlock::AddViewport(const CGePoint& corner, double width, double height,
                                     const CGePoint& viewCentre, double viewScale, double viewAngle) {
    // Viewports show the model space on paper: only a layout holds them.
    if (kind != kVzBlockLayout)
        return nullptr;
    const double values[] = {corner.x, corner.y, width, height, viewCentre.x, viewCentre.y, viewScale, viewAngle};
    for (double v : values)
        if (!std::isfinite(v))
            return nullptr;
    if (!(width > 0.0) || !(height > 0.0) || !(viewScale > 0.0))
        return nullptr;
    VzDbViewport* vp = nullptr;
    {
        VzQuietSetterScope quiet(this);
        vp = static_cast<VzDbViewport*>(NewEntityOfType(this, kEntTypeViewport));
        if (!vp)
            return nullptr;
        vp->SetRect(corner, CGePoint{corner.x + width, corner.y + height});
        vp->SetView(viewCentre, viewScale, viewAngle);
    }
    AnnounceEntity(vp);
    return vp;
}
