#include <gtest/gtest.h>

#include <limits>

#include "foundation/geometry/geom_state.h"
#include "foundation/point_helpers.h"
#include "foundation/qy_list.h"

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(PointHelpers, PointsEqualTolIsASquareWindow)
{
    ResetGeometryState();
    struct Case {
        CGePoint a, b;
        double tolerance;
        bool equal;
    };
    const Case cases[] = {
        {{0, 0}, {0.5, -0.5}, 0.5, true},    // both differences at the tolerance
        {{0, 0}, {0.5, 0.5000001}, 0.5, false},
        {{0, 0}, {0.4, 0.4}, 0.5, true},      // a diagonal longer than the tolerance still matches
        {{1, 2}, {1, 2}, 0.0, true},
        {{1, 2}, {1, 2 + 1e-15}, 0.0, false},
        {{1, 2}, {1, 2}, -1.0, false},        // no difference is at most a negative tolerance
        {{1, 2}, {1, 2}, kNaN, false},
        {{kNaN, 2}, {kNaN, 2}, 1.0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointsEqualTol(c.a, c.b, c.tolerance), c.equal)
            << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y << " t=" << c.tolerance;
}

TEST(PointHelpers, SetRectCornersOrdersTheCorners)
{
    const double corners[][4] = {{1, 2, 5, 7}, {5, 7, 1, 2}, {5, 2, 1, 7}, {1, 7, 5, 2}};
    for (const auto& c : corners) {
        CGeLine rect{-9, -9, -9, -9};
        SetRectCorners(rect, c[0], c[1], c[2], c[3]);
        EXPECT_EQ(rect.x1, 1);
        EXPECT_EQ(rect.y1, 2);
        EXPECT_EQ(rect.x2, 5);
        EXPECT_EQ(rect.y2, 7);
    }
}

// Cells shaped as the point lists' grid cells hold them: a list of items owned by the cell.
struct CountingItem : CQyObject {
    explicit CountingItem(int& deleted) : deleted(deleted) {}
    ~CountingItem() override { ++deleted; }
    int& deleted;
};
struct TestCell {
    CQyList points;
    int count = 0;
};

TEST(PointHelpers, DeleteListArrayFreesEveryCellsItems)
{
    int deleted = 0;
    TestCell* cells = new TestCell[3];
    cells[0].points.Append(new CountingItem(deleted));
    cells[2].points.Append(new CountingItem(deleted));
    cells[2].points.Append(new CountingItem(deleted));
    DeleteListArray(cells);
    EXPECT_EQ(cells, nullptr);
    EXPECT_EQ(deleted, 3);
    DeleteListArray(cells);  // a null array is left alone
    EXPECT_EQ(cells, nullptr);
}
}  // namespace
