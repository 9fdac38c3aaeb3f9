// Angle and length texts in a drawing's unit settings, number reads of typed texts, colour choices.

#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/value_text.h"
#include "foundation/utf_convert.h"
#include "foundation/geometry/curve_util.h"

namespace {

using gecurve::kPi;
// FormatAngle takes radians and ParseAngle writes radians, so the tests state angles in degrees
// and convert at this border.
double Deg(double d) { return d * kPi / 180.0; }

class ValueTextTest : public ::testing::Test {
protected:
    // Base 0, counterclockwise direction and plain letters as marks are set after the reset, so
    // the expected texts rest on values fixed here and not on a new drawing's defaults.
    void SetUp() override {
        drawing.ResetToDefaults();
        drawing.units.angleBase = 0.0;
        drawing.units.anglesClockwise = 0;
        drawing.units.marks = {u'd', u'm', u's'};
    }
    // The units and precision stay set in the drawing after the call, so a later FormatAngle in
    // the same test still uses them.
    std::u16string Angle(int32_t units, int32_t precision, double degrees) {
        drawing.units.angularUnits = units;
        drawing.units.angularPrecision = precision;
        return drawing.FormatAngle(Deg(degrees));
    }
    // The units go in as an argument, so the result doesn't hang on what Angle left in the
    // drawing. The start value -1 shows up if the parse writes nothing. EXPECT is used because
    // ASSERT can't return from a function that has a result.
    double ParsedDegrees(int32_t units, std::u16string_view text) {
        double a = -1.0;
        EXPECT_TRUE(drawing.ParseAngle(text, a, units));
        return a * 180.0 / kPi;
    }
    VzDrawing drawing;
};

// Precision 0 shows degrees, 1 and 2 add minutes, 4 adds seconds, and 5 and up add decimals of
// seconds. Rounding happens at the last shown part and carries upward: 359.995 has 59.7 minutes,
// which round to 60 and become 360d00m. In the eighth row 59.996 seconds round to 60.00, so 30
// minutes become 31.
TEST_F(ValueTextTest, DegreesMinutesSecondsCarry) {
    struct Case {
        int32_t precision;
        double degrees;
        std::u16string_view text;
    } cases[] = {
        {0, 30.4, u"30d"},
        {2, 30.5, u"30d30m"},
        {2, 359.995, u"360d00m"},  // no wrap at precision 1 and 2
        {1, 359.9999, u"360d00m"},
        {4, 359.99999, u"0d00m00s"},  // carries through the minutes into a full circle
        {4, 12.504167, u"12d30m15s"},
        {6, 10.0001, u"10d00m00.36s"},  // two decimals of seconds, a leading zero
        {6, 10.0 + 30.0 / 60.0 + 59.996 / 3600.0, u"10d31m00.0s"},
        {5, 45.25, u"45d15m00.0s"},
        {8, 1.0 + 2.0 / 60.0 + 3.25 / 3600.0, u"1d02m03.25s"},
        // Seconds just below 10 that round to 10 keep two digits before the point.
        {6, 7.0 + 9.996 / 3600.0, u"7d00m10.0s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Angle(1, c.precision, c.degrees), c.text) << c.precision << " " << c.degrees;
}

TEST_F(ValueTextTest, DmsNeverShowsSixty) {
    // The fixed seed repeats the same angles on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> any(0.0, 360.0);
    for (int precision : {1, 2, 3, 4, 5, 6, 7, 8}) {
        for (int i = 0; i < 3000; ++i) {
            // Values just below a whole minute are where the carries matter.
            double d = any(random);
            // Odd rounds drop to a whole minute and then step back by 2^-1 to 2^-39 degrees, from
            // half a degree down to about 2e-12. Small angles can turn negative this way, which
            // the formatting has to take as well.
            if (i % 2)
                d = std::floor(d * 60.0) / 60.0 - std::ldexp(1.0, -(i % 40));
            const std::u16string text = Angle(1, precision, d);
            // The minutes are the two characters after the degree mark. The check for npos comes
            // first because npos + 1 wraps to 0 and would compare the degrees instead.
            const size_t m = text.find(u'd');
            ASSERT_NE(m, std::u16string::npos) << ToUtf8(text);
            EXPECT_NE(text.substr(m + 1, 2), u"60") << ToUtf8(text);
            const size_t s = text.find(u'm');
            // Below precision 3 the text ends with the minute mark, so there are no seconds to
            // look at.
            if (precision >= 3)
                EXPECT_NE(text.substr(s + 1, 2), u"60") << ToUtf8(text);
        }
    }
}

TEST_F(ValueTextTest, GradsRadiansAndDecimalDegrees) {
    EXPECT_EQ(Angle(2, 2, 90.0), u"100.0g");  // one zero kept
    EXPECT_EQ(Angle(3, 4, 90.0), u"1.5708r");
    EXPECT_EQ(Angle(0, 3, 45.5), u"45.5");
    // With precision 0 a half rounds away from zero, giving 46 and no decimal point. The other
    // precisions here keep at least one decimal.
    EXPECT_EQ(Angle(0, 0, 45.5), u"46");
    EXPECT_EQ(Angle(4, 2, 12.0), u"12.0");  // units 4 read as decimal degrees
    // Negative angles are brought into the full circle: -90 + 360 = 270.
    EXPECT_EQ(Angle(0, 4, -90.0), u"270.0");
    // A units number outside 0 to 4 gives an empty text, not a fallback to degrees.
    EXPECT_EQ(Angle(5, 2, 12.0), u"");
    EXPECT_EQ(Angle(-7, 2, 12.0), u"");
}

// With a clockwise direction the shown value is base minus angle. For base 90, angle 0 shows 90,
// and angle 180 gives -90, shown as 270. Angle 100 gives -10, which stays as it is when the last
// argument is false.
TEST_F(ValueTextTest, BaseAngleAndDirection) {
    drawing.units.angleBase = kPi / 2.0;
    drawing.units.anglesClockwise = 1;
    drawing.units.angularUnits = 0;
    drawing.units.angularPrecision = 2;
    EXPECT_EQ(drawing.FormatAngle(0.0), u"90.0");
    EXPECT_EQ(drawing.FormatAngle(kPi), u"270.0");
    EXPECT_EQ(drawing.FormatAngle(Deg(100.0), -1, false), u"-10.0");  // not normalised
    double a = -1.0;
    // Parsing undoes the same step: 90 - 90 = 0.
    ASSERT_TRUE(drawing.ParseAngle(u"90", a));
    EXPECT_NEAR(a, 0.0, 1e-15);
    // The parse is absolute: a formatted angle reads back as itself.
    drawing.units.angularPrecision = 8;
    for (double degrees : {0.0, 12.5, 200.0, 359.0}) {
        ASSERT_TRUE(drawing.ParseAngle(drawing.FormatAngle(Deg(degrees)), a));
        // The result may differ by a full turn and still be the same direction: 200 is shown as
        // 250, and 90 - 250 = -160. The remainder takes that turn out before comparing.
        EXPECT_NEAR(std::remainder(a - Deg(degrees), 2 * kPi), 0.0, 1e-9) << degrees;
    }
    // Counterclockwise, the base is added: 90 + 10 = 100.
    drawing.units.anglesClockwise = 0;
    EXPECT_NEAR(ParsedDegrees(0, u"10"), 100.0, 1e-12);
}

// Letter marks and underscores both separate the parts, and the closing second mark may be left
// out. ParsedDegrees also expects success each time, so an empty text and the unknown units 9
// count as a successful read of 0.
TEST_F(ValueTextTest, ParsingDegreesMinutesSeconds) {
    EXPECT_NEAR(ParsedDegrees(1, u"12d30m15"), 12.0 + 30.0 / 60 + 15.0 / 3600, 1e-12);
    EXPECT_NEAR(ParsedDegrees(1, u"12_30_15"), 12.0 + 30.0 / 60 + 15.0 / 3600, 1e-12);
    EXPECT_NEAR(ParsedDegrees(1, u"12_30_15.5s"), 12.0 + 30.0 / 60 + 15.5 / 3600, 1e-12);
    EXPECT_NEAR(ParsedDegrees(1, u"12_30"), 12.5, 1e-12);
    EXPECT_NEAR(ParsedDegrees(1, u"12d30"), 12.5, 1e-12);
    EXPECT_NEAR(ParsedDegrees(1, u"12"), 12.0, 1e-12);
    EXPECT_NEAR(ParsedDegrees(1, u"12.9"), 12.0, 1e-12);  // whole degrees
    EXPECT_NEAR(ParsedDegrees(1, u""), 0.0, 1e-12);
    EXPECT_NEAR(ParsedDegrees(0, u"  -45.5xyz"), -45.5, 1e-12);
    // A full circle has 400 grads, so 100 grads are 90 degrees.
    EXPECT_NEAR(ParsedDegrees(2, u"100"), 90.0, 1e-12);
    EXPECT_NEAR(ParsedDegrees(3, u"1"), 180.0 / kPi, 1e-12);
    EXPECT_NEAR(ParsedDegrees(9, u"45"), 0.0, 1e-12);
    // Only the first 62 characters are read.
    std::u16string longText(61, u' ');
    // After 61 blanks the 5 is character 62 and still counts; one more blank pushes it to 63, and
    // the read finds no number.
    EXPECT_NEAR(ParsedDegrees(0, longText + u"5"), 5.0, 1e-12);
    EXPECT_NEAR(ParsedDegrees(0, longText + u" 5"), 0.0, 1e-12);
}

// Trailing zeros are cut but one decimal stays, so 2.000 becomes 2.0. At precision 0 halves round
// away from zero on both sides, hence -2.5 gives -3.
TEST_F(ValueTextTest, LengthTexts) {
    drawing.units.linearPrecision = 3;
    EXPECT_EQ(drawing.FormatLength(2.0), u"2.0");
    EXPECT_EQ(drawing.FormatLength(2.5), u"2.5");
    EXPECT_EQ(drawing.FormatLength(1.23456), u"1.235");
    drawing.units.linearPrecision = 0;
    EXPECT_EQ(drawing.FormatLength(2.6), u"3");
    EXPECT_EQ(drawing.FormatLength(-2.5), u"-3");
    EXPECT_EQ(FormatLengthText(&drawing, 2.6), u"3");
    // Without a drawing: a new drawing's settings (precision 4).
    EXPECT_EQ(FormatLengthText(nullptr, 1.0 / 3.0), u"0.3333");
    EXPECT_EQ(FormatAngleText(nullptr, kPi / 2), u"90.0");
    EXPECT_NEAR(ParseAngleText(nullptr, u"90"), kPi / 2, 1e-15);
    drawing.units.angularUnits = 2;
    drawing.units.angularPrecision = 1;
    EXPECT_EQ(FormatAngleText(&drawing, kPi / 2), u"100.0g");
    // 50 grads are an eighth of a circle, which is pi / 4.
    EXPECT_NEAR(ParseAngleText(&drawing, u"50"), kPi / 4, 1e-15);
}

// The longest leading number counts and the rest is ignored, so an exponent without digits falls
// away and "1e+" reads as 1. Texts without a number, the words inf and nan, and a value too large
// for a double all give 0. Integers beyond the 64-bit range stop at its nearest end instead.
TEST(NumberTextTest, LeadingNumbersOfTypedTexts) {
    struct Case {
        std::u16string_view text;
        double value;
    } doubles[] = {
        {u"12.5", 12.5}, {u"  -3e2 m", -300.0}, {u"+.5", 0.5}, {u"7.", 7.0}, {u"1e", 1.0}, {u"1e+", 1.0},
        {u"abc", 0.0},   {u"", 0.0},            {u"-", 0.0},   {u".", 0.0}, {u"2,5", 2.0}, {u"inf", 0.0},
        {u"nan", 0.0},   {u"1e999", 0.0},
    };
    for (const Case& c : doubles)
        EXPECT_EQ(TextToDouble(c.text), c.value) << ToUtf8(std::u16string(c.text));
    EXPECT_EQ(TextToInt64(u" 42abc"), 42);
    EXPECT_EQ(TextToInt64(u"-17"), -17);
    EXPECT_EQ(TextToInt64(u"+8"), 8);
    EXPECT_EQ(TextToInt64(u"x1"), 0);
    EXPECT_EQ(TextToInt64(u"3.9"), 3);
    EXPECT_EQ(TextToInt64(u"9223372036854775807"), INT64_MAX);
    EXPECT_EQ(TextToInt64(u"99999999999999999999999"), INT64_MAX);
    EXPECT_EQ(TextToInt64(u"-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(TextToInt64(u"-99999999999999999999999"), INT64_MIN);
}

// Decimal degrees, grads and radians against Python's own correctly rounded formatting.
TEST_F(ValueTextTest, DecimalTextsMatchPython) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("vz_angle_texts_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::mt19937 random(11);
    // The upper end stays below 2 pi (about 6.283), so no angle is wrapped; the script doesn't
    // wrap angles either.
    std::uniform_real_distribution<double> any(0.001, 6.28);
    struct Row {
        double angle;
        int units;
        int precision;
        std::u16string text;
    };
    std::vector<Row> rows;
    std::ofstream in(dir / "in.txt");
    for (int i = 0; i < 600; ++i) {
        // Units and precision move in step because 3 divides 9: degrees meet precisions 0, 3 and
        // 6, grads 1, 4 and 7, radians 2, 5 and 8.
        Row r{any(random), (i % 3) == 0 ? 0 : ((i % 3) == 1 ? 2 : 3), i % 9, {}};
        r.text = Angle(r.units, r.precision, r.angle * 180.0 / kPi);
        // The same angle as the drawing saw it, in radians, written exactly.
        r.angle = Deg(r.angle * 180.0 / kPi);
        char buffer[64];
        // Without a format, to_chars writes the shortest text that reads back as the same double,
        // so Python starts from the identical value.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, r.angle).ptr;
        in << std::string(buffer, end) << ' ' << r.units << ' ' << r.precision << '\n';
        rows.push_back(r);
    }
    // Closing flushes the rows to disk before the script opens the file.
    in.close();
    // Python's own formatting rounds exact ties to even, so precision 0 is computed with floor(|v|
    // + 0.5) to round halves away from zero. For other precisions t() strips trailing zeros and
    // puts one back after a bare point.
    const std::string script =
        "import math,sys\n"
        "def t(v,p):\n"
        "  s='%.*f'%(p,v)\n"
        "  if '.' in s:\n"
        "    s=s.rstrip('0')\n"
        "    if s.endswith('.'): s+='0'\n"
        "  return s\n"
        "out=open(sys.argv[2],'w')\n"
        "for line in open(sys.argv[1]):\n"
        "  a,u,p=line.split(); a=float(a); u=int(u); p=int(p)\n"
        "  if p==0:\n"
        "    f=lambda v: str(int(math.floor(abs(v)+0.5))*(1 if v>=0 else -1))\n"
        "  else:\n"
        "    f=lambda v: t(v,p)\n"
        "  if u==0: s=f(a/math.pi*180.0)\n"
        "  elif u==2: s=f(a*200.0/math.pi)+'g'\n"
        "  else: s=f(a)+'r'\n"
        "  out.write(s+'\\n')\n";
    // The unnamed stream closes at the end of this statement, so the script is complete before it
    // is run.
    std::ofstream(dir / "check.py") << script;
    const std::string command = std::string(VZ_TEST_SYSTEM_PYTHON) + " '" + (dir / "check.py").string() + "' '" +
                                (dir / "in.txt").string() + "' '" + (dir / "out.txt").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream out(dir / "out.txt");
    std::string line;
    // The script writes one line per input line in the same order, so rows and lines are paired by
    // position.
    for (const Row& r : rows) {
        ASSERT_TRUE(std::getline(out, line));
        EXPECT_EQ(ToUtf8(r.text), line) << r.angle << " units " << r.units << " precision " << r.precision;
    }
    fs::remove_all(dir);
}

// The standard choices fill indexes 0 to 11, so the first added colour lands at 12.
TEST_F(ValueTextTest, ColourChoices) {
    EXPECT_EQ(drawing.colorChoiceCount, VzDrawing::kStandardColorChoices);
    int32_t index = -1;
    EXPECT_TRUE(drawing.FindColorChoice(0x80000103u, &index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(drawing.AddColorChoice(0x80000001u));  // present
    EXPECT_TRUE(drawing.AddListColor(0x00123456u));
    EXPECT_TRUE(drawing.FindColorChoice(0x00123456u, &index));
    EXPECT_EQ(index, 12);
    // The last occurrence answers.
    drawing.colorChoices[13] = 0x80000001u;
    // Writing the array directly bypasses AddColorChoice, so the count is raised by hand to bring
    // entry 13 into the search.
    drawing.colorChoiceCount = 14;
    EXPECT_TRUE(drawing.FindColorChoice(0x80000001u, &index));
    EXPECT_EQ(index, 13);
    // The colours 1 to 136 are new to the list, so each is accepted until the count goes from 14
    // to the limit of 150.
    for (uint32_t c = 1; drawing.colorChoiceCount < VzDrawing::kMaxColorChoices; ++c)
        EXPECT_TRUE(drawing.AddColorChoice(c));
    EXPECT_FALSE(drawing.AddColorChoice(0x00ABCDEFu));
    EXPECT_FALSE(drawing.FindColorChoice(0x00ABCDEFu));
    EXPECT_EQ(drawing.colorChoiceCount, VzDrawing::kMaxColorChoices);
}

// Collecting starts again from the 12 standard choices, then appends plain RGB colours in entity
// order, leaving out repeats and values with the top bit set.
TEST_F(ValueTextTest, CollectColorChoicesFromEntities) {
    VzDbBlock* ms = drawing.ModelSpace();
    for (int i = 0; i < 3; ++i)
        ms->AddEntity(new VzDbEntity(ms, 0, kEntTypeCircle));
    drawing.AddColorChoice(0x00000011u);  // dropped by the reset
    drawing.CollectColorChoices();
    EXPECT_EQ(drawing.colorChoiceCount, 12);  // every entity's colour and fill colour ByLayer

    VzDbEntity* e = ms->FirstEntity();
    e->color = 0x00FF0000u;
    e->fillColor = 0x80000007u;  // never collected
    e = ms->NextEntity(e);
    e->color = 0x80000102u;  // never collected
    e->fillColor = 0x0000FF00u;
    ms->NextEntity(e)->color = 0x00FF0000u;  // once only
    drawing.CollectColorChoices();
    ASSERT_EQ(drawing.colorChoiceCount, 14);
    EXPECT_EQ(drawing.colorChoices[12], 0x00FF0000u);
    EXPECT_EQ(drawing.colorChoices[13], 0x0000FF00u);

    // Many colours stop at 150.
    for (uint32_t c = 0; c < 200; ++c)
        ms->AddEntity(new VzDbEntity(ms, 0, kEntTypeCircle))->color = c + 1000;
    // Twelve standard choices, the two earlier colours and 200 new ones would make 214.
    drawing.CollectColorChoices();
    EXPECT_EQ(drawing.colorChoiceCount, VzDrawing::kMaxColorChoices);
}

// Red sits in the low byte: 255, 0, 16 becomes 0x1000FF. A refused text leaves the caller's value
// alone, which the 7 shows, and formatting ignores the top byte.
TEST(RgbColourTextTest, ParseAndFormat) {
    uint32_t value = 7;
    EXPECT_TRUE(ParseRgbColor(u"255, 0, 16", value));
    EXPECT_EQ(value, 0x1000FFu);
    value = 7;
    EXPECT_FALSE(ParseRgbColor(u"ByLayer", value));
    EXPECT_FALSE(ParseRgbColor(u"5", value));  // a palette colour is no RGB colour
    EXPECT_FALSE(ParseRgbColor(u"nonsense", value));
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(RgbColorToText(0xFF1000FFu), u"255, 0, 16");
    uint32_t back = 0;
    EXPECT_TRUE(ParseRgbColor(RgbColorToText(0x00ABCDEFu), back));
    EXPECT_EQ(back, 0x00ABCDEFu);
}

}  // namespace
