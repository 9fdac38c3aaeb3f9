#include "platform/bitmap.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstring>

#include "database/qy_dib.h"

VzBitmap::VzBitmap(int width, int height, uint32_t fill) {
    Reset(width, height, fill);
}

COLORREF VzBitmap::PixelColor(int x, int y) const {
    return Contains(x, y) ? ToColor(Row(y)[x]) : CLR_INVALID;
}

void VzBitmap::SetPixelColor(int x, int y, COLORREF color) {
    if (Contains(x, y))
        Row(y)[x] = FromColor(color);
}

void VzBitmap::Fill(uint32_t value) {
    std::fill(pixels_.begin(), pixels_.end(), value);
}

void VzBitmap::Reset(int width, int height, uint32_t fill) {
    if (width < 1 || height < 1) {
        width_ = height_ = 0;
        pixels_.clear();
        pixels_.shrink_to_fit();
        return;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

namespace {

// One row of an engine bitmap of any depth as pixel values.
void ReadDibRow(const CQyDib& dib, const uint8_t* src, int width, uint32_t* out) {
    const auto paletteColor = [&](unsigned index) {
        const uint8_t* e = dib.palette.data() + 4 * (index & 0xFFu);
        return 0xFF000000u | (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
    };
    switch (dib.BitCount()) {
    case 1:
        for (int x = 0; x < width; ++x)
            out[x] = paletteColor((src[x >> 3] >> (7 - (x & 7))) & 1u);
        break;
    case 4:
        for (int x = 0; x < width; ++x)
            out[x] = paletteColor((x & 1) ? src[x >> 1] & 0x0Fu : src[x >> 1] >> 4);
        break;
    case 8:
        for (int x = 0; x < width; ++x)
            out[x] = paletteColor(src[x]);
        break;
    case 16:
        // Five bits each of red, green and blue.
        for (int x = 0; x < width; ++x) {
            const unsigned v = src[2 * x] | (src[2 * x + 1] << 8);
            const unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
            out[x] = 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
        }
        break;
    case 24:
        for (int x = 0; x < width; ++x)
            out[x] = 0xFF000000u | (uint32_t(src[3 * x + 2]) << 16) | (uint32_t(src[3 * x + 1]) << 8) | src[3 * x];
        break;
    case 32:
        std::memcpy(out, src, static_cast<size_t>(width) * 4);
        break;
    default:
        break;
    }
}

}  // namespace

bool VzBitmap::FromDib(const CQyDib& dib) {
    const uint32_t depth = dib.BitCount();
    const bool known = depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
    if (!dib.IsValid() || !known || dib.Rows() > static_cast<uint32_t>(INT32_MAX) ||
        CQyDib::RowStride(static_cast<uint64_t>(dib.Width()), depth) > dib.Stride()) {
        Reset(0, 0);
        return false;
    }
    const int width = dib.Width();
    const int height = static_cast<int>(dib.Rows());
    const bool topDown = dib.header.height < 0;
    Reset(width, height, 0xFF000000u);
    for (int y = 0; y < height; ++y) {
        const size_t stored = static_cast<size_t>(topDown ? y : height - 1 - y);
        ReadDibRow(dib, dib.Bits() + stored * dib.Stride(), width, Row(y));
    }
    if (depth == 32) {
        // A 32-bit picture whose alpha bytes are all zero does not use them: its pixels are opaque.
        const bool anyAlpha = std::any_of(pixels_.begin(), pixels_.end(), [](uint32_t v) { return (v >> 24) != 0; });
        if (!anyAlpha)
            for (uint32_t& v : pixels_)
                v |= 0xFF000000u;
    }
    return true;
}

bool VzBitmap::ToDib(CQyDib& dib, bool topDown) const {
    if (IsEmpty())
        return false;
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    if (static_cast<uint64_t>(rowBytes) * static_cast<uint64_t>(height_) > CQyDib::kMaxImageSize)
        return false;
    if (width_ >= 2 && height_ >= 2) {
        if (!dib.Create(static_cast<uint32_t>(width_), static_cast<uint32_t>(height_), 32, nullptr, topDown))
            return false;
        for (int y = 0; y < height_; ++y) {
            const size_t stored = static_cast<size_t>(topDown ? y : height_ - 1 - y);
            std::memcpy(dib.Bits() + stored * dib.Stride(), Row(y), rowBytes);
        }
        return true;
    }
    // A picture one pixel wide or high goes through the file image, which takes any size.
    std::vector<uint8_t> bmp(CQyDib::kInfoHeaderSize + rowBytes * static_cast<size_t>(height_), 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(0, CQyDib::kInfoHeaderSize);
    put32(4, static_cast<uint32_t>(width_));
    put32(8, static_cast<uint32_t>(topDown ? -height_ : height_));
    bmp[12] = 1;
    bmp[14] = 32;
    put32(20, static_cast<uint32_t>(rowBytes * static_cast<size_t>(height_)));
    for (int y = 0; y < height_; ++y) {
        const size_t stored = static_cast<size_t>(topDown ? y : height_ - 1 - y);
        std::memcpy(bmp.data() + CQyDib::kInfoHeaderSize + stored * rowBytes, Row(y), rowBytes);
    }
    return dib.LoadFromMemory(bmp.data(), bmp.size(), false);
}

namespace {

QString ToQString(std::u16string_view path) {
    return QString::fromUtf16(path.data(), static_cast<qsizetype>(path.size()));
}

}  // namespace

bool VzBitmap::SavePng(std::u16string_view path) const {
    if (IsEmpty() || path.empty())
        return false;
    const QImage image(reinterpret_cast<const uchar*>(pixels_.data()), width_, height_,
                       static_cast<qsizetype>(width_) * 4, QImage::Format_ARGB32);
    return image.save(ToQString(path), "PNG");
}

bool VzBitmap::LoadImageFile(std::u16string_view path) {
    if (path.empty())
        return false;
    QImage image;
    if (!image.load(ToQString(path)) || image.isNull())
        return false;
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return false;
    Reset(image.width(), image.height());
    for (int y = 0; y < height_; ++y)
        std::memcpy(Row(y), image.constScanLine(y), static_cast<size_t>(width_) * 4);
    return true;
}
