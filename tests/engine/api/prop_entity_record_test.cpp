// The common entity properties and the table-record properties through the typed property functions.

#include <string>
#include <vector>

#include "api_fixture.h"
#include "database/color_text.h"
#include "database/layer.h"
#include "database/linetype.h"

namespace {

using EntityPropTest = ApiTest;

// The identifier is written into the field first and read back in both forms, then changed through
// the property. Only the put is expected to keep the block's index in step, which is why the
// search follows it.
TEST_F(EntityPropTest, IdentityAndOwnership) {
    line->key = 255;  // the identifier as a host reads it
    EXPECT_EQ(Text(vzPropGetStr(line, 5001)), u"FF");
    EXPECT_EQ(vzPropGetInt(line, 5001), 255);
    EXPECT_EQ(vzPropPutInt(line, 5001, 7000), 1);  // the block's id index follows
    EXPECT_EQ(ms->FindEntityById(7000), line);
    // The text is hexadecimal: 7000 is 1 * 4096 + 11 * 256 + 5 * 16 + 8, hence 1B58.
    EXPECT_EQ(Text(vzPropGetStr(line, 5001)), u"1B58");
    EXPECT_EQ(vzPropPutFloat(line, 5001, 1.0), 0);
    EXPECT_EQ(vzPropGetInt(line, 5030), 101);
    EXPECT_EQ(vzPropGetHandle(line, 5024), ms);
    EXPECT_EQ(vzPropGetHandle(line, 5025), drawing.get());
    // The expected values fit a line that spans 3 by 4: its length is the root of 9 + 16, which is
    // 5, and 1.5 is half of 3. Changing the fixture's line means changing these numbers together.
    EXPECT_NEAR(vzPropGetFloat(line, 5060), 5.0, 1e-12);
    EXPECT_EQ(vzPropGetFloat(line, 5054), 3.0);
    EXPECT_EQ(vzPropGetFloat(line, 5055), 4.0);
    EXPECT_EQ(vzPropGetFloat(line, 5056), 1.5);
    EXPECT_EQ(vzPropGetFloat(line, 5059), 4.0);
    EXPECT_EQ(vzPropGetBool(line, 5027), 1);
}

TEST_F(EntityPropTest, KeyUserValueAndElevationRoundTrip) {
    EXPECT_EQ(vzPropPutInt(line, 5002, -42), 1);
    EXPECT_EQ(vzPropGetInt(line, 5002), -42);
    EXPECT_EQ(ms->FindEntityByKey(-42), line);  // the block's key index follows
    EXPECT_EQ(vzPropPutStr(line, 5040, u"1234ABCD5678"), 1);
    EXPECT_EQ(Text(vzPropGetStr(line, 5040)), u"1234ABCD5678");
    // The text holds 48 bits and the integer read keeps the low 32, so 1234 is lost. The top bit
    // of 0xABCD5678 is set, so the value reads as a negative int and the expected constant needs
    // the cast.
    EXPECT_EQ(vzPropGetInt(line, 5040), static_cast<int>(0xABCD5678u));
    EXPECT_EQ(vzPropPutFloat(line, 5040, 1.0), 0);
    EXPECT_EQ(vzPropPutFloat(line, 5051, 12.5), 1);
    EXPECT_EQ(vzPropGetFloat(line, 5051), 12.5);
}

// The line colour and the fill colour are separate, each with several views. The steps build on
// each other, since the checks for an unchanged colour need the state left by the put before them.
TEST_F(EntityPropTest, ColourPuts) {
    EXPECT_EQ(vzPropPutInt(line, 5004, 5), 1);
    // The high bit marks a palette index, with the index in the low bits. An RGB colour is stored
    // without that bit, as the check for 0x00FF00 further down shows.
    EXPECT_EQ(line->color, 0x80000005u);
    EXPECT_EQ(vzPropGetInt(line, 5004), 5);
    // The colour's text and its resolved RGB value.
    EXPECT_EQ(Text(vzPropGetStr(line, 5003)), u"5");
    EXPECT_EQ(vzPropGetInt(line, 5003), static_cast<int>(GetPaletteEntry(5)));
    EXPECT_EQ(vzPropGetInt(line, 5005), static_cast<int>(GetPaletteEntry(5)));
    EXPECT_EQ(vzPropPutInt(line, 5014, 0x00332211), 1);
    // Red is the low byte: 0x332211 splits into 0x11 = 17, 0x22 = 34 and 0x33 = 51.
    EXPECT_EQ(Text(vzPropGetStr(line, 5012)), u"17, 34, 51");
    EXPECT_EQ(vzPropGetInt(line, 5014), 0x00332211);
    // The line colour is still palette index 5, so the fill put above did not touch it.
    EXPECT_EQ(vzPropGetBool(line, 5004), 1);
    EXPECT_EQ(vzPropPutBool(line, 5006, 0), 1);  // ByLayer whatever the value
    EXPECT_EQ(vzPropGetBool(line, 5006), 1);
    EXPECT_EQ(vzPropPutStr(line, 5003, u"ByBlock"), 1);
    EXPECT_EQ(vzPropGetBool(line, 5007), 1);
    // For the line colour a 0 can mean that nothing changed as well as that the text was no
    // colour; the fill colour's text put below does not make this difference.
    EXPECT_EQ(vzPropPutStr(line, 5003, u"ByBlock"), 0);  // unchanged
    EXPECT_EQ(vzPropPutStr(line, 5003, u"not a colour"), 0);
    EXPECT_EQ(vzPropPutInt(line, 5003, 0x7F00FF00), 1);
    EXPECT_EQ(line->color, 0x00FF00u);
    EXPECT_EQ(vzPropPutFloat(line, 5003, 1.0), 0);
    // The fill colour's text put answers 1 for any colour text, changed or not.
    EXPECT_EQ(vzPropPutStr(line, 5012, u"ByLayer"), 1);
    EXPECT_EQ(vzPropPutStr(line, 5012, u"ByLayer"), 1);
    EXPECT_EQ(vzPropGetBool(line, 5015), 1);
    EXPECT_EQ(vzPropPutBool(line, 5011, 1), 1);
    EXPECT_EQ(vzPropGetBool(line, 5011), 1);
    EXPECT_EQ(vzPropPutInt(line, 5017, 300), 1);
    // Values above 255 are cut to 255 and accepted, not refused.
    EXPECT_EQ(vzPropGetInt(line, 5017), 255);
    EXPECT_EQ(vzPropPutInt(line, 5017, 10), 1);
    EXPECT_EQ(vzPropGetInt(line, 5017), 10);
}

TEST_F(EntityPropTest, ColourChangeIsAnnounced) {
    int seenProp = 0;
    vzEventSetProc(VZ_EVENT_ENTPROP, [](void* e) {
        *static_cast<int*>(vzPropGetHandle(e, 12003)) = vzPropGetInt(e, 12021);
    }, 0, &seenProp);
    EXPECT_EQ(vzPropPutInt(line, 5004, 3), 1);
    // The put went through 5004, but the event names 5003. A handler that watches the line colour
    // must look for 5003, whichever view was used.
    EXPECT_EQ(seenProp, 5003);
}

TEST_F(EntityPropTest, LayerAndLinetypeByHandleAndName) {
    VzDbLayer* walls = drawing->Layers().Add(u"Walls", 0x80000001u, nullptr, -3);
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(vzPropPutHandle(line, 5020, walls), 1);
    EXPECT_EQ(vzPropGetHandle(line, 5020), walls);
    EXPECT_EQ(Text(vzPropGetStr(line, 5020)), u"Walls");
    EXPECT_EQ(vzPropPutStr(line, 5020, u"0"), 1);
    EXPECT_EQ(Text(vzPropGetStr(line, 5020)), u"0");
    EXPECT_EQ(vzPropPutStr(line, 5020, u"missing"), 0);
    EXPECT_EQ(vzPropPutHandle(line, 5020, drawing->Linetypes().First()), 0);  // a linetype is no layer
    VzDrawing other;
    other.ResetToDefaults();
    EXPECT_EQ(vzPropPutHandle(line, 5020, other.Layers().FindLayer(u"0")), 0);
    // Layer 0 must still be set after the three refusals: an unknown name, a record of another
    // kind and a layer owned by another drawing.
    EXPECT_EQ(vzPropGetHandle(line, 5020), drawing->Layers().FindLayer(u"0"));

    VzDbTableRecord* continuous = drawing->Linetypes().First();
    // The very record that 5020 refused is accepted here, so it is the kind of record that
    // decides.
    EXPECT_EQ(vzPropPutHandle(line, 5021, continuous), 1);
    EXPECT_EQ(vzPropGetHandle(line, 5021), continuous);
}

// Line weight 5023 takes a double in millimetres or an integer in thousandths of one, and reads
// back as the integer.
TEST_F(EntityPropTest, ScaleAndLineWeight) {
    EXPECT_EQ(vzPropPutFloat(line, 5022, 0.0005), 0);
    EXPECT_EQ(vzPropPutFloat(line, 5022, 2.5), 1);
    EXPECT_EQ(vzPropGetFloat(line, 5022), 2.5);
    EXPECT_EQ(vzPropPutFloat(line, 5023, 0.25), 1);
    // 0.25 mm * 1000 = 250.
    EXPECT_EQ(vzPropGetInt(line, 5023), 250);
    EXPECT_EQ(vzPropPutFloat(line, 5023, -2.005), 1);
    // A negative double is a special value and not a width, so it is not multiplied by 1000;
    // -2.005 only loses its fraction.
    EXPECT_EQ(vzPropGetInt(line, 5023), -2);
    // 32.6 mm would be 32600, over the limit of 32500 that the next two lines test from both
    // sides.
    EXPECT_EQ(vzPropPutFloat(line, 5023, 32.6), 0);
    EXPECT_EQ(vzPropPutInt(line, 5023, 32501), 0);
    EXPECT_EQ(vzPropPutInt(line, 5023, 32500), 1);
    EXPECT_EQ(vzPropGetInt(line, 5023), 32500);
    EXPECT_EQ(vzPropPutBool(line, 5023, 1), 0);
}

TEST_F(EntityPropTest, FlagsAndErasing) {
    EXPECT_EQ(vzPropPutBool(line, 5028, 1), 1);
    EXPECT_EQ(vzPropGetBool(line, 5028), 1);
    // 5027 read 1 on the untouched line and turns to 0 once 5028 is set.
    EXPECT_EQ(vzPropGetBool(line, 5027), 0);
    EXPECT_EQ(vzPropPutBool(line, 5008, 1), 1);
    EXPECT_EQ(vzPropGetBool(line, 5008), 1);
    EXPECT_EQ(vzPropPutBool(line, 5032, 1), 1);
    EXPECT_EQ(vzPropPutBool(line, 5031, 1), 1);  // refused by the entity, answered 1
    // While 5032 is set, the put of 5031 answers 1 without effect, so only this read shows the
    // refusal. Clearing 5032 first lets the same put work.
    EXPECT_EQ(vzPropGetBool(line, 5031), 0);
    EXPECT_EQ(vzPropPutBool(line, 5032, 0), 1);
    EXPECT_EQ(vzPropPutBool(line, 5031, 1), 1);
    EXPECT_EQ(vzPropGetBool(line, 5031), 1);
}

// The order matters: 5042 can be set only once extended data exists, so the same put is tried
// before and after the text is stored.
TEST_F(EntityPropTest, ExtendedData) {
    EXPECT_EQ(vzPropPutInt(line, 5042, 3), 0);  // no extended data yet
    EXPECT_EQ(vzPropGetBool(line, 5045), 0);
    EXPECT_EQ(vzPropPutStr(line, 5045, u"note ü"), 1);
    EXPECT_EQ(vzPropGetBool(line, 5045), 1);
    EXPECT_EQ(Text(vzPropGetStr(line, 5045)), u"note ü");
    EXPECT_EQ(vzPropGetInt(line, 5041), 10001);
    // The size is in bytes and includes the terminator: 6 characters and 1 terminator at 2 bytes
    // each make 14.
    EXPECT_EQ(vzPropGetInt(line, 5043), 14);
    EXPECT_EQ(vzPropPutInt(line, 5042, 3), 1);
    EXPECT_EQ(vzPropGetInt(line, 5042), 3);
    // Null is refused here, while the drawing's extra data accepts it and copies nothing.
    EXPECT_EQ(vzPropPutHandle(line, 5044, nullptr), 0);
    // The pointer put carries no length, so the replacement matches the stored size: 7 units of 2
    // bytes are again 14. A shorter buffer would be read past its end.
    const char16_t replacement[7] = u"NOTE Y";
    EXPECT_EQ(vzPropPutHandle(line, 5044, const_cast<char16_t*>(replacement)), 1);
    EXPECT_EQ(Text(vzPropGetStr(line, 5045)), u"NOTE Y");

    // A text too long for the shared buffer is reported but not copied.
    EXPECT_EQ(vzPropPutStr(line, 5045, std::u16string(7999, u'x').c_str()), 1);
    // The boolean read is the way to tell a long text from no data at all, since the text read
    // gives an empty text for it.
    EXPECT_EQ(vzPropGetBool(line, 5045), 1);
    EXPECT_EQ(Text(vzPropGetStr(line, 5045)), u"");
}

TEST_F(EntityPropTest, UnknownIdsFail) {
    // The ids cover gaps inside the entity range as well as numbers beyond it, and reads and puts
    // must both fail.
    for (int id : {5009, 5019, 5029, 5035, 5050, 5061, 5099, 5100, 9999}) {
        EXPECT_EQ(vzPropGetStr2(line, id), 0) << id;
        EXPECT_EQ(vzPropPutInt(line, id, 1), 0) << id;
    }
}

using RecordPropTest = ApiTest;

TEST_F(RecordPropTest, CommonRecordValuesRoundTrip) {
    VzDbLayer* layer = drawing->Layers().FindLayer(u"0");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(vzPropPutStr(layer, 4003, u"Base layer"), 1);
    EXPECT_EQ(Text(vzPropGetStr(layer, 4003)), u"Base layer");
    // The put to 4003 must not rename the layer, so its name is still 0.
    EXPECT_EQ(Text(vzPropGetStr(layer, 4002)), u"0");
    EXPECT_EQ(vzPropGetHandle(layer, 4004), drawing.get());
    EXPECT_EQ(vzPropGetInt(layer, 4011), kVzRecLayer);
    // Each id gets its own number, 12180 for 4060 up to 12192 for 4064, so a put that stored
    // nothing cannot pass on the value of the id before it.
    for (int id = 4060; id <= 4064; ++id) {
        EXPECT_EQ(vzPropPutInt(layer, id, id * 3), 1) << id;
        EXPECT_EQ(vzPropGetInt(layer, id), id * 3) << id;
    }
    EXPECT_EQ(vzPropPutFloat(layer, 4074, -0.5), 1);
    EXPECT_EQ(vzPropGetFloat(layer, 4074), -0.5);
    EXPECT_EQ(vzPropPutStr(layer, 4010, u"BEEF"), 1);
    EXPECT_EQ(Text(vzPropGetStr(layer, 4010)), u"BEEF");
}

// A block goes through the same record properties as a layer; 4011 is what tells the two kinds
// apart.
TEST_F(RecordPropTest, BlocksAreTableRecords) {
    EXPECT_EQ(vzPropGetInt(ms, 4011), kVzRecBlock);
    EXPECT_EQ(vzPropPutStr(ms, 4003, u"model"), 1);
    EXPECT_EQ(Text(vzPropGetStr(ms, 4003)), u"model");
}

}  // namespace
