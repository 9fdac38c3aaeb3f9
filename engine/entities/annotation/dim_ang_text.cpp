// Angle texts of the angular dimension: the value by the style's angular unit and precision.
#include "entities/annotation/dim_ang_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "database/dim_style.h"
#include "entities/annotation/dim_text.h"
#include "foundation/number_text.h"

namespace {

constexpr double kGradsPerRadian = 63.66197723675814;
constexpr size_t kMaxAngleValueChars = 63;
constexpr int kMaxSecondsDecimals = 8;

void AppendInt(std::u16string& out, int64_t value, int minDigits) {
    std::u16string digits = FormatNumber(static_cast<double>(value), 0, false, false);
    while (static_cast<int>(digits.size()) < minDigits)
        digits.insert(digits.begin(), u'0');
    out += digits;
}

// Degrees, minutes and seconds. The angle is first taken to whole millionths of a second, so that an angle
// that is a whole number of minutes (45.5 degrees, held in radians as 45.49999999...) is not truncated to
// the minute below. Seconds that round up to 60 carry into the minutes, and minutes into the degrees.
std::u16string DegreesMinutesSeconds(double radians, int precision, bool trim, char16_t separator) {
    const double totalSeconds = std::round(radians * kDimAngDegreesPerRadian * 3600.0 * 1e6) / 1e6;
    int64_t degrees = static_cast<int64_t>(totalSeconds / 3600.0);
    const double restSeconds = totalSeconds - static_cast<double>(degrees) * 3600.0;
    int64_t minutes = static_cast<int64_t>(restSeconds / 60.0);
    double seconds = restSeconds - static_cast<double>(minutes) * 60.0;
    std::u16string text;
    if (precision <= 1) {
        AppendInt(text, degrees, 1);
        text += u'\u00B0';
        if (precision == 1) {
            AppendInt(text, minutes, 2);
            text += u'\'';
        }
        return text;
    }
    const int decimals = std::min(precision - 2, kMaxSecondsDecimals);
    std::u16string secondsText;
    bool carry = false;
    if (decimals == 0) {
        const auto whole = static_cast<int64_t>(seconds + 0.5);
        carry = whole >= 60;
        if (!carry)
            AppendInt(secondsText, whole, 2);
    } else {
        carry = seconds >= 60.0 - 0.5 * std::pow(10.0, -decimals);
        if (!carry)
            secondsText = FormatNumber(seconds, decimals, trim, false, separator);
    }
    if (carry) {
        secondsText = decimals == 0 ? u"00" : u"0";
        if (++minutes == 60) {
            minutes = 0;
            ++degrees;
        }
    }
    AppendInt(text, degrees, 1);
    text += u'\u00B0';
    AppendInt(text, minutes, 2);
    text += u'\'';
    text += secondsText;
    text += u'"';
    return text;
}

}  // namespace

std::u16string FormatAngularValueText(const VzDimStyleSettings& style, double radians) {
    if (!std::isfinite(radians))
        return u"*";
    const int precision = std::max(style.angularPrecision, 0);
    const bool trim = (style.angularFlags & 0x2) != 0;
    const char16_t separator = DimDecimalSeparator(style);
    std::u16string text;
    switch (style.angularFormat) {
    case 0:
        text = FormatNumber(radians * kDimAngDegreesPerRadian, precision, trim, false, separator) + u'\u00B0';
        break;
    case 1:
        text = DegreesMinutesSeconds(radians, precision, trim, separator);
        break;
    case 2:
        text = FormatNumber(radians * kGradsPerRadian, precision, trim, false, separator) + u'g';
        break;
    case 3:
        text = FormatNumber(radians, precision, trim, false, separator) + u'r';
        break;
    default:
        text = FormatNumber(radians, precision, trim, false, separator);
        break;
    }
    if (text.size() > kMaxAngleValueChars)
        text.resize(kMaxAngleValueChars);
    return text;
}
