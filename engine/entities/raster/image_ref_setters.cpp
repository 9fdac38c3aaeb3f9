// The placed image's setters, its resize and their undo replay. Every setter stores its value, marks the
// entity changed (the next recompute brings the picture and the extents up to date) and reports the change,
// unless the block is quiet.
#include <cmath>

#include "database/drawing.h"
#include "database/image_table.h"
#include "database/notify.h"
#include "database/qy_dib.h"
#include "database/undo.h"
#include "entities/raster/image_ref.h"
#include "foundation/geometry/angles.h"

// Checks new values for a placed image, stores them and plays recorded changes back. Lengths that
// depend on each other go through StoreSize, which hands the geometry from before the change to
// NotifyPlacementChange; single values go through StoreInt or the StoreChanged helpers. StoreInt
// answers false for an equal value, but its callers drop that result, so their own false means a
// refused value. squarePixels_ is the shared state that decides whether changing one side moves
// the other. Resize writes its own undo record, and ReplayUndo takes both that record and the
// single-property ones.
bool VzDbImageRef::StoreInt(int32_t& slot, int32_t propId, int32_t value) {
    if (slot == value)
        return false;
    const int32_t old = slot;
    slot = value;
    MarkChanged();
    ReportChanges(VzPropChanges().Int(propId, old, value));
    return true;
}

// The snapshot must be taken before either side is written, and the notification comes after both,
// so a change of width and height is handled as one step from the old geometry to the new.
void VzDbImageRef::StoreSize(double w, double h) {
    const VzImageRefGeom before = geom_;
    geom_.width = w;
    geom_.height = h;
    NotifyPlacementChange(before);
}

// Passing null takes the image away. Setting the record already held succeeds without an event or
// a changed mark.
bool VzDbImageRef::SetImage(VzDbImage* record) {
    if (record == image_)
        return true;
    // Only a record of this drawing's table: anything else could be freed under the entity.
    const VzDrawing* d = GetDrawing();
    // An entity without a drawing has no table to check against, so it can only be given null.
    if (record && (!d || !d->Images().IsMember(record)))
        return false;
    // The old key has to be read before the reference is switched. Key 0 stands for no image, and
    // ReplayUndo reads it the same way.
    const int64_t oldId = image_ ? static_cast<int64_t>(image_->key) : 0;
    AssignRecordRef(image_, record);
    MarkChanged();
    if (record && record->GetPicture())
        Update();
    ReportChanges(VzPropChanges().Int64(VZ_PROP_IMGREF_NAME, oldId, record ? static_cast<int64_t>(record->key) : 0));
    return true;
}

bool VzDbImageRef::SetPos(const CGePoint& p) {
    if (!IsFinitePoint(p))
        return false;
    const VzImageRefGeom before = geom_;
    geom_.cx = p.x;
    geom_.cy = p.y;
    NotifyPlacementChange(before);
    return true;
}

bool VzDbImageRef::SetCenterX(double x) { return StoreChangedDouble(geom_.cx, VZ_PROP_IMGREF_XCEN, x); }

bool VzDbImageRef::SetCenterY(double y) { return StoreChangedDouble(geom_.cy, VZ_PROP_IMGREF_YCEN, y); }

// With square pixels the height keeps its ratio to the width: a 40 by 20 image set to width 60
// gets height 20 / 40 * 60 = 30.
bool VzDbImageRef::SetWidth(double w) {
    // Written as a negated comparison so that NaN is refused along with zero and negative widths.
    if (!(w > 0.0) || !std::isfinite(w))
        return false;
    double h = geom_.height;
    // A current width of 0 gives no ratio to keep, so the height then stays as it is.
    if (squarePixels_ && geom_.width > 0.0)
        h = geom_.height / geom_.width * w;
    StoreSize(w, h);
    return true;
}

bool VzDbImageRef::SetHeight(double h) {
    if (!(h > 0.0) || !std::isfinite(h))
        return false;
    double w = geom_.width;
    if (squarePixels_ && geom_.height > 0.0)
        w = geom_.width / geom_.height * h;
    StoreSize(w, h);
    return true;
}

// Two free lengths could break the pixel ratio, so this is refused while square pixels are on;
// SetWidth or SetHeight then changes both sides together.
bool VzDbImageRef::SetSize(double w, double h) {
    if (squarePixels_ || !(w > 0.0) || !(h > 0.0) || !std::isfinite(w) || !std::isfinite(h))
        return false;
    StoreSize(w, h);
    return true;
}

// Size is pixel count times factor: 200 by 100 pixels at 0.5 gives 100 by 50. One factor serves
// both axes, so square pixels are switched on as well. Without a picture there are no pixels to
// count, and an unscaled image refuses the call.
bool VzDbImageRef::SetScale(double factor) {
    if (unscaled_ || !DrawPicture() || !(factor > 0.0) || !std::isfinite(factor))
        return false;
    squarePixels_ = 1;
    StoreSize(PixelColumns() * factor, PixelRows() * factor);
    return true;
}

bool VzDbImageRef::SetScaleX(double factor) {
    if (unscaled_ || !DrawPicture() || !(factor > 0.0) || !std::isfinite(factor))
        return false;
    // The height follows the same factor only with square pixels; otherwise it keeps its stored
    // length and the two scales may differ.
    StoreSize(PixelColumns() * factor, squarePixels_ ? PixelRows() * factor : geom_.height);
    return true;
}

bool VzDbImageRef::SetScaleY(double factor) {
    if (unscaled_ || !DrawPicture() || !(factor > 0.0) || !std::isfinite(factor))
        return false;
    StoreSize(squarePixels_ ? PixelColumns() * factor : geom_.width, PixelRows() * factor);
    return true;
}

bool VzDbImageRef::SetSquarePixels(bool on) {
    // The flag is still 0 here, so SetScaleY leaves the width alone and changes only the height.
    // If it refuses, for an unscaled image for instance, the size stays and the flag is still set
    // below.
    if (on && !squarePixels_) {
        // The height follows the width's pixel scale; without a picture there is no scale to follow.
        SetScaleY(ScaleX());
    }
    squarePixels_ = on ? 1 : 0;
    return true;
}

// The angle is normalized before it is compared and stored, so a full turn more does not count as
// a different angle. An unchanged angle still returns true.
bool VzDbImageRef::SetAngle(double radians) {
    if (!std::isfinite(radians))
        return false;
    StoreChangedDouble(geom_.angle, VZ_PROP_IMGREF_ANGLE, NormalizeAngle(radians));
    return true;
}

bool VzDbImageRef::SetBorder(bool on) {
    reserved_ = 0;
    StoreChangedFlag(border_, VZ_PROP_IMGREF_BORDER, on);
    return true;
}

bool VzDbImageRef::SetTransparent(int32_t mode) {
    if (mode < 0 || mode > 2)
        return false;
    StoreInt(transparent_, VZ_PROP_IMGREF_TRANSP, mode);
    return true;
}

bool VzDbImageRef::SetTransparentColor(int32_t color) {
    StoreInt(transparentColor_, VZ_PROP_IMGREF_TRCOLOR, color);
    return true;
}

// Values outside 0 to 255 are refused, not clamped, and the old alpha stays.
bool VzDbImageRef::SetAlpha(int32_t alpha) {
    if (alpha < 0 || alpha > 255)
        return false;
    StoreInt(alpha_, VZ_PROP_IMGREF_TRALPHA, alpha);
    return true;
}

bool VzDbImageRef::SetGrey(bool on) {
    StoreChangedFlag(grey_, VZ_PROP_IMGREF_GREY, on);
    return true;
}

bool VzDbImageRef::SetFlipHorizontal(bool on) {
    StoreChangedFlag(flipHorizontal_, VZ_PROP_IMGREF_FLIPHOR, on);
    return true;
}

bool VzDbImageRef::SetFlipVertical(bool on) {
    StoreChangedFlag(geom_.flipVertical, VZ_PROP_IMGREF_FLIPVER, on);
    return true;
}

bool VzDbImageRef::SetUnscaled(bool on) {
    // Both sides are compared as booleans, so repeating the current state does not mark the entity
    // changed.
    if ((unscaled_ != 0) != on) {
        unscaled_ = on ? 1 : 0;
        MarkChanged();
    }
    return true;
}

bool VzDbImageRef::SetUnscaledScale(double scale) {
    if (!(scale > 0.0) || !std::isfinite(scale))
        return false;
    unscaledScale_ = scale;
    MarkChanged();
    return true;
}

bool VzDbImageRef::SetUnscaledAlign(int32_t code) {
    if (code < 0 || code > 4)
        return false;
    unscaledAlign_ = code;
    MarkChanged();
    return true;
}

// Works only while no image is set. Every argument is checked before the first store, so a refused
// call leaves the old place whole.
bool VzDbImageRef::SetPlace(int32_t placeId, const CGePoint& centre, double width, double height) {
    if (image_ || !(width > 0.0) || !(height > 0.0) || !std::isfinite(width) || !std::isfinite(height) ||
        !IsFinitePoint(centre))
        return false;
    placeId_ = placeId;
    geom_.cx = centre.x;
    geom_.cy = centre.y;
    geom_.width = width;
    geom_.height = height;
    // The frame may have any proportions, which the square-pixel rule would not allow.
    squarePixels_ = 0;
    MarkChanged();
    return true;
}

void VzDbImageRef::FitToPicture() {
    // Both flags must be set; testing for a nonzero result would let a record through with only
    // one of them.
    if (!image_ || (image_->flags & (IMG_HASSOURCE | IMG_LOADED)) != (IMG_HASSOURCE | IMG_LOADED))
        return;
    const CQyDib* p = image_->GetPicture();
    if (!p || !p->IsValid() || !(geom_.height > 0.0))
        return;
    const double a = static_cast<double>(p->Width()) / p->Rows();
    // The side that is too short for the picture's ratio grows and the other stays. For a picture
    // of 200 by 100, a is 2: a 300 by 100 frame becomes 300 by 150, and a 100 by 100 frame becomes
    // 200 by 100.
    if (geom_.width / geom_.height > a)
        geom_.height = geom_.width / a;
    else
        geom_.width = geom_.height * a;
    MarkChanged();
}

// ---- resize ----

VzImageSizeState VzDbImageRef::SizeState(bool effective) const {
    // The plain form returns the target counts as stored, zeros included; the effective form asks
    // PixelColumns and PixelRows instead.
    VzImageSizeState s;
    s.pixelWidth = effective ? PixelColumns() : targetColumns_;
    s.pixelHeight = effective ? PixelRows() : targetRows_;
    s.mode = resampleMethod_;
    s.a = geom_.width;
    s.b = geom_.height;
    return s;
}

void VzDbImageRef::ApplySizeState(const VzImageSizeState& state) {
    targetColumns_ = state.pixelWidth;
    targetRows_ = state.pixelHeight;
    resampleMethod_ = state.mode;
    // The lengths are taken only as a pair, so a state without a usable size restores the pixel
    // counts and method alone.
    if (state.a > 0.0 && state.b > 0.0) {
        geom_.width = state.a;
        geom_.height = state.b;
    }
    MarkChanged();
}

bool VzDbImageRef::Resize(int32_t columns, int32_t rows, int32_t method, double newWidth, double newHeight) {
    if (method < 0 || method > kMaxResampleMethod)
        return false;
    // Must be read before the targets are overwritten, since undo puts these values back.
    const VzImageSizeState before = SizeState(false);
    // One count below the minimum clears both and resets the method, so 0 by 0 is the stored form
    // of having no target size.
    if (columns < kMinResizePixels || rows < kMinResizePixels) {
        columns = 0;
        rows = 0;
        method = kDefaultResampleMethod;
    }
    targetColumns_ = columns;
    targetRows_ = rows;
    resampleMethod_ = method;
    // The new lengths are optional: passing 0 for either keeps the current size and still applies
    // the pixel counts.
    if (newWidth > 0.0 && newHeight > 0.0 && std::isfinite(newWidth) && std::isfinite(newHeight)) {
        geom_.width = newWidth;
        geom_.height = newHeight;
    }
    MarkChanged();
    if (VzDrawing* d = GetDrawing()) {
        if (d->undo.IsCollecting() && !NotificationsSuppressed())
            d->undo.AddResizeImage(this, before, SizeState(true));
        d->changed = 1;
    }
    return true;
}

// ---- undo ----

bool VzDbImageRef::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    // The record's type decides the cast, so it has to be tested before any field of the derived
    // record is read.
    if (record.type == kUndoResizeImage) {
        const auto& r = static_cast<const CUndoResizeImage&>(record);
        ApplySizeState(redo ? r.after : r.before);
        return true;
    }
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText())
        return false;
    const double value = r.DoubleValue(redo);
    const int64_t number = r.IntValue(redo);
    switch (r.propId) {
    case VZ_PROP_IMGREF_NAME: {
        VzDrawing* d = GetDrawing();
        auto* target = d ? static_cast<VzDbImage*>(d->Images().FindRecordById(static_cast<uint64_t>(number))) : nullptr;
        // Number 0 restores the state without an image. A nonzero key that no longer finds a
        // record fails and leaves the present image in place.
        return (number == 0 || target) && SetImage(target);
    }
    // The placement values are put back as they were recorded (a transform may have stored them together),
    // without the square-pixel rule of the size setters.
    case VZ_PROP_IMGREF_XCEN: return StoreChangedDouble(geom_.cx, r.propId, value);
    case VZ_PROP_IMGREF_YCEN: return StoreChangedDouble(geom_.cy, r.propId, value);
    case VZ_PROP_IMGREF_WIDTH: return value > 0.0 && StoreChangedDouble(geom_.width, r.propId, value);
    case VZ_PROP_IMGREF_HEIGHT: return value > 0.0 && StoreChangedDouble(geom_.height, r.propId, value);
    case VZ_PROP_IMGREF_ANGLE: return StoreChangedDouble(geom_.angle, r.propId, value);
    // From here on the public setters do the work, so their range checks hold for recorded values
    // too, and they return true even when the value is already in place.
    case VZ_PROP_IMGREF_BORDER: return SetBorder(number != 0);
    case VZ_PROP_IMGREF_TRANSP: return SetTransparent(static_cast<int32_t>(number));
    case VZ_PROP_IMGREF_TRCOLOR: return SetTransparentColor(static_cast<int32_t>(number));
    case VZ_PROP_IMGREF_TRALPHA: return SetAlpha(static_cast<int32_t>(number));
    case VZ_PROP_IMGREF_GREY: return SetGrey(number != 0);
    case VZ_PROP_IMGREF_FLIPHOR: return SetFlipHorizontal(number != 0);
    case VZ_PROP_IMGREF_FLIPVER: return SetFlipVertical(number != 0);
    default: return false;
    }
}
