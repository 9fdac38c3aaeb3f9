// The point's life cycle, copying, style binding, geometry record and transforms.
#include "entities/linear/point.h"

#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "database/point_style.h"
#include "foundation/geometry/angles.h"

// Sets up a point from its drawing's marker settings, copies it between blocks and drawings, and
// transforms it. The style pointer changes only through StoreStyle here, which keeps the count on
// the record right. A copy into another drawing starts without style, and ResolveRefs supplies one
// afterwards. The transforms that move the point save the old position, write geom directly and
// pass the old position to NotifyMoved, so the text offset and both angles stay as they were.
VzDbPoint::VzDbPoint(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypePoint) {
    if (const VzDrawing* drawing = GetDrawing()) {
        mode_ = drawing->units.pointDisplayMode;
        size_ = drawing->units.pointDisplaySize;
    }
}

VzDbPoint::~VzDbPoint() { StoreStyle(nullptr); }

void VzDbPoint::StoreStyle(VzDbPntStyle* style) { AssignRecordRef(style_, style); }

void VzDbPoint::CountOwnRecordUses() const {
    if (style_)
        ++style_->useCount;
}

bool VzDbPoint::HasLabel() const { return style_ && style_->GetTextStyle() && !text_.empty(); }

bool VzDbPoint::HasStyleBlock() const { return style_ && style_->GetBlock(); }

// ---- copying ----

VzDbEntity* VzDbPoint::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    VzDbPoint* copy = Create(block);
    copy->geom = geom;
    copy->mode_ = mode_;
    copy->size_ = size_;
    copy->text_ = text_;
    // A style of another drawing could be freed under the copy; ResolveRefs maps it by name.
    if (copy->GetDrawing() == GetDrawing())
        copy->StoreStyle(style_);
    return PlaceEntityCopy(block, copy);
}

void VzDbPoint::ResolveRefs(const VzDbEntity* source, VzDrawing* target) {
    // The type test makes the cast below valid. The target must be the drawing this copy already
    // lives in, because the style found there becomes a counted reference of this point.
    if (!source || source->type != kEntTypePoint || !target || target != GetDrawing())
        return;
    const auto* from = static_cast<const VzDbPoint*>(source);
    // Within one drawing CopyToBlock has already taken over the style.
    if (from->GetDrawing() == target)
        return;
    // Found by name, or copied with its block and text style; none when the target cannot take it.
    StoreStyle(from->style_ ? target->PointStyles().FindOrCopy(from->style_) : nullptr);
}

// ---- geometry record ----

bool VzDbPoint::GetGeom(void* out, size_t size) const { return CopyGeomRecordOut(geom, out, size); }

bool VzDbPoint::SetGeom(const void* record, size_t size) { return CopyGeomRecordIn(geom, record, size); }

// ---- transforms: the position only ----

void VzDbPoint::NotifyMoved(const CGePoint& previous) {
    // Quiet suppresses the changed flag as well as the events, not the events alone.
    if (NotificationsSuppressed())
        return;
    MarkChanged();
    ReportChanges(VzPropChanges().Double(VZ_PROP_PNT_X, previous.x, geom.x).Double(VZ_PROP_PNT_Y, previous.y, geom.y));
}

void VzDbPoint::Move(const CGePoint& v) {
    // A zero vector returns early, so it does not set the changed flag.
    if (v.x == 0.0 && v.y == 0.0)
        return;
    const CGePoint previous = Position();
    geom.x += v.x;
    geom.y += v.y;
    NotifyMoved(previous);
}

void VzDbPoint::Scale(const CGePoint& base, double fx, double fy) {
    // A zero factor would collapse that coordinate onto the base, and no later scaling could bring
    // it back. Negative factors pass: with base.x 10, x 12 and fx -2 the result is 10 + 2 * -2 =
    // 6.
    if (fx == 0.0 || fy == 0.0)
        return;
    const CGePoint previous = Position();
    geom.x = base.x + (geom.x - base.x) * fx;
    geom.y = base.y + (geom.y - base.y) * fy;
    NotifyMoved(previous);
}

void VzDbPoint::Rotate(const CGePoint& base, double angle) {
    const CGePoint previous = Position();
    CGePoint p = previous;
    p.RotateAbout(base, angle);
    geom.x = p.x;
    geom.y = p.y;
    NotifyMoved(previous);
}

void VzDbPoint::Mirror(double x1, double y1, double x2, double y2) {
    const CGePoint previous = Position();
    CGePoint p = previous;
    MirrorPointAboutLine(p, CGeLine{x1, y1, x2, y2});
    geom.x = p.x;
    geom.y = p.y;
    NotifyMoved(previous);
}

bool VzDbPoint::Explode(int& count, VzDbEntity*& first) {
    // The outputs are cleared even though the call fails, so a caller never reads stale values
    // from them.
    count = 0;
    first = nullptr;
    return false;
}

bool VzDbPoint::Offset(double distance, int& count, VzDbEntity*& first) {
    (void)distance;
    count = 0;
    first = nullptr;
    return false;
}
