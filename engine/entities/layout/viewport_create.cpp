// The block's viewport creator.
#include <algorithm>
#include <cmath>

#include "database/block.h"
#include "database/entity_create.h"
#include "entities/layout/viewport.h"

// Places viewports on a layout block and finds the one around a paper point. All input is checked
// before an entity exists, so a refused call creates nothing. The new viewport is filled through
// its own setters while the block is quiet, and it is announced once, after the quiet scope has
// closed and the rectangle and view are complete.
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

VzDbViewport* VzDbBlock::FindViewportAt(const CGePoint& p) const {
    for (VzDbEntity* e = FirstEntity(); e; e = NextEntity(e)) {
        if (e->type != kEntTypeViewport || (e->flags & kEntErased))
            continue;
        auto* vp = static_cast<VzDbViewport*>(e);
        // SetRect stores the corners as given, so left may exceed right; both axes are sorted
        // before comparing.
        const double x1 = std::min(vp->Left(), vp->Right()), x2 = std::max(vp->Left(), vp->Right());
        const double y1 = std::min(vp->Bottom(), vp->Top()), y2 = std::max(vp->Bottom(), vp->Top());
        // Strict on all sides: with a rectangle from 0 to 10, x = 10 misses. Where viewports
        // overlap, the first in entity order wins.
        if (x1 < p.x && p.x < x2 && y1 < p.y && p.y < y2)
            return vp;
    }
    return nullptr;
}
