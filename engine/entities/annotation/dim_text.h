#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class VzDbDimStyle;
struct VzDimStyleSettings;

// The measurement texts of the dimensions: a measured length written by the dimension style's units, and
// the text a dimension shows, built from that value text, the style's prefix and suffix and the user's
// override. Free functions over the style's settings, so every dimension kind (and the style preview)
// writes its numbers the same way.

// Longest measured text a dimension keeps.
inline constexpr size_t kMaxDimTextLength = 255;

// Longest text override a dimension keeps (what its file record can hold).
inline constexpr size_t kMaxDimOverrideLength = 252;

// The placeholder of the value inside a text override.
inline constexpr std::u16string_view kDimValueMark = u"<>";

// The diameter sign that "%%c" / "%%C" stands for in texts the user types.
inline constexpr char16_t kDiameterSign = u'\u2205';

// The decimal separator of the style: its character code when it is a printable character, else '.'.
char16_t DimDecimalSeparator(const VzDimStyleSettings& style);

// A measured length as the style writes it, without prefix or suffix:
// - the value times the measurement scale, rounded to a multiple of the round-off step when that is > 0;
// - format 1 scientific ("1.50E+03"; zeros are never suppressed), 3 engineering (feet and inches, the
//   drawing unit being the inch: 2'-6"), any other (decimal, architectural, fractional) decimals;
// - the linear precision as decimals (0..8), trailing zeros suppressed with flag 8 of the linear flags, and
//   the style's decimal separator.
// A value that is not finite (or becomes so through the scale) gives "*", the text of a dimension that has
// nothing to measure.
std::u16string FormatDimLength(const VzDimStyleSettings& style, double value);

// The text a dimension shows. With an override: the override with its first "<>" replaced by the value
// text (prefix and suffix are not added; an override without "<>" is shown as it is). Without one:
// prefix + value text + suffix, where `defaultPrefix` (the diameter sign, "R") stands for a style prefix
// that is empty. The result is cut to kMaxDimTextLength characters.
std::u16string ComposeDimText(std::u16string_view textOverride, std::u16string_view valueText,
                              std::u16string_view prefix, std::u16string_view suffix,
                              std::u16string_view defaultPrefix = {});

// The same with the prefix and suffix of the style's text template (VzDbDimStyle::SplitTemplate).
std::u16string ComposeDimText(const VzDbDimStyle& style, std::u16string_view textOverride,
                              std::u16string_view valueText, std::u16string_view defaultPrefix = {});

// A typed text with every "%%c" or "%%C" replaced by the diameter sign.
std::u16string ReplaceDiameterMarks(std::u16string_view text);

// Cuts a text to at most `length` characters without splitting a surrogate pair.
void CutDimText(std::u16string& text, size_t length);
