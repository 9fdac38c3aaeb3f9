// The hatch's boundary loops chained from lines and arcs or taken from rectangles, the fixed curve
// resolutions of a rebuilt boundary, the grip move's undo, exploding into a block, the exporters' items and
// the dialogs' preview boundary.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "../../database/event_log.h"
#include "hatch_fixture.h"
#include "../linear/record_test_bytes.h"
#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity_outline.h"
#include "entities/blockref/block_ref.h"
#include "entities/hatch/hatch.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "entities/linear/rect.h"
#include "foundation/geometry/polygon_list.h"
#include "foundation/geometry/polyline.h"

namespace undo_test {
namespace {

using std::numbers::pi;

class HatchEditTest : public HatchFixture {
protected:
    // One line family: horizontal lines `spacing` apart, dashed when dashes are given.
    static void SetLines(VzDbHatch& h, double spacing, std::vector<double> dashes = {}) {
        VzHatchPatternLine line;
        ASSERT_TRUE(MakeHatchPatternLine(0, 0, 0, 0, spacing, dashes.data(), dashes.size(), line));
        h.SetPatternLines({line});
    }
};


// Lines and arcs given one by one wait until the loop ends and are then chained into its points, whatever
// their order and direction, ends within 0.0001 counting as joined.
TEST_F(HatchEditTest, PendingLinesAndArcsAreChainedIntoTheLoop) {
    struct Case {
        const char* name;
        std::function<std::vector<VzDbEntity*>()> pieces;
        bool result;
        uint32_t loopSize;  // 0: any size above 4
        double area;
        double areaTolerance;
    };
    const std::vector<Case> cases = {
        {"square, scrambled order and directions",
         [&] { return std::vector<VzDbEntity*>{Line(10, 10, 10, 0), Line(0, 0, 10, 0), Line(0, 10, 0, 0), Line(0, 10, 10, 10)}; },
         true, 4, 100.0, 1e-9},
        {"ends apart by less than the tolerance",
         [&] { return std::vector<VzDbEntity*>{Line(0, 0, 10, 0), Line(10.00005, 0, 10, 10), Line(10, 10, 0, 10.00005), Line(0, 10, 0, 0)}; },
         true, 4, 100.0, 1e-3},
        {"half disc: two lines and an arc",
         [&] {
             return std::vector<VzDbEntity*>{Line(0, 0, 10, 0), model->AddArc({10, 5}, 5, -pi / 2, pi), Line(10, 10, 0, 10),
                                             Line(0, 10, 0, 0)};
         },
         true, 0, 100.0 + pi * 25 / 2, 0.1},
        {"open chain: its last vertex closes the loop",
         [&] { return std::vector<VzDbEntity*>{Line(0, 0, 10, 0), Line(10, 0, 10, 10), Line(10, 10, 0, 10)}; },
         true, 4, 100.0, 1e-9},
        {"one line is no chain", [&] { return std::vector<VzDbEntity*>{Line(0, 0, 10, 0)}; }, false, 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VzDbHatch* h = NewHatch();
        h->StartBoundary();
        for (VzDbEntity* e : c.pieces())
            EXPECT_FALSE(h->AddBoundaryLoopFromEntity(e));  // waits for the loop's end
        EXPECT_EQ(h->EndBoundaryLoop(), c.result);
        h->EndBoundary();
        ASSERT_EQ(h->LoopCount(), 1u);
        uint32_t size = 0;
        ASSERT_TRUE(h->GetLoopSize(0, size));
        if (!c.result)
            EXPECT_EQ(size, 0u);
        else if (c.loopSize)
            EXPECT_EQ(size, c.loopSize);
        else
            EXPECT_GT(size, 4u);
        EXPECT_NEAR(h->Area(), c.area, c.areaTolerance);
    }

    // A point staged after a pending line discards the line.
    VzDbHatch* h = NewHatch();
    h->StartBoundary();
    EXPECT_FALSE(h->AddBoundaryLoopFromEntity(Line(0, 0, 5, 0)));
    EXPECT_FALSE(h->AddBoundaryLoopFromEntity(Line(5, 0, 5, 5)));
    for (const CGePoint& p : kSquare10)
        ASSERT_TRUE(h->AddBoundaryPoint(p));
    EXPECT_TRUE(h->EndBoundaryLoop());
    EXPECT_EQ(LoopSizes(*h), (std::vector<uint32_t>{4}));
}

TEST_F(HatchEditTest, RectangleLoopsTakeTheRectanglesOutline) {
    struct Case {
        const char* name;
        double width, height, corner;
        double area;
        double tolerance;
    };
    const Case cases[] = {
        {"sharp", 8, 4, 0, 32, 1e-9},
        {"rounded", 8, 4, 1, 32 - (4 - pi), 0.01},
        // The corner arcs meet along the short sides: no straight piece between them.
        {"corners meeting", 8, 4, 2, 32 - 4 * (4 - pi), 0.03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VzDbRect* r = model->AddRect({1, 2}, c.width, c.height, 0.3, c.corner, 0);
        ASSERT_NE(r, nullptr);
        VzDbHatch* h = NewHatch();
        h->StartBoundary();
        EXPECT_TRUE(h->AddBoundaryLoopFromEntity(r));
        h->EndBoundary();
        ASSERT_EQ(h->LoopCount(), 1u);
        EXPECT_NEAR(h->Area(), c.area, c.tolerance);
        EXPECT_NEAR(h->Centroid().x, 1.0, 1e-9);
        EXPECT_NEAR(h->Centroid().y, 2.0, 1e-9);
        // No point repeats the one before it.
        const std::vector<CGePoint> pts = Points(*h);
        for (size_t i = 0; i < pts.size(); ++i) {
            const CGePoint& a = pts[i];
            const CGePoint& b = pts[(i + 1) % pts.size()];
            EXPECT_GT(std::hypot(b.x - a.x, b.y - a.y), 1e-7) << i;
        }
    }
}

// A rebuilt boundary has the same points whatever the drawing's display resolutions, and the drawing's own
// resolutions are back afterwards (an invalid one is not put back).
TEST_F(HatchEditTest, RebuiltBoundaryUsesFixedResolutionsAndRestoresTheDrawings) {
    VzDbCircle* c = model->AddCircle({0, 0}, 2);
    VzDbHatch* h = NewHatch();
    ASSERT_TRUE(h->AddBoundaryEntity(c));
    for (const int32_t circle : {16, 512}) {
        drawing.units.circleResolution = circle;
        drawing.units.splineResolution = 7;
        drawing.units.textCurveResolution = 2;
        h->Update();
        EXPECT_EQ(LoopSizes(*h), (std::vector<uint32_t>{128})) << circle;
        EXPECT_EQ(drawing.units.circleResolution, circle);
        EXPECT_EQ(drawing.units.splineResolution, 7);
        EXPECT_EQ(drawing.units.textCurveResolution, 2);
    }
    drawing.units.circleResolution = 100;  // not a resolution the drawing allows
    h->Update();
    EXPECT_EQ(drawing.units.circleResolution, 128);
}

// A grip move is one undo step: undo brings back the very points, redo the moved ones.
TEST_F(HatchEditTest, GripMoveIsUndoneAndRedoneAsOneStep) {
    VzDbHatch* h = PlainHatch({kSquare10, kHole2});
    SetLines(*h, 1);
    h->Update();
    const std::vector<CGePoint> before = Points(*h);
    const CGePoint centroid = h->Centroid();
    drawing.undo.Clear();
    drawing.undo.BeginGroup();
    ASSERT_TRUE(h->MoveGrip(0, {centroid.x + 3.25, centroid.y - 1.5}));
    drawing.undo.EndGroup();
    const std::vector<CGePoint> after = Points(*h);
    ASSERT_NEAR(after[0].x, 3.25, 1e-12);
    ASSERT_TRUE(drawing.undo.Undo(model));
    const std::vector<CGePoint> undone = Points(*h);
    ASSERT_EQ(undone.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(undone[i].x, before[i].x) << i;
        EXPECT_EQ(undone[i].y, before[i].y) << i;
    }
    EXPECT_NEAR(h->Centroid().x, centroid.x, 1e-12);
    EXPECT_NEAR(h->extents.x1, 0.0, 1e-12);
    // The segments follow the restored boundary.
    for (const VzHatchDash& d : h->Segments())
        EXPECT_TRUE(d.start.x > -1e-9 && d.end.x < 10 + 1e-9);
    ASSERT_TRUE(drawing.undo.Redo(model));
    const std::vector<CGePoint> redone = Points(*h);
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_NEAR(redone[i].x, after[i].x, 1e-12) << i;
    EXPECT_FALSE(drawing.undo.Undo(model) && drawing.undo.Undo(model));  // one step only
}

TEST_F(HatchEditTest, ExplodeMakesTheNextFreeHatchBlockAndOneReferenceAtTheCentroid) {
    VzDbHatch* solid = PlainHatch({kSquare10});
    int count = -1;
    VzDbEntity* first = nullptr;
    EXPECT_FALSE(solid->Explode(count, first));

    // Blocks of numbers 1 and 2 exist (names compared without regard to case).
    ASSERT_NE(drawing.Blocks().FindOrAdd(u"hatch_1", nullptr), nullptr);
    ASSERT_NE(drawing.Blocks().FindOrAdd(u"HATCH_2", nullptr), nullptr);

    VzDbHatch* h = PlainHatch({{{0, 0}, {10, 0}, {10, 4}, {0, 4}}});
    SetLines(*h, 1);
    h->color = 0x0000FF;
    h->Update();
    const size_t segments = h->Segments().size();
    ASSERT_EQ(segments, 4u);
    ASSERT_TRUE(h->Explode(count, first));
    EXPECT_EQ(count, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->type, kEntTypeBlockRef);
    auto* ref = static_cast<VzDbBlockRef*>(first);
    VzDbBlock* block = drawing.Blocks().FindBlock(u"Hatch_3");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(ref->Block(), block);
    EXPECT_EQ(ref->owner, model);
    EXPECT_NEAR(ref->Position().x, h->Centroid().x, 1e-12);
    EXPECT_NEAR(ref->Position().y, h->Centroid().y, 1e-12);
    EXPECT_NEAR(block->basePoint.x, h->Centroid().x, 1e-12);
    size_t lines = 0;
    for (const VzDbEntity* e = block->FirstEntity(); e; e = block->NextEntity(e)) {
        ASSERT_EQ(e->type, kEntTypeLine);
        EXPECT_EQ(e->color, h->color);
        EXPECT_EQ(e->userKey, 0);
        EXPECT_FALSE(e->flags & (kEntSelected | kEntPickMark));
        ++lines;
    }
    EXPECT_EQ(lines, segments);
    // The reference shows the lines where the hatch stood.
    ref->Update();
    EXPECT_NEAR(ref->extents.x1, h->extents.x1, 1e-6);
    EXPECT_NEAR(ref->extents.x2, h->extents.x2, 1e-6);

    // A patterned hatch without segments explodes into nothing.
    VzDbHatch* empty = PlainHatch({kSquare10});
    SetLines(*empty, 1);
    EXPECT_TRUE(empty->Explode(count, first));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(first, nullptr);
}

// The exporters get a patterned hatch (which draws no runs) as its boundary loops and its segments.
TEST_F(HatchEditTest, ExportItemsCarryTheBoundaryAndTheSegments) {
    VzDbHatch* h = PlainHatch({kSquare10, kHole2});
    SetLines(*h, 1);
    h->Update();
    const size_t segments = h->Segments().size();
    ASSERT_GT(segments, 2u);
    const size_t n = EntityToPolylines(h, -1, kExportOutlines, false);
    ASSERT_EQ(n, 2 + segments);
    const PolygonList& list = ExportState().exportList;
    const CItemPline* item = FirstPolygonItem(list);
    ASSERT_NE(item, nullptr);
    // The outer loop, opened with its first point repeated.
    EXPECT_EQ(item->Count(), 5u);
    item = NextPolygonItem(NextPolygonItem(item));
    for (; item; item = NextPolygonItem(item))
        EXPECT_EQ(item->Count(), 2u);
    // Both loops, then 10 lines of which the hole cuts 2 (heights 4 and 5) by 2.
    EXPECT_NEAR(PolygonListLength(list), 40.0 + 8.0 + 100.0 - 4.0, 1e-3);
    // A hatch selected in a view is exported the same: its lines, not the boundary the view shows.
    h->flags |= kEntSelected;
    EXPECT_EQ(EntityToPolylines(h, -1, kExportOutlines, false), 2 + segments);
    EXPECT_NEAR(PolygonListLength(ExportState().exportList), 40.0 + 8.0 + 100.0 - 4.0, 1e-3);
    h->flags &= ~kEntSelected;

    // Dots are one-point items.
    VzDbHatch* dots = PlainHatch({kSquare10});
    SetLines(*dots, 1, {0.0, -1.0});
    dots->Update();
    PolygonList items;
    const size_t made = dots->LinesToPolylines(items);
    ASSERT_EQ(made, dots->Segments().size());
    ASSERT_GT(made, 50u);
    for (const CItemPline* i = FirstPolygonItem(items); i; i = NextPolygonItem(i))
        EXPECT_EQ(i->Count(), 1u);
    PolygonListClear(items);
}

TEST_F(HatchEditTest, PreviewBoundaryIsOneLoopOfThePoints) {
    VzDbCircle* c = model->AddCircle({0, 0}, 1);
    VzDbHatch* h = NewHatch();
    ASSERT_TRUE(h->AddBoundaryEntity(c));
    h->Update();
    const std::vector<CGePoint> two = {{0, 0}, {1, 1}};
    EXPECT_FALSE(HatchPreviewSetBoundary(*h, two));
    EXPECT_TRUE(h->IsAssociative());
    EXPECT_EQ(LoopSizes(*h), (std::vector<uint32_t>{128}));
    EXPECT_TRUE(HatchPreviewSetBoundary(*h, kSquare10));
    EXPECT_FALSE(h->IsAssociative());
    EXPECT_EQ(LoopSizes(*h), (std::vector<uint32_t>{4}));
    EXPECT_NEAR(h->extents.x2, 10.0, 1e-12);
    EXPECT_NEAR(h->Centroid().x, 5.0, 1e-12);
}

// Records older than version 124 kept the colour in the fill colour: the reader takes it over quietly (a
// file being read is no edit anybody hears of).
TEST_F(HatchEditTest, OlderRecordTakesTheFillColourWithoutAnEvent) {
    VzDbHatch* h = PlainHatch({kSquare10});
    h->color = 0x112233;
    h->fillColor = 0x445566;
    const WrittenRecord w = WriteRecord(*h);
    EventLog log;
    log.Listen({VZ_EVENT_ENTPROP});
    VzDbHatch current(model);
    ASSERT_TRUE(ReadRecord(current, w.bytes));
    EXPECT_EQ(current.color, 0x112233u);
    VzDbHatch older(model);
    ASSERT_TRUE(ReadRecord(older, w.bytes, 123));
    EXPECT_EQ(older.color, 0x445566u);
    EXPECT_TRUE(log.TakePropIds().empty());
}

}  // namespace
}  // namespace undo_test
