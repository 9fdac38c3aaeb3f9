// The hatch's life cycle, copying, geometry record, transforms, scale, angle and pattern.
#include "entities/hatch/hatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "database/block.h"
#include "database/entity_create.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/ge_box.h"

// ---- segments ----

VzHatchSegment::VzHatchSegment(const CGePoint& a, const CGePoint& b)
    : p1(a), p2(b), box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)} {}

VzHatchSegment::VzHatchSegment(const CGePoint& p) : p1(p), p2(p), dot(true), box{p.x, p.y, p.x, p.y} {}

bool VzHatchSegment::HitBox(const CGeLine& pick) const {
    if (box.x1 >= pick.x1 && box.x2 <= pick.x2 && box.y1 >= pick.y1 && box.y2 <= pick.y2)
        return true;
    if (box.x2 < pick.x1 || box.x1 > pick.x2 || box.y2 < pick.y1 || box.y1 > pick.y2)
        return false;
    return BoxCrossesSegment(pick, CGeLine{p1.x, p1.y, p2.x, p2.y});
}

// ---- life cycle ----

VzDbHatch::VzDbHatch(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeHatch) {}

VzDbHatch* VzDbHatch::Create(VzDbBlock* ownerBlock) { return new VzDbHatch(ownerBlock); }

VzDbEntity* VzDbHatch::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    VzDbHatch* copy = Create(block);
    copy->name_ = name_;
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
    copy->area_ = area_;
    copy->SetExtents(extents);
    return PlaceEntityCopy(block, copy);
}

// ---- geometry record: the boundary points ----

bool VzDbHatch::GetGeom(void* out, size_t size) const {
    const size_t bytes = GetGeomSize();
    if (!out || size < bytes)
        return false;
    if (bytes)
        std::memcpy(out, points_.data(), bytes);
    return true;
}

bool VzDbHatch::SetGeom(const void* record, size_t size) {
    const size_t bytes = GetGeomSize();
    if (!record || size < bytes)
        return false;
    if (bytes)
        std::memcpy(points_.data(), record, bytes);
    return true;
}

// ---- transforms: a plain hatch moves its points; an associative one follows its boundary ----

bool VzDbHatch::InDragPreview() const { return NotificationsSuppressed(); }

void VzDbHatch::AfterPointsMoved() {
    if (InDragPreview())
        return;
    ComputeCentroid();
    ComputeExtents();
    ComputeArea();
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
        p.x = (p.x - base.x) * fx + base.x;
        p.y = (p.y - base.y) * fy + base.y;
    }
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
    if (!(scale > 0.0) || !std::isfinite(scale))
        return false;
    scale_ = scale;
    return true;
}

void VzDbHatch::SetAngle(double angle) {
    if (std::isfinite(angle))
        angle_ = NormalizeAngle(angle);
}

void VzDbHatch::ComputePatternExtent() {
    double largest = 0.0;
    for (const VzHatchLineRecord& line : lines_) {
        largest = std::max({largest, std::fabs(line.dx), std::fabs(line.dy)});
        for (int i = 0; i < line.dashCount; ++i)
            largest = std::max(largest, std::fabs(line.dashes[i]));
    }
    patternExtent_ = largest;
}

void VzDbHatch::ResetPattern() {
    name_.clear();
    lines_.clear();
    segments_.clear();
    patternExtent_ = 0.0;
    solid_ = true;
}

void VzDbHatch::SetPatternLines(std::vector<VzHatchLineRecord> lines) {
    if (lines.empty()) {
        ResetPattern();
        return;
    }
    lines_ = std::move(lines);
    solid_ = false;
    ComputePatternExtent();
}

bool IsSolidPatternName(std::u16string_view name) {
    constexpr std::u16string_view kSolid = u"SOLID";
    if (name.size() != kSolid.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        char16_t c = name[i];
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        if (c != kSolid[i])
            return false;
    }
    return true;
}

void VzDbHatch::SetPatternName(std::u16string_view name) {
    if (name.empty() || IsSolidPatternName(name)) {
        ResetPattern();
        return;
    }
    name_ = std::u16string(name.substr(0, kMaxNameLength));
}
