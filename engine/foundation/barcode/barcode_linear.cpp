// The linear symbologies of the barcode encoder: Code 39, Code 93, Code 128 (sets B and C), EAN 13, EAN 8
// and interleaved 2 of 5. Each draws its bars in symbol coordinates: x from 0 (the outer edge of the left
// quiet zone), bars from x = quiet zone, y from the baseline 0 up to the bar height.
#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/barcode/barcode.h"
#include "foundation/barcode/barcode_patterns.h"

namespace {

// Widths (in modules) of the elements of a bit pattern: runs of equal bits, starting with a bar (1).
std::vector<double> RunsOfBits(uint32_t bits, int modules) {
    // Modules are read from the most significant bit down. 0x15E over nine modules is 101011110
    // and gives the widths 1, 1, 1, 1, 4, 1. Only widths are returned, so the alternation of bar
    // and space holds only if the top bit is 1.
    std::vector<double> runs;
    // -1 equals neither bit value, so the first module opens a run and back() is not called on an
    // empty vector.
    int previous = -1;
    for (int i = modules - 1; i >= 0; --i) {
        const int bit = (bits >> i) & 1;
        if (bit == previous)
            runs.back() += 1.0;
        else
            runs.push_back(1.0);
        previous = bit;
    }
    return runs;
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

// ---- Code 39 ----

bool CGeBarcode::EncodeCode39() {
    barCount = 0;
    auto valueOf = [](char16_t c) { return Code39Value(c); };
    if (checkCharFlag) {
        // The check character is the sum of the values modulo 43: "AB" gives 10 + 11 = 21, which
        // is "L". It is kept apart from the text, so the character count below adds one for it.
        int sum = 0;
        for (char16_t c : text) {
            const int v = valueOf(c);
            if (v < 0)
                return false;
            sum += v;
        }
        checkChar = static_cast<char16_t>(kCode39Chars[sum % 43]);
    }
    const double n = static_cast<double>(text.size() + (checkCharFlag ? 1 : 0));
    const double r = wideRatio;
    // A character has three wide and six narrow elements. Start and stop make n + 2 characters
    // with n + 1 gaps of 1.1 modules between them. With n = 3 and a ratio of 2.5 that is 13.5 * 5
    // + 1.1 * 4 = 71.9 modules across the width inside the quiet zones.
    moduleWidth = (width - 2.0 * quietZone) / ((3.0 * r + 6.0) * (n + 2.0) + 1.1 * (n + 1.0));
    const double x = moduleWidth;
    double pos = quietZone;
    auto drawCharacter = [&](int value) {
        // Bit 8 is the first element. Value 0 has 0x034, or 000110100, so its fourth, fifth and
        // seventh elements are wide.
        const uint16_t wide = kCode39Wide[value];
        double widths[9];
        for (int i = 0; i < 9; ++i)
            widths[i] = ((wide >> (8 - i)) & 1) ? r * x : x;
        pos = DrawElements(pos, widths, 9);  // ends with a bar
        pos += 1.1 * x;                      // then the intercharacter gap
    };
    drawCharacter(kCode39Star);
    for (char16_t c : text) {
        const int v = valueOf(c);
        // Without a check character this is the first test of the text, so a refusal here comes
        // after the start character has gone to DrawElements.
        if (v < 0)
            return false;
        drawCharacter(v);
    }
    if (checkCharFlag)
        drawCharacter(Code39Value(checkChar));
    drawCharacter(kCode39Star);
    InvertBars();
    return true;
}

// ---- Code 93 ----

bool CGeBarcode::EncodeCode93() {
    barCount = 0;
    std::vector<int> values;
    for (char16_t c : text) {
        // The limit is tested before a character is expanded, so a shift pair begun at 99 values
        // ends at 101. Text beyond the limit is left out without an error.
        if (values.size() >= 100)
            break;
        // The full ASCII table has 128 entries, so this test keeps the index inside it.
        if (c > 127)
            return false;
        // A character without a pattern of its own takes two values: "a" becomes shift 46 and then
        // 10, while "A" is 10 alone.
        const Code93Pair pair = kCode93FullAscii[c];
        if (pair.shift >= 0)
            values.push_back(pair.shift);
        values.push_back(pair.value);
    }
    // Weights count from the right, starting at 1 and returning to 1 after 20. For "AB" the sum is
    // 2 * 10 + 1 * 11 = 31, and 31 is appended.
    int sum = 0;
    for (size_t i = 0; i < values.size(); ++i)
        sum += static_cast<int>((values.size() - 1 - i) % 20 + 1) * values[i];
    values.push_back(sum % 47);
    // The second check value also covers the first, so the first must already be appended. Its
    // weights wrap after 15: for "AB" 3 * 10 + 2 * 11 + 1 * 31 = 83, and 83 % 47 = 36.
    sum = 0;
    for (size_t i = 0; i < values.size(); ++i)
        sum += static_cast<int>((values.size() - 1 - i) % 15 + 1) * values[i];
    values.push_back(sum % 47);

    // The values now include both check values. Start and stop add two patterns and the
    // termination bar one module, so "AB" takes 9 * 6 + 1 = 55 modules.
    const double modules = 9.0 * static_cast<double>(values.size() + 2) + 1.0;
    moduleWidth = (width - 2.0 * quietZone) / modules;
    const double x = moduleWidth;
    double pos = quietZone;
    // The patterns begin with a bar and end with a space, so each call can start with a bar at the
    // position the last one returned. The final space of the stop pattern is why a closing bar
    // follows it.
    auto drawPattern = [&](uint32_t bits, int length) {
        std::vector<double> runs = RunsOfBits(bits, length);
        for (double& w : runs)
            w *= x;
        pos = DrawElements(pos, runs.data(), runs.size());
    };
    drawPattern(kCode93StartStop, 9);
    for (int v : values)
        drawPattern(kCode93Patterns[v], 9);
    drawPattern(kCode93StartStop, 9);
    drawPattern(1, 1);  // termination bar
    InvertBars();
    return true;
}

// ---- Code 128 ----

void CGeBarcode::DrawCode128(const std::vector<int>& values) {
    // The values must already hold the start and check values. Each takes 11 modules and the stop
    // pattern 13, its last bar included.
    moduleWidth = (width - 2.0 * quietZone) / (11.0 * static_cast<double>(values.size()) + 13.0);
    double pos = quietZone;
    for (int v : values) {
        double widths[6];
        for (int i = 0; i < 6; ++i)
            widths[i] = (kCode128Patterns[v][i] - '0') * moduleWidth;
        pos = DrawElements(pos, widths, 6);
    }
    double stop[7];
    for (int i = 0; i < 7; ++i)
        stop[i] = (kCode128Stop[i] - '0') * moduleWidth;
    DrawElements(pos, stop, 7);
    InvertBars();
}

bool CGeBarcode::EncodeCode128() {
    barCount = 0;
    // The start value 104 enters the check sum with weight 1, the same as the first character, so
    // the sum begins at 104.
    std::vector<int> values{104};
    int64_t sum = 104;
    int k = 0;
    for (char16_t c : text) {
        // At most 166 characters are encoded; the rest are dropped before their range is tested.
        if (k >= 166)
            break;
        if (c < 32 || c > 127)
            return false;
        // Counting up first gives the first character weight 1. "AB" has the values 33 and 34, so
        // the sum is 104 + 33 + 2 * 34 = 205 and the check value 205 % 103 = 102.
        ++k;
        values.push_back(c - 32);
        sum += static_cast<int64_t>(k) * (c - 32);
    }
    values.push_back(static_cast<int>(sum % 103));
    DrawCode128(values);
    return true;
}

bool CGeBarcode::EncodeCode128C() {
    barCount = 0;
    std::vector<int> values{105};
    // Two digits share one symbol value, so "1234" becomes 12 and 34. The arithmetic presumes a
    // text of digits only.
    const size_t pairs = std::min<size_t>(text.size() / 2, 166);
    for (size_t i = 0; i < pairs; ++i)
        values.push_back((text[2 * i] - u'0') * 10 + (text[2 * i + 1] - u'0'));
    // An odd last digit costs a set change and a value of its own: "123" gives 105, 12, 101, 19.
    // It is added only while fewer than 166 pairs are used.
    if (text.size() % 2 == 1 && text.size() / 2 < 166) {
        values.push_back(101);                        // CODE A
        values.push_back(text.back() - 32);           // the last digit in set A
    }
    // The index is the weight, and the start value counts once. For "123" the sum is 105 + 12 + 2
    // * 101 + 3 * 19 = 376, so the check value is 67.
    int64_t sum = 105;
    for (size_t k = 1; k < values.size(); ++k)
        sum += static_cast<int64_t>(k) * values[k];
    values.push_back(static_cast<int>(sum % 103));
    DrawCode128(values);
    return true;
}

// ---- EAN 13 and EAN 8 ----

bool CGeBarcode::EncodeEan(bool ean13) {
    barCount = 0;
    const size_t dataDigits = ean13 ? 12 : 7;
    // Only the data digits are tested. Whatever follows them, such as a check digit supplied with
    // the text, is cut off below and replaced by the computed one.
    for (size_t i = 0; i < text.size() && i < dataDigits; ++i) {
        if (!IsDigit(text[i]))
            return false;
    }
    // A short text is filled with zeros on the right, in the member itself, so text ends up as the
    // full 13 or 8 digits.
    while (text.size() < dataDigits)
        text.push_back(u'0');
    int sum = 0;
    for (size_t i = 0; i < dataDigits; ++i) {
        // The weights start differently so that the last data digit has weight 3 in both
        // symbologies.
        const int weight = ean13 ? (i % 2 == 0 ? 1 : 3) : (i % 2 == 0 ? 3 : 1);
        sum += weight * (text[i] - u'0');
    }
    // 590123412345 sums to 17 + 3 * 22 = 83, which gives 7. The outer remainder turns 10 into 0
    // when the sum is a multiple of ten.
    const char16_t check = static_cast<char16_t>(u'0' + (10 - sum % 10) % 10);
    text.resize(dataDigits);
    text.push_back(check);

    // Element widths in modules, bar first.
    std::vector<int> elements{1, 1, 1};
    // Only the position in the list decides what is a bar. After the three start elements a digit
    // begins on a space, after the five centre elements on a bar, so L and R digits share the same
    // widths. G reverses them: digit 1 changes from 2221 to 1222.
    auto appendDigit = [&](int digit, char set) {
        const char* w = kEanWidths[digit];  // L set: space, bar, space, bar
        if (set == 'G') {
            for (int i = 3; i >= 0; --i)
                elements.push_back(w[i] - '0');
        } else {
            for (int i = 0; i < 4; ++i)
                elements.push_back(w[i] - '0');
        }
    };
    const size_t leftDigits = ean13 ? 6 : 4;
    const size_t leftStart = ean13 ? 1 : 0;
    // The leading digit of EAN 13 has no bars of its own; it shows only in the choice of L and G
    // sets for the next six.
    const char* parity = ean13 ? kEan13Parity[text[0] - u'0'] : "LLLL";
    for (size_t i = 0; i < leftDigits; ++i)
        appendDigit(text[leftStart + i] - u'0', parity[i]);
    for (int i = 0; i < 5; ++i)
        elements.push_back(1);
    for (size_t i = 0; i < leftDigits; ++i)
        appendDigit(text[leftStart + leftDigits + i] - u'0', 'R');
    for (int i = 0; i < 3; ++i)
        elements.push_back(1);

    const double modules = ean13 ? 95.0 : 67.0;
    moduleWidth = (width - 2.0 * quietZone) / modules;
    const size_t n = elements.size();
    // EAN 13 has 59 elements, so the guard bars are 1, 3, 29, 31, 57 and 59; EAN 8 has 43, with 21
    // and 23 in the centre.
    const size_t guards[6] = {1, 3, n / 2, n / 2 + 2, n - 2, n};  // 1-based element numbers
    double* limits = ean13 ? ean13Limits : ean8Limits;
    double pos = quietZone;
    for (size_t e = 1; e <= n; ++e) {
        const double w = elements[e - 1] * moduleWidth;
        const bool guard = std::find(std::begin(guards), std::end(guards), e) != std::end(guards);
        // Odd elements are bars. Guard bars get -textBandHeight in place of the baseline 0, except
        // when the symbol is inverted.
        if (e % 2 == 1)
            AddBar(pos, pos + w, guard && !invert ? -textBandHeight : 0.0);
        // The limits enclose the two digit groups: from the end of the start guard to the first
        // centre bar, and from the end of the second centre bar to the end guard.
        if (e == 3)
            limits[0] = pos + w;
        else if (e == guards[2])
            limits[1] = pos;
        else if (e == guards[3])
            limits[2] = pos + w;
        else if (e == guards[4])
            limits[3] = pos;
        pos += w;
    }
    return true;
}

// ---- interleaved 2 of 5 ----

bool CGeBarcode::EncodeItf() {
    barCount = 0;
    if (text.size() < 2 || text.size() > 29)
        return false;
    for (char16_t c : text) {
        if (!IsDigit(c))
            return false;
    }
    // Digits are drawn in pairs, so an odd text gets a leading zero; the greatest length is
    // therefore 30.
    if (text.size() % 2 == 1)
        text.insert(text.begin(), u'0');
    // The last digit is left out of the sum and overwritten by the check digit: "1234" sums to 3 +
    // 2 + 9 = 14 and becomes "1236".
    int sum = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        sum += (i % 2 == 0 ? 3 : 1) * (text[i] - u'0');
    text.back() = static_cast<char16_t>(u'0' + (10 - sum % 10) % 10);

    std::vector<double> elements{1, 1, 1, 1};  // start: four narrow elements
    // The first digit of a pair sets the bars and the second the spaces between them. "12"
    // interleaves wnnnw with nwnnw into wnnwnnnnww.
    for (size_t i = 0; i < text.size(); i += 2) {
        const char* bars = kItfPatterns[text[i] - u'0'];
        const char* spaces = kItfPatterns[text[i + 1] - u'0'];
        for (int k = 0; k < 5; ++k) {
            elements.push_back(bars[k] == 'w' ? wideRatio : 1.0);
            elements.push_back(spaces[k] == 'w' ? wideRatio : 1.0);
        }
    }
    elements.push_back(wideRatio);  // stop: wide bar, narrow space, narrow bar
    elements.push_back(1.0);
    elements.push_back(1.0);
    // The total must be taken while the elements are still in modules. Four digits at a ratio of
    // 2.5 give 4 + 4 * 8 + 4.5 = 40.5.
    double total = 0.0;
    for (double w : elements)
        total += w;
    moduleWidth = (width - 2.0 * quietZone) / total;
    for (double& w : elements)
        w *= moduleWidth;
    DrawElements(quietZone, elements.data(), elements.size());
    return true;
}
