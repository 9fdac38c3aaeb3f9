// Off-screen rendering: a rectangle of the displayed block into a picture, without any window on screen.
// The view lends itself for the render: its mapping, client size and render switches are set for the
// picture and put back afterwards, so the view on screen is unchanged. Pictures taller than the strip
// budget are rendered strip by strip through the same mapping, so strips join without a seam.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

#include "database/block.h"
#include "database/qy_dib.h"
#include "foundation/path_text.h"
#include "foundation/safe_file.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/view_state_keeper.h"
#include "view/view_window.h"

namespace {

VzWindow::OffscreenLimits& Limits() {
    static VzWindow::OffscreenLimits limits;
    return limits;
}

// The mapping of a whole picture: the drawing point of its top-left pixel corner and the units per pixel.
struct PictureMapping {
    double originX = 0, originY = 0, unitsPerPixel = 1;
    uint32_t width = 0, height = 0;
};

// The rectangle fitted into width x height pixels about its centre, as a view fits its target.
PictureMapping FitPicture(const VzDRect& rect, uint32_t width, uint32_t height) {
    PictureMapping m;
    m.width = width;
    m.height = height;
    m.unitsPerPixel = std::max(rect.Width() / width, rect.Height() / height);
    m.originX = rect.CenterX() - width * m.unitsPerPixel / 2;
    m.originY = rect.CenterY() + height * m.unitsPerPixel / 2;
    return m;
}

int32_t ResolutionOf(double unitsPerPixel) {
    const double r = std::trunc(1000.0 / unitsPerPixel + 0.5);
    return r >= INT32_MAX ? INT32_MAX : int32_t(r);
}

// Rows of one strip: as many as fit the strip budget in 32-bit pixels, at least one.
uint32_t StripRows(uint32_t width, uint32_t height) {
    const uint64_t perRow = uint64_t{width} * 4;
    const uint64_t rows = std::max<uint64_t>(Limits().stripBytes / perRow, 1);
    return uint32_t(std::min<uint64_t>(rows, height));
}

// A strip row (top row first, 32-bit pixels) as 24-bit blue, green, red bytes.
void StripRowTo24(const uint32_t* source, uint32_t width, uint8_t* target) {
    for (uint32_t x = 0; x < width; ++x) {
        const uint32_t v = source[x];
        target[3 * x] = uint8_t(v);
        target[3 * x + 1] = uint8_t(v >> 8);
        target[3 * x + 2] = uint8_t(v >> 16);
    }
}

// A strip row as 1-bit mask bits, most significant bit first: 0 for black, 1 for any other colour.
void StripRowTo1(const uint32_t* source, uint32_t width, uint8_t* target, size_t stride) {
    std::memset(target, 0, stride);
    for (uint32_t x = 0; x < width; ++x)
        if ((source[x] & 0xFFFFFFu) != 0)
            target[x >> 3] |= uint8_t(0x80u >> (x & 7));
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// The file header, info header and palette of a bottom-up BMP file; empty when the file would pass the
// format's 4 GiB size field.
std::vector<uint8_t> BmpHeaders(uint32_t width, uint32_t height, uint32_t bitCount, int32_t resolution) {
    const uint32_t entries = CQyDib::PaletteEntriesOf(bitCount);
    const uint64_t imageSize = CQyDib::RowStride(width, bitCount) * height;
    const uint64_t offset = CQyDib::kFileHeaderSize + CQyDib::kInfoHeaderSize + 4ull * entries;
    if (offset + imageSize > std::numeric_limits<uint32_t>::max())
        return {};
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    PutU32(out, uint32_t(offset + imageSize));
    PutU32(out, 0);
    PutU32(out, uint32_t(offset));
    PutU32(out, CQyDib::kInfoHeaderSize);
    PutU32(out, width);
    PutU32(out, height);
    PutU16(out, 1);
    PutU16(out, uint16_t(bitCount));
    PutU32(out, 0);
    PutU32(out, uint32_t(imageSize));
    PutU32(out, uint32_t(resolution));
    PutU32(out, uint32_t(resolution));
    PutU32(out, 0);
    PutU32(out, 0);
    // A mask's two entries: black, white.
    for (uint32_t i = 0; i < entries; ++i) {
        const uint8_t level = i == 0 ? 0 : 255;
        out.insert(out.end(), {level, level, level, 0});
    }
    return out;
}

// The picture scaled to width x height by box averages (each target pixel the mean of the source pixels
// its box covers): the snapshot's own resampling when the image library is not loaded.
bool BoxResize24(const CQyDib& source, CQyDib& target, uint32_t width, uint32_t height) {
    if (source.BitCount() != 24 || !target.Create(width, height, 24, nullptr, source.IsTopDown()))
        return false;
    target.header.xPelsPerMeter = source.header.xPelsPerMeter;
    target.header.yPelsPerMeter = source.header.yPelsPerMeter;
    const uint64_t sw = uint32_t(source.Width()), sh = source.Rows();
    for (uint32_t i = 0; i < height; ++i) {
        const uint64_t r0 = i * sh / height;
        const uint64_t r1 = std::max(r0 + 1, (i + uint64_t{1}) * sh / height);
        uint8_t* d = target.Row(i);
        for (uint32_t j = 0; j < width; ++j) {
            const uint64_t c0 = j * sw / width;
            const uint64_t c1 = std::max(c0 + 1, (j + uint64_t{1}) * sw / width);
            uint64_t sum[3] = {0, 0, 0};
            for (uint64_t r = r0; r < r1; ++r) {
                const uint8_t* p = source.Row(uint32_t(r)) + 3 * c0;
                for (uint64_t c = c0; c < c1; ++c, p += 3)
                    for (int k = 0; k < 3; ++k)
                        sum[k] += p[k];
            }
            const uint64_t n = (r1 - r0) * (c1 - c0);
            for (int k = 0; k < 3; ++k)
                d[3 * j + k] = uint8_t((sum[k] + n / 2) / n);
        }
    }
    return true;
}

}  // namespace

VzWindow::OffscreenLimits VzWindow::GetOffscreenLimits() { return Limits(); }

void VzWindow::SetOffscreenLimits(const OffscreenLimits& limits) {
    const OffscreenLimits defaults;
    Limits().pictureBytes = limits.pictureBytes ? limits.pictureBytes : defaults.pictureBytes;
    Limits().stripBytes = limits.stripBytes ? limits.stripBytes : defaults.stripBytes;
}

bool VzWindow::OffscreenPictureSize(const VzDRect& rect, double unitsPerPixel, uint32_t& width, uint32_t& height) {
    width = height = 0;
    if (!rect.IsFinite() || !std::isfinite(unitsPerPixel) || unitsPerPixel <= 0)
        return false;
    const VzDRect r = rect.Ordered();
    const double w = std::trunc(r.Width() / unitsPerPixel + 0.5);
    const double h = std::trunc(r.Height() / unitsPerPixel + 0.5);
    // Also refuses a length that overflows to infinity (a rectangle from -1e308 to 1e308).
    if (!(w >= 2 && w <= INT32_MAX && h >= 2 && h <= INT32_MAX))
        return false;
    width = uint32_t(w);
    height = uint32_t(h);
    return true;
}

void VzWindow::RenderStrip(VzBitmap& strip, double originX, double originY, double unitsPerPixel,
                           uint32_t width, uint32_t firstRow, uint32_t rows) {
    // The strip's own mapping, set directly: a fit would round the scale again and a view change would
    // repaint the screen, store the view in the block and tell the host.
    s_.clientLeft = s_.clientTop = 0;
    s_.clientWidth = width;
    s_.clientHeight = rows;
    s_.unitsPerPixelX = s_.unitsPerPixelY = unitsPerPixel;
    s_.originX = originX;
    s_.originY = originY - double(firstRow) * unitsPerPixel;
    s_.visible = VzDRect{s_.originX, s_.originY - rows * unitsPerPixel, s_.originX + width * unitsPerPixel,
                         s_.originY};
    s_.target = s_.visible;
    s_.limitsScale = 0;
    s_.minScale = std::min(s_.minScale, unitsPerPixel);
    if (strip.Width() != int(width) || strip.Height() != int(rows))
        strip.Reset(int(width), int(rows));
    VzDC dc(strip);
    dc.FillSolidRect(VzRect{0, 0, int(width), int(rows)}, rasterMode_ == kRasterMask ? 0x000000
                                                            : stripOnPaper_ ? 0xFFFFFF : background_);
    OnRender(dc);
}

void VzWindow::RenderStrips(const VzDRect& rect, uint32_t width, uint32_t height, bool mask, bool printStyle,
                            bool bottomFirst, const std::function<bool(const VzBitmap&, uint32_t)>& take) {
    const PictureMapping m = FitPicture(rect.Ordered(), width, height);
    ViewStateKeeper keep(*this, s_);
    rasterMode_ = mask ? kRasterMask : kRasterColor;
    printMode_ = printStyle;
    showSelection_ = false;
    const uint32_t stripRows = StripRows(width, height);
    const uint32_t strips = (height + stripRows - 1) / stripRows;
    VzBitmap strip;
    for (uint32_t k = 0; k < strips; ++k) {
        const uint32_t first = (bottomFirst ? strips - 1 - k : k) * stripRows;
        const uint32_t rows = std::min(stripRows, height - first);
        RenderStrip(strip, m.originX, m.originY, m.unitsPerPixel, width, first, rows);
        if (!take(strip, first))
            break;
    }
    s_ = keep.Kept();
}

bool VzWindow::RenderRectToDib(const VzDRect& rect, double unitsPerPixel, CQyDib& picture, bool mask,
                               bool printStyle) {
    picture.Clear();
    uint32_t width = 0, height = 0;
    if (!OffscreenPictureSize(rect, unitsPerPixel, width, height))
        return false;
    if (CQyDib::RowStride(width, 24) * height > Limits().pictureBytes)
        return false;
    if (!picture.Create(width, height, 24, nullptr, false))
        return false;
    picture.header.xPelsPerMeter = picture.header.yPelsPerMeter = ResolutionOf(unitsPerPixel);
    RenderStrips(rect, width, height, mask, printStyle, false, [&](const VzBitmap& strip, uint32_t first) {
        // Picture rows are stored bottom row first.
        for (int y = 0; y < strip.Height(); ++y)
            StripRowTo24(strip.Row(y), width, picture.Row(height - 1 - (first + uint32_t(y))));
        return true;
    });
    return true;
}

bool VzWindow::SaveRectBitmap(const VzDRect& rect, double unitsPerPixel, std::u16string_view fileName, bool mask,
                              bool printStyle) {
    uint32_t width = 0, height = 0;
    if (fileName.empty() || !OffscreenPictureSize(rect, unitsPerPixel, width, height))
        return false;
    const bool fitsMemory = CQyDib::RowStride(width, 24) * height <= Limits().pictureBytes;
    if (fitsMemory) {
        CQyDib picture;
        if (!RenderRectToDib(rect, unitsPerPixel, picture, mask, printStyle))
            return false;
        if (!mask)
            return picture.SaveFile(fileName);
        CQyDib bits;
        if (!bits.MonochromeFrom(picture))
            return false;
        bits.header.xPelsPerMeter = picture.header.xPelsPerMeter;
        bits.header.yPelsPerMeter = picture.header.yPelsPerMeter;
        return bits.SaveFile(fileName);
    }
    // Too large to hold: only a BMP file can take the rows as they are rendered.
    if (GetFileExtension(fileName) != u"bmp")
        return false;
    const uint32_t bitCount = mask ? 1 : 24;
    const std::vector<uint8_t> headers = BmpHeaders(width, height, bitCount, ResolutionOf(unitsPerPixel));
    if (headers.empty())
        return false;
    SafeFileWriter writer;
    if (!writer.Open(fileName) || !writer.Write(headers.data(), headers.size()))
        return false;
    const size_t stride = size_t(CQyDib::RowStride(width, bitCount));
    std::vector<uint8_t> row(stride, 0);
    // Bottom strip first, each strip's rows bottom up: the order of the file's rows.
    RenderStrips(rect, width, height, mask, printStyle, true, [&](const VzBitmap& strip, uint32_t) {
        for (int y = strip.Height(); y-- > 0;) {
            if (mask)
                StripRowTo1(strip.Row(y), width, row.data(), stride);
            else
                StripRowTo24(strip.Row(y), width, row.data());
            writer.Write(row.data(), stride);
        }
        return !writer.Failed();
    });
    return writer.Commit();
}

std::vector<uint8_t> VzWindow::RenderSnapshotBmp(int32_t width, int32_t height) {
    if (width < 2 || height < 2)
        return {};
    // The visible rectangle widened to the picture's proportions about its centre.
    const VzDRect v = Visible();
    const double aspect = double(width) / height;
    double w = v.Width(), h = v.Height();
    if (h > 0 && aspect > w / h)
        w = h * aspect;
    else
        h = w / aspect;
    const VzDRect area{v.CenterX() - w / 2, v.CenterY() - h / 2, v.CenterX() + w / 2, v.CenterY() + h / 2};

    const bool marker = settings_.basePointMarker;
    settings_.basePointMarker = false;
    CQyDib picture;
    const bool rendered = RenderRectToDib(area, UnitsPerPixel(), picture, false, false);
    settings_.basePointMarker = marker;
    if (!rendered)
        return {};
    if (picture.Width() == width && picture.Rows() == uint32_t(height))
        return picture.SaveToMemory();
    CQyDib scaled;
    if (!scaled.ResizeFrom(picture, uint32_t(width), uint32_t(height), 0) &&
        !BoxResize24(picture, scaled, uint32_t(width), uint32_t(height)))
        return {};
    return scaled.SaveToMemory();
}

std::vector<uint8_t> VzWindow::RenderSnapshotBmpKeepView(int32_t width, int32_t height) {
    VzDbBlock* block = LiveBlock();
    const CGeLine kept = block ? block->viewRect : CGeLine{};
    std::vector<uint8_t> bytes = RenderSnapshotBmp(width, height);
    // A host procedure called during the render may have removed the block: only a live one is put back.
    if (block && block == LiveBlock())
        block->SetViewRect(kept);
    return bytes;
}
