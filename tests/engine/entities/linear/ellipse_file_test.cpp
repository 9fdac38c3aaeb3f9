// The ellipse's record in the drawing file, its geometry record, its creation by the block and its copy:
// what the writer writes, records of older file versions put together from their layout, damaged records.

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "database/entity_create.h"
#include "ellipse_test_support.h"
#include "foundation/qy_list.h"
#include "record_test_bytes.h"

namespace undo_test {
namespace {

using std::numbers::pi;

TEST_F(EllipseTest, NewEllipseIsAClosedUnitCircleWithA57ByteRecord) {
    auto* e = static_cast<VzDbEllipse*>(NewEntityOfType(model, kEntTypeEllipse));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::u16string(e->GetTypeName()), u"Ellipse");
    EXPECT_EQ(EllipseState::Of(*e), (EllipseState{0, 0, 1, 1, 0, 0, 0, false, true}));
    EXPECT_EQ(e->GetGeomSize(), 57u);
    EXPECT_TRUE(log.events.empty());

    e->SetCenter(CGePoint{1.5, -2});
    e->SetRadius1(4);
    e->SetRadius2(2.5);
    e->SetRotation(0.25);
    e->SetStartAngle(0.5);
    e->SetArcAngle(-2);
    e->SetSector(true);
    const WrittenRecord w = WriteRecord(*e);
    ASSERT_EQ(w.bytes.size(), w.baseSize + 57);
    double values[7];
    std::memcpy(values, w.bytes.data() + w.baseSize, sizeof values);
    const double expected[7] = {1.5, -2, 4, 2.5, 0.25, 0.5, -2};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(values[i], expected[i]) << i;
    EXPECT_EQ(w.bytes.back(), 1);

    VzDbEllipse copy(model);
    copy.flags &= ~kEntClosed;
    ASSERT_TRUE(ReadRecord(copy, w.bytes));
    EXPECT_EQ(EllipseState::Of(copy), EllipseState::Of(*e));
    EXPECT_TRUE(copy.IsChanged());
    // Written again, the record is the same byte for byte.
    EXPECT_EQ(WriteRecord(copy).bytes, w.bytes);
}

TEST_F(EllipseTest, OlderRecordsByVersion) {
    struct Case {
        int32_t version;
        bool leadingDoubles, elevationInRecord;
    };
    const Case cases[] = {{39, true, true},   {40, true, true},   {41, false, true},
                          {53, false, true},  {54, false, false}, {143, false, false}};
    for (const Case& c : cases) {
        RecordBytes b;
        PutOldCommonPart(b, c.version, 700 + c.version, 4.5);
        if (c.leadingDoubles)
            b.Put<double>(91).Put<double>(92).Put<double>(93);
        b.Put<double>(1).Put<double>(2);
        if (c.elevationInRecord)
            b.Put<double>(12);
        // Radii, rotation past a turn, a negative start angle, an arc sweep, a sector byte of 7.
        b.Put<double>(3).Put<double>(2).Put<double>(2 * pi + 0.5).Put<double>(-0.5).Put<double>(1.25);
        b.Put<uint8_t>(7);
        const size_t size = b.data.size();
        b.Put<uint32_t>(0xDEADBEEF);  // whatever follows stays unread

        VzDbEllipse ellipse(model);
        VzStream s;
        ASSERT_TRUE(StreamOpenMemory(s, b.data.data(), b.data.size()));
        s.version = c.version;
        s.idsByVersion = true;
        ASSERT_TRUE(ellipse.Load(s)) << c.version;
        EXPECT_EQ(s.count, size) << c.version;
        EXPECT_EQ(ellipse.key, uint64_t(700 + c.version));
        EXPECT_EQ(ellipse.cx, 1);
        EXPECT_EQ(ellipse.cy, 2);
        EXPECT_EQ(ellipse.r1, 3);
        EXPECT_EQ(ellipse.r2, 2);
        EXPECT_NEAR(ellipse.rotation, 0.5, 1e-12);
        EXPECT_NEAR(ellipse.startAngle, 2 * pi - 0.5, 1e-12);
        EXPECT_EQ(ellipse.sweep, 1.25);
        EXPECT_TRUE(ellipse.sector);
        EXPECT_TRUE(ellipse.flags & kEntClosed);
        EXPECT_EQ(ellipse.elevation, c.elevationInRecord ? 12 : 4.5) << c.version;
    }
}

TEST_F(EllipseTest, RecordRadiiAndSweepsThatMakeNoEllipse) {
    VzDbEllipse* source = Ellipse(5, 6, 7, 3, 0.5, 1, 2);
    const WrittenRecord w = WriteRecord(*source);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A second radius that is not a positive number makes both radii 1, the first taken or not.
    for (const double bad : {0.0, -2.0, nan, inf}) {
        std::vector<uint8_t> bytes = w.bytes;
        std::memcpy(bytes.data() + w.baseSize + 24, &bad, sizeof bad);
        VzDbEllipse copy(model);
        copy.r1 = 9;
        ASSERT_TRUE(ReadRecord(copy, bytes)) << bad;
        EXPECT_EQ(copy.r1, 1) << bad;
        EXPECT_EQ(copy.r2, 1) << bad;
        EXPECT_EQ(copy.cx, 5);
    }
    // A sweep of nearly a turn (or not a number) reads as a whole ellipse: start 0, no sector, closed,
    // whatever the sector byte says.
    for (const double sweep : {2 * pi - 1e-7, 0.0, nan, 4 * pi}) {
        std::vector<uint8_t> bytes = w.bytes;
        std::memcpy(bytes.data() + w.baseSize + 48, &sweep, sizeof sweep);
        bytes.back() = 1;
        VzDbEllipse copy(model);
        ASSERT_TRUE(ReadRecord(copy, bytes)) << sweep;
        EXPECT_EQ(copy.sweep, 0) << sweep;
        EXPECT_EQ(copy.startAngle, 0) << sweep;
        EXPECT_FALSE(copy.sector) << sweep;
        EXPECT_TRUE(copy.flags & kEntClosed) << sweep;
    }
    // An open arc clears a closed flag the common part carried.
    VzDbEllipse arc(model);
    ASSERT_TRUE(ReadRecord(arc, w.bytes));
    EXPECT_FALSE(arc.flags & kEntClosed);
}

TEST_F(EllipseTest, DamagedRecordsFailWithoutReadingPastTheirEnd) {
    VzDbEllipse* e = Ellipse(1, 2, 3, 1);
    const WrittenRecord w = WriteRecord(*e);
    for (size_t cut = w.baseSize; cut < w.bytes.size(); ++cut) {
        std::vector<uint8_t> bytes(w.bytes.begin(), w.bytes.begin() + static_cast<long>(cut));
        VzDbEllipse copy(model);
        bool error = false;
        EXPECT_FALSE(ReadRecord(copy, bytes, 0, &error)) << cut;
        EXPECT_TRUE(error) << cut;
    }
}

TEST_F(EllipseTest, GeometryRecordIsSevenDoublesAndTheSectorByteWithoutEvents) {
    VzDbEllipse* e = Ellipse(1, 2, 3, 1, 0.5, 1, 2);
    e->SetSector(true);
    log.events.clear();
    e->Update();
    uint8_t record[57] = {};
    EXPECT_FALSE(e->GetGeom(record, 56));
    ASSERT_TRUE(e->GetGeom(record, sizeof record));
    double values[7];
    std::memcpy(values, record, sizeof values);
    const double expected[7] = {1, 2, 3, 1, 0.5, 1, 2};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(values[i], expected[i]) << i;
    EXPECT_EQ(record[56], 1);

    VzDbEllipse* other = Ellipse(0, 0, 1, 1);
    EXPECT_FALSE(other->SetGeom(record, 56));
    other->Update();
    ASSERT_TRUE(other->SetGeom(record, sizeof record));
    EXPECT_EQ(EllipseState::Of(*other), EllipseState::Of(*e));
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(other->IsChanged());
}

TEST_F(EllipseTest, AddEllipseSetsUpQuietlyAndAnnouncesOnce) {
    log.events.clear();
    VzDbEllipse* e = model->AddEllipse(CGePoint{3, 4}, 5, 2, 2 * pi + 1, 7, -1);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].id, VZ_EVENT_ADDENTITY);
    EXPECT_NEAR(e->rotation, 1, 1e-12);
    EXPECT_NEAR(e->startAngle, 7 - 2 * pi, 1e-12);
    EXPECT_EQ(e->sweep, -1);
    EXPECT_FALSE(e->flags & kEntClosed);
    EXPECT_FALSE(e->IsChanged());
    // Extents cover the arc: its start point lies inside them.
    const CGePoint s = e->StartPoint();
    EXPECT_TRUE(s.x >= e->extents.x1 && s.x <= e->extents.x2 && s.y >= e->extents.y1 && s.y <= e->extents.y2);

    // Radii that are not both positive leave both at 1; a full sweep gives the whole ellipse, start 0.
    VzDbEllipse* whole = model->AddEllipse(CGePoint{0, 0}, 5, -2, 0, 1, 2 * pi);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(EllipseState::Of(*whole), (EllipseState{0, 0, 1, 1, 0, 0, 0, false, true}));

    // The skip flag makes it silent once.
    log.events.clear();
    model->EditMark = true;
    ASSERT_NE(model->AddEllipse(CGePoint{0, 0}, 2, 1, 0, 0, 0), nullptr);
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(model->EditMark);
}

TEST_F(EllipseTest, CrossingHitTestFindsTheOutlineNotTheEmptyInside) {
    VzDbEllipse* e = Ellipse(0, 0, 10, 4);
    // A box on the outline at the end of the first axis, one in the empty middle, one outside.
    EXPECT_TRUE(e->HitTest(CGeLine{9.5, -0.5, 10.5, 0.5}, 1, 0));
    EXPECT_FALSE(e->HitTest(CGeLine{-0.5, -0.5, 0.5, 0.5}, 1, 0));
    EXPECT_FALSE(e->HitTest(CGeLine{11, 11, 12, 12}, 1, 0));
    // Without crossing only a box holding the whole ellipse selects it.
    EXPECT_FALSE(e->HitTest(CGeLine{9.5, -0.5, 10.5, 0.5}, 0, 0));
    EXPECT_TRUE(e->HitTest(CGeLine{-11, -5, 11, 5}, 0, 0));
    // An arc of the upper half does not reach the lower end of the second axis.
    VzDbEllipse* arc = Ellipse(0, 0, 10, 4, 0, 0, pi);
    EXPECT_TRUE(arc->HitTest(CGeLine{-0.5, 3.5, 0.5, 4.5}, 1, 0));
    EXPECT_FALSE(arc->HitTest(CGeLine{-0.5, -4.5, 0.5, -3.5}, 1, 0));
}

TEST_F(EllipseTest, CopyCarriesTheGeometryIntoBlockOrCollector) {
    VzDbEllipse* e = Ellipse(1, 2, 3, 1, 0.5, 1, 2);
    e->SetSector(true);
    e->SetColor(0x123456);
    VzDbEntity* copy = e->Clone(nullptr, nullptr);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->type, kEntTypeEllipse);
    EXPECT_EQ(EllipseState::Of(*static_cast<VzDbEllipse*>(copy)), EllipseState::Of(*e));
    EXPECT_EQ(copy->color, 0x123456u);
    EXPECT_TRUE(model->IsMember(copy));

    CQyList collected;
    EntityState().CopyTargetList = &collected;
    const size_t before = model->EntityCount();
    VzDbEntity* gathered = e->CopyToBlock(model);
    EntityState().CopyTargetList = nullptr;
    ASSERT_NE(gathered, nullptr);
    EXPECT_EQ(model->EntityCount(), before);
    EXPECT_EQ(collected.GetFirst(), gathered);
}

}  // namespace
}  // namespace undo_test
