/*
 * Makes the font bytes the tests load and moves bytes between strings and files. BuildVectorFont
 * and BuildCffFont each return a whole file image as a std::string, which a test writes out with
 * WriteBytes or passes to a loader from memory. The Put helpers append to the string they are
 * given, so the order of the calls is the layout of the file. The vector font stores its numbers
 * low byte first and the CFF font high byte first, so the two sets of helpers must not be mixed.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/utf_convert.h"
#include "support/temp_folder.h"
#include "test_paths.h"

namespace fonttest {

namespace fs = std::filesystem;

inline std::u16string U(const fs::path& p) { return FromUtf8(p.string()); }

inline void WriteBytes(const fs::path& p, const std::string& bytes) {
    // Binary mode keeps "\n" and "\r\n" as given on every platform; the font map tests compare
    // exact bytes. An existing file is replaced.
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

inline std::string ReadBytes(const fs::path& p) {
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The folder of the built-in fonts in the source tree.
inline fs::path DataFonts() { return fs::path(kVzTestSourceDir) / "data" / "fonts"; }

// ---- vector font files written for tests ----

struct TestPoint {
    int16_t x, y;
    // Stored only in images with widePoints, where a point takes five bytes instead of four. The
    // default lets glyph tables list plain {x, y} pairs.
    uint8_t flag = 1;
};

struct TestGlyph {
    uint16_t code;
    int16_t right;
    int16_t advance;
    // Like right, left out of version "01" records. Its length is stored in one byte, so it can
    // hold at most 255 characters.
    std::string name;
    std::vector<std::vector<TestPoint>> contours;
};

// The point at t on the quadratic Bezier a-c-b.
inline CGePoint Quad(const CGePoint& a, const CGePoint& c, const CGePoint& b, double t) {
    const double u = 1 - t;
    return {u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y};
}

// Negative coordinates arrive cast to uint16_t and so are stored in two's complement: -2 becomes
// FE FF.
inline void PutU16(std::string& s, uint32_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void PutU32(std::string& s, uint32_t v) {
    PutU16(s, v & 0xFFFF);
    PutU16(s, v >> 16);
}

// A vector font image: header "TMFONT" + two version digits, name, glyph index, glyph records back to back.
inline std::string BuildVectorFont(const std::string& version, const std::string& name, uint16_t units,
                                   uint32_t flags, bool widePoints, const std::vector<TestGlyph>& glyphs) {
    std::string records;
    std::vector<uint32_t> offsets;
    for (const TestGlyph& g : glyphs) {
        offsets.push_back(static_cast<uint32_t>(records.size()));
        // Version "01" starts a record with 5 bytes, without right and name; other versions use 8
        // bytes plus the name.
        if (version == "01") {
            PutU16(records, static_cast<uint16_t>(g.advance));
            PutU16(records, 0);
            records.push_back(static_cast<char>(g.contours.size()));
        } else {
            PutU16(records, static_cast<uint16_t>(g.right));
            PutU16(records, static_cast<uint16_t>(g.advance));
            PutU16(records, 0);
            records.push_back(static_cast<char>(g.contours.size()));
            records.push_back(static_cast<char>(g.name.size()));
            records += g.name;
        }
        // The sizes of all contours come before the first point, one byte each, so a contour can
        // have at most 255 points.
        for (const auto& c : g.contours)
            records.push_back(static_cast<char>(c.size()));
        for (const auto& c : g.contours) {
            for (const TestPoint& p : c) {
                PutU16(records, static_cast<uint16_t>(p.x));
                PutU16(records, static_cast<uint16_t>(p.y));
                if (widePoints)
                    records.push_back(static_cast<char>(p.flag));
            }
        }
    }
    std::string out = "TMFONT" + version;
    std::string nameField = name;
    // Pads a short name with zeros and cuts a long one, so the fields after it keep their
    // positions.
    nameField.resize(48, '\0');
    out += nameField;
    PutU16(out, static_cast<uint16_t>(glyphs.size()));
    PutU16(out, units);
    PutU32(out, flags);
    // Where the glyph records start: the 100-byte header plus 6 index bytes per glyph, so 106 for
    // one glyph.
    PutU32(out, static_cast<uint32_t>(100 + 6 * glyphs.size()));
    out.push_back(widePoints ? 0 : 1);
    out.resize(100, '\0');
    for (size_t i = 0; i < glyphs.size(); ++i) {
        PutU16(out, glyphs[i].code);
        // Counted from the start of the records, not of the file. A nameless version "02" triangle
        // without point flags takes 8 + 1 + 12 = 21 bytes, so the next glyph has offset 21.
        PutU32(out, offsets[i]);
    }
    return out + records;
}

// ---- a bare CFF font (PostScript outlines: cubic curves) written for tests ----

inline void PutU16BE(std::string& s, uint32_t v) {
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
    s.push_back(static_cast<char>(v & 0xFF));
}

// An INDEX of the CFF format with one-byte offsets.
inline std::string CffIndex(const std::vector<std::string>& items) {
    std::string s;
    PutU16BE(s, static_cast<uint32_t>(items.size()));
    // An empty INDEX is the two count bytes alone, without offset size or offsets.
    if (items.empty())
        return s;
    s.push_back(1);
    // Offsets count from 1 and there is one more than there are items: "TestCff" gives 1 and 8.
    // With one byte each, the items together may hold at most 254 bytes.
    uint32_t offset = 1;
    s.push_back(static_cast<char>(offset));
    for (const std::string& item : items) {
        offset += static_cast<uint32_t>(item.size());
        s.push_back(static_cast<char>(offset));
    }
    for (const std::string& item : items)
        s += item;
    return s;
}

// A DICT operand as a five-byte integer.
inline std::string CffInt(int32_t v) {
    std::string s(1, static_cast<char>(29));
    // Five bytes whatever the value, so the size of the top DICT is known before its offsets are.
    for (int shift = 24; shift >= 0; shift -= 8)
        s.push_back(static_cast<char>((static_cast<uint32_t>(v) >> shift) & 0xFF));
    return s;
}

// A Type 2 charstring operand as a short integer.
inline std::string CsInt(int v) {
    std::string s(1, static_cast<char>(28));
    PutU16BE(s, static_cast<uint16_t>(static_cast<int16_t>(v)));
    return s;
}

// A bare CFF font "TestCff" with .notdef and one glyph "A" (code 65): from (100, 0) the cubic through the
// control points (100, 600) and (500, 100) to (500, 700), a line to (100, 700), closed; 1000 units per em.
inline std::string BuildCffFont() {
    std::string glyphA = CsInt(500) + CsInt(100) + CsInt(0) + std::string(1, 21);  // width, rmoveto
    glyphA += CsInt(0) + CsInt(600) + CsInt(400) + CsInt(-500) + CsInt(0) + CsInt(600) + std::string(1, 8);
    glyphA += CsInt(-400) + CsInt(0) + std::string(1, 5);  // rlineto
    glyphA += std::string(1, 14);                          // endchar
    const std::string notdef(1, 14);
    // Byte 139 encodes 0, so the default and nominal widths are both 0 and the 500 in the
    // charstring is the width itself.
    const std::string privateDict = std::string(1, static_cast<char>(139)) + std::string(1, 20) +
                                    std::string(1, static_cast<char>(139)) + std::string(1, 21);

    // The length is given because the second byte is zero and would end a plain C string.
    const std::string header("\x01\x00\x04\x01", 4);
    const std::string nameIndex = CffIndex({"TestCff"});
    // Two operators with one operand (5 + 1 bytes each) and one with two (5 + 5 + 1) make 23
    // bytes, and the INDEX around them 28. The charset then starts at 4 + 12 + 28 + 2 + 2 = 48,
    // the charstrings at 51 and the private DICT at 95.
    const size_t topDictSize = 6 + 6 + 11;
    const size_t topIndexSize = 2 + 1 + 2 + topDictSize;
    const std::string stringIndex = CffIndex({});
    const std::string gsubrIndex = CffIndex({});
    const size_t charsetOffset = header.size() + nameIndex.size() + topIndexSize + stringIndex.size() + gsubrIndex.size();
    std::string charset(1, 0);
    PutU16BE(charset, 34);  // glyph 1 is "A"
    const std::string charStrings = CffIndex({notdef, glyphA});
    const size_t charStringsOffset = charsetOffset + charset.size();
    const size_t privateOffset = charStringsOffset + charStrings.size();

    std::string topDict = CffInt(static_cast<int32_t>(charsetOffset)) + std::string(1, 15);
    topDict += CffInt(static_cast<int32_t>(charStringsOffset)) + std::string(1, 17);
    topDict += CffInt(static_cast<int32_t>(privateDict.size())) + CffInt(static_cast<int32_t>(privateOffset)) +
               std::string(1, 18);
    // The parts must follow each other in the order in which the offsets were added up.
    return header + nameIndex + CffIndex({topDict}) + stringIndex + gsubrIndex + charset + charStrings + privateDict;
}

}  // namespace fonttest
