// The clip rectangles of a block as a numbered list: walking, finding by number, the highest number,
// removing them and cutting the block's geometry to one of them.
#include "entities/block_ops/clip_rect_list.h"

#include <algorithm>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "entities/linear/clip_rect.h"
#include "entities/linear/polyline.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"

namespace {

bool IsClipRect(const CQyObject* object) {
    return VzDbEntity::IsEntityHandle(object) && object->type == kEntTypeClipRect;
}

bool IsLiveClipRect(const CQyObject* object) {
    return IsClipRect(object) && !static_cast<const VzDbEntity*>(object)->IsErased();
}

// The first live clip rectangle from `item` on in list order.
VzDbClipRect* LiveClipRectFrom(const CQyObject* item) {
    for (; item; item = item->GetNextItem())
        if (IsLiveClipRect(item))
            return static_cast<VzDbClipRect*>(const_cast<CQyObject*>(item));
    return nullptr;
}

}  // namespace

VzDbClipRect* NextClipRect(const CQyObject* clipRect) {
    if (!IsClipRect(clipRect))
        return nullptr;
    const auto* rect = static_cast<const VzDbClipRect*>(clipRect);
    if (!rect->owner || !rect->owner->IsMember(rect))
        return nullptr;
    return LiveClipRectFrom(rect->GetNextItem());
}

VzDbClipRect* VzDbBlock::FirstClipRect() const { return LiveClipRectFrom(entities_.GetFirst()); }

VzDbClipRect* VzDbBlock::FindClipRect(int32_t number) const {
    for (VzDbClipRect* r = FirstClipRect(); r; r = LiveClipRectFrom(r->GetNextItem()))
        if (r->GetNumber() == number)
            return r;
    return nullptr;
}

bool VzDbBlock::RemoveClipRect(CQyObject* entity) {
    if (!IsClipRect(entity))
        return false;
    return DestroyEntity(static_cast<VzDbEntity*>(entity));
}

size_t VzDbBlock::DeleteAllClipRects() {
    std::vector<VzDbEntity*> doomed;
    for (VzDbClipRect* r = FirstClipRect(); r; r = LiveClipRectFrom(r->GetNextItem()))
        doomed.push_back(r);
    if (doomed.empty())
        return 0;
    // One pass of the block's deletion path, which also makes the undo list, the selection and the
    // drawing's active clip rectangle forget them.
    return DestroyEntities(doomed);
}

bool VzDbBlock::ClipRectToPolylines(const CQyObject* clipRect, VzDrawing* target) {
    if (!IsClipRect(clipRect) || !target)
        return false;
    VzDbBlock* model = target->ModelSpace();
    if (!model)
        return false;
    const auto* rect = static_cast<const VzDbClipRect*>(clipRect);
    const CGePoint c = rect->GetCenter();
    const CGeLine box{c.x - rect->GetWidth() / 2.0, c.y - rect->GetHeight() / 2.0, c.x + rect->GetWidth() / 2.0,
                      c.y + rect->GetHeight() / 2.0};
    PolygonList pieces;
    ClipToRect(pieces, &box, rect->GetAngle());
    bool ok = true;
    for (CQyObject* item = pieces.GetFirst(); item; item = item->GetNextItem()) {
        if (!IsPolygonItem(item))
            continue;
        VzDbPolyline* pline = model->NewPolyline();
        if (!pline) {
            ok = false;
            break;
        }
        pline->SetFromPointList(*static_cast<CItemPline*>(item));
        pline->Update();
    }
    PolygonListClear(pieces);
    return ok;
}
