// Fuzz target of the pictures' own bitmap readers: the input is read as a BMP file (through the file
// mapping reader), as a BMP image in memory with and without its file header, as a clipboard block and as
// a packed picture block. Whatever the bytes, no reader may crash, read past them or allocate beyond what
// they describe; a picture one of them accepts must be consistent, convert, and write a BMP image that
// reads back to the same picture.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "database/qy_dib.h"
#include "foundation/utf_convert.h"

namespace {

// The picture's header agrees with its pixels, and what it writes reads back the same.
void CheckAccepted(const CQyDib& picture) {
    if (!picture.IsValid())
        std::abort();
    const uint64_t stride = CQyDib::RowStride(static_cast<uint64_t>(picture.Width()), picture.BitCount());
    if (picture.Stride() != stride || uint64_t{picture.ImageSize()} != stride * picture.Rows())
        std::abort();
    const std::vector<uint8_t> image = picture.SaveToMemory();
    CQyDib again;
    if (!again.LoadFromMemory(image.data(), image.size(), true) || again.SaveToMemory() != image)
        std::abort();
    // Conversions of small pictures (large ones cost time, not coverage).
    if (uint64_t{picture.ImageSize()} <= 65536) {
        CQyDib converted;
        converted.GreyFrom(picture);
        converted.ResizeFrom(picture, 7, 5, 1);
        converted.MonochromeFrom(picture);
        converted.CopyQuad(picture, 6, 6, {-1, -1}, {9, 0}, {8, 7}, {0, 5});
    }
}

// A file in memory that the file reader maps, rewritten for each input.
const std::u16string& InputFile() {
    static const std::u16string path = [] {
        const int fd = ::memfd_create("bitmap", 0);
        return fd < 0 ? std::u16string() : FromUtf8("/proc/self/fd/" + std::to_string(fd));
    }();
    return path;
}

void ReadAsFile(const uint8_t* data, size_t size) {
    const std::u16string& path = InputFile();
    if (path.empty())
        return;
    const int fd = std::atoi(ToUtf8(path).c_str() + 14);
    if (::ftruncate(fd, 0) != 0 || (size && ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)))
        return;
    CQyDib picture;
    if (picture.ReadBmp(path))
        CheckAccepted(picture);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so that a read past it is caught.
    std::vector<uint8_t> bytes(data, data + size);
    CQyDib picture;
    if (picture.LoadFromMemory(bytes.data(), bytes.size(), true))
        CheckAccepted(picture);
    if (picture.LoadFromMemory(bytes.data(), bytes.size(), false, true))
        CheckAccepted(picture);
    if (size > CQyDib::kFileHeaderSize && picture.LoadFromHGlobal(bytes.data() + 14, bytes.size() - 14))
        CheckAccepted(picture);
    if (picture.LoadPackedPicture(bytes.data(), bytes.size()))
        CheckAccepted(picture);
    ReadAsFile(bytes.data(), bytes.size());
    return 0;
}
