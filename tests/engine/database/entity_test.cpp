/*
 * Checks the behaviour that entities share, mostly through line entities in the fixture's model
 * space `ms`: defaults, colours, layer and fill references, erasing, extended data, reading and
 * writing records, copying and hit testing. A typical test adds a line, calls a setter and then
 * compares the stored value with the events in `fired` or with the undo entries. Adding or
 * changing an entity can itself report events, so tests that count events clear `fired` just
 * before the step they measure. The record tests either send the bytes of a saved entity back
 * through a load, or build a record by hand to reach the layouts of older file versions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "database/color_text.h"
#include "database/record_io.h"
#include "database/undo.h"
#include "db_entity_fixture.h"
#include "foundation/vz_stream.h"

namespace {

// Bytes of a hand-made record.
struct Bytes {
    std::vector<uint8_t> data;
    // Appends the bytes of the value as they lie in memory, with no padding between fields.
    // Callers name the type because it fixes the field width: Add<int16_t>(30) appends 2 bytes,
    // while a deduced int would usually append 4 and shift every later field.
    template <class T>
    Bytes& Add(T v) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        data.insert(data.end(), p, p + sizeof v);
        return *this;
    }
};

// Reads a record into the entity from `bytes` as a stream of the given file version.
bool LoadFrom(VzDbEntity& e, const std::vector<uint8_t>& bytes, int32_t version) {
    std::vector<uint8_t> copy = bytes;
    copy.push_back(0);  // a memory stream needs a non-empty block
    VzStream s;
    // An empty record is opened with the extra byte as a block of length 1, and the size is set to
    // 0 afterwards, so the load meets the end of the stream at once.
    if (!StreamOpenMemory(s, copy.data(), bytes.empty() ? 1 : bytes.size()))
        return false;
    if (bytes.empty())
        s.memSize = 0;
    // The record layout depends on the file version, so it has to be set before Load runs.
    s.version = version;
    // The result is kept rather than returned directly, so the stream is closed after a failed
    // load too.
    const bool ok = e.Load(s);
    StreamClose(s);
    return ok;
}

// Saves into a 64 KB buffer and cuts it to the bytes written. The checks are EXPECT because
// gtest's ASSERT macros need a function that returns void; a failure is therefore recorded and the
// function goes on.
std::vector<uint8_t> SaveToBytes(const VzDbEntity& e) {
    std::vector<uint8_t> buffer(1 << 16);
    VzStream s;
    EXPECT_TRUE(StreamOpenMemory(s, buffer.data(), buffer.size()));
    EXPECT_TRUE(e.Save(s));
    // The count of bytes written is taken while the stream is still open.
    buffer.resize(s.count);
    StreamClose(s);
    return buffer;
}

}  // namespace

using EntityTest = DbEntityTest;

// A new entity takes its colour from the layer (0x80000100) and its fill colour from the block
// (0x80000000); ColourTexts shows the same two values for "ByLayer" and "byblock". A text entity
// starts with a flag that a line does not have.
TEST_F(EntityTest, NewEntitiesHaveTheDocumentedDefaults) {
    VzDbLine line(ms);
    EXPECT_EQ(line.type, kEntTypeLine);
    EXPECT_EQ(line.tag, kQyTagEntity);
    EXPECT_EQ(line.color, 0x80000100u);
    EXPECT_EQ(line.fillColor, 0x80000000u);
    EXPECT_EQ(line.fillAlpha, 255);
    EXPECT_EQ(line.lineWeight, -1);
    EXPECT_FLOAT_EQ(line.ltScale, 1.0f);
    EXPECT_EQ(line.flags, 0u);
    EXPECT_EQ(line.GetLayer(), nullptr);
    EXPECT_EQ(line.End().x, 1.0);
    EXPECT_TRUE(std::u16string(line.GetTypeName()) == u"Line");
    VzDbEntity text(ms, 0, kEntTypeText);
    EXPECT_EQ(text.flags, 0x10000u);
    EXPECT_TRUE(VzDbEntity::IsEntityHandle(&text));
    EXPECT_TRUE(LiveObjects().IsLive(&text, VzLiveKind::Entity));
}

TEST_F(EntityTest, OwnerOverrideWinsOverTheGivenBlock) {
    VzDbBlock other(drawing.get(), kVzBlockDefinition);
    EntityState().ownerOverride = &other;
    VzDbLine line(ms);
    // The override is shared state that applies to entities made while it is set, so it is cleared
    // before anything else is constructed.
    EntityState().ownerOverride = nullptr;
    EXPECT_EQ(line.owner, &other);
}

TEST_F(EntityTest, ColorCodes) {
    struct Case {
        bool indexed;
        int32_t code;
        uint32_t expected;
    };
    // Indexed codes 0 to 255 become 0x80000000 plus the code; 256 and 259 are kept in the same
    // way, while 300 falls back to 0x80000000. Codes that are not indexed keep their low 24 bits,
    // so 0x7F123456 gives 0x123456 and -1 gives 0xFFFFFF.
    const Case cases[] = {{true, 256, 0x80000100u}, {true, 259, 0x80000103u}, {true, 0, 0x80000000u},
                          {true, 300, 0x80000000u}, {true, 1, 0x80000001u},   {true, 255, 0x800000FFu},
                          {false, 0x7F123456, 0x123456u}, {false, -1, 0xFFFFFFu}};
    for (const Case& c : cases)
        EXPECT_EQ(VzDbEntity::ColorFromCode(c.indexed, c.code), c.expected) << c.code;
    VzDbLine* line = AddLine(0, 0, 1, 1);
    EXPECT_TRUE(line->SetColorCode(true, 5));
    EXPECT_EQ(line->color, 0x80000005u);
    // The top byte 0x01 is dropped, which leaves 0xFF00FF.
    EXPECT_TRUE(line->SetFillColorCode(false, 0x01FF00FF));
    EXPECT_EQ(line->fillColor, 0xFF00FFu);
}

// On a hatch either setter writes both fields, so code that reads `color` and code that reads
// `fillColor` see the same value.
TEST_F(EntityTest, HatchColourAndFillColourAreOneValue) {
    auto* hatch = ms->AddEntity(new VzDbEntity(ms, 0, kEntTypeHatch));
    ASSERT_NE(hatch, nullptr);
    EXPECT_TRUE(hatch->SetColor(0x80000005u));
    EXPECT_EQ(hatch->fillColor, 0x80000005u);
    EXPECT_TRUE(hatch->SetFillColor(0x80000003u));
    EXPECT_EQ(hatch->color, 0x80000003u);
}

TEST_F(EntityTest, ColourSetterReportsOnlyChanges) {
    Listen(VZ_EVENT_ENTPROP);
    VzDbLine* line = AddLine(0, 0, 1, 1);
    // Drops the reports that came from adding the line.
    fired.clear();
    EXPECT_FALSE(line->SetColor(line->color));
    EXPECT_EQ(CountFired(VZ_EVENT_ENTPROP), 0u);
    EXPECT_TRUE(line->SetColor(0x80000001u));
    ASSERT_EQ(CountFired(VZ_EVENT_ENTPROP), 1u);
    EXPECT_EQ(fired[0].entity, line);
    // The property event carries the property id in int1, the old value in int3 and the new value
    // in int4.
    EXPECT_EQ(fired[0].int1, kPropEntColor);
    EXPECT_EQ(static_cast<uint32_t>(fired[0].int3), 0x80000100u);
    EXPECT_EQ(static_cast<uint32_t>(fired[0].int4), 0x80000001u);
    // While the block's notifications are suppressed the value changes silently.
    ms->NoNotify = true;
    // The setter still returns true, because its result tells whether the value changed, not
    // whether anyone was told.
    EXPECT_TRUE(line->SetColor(0x80000002u));
    ms->NoNotify = false;
    EXPECT_EQ(CountFired(VZ_EVENT_ENTPROP), 1u);
}

// A change made inside an undo group leaves one property entry, and that entry serves both
// directions: undo brings back the old colour, redo the new one.
TEST_F(EntityTest, ColourChangeInsideAGroupIsUndone) {
    VzDbLine* line = AddLine(0, 0, 1, 1);
    drawing->undo.BeginGroup();
    line->SetColor(0x80000004u);
    drawing->undo.EndGroup();
    EXPECT_EQ(CountUndo(kUndoEntProp), 1u);
    ASSERT_TRUE(drawing->undo.Undo(ms));
    EXPECT_EQ(line->color, 0x80000100u);
    ASSERT_TRUE(drawing->undo.Redo(ms));
    EXPECT_EQ(line->color, 0x80000004u);
}

TEST_F(EntityTest, FillAlphaIsClampedAndMarksTransparency) {
    VzDbLine* line = AddLine(0, 0, 1, 1);
    // Cleared first, so that the 1 checked below can only come from SetFillAlpha.
    drawing->transparencyPresent = 0;
    EXPECT_TRUE(line->SetFillAlpha(10));
    EXPECT_EQ(line->fillAlpha, 10);
    EXPECT_EQ(drawing->transparencyPresent, 1);
    // 300 is cut to 255, which differs from the stored 10 and so counts as a change. Setting 255
    // again changes nothing and gives false.
    EXPECT_TRUE(line->SetFillAlpha(300));
    EXPECT_EQ(line->fillAlpha, 255);
    EXPECT_FALSE(line->SetFillAlpha(255));
}

TEST_F(EntityTest, FillBackground) {
    VzDbLine* line = AddLine(0, 0, 1, 1);
    line->SetFillBackground(true);
    EXPECT_EQ(line->fillColor, kColorBackground);
    line->SetFillBackground(false);
    EXPECT_EQ(line->fillColor, kColorForeground);
    // Written directly to get a colour that is neither background nor foreground. Switching the
    // background off replaces only the background colour, so this one has to survive.
    line->fillColor = 0x123456;
    line->SetFillBackground(false);
    EXPECT_EQ(line->fillColor, 0x123456u);
}

TEST_F(EntityTest, ColourTexts) {
    struct Case {
        const char16_t* text;
        bool ok;
        uint32_t value;
    };
    // Names match in either case and outer spaces are ignored. Three numbers are packed with the
    // first in the lowest byte, so "1, 2, 3" gives 1 + 2 * 256 + 3 * 65536 = 0x030201. With only
    // two numbers the first is taken as an index, a fourth number is ignored, and a part above 255
    // makes the text fail.
    const Case cases[] = {{u"ByLayer", true, 0x80000100u}, {u"byblock", true, 0x80000000u},
                          {u" 7 ", true, 0x80000007u},     {u"255", true, 0x800000FFu},
                          {u"Red", true, 0x80000001u},     {u"1, 2, 3", true, 0x030201u},
                          {u"256", true, 0x80000100u},    {u"0", true, 0x80000000u},
                          {u"1,2", true, 0x80000001u},     {u"1,2,3,4", true, 0x030201u},
                          {u"300,0,0", false, 0},          {u"", false, 0},
                          {u"blau", false, 0}};
    for (const Case& c : cases) {
        // A marker value: a text that is refused must leave the caller's variable as it was.
        uint32_t value = 0xDEAD;
        EXPECT_EQ(ColorFromText(value, c.text, true), c.ok) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        if (c.ok)
            EXPECT_EQ(value, c.value);
        else
            EXPECT_EQ(value, 0xDEADu);
    }
    uint32_t value = 0;
    // With the last argument false, "ByLayer" is not accepted as a colour.
    EXPECT_FALSE(ColorFromText(value, u"ByLayer", false));
    VzDbLine* line = AddLine(0, 0, 1, 1);
    EXPECT_FALSE(line->SetColorText(u"no colour"));
    EXPECT_TRUE(line->SetColorText(u"3"));
    EXPECT_EQ(line->color, 0x80000003u);
}

TEST_F(EntityTest, LinetypeScaleRange) {
    VzDbLine* line = AddLine(0, 0, 1, 1);
    EXPECT_FALSE(line->SetLtScale(0.0005));
    EXPECT_FALSE(line->SetLtScale(1000.5));
    // NaN needs a case of its own: ordered comparisons with it are false, so a test for "too small
    // or too large" alone would let it through.
    EXPECT_FALSE(line->SetLtScale(std::nan("")));
    EXPECT_FLOAT_EQ(line->ltScale, 1.0f);
    // Both ends of the range, 0.001 and 1000, are allowed.
    EXPECT_TRUE(line->SetLtScale(0.001));
    EXPECT_TRUE(line->SetLtScale(1000));
    EXPECT_FLOAT_EQ(line->ltScale, 1000.0f);
}

TEST_F(EntityTest, RecordReferencesAreCounted) {
    VzDbLayer* layer = drawing->Layers().Add(u"Walls", 0x80000001u, nullptr, -1);
    ASSERT_NE(layer, nullptr);
    // The later counts are compared with this one, so the test does not depend on how many
    // references a new layer starts with.
    const uint32_t before = layer->RefCount();
    VzDbLine* line = AddLine(0, 0, 1, 1);
    // The lookup ignores case: "walls" finds the layer added as "Walls".
    EXPECT_TRUE(line->SetLayerByName(u"walls"));
    EXPECT_EQ(line->GetLayer(), layer);
    EXPECT_EQ(layer->RefCount(), before + 1);
    // An unknown name is refused and the entity keeps the layer it had.
    EXPECT_FALSE(line->SetLayerByName(u"missing"));
    EXPECT_EQ(line->GetLayer(), layer);
    // A record an entity uses is not freed by its table.
    EXPECT_FALSE(drawing->Layers().Remove(layer));
    // Destroying the entity gives its reference back, and only then does the table agree to remove
    // the layer.
    ms->DestroyEntity(line);
    EXPECT_EQ(layer->RefCount(), before);
    EXPECT_TRUE(drawing->Layers().Remove(layer));
}

TEST_F(EntityTest, FillingByNameAndHasFilling) {
    VzDbLine* line = AddLine(0, 0, 1, 1);
    auto* none = drawing->Fillings().FirstFilling();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(line->GetFilling(), none);  // open entities get the none style
    EXPECT_FALSE(line->HasFilling());
    auto* second = static_cast<VzDbFilling*>(drawing->Fillings().Next(none));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(line->SetFillingByName(second->GetName()));
    EXPECT_FALSE(line->SetFillingByName(second->GetName()));  // already the filling
    EXPECT_TRUE(line->HasFilling());
    EXPECT_FALSE(line->SetFillingByName(u""));
    EXPECT_TRUE(line->SetFillingBySerial(static_cast<int32_t>(none->Serial())));
    EXPECT_FALSE(line->SetFillingBySerial(-5));
}

TEST_F(EntityTest, OpenEntitiesGetTheNoneStyleAfterTheFillTableWasSorted) {
    VzDbFillingTable& table = drawing->Fillings();
    // Fetched before sorting, while the none style is still the first record of the table.
    VzDbFilling* none = table.FirstFilling();
    ASSERT_NE(table.Add(u"Brick", 0), nullptr);
    // Sorting by order value puts the user styles (0) before the default (1) and none (2) styles.
    table.SortByOrder();
    // Makes sure the sort really moved the none style; otherwise the checks below would also pass
    // for code that simply takes the first record.
    ASSERT_NE(table.FirstFilling(), none);
    EXPECT_EQ(table.NoneStyle(), none);
    VzDbLine* line = AddLine(0, 0, 1, 1);
    EXPECT_EQ(line->GetFilling(), none);
    EXPECT_FALSE(line->HasFilling());
}

TEST_F(EntityTest, ErasingHonoursNoEraseAndReports) {
    Listen(VZ_EVENT_ENTERASE);
    Listen(VZ_EVENT_ENTPROP);
    VzDbLine* line = AddLine(0, 0, 1, 1);
    fired.clear();
    EXPECT_FALSE(line->SetErased(false));  // not erased: nothing to restore
    EXPECT_TRUE(line->SetNoErase(true));
    EXPECT_FALSE(line->SetNoErase(true));
    fired.clear();
    // The protected entity refuses to be erased and reports nothing.
    EXPECT_FALSE(line->SetErased(true));
    EXPECT_FALSE(line->IsErased());
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(line->SetNoErase(false));
    fired.clear();
    EXPECT_TRUE(line->SetErased(true));
    // The order matters to listeners: the erase event comes first, the property report second.
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].id, VZ_EVENT_ENTERASE);
    EXPECT_EQ(fired[0].int1, 1);
    EXPECT_EQ(fired[1].id, VZ_EVENT_ENTPROP);
    EXPECT_EQ(fired[1].int1, kPropEntErased);
    // SetNoErase on an erased entity restores it first.
    EXPECT_TRUE(line->SetNoErase(true));
    EXPECT_FALSE(line->IsErased());
}

TEST_F(EntityTest, HostAnswerToTheEraseEventSkipsThePropertyReport) {
    SetEventProc(
        VZ_EVENT_ENTERASE, [](void*) { SetEventReturnCode(1); }, 0, nullptr);
    Listen(VZ_EVENT_ENTPROP);
    VzDbLine* line = AddLine(0, 0, 1, 1);
    fired.clear();
    // The answer of 1 does not stop the erasing; it only suppresses the property report that would
    // follow.
    EXPECT_TRUE(line->SetErased(true));
    EXPECT_TRUE(line->IsErased());
    EXPECT_EQ(CountFired(VZ_EVENT_ENTPROP), 0u);
}

TEST_F(EntityTest, ExtendedData) {
    VzDbLine* line = AddLine(0, 0, 1, 1);
    // A length of 0 is refused and leaves the flag clear, as does a length above kMaxLength.
    EXPECT_FALSE(line->SetXData(1, 0, 0));
    EXPECT_EQ(line->flags & kEntHasXData, 0u);
    EXPECT_FALSE(line->SetXData(1, 0, VzXData::kMaxLength + 1));
    ASSERT_TRUE(line->SetXData(7, 3, 3));
    EXPECT_EQ(line->flags & kEntHasXData, kEntHasXData);
    // The size of the block is judged with its header included: 3 bytes of data lead to a block of
    // 16 bytes in all, so the capacity can be larger than the length in use.
    EXPECT_EQ(line->GetXData()->capacity() + VzXData::kHeaderSize, 16u);
    EXPECT_EQ(line->GetXDataLength(), 3u);
    EXPECT_EQ(line->GetXDataBytes()[0], 0);
    EXPECT_TRUE(line->SetXDataValue(9));
    EXPECT_EQ(line->GetXDataValue(), 9);
    const uint8_t src[3] = {1, 2, 3};
    // The call is given no length, so the source has to hold as many bytes as the data was set up
    // with, here 3.
    EXPECT_TRUE(line->WriteXDataBytes(src));
    EXPECT_EQ(line->GetXDataBytes()[2], 3);
    EXPECT_FALSE(line->HasXDataText());

    ASSERT_TRUE(line->SetXDataText(u"abc"));
    EXPECT_TRUE(line->HasXDataText());
    // Three characters and the terminating zero at 2 bytes each make 8 bytes.
    EXPECT_EQ(line->GetXDataLength(), 8u);
    char16_t buffer[8];
    EXPECT_FALSE(line->GetXDataText(buffer, 4));  // 8 bytes need more than 4 characters of room
    ASSERT_TRUE(line->GetXDataText(buffer, 5));
    EXPECT_EQ(std::u16string(buffer), u"abc");

    line->FreeXData();
    EXPECT_EQ(line->GetXDataBytes(), nullptr);
    EXPECT_EQ(line->GetXDataLength(), 0u);
    EXPECT_EQ(line->flags & kEntHasXData, 0u);
    // A value can only be stored while the entity has extended data.
    EXPECT_FALSE(line->SetXDataValue(1));
    EXPECT_FALSE(line->GetXDataText(buffer, 8));
}

TEST_F(EntityTest, RecordRoundTripKeepsCommonFieldsAndExtendedData) {
    VzDbLine* line = AddLine(1, 2, 3, 4);
    line->SetColor(0x00112233u);
    line->SetFillColor(0x80000005u);
    line->SetFillAlpha(128);
    line->lineWeight = 250;
    line->SetLtScale(2.5);
    line->SetZ(7.25);
    line->SetKey(42);
    ASSERT_TRUE(line->SetXData(7, 3, 5));
    const uint8_t data[5] = {10, 20, 30, 40, 50};
    line->WriteXDataBytes(data);
    // One flag of each sort: the selection belongs to the session and is not restored by a load,
    // while the hidden flag is part of the drawing.
    line->flags |= kEntSelected | kEntHidden;
    const std::vector<uint8_t> bytes = SaveToBytes(*line);

    auto* added = new VzDbLine(ms);
    // The target is put into the block before loading, so that the change of its id to the one
    // read also passes through the block's id index.
    ASSERT_EQ(ms->AddEntity(added), added);
    VzDbLine& copy = *added;
    ASSERT_TRUE(LoadFrom(copy, bytes, 160));
    EXPECT_EQ(copy.key, line->key);
    EXPECT_EQ(copy.GetLayer(), line->GetLayer());
    EXPECT_EQ(copy.GetLinetype(), line->GetLinetype());
    EXPECT_EQ(copy.GetFilling(), line->GetFilling());
    EXPECT_EQ(copy.color, 0x00112233u);
    EXPECT_EQ(copy.fillColor, 0x80000005u);
    EXPECT_EQ(copy.fillAlpha, 128);
    EXPECT_EQ(copy.lineWeight, 250);
    EXPECT_FLOAT_EQ(copy.ltScale, 2.5f);
    EXPECT_EQ(copy.elevation, 7.25);
    EXPECT_EQ(copy.userKey, 42);
    EXPECT_EQ(copy.flags & kEntSelected, 0u);
    EXPECT_EQ(copy.flags & kEntHidden, kEntHidden);
    EXPECT_EQ(copy.flags & kEntHasXData, kEntHasXData);
    EXPECT_EQ(copy.GetXDataId(), 7);
    EXPECT_EQ(copy.GetXDataValue(), 3);
    ASSERT_EQ(copy.GetXDataLength(), 5u);
    EXPECT_EQ(std::memcmp(copy.GetXDataBytes(), data, 5), 0);
    EXPECT_EQ(copy.seg.x1, 1);
    EXPECT_EQ(copy.seg.y2, 4);
    // The block's id index follows the id read (two entities now carry it).
    EXPECT_EQ(ms->FindEntityById(line->key), line);
    // With the first holder gone, the same id has to lead to the copy; destroying one entity must
    // not take the other's index entry with it.
    ms->DestroyEntity(line);
    EXPECT_EQ(ms->FindEntityById(copy.key), &copy);
}

TEST_F(EntityTest, Version105RecordTakesFillFromTheColour) {
    VzDbLine* line = AddLine(0, 0, 1, 1);
    // Kept for comparison: a record of this version names no fill style, so the load has to leave
    // the entity's own in place.
    VzDbFilling* given = line->GetFilling();
    const uint64_t layerId = drawing->Layers().FirstLayer()->key;
    Bytes b;
    // The fields follow the order in which Load reads them for version 105. There is no fill
    // colour or fill transparency among them, so the fill colour is taken from the colour,
    // 0x80000003, and the alpha becomes 255.
    b.Add<uint64_t>(500).Add<uint64_t>(layerId).Add<uint64_t>(0);
    b.Add<uint32_t>(0x80000003u).Add<float>(1.0f).Add<uint32_t>(kEntFilled | kEntPickMark | kEntCopied);
    b.Add<int16_t>(30).Add<double>(2.0).Add<int16_t>(-1).Add<int32_t>(9).Add<int32_t>(123456789);
    b.Add<double>(5).Add<double>(6).Add<double>(7).Add<double>(8);
    b.Add<double>(0).Add<double>(0);  // start z, end z of the line part
    ASSERT_TRUE(LoadFrom(*line, b.data, 105));
    EXPECT_EQ(line->key, 500u);
    EXPECT_EQ(line->fillColor, 0x80000003u);
    EXPECT_EQ(line->fillAlpha, 255);
    // These flags are set in the record but must not survive the load.
    EXPECT_EQ(line->flags & (kEntFilled | kEntPickMark | kEntCopied), 0u);
    EXPECT_EQ(line->GetFilling(), given);
    EXPECT_EQ(line->userKey, 9);
    EXPECT_EQ(line->elevation, 2.0);
    // The highest id read moves up to 500, and both the id index and the user key index find the
    // line under its new values.
    EXPECT_EQ(drawing->highestIdRead, 500u);
    EXPECT_EQ(ms->FindEntityById(500), line);
    EXPECT_EQ(ms->FindEntityByKey(9), line);
}

TEST_F(EntityTest, Version120OldExtendedDataAndUnknownLayer) {
    VzDbLine* line = AddLine(0, 0, 1, 1);
    Bytes b;
    // The layer and linetype ids, like the fill style id further down, match no record. The load
    // does not fail on them but falls back to the first layer, the continuous linetype and the
    // first fill style.
    b.Add<uint64_t>(77).Add<uint64_t>(0xFFFFFF).Add<uint64_t>(0xFFFFFE);
    b.Add<uint32_t>(1u).Add<float>(1.0f).Add<uint32_t>(kEntHasXData);
    b.Add<int16_t>(-1).Add<double>(0.0).Add<int16_t>(-1);
    b.Add<uint64_t>(0xFFFFFD).Add<uint32_t>(2u).Add<uint8_t>(0);
    b.Add<int32_t>(0);
    // In the old form the length 4 counts the data alone. The two bytes 0xAA and 0xBB stand
    // between length and data and are skipped, so the first data byte is 1.
    b.Add<uint32_t>(4).Add<uint8_t>(0xAA).Add<uint8_t>(0xBB);
    b.Add<uint8_t>(1).Add<uint8_t>(2).Add<uint8_t>(3).Add<uint8_t>(4);
    b.Add<int32_t>(123456789);
    b.Add<double>(0).Add<double>(0).Add<double>(1).Add<double>(0);
    b.Add<double>(0).Add<double>(0).Add<uint8_t>(0).Add<uint8_t>(0);  // start z, end z, two spare bytes
    ASSERT_TRUE(LoadFrom(*line, b.data, 120));
    // The old form brings no id or value of its own, so the data gets kIdOldBytes and 0.
    EXPECT_EQ(line->GetXDataId(), VzXData::kIdOldBytes);
    EXPECT_EQ(line->GetXDataValue(), 0);
    ASSERT_EQ(line->GetXDataLength(), 4u);
    EXPECT_EQ(line->GetXDataBytes()[0], 1);
    EXPECT_EQ(line->GetXDataBytes()[3], 4);
    EXPECT_EQ(line->GetLayer(), drawing->Layers().FirstLayer());
    EXPECT_EQ(line->GetLinetype(), drawing->Linetypes().FindContinuous());
    EXPECT_EQ(line->GetFilling(), drawing->Fillings().FirstFilling());
    EXPECT_EQ(drawing->transparencyPresent, 0);
}

TEST_F(EntityTest, DamagedRecordsFailWithoutReadingPastTheEnd) {
    VzDbLine* source = AddLine(1, 2, 3, 4);
    ASSERT_TRUE(source->SetXDataText(u"some text"));
    const std::vector<uint8_t> bytes = SaveToBytes(*source);
    // Cuts the record at every length from 0 to one byte short of complete; each of these loads
    // has to fail.
    for (size_t n = 0; n < bytes.size(); ++n) {
        // A new target for each length keeps the remains of one failed load from affecting the
        // next.
        VzDbLine* target = AddLine(0, 0, 1, 0);
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(LoadFrom(*target, cut, 160)) << n;
        // A cut can fall after the flags but before the extended data. The flag and the pointer
        // must agree even then, because other code may rely on the flag to decide whether there is
        // data.
        EXPECT_EQ(target->GetXData() != nullptr, (target->flags & kEntHasXData) != 0) << n;
    }
    // A length that the rest of the record cannot hold is refused before anything is allocated.
    Bytes b;
    b.Add<uint64_t>(9).Add<uint64_t>(0).Add<uint64_t>(0).Add<uint32_t>(1u).Add<float>(1.0f);
    b.Add<uint32_t>(kEntHasXData).Add<int16_t>(-1).Add<double>(0).Add<int16_t>(-1);
    b.Add<uint64_t>(0).Add<uint32_t>(0u).Add<uint8_t>(0).Add<int32_t>(0);
    // The length claims 100000000 bytes while only 4 follow.
    b.Add<uint16_t>(1).Add<uint16_t>(0).Add<uint32_t>(100000000u).Add<uint32_t>(0);
    VzDbLine* target = AddLine(0, 0, 1, 0);
    EXPECT_FALSE(LoadFrom(*target, b.data, 160));
    EXPECT_EQ(target->GetXData(), nullptr);
    // Old extended data of length 0 fails the read.
    Bytes old;
    old.Add<uint64_t>(9).Add<uint64_t>(0).Add<uint64_t>(0).Add<uint32_t>(1u).Add<float>(1.0f);
    old.Add<uint32_t>(kEntHasXData).Add<int16_t>(-1).Add<double>(0).Add<int16_t>(-1).Add<int32_t>(0);
    // Length 0, then the two bytes that stand before the data, and no data at all.
    old.Add<uint32_t>(0).Add<uint16_t>(0).Add<int32_t>(123456789);
    EXPECT_FALSE(LoadFrom(*target, old.data, 104));
}

TEST_F(EntityTest, SaveFailsOnAStreamInError) {
    VzDbLine* line = AddLine(0, 0, 1, 1);
    // Too small on purpose: the record begins with three ids of 8 bytes each, 24 in all, so the 20
    // bytes run out within the third.
    uint8_t small[20];
    VzStream s;
    ASSERT_TRUE(StreamOpenMemory(s, small, sizeof small));
    EXPECT_FALSE(line->Save(s));
    EXPECT_TRUE(s.error);
}

TEST_F(EntityTest, CloneClearsSelectionAndCopiesExtendedData) {
    VzDbLine* line = AddLine(1, 0, 2, 0);
    line->SetKey(5);
    line->userValue = 99;
    line->SetColor(0x80000002u);
    line->flags |= kEntSelected | kEntPickMark | kEntHatchBoundary;
    ASSERT_TRUE(line->SetXData(7, 3, 5));
    // With no block given the copy goes into the block of its source, and with no transform it
    // keeps the geometry.
    auto* copy = static_cast<VzDbLine*>(line->Clone(nullptr, nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(ms->IsMember(copy));
    EXPECT_NE(copy->key, line->key);
    // User key and user value belong to the original and are reset, whereas colour and extended
    // data are carried over.
    EXPECT_EQ(copy->userKey, 0);
    EXPECT_EQ(copy->userValue, 0u);
    EXPECT_EQ(copy->color, 0x80000002u);
    EXPECT_EQ(copy->flags & (kEntSelected | kEntPickMark | kEntHatchBoundary), 0u);
    EXPECT_EQ(copy->flags & (kEntChanged | kEntHasXData), kEntChanged | kEntHasXData);
    EXPECT_EQ(copy->GetXDataId(), 7);
    EXPECT_EQ(copy->GetXDataLength(), 5u);

    // Scales by 2 first and then moves by 10 in x: 1 * 2 + 10 = 12 and 2 * 2 + 10 = 14. Moving
    // first would give 22 and 24.
    const VzCloneTransform t{0, 0, 10, 0, 2, 2, 0};
    auto* moved = static_cast<VzDbLine*>(line->Clone(nullptr, &t));
    ASSERT_NE(moved, nullptr);
    EXPECT_DOUBLE_EQ(moved->seg.x1, 12);
    EXPECT_DOUBLE_EQ(moved->seg.y1, 0);
    EXPECT_DOUBLE_EQ(moved->seg.x2, 14);
    EXPECT_DOUBLE_EQ(moved->seg.y2, 0);
    // A quarter turn takes the start point (1, 0) to (0, 1). It is compared with a tolerance
    // because the cosine of the rounded angle is not exactly 0.
    const VzCloneTransform turn{0, 0, 0, 0, 1, 1, M_PI / 2};
    auto* turned = static_cast<VzDbLine*>(line->Clone(nullptr, &turn));
    EXPECT_NEAR(turned->seg.x1, 0, 1e-12);
    EXPECT_NEAR(turned->seg.y1, 1, 1e-12);
}

TEST_F(EntityTest, CopyBaseFrom) {
    VzDbLine* a = AddLine(0, 0, 1, 0);
    VzDbLine* b = AddLine(0, 0, 1, 0);
    a->SetColor(0x80000004u);
    a->SetZ(3);
    a->flags |= kEntSelected | kEntHidden;
    a->SetXData(1, 2, 3);
    // Set to 8 so that the 0 expected afterwards shows that the key was overwritten.
    b->SetKey(8);
    b->CopyBaseFrom(*a, true, false);
    EXPECT_EQ(b->userKey, 0);
    EXPECT_EQ(b->color, 0x80000004u);
    EXPECT_EQ(b->elevation, 3);
    EXPECT_EQ(b->flags & kEntSelected, 0u);
    EXPECT_EQ(b->flags & kEntHidden, kEntHidden);
    EXPECT_EQ(b->flags & kEntHasXData, 0u);  // no data copied, so no flag
    // The last argument decides whether the extended data comes along.
    b->CopyBaseFrom(*a, false, true);
    EXPECT_EQ(b->GetXDataLength(), 3u);
}

TEST_F(EntityTest, CopyToDrawingMapsLayersByName) {
    VzDbLayer* walls = drawing->Layers().Add(u"Walls", 0x80000001u, nullptr, 30);
    VzDbLine* line = AddLine(0, 0, 5, 5);
    line->SetLayer(walls);
    line->SetKey(17);
    line->userValue = 4;
    VzDrawing other;
    // Gives the second drawing its default tables and model space before they are used as the
    // target.
    other.ResetToDefaults();
    VzDbBlock* target = other.ModelSpace();
    auto* copy = static_cast<VzDbLine*>(line->CopyToDrawing(target));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->owner, target);
    ASSERT_NE(copy->GetLayer(), nullptr);
    // The copy must not point at a record of the source drawing. The layer is looked up by name in
    // the target, and since it did not exist there it was made with the colour and line weight of
    // the original.
    EXPECT_NE(copy->GetLayer(), walls);
    EXPECT_EQ(copy->GetLayer(), other.Layers().FindLayer(u"walls"));
    EXPECT_EQ(copy->GetLayer()->color, 0x80000001u);
    EXPECT_EQ(copy->GetLayer()->lineWeight, 30);
    // Unlike Clone, a copy into another drawing keeps user key and user value.
    EXPECT_EQ(copy->userKey, 17);
    EXPECT_EQ(copy->userValue, 4u);
    EXPECT_EQ(copy->GetFilling(), other.Fillings().FirstFilling());
    EXPECT_EQ(copy->seg.x2, 5);
}

TEST_F(EntityTest, NearestIntersectionTakesOnlyPointsStrictlyInside) {
    VzDbLine* a = AddLine(-10, 0, 10, 0);
    VzDbLine* b = AddLine(0, -10, 0, 10);
    // A marker position, which shows below that the point is left alone when nothing is found.
    CGePoint p{9, 9};
    EXPECT_TRUE(a->NearestIntersection(*b, CGeLine{-1, -1, 1, 1}, p));
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    p = CGePoint{9, 9};
    EXPECT_FALSE(a->NearestIntersection(*b, CGeLine{0, -1, 2, 1}, p));  // on the left edge
    EXPECT_EQ(p.x, 9);
    // This line runs from y 5 to 6 and never meets `a` at y 0, so even a large rectangle yields no
    // point.
    VzDbLine* c = AddLine(5, 5, 6, 6);
    EXPECT_FALSE(a->NearestIntersection(*c, CGeLine{-100, -100, 100, 100}, p));
}

TEST_F(EntityTest, LineSlots) {
    VzDbLine* line = AddLine(0, 0, 3, 4);
    EXPECT_DOUBLE_EQ(line->GetLength(), 5);
    // Update clears the changed flag and works out the extents; their size here is the diagonal of
    // a 3 by 4 box, which is 5.
    line->Update();
    EXPECT_FALSE(line->IsChanged());
    EXPECT_DOUBLE_EQ(line->extentsSize, 5);
    EXPECT_TRUE(line->HitTest(CGeLine{1, 1, 2, 2}, 1, 0));  // the segment crosses the pick box
    // At x = 2 the line is already at y = 2.67, above the box, which ends at y = 1.
    EXPECT_FALSE(line->HitTest(CGeLine{2, 0, 3, 1}, 0, 0));
    CGeLine geom;
    // Four doubles of 8 bytes. A smaller buffer, such as 16 bytes, is refused rather than filled
    // in part.
    EXPECT_EQ(line->GetGeomSize(), 32u);
    EXPECT_FALSE(line->GetGeom(&geom, 16));
    ASSERT_TRUE(line->GetGeom(&geom, sizeof geom));
    EXPECT_EQ(geom.x2, 3);
    line->Mirror(0, 0, 1, 0);
    EXPECT_DOUBLE_EQ(line->seg.y2, -4);
    // Scales about the origin by 2 in x and 3 in y: 3 * 2 = 6 and -4 * 3 = -12.
    line->Scale(CGePoint{0, 0}, 2, 3);
    EXPECT_DOUBLE_EQ(line->seg.x2, 6);
    EXPECT_DOUBLE_EQ(line->seg.y2, -12);
    // Both results start with wrong values, so the checks show that a refused Explode resets them
    // to 0 and null.
    int count = 7;
    VzDbEntity* first = line;
    EXPECT_FALSE(line->Explode(count, first));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(first, nullptr);
}

TEST_F(EntityTest, VisibilityFollowsTheLayer) {
    VzDbLine* line = AddLine(0, 0, 1, 1);
    EXPECT_TRUE(line->IsVisible());
    line->GetLayer()->SetVisible(false);
    EXPECT_FALSE(line->IsVisible());
    EXPECT_TRUE(line->IsHiddenOrOff());
    // The layer is switched on again first, so that the hidden flag alone accounts for the next
    // result.
    line->GetLayer()->SetVisible(true);
    line->SetHiddenFlag(true);
    EXPECT_FALSE(line->IsVisible());
    EXPECT_FALSE(line->IsLayerLocked());
    // Locking the drawing makes the layer count as locked although its own state has not been
    // touched.
    drawing->locked = 1;
    EXPECT_TRUE(line->IsLayerLocked());
    EXPECT_FALSE(line->IsLayerEditable());
}
