// Decoding of DXF value texts. (Placeholder: the system code page only.)

#include "dxf_decode.h"

#include "foundation/ansi_text.h"

std::u16string DxfTextDecoder::Decode(std::string_view bytes) const { return AnsiToWide(bytes); }
int DxfCodePageNumber(std::u16string_view name) {
    (void)name;
    return 0;
}
std::u16string Utf8ToWide(std::string_view bytes, size_t capacity) {
    (void)capacity;
    return AnsiToWide(bytes);
}
std::u16string ReplaceMultibyteEscapes(std::u16string_view text) { return std::u16string(text); }
uint64_t HexToUInt64(std::u16string_view text, size_t count) {
    (void)text;
    (void)count;
    return 0;
}
uint64_t DxfHexHandle(std::string_view text) {
    (void)text;
    return 0;
}
