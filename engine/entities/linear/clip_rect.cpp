// The clip rectangle's life cycle, copying, geometry record, transforms and placement reports.
#include "entities/linear/clip_rect.h"

#include "entities/linear/frame_edit.h"

#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "foundation/geometry/angles.h"
#include "foundation/number_text.h"

// Holds a clip rectangle's placement and name and makes its copies. Each transform, like SetRect,
// takes a copy of geom_, edits geom_ in place and hands the copy to AfterChange, which recomputes
// the extents and then reports old against new values. The copy must be taken before the edit, or
// the report would compare the new placement with itself. SetGeom writes geom_ outside that path,
// so the extents keep the earlier box until Update runs.
VzDbClipRect::VzDbClipRect(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeClipRect) {
    // A frame marks an area; it is never a closed shape for filling.
    flags &= ~kEntClosed;
}

VzDbClipRect::~VzDbClipRect() = default;

VzDbClipRect* VzDbClipRect::Create(VzDbBlock* block) { return new VzDbClipRect(block); }

// Scans up to the first zero character. A name of three blanks gives false here, although
// LabelText would still return those blanks as the label.
bool VzDbClipRect::HasName() const {
    for (char16_t c : name_) {
        if (c == 0)
            break;
        if (c > u' ')
            return true;
    }
    return false;
}

std::u16string VzDbClipRect::LabelText() const {
    if (!name_.empty() && name_[0] != 0)
        return name_;
    return IntToText(number_);
}

void VzDbClipRect::SetName(std::u16string_view text) {
    // The cut at the first zero character comes before the length limit, so "AB", a zero and "CD"
    // are stored as "AB", and 20 plain characters keep their first 15.
    const size_t end = text.find(u'\0');
    if (end != std::u16string_view::npos)
        text = text.substr(0, end);
    name_.assign(text.substr(0, kMaxName));
}

// ---- copying ----

VzDbEntity* VzDbClipRect::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    auto* copy = new VzDbClipRect(block);
    copy->geom_ = geom_;  // a copy is a new frame: number 0 and no name
    return PlaceEntityCopy(block, copy);
}

// ---- geometry record ----

bool VzDbClipRect::GetGeom(void* out, size_t size) const { return CopyGeomRecordOut(geom_, out, size); }

bool VzDbClipRect::SetGeom(const void* record, size_t size) { return CopyGeomRecordIn(geom_, record, size); }

// ---- placement ----

void VzDbClipRect::NotifyPlacementChange(const VzClipRectGeom& before) {
    ReportChanges(VzPropChanges()
                      .Double(VZ_PROP_CRECT_XCEN, before.cx, geom_.cx)
                      .Double(VZ_PROP_CRECT_YCEN, before.cy, geom_.cy)
                      .Double(VZ_PROP_CRECT_WIDTH, before.width, geom_.width)
                      .Double(VZ_PROP_CRECT_HEIGHT, before.height, geom_.height)
                      .Double(VZ_PROP_CRECT_ANGLE, before.angle, geom_.angle));
}

void VzDbClipRect::AfterChange(const VzClipRectGeom& before) {
    // The extents follow every change at once: clip rectangles are never marked changed, so nothing else
    // would bring their box up to date for the block's picks.
    Update();
    NotifyPlacementChange(before);
}

// Each value is checked on its own and a refused one keeps its old value: width 0 with height 5
// changes the height alone. The centre is taken or refused as a pair.
void VzDbClipRect::SetRect(const CGePoint& centre, double width, double height, double angle) {
    const VzClipRectGeom before = geom_;
    if (IsFinitePoint(centre)) {
        geom_.cx = centre.x;
        geom_.cy = centre.y;
    }
    // NaN already fails the comparison; the finite test is there for infinity, which passes it.
    if (width > kMinSize && std::isfinite(width))
        geom_.width = width;
    if (height > kMinSize && std::isfinite(height))
        geom_.height = height;
    if (std::isfinite(angle))
        geom_.angle = angle;
    AfterChange(before);
}

// ---- transforms ----

void VzDbClipRect::Move(const CGePoint& v) {
    // A zero vector returns before AfterChange, so it causes neither a recompute nor a report.
    if (v.x == 0.0 && v.y == 0.0)
        return;
    const VzClipRectGeom before = geom_;
    geom_.cx += v.x;
    geom_.cy += v.y;
    AfterChange(before);
}

void VzDbClipRect::Scale(const CGePoint& base, double fx, double fy) {
    // Refused factors leave before geom_ is touched. Negative ones go on to ScaleFrame.
    if (fx == 0.0 || fy == 0.0 || !std::isfinite(fx) || !std::isfinite(fy))
        return;
    const VzClipRectGeom before = geom_;
    ScaleFrame(geom_, base, fx, fy);
    AfterChange(before);
}

void VzDbClipRect::Rotate(const CGePoint& base, double angle) {
    const VzClipRectGeom before = geom_;
    RotateFrame(geom_, base, angle);
    AfterChange(before);
}

void VzDbClipRect::Mirror(double x1, double y1, double x2, double y2) {
    const VzClipRectGeom before = geom_;
    MirrorFrame(geom_, CGeLine{x1, y1, x2, y2});
    AfterChange(before);
}

bool VzDbClipRect::Explode(int& count, VzDbEntity*& first) {
    // The outputs are cleared even though nothing is made, so the caller does not read stale
    // values.
    count = 0;
    first = nullptr;
    return false;
}

bool VzDbClipRect::Offset(double distance, int& count, VzDbEntity*& first) {
    (void)distance;
    count = 0;
    first = nullptr;
    return false;
}
