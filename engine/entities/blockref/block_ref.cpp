// The block reference's life cycle, copying, block binding, geometry record, transforms and recompute.
#include "entities/blockref/block_ref.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "entities/text/attdef.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/item_list.h"

// Places a block definition in a drawing by insertion point, scales, angle and an optional rotated
// row and column array. The reference holds its block twice: blockId_ is the stored identity and
// block_ the pointer that Bind() sets, so ResolveBlock() or ResolveRefs() must have found the
// block before Update() can compute anything. Scale, Rotate and Mirror take a GetGeom() snapshot,
// change the members, then hand the snapshot to NotifyPlacementChange(). Update() maps the boxes
// of the block's entities through CellLink() into singleBox_ and the extents.
VzDbBlockRef::VzDbBlockRef(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeBlockRef) {}

VzDbBlockRef::~VzDbBlockRef() = default;  // the attribute list deletes its attributes

VzDbBlockRef* VzDbBlockRef::Create(VzDbBlock* ownerBlock) { return new VzDbBlockRef(ownerBlock); }

// ---- copying ----

VzDbEntity* VzDbBlockRef::CopyToBlock(VzDbBlock* target) const {
    if (!target)
        return nullptr;
    VzDbBlockRef* copy = Create(target);
    // Id and pointer are both taken over, so the copy still refers to the source's block.
    // ResolveRefs() is what ties a reference to a block of another drawing. singleBox_ is not
    // copied; Update() computes it.
    copy->blockId_ = blockId_;
    copy->Bind(block_);
    copy->insert_ = insert_;
    copy->scaleX_ = scaleX_;
    copy->scaleY_ = scaleY_;
    copy->angle_ = angle_;
    copy->rows_ = rows_;
    copy->columns_ = columns_;
    copy->rowSpacing_ = rowSpacing_;
    copy->columnSpacing_ = columnSpacing_;
    copy->arrayAngle_ = arrayAngle_;
    if (HasAttribs())
        copy->CopyAttribsFrom(*this);
    return PlaceEntityCopy(target, copy);
}

void VzDbBlockRef::ResolveRefs(const VzDbEntity* source, VzDrawing* target) {
    const auto* other = source && source->type == kEntTypeBlockRef ? static_cast<const VzDbBlockRef*>(source)
                                                                    : nullptr;
    // The old pointer is dropped first, so every early return leaves the reference unbound instead
    // of pointing at the source's block. The lookup goes by name, and blockId_ is rewritten only
    // when a block was found.
    block_ = nullptr;
    if (!other || !other->block_ || !target)
        return;
    // FindBlock compares names without regard to case.
    Bind(target->Blocks().FindBlock(other->block_->GetName()));
    if (block_)
        blockId_ = block_->GetId();
}

// ---- block binding ----

void VzDbBlockRef::Bind(VzDbBlock* block) {
    // Leaves blockId_ alone: a caller that changes to another block must store the new id itself.
    // Null just unbinds.
    block_ = block;
    if (block)
        block->MarkReferenced();
}

bool VzDbBlockRef::SetBlock(VzDbBlock* newBlock) { return StoreBlock(newBlock, true); }

bool VzDbBlockRef::StoreBlock(VzDbBlock* newBlock, bool defaultValues) {
    if (!newBlock)
        return false;
    // Setting the same block again succeeds without rebuilding attributes or reporting a change.
    // This and the checks below run before anything is stored, so a refused block leaves the
    // reference as it was.
    if (newBlock == block_)
        return true;
    // Only a block definition of this drawing that does not lead back here can be placed: anything else
    // would make a block draw itself or point into another drawing.
    if (newBlock->kind != kVzBlockDefinition || newBlock->GetDrawing() != GetDrawing())
        return false;
    if (owner && !owner->CanReferenceBlock(newBlock))
        return false;
    const int64_t oldId = static_cast<int64_t>(blockId_);
    // Must be read before UpdateAttribs() rebuilds the list, or the old values would be lost to
    // the change report.
    const std::u16string oldValues = AttribValuesText();
    Bind(newBlock);
    blockId_ = newBlock->GetId();
    if (newBlock->flags & kVzBlockHasAttdefs)
        UpdateAttribs(defaultValues);
    // With notifications suppressed the new block is stored all the same; only the change mark and
    // the report are left out.
    if (NotificationsSuppressed())
        return true;
    MarkChanged();
    // The values the rebuild replaced are reported before the block, so that undo, which goes backwards,
    // puts them back after the old block has rebuilt the list with its defaults.
    ReportChanges(VzPropChanges()
                      .Text(kPropBlkRefAttribValues, oldValues, AttribValuesText())
                      .Int64(kPropBlkRefBlock, oldId, static_cast<int64_t>(blockId_)));
    return true;
}

bool VzDbBlockRef::SetBlockByName(std::u16string_view name) {
    VzDrawing* drawing = GetDrawing();
    VzDbBlock* found = drawing ? drawing->Blocks().FindBlock(name) : nullptr;
    return found && SetBlock(found);
}

bool VzDbBlockRef::SetBlockById(uint64_t id) {
    VzDrawing* drawing = GetDrawing();
    VzDbBlock* found = drawing ? drawing->Blocks().FindBlockById(id) : nullptr;
    return found && SetBlock(found);
}

bool VzDbBlockRef::ResolveBlock() {
    VzDrawing* drawing = GetDrawing();
    // Looks the block up again from the stored id. If none is found, or it has no live entity, the
    // reference ends unbound but keeps blockId_, so a later call can try again.
    Bind(drawing ? drawing->Blocks().FindBlockById(blockId_) : nullptr);
    if (!block_ || !block_->HasLiveEntity()) {
        block_ = nullptr;
        return false;
    }
    // Passes false for defaultValues, where SetBlock() passes true. A block without attribute
    // definitions leaves nothing for attributes to answer, so the list is emptied.
    if (block_->flags & kVzBlockHasAttdefs)
        UpdateAttribs(false);
    else
        attribs_.Clear();
    return true;
}

// ---- geometry record ----

bool VzDbBlockRef::GetGeom(void* out, size_t size) const {
    if (!out || size < kGeomSize)
        return false;
    // This order is a contract: SetGeom() reads the same ten slots, and NotifyPlacementChange()
    // takes slots 0 to 5 as the old placement. kGeomSize must cover all ten doubles, since the
    // copy writes the whole array.
    const double values[10] = {insert_.x, insert_.y,   scaleX_,        scaleY_,        angle_,
                               arrayAngle_, singleBox_.x1, singleBox_.y1, singleBox_.x2, singleBox_.y2};
    std::memcpy(out, values, sizeof(values));
    return true;
}

bool VzDbBlockRef::SetGeom(const void* record, size_t size) {
    if (!record || size < kGeomSize)
        return false;
    double v[10];
    std::memcpy(v, record, sizeof(v));
    // Stores the values directly, box included, with no report and no recompute. Row and column
    // counts and spacings are not part of the record.
    insert_ = CGePoint{v[0], v[1]};
    scaleX_ = v[2];
    scaleY_ = v[3];
    angle_ = v[4];
    arrayAngle_ = v[5];
    singleBox_ = CGeLine{v[6], v[7], v[8], v[9]};
    return true;
}

void VzDbBlockRef::NotifyPlacementChange(const double* before) {
    if (NotificationsSuppressed())
        return;
    // Expects the members to hold the new values already and `before` to be a GetGeom() record
    // taken ahead of the change. The box in slots 6 to 9 is not reported.
    MarkChanged();
    ReportChanges(VzPropChanges()
                      .Double(kPropBlkRefX, before[0], insert_.x)
                      .Double(kPropBlkRefY, before[1], insert_.y)
                      .Double(kPropBlkRefScaleX, before[2], scaleX_)
                      .Double(kPropBlkRefScaleY, before[3], scaleY_)
                      .Double(kPropBlkRefAngle, before[4], angle_)
                      .Double(kPropBlkRefArrayAngle, before[5], arrayAngle_));
}

// ---- transforms ----

void VzDbBlockRef::Move(const CGePoint& vector) {
    SetPos(CGePoint{insert_.x + vector.x, insert_.y + vector.y});
}

void VzDbBlockRef::Scale(const CGePoint& base, double fx, double fy) {
    // A zero factor would leave a scale of 0 that no later factor could bring back, so the call is
    // ignored.
    if (fx == 0.0 || fy == 0.0 || !std::isfinite(fx) || !std::isfinite(fy))
        return;
    double before[kGeomSize / sizeof(double)];
    GetGeom(before, kGeomSize);
    scaleX_ *= fx;
    scaleY_ *= fy;
    // The distance from the base is scaled: with base.x 10 and fx 2, an insertion x of 30 becomes
    // (30 - 10) * 2 + 10 = 50.
    insert_.x = (insert_.x - base.x) * fx + base.x;
    insert_.y = (insert_.y - base.y) * fy + base.y;
    NotifyPlacementChange(before);
}

void VzDbBlockRef::Rotate(const CGePoint& base, double angle) {
    if (!std::isfinite(angle))
        return;
    double before[kGeomSize / sizeof(double)];
    GetGeom(before, kGeomSize);
    insert_.RotateAbout(base, angle);
    angle_ = NormalizeAngle(angle_ + angle);
    // The array turns by the same angle as the block, so the cells keep their arrangement relative
    // to each other.
    arrayAngle_ = NormalizeAngle(arrayAngle_ + angle);
    NotifyPlacementChange(before);
}

void VzDbBlockRef::Mirror(double x1, double y1, double x2, double y2) {
    double before[kGeomSize / sizeof(double)];
    GetGeom(before, kGeomSize);
    const CGeLine axis{x1, y1, x2, y2};
    // A second point one unit along the reference's own x axis; it must be taken before insert_ is
    // mirrored. Mirroring both gives the new angle: insertion (2, 0) with angle 0 about the y axis
    // yields (-2, 0) and (-3, 0), so the angle becomes half a turn.
    CGePoint direction{insert_.x + std::cos(angle_), insert_.y + std::sin(angle_)};
    MirrorPointAboutLine(insert_, axis);
    MirrorPointAboutLine(direction, axis);
    angle_ = NormalizeAngle(insert_.AngleTo(direction));
    // Rotation alone cannot produce a mirror image; the negated y scale supplies the reflection.
    scaleY_ = -scaleY_;
    NotifyPlacementChange(before);
}

// ---- placement and recompute ----

CGePoint VzDbBlockRef::CellOffset(int32_t row, int32_t column) const {
    // Steps along the array's own axes, then turned by arrayAngle_; the block's scale and angle
    // play no part. Row 1, column 2 with column spacing 10, row spacing 5 and a quarter turn gives
    // dx 20, dy 5 and the offset (-5, 20).
    const double dx = column * columnSpacing_;
    const double dy = row * rowSpacing_;
    const double c = std::cos(arrayAngle_);
    const double s = std::sin(arrayAngle_);
    return CGePoint{dx * c - dy * s, dx * s + dy * c};
}

TransformLink VzDbBlockRef::CellLink(int32_t row, int32_t column, TransformLink* outer) const {
    const CGePoint base = block_ ? block_->basePoint : CGePoint{};
    const CGePoint offset = CellOffset(row, column);
    TransformLink link = TransformLink::Placement(base.x, base.y, insert_.x + offset.x, insert_.y + offset.y,
                                                  scaleX_, scaleY_, angle_);
    // Only the pointer is kept, so the outer link must outlive the returned one.
    link.next = outer;
    return link;
}

void VzDbBlockRef::Update() {
    // The block's entities first: a reference computed before them would keep a stale box.
    if (!block_ || !block_->upToDate)
        return;
    const TransformLink link = CellLink(0, 0);
    bool first = true;
    CGeLine box;
    for (VzDbEntity* e = block_->FirstEntity(); e; e = block_->NextEntity(e)) {
        if (e->IsErased())
            continue;
        CGeLine own = e->extents;
        if (e->type == kEntTypeAttdef) {
            // A definition shows this reference's value of its tag: its box is that of the laid-out value.
            if (!AttribBoxOf(*static_cast<VzDbAttdef*>(e), own))
                continue;
        } else if (e->type == kEntTypeBlockRef) {
            // A reference inside the block shows its first cell only (never its array): that box counts.
            own = static_cast<const VzDbBlockRef*>(e)->singleBox_;
            if (own.IsAllZero())
                continue;
        } else if (own.IsAllZero()) {
            // An all-zero box stands for no extents; gathering it would stretch the result to
            // wherever the block's origin lands.
            continue;
        }
        CGeLine mapped;
        TransformBoxByChain(own, &link, mapped);
        BoxGather(box, mapped, first);
    }
    // Kept apart from the extents, which may grow to the whole array below, because an enclosing
    // reference reads this first-cell box.
    singleBox_ = box;
    SetExtents(box);
    CGeLine all = box;
    if (rows_ > 1 || columns_ > 1) {
        // The array's cells are translated copies of the first: their corners span the whole box.
        for (const CGePoint corner : {CellOffset(rows_ - 1, 0), CellOffset(0, columns_ - 1),
                                      CellOffset(rows_ - 1, columns_ - 1)}) {
            CGeLine cell = box;
            MoveBox(cell, corner.x, corner.y);
            BoxMerge(all, cell);
        }
        // Has to be read between the two SetExtents() calls, while it still belongs to the first
        // cell.
        const double diagonal = extentsSize;
        SetExtents(all);
        extentsSize = diagonal;  // the diagonal stays that of the first cell
    }
    flags &= ~kEntChanged;
}

void VzDbBlockRef::CountOwnRecordUses() const {
    // Counts one use per reference, however many cells its array has.
    if (block_)
        ++block_->useCount;
}
