// New entities made from an ellipse: the ellipse of an offset.
#include "entities/linear/ellipse.h"

#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"

bool VzDbEllipse::Offset(double distance, int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    VzDrawing* drawing = GetDrawing();
    if (!owner || (drawing && drawing->locked) || IsLayerLocked())
        return false;
    // The axis ratio is kept: both radii grow in proportion to the first.
    const double a = r1 + distance;
    const double b = r2 * a / r1;
    if (!(a > 0.0) || !(b > 0.0) || !std::isfinite(a) || !std::isfinite(b))
        return false;
    VzDbEllipse* made = nullptr;
    {
        // Setting up the new ellipse is part of its creation: no events, no undo records of its own.
        VzQuietSetterScope quiet(owner);
        owner->EditMark = true;  // announced below, once it carries the source's properties
        made = owner->AddEllipse(Centre(), a, b, rotation, startAngle, sweep);
        if (!made) {
            owner->EditMark = false;
            return false;
        }
        PassCommonTo(*made);
        made->SetSector(sector);
        made->Update();
    }
    NotifyEntityAdded(drawing, made, false);
    count = 1;
    first = made;
    return true;
}
