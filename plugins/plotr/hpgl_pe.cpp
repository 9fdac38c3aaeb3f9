/*
 * Decodes one number, lowest digit first, and advances the caller's position past the characters
 * used.
 */
#include "hpgl_pe.h"

long DecodePeNumber(std::string_view text, size_t& pos, bool sevenBit) {
    const int base = sevenBit ? 32 : 64;
    const int lastContinuing = sevenBit ? 94 : 190;
    const int terminatorStart = sevenBit ? 95 : 191;
    long value = 0;
    long weight = 1;
    int digits = 0;
    while (pos < text.size()) {
        const int c = static_cast<unsigned char>(text[pos]);
        if (c < 63)
            break;  // a flag or a separator: the number ends without a terminating digit
        ++pos;
        const bool last = c > lastContinuing;
        const int digit = last ? c - terminatorStart : c - 63;
        // Later digits are consumed but not added. In seven-bit mode the bytes 64 and 97 give 1 +
        // 2 * 32 = 65.
        if (digits < 5) {
            value += digit * weight;
            weight *= base;
        }
        ++digits;
        if (last)
            break;
    }
    return value;
}
