#pragma once

// A check that two points agree within a tolerance, naming what was compared when they do not.

#include <gtest/gtest.h>

#include "foundation/geometry/ge_point.h"

inline void ExpectPointNear(const CGePoint& got, const CGePoint& want, double tol, const char* what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
}
