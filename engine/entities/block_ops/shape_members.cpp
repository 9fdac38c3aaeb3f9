// Editing the members of a shape in a block: the members are copied into the block, edited there as
// ordinary entities, and the block's curves are stored back as the shape's members.
#include "database/block.h"
#include "database/drawing.h"
#include "entities/linear/shape.h"
#include "foundation/live_registry.h"

bool VzDbBlock::LoadShapeMembers(VzDbShape* shape) {
    if (!shape || !LiveObjects().IsLive(shape, VzLiveKind::Entity) || shape->type != kEntTypeShape)
        return false;
    size_t copied = 0;
    for (const VzDbEntity* m = shape->FirstMember(); m; m = VzDbShape::NextMember(m))
        if (CopyEntityIntoBlock(*m, this))
            ++copied;
    if (copied == 0)
        return false;
    EndShapeEdit();
    editShape_ = shape;
    shape->editingBlock_ = this;
    Update();
    SetBasePoint(shape->BasePoint());
    return true;
}

VzDbShape* VzDbBlock::GetEditShape() const { return editShape_; }

void VzDbBlock::EndShapeEdit() {
    if (editShape_ && editShape_->editingBlock_ == this)
        editShape_->editingBlock_ = nullptr;
    editShape_ = nullptr;
}

bool VzDbBlock::StoreShapeMembers() {
    VzDbShape* shape = editShape_;
    if (!shape)
        return false;
    shape->ClearMembers();
    for (CQyObject* item = Entities().GetFirst(); item; item = item->GetNextItem()) {
        const auto* e = static_cast<const VzDbEntity*>(item);
        if (VzDbShape::IsMemberType(e->type))
            CopyEntityIntoList(*e, shape->owner, shape->MembersForCopy());
    }
    shape->Update();
    shape->SetBasePointDirect(basePoint);
    shape->flags |= kEntChanged;
    if (shape->owner && LiveObjects().IsLive(shape->owner, VzLiveKind::Block))
        shape->owner->NoteEntityChanged(shape);
    return true;
}
