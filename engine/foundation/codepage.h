#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Decoding of the East Asian double-byte code pages that drawings of other CAD programs use, either for
// whole texts or for single characters written as "\M+nXXXX" escapes.

// Codes of the double-byte tables.
enum : int {
    kCodeShiftJis = 13,  // Windows code page 932
    kCodeGbk = 14,       // 936
    kCodeHangul = 15,    // 949 (Unified Hangul)
    kCodeBig5 = 16,      // 950
};

// Converts zero-terminated bytes of the code page `code` (13 to 16) into `out`, which has room for
// `capacity` characters, and returns the number of characters written. The output is always terminated,
// so at most capacity - 1 characters are written; a capacity of 0 (or below) writes nothing.
// Bytes below 0x80 are themselves; a byte that stands alone gives its character; a lead byte takes the
// next byte as its trail, and a trail that does not complete a pair ends the text there; other bytes are
// skipped. An unknown code or null bytes give an empty output.
int MultiByteToWideCp(const char* bytes, char16_t* out, int capacity, int code);

// The same for a byte range, without a limit on the output; a zero byte ends the text as the end does.
std::u16string MultiByteToWideCp(std::string_view bytes, int code);

// The table code for the code-page digit n of a "\M+nXXXX" escape: 1 Shift-JIS, 3 and 4 Unified Hangul,
// 5 GBK, any other digit Big5.
int MifDigitToCode(int digit);

// The character of a "\M+nXXXX" escape: the digit n and the two bytes of XXXX (high byte first) decoded
// as one text with room for one character. 0 when the bytes give no character.
char16_t DecodeMifEscape(int digit, uint8_t high, uint8_t low);
