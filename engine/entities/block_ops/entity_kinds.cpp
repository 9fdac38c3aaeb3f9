#include "database/entity_create.h"

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "entities/linear/bezier.h"
#include "entities/linear/circle.h"
#include "entities/linear/clip_rect.h"
#include "entities/linear/line.h"
#include "entities/linear/mline.h"
#include "entities/linear/point.h"
#include "entities/linear/xline.h"
#include "entities/raster/image_ref.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "entities/linear/road_plan.h"
#include "entities/linear/shape.h"
#include "entities/linear/spiral.h"
#include "entities/raster/big_raster.h"
#include "entities/raster/camera_view.h"
#include "entities/raster/ecw_image.h"
#include "database/undo.h"
#include "database/xref_entity.h"
#include "foundation/qy_list.h"

VzQuietSetterScope::VzQuietSetterScope(VzDbBlock* block)
    : undo_(block && block->GetDrawing() ? &block->GetDrawing()->undo : nullptr),
      savedEvents_(SetEventsEnabled(false)),
      savedRecording_(undo_ ? undo_->IsRecording() : false) {
    if (undo_)
        undo_->SetRecordingRaw(false);
}

VzQuietSetterScope::~VzQuietSetterScope() {
    if (undo_)
        undo_->SetRecordingRaw(savedRecording_);
    SetEventsEnabled(savedEvents_);
}

VzDbEntity* ConstructEntity(VzDbBlock* block, int16_t type) {
    switch (type) {
    case kEntTypeXref:
        return new VzDbXref(block);
    case kEntTypePoint:
        return VzDbPoint::Create(block);
    case kEntTypeXline:
        return VzDbXline::Create(block);
    case kEntTypeLine:
        return new VzDbLine(block);
    case kEntTypePolyline:
        return new VzDbPolyline(block);
    case kEntTypeRect:
        return new VzDbRect(block);
    case kEntTypeShape:
        return VzDbShape::Create(block);
    case kEntTypeCircle:
        return VzDbCircle::Create(block);
    case kEntTypeClipRect:
        return VzDbClipRect::Create(block);
    case kEntTypeBezier:
        return VzDbBezier::Create(block);
    case kEntTypeRPlan:
        return VzDbRPlan::Create(block);
    case kEntTypeSpiral:
        return VzDbSpiral::Create(block);
    case kEntTypeMline:
        return VzDbMline::Create(block);
    case kEntTypeBri:
        return VzDbBRI::Create(block);
    case kEntTypeEcw:
        return VzDbEcw::Create(block);
    case kEntTypeCamera:
        return VzDbCamera::Create(block);
    case kEntTypeImageRef:
        return VzDbImageRef::Create(block);
    default:
        return nullptr;
    }
}

VzDbEntity* NewEntityOfType(VzDbBlock* block, int16_t type) {
    if (!block)
        return nullptr;
    VzDbEntity* e = ConstructEntity(block, type);
    if (!e)
        return nullptr;
    if (!block->AddEntity(e)) {
        delete e;
        return nullptr;
    }
    return e;
}

VzDbEntity* PlaceEntityCopy(VzDbBlock* block, VzDbEntity* copy) {
    if (CQyList* collect = EntityState().CopyTargetList) {
        collect->Append(copy);
        return copy;
    }
    if (!block->AddEntity(copy)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

bool RemoveFailedCreation(VzDbBlock* block, VzDbEntity* entity) {
    if (!block || !entity || block->LastEntity() != entity)
        return false;
    return block->RemoveLastEntity();
}

VzDbLine* VzDbBlock::NewLine() { return static_cast<VzDbLine*>(NewEntityOfType(this, kEntTypeLine)); }

VzDbLine* VzDbBlock::AddLine(const CGePoint& start, const CGePoint& end) {
    VzDbLine* line = NewLine();
    if (line)
        line->SetPoints(start, end);
    return line;
}
