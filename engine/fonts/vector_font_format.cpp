#include "fonts/vector_font_format.h"

#include <cstring>
#include <string_view>

#include "foundation/ansi_text.h"

namespace {
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

std::u16string VectorFontHeaderName(const uint8_t* bytes) {
    const char* field = reinterpret_cast<const char*>(bytes + kVectorFontNameOffset);
    size_t length = 0;
    while (length < kVectorFontNameField && length < kVectorFontMaxName && field[length] != '\0')
        ++length;
    return AnsiToWide(std::string_view(field, length));
}

bool ParseVectorFontHeader(const uint8_t* bytes, VectorFontHeader& out) {
    if (std::memcmp(bytes, "TMFONT", 6) != 0)
        return false;
    if (bytes[6] < '0' || bytes[6] > '9' || bytes[7] < '0' || bytes[7] > '9')
        return false;
    const int version = (bytes[6] - '0') * 10 + (bytes[7] - '0');
    if (version > kVectorFontMaxVersion)
        return false;
    out.version = version;
    out.name = VectorFontHeaderName(bytes);
    out.glyphCount = U16(bytes + 56);
    out.units = U16(bytes + 58);
    out.flags = U32(bytes + 60);
    out.dataBase = U32(bytes + 64);
    out.widePoints = bytes[68] == 0;
    return true;
}
