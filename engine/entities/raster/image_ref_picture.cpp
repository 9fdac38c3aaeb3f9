// The placed image's working picture and its pixel queries.
//
// The record's picture is shown as it is unless grey levels, mirroring or a resampled size ask for a
// different picture; only then the entity builds and owns a working picture. It is rebuilt only when one of
// those options or the record's picture changed (PictureKey), never for a change of the placement. The
// rotation is not baked into a picture: the view turns the picture while drawing it.
#include <algorithm>
#include <cmath>

#include "database/image_table.h"
#include "database/qy_dib.h"
#include "entities/raster/image_ref.h"

namespace {

uint8_t Luminance(uint8_t r, uint8_t g, uint8_t b) {
    const double y = 0.299 * r + 0.587 * g + 0.114 * b + 0.5;
    return static_cast<uint8_t>(std::min(255.0, y));
}

}  // namespace

VzDbImageRef::PictureKey VzDbImageRef::CurrentKey() const {
    PictureKey k;
    k.image = image_;
    k.serial = image_ ? image_->PictureSerial() : 0;
    k.grey = grey_;
    k.flipH = flipHorizontal_;
    k.flipV = geom_.flipVertical;
    k.columns = targetColumns_;
    k.rows = targetRows_;
    k.method = resampleMethod_;
    return k;
}

void VzDbImageRef::ApplyOldStretch() {
    oldStretchPending_ = false;
    const CQyDib* p = image_ ? image_->GetPicture() : nullptr;
    if (!p || !p->IsValid())
        return;
    const double d = geom_.width / p->Width();
    const double e = geom_.height / p->Rows();
    if (d == e || !(d > 0.0) || !(e > 0.0))
        return;
    // The picture's pixels keep the stretch the old placement gave them.
    if (d < e) {
        targetColumns_ = p->Width();
        targetRows_ = static_cast<int32_t>(std::min(geom_.height / d + 0.5, 2147483647.0));
    } else {
        targetColumns_ = static_cast<int32_t>(std::min(geom_.width / e + 0.5, 2147483647.0));
        targetRows_ = static_cast<int32_t>(p->Rows());
    }
}

void VzDbImageRef::RefreshWorkingPicture() {
    if (oldStretchPending_)
        ApplyOldStretch();
    const CQyDib* source = image_ ? image_->GetPicture() : nullptr;
    if (source && !source->IsValid())
        source = nullptr;
    // A target size equal to the picture's own resamples nothing.
    if (source && targetColumns_ != 0 && targetRows_ != 0 && targetColumns_ == source->Width() &&
        static_cast<uint32_t>(targetRows_) == source->Rows())
        targetColumns_ = 0;
    const PictureKey key = CurrentKey();
    if (key == builtKey_ && (working_ || workingFailed_ || !source))
        return;
    builtKey_ = key;
    working_.reset();
    workingFailed_ = false;
    if (!source)
        return;
    const bool resample = targetColumns_ != 0 && targetRows_ != 0;
    if (!grey_ && !flipHorizontal_ && !geom_.flipVertical && !resample)
        return;  // the record's picture is shown as it is: nothing to copy

    auto work = std::make_unique<CQyDib>();
    bool made = false;  // whether `work` holds a picture yet
    bool ok = true;
    if (grey_)
        ok = made = work->GreyFrom(*source);
    if (ok && flipHorizontal_) {
        ok = made ? work->FlipHorizontal() : work->FlipHorizontal(*source);
        made = made || ok;
    }
    if (ok && geom_.flipVertical) {
        ok = made ? work->FlipVertical() : work->FlipVertical(*source);
        made = made || ok;
    }
    if (ok && resample) {
        const auto w = static_cast<uint32_t>(targetColumns_);
        const auto h = static_cast<uint32_t>(targetRows_);
        const auto m = static_cast<uint32_t>(resampleMethod_);
        ok = made ? work->Resize(w, h, m) : work->ResizeFrom(*source, w, h, m);
        made = made || ok;
    }
    // An option that cannot be applied (no image library for mirroring, no memory) shows what was made up
    // to it, or the record's picture itself.
    if (made && work->IsValid())
        working_ = std::move(work);
    workingFailed_ = !ok;
}

// ---- pixel queries ----

namespace {

// One pixel of a picture: its colour and grey level. False outside the picture and for depths without a
// rule (4 and 16 bits).
bool ReadPixel(const CQyDib* p, int32_t column, int32_t row, uint32_t& color, uint8_t& grey) {
    if (!p || column < 0 || row < 0 || column >= p->Width() || static_cast<uint32_t>(row) >= p->Rows())
        return false;
    const auto c = static_cast<uint32_t>(column);
    const auto r = static_cast<uint32_t>(row);
    uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    switch (p->BitCount()) {
    case 1:
        red = green = blue = grey = p->GetPixel1(c, r) ? 255 : 0;
        break;
    case 8: {
        const uint8_t index = p->GetPixel8(c, r);
        if (!p->GetPaletteEntry(index, red, green, blue))
            return false;
        // A grey palette entry gives its index, as grey pictures are indexed by level.
        grey = red == green && green == blue ? index : Luminance(red, green, blue);
        break;
    }
    case 24:
        p->GetPixel24(c, r, red, green, blue);
        grey = Luminance(red, green, blue);
        break;
    case 32:
        p->GetPixel32(c, r, red, green, blue, alpha);
        grey = Luminance(red, green, blue);
        break;
    default:
        return false;
    }
    color = red + 256u * green + 65536u * blue;
    return true;
}

}  // namespace

void VzDbImageRef::PixelPosition(int32_t column, int32_t row, double* x, double* y) const {
    // The rotation is not applied: the position is the pixel's place in the unturned placement.
    if (x && y) {
        *x = extents.x1 + (column + 0.5) * ScaleX();
        *y = extents.y1 + (row + 0.5) * ScaleY();
    }
}

bool VzDbImageRef::GetPixel(int32_t column, int32_t row, double* x, double* y, int32_t* color) const {
    uint32_t c = 0;
    uint8_t g = 0;
    if (!ReadPixel(DrawPicture(), column, row, c, g))
        return false;
    PixelPosition(column, row, x, y);
    if (color)
        *color = static_cast<int32_t>(c);
    return true;
}

bool VzDbImageRef::GetPixelBytes(int32_t column, int32_t row, double* x, double* y, uint8_t* grey) const {
    uint32_t c = 0;
    uint8_t g = 0;
    if (!ReadPixel(DrawPicture(), column, row, c, g))
        return false;
    PixelPosition(column, row, x, y);
    if (grey)
        *grey = g;
    return true;
}

bool VzDbImageRef::QueryPixel(int32_t column, int32_t row, double* x, double* y, int32_t* value) {
    double px = 0.0, py = 0.0;
    int32_t v = 0;
    bool ok = false;
    if (greyQuery_) {
        uint8_t g = 0;
        ok = GetPixelBytes(column, row, &px, &py, &g);
        v = g;
        lastPixelGrey_ = ok ? g : 0;
    } else {
        ok = GetPixel(column, row, &px, &py, &v);
        lastPixelColor_ = ok ? v : 0;
    }
    if (!ok)
        px = py = 0.0, v = 0;
    lastPixelX_ = px;
    lastPixelY_ = py;
    if (x)
        *x = px;
    if (y)
        *y = py;
    if (value)
        *value = v;
    return ok;
}
