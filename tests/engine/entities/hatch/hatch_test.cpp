// The hatch entity: boundaries staged point by point and from entities with their limits, the values
// derived from the loops, the file record (damaged records included), the association with boundary
// entities, transforms and copies.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <vector>

#include "../../database/edit_undo_check.h"
#include "hatch_fixture.h"
#include "../../database/event_log.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "../linear/record_test_bytes.h"
#include "database/block.h"
#include "entities/hatch/hatch.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "foundation/geometry/draw_buffer.h"

namespace undo_test {
namespace {

using std::numbers::pi;

class HatchTest : public HatchFixture {};


TEST_F(HatchTest, NewHatchIsSolidAssociativeAndEmpty) {
    VzDbHatch* h = NewHatch();
    EXPECT_EQ(std::u16string(h->GetTypeName()), u"Hatch");
    EXPECT_TRUE(h->IsSolid());
    EXPECT_TRUE(h->IsAssociative());
    EXPECT_EQ(h->PointCount(), 0u);
    EXPECT_EQ(h->LoopCount(), 0u);
    EXPECT_EQ(h->GetScale(), 1.0);
    EXPECT_EQ(h->GetAngle(), 0.0);
    // Left associative with nothing to follow: no loops after its update.
    h->Update();
    EXPECT_EQ(h->LoopCount(), 0u);
}

TEST_F(HatchTest, StagedPointsRefuseRepeatsAndLimits) {
    VzDbHatch* h = NewHatch();
    h->StartBoundary();
    EXPECT_FALSE(h->IsAssociative());  // staging makes the hatch plain
    ASSERT_TRUE(h->AddBoundaryPoint({0, 0}));
    struct Case {
        CGePoint p;
        bool taken;
    };
    const Case cases[] = {
        {{0, 0}, false},          // the last point exactly
        {{5e-8, -5e-8}, false},   // within the tolerance
        {{2e-7, 0}, true},        // just outside it
        {{NAN, 1}, false},        // not a number
        {{1, INFINITY}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(h->AddBoundaryPoint(c.p), c.taken) << c.p.x << ", " << c.p.y;
    ASSERT_TRUE(h->AddBoundaryPoint({3, 3}));
    ASSERT_TRUE(h->EndBoundaryLoop());
    // A loop may start where the one before ended (tiles drawn one after the other): only a repeat within the
    // loop is refused.
    EXPECT_TRUE(h->AddBoundaryPoint({3, 3}));
    EXPECT_FALSE(h->AddBoundaryPoint({3, 3}));
    for (CGePoint p : {CGePoint{4, 3}, CGePoint{4, 4}})
        ASSERT_TRUE(h->AddBoundaryPoint(p));
    ASSERT_TRUE(h->EndBoundaryLoop());
    EXPECT_EQ(LoopSizes(*h), (std::vector<uint32_t>{3, 3}));

    // The point limit.
    VzDbHatch* big = NewHatch();
    big->StartBoundary();
    for (size_t i = 0; i < VzDbHatch::kMaxStagedPoints; ++i)
        ASSERT_TRUE(big->AddBoundaryPoint({static_cast<double>(i), 0.0}));
    EXPECT_FALSE(big->AddBoundaryPoint({-1, -1}));
    EXPECT_EQ(big->PointCount(), VzDbHatch::kMaxStagedPoints);

    // The loop limit: the 1001st loop is refused and changes nothing.
    VzDbHatch* many = NewHatch();
    many->StartBoundary();
    for (size_t i = 0; i < VzDbHatch::kMaxLoops; ++i) {
        const double x = 10.0 * static_cast<double>(i);
        for (CGePoint p : {CGePoint{x, 0}, CGePoint{x + 1, 0}, CGePoint{x, 1}})
            ASSERT_TRUE(many->AddBoundaryPoint(p));
        ASSERT_TRUE(many->EndBoundaryLoop());
    }
    EXPECT_FALSE(many->EndBoundaryLoop());
    EXPECT_FALSE(many->AddBoundaryPoint({-5, -5}));
    EXPECT_EQ(many->LoopCount(), VzDbHatch::kMaxLoops);
}

TEST_F(HatchTest, EntityLoopsAndPendingLines) {
    VzDbHatch* h = NewHatch();
    h->StartBoundary();
    for (const CGePoint& p : kSquare10)
        ASSERT_TRUE(h->AddBoundaryPoint(p));
    ASSERT_TRUE(h->EndBoundaryLoop());
    // A circle after a closed loop first records an empty loop.
    VzDbCircle* c = model->AddCircle({5, 5}, 2);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(h->AddBoundaryLoopFromEntity(c));
    EXPECT_EQ(LoopSizes(*h), (std::vector<uint32_t>{4, 0, VzDbHatch::kCircleLoopPoints}));
    // A line waits for the loop's end and is refused at once; other kinds are refused.
    EXPECT_FALSE(h->AddBoundaryLoopFromEntity(Line(0, 0, 1, 1)));
    EXPECT_FALSE(h->AddBoundaryLoopFromEntity(h));
    EXPECT_FALSE(h->AddBoundaryLoopFromEntity(nullptr));
}

TEST_F(HatchTest, AreaCentroidAndExtents) {
    struct Case {
        const char* name;
        std::vector<std::vector<CGePoint>> loops;
        double area;
        CGePoint centroid;  // of all points taken as one ring
    };
    const std::vector<Case> cases = {
        {"square", {kSquare10}, 100.0, {5, 5}},
        {"square with a hole", {kSquare10, kHole2}, 96.0, {0, 0}},
        // Loops count by how deep they lie, not by the way they run.
        {"hole running the outline's way", {kSquare10, {{4, 4}, {6, 4}, {6, 6}, {4, 6}}}, 96.0, {0, 0}},
        {"two squares running opposite ways", {kSquare10, {{20, 0}, {20, 10}, {30, 10}, {30, 0}}}, 200.0, {0, 0}},
        {"island in the hole", {kSquare10, {{2, 2}, {8, 2}, {8, 8}, {2, 8}}, kHole2}, 100.0 - 36.0 + 4.0, {0, 0}},
        // A hole whose every corner lies on an upright side of the outline: its side of the outline is told
        // from a point inside it, not from its corners.
        {"hole with its corners on the outline", {kSquare10, {{0, 2}, {10, 5}, {0, 8}}}, 70.0, {0, 0}},
        // Loops crossing each other fill only where one of them lies (the even-odd rule of the fill).
        {"strips crossing", {{{0, 4}, {10, 4}, {10, 6}, {0, 6}}, {{4, 0}, {6, 0}, {6, 10}, {4, 10}}}, 32.0, {0, 0}},
        {"triangle", {{{0, 0}, {4, 0}, {0, 3}}}, 6.0, {(2 * 4 + 2 * 5 + 0) / 12.0 + 2.0 * 5 / 12.0 - 5.0 / 12.0 * 2 + 0.0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VzDbHatch* h = PlainHatch(c.loops);
        EXPECT_NEAR(h->Area(), c.area, 1e-12);
        EXPECT_DOUBLE_EQ(h->extents.x1, 0.0);
        double right = 0.0;
        for (const auto& loop : c.loops)
            for (const CGePoint& p : loop)
                right = std::max(right, p.x);
        EXPECT_DOUBLE_EQ(h->extents.x2, right);
    }
    // The perimeter centroid of a square is its centre; of a 3-4-5 triangle the length-weighted midpoints.
    EXPECT_NEAR(PlainHatch({kSquare10})->Centroid().x, 5.0, 1e-12);
    const CGePoint t = PlainHatch({{{0, 0}, {4, 0}, {0, 3}}})->Centroid();
    EXPECT_NEAR(t.x, (2.0 * 4 + 2.0 * 5 + 0.0 * 3) / 12.0, 1e-12);
    EXPECT_NEAR(t.y, (0.0 * 4 + 1.5 * 5 + 1.5 * 3) / 12.0, 1e-12);
    // Every point on one spot: the centroid is that spot, not a division by zero.
    VzDbHatch* dot = NewHatch();
    std::vector<CGePoint> same = {{2, 3}, {2, 3}, {2, 3}};
    ASSERT_TRUE(dot->AppendLoop(same.data(), same.size()));
    dot->ComputeCentroid();
    EXPECT_EQ(dot->Centroid().x, 2.0);
    EXPECT_EQ(dot->Centroid().y, 3.0);
}

// The hatch's own part of a record: name, flags, values, lines, then points and loops.
struct OwnRecord {
    std::u16string name;
    uint8_t assoc = 0, solid = 0;
    uint16_t lineCount = 0;
    std::vector<uint8_t> lines;
    std::vector<CGePoint> points;
    std::vector<uint32_t> loops;
    uint32_t pointCount = UINT32_MAX;  // the points' own count unless set

    std::vector<uint8_t> Bytes(const std::vector<uint8_t>& base) const {
        RecordBytes b;
        b.data = base;
        b.Put<uint16_t>(static_cast<uint16_t>(name.size()));
        for (char16_t c : name)
            b.Put<char16_t>(c);
        b.Put<uint8_t>(assoc).Put<uint8_t>(solid).Put<uint8_t>(0).Put<uint8_t>(1);
        b.Put<double>(0.5).Put<double>(0.0).Put<double>(1.0);
        b.Put<uint16_t>(lineCount);
        b.data.insert(b.data.end(), lines.begin(), lines.end());
        b.Put<uint32_t>(pointCount == UINT32_MAX ? static_cast<uint32_t>(points.size()) : pointCount);
        for (const CGePoint& p : points)
            b.Put<double>(p.x).Put<double>(p.y);
        b.Put<uint16_t>(static_cast<uint16_t>(loops.size()));
        for (uint32_t n : loops)
            b.Put<uint32_t>(n);
        return b.data;
    }
};

std::vector<uint8_t> LineBytes(uint16_t dashes) {
    RecordBytes b;
    for (double v : {0.5, 0.0, 0.0, 0.0, 0.25, 1.0})
        b.Put<double>(v);
    b.Put<uint16_t>(dashes);
    for (uint16_t i = 0; i < dashes; ++i)
        b.Put<double>(0.125);
    return b.data;
}

TEST_F(HatchTest, RecordRoundTripsAndKeepsLinesWithoutAName) {
    VzDbHatch* h = PlainHatch({kSquare10, kHole2});
    VzHatchPatternLine line;
    line.angle = 0.75;
    line.dy = 0.5;
    line.dashCount = 2;
    line.dashes[0] = 0.25;
    line.dashes[1] = -0.125;
    // A pattern given line by line has no name: it must come back patterned, not solid.
    h->SetPatternLines({line});
    ASSERT_FALSE(h->IsSolid());
    ASSERT_TRUE(h->SetScale(2.5));
    h->SetAngle(-0.5);
    const WrittenRecord w = WriteRecord(*h);
    VzDbHatch back(model);
    ASSERT_TRUE(ReadRecord(back, w.bytes));
    EXPECT_FALSE(back.IsSolid());
    EXPECT_FALSE(back.IsAssociative());
    ASSERT_EQ(back.PatternLines().size(), 1u);
    EXPECT_EQ(back.PatternLines()[0].dashCount, 2);
    EXPECT_EQ(back.PatternLines()[0].dashes[1], -0.125);
    EXPECT_EQ(back.GetScale(), 2.5);
    EXPECT_NEAR(back.GetAngle(), 2 * pi - 0.5, 1e-15);
    EXPECT_EQ(LoopSizes(back), (std::vector<uint32_t>{4, 4}));
    EXPECT_NEAR(back.Area(), 96.0, 1e-12);
    EXPECT_EQ(WriteRecord(back).bytes, w.bytes);
}

TEST_F(HatchTest, RecordsReadOrRefused) {
    const std::vector<uint8_t> base = WriteRecord(*NewHatch()).bytes;
    const size_t baseSize = WriteRecord(*NewHatch()).baseSize;
    const std::vector<uint8_t> common(base.begin(), base.begin() + static_cast<ptrdiff_t>(baseSize));
    const std::vector<CGePoint> seven = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {1, 2}, {2, 1}};

    // Loops of no points are dropped.
    OwnRecord withEmpty{u"", 0, 1, 0, {}, seven, {4, 0, 3}};
    VzDbHatch a(model);
    ASSERT_TRUE(ReadRecord(a, withEmpty.Bytes(common)));
    EXPECT_EQ(LoopSizes(a), (std::vector<uint32_t>{4, 3}));

    // "solid" in any case makes the hatch solid.
    OwnRecord named{u"sOlId", 0, 0, 1, LineBytes(1), seven, {7}};
    VzDbHatch b(model);
    ASSERT_TRUE(ReadRecord(b, named.Bytes(common)));
    EXPECT_TRUE(b.IsSolid());
    EXPECT_TRUE(b.PatternLines().empty());

    struct Bad {
        const char* name;
        OwnRecord record;
    };
    const std::vector<Bad> bad = {
        {"nine dashes", {u"X", 0, 0, 1, LineBytes(9), seven, {7}}},
        {"loops past the points", {u"", 0, 1, 0, {}, seven, {4, 4}}},
        {"a point count past the record", {u"", 0, 1, 0, {}, seven, {7}, 100000000}},
        {"more lines than bytes", {u"X", 0, 0, 5000, LineBytes(1), seven, {7}}},
        {"a name of 65 characters", {std::u16string(65, u'N'), 0, 1, 0, {}, seven, {7}}},
    };
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.name);
        VzDbHatch h(model);
        bool error = false;
        EXPECT_FALSE(ReadRecord(h, c.record.Bytes(common), 0, &error));
        EXPECT_TRUE(error);
    }
}

TEST_F(HatchTest, AssociativeHatchFollowsItsCircleAndLetsGoWhenItIsErased) {
    VzDbCircle* c = model->AddCircle({1, 2}, 3);
    ASSERT_NE(c, nullptr);
    VzDbHatch* h = NewHatch();
    ASSERT_TRUE(h->AddBoundaryEntity(c));
    EXPECT_TRUE(c->flags & kEntHatchBoundary);
    EXPECT_TRUE(h->IsAssociatedWith(c));
    h->Update();
    ASSERT_EQ(h->LoopCount(), 1u);
    const double polygon128 = 0.5 * 128 * 9 * std::sin(2 * pi / 128);
    EXPECT_NEAR(h->Area(), polygon128, 1e-9);

    // A changed radius reaches the hatch through the boundary.
    ASSERT_TRUE(c->SetRadius(4));
    EXPECT_NEAR(h->Area(), polygon128 * 16 / 9, 1e-9);

    // Transforms of an associative hatch do nothing; its grip is not offered.
    const double x1 = h->extents.x1;
    h->Move({5, 5});
    EXPECT_EQ(h->extents.x1, x1);
    VzGrip grip;
    EXPECT_FALSE(h->GetGrip(0, grip));

    // Refused kinds: an open arc-less entity that bounds nothing, the hatch itself.
    EXPECT_FALSE(h->AddBoundaryEntity(h));
    EXPECT_FALSE(h->AddBoundaryEntity(nullptr));

    // Erasing the boundary drops the association and keeps the last boundary.
    ASSERT_TRUE(c->SetErased(true));
    EXPECT_FALSE(h->IsAssociative());
    EXPECT_FALSE(h->IsAssociatedWith(c));
    EXPECT_EQ(h->LoopCount(), 1u);
}

TEST_F(HatchTest, PlainHatchMovesWithItsPointsAndCopiesArePlain) {
    VzDbHatch* h = PlainHatch({kSquare10, kHole2});
    h->Move({2, -1});
    EXPECT_NEAR(h->extents.x1, 2.0, 1e-12);
    EXPECT_NEAR(h->extents.y2, 9.0, 1e-12);
    h->Rotate({2, -1}, pi / 2);
    EXPECT_NEAR(h->extents.x1, -8.0, 1e-12);
    EXPECT_NEAR(h->Area(), 96.0, 1e-9);
    h->Scale({0, 0}, 2, 3);
    EXPECT_NEAR(h->Area(), 96.0 * 6, 1e-9);
    h->Mirror(0, 0, 1, 0);
    EXPECT_NEAR(h->Area(), 96.0 * 6, 1e-9);

    VzGrip grip;
    ASSERT_TRUE(h->GetGrip(0, grip));
    const CGePoint c = h->Centroid();
    ASSERT_TRUE(h->MoveGrip(0, {c.x + 1, c.y + 2}));
    EXPECT_NEAR(h->Centroid().x, c.x + 1, 1e-9);
    EXPECT_NEAR(h->Centroid().y, c.y + 2, 1e-9);
    EXPECT_FALSE(h->MoveGrip(1, {0, 0}));

    VzDbCircle* circle = model->AddCircle({0, 0}, 1);
    VzDbHatch* assoc = NewHatch();
    ASSERT_TRUE(assoc->AddBoundaryEntity(circle));
    assoc->Update();
    auto* copy = static_cast<VzDbHatch*>(assoc->CopyToBlock(model));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsAssociative());
    EXPECT_EQ(copy->PointCount(), assoc->PointCount());
    EXPECT_FALSE(copy->IsAssociatedWith(circle));
}

TEST_F(HatchTest, PickInsideASolidHatchAndNotInItsHole) {
    VzDbHatch* h = PlainHatch({kSquare10, kHole2});
    h->Update();
    const auto box = [](double x, double y) { return CGeLine{x - 0.1, y - 0.1, x + 0.1, y + 0.1}; };
    EXPECT_TRUE(h->HitTest(box(1, 1), 1, 0));
    EXPECT_FALSE(h->HitTest(box(5, 5), 1, 0));   // inside the hole
    EXPECT_FALSE(h->HitTest(box(20, 20), 1, 0));  // outside the extents
    EXPECT_TRUE(h->HitTest(CGeLine{-1, -1, 11, 11}, 0, 0));  // the box holds the hatch
    EXPECT_TRUE(h->HitTest(CGeLine{9, 4, 11, 5}, 0, 0));     // the box crosses an edge
    EXPECT_FALSE(h->HitTest(box(2, 2), 0, 0));              // inside, crossing nothing
}

}  // namespace
}  // namespace undo_test

namespace undo_test {
namespace {

// Horizontal lines 1 apart through the origin, solid.
VzHatchPatternLine Horizontal(double spacing) {
    VzHatchPatternLine line;
    line.dy = spacing;
    return line;
}

// A hatch of a pattern name whose lines it does not have, put not solid, covers nothing: it draws nothing
// unless selected in a view, and then only its boundary, unfilled; its record brings it back so. A hatch
// without a name stays solid.
TEST_F(HatchTest, NamedHatchWithoutLinesPutNotSolidCoversNothing) {
    VzDbHatch* nameless = PlainHatch({kSquare10});
    VzPropExchange& x = EnginePropExchange();
    x.boolValue = false;
    EXPECT_FALSE(nameless->PutProp(kPropHatchSolid, 0));
    EXPECT_TRUE(nameless->IsSolid());

    VzDbHatch* h = PlainHatch({kSquare10});
    h->SetPatternName(u"MOTIF_INCONNU");
    ASSERT_TRUE(h->IsSolid());
    x.boolValue = false;
    ASSERT_TRUE(h->PutProp(kPropHatchSolid, 0));
    EXPECT_FALSE(h->IsSolid());
    EXPECT_EQ(h->PatternName(), u"MOTIF_INCONNU");
    h->Update();
    VzDrawBuffer buffer;
    buffer.Allocate(100, 10);
    h->Draw(buffer);
    EXPECT_EQ(buffer.runCount, 0u);
    EXPECT_FALSE(h->HitTest(CGeLine{4.9, 4.9, 5.1, 5.1}, 0, 0));
    h->flags |= kEntSelected;
    h->Draw(buffer);
    h->flags &= ~kEntSelected;
    ASSERT_EQ(buffer.runCount, 1u);
    EXPECT_EQ(buffer.runFlags[0] & kRunFilled, 0);

    VzDbHatch back(model);
    ASSERT_TRUE(ReadRecord(back, WriteRecord(*h).bytes));
    EXPECT_FALSE(back.IsSolid());
    EXPECT_EQ(back.PatternName(), u"MOTIF_INCONNU");
    EXPECT_TRUE(back.PatternLines().empty());
    // Lines make it patterned; put solid again, it is solid.
    h->SetPatternLines({Horizontal(1.0)});
    EXPECT_FALSE(h->CoversNothing());
    x.boolValue = true;
    ASSERT_TRUE(h->PutProp(kPropHatchSolid, 0));
    EXPECT_TRUE(h->IsSolid());
}

TEST_F(HatchTest, PatternedHatchKeepsItsSegmentsAndFollowsItsPoints) {
    VzDbHatch* h = PlainHatch({kSquare10, kHole2});
    h->SetPatternLines({Horizontal(1.0)});
    h->SetPatternName(u"Lines");
    h->Update();
    ASSERT_FALSE(h->IsSolid());
    // Every segment runs inside the square and outside the hole; the line through the hole is cut in two.
    ASSERT_GE(h->Segments().size(), 9u);
    size_t cut = 0;
    for (const VzHatchDash& d : h->Segments()) {
        const CGePoint mid{(d.start.x + d.end.x) / 2, (d.start.y + d.end.y) / 2};
        EXPECT_TRUE(mid.x > 0 && mid.x < 10 && mid.y > -1e-3 && mid.y < 10 + 1e-3);
        EXPECT_FALSE(mid.x > 4 && mid.x < 6 && mid.y > 4 && mid.y < 6);
        if (std::fabs(d.start.y - 5) < 1e-3)
            ++cut;
    }
    EXPECT_EQ(cut, 2u);

    // Not selected: the view paints the list, the buffer gets no runs.
    VzDrawBuffer buffer;
    buffer.Allocate(1000, 100);
    h->Draw(buffer);
    EXPECT_EQ(buffer.runCount, 0u);
    // A pick on a pattern line hits, a pick between lines does not.
    EXPECT_TRUE(h->HitTest(CGeLine{2.9, 2.95, 3.1, 3.05}, 1, 0));
    EXPECT_FALSE(h->HitTest(CGeLine{2.9, 3.4, 3.1, 3.6}, 1, 0));

    // The segments are recomputed for the moved boundary (the pattern stays anchored to the drawing).
    h->Move({20, 0});
    EXPECT_TRUE(h->HitTest(CGeLine{22.9, 2.95, 23.1, 3.05}, 1, 0));
    EXPECT_FALSE(h->HitTest(CGeLine{2.9, 2.95, 3.1, 3.05}, 1, 0));
}

TEST_F(HatchTest, APatternFarTooDenseForTheAreaIsBoundedNotHung) {
    VzDbHatch* h = PlainHatch({{{0, 0}, {1e6, 0}, {1e6, 1e6}, {0, 1e6}}});
    h->SetPatternLines({Horizontal(1e-9)});
    h->Update();
    EXPECT_GT(h->GetScale(), 1.0);  // the scale was brought into range and kept
    EXPECT_LE(h->Segments().size(), kHatchMaxSegments);
}

}  // namespace
}  // namespace undo_test

namespace undo_test {
namespace {

class HatchEventsTest : public HatchTest {
protected:
    HatchEventsTest() { log.Listen({VZ_EVENT_ENTPROP}); }
    EventLog log;
};

struct HatchValues {
    double scale, angle;
    bool solid, assoc;
    bool operator==(const HatchValues&) const = default;
    static HatchValues Of(const VzDbHatch& h) { return {h.GetScale(), h.GetAngle(), h.IsSolid(), h.IsAssociative()}; }
};

TEST_F(HatchEventsTest, ScaleAndAngleAreHeardUndoneAndRefusedWhenOutOfRange) {
    struct Case {
        const char* name;
        std::function<void(VzDbHatch&)> op;
        std::vector<int32_t> events;
    };
    const std::vector<Case> cases = {
        {"scale", [](VzDbHatch& h) { EXPECT_TRUE(h.SetScale(2.5)); }, {kPropHatchScale}},
        {"angle", [](VzDbHatch& h) { EXPECT_TRUE(h.SetAngle(-pi / 2)); }, {kPropHatchAngle}},
        {"scale 0", [](VzDbHatch& h) { EXPECT_FALSE(h.SetScale(0.0)); }, {}},
        {"scale negative", [](VzDbHatch& h) { EXPECT_FALSE(h.SetScale(-1.0)); }, {}},
        {"scale NaN", [](VzDbHatch& h) { EXPECT_FALSE(h.SetScale(std::nan(""))); }, {}},
        {"angle NaN", [](VzDbHatch& h) { EXPECT_FALSE(h.SetAngle(std::nan(""))); }, {}},
        {"same angle a turn on", [](VzDbHatch& h) { h.SetAngle(2 * pi); }, {}},
    };
    for (const Case& c : cases) {
        VzDbHatch* h = PlainHatch({kSquare10});
        h->Update();
        drawing.undo.Clear();
        log.events.clear();
        ExpectEditHeardAndUndone(
            drawing, model, log, [&] { return HatchValues::Of(*h); }, [&] { c.op(*h); }, c.events, c.name);
    }
}

TEST_F(HatchEventsTest, TypedPropertiesReadAndRefuse) {
    VzDbCircle* c = model->AddCircle({0, 0}, 1);
    VzDbHatch* h = NewHatch();
    ASSERT_TRUE(h->AddBoundaryEntity(c));
    h->SetPatternLines({Horizontal(0.25)});
    h->Update();
    VzPropExchange& x = EnginePropExchange();
    ASSERT_TRUE(h->GetProp(kPropHatchEntCount));
    EXPECT_EQ(x.intValue, 1);
    ASSERT_TRUE(h->GetProp(kPropHatchLineCount));
    EXPECT_EQ(x.intValue, 1);
    ASSERT_TRUE(h->GetProp(kPropHatchLoopCount));
    EXPECT_EQ(x.intValue, 1);
    // Associative can only be switched off; a patterned hatch is not solid already.
    x.boolValue = true;
    EXPECT_FALSE(h->PutProp(kPropHatchAssoc, 0));
    x.boolValue = false;
    EXPECT_TRUE(h->PutProp(kPropHatchSolid, 0));
    EXPECT_FALSE(h->IsSolid());
    EXPECT_TRUE(h->PutProp(kPropHatchAssoc, 0));
    EXPECT_FALSE(h->IsAssociative());
    x.boolValue = true;
    EXPECT_TRUE(h->PutProp(kPropHatchSolid, 0));
    EXPECT_TRUE(h->IsSolid());
    // Read-only values refuse a put.
    for (int32_t id : {kPropHatchExtent, kPropHatchEntCount, kPropHatchPointCount, kPropHatchArea})
        EXPECT_FALSE(h->PutProp(id, 0)) << id;
    // The scale as text: a value not above 0 changes nothing.
    EXPECT_TRUE(h->SetPropText(kPropHatchScale, u"-3"));
    EXPECT_EQ(h->GetScale(), 1.0);
    EXPECT_TRUE(h->SetPropText(kPropHatchScale, u"2"));
    EXPECT_EQ(h->GetScale(), 2.0);
    VzPropItem row;
    EXPECT_EQ(h->GetOwnPropRowCount(), 7);
    EXPECT_TRUE(h->GetPropRow(6, row));
    EXPECT_FALSE(h->GetPropRow(7, row));
}

}  // namespace
}  // namespace undo_test

namespace undo_test {
namespace {

TEST_F(HatchEventsTest, AssociativeHatchFollowsItsBoundaryThroughUndoAndRedo) {
    VzDbCircle* c = model->AddCircle({0, 0}, 1);
    VzDbHatch* h = NewHatch();
    ASSERT_TRUE(h->AddBoundaryEntity(c));
    h->Update();
    const double small = h->Area();
    drawing.undo.Clear();
    drawing.undo.BeginGroup();
    ASSERT_TRUE(c->SetRadius(2));
    drawing.undo.EndGroup();
    const double large = h->Area();
    EXPECT_NEAR(large, 4 * small, 1e-9);
    ASSERT_TRUE(drawing.undo.Undo(model));
    EXPECT_NEAR(h->Area(), small, 1e-9);
    ASSERT_TRUE(drawing.undo.Redo(model));
    EXPECT_NEAR(h->Area(), large, 1e-9);
}

}  // namespace
}  // namespace undo_test

namespace undo_test {
namespace {

TEST_F(HatchEventsTest, SelectedPatternLineIsReadThroughAnyHatch) {
    VzDbHatch* a = PlainHatch({kSquare10});
    VzDbHatch* b = PlainHatch({kSquare10});
    VzHatchPatternLine first = Horizontal(0.5);
    VzHatchPatternLine second = Horizontal(2.0);
    second.angle = 1.25;
    second.dashCount = 2;
    second.dashes[0] = 0.75;
    second.dashes[1] = -0.25;
    a->SetPatternLines({first, second});
    EXPECT_TRUE(a->IsCustomPattern());
    VzPropExchange& x = EnginePropExchange();
    x.intValue = 2;
    EXPECT_FALSE(a->PutProp(kPropHatchSelectLine, kVzPropInt));  // past the lines
    x.intValue = 1;
    ASSERT_TRUE(a->PutProp(kPropHatchSelectLine, kVzPropInt));
    // Read through the other hatch, which has no lines at all.
    ASSERT_TRUE(b->GetProp(kPropHatchSelAngle));
    EXPECT_EQ(x.doubleValue, 1.25);
    ASSERT_TRUE(b->GetProp(kPropHatchSelDashCount));
    EXPECT_EQ(x.intValue, 2);
    ASSERT_TRUE(b->GetProp(kPropHatchSelDash1 + 1));
    EXPECT_EQ(x.doubleValue, -0.25);
    // The pattern text of the lines.
    ASSERT_TRUE(a->GetProp(kPropHatchText));
    EXPECT_EQ(x.text, u"0.0, 0.0,0.0, 0.0,0.5\n71.61972439, 0.0,0.0, 0.0,2.0,  0.75,-0.25");
    a->SetPatternName(u"Named");
    EXPECT_FALSE(a->IsCustomPattern());
}

}  // namespace
}  // namespace undo_test

namespace undo_test {
namespace {

TEST_F(HatchEventsTest, TypedNamePutStoresTheNameAndSolidNamesResetThePattern) {
    VzDbHatch* h = PlainHatch({kSquare10});
    h->SetPatternLines({Horizontal(1.0)});
    VzPropExchange& x = EnginePropExchange();
    x.SetText(std::u16string(80, u'P'));
    ASSERT_TRUE(h->PutProp(kPropHatchName, kVzPropText));
    EXPECT_EQ(h->PatternName().size(), VzDbHatch::kMaxNameLength);
    EXPECT_FALSE(h->IsSolid());
    x.SetText(u"Solid");
    ASSERT_TRUE(h->PutProp(kPropHatchName, kVzPropText));
    EXPECT_TRUE(h->IsSolid());
    EXPECT_TRUE(h->PatternLines().empty());
    EXPECT_TRUE(h->PatternName().empty());
}

}  // namespace
}  // namespace undo_test
