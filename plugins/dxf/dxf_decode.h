#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Decoding of the 8-bit value texts of a DXF file into wide text, by the file's $ACADVER and $DWGCODEPAGE,
// and the hexadecimal parsers of the reader.

// The decoding state of one import. A new import starts from "no version, code page 0"; the HEADER
// reader sets the two values when it meets $ACADVER and $DWGCODEPAGE.
struct DxfTextDecoder {
    // Longest decoded text, in characters; the rest of a longer value is dropped.
    static constexpr size_t kMaxText = 8093;

    int version = 0;   // the release number of $ACADVER (1009 for AC1009 ...); 0 before a $ACADVER group
    int codePage = 0;  // DXF code page number 0..44 (DxfCodePageNumber)

    // The value decoded: UTF-8 from version 1021 on; before that by the code page (the single-byte
    // Windows tables 1250-1257 and 874, the double-byte tables 932, 936, 949 and 950, else the system's
    // 8-bit code page, Windows-1252); then the "\M+nXXXX" and "\U+XXXX" escapes replaced.
    std::u16string Decode(std::string_view bytes) const { return Decode(bytes, kMaxText); }
    // The same with room for `limit` characters (a text a record joins from several groups).
    std::u16string Decode(std::string_view bytes, size_t limit) const;
};

// The number of a $DWGCODEPAGE name ("ANSI_1252", "DOS850" ...; any case), 0 for a name not listed.
int DxfCodePageNumber(std::u16string_view name);

// Decodes UTF-8: one- to three-byte sequences give their character, a four-byte one the two UTF-16 halves of
// its character (beyond the first 65,536); a lead byte without its continuation bytes, a stray continuation
// byte and every other byte 0xF0-0xFF give nothing. At most `capacity` characters (a character's two halves
// both or neither).
std::u16string Utf8ToWide(std::string_view bytes, size_t capacity = DxfTextDecoder::kMaxText);

// Replaces every "\M+nXXXX" escape (n from 1 to 5, XXXX four hexadecimal digits) by the character of the
// two bytes XXXX in the double-byte code page of n; other text stays as it is.
std::u16string ReplaceMultibyteEscapes(std::u16string_view text);

// Replaces every "\U+XXXX" escape (XXXX four hexadecimal digits, not 0000) by the character U+XXXX, the
// form in which files before AC1021 carry characters their code page cannot hold; other text stays.
std::u16string ReplaceUnicodeEscapes(std::u16string_view text);

// The value of the first `count` (1..16) characters as hexadecimal digits of either case (a character that
// is no digit counts 0); 0 for a count of 0 or above 16, or when the text is shorter.
uint64_t HexToUInt64(std::u16string_view text, size_t count);

// 1 to 16 upper-case hexadecimal digits as a handle (a lower-case letter counts 0); 0 for an empty text or
// one of 17 characters or more.
uint64_t DxfHexHandle(std::string_view text);
