// The shape's life cycle, its members, copying, grips, transforms, explode and undo replay.
#include "entities/linear/shape.h"

#include <cmath>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/events.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/notify.h"
#include "database/selection.h"
#include "database/undo.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/live_registry.h"

// ---- working buffers ----

namespace {

VzDrawBuffer& AllocatedBuffer(std::unique_ptr<VzDrawBuffer>& slot) {
    if (!slot) {
        slot = std::make_unique<VzDrawBuffer>();
        slot->Allocate(VzDrawBuffer::kDefaultPointCapacity, VzDrawBuffer::kDefaultRunCapacity);
    }
    return *slot;
}

// Sets the entity-owner override and the copy collector list for its lifetime and puts back what it found.
class CollectScope {
public:
    CollectScope(VzDbBlock* owner, CQyList* list)
        : savedOwner_(EntityState().ownerOverride), savedList_(EntityState().CopyTargetList) {
        EntityState().ownerOverride = owner;
        EntityState().CopyTargetList = list;
    }
    ~CollectScope() {
        EntityState().ownerOverride = savedOwner_;
        EntityState().CopyTargetList = savedList_;
    }
    CollectScope(const CollectScope&) = delete;
    CollectScope& operator=(const CollectScope&) = delete;

private:
    VzDbBlock* savedOwner_;
    CQyList* savedList_;
};

// The common fields VzDbEntity::Clone gives a copy: records (same drawing only), scale, weight, colours,
// elevation, the flags less selection, pick mark, hatch boundary and extended-data bits with the changed
// flag set, the extents, and the extended data.
void ApplyCloneFields(VzDbEntity& copy, const VzDbEntity& source) {
    copy.SetKey(0);
    if (copy.GetDrawing() == source.GetDrawing()) {
        copy.SetLayer(source.GetLayer());
        copy.SetLinetype(source.GetLinetype());
        copy.SetFilling(source.GetFilling());
    }
    copy.ltScale = source.ltScale;
    copy.lineWeight = source.lineWeight;
    copy.color = source.color;
    copy.elevation = source.elevation;
    copy.flags = (source.flags & ~(kEntSelected | kEntPickMark | kEntHatchBoundary | kEntHasXData)) | kEntChanged;
    copy.FreeXData();
    copy.extents = source.extents;
    copy.extentsSize = source.extentsSize;
    copy.fillColor = source.fillColor;
    copy.fillAlpha = source.fillAlpha;
    if (source.GetXData())
        copy.CopyXData(source.GetXData());
}

// Lets the undo list and the event records forget the entities before they are freed.
void ForgetBeforeFree(VzDrawing* drawing, std::span<VzDbEntity* const> doomed) {
    if (doomed.empty())
        return;
    if (drawing && LiveObjects().IsLive(drawing, VzLiveKind::Drawing))
        drawing->undo.ForgetEntities(doomed);
    else
        ForgetEventEntities(doomed);
}

}  // namespace

VzDrawBuffer& VzShapeState::MemberBuffer() { return AllocatedBuffer(memberBuffer); }
VzDrawBuffer& VzShapeState::ExtentsBuffer() { return AllocatedBuffer(extentsBuffer); }
void VzShapeState::Reset() {
    memberBuffer.reset();
    extentsBuffer.reset();
}
VzShapeState& ShapeState() {
    static VzShapeState state;
    return state;
}

// ---- copies of members ----

VzDbEntity* CopyEntityIntoList(const VzDbEntity& source, VzDbBlock* owner, CQyList& list) {
    if (!owner)
        return nullptr;
    VzDbEntity* copy = nullptr;
    {
        CollectScope scope(owner, &list);
        copy = source.CopyToBlock(owner);
    }
    if (!copy)
        return nullptr;
    if (!list.Contains(copy)) {
        // A class that ignored the collector put its copy in the block: take it back out.
        if (owner->IsMember(copy))
            owner->DestroyEntity(copy);
        return nullptr;
    }
    ApplyCloneFields(*copy, source);
    return copy;
}

VzDbEntity* CopyEntityIntoBlock(const VzDbEntity& source, VzDbBlock* block) {
    if (!block)
        return nullptr;
    // Collected first, so that no class announces its copy on its own; the caller decides about that.
    CQyList collected;
    VzDbEntity* copy = CopyEntityIntoList(source, block, collected);
    if (!copy)
        return nullptr;
    collected.Detach(copy);
    if (!block->AddEntity(copy)) {
        delete copy;
        return nullptr;
    }
    ApplyCloneFields(*copy, source);  // AddEntity stamped the drawing's current values
    return copy;
}

// ---- life cycle ----

VzDbShape::VzDbShape(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeShape) {}

VzDbShape::~VzDbShape() {
    if (editingBlock_ && LiveObjects().IsLive(editingBlock_, VzLiveKind::Block) &&
        editingBlock_->editShape_ == this)
        editingBlock_->editShape_ = nullptr;
    ClearMembers();
}

bool VzDbShape::IsMemberType(int16_t t) {
    return t == kEntTypeLine || t == kEntTypePolyline || t == kEntTypeCircle || t == kEntTypeArc ||
           t == kEntTypeEllipse || t == kEntTypeRect;
}

void VzDbShape::ClearMembers() {
    if (members_.IsEmpty())
        return;
    std::vector<VzDbEntity*> doomed;
    for (VzDbEntity* m = FirstMember(); m; m = NextMember(m))
        doomed.push_back(m);
    ForgetBeforeFree(GetDrawing(), doomed);
    // A changed member may be noted by the block's pick index: drop it before the pointer dangles.
    if (owner && LiveObjects().IsLive(owner, VzLiveKind::Block))
        owner->DropPickIndex();
    members_.Clear();
    storedCount = 0;
}

VzDbEntity* VzDbShape::AddEntity(const VzDbEntity* entity) {
    if (!entity || !IsMemberType(entity->type))
        return nullptr;
    return CopyEntityIntoList(*entity, owner, members_);
}

void VzDbShape::ResetBasePoint() {
    basePoint = CGePoint{(extents.x1 + extents.x2) / 2.0, (extents.y1 + extents.y2) / 2.0};
    dirPoint = CGePoint{basePoint.x + 100.0, basePoint.y};
}

// ---- copying ----

VzDbEntity* VzDbShape::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    auto* copy = VzDbShape::Create(block);
    if (!PlaceEntityCopy(block, copy))
        return nullptr;
    for (const VzDbEntity* m = FirstMember(); m; m = NextMember(m))
        if (IsMemberType(m->type))
            CopyEntityIntoList(*m, copy->owner, copy->members_);
    copy->pathCount = pathCount;
    copy->allClosed = allClosed;
    copy->dirPoint = dirPoint;
    copy->basePoint = basePoint;
    copy->MarkChanged();
    return copy;
}

void VzDbShape::ResolveRefs(const VzDbEntity* source, VzDrawing* target) {
    if (!source || source->type != kEntTypeShape || !target || target != GetDrawing())
        return;
    const auto* from = static_cast<const VzDbShape*>(source);
    const VzDbEntity* s = from->FirstMember();
    for (VzDbEntity* m = FirstMember(); m && s; m = NextMember(m), s = NextMember(s)) {
        if (const VzDbLayer* layer = s->GetLayer())
            if (auto* found = target->Layers().FindLayer(layer->GetName()))
                m->SetLayer(found);
        if (const VzDbLinetype* lt = s->GetLinetype())
            if (auto* found = static_cast<VzDbLinetype*>(target->Linetypes().FindByName(lt->GetName())))
                m->SetLinetype(found);
        if (!m->GetLayer() && GetLayer())
            m->SetLayer(GetLayer());  // a member is never left without a layer
        m->ResolveRefs(s, target);
    }
}

// ---- grips ----

bool VzDbShape::GetGrip(int index, VzGrip& out) const {
    if (index != 0 && index != 1)
        return false;
    out.entity = const_cast<VzDbShape*>(this);
    out.index = index;
    out.point = basePoint;
    out.basePoint = basePoint;
    out.kind = index == 1 ? 1 : 0;
    out.angle = index == 1 ? Angle() : 0.0;
    out.value = 0.0;
    return true;
}

bool VzDbShape::MoveGrip(int index, const CGePoint& p) {
    if (index == 0) {
        Move(CGePoint{p.x - basePoint.x, p.y - basePoint.y});
        return true;
    }
    if (index == 1) {
        // The drag's angle is the direction from the base point to the point reached.
        Rotate(basePoint, basePoint.AngleTo(p) - Angle());
        return true;
    }
    return false;
}

// ---- transforms ----

template <class Op>
bool VzDbShape::ForTransformedMembers(Op op) {
    // Each member reports its own change, and the host may free the shape (its members with it) while it
    // hears of one: the walk goes on only while the shape and the member it came from are alive.
    const VzLiveWatch<VzDbEntity> self(this, VzLiveKind::Entity);
    int32_t left = storedCount;
    for (VzDbEntity* m = FirstMember(); m;) {
        const VzLiveWatch<VzDbEntity> member(m, VzLiveKind::Entity);
        op(*m);
        if (!self.Get())
            return false;
        if (!member.Get() || (storedCount != 0 && --left == 0))
            break;
        m = NextMember(m);
    }
    return true;
}

void VzDbShape::FinishTransform(const CGePoint& oldBase, const CGePoint& oldDir) {
    if (!NotificationsSuppressed()) {
        // The members recorded their own changes; the handle is recorded here (no event of the shape's
        // own), so that undo puts the whole shape back. Every value is recorded, changed or not: the
        // replay then always recomputes the shape after its members.
        VzDrawing* drawing = GetDrawing();
        if (drawing && drawing->undo.IsCollecting()) {
            drawing->undo.AddEntPropDouble(this, VZ_PROP_SHAPE_BASE_X, oldBase.x, basePoint.x, 0);
            drawing->undo.AddEntPropDouble(this, VZ_PROP_SHAPE_BASE_Y, oldBase.y, basePoint.y, 0);
            drawing->undo.AddEntPropDouble(this, VZ_PROP_SHAPE_DIR_X, oldDir.x, dirPoint.x, 0);
            drawing->undo.AddEntPropDouble(this, VZ_PROP_SHAPE_DIR_Y, oldDir.y, dirPoint.y, 0);
        }
    }
    flags |= kEntChanged;
    // The members' own slots noted them in the block's pick index; members are not the block's entities.
    if (owner && !members_.IsEmpty())
        owner->DropPickIndex();
    if (owner)
        owner->NoteEntityChanged(this);
}

void VzDbShape::Move(const CGePoint& v) {
    if (v.x == 0.0 && v.y == 0.0)
        return;
    const CGePoint oldBase = basePoint, oldDir = dirPoint;
    if (!ForTransformedMembers([&](VzDbEntity& m) { m.Move(v); }))
        return;
    basePoint = CGePoint{basePoint.x + v.x, basePoint.y + v.y};
    dirPoint = CGePoint{dirPoint.x + v.x, dirPoint.y + v.y};
    FinishTransform(oldBase, oldDir);
}

void VzDbShape::Scale(const CGePoint& base, double fx, double fy) {
    if (fx == 1.0 && fy == 1.0)
        return;
    const CGePoint oldBase = basePoint, oldDir = dirPoint;
    if (!ForTransformedMembers([&](VzDbEntity& m) { m.Scale(base, fx, fy); }))
        return;
    basePoint = CGePoint{base.x + (basePoint.x - base.x) * fx, base.y + (basePoint.y - base.y) * fy};
    dirPoint = CGePoint{base.x + (dirPoint.x - base.x) * fx, base.y + (dirPoint.y - base.y) * fy};
    FinishTransform(oldBase, oldDir);
}

void VzDbShape::Rotate(const CGePoint& base, double angle) {
    if (angle == 0.0)
        return;
    const CGePoint oldBase = basePoint, oldDir = dirPoint;
    if (!ForTransformedMembers([&](VzDbEntity& m) { m.Rotate(base, angle); }))
        return;
    dirPoint.RotateAbout(base, angle);
    const double tol = GeState().PointTolerance;
    if (!(std::fabs(basePoint.x - base.x) <= tol && std::fabs(basePoint.y - base.y) <= tol))
        basePoint.RotateAbout(base, angle);
    FinishTransform(oldBase, oldDir);
}

void VzDbShape::Mirror(double x1, double y1, double x2, double y2) {
    const CGePoint oldBase = basePoint, oldDir = dirPoint;
    if (!ForTransformedMembers([&](VzDbEntity& m) { m.Mirror(x1, y1, x2, y2); }))
        return;
    const CGeLine axis{x1, y1, x2, y2};
    MirrorPointAboutLine(basePoint, axis);
    MirrorPointAboutLine(dirPoint, axis);
    FinishTransform(oldBase, oldDir);
}

// ---- explode ----

bool VzDbShape::Explode(int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    VzDbBlock* target = owner;
    if (!target || members_.IsEmpty())
        return false;
    // All copies are made first: the host hears of them afterwards and may change the drawing then.
    std::vector<VzDbEntity*> pieces;
    for (const VzDbEntity* m = FirstMember(); m; m = NextMember(m)) {
        VzDbEntity* copy = CopyEntityIntoBlock(*m, target);
        if (!copy)
            continue;
        copy->Update();
        pieces.push_back(copy);
    }
    if (pieces.empty())
        return false;
    count = static_cast<int>(pieces.size());
    first = pieces.front();
    // The main program mirrors every entity added to a drawing: each piece is announced once.
    VzDrawing* drawing = target->GetDrawing();
    for (VzDbEntity* piece : pieces)
        if (LiveObjects().IsLive(piece, VzLiveKind::Entity))
            NotifyEntityAdded(drawing, piece, false);
    return true;
}

// ---- undo ----

bool VzDbShape::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    const double value = r.DoubleValue(redo);
    switch (r.propId) {
    case VZ_PROP_SHAPE_BASE_X: basePoint.x = value; break;
    case VZ_PROP_SHAPE_BASE_Y: basePoint.y = value; break;
    case VZ_PROP_SHAPE_DIR_X: dirPoint.x = value; break;
    case VZ_PROP_SHAPE_DIR_Y: dirPoint.y = value; break;
    default: return false;
    }
    flags |= kEntChanged;
    // The members' replay noted them in the block's pick index.
    if (owner)
        owner->DropPickIndex();
    return true;
}
