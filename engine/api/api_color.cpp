// The colour functions: composing RGB values, reading colour texts, and the engine palette's entries.

#include <cstdint>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/color_text.h"

namespace {

constexpr int32_t kIndexByLayer = 256;
constexpr int32_t kIndexNotAColor = 7;

int Red(uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }
int Green(uint32_t rgb) { return static_cast<int>((rgb >> 8) & 0xFF); }
int Blue(uint32_t rgb) { return static_cast<int>((rgb >> 16) & 0xFF); }

// The RGB value of a colour text that names one ("r,g,b"); false for every other text.
bool RgbOfText(const char16_t* text, uint32_t& rgb) {
    uint32_t color = 0;
    if (!ColorFromText(color, HostText(text), true) || !ColorIsRgb(color))
        return false;
    rgb = color & kVzRgbMask;
    return true;
}

template <class T>
void Put(T* out, T value) {
    if (out)
        *out = value;
}

}  // namespace

VZ_API int vzColorRGB(int Red, int Green, int Blue) {
    uint32_t color = 0;
    MakeRgb(color, Red, Green, Blue);
    return static_cast<int>(color);
}

VZ_API BOOL vzColorIsRGB(const char16_t* szColor) {
    return ApiGuard(BOOL{0}, [&] {
        uint32_t rgb = 0;
        return RgbOfText(szColor, rgb) ? 1 : 0;
    });
}

VZ_API int vzColorGetRed(const char16_t* szColor) {
    return ApiGuard(0, [&] {
        uint32_t rgb = 0;
        return RgbOfText(szColor, rgb) ? Red(rgb) : 0;
    });
}

VZ_API int vzColorGetGreen(const char16_t* szColor) {
    return ApiGuard(0, [&] {
        uint32_t rgb = 0;
        return RgbOfText(szColor, rgb) ? Green(rgb) : 0;
    });
}

VZ_API int vzColorGetBlue(const char16_t* szColor) {
    return ApiGuard(0, [&] {
        uint32_t rgb = 0;
        return RgbOfText(szColor, rgb) ? Blue(rgb) : 0;
    });
}

VZ_API int vzColorGetIndex(const char16_t* szColor, BOOL bByForms) {
    return ApiGuard(kIndexNotAColor, [&] {
        uint32_t color = 0;
        if (!ColorFromText(color, HostText(szColor), bByForms != 0))
            return kIndexNotAColor;
        // Palette colours give their index (ByBlock 0, ByLayer 256), RGB colours the nearest entry.
        return ColorToIndex(color);
    });
}

VZ_API BOOL vzColorToVal(const char16_t* szColor, int* pIsRGB, int* pIndex, int* pRed, int* pGreen, int* pBlue) {
    return ApiGuard(BOOL{0}, [&] {
        uint32_t color = 0;
        if (!ColorFromText(color, HostText(szColor), true))
            return 0;
        const bool rgb = ColorIsRgb(color);
        int index = 0;
        if (!rgb) {
            // ByColor and the background have no index of their own here.
            const int32_t i = ColorGetIndex(color);
            index = (i >= 0 && i <= kIndexByLayer) ? i : 0;
        }
        // Without a drawing, ByBlock, ByLayer, colour 7, ByColor and the background resolve to white.
        const uint32_t channels = ColorToRgb(color, nullptr);
        Put(pIsRGB, rgb ? 1 : 0);
        Put(pIndex, index);
        Put(pRed, Red(channels));
        Put(pGreen, Green(channels));
        Put(pBlue, Blue(channels));
        return 1;
    });
}

VZ_API BOOL vzColorGetPalette(int Index, int* pRed, int* pGreen, int* pBlue) {
    const bool readable = Index >= 1 && Index <= 255 && Index != 7;
    const uint32_t rgb = readable ? GetPaletteEntry(Index) : 0;
    Put(pRed, Red(rgb));
    Put(pGreen, Green(rgb));
    Put(pBlue, Blue(rgb));
    return readable ? 1 : 0;
}

VZ_API BOOL vzColorSetPalette(int Index, int Red, int Green, int Blue) {
    uint32_t rgb = 0;
    MakeRgb(rgb, Red, Green, Blue);
    return SetPaletteEntry(Index, rgb) ? 1 : 0;
}
