/*
 * Turns numbers into UTF-16 text and back through std::to_chars and std::from_chars, which ignore
 * the locale. Formatting builds plain ASCII in a fixed scratch buffer, trims zeros there if asked,
 * and widens to UTF-16 as the last step, so both forms of FormatNumber share FormatAscii. Parsing
 * runs the other way: the typed text is filtered into a small char buffer, and only that is
 * converted. The blank-trimming pair at the end likewise shares one helper, TrimmedLength.
 */
#include "foundation/number_text.h"

#include <charconv>
#include <cmath>

namespace {

// More decimals than this are never shown.
constexpr int kMaxDecimals = 8;
// ParseDecimalText examines this many characters and keeps at most kMaxKept of them.
constexpr size_t kParseExamined = 32;
constexpr size_t kMaxKept = 30;

// Room for every text FormatAscii writes (to_chars never writes past it; see kMaxNumberTextLength).
constexpr size_t kScratchSize = kMaxNumberTextLength + 16;

// The text has no terminator: only the first `length` characters mean anything, and the rest stay
// uninitialized.
struct NumberScratch {
    char text[kScratchSize];
    size_t length = 0;
};

bool IsUpper(char16_t letter) { return letter >= u'A' && letter <= u'Z'; }

void Append(NumberScratch& s, const char* text) {
    while (*text && s.length < kScratchSize)
        s.text[s.length++] = *text++;
}

void FormatNonFinite(double value, bool upper, NumberScratch& s) {
    if (std::isnan(value))
        Append(s, upper ? "NAN" : "nan");
    else if (value < 0)
        Append(s, upper ? "-INF" : "-inf");
    else
        Append(s, upper ? "INF" : "inf");
}

// Removes trailing zeros of the digits before the exponent (the whole text when there is none), and the
// point when only zeros followed it, or keeps one zero after the point with keepOne.
void TrimZeros(NumberScratch& s, bool keepOne) {
    // For "1.500e+03" mantissaEnd is 5 and point is 1; the zeros go, end becomes 3, and the
    // exponent is appended again to give "1.5e+03".
    size_t mantissaEnd = 0;
    while (mantissaEnd < s.length && s.text[mantissaEnd] != 'e' && s.text[mantissaEnd] != 'E')
        ++mantissaEnd;
    size_t point = 0;
    while (point < mantissaEnd && s.text[point] != '.')
        ++point;
    if (point == mantissaEnd)
        return;  // an integer part has no zeros to lose

    // The first character is never removed.
    size_t end = mantissaEnd;
    // This runs only when there is a point, and the scan stops there at the latest, so "100.00"
    // loses its decimals but keeps the zeros of 100.
    while (end > 1 && s.text[end - 1] == '0')
        --end;
    bool zeroAfterPoint = false;
    // Only zeros followed the point: for "12.000" end is 3 and point is 2. Dropping one more
    // character gives "12"; with keepOne the point stays and a zero is put back, "12.0".
    if (end > 1 && end - 1 == point) {
        if (keepOne)
            zeroAfterPoint = true;
        else
            --end;
    }

    NumberScratch trimmed;
    for (size_t i = 0; i < end; ++i)
        trimmed.text[trimmed.length++] = s.text[i];
    if (zeroAfterPoint)
        trimmed.text[trimmed.length++] = '0';
    for (size_t i = mantissaEnd; i < s.length; ++i)
        trimmed.text[trimmed.length++] = s.text[i];
    s = trimmed;
}

void FormatAscii(double value, int decimals, bool trim, bool keepOne, char16_t letter, NumberScratch& s) {
    s.length = 0;
    if (!std::isfinite(value)) {
        FormatNonFinite(value, IsUpper(letter), s);
        return;
    }
    char* const first = s.text;
    char* const last = s.text + kScratchSize;
    if (decimals <= 0) {
        // Half away from zero, exactly (adding 0.5 before truncating misrounds 0.49999999999999994 and
        // odd integers beyond 2^52).
        const double rounded = std::round(value);
        std::to_chars_result r;
        // The bounds are -2^63 and 2^63, both exact as doubles. The upper one is excluded because
        // 2^63 does not fit int64_t and the cast would be undefined. Going through an integer also
        // loses the sign of a negative zero: -0.4 rounds to -0.0 and is written "0".
        if (rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0)
            r = std::to_chars(first, last, static_cast<int64_t>(rounded));
        else
            r = std::to_chars(first, last, rounded, std::chars_format::fixed, 0);
        s.length = r.ec == std::errc() ? static_cast<size_t>(r.ptr - first) : 0;
        return;
    }

    std::chars_format format = std::chars_format::fixed;
    if (letter == u'e' || letter == u'E')
        format = std::chars_format::scientific;
    else if (letter == u'g' || letter == u'G')
        format = std::chars_format::general;
    // In general notation to_chars takes the precision as significant digits, not decimals: 1234.5
    // with 'g' and 3 gives "1.23e+03".
    const int precision = decimals < kMaxDecimals ? decimals : kMaxDecimals;
    const auto r = std::to_chars(first, last, value, format, precision);
    s.length = r.ec == std::errc() ? static_cast<size_t>(r.ptr - first) : 0;
    // to_chars writes its exponent mark in lower case, and a finite decimal number contains no
    // other letter, so replacing 'e' is enough.
    if (IsUpper(letter)) {
        for (size_t i = 0; i < s.length; ++i)
            if (s.text[i] == 'e')
                s.text[i] = 'E';
    }
    if (trim)
        TrimZeros(s, keepOne);
}

char16_t Widen(char c, char16_t separator) {
    if ((c == '.' || c == ',') && separator != 0)
        return separator;
    // Going through unsigned char keeps a negative char from being sign-extended into a different
    // UTF-16 unit.
    return static_cast<char16_t>(static_cast<unsigned char>(c));
}

}  // namespace

std::u16string FormatNumber(double value, int decimals, bool trim, bool keepOne, char16_t separator,
                            char16_t letter) {
    NumberScratch s;
    FormatAscii(value, decimals, trim, keepOne, letter, s);
    std::u16string out(s.length, u'\0');
    for (size_t i = 0; i < s.length; ++i)
        out[i] = Widen(s.text[i], separator);
    return out;
}

size_t FormatNumber(double value, char16_t* out, size_t capacity, int decimals, bool trim, bool keepOne,
                    char16_t separator, char16_t letter) {
    if (out == nullptr || capacity == 0)
        return 0;
    NumberScratch s;
    FormatAscii(value, decimals, trim, keepOne, letter, s);
    // One place is reserved for the terminator, so a capacity of 1 yields an empty text. The test
    // for 0 above keeps capacity - 1 from wrapping around.
    const size_t n = s.length < capacity - 1 ? s.length : capacity - 1;
    for (size_t i = 0; i < n; ++i)
        out[i] = Widen(s.text[i], separator);
    out[n] = 0;
    return n;
}

std::u16string FormatDecimal(double value, int decimals, bool keepOne) {
    return FormatNumber(value, decimals, true, keepOne, u'.', u'f');
}

size_t FormatDecimal(double value, char16_t* out, size_t capacity, int decimals, bool keepOne) {
    return FormatNumber(value, out, capacity, decimals, true, keepOne, u'.', u'f');
}

std::u16string IntToText(int32_t value) {
    char text[16];
    // The longest result, "-2147483648", has 11 characters, so the buffer always suffices and the
    // error code needs no test.
    const auto r = std::to_chars(text, text + sizeof text, value);
    return std::u16string(text, r.ptr);
}

bool ParseDecimalText(std::u16string_view text, double& value, bool* sawPoint) {
    value = 0;
    if (sawPoint)
        *sawPoint = false;
    char kept[kMaxKept];
    size_t count = 0;
    bool point = false;
    const size_t examined = text.size() < kParseExamined ? text.size() : kParseExamined;
    for (size_t i = 0; i < examined; ++i) {
        const char16_t c = text[i];
        if (c == 0)
            break;
        // Tested before the character is looked at, so none of the writes below can pass the end
        // of `kept`.
        if (count == kMaxKept)
            return false;
        if (c == u'-') {
            // Only kept characters count here, so skipped ones may precede the sign: "a-5" reads
            // -5, while "5-" and "--5" fail.
            if (count != 0)
                return false;
            kept[count++] = '-';
        } else if (c == u'+') {
            if (count != 0)
                return false;
        } else if (c == u'.' || c == u',') {
            if (point)
                return false;
            point = true;
            // A comma is stored as a point, the only decimal mark from_chars understands.
            kept[count++] = '.';
        } else if (c >= u'0' && c <= u'9') {
            kept[count++] = static_cast<char>(c);
        }
    }
    if (count == 0)
        return false;

    // from_chars takes no lone sign or point; those read 0 as the C library's conversion gives.
    const char* first = kept;
    const char* const last = kept + count;
    // The sign is taken off first and applied at the end: "-.5" reaches from_chars as ".5", and a
    // lone "-" as an empty range, which it reports as an error and which then counts as 0.
    const bool negative = *first == '-';
    if (negative)
        ++first;
    double magnitude = 0;
    const auto r = std::from_chars(first, last, magnitude, std::chars_format::fixed);
    if (r.ec != std::errc())
        magnitude = 0;
    value = negative ? -magnitude : magnitude;
    if (sawPoint)
        *sawPoint = point;
    return true;
}

bool ParseDecimalText(const char16_t* text, double& value, bool* sawPoint) {
    if (text == nullptr) {
        value = 0;
        if (sawPoint)
            *sawPoint = false;
        return false;
    }
    size_t length = 0;
    // The length is tested before the character, so a text without a terminator in its first 32
    // places is not read beyond them.
    while (length < kParseExamined && text[length] != 0)
        ++length;
    return ParseDecimalText(std::u16string_view(text, length), value, sawPoint);
}

namespace {

// Index just past the last character that TrimTrailingSpaces keeps, and the character it reports.
size_t TrimmedLength(const char16_t* text, size_t length, char16_t& reported) {
    reported = 0;
    size_t end = length;
    // Stopping at 1 protects the first character, and also keeps text[end - 1] valid for an empty
    // text.
    while (end > 1 && text[end - 1] == u' ')
        --end;
    if (end > 1)
        reported = text[end - 1];
    return end;
}

}  // namespace

char16_t TrimTrailingSpaces(std::u16string& text) {
    char16_t reported = 0;
    text.resize(TrimmedLength(text.data(), text.size(), reported));
    return reported;
}

char16_t TrimTrailingSpaces(char16_t* text) {
    if (text == nullptr)
        return 0;
    size_t length = 0;
    while (text[length] != 0)
        ++length;
    char16_t reported = 0;
    const size_t end = TrimmedLength(text, length, reported);
    // Every dropped blank is cleared, not just the first, so no old character remains between the
    // new end and the old terminator.
    for (size_t i = end; i < length; ++i)
        text[i] = 0;
    return reported;
}
