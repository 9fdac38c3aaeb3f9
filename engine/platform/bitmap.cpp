/*
 * Holds a picture as rows of 32-bit pixels and moves it to and from engine bitmaps and image
 * files. The conversions into the bitmap size the storage through Reset and then overwrite it row
 * by row; those out of it refuse an empty picture. Rows are held top first here, so writing a
 * bottom-up engine bitmap reverses their order.
 */
#include "platform/bitmap.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstring>

#include "database/qy_dib.h"
#include "foundation/safe_file.h"
#include "foundation/text_file.h"
#include "platform/dib_rows.h"
#include "platform/qt_text.h"

namespace {

// Largest picture file read whole: the toolkit's decoders take at most 2 GB at a time.
constexpr size_t kMaxImageFileBytes = size_t{1} << 30;

}  // namespace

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
    // Both factors are widened before multiplying: 50000 x 50000 is 2,500,000,000, beyond a 32-bit
    // int. The assign overwrites old pixels too, so nothing survives a resize, even one to the
    // same size.
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

bool VzBitmap::FromDib(const CQyDib& dib) {
    if (!DibRowsReadable(dib)) {
        Reset(0, 0);
        return false;
    }
    const int height = static_cast<int>(dib.Rows());
    Reset(dib.Width(), height, 0xFF000000u);
    for (int y = 0; y < height; ++y)
        ReadDibRow(dib, y, Row(y));
    if (dib.BitCount() == 32) {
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
            // With three rows stored bottom-up, row 0 goes to 3 - 1 - 0 = 2 and row 2 to 0. The
            // engine bitmap's own Stride places the rows, while only rowBytes of each are copied.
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
    // In a bitmap info header a negative height marks rows stored top first, matching the order in
    // which the loop below writes them.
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


bool VzBitmap::SavePng(std::u16string_view path) const {
    if (IsEmpty() || path.empty())
        return false;
    // The image borrows pixels_ without copying, which is enough because it is encoded before this
    // call returns. Format_ARGB32 reads the same 0xAARRGGBB values, with alpha not premultiplied.
    const QImage image(reinterpret_cast<const uchar*>(pixels_.data()), width_, height_,
                       static_cast<qsizetype>(width_) * 4, QImage::Format_ARGB32);
    // Encoded in memory, then written whole beside the target and renamed over it.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return false;
    return WriteFileSafely(path, png.constData(), static_cast<size_t>(png.size()));
}

bool VzBitmap::LoadImageFile(std::u16string_view path) {
    if (path.empty())
        return false;
    std::string bytes;
    if (!ReadFileBytes(path, bytes, kMaxImageFileBytes))
        return false;
    // Decoding goes into a separate image, so a file that cannot be read or decoded leaves the
    // present picture untouched; FromDib, by contrast, empties it on failure.
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())) ||
        image.isNull())
        return false;
    // After this every pixel is four bytes in the layout of Row, whatever the file's depth, so
    // whole rows can be copied below.
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return false;
    Reset(image.width(), image.height());
    for (int y = 0; y < height_; ++y)
        std::memcpy(Row(y), image.constScanLine(y), static_cast<size_t>(width_) * 4);
    return true;
}
