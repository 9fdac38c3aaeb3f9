// The hatch's life cycle, copying, geometry record, transforms, scale, angle and pattern.
#include "entities/hatch/hatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "database/block.h"
#include "database/entity_create.h"
#include "foundation/geometry/angles.h"

// ---- life cycle ----

VzDbHatch::VzDbHatch(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeHatch) {}

VzDbHatch* VzDbHatch::Create(VzDbBlock* ownerBlock) { return new VzDbHatch(ownerBlock); }

// Builds the copy field by field; pattern lines staged but not yet ended stay behind with the
// source.
VzDbEntity* VzDbHatch::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    VzDbHatch* copy = Create(block);
    copy->name_ = name_;
    // A new hatch starts associative, and left so the copy would ignore every transform.
    copy->associative_ = false;
    copy->solid_ = solid_;
    copy->reservedA_ = reservedA_;
    copy->reservedB_ = reservedB_;
    copy->patternExtent_ = patternExtent_;
    copy->angle_ = angle_;
    copy->scale_ = scale_;
    copy->lines_ = lines_;
    copy->points_ = points_;
    copy->loopSizes_ = loopSizes_;
    copy->centroid_ = centroid_;
    // The area and its flag travel together: the points are the same, so a known area need not be
    // worked out again.
    copy->area_ = area_;
    copy->areaKnown_ = areaKnown_;
    copy->SetExtents(extents);
    return PlaceEntityCopy(block, copy);
}

// ---- geometry record: the boundary points ----

bool VzDbHatch::GetGeom(void* out, size_t size) const {
    const size_t bytes = GetGeomSize();
    if (!out || size < bytes)
        return false;
    // An empty vector may hand out a null pointer, which memcpy must not get even for zero bytes.
    if (bytes)
        std::memcpy(out, points_.data(), bytes);
    return true;
}

// The record holds points only, no loop sizes, so it fits a hatch whose point count has not
// changed since it was taken. Bytes past the points are ignored.
bool VzDbHatch::SetGeom(const void* record, size_t size) {
    const size_t bytes = GetGeomSize();
    if (!record || size < bytes)
        return false;
    if (bytes)
        std::memcpy(points_.data(), record, bytes);
    // The values derived from the points follow at once (a restored drag preview, an undone move), the area
    // when next read; the segments follow at the next update.
    ComputeCentroid();
    ComputeExtents();
    ForgetArea();
    return true;
}

// ---- transforms: a plain hatch moves its points; an associative one follows its boundary ----

bool VzDbHatch::InDragPreview() const { return NotificationsSuppressed(); }

// In a drag preview only the points change; centroid, extents and segments keep their old values.
void VzDbHatch::AfterPointsMoved() {
    if (InDragPreview())
        return;
    ComputeCentroid();
    ComputeExtents();
    Regenerate();
    MarkChanged();
}

void VzDbHatch::Move(const CGePoint& vector) {
    if (associative_)
        return;
    for (CGePoint& p : points_) {
        p.x += vector.x;
        p.y += vector.y;
    }
    AfterPointsMoved();
}

void VzDbHatch::Scale(const CGePoint& base, double fx, double fy) {
    if (associative_)
        return;
    for (CGePoint& p : points_) {
        // With base.x 10 and fx 2, a point at x 13 goes to (13 - 10) * 2 + 10 = 16.
        p.x = (p.x - base.x) * fx + base.x;
        p.y = (p.y - base.y) * fy + base.y;
    }
    // Must stand outside AfterPointsMoved, which returns early in a drag preview although the
    // points have been scaled. Factors 2 and -3 turn a known area of 5 into 30.
    ScaleArea(fx, fy);
    AfterPointsMoved();
}

void VzDbHatch::Rotate(const CGePoint& base, double angle) {
    if (associative_)
        return;
    for (CGePoint& p : points_)
        p.RotateAbout(base, angle);
    AfterPointsMoved();
}

void VzDbHatch::Mirror(double x1, double y1, double x2, double y2) {
    if (associative_)
        return;
    const CGeLine axis{x1, y1, x2, y2};
    for (CGePoint& p : points_)
        MirrorPointAboutLine(p, axis);
    AfterPointsMoved();
}

// ---- scale, angle, pattern ----

bool VzDbHatch::SetScale(double scale) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(scale > 0.0) || !std::isfinite(scale))
        return false;
    StoreOutlineDouble(scale_, kPropHatchScale, scale, false);
    return true;
}

bool VzDbHatch::SetAngle(double angle) {
    if (!std::isfinite(angle))
        return false;
    StoreOutlineDouble(angle_, kPropHatchAngle, NormalizeAngle(angle), false);
    return true;
}

void VzDbHatch::ComputePatternExtent() { patternExtent_ = HatchPatternExtent(lines_); }

// Scale and angle are left as they are, ready for a later pattern.
void VzDbHatch::ResetPattern() {
    name_.clear();
    lines_.clear();
    segments_.clear();
    patternExtent_ = 0.0;
    solid_ = true;
}

void VzDbHatch::SetPatternLines(std::vector<VzHatchPatternLine> lines) {
    // An empty list drops the name as well, since ResetPattern clears it.
    if (lines.empty()) {
        ResetPattern();
        return;
    }
    lines_ = std::move(lines);
    solid_ = false;
    ComputePatternExtent();
}

bool VzDbHatch::SetNotSolid() {
    if (!solid_)
        return true;
    if (name_.empty())
        return false;
    solid_ = false;
    segments_.clear();
    return true;
}

// A pattern name alone leaves the solid flag as it is: a solid hatch stays solid until
// SetPatternLines or SetNotSolid is called, and the latter needs the name set first.
void VzDbHatch::SetPatternName(std::u16string_view name) {
    if (IsSolidPatternName(name)) {
        ResetPattern();
        return;
    }
    name_ = std::u16string(CutPatternName(name));
}
