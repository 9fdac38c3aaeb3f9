#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class VzDrawing;
class VzStream;

// Colour values of entities, layers, styles and drawings: one 32-bit value.
// - bit 31 clear: an RGB colour 0x00BBGGRR (red in the low byte, the Windows COLORREF layout);
// - 0x80000000 ByBlock (palette index 0), 0x80000000 + n the palette colour n (1..255; 7 is the
//   foreground colour), 0x80000100 ByLayer (index 256), 0x80000102 ByColor, 0x80000103 the background.
// The index of a palette-type value (bit 31 set) is its low 9 bits.
inline constexpr uint32_t kVzColorPaletteBit = 0x80000000u;
inline constexpr uint32_t kVzColorByBlockValue = 0x80000000u;
inline constexpr uint32_t kVzColorByLayerValue = 0x80000100u;
inline constexpr uint32_t kVzColorByColorValue = 0x80000102u;
inline constexpr uint32_t kVzColorBackgroundValue = 0x80000103u;
inline constexpr uint32_t kVzColorForegroundValue = 0x80000007u;
inline constexpr uint32_t kVzRgbMask = 0x00FFFFFFu;
inline constexpr uint32_t kVzRgbWhite = 0x00FFFFFFu;

// The engine's 256-entry palette (RGB values 0x00BBGGRR), shared by all drawings and never saved with
// them. Entry 7 is a placeholder: palette colour 7 is always drawn in the drawing's foreground colour.
struct VzPalette {
    static constexpr int32_t kSize = 256;
    std::array<uint32_t, kSize> entries{};

    VzPalette() { Reset(); }
    // Back to the default palette.
    void Reset();
};

// The engine's one palette.
VzPalette& EnginePalette();

// Entry `index` (0..255) of the default palette: the basic colours 0..9, the DXF colour index wheel
// 10..249 and the greys 250..255; 0 for other indexes.
uint32_t DefaultPaletteEntry(int32_t index);

// Writes the default palette into all 256 entries.
void LoadDefaultPalette();
// The palette entry for 0..255, else 0.
uint32_t GetPaletteEntry(int32_t index);
// Stores the entry for 1..255 except 7 and answers true; false, nothing changed, otherwise.
bool SetPaletteEntry(int32_t index, uint32_t rgb);

// 0 gives ByBlock, 1..255 the palette colour, 256 ByLayer, 259 the background; any other index leaves
// `color` unchanged and answers false.
bool IndexToColor(uint32_t& color, int32_t index);
// With `palette`: IndexToColor; without: the integer masked to 0xFFFFFF (an RGB colour).
bool SetColorFromInt(uint32_t& color, bool palette, int32_t value);
// r + 256 g + 65536 b, each component taken as a byte.
void MakeRgb(uint32_t& color, int32_t r, int32_t g, int32_t b);

inline bool ColorIsRgb(uint32_t color) { return (color & kVzColorPaletteBit) == 0; }
// True for a palette colour with index 1..255.
bool ColorIsIndex(uint32_t color);
// True for ByBlock, palette colour 7, ByLayer and ByColor.
bool ColorIsSpecial(uint32_t color);
// The index 0..256 of a palette-type value; 0 for RGB values and for indexes above 256.
int32_t ColorGetIndex(uint32_t color);
inline bool ColorsEqual(uint32_t a, uint32_t b) { return a == b; }
inline bool ColorsDiffer(uint32_t a, uint32_t b) { return a != b; }

// A colour in a binary record: one int32.
uint32_t ReadColor(VzStream& s);
void WriteColor(VzStream& s, uint32_t color);

// The short text of property texts, the layer properties and files: "r, g, b" for RGB, the index for
// palette colours 1..255, "ByBlock", "ByLayer". Other values (background, ByColor, indexes above 255)
// have no text: `out` is emptied and the answer is false.
bool ColorToText(uint32_t color, std::u16string& out);
// The text of lists and grids: "r,g,b" for RGB, the language texts of the special values and of the
// palette colours 1..9, the number of other palette colours.
std::u16string ColorDisplayText(uint32_t color);

// Reads a colour text: "ByLayer" or "256" and "ByBlock" or "0" (only with `allowByForms`), the names red,
// yellow, green, cyan, blue, magenta, foreground, gray and ltgray (palette colours 1..9; all of these
// words without regard to case), three integers "r,g,b" each 0..255 (blanks may precede each number),
// or a text that begins with an integer 1..255 (that palette colour). True and `color` set when the text
// is a colour; false and `color` unchanged otherwise.
bool ColorFromText(uint32_t& color, std::u16string_view text, bool allowByForms);
// ColorFromText; on failure `color` becomes palette colour 7.
bool ColorFromTextOrDefault(uint32_t& color, std::u16string_view text, bool allowByForms);

// The RGB value (0x00BBGGRR) shown for a colour value in a drawing (or without one):
// RGB values themselves; ByLayer the colour of the drawing's current layer; the background the
// drawing's model background colour; ByBlock, palette colour 7 and ByColor the model foreground
// colour; without a drawing all of these are white. Other palette colours: their palette entry.
uint32_t ColorToRgb(uint32_t color, const VzDrawing* drawing);
// The palette index of a colour value: the index of a palette-type value (0 above 256), or for an RGB
// colour the nearest palette entry (sum of the channel differences; entries 1..6 and 8..255, the lowest
// index wins a tie).
int32_t ColorToIndex(uint32_t color);
