/*
 * Folds UTF-16 text one code unit at a time by testing code ranges in rising order. Lowering and
 * comparing whole texts both rest on that one mapping, so a text keeps its length and the two
 * agree on which letters match.
 */
#include "foundation/text_case.h"

char16_t ToLowerChar(char16_t c) {
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    if (c < 0x100)  // Latin-1: À to Þ except the multiplication sign
        return (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? static_cast<char16_t>(c + 32) : c;
    if (c < 0x180) {  // Latin Extended-A: capital and small letters in pairs
        // Tested before the pair rule below, which would turn this even code into 0x131, the
        // dotless i.
        if (c == 0x130)
            return u'i';
        if (c == 0x178)
            return 0xFF;  // Ÿ
        // Capitals are even here: 0x100 becomes 0x101, and 0x101 stays.
        if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
            return (c & 1) == 0 ? static_cast<char16_t>(c + 1) : c;
        // In these runs the capitals are odd instead: 0x139 becomes 0x13A.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c & 1) == 1 ? static_cast<char16_t>(c + 1) : c;
        return c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)  // Greek capitals
        return static_cast<char16_t>(c + 32);
    if (c == 0x386)
        return 0x3AC;
    // The accented capitals lie at other distances from their small letters: 0x388 + 37 is 0x3AD.
    if (c >= 0x388 && c <= 0x38A)
        return static_cast<char16_t>(c + 37);
    if (c == 0x38C)
        return 0x3CC;
    if (c == 0x38E || c == 0x38F)
        return static_cast<char16_t>(c + 63);
    if (c >= 0x400 && c <= 0x40F)  // Cyrillic capitals with marks
        return static_cast<char16_t>(c + 80);
    if (c >= 0x410 && c <= 0x42F)
        return static_cast<char16_t>(c + 32);
    return c;
}

std::u16string ToLowerText(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out)
        c = ToLowerChar(c);
    return out;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    // Folding maps unit to unit, so texts of different length cannot match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && ToLowerChar(a[i]) != ToLowerChar(b[i]))
            return false;
    return true;
}
