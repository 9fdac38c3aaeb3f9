// Measurement texts by the dimension style. The expected texts were worked out by hand (and checked with
// Python's decimal module, rounding half away from zero), not taken from the code's output.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

#include "database/dim_style.h"
#include "database/drawing.h"
#include "entities/annotation/dim_text.h"

namespace {

struct LengthCase {
    int32_t format;
    int32_t precision;
    int32_t flags;  // 8: suppress trailing zeros
    char16_t separator;
    double value;
    double measureScale;
    double roundingStep;
    std::u16string_view expected;
};

const LengthCase kLengthCases[] = {
    // decimal
    {2, 2, 0, u'.', 12.346, 1.0, 0.0, u"12.35"},
    {2, 2, 8, u',', 12.5, 1.0, 0.0, u"12,5"},
    {2, 2, 8, u'.', 12.0, 1.0, 0.0, u"12"},
    {2, 2, 0, u'.', 12.0, 1.0, 0.0, u"12.00"},
    {2, 0, 0, u'.', 2.5, 1.0, 0.0, u"3"},
    {2, 8, 0, u'.', 1.0 / 3.0, 1.0, 0.0, u"0.33333333"},
    {2, 12, 0, u'.', 1.0 / 3.0, 1.0, 0.0, u"0.33333333"},  // at most 8 decimals
    {2, -3, 0, u'.', 7.6, 1.0, 0.0, u"8"},                  // a negative precision writes no decimals
    {2, 4, 8, u'.', 0.00004, 1.0, 0.0, u"0"},
    {2, 2, 0, u'.', -0.001, 1.0, 0.0, u"0.00"},  // no "-0.00"
    {2, 2, 0, u'.', -4.25, 1.0, 0.0, u"-4.25"},
    {2, 2, 0, u' ', 3.75, 1.0, 0.0, u"3 75"},
    // measurement scale and round-off
    {2, 2, 0, u'.', 1.234, 10.0, 0.0, u"12.34"},
    {2, 2, 0, u',', 1.234, 10.0, 0.0, u"12,34"},
    {2, 2, 8, u'.', 12.26, 1.0, 0.5, u"12.5"},   // floor(24.52 + 0.5) x 0.5
    {2, 2, 8, u'.', 12.24, 1.0, 0.5, u"12"},
    {2, 2, 8, u'.', 12.26, 1.0, -0.5, u"12.26"},  // a negative step leaves the value
    {2, 1, 0, u'.', 7.0, 2.0, 5.0, u"15.0"},     // scale first, then round: 14 -> 15
    // architectural and fractional write decimals
    {4, 2, 8, u'.', 3.126, 1.0, 0.0, u"3.13"},
    {5, 3, 0, u'.', 3.125, 1.0, 0.0, u"3.125"},
    // scientific: zeros are never suppressed
    {1, 2, 0, u'.', 1500.0, 1.0, 0.0, u"1.50E+03"},
    {1, 2, 8, u'.', 1500.0, 1.0, 0.0, u"1.50E+03"},
    {1, 3, 0, u',', 0.000123, 1.0, 0.0, u"1,230E-04"},
    {1, 0, 0, u'.', 1500.4, 1.0, 0.0, u"1500"},  // no decimals: the rounded integer
    // engineering: feet and inches
    {3, 0, 0, u'.', 30.0, 1.0, 0.0, u"2'-6\""},
    {3, 0, 0, u'.', 8.0, 1.0, 0.0, u"8\""},
    {3, 0, 0, u'.', -30.0, 1.0, 0.0, u"-2'-6\""},
    {3, 2, 8, u'.', 30.5, 1.0, 0.0, u"2'-6.5\""},
    {3, 2, 0, u',', 30.5, 1.0, 0.0, u"2'-6,50\""},
    {3, 0, 0, u'.', 24.0, 1.0, 0.0, u"2'-0\""},
    {3, 0, 0, u'.', 29.9, 1.0, 0.0, u"2'-6\""},   // rounded, not cut to 2'-5"
    {3, 0, 0, u'.', 35.7, 1.0, 0.0, u"3'-0\""},   // the rounded inches carry into the feet
    {3, 2, 0, u'.', 35.999, 1.0, 0.0, u"3'-0.00\""},
    {3, 1, 0, u'.', 12.1, 1.0, 0.0, u"1'-0.1\""},
};

TEST(DimTextTest, LengthsFollowTheStyle) {
    for (const LengthCase& c : kLengthCases) {
        VzDimStyleSettings style;
        style.linearFormat = c.format;
        style.linearPrecision = c.precision;
        style.linearFlags = c.flags;
        style.decimalSeparator = c.separator;
        style.measureScale = c.measureScale;
        style.roundingStep = c.roundingStep;
        EXPECT_EQ(FormatDimLength(style, c.value), c.expected)
            << "format " << c.format << " precision " << c.precision << " value " << c.value;
    }
}

TEST(DimTextTest, NothingToMeasureIsAStar) {
    VzDimStyleSettings style;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FormatDimLength(style, nan), u"*");
    EXPECT_EQ(FormatDimLength(style, inf), u"*");
    style.measureScale = nan;
    EXPECT_EQ(FormatDimLength(style, 3.0), u"*");
    style.measureScale = 1.0;
    style.roundingStep = nan;  // not a step: the value stays
    EXPECT_EQ(FormatDimLength(style, 3.0), u"3");
    style.roundingStep = 1e-310;  // the steps overflow: the value stays
    EXPECT_EQ(FormatDimLength(style, 1e300), FormatDimLength(VzDimStyleSettings{}, 1e300));
}

TEST(DimTextTest, SeparatorCodesThatAreNoCharacterGiveThePoint) {
    VzDimStyleSettings style;
    for (int32_t code : {0, 10, -44, 0x10000, 0xD800}) {
        style.decimalSeparator = code;
        EXPECT_EQ(DimDecimalSeparator(style), u'.') << code;
    }
    style.decimalSeparator = 44;
    EXPECT_EQ(DimDecimalSeparator(style), u',');
}

struct ComposeCase {
    std::u16string_view textOverride, prefix, suffix, defaultPrefix, expected;
};

TEST(DimTextTest, OverridePrefixAndSuffix) {
    const ComposeCase cases[] = {
        {u"", u"", u"", u"", u"12.5"},
        {u"L = <> m", u"P", u"S", u"", u"L = 12.5 m"},  // an override takes no prefix or suffix
        {u"<><>", u"", u"", u"", u"12.5<>"},
        {u"approx.", u"", u"", u"", u"approx."},
        {u"", u"\u00D8", u"mm", u"", u"\u00D812.5mm"},
        {u"", u"", u"", u"R", u"R12.5"},          // the class's prefix stands in for an empty one
        {u"", u"M", u"", u"R", u"M12.5"},
        {u"<>", u"", u"", u"R", u"12.5"},
    };
    for (const ComposeCase& c : cases)
        EXPECT_EQ(ComposeDimText(c.textOverride, u"12.5", c.prefix, c.suffix, c.defaultPrefix), c.expected);
}

TEST(DimTextTest, StyleTemplateGivesPrefixAndSuffix) {
    VzDrawing drawing;
    VzDbDimStyle* style = drawing.DimStyles().Add(u"T");
    ASSERT_NE(style, nullptr);
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"A<b>C", u"A7C"},     // what stands between the marks is dropped
        {u"\u00D8<>mm", u"\u00D87mm"},
        {u"<>", u"7"},
        {u"\u00D8", u"\u00D87"},  // without the value mark, the template is a prefix
        {u"A<b>C<d>E", u"A7CE"},  // a second mark is dropped too
        {u"x>y<>z", u"x>y7z"},    // a '>' before any '<' is an ordinary character
        {u"ab<cd", u"ab7"},       // a mark left open drops the rest
        {u"<>mm<", u"7mm"},
    };
    for (const auto& [templ, expected] : cases) {
        style->SetTextTemplate(templ);
        EXPECT_EQ(ComposeDimText(*style, u"", u"7"), expected) << std::string(templ.begin(), templ.end());
    }
}

TEST(DimTextTest, LongTextsAreCutWithoutSplittingAPair) {
    std::u16string over(300, u'x');
    EXPECT_EQ(ComposeDimText(over, u"1", u"", u"", u"").size(), kMaxDimTextLength);
    std::u16string pairs;
    for (int i = 0; i < 200; ++i)
        pairs += u"\U0001F600";
    const std::u16string cut = ComposeDimText(pairs, u"", u"", u"", u"");
    EXPECT_EQ(cut.size(), kMaxDimTextLength - 1);
    EXPECT_TRUE(cut.back() >= 0xDC00 && cut.back() <= 0xDFFF);
}

TEST(DimTextTest, DiameterMarks) {
    EXPECT_EQ(ReplaceDiameterMarks(u"%%c50"), u"\u220550");
    EXPECT_EQ(ReplaceDiameterMarks(u"%%C50 %%c"), u"\u220550 \u2205");
    EXPECT_EQ(ReplaceDiameterMarks(u"%%d30"), u"%%d30");
    EXPECT_EQ(ReplaceDiameterMarks(u"%%%c"), u"%\u2205");
    EXPECT_EQ(ReplaceDiameterMarks(u"%%"), u"%%");
}

}  // namespace
