#include "foundation/codepage.h"

#include <cstring>

#include "foundation/codepage_tables.h"

namespace {

const DbcsTable* TableForCode(int code)
{
    switch (code) {
    case kCodeShiftJis: return &kDbcsTable932;
    case kCodeGbk: return &kDbcsTable936;
    case kCodeHangul: return &kDbcsTable949;
    case kCodeBig5: return &kDbcsTable950;
    default: return nullptr;
    }
}

// Decodes [p, end) up to its first zero byte, writing at most maxChars characters (no terminator).
// Returns the number written.
size_t Decode(const DbcsTable& table, const unsigned char* p, const unsigned char* end, char16_t* out,
              size_t maxChars)
{
    size_t count = 0;
    while (p < end && *p != 0 && count < maxChars) {
        const unsigned char byte = *p++;
        if (byte < 0x80) {
            out[count++] = byte;
            continue;
        }
        const char16_t single = table.singles[byte - 0x80];
        if (single != 0) {
            out[count++] = single;
            continue;
        }
        const DbcsLeadRow& row = table.leads[byte - 0x80];
        if (row.span == 0)
            continue;  // neither a single byte nor a lead byte: skipped
        // The trail is the next byte; at the end of the input it is the terminator, which no group holds.
        const unsigned trail = p < end ? *p : 0;
        const unsigned index = trail - row.firstTrail;  // wraps above span when trail < firstTrail
        const char16_t value = index < row.span ? table.trails[row.offset + index] : char16_t(0);
        if (value == 0)
            break;  // a trail outside the group ends the text
        out[count++] = value;
        ++p;
    }
    return count;
}

}  // namespace

int MultiByteToWideCp(const char* bytes, char16_t* out, int capacity, int code)
{
    if (out == nullptr || capacity <= 0)
        return 0;
    const DbcsTable* table = TableForCode(code);
    if (table == nullptr || bytes == nullptr) {
        out[0] = 0;
        return 0;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const size_t count = Decode(*table, p, p + std::strlen(bytes), out, static_cast<size_t>(capacity) - 1);
    out[count] = 0;
    return static_cast<int>(count);
}

std::u16string MultiByteToWideCp(std::string_view bytes, int code)
{
    const DbcsTable* table = TableForCode(code);
    if (table == nullptr)
        return {};
    // Every character takes at least one byte.
    std::u16string text(bytes.size(), u'\0');
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    text.resize(Decode(*table, p, p + bytes.size(), text.data(), text.size()));
    return text;
}

int MifDigitToCode(int digit)
{
    switch (digit) {
    case 1: return kCodeShiftJis;
    case 3:
    case 4: return kCodeHangul;
    case 5: return kCodeGbk;
    default: return kCodeBig5;
    }
}

char16_t DecodeMifEscape(int digit, uint8_t high, uint8_t low)
{
    const char bytes[3] = {static_cast<char>(high), static_cast<char>(low), 0};
    char16_t out[2] = {0, 0};
    MultiByteToWideCp(bytes, out, 2, MifDigitToCode(digit));
    return out[0];
}
