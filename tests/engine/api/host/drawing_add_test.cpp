// Adding records through the drawing exports: layers, linetypes, styles, fill styles, images and blocks.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "support/cpu_time.h"

namespace {

// A 24-bit BMP file image of w x h pixels, all of one colour.
std::vector<uint8_t> MakeBmp(int w, int h) {
    // BMP rows are padded to a multiple of 4 bytes. For a width of 5, 15 bytes become 16, so a
    // picture 2 high has 32 bytes of pixels and the whole file 14 + 40 + 32 = 86.
    const uint32_t stride = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    const uint32_t pixels = stride * static_cast<uint32_t>(h);
    const uint32_t size = 14 + 40 + pixels;
    std::vector<uint8_t> b;
    // BMP numbers are stored low byte first, and put32 builds on this by writing its low half
    // before its high half.
    auto put16 = [&](uint32_t v) { b.push_back(v & 0xff); b.push_back((v >> 8) & 0xff); };
    auto put32 = [&](uint32_t v) { put16(v & 0xffff); put16(v >> 16); };
    b.push_back('B');
    b.push_back('M');
    put32(size);
    put32(0);
    // Offset of the pixels: they follow straight after the file header of 14 bytes and the info
    // header of 40.
    put32(54);
    put32(40);
    put32(static_cast<uint32_t>(w));
    put32(static_cast<uint32_t>(h));
    // One colour plane, then 24 bits per pixel; the zero after them means uncompressed rows.
    put16(1);
    put16(24);
    put32(0);
    put32(pixels);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    // The 54 header bytes are in place by now, so growing to the full size fills just the pixels
    // and their padding with one grey.
    b.resize(size, 0x80);
    return b;
}

}  // namespace

// Goes through the colour texts a layer accepts, its fallback for unusable linetypes, and copying
// a layer from another drawing.
TEST_F(HostTest, AddLayerReadsColourTextAndLinetype) {
    HANDLE dash = vzDrwAddLinetype(drawing, u"Dash", u"A,1,-1");
    ASSERT_NE(dash, nullptr);
    // The layer's colour as its short text: palette colours by index, RGB colours as "r, g, b".
    struct Case {
        // Null, an empty text, an unknown word, ByLayer and ByBlock all end up as colour 7, so a
        // bad colour does not fail the call.
        const char16_t* color;
        const char16_t* expected;
    } cases[] = {
        {nullptr, u"7"},      {u"", u"7"},        {u"red", u"1"},       {u"ByLayer", u"7"},
        {u"ByBlock", u"7"},   {u"255,0,0", u"255, 0, 0"}, {u"nonsense", u"7"}, {u"42", u"42"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Gives each case a name of its own, "La", "Lb" and so on, since a repeated name would be
        // refused.
        const std::u16string name = u"L" + std::u16string(1, static_cast<char16_t>(u'a' + n++));
        HANDLE layer = vzDrwAddLayer(drawing, name.c_str(), c.color, dash, 35);
        ASSERT_NE(layer, nullptr);
        // The counter has already been raised at this point, so a failure prints 1 for the first
        // case.
        EXPECT_EQ(Text(vzPropGetStr(layer, VZ_PROP_LAYER_COLOR)), c.expected) << n;
        EXPECT_EQ(vzPropGetHandle(layer, VZ_PROP_LAYER_LINETYPE), dash);
        EXPECT_EQ(vzPropGetInt(layer, VZ_PROP_LAYER_LWIDTH), 35);
    }
    HANDLE continuous = vzDrwGetObjectByName(drawing, VZ_TABLE_LINETYPE, u"Continuous");
    // No linetype, a record of another kind, or a linetype of another drawing: "Continuous".
    HANDLE other = vzCreateDrawing();
    HANDLE foreignLt = vzDrwAddLinetype(other, u"Foreign", u"A,2,-2");
    for (HANDLE lt : {static_cast<HANDLE>(nullptr), model, foreignLt}) {
        // The empty name makes each of these layers take a generated one, the first of which is
        // looked up below as "Layer1".
        HANDLE layer = vzDrwAddLayer(drawing, u"", nullptr, lt, 0);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(vzPropGetHandle(layer, VZ_PROP_LAYER_LINETYPE), continuous);
    }
    // The first layer added without a name got number 1.
    EXPECT_EQ(RecordName(vzDrwGetObjectByName(drawing, VZ_TABLE_LAYER, u"Layer1")), u"Layer1");
    EXPECT_EQ(vzDrwAddLayer(drawing, u"LA", nullptr, nullptr, 0), nullptr);  // taken without regard to case
    EXPECT_EQ(vzGetErrorCode(), 0);

    // A copy of a layer of another drawing brings its linetype along by name.
    HANDLE model2 = vzDrwAddLayer(other, u"M", u"blue", foreignLt, 50);
    HANDLE copy = vzDrwAddLayer2(drawing, u"Copy", model2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Text(vzPropGetStr(copy, VZ_PROP_LAYER_COLOR)), u"5");
    EXPECT_EQ(vzPropGetInt(copy, VZ_PROP_LAYER_LWIDTH), 50);
    // The linetype handle must belong to this drawing. Pointing at the one in the source would
    // leave the copy depending on a drawing that is deleted at the end.
    HANDLE ltHere = vzPropGetHandle(copy, VZ_PROP_LAYER_LINETYPE);
    EXPECT_EQ(ltHere, vzDrwGetObjectByName(drawing, VZ_TABLE_LINETYPE, u"Foreign"));
    EXPECT_NE(ltHere, foreignLt);
    EXPECT_EQ(vzDrwAddLayer2(drawing, u"Bad", dash), nullptr);  // model must be a layer
    EXPECT_EQ(vzGetErrorCode(), 0);
    // Deleted last, because the calls above still use its layer and linetype.
    EXPECT_EQ(vzDeleteDrawing(other), 1);
}

TEST_F(HostTest, AddLinetypeParsesItsDefinitionAndRefusesTakenOrEmptyNames) {
    HANDLE lt = vzDrwAddLinetype(drawing, u"Dots", u"A,0,-0.5");
    ASSERT_NE(lt, nullptr);
    // The leading letter is not counted, so "A,0,-0.5" has the two elements 0 and -0.5.
    EXPECT_EQ(vzPropGetInt(lt, VZ_PROP_LTYPE_NELEMS), 2);
    HANDLE plain = vzDrwAddLinetype(drawing, u"Plain", nullptr);
    ASSERT_NE(plain, nullptr);
    // Without a definition the linetype is still made, with no elements.
    EXPECT_EQ(vzPropGetInt(plain, VZ_PROP_LTYPE_NELEMS), 0);
    EXPECT_EQ(vzDrwAddLinetype(drawing, u"DOTS", u"A,1,-1"), nullptr);
    EXPECT_EQ(vzDrwAddLinetype(drawing, u"", u"A,1,-1"), nullptr);
    // Dots and Plain come on top of the three linetypes that the drawing already has; the two
    // refused calls add nothing.
    EXPECT_EQ(vzDrwCountObjects(drawing, VZ_TABLE_LINETYPE), 5);
}

TEST_F(HostTest, AddLinetypeFromFileFindsTheNamedDefinition) {
    const auto path = TempDir() / "mine.lin";
    {
        // The inner braces close the stream, so the text is on disk before the export opens the
        // file.
        std::ofstream f(path, std::ios::binary);
        f << "*FIRST,First one\nA,1,-1\n*Dashdot,Dash and dot __ . __\nA,2,-1,0,-1\n";
    }
    const std::u16string file = path.u16string();
    // The last name selects the definition in the file, without regard to case, while "DD" becomes
    // the name of the record.
    HANDLE lt = vzDrwAddLinetypeF(drawing, u"DD", file.c_str(), u"DASHDOT");
    ASSERT_NE(lt, nullptr);
    EXPECT_EQ(RecordName(lt), u"DD");
    // The four elements 2, -1, 0, -1 belong to the second definition; the first one has only two.
    EXPECT_EQ(vzPropGetInt(lt, VZ_PROP_LTYPE_NELEMS), 4);
    EXPECT_EQ(vzDrwAddLinetypeF(drawing, u"dd", file.c_str(), u"FIRST"), nullptr);      // name taken
    EXPECT_EQ(vzDrwAddLinetypeF(drawing, u"X", file.c_str(), u"Missing"), nullptr);     // not in the file
    const std::u16string missing = (TempDir() / "none.lin").u16string();
    EXPECT_EQ(vzDrwAddLinetypeF(drawing, u"Y", missing.c_str(), u"FIRST"), nullptr);    // no file
    EXPECT_EQ(vzGetErrorCode(), 0);
}

// Runs one set of naming rules over four style tables whose creators take different arguments.
TEST_F(HostTest, AddStylesTakeNumberedNamesAndRefuseTakenOnes) {
    struct Kind {
        int table;
        // The lambdas below capture nothing and so convert to this plain function pointer, which
        // hides the extra arguments of each creator.
        HANDLE (*add)(HANDLE, const char16_t*);
    };
    auto text = [](HANDLE d, const char16_t* n) { return vzDrwAddTextStyle(d, n, u"simplex", 0); };
    auto dim = [](HANDLE d, const char16_t* n) { return vzDrwAddDimStyle(d, n); };
    auto mline = [](HANDLE d, const char16_t* n) { return vzDrwAddMlineStyle(d, n); };
    auto point = [](HANDLE d, const char16_t* n) { return vzDrwAddPntStyle(d, n, nullptr, 1.0, nullptr, 2.0, 0.8); };
    const Kind kinds[] = {{VZ_TABLE_TEXTSTYLE, text}, {VZ_TABLE_DIMSTYLE, dim}, {VZ_TABLE_MLINESTYLE, mline},
                          {VZ_TABLE_PNTSTYLE, point}};
    for (const Kind& k : kinds) {
        HANDLE first = k.add(drawing, u"");
        ASSERT_NE(first, nullptr) << k.table;
        // Each table counts for itself, so all four begin with Style1.
        EXPECT_EQ(RecordName(first), u"Style1");
        EXPECT_EQ(vzPropGetInt(first, VZ_PROP_TREC_KIND), k.table);
        // A null name is treated like an empty one and takes the next number.
        EXPECT_EQ(RecordName(k.add(drawing, nullptr)), u"Style2");
        HANDLE named = k.add(drawing, u"Mine");
        ASSERT_NE(named, nullptr);
        EXPECT_EQ(k.add(drawing, u"MINE"), nullptr) << k.table;
        // The name is taken from the start in each of these tables, and lower case does not get
        // around that.
        EXPECT_EQ(k.add(drawing, u"standard"), nullptr) << k.table;
        EXPECT_EQ(vzGetErrorCode(), 0);
    }
}

// The style refers to two other records, so each must be of the right kind, and a block of another
// drawing is refused.
TEST_F(HostTest, AddPointStyleChecksItsBlockAndTextStyle) {
    HANDLE blk = vzDrwAddBlock(drawing, u"Mark", 0, 0);
    HANDLE ts = vzDrwGetObjectByName(drawing, VZ_TABLE_TEXTSTYLE, u"Standard");
    HANDLE layer0 = vzDrwGetObjectByName(drawing, VZ_TABLE_LAYER, u"0");
    HANDLE ps = vzDrwAddPntStyle(drawing, u"P", blk, 2.0, ts, 3.0, 0.7);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(vzPropGetHandle(ps, VZ_PROP_PSTYLE_BLOCK), blk);
    EXPECT_EQ(vzPropGetFloat(ps, VZ_PROP_PSTYLE_BSCALE), 2.0);
    EXPECT_EQ(vzPropGetHandle(ps, VZ_PROP_PSTYLE_TSTYLE), ts);
    EXPECT_EQ(vzPropGetFloat(ps, VZ_PROP_PSTYLE_THEIGHT), 3.0);
    EXPECT_EQ(vzPropGetFloat(ps, VZ_PROP_PSTYLE_TWIDTH), 0.7);
    // The other reference is null, which is allowed, so each refusal can be put down to the one
    // wrong handle.
    EXPECT_EQ(vzDrwAddPntStyle(drawing, u"Q", layer0, 1, nullptr, 1, 1), nullptr);  // not a block
    EXPECT_EQ(vzDrwAddPntStyle(drawing, u"Q", nullptr, 1, layer0, 1, 1), nullptr);  // not a text style
    HANDLE other = vzCreateDrawing();
    HANDLE foreignBlock = vzDrwAddBlock(other, u"FB", 0, 0);
    EXPECT_EQ(vzDrwAddPntStyle(drawing, u"Q", foreignBlock, 1, nullptr, 1, 1), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(vzDeleteDrawing(other), 1);
}

// Checks the stored font name for the first style and an opened font object for the second.
TEST_F(HostTest, AddTextStyleOpensItsFont) {
    HANDLE ts = vzDrwAddTextStyle(drawing, u"Sys", u"DejaVu Sans", 1);
    ASSERT_NE(ts, nullptr);
    EXPECT_EQ(Text(vzPropGetStr(ts, VZ_PROP_TSTYLE_FONT)), u"DejaVu Sans");
    HANDLE vec = vzDrwAddTextStyle(drawing, u"Vec", u"simplex", 0);
    ASSERT_NE(vec, nullptr);
    EXPECT_NE(vzPropGetHandle(vec, VZ_PROP_TSTYLE_FONTOBJ), nullptr);
}

TEST_F(HostTest, AddFillingNamesAndRefuses) {
    HANDLE f1 = vzDrwAddFilling(drawing, u"");
    ASSERT_NE(f1, nullptr);
    // Filling styles are numbered under the word HatchStyle, unlike the "Style" names of the other
    // style tables.
    EXPECT_EQ(RecordName(f1), u"HatchStyle1");
    EXPECT_EQ(RecordName(vzDrwAddFilling(drawing, nullptr)), u"HatchStyle2");
    EXPECT_EQ(vzDrwAddFilling(drawing, u"hatchstyle1"), nullptr);
    // Two styles were added to the two already there, and the refused name left nothing behind.
    EXPECT_EQ(vzDrwCountObjects(drawing, VZ_TABLE_FILLING), 4);
    EXPECT_EQ(vzGetErrorCode(), 0);
}

// Tries three sources for a picture: bare pixels with given sizes, a BMP held in memory, and a BMP
// file.
TEST_F(HostTest, AddImageFromPixelsMemoryAndFile) {
    // These 48 bytes are more than the picture needs: a row of four 24-bit pixels takes 12 bytes,
    // and three rows take 36.
    const std::vector<uint8_t> pixels(4 * 3 * 4, 0x40);
    HANDLE raw = vzDrwAddImage2(drawing, u"", 4, 3, 24, const_cast<uint8_t*>(pixels.data()), false);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(vzPropGetInt(raw, VZ_PROP_IMAGE_WPIX), 4);
    EXPECT_EQ(vzPropGetInt(raw, VZ_PROP_IMAGE_HPIX), 3);
    const std::u16string generated = RecordName(raw);
    EXPECT_FALSE(generated.empty());
    // Null pixels are accepted too, and the image still gets a generated name that differs from
    // the first.
    HANDLE raw2 = vzDrwAddImage2(drawing, nullptr, 4, 3, 24, nullptr, true);
    ASSERT_NE(raw2, nullptr);
    EXPECT_NE(RecordName(raw2), generated);
    EXPECT_EQ(vzDrwAddImage2(drawing, generated.c_str(), 4, 3, 24, nullptr, false), nullptr);

    const std::vector<uint8_t> bmp = MakeBmp(5, 2);
    // No length is passed along, so the size of the data can only be learned from the BMP header
    // itself.
    HANDLE mem = vzDrwAddImage3(drawing, u"Mem", bmp.data());
    ASSERT_NE(mem, nullptr);
    EXPECT_EQ(vzPropGetInt(mem, VZ_PROP_IMAGE_WPIX), 5);
    EXPECT_EQ(vzPropGetInt(mem, VZ_PROP_IMAGE_HPIX), 2);
    EXPECT_EQ(vzDrwAddImage3(drawing, u"MEM", bmp.data()), nullptr);  // name taken
    EXPECT_EQ(vzDrwAddImage3(drawing, u"N", nullptr), nullptr);
    std::vector<uint8_t> bad = bmp;
    // A BMP must begin with the letters BM, so this spoils the signature and leaves the rest
    // intact.
    bad[0] = 'X';
    EXPECT_EQ(vzDrwAddImage3(drawing, u"N", bad.data()), nullptr);
    bad = bmp;
    bad[2] = 20;  // a header size too small for the picture it describes
    // The size is stored in bytes 2 to 5, low byte first. Clearing the upper three makes it 20,
    // less than the 54 bytes of the headers alone.
    bad[3] = bad[4] = bad[5] = 0;
    EXPECT_EQ(vzDrwAddImage3(drawing, u"N", bad.data()), nullptr);

    const auto path = TempDir() / "photo.bmp";
    {
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    }
    const std::u16string file = path.u16string();
    HANDLE fromFile = vzDrwAddImage(drawing, u"", file.c_str());
    ASSERT_NE(fromFile, nullptr);
    // Without a name the image takes that of the file, less its extension.
    EXPECT_EQ(RecordName(fromFile), u"photo");
    EXPECT_EQ(vzPropGetInt(fromFile, VZ_PROP_IMAGE_WPIX), 5);
    EXPECT_EQ(vzDrwAddImage(drawing, u"PHOTO", file.c_str()), nullptr);
    // Two images from pixels, one from memory and one from the file; the refused calls leave no
    // record.
    EXPECT_EQ(vzDrwCountObjects(drawing, VZ_TABLE_IMAGE), 4);
    EXPECT_EQ(vzGetErrorCode(), 0);
}

TEST_F(HostTest, AddBlockAndCopies) {
    HANDLE blk = vzDrwAddBlock(drawing, u"Door", 1.5, -2.0);
    ASSERT_NE(blk, nullptr);
    EXPECT_EQ(vzPropGetBool(blk, VZ_PROP_BLOCK_ISBLOCK), 1);
    EXPECT_EQ(vzPropGetFloat(blk, VZ_PROP_BLOCK_XBASE), 1.5);
    EXPECT_EQ(vzPropGetFloat(blk, VZ_PROP_BLOCK_YBASE), -2.0);
    EXPECT_EQ(vzDrwAddBlock(drawing, u"DOOR", 0, 0), nullptr);
    // The generated name of a block has a space before its number, unlike that of a layer.
    EXPECT_EQ(RecordName(vzDrwAddBlock(drawing, u"", 0, 0)), u"Block 1");
    // Door and Block 1 join the one block that the table already counts.
    EXPECT_EQ(vzDrwCountObjects(drawing, VZ_TABLE_BLOCK), 3);

    ASSERT_NE(vzBlockAddLine(blk, 0, 0, 1, 0), nullptr);
    ASSERT_NE(vzBlockAddCircle(blk, 0, 0, 1, 0), nullptr);
    HANDLE copy = vzDrwAddBlockCopy(drawing, u"Door2", blk);
    ASSERT_NE(copy, nullptr);
    // The copy holds both the line and the circle.
    EXPECT_EQ(vzPropGetInt(copy, VZ_PROP_BLOCK_NENTS), 2);
    EXPECT_EQ(vzPropGetBool(copy, VZ_PROP_BLOCK_ISBLOCK), 1);
    EXPECT_EQ(vzDrwAddBlockCopy(drawing, u"door2", blk), nullptr);
    HANDLE layer0 = vzDrwGetObjectByName(drawing, VZ_TABLE_LAYER, u"0");
    EXPECT_EQ(vzDrwAddBlockCopy(drawing, u"Z", layer0), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);

    // A block of another drawing is copied with its layers.
    HANDLE other = vzCreateDrawing();
    HANDLE ob = vzDrwAddBlock(other, u"Src", 0, 0);
    HANDLE ol = vzDrwAddLayer(other, u"OtherLayer", nullptr, nullptr, 0);
    HANDLE oline = vzBlockAddLine(ob, 0, 0, 3, 0);
    ASSERT_EQ(vzPropPutHandle(oline, VZ_PROP_ENT_LAYER, ol), 1);
    HANDLE imported = vzDrwAddBlockCopy(drawing, u"", ob);
    ASSERT_NE(imported, nullptr);
    // The source goes away before the copy is looked at, so the entity and its layer must live
    // entirely in the target drawing.
    EXPECT_EQ(vzDeleteDrawing(other), 1);
    HANDLE e = vzBlockGetFirstEnt(imported);
    ASSERT_NE(e, nullptr);
    HANDLE layerHere = vzPropGetHandle(e, VZ_PROP_ENT_LAYER);
    // The layer was missing here before the copy, which had to bring it along and attach the line
    // to it by name.
    EXPECT_EQ(layerHere, vzDrwGetObjectByName(drawing, VZ_TABLE_LAYER, u"OtherLayer"));
    EXPECT_NE(layerHere, nullptr);
}

// A layout is a block as well, but it is found and counted in a table of its own.
TEST_F(HostTest, AddBlockPaperMakesALayout) {
    HANDLE lay = vzDrwAddBlockPaper(drawing, u"Plan", 100, 0, 420, 297);
    ASSERT_NE(lay, nullptr);
    EXPECT_EQ(vzPropGetBool(lay, VZ_PROP_BLOCK_ISLAYOUT), 1);
    EXPECT_EQ(vzDrwGetObjectByName(drawing, VZ_TABLE_LAYOUT, u"Plan"), lay);
    EXPECT_EQ(vzDrwAddBlockPaper(drawing, u"Plan", 100, 0, 420, 297), nullptr);
    HANDLE unnamed = vzDrwAddBlockPaper(drawing, u"", 100, 1, 420, 297);
    ASSERT_NE(unnamed, nullptr);
    // Plan and the unnamed layout add to the one that exists from the start.
    EXPECT_EQ(vzDrwCountObjects(drawing, VZ_TABLE_LAYOUT), 3);
}

// Copies block definitions between two open drawings and follows what modes 0 and 1 do with a
// block that exists already.
TEST_F(HostTest, AddBlockFromDrawingCopiesDefinitions) {
    HANDLE source = vzCreateDrawing();
    HANDLE a = vzDrwAddBlock(source, u"A", 0, 0);
    HANDLE b = vzDrwAddBlock(source, u"B", 0, 0);
    ASSERT_NE(vzBlockAddLine(a, 0, 0, 1, 0), nullptr);
    ASSERT_NE(vzBlockAddLine(b, 0, 0, 1, 0), nullptr);
    ASSERT_NE(vzBlockAddLine(b, 0, 0, 0, 1), nullptr);

    HANDLE gotB = vzDrwAddBlockFromDrw(drawing, u"b", source, 0, nullptr);
    ASSERT_NE(gotB, nullptr);
    // The search ignores case, and the copy takes the spelling of the source, not that of the
    // request.
    EXPECT_EQ(RecordName(gotB), u"B");
    EXPECT_EQ(vzPropGetInt(gotB, VZ_PROP_BLOCK_NENTS), 2);
    EXPECT_EQ(vzDrwAddBlockFromDrw(drawing, u"Missing", source, 0, nullptr), nullptr);
    // The model space is no block definition that can be copied by name, so it is refused like a
    // missing one.
    EXPECT_EQ(vzDrwAddBlockFromDrw(drawing, u"*Model_Space", source, 0, nullptr), nullptr);

    // Every definition; B exists already and is kept (mode 0).
    ASSERT_NE(vzBlockAddLine(b, 5, 5, 6, 6), nullptr);
    HANDLE first = vzDrwAddBlockFromDrw(drawing, u"", source, 0, nullptr);
    ASSERT_NE(first, nullptr);
    // Only A was new to the target, and it is the result that comes back.
    EXPECT_EQ(RecordName(first), u"A");
    // The source's B has three lines by now, but the copy still has the two from the first call.
    EXPECT_EQ(vzPropGetInt(gotB, VZ_PROP_BLOCK_NENTS), 2);
    // Mode 1 refills, and does so again on the next call.
    for (int round = 0; round < 2; ++round) {
        ASSERT_NE(vzDrwAddBlockFromDrw(drawing, u"B", source, 1, nullptr), nullptr);
        // The source had 3 lines before the first round and gains one after each, so the copy must
        // show 3 and then 4. Adding to the old content instead would give 2 + 3 = 5 at once.
        EXPECT_EQ(vzPropGetInt(gotB, VZ_PROP_BLOCK_NENTS), 3 + round);
        ASSERT_NE(vzBlockAddLine(b, 7, 7, 8, 8), nullptr);
    }
    // The code tells about the source; a bad target gives null with the source's code.
    EXPECT_EQ(vzDrwAddBlockFromDrw(nullptr, u"", source, 0, nullptr), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
    // The model block stands in as the source here, and as it is no drawing the code becomes 1.
    EXPECT_EQ(vzDrwAddBlockFromDrw(drawing, u"", model, 0, nullptr), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzDeleteDrawing(source), 1);
}

// Layers, blocks and linetypes added one by one, each with a name of its own, cost in step with their number
// (checks that walked the table and a sort of the layers per call took minutes for 20,000). Every record is
// then found by its name without regard to case, a taken name is refused and a layer without a name still
// takes the first free number.
TEST_F(HostTest, AddingManyRecordsOneByOneIsNotQuadratic) {
    constexpr int kCount = 10000;
    auto name = [](int i) {
        // As 7919 shares no factor with 10,000, the numbers from 0 to 9,999 each turn up once but
        // in scattered order: 0, 7919, 5838 and so on. Names are thus unique without arriving
        // sorted.
        const std::string digits = std::to_string((i * 7919) % kCount);
        return u"Name " + std::u16string(digits.begin(), digits.end());
    };
    std::vector<HANDLE> layers, blocks, linetypes;
    // Processor seconds of adding `count` layers and blocks and a tenth as many linetypes to a new drawing.
    const auto add = [&](int count) {
        // Each turn starts with an empty drawing, since the same names would otherwise be refused.
        // The stored handles go too, as they belong to the content just dropped; all this happens
        // before the clock starts.
        EXPECT_EQ(vzDrwNew(drawing, nullptr, nullptr), 1);
        layers.clear();
        blocks.clear();
        linetypes.clear();
        return cpu_time::SecondsOf([&] {
            for (int i = 0; i < count; ++i) {
                layers.push_back(vzDrwAddLayer(drawing, name(i).c_str(), nullptr, nullptr, 0));
                blocks.push_back(vzDrwAddBlock(drawing, name(i).c_str(), 0, 0));
                // Every tenth record, so entry j of `linetypes` carries the name made from i = 10
                // * j, which the check at the end relies on.
                if (i % 10 == 0)
                    linetypes.push_back(vzDrwAddLinetype(drawing, name(i).c_str(), u"A,1,-1"));
            }
        });
    };
    // Eight times the records: about eight times as long, where a walk per call costs sixty-four times.
    // Processor time, the best of interleaved turns; the large turn comes last and is checked.
    const cpu_time::Turns t = cpu_time::InTurns([&] { return add(kCount / 8); }, [&] { return add(kCount); });
    // The limit of 30 lies between the 8 expected for linear cost and the 64 of quadratic cost,
    // which leaves room for noise in the timing.
    EXPECT_LT(t.Ratio(), 30.0) << t.small << " s for 1,250 of each, " << t.large << " s for 10,000";
    // A step of 101 samples 100 of the records from first to last, enough to notice lost or
    // swapped ones without checking all of them.
    for (int i = 0; i < kCount; i += 101) {
        std::u16string upper = name(i);
        // Only the first four letters change, "Name 5838" to "NAME 5838", so finding the layer
        // depends on ignoring case.
        upper.replace(0, 4, u"NAME");
        ASSERT_NE(layers[static_cast<size_t>(i)], nullptr);
        EXPECT_EQ(vzDrwGetObjectByName(drawing, VZ_TABLE_LAYER, upper.c_str()), layers[static_cast<size_t>(i)]);
        EXPECT_EQ(vzDrwGetObjectByName(drawing, VZ_TABLE_BLOCK, name(i).c_str()), blocks[static_cast<size_t>(i)]);
        EXPECT_EQ(vzDrwAddLayer(drawing, upper.c_str(), nullptr, nullptr, 0), nullptr);
    }
    for (size_t j = 0; j < linetypes.size(); j += 17) {
        ASSERT_NE(linetypes[j], nullptr);
        EXPECT_EQ(vzDrwGetObjectByName(drawing, VZ_TABLE_LINETYPE, name(static_cast<int>(j) * 10).c_str()),
                  linetypes[j]);
    }
    // Names such as "Name 1" do not use up the numbers of generated names, so the first free one
    // is still 1.
    EXPECT_EQ(RecordName(vzDrwAddLayer(drawing, nullptr, nullptr, nullptr, 0)), u"Layer1");
    EXPECT_EQ(RecordName(vzDrwAddBlock(drawing, nullptr, 0, 0)), u"Block 1");
}
