// The circle's record in the drawing file: what the writer writes, records of older file versions put
// together from their layout, and damaged records.

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "circle_test_support.h"
#include "record_test_bytes.h"

namespace undo_test {
namespace {

// Circles are turned into bytes, either by WriteRecord or by hand through RecordBytes, and loaded
// into a second circle on the stack, whose values are then compared exactly, mostly through
// CircleState. Offsets into a written record start at baseSize, the length of the part in front of
// the circle's own values. Where it matters, the reading circle is first given values other than
// the expected ones, so that a field the loader leaves alone shows up. The last two tests leave
// the file aside and exercise the raw geometry record and copying.
TEST_F(CircleTest, NewCircleDefaultsAndItsRecordOf33Bytes) {
    VzDbCircle* c = model->NewCircle();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type, kEntTypeCircle);
    EXPECT_EQ(std::u16string(c->GetTypeName()), u"Circle");
    EXPECT_EQ(CircleState::Of(*c), (CircleState{0, 0, 1, 0, false}));
    EXPECT_TRUE(c->flags & kEntClosed);
    // Three doubles: the start angle and the direction are not part of the geometry record, though
    // the file record holds them.
    EXPECT_EQ(c->GetGeomSize(), 24u);
    EXPECT_TRUE(log.events.empty());  // the empty creator is silent

    c->SetCenter(CGePoint{1.5, -2});
    c->SetRadius(3.25);
    c->SetStartAngle(0.5);
    c->SetClockwise(true);
    const WrittenRecord w = WriteRecord(*c);
    // Four doubles and one direction byte: 4 * 8 + 1 = 33.
    ASSERT_EQ(w.bytes.size(), w.baseSize + 33);
    double values[4];
    std::memcpy(values, w.bytes.data() + w.baseSize, sizeof values);
    EXPECT_EQ(values[0], 1.5);
    EXPECT_EQ(values[1], -2);
    EXPECT_EQ(values[2], 3.25);
    EXPECT_EQ(values[3], 0.5);
    EXPECT_EQ(w.bytes.back(), 1);

    VzDbCircle copy(model);
    // Cleared so that the check after reading proves that loading sets the closed flag again.
    copy.flags &= ~kEntClosed;
    ASSERT_TRUE(ReadRecord(copy, w.bytes));
    EXPECT_EQ(CircleState::Of(copy), CircleState::Of(*c));
    EXPECT_TRUE(copy.flags & kEntClosed);
    EXPECT_TRUE(copy.IsChanged());
}

TEST_F(CircleTest, OlderRecordsByVersion) {
    struct Case {
        int32_t version;
        bool leadingDoubles, elevationInRecord, startAngle;
    };
    // The versions sit on both sides of each layout change: the leading doubles end after 40, the
    // elevation leaves the circle's part after 53, and start angle and direction begin with 100.
    // Behind the common part, version 39 thus holds 7 doubles (56 bytes), 54 holds 3 (24 bytes)
    // and 100 holds 4 and a byte (33 bytes).
    const Case cases[] = {
        {39, true, true, false},   {40, true, true, false},    {41, false, true, false},
        {53, false, true, false},  {54, false, false, false},  {99, false, false, false},
        {100, false, false, true}, {143, false, false, true},
    };
    for (const Case& c : cases) {
        RecordBytes b;
        PutOldCommonPart(b, c.version, 700 + c.version, 4.5);
        if (c.leadingDoubles)
            b.Put<double>(91).Put<double>(92).Put<double>(93);
        b.Put<double>(1).Put<double>(2);
        if (c.elevationInRecord)
            b.Put<double>(12);
        b.Put<double>(3);
        if (c.startAngle)
            b.Put<double>(0.75).Put<uint8_t>(5);  // any non-zero byte is clockwise
        // Taken before the trailing marker is added, so that comparing it with the stream's count
        // shows that loading stopped exactly at the record's end.
        const size_t size = b.data.size();
        b.Put<uint32_t>(0xDEADBEEF);  // whatever follows stays unread

        VzDbCircle circle(model);
        circle.SetStartAngle(2);  // replaced by what the record says (or its absence)
        circle.SetClockwise(true);
        VzStream s;
        ASSERT_TRUE(StreamOpenMemory(s, b.data.data(), b.data.size()));
        s.version = c.version;
        s.idsByVersion = true;
        ASSERT_TRUE(circle.Load(s)) << c.version;
        EXPECT_EQ(s.count, size) << c.version;
        EXPECT_EQ(circle.key, uint64_t(700 + c.version));
        EXPECT_EQ(CircleState::Of(circle), (CircleState{1, 2, 3, c.startAngle ? 0.75 : 0, c.startAngle}))
            << c.version;
        // Up to version 53 the 12 from the circle's own part wins over the 4.5 given to the common
        // part; later versions keep the 4.5.
        EXPECT_EQ(circle.elevation, c.elevationInRecord ? 12 : 4.5) << c.version;
    }
}

TEST_F(CircleTest, RecordValuesThatMakeNoCircleAreNotTaken) {
    VzDbCircle* source = Circle(5, 6, 7);
    const WrittenRecord w = WriteRecord(*source);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A radius that is not a positive number keeps the reader's radius; a NaN centre reads as 0.
    for (const double bad : {0.0, -2.0, nan, inf}) {
        std::vector<uint8_t> bytes = w.bytes;
        // The radius lies 16 bytes in, behind the two centre doubles. The NaN below overwrites
        // only the x, so y must still read as 6.
        std::memcpy(bytes.data() + w.baseSize + 16, &bad, sizeof bad);
        std::memcpy(bytes.data() + w.baseSize, &nan, sizeof nan);
        VzDbCircle copy(model);
        // Neither the default 1 nor the record's 7, so a 4 afterwards can only be the reader's own
        // radius.
        copy.SetRadius(4);
        ASSERT_TRUE(ReadRecord(copy, bytes)) << bad;
        EXPECT_EQ(copy.Radius(), 4) << bad;
        EXPECT_EQ(copy.circle.cx, 0);
        EXPECT_EQ(copy.circle.cy, 6);
    }
}

TEST_F(CircleTest, DamagedRecordsFailWithoutReadingPastTheirEnd) {
    VzDbCircle* c = Circle(1, 2, 3);
    const WrittenRecord w = WriteRecord(*c);
    // Leaves 0 to 32 of the circle's 33 bytes, so the cuts fall inside values as well as between
    // them.
    for (size_t cut = w.baseSize; cut < w.bytes.size(); ++cut) {
        std::vector<uint8_t> bytes(w.bytes.begin(), w.bytes.begin() + static_cast<long>(cut));
        VzDbCircle copy(model);
        bool error = false;
        EXPECT_FALSE(ReadRecord(copy, bytes, 0, &error)) << cut;
        EXPECT_TRUE(error) << cut;
    }
}

TEST_F(CircleTest, GeometryRecordIsCentreThenRadiusWithoutEvents) {
    VzDbCircle* c = Circle(1, 2, 3);
    double record[3] = {0, 0, 0};
    // One byte short of the 24 needed; a buffer that is too small is refused.
    EXPECT_FALSE(c->GetGeom(record, 23));
    ASSERT_TRUE(c->GetGeom(record, sizeof record));
    EXPECT_EQ(record[0], 1);
    EXPECT_EQ(record[1], 2);
    EXPECT_EQ(record[2], 3);
    const double next[3] = {-4, 5, 0.25};
    EXPECT_FALSE(c->SetGeom(next, 16));
    ASSERT_TRUE(c->SetGeom(next, sizeof next));
    EXPECT_EQ(CircleState::Of(*c), (CircleState{-4, 5, 0.25, 0, false}));
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(c->IsChanged());
}

TEST_F(CircleTest, CopyCarriesGeometryAndDirectionIntoBlockOrCollector) {
    VzDbCircle* c = Circle(1, 2, 3);
    c->SetStartAngle(1);
    c->SetClockwise(true);
    c->SetColor(0x123456);
    VzDbEntity* copy = c->Clone(nullptr, nullptr);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->type, kEntTypeCircle);
    EXPECT_EQ(CircleState::Of(*static_cast<VzDbCircle*>(copy)), CircleState::Of(*c));
    EXPECT_EQ(copy->color, 0x123456u);
    EXPECT_TRUE(model->IsMember(copy));

    CQyList collected;
    EntityState().CopyTargetList = &collected;
    const size_t before = model->EntityCount();
    VzDbEntity* gathered = c->CopyToBlock(model);
    // The global list pointer refers to a local, so it is cleared before the asserts: a failed
    // ASSERT returns from the test at once and would leave it dangling.
    EntityState().CopyTargetList = nullptr;
    ASSERT_NE(gathered, nullptr);
    EXPECT_EQ(model->EntityCount(), before);
    EXPECT_EQ(collected.GetFirst(), gathered);
}

}  // namespace
}  // namespace undo_test
