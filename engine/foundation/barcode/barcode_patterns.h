#pragma once

// Bar and space patterns of the linear symbologies, as their symbology standards give them.

#include <cstdint>

// Code 39: the 43 data characters in value order.
inline constexpr char kCode39Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
// Code 39: which of the nine elements (bar first, most significant bit) are wide, by value; 43 is the
// start and stop character.
inline constexpr uint16_t kCode39Wide[44] = {
    0x034, 0x121, 0x061, 0x160, 0x031, 0x130, 0x070, 0x025, 0x124, 0x064, 0x109,
    0x049, 0x148, 0x019, 0x118, 0x058, 0x00D, 0x10C, 0x04C, 0x01C, 0x103, 0x043,
    0x142, 0x013, 0x112, 0x052, 0x007, 0x106, 0x046, 0x016, 0x181, 0x0C1, 0x1C0,
    0x091, 0x190, 0x0D0, 0x085, 0x184, 0x0C4, 0x0A8, 0x0A2, 0x08A, 0x02A, 0x094,
};
inline constexpr int kCode39Star = 43;
// Code 39 value of a character, -1 when it has none.
inline int Code39Value(char16_t c) {
    for (int i = 0; i < 43; ++i) {
        if (static_cast<char16_t>(kCode39Chars[i]) == c)
            return i;
    }
    return -1;
}
// Code 93: the nine-module patterns of the values 0..46 (1 = bar, most significant bit first).
inline constexpr uint16_t kCode93Patterns[47] = {
    0x114, 0x148, 0x144, 0x142, 0x128, 0x124, 0x122, 0x150, 0x112, 0x10A, 0x1A8,
    0x1A4, 0x1A2, 0x194, 0x192, 0x18A, 0x168, 0x164, 0x162, 0x134, 0x11A, 0x158,
    0x14C, 0x146, 0x12C, 0x116, 0x1B4, 0x1B2, 0x1AC, 0x1A6, 0x196, 0x19A, 0x16C,
    0x166, 0x136, 0x13A, 0x12E, 0x1D4, 0x1D2, 0x1CA, 0x16E, 0x176, 0x1AE, 0x126,
    0x1DA, 0x1D6, 0x132,
};
inline constexpr uint16_t kCode93StartStop = 0x15E;
// Code 93 full ASCII: the shift value (-1 for none) and the data value of each character 0..127.
struct Code93Pair {
    int8_t shift;
    int8_t value;
};
inline constexpr Code93Pair kCode93FullAscii[128] = {
    {44, 30}, {43, 10}, {43, 11}, {43, 12}, {43, 13}, {43, 14}, {43, 15}, {43, 16},
    {43, 17}, {43, 18}, {43, 19}, {43, 20}, {43, 21}, {43, 22}, {43, 23}, {43, 24},
    {43, 25}, {43, 26}, {43, 27}, {43, 28}, {43, 29}, {43, 30}, {43, 31}, {43, 32},
    {43, 33}, {43, 34}, {43, 35}, {44, 10}, {44, 11}, {44, 12}, {44, 13}, {44, 14},
    {-1, 38}, {45, 10}, {45, 11}, {45, 12}, {-1, 39}, {-1, 42}, {45, 15}, {45, 16},
    {45, 17}, {45, 18}, {45, 19}, {-1, 41}, {45, 21}, {-1, 36}, {-1, 37}, {-1, 40},
    {-1, 0}, {-1, 1}, {-1, 2}, {-1, 3}, {-1, 4}, {-1, 5}, {-1, 6}, {-1, 7},
    {-1, 8}, {-1, 9}, {45, 35}, {44, 15}, {44, 16}, {44, 17}, {44, 18}, {44, 19},
    {44, 31}, {-1, 10}, {-1, 11}, {-1, 12}, {-1, 13}, {-1, 14}, {-1, 15}, {-1, 16},
    {-1, 17}, {-1, 18}, {-1, 19}, {-1, 20}, {-1, 21}, {-1, 22}, {-1, 23}, {-1, 24},
    {-1, 25}, {-1, 26}, {-1, 27}, {-1, 28}, {-1, 29}, {-1, 30}, {-1, 31}, {-1, 32},
    {-1, 33}, {-1, 34}, {-1, 35}, {44, 20}, {44, 21}, {44, 22}, {44, 23}, {44, 24},
    {44, 32}, {46, 10}, {46, 11}, {46, 12}, {46, 13}, {46, 14}, {46, 15}, {46, 16},
    {46, 17}, {46, 18}, {46, 19}, {46, 20}, {46, 21}, {46, 22}, {46, 23}, {46, 24},
    {46, 25}, {46, 26}, {46, 27}, {46, 28}, {46, 29}, {46, 30}, {46, 31}, {46, 32},
    {46, 33}, {46, 34}, {46, 35}, {44, 25}, {44, 26}, {44, 27}, {44, 28}, {44, 29},
};
// Code 128: element widths (bar, space, ...) of the symbol values 0..105, and the stop pattern.
inline constexpr const char* kCode128Patterns[106] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",
    "132212", "221213", "221312", "231212", "112232", "122132", "122231", "113222",
    "123122", "123221", "223211", "221132", "221231", "213212", "223112", "312131",
    "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321",
    "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121",
    "313121", "211331", "231131", "213113", "213311", "213131", "311123", "311321",
    "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224",
    "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",
    "114311", "411113", "411311", "113141", "114131", "311141", "411131", "211412",
    "211214", "211232",
};
inline constexpr const char* kCode128Stop = "2331112";
// EAN: element widths of the digits in the L set (space, bar, space, bar); the R set is the same widths
// starting with a bar, the G set the R widths in reverse order.
inline constexpr const char* kEanWidths[10] = {"3211", "2221", "2122", "1411", "1132",
                                               "1231", "1114", "1312", "1213", "3112"};
// EAN 13: the sets of the six left-hand digits, chosen by the leading digit.
inline constexpr const char* kEan13Parity[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                                 "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
// Interleaved 2 of 5: narrow (n) and wide (w) elements of each digit.
inline constexpr const char* kItfPatterns[10] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                                 "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
