/*
 * Decodes the fixed font header from raw bytes; neither function receives a length, so the caller
 * must supply all 100 bytes.
 */
#include "fonts/vector_font_format.h"

#include <cstring>
#include <string_view>

#include "foundation/ansi_text.h"

std::u16string VectorFontHeaderName(const uint8_t* bytes) {
    const char* field = reinterpret_cast<const char*>(bytes + kVectorFontNameOffset);
    size_t length = 0;
    // Stopping at 30 characters keeps a name without a terminator from running on into the fields
    // behind it.
    while (length < kVectorFontNameField && length < kVectorFontMaxName && field[length] != '\0')
        ++length;
    return AnsiToWide(std::string_view(field, length));
}

bool ParseVectorFontHeader(const uint8_t* bytes, VectorFontHeader& out) {
    if (std::memcmp(bytes, "TMFONT", 6) != 0)
        return false;
    if (bytes[6] < '0' || bytes[6] > '9' || bytes[7] < '0' || bytes[7] > '9')
        return false;
    // Digits "02" give 2 and pass; "03" gives 3 and is refused before out is touched.
    const int version = (bytes[6] - '0') * 10 + (bytes[7] - '0');
    if (version > kVectorFontMaxVersion)
        return false;
    out.version = version;
    out.name = VectorFontHeaderName(bytes);
    out.glyphCount = FontU16(bytes + 56);
    out.units = FontU16(bytes + 58);
    out.flags = FontU32(bytes + 60);
    out.dataBase = FontU32(bytes + 64);
    out.widePoints = bytes[68] == 0;
    return true;
}
