// The font exports over the engine font table, with the built-in fonts of the source tree's data folder.
#include <gtest/gtest.h>

#include <string>

#include "api/vizenta.h"
#include "fonts/font_registry.h"
#include "fonts/qy_font.h"
#include "test_paths.h"

namespace {

const std::u16string kSimplex = [] {
    const std::string path = std::string(kVzTestSourceDir) + "/data/fonts/simplex.vzf";
    return std::u16string(path.begin(), path.end());
}();

class ApiFontsTest : public ::testing::Test {
protected:
    void SetUp() override { EngineFonts().Reset(); }
    void TearDown() override { EngineFonts().Reset(); }
};

TEST_F(ApiFontsTest, AddsAFontFileAndHandsOutItsGlyphs) {
    HANDLE font = vzFontAddFile(u"simplex", kSimplex.c_str());
    ASSERT_NE(font, nullptr);
    EXPECT_NE(vzFontGetChar(font, 'A'), nullptr);
    EXPECT_EQ(vzFontGetChar(font, 0x4E2D), nullptr);  // no CJK glyphs, and no placeholder through the export
    EXPECT_EQ(std::u16string(vzFontGetName(kSimplex.c_str())), u"simplex");
}

TEST_F(ApiFontsTest, RefusesWhatIsNoFont) {
    int local = 0;
    EXPECT_EQ(vzFontGetChar(nullptr, 'A'), nullptr);
    EXPECT_EQ(vzFontGetChar(&local, 'A'), nullptr);
    EXPECT_EQ(vzFontGetNext(&local), nullptr);
    EXPECT_EQ(vzFontAddFile(u"none", u"/nonexistent/none.vzf"), nullptr);
    const char garbage[16] = "not a font";
    EXPECT_EQ(vzFontAddBin(u"garbage", garbage), nullptr);
    EXPECT_EQ(std::u16string(vzFontGetName(u"/nonexistent/none.vzf")), u"");
}

}  // namespace
