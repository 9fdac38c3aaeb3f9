// The multi-line text layout: format codes, measuring, stacked fractions, word wrap, line placement and
// alignment, over a test font whose every glyph has known metrics.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/geometry/ge_point.h"
#include "../../fonts/font_test_support.h"
#include "../../foundation/text_test_python.h"
#include "database/drawing.h"
#include "database/text_style.h"
#include "fonts/font_registry.h"
#include "fonts/qy_font.h"
#include "entities/text/mtext_layout.h"
#include "foundation/utf_convert.h"

namespace {

using fonttest::BuildVectorFont;
using fonttest::TestGlyph;

// A font of 100 units: a space advances 1 with no ink, "M" has ink 1.5 and advance 1.6, every other
// character ink 0.6 and advance 1.
std::string GridFont(const std::string& name, int16_t ink, int16_t advance) {
    std::vector<TestGlyph> glyphs;
    auto add = [&](uint16_t code) {
        TestGlyph g{code, ink, advance, "", {{{0, 0}, {ink, 100}}}};
        if (code == u' ')
            g.right = 0, g.contours.clear();
        if (code == u'M')
            g.right = 150, g.advance = 160;
        glyphs.push_back(g);
    };
    for (uint16_t c = 32; c < 127; ++c)
        add(c);
    for (uint16_t c : {0x00B0, 0x00B1, 0x00E9, 0x2205})
        add(c);
    return BuildVectorFont("02", name, 100, 0, false, glyphs);
}

class MTextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineFonts().Reset();
        const std::string grid = GridFont("mtgrid", 60, 100), wide = GridFont("mtwide", 160, 200);
        ASSERT_NE(AddFontFromMemory(EngineFonts(), u"mtgrid", grid.data(), grid.size()), nullptr);
        ASSERT_NE(AddFontFromMemory(EngineFonts(), u"mtwide", wide.data(), wide.size()), nullptr);
        drawing.ResetToDefaults();
        style = drawing.TextStyles().Add(u"Grid", u"mtgrid", false);
        ASSERT_NE(style, nullptr);
        style->LoadFont();
        const CQyGlyph* a = style->Font()->GetGlyph(u'a', true);
        ASSERT_NE(a, nullptr);
        ASSERT_DOUBLE_EQ(a->right, 0.6);
        ASSERT_DOUBLE_EQ(a->advance, 1.0);
        m.textStyle = style;
    }
    void TearDown() override { EngineFonts().Reset(); }

    // Lays out `text` and answers the codes of the records.
    std::u32string Codes(std::u16string_view text) {
        m.SetText(text);
        m.Layout();
        std::u32string out;
        for (const VzMTextChar& r : m.records)
            out += static_cast<char32_t>(r.code);
        return out;
    }
    const VzMTextChar& Rec(size_t i) const { return m.records.at(i); }

    VzDrawing drawing;
    VzDbTextStyle* style = nullptr;
    VzMText m;
};

TEST_F(MTextLayoutTest, FormatCodesGiveTheCharactersAndNeverReadPastTheText) {
    struct Case {
        std::u16string in;
        std::u32string codes;
        uint32_t lines;
    };
    const Case cases[] = {
        {u"a\\Pb", U"ab", 2},
        {u"a\\P", U"a", 1},
        {u"a\\P\\P\\P", U"a", 1},
        {u"\\Pa", U"a", 2},
        {u"\\}x", U"}x", 1},
        {u"\\Tx;y", U"y", 1},
        {u"\\Tx y", U"", 0},
        {u"\\\\{x}", U"\\{x", 1},
        {u"\\{x\\}", U"{x}", 1},
        {u"{a}b", U"ab", 1},
        {u"a\\", U"a", 1},
        {u"\\Xa", U"Xa", 1},
        {u"\\~", U"\x01", 1},
        {u"%%d%%P%%c%%%", U"\u00B0\u00B1\u2205%", 1},
        {u"%%065", U"A", 1},
        {u"%%300", U"%%300", 1},
        {u"%%x", U"%%x", 1},
        {u"%%", U"%%", 1},
        {u"%%06", U"%%06", 1},
        {u"\\U+00E9!", U"\u00E9!", 1},
        {u"\\u+41;", U"A", 1},
        {u"\\u+0041x", U"Ax", 1},
        {u"\\u+41", U"u+41", 1},
        {u"\\U+00", U"U+00", 1},
        {u"\\U+zz12", U"U+zz12", 1},
        {u"\\U12345", U"U12345", 1},
        {u"\\U+D83D\\U+DE00", U"\U0001F600", 1},
        {u"x\U0001F600y", U"x\U0001F600y", 1},
        {u"\\p;a", U"a", 2},
        {u"\\pxi1.5;a", U"a", 1},
        {u"\\pxi1.5a", U"", 0},
        {u"\\H2", U"", 0},
        {u"\\H2\\Px", U"x", 2},
        {u"\\Fmtwide", U"", 0},
        {u"\\C1\\{", U"{", 1},
        {u"\\S1/2;", U"12\x07", 1},
        {u"\\S1^2;x", U"12x", 1},
        {u"\\S1#2", U"12\x07", 1},
        {u"\\S\\H/{;", U"\\H{\x07", 1},
        {u"\\Sabc;", U"abc", 1},
        {u"  a b", U"ab", 1},
        {u"   ", U"", 0},
        // Codes below 32 would pose as line breaks or fraction bars: they are dropped.
        {u"a\\U+000Ab", U"ab", 1},
        {u"a%%010b%%007", U"ab", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Codes(c.in), c.codes) << std::string(c.in.begin(), c.in.end());
        EXPECT_EQ(m.lineCount, c.lines) << std::string(c.in.begin(), c.in.end());
    }
}

TEST_F(MTextLayoutTest, ValuesAreReadUpToTheirSemicolonAndAtMost79Characters) {
    // A value of 79 characters is closed by its ";"; one of 80 is dropped and the loop goes on after it.
    const std::u16string v79 = u"1" + std::u16string(78, u'0');
    EXPECT_EQ(Codes(u"\\C" + v79 + u";a"), U"a");
    const std::u16string v80 = std::u16string(80, u'7');
    EXPECT_EQ(Codes(u"\\C" + v80 + u";a"), U";a");
    EXPECT_EQ(Rec(0).color, VzMTextChar::kColorByOwner);
    // Closed: the colour takes the leading integer, held to 16 bits.
    for (auto [text, color] : {std::pair<std::u16string, int>{u"\\C1;a", 1}, {u"\\c-3x;a", -3}, {u"\\Cx;a", 0},
                               {u"\\C99999999999;a", 32767}, {u"\\C+12;a", 12}}) {
        Codes(text);
        EXPECT_EQ(Rec(0).color, color) << std::string(text.begin(), text.end());
    }
}

TEST_F(MTextLayoutTest, HeightWidthObliqueColourAndLinesFollowTheCodesAndGroups) {
    m.height = 2.0;
    struct Case {
        std::u16string in;
        std::vector<double> heights;
    };
    const Case cases[] = {
        {u"\\H2x;a", {4}},      {u"\\H3;a", {3}},        {u"\\H;a", {2}},        {u"\\Habc;a", {2}},
        {u"{\\H5;a}b", {5, 2}}, {u"\\H0.5x;a\\H3;b", {1, 3}}, {u"\\Hinf;a", {2}},  {u"\\Hnan;a", {2}},
        {u"\\H1e999;a", {2}},   {u"\\H.5;a", {0.5}},     {u"\\H2X;a", {2}},
        // Sizes that would overflow the records change nothing.
        {u"\\H1e13;a", {2}},    {u"\\H1e6x;a\\H1e6x;b", {2e6, 2e6}},
    };
    for (const Case& c : cases) {
        Codes(c.in);
        ASSERT_EQ(m.records.size(), c.heights.size()) << std::string(c.in.begin(), c.in.end());
        for (size_t i = 0; i < c.heights.size(); ++i)
            EXPECT_FLOAT_EQ(Rec(i).height, c.heights[i]) << std::string(c.in.begin(), c.in.end());
    }
    // Width factor scales ink and advance; a group end brings it back, not the obliquing.
    Codes(u"{\\W2;\\Q15;\\C3;\\O\\La}b");
    EXPECT_FLOAT_EQ(Rec(0).width, 0.6f * 2 * 2);
    EXPECT_FLOAT_EQ(Rec(0).advance, 1.0f * 2 * 2);
    EXPECT_FLOAT_EQ(Rec(1).x, 4.0f);
    EXPECT_FLOAT_EQ(Rec(1).widthFactor, 1.0f);
    EXPECT_FLOAT_EQ(Rec(0).oblique, static_cast<float>(15 * M_PI / 180));
    EXPECT_FLOAT_EQ(Rec(1).oblique, static_cast<float>(15 * M_PI / 180));
    EXPECT_EQ(Rec(0).color, 3);
    EXPECT_EQ(Rec(1).color, VzMTextChar::kColorByOwner);
    EXPECT_EQ(Rec(0).flags, VzMTextChar::kOverline | VzMTextChar::kUnderline);
    EXPECT_EQ(Rec(1).flags, 0);
    // An empty or open oblique value returns to the initial obliquing.
    Codes(u"\\Q20;a\\Q;b\\Q30;c\\Q10");
    EXPECT_FLOAT_EQ(Rec(1).oblique, 0.0f);
    EXPECT_FLOAT_EQ(Rec(2).oblique, static_cast<float>(30 * M_PI / 180));
    Codes(u"\\Ob\\oc\\Ld\\le");
    EXPECT_EQ(Rec(0).flags, VzMTextChar::kOverline);
    EXPECT_EQ(Rec(1).flags, 0);
    EXPECT_EQ(Rec(2).flags, VzMTextChar::kUnderline);
    EXPECT_EQ(Rec(3).flags, 0);
}

TEST_F(MTextLayoutTest, HugeSizesNeverLeaveTheRecordsWithoutFiniteValues) {
    for (double h : {1.0, 1e300}) {
        m.height = h;
        Codes(u"ab\\W1e20;c\\W1e11;\\H1e11;d\\Pe\\S1/2;");
        ASSERT_EQ(m.records.size(), 8u);
        for (const VzMTextChar& r : m.records) {
            EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.height) && std::isfinite(r.width) &&
                        std::isfinite(r.advance))
                << h;
        }
        EXPECT_TRUE(std::isfinite(m.blockWidth) && std::isfinite(m.blockHeight));
    }
}

TEST_F(MTextLayoutTest, ZeroValuesTakeTheStyleAndCharacterSpacingWidensTheAdvance) {
    style->height = 3.0;
    style->widthFactor = 0.5;
    m.height = 0.0;
    m.widthFactor = 0.0;
    m.charSpacing = 0.5;
    Codes(u"ab");
    EXPECT_FLOAT_EQ(Rec(0).height, 3.0f);
    EXPECT_FLOAT_EQ(Rec(0).width, 0.6f * 1.5f);
    EXPECT_FLOAT_EQ(Rec(0).advance, 1.5f * 1.5f);
    EXPECT_FLOAT_EQ(Rec(1).x, 2.25f);
}

TEST_F(MTextLayoutTest, FontCodesOpenEachNamedFontOnceAndGroupsReturnToTheStyleFont) {
    Codes(u"{\\Fmtwide|b1|i0;a}b\\fMTWIDE;c\\Fno such font;d");
    ASSERT_EQ(m.records.size(), 4u);
    EXPECT_FLOAT_EQ(Rec(0).width, 1.6f);
    EXPECT_EQ(Rec(1).font, style->Font());
    EXPECT_EQ(Rec(2).font, Rec(0).font);
    EXPECT_NE(Rec(3).font, nullptr);  // the registry's fallback font
    EXPECT_EQ(m.CodeFontCount(), 2u);
    m.Layout();
    EXPECT_EQ(m.CodeFontCount(), 2u);
}

TEST_F(MTextLayoutTest, StackedFractionsFollowTheFractionAlignment) {
    const double s = 0.333;
    // Alignment 0 at height 1: upper raised by s, lower on the baseline, bar half way, as long as the
    // larger part.
    Codes(u"x\\S1/22;y");
    ASSERT_EQ(m.records.size(), 6u);
    EXPECT_DOUBLE_EQ(Rec(1).stackOffset, s);
    EXPECT_DOUBLE_EQ(Rec(1).x, 1.0);
    EXPECT_DOUBLE_EQ(Rec(2).stackOffset, 0.0);
    EXPECT_DOUBLE_EQ(Rec(2).x, 1.0);
    EXPECT_DOUBLE_EQ(Rec(3).x, 2.0);
    const VzMTextChar& bar = Rec(4);
    EXPECT_EQ(bar.code, VzMTextChar::kFractionBar);
    EXPECT_EQ(bar.font, nullptr);
    EXPECT_DOUBLE_EQ(bar.stackOffset, s / 2);
    EXPECT_FLOAT_EQ(bar.width, 1.2f);
    EXPECT_FLOAT_EQ(bar.advance, 1.2f);
    EXPECT_DOUBLE_EQ(bar.x, 1.0);
    EXPECT_DOUBLE_EQ(Rec(5).x, 3.0);  // the pen after the longer part

    // A space in a part counts its advance; no flags inside a fraction.
    Codes(u"\\L\\S1 ^2;");
    EXPECT_EQ(Rec(0).flags, 0);
    EXPECT_EQ(m.records.size(), 2u);  // the space takes no record after wrapping

    // Alignment 1 after a height change from 1 to 2: H0 = 1, h = 2.
    Codes(u"\\H2;\\A1;\\S1/2;");
    const double h = 2, h0 = 1, s2 = s * h;
    EXPECT_DOUBLE_EQ(Rec(0).stackOffset, s2 / 2 + h0 / 2);
    EXPECT_DOUBLE_EQ(Rec(1).stackOffset, s2 / 2 + h0 / 2 - s2 - h);
    EXPECT_DOUBLE_EQ(Rec(2).stackOffset, h0 / 2);
    // Alignment 2: the bar keeps the offset of the last fraction laid out under 0 or 1 (0 when none).
    Codes(u"\\H2;\\A2;\\S1/2;");
    EXPECT_DOUBLE_EQ(Rec(0).stackOffset, h0 - h);
    EXPECT_DOUBLE_EQ(Rec(1).stackOffset, h0 - h - s2 - h);
    EXPECT_DOUBLE_EQ(Rec(2).stackOffset, 0.0);
    Codes(u"\\S1^2;\\A2;\\S3/4;");
    EXPECT_DOUBLE_EQ(Rec(4).stackOffset, s / 2);

    // Each part keeps 30 characters.
    Codes(u"\\S" + std::u16string(31, u'u') + u"/" + std::u16string(33, u'l') + u";");
    EXPECT_EQ(m.records.size(), 61u);
}

TEST_F(MTextLayoutTest, WordsWrapAsAWholeAtTheWrapWidth) {
    struct Case {
        std::u16string in;
        double wrap;
        std::vector<std::pair<double, uint32_t>> xLine;  // x and line of each record
    };
    const Case cases[] = {
        // "bbb" ends at 6.6 > 5: it moves to line 1 at x 0.
        {u"aaa bbb", 5, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {u"aaa bbb", 6.7, {{0, 0}, {1, 0}, {2, 0}, {4, 0}, {5, 0}, {6, 0}}},
        // A single word wider than the wrap width stays on its line, with no empty line after it.
        {u"aaaaaaaa", 3, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}},
        // A wrap width not above width factor x height never wraps.
        {u"a b c", 1, {{0, 0}, {2, 0}, {4, 0}}},
        {u"a b c", 1.01, {{0, 0}, {0, 1}, {0, 2}}},
        // A line break starts the next line at x 0, and the wrap goes on from there.
        {u"ab\\Pcd ef gh", 5, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {3, 1}, {4, 1}, {0, 2}, {1, 2}}},
        // Non-breaking spaces join words.
        {u"a\\~b c", 2.5, {{0, 0}, {1, 0}, {2, 0}, {0, 1}}},
    };
    for (const Case& c : cases) {
        m.wrapWidth = c.wrap;
        Codes(c.in);
        ASSERT_EQ(m.records.size(), c.xLine.size()) << std::string(c.in.begin(), c.in.end());
        for (size_t i = 0; i < c.xLine.size(); ++i) {
            EXPECT_NEAR(Rec(i).x, c.xLine[i].first, 1e-12) << std::string(c.in.begin(), c.in.end()) << " #" << i;
            EXPECT_EQ(Rec(i).line, c.xLine[i].second) << std::string(c.in.begin(), c.in.end()) << " #" << i;
        }
        EXPECT_EQ(m.lineCount, c.xLine.back().second + 1) << std::string(c.in.begin(), c.in.end());
    }
}

TEST_F(MTextLayoutTest, LinesStackByTheSpacingFactorAndAlignAboutTheInsertionPoint) {
    // Top alignment: the first baseline one line height below the top, the next f / 0.6 heights lower.
    m.alignment = 6;
    for (double f : {1.0, 0.6, 2.0}) {
        m.lineSpacing = f;
        Codes(u"a\\Pb\\Pc");
        EXPECT_DOUBLE_EQ(Rec(0).y, -1.0);
        EXPECT_NEAR(Rec(1).y - Rec(2).y, f / 0.6, 1e-12);
        EXPECT_NEAR(Rec(0).y - Rec(1).y, f / 0.6, 1e-12);
        EXPECT_NEAR(m.blockHeight, 1 + 2 * f / 0.6, 1e-12);
    }
    // An empty first line takes no height; an empty line inside keeps the height of the one before.
    m.lineSpacing = 0.6;
    Codes(u"\\Pa");
    EXPECT_DOUBLE_EQ(Rec(0).y, -1.0);
    Codes(u"\\H3;a\\P\\P\\H1;b");
    EXPECT_DOUBLE_EQ(Rec(1).y, -3.0 - 3.0 - 1.0);

    // Each alignment of the line "aM" (ink from 0 to 2.5), height 1.
    m.lineSpacing = 1.0;
    const double dx[] = {0, -1.25, -2.5}, dy[] = {0, -0.5, -1};
    for (uint8_t align = 0; align <= 8; ++align) {
        m.alignment = align;
        Codes(u"aM");
        EXPECT_DOUBLE_EQ(Rec(0).x, dx[align % 3]) << int(align);
        EXPECT_DOUBLE_EQ(Rec(1).x, dx[align % 3] + 1) << int(align);
        EXPECT_DOUBLE_EQ(Rec(0).y, dy[align / 3]) << int(align);
        EXPECT_DOUBLE_EQ(m.blockWidth, 2.5);
        EXPECT_DOUBLE_EQ(m.blockHeight, 1.0);
    }
    // Centred lines are centred each by its own width, whatever the wrap width; bottom puts the last
    // baseline on the insertion point.
    m.alignment = 1;
    m.wrapWidth = 100;
    Codes(u"aa\\Pa");
    EXPECT_NEAR(Rec(0).x, -0.8, 1e-6);
    EXPECT_NEAR(Rec(2).x, -0.3, 1e-6);
    EXPECT_DOUBLE_EQ(Rec(2).y, 0.0);
    EXPECT_NEAR(Rec(0).y, 1.0 / 0.6, 1e-12);
    // Mirrored: x negated after the block was measured.
    m.mirror = 1;
    m.alignment = 0;
    Codes(u"ab");
    EXPECT_DOUBLE_EQ(Rec(1).x, -1.0);
    EXPECT_NEAR(m.blockWidth, 1.6, 1e-6);
}

TEST_F(MTextLayoutTest, AnEmptyResultLeavesNoRecordsLinesOrBlock) {
    Codes(u"abc");
    EXPECT_GT(m.blockWidth, 0.0);
    for (const char16_t* text : {u"", u"\\P\\P", u"   ", u"\\H2;{}"}) {
        Codes(text);
        EXPECT_TRUE(m.records.empty());
        EXPECT_EQ(m.lineCount, 0u);
        EXPECT_EQ(m.blockWidth, 0.0);
        EXPECT_EQ(m.blockHeight, 0.0);
    }
}

// A system face: every record's advance and ink width agree with the face's own metrics as fontTools reads
// them from the font file (advance width and largest x over the height of "I"), and the pen moves by the
// advances. Skipped without the face or without fontTools.
TEST_F(MTextLayoutTest, SystemFaceAdvancesMatchTheFontFile) {
    VzDbTextStyle* tt = drawing.TextStyles().Add(u"Face", u"DejaVu Sans", true);
    ASSERT_NE(tt, nullptr);
    tt->LoadFont();
    if (!tt->Font() || !tt->Font()->IsTrueType())
        GTEST_FAIL() << "no system face";
    const std::optional<std::string> file = RunCommand("fc-match -f '%{file}' 'DejaVu Sans'");
    if (!file || file->empty())
        GTEST_FAIL() << "fc-match is not available";
    m.textStyle = tt;
    m.height = 2.0;
    m.widthFactor = 0.75;
    const std::u16string chars = u"AVWaMij%xy\u00E9\u00B0";
    Codes(chars);
    ASSERT_EQ(m.records.size(), chars.size());
    std::string list;
    for (char16_t c : chars)
        list += std::to_string(static_cast<int>(c)) + ",";
    const std::optional<std::string> out = RunSystemPython(
        "from fontTools.ttLib import TTFont\n"
        "f = TTFont('" + *file + "')\n"
        "cmap = f.getBestCmap(); glyf = f['glyf']; hmtx = f['hmtx']\n"
        "cap = glyf[cmap[ord('I')]].yMax\n"
        "for c in [" + list + "]:\n"
        "    g = cmap[c]; gl = glyf[g]\n"
        "    print(hmtx[g][0] / cap, (gl.xMax if gl.numberOfContours else 0) / cap)\n");
    if (!out)
        GTEST_FAIL() << "fontTools is not available";
    const std::vector<double> v = ParseNumbers(*out);
    ASSERT_EQ(v.size(), 2 * chars.size());
    const double s = 0.75 * 2.0;
    double pen = 0.0;
    for (size_t i = 0; i < chars.size(); ++i) {
        // Within a thousandth of the height: the face's outlines are read in font units, not hinted.
        EXPECT_NEAR(Rec(i).advance, v[2 * i] * s, 1e-3 * 2.0) << i;
        EXPECT_NEAR(Rec(i).width, v[2 * i + 1] * s, 1e-3 * 2.0) << i;
        EXPECT_NEAR(Rec(i).x, pen, 1e-5) << i;
        pen += Rec(i).advance;
    }
}

TEST(MTextText, SetTextDropsControlCharactersAndKeeps7996WithoutSplittingAPair) {
    VzMText m;
    EXPECT_TRUE(m.SetText(u"a\r\n\tb"));
    EXPECT_EQ(m.Text(), u"ab");
    m.SetText(std::u16string(8000, u'x'));
    EXPECT_EQ(m.Text().size(), VzMText::kMaxChars);
    std::u16string pair(VzMText::kMaxChars - 1, u'x');
    pair += u"\U0001F600";
    m.SetText(pair);
    EXPECT_EQ(m.Text().size(), VzMText::kMaxChars - 1);
    m.SetText({});
    EXPECT_TRUE(m.Text().empty());
    // Without a style every character still gets a record (no font, no size) and nothing breaks.
    m.SetText(u"ab\\Pc\\S1/2;");
    m.Layout();
    EXPECT_EQ(m.records.size(), 6u);
    EXPECT_EQ(m.lineCount, 2u);
}

TEST_F(MTextLayoutTest, EveryPrefixOfATextFullOfCodesLaysOutWithFiniteRecords) {
    const std::u16string text =
        u"{\\H2x;\\C3;\\Fmtwide|b;\\Q12;\\W1.5;\\A1;\\S12/34;\\T2;\\U+00E9\\U+D83D\\U+DE00%%c%%123\\p;\\~\\}\\\\"
        u"{\\O\\L}\\S1^2\\P\\pxi2;";
    m.wrapWidth = 4;
    for (uint8_t align : {0, 4, 8}) {
        m.alignment = align;
        for (size_t n = 0; n <= text.size(); ++n) {
            Codes(text.substr(0, n));
            for (const VzMTextChar& r : m.records) {
                ASSERT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.stackOffset)) << n;
                ASSERT_LT(r.line, m.lineCount) << n;
                ASSERT_NE(r.code, VzMTextChar::kLineBreak);
                ASSERT_NE(r.code, VzMTextChar::kRemoved);
            }
        }
    }
}

}  // namespace
