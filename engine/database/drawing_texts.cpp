// Angle and length texts in a drawing's unit settings, and the drawing's list of colour choices.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "database/block.h"
#include "database/color_text.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/value_text.h"
#include "foundation/geometry/angles.h"
#include "foundation/number_text.h"
#include "foundation/geometry/curve_util.h"

namespace {

using gecurve::kPi;
// Typed angles are read from at most this many characters.
constexpr size_t kMaxAngleText = 62;

// The integer part of a value (toward zero), kept inside the 64-bit range; NaN gives 0.
int64_t WholePart(double v) {
    if (!(v == v))
        return 0;
    if (v >= 9.2e18)
        return INT64_MAX;
    if (v <= -9.2e18)
        return INT64_MIN;
    return static_cast<int64_t>(v);
}

// The rounding of the angle texts: the integer part of value + 0.5.
int64_t RoundUp(double v) { return WholePart(v + 0.5); }

std::u16string WholeText(int64_t v, int minDigits = 1) {
    const bool negative = v < 0;
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (digits.size() < static_cast<size_t>(minDigits))
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), u'0');
    return negative ? u"-" + digits : digits;
}

int ClampPrecision(int32_t p) { return std::clamp(p, 0, 8); }

// Degrees, minutes and seconds. The carries make sure no text ever shows 60 minutes or 60 seconds: a
// value that would round up to 60 becomes 0 and carries into the next larger unit.
std::u16string FormatDms(double deg, int p, const VzUnitsRecord& r) {
    const char16_t dMark = r.marks[0], mMark = r.marks[1], sMark = r.marks[2];
    if (p < 1)
        return WholeText(RoundUp(deg)) + dMark;
    double d = std::floor(deg);
    if (p <= 2) {
        double m = (deg - d) * 60.0;
        if (m >= 59.5) {  // rounds to 60
            d += 1.0;
            m = 0.0;
        }
        return WholeText(RoundUp(d)) + dMark + WholeText(RoundUp(m), 2) + mMark;
    }
    const double mf = (deg - d) * 60.0;
    double m = std::floor(mf);
    double s = (mf - m) * 60.0;
    const int k = p <= 4 ? 0 : std::min(p - 4, 4);
    // Seconds at or above this show as 60 at k decimals.
    static constexpr double kCarry[] = {59.5, 59.95, 59.995, 59.9995, 59.99995};
    if (s >= kCarry[k]) {
        m += 1.0;
        s = 0.0;
        if (m >= 60.0) {
            d += 1.0;
            m = 0.0;
            if (d >= 360.0)
                d = 0.0;
        }
    }
    std::u16string text = WholeText(RoundUp(d)) + dMark + WholeText(RoundUp(m), 2) + mMark;
    if (k == 0)
        return text + WholeText(RoundUp(s), 2) + sMark;
    std::u16string seconds = FormatDecimal(s, k, true);
    // Two digits before the point, like the minutes (a value just below 10 may round to 10.0).
    if (seconds.find(u'.') == 1)
        seconds.insert(seconds.begin(), u'0');
    return text + seconds + sMark;
}

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// ---- number reads ----

double TextToDouble(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    // The longest decimal number at the start, copied as ASCII for the conversion.
    std::string number;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            number += '-';
        ++i;
    }
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        number += static_cast<char>(text[i++]);
        ++digits;
    }
    if (i < text.size() && text[i] == u'.') {
        number += '.';
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            number += static_cast<char>(text[i++]);
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    // An exponent counts only when at least one digit follows its letter and sign.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            exponent += static_cast<char>(text[j++]);
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                exponent += static_cast<char>(text[j++]);
            number += exponent;
        }
    }
    double value = 0.0;
    const char* first = number.data();
    const char* last = number.data() + number.size();
    // A value beyond the double range reads 0 rather than an infinity that no setter could use.
    if (std::from_chars(first, last, value).ec != std::errc())
        return 0.0;
    return value;
}

int64_t TextToInt64(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // Accumulated as a negative number, which reaches INT64_MIN; too many digits saturate.
    int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        const int digit = text[i] - u'0';
        if (value < (INT64_MIN + digit) / 10) {
            value = INT64_MIN;
            while (i < text.size() && IsDigit(text[i]))
                ++i;
            break;
        }
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    return value == INT64_MIN ? INT64_MAX : -value;
}

// ---- angle and length texts ----

std::u16string FormatAngleWith(const VzUnitsRecord& r, double angle, int32_t units, bool normalise) {
    const int32_t u = units == -1 ? r.angularUnits : units;
    double h = r.anglesClockwise ? r.angleBase - angle : angle - r.angleBase;
    if (normalise)
        h = NormalizeAngle(h);
    const int p = ClampPrecision(r.angularPrecision);
    const double deg = h / kPi * 180.0;
    switch (u) {
    case 0:
    case 4:
        return FormatDecimal(deg, p, true);
    case 1:
        return FormatDms(deg, p, r);
    case 2:
        return FormatDecimal(h * 200.0 / kPi, p, true) + u"g";
    case 3:
        return FormatDecimal(h, p, true) + u"r";
    default:
        return {};
    }
}

double ParseAngleWith(const VzUnitsRecord& r, std::u16string_view text, int32_t units) {
    const int32_t u = units == -1 ? r.angularUnits : units;
    text = text.substr(0, std::min(text.size(), kMaxAngleText));
    double v = 0.0;
    switch (u) {
    case 0:
    case 4:
        v = TextToDouble(text) * kPi / 180.0;
        break;
    case 1: {
        // Degrees end at the degree mark (else the first '_'), minutes at the minute mark (else the next
        // '_'); what follows is the seconds.
        size_t end = text.find(r.marks[0]);
        if (end == std::u16string_view::npos)
            end = text.find(u'_');
        double degrees = 0.0, minutes = 0.0, seconds = 0.0;
        if (end == std::u16string_view::npos) {
            degrees = static_cast<double>(TextToInt64(text));
        } else {
            degrees = static_cast<double>(TextToInt64(text.substr(0, end)));
            const std::u16string_view rest = text.substr(end + 1);
            size_t mEnd = rest.find(r.marks[1]);
            if (mEnd == std::u16string_view::npos)
                mEnd = rest.find(u'_');
            if (mEnd == std::u16string_view::npos) {
                minutes = static_cast<double>(TextToInt64(rest));
            } else {
                minutes = static_cast<double>(TextToInt64(rest.substr(0, mEnd)));
                seconds = TextToDouble(rest.substr(mEnd + 1));
            }
        }
        v = (minutes / 60.0 + degrees + seconds / 3600.0) * kPi / 180.0;
        break;
    }
    case 2:
        v = TextToDouble(text) * kPi / 200.0;
        break;
    case 3:
        v = TextToDouble(text);
        break;
    default:
        v = 0.0;
        break;
    }
    return r.anglesClockwise ? r.angleBase - v : v + r.angleBase;
}

std::u16string FormatLengthWith(const VzUnitsRecord& r, double value) {
    return FormatDecimal(value, ClampPrecision(r.linearPrecision), true);
}

std::u16string VzDrawing::FormatAngle(double angle, int32_t unitsCode, bool normalise) const {
    return FormatAngleWith(units, angle, unitsCode, normalise);
}

bool VzDrawing::ParseAngle(std::u16string_view text, double& angle, int32_t unitsCode) const {
    angle = ParseAngleWith(units, text, unitsCode);
    return true;
}

std::u16string VzDrawing::FormatLength(double value) const { return FormatLengthWith(units, value); }

// ---- colour choices ----

bool VzDrawing::AddColorChoice(uint32_t value) {
    if (colorChoiceCount < 0 || colorChoiceCount >= kMaxColorChoices || FindColorChoice(value))
        return false;
    colorChoices[static_cast<size_t>(colorChoiceCount++)] = value;
    return true;
}

bool VzDrawing::FindColorChoice(uint32_t value, int32_t* index) const {
    const int32_t count = std::clamp(colorChoiceCount, 0, kMaxColorChoices);
    for (int32_t i = count - 1; i >= 0; --i) {
        if (colorChoices[static_cast<size_t>(i)] == value) {
            if (index)
                *index = i;
            return true;
        }
    }
    return false;
}

void VzDrawing::CollectColorChoices() {
    ResetColorChoices();
    const auto offer = [this](uint32_t value) {
        if (value != kColorByBlock && value != kColorForeground && value != kColorByLayer && value != kColorByColor)
            AddColorChoice(value);
    };
    for (VzDbTableRecord* r = Blocks().First(); r; r = Blocks().Next(r)) {
        const auto* block = static_cast<const VzDbBlock*>(r);
        for (const VzDbEntity* e = block->FirstEntity(); e; e = block->NextEntity(e)) {
            if (colorChoiceCount >= kMaxColorChoices)
                return;
            offer(e->color);
            offer(e->fillColor);
        }
    }
}

// ---- RGB colour texts ----

bool ParseRgbColor(std::u16string_view text, uint32_t& value) {
    uint32_t parsed = 0;
    if (!ColorFromText(parsed, text, true) || !ColorIsRgb(parsed))
        return false;
    value = parsed & kVzRgbMask;
    return true;
}

std::u16string RgbColorToText(uint32_t value) {
    std::u16string text;
    ColorToText(value & kVzRgbMask, text);
    return text;
}
