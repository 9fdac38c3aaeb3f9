// 6.x conversion cases: what each record value becomes in the engine drawing, and what creates nothing.

#include <cmath>

#include "tmv_fixture.h"

namespace tmv_test {
namespace {

// Gives a record its own id and puts it on layer 1, the number the first test gives its layer "0".
Ent6 Id(uint32_t id) {
    Ent6 h;
    h.id = id;
    h.layerId = 1;
    return h;
}

// Loads one drawing that mixes usable definitions with empty or external ones, then looks each up
// by name or id to see what was made of it.
TEST_F(TmvTest, LinetypeDefinitionsLayerColoursAndSkippedBlocks) {
    Drawing6 d;
    LtElement6 text = Dash(1.0);
    text.text = u"GAZ";
    // A zero scale must come out as S=1.0 in the definition text checked below.
    LtElement6 unscaled = Dash(2.0);
    unscaled.shape = 3;
    unscaled.shapeFile = "formes.shx";
    unscaled.scale = 0;
    unscaled.flags = 4;
    // Copied after the shape, file and flags are set, so the two elements differ only in scale and
    // rotation.
    LtElement6 negative = unscaled;
    negative.scale = -1;
    negative.rotation = 0.5;
    d.linetypes = {MakeLinetype(21, "Vide"), MakeLinetype(22, "Continuous", "", 1, 3, {Dash(0.25), Dash(-0.25)}),
                   MakeLinetype(23, "Gaz", "", 1, 0, {Dash(0.5), text}),
                   MakeLinetype(24, "Formes", "", 1, 0, {unscaled, negative})};
    d.layers = {MakeLayer(1, "0", 0x80, 5, -3, 0)};
    Ent6 member = Id(50);
    // The line is expected in the blocks that list id 50 and not in model space, where the lines
    // of the last test, written without this flag, do arrive.
    member.flags = 2;
    d.layers[0].entities = {Line6(650, member, 0, {}, {1, 0, 0})};
    d.blocks = {MakeBlock(7, "Deux", 0, 0, 0, "", {50}), MakeBlock(8, "Aussi", 0, 0, 0, "", {50}),
                MakeBlock(9, "Vide"), MakeBlock(10, "Voisin", 0x80, 0, 0, "voisin.tmv")};
    ASSERT_EQ(Open(WriteDrawing6(d)), 1);
    EXPECT_EQ(Str(vzDrwGetObjectByName(drawing, VZ_TABLE_LAYER, u"0"), VZ_PROP_LAYER_COLOR), u"5");
    // The layer's last argument is 0 while the linetypes are numbered 21 to 24, and the layer
    // still ends up with Continuous.
    EXPECT_EQ(RecordName(vzPropGetHandle(vzDrwGetObjectByName(drawing, VZ_TABLE_LAYER, u"0"), VZ_PROP_LAYER_LINETYPE)),
              u"Continuous");
    EXPECT_EQ(Str(vzDrwGetObjectByName(drawing, VZ_TABLE_LINETYPE, u"Vide"), VZ_PROP_LTYPE_DEFTEXT), u"");
    HANDLE gas = vzDrwGetObjectByName(drawing, VZ_TABLE_LINETYPE, u"Gaz");
    ASSERT_TRUE(gas);
    // The text belongs to its dash and is not an element of its own: Dash(0.5) and the dash with
    // GAZ make two.
    EXPECT_EQ(vzPropGetInt(gas, VZ_PROP_LTYPE_NELEMS), 2);
    HANDLE shapes = vzDrwGetObjectByName(drawing, VZ_TABLE_LINETYPE, u"Formes");
    ASSERT_TRUE(shapes);
    // The shape file loses its extension. The scale of -1 leaves no S entry at all, whereas the
    // scale of 0 gives S=1.0, and the rotation appears as R=0.5.
    EXPECT_EQ(Str(shapes, VZ_PROP_LTYPE_DEFTEXT), u"2.0,[3,formes,S=1.0],2.0,[3,formes,R=0.5]");
    // An entity that two blocks list is in both; a block without members and an external reference are not made.
    ASSERT_TRUE(vzDrwGetObjectByID(drawing, VZ_TABLE_BLOCK, 107));
    // Block numbers of the file are raised by 100 in the engine, so blocks 7 and 8 are found as
    // 107 and 108.
    ASSERT_TRUE(vzDrwGetObjectByID(drawing, VZ_TABLE_BLOCK, 108));
    EXPECT_EQ(Entities(vzDrwGetObjectByID(drawing, VZ_TABLE_BLOCK, 107)).size(), 1u);
    EXPECT_EQ(Entities(vzDrwGetObjectByID(drawing, VZ_TABLE_BLOCK, 108)).size(), 1u);
    EXPECT_FALSE(vzDrwGetObjectByName(drawing, VZ_TABLE_BLOCK, u"Vide"));
    EXPECT_FALSE(vzDrwGetObjectByName(drawing, VZ_TABLE_BLOCK, u"Voisin"));
    EXPECT_TRUE(Entities(Model()).empty());
}

// Every record here must be passed over without failing the load. They share one drawing, so a
// failure of the last check does not tell which record made an entity; load them singly to find
// it.
TEST_F(TmvTest, ValuesOutsideTheirKindsCreateNothing) {
    Arc6 noArc;
    noArc.kind = 0;
    Pline6 single;
    // One vertex is too few to make a polyline.
    single.vertices = {{1, 1}};
    Pline6 noKind;
    noKind.kind = 3;
    // Two vertices are enough, so the kind alone is what keeps this polyline out.
    noKind.vertices = {{0, 0}, {1, 1}};
    Text6 noText;
    noText.kind = 3;
    noText.text = u"x";
    Image6 ecw;
    // The path carries a prefix before the drive letter, unlike the plain paths of the images that
    // do convert in the next test.
    ecw.path = "ecw$tmv|D:\\ortho.ecw";
    Insert6 missing;
    // This test adds no block to the drawing, so the insert has nothing to refer to.
    missing.blockId = 44;
    Drawing6 d;
    d.layers[0].entities = {Line6(650, Id(1), 3, {}, {1, 1, 0}), Arc6Record(650, Id(2), noArc),
                            Polyline6(650, Id(3), single), Polyline6(650, Id(4), noKind), Text6Record(650, Id(5), noText),
                            Image6Record(650, Id(6), ecw), Insert6Record(650, Id(7), missing), Shape6(650, Id(8)),
                            Face6(650, Id(9), 4), Solid6(650, Id(10)), Dim6(650, Id(11), "1"),
                            Hatch6(650, Id(12), 1, 1, 1, 1), Leader6(650, Id(13), u"n", 2), Mline6(650, Id(14), 2),
                            Vport6(650, Id(15)), Custom6(650, Id(16), "z")};
    ASSERT_EQ(Open(WriteDrawing6(d)), 1);
    EXPECT_TRUE(Entities(Model()).empty());
}

// Writes nine records that all convert, and checks them by their position in model space, which
// follows the order of writing.
TEST_F(TmvTest, ColoursTextsImagesAndExtensionData) {
    Drawing6 d;
    Ent6 byBlock = Id(1), byLayer = Id(2), palette = Id(3);
    // Colour 0 means by block and 256 by layer; 3 stays a palette number and is expected for the
    // fill colour too.
    byBlock.color = 0;
    byLayer.color = 256;
    palette.color = 3;
    palette.ext = std::string("\x01\x02\x03", 3);
    Text6 box;
    box.kind = 1;
    box.text = u"bas";
    box.attachment = 7;
    Text6 onArc;
    onArc.kind = 2;
    onArc.text = u"arc";
    onArc.arcRadius = 10;
    onArc.arcAngle = 1;
    onArc.clockwise = 1;
    Image6 first, second, absolute;
    first.path = "C:\\photos\\mur.jpg";
    first.width = 4;
    first.height = 3;
    first.scaleX = 2;
    first.scaleY = 2;
    // Same title as the first image but another folder and extension. It must reuse that image's
    // record, so the order of the two decides which path is kept.
    second.path = "D:\\autres\\mur.png";
    absolute.path = "plan.png";
    // A zero scale counts as 1, so this image keeps its width of 5.
    absolute.scaleX = 0;
    absolute.width = 5;
    absolute.height = 6;
    absolute.position = {1, 1, 0};
    WinText6 placed;
    placed.text = u"p";
    placed.placement = 4;
    d.layers[0].entities = {Line6(650, byBlock, 0, {}, {1, 0, 0}), Line6(650, byLayer, 0, {}, {1, 0, 0}),
                            Line6(650, palette, 0, {}, {1, 0, 0}), Text6Record(650, Id(4), box),
                            Text6Record(650, Id(5), onArc), Image6Record(650, Id(6), first),
                            Image6Record(650, Id(7), second), Image6Record(650, Id(8), absolute),
                            WinText6Record(650, Id(9), placed)};
    ASSERT_EQ(Open(WriteDrawing6(d)), 1);
    const std::vector<HANDLE> ents = Entities(Model());
    // Stops the test on a wrong count, since the lines below index up to ents[8].
    ASSERT_EQ(ents.size(), 9u);
    EXPECT_TRUE(vzPropGetBool(ents[0], VZ_PROP_ENT_COLORBYBLOCK));
    EXPECT_TRUE(vzPropGetBool(ents[1], VZ_PROP_ENT_COLORBYLAYER));
    EXPECT_EQ(Str(ents[2], VZ_PROP_ENT_COLOR), u"3");
    EXPECT_EQ(Str(ents[2], VZ_PROP_ENT_FCOLOR), u"3");
    const auto* xdata = static_cast<const unsigned char*>(vzPropGetHandle(ents[2], VZ_PROP_ENT_XDATA));
    ASSERT_TRUE(xdata);
    // Checks three bytes and their order in one sum: 1 + 2 * 10 + 3 * 100 = 321.
    EXPECT_EQ(xdata[0] + xdata[1] * 10 + xdata[2] * 100, 321);
    // Attachment 7 in the file becomes alignment 0 in the engine.
    EXPECT_EQ(vzPropGetInt(ents[3], VZ_PROP_MTEXT_ALIGN), 0);
    EXPECT_EQ(Type(ents[4]), VZ_ENT_ARCTEXT);
    EXPECT_TRUE(vzPropGetBool(ents[4], VZ_PROP_ARCTEXT_CLOCKWISE));
    // Two images of one file title share one image record, made from the path met first.
    EXPECT_EQ(vzDrwCountObjects(drawing, VZ_TABLE_IMAGE), 2);
    HANDLE wall = vzDrwGetObjectByName(drawing, VZ_TABLE_IMAGE, u"mur");
    ASSERT_TRUE(wall);
    EXPECT_EQ(Str(wall, VZ_PROP_IMAGE_FILENAME), u"C:\\photos\\mur.jpg");
    // Height 3 times scale 2 gives 6. The scaled width is 4 * 2 = 8, and half of it puts the
    // centre at 4.
    EXPECT_EQ(vzPropGetFloat(ents[5], VZ_PROP_IMGREF_HEIGHT), 6.0);
    EXPECT_EQ(vzPropGetFloat(ents[5], VZ_PROP_IMGREF_XCEN), 4.0);
    EXPECT_EQ(vzPropGetFloat(ents[7], VZ_PROP_IMGREF_HEIGHT), 6.0);
    // The stored position is the left edge: 1 plus half the width of 5 gives 3.5.
    EXPECT_EQ(vzPropGetFloat(ents[7], VZ_PROP_IMGREF_XCEN), 3.5);
    // Placement 4 of the window text becomes alignment 1.
    EXPECT_EQ(vzPropGetInt(ents[8], VZ_PROP_TEXTWIN_ALIGN), 1);
}

}  // namespace
}  // namespace tmv_test
