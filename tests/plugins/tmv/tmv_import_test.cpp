// 6.x drawings opened through the engine: the tables and entities the import makes, read back through the
// engine's exports.

#include <cmath>

#include "tmv_fixture.h"

namespace tmv_test {
namespace {

// Checks what the engine holds once a drawing has gone through the plug-in. A test fills a
// Drawing6, WriteDrawing6 turns it into file bytes, and Open or ImportDirect brings them in; the
// results are then read from the fixture's drawing handle by name, by id or by walking the
// entities of a block. On makes the header that entity records start from and leaves the page at
// the writer's default. Records name their layer, style, block and page by id, so the ids within
// one Drawing6 have to agree. Refused files are checked by the returned 0 and the error text.
Ent6 On(uint32_t id, uint32_t layer = 1, int16_t color = 256) {
    Ent6 h;
    h.id = id;
    h.layerId = layer;
    h.color = color;
    return h;
}

TEST_F(TmvTest, TablesBecomeEngineRecordsWithTheirIds) {
    Drawing6 d;
    LtElement6 dash = Dash(0.5), gap = Dash(-0.25);
    LtElement6 shape;
    shape.length = 1;
    shape.shape = 132;
    shape.shapeFile = "ltypeshp.shx";
    shape.scale = 0.1;
    shape.x = -0.1;
    shape.flags = 4;
    // Names and texts are raw Windows-1252 bytes here. A hex escape runs on for as long as hex
    // digits follow, so \xFB ends only because t is not one; another letter there could change the
    // byte.
    d.linetypes = {MakeLinetype(21, "Tirets", "co\xFBt \x80 - -", 2.0, 0, {dash, gap}), MakeLinetype(22, "Continuous", "", 1, 3, {}),
                   MakeLinetype(23, "Forme", "", 1, 0, {shape}), MakeLinetype(24, "Tirets", "", 1, 0, {dash})};
    // The fifth and sixth arguments are line weight and linetype id: Murs has weight 35 and names
    // linetype 21, the third layer names none with 0. Flags 2 and 4 must leave Murs visible, while
    // the third layer, with flag 8, must come out hidden.
    d.layers = {MakeLayer(1, "Fond", 0x80, 1), MakeLayer(2, "Murs", 2 | 4, -1, 35, 21), MakeLayer(3, "Cach\xE9", 8, 5, -3, 0)};
    d.textStyles = {MakeTextStyle(31, "standard", 0, "Arial", "", 0.0, 0.0, 1.0),
                    MakeTextStyle(32, "Titre", 2, "Times New Roman", "", 0.2, 3.0, 0.9)};
    ASSERT_EQ(Open(WriteDrawing6(d)), 1);

    // Flag 0x80 marks the file's standard layer: it takes the name 0 whatever the file calls it,
    // and keeps its id 1 and colour 1.
    HANDLE zero = vzDrwGetObjectByName(drawing, VZ_TABLE_LAYER, u"0");
    ASSERT_TRUE(zero);
    EXPECT_EQ(vzPropGetInt(zero, VZ_PROP_TREC_ID), 1);
    EXPECT_EQ(Str(zero, VZ_PROP_LAYER_COLOR), u"1");
    // The standard layer is renamed, not copied, so nothing may answer to the old name.
    EXPECT_FALSE(vzDrwGetObjectByName(drawing, VZ_TABLE_LAYER, u"Fond"));
    HANDLE walls = vzDrwGetObjectByName(drawing, VZ_TABLE_LAYER, u"Murs");
    ASSERT_TRUE(walls);
    EXPECT_EQ(vzPropGetInt(walls, VZ_PROP_TREC_ID), 2);
    EXPECT_EQ(vzPropGetInt(walls, VZ_PROP_LAYER_LWIDTH), 35);
    EXPECT_TRUE(vzPropGetBool(walls, VZ_PROP_LAYER_LOCKED));
    EXPECT_TRUE(vzPropGetBool(walls, VZ_PROP_LAYER_PRINT));
    EXPECT_TRUE(vzPropGetBool(walls, VZ_PROP_LAYER_VISIBLE));
    HANDLE dashed = vzPropGetHandle(walls, VZ_PROP_LAYER_LINETYPE);
    ASSERT_TRUE(dashed);
    EXPECT_EQ(RecordName(dashed), u"Tirets");
    // The element lengths are joined by commas, with gaps negative. The pattern scale of 2.0 is
    // not multiplied in but stays a property of its own.
    EXPECT_EQ(Str(dashed, VZ_PROP_LTYPE_DEFTEXT), u"0.5,-0.25");
    EXPECT_EQ(vzPropGetFloat(dashed, VZ_PROP_LTYPE_SCALE), 2.0);
    // Windows-1252 texts decode, the euro sign of byte 0x80 included.
    EXPECT_EQ(Str(dashed, VZ_PROP_TREC_DESCR), u"co\u00FBt \u20AC - -");
    // Windows-1252 names decode: "Caché".
    HANDLE hidden = vzDrwGetObjectByName(drawing, VZ_TABLE_LAYER, u"Caché");
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(vzPropGetBool(hidden, VZ_PROP_LAYER_VISIBLE));
    // Linetype id 0 names no record of the file, and the layer falls back to Continuous.
    EXPECT_EQ(RecordName(vzPropGetHandle(hidden, VZ_PROP_LAYER_LINETYPE)), u"Continuous");
    EXPECT_EQ(vzPropGetInt(vzDrwGetObjectByName(drawing, VZ_TABLE_LINETYPE, u"Continuous"), VZ_PROP_TREC_ID), 22);
    // An element with a shape gives its length 1.0, then in brackets the shape number 132, the
    // shape file without .shx, the scale 0.1 and the x offset -0.1.
    EXPECT_EQ(Str(vzDrwGetObjectByID(drawing, VZ_TABLE_LINETYPE, 23), VZ_PROP_LTYPE_DEFTEXT),
              u"1.0,[132,ltypeshp,S=0.1,X=-0.1]");
    // The second linetype of the same name is refused by the engine and missing.
    EXPECT_FALSE(vzDrwGetObjectByID(drawing, VZ_TABLE_LINETYPE, 24));

    HANDLE standard = vzDrwGetObjectByName(drawing, VZ_TABLE_TEXTSTYLE, u"Standard");
    ASSERT_TRUE(standard);
    EXPECT_EQ(vzPropGetInt(standard, VZ_PROP_TREC_ID), 31);
    // A height of 0 in the file becomes 2.5 in the engine, whereas the 3.0 of Titre below passes
    // through unchanged.
    EXPECT_EQ(vzPropGetFloat(standard, VZ_PROP_TSTYLE_HEIGHT), 2.5);
    HANDLE title = vzDrwGetObjectByName(drawing, VZ_TABLE_TEXTSTYLE, u"Titre");
    ASSERT_TRUE(title);
    EXPECT_EQ(vzPropGetFloat(title, VZ_PROP_TSTYLE_HEIGHT), 3.0);
    // Style flag 2 turns on the upside-down property alone; the backward one has to stay off.
    EXPECT_TRUE(vzPropGetBool(title, VZ_PROP_TSTYLE_UPSIDEDOWN));
    EXPECT_FALSE(vzPropGetBool(title, VZ_PROP_TSTYLE_BACKWARD));
    EXPECT_NEAR(vzPropGetFloat(title, VZ_PROP_TSTYLE_WSCALE), 0.9, 1e-12);
    // The description joins the two font names with a plus sign, which stays even when the second
    // name is empty.
    EXPECT_EQ(Str(title, VZ_PROP_TREC_DESCR), u"Times New Roman + ");
}

// Nineteen records go in and fourteen must reach the model. The shape, the line on another page,
// the line on an unknown page, the block member that no block lists and the attribute definition
// stay out of it.
TEST_F(TmvTest, EntitiesOfEveryConvertedKindReachTheModel) {
    Drawing6 d;
    d.layers = {MakeLayer(1, "0", 0x80), MakeLayer(2, "Murs", 0)};
    d.textStyles = {MakeTextStyle(31, "Titre", 0)};
    d.blocks = {MakeBlock(7, "Porte", 0, 1, 2, "", {500})};
    Ent6 member = On(500);
    // Flag 2 marks an entity as a block member, which keeps it out of the model. Block 7 lists id
    // 500, so the entity lands there.
    member.flags = 2;
    Arc6 circle;
    circle.center = {1, 2, 2.5};
    circle.radius = 3;
    Arc6 ellipse;
    ellipse.kind = 3;
    ellipse.radius = 4;
    ellipse.minorRadius = 2;
    ellipse.sweep = 2 * M_PI;
    Pline6 open;
    // Fit type 201 is read back as 101, and the 8 of the second polyline as 0.
    open.fitType = 201;
    // Each vertex is x, y, z and bulge. The first bulge, 0.00005, is small enough to be dropped,
    // and the last, 1.0, has no segment to bend while the polyline is open.
    open.vertices = {{0, 0, 0, 0.00005}, {10, 0, 0, 0.5}, {10, 10, 0, 1.0}};
    // A copy of the polyline above, so only the changes below tell the two apart. Closing it adds
    // a segment from the last vertex, whose bulge of 1.0 then has to survive.
    Pline6 elevated = open;
    elevated.kind = 2;
    elevated.closed = 1;
    elevated.fitType = 8;
    elevated.hasConstWidth = 1;
    elevated.constWidth = 0.3;
    elevated.vertices[2].z = 4;
    Text6 box;
    // Kind 1 turns the text record into an MTEXT, while the default kind of the next one gives a
    // plain TEXT.
    box.kind = 1;
    box.text = u"boîte";
    // Attachment 5 is read back as alignment 4.
    box.attachment = 5;
    box.wrapWidth = 30;
    box.styleId = 31;
    Text6 single;
    single.text = u"Façade nord";
    // Horizontal 1 with vertical 2 must give alignment 4: the row for vertical 2 starts at 3, and
    // the horizontal place adds 1.
    single.hAlign = 1;
    single.vAlign = 2;
    single.textFlags = 4;
    single.position = {5, 6, 0};
    Insert6 ins;
    ins.blockId = 7;
    ins.position = {20, 30, 0};
    ins.scale = {2, 3, 4};
    Attrib6 att;
    att.tag = u"NUM";
    att.value = u"12";
    ins.attributes = {att};
    Attrib6 def;
    // Written in small letters and read back from the block as NUM, since tags are put in
    // capitals.
    def.tag = u"num";
    def.prompt = u"Numéro";
    def.defaultValue = u"0";
    Rect6 rect;
    rect.center = {3, 3, 0};
    rect.width = 4;
    rect.height = 2;
    rect.cornerRadius = 0.5;
    MText6 mt;
    mt.text = u"deux lignes";
    // File and engine count line spacing differently: 1.0 here is read back as 1.6.
    mt.lineSpacing = 1.0;
    mt.align = 4;
    WinText6 wt;
    wt.text = u"fenêtre";
    // Placement 6 is read back as alignment 2.
    wt.placement = 6;
    Ent6 paper = On(90);
    // Page 2 exists but is not the model page, and page 77 below is in no page list. Either way
    // the line must not appear in the model.
    paper.pageId = 2;
    Ent6 nowhere = On(91);
    nowhere.pageId = 77;
    Ent6 lonely = On(92);
    // Marked as a block member, but no block lists id 92, so the line has nowhere to go.
    lonely.flags = 2;
    Ent6 walls = On(10, 2, 3);
    walls.key = 4242;
    walls.flags = 16;
    // The default page comes first and serves as the model page, so headers whose page is left
    // untouched belong to the model.
    d.pages = {Page6{}, MakePage(2, "A4", 0, 210, 297)};
    d.layers[0].entities = {
        Point6(650, On(1), {1, 2, 3}),
        Line6(650, walls, 0, {0, 0, 0}, {10, 5, 0}),
        Line6(650, On(11), 1, {0, 0, 0}, {1, 1, 0}),
        Line6(650, On(12), 2, {0, 0, 0}, {1, 1, 0}),
        Arc6Record(650, On(13, 1, 0), circle),
        Arc6Record(650, On(14), ellipse),
        Polyline6(650, On(15), open),
        Polyline6(650, On(16), elevated),
        Text6Record(650, On(17), single),
        Text6Record(650, On(18), box),
        Insert6Record(650, On(19), ins),
        Rect6Record(650, On(20), rect),
        MText6Record(650, On(21), mt),
        WinText6Record(650, On(22), wt),
        Shape6(650, On(23)),
        Line6(650, paper, 0, {0, 0, 0}, {1, 1, 0}),
        Line6(650, nowhere, 0, {0, 0, 0}, {1, 1, 0}),
        Line6(650, lonely, 0, {0, 0, 0}, {1, 1, 0}),
        AttDef6(650, member, def),
    };
    ASSERT_EQ(Open(WriteDrawing6(d)), 1);
    const std::vector<HANDLE> ents = Entities(Model());
    ASSERT_EQ(ents.size(), 14u);
    // The order is that of the records in the file, and the checks further down use these
    // positions as indices. Line kinds 1 and 2 both turn into XLINE.
    const int kTypes[14] = {VZ_ENT_POINT, VZ_ENT_LINE, VZ_ENT_XLINE, VZ_ENT_XLINE, VZ_ENT_CIRCLE, VZ_ENT_ELLIPSE,
                            VZ_ENT_POLYLINE, VZ_ENT_POLYLINE, VZ_ENT_TEXT, VZ_ENT_MTEXT, VZ_ENT_BLOCKREF, VZ_ENT_RECT,
                            VZ_ENT_MTEXT, VZ_ENT_TEXTWIN};
    for (size_t i = 0; i < ents.size(); ++i)
        EXPECT_EQ(Type(ents[i]), kTypes[i]) << i;
    EXPECT_EQ(vzPropGetFloat(ents[0], VZ_PROP_ENT_Z), 3.0);
    // Common properties.
    EXPECT_EQ(vzPropGetInt(ents[1], VZ_PROP_ENT_ID), 10);
    EXPECT_EQ(vzPropGetInt(ents[1], VZ_PROP_ENT_KEY), 4242);
    EXPECT_EQ(RecordName(vzPropGetHandle(ents[1], VZ_PROP_ENT_LAYER)), u"Murs");
    EXPECT_EQ(Str(ents[1], VZ_PROP_ENT_COLOR), u"3");
    EXPECT_EQ(vzPropGetFloat(ents[1], VZ_PROP_LINE_XEND), 10.0);
    EXPECT_EQ(vzPropGetFloat(ents[4], VZ_PROP_ENT_Z), 2.5);
    EXPECT_EQ(vzPropGetFloat(ents[4], VZ_PROP_CIRCLE_RADIUS), 3.0);
    // Polylines: fit types, bulges of the last open vertex and tiny bulges dropped, elevations, widths.
    EXPECT_EQ(vzPropGetInt(ents[6], VZ_PROP_PLINE_FIT), 101);
    EXPECT_EQ(vzPropGetInt(ents[6], VZ_PROP_PLINE_NVERS), 3);
    HANDLE v = vzPlineGetFirstVer(ents[6]);
    EXPECT_EQ(vzPropGetFloat(v, VZ_PROP_PLINE_BULGE), 0.0);
    v = vzPlineGetNextVer(ents[6], v);
    v = vzPlineGetNextVer(ents[6], v);
    EXPECT_EQ(vzPropGetFloat(v, VZ_PROP_PLINE_BULGE), 0.0);
    EXPECT_EQ(vzPropGetInt(ents[7], VZ_PROP_PLINE_FIT), 0);
    EXPECT_TRUE(vzPropGetBool(ents[7], VZ_PROP_PLINE_CLOSED));
    EXPECT_NEAR(vzPropGetFloat(ents[7], VZ_PROP_PLINE_W), 0.3, 1e-12);
    HANDLE last = vzPlineGetFirstVer(ents[7]);
    last = vzPlineGetNextVer(ents[7], vzPlineGetNextVer(ents[7], last));
    EXPECT_EQ(vzPropGetFloat(last, VZ_PROP_VER_Z), 4.0);
    EXPECT_EQ(vzPropGetFloat(last, VZ_PROP_PLINE_BULGE), 1.0);
    // Texts.
    EXPECT_EQ(Str(ents[8], VZ_PROP_TEXT_TEXT), u"Façade nord");
    EXPECT_EQ(vzPropGetInt(ents[8], VZ_PROP_TEXT_ALIGN), 4);
    EXPECT_TRUE(vzPropGetBool(ents[8], VZ_PROP_TEXT_UPDOWN));
    EXPECT_FALSE(vzPropGetBool(ents[8], VZ_PROP_TEXT_BACKWARD));
    EXPECT_EQ(vzPropGetInt(ents[9], VZ_PROP_MTEXT_ALIGN), 4);
    EXPECT_EQ(RecordName(vzPropGetHandle(ents[9], VZ_PROP_MTEXT_TEXTSTYLE)), u"Titre");
    // The insert: its block, scales and attribute.
    EXPECT_EQ(Str(ents[10], VZ_PROP_BLKREF_NAME), u"Porte");
    EXPECT_EQ(vzPropGetFloat(ents[10], VZ_PROP_BLKREF_SCX), 2.0);
    EXPECT_EQ(vzPropGetFloat(ents[10], VZ_PROP_BLKREF_SCY), 3.0);
    EXPECT_EQ(vzPropGetFloat(ents[11], VZ_PROP_RECT_RAD), 0.5);
    EXPECT_NEAR(vzPropGetFloat(ents[12], VZ_PROP_MTEXT_LINESPACE), 1.6, 1e-12);
    EXPECT_EQ(vzPropGetInt(ents[13], VZ_PROP_TEXTWIN_ALIGN), 2);
    // The block holds its member, the attribute definition.
    HANDLE door = vzDrwGetObjectByID(drawing, VZ_TABLE_BLOCK, 107);
    // Block 7 of the file is looked up as 107: its id does not carry over unchanged, as those of
    // the layers, linetypes and text styles above do.
    ASSERT_TRUE(door);
    EXPECT_EQ(RecordName(door), u"Porte");
    const std::vector<HANDLE> inDoor = Entities(door);
    ASSERT_EQ(inDoor.size(), 1u);
    EXPECT_EQ(Type(inDoor[0]), VZ_ENT_ATTDEF);
    EXPECT_EQ(Str(inDoor[0], VZ_PROP_ATTDEF_TAG), u"NUM");
    EXPECT_EQ(Str(inDoor[0], VZ_PROP_ATTDEF_PROMPT), u"Numéro");
}

TEST_F(TmvTest, DrawingSettingsNameAndComment) {
    Drawing6 d;
    // The view corners run backwards, x from 50 to -10 and y from 40 to 0, and the import must
    // still succeed.
    d.viewX1 = 50;
    d.viewX2 = -10;
    d.viewY1 = 40;
    d.viewY2 = 0;
    d.defaultLineWeight = 18;
    // In UTF-8 the é takes two bytes, so these 8 letters make the 9 bytes expected below as the
    // size of the extra data.
    d.extra1 = "réglages";
    ASSERT_EQ(Open(WriteDrawing6(d), "maison.tmv"), 1);
    EXPECT_EQ(Str(drawing, VZ_PROP_DRW_DESCR), u"Imported from Tolmar ver.6.1 drawing");
    EXPECT_EQ(vzPropGetInt(drawing, VZ_PROP_DRW_LWDEFAULT), 18);
    EXPECT_EQ(vzPropGetInt(drawing, VZ_PROP_DRW_COLORBACKM), 0);
    EXPECT_EQ(vzPropGetInt(drawing, VZ_PROP_DRW_COLORFOREM), 0xFFFFFF);
    EXPECT_EQ(vzPropGetInt(drawing, VZ_PROP_DRW_XDATASIZE), 9);
}

TEST_F(TmvTest, DirectImportNamesTheDrawingAndReportsProgress) {
    Drawing6 d;
    Ent6 paper = On(3);
    // No page 9 is added to the drawing, which keeps this line from being imported.
    paper.pageId = 9;
    d.layers.front().entities = {Line6(650, On(1), 0, {}, {1, 1, 0}), Line6(650, On(2), 0, {}, {2, 2, 0}),
                                 Line6(650, paper, 0, {}, {3, 3, 0})};
    const fs::path path = WriteTmv(WriteDrawing6(d), "maison.tmv");
    // The callback captures nothing, so it can be passed as a plain function pointer, and a static
    // vector is what it can still reach. Being static, the vector outlives the test and is emptied
    // first in case the test runs again.
    static std::vector<std::pair<int, int>> calls;
    calls.clear();
    char16_t error[256] = u"x";
    ASSERT_EQ(ImportDirect(path, error, [](int code, int value, void*) { calls.emplace_back(code, value); }), 1);
    // The drawing is named for the file without its extension (the engine gives it its own).
    const std::u16string name = Str(drawing, VZ_PROP_DRW_FILENAME);
    // Cutting at the last dot removes the extension only, so the folder stays part of the
    // comparison.
    EXPECT_EQ(name.substr(0, name.rfind(u'.')), U16(path.parent_path() / "maison"));
    // The total counts every model entity; the page filter passes one over without a step.
    const std::vector<std::pair<int, int>> expected = {{2, 3}, {3, 0}, {3, 0}};
    // Code 2 carries the total, and code 3 comes once for each entity that is made.
    EXPECT_EQ(calls, expected);
}

TEST_F(TmvTest, RefusedHeadersGiveTheVersionInTheErrorText) {
    const struct {
        std::string bytes;
        const char16_t* text;
    } kCases[] = {{"TMV0700xxxxxxxx", u"Not supported version of TMV format (700)"},
                  {"TMV07", u"Not supported version of TMV format (0)"},
                  {"ABC0650xxxxxxxx", u"Not supported version of TMV format (0)"}};
    // A version is reported only from a whole header with the right mark: TMV0700 gives 700, TMV07
    // is too short, and after ABC the 0650 does not count, so both of these give 0.
    for (const auto& c : kCases) {
        char16_t error[256] = {};
        EXPECT_EQ(ImportDirect(WriteTmv(c.bytes), error), 0);
        EXPECT_EQ(std::u16string(error), c.text);
    }
    char16_t error[256] = {};
    // An absent file fails as well, but leaves the buffer empty: the version text belongs to files
    // whose header was refused.
    EXPECT_EQ(ImportDirect(TempDir() / "absent.tmv", error), 0);
    EXPECT_EQ(std::u16string(error), u"");
    // The drawing is whole and its version supported; the last argument, 1 in place of the
    // default, is what makes the call return 0.
    EXPECT_EQ(ImportDirect(WriteTmv(WriteDrawing6(Drawing6{})), error, nullptr, 1), 0);
}

}  // namespace
}  // namespace tmv_test

namespace tmv_test {
namespace {

// A new engine drawing numbers its own records from 1 (layer "0" is 5, the text style "Standard" 6): the
// file's records of the same ids are the ones the entities name.
TEST_F(TmvTest, FileIdsThatEqualTheEnginesOwnFindTheFilesRecords) {
    Drawing6 d;
    // If a lookup went by the engine's own numbering, ids 5 and 6 would bring the text back on
    // layer 0 with the style Standard, which the names checked at the end would show.
    d.layers = {MakeLayer(5, "Murs", 0)};
    d.textStyles = {MakeTextStyle(6, "Titre")};
    Ent6 h;
    h.id = 1;
    h.layerId = 5;
    Text6 t;
    t.text = u"Nord";
    t.styleId = 6;
    d.layers[0].entities = {Text6Record(650, h, t)};
    ASSERT_EQ(Open(WriteDrawing6(d)), 1);
    const std::vector<HANDLE> ents = Entities(Model());
    ASSERT_EQ(ents.size(), 1u);
    EXPECT_EQ(RecordName(vzPropGetHandle(ents[0], VZ_PROP_ENT_LAYER)), u"Murs");
    EXPECT_EQ(RecordName(vzPropGetHandle(ents[0], VZ_PROP_TEXT_TEXTSTYLE)), u"Titre");
}

}  // namespace
}  // namespace tmv_test

namespace tmv_test {
namespace {

// The engine shows the plug-in's error text in the user's language: its language table knows the text.
TEST_F(TmvTest, TheVersionErrorReachesTheUserInHisLanguage) {
    // The %d takes the version number, so a replaced text has to keep it.
    ASSERT_EQ(vzStrSet(u"PLUGIN_TMV_VERSION", u"Version du format TMV non prise en charge (%d)"), 1);
    EXPECT_EQ(Open("TMV0700 rest of the file"), 0);
    EXPECT_EQ(Text(vzGetErrorStr()), u"Version du format TMV non prise en charge (700)");
    // The number may carry a sign: -012 after the mark is read as -12 and reported so.
    EXPECT_EQ(Open("TMV-012 rest of the file"), 0);
    EXPECT_EQ(Text(vzGetErrorStr()), u"Version du format TMV non prise en charge (-12)");
    // Puts back the English text, which RefusedHeadersGiveTheVersionInTheErrorText compares word
    // for word.
    vzStrSet(u"PLUGIN_TMV_VERSION", u"Not supported version of TMV format (%d)");
}

}  // namespace
}  // namespace tmv_test
