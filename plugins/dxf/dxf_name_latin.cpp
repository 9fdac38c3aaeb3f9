#include "dxf_name_latin.h"

#include "foundation/ansi_text.h"

namespace dxf_name_latin {

// Ѐ to Џ (and ѐ to џ): the letters of Ukrainian, Belarusian, Serbian and Macedonian.
constexpr const char* kCyrillicExtra[16] = {"E", "YO", "DJ", "G", "YE", "DZ", "I", "YI",
                                            "J", "LJ", "NJ", "C", "K",  "I",  "U", "DZ"};
// А to Я (and а to я).
constexpr const char* kCyrillic[32] = {"A", "B", "V", "G",  "D",  "E",    "ZH", "Z", "I", "Y", "K",
                                       "L", "M", "N", "O",  "P",  "R",    "S",  "T", "U", "F", "KH",
                                       "TS", "CH", "SH", "SHCH", "", "Y", "", "E", "YU", "YA"};
// Α to Ω (and α to ω); 0x3A2 has no capital, its small form is the final sigma.
constexpr const char* kGreek[25] = {"A", "V", "G", "D", "E", "Z", "I", "TH", "I", "K", "L", "M", "N",
                                    "X", "O", "P", "R", "S", "S", "T", "Y", "F", "CH", "PS", "O"};
// Ā to ſ: the plain letter of each Latin letter with a mark ('.' for the ligatures, below).
constexpr char kLatinExtended[] =
    "AAAAAACCCCCCCCDDDDEEEEEEEEEEGGGGGGGGHHHHIIIIIIIIII..JJKKKLLLLLLL"
    "LLLNNNNNNN..OOOOOO..RRRRRRSSSSSSSSTTTTTTUUUUUUUUUUUUWWYYYZZZZZZS";
static_assert(sizeof kLatinExtended == 129);
// Single letters of kLatinExtended as texts, by letter.
constexpr const char* kLetters[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                      "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};

const char* AccentedGreek(char16_t c) {
    switch (c) {
    case 0x386: case 0x3AC: return "A";
    case 0x388: case 0x3AD: return "E";
    case 0x389: case 0x38A: case 0x390: case 0x3AA: case 0x3AE: case 0x3AF: case 0x3CA: return "I";
    case 0x38C: case 0x38F: case 0x3CC: case 0x3CE: return "O";
    case 0x38E: case 0x3AB: case 0x3B0: case 0x3CB: case 0x3CD: return "Y";
    default: return nullptr;
    }
}

}  // namespace dxf_name_latin

const char* DxfLatinLetters(char16_t c) {
    using namespace dxf_name_latin;
    if (c >= 0x400 && c <= 0x40F)
        return kCyrillicExtra[c - 0x400];
    if (c >= 0x410 && c <= 0x42F)
        return kCyrillic[c - 0x410];
    if (c >= 0x430 && c <= 0x44F)
        return kCyrillic[c - 0x430];
    if (c >= 0x450 && c <= 0x45F)
        return kCyrillicExtra[c - 0x450];
    if (c == 0x490 || c == 0x491)
        return "G";  // Ґ ґ
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
        return kGreek[c - 0x391];
    if (c >= 0x3B1 && c <= 0x3C9)
        return kGreek[c - 0x3B1];
    if (const char* accented = AccentedGreek(c))
        return accented;
    if (c >= 0x100 && c <= 0x17F) {
        switch (c) {
        case 0x132: case 0x133: return "IJ";
        case 0x14A: case 0x14B: return "NG";
        case 0x152: case 0x153: return "OE";
        default: return kLetters[kLatinExtended[c - 0x100] - 'A'];
        }
    }
    return nullptr;
}

std::u16string DxfLatinName(std::u16string_view name) {
    std::u16string out;
    out.reserve(name.size());
    for (char16_t c : name) {
        const char* letters = c != u'?' && WideCharToAnsi(c) == '?' ? DxfLatinLetters(c) : nullptr;
        if (!letters) {
            out += c;
            continue;
        }
        for (; *letters; ++letters)
            out += static_cast<char16_t>(*letters);
    }
    if (out.empty() && !name.empty())
        out = u"_";
    return out;
}
