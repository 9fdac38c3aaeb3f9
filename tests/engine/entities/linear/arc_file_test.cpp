// The arc's record in the drawing file: what the writer writes, records of older file versions put together
// from their layout, damaged records, the geometry record and copies.

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "arc_test_support.h"
#include "foundation/qy_list.h"
#include "record_test_bytes.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// The 41 bytes are five doubles (centre x, centre y, radius, start angle, sweep) of 8 bytes and
// one sector byte. They are checked as raw bytes first, because a round trip alone would still
// pass if writer and reader changed their order together.
TEST_F(ArcTest, NewArcDefaultsAndItsRecordOf41Bytes) {
    VzDbArc* a = model->NewArc();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->type, kEntTypeArc);
    EXPECT_EQ(std::u16string(a->GetTypeName()), u"Arc");
    EXPECT_EQ(ArcState::Of(*a), (ArcState{0, 0, 1, 0, 1, false}));
    EXPECT_FALSE(a->flags & kEntClosed);
    EXPECT_EQ(a->GetGeomSize(), 41u);
    EXPECT_TRUE(log.events.empty());  // the empty creator is silent

    a->SetCenter(CGePoint{1.5, -2});
    a->SetRadius(3.25);
    a->SetStartAngle(0.5);
    a->SetArcAngle(-2);
    a->SetSector(true);
    // The common entity part comes first in the record; baseSize is its length, so the arc's own
    // bytes start there.
    const WrittenRecord w = WriteRecord(*a);
    ASSERT_EQ(w.bytes.size(), w.baseSize + 41);
    double values[5];
    std::memcpy(values, w.bytes.data() + w.baseSize, sizeof values);
    EXPECT_EQ(values[0], 1.5);
    EXPECT_EQ(values[1], -2);
    EXPECT_EQ(values[2], 3.25);
    EXPECT_EQ(values[3], 0.5);
    EXPECT_EQ(values[4], -2);
    EXPECT_EQ(w.bytes.back(), 1);

    // Reading must set kEntClosed from the sector byte and leave the arc marked as changed.
    // Writing the copy again has to give the same bytes, common part included.
    VzDbArc copy(model);
    ASSERT_TRUE(ReadRecord(copy, w.bytes));
    EXPECT_EQ(ArcState::Of(copy), ArcState::Of(*a));
    EXPECT_TRUE(copy.flags & kEntClosed);
    EXPECT_TRUE(copy.IsChanged());
    EXPECT_EQ(WriteRecord(copy).bytes, w.bytes);
}

// The two elevations go to the end of the record as doubles, 2 x 8 = 16 bytes. The setter keeps
// kFlagEndElevations in step with the values, and the record's length follows the flag.
TEST_F(ArcTest, EndElevationsAreWrittenOnlyWhileOneIsSet) {
    VzDbArc* a = Arc(1, 2, 3, 0.5, 1);
    const size_t plain = WriteRecord(*a).bytes.size();
    a->SetStartElevation(2.5);
    EXPECT_TRUE(a->flags & VzDbArc::kFlagEndElevations);
    const WrittenRecord w = WriteRecord(*a);
    ASSERT_EQ(w.bytes.size(), plain + 16);
    double z[2];
    std::memcpy(z, w.bytes.data() + w.bytes.size() - 16, sizeof z);
    EXPECT_EQ(z[0], 2.5);
    EXPECT_EQ(z[1], 0);

    VzDbArc copy(model);
    ASSERT_TRUE(ReadRecord(copy, w.bytes));
    EXPECT_EQ(copy.StartElevation(), 2.5f);
    EXPECT_EQ(copy.EndElevation(), 0.0f);
    EXPECT_EQ(WriteRecord(copy).bytes, w.bytes);

    // The end elevation was 0 throughout, so this makes both 0: the flag goes and the record is
    // back at its short form.
    a->SetStartElevation(0);
    EXPECT_FALSE(a->flags & VzDbArc::kFlagEndElevations);
    EXPECT_EQ(WriteRecord(*a).bytes.size(), plain);
}

// The versions stand on both sides of each change of layout: the sector byte starts at 39, the
// three leading doubles end after 40, the elevation inside the arc's part ends after 53. Moving a
// limit by one version breaks a case.
TEST_F(ArcTest, OlderRecordsByVersion) {
    struct Case {
        int32_t version;
        bool leadingDoubles, elevationInRecord, sectorByte;
    };
    const Case cases[] = {
        {38, true, true, false},   {39, true, true, true},     {40, true, true, true},
        {41, false, true, true},   {50, false, true, true},    {53, false, true, true},
        {54, false, false, true},  {143, false, false, true},
    };
    for (const Case& c : cases) {
        RecordBytes b;
        PutOldCommonPart(b, c.version, 700 + c.version, 4.5);
        // These values turn up in no expected state, so a reader that takes them for geometry
        // instead of skipping them fails.
        if (c.leadingDoubles)
            b.Put<double>(91).Put<double>(92).Put<double>(93);
        b.Put<double>(1).Put<double>(2);
        if (c.elevationInRecord)
            b.Put<double>(12);
        // The start angle -pi/2 is stored as it is; reading adds a full turn, -pi/2 + 2pi = 1.5pi.
        b.Put<double>(3).Put<double>(-pi / 2).Put<double>(0.75);
        if (c.sectorByte)
            b.Put<uint8_t>(5);  // any non-zero byte is a sector
        // Taken before the marker is appended, so that s.count can be held against the exact
        // length of the record.
        const size_t size = b.data.size();
        b.Put<uint32_t>(0xDEADBEEF);  // whatever follows stays unread

        VzDbArc arc(model);
        VzStream s;
        ASSERT_TRUE(StreamOpenMemory(s, b.data.data(), b.data.size()));
        // Load picks the layout by the stream's version, so it has to be set before the call.
        s.version = c.version;
        s.idsByVersion = true;
        ASSERT_TRUE(arc.Load(s)) << c.version;
        EXPECT_EQ(s.count, size) << c.version;
        EXPECT_EQ(arc.key, uint64_t(700 + c.version));
        // The start angle is brought into [0, 2pi).
        EXPECT_EQ(ArcState::Of(arc), (ArcState{1, 2, 3, 1.5 * pi, 0.75, c.sectorByte})) << c.version;
        EXPECT_EQ((arc.flags & kEntClosed) != 0, c.sectorByte) << c.version;
        // An elevation in the arc's own part (12) wins over the one in the common part (4.5),
        // which counts from version 54 on.
        EXPECT_EQ(arc.elevation, c.elevationInRecord ? 12 : 4.5) << c.version;
    }
}

TEST_F(ArcTest, RecordValuesThatMakeNoArcAreNotTaken) {
    VzDbArc* source = Arc(5, 6, 7, 1, 2);
    const WrittenRecord w = WriteRecord(*source);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        size_t offset;  // of the double in the record
        double value;
        ArcState want;
    };
    // Offsets 0, 16, 24 and 32 are centre x, radius, start angle and sweep. A refused radius or
    // sweep leaves the 4 or 0.5 set before reading, an infinite start angle ends as 0, and a sweep
    // of 7 loses a full turn: 7 - 2pi is about 0.717.
    const Case cases[] = {
        {16, 0.0, {5, 6, 4, 1, 2, false}},     {16, -2.0, {5, 6, 4, 1, 2, false}},
        {16, inf, {5, 6, 4, 1, 2, false}},     {24, inf, {5, 6, 7, 0, 2, false}},
        {32, 5e-5, {5, 6, 7, 1, 0.5, false}},  {32, -1e-4, {5, 6, 7, 1, 0.5, false}},
        {32, inf, {5, 6, 7, 1, 0.5, false}},   {32, 7.0, {5, 6, 7, 1, 7.0 - 2 * pi, false}},
        {0, nan, {0, 6, 7, 1, 2, false}},  // a NaN reads as 0
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = w.bytes;
        std::memcpy(bytes.data() + w.baseSize + c.offset, &c.value, sizeof c.value);
        VzDbArc copy(model);
        // Both presets differ from the record's 7 and 2, so a value that was kept can be told from
        // one that was read.
        copy.SetRadius(4);
        copy.SetArcAngle(0.5);
        ASSERT_TRUE(ReadRecord(copy, bytes)) << c.offset << " " << c.value;
        EXPECT_EQ(ArcState::Of(copy), c.want) << c.offset << " " << c.value;
    }
    // Elevations a float cannot hold are brought within its range.
    source->SetEndElevation(1);
    // With an end elevation set the record ends in two doubles: the start elevation 16 bytes and
    // the end elevation 8 bytes before its end.
    std::vector<uint8_t> bytes = WriteRecord(*source).bytes;
    const double huge = 1e300;
    std::memcpy(bytes.data() + bytes.size() - 16, &huge, sizeof huge);
    std::memcpy(bytes.data() + bytes.size() - 8, &nan, sizeof nan);
    VzDbArc copy(model);
    ASSERT_TRUE(ReadRecord(copy, bytes));
    EXPECT_EQ(copy.StartElevation(), std::numeric_limits<float>::max());
    EXPECT_EQ(copy.EndElevation(), 0.0f);
}

TEST_F(ArcTest, DamagedRecordsFailWithoutReadingPastTheirEnd) {
    VzDbArc* a = Arc(1, 2, 3, 0, 1);
    a->SetEndElevation(4);
    const WrittenRecord w = WriteRecord(*a);
    // The arc's part is 41 + 16 = 57 bytes here, and the loop tries each shorter length. A cut
    // right after the sector byte must fail too, since the common part still announces the
    // elevations.
    for (size_t cut = w.baseSize; cut < w.bytes.size(); ++cut) {
        // A vector of just the cut bytes, so that reading on does not find the rest of the record
        // behind them.
        std::vector<uint8_t> bytes(w.bytes.begin(), w.bytes.begin() + static_cast<long>(cut));
        VzDbArc copy(model);
        bool error = false;
        EXPECT_FALSE(ReadRecord(copy, bytes, 0, &error)) << cut;
        EXPECT_TRUE(error) << cut;
    }
}

TEST_F(ArcTest, GeometryRecordIsFiveDoublesAndTheSectorByteWithoutEvents) {
    VzDbArc* a = Arc(1, 2, 3, 0.5, -1);
    a->SetSector(true);
    // Updating and emptying the log first makes the last two checks speak for GetGeom and SetGeom
    // alone.
    a->Update();
    log.events.clear();
    uint8_t record[41] = {};
    EXPECT_FALSE(a->GetGeom(record, 40));
    ASSERT_TRUE(a->GetGeom(record, sizeof record));
    double values[5];
    std::memcpy(values, record, sizeof values);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 2);
    EXPECT_EQ(values[2], 3);
    EXPECT_EQ(values[3], 0.5);
    EXPECT_EQ(values[4], -1);
    EXPECT_EQ(record[40], 1);

    const double next[5] = {-4, 5, 0.25, 2, 3};
    std::memcpy(record, next, sizeof next);
    record[40] = 0;
    EXPECT_FALSE(a->SetGeom(record, 40));
    ASSERT_TRUE(a->SetGeom(record, sizeof record));
    EXPECT_EQ(ArcState::Of(*a), (ArcState{-4, 5, 0.25, 2, 3, false}));
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(a->IsChanged());
}

TEST_F(ArcTest, CopyCarriesTheGeometryIntoBlockOrCollector) {
    VzDbArc* a = Arc(1, 2, 3, 1, -2);
    a->SetSector(true);
    a->SetColor(0x123456);
    VzDbEntity* copy = a->Clone(nullptr, nullptr);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->type, kEntTypeArc);
    EXPECT_EQ(ArcState::Of(*static_cast<VzDbArc*>(copy)), ArcState::Of(*a));
    EXPECT_EQ(copy->color, 0x123456u);
    EXPECT_TRUE(copy->flags & kEntClosed);
    EXPECT_EQ(model->LastEntity(), copy);

    // While the list is set, CopyToBlock puts the copy there and the block's count stays. The
    // pointer is cleared before the assertions, because a failing one leaves the test and the list
    // is a local.
    CQyList collected;
    EntityState().CopyTargetList = &collected;
    const size_t before = model->EntityCount();
    VzDbEntity* gathered = a->CopyToBlock(model);
    EntityState().CopyTargetList = nullptr;
    ASSERT_NE(gathered, nullptr);
    EXPECT_EQ(model->EntityCount(), before);
    EXPECT_EQ(collected.GetFirst(), gathered);
}

}  // namespace
}  // namespace undo_test
