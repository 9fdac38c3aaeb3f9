// The block's ellipse creators.
#include <cmath>

#include "database/block.h"
#include "database/entity_create.h"
#include "entities/linear/ellipse.h"

VzDbEllipse* VzDbBlock::AddEllipse(const CGePoint& centre, double r1, double r2, double rotation, double start,
                                   double sweep) {
    VzDbEllipse* ellipse = nullptr;
    {
        // Setting up the new ellipse is part of its creation: no events, no undo records of its own.
        VzQuietSetterScope quiet(this);
        ellipse = static_cast<VzDbEllipse*>(NewEntityOfType(this, kEntTypeEllipse));
        if (!ellipse)
            return nullptr;
        ellipse->SetCenter(centre);
        // Radii that are not both positive leave the ellipse's own (1 and 1), as hosts expect.
        if (r1 > 0.0 && r2 > 0.0 && std::isfinite(r1) && std::isfinite(r2)) {
            ellipse->r1 = r1;
            ellipse->r2 = r2;
        }
        ellipse->SetRotation(rotation);
        ellipse->SetStartAngle(start);
        ellipse->SetArcAngle(sweep);
        ellipse->Update();
    }
    AnnounceEntity(ellipse);
    return ellipse;
}
