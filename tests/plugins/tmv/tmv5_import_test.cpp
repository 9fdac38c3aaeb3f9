// 5.x drawings opened through the engine.

#include <cmath>

#include "tmv5_test_writer.h"
#include "tmv_fixture.h"

namespace tmv_test {
namespace {

// Builds the header shared by the entity records in these tests. The id is what block member lists
// refer to, and flag 0x10 marks the entity as a block member: it is then placed through those
// lists rather than in the model.
Ent5 In(uint32_t id, uint16_t owner = 0, uint32_t flags = 0) {
    Ent5 h;
    h.id = id;
    h.ownerId = owner;
    h.flags = flags;
    return h;
}

// Tests take a fresh drawing from Base, change the fields they are about, and turn it into file
// bytes with WriteDrawing5. Base returns by value, so one test's change cannot reach another, and
// a load that fails can be put down to the change just made.
class Tmv5Test : public TmvTest {
protected:
    // A drawing with its model as the first layout, two layers, a linetype, a text style, a dimension style and
    // a block.
    Drawing5 Base(int v = 537) {
        Drawing5 d;
        d.version = v;
        // Layout id 5 is the highest in the file, and the ids expected for blocks are counted from
        // it.
        d.layouts = {Layout5{}, Layout5{5, "Feuille A4", 9, 1, 210, 297}};
        Layer5 walls;
        walls.id = 2;
        walls.name = "Murs";
        walls.flags = 0x08 | 0x20;
        walls.color = 0x0000FF;
        d.layers = {Layer5{}, walls, Layer5{3, "Cach\xE9", 0, 0, 0.5f, 0x10}};
        // A position in the layer list, counted from 0, not a layer id: 1 selects "Murs", whose id
        // is 2.
        d.currentLayer = 1;
        // "Tirets" has an element of kind 2 between two of kind 1, so that dropping it shows in
        // the pattern text; "Vide" has nothing but kind 2.
        d.linetypes = {Linetype5{4, "Tirets", {{1, 1.0f}, {2, 7.0f}, {1, -0.5f}}}, Linetype5{5, "Vide", {{2, 3}}}};
        d.textStyles = {TextStyle5{6, "Titre", "C:\\Fonts\\romans.shx", 0.8f}};
        DimStyle5 dim;
        dim.id = 3;
        dim.name = "Cotes";
        dim.arrow = 4;
        dim.centreMode = 2;
        dim.textStyleId = 6;
        dim.prefix = "<> m";
        d.dimStyles = {dim};
        // Both blocks list entity 901 so that a test can see which of them receives it. An id
        // listed here needs no record in the file: 900 and 902 are absent from several drawings
        // that still load.
        d.blocks = {Block5{1, "Porte", 1, 2, {900, 901}}, Block5{2, "Fenêtre", 0, 0, {901, 902}}};
        return d;
    }
};

TEST_F(Tmv5Test, TablesBecomeLayoutsLayersLinetypesStylesAndBlocks) {
    Drawing5 d = Base();
    // The circle is a member of "Porte". Without it the block would be empty, dropped after the
    // load, and not found by the checks at the end of this test.
    d.entities = {Line5(537, In(1), 0, 0, 10, 0), Circle5(537, In(900, 0, 0x10), 0, 0, 1)};
    ASSERT_EQ(Open(WriteDrawing5(d)), 1);
    EXPECT_EQ(Str(drawing, VZ_PROP_DRW_DESCR), u"Imported from Tolmar ver.5.2 drawing");
    HANDLE model = Model();
    EXPECT_EQ(vzPropGetFloat(model, VZ_PROP_BLOCK_XBASE), 100.0);
    EXPECT_EQ(vzPropGetFloat(model, VZ_PROP_BLOCK_YBASE), 50.0);
    // The second layout record is a paper layout of the file's id.
    HANDLE sheet = vzDrwGetObjectByID(drawing, VZ_TABLE_BLOCK, 5);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(vzPropGetBool(sheet, VZ_PROP_BLOCK_ISLAYOUT));
    // Layers: layer "0" reused, order values from the top, flags, line weights in hundredths.
    HANDLE zero = vzDrwGetObjectByName(drawing, VZ_TABLE_LAYER, u"0");
    EXPECT_EQ(vzPropGetInt(zero, VZ_PROP_TREC_ID), 1);
    EXPECT_EQ(vzPropGetInt(zero, VZ_PROP_TREC_ORDER), 3);
    HANDLE walls = vzDrwGetObjectByName(drawing, VZ_TABLE_LAYER, u"Murs");
    ASSERT_TRUE(walls);
    EXPECT_EQ(vzPropGetInt(walls, VZ_PROP_TREC_ORDER), 2);
    EXPECT_TRUE(vzPropGetBool(walls, VZ_PROP_LAYER_LOCKED));
    EXPECT_TRUE(vzPropGetBool(walls, VZ_PROP_LAYER_VISIBLE));
    EXPECT_EQ(vzPropGetInt(walls, VZ_PROP_LAYER_LWIDTH), 25);
    HANDLE hidden = vzDrwGetObjectByName(drawing, VZ_TABLE_LAYER, u"Cach\u00E9");
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(vzPropGetBool(hidden, VZ_PROP_LAYER_VISIBLE));
    // Weight 0.5 in the file times 100.
    EXPECT_EQ(vzPropGetInt(hidden, VZ_PROP_LAYER_LWIDTH), 50);
    EXPECT_EQ(vzPropGetHandle(drawing, VZ_PROP_DRW_LAYER), walls);
    // Linetypes: only dashes and gaps make the pattern.
    HANDLE dashed = vzDrwGetObjectByName(drawing, VZ_TABLE_LINETYPE, u"Tirets");
    ASSERT_TRUE(dashed);
    EXPECT_EQ(vzPropGetInt(dashed, VZ_PROP_TREC_ID), 4);
    // From the elements 1.0, 7.0 and -0.5 the middle one is left out because it is of kind 2; the
    // sign of the last is kept.
    EXPECT_EQ(Str(dashed, VZ_PROP_LTYPE_DEFTEXT), u"1.0,-0.5");
    // Text style: the font's file title.
    HANDLE title = vzDrwGetObjectByName(drawing, VZ_TABLE_TEXTSTYLE, u"Titre");
    ASSERT_TRUE(title);
    // The directory is gone from the stored path. Just the first six characters are compared, so
    // the test does not depend on whether an extension follows.
    EXPECT_EQ(Str(title, VZ_PROP_TSTYLE_FONT).substr(0, 6), u"romans");
    EXPECT_NEAR(vzPropGetFloat(title, VZ_PROP_TSTYLE_WSCALE), 0.8, 1e-6);
    // Dimension style.
    HANDLE dim = vzDrwGetObjectByName(drawing, VZ_TABLE_DIMSTYLE, u"Cotes");
    ASSERT_TRUE(dim);
    // The file holds one arrow code, 4, which is translated to the engine's 1 and given to both
    // ends.
    EXPECT_EQ(vzPropGetInt(dim, VZ_PROP_DIMSTYLE_ARROW1), 1);
    EXPECT_EQ(vzPropGetInt(dim, VZ_PROP_DIMSTYLE_ARROW2), 1);
    EXPECT_NEAR(vzPropGetFloat(dim, VZ_PROP_DIMSTYLE_CMARK), -0.1, 1e-6);
    EXPECT_EQ(RecordName(vzPropGetHandle(dim, VZ_PROP_DIMSTYLE_TSTYLE)), u"Titre");
    // Blocks: ids after the highest layout id (5) plus 100.
    HANDLE door = vzDrwGetObjectByName(drawing, VZ_TABLE_BLOCK, u"Porte");
    ASSERT_TRUE(door);
    // 5 for the highest layout id, plus 100, plus 1 for this block.
    EXPECT_EQ(vzPropGetInt(door, VZ_PROP_TREC_ID), 106);
    EXPECT_EQ(vzPropGetInt(door, VZ_PROP_TREC_XDATASIZE), 0);
}

// Seventeen records go in and thirteen entities reach the model: 12 and 14 are of skipped kinds,
// 901 goes to a block, and 999 is a member that no block lists. Records that follow the skipped
// ones also show that the reader passes over exactly their length.
TEST_F(Tmv5Test, EntitiesOfEveryRecordKind) {
    Drawing5 d = Base(536);
    const int v = 536;
    // The three arcs differ in one thing each. A sweep of 6.28318 is within 0.00001 of a full turn
    // and gives a circle; 6.2842 is about 0.001 past it and stays an arc; radii 3 and 2 give an
    // ellipse.
    d.entities = {
        Point5(v, In(1), 1, 2),
        Line5(v, In(2, 0, 0x20), 0, 0, 10, 0, 3, 255),
        Polyline5(v, In(3, 0, 0x10000), 7, {{0, 0}, {10, 0}, {10, 10}}, {0.5}),
        Polyline5(v, In(4, 0, 0x10000), 9, {{0, 0}}, {0.3}),
        Circle5(v, In(5), 5, 5, 2),
        Arc5(v, In(6), 2, 0, 0, 3, 3, 0, 6.28318f),
        Arc5(v, In(7), 2, 0, 0, 3, 3, 0, 6.2842f),
        Arc5(v, In(8), 2, 0, 0, 3, 2, 0, 1.0f),
        Text5(v, In(9), u"A\nB", 6),
        Text5(v, In(10), u"AB", 6, 1),
        BlockRef5(v, In(11), 1, 20, 20, 2, 3),
        Skipped31(v, In(12)),
        Rect5(v, In(13, 0, 0x4000 | 0x80), 0, 0, 4, 2, 0.5f),
        Skipped35(v, In(14), true),
        Point5(v, In(901, 0, 0x10), 7, 7),
        Point5(v, In(999, 0, 0x10), 8, 8),
        Point5(v, In(15, 77), 9, 9),
    };
    ASSERT_EQ(Open(WriteDrawing5(d)), 1);
    const std::vector<HANDLE> ents = Entities(Model());
    // Must stop the test on a mismatch, since the checks below index up to ents[12].
    ASSERT_EQ(ents.size(), 13u);
    // In the order of the records above, without the four that do not reach the model. A new
    // record there needs its type here and shifts the indices used below.
    const int kTypes[13] = {VZ_ENT_POINT, VZ_ENT_LINE, VZ_ENT_POLYLINE, VZ_ENT_POLYLINE, VZ_ENT_CIRCLE,
                            VZ_ENT_CIRCLE, VZ_ENT_ARC, VZ_ENT_ELLIPSE, VZ_ENT_MTEXT, VZ_ENT_TEXT,
                            VZ_ENT_BLOCKREF, VZ_ENT_RECT, VZ_ENT_POINT};
    std::vector<int> types;
    for (HANDLE e : ents)
        types.push_back(Type(e));
    // The model is sorted by the entities' sort values (all from the layer "0" here): file order stays.
    for (size_t i = 0; i < 13; ++i)
        EXPECT_EQ(types[i], kTypes[i]) << i;
    EXPECT_TRUE(vzPropGetBool(ents[0], VZ_PROP_ENT_COLORBYLAYER));
    EXPECT_EQ(vzPropGetInt(ents[0], VZ_PROP_ENT_LWIDTH), -1);
    // The line carries flag 0x20 and has a colour of its own; the point before it has no flags and
    // takes its layer's.
    EXPECT_FALSE(vzPropGetBool(ents[1], VZ_PROP_ENT_COLORBYLAYER));
    // The line's two ends name dimension styles by id: 3 is "Cotes", while 255 names none and
    // leaves the handle null.
    EXPECT_EQ(vzPropGetHandle(ents[1], VZ_PROP_LINE_DSARROW0), vzDrwGetObjectByName(drawing, VZ_TABLE_DIMSTYLE, u"Cotes"));
    EXPECT_FALSE(vzPropGetHandle(ents[1], VZ_PROP_LINE_DSARROW1));
    EXPECT_EQ(vzPropGetInt(ents[2], VZ_PROP_PLINE_FIT), 101);
    EXPECT_EQ(vzPropGetInt(ents[2], VZ_PROP_PLINE_NVERS), 3);
    // Both polylines carry flag 0x10000, yet the one with three vertices is closed and the one
    // with a single vertex is not.
    EXPECT_TRUE(vzPropGetBool(ents[2], VZ_PROP_PLINE_CLOSED));
    EXPECT_EQ(vzPropGetInt(ents[3], VZ_PROP_PLINE_FIT), 0);
    EXPECT_FALSE(vzPropGetBool(ents[3], VZ_PROP_PLINE_CLOSED));
    EXPECT_FALSE(vzPropGetBool(ents[5], VZ_PROP_ARC_SECTOR));
    EXPECT_TRUE(vzPropGetBool(ents[6], VZ_PROP_ARC_SECTOR));
    EXPECT_TRUE(vzPropGetBool(ents[7], VZ_PROP_ELLIPSE_SECTOR));
    // The line break in the file's text becomes the paragraph code \p; of a multi-line text.
    EXPECT_EQ(Str(ents[8], VZ_PROP_MTEXT_TEXT), u"A\\p;B");
    EXPECT_NEAR(vzPropGetFloat(ents[8], VZ_PROP_MTEXT_LINESPACE), 0.8, 1e-12);
    EXPECT_EQ(Str(ents[9], VZ_PROP_TEXT_TEXT), u"AB");
    EXPECT_EQ(RecordName(vzPropGetHandle(ents[9], VZ_PROP_TEXT_TEXTSTYLE)), u"Titre");
    EXPECT_EQ(Str(ents[10], VZ_PROP_BLKREF_NAME), u"Porte");
    EXPECT_EQ(vzPropGetFloat(ents[10], VZ_PROP_BLKREF_SCX), 2.0);
    EXPECT_EQ(vzPropGetFloat(ents[10], VZ_PROP_BLKREF_SCY), 3.0);
    EXPECT_TRUE(vzPropGetBool(ents[11], VZ_PROP_ENT_FILLED));
    EXPECT_EQ(vzPropGetInt(ents[11], VZ_PROP_ENT_LWIDTH), 0);
    EXPECT_EQ(vzPropGetFloat(ents[11], VZ_PROP_RECT_RAD), 0.5);
    // A model entity whose owner names no block lands in the model; a block member goes to the first block
    // that lists it, and one no block lists is not created.
    EXPECT_EQ(vzPropGetInt(ents[12], VZ_PROP_ENT_ID), 15);
    // "Porte" lists 900 and 901, but the file has no record 900, so one entity is found. 901 is
    // also listed by the second block, which does not get a copy.
    const std::vector<HANDLE> inDoor = Entities(vzDrwGetObjectByName(drawing, VZ_TABLE_BLOCK, u"Porte"));
    ASSERT_EQ(inDoor.size(), 1u);
    EXPECT_EQ(vzPropGetInt(inDoor[0], VZ_PROP_ENT_ID), 901);
    // The window block is left empty, and the engine drops empty blocks after a load.
    EXPECT_FALSE(vzDrwGetObjectByName(drawing, VZ_TABLE_BLOCK, u"Fen\u00EAtre"));
}

TEST_F(Tmv5Test, VersionsDifferOnlyInTheirOwnFields) {
    for (int v : {531, 532, 533, 536, 537}) {
        Drawing5 d = Base(v);
        // The external reference carries a u16 more from version 533 on; the circle after it is read in step.
        d.entities = {Line5(v, In(1), 0, 0, 1, 1), Xref5(v, In(2), "voisin.vzd"), Circle5(v, In(3), 0, 0, 1)};
        ASSERT_EQ(Open(WriteDrawing5(d)), 1) << v;
        const std::vector<HANDLE> ents = Entities(Model());
        ASSERT_EQ(ents.size(), 3u) << v;
        EXPECT_EQ(Type(ents[1]), VZ_ENT_XREF) << v;
        // A reader that took the wrong length for the reference would start the circle at the
        // wrong byte, and its radius would not come out as 1.
        EXPECT_EQ(vzPropGetFloat(ents[2], VZ_PROP_CIRCLE_RADIUS), 1.0) << v;
    }
}

// With no model layout in the file, one has to be added, and its id must not clash with those of
// the layouts or move the blocks onto ids in use.
TEST_F(Tmv5Test, NoModelAmongTheLayoutsAndAWhiteBackground) {
    Drawing5 d = Base();
    d.layouts = {Layout5{3, "A", 9, 0, 210, 297}, Layout5{4, "B", 300, 0, 1, 1}};
    d.currentLayout = 1;
    d.background = 7;
    d.entities = {Circle5(537, In(900, 0, 0x10), 0, 0, 1)};
    ASSERT_EQ(Open(WriteDrawing5(d)), 1);
    // The file's layouts have ids 3 and 4, so the added model takes the next one, 5.
    EXPECT_EQ(vzPropGetInt(Model(), VZ_PROP_TREC_ID), 5);
    // The added model counts as the highest layout id: 5 + 100 + 1.
    EXPECT_EQ(vzPropGetInt(vzDrwGetObjectByName(drawing, VZ_TABLE_BLOCK, u"Porte"), VZ_PROP_TREC_ID), 106);
    EXPECT_EQ(vzPropGetInt(drawing, VZ_PROP_DRW_COLORBACKM), 0xFFFFFF);
    EXPECT_EQ(vzPropGetInt(drawing, VZ_PROP_DRW_COLORFOREM), 0);
    EXPECT_EQ(vzPropGetInt(drawing, VZ_PROP_DRW_COLORCURSORM), 0x1482B4);
    // currentLayout is a position as well: 1 is the second layout, whose id is 4.
    EXPECT_EQ(vzPropGetInt(vzPropGetHandle(drawing, VZ_PROP_DRW_LAYOUT), VZ_PROP_TREC_ID), 4);
}

TEST_F(Tmv5Test, DamagedFilesFail) {
    Drawing5 d = Base();
    d.entities = {Line5(537, In(1), 0, 0, 1, 1), Circle5(537, In(2), 0, 0, 1)};
    const std::string whole = WriteDrawing5(d);
    // Cuts the file at every 13th byte from 8 on, so that the end falls in many different sections
    // and fields. The bound is exclusive: the whole file, which would load, is not among the
    // cases.
    for (size_t n = 8; n < whole.size(); n += 13)
        EXPECT_EQ(Open(whole.substr(0, n)), 0) << n;
    Drawing5 badHatch = Base();
    badHatch.hatchDashes = 7;
    EXPECT_EQ(Open(WriteDrawing5(badHatch)), 0);
    Drawing5 badCode = Base();
    // Replaces the record's first byte, its kind, with 0x19 and leaves the rest of a valid line
    // record in place, so the kind alone is at fault.
    badCode.entities = {std::string(1, '\x19') + Line5(537, In(1), 0, 0, 1, 1).substr(1)};
    EXPECT_EQ(Open(WriteDrawing5(badCode)), 0);
    Drawing5 missingBlock = Base();
    // Refers to block 9, while Base defines 1 and 2.
    missingBlock.entities = {BlockRef5(537, In(1), 9, 0, 0, 1, 1)};
    EXPECT_EQ(Open(WriteDrawing5(missingBlock)), 0);
    // An external reference that no block lists has no owner: the load fails.
    Drawing5 ownerlessXref = Base();
    ownerlessXref.entities = {Xref5(537, In(1, 0, 0x10), "voisin.vzd")};
    EXPECT_EQ(Open(WriteDrawing5(ownerlessXref)), 0);
}

TEST_F(Tmv5Test, ProgressOfTheEntitySection) {
    Drawing5 d = Base();
    d.entities = {Line5(537, In(1), 0, 0, 1, 1), Circle5(537, In(2), 0, 0, 1)};
    // Static because the callback is passed as a plain function, so its lambda can capture
    // nothing. It therefore outlives the test and is cleared before use, or a repeated run would
    // add to the earlier calls.
    static std::vector<std::pair<int, int>> calls;
    calls.clear();
    char16_t error[256] = {};
    ASSERT_EQ(ImportDirect(WriteTmv(WriteDrawing5(d)), error,
                           [](int code, int value, void*) { calls.emplace_back(code, value); }),
              1);
    // Code 2 comes once with the value 2, the number of entities here, followed by code 3 once for
    // each of them.
    const std::vector<std::pair<int, int>> expected = {{2, 2}, {3, 0}, {3, 0}};
    EXPECT_EQ(calls, expected);
}

}  // namespace
}  // namespace tmv_test

#include "tmv5_reader.h"

namespace tmv_test {
namespace {

// Besides the codes passed through, 0 gives 100 and 255 gives 0. The negative code and the one
// above 255 check that values outside a byte also end at 1.
TEST(Tmv5PaperSizeTest, CodesSharedPassUnchangedOthersGiveOne) {
    const struct {
        int16_t code;
        int size;
    } kCases[] = {{0, 100}, {1, 1}, {2, 2}, {7, 7}, {8, 1}, {9, 1}, {11, 11}, {18, 1}, {27, 27}, {30, 1},
                  {39, 39}, {40, 1}, {254, 1}, {255, 0}, {300, 1}, {-5, 1}};
    for (const auto& c : kCases)
        EXPECT_EQ(Tmv5PaperSize(c.code), c.size) << c.code;
}

// Converting a float beyond the range of int is undefined in C++, so the bounds have to be applied
// before the conversion. For example, 0.354 gives 35.4 and then 35, while 2.36e21 stops at the
// largest int.
TEST(Tmv5LineWeightTest, HundredthsRoundedAndBoundedForAnyValue) {
    EXPECT_EQ(Tmv5LineWeight(0.25f), 25);
    EXPECT_EQ(Tmv5LineWeight(0.354f), 35);
    EXPECT_EQ(Tmv5LineWeight(2.36e21f), 2147483647);
    // The smallest int is written as a difference because 2147483648 does not fit an int, so its
    // negation would have a wider type.
    EXPECT_EQ(Tmv5LineWeight(-1e30f), -2147483647 - 1);
    // A NaN compares false with both bounds and would slip past them, so it needs a result of its
    // own.
    EXPECT_EQ(Tmv5LineWeight(std::nanf("")), 0);
}

}  // namespace
}  // namespace tmv_test
