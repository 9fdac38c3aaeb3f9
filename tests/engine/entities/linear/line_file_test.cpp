// The line's record in the drawing file: what the writer writes, records of older file versions built
// here from their layout, and damaged records.

#include <cstring>
#include <vector>

#include "foundation/vz_stream.h"
#include "line_test_support.h"
#include "record_test_bytes.h"

namespace {

// Writes lines to records in memory, checks the bytes, and reads them back into other lines.
// WriteRecord returns the bytes with baseSize, the offset where the line's own part begins after
// the common entity part, and the tests count their offsets from there. Records of older versions
// are put together value by value and given to Load through a stream whose version is set by hand.
// The last tests copy lines within a drawing and into another one. Since arrows hold counted
// references to dimension styles, the style counts are checked after reading and copying.
TEST_F(LineTest, NewLineRecordIs33BytesAfterTheCommonPart) {
    VzDbLine* line = Line(0, 0, 1, 0);
    const WrittenRecord w = WriteRecord(*line);
    // Four doubles for the two ends take 32 bytes, and the content flags take one more.
    ASSERT_EQ(w.bytes.size(), w.baseSize + 33);
    double values[4];
    std::memcpy(values, w.bytes.data() + w.baseSize, sizeof values);
    // The doubles are start x, start y, end x and end y, so index 2 is the end's x.
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[2], 1);
    // Flags of 0 say that no optional values follow.
    EXPECT_EQ(w.bytes.back(), 0);
}

// Elevations, widths and arrows are written only when the line has them, and always as pairs for
// both ends. The flag byte is 3 for elevations with widths and 4 for arrows alone.
TEST_F(LineTest, ContentFlagsAnnounceWhatFollows) {
    VzDbLine* line = Line(1, 2, 3, 4);
    line->SetEndZ(2);
    line->SetStartWidth(0.5);
    WrittenRecord w = WriteRecord(*line);
    // Only one elevation and one width were set, yet each pair is written whole: 4 doubles, 32
    // bytes.
    ASSERT_EQ(w.bytes.size(), w.baseSize + 33 + 32);
    EXPECT_EQ(w.bytes[w.baseSize + 32], 3);
    double values[4];
    std::memcpy(values, w.bytes.data() + w.baseSize + 33, sizeof values);
    EXPECT_EQ(values[0], 0);    // start z
    EXPECT_EQ(values[1], 2);    // end z
    EXPECT_EQ(values[2], 0.5);  // start width
    EXPECT_EQ(values[3], 0);

    VzDbLine* arrowed = Line(0, 0, 5, 0);
    VzDbDimStyle* style = Style(u"Ends", 0, 0);
    arrowed->SetArrow(1, style);
    w = WriteRecord(*arrowed);
    // Two 8-byte style ids, with 0 for the end that has no arrow.
    ASSERT_EQ(w.bytes.size(), w.baseSize + 33 + 16);
    EXPECT_EQ(w.bytes[w.baseSize + 32], 4);
    uint64_t ids[2];
    std::memcpy(ids, w.bytes.data() + w.baseSize + 33, sizeof ids);
    EXPECT_EQ(ids[0], 0u);
    // The file holds the style's key, not the run-time serial that the property texts use.
    EXPECT_EQ(ids[1], style->key);
}

TEST_F(LineTest, RecordReadsBackWhatWasWritten) {
    VzDbLine* line = Line(-1.5, 2.25, 1e6, -3);
    line->SetStartZ(7);
    line->SetEndZ(-7);
    line->SetStartWidth(1);
    line->SetEndWidth(2);
    line->SetSolid(true);
    VzDbDimStyle* a = Style(u"A", 0, 0);
    VzDbDimStyle* b = Style(u"B", 0, 0);
    line->SetArrow(0, a);
    line->SetArrow(1, b);
    const WrittenRecord w = WriteRecord(*line);

    VzDbLine copy(ms);
    copy.SetArrow(0, b);  // replaced by what the record says
    ASSERT_TRUE(ReadRecord(copy, w.bytes));
    EXPECT_EQ(copy.seg.x1, -1.5);
    EXPECT_EQ(copy.seg.y1, 2.25);
    EXPECT_EQ(copy.seg.x2, 1e6);
    EXPECT_EQ(copy.seg.y2, -3);
    EXPECT_EQ(copy.StartZ(), 7);
    EXPECT_EQ(copy.EndZ(), -7);
    EXPECT_EQ(copy.StartWidth(), 1);
    EXPECT_EQ(copy.EndWidth(), 2);
    EXPECT_TRUE(copy.IsSolid());
    EXPECT_EQ(copy.GetArrow(0), a);
    EXPECT_EQ(copy.GetArrow(1), b);
    // Reading leaves the line marked as changed.
    EXPECT_TRUE(copy.IsChanged());
    // Counted references: a, b held by both lines.
    EXPECT_EQ(a->RefCount(), 2u);
    // The copy had b at its start before reading. A count of 2 and not 3 shows that this earlier
    // reference was released when the record put a there.
    EXPECT_EQ(b->RefCount(), 2u);

    // A plain record clears what the line had before.
    VzDbLine* plain = Line(0, 0, 1, 0);
    // The plain record's flags are 0, so it carries no elevations, widths or arrows; the reader
    // has to reset them itself and give back the references to a and b.
    ASSERT_TRUE(ReadRecord(copy, WriteRecord(*plain).bytes));
    EXPECT_EQ(copy.StartZ(), 0);
    EXPECT_EQ(copy.EndWidth(), 0);
    EXPECT_EQ(copy.GetArrow(0), nullptr);
    EXPECT_EQ(copy.GetArrow(1), nullptr);
    EXPECT_EQ(a->RefCount(), 1u);
}

// Builds a record as each older version laid it out and checks both the values and the exact
// number of bytes read. Up to 53 a z follows each point; 59 and later have two elevations after
// the points; 111 adds one spare byte and 112 a second; 123 adds the two arrow ids.
TEST_F(LineTest, OlderRecordsByVersion) {
    VzDbDimStyle* style = Style(u"Old", 0, 0);
    struct Case {
        int32_t version;
        bool zAfterPoints, endZ, arrows;
        int spare;
    };
    // Several versions stand on both sides of a change, such as 53 and 54 or 122 and 123, so a
    // limit that is off by one fails here.
    const Case cases[] = {
        {53, true, false, false, 0}, {54, false, false, false, 0}, {59, false, true, false, 0},
        {111, false, true, false, 1}, {112, false, true, false, 2}, {122, false, true, false, 2},
        {123, false, true, true, 2}, {143, false, true, true, 2},
    };
    for (const Case& c : cases) {
        RecordBytes b;
        PutOldCommonPart(b, c.version, 900 + c.version, 4.5);
        b.Put<double>(1).Put<double>(2);
        if (c.zAfterPoints)
            b.Put<double>(11);
        b.Put<double>(3).Put<double>(4);
        if (c.zAfterPoints)
            b.Put<double>(12);
        if (c.endZ)
            b.Put<double>(5).Put<double>(6);
        // Filler that is not zero, so a reader that took these bytes for data would be noticed.
        for (int i = 0; i < c.spare; ++i)
            b.Put<uint8_t>(0xEE);
        if (c.arrows)
            b.Put<uint64_t>(style->key).Put<uint64_t>(0);
        // Taken before the trailing bytes are added; the count after Load must equal it, which
        // catches reading too little as well as too much.
        const size_t size = b.data.size();
        b.Put<uint32_t>(0xDEADBEEF);  // whatever follows stays unread

        VzDbLine line(ms);
        // None of these versions stores widths, so Load has to clear this one; the check below
        // expects 0.
        line.SetStartWidth(3);
        VzStream s;
        ASSERT_TRUE(StreamOpenMemory(s, b.data.data(), b.data.size()));
        s.version = c.version;
        s.idsByVersion = true;
        ASSERT_TRUE(line.Load(s)) << c.version;
        EXPECT_EQ(s.count, size) << c.version;
        EXPECT_EQ(line.key, uint64_t(900 + c.version));
        EXPECT_EQ(line.seg.x1, 1);
        EXPECT_EQ(line.seg.y1, 2);
        EXPECT_EQ(line.seg.x2, 3);
        EXPECT_EQ(line.seg.y2, 4) << c.version;
        // With a z after each point, the second one, 12, ends up as the elevation and replaces the
        // 4.5 of the common part.
        EXPECT_EQ(line.elevation, c.zAfterPoints ? 12 : 4.5) << c.version;
        EXPECT_EQ(line.StartZ(), c.endZ ? 5 : 0);
        EXPECT_EQ(line.EndZ(), c.endZ ? 6 : 0);
        EXPECT_EQ(line.StartWidth(), 0);
        EXPECT_EQ(line.GetArrow(0), c.arrows ? style : nullptr) << c.version;
        EXPECT_EQ(line.GetArrow(1), nullptr);
    }
}

TEST_F(LineTest, DamagedRecordsFailWithoutReadingPastTheirEnd) {
    VzDbLine* line = Line(1, 2, 3, 4);
    line->SetEndZ(1);
    line->SetEndWidth(2);
    line->SetArrow(0, Style(u"", 0, 0));
    const WrittenRecord w = WriteRecord(*line);
    // Every cut of the line part fails.
    for (size_t cut = w.baseSize; cut < w.bytes.size(); ++cut) {
        std::vector<uint8_t> bytes(w.bytes.begin(), w.bytes.begin() + static_cast<long>(cut));
        VzDbLine copy(ms);
        EXPECT_FALSE(ReadRecord(copy, bytes)) << cut;
    }
    // An arrow id that no style has leaves that end without an arrow.
    std::vector<uint8_t> bytes = w.bytes;
    const uint64_t unknown = 999999;
    // The arrow ids are the last 16 bytes, so this overwrites the id of the start arrow.
    std::memcpy(bytes.data() + bytes.size() - 16, &unknown, sizeof unknown);
    VzDbLine copy(ms);
    ASSERT_TRUE(ReadRecord(copy, bytes));
    EXPECT_EQ(copy.GetArrow(0), nullptr);
    EXPECT_EQ(copy.EndWidth(), 2);
    // A negative width cannot come in through the file either.
    const double negative = -5;
    bytes = w.bytes;
    // Past the 33 fixed bytes come the two elevations, 16 bytes, and the start width, 8 bytes; the
    // end width is next.
    std::memcpy(bytes.data() + w.baseSize + 33 + 16 + 8, &negative, sizeof negative);
    ASSERT_TRUE(ReadRecord(copy, bytes));
    EXPECT_EQ(copy.EndWidth(), 0);
}

// A clone takes its own reference to the arrow style, so the count goes from 1 to 2. Erasing the
// clone keeps that reference, as an erased line can come back; only destroying it releases it.
TEST_F(LineTest, CopyCarriesGeometryAndArrowsWithTheirReferences) {
    VzDbLine* line = Line(1, 2, 3, 4);
    line->SetStartZ(1);
    line->SetEndWidth(2);
    VzDbDimStyle* style = Style(u"", 0, 0);
    line->SetArrow(1, style);
    EXPECT_EQ(style->RefCount(), 1u);
    VzDbEntity* copy = line->Clone(nullptr, nullptr);
    ASSERT_NE(copy, nullptr);
    auto* c = static_cast<VzDbLine*>(copy);
    EXPECT_EQ(c->seg.x2, 3);
    EXPECT_EQ(c->StartZ(), 1);
    EXPECT_EQ(c->EndWidth(), 2);
    EXPECT_EQ(c->GetArrow(1), style);
    EXPECT_EQ(style->RefCount(), 2u);
    // The style cannot go while lines use it, erased ones included.
    c->SetErased(true);
    EXPECT_FALSE(drawing->DimStyles().Remove(style));
    ms->DestroyEntity(c);
    EXPECT_EQ(style->RefCount(), 1u);
    line->SetArrow(1, nullptr);
    EXPECT_EQ(style->RefCount(), 0u);
    EXPECT_TRUE(drawing->DimStyles().Remove(style));

    // The copy collector takes the copy instead of the block.
    CQyList collected;
    EntityState().CopyTargetList = &collected;
    const size_t before = ms->EntityCount();
    VzDbEntity* collectedCopy = line->CopyToBlock(ms);
    // The list is a local and the pointer to it is engine state, so it must be cleared before the
    // list goes out of scope.
    EntityState().CopyTargetList = nullptr;
    EXPECT_EQ(collected.GetFirst(), collectedCopy);
    EXPECT_EQ(ms->EntityCount(), before);
}

// A line may only point to styles of its own drawing, so the copy gets a style of the same name
// and settings in the other drawing's table. Each drawing counts its own references, which is why
// both counts are 1.
TEST_F(LineTest, CopyIntoAnotherDrawingTakesItsStyleThere) {
    VzDbLine* line = Line(0, 0, 1, 0);
    VzDbDimStyle* style = Style(u"Pointy", 3, 0);
    line->SetArrow(0, style);
    VzDrawing other;
    other.ResetToDefaults();
    VzDbEntity* copy = line->CopyToDrawing(other.ModelSpace());
    ASSERT_NE(copy, nullptr);
    VzDbDimStyle* there = static_cast<VzDbLine*>(copy)->GetArrow(0);
    ASSERT_NE(there, nullptr);
    EXPECT_NE(there, style);
    EXPECT_TRUE(other.DimStyles().IsMember(there));
    EXPECT_EQ(there->GetName(), u"Pointy");
    EXPECT_EQ(there->settings.arrow1, 3);
    EXPECT_EQ(style->RefCount(), 1u);
    EXPECT_EQ(there->RefCount(), 1u);
}

}  // namespace
