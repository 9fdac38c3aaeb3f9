// The picture a camera view shows while no camera is connected.
#include <cstring>
#include <vector>

#include "foundation/compression.h"
#include "service/camera_grabber.h"

namespace {

// The engine's own placeholder, a packed picture block (tools/make_camera_placeholder.py).
constexpr uint8_t kPlaceholderBlock[] = {
#include "service/camera_placeholder.inc"
};

// Pictures larger than this are not unpacked from a block (the placeholder is far smaller).
constexpr uint32_t kMaxUnpackedSize = 64u << 20;

uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

struct Placeholder {
    CQyDib picture;
    bool made = false;
};

Placeholder& PlaceholderState() {
    static Placeholder state;
    return state;
}

}  // namespace

bool LoadPackedPicture(CQyDib& picture, const uint8_t* block, size_t size) {
    picture.Clear();
    if (!block || size < 8)
        return false;
    const uint32_t unpacked = ReadU32(block);
    const uint32_t packed = ReadU32(block + 4);
    if (unpacked == 0 || unpacked > kMaxUnpackedSize || packed > size - 8)
        return false;
    std::vector<uint8_t> image(size_t(unpacked) + 32);
    if (InflateBuffer(image.data(), image.size(), block + 8, packed) != int64_t(unpacked))
        return false;
    return picture.LoadFromMemory(image.data(), unpacked, true) && picture.IsValid();
}

void MakePatternPicture(CQyDib& picture) {
    if (!picture.Create(320, 240, 24, nullptr, false))
        return;
    uint8_t* bits = picture.Bits();
    const size_t n = size_t(picture.Stride()) * picture.Rows();
    for (size_t i = 0; i < n; ++i)
        bits[i] = static_cast<uint8_t>((37 * i) % 256);
}

const CQyDib& CameraPlaceholderPicture() {
    Placeholder& p = PlaceholderState();
    if (!p.made) {
        if (!LoadPackedPicture(p.picture, kPlaceholderBlock, sizeof kPlaceholderBlock))
            MakePatternPicture(p.picture);
        p.made = true;
    }
    return p.picture;
}
