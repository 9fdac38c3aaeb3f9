/*
 * Checks 32-bit colour values: their conversion to and from text, their place in the palette,
 * their streaming and their resolution to plain RGB. A value whose top byte is 0x80 holds an index
 * or a context colour in its low bits; otherwise the low 24 bits are the channels, with red in the
 * lowest byte. The palette is shared by the whole process, so the fixture reloads it around each
 * test. Context colours are resolved through a drawing's units and its current layer, or to white
 * when no drawing is given.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "database/color_text.h"
#include "database/drawing.h"
#include "database/layer.h"
#include "engine/foundation/text_test_python.h"
#include "tables_fixture.h"

namespace {

// Red goes into the lowest byte, so Rgb(1, 2, 3) is 0x030201. Nothing is masked, so each channel
// must be within 0 to 255 or it spills into the next one.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

// Each UTF-16 unit is cut to one char, which is enough for the failure messages it is used in but
// does not convert text beyond ASCII.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

class ColorValueTest : public TablesTest {
protected:
    // Some tests overwrite palette entries, so the defaults are loaded before a test as well as
    // after it, whatever ran earlier.
    void SetUp() override {
        TablesTest::SetUp();
        LoadDefaultPalette();
    }
    void TearDown() override {
        LoadDefaultPalette();
        TablesTest::TearDown();
    }
};

TEST_F(ColorValueTest, ShortTexts) {
    struct Case {
        uint32_t color;
        bool ok;
        const char16_t* text;
    };
    // The top byte decides the reading: 0x7F0000FF is still an RGB red, while 0x80000005 is index
    // 5. The values 0x80000101 to 0x80000103 have no short text.
    const Case cases[] = {
        {0x0000FF, true, u"255, 0, 0"},          {Rgb(1, 2, 3), true, u"1, 2, 3"},
        {0x7F0000FF, true, u"255, 0, 0"},        {0x80000005, true, u"5"},
        {0x800000FF, true, u"255"},              {0x80000000, true, u"ByBlock"},
        {0x80000100, true, u"ByLayer"},          {0x80000103, false, u""},
        {0x80000102, false, u""},                {0x80000101, false, u""},
    };
    for (const Case& c : cases) {
        // The old content shows that a refused colour empties the string instead of leaving it as
        // it was.
        std::u16string text = u"stale";
        EXPECT_EQ(ColorToText(c.color, text), c.ok) << std::hex << c.color;
        EXPECT_EQ(text, c.text) << std::hex << c.color;
    }
}

TEST_F(ColorValueTest, DisplayTextsGoThroughTheLanguageTable) {
    // Only two keys get a text here. The other expectations see the key itself, which is what a
    // lookup without an entry gives.
    EngineLangTable().Add(u"COLOR_BYCOLOR", u"By colour");
    EngineLangTable().Add(u"COLOR_RED", u"Red");
    EXPECT_EQ(ColorDisplayText(0x0000FF), u"255,0,0");
    EXPECT_EQ(ColorDisplayText(0x80000102), u"By colour");
    EXPECT_EQ(ColorDisplayText(0x80000001), u"Red");
    EXPECT_EQ(ColorDisplayText(0x80000101), u"Red");  // by the low byte
    EXPECT_EQ(ColorDisplayText(0x80000000), u"PROP_BYBLOCK");
    EXPECT_EQ(ColorDisplayText(0x80000100), u"PROP_BYLAYER");
    EXPECT_EQ(ColorDisplayText(0x80000103), u"COLOR_BACKG");
    EXPECT_EQ(ColorDisplayText(0x80000007), u"COLOR_FORE");
    EXPECT_EQ(ColorDisplayText(0x80000009), u"COLOR_LTGREY");
    // 0x10 is index 16, which has no name and is shown as its decimal number.
    EXPECT_EQ(ColorDisplayText(0x80000010), u"16");
}

TEST_F(ColorValueTest, ParsingTexts) {
    struct Case {
        std::u16string text;
        bool allow;
        bool ok;
        uint32_t value;
    };
    // The flag `allow` governs ByLayer and ByBlock both as names and as the numbers 256 and 0.
    // Names ignore case but must match in full, so a trailing space fails, while numbers skip
    // leading blanks and stop at the first foreign character: "12abc" gives 12, or 0x8000000C. The
    // last text needs its explicit length, as it goes on behind a null character.
    const Case cases[] = {
        {u"ByLayer", true, true, 0x80000100},  {u"bylayer", false, false, 0},
        {u"256", true, true, 0x80000100},      {u"256", false, false, 0},
        {u"BYBLOCK", true, true, 0x80000000},  {u"0", true, true, 0x80000000},
        {u"0", false, false, 0},               {u"GRAY", false, true, 0x80000008},
        {u"gray", true, true, 0x80000008},     {u"grey", true, false, 0},
        {u"LtGray", true, true, 0x80000009},   {u"Foreground", true, true, 0x80000007},
        {u"magenta", true, true, 0x80000006},  {u"white", true, false, 0},
        {u"12abc", true, true, 0x8000000C},    {u" 7 ", true, true, 0x80000007},
        {u"+5", true, true, 0x80000005},       {u"-5", true, false, 0},
        {u"255", true, true, 0x800000FF},      {u"1, 2, 3", true, true, Rgb(1, 2, 3)},
        {u"\t10,20,30", true, true, Rgb(10, 20, 30)},
        {u"256,0,0", true, false, 0},          {u"0,0,-1", true, false, 0},
        {u"1,2,3,4", true, true, Rgb(1, 2, 3)},  // what follows the third number is not read
        {u"1 ,2,3", true, true, 0x80000001},   // not three numbers: the leading integer
        {u"1,2", true, true, 0x80000001},
        {u"99999999999,0,0", true, false, 0},  {u"99999999999", true, false, 0},
        {u"", true, false, 0},                 {u"ByLayer ", true, false, 0},
        {std::u16string(u"5\0x", 3), true, true, 0x80000005},
    };
    for (const Case& c : cases) {
        // The odd start value proves that a refused text leaves the caller's colour untouched.
        uint32_t value = 0xDEAD;
        EXPECT_EQ(ColorFromText(value, c.text, c.allow), c.ok) << Narrow(c.text) << " allow " << c.allow;
        EXPECT_EQ(value, c.ok ? c.value : 0xDEADu) << Narrow(c.text);
    }
    uint32_t value = 0;
    // Unlike ColorFromText, this one writes on failure too: the result is false and the colour
    // becomes index 7.
    EXPECT_FALSE(ColorFromTextOrDefault(value, u"grey", true));
    EXPECT_EQ(value, 0x80000007u);
    EXPECT_TRUE(ColorFromTextOrDefault(value, u"3", true));
    EXPECT_EQ(value, 0x80000003u);
}

TEST_F(ColorValueTest, TextsReadBackAsTheirValue) {
    for (uint32_t color : {0x80000000u, 0x80000100u, 0x80000001u, 0x800000FFu, Rgb(0, 0, 0), Rgb(255, 128, 7)}) {
        std::u16string text;
        ASSERT_TRUE(ColorToText(color, text));
        uint32_t back = 0xDEAD;
        ASSERT_TRUE(ColorFromText(back, text, true)) << Narrow(text);
        EXPECT_EQ(back, color);
    }
}

TEST_F(ColorValueTest, ValueHelpers) {
    uint32_t c = 0xDEAD;
    EXPECT_TRUE(IndexToColor(c, 0));
    EXPECT_EQ(c, 0x80000000u);
    EXPECT_TRUE(IndexToColor(c, 255));
    EXPECT_EQ(c, 0x800000FFu);
    // 256 and 259 are the only numbers tested above 255 that are accepted. They keep their value
    // in the low bits, so 259 gives 0x80000103, while 257 and 258 are refused like -1.
    EXPECT_TRUE(IndexToColor(c, 256));
    EXPECT_EQ(c, 0x80000100u);
    EXPECT_TRUE(IndexToColor(c, 259));
    EXPECT_EQ(c, 0x80000103u);
    for (int32_t bad : {-1, 257, 258, 260, 1000}) {
        c = 0xDEAD;
        EXPECT_FALSE(IndexToColor(c, bad));
        EXPECT_EQ(c, 0xDEADu);
    }
    // Without the index flag the number is cut to 24 bits, so -1 becomes 0xFFFFFF.
    EXPECT_TRUE(SetColorFromInt(c, false, -1));
    EXPECT_EQ(c, 0xFFFFFFu);
    EXPECT_TRUE(SetColorFromInt(c, true, 3));
    EXPECT_EQ(c, 0x80000003u);
    // Each channel keeps only its low byte: 266 becomes 10 and -1 becomes 255.
    MakeRgb(c, 256 + 10, -1, 2);
    EXPECT_EQ(c, Rgb(10, 255, 2));

    EXPECT_TRUE(ColorIsIndex(0x80000001));
    EXPECT_FALSE(ColorIsIndex(0x80000000));
    EXPECT_FALSE(ColorIsIndex(0x80000100));
    EXPECT_FALSE(ColorIsIndex(0x000001));
    // Index 7 and 0x80000102 count as special, but 0x80000103 does not. A plain 7 without the top
    // bit is an RGB value.
    for (uint32_t special : {0x80000000u, 0x80000007u, 0x80000100u, 0x80000102u})
        EXPECT_TRUE(ColorIsSpecial(special));
    for (uint32_t plain : {0x80000103u, 0x80000001u, 0x00000007u})
        EXPECT_FALSE(ColorIsSpecial(plain));
    EXPECT_EQ(ColorGetIndex(0x80000100), 256);
    EXPECT_EQ(ColorGetIndex(0x80000103), 0);
    EXPECT_EQ(ColorGetIndex(0x00FF00FF), 0);
    EXPECT_EQ(ColorGetIndex(0x80000042), 0x42);
    EXPECT_TRUE(ColorsEqual(5, 5));
    EXPECT_TRUE(ColorsDiffer(0x80000005, 5));
}

TEST_F(ColorValueTest, ColoursInAStream) {
    MemoryImage image;
    WriteColor(image.writer, 0x80000100);
    WriteColor(image.writer, Rgb(1, 2, 3));
    image.Finish();
    ASSERT_EQ(image.bytes.size(), 8u);
    // The value is written low byte first, so the 0x80 of 0x80000100 lands in the fourth byte.
    EXPECT_EQ(image.bytes[3], 0x80);
    auto reader = image.Reader();
    EXPECT_EQ(ReadColor(*reader), 0x80000100u);
    EXPECT_EQ(ReadColor(*reader), Rgb(1, 2, 3));
    EXPECT_EQ(ReadColor(*reader), 0u);  // past the end
    EXPECT_TRUE(reader->error);
}

TEST_F(ColorValueTest, DefaultPaletteFollowsTheColourIndexWheel) {
    // Entries checked against Python's own HSV conversion (truncated channels), apart from the five
    // entries the wheel has always departed from.
    const auto out = RunSystemPython(R"(
import colorsys
values = [255, 204, 153, 127, 76]
for i in range(10, 250):
    h, k = (i - 10) // 10, (i - 10) % 10
    v = values[k // 2]
    s = 1.0 if k % 2 == 0 else 0.5
    r, g, b = colorsys.hsv_to_rgb(h * 15 / 360.0, s, v)
    print(i, *(int(round(c, 6)) for c in (r, g, b)))
)");
    // A machine without Python fails the test instead of skipping it.
    if (!out)
        GTEST_FAIL() << "no system Python";
    const std::map<int, uint32_t> exceptions = {{148, Rgb(0, 51, 76)},
                                                {155, Rgb(78, 114, 153)},
                                                {165, Rgb(78, 95, 153)},
                                                {189, Rgb(37, 38, 76)},
                                                {208, Rgb(37, 0, 76)}};
    std::istringstream lines(*out);
    int index = 0, r = 0, g = 0, b = 0, count = 0;
    // Each line holds an index and its three channels. The script rounds to six places before it
    // truncates, so that a product such as 50.9999999999 is not cut to 50.
    while (lines >> index >> r >> g >> b) {
        ++count;
        const auto it = exceptions.find(index);
        const uint32_t expected = it != exceptions.end() ? it->second : Rgb(r, g, b);
        EXPECT_EQ(GetPaletteEntry(index), expected) << index;
    }
    // The script covers indices 10 to 249, which is 240 lines. Without this check empty output
    // would pass, as the loop would compare nothing.
    EXPECT_EQ(count, 240);

    // Entry 7 holds a dark red in the table, although the index 0x80000007 is resolved to the
    // foreground colour and not through this entry.
    const uint32_t basics[10] = {0, Rgb(255, 0, 0), Rgb(255, 255, 0), Rgb(0, 255, 0), Rgb(0, 255, 255),
                                 Rgb(0, 0, 255), Rgb(255, 0, 255), Rgb(200, 0, 0), Rgb(152, 152, 152),
                                 Rgb(192, 192, 192)};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(GetPaletteEntry(i), basics[i]) << i;
    const int greys[6] = {51, 91, 132, 173, 214, 255};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(GetPaletteEntry(250 + i), Rgb(greys[i], greys[i], greys[i]));
    // A few entries of the published table.
    EXPECT_EQ(GetPaletteEntry(11), Rgb(255, 127, 127));
    EXPECT_EQ(GetPaletteEntry(20), Rgb(255, 63, 0));
    // Index 21 is hue 15 degrees at half saturation, so its green is 255 * 0.625 = 159.375, cut to
    // 159.
    EXPECT_EQ(GetPaletteEntry(21), Rgb(255, 159, 127));
    EXPECT_EQ(GetPaletteEntry(-1), 0u);
    EXPECT_EQ(GetPaletteEntry(256), 0u);
}

TEST_F(ColorValueTest, PaletteEntriesChangeExceptTheSpecialOnes) {
    // Entries 0 and 7 are fixed and 256 lies outside the table; a refused change leaves the entry
    // as it was.
    EXPECT_FALSE(SetPaletteEntry(7, 0x123456));
    EXPECT_EQ(GetPaletteEntry(7), Rgb(200, 0, 0));
    EXPECT_FALSE(SetPaletteEntry(0, 0x123456));
    EXPECT_FALSE(SetPaletteEntry(256, 0x123456));
    EXPECT_TRUE(SetPaletteEntry(42, 0x123456));
    EXPECT_EQ(GetPaletteEntry(42), 0x123456u);
    EXPECT_EQ(ColorToRgb(0x8000002A, nullptr), 0x123456u);
    LoadDefaultPalette();
    EXPECT_EQ(GetPaletteEntry(42), DefaultPaletteEntry(42));
}

TEST_F(ColorValueTest, ResolvingToRgb) {
    // Without a drawing the context colours are white.
    for (uint32_t c : {0x80000000u, 0x80000007u, 0x80000100u, 0x80000102u, 0x80000103u})
        EXPECT_EQ(ColorToRgb(c, nullptr), 0xFFFFFFu) << std::hex << c;
    // A top byte other than 0x80 is dropped, so 0x12345678 resolves to 0x345678.
    EXPECT_EQ(ColorToRgb(0x12345678, nullptr), 0x345678u);
    EXPECT_EQ(ColorToRgb(0x80000001, nullptr), 0x0000FFu);
    EXPECT_EQ(ColorToRgb(0x80000101, nullptr), 0x0000FFu);  // an index above 255 by its low byte

    VzDrawing drawing;
    drawing.ResetToDefaults();
    drawing.units.modelForeColor = 0x010203;
    drawing.units.modelBackColor = 0x040506;
    VzDbLayer* red = drawing.Layers().Add(u"Red", 0x80000001, nullptr, -3);
    ASSERT_NE(red, nullptr);
    ASSERT_TRUE(drawing.Layers().SetCurrent(red));
    // ByLayer takes the colour of the current layer, which is why the red layer had to be made
    // current first.
    EXPECT_EQ(ColorToRgb(0x80000100, &drawing), 0x0000FFu);
    EXPECT_EQ(ColorToRgb(0x80000103, &drawing), 0x040506u);
    for (uint32_t c : {0x80000000u, 0x80000007u, 0x80000102u})
        EXPECT_EQ(ColorToRgb(c, &drawing), 0x010203u);
    red->color = 0x80000007;
    EXPECT_EQ(ColorToRgb(0x80000100, &drawing), 0x010203u);
    // A layer whose own colour is ByLayer refers to nothing further: the foreground colour.
    red->color = 0x80000100;
    EXPECT_EQ(ColorToRgb(0x80000100, &drawing), 0x010203u);
}

TEST_F(ColorValueTest, NearestPaletteIndex) {
    EXPECT_EQ(ColorToIndex(Rgb(255, 0, 0)), 1);  // entries 1 and 10 tie; the lower wins
    EXPECT_EQ(ColorToIndex(Rgb(255, 255, 255)), 255);
    EXPECT_EQ(ColorToIndex(Rgb(0, 0, 0)), 18);  // 76, 0, 0 beats the grey 250 at 153
    // The distance is the sum of the channel differences: entry 252 is 132, 132, 132 and so 3 * 4
    // = 12 away.
    EXPECT_EQ(ColorToIndex(Rgb(128, 128, 128)), 252);
    // Entry 7 would match exactly, but the search passes over it and takes entry 12, which is 204,
    // 0, 0 and only 4 away.
    EXPECT_EQ(ColorToIndex(Rgb(200, 0, 0)), 12);  // entry 7 is never chosen
    EXPECT_EQ(ColorToIndex(0x80000100), 256);
    EXPECT_EQ(ColorToIndex(0x80000000), 0);
    EXPECT_EQ(ColorToIndex(0x80000103), 0);
    EXPECT_EQ(ColorToIndex(0x80000021), 0x21);
    // The search reads the current palette, so a changed entry is found at once.
    ASSERT_TRUE(SetPaletteEntry(200, Rgb(1, 2, 3)));
    EXPECT_EQ(ColorToIndex(Rgb(1, 2, 3)), 200);
}

}  // namespace
