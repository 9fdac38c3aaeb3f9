// The 6.x drawing header, table records and their standard records, the tail and block members.

#include "tmv_read_fixture.h"

namespace tmv_test {
namespace {

// Checks what the reader makes of the parts around the entities: the header, pages, layers,
// linetypes, text styles, blocks and extra data. A Drawing6 is written, loaded by LoadBytes6 and
// compared with the CTmvDrawing that comes out. The tables lie one behind the other, so a later
// table that loads, with no bytes left, shows that the one before was read to its exact end. The
// same order decides what damage costs: the tables ahead of a cut are kept.
TEST(TmvReadTablesTest, HeaderViewLineWeightsAndALongSettingsBlock) {
    Drawing6 d;
    d.viewX1 = 5;
    d.viewY1 = -3;
    // The corners are kept in the order given: x runs from 5 down to -20, and the reader must not
    // swap them.
    d.viewX2 = -20;
    d.viewY2 = 40;
    d.defaultLineWeight = 18;
    d.settingsCount = 61;  // beyond the 60 the earlier product kept: read whole
    // Lies behind the settings block, so it is found only if all 61 settings were read past.
    d.layers.front().entities = {Line6(650, Ent6{}, 0, {}, {1, 1, 0})};
    CTmvDrawing tmv;
    ASSERT_TRUE(LoadBytes6(WriteDrawing6(d), tmv));
    EXPECT_EQ(tmv.viewX1, 5.0);
    EXPECT_EQ(tmv.viewY1, -3.0);
    EXPECT_EQ(tmv.viewX2, -20.0);
    EXPECT_EQ(tmv.viewY2, 40.0);
    EXPECT_EQ(tmv.defaultLineWeight, 18);
    EXPECT_EQ(FirstLayerEntities(tmv).size(), 1u);
}

TEST(TmvReadTablesTest, ModelPageChosenByFlagByNameOrFirst) {
    // The last field is the index of the page expected as the model. In turn it is found by the
    // name MODEL in capitals, as the first page when none fits, by flag 0x80, and by the name
    // Model Space at version 615.
    const struct {
        int v;
        std::vector<Page6> pages;
        size_t model;
    } kCases[] = {
        {650, {{1, "A", 0, 210, 297}, {2, "MODEL", 0, 210, 297}, {3, "B", 0, 1, 1}}, 1},
        {650, {{1, "A", 0, 210, 297}, {2, "B", 0, 210, 297}}, 0},
        {650, {{1, "A", 0, 210, 297}, {2, "Sheet", 0x80, 210, 297}}, 1},
        {615, {{1, "Sheet", 0, 210, 297}, {2, "Model Space", 0, 210, 297}}, 1},
    };
    for (const auto& c : kCases) {
        Drawing6 d;
        d.version = c.v;
        d.pages = c.pages;
        CTmvDrawing tmv;
        ASSERT_TRUE(LoadBytes6(WriteDrawing6(d), tmv));
        for (size_t i = 0; i < tmv.pages.records.size(); ++i) {
            const CPage& p = *tmv.pages.records[i];
            // One page alone may carry the flag, so the others are checked to lack it.
            EXPECT_EQ((p.flags & CPage::kModel) != 0, i == c.model) << c.v << " page " << i;
            if (i == c.model) {
                // The chosen page is renamed, even if it was called A or Sheet.
                EXPECT_EQ(p.name, "Model");
            }
        }
    }
}

TEST(TmvReadTablesTest, StandardLayerByVersion) {
    for (int v : {615, 616}) {
        Drawing6 d;
        d.version = v;
        // Two layers of the same name, neither flagged in the file. At 615 both end up standard,
        // at 616 only the second.
        d.layers = {MakeLayer(1, "0", 0), MakeLayer(2, "0", 0)};
        CTmvDrawing tmv;
        ASSERT_TRUE(LoadBytes6(WriteDrawing6(d), tmv));
        EXPECT_EQ((tmv.layers.records[0]->flags & CLayer::kStandard) != 0, v < 616) << v;
        EXPECT_NE(tmv.layers.records[1]->flags & CLayer::kStandard, 0) << v;
    }
    Drawing6 d;
    // Linetype id 2000000005 is raised by 2000000000 to 4000000005, which needs an unsigned 32-bit
    // field, while 2100000000 is outside the ids that are moved and stays as it is.
    d.layers = {MakeLayer(1, "Murs", 0x80), MakeLayer(2, "Toit", 0, 1, -3, 2000000005u), MakeLayer(3, "X", 0, 1, -3, 2100000000u)};
    CTmvDrawing tmv;
    ASSERT_TRUE(LoadBytes6(WriteDrawing6(d), tmv));
    EXPECT_EQ(tmv.layers.records[0]->name, "0");
    EXPECT_EQ(tmv.layers.records[1]->linetypeId, 4000000005u);
    EXPECT_EQ(tmv.layers.records[2]->linetypeId, 2100000000u);
}

TEST(TmvReadTablesTest, LinetypeElementLayoutsByVersion) {
    LtElement6 dash;
    dash.length = 0.5;
    LtElement6 shape;
    shape.length = 1;
    shape.shape = 132;
    shape.shapeFile = "ltypeshp.shx";
    shape.scale = 0.1;
    shape.x = -0.1;
    shape.flags = 4;
    // Scale and offset of the shape are read at all four versions, its file name only from 638 on;
    // before that the name is empty.
    for (int v : {631, 632, 637, 638}) {
        Drawing6 d;
        d.version = v;
        // The second linetype is written with kind 0 and in small letters: its name alone makes it
        // continuous, and it is then spelt Continuous.
        d.linetypes = {MakeLinetype(7, "Mixte", "mixed", 2.0, 0, {dash, shape}), MakeLinetype(8, "continuous", "", 1, 0, {})};
        d.textStyles = {TextStyle6{}};
        CTmvDrawing tmv;
        size_t left = 1;
        ASSERT_TRUE(LoadBytes6(WriteDrawing6(d), tmv, &left)) << v;
        EXPECT_EQ(left, 0u) << v;
        ASSERT_EQ(tmv.linetypes.records.size(), 2u) << v;
        const CLinetype& lt = *tmv.linetypes.records[0];
        ASSERT_EQ(lt.elements.size(), 2u) << v;
        EXPECT_EQ(lt.patternScale, 2.0) << v;
        EXPECT_EQ(lt.elements[1].x, -0.1) << v;
        EXPECT_EQ(lt.elements[1].scale, 0.1) << v;
        EXPECT_EQ(lt.elements[1].shapeFile, v >= 638 ? "ltypeshp.shx" : "") << v;
        EXPECT_EQ(tmv.linetypes.records[1]->kind, CLinetype::kContinuous) << v;
        EXPECT_EQ(tmv.linetypes.records[1]->name, "Continuous") << v;
        EXPECT_EQ(tmv.textStyles.records.size(), 1u) << v;
    }
}

TEST(TmvReadTablesTest, LinetypeOfMoreThanFifteenElementsIsReadInStepAndCut) {
    Drawing6 d;
    Linetype6 lt = MakeLinetype(3, "Long");
    // Five more than the reader keeps. It still has to read all 20, or the text style behind them
    // would start in the middle of an element.
    lt.elements.resize(20);
    d.linetypes = {lt};
    d.textStyles = {TextStyle6{}};
    CTmvDrawing tmv;
    size_t left = 1;
    ASSERT_TRUE(LoadBytes6(WriteDrawing6(d), tmv, &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(tmv.linetypes.records[0]->elements.size(), CLinetype::kMaxElements);
    EXPECT_EQ(tmv.textStyles.records.size(), 1u);
}

TEST(TmvReadTablesTest, TextStyleFontsByVersion) {
    const struct {
        int v;
        const char* font;
        const char* second;
    } kCases[] = {{616, "Arial", ""}, {617, "romans.shx", ""}, {618, "romans.shx", ""}, {645, "romans.shx", ""},
                  {646, "romans.shx", "bold.shx"}};
    for (const auto& c : kCases) {
        Drawing6 d;
        d.version = c.v;
        // The flags are 0, so the name alone makes the style standard, and it is then spelt
        // Standard. At 616 the font reads as Arial in place of romans.shx, and the second font
        // comes through at 646 but not at 645.
        d.textStyles = {MakeTextStyle(4, "STANDARD", 0, "romans.shx", "bold.shx", 0.1, 0.0, 0.8)};
        CTmvDrawing tmv;
        size_t left = 1;
        ASSERT_TRUE(LoadBytes6(WriteDrawing6(d), tmv, &left)) << c.v;
        EXPECT_EQ(left, 0u) << c.v;
        const CTextStyle& t = *tmv.textStyles.records[0];
        EXPECT_EQ(t.font, c.font) << c.v;
        EXPECT_EQ(t.secondFont, c.second) << c.v;
        EXPECT_EQ(t.name, "Standard") << c.v;
        EXPECT_NE(t.flags & CTextStyle::kStandard, 0) << c.v;
        EXPECT_EQ(t.widthFactor, 0.8);
    }
}

TEST(TmvReadTablesTest, BlocksMembersAndReferences) {
    Drawing6 d;
    std::vector<std::string> entities;
    std::vector<uint32_t> members;
    // 600 block members: the last ones lie beyond the first 500 of the lookup.
    for (uint32_t i = 0; i < 600; ++i) {
        Ent6 h;
        h.id = 1000 + i;
        h.flags = 2;
        entities.push_back(Point6(650, h, {double(i), 0, 0}));
        // 7 and 600 share no factor, so i * 7 % 600 gives each of the 600 places once but out of
        // order: 1000, 1007, 1014 and, for i = 86, 602 % 600 = 2, so 1002. The lookup therefore
        // cannot lean on members being listed in the order of the entities.
        members.push_back(1000 + (i * 7) % 600);
    }
    members.push_back(5);  // no entity of that id in a block
    d.layers.front().entities = entities;
    // Flag 0x80 makes a block a reference only with a usable path: it is cleared for the path of
    // one letter, and the full path of the third block is kept.
    d.blocks = {MakeBlock(1, "Ref", 0x80, 0, 0, "a"), MakeBlock(2, "Arbre", 0, 3, 4, "", members),
                MakeBlock(3, "Xref", 0x80, 0, 0, "D:\\plans\\voisin.tmv")};
    CTmvDrawing tmv;
    ASSERT_TRUE(LoadBytes6(WriteDrawing6(d), tmv));
    ASSERT_EQ(tmv.blocks.records.size(), 3u);
    EXPECT_EQ(tmv.blocks.records[0]->flags & CBlock::kXref, 0);  // a one-character path is no reference
    EXPECT_TRUE(tmv.blocks.records[0]->memberIds.empty());
    const CBlock& tree = *tmv.blocks.records[1];
    // The id without an entity keeps its slot as a null pointer, so members[i] and memberIds[i] go
    // on matching. Whoever walks the members has to expect null.
    ASSERT_EQ(tree.members.size(), 601u);
    for (size_t i = 0; i < 600; ++i) {
        ASSERT_NE(tree.members[i], nullptr) << i;
        EXPECT_EQ(tree.members[i]->id, tree.memberIds[i]);
    }
    EXPECT_EQ(tree.members[600], nullptr);
    EXPECT_EQ(tmv.blocks.records[2]->referencePath, "D:\\plans\\voisin.tmv");
}

TEST(TmvReadTablesTest, ExtraDataBlocksByVersionAndTheirDamage) {
    for (int v : {613, 614, 623, 624}) {
        Drawing6 d;
        d.version = v;
        // The two texts differ in length, 3 and 4 bytes, so a block taken for the other would
        // show.
        d.extra1 = "one";
        d.extra2 = "two!";
        CTmvDrawing tmv;
        size_t left = 1;
        ASSERT_TRUE(LoadBytes6(WriteDrawing6(d), tmv, &left)) << v;
        EXPECT_EQ(left, 0u) << v;
        EXPECT_EQ(tmv.extraData1.size(), v >= 614 ? 3u : 0u);
        EXPECT_EQ(tmv.extraData2.size(), v >= 624 ? 4u : 0u);
    }
    Drawing6 d;
    d.extra1 = "data";
    std::string bytes = WriteDrawing6(d);
    bytes.resize(bytes.size() - 3);  // inside the second block
    CTmvDrawing tmv;
    // A cut in the extra data fails the load, unlike the cut in the dimension styles of the next
    // test, where the result is true.
    EXPECT_FALSE(LoadBytes6(bytes, tmv));
}

TEST(TmvReadTablesTest, ACutInTheDimensionStylesKeepsTheTablesBeforeIt) {
    Drawing6 d;
    d.layers.front().entities = {Line6(650, Ent6{}, 0, {}, {1, 1, 0})};
    d.linetypes = {MakeLinetype(2, "Tirets")};
    d.textStyles = {MakeTextStyle(3, "Titre")};
    // Blocks are stored after the dimension styles, so the cut takes this one with it and the
    // table has to be empty.
    d.blocks = {MakeBlock(4, "B", 0, 0, 0, "", {1})};
    Sections6 at;
    std::string bytes = WriteDrawing6(d, at);
    // WriteDrawing6 has noted in at where the dimension styles begin; 20 bytes further on, the cut
    // falls after the text styles, which must therefore be whole.
    bytes.resize(at.dimStyles + 20);
    CTmvDrawing tmv;
    ASSERT_TRUE(LoadBytes6(bytes, tmv));
    EXPECT_EQ(tmv.layers.records.size(), 1u);
    EXPECT_EQ(FirstLayerEntities(tmv).size(), 1u);
    EXPECT_EQ(tmv.linetypes.records.size(), 1u);
    EXPECT_EQ(tmv.textStyles.records.size(), 1u);
    EXPECT_TRUE(tmv.blocks.records.empty());
}

}  // namespace
}  // namespace tmv_test
