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

// How a name or text is turned into the 8-bit text of the file: Windows-1252, and each character the code
// page lacks as the escape "\U+XXXX" (its UTF-16 code in four upper-case hexadecimal digits) that readers
// since release 2000 decode; a character beyond the first 65,536 is written as the two escapes of its UTF-16
// halves. A backslash that would start such an escape (or a "\M+nXXXX") is written as "\U+005C". A text is
// cut at its kind's limit, counted in UTF-16 units as readers decode them (an escape one), before the character
// that would cross it: never inside an escape nor between the halves of a character.
//
// Block names alone hold no escape: readers of release 10 files make a block record of each block's name and
// refuse a name with a backslash, and with it the whole file. A block name keeps readable and apart from the
// others in Latin letters instead (DxfLatinName), '_' for a character without them.
enum class DxfTextKind {
    Layer,      // upper case, blanks and the characters no layer name may hold become '_', 255 bytes
    Name,       // linetype and text style names: ASCII letters upper case, blanks and '?' become '_', 255 bytes
    Block,      // block names: as Name, and in Latin letters only where the code page lacks a character
    FontFile,   // the font file name without its extension, 255 bytes
    Description,// a linetype's description, 499 bytes
    Text,       // a text string, 499 bytes
    Handle,     // an entity handle, 30 bytes
};

// Longest text of a kind, in UTF-16 units as readers decode it (a character of Windows-1252 one, an escape one).
size_t DxfTextLimit(DxfTextKind kind);

// The 8-bit form of `text`. A value is one line of the file, so line breaks and other control characters
// become blanks (in names, '_').
std::string DxfText(std::u16string_view text, DxfTextKind kind);

// The length in bytes of the longest head of `text` (as DxfText wrote it) of at most `units` UTF-16 units as
// readers decode them that ends between two characters: not inside an escape, nor between the two escapes of
// a character beyond the first 65,536.
size_t DxfTextHead(std::string_view text, size_t units);
