// The arrow's record in the drawing file: what the writer writes, records of older file versions put
// together from their layout, damaged records, the geometry record and copies.

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "../linear/record_test_bytes.h"
#include "arrow_test_support.h"

namespace undo_test {
namespace {

// Takes written records apart at fixed offsets, and loads records built or damaged by hand,
// comparing the result as a whole ArrowState. The arrow's own part follows the common part, so its
// offsets count from baseSize: points at 0, value at 32, sharp byte at 36, ratios from 37. The
// version and damage tables rest on this same layout. The last test checks that the geometry
// record and block copies carry the same state.
TEST_F(ArrowTest, NewArrowDefaultsAndItsRecordOf61Bytes) {
    VzDbArrow* a = model->NewArrow();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->type, kEntTypeArrow);
    EXPECT_EQ(std::u16string(a->GetTypeName()), u"Arrow");
    EXPECT_EQ(ArrowState::Of(*a), (ArrowState{0, 0, 0, 0, 0.0572, 0.1168, 0.115, 0, false}));
    EXPECT_TRUE(a->flags & kEntClosed);
    EXPECT_TRUE(log.events.empty());  // the empty creator is silent

    a->SetPoints(CGePoint{1.5, -2}, CGePoint{7, 1.0 / 3.0});
    a->SetValue(42);
    a->SetSharp(true);
    a->SetSpikeWidth(0.75);
    const WrittenRecord w = WriteRecord(*a);
    ASSERT_EQ(w.bytes.size(), w.baseSize + 61);
    // The record is packed, 32 + 4 + 1 + 24 = 61 bytes, so the ratios start at 37, no multiple of
    // 8. Copying with memcpy avoids reading a misaligned double in place.
    double points[4];
    std::memcpy(points, w.bytes.data() + w.baseSize, sizeof points);
    EXPECT_EQ(points[0], 1.5);
    EXPECT_EQ(points[3], 1.0 / 3.0);
    int32_t value = 0;
    std::memcpy(&value, w.bytes.data() + w.baseSize + 32, sizeof value);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(w.bytes[w.baseSize + 36], 1);
    double ratios[3];
    std::memcpy(ratios, w.bytes.data() + w.baseSize + 37, sizeof ratios);
    EXPECT_EQ(ratios[0], 0.0572);
    EXPECT_EQ(ratios[1], 0.75);
    EXPECT_EQ(ratios[2], 0.115);

    VzDbArrow copy(model);
    ASSERT_TRUE(ReadRecord(copy, w.bytes));
    EXPECT_EQ(ArrowState::Of(copy), ArrowState::Of(*a));
    EXPECT_TRUE(copy.IsChanged());
    // Equal bytes also cover the common part, which ArrowState leaves out.
    EXPECT_EQ(WriteRecord(copy).bytes, w.bytes);
}

TEST_F(ArrowTest, OlderRecordsByVersion) {
    struct Case {
        int32_t version;
        bool sharpByte, ratios;
    };
    // Before 114 no sharp byte; before 126 no ratios.
    for (const Case c : {Case{100, false, false}, Case{113, false, false}, Case{114, true, false},
                         Case{120, true, false}, Case{126, true, true}, Case{143, true, true}}) {
        RecordBytes b;
        PutOldCommonPart(b, c.version, 500 + c.version);
        b.Put<double>(1).Put<double>(2).Put<double>(3).Put<double>(4).Put<int32_t>(9);
        if (c.sharpByte)
            b.Put<uint8_t>(1);
        if (c.ratios)
            b.Put<double>(0.2).Put<double>(0.3).Put<double>(0.4);
        // Taken before the trailing marker, so the check on s.count proves that Load consumes
        // exactly the fields of this version and no more.
        const size_t size = b.data.size();
        b.Put<uint32_t>(0xDEADBEEF);  // whatever follows stays unread

        VzDbArrow arrow(model);
        VzStream s;
        ASSERT_TRUE(StreamOpenMemory(s, b.data.data(), b.data.size()));
        s.version = c.version;
        s.idsByVersion = true;
        ASSERT_TRUE(arrow.Load(s)) << c.version;
        EXPECT_EQ(s.count, size) << c.version;
        EXPECT_EQ(arrow.key, uint64_t(500 + c.version));
        // ArrowState lists the ratios before the value, while the file holds value, sharp byte,
        // ratios. A field the version lacks is expected at its default.
        const ArrowState want = c.ratios ? ArrowState{1, 2, 3, 4, 0.2, 0.3, 0.4, 9, true}
                                         : ArrowState{1, 2, 3, 4, 0.0572, 0.1168, 0.115, 9, c.sharpByte};
        EXPECT_EQ(ArrowState::Of(arrow), want) << c.version;
    }
}

TEST_F(ArrowTest, DamagedRecords) {
    VzDbArrow* source = Arrow(5, 6, 7, 8);
    source->SetValue(3);
    const WrittenRecord w = WriteRecord(*source);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A ratio the setters would refuse gives way to its default; a negative value to 0.
    struct Case {
        size_t offset;
        std::vector<uint8_t> bytes;
        ArrowState want;
    };
    const auto dbl = [](double v) {
        std::vector<uint8_t> b(8);
        std::memcpy(b.data(), &v, 8);
        return b;
    };
    // Offsets 37, 45 and 53 hit the width, spike width and spike length. Four 0xFF bytes are -1 as
    // an int32 and load as 0; a sharp byte of 2 counts as true. Each load still succeeds, and the
    // undamaged fields keep their values.
    const Case cases[] = {
        {37, dbl(nan), {5, 6, 7, 8, 0.0572, 0.1168, 0.115, 3, false}},
        {37, dbl(0.9), {5, 6, 7, 8, 0.0572, 0.1168, 0.115, 3, false}},
        {45, dbl(-1), {5, 6, 7, 8, 0.0572, 0.1168, 0.115, 3, false}},
        {53, dbl(1e300), {5, 6, 7, 8, 0.0572, 0.1168, 0.115, 3, false}},
        {32, {0xFF, 0xFF, 0xFF, 0xFF}, {5, 6, 7, 8, 0.0572, 0.1168, 0.115, 0, false}},
        {36, {2}, {5, 6, 7, 8, 0.0572, 0.1168, 0.115, 3, true}},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so one row's damage never reaches the next.
        std::vector<uint8_t> bytes = w.bytes;
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<long>(w.baseSize + c.offset));
        VzDbArrow arrow(model);
        ASSERT_TRUE(ReadRecord(arrow, bytes)) << c.offset;
        EXPECT_EQ(ArrowState::Of(arrow), c.want) << c.offset;
    }
    // A record cut short fails with the stream's error flag.
    for (size_t cut : {size_t{1}, size_t{20}, size_t{60}}) {
        // The cuts end inside the first coordinate, inside the third (bytes 16 to 23), and one
        // byte short of the complete last ratio.
        std::vector<uint8_t> bytes(w.bytes.begin(), w.bytes.begin() + static_cast<long>(w.baseSize + cut));
        VzDbArrow arrow(model);
        bool error = false;
        EXPECT_FALSE(ReadRecord(arrow, bytes, 0, &error)) << cut;
        EXPECT_TRUE(error) << cut;
    }
}

TEST_F(ArrowTest, GeometryRecordAndCopies) {
    VzDbArrow* a = Arrow(1, 2, 3, 4);
    a->SetSharp(true);
    a->SetValue(5);
    a->SetWidth(0.3);
    std::vector<uint8_t> geom(a->GetGeomSize());
    // A buffer even one byte too small is refused.
    EXPECT_FALSE(a->GetGeom(geom.data(), geom.size() - 1));
    ASSERT_TRUE(a->GetGeom(geom.data(), geom.size()));
    a->SetPoints(CGePoint{9, 9}, CGePoint{8, 8});
    a->SetSharp(false);
    // Drops the events of the two setters above, so the empty log below speaks for SetGeom alone,
    // which must restore the state silently.
    log.events.clear();
    ASSERT_TRUE(a->SetGeom(geom.data(), geom.size()));
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(ArrowState::Of(*a), (ArrowState{1, 2, 3, 4, 0.3, 0.1168, 0.115, 5, true}));

    // A copy is the same arrow: its ratios come along.
    VzDbEntity* copy = a->CopyToBlock(model);
    ASSERT_NE(copy, nullptr);
    // A fatal check, because the cast to VzDbArrow below relies on this type.
    ASSERT_EQ(copy->type, kEntTypeArrow);
    EXPECT_EQ(ArrowState::Of(*static_cast<VzDbArrow*>(copy)), ArrowState::Of(*a));
    EXPECT_EQ(a->CopyToBlock(nullptr), nullptr);
}

}  // namespace
}  // namespace undo_test
