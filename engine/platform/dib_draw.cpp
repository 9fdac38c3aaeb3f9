/*
 * Places a picture on a device context: DrawDib turns the request into a rectangle in device
 * pixels, cuts away what the clip rectangle hides and hands the rest to Blit, which picks the
 * drawing call from the picture's draw mode. When the clip rectangle cuts the picture, CopyPart
 * first builds a smaller picture of the visible rows and columns, and Blit stretches that into a
 * rectangle cut to match. StretchDrawDib and CreateDeviceBitmap stand apart from this path and do
 * not look at the clip rectangle or the draw mode.
 */
#include "platform/dib_draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "database/qy_dib.h"
#include "platform/dc.h"

namespace {

// The rectangle a picture covers in device pixels: columns left .. right - 1, rows top .. bottom - 1.
struct Span {
    int64_t left = 0, top = 0, right = 0, bottom = 0;
};

// Rows r0..r1 (counted from the top) and columns c0..c1 of the picture as a picture of their own, with
// the same depth, palette and row order.
bool CopyPart(const CQyDib& picture, uint32_t c0, uint32_t c1, uint32_t r0, uint32_t r1, CQyDib& part) {
    // Copies whole bytes, so below 8 bits a pixel c0 must be the first pixel of a byte; DrawDib
    // widens the range to ensure that. Both ends of each range are included.
    const uint32_t depth = picture.BitCount();
    const uint32_t width = c1 - c0 + 1, rows = r1 - r0 + 1;
    VzBitmapInfoHeader info = picture.header;
    info.width = static_cast<int32_t>(width);
    // The sign of the height carries the row order, so the part is stored the same way up as the
    // picture.
    info.height = picture.IsTopDown() ? -static_cast<int32_t>(rows) : static_cast<int32_t>(rows);
    const uint64_t stride = CQyDib::RowStride(width, depth);
    if (!part.TakePixels(info, picture.palette.data(), CQyDib::PaletteEntriesOf(depth), nullptr, rows,
                         static_cast<uint32_t>(stride)))
        return false;
    const size_t firstByte = size_t{c0} * depth / 8;
    const size_t bytes = (size_t{width} * depth + 7) / 8;
    for (uint32_t r = 0; r < rows; ++r) {
        const uint32_t fromTop = r0 + r;
        // Bottom-up pictures store the last row first: of 10 rows, row 2 from the top is stored
        // row 7, and in a part of 3 rows starting there it becomes stored row 2.
        const uint32_t stored = picture.IsTopDown() ? fromTop : picture.Rows() - 1 - fromTop;
        const uint32_t partStored = picture.IsTopDown() ? r : rows - 1 - r;
        std::memcpy(part.Row(partStored), picture.Row(stored) + firstByte, bytes);
    }
    return true;
}

bool Blit(VzDC& dc, const CQyDib& picture, const Span& to) {
    const int width = static_cast<int>(to.right - to.left), height = static_cast<int>(to.bottom - to.top);
    uint32_t mode = picture.drawMode;
    uint8_t alpha = picture.constantAlpha;
    bool perPixel = false;
    // A 32-bit opaque picture is blended by its pixels' own alpha, with the constant alpha at its
    // full 255. One already set to constant alpha keeps perPixel false.
    if (picture.BitCount() == 32 && mode == kDibDrawOpaque) {
        mode = kDibDrawAlpha;
        alpha = 255;
        perPixel = true;
    }
    dc.SetStretchBltMode(COLORONCOLOR);
    if (mode == kDibDrawTransparent || mode == kDibDrawAlpha) {
        VzBitmap device;
        if (device.FromDib(picture)) {
            const int sw = device.Width(), sh = device.Height();
            const bool drawn =
                mode == kDibDrawTransparent
                    ? dc.TransparentBlt(static_cast<int>(to.left), static_cast<int>(to.top), width, height, device, 0,
                                        0, sw, sh, picture.transparentColor)
                    : dc.AlphaBlend(static_cast<int>(to.left), static_cast<int>(to.top), width, height, device, 0, 0,
                                    sw, sh, alpha, perPixel);
            // A failed conversion or blend falls through to the plain copy below, so the picture
            // still appears, though without its transparency.
            if (drawn)
                return true;
        }
    }
    return dc.StretchDIBits(static_cast<int>(to.left), static_cast<int>(to.top), width, height, 0, 0,
                            picture.Width(), static_cast<int>(picture.Rows()), picture, SRCCOPY);
}

}  // namespace

bool DrawDib(const CQyDib& picture, const VzDibDrawRequest& r) {
    if (!r.dc || !picture.IsValid())
        return false;
    const int64_t pw = picture.Width(), ph = picture.Rows();
    Span at;
    if (r.width != 0 && r.height != 0) {
        if (r.width < 2 || r.height < 2)
            return false;
        // Row y is the last one drawn, hence the + 1 for the exclusive bottom: y = 99 with height
        // 50 covers rows 50 to 99.
        at = {r.x, int64_t{r.y} - r.height + 1, int64_t{r.x} + r.width, int64_t{r.y} + 1};
    } else if (r.corner) {
        at = {r.x, r.y - ph, r.x + pw, r.y};
    } else {
        // Halves are rounded down: 5 columns around x = 10 cover 8 to 12, and 4 rows around y = 10
        // cover 9 to 12.
        const int64_t left = r.x - pw / 2, bottom = r.y + ph / 2;
        at = {left, bottom - ph + 1, left + pw, bottom + 1};
    }
    // The clip edges are inclusive and the Span's right and bottom are not, so 1 is taken off
    // before comparing.
    const bool inside = at.left >= r.clipLeft && at.right - 1 <= r.clipRight && at.top >= r.clipTop &&
                        at.bottom - 1 <= r.clipBottom;
    if (!r.clip || inside)
        return Blit(*r.dc, picture, at);

    if (r.clipLeft >= at.right - 1 || at.left >= r.clipRight || r.clipTop >= at.bottom - 1 || at.top >= r.clipBottom)
        return false;
    const double sx = static_cast<double>(at.right - at.left) / pw;
    const double sy = static_cast<double>(at.bottom - at.top) / ph;
    Span to = at;
    int64_t c0 = 0, c1 = pw - 1, r0 = 0, r1 = ph - 1;
    // Cuts fall on whole source pixels, and the target edge is worked out again from the pixel
    // kept, so the scale holds. With 100 columns drawn 200 wide from 0, clipLeft = 51 gives c0 =
    // 25 and to.left = 50; clipRight = 120 gives c1 = 60 and to.right = 122.
    if (at.left < r.clipLeft) {
        c0 = static_cast<int64_t>((r.clipLeft - at.left) / sx);
        to.left = at.left + static_cast<int64_t>(c0 * sx);
    }
    if (at.right - 1 > r.clipRight) {
        c1 = std::min<int64_t>(pw - 1, static_cast<int64_t>((r.clipRight - at.left) / sx));
        to.right = at.left + static_cast<int64_t>((c1 + 1) * sx);
    }
    if (at.top < r.clipTop) {
        r0 = static_cast<int64_t>((r.clipTop - at.top) / sy);
        to.top = at.top + static_cast<int64_t>(r0 * sy);
    }
    if (at.bottom - 1 > r.clipBottom) {
        r1 = std::min<int64_t>(ph - 1, static_cast<int64_t>((r.clipBottom - at.top) / sy));
        to.bottom = at.top + static_cast<int64_t>((r1 + 1) * sy);
    }
    // Pictures of less than a byte a pixel are cut at whole bytes.
    const uint32_t depth = picture.BitCount();
    if (depth == 1 || depth == 4) {
        const int64_t perByte = 8 / depth;
        // Widens the range to full bytes, as CopyPart needs: at 4 bits, columns 5 to 8 become 4 to
        // 9. The target edges must follow, or the added pixels would squeeze the others.
        c0 = c0 / perByte * perByte;
        c1 = std::min<int64_t>(pw - 1, (c1 / perByte + 1) * perByte - 1);
        to.left = at.left + static_cast<int64_t>(std::floor(c0 * sx + 0.5));
        to.right = to.left + static_cast<int64_t>(std::floor((c1 - c0 + 1) * sx + 0.5));
    }
    if (c0 > c1 || r0 > r1 || to.right <= to.left || to.bottom <= to.top)
        return false;
    CQyDib part;
    // Blit reads the draw settings from the picture it is given, so the part has to carry them
    // too.
    part.drawMode = picture.drawMode;
    part.transparentColor = picture.transparentColor;
    part.constantAlpha = picture.constantAlpha;
    if (!CopyPart(picture, static_cast<uint32_t>(c0), static_cast<uint32_t>(c1), static_cast<uint32_t>(r0),
                  static_cast<uint32_t>(r1), part))
        return false;
    return Blit(*r.dc, part, to);
}

bool StretchDrawDib(VzDC& dc, const CQyDib& picture, int width, int height) {
    if (!picture.IsValid())
        return false;
    // A picture smaller than the target is enlarged as a whole (40 columns asked for 100 are
    // stretched 2.5 times), a larger one is cut without scaling.
    const int sw = std::min(width, picture.Width());
    const int sh = std::min(height, static_cast<int>(picture.Rows()));
    return dc.StretchDIBits(0, 0, width, height, 0, 0, sw, sh, picture, SRCCOPY);
}

bool CreateDeviceBitmap(const CQyDib& picture, VzBitmap& bitmap) { return bitmap.FromDib(picture); }
