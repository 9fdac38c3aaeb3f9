#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Numbers as the user sees them in property lists, dimension texts and settings files, and back. None of
// these functions looks at the C locale: the decimal point is '.' (or the separator asked for) whatever
// LC_NUMERIC says.

// Longest text FormatNumber can produce (the largest double in fixed notation with 8 decimals), without
// the terminator.
inline constexpr size_t kMaxNumberTextLength = 330;

// Formats `value` with `decimals` digits after the point (at most 8 are ever shown).
// - decimals 0 (or below): the value rounded half away from zero, as an integer, nothing else applied.
//   Values beyond the 64-bit integer range are written as the whole number the double holds.
// - otherwise the value in the notation of `letter`: 'f' fixed, 'E' (or 'e') scientific with an exponent
//   of at least two digits (1.5E+03), 'g'/'G' the shorter of both. An upper-case letter gives upper-case
//   letters in the text.
// - `trim` removes trailing zeros after the point, and the point itself when nothing follows it; with
//   `keepOne` one zero stays after the point (12.0). In scientific notation only the digits before the
//   exponent are trimmed.
// - finally every point and comma becomes `separator` (0 keeps them as they are).
// Infinities and NaN are written "inf", "-inf", "nan" (upper case with an upper-case letter).
std::u16string FormatNumber(double value, int decimals, bool trim, bool keepOne, char16_t separator = u'.',
                            char16_t letter = u'f');

// The same into `out`, which holds `capacity` characters; the text is cut to capacity - 1 characters and
// always terminated (a capacity of 0 writes nothing). Returns the number of characters written.
size_t FormatNumber(double value, char16_t* out, size_t capacity, int decimals, bool trim, bool keepOne,
                    char16_t separator = u'.', char16_t letter = u'f');

// FormatNumber with trimming, the point as separator and fixed notation.
std::u16string FormatDecimal(double value, int decimals, bool keepOne);
size_t FormatDecimal(double value, char16_t* out, size_t capacity, int decimals, bool keepOne);

// Decimal text of a 32-bit integer.
std::u16string IntToText(int32_t value);

// Reads a number typed by the user. Of the first 32 characters (or up to the first zero), digits, one
// leading minus sign and one decimal point or comma are kept; plus signs before anything kept are allowed;
// every other character is skipped ("1 000,5" reads 1000.5, "3 m" reads 3). Fails (value 0) on a second
// point or comma, a misplaced sign, more than 30 kept characters, or nothing kept. A lone "-" or "." reads
// 0 and succeeds. `sawPoint`, when given, tells whether a point or comma was kept.
bool ParseDecimalText(std::u16string_view text, double& value, bool* sawPoint = nullptr);
// The same for a zero-terminated text, of which at most the first 32 characters are read; null fails.
bool ParseDecimalText(const char16_t* text, double& value, bool* sawPoint = nullptr);

// Removes trailing blanks (code 32) from the second character on; the first character is never removed.
// Returns the last character left when it is not the first one, else 0 ("ab  " gives 'b', "a  " gives 0).
char16_t TrimTrailingSpaces(std::u16string& text);
// The same on a zero-terminated text in place (blanks are overwritten by terminators); null gives 0.
char16_t TrimTrailingSpaces(char16_t* text);
