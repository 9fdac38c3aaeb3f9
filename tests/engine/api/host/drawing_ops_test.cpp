// Drawing-wide exports: entities by key and id, limits, explode, user data, fonts, and the handle checks
// of the functions that set the error code.

#include <charconv>
#include <string>

#include "host_fixture.h"

namespace {

// Writes the value in base 16 with std::to_chars, which gives lowercase digits with no prefix and
// no padding, so 255 becomes "ff". No terminator is written, so the string is built from the range
// up to r.ptr. A 64-bit value needs at most 16 digits, which the 32-character buffer holds.
std::u16string Hex(uint64_t value) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value, 16);
    return std::u16string(buf, r.ptr);
}

// The field order matters: ReadLimits and the case table both fill this struct by position.
struct Limits {
    double xmin, ymin, xmax, ymax;
    bool on;
};

// Reads the limits back through five separate property calls, so the test checks what a host would
// see and not just the return value of vzDrwSetLimits.
Limits ReadLimits(HANDLE d) {
    return {vzPropGetFloat(d, VZ_PROP_DRW_LIMXMIN), vzPropGetFloat(d, VZ_PROP_DRW_LIMYMIN),
            vzPropGetFloat(d, VZ_PROP_DRW_LIMXMAX), vzPropGetFloat(d, VZ_PROP_DRW_LIMYMAX),
            vzPropGetBool(d, VZ_PROP_DRW_LIMON) != 0};
}

}  // namespace

// Two lines in different blocks share key 77, so the result shows both the order in which blocks
// are searched and what happens when the first match is erased.
TEST_F(HostTest, EntitiesAreFoundByKeyAcrossBlocksSkippingErasedOnes) {
    HANDLE block = vzDrwAddBlock(drawing, u"B", 0, 0);
    ASSERT_NE(block, nullptr);
    HANDLE erased = vzBlockAddLine(model, 0, 0, 1, 0);
    HANDLE inBlock = vzBlockAddLine(block, 0, 0, 2, 0);
    ASSERT_TRUE(erased && inBlock);
    ASSERT_EQ(vzPropPutInt(erased, VZ_PROP_ENT_KEY, 77), 1);
    ASSERT_EQ(vzPropPutInt(inBlock, VZ_PROP_ENT_KEY, 77), 1);
    EXPECT_EQ(vzDrwGetEntByKey(drawing, 77), erased);  // the model space comes first
    // Erasing only sets a flag and the line stays in its block, so the next lookup has to pass
    // over it to reach the second match.
    ASSERT_EQ(vzPropPutBool(erased, VZ_PROP_ENT_DELETED, 1), 1);
    EXPECT_EQ(vzDrwGetEntByKey(drawing, 77), inBlock);
    // A key that no entity carries gives null, and the error code stays 0: finding nothing is not
    // a failure.
    EXPECT_EQ(vzDrwGetEntByKey(drawing, 78), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
}

// Unlike the lookup by key, the lookups by decimal and hexadecimal id still return a line whose
// deleted flag is set.
TEST_F(HostTest, EntitiesAreFoundByIdAndHexIdErasedOnesIncluded) {
    HANDLE block = vzDrwAddBlock(drawing, u"B", 0, 0);
    HANDLE line = vzBlockAddLine(block, 0, 0, 2, 0);
    ASSERT_NE(line, nullptr);
    // The flag is set before the first lookup, so every match below is a match on an erased line.
    ASSERT_EQ(vzPropPutBool(line, VZ_PROP_ENT_DELETED, 1), 1);
    const int id = vzPropGetInt(line, VZ_PROP_ENT_ID);
    ASSERT_GT(id, 0);
    EXPECT_EQ(vzDrwGetEntByID(drawing, id), line);
    EXPECT_EQ(vzDrwGetEntByID(drawing, 0), nullptr);
    EXPECT_EQ(vzDrwGetEntByID(drawing, id + 1000), nullptr);
    std::u16string hex = Hex(static_cast<uint64_t>(id));
    EXPECT_EQ(vzDrwGetEntByIDH(drawing, hex.c_str()), line);
    // Raises a to f to capitals, for example 'b' - 'a' + 'A' = 'B', to show that the digits match
    // in either case. An id whose hex form has no letters passes through unchanged, and the lookup
    // below then repeats the earlier one.
    for (char16_t& c : hex)
        if (c >= u'a' && c <= u'f')
            c = static_cast<char16_t>(c - u'a' + u'A');
    EXPECT_EQ(vzDrwGetEntByIDH(drawing, hex.c_str()), line);
    // The 17 leading zeros leave the numeric value as it was, so only the length of the text can
    // cause the refusal.
    const std::u16string tooLong = u"00000000000000000" + hex;  // more than 16 digits matches nothing
    EXPECT_EQ(vzDrwGetEntByIDH(drawing, tooLong.c_str()), nullptr);
    EXPECT_EQ(vzDrwGetEntByIDH(drawing, u""), nullptr);
    EXPECT_EQ(vzDrwGetEntByIDH(drawing, nullptr), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
}

// Each case gives two opposite corners and the limits expected from them. Minimum and maximum are
// taken per axis: (11, 2) and (1, 22) need only x swapped and give 1, 2, 11, 22. A rectangle
// without width or height clears all four values and switches the limits off.
TEST_F(HostTest, LimitsTakeOrderedCornersOrSwitchOff) {
    struct Case {
        double x1, y1, x2, y2;
        Limits expected;
    } cases[] = {
        {1, 2, 11, 22, {1, 2, 11, 22, true}},
        {11, 22, 1, 2, {1, 2, 11, 22, true}},
        {11, 2, 1, 22, {1, 2, 11, 22, true}},
        {5, 2, 5, 22, {0, 0, 0, 0, false}},  // no width
        {1, 7, 11, 7, {0, 0, 0, 0, false}},  // no height
    };
    for (const Case& c : cases) {
        // Without these earlier limits, the two flat cases could pass on a drawing whose limits
        // had been zero and off all along.
        ASSERT_EQ(vzDrwSetLimits(drawing, 3, 3, 4, 4), 1);  // something to replace
        // The flat cases return 1 as well: switching the limits off is an accepted request, not an
        // error.
        EXPECT_EQ(vzDrwSetLimits(drawing, c.x1, c.y1, c.x2, c.y2), 1);
        const Limits got = ReadLimits(drawing);
        // Exact comparison works here because small whole numbers are represented exactly in a
        // double.
        EXPECT_EQ(got.xmin, c.expected.xmin);
        EXPECT_EQ(got.ymin, c.expected.ymin);
        EXPECT_EQ(got.xmax, c.expected.xmax);
        EXPECT_EQ(got.ymax, c.expected.ymax);
        EXPECT_EQ(got.on, c.expected.on);
    }
}

TEST_F(HostTest, ExplodeTurnsModelEntitiesIntoSimpleOnes) {
    ASSERT_NE(vzBlockAddCircle(model, 0, 0, 5, 0), nullptr);
    ASSERT_EQ(vzDrwExplode(drawing, 0), 1);
    // Makes sure the exploded circle left something behind; otherwise an emptied block would also
    // pass the check for zero circles.
    ASSERT_GE(vzPropGetInt(model, VZ_PROP_BLOCK_NENTS), 1);
    int circles = 0;
    // Erased entities can still turn up in this walk, so the loop counts a circle only when its
    // deleted flag is clear.
    for (HANDLE e = vzBlockGetFirstEnt(model); e; e = vzBlockGetNextEnt(model, e))
        if (!vzPropGetBool(e, VZ_PROP_ENT_DELETED) && vzPropGetInt(e, VZ_PROP_ENT_TYPE) == VZ_ENT_CIRCLE)
            ++circles;
    EXPECT_EQ(circles, 0);
}

TEST_F(HostTest, ClearXDataZeroesUserValuesOfTheServedTables) {
    HANDLE layer = vzDrwAddLayer(drawing, u"L", nullptr, nullptr, 0);
    HANDLE fill = vzDrwAddFilling(drawing, u"F");
    ASSERT_TRUE(layer && fill);
    // The layer and the fill style get the same values, so the fill style can later show that a
    // refused call changed nothing.
    for (HANDLE r : {layer, fill}) {
        ASSERT_EQ(vzPropPutInt(r, VZ_PROP_TREC_INT0, 5), 1);
        ASSERT_EQ(vzPropPutFloat(r, VZ_PROP_TREC_REAL4, 2.5), 1);
        ASSERT_EQ(vzPropPutStr(r, VZ_PROP_TREC_XDATATEXT, u"note"), 1);
    }
    // This value belongs to the drawing itself. It has to survive the clearing of the layer table
    // and is reset only by the call with kind 0 at the end.
    ASSERT_EQ(vzPropPutInt(drawing, VZ_PROP_DRW_USERINT0, 9), 1);

    EXPECT_EQ(vzDrwClearXData(drawing, VZ_TABLE_LAYER), 1);
    EXPECT_EQ(vzPropGetInt(layer, VZ_PROP_TREC_INT0), 0);
    EXPECT_EQ(vzPropGetFloat(layer, VZ_PROP_TREC_REAL4), 0.0);
    EXPECT_EQ(vzPropGetInt(layer, VZ_PROP_TREC_XDATASIZE), 0);
    EXPECT_EQ(Text(vzPropGetStr(layer, VZ_PROP_TREC_XDATATEXT)), u"");
    EXPECT_EQ(vzPropGetInt(drawing, VZ_PROP_DRW_USERINT0), 9);

    EXPECT_EQ(vzDrwClearXData(drawing, VZ_TABLE_FILLING), 0);  // not a table this call serves
    EXPECT_EQ(vzPropGetInt(fill, VZ_PROP_TREC_INT0), 5);
    for (int kind : {7, 12, -1})
        EXPECT_EQ(vzDrwClearXData(drawing, kind), 0);
    for (int kind : {2, 3, 4, 5, 6, 8, 10, 11})
        EXPECT_EQ(vzDrwClearXData(drawing, kind), 1);

    // Kind 0 stands for the drawing's own user data, so the 9 that outlasted the calls for the
    // tables now becomes 0.
    EXPECT_EQ(vzDrwClearXData(drawing, 0), 1);
    EXPECT_EQ(vzPropGetInt(drawing, VZ_PROP_DRW_USERINT0), 0);
}

TEST_F(HostTest, UpdateWinFontsTakesNullOrATextStyle) {
    HANDLE style = vzDrwGetFirstObject(drawing, VZ_TABLE_TEXTSTYLE);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(vzDrwUpdateWinFonts(drawing, nullptr), 1);
    EXPECT_EQ(vzDrwUpdateWinFonts(drawing, style), 1);
    // A live record, but from the wrong table, so the refusal comes from its kind and not from a
    // dead handle.
    HANDLE layer0 = vzDrwGetFirstObject(drawing, VZ_TABLE_LAYER);
    EXPECT_EQ(vzDrwUpdateWinFonts(drawing, layer0), 0);
    EXPECT_EQ(vzGetErrorCode(), 0);  // a bad second handle leaves the code at 0
    EXPECT_EQ(vzDrwPurge(drawing), 1);
}

// Every function of the family that sets the error code refuses a handle that is not a live drawing.
TEST_F(HostTest, DrawingFunctionsRefuseWrongDrawingHandles) {
    // The variable keeps its value after the deletion and so serves as a handle that no longer
    // names a live drawing.
    HANDLE freed = vzCreateDrawing();
    ASSERT_EQ(vzDeleteDrawing(freed), 1);
    HANDLE line = vzBlockAddLine(model, 0, 0, 1, 1);
    HANDLE layer0 = vzDrwGetFirstObject(drawing, VZ_TABLE_LAYER);
    ASSERT_TRUE(line && layer0);
    // Null, a deleted drawing, and three live objects that are not drawings: a block, an entity
    // and a layer.
    const HANDLE bad[] = {nullptr, freed, model, line, layer0};
    for (HANDLE h : bad) {
        // The tested call runs as the argument, before this body, so its error code is still in
        // place when it is checked. Purging the good drawing then sets the code back to 0; without
        // that, a 1 left by one call would let the next call pass without setting anything.
        auto expectWrong = [&](long long result, const char* what) {
            EXPECT_EQ(result, 0) << what;
            EXPECT_EQ(vzGetErrorCode(), 1) << what;
            vzDrwPurge(drawing);  // back to 0 before the next call
        };
        // Handle results are cast to an integer so that null compares as 0 and one lambda serves
        // both kinds of return value.
        expectWrong(reinterpret_cast<long long>(vzDrwGetEntByKey(h, 0)), "GetEntByKey");
        expectWrong(reinterpret_cast<long long>(vzDrwGetEntByID(h, 1)), "GetEntByID");
        expectWrong(reinterpret_cast<long long>(vzDrwGetEntByIDH(h, u"1")), "GetEntByIDH");
        expectWrong(vzDrwSetLimits(h, 0, 0, 1, 1), "SetLimits");
        expectWrong(vzDrwExplode(h, 0), "Explode");
        expectWrong(vzDrwPurge(h), "Purge");
        expectWrong(vzDrwClearXData(h, 0), "ClearXData");
        expectWrong(vzDrwUpdateWinFonts(h, nullptr), "UpdateWinFonts");
        expectWrong(vzDrwSortObjects(h, 1), "SortObjects");
        expectWrong(vzDrwCountObjects(h, 1), "CountObjects");
        expectWrong(reinterpret_cast<long long>(vzDrwGetObjectByName(h, 1, u"0")), "GetObjectByName");
        expectWrong(reinterpret_cast<long long>(vzDrwGetObjectByID(h, 1, 1)), "GetObjectByID");
        expectWrong(reinterpret_cast<long long>(vzDrwGetObjectByIDH(h, 1, u"1")), "GetObjectByIDH");
        expectWrong(reinterpret_cast<long long>(vzDrwGetFirstObject(h, 1)), "GetFirstObject");
        // The record is a live one from the good drawing, which leaves h as the only wrong handle
        // in the call.
        expectWrong(reinterpret_cast<long long>(vzDrwGetNextObject(h, layer0)), "GetNextObject");
        expectWrong(vzDrwDeleteObject(h, layer0), "DeleteObject");
        expectWrong(reinterpret_cast<long long>(vzDrwAddLayer(h, u"X", nullptr, nullptr, 0)), "AddLayer");
        expectWrong(reinterpret_cast<long long>(vzDrwAddLayer2(h, u"X", layer0)), "AddLayer2");
        expectWrong(reinterpret_cast<long long>(vzDrwAddLinetype(h, u"X", nullptr)), "AddLinetype");
        expectWrong(reinterpret_cast<long long>(vzDrwAddLinetypeF(h, u"X", u"a.lin", u"X")), "AddLinetypeF");
        expectWrong(reinterpret_cast<long long>(vzDrwAddTextStyle(h, u"X", u"simplex", 0)), "AddTextStyle");
        expectWrong(reinterpret_cast<long long>(vzDrwAddDimStyle(h, u"X")), "AddDimStyle");
        expectWrong(reinterpret_cast<long long>(vzDrwAddMlineStyle(h, u"X")), "AddMlineStyle");
        expectWrong(reinterpret_cast<long long>(vzDrwAddPntStyle(h, u"X", nullptr, 1, nullptr, 1, 1)), "AddPntStyle");
        expectWrong(reinterpret_cast<long long>(vzDrwAddFilling(h, u"X")), "AddFilling");
        expectWrong(reinterpret_cast<long long>(vzDrwAddImage(h, u"X", u"x.bmp")), "AddImage");
        expectWrong(reinterpret_cast<long long>(vzDrwAddImage2(h, u"X", 2, 2, 24, nullptr, false)), "AddImage2");
        expectWrong(reinterpret_cast<long long>(vzDrwAddImage3(h, u"X", "BM")), "AddImage3");
        expectWrong(reinterpret_cast<long long>(vzDrwAddBlock(h, u"X", 0, 0)), "AddBlock");
        expectWrong(reinterpret_cast<long long>(vzDrwAddBlockCopy(h, u"X", model)), "AddBlockCopy");
        expectWrong(reinterpret_cast<long long>(vzDrwAddBlockPaper(h, u"X", 100, 0, 100, 50)), "AddBlockPaper");
        expectWrong(reinterpret_cast<long long>(vzDrwAddBlockFile(h, u"X", u"x.vzd", 0, nullptr)), "AddBlockFile");
        expectWrong(reinterpret_cast<long long>(vzDrwAddBlockFromFile(h, u"X", u"x.vzd", 0, nullptr)),
                    "AddBlockFromFile");
        // Here the source drawing is the handle that sets the code.
        expectWrong(reinterpret_cast<long long>(vzDrwAddBlockFromDrw(drawing, u"", h, 0, nullptr)),
                    "AddBlockFromDrw source");
    }
}
