// The block's spiral creators.
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "entities/linear/spiral.h"

// Gives back null when no entity could be made. Without a drawing the spiral is returned as it was
// made. SetTurns takes 0 to 100, so a default outside that range leaves the turns as they were.
VzDbSpiral* VzDbBlock::NewSpiral() {
    auto* spiral = static_cast<VzDbSpiral*>(NewEntityOfType(this, kEntTypeSpiral));
    const VzDrawing* drawing = GetDrawing();
    if (!spiral || !drawing)
        return spiral;
    // The drawing's spiral defaults are part of the creation: no events, no undo records.
    VzQuietSetterScope quiet(this);
    spiral->SetTurns(drawing->units.spiralTurns);
    spiral->SetClockwise(drawing->units.spiralClockwise != 0);
    return spiral;
}

// A value its setter refuses leaves what NewSpiral gave: a radius of -2 is dropped and the spiral
// is still added. A ratio of 0 is stored as 1.
VzDbSpiral* VzDbBlock::AddSpiral(const CGePoint& centre, double radius, double turns, bool clockwise,
                                 double rotation, double ratio) {
    VzDbSpiral* spiral = nullptr;
    {
        VzQuietSetterScope quiet(this);
        spiral = NewSpiral();
        if (!spiral)
            return nullptr;
        spiral->SetCenter(centre);
        spiral->SetRadius(radius);
        spiral->SetRotation(rotation);
        spiral->SetTurns(turns);
        spiral->SetClockwise(clockwise);
        spiral->SetRatio(ratio);
        spiral->Update();
    }
    // The inner block has closed the quiet scope by now, and Update has already set the extents.
    AnnounceEntity(spiral);
    return spiral;
}
