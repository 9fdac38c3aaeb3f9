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
        GTEST_SKIP() << "no locale with a decimal comma installed";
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
        // Letters the code page lacks become Latin letters in every kind of name, the same rule for all: Cyrillic
        // and Greek by their transliteration, Latin letters with a mark by their plain letter; a character
        // without one becomes '_'. The writer makes the names unique.
        {u"\u0415\u043b\u043a\u0430 2", DxfTextKind::Name, "ELKA_2"},
        {u"\u0415\u043b\u043a\u0430 2", DxfTextKind::Layer, "ELKA_2"},
        {u"\u0429\u0418\u0422", DxfTextKind::Name, "SHCHIT"},
        {u"\u0449\u0438\u0442", DxfTextKind::Layer, "SHCHIT"},
        {u"\u0411\u041b\u041e\u041a", DxfTextKind::Name, "BLOK"},
        {u"\u041e\u0431\u044a\u0435\u043a\u0442", DxfTextKind::Name, "OBEKT"},   // the hard sign has no letter
        {u"\u042c", DxfTextKind::Name, "_"},                                  // nor the soft sign: never an empty name
        {u"\u0407\u0436\u0430\u043a \u0490", DxfTextKind::Name, "YIZHAK_G"},     // Ukrainian letters
        {u"\u0394\u03ad\u03bb\u03c4\u03b1 \u03a8", DxfTextKind::Name, "DELTA_PS"}, // Greek, accents too
        {u"\u00e9t\u00e9 \u010d\u0142\u0151", DxfTextKind::Name, "\xE9T\xE9_CLO"},  // Windows-1252 keeps its own
        {u"\u6728 \u03a9", DxfTextKind::Layer, "__O"},                         // no Latin form: '_'
        {u"why?", DxfTextKind::Name, "WHY_"},
        {u"Plan \u20ac \u03a9", DxfTextKind::Text, "Plan \x80 ?"},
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
    // A character outside the code page counts one byte.
    EXPECT_EQ(DxfText(std::u16string(300, u'\u03a9'), DxfTextKind::Text), std::string(300, '?'));
}

}  // namespace dxf_text_test
