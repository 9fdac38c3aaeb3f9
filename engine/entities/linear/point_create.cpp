// The block's point creators.
#include "entities/linear/point.h"

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/point_style.h"
#include "database/undo.h"

// Creates points in a block, either with the drawing's current point style or with a given mode
// and size. AddPoint and AddPoint2 both get their point from NewPoint and fill it in under a quiet
// scope. They call AnnounceEntity only after that scope has closed, when the point has its final
// values.
VzDbPoint* VzDbBlock::NewPoint(bool withStyle) {
    auto* point = static_cast<VzDbPoint*>(NewEntityOfType(this, kEntTypePoint));
    VzDrawing* drawing = GetDrawing();
    // Without a drawing there is no style table to ask, so the point is returned without style
    // rather than treated as a failure.
    if (!point || !withStyle || !drawing)
        return point;
    // The style is part of the creation: no undo record, while the event goes out as events stand.
    VzUndoRecordingOffScope recordingOff(drawing->undo);
    point->SetStyle(static_cast<VzDbPntStyle*>(drawing->PointStyles().GetCurrent()));
    return point;
}

VzDbPoint* VzDbBlock::AddPoint(const CGePoint& position) {
    VzDbPoint* point = nullptr;
    {
        VzQuietSetterScope quiet(this);
        point = NewPoint(true);
        if (!point)
            return nullptr;
        point->SetPos(position);
    }
    AnnounceEntity(point);
    return point;
}

VzDbPoint* VzDbBlock::AddPoint2(const CGePoint& position, int32_t mode, double size) {
    VzDbPoint* point = nullptr;
    {
        VzQuietSetterScope quiet(this);
        point = NewPoint(false);
        if (!point)
            return nullptr;
        point->SetPos(position);
        point->SetMode(mode);
        point->SetSize(size);
    }
    AnnounceEntity(point);
    return point;
}
