// Measurement texts of the dimensions: lengths by the dimension style's units, and the shown text built
// from the value, the style's prefix and suffix and the user's override.
#include "entities/annotation/dim_text.h"

#include <algorithm>
#include <cmath>

#include "database/dim_style.h"
#include "foundation/number_text.h"

namespace {

constexpr int32_t kFormatScientific = 1;
constexpr int32_t kFormatEngineering = 3;
constexpr int32_t kSuppressTrailingZeros = 8;
constexpr int kMaxDecimals = 8;

// 10^n for the decimals a text is written with.
double DecimalScale(int decimals) {
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i)
        scale *= 10.0;
    return scale;
}

// The value rounded to `decimals` places, as the text will show it; values too large to scale stay as
// they are (their text has no decimals worth rounding).
double RoundToDecimals(double value, int decimals) {
    const double scale = DecimalScale(decimals);
    const double scaled = value * scale;
    if (!std::isfinite(scaled))
        return value;
    return std::round(scaled) / scale;
}

// Feet and inches of a length in inches: 2'-6", or 8" below one foot. The inches are rounded to the
// shown decimals before the feet are split off, so 35.999 at no decimals reads 3'-0", never 2'-12".
std::u16string FormatFeetInches(double value, int decimals, bool trim, char16_t separator) {
    const double rounded = RoundToDecimals(std::fabs(value), decimals);
    std::u16string text;
    if (value < 0 && rounded > 0)
        text += u'-';
    const double feet = std::floor(rounded / 12.0);
    const double inches = std::max(0.0, rounded - feet * 12.0);
    if (feet > 0) {
        text += FormatNumber(feet, 0, false, false, separator);
        text += u"'-";
    }
    text += FormatNumber(inches, decimals, trim, false, separator);
    text += u'"';
    return text;
}

}  // namespace

char16_t DimDecimalSeparator(const VzDimStyleSettings& style) {
    const int32_t code = style.decimalSeparator;
    if (code < 32 || code > 0xFFFF || code == 127 || (code >= 0xD800 && code <= 0xDFFF))
        return u'.';
    return static_cast<char16_t>(code);
}

std::u16string FormatDimLength(const VzDimStyleSettings& style, double value) {
    double v = value * style.measureScale;
    if (style.roundingStep > 0.0) {
        const double steps = std::floor(v / style.roundingStep + 0.5);
        if (std::isfinite(steps))
            v = steps * style.roundingStep;
    }
    if (!std::isfinite(v))
        return u"*";
    const int decimals = std::clamp(style.linearPrecision, 0, kMaxDecimals);
    const bool trim = (style.linearFlags & kSuppressTrailingZeros) != 0;
    const char16_t separator = DimDecimalSeparator(style);
    if (style.linearFormat == kFormatScientific)
        return FormatNumber(v, decimals, false, false, separator, u'E');
    // Lengths are rounded half away from zero, as drawings are dimensioned (8.125 at two decimals reads
    // 8.13; the number writer alone would round such a tie to even). A value that rounds to zero is
    // written without a sign ("0.00", never "-0.00").
    v = RoundToDecimals(v, decimals);
    if (v == 0.0)
        v = 0.0;
    switch (style.linearFormat) {
    case kFormatEngineering:
        return FormatFeetInches(v, decimals, trim, separator);
    default:
        return FormatNumber(v, decimals, trim, false, separator);
    }
}

std::u16string ComposeDimText(std::u16string_view textOverride, std::u16string_view valueText,
                              std::u16string_view prefix, std::u16string_view suffix,
                              std::u16string_view defaultPrefix) {
    std::u16string text;
    if (!textOverride.empty()) {
        const size_t mark = textOverride.find(kDimValueMark);
        if (mark == std::u16string_view::npos) {
            text = textOverride;
        } else {
            text = textOverride.substr(0, mark);
            text += valueText;
            text += textOverride.substr(mark + kDimValueMark.size());
        }
    } else {
        text = prefix.empty() ? defaultPrefix : prefix;
        text += valueText;
        text += suffix;
    }
    CutDimText(text, kMaxDimTextLength);
    return text;
}

std::u16string ComposeDimText(const VzDbDimStyle& style, std::u16string_view textOverride,
                              std::u16string_view valueText, std::u16string_view defaultPrefix) {
    std::u16string prefix, suffix;
    style.SplitTemplate(prefix, suffix);
    return ComposeDimText(textOverride, valueText, prefix, suffix, defaultPrefix);
}

std::u16string ReplaceDiameterMarks(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 2 < text.size() && text[i + 1] == u'%' &&
            (text[i + 2] == u'c' || text[i + 2] == u'C')) {
            out += kDiameterSign;
            i += 2;
        } else if (text[i] >= u' ') {  // control characters have no place in a one-line text
            out += text[i];
        }
    }
    return out;
}

void CutDimText(std::u16string& text, size_t length) {
    if (text.size() <= length)
        return;
    if (length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF)
        --length;
    text.resize(length);
}
