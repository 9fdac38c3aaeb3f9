// A reader plug-in for the tests of the Open dialog's preview. Its preview entry answers by the file's
// name: a name ending in "none.tst" gets no picture (0), a name ending in "huge.tst" a size larger than
// the block, any other a 4 x 2 picture, red above and blue below, as a 24-bit BMP file image. It also has
// an options dialog, which only records how it was called.

#include <cstdint>
#include <cstring>

namespace {

bool EndsWith(const char16_t* text, const char* tail) {
    size_t n = 0;
    while (text[n])
        ++n;
    const size_t m = std::strlen(tail);
    if (m > n)
        return false;
    for (size_t i = 0; i < m; ++i)
        if (text[n - m + i] != static_cast<char16_t>(tail[i]))
            return false;
    return true;
}

void Put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int VzPlug_GetPreview(const char16_t* fileName, void* block,
                                                                        int blockSize) {
    if (!fileName || !block)
        return 0;
    if (EndsWith(fileName, "none.tst"))
        return 0;
    if (EndsWith(fileName, "huge.tst"))
        return blockSize + 1;
    constexpr uint32_t kWidth = 4, kHeight = 2, kStride = 12, kBits = 54, kSize = kBits + kStride * kHeight;
    if (blockSize < static_cast<int>(kSize))
        return 0;
    uint8_t* p = static_cast<uint8_t*>(block);
    std::memset(p, 0, kSize);
    p[0] = 'B';
    p[1] = 'M';
    Put32(p + 2, kSize);
    Put32(p + 10, kBits);
    Put32(p + 14, 40);
    Put32(p + 18, kWidth);
    Put32(p + 22, kHeight);  // bottom-up rows
    Put16(p + 26, 1);
    Put16(p + 28, 24);
    Put32(p + 34, kStride * kHeight);
    for (uint32_t x = 0; x < kWidth; ++x) {
        uint8_t* bottom = p + kBits + x * 3;            // blue (stored blue, green, red)
        uint8_t* top = p + kBits + kStride + x * 3;     // red
        bottom[0] = 255;
        top[2] = 255;
    }
    return static_cast<int>(kSize);
}

// The options dialog: counts its calls and keeps its last arguments, which the tests read back through
// TestPlug_OptionsCalls.
namespace {
int g_optionsCalls = 0;
int g_optionsInterface = -1;
void* g_optionsParent = nullptr;
int g_optionsSave = -1;
}  // namespace

extern "C" __attribute__((visibility("default"))) void VzPlug_DlgOptions(int interfaceIndex, void* parent,
                                                                         uint8_t saveSettings) {
    ++g_optionsCalls;
    g_optionsInterface = interfaceIndex;
    g_optionsParent = parent;
    g_optionsSave = saveSettings;
}

extern "C" __attribute__((visibility("default"))) int TestPlug_OptionsCalls(int* interfaceIndex, void** parent,
                                                                           int* saveSettings) {
    *interfaceIndex = g_optionsInterface;
    *parent = g_optionsParent;
    *saveSettings = g_optionsSave;
    return g_optionsCalls;
}
