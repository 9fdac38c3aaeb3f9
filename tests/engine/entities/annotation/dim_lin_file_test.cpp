// The linear dimension's record in the drawing file: what the writer writes, an older record with its
// elevation, records that cannot be read, the geometry record and copies.

#include <cstring>
#include <numbers>
#include <vector>

#include "../linear/record_test_bytes.h"
#include "database/block.h"
#include "dim_lin_test_support.h"

namespace undo_test {
namespace {

// Checks the written bytes at fixed offsets first, then sends the same dimension through the file
// record, the geometry record and a block copy, comparing state each time.
TEST_F(DimLinTest, RecordRoundTripAndItsLayout) {
    VzDbDimLin* d = model->AddDimLin({1, 2}, {11, 7}, {6, 12.5}, std::numbers::pi / 6, u"Wall \U0001F600");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->type, kEntTypeDimLin);
    EXPECT_EQ(std::u16string(d->GetTypeName()), u"Rotated Dimension");
    EXPECT_TRUE(d->flags & kEntDimOwn);
    EXPECT_EQ(d->GetGeomSize(), 96u);
    // Set directly so the flags word has a known value other than zero to look for in the bytes.
    d->dimFlags = 1;
    const WrittenRecord w = WriteRecord(*d);
    // The dimension's own part starts after the common part: style id at 0, flags at 8, seven
    // doubles from 12, then at 68 the override's length and its units.
    const uint8_t* p = w.bytes.data() + w.baseSize;
    uint64_t styleId = 0;
    std::memcpy(&styleId, p, 8);
    EXPECT_EQ(styleId, dimStyle->key);
    uint32_t flagsWord = 0;
    std::memcpy(&flagsWord, p + 8, 4);
    EXPECT_EQ(flagsWord, 1u);
    // The order is DP1 x and y, DP2 x and y, text point x and y, then the angle, so index 3 is
    // DP2's y.
    double values[7];
    std::memcpy(values, p + 12, sizeof values);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[3], 7);
    EXPECT_EQ(values[4], d->TextPoint().x);
    EXPECT_EQ(values[6], std::numbers::pi / 6);
    uint16_t length = 0;
    std::memcpy(&length, p + 12 + sizeof values, 2);
    // "Wall " takes five units and the character beyond the basic plane a surrogate pair, 5 + 2 =
    // 7.
    EXPECT_EQ(length, 7u);  // the override's UTF-16 units

    VzDbDimLin copy(model);
    ASSERT_TRUE(ReadRecord(copy, w.bytes));
    EXPECT_EQ(DimLinState::Of(copy), DimLinState::Of(*d));
    EXPECT_EQ(copy.TextOverride(), u"Wall \U0001F600");
    EXPECT_TRUE(copy.flags & kEntDimOwn);
    // Writing the copy again must give the same bytes, which also covers the common part that the
    // state comparison may not reach.
    EXPECT_EQ(WriteRecord(copy).bytes, w.bytes);
    // The file record holds neither the measurement nor the line ends; they are derived here from
    // the points and angle just read.
    copy.Update();
    EXPECT_EQ(copy.MeasuredValue(), d->MeasuredValue());
    EXPECT_EQ(copy.LineEnd().x, d->LineEnd().x);

    // The geometry record gives back exactly what it took.
    std::vector<uint8_t> geom(d->GetGeomSize());
    ASSERT_TRUE(d->GetGeom(geom.data(), geom.size()));
    EXPECT_FALSE(d->GetGeom(geom.data(), geom.size() - 1));
    VzDbDimLin restored(model);
    ASSERT_TRUE(restored.SetGeom(geom.data(), geom.size()));
    // No Update is called here: unlike the file record, the geometry record carries the line ends
    // and direction itself.
    EXPECT_EQ(restored.Geom().e2x, d->LineEnd().x);
    EXPECT_EQ(restored.Geom().direction, d->LineDirection());

    // A copy keeps the style, the points, the override and the measurement.
    auto* c = static_cast<VzDbDimLin*>(d->CopyToBlock(model));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(DimLinState::Of(*c), DimLinState::Of(*d));
    EXPECT_EQ(c->TextOverride(), d->TextOverride());
    EXPECT_EQ(c->MeasuredValue(), d->MeasuredValue());
}

TEST_F(DimLinTest, OlderRecordReadsTheElevationBeforeTheAngle) {
    for (int32_t version : {53, 54}) {
        RecordBytes b;
        PutOldCommonPart(b, version, 900, 4.5);
        b.Put<uint64_t>(dimStyle->key).Put<uint32_t>(1);
        // Six different values, so that swapped coordinates would show in the state compared
        // below.
        b.Put<double>(1).Put<double>(2).Put<double>(3).Put<double>(4).Put<double>(5).Put<double>(6);
        if (version < 54)
            b.Put<double>(12);
        // A negative angle is brought into one turn on reading: -pi/2 comes back as 3 pi/2.
        b.Put<double>(-std::numbers::pi / 2);
        b.Put<uint16_t>(2).Put<char16_t>(u'h').Put<char16_t>(u'i');
        VzDbDimLin d(model);
        VzStream s;
        ASSERT_TRUE(StreamOpenMemory(s, b.data.data(), b.data.size()));
        s.version = version;
        s.idsByVersion = true;
        ASSERT_TRUE(d.Load(s)) << version;
        // The reader must use up the record exactly; a misjudged elevation field would leave the
        // count eight bytes off.
        EXPECT_EQ(s.count, b.data.size()) << version;
        EXPECT_EQ(DimLinState::Of(d), (DimLinState{1, 2, 3, 4, 5, 6, 3 * std::numbers::pi / 2, 1, dimStyle}))
            << version;
        EXPECT_EQ(d.TextOverride(), u"hi");
        // In version 53 the 12 read here replaces the common part's 4.5; in version 54 the 4.5
        // stays.
        EXPECT_EQ(d.elevation, version < 54 ? 12 : 4.5) << version;
    }
}

// Each case spoils one thing in an otherwise good record, and the read must both fail and raise
// the error flag.
TEST_F(DimLinTest, RecordsThatCannotBeRead) {
    VzDbDimLin* d = DimLin({0, 0}, {10, 0}, {5, 5}, 0.0);
    const WrittenRecord w = WriteRecord(*d);
    const size_t styleAt = w.baseSize;
    // Past the 8-byte style id and the 4-byte flags word.
    const size_t pointsAt = w.baseSize + 12;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> b = w.bytes;  // a style id that names no dimension style
        const uint64_t id = dimStyle->key + 777;
        std::memcpy(b.data() + styleAt, &id, 8);
        cases.push_back({"unknown style", b});
    }
    for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        std::vector<uint8_t> b = w.bytes;
        std::memcpy(b.data() + pointsAt + 8 * 3, &bad, 8);
        cases.push_back({"point not a number", b});
        b = w.bytes;
        std::memcpy(b.data() + pointsAt + 8 * 6, &bad, 8);
        cases.push_back({"angle not a number", b});
    }
    {
        // With no override the record ends in a 2-byte length of zero, so cutting three bytes also
        // takes the last byte of the angle.
        std::vector<uint8_t> b(w.bytes.begin(), w.bytes.end() - 3);
        cases.push_back({"cut short", b});
        RecordBytes tooLong;
        tooLong.data.assign(w.bytes.begin(), w.bytes.end() - 2);
        // All 300 units follow the length, so the refusal comes from the length itself and not
        // from running out of bytes.
        tooLong.Put<uint16_t>(300);
        for (int i = 0; i < 300; ++i)
            tooLong.Put<char16_t>(u'x');
        cases.push_back({"override too long", tooLong.data});
    }
    for (const Case& c : cases) {
        // A new target for each case, so nothing left by a failed read reaches the next one.
        VzDbDimLin target(model);
        bool error = false;
        EXPECT_FALSE(ReadRecord(target, c.bytes, 0, &error)) << c.name;
        EXPECT_TRUE(error) << c.name;
    }
}

}  // namespace
}  // namespace undo_test
