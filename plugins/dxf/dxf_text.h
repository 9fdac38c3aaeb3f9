#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How the DXF writer prints numbers and texts.

// A real with exactly `decimals` digits after the point (0..16; '.' whatever the locale), then trailing
// zeros removed, keeping one after the point ("2.5", "3.0", "100" with 0 decimals). A value that is no
// finite number is written as 0. Appends to `out`.
void AppendDxfReal(std::string& out, double value, int decimals);
std::string DxfReal(double value, int decimals);

// How a name or text is turned into the 8-bit text of the file (Windows-1252, '?' for the characters the
// code page lacks). Every name (layers, linetypes, text styles, blocks) follows one rule for the characters
// the code page lacks: Latin letters in their place where they have a transliteration (DxfLatinName), else
// '_'.
enum class DxfTextKind {
    Layer,      // upper case, blanks and the characters no layer name may hold become '_', 255 bytes
    Name,       // linetype, text style and block names: upper case, blanks and '?' become '_', 255 bytes
    FontFile,   // the font file name without its extension, 255 bytes
    Description,// a linetype's description, 499 bytes
    Text,       // a text string, 499 bytes
    Handle,     // an entity handle, 30 bytes
};

// Longest text of a kind, in bytes.
size_t DxfTextLimit(DxfTextKind kind);

// The 8-bit form of `text`. A value is one line of the file, so line breaks and other control characters
// become blanks (in names, '_').
std::string DxfText(std::u16string_view text, DxfTextKind kind);
