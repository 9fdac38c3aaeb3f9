#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polyline.h"

namespace intersect_test {

// The points now in the intersection table.
inline std::vector<CGePoint> TablePoints()
{
    const GeIntersectionTable& t = GeState().IntersectionTable;
    return std::vector<CGePoint>(t.points, t.points + t.count);
}

inline void Build(CGePolyline& p, std::initializer_list<CGePoint> points, bool closed)
{
    p.Clear();
    for (const CGePoint& q : points)
        p.AddVertex(q);
    p.closed = closed ? 1 : 0;
}

inline void ExpectPoints(const std::vector<CGePoint>& got, std::initializer_list<CGePoint> want, double tol)
{
    ASSERT_EQ(got.size(), want.size());
    size_t i = 0;
    for (const CGePoint& w : want) {
        EXPECT_NEAR(got[i].x, w.x, tol) << "point " << i;
        EXPECT_NEAR(got[i].y, w.y, tol) << "point " << i;
        ++i;
    }
}

// Bit-for-bit the same points in the same order.
inline void ExpectSameExactly(const std::vector<CGePoint>& a, const std::vector<CGePoint>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x) << "point " << i;
        EXPECT_EQ(a[i].y, b[i].y) << "point " << i;
    }
}

class IntersectTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGeometryState(); }
    void TearDown() override { ResetGeometryState(); }
};

}  // namespace intersect_test
