/*
 * Checks the list items for points and lines, the operations on whole lists of them, the extents
 * of turned or transformed boxes, and the point list with its search grid. The expected values are
 * small enough to work out by hand. For the grid the order of calls matters: points are added,
 * CalcExtents takes their bounds, and BuildGrid lays cells over those bounds and sorts the points
 * into them. FindNear then searches through the cells, so it finds nothing once they are gone.
 */
#include "foundation/geometry/item_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/foundation/geometry/geometry_test_support.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/transform_chain.h"

// Items, item-list operations, boxes of transformed boxes and the point list with its grid.
namespace {

using namespace geomtest;

using ItemListTest = GeometryTest;

// Copies the coordinates of each item into a vector, in list order. The casts are unchecked, so
// the list must hold nothing but CItemLine objects.
std::vector<CGeLine> Lines(const CQyList& list) {
    std::vector<CGeLine> out;
    for (const CQyObject* o = list.GetFirst(); o; o = o->GetNextItem())
        out.push_back(static_cast<const CGeLine&>(*static_cast<const CItemLine*>(o)));
    return out;
}

TEST_F(ItemListTest, ItemsCarryTheirValues) {
    CItemPoint p(1, 2, 3);
    p.spare = 77;
    CItemPoint copy(p);
    EXPECT_EQ(copy.x, 1);
    EXPECT_EQ(copy.y, 2);
    EXPECT_EQ(copy.z, 3);
    EXPECT_EQ(copy.spare, 77u);
    EXPECT_EQ(CItemPoint(CGePoint{4, 5}).z, 0);
    EXPECT_EQ(CItemPoint(CGePoint{4, 5}).spare, 0u);

    CQyList list;
    AppendLineItem(list, CGePoint{0, 0}, CGePoint{1, 1}, 9);
    AppendLineItem(list, CGeLine{2, 2, 3, 3});
    CQyList copyList;
    EXPECT_EQ(CopyLineList(copyList, list), 2u);
    EXPECT_EQ(CopyLineList(list, list), 0u);  // onto itself: nothing, and no endless walk
    ASSERT_EQ(copyList.Count(), 2u);
    EXPECT_EQ(static_cast<CItemLine*>(copyList.GetFirst())->value, 9u);
    EXPECT_EQ(static_cast<CItemLine*>(copyList.GetLast())->value, 0u);
    EXPECT_EQ(static_cast<CItemLine*>(copyList.GetLast())->x2, 3);
}

TEST_F(ItemListTest, LineListExtentsAndRotation) {
    CQyList list;
    CGeLine box{1, 1, 1, 1};
    // The box starts at ones to show that an empty list overwrites it with zeros instead of
    // leaving it alone.
    LineListExtents(list, box);
    ExpectBox(box, 0, 0, 0, 0, 0.0);
    AppendLineItem(list, CGeLine{5, -1, 2, 7});
    AppendLineItem(list, CGeLine{-3, 4, 0, 0});
    LineListExtents(list, box);
    // The first line runs from x = 5 back to 2, so both ends have to be compared: x spans -3 to 5
    // and y spans -1 to 7.
    ExpectBox(box, -3, -1, 5, 7, 0.0);

    RotateLineList(list, kPi / 2);
    const std::vector<CGeLine> lines = Lines(list);
    // A quarter turn about the origin takes (x, y) to (-y, x): (5, -1) becomes (1, 5) and (2, 7)
    // becomes (-7, 2).
    EXPECT_NEAR(lines[0].x1, 1, 1e-12);
    EXPECT_NEAR(lines[0].y1, 5, 1e-12);
    EXPECT_NEAR(lines[0].x2, -7, 1e-12);
    EXPECT_NEAR(lines[0].y2, 2, 1e-12);
}

TEST_F(ItemListTest, PointListMovesRotatesAndSortsByZ) {
    CQyList list;
    AppendPointItem(list, CItemPoint(1, 0, 5));
    AppendPointItem(list, CItemPoint(0, 2, -1));
    AppendPointItem(list, CItemPoint(3, 3, 2));
    TranslatePointList(list, 1, -1);
    RotatePointList(list, kPi);
    const auto* first = static_cast<CItemPoint*>(list.GetFirst());
    // The first point (1, 0) moves to (2, -1), and the half turn about the origin makes that (-2,
    // 1). Turning before moving would give (0, -1).
    EXPECT_NEAR(first->x, -2, 1e-12);
    EXPECT_NEAR(first->y, 1, 1e-12);
    list.Sort(ComparePointZ);
    std::vector<double> z;
    for (const CQyObject* o = list.GetFirst(); o; o = o->GetNextItem())
        z.push_back(static_cast<const CItemPoint*>(o)->z);
    EXPECT_EQ(z, (std::vector<double>{-1, 2, 5}));
    CItemPoint a(0, 0, 1), b(0, 0, 1);
    EXPECT_EQ(ComparePointZ(&a, &b), 0);
}

TEST_F(ItemListTest, BoxEdgesAndBoxPolyline) {
    CQyList list;
    AddBoxEdgeLines(CGeLine{0, 0, 4, 3}, list);
    const std::vector<CGeLine> e = Lines(list);
    ASSERT_EQ(e.size(), 4u);
    // The edges run up the left side, along the top, down the right and back along the bottom,
    // each starting where the one before ended. ExpectBox compares the ends in that direction.
    ExpectBox(e[0], 0, 0, 0, 3, 0.0);
    ExpectBox(e[1], 0, 3, 4, 3, 0.0);
    ExpectBox(e[2], 4, 3, 4, 0, 0.0);
    ExpectBox(e[3], 4, 0, 0, 0, 0.0);

    CGePolyline poly;
    // This vertex must be gone afterwards: BoxToPolyline replaces what the polyline held, so four
    // vertices remain and not five.
    poly.AddVertexXY(9, 9);
    BoxToPolyline(CGeLine{0, 0, 4, 3}, poly);
    ASSERT_EQ(poly.Count(), 4u);
    EXPECT_TRUE(poly.IsClosed());
    EXPECT_EQ(poly.VertexAt(1)->y, 3);
    EXPECT_EQ(poly.VertexAt(3)->x, 4);
}

TEST_F(ItemListTest, RotatedAndTransformedBoxes) {
    CGeLine box{0, 0, 4, 2};
    RotatedBoxExtents(box, kPi / 2);
    // The box turns about its own centre (2, 1), not the origin, so its 4 by 2 becomes 2 by 4
    // around that point.
    ExpectBox(box, 1, -1, 3, 3, 1e-12);

    box = CGeLine{-1, -1, 1, 1};
    RotatedBoxExtents(box, kPi / 4);
    const double r = std::sqrt(2.0);
    ExpectBox(box, -r, -r, r, r, 1e-12);

    // Scale 2 about the origin, then a quarter turn, then moved to (10, 0).
    TransformLink link = TransformLink::Placement(0, 0, 10, 0, 2, 2, kPi / 2);
    CGeLine out;
    TransformBoxByChain(CGeLine{0, 0, 1, 3}, &link, out);
    // Scaling gives 2 by 6, the quarter turn puts x in -6 to 0 and y in 0 to 2, and the move adds
    // 10 to x.
    ExpectBox(out, 4, 0, 10, 2, 1e-12);
    TransformBoxByChain(CGeLine{0, 0, 1, 3}, nullptr, out);
    ExpectBox(out, 0, 0, 1, 3, 0.0);
}

TEST_F(ItemListTest, FirstSegmentInBoxGoesThroughThePolyline) {
    CGePolyline poly;
    poly.AddVertexXY(-5, 0);
    poly.AddVertexXY(5, 0);
    poly.AddVertexXY(5, 20);
    CGeVertex* a = nullptr;
    CGeVertex* b = nullptr;
    // The segment from (5, 0) to (5, 20) crosses the box with both ends outside it, so testing
    // vertices alone would miss it.
    EXPECT_TRUE(FirstSegmentInBox(CGeLine{4, 10, 6, 12}, poly, &a, &b));
    EXPECT_EQ(a, poly.VertexAt(1));
    EXPECT_EQ(b, poly.VertexAt(2));
    EXPECT_FALSE(FirstSegmentInBox(CGeLine{-3, 5, 3, 8}, poly));
}

// ---- point list ----

VzPointList& Square(VzPointList& list, double size) {
    // Two opposite corners are enough to set the extents to 0..size both ways. CalcExtents must
    // follow the additions, because BuildGrid works from the stored extents.
    list.AddPoint(0, 0, 1);
    list.AddPoint(size, size, 2);
    list.CalcExtents();
    return list;
}

TEST_F(ItemListTest, PointListCountsAndExtents) {
    VzPointList list;
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.cells, nullptr);
    list.AddPointXY(CGePoint{3, 4});
    list.CalcExtents();
    EXPECT_EQ(list.count, 1u);
    EXPECT_EQ(list.xmin, 3);
    EXPECT_EQ(list.ymax, 4);
    list.AddPoint(-1, 9, 2);
    list.AddPoint(5, 0, 2);
    list.CalcExtents();
    EXPECT_EQ(list.count, 3u);
    EXPECT_EQ(list.xmin, -1);
    EXPECT_EQ(list.ymin, 0);
    EXPECT_EQ(list.xmax, 5);
    EXPECT_EQ(list.ymax, 9);
    // The qualified call empties only the base list, so it is CalcExtents that has to bring the
    // extents back to 0 here. The class's own Clear leaves them as they were.
    list.CQyList::Clear();
    list.CalcExtents();
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.xmax, 0);
}

TEST_F(ItemListTest, GridSizesFollowTheCellSize) {
    struct Case {
        double s;
        bool built;
        uint64_t cells;
        double x0;
    };
    // The extents are 10 wide. A size of 3 needs four cells, 12 in all, and the spare 2 is split
    // evenly, so the grid starts at -1; sizes 2.5 and 2 fit exactly and start at 0. A size of 4
    // would need just three cells and is refused, as are zero, negative and NaN sizes.
    for (const Case c : {Case{3, true, 4, -1}, Case{2.5, true, 4, 0}, Case{4, false, 0, 0},
                         Case{2, true, 5, 0}, Case{0, false, 0, 0}, Case{-1, false, 0, 0},
                         Case{NAN, false, 0, 0}}) {
        VzPointList list;
        Square(list, 10);
        EXPECT_EQ(list.BuildGrid(c.s), c.built) << c.s;
        if (!c.built) {
            EXPECT_EQ(list.cells, nullptr);
            continue;
        }
        EXPECT_EQ(list.columns, c.cells) << c.s;
        EXPECT_EQ(list.rows, c.cells) << c.s;
        EXPECT_EQ(list.cellCount, c.cells * c.cells);
        EXPECT_NEAR(list.gridBox.x1, c.x0, 1e-12) << c.s;
        EXPECT_NEAR(list.gridBox.y1, c.x0, 1e-12) << c.s;
        EXPECT_NEAR(list.gridBox.x2, c.x0 + c.cells * c.s, 1e-12);
        const PointGridCell* last = list.Cell(list.cellCount - 1);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->column, static_cast<int64_t>(c.cells - 1));
        EXPECT_EQ(last->row, static_cast<int64_t>(c.cells - 1));
        EXPECT_EQ(list.Cell(list.cellCount), nullptr);
    }
}

TEST_F(ItemListTest, GridRefusalsKeepThePreviousGrid) {
    VzPointList list;
    EXPECT_FALSE(list.BuildGrid(1));  // empty extents
    Square(list, 10);
    ASSERT_TRUE(list.BuildGrid(2.5));
    // The pointer is kept to show that a refused size neither frees nor rebuilds the cells. At
    // 1e-6 the grid would need ten million columns and as many rows.
    PointGridCell* cells = list.cells;
    EXPECT_FALSE(list.BuildGrid(4));
    EXPECT_EQ(list.cells, cells);
    EXPECT_EQ(list.cellCount, 16u);
    // Far more cells than the grid allows.
    EXPECT_FALSE(list.BuildGrid(1e-6));
    EXPECT_EQ(list.cells, cells);
}

TEST_F(ItemListTest, GridPlacesPointsAndValuesCells) {
    VzPointList list;
    // Extents 0..10 with s = 2.5: cells of 2.5 starting at 0.
    list.AddPoint(0, 0, 1);
    list.AddPoint(10, 10, 2);            // on the far corner: last column and row
    list.AddPoint(1.25, 1.25, 7);        // centre of cell 0
    list.AddPoint(1.5, 1.0, 8);          // also cell 0, farther from the centre
    list.AddPoint(3.75 + 0.7, 1.25, 9);  // cell 1, outside its middle half
    list.AddPoint(6.25, 6.25, -4);       // cell (2, 2), a value below 0
    list.CalcExtents();
    ASSERT_TRUE(list.BuildGrid(2.5));
    const PointGridCell* c0 = list.Cell(0);
    EXPECT_EQ(c0->pointCount, 3u);
    EXPECT_EQ(c0->Count(), 3u);
    // Both (1.25, 1.25) and (1.5, 1.0) lie in the cell's middle half; the nearer to the centre
    // gives the value, not the higher or the later one.
    EXPECT_EQ(c0->value, 7);
    EXPECT_NEAR(c0->centre.x, 1.25, 1e-12);
    EXPECT_EQ(list.Cell(15)->pointCount, 1u);
    EXPECT_EQ(list.Cell(15)->value, 0);  // the corner point is not in the middle half
    EXPECT_EQ(list.Cell(1)->pointCount, 1u);
    EXPECT_EQ(list.Cell(1)->value, 0);
    EXPECT_EQ(list.Cell(10)->value, -4);
    // Cells 0 and 10 both have a value, yet one is counted: the -4 does not add to valuedCells.
    EXPECT_EQ(list.valuedCells, 1u);

    // Points are found in the cell that holds the query point strictly.
    const CItemPoint* near = list.FindNear(CGePoint{1.3, 1.2}, 0.1);
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->z, 7);
    // The point of height 7 is about 0.07 away from the query, within 0.1 but beyond 0.01.
    EXPECT_EQ(list.FindNear(CGePoint{1.3, 1.2}, 0.01), nullptr);
    EXPECT_EQ(list.FindNear(CGePoint{2.5, 1.0}, 5), nullptr);  // on a cell border: in no cell strictly
    EXPECT_EQ(list.FindNear(CGePoint{-50, 1.0}, 5), nullptr);

    // A point added after the extents lies outside the grid and joins no cell.
    list.AddPoint(100, 100, 5);
    ASSERT_TRUE(list.BuildGrid(2.5));
    uint64_t placed = 0;
    for (uint64_t i = 0; i < list.cellCount; ++i)
        placed += list.Cell(i)->pointCount;
    // Seven points are in the list, but the extents still end at 10. The total also shows that
    // rebuilding starts the cells afresh: points counted twice would give 12.
    EXPECT_EQ(placed, 6u);
}

TEST_F(ItemListTest, ClearKeepsExtentsAndGridBox) {
    VzPointList list;
    Square(list, 10);
    ASSERT_TRUE(list.BuildGrid(2.5));
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.cells, nullptr);
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.cellCount, 0u);
    EXPECT_EQ(list.columns, 0u);
    EXPECT_EQ(list.xmax, 10);
    EXPECT_EQ(list.cellSize, 2.5);
    EXPECT_EQ(list.gridBox.x2, 10);
    EXPECT_EQ(list.FindNear(CGePoint{1, 1}, 5), nullptr);
}

TEST_F(ItemListTest, SortByZUniqueDropsRepeatedHeights) {
    VzPointList list;
    list.AddPoint(0, 0, 3);
    list.AddPoint(1, 0, 1);
    // Two points are refused, and the list keeps its unsorted order.
    EXPECT_FALSE(list.SortByZUnique());
    EXPECT_EQ(static_cast<CItemPoint*>(list.GetFirst())->z, 3);  // untouched

    list.AddPoint(2, 0, 3);
    list.AddPoint(3, 0, 2);
    list.AddPoint(4, 0, 1);
    EXPECT_TRUE(list.SortByZUnique());
    std::vector<double> z;
    for (const CQyObject* o = list.GetFirst(); o; o = o->GetNextItem())
        z.push_back(static_cast<const CItemPoint*>(o)->z);
    EXPECT_EQ(z, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(list.count, 3u);
    EXPECT_EQ(static_cast<CItemPoint*>(list.GetFirst())->x, 1);  // the first of equal heights stays

    VzPointList flat;
    for (int i = 0; i < 5; ++i)
        flat.AddPoint(i, 0, 4);
    EXPECT_FALSE(flat.SortByZUnique());
    // Here false comes with a changed list: the five equal heights have shrunk to one point. A
    // caller cannot take false to mean that nothing was removed.
    EXPECT_EQ(flat.Count(), 1u);
}

}  // namespace
