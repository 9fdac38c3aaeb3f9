#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Little-endian values of the font file.
inline uint16_t FontU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t FontU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// The engine's vector font format (files with the extension "vzf"; a memory image has the same layout).
// All values little-endian.
//
// Header, 100 bytes:
//    0   6  "TMFONT"
//    6   2  version, two ASCII digits "00" to "02"
//    8  48  font name, 8-bit text, zero-terminated (at most 30 characters are taken)
//   56   2  glyph count N
//   58   2  units: every stored coordinate and metric is divided by it
//   60   4  flags: bit 0 the glyphs are closed outlines that may be filled
//   64   4  offset of the glyph data area from the start of the file
//   68   1  point record form: 0 five-byte points (with a flag byte), anything else four-byte points
//   69  31  reserved
// Glyph index at 100: N entries {u16 character code, u32 offset of the glyph record from the data area},
// ascending by code.
// Glyph record, version 1: int16 width (right edge and advance), int16 ink top, u8 contour count C.
// Versions 0 and 2: int16 right, int16 advance, int16 ink top, u8 C, u8 name length L, then L bytes of
// name. Then C bytes of contour point counts, then the points: int16 x, int16 y (and u8 flag with five-byte
// points).

inline constexpr size_t kVectorFontHeaderSize = 100;
inline constexpr size_t kVectorFontIndexEntrySize = 6;
inline constexpr size_t kVectorFontNameOffset = 8;
inline constexpr size_t kVectorFontNameField = 48;
inline constexpr size_t kVectorFontMaxName = 30;       // characters taken from the header
inline constexpr size_t kVectorFontMaxGlyphName = 59;  // characters taken from a glyph record
inline constexpr int kVectorFontMaxVersion = 2;

// The fields of a vector font header.
struct VectorFontHeader {
    int version = 0;
    std::u16string name;
    uint16_t glyphCount = 0;
    uint16_t units = 0;
    uint32_t flags = 0;
    uint32_t dataBase = 0;
    bool widePoints = false;  // five-byte point records
};

// Reads a header from its first 100 bytes: false unless the tag is "TMFONT" and the version digits give 0
// to 2.
bool ParseVectorFontHeader(const uint8_t* bytes, VectorFontHeader& out);

// The font name at offset 8 of a 100-byte header (8-bit text, at most 30 characters), whatever the tag.
std::u16string VectorFontHeaderName(const uint8_t* bytes);
