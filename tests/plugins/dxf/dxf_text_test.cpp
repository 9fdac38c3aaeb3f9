// The writer's forms of reals and of names and texts, checked directly.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "dxf_text.h"

namespace dxf_text_test {

TEST(DxfRealTest, DecimalsThenTrailingZerosRemoved) {
    struct Case {
        double value;
        int decimals;
        std::string text;
    } const cases[] = {
        {2.5, 10, "2.5"},
        {3, 10, "3.0"},
        {-1e-12, 10, "-0.0"},
        {0.0, 10, "0.0"},
        {100, 0, "100"},
        {-7, 0, "-7"},
        {0.5, 16, "0.5"},
        {1.0 / 3.0, 16, "0.3333333333333333"},
        {1.0 / 3.0, 3, "0.333"},
        {2.0 / 3.0, 3, "0.667"},
        {123456789.126, 2, "123456789.13"},
        {-42.75, 1, "-42.8"},
        {1e-5, 4, "0.0"},
        {1e20, 16, "100000000000000000000.0"},  // longer than 31 characters before trimming
        {std::numeric_limits<double>::quiet_NaN(), 10, "0.0"},
        {std::numeric_limits<double>::infinity(), 10, "0.0"},
        {-std::numeric_limits<double>::infinity(), 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DxfReal(c.value, c.decimals), c.text);
    }
}

TEST(DxfRealTest, IgnoresTheCLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_FAIL() << "no locale with a decimal comma installed";
    EXPECT_EQ(DxfReal(2.5, 10), "2.5");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(DxfTextTest, NamesAndTextsByKind) {
    struct Case {
        std::u16string text;
        DxfTextKind kind;
        std::string out;
    } const cases[] = {
        {u"a/b c", DxfTextKind::Layer, "A_B_C"},
        {u"<>/\\:;?*|=,", DxfTextKind::Layer, "___________"},
        {u"\u201cq\u2018", DxfTextKind::Layer, "_Q_"},         // 0x93 and 0x91 in Windows-1252
        {u"\u201dq\u2019", DxfTextKind::Layer, "\x94Q\x92"},   // the right quotation marks stay
        {u"caf\u00e9", DxfTextKind::Layer, "CAF\xE9"},         // only ASCII letters change case
        {u"dash dot", DxfTextKind::Name, "DASH_DOT"},
        {u"a/b", DxfTextKind::Name, "A/B"},
        // A character the code page lacks is written as the escape readers decode, in names as in texts; only
        // ASCII letters change case.
        {u"\u0415\u043b\u043a\u0430 2", DxfTextKind::Name, "\\U+0415\\U+043B\\U+043A\\U+0430_2"},
        {u"\u0449\u0438\u0442", DxfTextKind::Layer, "\\U+0449\\U+0438\\U+0442"},
        {u"\u0394\u03ad\u03bb\u03c4\u03b1", DxfTextKind::Name, "\\U+0394\\U+03AD\\U+03BB\\U+03C4\\U+03B1"},
        {u"\u00e9t\u00e9 \u010d", DxfTextKind::Name, "\xE9T\xE9_\\U+010D"},  // Windows-1252 keeps its own
        {u"\u6728 \u03a9/x", DxfTextKind::Layer, "\\U+6728_\\U+03A9_X"},       // the escape's '\\' is no name's
        {u"\u0428\u04204", DxfTextKind::Text, "\\U+0428\\U+04204"},
        // Beyond the first 65,536 characters: the two UTF-16 halves, an escape each; a lone half as it stands.
        {u"a\U0001F600b", DxfTextKind::Text, "a\\U+D83D\\U+DE00b"},
        {std::u16string(1, char16_t(0xDC00)), DxfTextKind::Text, "\\U+DC00"},
        // A backslash that would start an escape is one itself, so that what follows is read as written.
        {u"\\U+0041 \\M+18140 \\U+00 \\P", DxfTextKind::Text, "\\U+005CU+0041 \\U+005CM+18140 \\U+00 \\P"},
        {u"a\\u+0041", DxfTextKind::Name, "A\\U+005CU+0041"},
        // Block names hold no escape: Cyrillic and Greek letters become their Latin transliteration, Latin
        // letters with a mark their plain letter, a character without a Latin form '_'.
        {u"\u0429\u0418\u0422", DxfTextKind::Block, "SHCHIT"},
        {u"\u041e\u0431\u044a\u0435\u043a\u0442", DxfTextKind::Block, "OBEKT"},  // the hard sign has no letter
        {u"\u042c", DxfTextKind::Block, "_"},                                 // nor the soft sign: never an empty name
        {u"\u0394\u03ad\u03bb\u03c4\u03b1 \u03a8", DxfTextKind::Block, "DELTA_PS"},
        {u"\u00e9t\u00e9 \u010d\u0142\u0151", DxfTextKind::Block, "\xE9T\xE9_CLO"},
        {u"\u6728 x?", DxfTextKind::Block, "__X_"},
        {u"why?", DxfTextKind::Name, "WHY_"},
        {u"Plan \u20ac \u03a9", DxfTextKind::Text, "Plan \x80 \\U+03A9"},
        {u"two\r\nlines", DxfTextKind::Text, "two  lines"},    // a value is one line of the file
        {u"tab\tname", DxfTextKind::Name, "TAB_NAME"},
        {u"arial.ttf", DxfTextKind::FontFile, "arial"},
        {u"my.font.shx", DxfTextKind::FontFile, "my.font"},
        {u"fonts.d/simplex", DxfTextKind::FontFile, "fonts.d/simplex"},
        {u"Arial", DxfTextKind::FontFile, "Arial"},
        {u"Dashed line", DxfTextKind::Description, "Dashed line"},
        {u"1F", DxfTextKind::Handle, "1F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(DxfText(c.text, c.kind), c.out);
    }
}

TEST(DxfTextTest, LongTextsAreCutAtTheirLimit) {
    const std::u16string longText(600, u'a');
    EXPECT_EQ(DxfText(longText, DxfTextKind::Layer), std::string(255, 'A'));
    EXPECT_EQ(DxfText(longText, DxfTextKind::Name), std::string(255, 'A'));
    EXPECT_EQ(DxfText(longText, DxfTextKind::Text), std::string(499, 'a'));
    EXPECT_EQ(DxfText(longText, DxfTextKind::Description), std::string(499, 'a'));
    EXPECT_EQ(DxfText(longText, DxfTextKind::Handle), std::string(30, 'a'));
    // A character outside the code page counts one, as readers decode its escape; the text is cut before the
    // character that would cross the limit, never inside an escape nor between the halves of a character.
    std::string omegas;
    for (int i = 0; i < 499; ++i)
        omegas += "\\U+03A9";
    EXPECT_EQ(DxfText(std::u16string(600, u'\u03a9'), DxfTextKind::Text), omegas);
    std::u16string faces = u"ab";
    std::string written = "ab";
    for (int i = 0; i < 300; ++i) {
        faces += u"\U0001F600";
        if (i < 248)
            written += "\\U+D83D\\U+DE00";  // 2 + 248 * 2 = 498 units: the next face would make 500
    }
    EXPECT_EQ(DxfText(faces, DxfTextKind::Text), written);
    EXPECT_EQ(DxfText(faces.substr(1), DxfTextKind::Text), "b" + written.substr(2) + "\\U+D83D\\U+DE00");

    // A head of a written name, in units: an escape whole or not at all, a character's halves both or neither.
    const std::string name = "AB\\U+0416\\U+D83D\\U+DE00C";
    EXPECT_EQ(DxfTextHead(name, 2), 2u);
    EXPECT_EQ(DxfTextHead(name, 3), 9u);
    EXPECT_EQ(DxfTextHead(name, 4), 9u);   // not the first half alone
    EXPECT_EQ(DxfTextHead(name, 5), 23u);
    EXPECT_EQ(DxfTextHead(name, 6), name.size());
    EXPECT_EQ(DxfTextHead(name, 99), name.size());
}

}  // namespace dxf_text_test
