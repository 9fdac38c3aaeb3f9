// The polyline's record in the drawing file and its geometry record: what the writer writes reads back,
// records of older file versions built here from their layout, and damaged records.

#include <cstring>
#include <numbers>
#include <vector>

#include "foundation/vz_stream.h"
#include "polyline_test_support.h"
#include "record_test_bytes.h"

// Saved polylines are checked by building one with Pline or ZigZag, turning it into bytes with
// WriteRecord and loading those into a fresh VzDbPolyline with ReadRecord. WrittenRecord also
// gives baseSize, the offset where the polyline's own part begins, from which the layout and
// damage checks count. Old layouts are put together by hand after PutOldCommonPart and read with
// their version number. GetGeom and SetGeom are a separate path that restores the same object, and
// there the order of calls matters, because an overflow block serves only the next restore.
TEST_F(PolylineTest, RecordReadsBackWhatWasWritten) {
    VzDbPolyline* pl = Pline({{0, 0, 0.5, 1, 2}, {10, 0, 0, 0.5, 0.25}, {10, 5, -0.25}}, kFitBulge, true);
    pl->FirstVertex()->z = 3.5;
    pl->LastVertex()->flags = 0;
    pl->SetKey(4711);
    const WrittenRecord w = WriteRecord(*pl);

    VzDbPolyline copy(ms);
    ASSERT_TRUE(ReadRecord(copy, w.bytes));
    EXPECT_EQ(copy.userKey, 4711);
    EXPECT_EQ(copy.vertexCount, 3);
    EXPECT_TRUE(copy.IsClosed());
    // kPlineHasBulges is masked out on both sides, so a difference in that one bit does not fail
    // the comparison; the bulges themselves are compared vertex by vertex below.
    EXPECT_EQ(copy.plineFlags & ~kPlineHasBulges, pl->plineFlags & ~kPlineHasBulges);
    const VzVertex* a = pl->FirstVertex();
    const VzVertex* b = copy.FirstVertex();
    for (; a && b; a = a->Next(), b = b->Next()) {
        EXPECT_EQ(a->x, b->x);
        EXPECT_EQ(a->y, b->y);
        EXPECT_EQ(a->z, b->z);
        EXPECT_EQ(a->bulge, b->bulge);
        EXPECT_EQ(a->startWidth, b->startWidth);
        EXPECT_EQ(a->endWidth, b->endWidth);
    }
    // The loop stops at the end of the shorter list, so both pointers must be null here to prove
    // that the lists are equally long.
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(copy.current, copy.LastVertex());
}

TEST_F(PolylineTest, StraightPolylineWritesNoBulgesAndConstantWidthOneValue) {
    VzDbPolyline* pl = Pline({{0, 0}, {1, 0}, {1, 1}});
    WrittenRecord w = WriteRecord(*pl);
    // flags, fit kind, count, then x, y, z per vertex.
    EXPECT_EQ(w.bytes.size(), w.baseSize + 4 + 1 + 4 + 3 * 24);
    // The flags are the first four bytes of the polyline part; memcpy reads them without requiring
    // the offset to be aligned.
    uint32_t flags = 0;
    std::memcpy(&flags, w.bytes.data() + w.baseSize, 4);
    EXPECT_EQ(flags & kPlineHasBulges, 0u);

    for (VzVertex* v = pl->FirstVertex(); v; v = v->Next())
        v->startWidth = v->endWidth = 2.0;
    // The shared width is set in the vertices, in the polyline and in the flags, so that all three
    // agree before writing.
    pl->width = 2.0;
    pl->plineFlags |= kPlineConstWidth | kPlineHasWidths;
    w = WriteRecord(*pl);
    // One double for the shared width makes the part 89 bytes instead of 81; two widths in each of
    // the three vertices would have added 48.
    EXPECT_EQ(w.bytes.size(), w.baseSize + 4 + 1 + 8 + 4 + 3 * 24);
    VzDbPolyline copy(ms);
    ASSERT_TRUE(ReadRecord(copy, w.bytes));
    EXPECT_EQ(copy.width, 2.0);
    // Although the record holds the width once, loading must spread it over the start and end
    // width of every vertex.
    for (const VzVertex* v = copy.FirstVertex(); v; v = v->Next()) {
        EXPECT_EQ(v->startWidth, 2.0);
        EXPECT_EQ(v->endWidth, 2.0);
        EXPECT_EQ(v->bulge, 0.0);
    }
    EXPECT_TRUE(copy.plineFlags & kPlineConstWidth);
}

TEST_F(PolylineTest, SplineTangentsAndRoundRadiusTravelWithTheRecord) {
    VzDbPolyline* spline = Pline({{0, 0}, {3, 4}, {6, 0}, {9, 2}}, kFitSpline);
    spline->plineFlags |= kPlineHasStartAngle | kPlineHasEndAngle;
    spline->startAngle = 0.25;
    spline->endAngle = 1.5;
    VzDbPolyline copy(ms);
    ASSERT_TRUE(ReadRecord(copy, WriteRecord(*spline).bytes));
    EXPECT_EQ(copy.fit, kFitSpline);
    EXPECT_EQ(copy.startAngle, 0.25);
    EXPECT_EQ(copy.endAngle, 1.5);

    VzDbPolyline* round = Pline({{0, 0}, {5, 0}, {5, 5}}, kFitRound);
    round->plineFlags |= kPlineConstRadius;
    round->roundRadius = 1.25;
    VzDbPolyline copy2(ms);
    ASSERT_TRUE(ReadRecord(copy2, WriteRecord(*round).bytes));
    EXPECT_EQ(copy2.roundRadius, 1.25);
    // Only roundRadius was set on the source, yet each loaded vertex must carry the radius in its
    // bulge field.
    for (const VzVertex* v = copy2.FirstVertex(); v; v = v->Next())
        EXPECT_EQ(v->bulge, 1.25);
}

TEST_F(PolylineTest, TinyBulgesReadAsStraightOnlyForArcKinds) {
    for (int32_t kind : {kFitBulge, kFitQuad}) {
        VzDbPolyline* pl = Pline({{0, 0, 0.00005}, {1, 0}, {1, 1, 0.5}}, kind);
        VzDbPolyline copy(ms);
        ASSERT_TRUE(ReadRecord(copy, WriteRecord(*pl).bytes));
        // For kFitBulge the tiny value becomes exactly zero on loading, while kFitQuad must keep
        // it unchanged; 0.5 survives in both.
        EXPECT_EQ(copy.FirstVertex()->bulge, kind == kFitBulge ? 0.0 : 0.00005);
        EXPECT_EQ(copy.LastVertex()->bulge, 0.5);
    }
}

TEST_F(PolylineTest, ClosedStraightTwoVertexPolylineLoadsOpenAndOneVertexLoadsErased) {
    VzDbPolyline* two = Pline({{0, 0}, {4, 0}}, kFitBulge, true);
    VzDbPolyline copy(ms);
    ASSERT_TRUE(ReadRecord(copy, WriteRecord(*two).bytes));
    // Two vertices without bulges enclose nothing, so the closed state is dropped, and it must go
    // from both the polyline's and the entity's flags.
    EXPECT_FALSE(copy.IsClosed());
    EXPECT_FALSE(copy.flags & kEntClosed);

    VzDbPolyline* one = Pline({{7, 7}});
    VzDbPolyline copy1(ms);
    ASSERT_TRUE(ReadRecord(copy1, WriteRecord(*one).bytes));
    // Reading a single vertex still succeeds: the entity is marked erased but keeps its vertex.
    EXPECT_TRUE(copy1.IsErased());
    EXPECT_EQ(copy1.vertexCount, 1);
}

TEST_F(PolylineTest, OldRecordsOfEachLayoutAreRead) {
    // Version 40: three unused doubles and the elevation after the fit kind, vertices without z.
    {
        RecordBytes b;
        PutOldCommonPart(b, 40);
        b.Put<uint32_t>(kPlineHasBulges).Put<int8_t>(0);
        b.Put<double>(1).Put<double>(2).Put<double>(3);  // unused
        b.Put<double>(6.5);                              // elevation
        b.Put<int32_t>(2);
        // Each vertex is x, y and bulge here.
        b.Put<double>(0).Put<double>(0).Put<double>(0.5);
        b.Put<double>(3).Put<double>(4).Put<double>(0);
        VzDbPolyline pl(ms);
        ASSERT_TRUE(ReadRecord(pl, b.data, 40));
        EXPECT_EQ(pl.elevation, 6.5);
        ASSERT_EQ(pl.vertexCount, 2);
        EXPECT_EQ(pl.FirstVertex()->bulge, 0.5);
        EXPECT_EQ(pl.LastVertex()->x, 3);
        // The elevation stays in its own field and is not copied into the z of the vertices.
        EXPECT_EQ(pl.LastVertex()->z, 0);
    }
    // Version 61: a closed spline without its closing vertex gets one; its end tangent is its start one.
    {
        RecordBytes b;
        PutOldCommonPart(b, 61);
        // Only the start tangent is flagged, so a single angle, 0.75, precedes the count.
        b.Put<uint32_t>(kPlineClosed | kPlineHasStartAngle).Put<int8_t>(99);
        b.Put<double>(0.75);
        b.Put<int32_t>(3);
        b.Put<double>(0).Put<double>(0).Put<double>(0);
        b.Put<double>(5).Put<double>(1).Put<double>(0);
        b.Put<double>(2).Put<double>(6).Put<double>(0);
        VzDbPolyline pl(ms);
        ASSERT_TRUE(ReadRecord(pl, b.data, 61));
        // Three vertices are stored; the fourth repeats the first at (0, 0).
        ASSERT_EQ(pl.vertexCount, 4);
        EXPECT_EQ(pl.LastVertex()->x, 0);
        EXPECT_EQ(pl.LastVertex()->y, 0);
        EXPECT_EQ(pl.endAngle, 0.75);
        EXPECT_TRUE(pl.IsClosed());
        EXPECT_TRUE(pl.flags & kEntClosed);
    }
    // Before version 146: break bytes after the vertices; the loader counts the breaks.
    {
        RecordBytes b;
        PutOldCommonPart(b, 143);
        b.Put<uint32_t>(kPlineVertexFlags).Put<int8_t>(0);
        b.Put<int32_t>(4);
        const uint8_t breaks[4] = {0, 1, 0, 7};
        for (int i = 0; i < 4; ++i)
            b.Put<double>(i).Put<double>(0).Put<double>(0).Put<uint8_t>(breaks[i]);
        VzDbPolyline pl(ms);
        ASSERT_TRUE(ReadRecord(pl, b.data, 143));
        EXPECT_EQ(CurveState().OldBreakCount, 3);
        // Break bytes 1 and 7 both load as plain kFlagBreak, so the stored value itself is not
        // kept.
        EXPECT_EQ(pl.GetVertex(1)->flags, VzVertex::kFlagBreak);
        EXPECT_EQ(pl.GetVertex(2)->flags, 0);
        EXPECT_EQ(pl.GetVertex(3)->flags, VzVertex::kFlagBreak);
    }
}

TEST_F(PolylineTest, DamagedRecordsAreRefusedWithoutReadingPastTheirEnd) {
    VzDbPolyline* pl = Pline({{0, 0, 0.5, 1, 1}, {10, 0, 0, 2, 2}, {10, 5, -0.25}, {0, 5}}, kFitBulge, true);
    const WrittenRecord w = WriteRecord(*pl);
    // Every truncation inside the polyline part fails with the stream's error flag set.
    for (size_t n = w.baseSize; n < w.bytes.size(); ++n) {
        std::vector<uint8_t> cut(w.bytes.begin(), w.bytes.begin() + static_cast<std::ptrdiff_t>(n));
        VzDbPolyline copy(ms);
        bool error = false;
        EXPECT_FALSE(ReadRecord(copy, cut, 0, &error)) << n;
        EXPECT_TRUE(error) << n;
    }
    // A count the rest of the input cannot hold: refused before any vertex is read.
    const size_t countAt = w.baseSize + 4 + 1;
    // The record holds four vertices, so 5 is the smallest count that is too large; the others
    // cover a huge count and negative ones.
    for (int32_t bad : {5, 1000000000, -1, INT32_MIN}) {
        std::vector<uint8_t> bytes = w.bytes;
        // The count follows four bytes of flags and one of fit kind, since this record has no
        // shared width or tangents in between.
        std::memcpy(bytes.data() + countAt, &bad, 4);
        VzDbPolyline copy(ms);
        bool error = false;
        EXPECT_FALSE(ReadRecord(copy, bytes, 0, &error)) << bad;
        EXPECT_TRUE(error);
        EXPECT_EQ(copy.vertexCount, 0) << bad;
    }
}

TEST_F(PolylineTest, GeometryRecordSizeAndOverflowBlock) {
    VzDbPolyline* spline = Pline({{0, 0}, {1, 1}, {2, 0}}, kFitSpline);
    VzDbPolyline* plain = Pline({{0, 0}, {1, 1}, {2, 0}});
    // Three vertices take 24 bytes each, 72 in all; the spline adds two doubles for its tangents.
    EXPECT_EQ(spline->GetGeomSize(), 88u);
    EXPECT_EQ(plain->GetGeomSize(), 72u);

    spline->startAngle = 0.5;
    spline->endAngle = 1.5;
    std::vector<uint8_t> record(spline->GetGeomSize());
    ASSERT_TRUE(spline->GetGeom(record.data(), record.size()));
    // These changes are made after the snapshot, so SetGeom has to undo them.
    spline->FirstVertex()->x = 99;
    spline->startAngle = 9;
    ASSERT_TRUE(spline->SetGeom(record.data(), record.size()));
    EXPECT_EQ(spline->FirstVertex()->x, 0);
    EXPECT_EQ(spline->startAngle, 0.5);

    // Too small a buffer: the record goes to the overflow block, nothing is written into the buffer.
    VzDbPolyline* big = ZigZag(20000);
    // 20000 vertices need 480000 bytes, far more than this buffer; the 0xAB fill reveals any write
    // at either end.
    std::vector<uint8_t> small(259000, 0xAB);
    ASSERT_TRUE(big->GetGeom(small.data(), small.size()));
    EXPECT_EQ(small[0], 0xAB);
    EXPECT_EQ(small.back(), 0xAB);
    for (VzVertex* v = big->FirstVertex(); v; v = v->Next())
        v->y += 100;
    // The same short buffer is accepted because the restore takes the waiting overflow block
    // instead of the buffer's contents.
    ASSERT_TRUE(big->SetGeom(small.data(), small.size()));
    // ZigZag alternates y between 0 and 1, so odd vertex 19999 returns to 1 and even vertex 10000
    // to 0, without the added 100.
    EXPECT_EQ(big->LastVertex()->y, 1.0);
    EXPECT_EQ(big->GetVertex(10000)->y, 0.0);
    // The overflow block was used once; a second restore reads the caller's buffer, which is too short.
    EXPECT_FALSE(big->SetGeom(small.data(), 24));
}

TEST_F(PolylineTest, HundredThousandVerticesRoundTrip) {
    VzDbPolyline* pl = ZigZag(100000, kFitBulge, 0.25);
    const WrittenRecord w = WriteRecord(*pl);
    VzDbPolyline copy(ms);
    ASSERT_TRUE(ReadRecord(copy, w.bytes));
    ASSERT_EQ(copy.vertexCount, 100000);
    EXPECT_EQ(copy.LastVertex()->x, 99999);
    // A vertex deep inside the list shows that the fields have not shifted along the way, which
    // the count and the last x alone would not prove.
    EXPECT_EQ(copy.GetVertex(77777)->bulge, 0.25);
}
