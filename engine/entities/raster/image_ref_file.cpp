// The placed image's record in the drawing file.
//
// After the common part: place id (int32, from version 149), image record id (object id; 0 for a
// placeholder), centre x, centre y, width, height (doubles; before version 100 the first two are the lower-left
// corner), angle (double, from version 44), border and reserved bytes; from version 100 square pixels, grey,
// resample method (bytes), target columns and rows (int32), the two flips, transparency mode (bytes),
// transparent colour (int32) and alpha (byte); from version 150 unscaled (byte), its scale (double) and its
// alignment (byte).
#include <cmath>

#include "database/drawing.h"
#include "database/image_table.h"
#include "database/record_io.h"
#include "entities/raster/image_ref.h"
#include "foundation/vz_stream.h"

namespace {

uint8_t ReadFlag(VzStream& s) { return GetValue<uint8_t>(s) != 0 ? 1 : 0; }

// Sizes a damaged file gives that no setter would take fall back to the defaults.
double SaneSize(double v) { return v > 0.0 && std::isfinite(v) ? v : 1.0; }

}  // namespace

bool VzDbImageRef::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    PutValue<int32_t>(s, placeId_);
    WriteObjectId(placeId_ == 0 && image_ ? image_->key : 0, s);
    const double place[5] = {geom_.cx, geom_.cy, geom_.width, geom_.height, geom_.angle};
    StreamWrite(s, place, sizeof place);
    PutValue<uint8_t>(s, border_);
    PutValue<uint8_t>(s, reserved_);
    PutValue<uint8_t>(s, squarePixels_);
    PutValue<uint8_t>(s, grey_);
    PutValue<uint8_t>(s, static_cast<uint8_t>(resampleMethod_));
    PutValue<int32_t>(s, targetColumns_);
    PutValue<int32_t>(s, targetRows_);
    PutValue<uint8_t>(s, flipHorizontal_);
    PutValue<uint8_t>(s, geom_.flipVertical);
    PutValue<uint8_t>(s, static_cast<uint8_t>(transparent_));
    PutValue<int32_t>(s, transparentColor_);
    PutValue<uint8_t>(s, static_cast<uint8_t>(alpha_));
    PutValue<uint8_t>(s, unscaled_);
    StreamWrite(s, &unscaledScale_, sizeof unscaledScale_);
    PutValue<uint8_t>(s, static_cast<uint8_t>(unscaledAlign_));
    return !s.error;
}

bool VzDbImageRef::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    return LoadImageRefRecord(*this, s);
}

bool LoadImageRefRecord(VzDbImageRef& e, VzStream& s) {
    const int32_t v = RecordVersion(s);
    e.placeId_ = v >= VzDbImageRef::kPlaceIdVersion ? GetValue<int32_t>(s) : 0;
    uint64_t id = 0;
    if (!ReadObjectId(id, s))
        return false;
    AssignRecordRef(e.image_, static_cast<VzDbImage*>(nullptr));
    if (e.placeId_ == 0) {
        // A placement names its record by id: one that the drawing does not hold makes the record unusable.
        VzDrawing* d = e.GetDrawing();
        auto* record = d ? static_cast<VzDbImage*>(d->Images().FindRecordById(id)) : nullptr;
        if (!record)
            return FailRecord(s);
        AssignRecordRef(e.image_, record);
    }
    VzImageRefGeom& g = e.geom_;
    g.cx = StreamReadDouble(s);
    g.cy = StreamReadDouble(s);
    g.width = StreamReadDouble(s);
    g.height = StreamReadDouble(s);
    g.angle = v >= VzDbImageRef::kAngleVersion ? StreamReadDouble(s) : 0.0;
    if (g.angle != 0.0)
        e.flags |= kEntChanged;
    e.border_ = ReadFlag(s);
    e.reserved_ = ReadFlag(s);
    if (v >= VzDbImageRef::kOptionsVersion) {
        e.squarePixels_ = ReadFlag(s);
        e.grey_ = ReadFlag(s);
        e.resampleMethod_ = GetValue<uint8_t>(s);
        e.targetColumns_ = GetValue<int32_t>(s);
        e.targetRows_ = GetValue<int32_t>(s);
        e.flipHorizontal_ = ReadFlag(s);
        g.flipVertical = ReadFlag(s);
        e.transparent_ = GetValue<uint8_t>(s);
        e.transparentColor_ = GetValue<int32_t>(s);
        e.alpha_ = GetValue<uint8_t>(s);
        e.flags |= kEntChanged;
        e.oldStretchPending_ = false;
    } else {
        e.squarePixels_ = 1;
        e.grey_ = 0;
        e.resampleMethod_ = VzDbImageRef::kDefaultResampleMethod;
        e.targetColumns_ = 0;
        e.targetRows_ = 0;
        e.flipHorizontal_ = 0;
        g.flipVertical = 0;
        e.transparent_ = 0;
        e.transparentColor_ = 0xFFFFFF;
        e.alpha_ = 120;
        e.oldStretchPending_ = true;
        // The stored point was the lower-left corner: the centre lies half the size along the rotated axes.
        const double c = std::cos(g.angle), sn = std::sin(g.angle);
        const double hw = g.width / 2.0, hh = g.height / 2.0;
        g.cx += hw * c - hh * sn;
        g.cy += hw * sn + hh * c;
    }
    if (v >= VzDbImageRef::kUnscaledVersion) {
        e.unscaled_ = ReadFlag(s);
        e.unscaledScale_ = StreamReadDouble(s);
        e.unscaledAlign_ = GetValue<uint8_t>(s);
    } else {
        e.unscaled_ = 0;
        e.unscaledScale_ = 1.0;
        e.unscaledAlign_ = 0;
    }
    if (s.error)
        return false;
    // Values no setter would store would make the recompute and the view misbehave: a damaged record gets
    // the defaults for them rather than being kept as read.
    g.width = SaneSize(g.width);
    g.height = SaneSize(g.height);
    if (!std::isfinite(g.cx) || !std::isfinite(g.cy))
        g.cx = g.cy = 0.0;
    if (!std::isfinite(g.angle))
        g.angle = 0.0;
    if (e.resampleMethod_ > VzDbImageRef::kMaxResampleMethod)
        e.resampleMethod_ = VzDbImageRef::kDefaultResampleMethod;
    if (e.targetColumns_ < 0 || e.targetRows_ < 0)
        e.targetColumns_ = e.targetRows_ = 0;
    if (e.transparent_ > 2)
        e.transparent_ = 0;
    if (!(e.unscaledScale_ > 0.0) || !std::isfinite(e.unscaledScale_))
        e.unscaledScale_ = 1.0;
    if (e.unscaledAlign_ > 4)
        e.unscaledAlign_ = 0;
    return true;
}
