// The rectangle's life cycle, copying, geometry record, shape setter and transforms.
#include "entities/linear/rect.h"

#include "entities/linear/frame_edit.h"

#include <cmath>
#include <cstring>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "foundation/geometry/angles.h"

VzDbRect::VzDbRect(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeRect) {
    // Or-ed in, so flags already set by the base constructor stay.
    flags |= kEntClosed;
}

VzDbRect* VzDbRect::Create(VzDbBlock* block) { return new VzDbRect(block); }

// ---- copying ----

VzDbEntity* VzDbRect::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    auto* copy = new VzDbRect(block);
    copy->geom_ = geom_;
    copy->grid_ = grid_;
    copy->gridColumns_ = gridColumns_;
    copy->gridRows_ = gridRows_;
    return PlaceEntityCopy(block, copy);
}

// ---- geometry record: six little-endian doubles and the corner-mode byte ----

bool VzDbRect::GetGeom(void* out, size_t size) const {
    // A larger buffer is accepted, but only its first 49 bytes are written; on failure nothing is
    // touched.
    if (!out || size < kGeomSize)
        return false;
    const double values[6] = {geom_.cx, geom_.cy, geom_.width, geom_.height, geom_.angle, geom_.radius};
    auto* bytes = static_cast<uint8_t*>(out);
    // A byte copy, because the caller's buffer need not be aligned for doubles. The six values
    // fill bytes 0 to 47, which puts the corner mode at byte 48.
    std::memcpy(bytes, values, sizeof values);
    bytes[sizeof values] = geom_.chamfer;
    return true;
}

bool VzDbRect::SetGeom(const void* record, size_t size) {
    if (!record || size < kGeomSize)
        return false;
    double values[6];
    const auto* bytes = static_cast<const uint8_t*>(record);
    std::memcpy(values, bytes, sizeof values);
    geom_.cx = values[0];
    geom_.cy = values[1];
    geom_.width = values[2];
    geom_.height = values[3];
    geom_.angle = values[4];
    geom_.radius = values[5];
    // Kept as read, not reduced to 0 or 1; readers must test it against zero, as IsChamfered does.
    geom_.chamfer = bytes[sizeof values];
    return true;
}

// ---- reporting a changed geometry ----

void VzDbRect::NotifyPlacementChange(const VzRectGeom& before) {
    UpdateBoundedHatches();
    MarkChanged();
    ReportChanges(VzPropChanges()
                      .Double(VZ_PROP_RECT_XCEN, before.cx, geom_.cx)
                      .Double(VZ_PROP_RECT_YCEN, before.cy, geom_.cy)
                      .Double(VZ_PROP_RECT_WIDTH, before.width, geom_.width)
                      .Double(VZ_PROP_RECT_HEIGHT, before.height, geom_.height)
                      .Double(VZ_PROP_RECT_ANGLE, before.angle, geom_.angle)
                      // The corner size is reported too, so that undoing a scale or a reshaping gives it back.
                      .Double(VZ_PROP_RECT_RADIUS, before.radius, geom_.radius)
                      .Bool(VZ_PROP_RECT_CHAMFER, before.chamfer != 0, geom_.chamfer != 0));
}

void VzDbRect::SetShape(const CGePoint& centre, double width, double height, double cornerRadius, double angle,
                        bool chamfer, bool notify) {
    // The old record has to be copied before the first write, since the report compares it field
    // by field with the new one.
    const VzRectGeom before = geom_;
    geom_.cx = centre.x;
    geom_.cy = centre.y;
    // A refused size leaves the old one in place: width 0 on a new rectangle keeps 1.0. NaN fails
    // the comparison too.
    if (width > kMinSize)
        geom_.width = width;
    if (height > kMinSize)
        geom_.height = height;
    if (cornerRadius > kMinSize)
        geom_.radius = cornerRadius;
    // Must come after both sizes and the radius are stored, and before the report. With 10 by 4
    // and radius 3, the radius drops to 2, and the one report below already carries 2.
    ClampCornerRadius();
    geom_.angle = angle;
    geom_.chamfer = chamfer ? 1 : 0;
    // Without the report, the hatch update and the changed mark are skipped as well, so a silent
    // caller has to refresh the entity itself.
    if (notify && !NotificationsSuppressed())
        NotifyPlacementChange(before);
}

// ---- transforms ----

void VzDbRect::Move(const CGePoint& v) {
    // A zero move ends here, before any hatch update, changed mark or report.
    if (v.x == 0.0 && v.y == 0.0)
        return;
    const VzRectGeom before = geom_;
    geom_.cx += v.x;
    geom_.cy += v.y;
    if (!NotificationsSuppressed())
        NotifyPlacementChange(before);
}

void VzDbRect::Scale(const CGePoint& base, double fx, double fy) {
    if (fx == 0.0 || fy == 0.0)
        return;
    const VzRectGeom before = geom_;
    // A rectangle stays a rectangle: its sizes and corner radius follow the smaller factor.
    geom_.radius *= ScaleFrame(geom_, base, fx, fy);
    // No clamp is needed for a shrink: sizes and radius share one factor, so 10 by 4 with radius 2
    // at 0.5 gives 5 by 2 with radius 1, still half the shorter side.
    if (!NotificationsSuppressed())
        NotifyPlacementChange(before);
}

void VzDbRect::Rotate(const CGePoint& base, double angle) {
    if (angle == 0.0)
        return;
    const VzRectGeom before = geom_;
    RotateFrame(geom_, base, angle);
    if (!NotificationsSuppressed())
        NotifyPlacementChange(before);
}

// There is no early exit, so hatches are updated and the entity marked even when the mirrored
// frame equals the old one.
void VzDbRect::Mirror(double x1, double y1, double x2, double y2) {
    const VzRectGeom before = geom_;
    MirrorFrame(geom_, CGeLine{x1, y1, x2, y2});
    if (!NotificationsSuppressed())
        NotifyPlacementChange(before);
}
