// The record of the diametric and radial dimensions in the drawing file: what the writer writes, an older
// record with its elevation, records that cannot be read, the geometry record and copies.

#include <cstring>
#include <vector>

#include "dim_record_checks.h"
#include "../linear/record_test_bytes.h"
#include "dim_radial_test_support.h"
#include "entities/annotation/dim_text.h"

namespace undo_test {
namespace {

TEST_F(DimRadialTest, RecordRoundTripAndItsLayout) {
    for (bool diametric : {true, false}) {
        VzDbDimRadial* d = Make(diametric, {1, 2}, {4, 6}, {2.5, 4}, u"%%C<> \U0001F600");
        EXPECT_EQ(d->type, diametric ? 135 : 134);
        EXPECT_EQ(std::u16string(d->GetTypeName()), diametric ? u"Diametric Dimension" : u"Radial Dimension");
        EXPECT_TRUE(d->flags & kEntDimOwn);
        EXPECT_EQ(d->GetGeomSize(), 56u);
        const WrittenRecord w = WriteRecord(*d);
        const uint8_t* p = w.bytes.data() + w.baseSize;
        uint64_t styleId = 0;
        std::memcpy(&styleId, p, 8);
        EXPECT_EQ(styleId, dimStyle->key);
        uint32_t flagsWord = 0;
        std::memcpy(&flagsWord, p + 8, 4);
        EXPECT_EQ(flagsWord, VzDbDimRadial::kFlagTextInside);  // the text stands inside
        double values[6];
        std::memcpy(values, p + 12, sizeof values);
        const double expected[6] = {1, 2, 4, 6, 2.5, 4};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(values[i], expected[i]) << i;
        uint16_t count = 0;
        std::memcpy(&count, p + 60, 2);
        EXPECT_EQ(count, 6u);  // diameter sign, "<>", blank, a pair
        EXPECT_EQ(w.bytes.size(), w.baseSize + 62 + 2 * count);

        VzDbDimRadial* copy = diametric ? static_cast<VzDbDimRadial*>(new VzDbDimDia(model))
                                        : static_cast<VzDbDimRadial*>(new VzDbDimRad(model));
        ASSERT_TRUE(ReadRecord(*copy, w.bytes));
        EXPECT_EQ(RadialState::Of(*copy), RadialState::Of(*d));
        EXPECT_EQ(copy->MeasuredText(), u"*");
        EXPECT_EQ(WriteRecord(*copy).bytes, w.bytes);
        copy->Update();
        EXPECT_EQ(copy->MeasuredText(), d->MeasuredText());
        delete copy;
    }
}

TEST_F(DimRadialTest, OlderRecordReadsTheElevationAfterThePoints) {
    for (int32_t version : {53, 54}) {
        RecordBytes b;
        PutOldCommonPart(b, version, 900, 4.5);
        // The text inside bit as the file has it, even where the points say otherwise.
        b.Put<uint64_t>(dimStyle->key).Put<uint32_t>(0x4);
        b.Put<double>(0).Put<double>(0).Put<double>(0).Put<double>(3).Put<double>(0).Put<double>(8);
        if (version < 54)
            b.Put<double>(12);
        b.Put<uint16_t>(3).Put<char16_t>(u'%').Put<char16_t>(u'%').Put<char16_t>(u'c');
        VzDbDimDia d(model);
        VzStream s;
        ASSERT_TRUE(StreamOpenMemory(s, b.data.data(), b.data.size()));
        s.version = version;
        s.idsByVersion = true;
        ASSERT_TRUE(d.Load(s)) << version;
        EXPECT_EQ(s.count, b.data.size()) << version;
        EXPECT_EQ(d.elevation, version < 54 ? 12 : 4.5) << version;
        EXPECT_EQ(d.MeasuredValue(), 6) << version;
        EXPECT_NEAR(d.Direction(), std::numbers::pi / 2, 1e-15) << version;
        EXPECT_TRUE(d.IsTextInside()) << version;
        EXPECT_EQ(d.TextOverride(), u"\u2205") << version;
    }
}

TEST_F(DimRadialTest, RecordsThatCannotBeRead) {
    VzDbDimRadial* d = Make(true, {0, 0}, {5, 0}, {10, 0});
    const WrittenRecord w = WriteRecord(*d);
    ExpectUnknownStyleAndLongOverrideRefused<VzDbDimDia>(model, w, 60);
    bool error = false;
    // The longest one reads.
    RecordBytes longest;
    longest.data.assign(w.bytes.begin(), w.bytes.begin() + static_cast<long>(w.baseSize + 60));
    longest.Put<uint16_t>(kMaxDimOverrideLength);
    longest.data.resize(longest.data.size() + 2 * kMaxDimOverrideLength, 0x41);
    VzDbDimDia e(model);
    ASSERT_TRUE(ReadRecord(e, longest.data));
    EXPECT_EQ(e.TextOverride().size(), kMaxDimOverrideLength);
    // Cut short anywhere.
    for (size_t cut : {size_t{4}, size_t{30}, w.bytes.size() - w.baseSize - 1}) {
        std::vector<uint8_t> bytes(w.bytes.begin(), w.bytes.begin() + static_cast<long>(w.baseSize + cut));
        VzDbDimRad f(model);
        EXPECT_FALSE(ReadRecord(f, bytes, 0, &error)) << cut;
    }
    // A coordinate at infinity reads as 0: nothing drawn from it can be infinite.
    std::vector<uint8_t> damaged = w.bytes;
    const double inf = INFINITY;
    std::memcpy(damaged.data() + w.baseSize + 12 + 16, &inf, 8);
    VzDbDimDia g(model);
    ASSERT_TRUE(ReadRecord(g, damaged));
    EXPECT_EQ(g.RadiusPoint().x, 0);
    EXPECT_EQ(g.MeasuredValue(), 0);
}

TEST_F(DimRadialTest, GeometryRecordAndCopies) {
    VzDbDimRadial* d = Make(false, {0, 0}, {5, 0}, {10, 0}, u"r=<>");
    std::vector<uint8_t> geom(d->GetGeomSize());
    ASSERT_TRUE(d->GetGeom(geom.data(), geom.size()));
    EXPECT_FALSE(d->SetGeom(geom.data(), geom.size() - 1));
    const RadialState before = RadialState::Of(*d);
    d->SetTextPos(CGePoint{0, 2}, 0);  // turns the dimension and brings the text inside
    log.events.clear();
    ASSERT_TRUE(d->SetGeom(geom.data(), geom.size()));
    EXPECT_TRUE(log.events.empty());
    // The measured value and the text side come back with the points.
    EXPECT_EQ(RadialState::Of(*d), before);

    VzDbEntity* e = d->CopyToBlock(model);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, kEntTypeDimRad);
    EXPECT_EQ(RadialState::Of(*static_cast<VzDbDimRadial*>(e)), before);
    EXPECT_EQ(d->CopyToBlock(nullptr), nullptr);
}

}  // namespace
}  // namespace undo_test
