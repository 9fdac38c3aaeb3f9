// The camera view's life cycle, copying, geometry record, drawing, extents and picking.
#include "entities/raster/camera_view.h"

#include "database/entity_create.h"
#include "database/selection_settings.h"
#include "entities/raster/ecw_frame.h"
#include "foundation/geometry/draw_buffer.h"

VzDbCamera::VzDbCamera(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeCamera) {
    // The rectangle frames a picture; it is never a closed shape for filling.
    flags &= ~kEntClosed;
}

VzDbEntity* VzDbCamera::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    auto* copy = new VzDbCamera(block);
    copy->box_ = box_;
    return PlaceEntityCopy(block, copy);
}

bool VzDbCamera::GetGeom(void* out, size_t size) const { return CopyGeomRecordOut(box_, out, size); }

bool VzDbCamera::SetGeom(const void* record, size_t size) { return CopyGeomRecordIn(box_, record, size); }

void VzDbCamera::Draw(VzDrawBuffer& buffer) { DrawFrame(buffer, Frame(), kRunClosed); }

void VzDbCamera::Update() {
    flags &= ~kEntChanged;
    SetExtents(Frame());
}

bool VzDbCamera::HitTest(const CGeLine& pick, int crossing, int interior) {
    // A click inside picks the view only while images are picked by their inner area.
    const bool pickInside = interior != 0 && EngineSelSettings().pickInImage;
    return HitFrame(Frame(), extents, pick, crossing != 0, pickInside);
}
