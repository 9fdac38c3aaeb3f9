#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/foundation/geometry/geometry_test_support.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/geom_state.h"

namespace intersect_test {

using namespace geomtest;

// The points now in the intersection table.
inline std::vector<CGePoint> TablePoints()
{
    const GeIntersectionTable& t = GeState().IntersectionTable;
    return std::vector<CGePoint>(t.points, t.points + t.count);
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

using IntersectTest = GeometryTest;

}  // namespace intersect_test
