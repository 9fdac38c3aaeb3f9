// The colour functions: RGB values, colour texts and the palette entries.

#include <string>
#include <vector>

#include "host_fixture.h"

// Feeds numbers, colour texts and palette indexes to the colour exports and compares the answers
// with tables of expected values. Texts may be RGB triples, names or index numbers, and the tables
// also hold the forms that must be refused. The last test changes a palette entry and then
// resolves texts through it, so its calls depend on their order.
TEST_F(HostTest, ColorRgbTakesEachChannelAsAByte) {
    EXPECT_EQ(vzColorRGB(255, 0, 0), 255);
    EXPECT_EQ(vzColorRGB(256, 1, 0), 256);
    // Red is the lowest byte: 1 + 2 * 256 + 3 * 65536 is 0x030201.
    EXPECT_EQ(vzColorRGB(1, 2, 3), 0x030201);
    // Only the low eight bits of a channel count, so -1 and 511 both become 255.
    EXPECT_EQ(vzColorRGB(-1, 0, 511), 0xFF00FF);
}

TEST_F(HostTest, RgbTextsGiveTheirChannels) {
    struct Case {
        const char16_t* text;
        int isRgb, red, green, blue;
    };
    // Blanks may stand before a number but not before a comma, and 300 is refused instead of being
    // cut to a byte as in vzColorRGB. Refused texts give 0 for each channel, just as "0,0,0" does,
    // so only vzColorIsRGB tells them apart.
    const std::vector<Case> cases = {
        {u"10,20,30", 1, 10, 20, 30},  {u" 1, 2, 3", 1, 1, 2, 3},   {u"0,0,0", 1, 0, 0, 0},
        {u"255,255,255", 1, 255, 255, 255},
        {u"1,2,300", 0, 0, 0, 0},      {u"1,2", 0, 0, 0, 0},         {u"1 ,2,3", 0, 0, 0, 0},
        {u"red", 0, 0, 0, 0},          {u"12", 0, 0, 0, 0},          {u"ByLayer", 0, 0, 0, 0},
        {u"", 0, 0, 0, 0},             {nullptr, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The null check is needed because the length function reads the text. Copying unit by
        // unit into a std::string works as the texts are plain ASCII.
        SCOPED_TRACE(c.text ? std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)) : "null");
        EXPECT_EQ(vzColorIsRGB(c.text), c.isRgb);
        EXPECT_EQ(vzColorGetRed(c.text), c.red);
        EXPECT_EQ(vzColorGetGreen(c.text), c.green);
        EXPECT_EQ(vzColorGetBlue(c.text), c.blue);
    }
}

TEST_F(HostTest, ColorIndexOfTexts) {
    struct Case {
        const char16_t* text;
        int byForms, index;
    };
    // With byForms 1, ByLayer gives 256 and ByBlock 0; with byForms 0 both numbers fall back to 7.
    // Unknown and null texts give 7 as well. An RGB text needs no exact match: 0,0,254 gives entry
    // 5, which is 0,0,255.
    const std::vector<Case> cases = {
        {u"ByLayer", 1, 256}, {u"ByLayer", 0, 7}, {u"bylayer", 1, 256}, {u"256", 1, 256}, {u"256", 0, 7},
        {u"ByBlock", 1, 0},   {u"0", 1, 0},       {u"0", 0, 7},         {u"BLUE", 0, 5},  {u"ltgray", 0, 9},
        {u"12", 0, 12},       {u"255", 0, 255},   {u"255,0,0", 0, 1},   {u"0,0,254", 0, 5}, {u"wood", 1, 7},
        {nullptr, 1, 7},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vzColorGetIndex(cases[i].text, cases[i].byForms), cases[i].index);
    }
}

TEST_F(HostTest, ColorToValResolvesTexts) {
    struct Case {
        const char16_t* text;
        int result, isRgb, index, red, green, blue;
    };
    // An RGB text reports index 0, and so does ByBlock, so isRgb has to be looked at before the
    // index. The rows with -1 expect a failed call to leave its outputs untouched.
    const std::vector<Case> cases = {
        {u"blue", 1, 0, 5, 0, 0, 255},         {u"10,20,30", 1, 1, 0, 10, 20, 30},
        {u"12", 1, 0, 12, 204, 0, 0},      {u"ByLayer", 1, 0, 256, 255, 255, 255},
        {u"ByBlock", 1, 0, 0, 255, 255, 255},  {u"foreground", 1, 0, 7, 255, 255, 255},
        {u"1,2,300", 0, -1, -1, -1, -1, -1},   {u"wood", 0, -1, -1, -1, -1, -1},
        {nullptr, 0, -1, -1, -1, -1, -1},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // The -1 marks an output that was not written, since 0 is a regular answer.
        int v[5] = {-1, -1, -1, -1, -1};
        EXPECT_EQ(vzColorToVal(cases[i].text, &v[0], &v[1], &v[2], &v[3], &v[4]), cases[i].result);
        const Case& c = cases[i];
        EXPECT_EQ(std::vector<int>(v, v + 5), (std::vector<int>{c.isRgb, c.index, c.red, c.green, c.blue}));
    }
    // Outputs the host does not want may be null.
    EXPECT_EQ(vzColorToVal(u"red", nullptr, nullptr, nullptr, nullptr, nullptr), 1);
}

TEST_F(HostTest, PaletteEntriesAreReadAndSetExceptTheSpecialOnes) {
    int r = -1, g = -1, b = -1;
    EXPECT_EQ(vzColorGetPalette(5, &r, &g, &b), 1);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{0, 0, 255}));
    // Entries 0 and 7 lie inside the palette but can be neither read nor set; the other three lie
    // outside it.
    for (int index : {0, 7, 256, -1, 1000}) {
        SCOPED_TRACE(index);
        // Unlike vzColorToVal, a refused read does write its outputs: the -1 values must turn into
        // zeros.
        r = g = b = -1;
        EXPECT_EQ(vzColorGetPalette(index, &r, &g, &b), 0);
        EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(vzColorSetPalette(index, 1, 2, 3), 0);
    }
    EXPECT_EQ(vzColorSetPalette(12, 300, 1, -1), 1);
    EXPECT_EQ(vzColorGetPalette(12, &r, &g, &b), 1);
    // 300 - 256 is 44, and -1 becomes 255.
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{44, 1, 255}));
    // Palette texts resolve through the changed entry.
    int v[5] = {};
    EXPECT_EQ(vzColorToVal(u"12", &v[0], &v[1], &v[2], &v[3], &v[4]), 1);
    EXPECT_EQ(std::vector<int>(v, v + 5), (std::vector<int>{0, 12, 44, 1, 255}));
    // The search in the other direction, from channels to index, sees the changed entry too.
    EXPECT_EQ(vzColorGetIndex(u"44,1,255", 0), 12);
    EXPECT_EQ(vzColorGetPalette(255, nullptr, nullptr, nullptr), 1);
}
