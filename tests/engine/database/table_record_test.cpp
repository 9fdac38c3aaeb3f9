/*
 * Exercises what table records have in common: names and their length limits, the file layout of
 * the common fields, extended data, numbered properties, copying, snapshots and display names.
 * Most tests use bare records that belong to no drawing. The file tests write into a memory image,
 * finish it, and then open readers on it with a chosen version and, for damaged input, a chosen
 * length; the stream's byte count shows how much a load consumed. The property test passes values
 * both ways through one shared exchange object, so a value stays there until something overwrites
 * it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "database/block.h"
#include "database/drawing.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/prop_exchange.h"
#include "database/table_record.h"
#include "database/text_style.h"
#include "foundation/vz_stream.h"
#include "tables_fixture.h"

namespace {

class TableRecordTest : public TablesTest {
protected:
    // A record with every common field set, for the file tests.
    static void Fill(VzDbTableRecord& r) {
        // All eight bytes differ, so a cut or reordered id would show up when read back.
        r.SetId(0x1122334455667788ull);
        r.SetName(u"Walls");
        r.SetDescription(u"outer walls, level 2");
        r.SetOrder(-7);
        for (int i = 0; i < 5; ++i) {
            r.extraInts[i] = 100 + i;
            // Gives -1.25, -0.75, -0.25, 0.25 and 0.75, which binary doubles hold exactly, so the
            // tests can compare for equality.
            r.extraDoubles[i] = 0.5 * i - 1.25;
        }
        r.flags |= 0x2;
        ASSERT_TRUE(r.SetXDataText(u"host text"));
    }

    // Writes the leading fields that the versions tested here share: id, name, description and
    // flags. Tests append the later fields by hand, in file order: order value, five integers,
    // five doubles, then the length and bytes of the extended data.
    static void WriteRawHeader(VzStream& s, uint64_t id, std::u16string_view name, uint32_t flags) {
        WriteObjectId(id, s);
        StreamWriteString(s, name);
        StreamWriteString(s, std::u16string_view(u"d"));
        const int32_t f = static_cast<int32_t>(flags);
        StreamWrite(s, &f, sizeof f);
    }
};

TEST_F(TableRecordTest, NewRecordIsBlankWithIncreasingSerials) {
    VzDbTableRecord a(nullptr, kVzRecImage);
    VzDbTableRecord b(nullptr, kVzRecImage);
    EXPECT_EQ(a.key, 0u);
    EXPECT_EQ(a.tag, kQyTagTableRecord);
    EXPECT_EQ(a.type, kVzRecImage);
    EXPECT_TRUE(a.GetName().empty());
    EXPECT_EQ(a.flags, 0u);
    EXPECT_EQ(a.XDataSize(), 0);
    // Holds because no other record is created between the two.
    EXPECT_EQ(b.Serial(), a.Serial() + 1);
    EXPECT_TRUE(LiveObjects().IsLive(&a, VzLiveKind::TableRecord));
}

TEST_F(TableRecordTest, NameKeepsAtMost255CharactersAndRunsTheNameCheck) {
    VzDbTextStyle style(nullptr, u"", false);
    EXPECT_TRUE(style.SetName(std::u16string(300, u'x')));
    EXPECT_EQ(style.GetName().size(), 255u);

    // The length is given so that the zero character and the text after it get into the string;
    // the name must then end at the zero.
    style.SetName(std::u16string(u"ab\0cd", 5));
    EXPECT_EQ(style.GetName(), u"ab");

    EXPECT_FALSE(style.IsDefault());
    // Setting the name also updates the default mark, and the comparison ignores case.
    style.SetName(u"sTaNdArD");
    EXPECT_TRUE(style.IsDefault());

    VzDbTableRecord r(nullptr, kVzRecImage);
    r.SetDescription(std::u16string(2000, u'd'));
    EXPECT_EQ(r.GetDescription().size(), 1023u);
}

TEST_F(TableRecordTest, CommonRecordReadsBackWhatItWrites) {
    VzDbTableRecord source(nullptr, kVzRecImage);
    Fill(source);
    MemoryImage image;
    ASSERT_TRUE(source.SaveCommon(image.writer));
    image.Finish();

    // All three versions read the full layout; 106 has the order value that version 105 below
    // lacks.
    for (int32_t version : {0, 160, 106}) {
        SCOPED_TRACE(version);
        VzDbTableRecord copy(nullptr, kVzRecImage);
        auto s = image.Reader(version);
        ASSERT_TRUE(copy.LoadCommon(*s));
        EXPECT_EQ(s->count, image.bytes.size());
        EXPECT_EQ(copy.key, source.key);
        EXPECT_EQ(copy.GetName(), u"Walls");
        EXPECT_EQ(copy.GetDescription(), source.GetDescription());
        EXPECT_EQ(copy.flags, source.flags);
        EXPECT_EQ(copy.Order(), -7);
        EXPECT_EQ(copy.extraInts, source.extraInts);
        EXPECT_EQ(copy.extraDoubles, source.extraDoubles);
        EXPECT_EQ(copy.GetXDataText(), u"host text");
        EXPECT_EQ(copy.XDataSize(), source.XDataSize());
    }
}

TEST_F(TableRecordTest, FieldsOfLaterVersionsAreNotReadFromOlderFiles) {
    // Version 44: id, name, description and flags only, whatever the flags say.
    MemoryImage old44;
    // The flags announce extended data that is not in the image. A load that believed them would
    // run past the end.
    WriteRawHeader(old44.writer, 9, u"old", kVzRecFlagXData | kVzRecFlagXDataText | 0x4);
    old44.Finish();
    VzDbTableRecord r(nullptr, kVzRecImage);
    // Old values are put in first, so that the load has to reset the fields the file does not
    // carry rather than leave them as they were.
    r.SetOrder(5);
    r.extraInts[0] = 3;
    ASSERT_TRUE(r.SetXDataSize(10));
    auto s = old44.Reader(44);
    ASSERT_TRUE(r.LoadCommon(*s));
    EXPECT_EQ(s->count, old44.bytes.size());
    EXPECT_EQ(r.key, 9u);
    EXPECT_EQ(r.Order(), 0);
    EXPECT_EQ(r.extraInts[0], 0);
    EXPECT_EQ(r.XDataSize(), 0);
    EXPECT_EQ(r.XData(), nullptr);
    EXPECT_EQ(r.flags, 0x4u);

    // Version 105: the extra values but no order value.
    MemoryImage old105;
    WriteRawHeader(old105.writer, 10, u"mid", 0);
    const int32_t ints[5] = {1, 2, 3, 4, 5};
    const double doubles[5] = {1.5, 2.5, 3.5, 4.5, 5.5};
    StreamWrite(old105.writer, ints, sizeof ints);
    StreamWrite(old105.writer, doubles, sizeof doubles);
    old105.Finish();
    auto s105 = old105.Reader(105);
    ASSERT_TRUE(r.LoadCommon(*s105));
    // The full count shows that the integers were read directly after the flags, with no order
    // value taken from their front.
    EXPECT_EQ(s105->count, old105.bytes.size());
    EXPECT_EQ(r.Order(), 0);
    EXPECT_EQ(r.extraInts[4], 5);
    EXPECT_EQ(r.extraDoubles[4], 5.5);
}

TEST_F(TableRecordTest, ExtendedDataAboveTheLimitIsSkippedAndDropped) {
    MemoryImage image(1600000);
    WriteRawHeader(image.writer, 1, u"big", kVzRecFlagXData | kVzRecFlagXDataText);
    // 1,500,000 is above the limit of 1,000,000 bytes, and the bytes really follow, so the load
    // can skip them and succeed.
    const int32_t order = 0, zeros[5] = {}, length = 1500000;
    const double dzeros[5] = {};
    StreamWrite(image.writer, &order, sizeof order);
    StreamWrite(image.writer, zeros, sizeof zeros);
    StreamWrite(image.writer, dzeros, sizeof dzeros);
    StreamWrite(image.writer, &length, sizeof length);
    std::vector<uint8_t> data(length, 0xAB);
    StreamWrite(image.writer, data.data(), data.size());
    const int32_t sentinel = 0x5A5A5A5A;
    StreamWrite(image.writer, &sentinel, sizeof sentinel);
    image.Finish();

    VzDbTableRecord r(nullptr, kVzRecImage);
    auto s = image.Reader(160);
    ASSERT_TRUE(r.LoadCommon(*s));
    EXPECT_EQ(r.XDataSize(), 0);
    EXPECT_EQ(r.flags & (kVzRecFlagXData | kVzRecFlagXDataText), 0u);
    EXPECT_EQ(s->ReadInt32(), sentinel);  // the data was passed over, not left in the stream
}

TEST_F(TableRecordTest, DamagedRecordsFailWithoutReadingPastTheirInput) {
    VzDbTableRecord source(nullptr, kVzRecImage);
    Fill(source);
    MemoryImage image;
    source.SaveCommon(image.writer);
    image.Finish();
    // Every cut of the record fails and leaves the stream in error.
    for (size_t cut = 0; cut < image.bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        VzDbTableRecord r(nullptr, kVzRecImage);
        // The reader gets just the first `cut` bytes. The loop stops one short of the full size,
        // since the whole record would load.
        auto s = image.Reader(160, cut);
        EXPECT_FALSE(r.LoadCommon(*s));
        EXPECT_TRUE(s->error);
        EXPECT_LE(s->count, cut);
    }

    // A length that the input does not hold.
    MemoryImage lying;
    WriteRawHeader(lying.writer, 1, u"x", kVzRecFlagXData);
    // 900,000 is within the size limit, so it is the lack of input that must fail the load: three
    // bytes follow where the length promises far more.
    const int32_t order = 0, zeros[5] = {}, length = 900000;
    const double dzeros[5] = {};
    StreamWrite(lying.writer, &order, sizeof order);
    StreamWrite(lying.writer, zeros, sizeof zeros);
    StreamWrite(lying.writer, dzeros, sizeof dzeros);
    StreamWrite(lying.writer, &length, sizeof length);
    StreamWrite(lying.writer, "abc", 3);
    lying.Finish();
    VzDbTableRecord r(nullptr, kVzRecImage);
    EXPECT_FALSE(r.LoadCommon(*lying.Reader(160)));
    EXPECT_EQ(r.XDataSize(), 0);

    // A name longer than 255 characters.
    MemoryImage longName;
    // One character over the limit. SetName shortens such a name, but a load refuses it. Version
    // 44 ends at the flags, so the image is complete and nothing but the name can fail it.
    WriteRawHeader(longName.writer, 1, std::u16string(256, u'n'), 0);
    longName.Finish();
    EXPECT_FALSE(r.LoadCommon(*longName.Reader(44)));
}

TEST_F(TableRecordTest, NameCheckOfALoadedRecordSetsTheDefaultMark) {
    MemoryImage image;
    // The flags in the file are 0, so the default mark found below has to come from the name "0"
    // and not from the stored record.
    WriteRawHeader(image.writer, 4, u"0", 0);
    image.Finish();
    VzDbLayer layer(nullptr, kVzColorForeground, nullptr, -3);
    ASSERT_TRUE(layer.LoadCommon(*image.Reader(44)));
    EXPECT_EQ(layer.GetName(), u"0");
    EXPECT_TRUE(layer.IsDefault());
}

TEST_F(TableRecordTest, ExtendedDataSizeRules) {
    VzDbTableRecord r(nullptr, kVzRecImage);
    r.flags |= kVzRecFlagXDataText;
    // The limit itself is still allowed, and the new bytes start out as zero, as the check of the
    // last one shows.
    ASSERT_TRUE(r.SetXDataSize(1000000));
    EXPECT_EQ(r.XDataSize(), 1000000);
    EXPECT_TRUE(r.flags & kVzRecFlagXData);
    EXPECT_TRUE(r.flags & kVzRecFlagXDataText);  // bit 29 keeps its state
    EXPECT_EQ(r.XData()[999999], 0);

    // Zero, a negative size, one above the limit and one beyond 32 bits. Text is set before each
    // call, because a refused size must also drop the data already there and clear both flags.
    for (int64_t size : {int64_t{0}, int64_t{-1}, int64_t{1000001}, int64_t{1} << 40}) {
        SCOPED_TRACE(size);
        r.SetXDataText(u"t");
        EXPECT_FALSE(r.SetXDataSize(size));
        EXPECT_EQ(r.XDataSize(), 0);
        EXPECT_EQ(r.XData(), nullptr);
        EXPECT_EQ(r.flags & (kVzRecFlagXData | kVzRecFlagXDataText), 0u);
        EXPECT_TRUE(r.GetXDataText().empty());
    }

    ASSERT_TRUE(r.SetXDataText(u"héllo"));
    // Five characters and the closing zero at two bytes each make 12.
    EXPECT_EQ(r.XDataSize(), 12);
    EXPECT_EQ(r.GetXDataText(), u"héllo");
    // The bytes stay, but without this flag they are not given out as text.
    r.flags &= ~kVzRecFlagXDataText;
    EXPECT_TRUE(r.GetXDataText().empty());
}

TEST_F(TableRecordTest, CommonProperties) {
    VzDrawing drawing;
    drawing.ResetToDefaults();
    VzDbTableRecord& r = *drawing.Layers().FindDefault();
    VzPropExchange& x = EnginePropExchange();

    x.SetText(u"1A");
    EXPECT_TRUE(r.PutProp(VZ_PROP_TREC_ID, kVzPropText));
    EXPECT_EQ(r.key, 26u);
    EXPECT_EQ(drawing.Layers().FindRecordById(26), &r);
    // As an unsigned id, -1 is the largest 64-bit value; it reads back as sixteen F digits in the
    // text and as -1 in the integer.
    x.intValue = -1;
    EXPECT_TRUE(r.PutProp(VZ_PROP_TREC_ID, kVzPropInt));
    EXPECT_EQ(r.key, std::numeric_limits<uint64_t>::max());
    EXPECT_FALSE(r.PutProp(VZ_PROP_TREC_ID, kVzPropDouble));
    ASSERT_TRUE(r.GetProp(VZ_PROP_TREC_ID));
    EXPECT_EQ(x.text, u"FFFFFFFFFFFFFFFF");
    EXPECT_EQ(x.intValue, -1);

    ASSERT_TRUE(r.GetProp(VZ_PROP_TREC_NAME));
    EXPECT_EQ(x.text, u"0");
    // Refused even though the exchange still holds the record's own name from the read above.
    EXPECT_FALSE(r.PutProp(VZ_PROP_TREC_NAME, kVzPropText));

    x.intValue = 42;
    EXPECT_TRUE(r.PutProp(VZ_PROP_TREC_ORDER, kVzPropInt));
    EXPECT_EQ(r.Order(), 42);
    VzDbBlock* model = drawing.ModelSpace();
    // Success does not mean that the value was stored: the model space block accepts the call and
    // keeps order 0.
    EXPECT_TRUE(model->PutProp(VZ_PROP_TREC_ORDER, kVzPropInt));
    EXPECT_EQ(model->Order(), 0);

    x.intValue = 0;
    // Here size 0 succeeds as a way to remove the data, whereas SetXDataSize(0) returns false.
    EXPECT_TRUE(r.PutProp(VZ_PROP_TREC_XDATASIZE, kVzPropInt));
    uint8_t bytes[4] = {1, 2, 3, 4};
    x.handle = bytes;
    EXPECT_FALSE(r.PutProp(VZ_PROP_TREC_XDATA, kVzPropHandle));  // no data to copy into
    x.intValue = 4;
    // The data needs a size before bytes can be copied in. The handle carries no length, so the
    // buffer has to be as long as the size set here.
    r.PutProp(VZ_PROP_TREC_XDATASIZE, kVzPropInt);
    EXPECT_TRUE(r.PutProp(VZ_PROP_TREC_XDATA, kVzPropHandle));
    EXPECT_EQ(std::memcmp(r.XData(), bytes, 4), 0);

    x.SetText(u"note");
    EXPECT_TRUE(r.PutProp(VZ_PROP_TREC_XDATATEXT, kVzPropText));
    x.text.clear();
    ASSERT_TRUE(r.GetProp(VZ_PROP_TREC_XDATATEXT));
    EXPECT_EQ(x.text, u"note");

    x.intValue = 77;
    // The last digit is the index: 4063 is extraInts[3], and 4072 below is extraDoubles[2].
    EXPECT_TRUE(r.PutProp(4063, kVzPropInt));
    EXPECT_EQ(r.extraInts[3], 77);
    x.doubleValue = 2.5;
    EXPECT_TRUE(r.PutProp(4072, kVzPropDouble));
    EXPECT_EQ(r.extraDoubles[2], 2.5);
    ASSERT_TRUE(r.GetProp(VZ_PROP_TREC_KIND));
    EXPECT_EQ(x.intValue, kVzRecLayer);
    ASSERT_TRUE(r.GetProp(VZ_PROP_TREC_DRW));
    EXPECT_EQ(x.handle, &drawing);

    // These ids include the neighbours of the two ranges: 4059 and 4065 lie either side of the
    // five integers 4060 to 4064, and 4075 follows the last double, 4074.
    for (int32_t id : {4000, 4006, 4059, 4065, 4075, 4999}) {
        EXPECT_FALSE(r.GetCommonProp(id)) << id;
        EXPECT_FALSE(r.SetCommonProp(id, kVzPropInt)) << id;
    }
}

TEST_F(TableRecordTest, CopyCommonLeavesIdentityAlone) {
    VzDbTableRecord source(nullptr, kVzRecImage);
    Fill(source);
    // Given a value so that the check below proves it is not copied; id and name stay the target's
    // own as well.
    source.tagValue = 99;
    VzDbTableRecord target(nullptr, kVzRecImage);
    target.SetId(5);
    target.SetName(u"mine");
    target.CopyCommon(source);
    EXPECT_EQ(target.key, 5u);
    EXPECT_EQ(target.GetName(), u"mine");
    EXPECT_EQ(target.tagValue, 0u);
    EXPECT_EQ(target.GetDescription(), source.GetDescription());
    EXPECT_EQ(target.flags, source.flags);
    EXPECT_EQ(target.Order(), source.Order());
    EXPECT_EQ(target.extraDoubles, source.extraDoubles);
    EXPECT_EQ(target.GetXDataText(), u"host text");
    EXPECT_NE(target.XData(), source.XData());  // a copy of its own
}

TEST_F(TableRecordTest, SnapshotAndDeletedMark) {
    VzDbTableRecord r(nullptr, kVzRecImage);
    r.SetName(u"before");
    r.SetOrder(3);
    r.SaveSnapshot(true);
    r.SetName(u"after");
    r.SetOrder(8);
    const uint32_t previous = r.SetDeleted(true);
    EXPECT_EQ(previous, 0u);
    EXPECT_TRUE(r.IsDeleted());
    // Marking a record as deleted also resets its order value, here from 8 to 0.
    EXPECT_EQ(r.Order(), 0);
    EXPECT_EQ(r.SetDeleted(false), 0u);
    // Brings back the values from the time of the snapshot, so the order is 3 and not the 0 left
    // by the deletion.
    r.RestoreSnapshot();
    EXPECT_EQ(r.GetName(), u"before");
    EXPECT_EQ(r.Order(), 3);
    r.SaveSnapshot(false);
    EXPECT_FALSE(r.HasSnapshot());
}

TEST_F(TableRecordTest, DisplayNames) {
    EngineLangTable().Add(u"PROP_BYLAYER", u"By layer");
    EngineLangTable().Add(u"PROP_STANDARD", u"Standard style");
    VzDbLinetype lt(nullptr);
    lt.SetName(u"MyByLayer");
    // The flag decides, not the name: "MyByLayer" is shown with the text from the language table.
    lt.flags |= kVzLtByLayer;
    EXPECT_EQ(lt.GetDisplayName(), u"By layer");
    VzDbLinetype plain(nullptr);
    plain.SetName(u"Dashed");
    EXPECT_EQ(plain.GetDisplayName(), u"Dashed");
    VzDbTextStyle ts(nullptr, u"", false);
    // No flag is set by hand here: the name itself makes the style the default one, which is then
    // shown by its language text.
    ts.SetName(u"standard");
    EXPECT_EQ(ts.GetDisplayName(), u"Standard style");
}

}  // namespace
