#pragma once

#include <string>
#include <string_view>

// The system's 8-bit "ANSI" text: Windows-1252, the code page of the drawings, settings and exchange files
// written on Windows. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which the code page leaves unassigned, stand
// for the control characters of the same number, as on Windows, so every byte decodes and re-encodes to
// itself.

// The character of one Windows-1252 byte.
char16_t AnsiCharToWide(unsigned char byte);

// The Windows-1252 byte of one character, or '?' for a character the code page cannot hold.
unsigned char WideCharToAnsi(char16_t c);

// Windows-1252 bytes to UTF-16 (every byte gives one character, zero bytes included).
std::u16string AnsiToWide(std::string_view bytes);

// UTF-16 to Windows-1252; each character the code page cannot hold becomes '?' (a surrogate pair one '?').
std::string WideToAnsi(std::u16string_view text);

// The text of an 8-bit text file: UTF-8 when the bytes, after an optional UTF-8 byte order mark, are valid
// UTF-8; otherwise Windows-1252 (the form of files written on Windows). The byte order mark is not part of
// the text. Line ends are left as they are.
std::u16string DecodeTextFileBytes(std::string_view bytes);
