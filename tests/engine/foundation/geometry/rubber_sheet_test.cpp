// The rubber-sheet grid: laying it out, moving nodes, carrying points through its cells.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/foundation/geometry/geometry_test_support.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/rubber_sheet.h"

namespace {

using namespace geomtest;

using RubberSheetTest = GeometryTest;

// Every operation but Set fails, writing nothing.
void ExpectUndefined(VzGridObject& g)
{
    EXPECT_FALSE(g.IsDefined());
    // Four different start values, so the checks at the end show that the failed calls wrote to
    // none of their outputs, not even to the wrong one.
    double x = 7, y = 8;
    unsigned c = 9, r = 10;
    EXPECT_FALSE(g.GetNode(false, 0, 0, x, y));
    EXPECT_FALSE(g.Trans(0.0, 0.0, x, y));
    EXPECT_FALSE(g.GetCell(1.0, 1.0, c, r));
    EXPECT_FALSE(g.SetNodeDest(0, 0, 1.0, 1.0));
    EXPECT_FALSE(g.SetNodeDestX(0, 0, 1.0));
    EXPECT_FALSE(g.SetNodeDestY(0, 0, 1.0));
    EXPECT_FALSE(g.Update());
    EXPECT_FALSE(g.BulgeDest());
    EXPECT_EQ(g.Cell(0, 0), nullptr);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(c, 9u);
    EXPECT_EQ(r, 10u);
}

TEST_F(RubberSheetTest, NewGridIsUndefined)
{
    VzGridObject g;
    EXPECT_TRUE(g.HasValidTag());
    ExpectUndefined(g);
}

TEST_F(RubberSheetTest, SetLaysOutTheNodes)
{
    struct Case {
        double width, height;
        unsigned columns, rows;
        double xs[5], ys[3];
    };
    // Node spacing is width / columns by height / rows: 25 by 25 in the first case, 25 by 50 in
    // the second, where mixing up the axes would show. These values are exact in a double, so the
    // nodes can be compared without a tolerance.
    const Case cases[] = {
        {100, 50, 4, 2, {0, 25, 50, 75, 100}, {0, 25, 50}},
        {100, 100, 4, 2, {0, 25, 50, 75, 100}, {0, 50, 100}},
    };
    for (const Case& c : cases) {
        VzGridObject g;
        ASSERT_TRUE(g.Set(0, 0, c.width, c.height, c.columns, c.rows));
        EXPECT_EQ(g.Columns(), 4u);
        EXPECT_EQ(g.Rows(), 2u);
        // One more node than cells each way: (4 + 1) * (2 + 1) = 15.
        EXPECT_EQ(g.NodeCount(), 15u);
        for (unsigned j = 0; j <= 2; ++j)
            for (unsigned i = 0; i <= 4; ++i)
                for (const bool dest : {false, true}) {
                    // Right after Set the source and the destination nodes coincide, so both
                    // values of dest must give the same position.
                    double x = -1, y = -1;
                    ASSERT_TRUE(g.GetNode(dest, i, j, x, y));
                    EXPECT_EQ(x, c.xs[i]);
                    EXPECT_EQ(y, c.ys[j]);
                }
        double x = 0, y = 0;
        // Node indexes run up to and including the column and row counts, so 5 and 3 are the first
        // ones outside.
        EXPECT_FALSE(g.GetNode(true, 5, 0, x, y));
        EXPECT_FALSE(g.GetNode(false, 0, 3, x, y));
    }
}

TEST_F(RubberSheetTest, UntouchedGridIsTheIdentity)
{
    VzGridObject g;
    ASSERT_TRUE(g.Set(-30, 12.5, 100, 50, 4, 2));
    // The steps do not divide the cell size of 25, so the points fall at varied places inside the
    // cells. The loops end near x = 69.9 and y = 61.8, short of the far edges, which is why the
    // corner gets its own check below.
    for (double x = -30; x <= 70; x += 3.7)
        for (double y = 12.5; y <= 62.5; y += 2.9) {
            double tx = 0, ty = 0;
            ASSERT_TRUE(g.Trans(x, y, tx, ty)) << x << " " << y;
            EXPECT_NEAR(tx, x, 1e-12);
            EXPECT_NEAR(ty, y, 1e-12);
        }
    double tx = 0, ty = 0;
    ASSERT_TRUE(g.Trans(70, 62.5, tx, ty));  // the far corner, u = v = 1 in cell (3, 1)
    EXPECT_EQ(tx, 70);
    EXPECT_EQ(ty, 62.5);
}

TEST_F(RubberSheetTest, RefusedSetLeavesTheGridUndefined)
{
    struct Case {
        const char* name;
        double x, y, width, height;
        unsigned columns, rows;
    };
    // Each case spoils one thing. 257 columns is one more than the 256 accepted below. 1e308 +
    // 1e308 exceeds the largest double, about 1.8e308. Near 1e17 neighbouring doubles are 16
    // apart, so nodes at 1e17, 1e17 + 0.5 and 1e17 + 1 would all fall on the same number.
    const Case cases[] = {
        {"257 columns", 0, 0, 100, 100, 257, 2},
        {"0 rows", 0, 0, 100, 100, 2, 0},
        {"width 0", 0, 0, 0, 100, 2, 2},
        {"negative height", 0, 0, 100, -5, 2, 2},
        {"NaN x", kNaN, 0, 100, 100, 2, 2},
        {"NaN width", 0, 0, kNaN, 100, 2, 2},
        {"infinite height", 0, 0, 100, kInf, 2, 2},
        {"overflowing corner", 0, 1e308, 100, 1e308, 2, 2},
        {"cells lost to rounding", 1e17, 0, 1, 100, 2, 2},
    };
    for (const Case& c : cases) {
        VzGridObject g;
        // The grid is defined first, so the refused Set has to take away a working layout and not
        // merely leave a new grid as it was.
        ASSERT_TRUE(g.Set(0, 0, 10, 10, 2, 2));
        EXPECT_FALSE(g.Set(c.x, c.y, c.width, c.height, c.columns, c.rows)) << c.name;
        ExpectUndefined(g);
        // A later successful Set brings it back.
        EXPECT_TRUE(g.Set(0, 0, 10, 10, 256, 256)) << c.name;
        EXPECT_EQ(g.NodeCount(), 257u * 257u);
    }
}

TEST_F(RubberSheetTest, MovedNodesTakeEffectAtUpdate)
{
    VzGridObject g;
    ASSERT_TRUE(g.Set(0, 0, 100, 100, 2, 2));
    // The middle node is a corner of all four cells, so moving it from (50, 50) to (60, 60)
    // reshapes each of them.
    ASSERT_TRUE(g.SetNodeDest(1, 1, 60, 60));
    double x = 0, y = 0;
    ASSERT_TRUE(g.Trans(25, 25, x, y));
    EXPECT_DOUBLE_EQ(x, 25);  // the cells are the old ones until Update
    EXPECT_DOUBLE_EQ(y, 25);
    ASSERT_TRUE(g.GetNode(true, 1, 1, x, y));
    EXPECT_EQ(x, 60);
    ASSERT_TRUE(g.GetNode(false, 1, 1, x, y));
    EXPECT_EQ(x, 50);  // the source stays

    ASSERT_TRUE(g.Update());
    // Cell (0, 0) now has corners (0, 0), (50, 0), (60, 60), (0, 50); its middle is their mean.
    ASSERT_TRUE(g.Trans(25, 25, x, y));
    // Both coordinates average to (0 + 50 + 60 + 0) / 4 = 27.5.
    EXPECT_DOUBLE_EQ(x, 27.5);
    EXPECT_DOUBLE_EQ(y, 27.5);
    // Cell (1, 1) has corners (60, 60), (100, 50), (100, 100), (50, 100); at u = 0.5, v = 0: (80, 55).
    ASSERT_TRUE(g.Trans(75, 50, x, y));
    // Halfway along the edge from (60, 60) to (100, 50): x = (60 + 100) / 2 and y = (60 + 50) / 2.
    EXPECT_DOUBLE_EQ(x, 80);
    EXPECT_DOUBLE_EQ(y, 55);

    // Each call changes one coordinate and must keep the other; the far corner mapping to (120,
    // 130) after Update proves both arrived.
    ASSERT_TRUE(g.SetNodeDestX(2, 2, 120));
    ASSERT_TRUE(g.SetNodeDestY(2, 2, 130));
    EXPECT_FALSE(g.SetNodeDestX(3, 2, 1));
    EXPECT_FALSE(g.SetNodeDestY(2, 3, 1));
    // The node exists here, so it is the coordinate that is refused: destinations must be finite.
    // The last check of the test shows that x of node (0, 0) is still 0.
    EXPECT_FALSE(g.SetNodeDest(0, 0, kNaN, 0));
    EXPECT_FALSE(g.SetNodeDestX(0, 0, kInf));
    ASSERT_TRUE(g.Update());
    ASSERT_TRUE(g.Trans(100, 100, x, y));
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 130);
    ASSERT_TRUE(g.GetNode(true, 0, 0, x, y));
    EXPECT_EQ(x, 0);
}

// A node dragged so far that its cells fold: those cells are refused, Trans fails inside them and works in
// the others, and Update says so.
TEST_F(RubberSheetTest, FoldedCellsAreRefused)
{
    VzGridObject g;
    ASSERT_TRUE(g.Set(0, 0, 100, 100, 2, 2));
    // Cell (0, 0) keeps the corners (0, 0), (50, 0) and (0, 50). The moved corner has x + y = 20,
    // below the 50 of the line joining the last two, so it lies inside their triangle and dents
    // the cell.
    ASSERT_TRUE(g.SetNodeDest(1, 1, 10, 10));  // cell (0, 0) turns concave, the other three stay convex
    EXPECT_FALSE(g.Update());
    // A false result from Update does not end the grid; only the folded cell is out of use.
    EXPECT_TRUE(g.IsDefined());
    double x = -1, y = -1;
    EXPECT_FALSE(g.Trans(10, 10, x, y));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(g.Cell(0, 0), nullptr);
    ASSERT_NE(g.Cell(1, 1), nullptr);
    unsigned c = 0, r = 0;
    // GetCell still finds the refused cell, because it looks at the source layout, which the move
    // did not touch.
    ASSERT_TRUE(g.GetCell(10, 10, c, r));
    EXPECT_EQ(c, 0u);
    EXPECT_EQ(r, 0u);
    // Putting the node back heals them.
    ASSERT_TRUE(g.SetNodeDest(1, 1, 50, 50));
    EXPECT_TRUE(g.Update());
    ASSERT_TRUE(g.Trans(10, 10, x, y));
    EXPECT_DOUBLE_EQ(x, 10);
}

TEST_F(RubberSheetTest, GetCellExcludesTheBorderTransIncludesIt)
{
    VzGridObject g;
    ASSERT_TRUE(g.Set(0, 0, 100, 50, 4, 2));
    struct Case {
        double x, y;
        bool inside;
        unsigned column, row;
    };
    // Cells are 25 by 25. The point (25, 25) is a corner of four cells and belongs to the one with
    // the higher column and row. For (74.99, 24.99) the quotients are just under 3 and 1, giving
    // column 2, row 0.
    const Case cases[] = {
        {0, 10, false, 0, 0},     {100, 10, false, 0, 0},  {10, 0, false, 0, 0},   {10, 50, false, 0, 0},
        {-1, 10, false, 0, 0},    {10, 51, false, 0, 0},   {kNaN, 10, false, 0, 0}, {0.5, 0.5, true, 0, 0},
        {99.9, 49.9, true, 3, 1}, {25, 25, true, 1, 1},    {74.99, 24.99, true, 2, 0},
    };
    for (const Case& c : cases) {
        // 77 is no column or row of this grid, so finding it afterwards means the refused call
        // wrote nothing.
        unsigned column = 77, row = 77;
        EXPECT_EQ(g.GetCell(c.x, c.y, column, row), c.inside) << c.x << " " << c.y;
        EXPECT_EQ(column, c.inside ? c.column : 77u) << c.x << " " << c.y;
        EXPECT_EQ(row, c.inside ? c.row : 77u) << c.x << " " << c.y;
    }
    double x = 0, y = 0;
    // Border points, which GetCell turns down, are accepted here; just beyond the border, at
    // 100.0001, there is no tolerance.
    EXPECT_TRUE(g.Trans(0, 10, x, y));
    EXPECT_TRUE(g.Trans(100, 50, x, y));
    EXPECT_TRUE(g.Trans(10, 0, x, y));
    EXPECT_FALSE(g.Trans(100.0001, 10, x, y));
    EXPECT_FALSE(g.Trans(10, kNaN, x, y));
}

TEST_F(RubberSheetTest, BulgePushesNodesOutFromTheCentre)
{
    VzGridObject g;
    ASSERT_TRUE(g.Set(0, 0, 100, 100, 4, 4));
    ASSERT_TRUE(g.SetNodeDest(0, 4, -50, 300));  // BulgeDest starts again from the source nodes
    ASSERT_TRUE(g.BulgeDest());
    double x = 0, y = 0;
    ASSERT_TRUE(g.GetNode(true, 2, 2, x, y));  // the centre stays
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 50);
    // Node (1, 1) lies at half the half-diagonal from the centre: it moves to R sin(0.495 pi / 2), about
    // 0.70 R, along its own direction.
    const double halfDiagonal = std::hypot(50.0, 50.0);
    // The half-diagonal is about 70.71 and the reach about 71.42. Node (1, 1) starts about 35.36
    // from the centre and ends about 50.11 away, near (14.57, 14.57).
    const double reach = 1.01 * halfDiagonal;
    ASSERT_TRUE(g.GetNode(true, 1, 1, x, y));
    const double moved = std::hypot(x - 50, y - 50);
    EXPECT_NEAR(moved, reach * std::sin((halfDiagonal / 2 / reach) * std::numbers::pi / 2), 1e-9);
    EXPECT_NEAR(moved / reach, 0.70, 0.005);
    // The distance alone would also fit a node turned about the centre or thrown to its far side.
    // Equal coordinates below 50 pin it to its own half of the diagonal.
    EXPECT_NEAR(x, y, 1e-12);
    EXPECT_LT(x, 50);
    // A corner hardly moves: by under 1 % of its distance.
    ASSERT_TRUE(g.GetNode(true, 0, 4, x, y));
    // The corner goes from about 70.71 to about 71.41 from the centre, which is about 0.49 along
    // each axis and just within the 0.5 allowed below.
    EXPECT_NEAR(std::hypot(x - 50, y - 50), reach * std::sin(std::numbers::pi / 2 / 1.01), 1e-9);
    EXPECT_NEAR(x, 0, 0.5);
    EXPECT_NEAR(y, 100, 0.5);
    // The cells follow: the source centre of cell (1, 1)'s corner maps to the moved node.
    double tx = 0, ty = 0;
    ASSERT_TRUE(g.GetNode(true, 1, 1, x, y));
    // No Update was called since BulgeDest, so BulgeDest itself must have rebuilt the cells.
    ASSERT_TRUE(g.Trans(25, 25, tx, ty));
    EXPECT_DOUBLE_EQ(tx, x);
    EXPECT_DOUBLE_EQ(ty, y);
}

TEST_F(RubberSheetTest, ClearEndsTheGrid)
{
    VzGridObject g;
    ASSERT_TRUE(g.Set(0, 0, 10, 10, 3, 3));
    // This pointer is used only before Clear, which ends the grid's cells.
    const VzQuadObject* cell = g.Cell(1, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->HasValidTag());
    g.Clear();
    // A new grid is undefined too but has a valid tag; after Clear the tag is gone as well.
    EXPECT_FALSE(g.HasValidTag());
    EXPECT_EQ(g.NodeCount(), 0u);
    ExpectUndefined(g);
}
}  // namespace
