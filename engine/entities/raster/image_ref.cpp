// The placed image's life cycle, copies, geometry record and transforms.
#include "entities/raster/image_ref.h"

#include <cmath>
#include <cstring>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/image_table.h"
#include "database/notify.h"
#include "database/qy_dib.h"
#include "entities/linear/frame_edit.h"
#include "foundation/geometry/angles.h"

namespace {

VzImageRefState g_imageRefState;

}  // namespace

VzImageRefState& ImageRefState() { return g_imageRefState; }

VzDbImageRef::VzDbImageRef(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeImageRef) {}

// Assigning null gives back the counted reference to the record, so the record's count does not
// keep a placement that is gone.
VzDbImageRef::~VzDbImageRef() { AssignRecordRef(image_, static_cast<VzDbImage*>(nullptr)); }

const CQyDib* VzDbImageRef::DrawPicture() const {
    // The working picture wins because it already carries the options. Either way the pointer
    // stays owned by the entity or the record, so the caller must not delete it or keep it past a
    // change to either.
    if (working_)
        return working_.get();
    const CQyDib* own = image_ ? image_->GetPicture() : nullptr;
    return own && own->IsValid() ? own : nullptr;
}

int32_t VzDbImageRef::PixelColumns() const {
    if (!image_)
        return 0;
    // A target size answers before the picture is looked at, so the pixel size is known even while
    // the record has no valid picture.
    if (targetColumns_ != 0)
        return targetColumns_;
    const CQyDib* p = image_->GetPicture();
    return p && p->IsValid() ? p->Width() : 0;
}

int32_t VzDbImageRef::PixelRows() const {
    if (!image_)
        return 0;
    if (targetRows_ != 0)
        return targetRows_;
    const CQyDib* p = image_->GetPicture();
    return p && p->IsValid() ? static_cast<int32_t>(p->Rows()) : 0;
}

double VzDbImageRef::ScaleX() const {
    const int32_t n = PixelColumns();
    // Drawing units per pixel: a width of 200 over 400 columns gives 0.5. Without a pixel count
    // the result is 0 instead of a division by zero.
    return n != 0 ? geom_.width / n : 0.0;
}

double VzDbImageRef::ScaleY() const {
    const int32_t n = PixelRows();
    return n != 0 ? geom_.height / n : 0.0;
}

// ---- copies ----

// Copies every setting of a placed image but its record (which the caller binds).
class VzImageRefCopier {
public:
    // A field added to the class must be added here too, or copies silently fall back to its
    // default. The working picture, its key and the last queried pixel are left out on purpose:
    // they are derived, and the copy starts without them.
    static void CopySettings(VzDbImageRef& to, const VzDbImageRef& from) {
        to.placeId_ = from.placeId_;
        to.geom_ = from.geom_;
        to.targetColumns_ = from.targetColumns_;
        to.targetRows_ = from.targetRows_;
        to.border_ = from.border_;
        to.reserved_ = from.reserved_;
        to.transparent_ = from.transparent_;
        to.transparentColor_ = from.transparentColor_;
        to.alpha_ = from.alpha_;
        to.squarePixels_ = from.squarePixels_;
        to.unscaled_ = from.unscaled_;
        to.unscaledScale_ = from.unscaledScale_;
        to.unscaledAlign_ = from.unscaledAlign_;
        to.grey_ = from.grey_;
        to.resampleMethod_ = from.resampleMethod_;
        to.flipHorizontal_ = from.flipHorizontal_;
        // Carried along so that a copy taken before the old stretch was turned into a target size
        // still has that step pending.
        to.oldStretchPending_ = from.oldStretchPending_;
    }
};

VzDbEntity* VzDbImageRef::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    auto* copy = new VzDbImageRef(block);
    VzImageRefCopier::CopySettings(*copy, *this);
    // The copy shows the same record: the picture stays held once. A record of another drawing could be freed
    // under the copy; ResolveRefs binds the record of that drawing.
    if (copy->GetDrawing() == GetDrawing())
        AssignRecordRef(copy->image_, image_);
    copy->flags |= kEntChanged;
    return PlaceEntityCopy(block, copy);
}

void VzDbImageRef::ResolveRefs(const VzDbEntity* source, VzDrawing* target) {
    if (!source || source->type != kEntTypeImageRef || !target || target != GetDrawing())
        return;
    const auto* from = static_cast<const VzDbImageRef*>(source);
    // Within one drawing CopyToBlock has already bound the record, and a placeholder has none to
    // bring over.
    if (from->GetDrawing() == target || !from->image_)
        return;
    AssignRecordRef(image_, target->Images().ImportFrom(from->image_));
    MarkChanged();
}

// ---- geometry record ----

bool VzDbImageRef::GetGeom(void* out, size_t size) const {
    if (!out || size < kGeomSize)
        return false;
    auto* p = static_cast<uint8_t*>(out);
    // The five doubles fill bytes 0 to 39 and the flip is byte 40, which makes the 41 of
    // kGeomSize. Packing the values by hand keeps the padding of VzImageRefGeom out of the record.
    const double values[5] = {geom_.cx, geom_.cy, geom_.width, geom_.height, geom_.angle};
    std::memcpy(p, values, sizeof values);
    p[40] = geom_.flipVertical;
    return true;
}

// Reads the layout GetGeom writes. The values are stored as they come and the entity is flagged,
// but no property change is reported from here.
bool VzDbImageRef::SetGeom(const void* record, size_t size) {
    if (!record || size < kGeomSize)
        return false;
    const auto* p = static_cast<const uint8_t*>(record);
    double values[5];
    std::memcpy(values, p, sizeof values);
    geom_.cx = values[0];
    geom_.cy = values[1];
    geom_.width = values[2];
    geom_.height = values[3];
    geom_.angle = values[4];
    // Any non-zero byte becomes 1, so the flag in memory is 0 or 1 whatever the record held.
    geom_.flipVertical = p[40] != 0 ? 1 : 0;
    flags |= kEntChanged;
    return true;
}

// ---- placement reports ----

void VzDbImageRef::NotifyPlacementChange(const VzImageRefGeom& before) {
    // The current geom_ is taken as the new state, so callers copy geom_ before their first write
    // and call this after their last one.
    MarkChanged();
    ReportChanges(VzPropChanges()
                      .Double(VZ_PROP_IMGREF_XCEN, before.cx, geom_.cx)
                      .Double(VZ_PROP_IMGREF_YCEN, before.cy, geom_.cy)
                      .Double(VZ_PROP_IMGREF_WIDTH, before.width, geom_.width)
                      .Double(VZ_PROP_IMGREF_HEIGHT, before.height, geom_.height)
                      .Double(VZ_PROP_IMGREF_ANGLE, before.angle, geom_.angle)
                      .Bool(VZ_PROP_IMGREF_FLIPVER, before.flipVertical != 0, geom_.flipVertical != 0));
}

// ---- transforms: they change the placement only, never the pixels ----

void VzDbImageRef::Move(const CGePoint& v) {
    // A zero vector leaves before the entity is marked, so a move by nothing is not a change. A
    // non-finite one would spoil the centre for good.
    if (!IsFinitePoint(v) || (v.x == 0.0 && v.y == 0.0))
        return;
    const VzImageRefGeom before = geom_;
    geom_.cx += v.x;
    geom_.cy += v.y;
    NotifyPlacementChange(before);
}

void VzDbImageRef::Scale(const CGePoint& base, double fx, double fy) {
    // A factor of 0 would collapse the size, and no later scaling could bring it back.
    if (fx == 0.0 || fy == 0.0 || !std::isfinite(fx) || !std::isfinite(fy) || !IsFinitePoint(base))
        return;
    const VzImageRefGeom before = geom_;
    // The centre uses the signed factor: with base 10, centre 14 and factor -2 it lands at 2, on
    // the other side of the base. The size below takes the absolute value and so stays positive.
    geom_.cx = base.x + (geom_.cx - base.x) * fx;
    geom_.cy = base.y + (geom_.cy - base.y) * fy;
    const double ax = std::fabs(fx);
    const double ay = std::fabs(fy);
    if (fx == fy || squarePixels_) {
        // Square pixels allow one factor for both sides, and the smaller is used: 2 and 3 enlarge
        // width and height by 2, while the centre still moves by 2 and 3.
        const double k = fx == fy ? ax : std::fmin(ax, ay);
        geom_.width *= k;
        geom_.height *= k;
    } else {
        geom_.width *= ax;
        geom_.height *= ay;
    }
    NotifyPlacementChange(before);
}

void VzDbImageRef::Rotate(const CGePoint& base, double angle) {
    if (!std::isfinite(angle) || !IsFinitePoint(base))
        return;
    // RotateFrame changes geom_ in place, so the old placement must be saved first.
    const VzImageRefGeom before = geom_;
    RotateFrame(geom_, base, angle);
    NotifyPlacementChange(before);
}

void VzDbImageRef::Mirror(double x1, double y1, double x2, double y2) {
    const VzImageRefGeom before = geom_;
    MirrorFrame(geom_, CGeLine{x1, y1, x2, y2});
    // The axis is judged by its result, not beforehand. By then geom_ has been overwritten, so the
    // whole snapshot is put back, and the entity is neither marked nor reported.
    if (!std::isfinite(geom_.angle) || !std::isfinite(geom_.cx) || !std::isfinite(geom_.cy)) {
        geom_ = before;  // a degenerate axis mirrors nothing
        return;
    }
    geom_.angle = NormalizeAngle(geom_.angle);
    // Mirrored about any line, the picture shows upside down and turned: a vertical flip and the new angle
    // together give the mirror image.
    geom_.flipVertical = geom_.flipVertical ? 0 : 1;
    NotifyPlacementChange(before);
}

void VzDbImageRef::CountOwnRecordUses() const {
    // The count lives in the record, which is why a const method can raise it. A placeholder adds
    // nothing.
    if (image_)
        ++image_->useCount;
}
