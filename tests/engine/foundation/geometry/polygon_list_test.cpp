/*
 * Exercises a list of polyline items end to end: building and copying items, measuring and
 * transforming them, turning them into lines, and saving them to memory, files and clipboard
 * blocks. The tests share helpers: Items gathers the polygon items in list order, AddPoints builds
 * one from a point vector, and Sample fills a list whose byte record is made by Record.
 * ExpectSameAsSample then checks what survives a read, which is less than what Sample put in,
 * because closed flags, bulges and vertex user values are not stored. The expected byte offsets
 * and damage positions all depend on the order in which Sample adds its items.
 */
#include "foundation/geometry/polygon_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "engine/foundation/geometry/geometry_test_support.h"
#include "support/temp_folder.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/vz_stream.h"

// The polygon list, its operations and its stream record.
namespace {

using namespace geomtest;

using PolygonListTest = GeometryTest;

// Walks with FirstPolygonItem and NextPolygonItem, so other item kinds in the same list are left
// out. The pointers refer to the list's own items and must not be used after the list is cleared
// or refilled.
std::vector<const CItemPline*> Items(const PolygonList& list) {
    std::vector<const CItemPline*> out;
    for (const CItemPline* item = FirstPolygonItem(list); item; item = NextPolygonItem(item))
        out.push_back(item);
    return out;
}

// Returns the item that now sits in the list, so a caller can go on setting fields such as
// secondValue or a vertex bulge on it.
CItemPline* AddPoints(PolygonList& list, const std::vector<CGePoint>& points, bool closed, uint64_t value = 0) {
    return AddPointsPolygon(list, points.data(), points.size(), closed, value);
}

TEST_F(PolygonListTest, ItemsAndTheirTag) {
    CItemPline empty(5);
    EXPECT_EQ(empty.tag, kPolygonItemTag);
    EXPECT_EQ(empty.type, 0);
    EXPECT_EQ(empty.userValue, 5u);
    EXPECT_TRUE(IsPolygonItem(&empty));
    EXPECT_FALSE(IsPolygonItem(nullptr));
    CItemLine line(CGeLine{0, 0, 1, 1});
    EXPECT_FALSE(IsPolygonItem(&line));

    EXPECT_EQ(CItemPline(1, 2, 1, 2).Count(), 1u);  // coinciding ends
    CItemPline seg(1, 2, 3, 4);
    EXPECT_EQ(seg.Count(), 2u);
    seg.userValue = 8;
    seg.secondValue = 9;
    seg.closed = 1;
    // Copy construction carries both values and the closed flag, unlike AddItemCopy in the next
    // test, which leaves secondValue at 0.
    CItemPline copy(seg);
    EXPECT_EQ(copy.userValue, 8u);
    EXPECT_EQ(copy.secondValue, 9u);
    EXPECT_TRUE(copy.IsClosed());
    EXPECT_EQ(copy.Count(), 2u);
}

TEST_F(PolygonListTest, AddingAndCopyingItems) {
    PolygonList list;
    AddPolygonItem(list, 3);
    CItemPline* square = AddPoints(list, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, 4);
    square->secondValue = 44;
    AddSegmentPolygon(list, CGeLine{0, 0, 5, 5});
    AddTwoPointPolygon(list, CGePoint{1, 1}, CGePoint{2, 2});
    AddItemCopy(list, *square);
    CGePolyline poly;
    poly.AddVertexXY(7, 7);
    AddPolylinePolygon(list, poly, 6);
    list.Append(new CItemLine(CGeLine{0, 0, 100, 100}));  // not a polygon item: passed over

    std::vector<const CItemPline*> items = Items(list);
    // Six of the seven appended items count: the empty one, the square, the two segments, the
    // square's copy and the one-vertex polyline.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[4]->userValue, 4u);
    EXPECT_EQ(items[4]->secondValue, 0u);  // AddItemCopy takes the polyline and the user value only
    EXPECT_TRUE(items[4]->IsClosed());
    EXPECT_EQ(PolygonListVertexCount(list), 0u + 4 + 2 + 2 + 4 + 1);

    PolygonList copy;
    // The target starts with an item of its own, so a result of exactly six shows that copying
    // replaces the old content instead of appending to it.
    AddPolygonItem(copy, 1);
    EXPECT_EQ(CopyPolygonList(copy, list, false), 6u);
    items = Items(copy);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[1]->userValue, 4u);
    EXPECT_EQ(items[1]->secondValue, 44u);
    // With true as the last argument the copies lose both user values but keep their vertices:
    // item 1 had 4 and 44 and still has its four corners.
    EXPECT_EQ(CopyPolygonList(copy, list, true), 6u);
    for (const CItemPline* item : Items(copy)) {
        EXPECT_EQ(item->userValue, 0u);
        EXPECT_EQ(item->secondValue, 0u);
    }
    EXPECT_EQ(Items(copy)[1]->Count(), 4u);

    // Onto itself: the items stay.
    EXPECT_EQ(CopyPolygonList(list, list, true), 6u);
    EXPECT_EQ(Items(list).size(), 6u);
    // Copying a list onto itself must not clear the source first, yet the flag still takes effect:
    // this value was 4 before the call.
    EXPECT_EQ(Items(list)[1]->userValue, 0u);

    SetPolygonListUserValues(list);
    for (const CItemPline* item : Items(list))
        EXPECT_EQ(item->userValue, 278u);

    // Header fields are made nonzero first, so that the zeros checked after PolygonListInit can
    // only come from its reset.
    list.headerValue1 = 5;
    list.values[2] = 1.5;
    PolygonListInit(list);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.headerValue1, 0);
    EXPECT_EQ(list.values[2], 0);
    PolygonListDestroy(nullptr);
    // Allocated with new because PolygonListDestroy is given the list itself to dispose of, along
    // with its item; the test does no delete of its own.
    auto* heap = new PolygonList;
    AddPolygonItem(*heap, 1);
    PolygonListDestroy(heap);
}

TEST_F(PolygonListTest, MeasuresAgainstHandComputedPolygons) {
    PolygonList list;
    // Filled with ones so that the 0 read back below shows the empty list overwrote the box rather
    // than leaving it alone.
    CGeLine box{1, 1, 1, 1};
    PolygonListExtents(list, box);
    EXPECT_EQ(box.x2, 0);
    EXPECT_EQ(PolygonListArea(list), 0);
    EXPECT_EQ(PolygonListLength(list), 0);
    EXPECT_FALSE(PolygonListCrossesBox(list, CGeLine{-100, -100, 100, 100}));

    AddPolygonItem(list, 0);                                                // no vertex: skipped
    AddPoints(list, {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);            // clockwise square: 100
    AddPoints(list, {{20, 0}, {24, 0}, {20, 3}}, false);                    // right triangle: 6, open
    AddPoints(list, {{30, 0}, {34, 0}, {34, 1}, {31, 1}, {31, 3}, {30, 3}}, true);  // L shape: 6
    AddPoints(list, {{-5, -5}, {50, 50}}, false);                           // two vertices: no area
    // Areas add up without sign and without regard to the closed flag: 100 for the clockwise
    // square, 6 for the open triangle, 6 for the L shape (4 x 1 plus 1 x 2), and 0 for the
    // segment.
    EXPECT_DOUBLE_EQ(PolygonListArea(list), 112);
    // Square 40, open triangle 4 + 5, L shape 4 + 1 + 3 + 2 + 1 + 3, segment sqrt(2) * 55.
    EXPECT_NEAR(PolygonListLength(list), 40 + 9 + 14 + 55 * std::sqrt(2.0), 1e-12);
    // The two-vertex item alone sets this box, so items without area still count towards the
    // extents.
    PolygonListExtents(list, box);
    EXPECT_EQ(box.x1, -5);
    EXPECT_EQ(box.y1, -5);
    EXPECT_EQ(box.x2, 50);
    EXPECT_EQ(box.y2, 50);

    // Straddles the square's side at x = 10. The long diagonal runs along y = x and passes this
    // box by, so it cannot cause the hit.
    EXPECT_TRUE(PolygonListCrossesBox(list, CGeLine{9, 4, 11, 6}));
    // The closing edge of the open triangle does not count; that of the square does.
    EXPECT_FALSE(PolygonListCrossesBox(list, CGeLine{19.9, 1.4, 20.1, 1.6}));
    // Hits the stored side from (10, 10) to (10, 0); the closing edge along y = 0 is tried by the
    // next check.
    EXPECT_TRUE(PolygonListCrossesBox(list, CGeLine{10.0 - 0.1, 0.5, 10.1, 0.6}));
    EXPECT_TRUE(PolygonListCrossesBox(list, CGeLine{4.9, -0.1, 5.1, 0.1}));  // square's closing edge
}

TEST_F(PolygonListTest, LineListTakesEveryEdgeAroundEachItem) {
    PolygonList list;
    AddPoints(list, {{0, 0}, {4, 0}, {4, 3}}, false);
    CQyList lines;
    // A leftover line in the target: the count of 3 below shows that the conversion empties the
    // target before filling it.
    AppendLineItem(lines, CGeLine{9, 9, 9, 9});
    EXPECT_EQ(PolygonListToLineList(list, lines), 3u);  // the closing edge is added for an open item
    ASSERT_EQ(lines.Count(), 3u);
    // The added closing edge comes last and runs from the final vertex (4, 3) back to the first
    // (0, 0).
    const auto* last = static_cast<const CItemLine*>(lines.GetLast());
    EXPECT_EQ(last->x1, 4);
    EXPECT_EQ(last->y1, 3);
    EXPECT_EQ(last->x2, 0);
    EXPECT_EQ(last->y2, 0);

    PolygonListClear(list);
    // Four points give three lines here: the last point lies 1e-8 from the first, so no fourth
    // line is added to close the gap.
    AddPoints(list, {{0, 0}, {4, 0}, {4, 3}, {0, 1e-8}}, false);  // ends within the tolerance
    AddPoints(list, {{7, 7}}, false);                              // too few points for SetFromPoints
    // Given its vertex directly, so the item really holds one point; it must add no line of zero
    // length.
    CItemPline* single = AddPolygonItem(list, 0);
    single->AddVertexXY(3, 3);
    EXPECT_EQ(PolygonListToLineList(list, lines), 3u);
    EXPECT_EQ(lines.Count(), 3u);
}

// Each step works on the result of the one before, so the expected points hold only in this order.
// The triangle (1,0), (2,0), (2,1) first moves to (2,1), (3,1), (3,2).
TEST_F(PolygonListTest, TransformsAndOpening) {
    PolygonList list;
    AddPoints(list, {{1, 0}, {2, 0}, {2, 1}}, true);
    MovePolygonList(list, 1, 1);
    EXPECT_EQ(Points(*Items(list)[0])[0].x, 2);
    // A positive angle turns counterclockwise: about (2, 1), the vertex (3, 1) goes to (2, 2).
    RotatePolygonList(list, CGePoint{2, 1}, std::numbers::pi / 2);
    std::vector<CGePoint> p = Points(*Items(list)[0]);
    EXPECT_NEAR(p[1].x, 2, 1e-12);
    EXPECT_NEAR(p[1].y, 2, 1e-12);
    // Undoes the turn first and then shifts by (-1, -1), which brings the triangle back to where
    // it began, with its second vertex at (2, 0).
    RotateMovePolygonList(list, CGePoint{2, 1}, -std::numbers::pi / 2, CGePoint{-1, -1});
    p = Points(*Items(list)[0]);
    EXPECT_NEAR(p[1].x, 2, 1e-12);
    EXPECT_NEAR(p[1].y, 0, 1e-12);
    // Scales each axis from the base point (1, 0): the vertex (2, 1) becomes (1 + 1 x 2, 0 + 1 x
    // 3) = (3, 3).
    ScalePolygonList(list, CGePoint{1, 0}, 2, 3);
    p = Points(*Items(list)[0]);
    EXPECT_NEAR(p[2].x, 3, 1e-12);
    EXPECT_NEAR(p[2].y, 3, 1e-12);
    // Mirroring in the line y = x swaps the coordinates, so the second vertex goes from (3, 0) to
    // (0, 3).
    MirrorPolygonList(list, CGeLine{0, 0, 1, 1});
    p = Points(*Items(list)[0]);
    EXPECT_NEAR(p[1].x, 0, 1e-12);
    EXPECT_NEAR(p[1].y, 3, 1e-12);

    CItemPline* item = const_cast<CItemPline*>(Items(list)[0]);
    // Marks the first vertex, because opening a closed item repeats that vertex at the end, bulge
    // and flags included: three vertices become four and the outline keeps its closing edge.
    item->First()->bulge = 0.5;
    item->First()->flags = 3;
    OpenPolygonList(list);
    EXPECT_FALSE(item->IsClosed());
    ASSERT_EQ(item->Count(), 4u);
    EXPECT_EQ(item->Last()->x, item->First()->x);
    EXPECT_EQ(item->Last()->bulge, 0.5);
    EXPECT_EQ(item->Last()->flags, 3);
}

// ---- the stream record ----

PolygonList& Sample(PolygonList& list) {
    // The three items cover distinct record cases: a closed triangle with vertex data that the
    // record drops, an item with no vertices, and an item whose user value has all bits set.
    list.headerValue1 = -3;
    list.headerValue2 = 1234567890123;
    list.values[0] = 0.25;
    list.values[4] = -1e300;
    CItemPline* closed = AddPoints(list, {{0, 0}, {10, 0}, {10, 10}}, true, 77);
    closed->First()->bulge = 0.4;
    closed->First()->userValue = 5;
    AddPolygonItem(list, 0);
    AddPoints(list, {{-1.5, 2.25}, {3, 4}}, false, UINT64_MAX);
    return list;
}

std::vector<uint8_t> Record(const PolygonList& list) {
    // A null buffer asks for the size only. That size is 8 bytes more than the record itself, and
    // the writer is then given a block of exactly that length.
    const uint64_t measured = PolygonListWriteMemory(list, nullptr, 0);
    EXPECT_GE(measured, 8u);
    std::vector<uint8_t> block(measured);
    EXPECT_EQ(PolygonListWriteMemory(list, block.data(), block.size()), measured);
    // Leaves the bare record, so its size and the cut positions in the tests count record bytes
    // only.
    block.resize(measured - 8);
    return block;
}

// The ASSERT checks leave only this helper, not the calling test, and they keep the indexing below
// within the items and vertices found.
void ExpectSameAsSample(const PolygonList& read) {
    EXPECT_EQ(read.headerValue1, -3);
    EXPECT_EQ(read.headerValue2, 1234567890123);
    EXPECT_EQ(read.values[0], 0.25);
    EXPECT_EQ(read.values[4], -1e300);
    const std::vector<const CItemPline*> items = Items(read);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->userValue, 77u);
    EXPECT_FALSE(items[0]->IsClosed());  // the closed flag is not stored
    ASSERT_EQ(items[0]->Count(), 3u);
    EXPECT_EQ(items[0]->First()->bulge, 0);
    EXPECT_EQ(items[0]->First()->userValue, 0u);
    EXPECT_EQ(items[0]->VertexAt(2)->y, 10);
    EXPECT_EQ(items[1]->Count(), 0u);
    EXPECT_EQ(items[2]->userValue, UINT64_MAX);
    EXPECT_EQ(items[2]->First()->x, -1.5);
    EXPECT_EQ(items[2]->First()->y, 2.25);
}

TEST_F(PolygonListTest, RecordLayoutAndRoundTrip) {
    PolygonList list;
    Sample(list);
    list.Append(new CItemLine(CGeLine{0, 0, 1, 1}));  // not written
    const std::vector<uint8_t> record = Record(list);
    // The header takes 64 bytes: item count, two header values and five doubles. An item takes 16
    // for its user value and vertex count, plus 16 a vertex, so the whole is 64 + 64 + 16 + 48 =
    // 192.
    ASSERT_EQ(record.size(), 64u + (16 + 3 * 16) + 16 + (16 + 2 * 16));
    // Copies the bytes out rather than casting the pointer, which avoids reading a byte buffer
    // through another type.
    auto int64At = [&](size_t offset) {
        int64_t v;
        std::memcpy(&v, record.data() + offset, 8);
        return v;
    };
    auto doubleAt = [&](size_t offset) {
        double v;
        std::memcpy(&v, record.data() + offset, 8);
        return v;
    };
    EXPECT_EQ(int64At(0), 3);
    EXPECT_EQ(int64At(8), -3);
    EXPECT_EQ(int64At(16), 1234567890123);
    EXPECT_EQ(doubleAt(24), 0.25);
    EXPECT_EQ(doubleAt(56), -1e300);
    EXPECT_EQ(int64At(64), 77);
    EXPECT_EQ(int64At(72), 3);
    // Vertices of the first item start at 80, so this is the y of its second vertex (10, 0), and
    // the next check reads the x of its third.
    EXPECT_EQ(doubleAt(80 + 16 + 8), 0.0);
    EXPECT_EQ(doubleAt(80 + 32), 10.0);
    EXPECT_EQ(int64At(128), 0);
    EXPECT_EQ(int64At(136), 0);
    // UINT64_MAX read back as a signed number.
    EXPECT_EQ(int64At(144), -1);
    EXPECT_EQ(int64At(152), 2);

    PolygonList read;
    // Must be gone after the read, since the check below wants three items.
    AddPolygonItem(read, 1);
    ASSERT_TRUE(PolygonListReadMemory(read, record.data(), record.size()));
    ExpectSameAsSample(read);

    // A block with no room for the byte after the record is refused, and so is a null or empty block.
    std::vector<uint8_t> tight(record.size());
    EXPECT_EQ(PolygonListWriteMemory(list, tight.data(), tight.size()), 0u);
    EXPECT_FALSE(PolygonListReadMemory(read, nullptr, 100));
    EXPECT_FALSE(PolygonListReadMemory(read, record.data(), 0));
}

TEST_F(PolygonListTest, RecordReadDropsRepeatedPoints) {
    PolygonList list;
    // Switched off while adding, so that the list really holds (1, 1) twice, and on again before
    // the read: three vertices go into the record and two come out.
    GeState().SkipRepeatedVertices = false;
    AddPoints(list, {{1, 1}, {1, 1}, {2, 2}}, false, 0);
    GeState().SkipRepeatedVertices = true;
    const std::vector<uint8_t> record = Record(list);
    PolygonList read;
    ASSERT_TRUE(PolygonListReadMemory(read, record.data(), record.size()));
    EXPECT_EQ(Items(read)[0]->Count(), 2u);
}

TEST_F(PolygonListTest, CutOrDamagedRecordsFailCleanly) {
    PolygonList list;
    Sample(list);
    const std::vector<uint8_t> record = Record(list);
    // Every shorter block fails, and only whole items are kept.
    for (size_t size = 1; size < record.size(); ++size) {
        std::vector<uint8_t> cut(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(size));
        PolygonList read;
        EXPECT_FALSE(PolygonListReadMemory(read, cut.data(), cut.size())) << size;
        const std::vector<const CItemPline*> items = Items(read);
        // Even the longest cut lacks a byte of the third item, so at most two can be whole. If the
        // first is there, it has all its vertices.
        EXPECT_LE(items.size(), 2u);
        if (!items.empty()) {
            EXPECT_EQ(items[0]->Count(), 3u);
        }
    }

    // Counts that the block cannot hold are refused before anything is made of them.
    struct Damage {
        // Byte position of a count in the record: 0 for the items, 72 for the vertices of the
        // first item, 152 for those of the third.
        size_t offset;
        int64_t value;
    };
    // Covers negative counts, counts whose byte size overflows (2^60 vertices of 16 bytes is 2^64,
    // which wraps to 0 in 64 bits), and counts just one too high: a third vertex at 152 needs 48
    // bytes where 32 remain.
    for (const Damage d : {Damage{0, -1}, Damage{0, INT64_MAX}, Damage{0, int64_t{1} << 62}, Damage{0, 4},
                           Damage{72, -5}, Damage{72, int64_t{1} << 60}, Damage{72, 1000}, Damage{152, 3}}) {
        std::vector<uint8_t> bad = record;
        std::memcpy(bad.data() + d.offset, &d.value, 8);
        PolygonList read;
        EXPECT_FALSE(PolygonListReadMemory(read, bad.data(), bad.size())) << d.offset << " " << d.value;
        EXPECT_FALSE(PolygonListFromClipboardData(read, bad.data(), bad.size()));
        // Comes after the clipboard call, so it describes that one: a failed clipboard read leaves
        // no items, whereas the loop above accepts whole items left by PolygonListReadMemory.
        EXPECT_TRUE(read.IsEmpty());
    }

    // A stream reader reports the failure through the stream's flag too.
    std::vector<uint8_t> bad = record;
    // Positive, and 2^40 times 16 still fits in 64 bits, so no overflow gives it away; it is
    // simply far more than the block holds.
    const int64_t huge = int64_t{1} << 40;
    std::memcpy(bad.data(), &huge, 8);
    VzStream stream;
    ASSERT_TRUE(StreamOpenMemory(stream, bad.data(), bad.size()));
    PolygonList read;
    EXPECT_FALSE(PolygonListRead(read, stream));
    EXPECT_TRUE(stream.error);
}

TEST_F(PolygonListTest, RecordThroughAFile) {
    TempFolder folder;
    const std::u16string name = folder.Engine("polygons.bin");
    PolygonList list;
    Sample(list);
    VzStream out;
    ASSERT_TRUE(StreamOpenWrite(out, name.c_str()));
    EXPECT_TRUE(PolygonListWrite(list, out));
    StreamClose(out);
    // Looked at after StreamClose, so that an error raised while closing is caught as well.
    ASSERT_FALSE(out.error);

    VzStream in;
    ASSERT_TRUE(StreamOpenRead(in, name.c_str()));
    PolygonList read;
    EXPECT_TRUE(PolygonListRead(read, in));
    ExpectSameAsSample(read);
    StreamClose(in);

    // The same file cut inside the last item; and one whose vertex count runs past the end of the file.
    std::string bytes = ReadTestFile(folder.Native("polygons.bin"));
    WriteTestFile(folder.Native("cut.bin"), bytes.substr(0, bytes.size() - 5));
    // Goes into the first item's vertex count at offset 72, as in the memory record; a million
    // vertices would need 16,000,000 bytes.
    const int64_t many = 1000000;
    std::memcpy(bytes.data() + 72, &many, 8);
    WriteTestFile(folder.Native("count.bin"), bytes);
    for (const char* file : {"cut.bin", "count.bin"}) {
        VzStream damaged;
        ASSERT_TRUE(StreamOpenRead(damaged, folder.Engine(file).c_str()));
        PolygonList partial;
        EXPECT_FALSE(PolygonListRead(partial, damaged)) << file;
        StreamClose(damaged);
    }
}

TEST_F(PolygonListTest, ClipboardData) {
    EXPECT_EQ(std::u16string(kPolygonListClipboardFormat), u"CF_VZPLINES");
    PolygonList list;
    Sample(list);
    const std::vector<uint8_t> record = Record(list);
    const std::vector<uint8_t> data = PolygonListToClipboardData(list);
    // Clipboard data is the record followed by 40 zero bytes, and the read below has to accept
    // that tail.
    ASSERT_EQ(data.size(), record.size() + 40);
    EXPECT_TRUE(std::equal(record.begin(), record.end(), data.begin()));
    for (size_t i = record.size(); i < data.size(); ++i)
        EXPECT_EQ(data[i], 0) << i;
    PolygonList read;
    ASSERT_TRUE(PolygonListFromClipboardData(read, data.data(), data.size()));
    ExpectSameAsSample(read);

    // An empty list is a record of its header alone, and reads back as no items.
    PolygonList empty;
    const std::vector<uint8_t> none = PolygonListToClipboardData(empty);
    ASSERT_EQ(none.size(), 64u + 40);
    // The target still holds the three sample items from the read above, so its being empty
    // afterwards shows that reading an empty record clears it.
    EXPECT_TRUE(PolygonListFromClipboardData(read, none.data(), none.size()));
    EXPECT_TRUE(read.IsEmpty());
}

}  // namespace
