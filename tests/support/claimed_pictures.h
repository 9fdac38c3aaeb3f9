#pragma once

// Small picture files whose headers claim a size: a few dozen bytes each, well formed as far as their
// headers go (checksums included), with no pixel data to speak of. A reader must judge the size from the
// header and refuse what it cannot hold before it decodes or allocates anything.

#include <cstdint>
#include <fstream>
#include <string>

namespace claimed_pictures {

inline void Big32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        s += static_cast<char>((v >> shift) & 0xFF);
}
inline void Little16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Little32(std::string& s, uint32_t v) {
    Little16(s, v & 0xFFFF);
    Little16(s, v >> 16);
}

inline uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void PngChunk(std::string& s, const char* type, const std::string& data) {
    Big32(s, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    s += typed;
    Big32(s, Crc32(typed));
}

// A PNG of 8-bit colour (24 bits a pixel) claiming width x height, its image data a zlib stream of ten
// zero bytes.
inline std::string Png(uint32_t width, uint32_t height) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    Big32(ihdr, width);
    Big32(ihdr, height);
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    PngChunk(s, "IHDR", ihdr);
    // zlib header, one stored block of 10 bytes, Adler-32 of ten zeros (1, 0 -> 0x000A0001).
    std::string idat("\x78\x01\x01\x0A\x00\xF5\xFF", 7);
    idat += std::string(10, '\0');
    idat += std::string("\x00\x0A\x00\x01", 4);
    PngChunk(s, "IDAT", idat);
    PngChunk(s, "IEND", std::string());
    return s;
}

// A little-endian TIFF of one grey strip claiming width x height, its strip 16 bytes long: 8-bit samples,
// or with `floating` 32-bit floating-point ones.
inline std::string Tiff(uint32_t width, uint32_t height, bool floating = false) {
    std::string s("II*\0", 4);
    Little32(s, 8);
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    const uint16_t count = floating ? 10 : 9;
    const uint32_t stripAt = 8 + 2 + count * 12 + 4;
    const Entry entries[] = {
        {256, 4, 1, width},   {257, 4, 1, height}, {258, 3, 1, floating ? 32u : 8u}, {259, 3, 1, 1},
        {262, 3, 1, 1},       {273, 4, 1, stripAt}, {277, 3, 1, 1},                  {278, 4, 1, height},
        {279, 4, 1, 16},      {339, 3, 1, 3},  // sample format: floating point
    };
    Little16(s, count);
    for (int i = 0; i < count; ++i) {
        const Entry& e = entries[i];
        Little16(s, e.tag);
        Little16(s, e.type);
        Little32(s, e.count);
        if (e.type == 3) {
            Little16(s, e.value);
            Little16(s, 0);
        } else {
            Little32(s, e.value);
        }
    }
    Little32(s, 0);
    s += std::string(16, '\0');
    return s;
}

// A GIF whose logical screen and only image claim width x height (at most 65535 each), its image data one
// clear code and the end code.
inline std::string Gif(uint32_t width, uint32_t height) {
    std::string s("GIF89a", 6);
    Little16(s, width);
    Little16(s, height);
    s += std::string("\x80\x00\x00", 3);  // a global colour table of 2 entries
    s += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    s += '\x2C';
    Little16(s, 0);
    Little16(s, 0);
    Little16(s, width);
    Little16(s, height);
    s += '\x00';
    s += std::string("\x02\x01\x2C\x00", 4);  // LZW size 2: the clear code and the end code
    s += '\x3B';
    return s;
}

// A baseline JPEG frame header claiming width x height (at most 65535 each), three components, its scan
// header and nothing after it.
inline std::string Jpeg(uint32_t width, uint32_t height) {
    std::string s("\xFF\xD8", 2);
    s += std::string("\xFF\xC0\x00\x11\x08", 5);
    s += static_cast<char>((height >> 8) & 0xFF);
    s += static_cast<char>(height & 0xFF);
    s += static_cast<char>((width >> 8) & 0xFF);
    s += static_cast<char>(width & 0xFF);
    s += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    s += std::string("\xFF\xDA\x00\x0C\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 14);
    s += std::string("\xFF\xD9", 2);
    return s;
}

// A BMP of 24 bits a pixel claiming width x height, with 16 bytes of pixels.
inline std::string Bmp(uint32_t width, uint32_t height) {
    std::string s("BM", 2);
    Little32(s, 14 + 40 + 16);
    Little32(s, 0);
    Little32(s, 14 + 40);
    Little32(s, 40);
    Little32(s, width);
    Little32(s, height);
    Little16(s, 1);
    Little16(s, 24);
    for (int i = 0; i < 6; ++i)
        Little32(s, 0);
    s += std::string(16, '\0');
    return s;
}

// Writes the bytes to the file (replaced); false when it cannot be written.
inline bool Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace claimed_pictures
