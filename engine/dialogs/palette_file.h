#pragma once

// The palette file (.vzp; .tmq files read the same way): 8-bit text, 256 lines ending in CR LF, line i for
// palette entry i: "%3d %3d %3d %3d %d" (index, red, green, blue, index), except the fixed lines of
// entries 0 and 7, which stand for ByBlock and the foreground colour and are never read back.

#include <cstddef>
#include <string>
#include <string_view>

struct VzPalette;

// The name that stands for the default palette where a palette file name is asked for.
inline constexpr std::u16string_view kDefaultPaletteName = u"<default>";

// Longest line the reader takes (without its line end); a longer line is ignored.
inline constexpr size_t kMaxPaletteLineChars = 309;
// Lines the reader looks at.
inline constexpr int kPaletteFileLines = 256;

// The file's bytes for the palette.
std::string FormatPaletteFile(const VzPalette& palette);

// Writes the palette file (a temporary file renamed over the target); false when it cannot be written.
bool SavePaletteFile(std::u16string_view path, const VzPalette& palette);
// Reads the file into the palette: of the first 256 lines, each line that ends with a line feed, is not
// longer than 309 characters and begins with four integers (index, red, green, blue; white space between
// them) sets entry index when it is 1..255 and not 7, each channel taken modulo 256; every other line is
// ignored. False when the file cannot be opened or read.
bool LoadPaletteFile(std::u16string_view path, VzPalette& palette);
