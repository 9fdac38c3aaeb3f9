/*
 * Checks how doubles and ints become UTF-16 text, how typed text is read back as a double, and how
 * trailing spaces are cut. Formatting is first held against fixed texts, then against what the
 * system's Python prints for the same doubles, matched by position in its output. Fmt turns
 * results into UTF-8 strings for these comparisons. The locale test changes state of the whole
 * process and therefore holds a LocaleGuard, which puts the old locale back however the test ends.
 */
#include "foundation/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/utf_convert.h"
#include "text_test_python.h"

namespace {

std::string Fmt(double value, int decimals, bool trim = false, bool keepOne = false, char16_t separator = u'.',
                char16_t letter = u'f') {
    return ToUtf8(FormatNumber(value, decimals, trim, keepOne, separator, letter));
}

// The first six fields are Fmt's arguments in the same order.
struct FormatCase {
    double value;
    int decimals;
    bool trim;
    // Matters together with trim: 2 at 3 decimals becomes "2.0" instead of "2". At 0 decimals
    // there is no point, so nothing is kept.
    bool keepOne;
    char16_t separator;
    // The case of the letter carries over to the exponent sign and to infinity: 'E' gives
    // "1.5E+03" and "-INF", 'f' gives "inf".
    char16_t letter;
    const char* expected;
};

// At 0 decimals an exact half goes away from zero (-2.5 gives "-3") and a result of zero loses its
// sign (-0.4 gives "0"). With decimals the sign stays. More than 8 decimals count as 8, so 1/3 at
// 12 ends after eight threes.
TEST(FormatNumber, FollowsTheDescribedRules) {
    const double inf = std::numeric_limits<double>::infinity();
    // Two rows rule out rounding by adding 0.5 and cutting: 0.49999999999999994 + 0.5 is 1 in
    // double arithmetic, and 4503599627370497 + 0.5 becomes 4503599627370498. The literal
    // 9223372036854775807.0 is already 2^63 as a double, hence the final 8 in its text.
    const FormatCase cases[] = {
        {2.5, 3, true, false, u'.', u'f', "2.5"},
        {2, 3, true, false, u'.', u'f', "2"},
        {2, 3, true, true, u'.', u'f', "2.0"},
        {1234.5678, 2, false, false, u',', u'f', "1234,57"},
        {-2.5, 0, false, false, u'.', u'f', "-3"},
        {1.0 / 3, 12, false, false, u'.', u'f', "0.33333333"},
        {0.5, 0, false, false, u'.', u'f', "1"},
        {-0.5, 0, false, false, u'.', u'f', "-1"},
        {-0.4, 0, false, false, u'.', u'f', "0"},
        {0.49999999999999994, 0, false, false, u'.', u'f', "0"},
        {4503599627370497.0, 0, false, false, u'.', u'f', "4503599627370497"},
        {12345.678, 0, true, true, u',', u'f', "12346"},          // no trimming, no separator
        {100, 2, true, false, u'.', u'f', "100"},                 // zeros before the point stay
        {10.50, 3, true, false, u',', u'f', "10,5"},
        {-0.0001, 2, true, false, u'.', u'f', "-0"},              // as printf gives "-0.00"
        {1500, 1, false, false, u'.', u'E', "1.5E+03"},
        {1500, 3, true, false, u'.', u'E', "1.5E+03"},
        {1.5e-7, 4, true, false, u',', u'E', "1,5E-07"},
        {1e10, 3, true, false, u'.', u'E', "1E+10"},              // the exponent keeps its zero
        {1e10, 3, true, true, u'.', u'E', "1.0E+10"},
        {1e100, 2, false, false, u'.', u'e', "1.00e+100"},
        {-2.5, 3, false, false, u'.', u'g', "-2.5"},
        // Beyond the 64-bit range: the whole number the double holds.
        {1e20, 0, false, false, u'.', u'f', "100000000000000000000"},
        {9223372036854775807.0, 0, false, false, u'.', u'f', "9223372036854775808"},
        {-9223372036854775808.0, 0, false, false, u'.', u'f', "-9223372036854775808"},
        {-1e19, 0, false, false, u'.', u'f', "-10000000000000000000"},
        // Not numbers.
        {std::nan(""), 0, false, false, u'.', u'f', "nan"},
        {-std::nan(""), 3, true, false, u'.', u'f', "nan"},
        {inf, 0, false, false, u'.', u'f', "inf"},
        {-inf, 2, true, true, u'.', u'E', "-INF"},
        // Negative decimals count as none.
        {2.5, -2, false, false, u'.', u'f', "3"},
    };
    for (const FormatCase& c : cases) {
        // The letter is cast to char because a char16_t does not print as a character in the
        // message.
        EXPECT_EQ(Fmt(c.value, c.decimals, c.trim, c.keepOne, c.separator, c.letter), c.expected)
            << c.value << " decimals " << c.decimals << " letter " << static_cast<char>(c.letter);
    }
}

// The last argument keeps one zero after the point, so 12 gives "12.0". The decimals are an upper
// limit: 1234.5 at 2 stays "1234.5".
TEST(FormatNumber, DecimalFormIsTrimmedFixedWithPoint) {
    EXPECT_EQ(ToUtf8(FormatDecimal(0, 3, false)), "0");
    EXPECT_EQ(ToUtf8(FormatDecimal(0, 3, true)), "0.0");
    EXPECT_EQ(ToUtf8(FormatDecimal(12, 2, true)), "12.0");
    EXPECT_EQ(ToUtf8(FormatDecimal(-3.14159, 3, false)), "-3.142");
    EXPECT_EQ(ToUtf8(FormatDecimal(1234.5, 2, false)), "1234.5");
}

// The capacity includes the closing zero, and the result counts the characters before it:
// "1234.50" in 5 units is cut to "1234" and returns 4. The most negative double at 8 decimals
// needs a sign, 309 digits, a point and 8 decimals, 319 characters, which kMaxNumberTextLength
// must cover.
TEST(FormatNumber, BufferFormCutsAndTerminates) {
    char16_t out[8];
    std::fill(std::begin(out), std::end(out), u'#');
    EXPECT_EQ(FormatNumber(1234.5, out, 5, 2, false, false), 4u);
    EXPECT_EQ(std::u16string(out), u"1234");
    // The fill mark shows that nothing was written past the given capacity of 5.
    EXPECT_EQ(out[5], u'#');
    // Seven characters and the closing zero fill the 8 units exactly.
    EXPECT_EQ(FormatNumber(1234.5, out, 8, 2, false, false, u','), 7u);
    EXPECT_EQ(std::u16string(out), u"1234,50");
    EXPECT_EQ(FormatNumber(1.0, out, 0, 2, false, false), 0u);
    EXPECT_EQ(FormatNumber(1.0, nullptr, 8, 2, false, false), 0u);
    EXPECT_EQ(FormatDecimal(2.0, out, 8, 3, true), 3u);
    EXPECT_EQ(std::u16string(out), u"2.0");
    // The longest text there is fits the documented bound.
    EXPECT_LE(FormatNumber(-std::numeric_limits<double>::max(), 8, false, false).size(), kMaxNumberTextLength);
}

TEST(FormatNumber, IntToText) {
    EXPECT_EQ(IntToText(0), u"0");
    // Written as a subtraction because 2147483648 does not fit an int. For the same reason this
    // value cannot be negated as an int.
    EXPECT_EQ(IntToText(-2147483647 - 1), u"-2147483648");
    EXPECT_EQ(IntToText(2147483647), u"2147483647");
}

// Values of every magnitude and the halves where rounding goes wrong most easily.
std::vector<double> SampleValues() {
    // As doubles, 1.005 and 2.675 lie just below their decimal text, so 2 decimals give 1.00 and
    // 2.67. 0.125 is an exact half and goes to the even digit, 0.12.
    std::vector<double> values = {0.0,    -0.0,   0.5,    1.5,     2.5,     -2.5,      0.125,    0.375,
                                  1.005,  2.675,  1.45,   -1.45,   1e-9,    5e-324,    1e15,     1e15 + 0.5,
                                  1e22,   -1e19,  9.3e18, 123456789.987654321, 0.1, 0.7, 1.0 / 3, 2.0 / 3,
                                  99.995, -99.995, 0.0049999, 12345.6789, 1.7976931348623157e308};
    // A fixed seed repeats the same samples on each run with the same standard library, so a
    // failing value can be found again.
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 20);
    for (int i = 0; i < 300; ++i) {
        // Drawn in its own statement, since the order of two draws within one product is
        // unspecified.
        const double m = mantissa(random);
        values.push_back(m * std::pow(10.0, exponent(random)));
    }
    // Whole numbers from -100000 to 99999 divided by 8: 20 gives 2.5, a half at 0 decimals, and 1
    // gives 0.125, a half at 2. The cast precedes the subtraction, which would wrap in an unsigned
    // type.
    for (int i = 0; i < 60; ++i)  // exact halves at a few decimals
        values.push_back(std::ldexp(static_cast<double>(static_cast<int64_t>(random() % 200000) - 100000), -3));
    return values;
}

// Python's '%.*f' and '%.*E' (correctly rounded, as glibc's printf is) and, for 0 decimals, the exact value
// rounded half away from zero; the trim rule applied to Python's own text.
TEST(FormatNumber, MatchesPythonFormatting) {
    const std::vector<double> values = SampleValues();
    // Must hold the same numbers in the same order as the tuple in the script, because output
    // lines are matched by position alone.
    const int decimalsList[] = {0, 1, 2, 3, 4, 8, 10};
    std::ostringstream data;
    for (double v : values)
        data << PyNum(v) << "\n";
    // Python's own '%.0f' sends halves to the even number, so 0 decimals go through Decimal, which
    // holds the double exactly. The precision of 400 is needed because quantize fails when the
    // result has more digits than the precision, and the largest double has 309. At 0 decimals the
    // exponent letter is expected to give the plain whole number too (e = f). trim sets the
    // exponent aside first, so "1.0E+10" becomes "1E+10" and not "1E+1".
    const std::string script = R"PY(
from decimal import Decimal, ROUND_HALF_UP, getcontext
getcontext().prec = 400
values = [float(x) for x in """)PY" + data.str() + R"PY(""".split()]
def trim(s, keep):
    e = s.find('E')
    mant, exp = (s, '') if e < 0 else (s[:e], s[e:])
    if '.' in mant:
        mant = mant.rstrip('0')
        if mant.endswith('.'):
            mant = mant + '0' if keep else mant[:-1]
    return mant + exp
for v in values:
    for n in (0, 1, 2, 3, 4, 8, 10):
        if n == 0:
            f = str(Decimal(v).quantize(Decimal(1), rounding=ROUND_HALF_UP))
            e = f
        else:
            f = '%.*f' % (min(n, 8), v)
            e = '%.*E' % (min(n, 8), v)
        print(f, trim(f, False) if n else f, trim(f, True) if n else f, e, trim(e, False) if n else e)
)PY";
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "the system's Python is not available";
    const auto output = RunSystemPython(script);
    ASSERT_TRUE(output.has_value());
    std::istringstream lines(*output);
    for (double v : values) {
        for (int n : decimalsList) {
            std::string f, fTrim, fKeep, e, eTrim;
            ASSERT_TRUE(lines >> f >> fTrim >> fKeep >> e >> eTrim);
            // Only the rows for 0 decimals can read "-0"; with decimals f is "-0.0" or longer and
            // keeps its sign.
            if (f == "-0")
                f = fTrim = fKeep = e = eTrim = "0";  // Decimal keeps the sign of -0.0 and of -0.4
            EXPECT_EQ(Fmt(v, n), f) << PyNum(v) << " with " << n;
            EXPECT_EQ(Fmt(v, n, true), fTrim) << PyNum(v) << " with " << n;
            EXPECT_EQ(Fmt(v, n, true, true), fKeep) << PyNum(v) << " with " << n;
            EXPECT_EQ(Fmt(v, n, false, false, u'.', u'E'), e) << PyNum(v) << " with " << n;
            EXPECT_EQ(Fmt(v, n, true, false, u'.', u'E'), eTrim) << PyNum(v) << " with " << n;
        }
    }
}

// Restores the locale a test changed.
class LocaleGuard {
public:
    // setlocale with a null name only asks. The name is copied because a later setlocale call may
    // overwrite the string it returned.
    LocaleGuard() : saved(std::setlocale(LC_ALL, nullptr)) {}
    ~LocaleGuard() { std::setlocale(LC_ALL, saved.c_str()); }

private:
    std::string saved;
};

TEST(FormatNumber, IgnoresTheCLocale) {
    // Must come before the locale is changed, or the changed locale would be the one saved. Its
    // destructor also runs when an ASSERT leaves the test early.
    LocaleGuard guard;
    if (std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr)
        GTEST_FAIL() << "the French locale is not installed";
    // Shows that the new locale is in effect; without this the checks below could pass without
    // testing anything.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5") << "the locale should change the C library's decimal point";

    EXPECT_EQ(Fmt(1234.5678, 2), "1234.57");
    EXPECT_EQ(Fmt(1500, 1, false, false, u'.', u'E'), "1.5E+03");
    EXPECT_EQ(ToUtf8(FormatDecimal(2, 3, true)), "2.0");
    double value = 0;
    bool point = false;
    EXPECT_TRUE(ParseDecimalText(u"1 000,5", value, &point));
    EXPECT_EQ(value, 1000.5);
    EXPECT_TRUE(ParseDecimalText(u"2.25", value));
    EXPECT_EQ(value, 2.25);
}

struct ParseCase {
    const char16_t* text;
    bool ok;
    double value;
    // Whether a point or comma was read. It is false for refused text even when that has one, as
    // "1.2.3" does.
    bool point;
};

// A plus may precede another sign, but a second minus, a sign after a digit or a second separator
// refuses the text. Refusal sets the value to 0.
TEST(ParseDecimalText, ReadsTypedNumbers) {
    const ParseCase cases[] = {
        {u"1 000,5", true, 1000.5, true},
        {u"3 m", true, 3, false},
        {u"-12.75", true, -12.75, true},
        {u"+-1", true, -1, false},
        {u"++2", true, 2, false},
        {u"--1", false, 0, false},
        {u"1-", false, 0, false},
        {u"1+", false, 0, false},
        {u"1.2.3", false, 0, false},
        {u"1,2.3", false, 0, false},
        {u"abc", false, 0, false},
        {u"", false, 0, false},
        {u"-", true, 0, false},
        {u".", true, 0, true},
        {u"-.5", true, -0.5, true},
        {u"5.", true, 5, true},
        {u"1e5", true, 15, false},  // letters are skipped, not read as an exponent
        {u"0123456789012345678901234567890123456789", false, 0, false},
        {u"123456789012345678901234567890", true, 123456789012345678901234567890.0, false},  // 30 kept
        {u"1234567890123456789012345678901", false, 0, false},                              // 31
        {u"123456789012345678901234567890 ", false, 0, false},  // a 31st character after 30 kept
        {u"12                              34", true, 12, false},  // only 32 characters are looked at
    };
    for (const ParseCase& c : cases) {
        // Both start with values the call has to replace: 99 is in no row, and point is the
        // opposite of what is expected.
        double value = 99;
        bool point = !c.point;
        EXPECT_EQ(ParseDecimalText(c.text, value, &point), c.ok) << ToUtf8(c.text);
        EXPECT_EQ(value, c.value) << ToUtf8(c.text);
        EXPECT_EQ(point, c.point) << ToUtf8(c.text);
        // The view form reads the same.
        double viewValue = 99;
        EXPECT_EQ(ParseDecimalText(std::u16string_view(c.text), viewValue), c.ok) << ToUtf8(c.text);
        EXPECT_EQ(viewValue, c.value) << ToUtf8(c.text);
    }
    // Null is refused and still changes the value from 5 to 0. The literal further down is split
    // after \0 because \034 would be read as one octal character.
    double value = 5;
    EXPECT_FALSE(ParseDecimalText(static_cast<const char16_t*>(nullptr), value));
    EXPECT_EQ(value, 0);
    // A zero inside a view ends the text.
    EXPECT_TRUE(ParseDecimalText(std::u16string_view(u"12\0" u"34", 5), value));
    EXPECT_EQ(value, 12);
}

// The result is the last character left, or 0 when at most one is left: "ab  " gives 'b', while "a
// " gives 0. Text of spaces alone keeps its first one.
TEST(TrimTrailingSpaces, KeepsTheFirstCharacter) {
    struct Case {
        const char16_t* text;
        const char16_t* left;
        char16_t result;
    };
    const Case cases[] = {
        {u"ab  ", u"ab", u'b'}, {u"abc", u"abc", u'c'}, {u"a  ", u"a", 0},  {u"   ", u" ", 0},
        {u"", u"", 0},          {u"a", u"a", 0},        {u"a b ", u"a b", u'b'},
    };
    for (const Case& c : cases) {
        std::u16string text = c.text;
        EXPECT_EQ(TrimTrailingSpaces(text), c.result) << ToUtf8(c.text);
        EXPECT_EQ(text, c.left);
        // The zeros end the text, since copy writes no closing zero.
        char16_t buffer[8] = {};
        std::u16string(c.text).copy(buffer, 7);
        EXPECT_EQ(TrimTrailingSpaces(buffer), c.result);
        EXPECT_EQ(std::u16string(buffer), c.left);
    }
    EXPECT_EQ(TrimTrailingSpaces(static_cast<char16_t*>(nullptr)), 0);
}

}  // namespace
