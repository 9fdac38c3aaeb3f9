#pragma once

// Shared helpers of the geometry tests: the fixture that resets the library's state, constants, checks of
// points and segments within a tolerance, polylines built from and read back as point lists, and the point
// lists and shapely runs of the tests that compare with Python.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/text_test_python.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polyline.h"
#include "foundation/geometry/curve_util.h"

namespace geomtest {

using gecurve::kPi;
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();
// A 10 x 10 square from the origin, counter-clockwise.
inline const std::vector<CGePoint> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// Every test starts and ends with the library's state at its defaults.
class GeometryTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGeometryState(); }
    void TearDown() override { ResetGeometryState(); }
};

// An empty, growing draw buffer that a test fills with closed outlines (the hatch tests).
class OutlineBufferTest : public GeometryTest {
protected:
    void SetUp() override {
        GeometryTest::SetUp();
        buffer.Allocate(0, 0);
    }

    void AddClosedRun(const std::vector<CGePoint>& pts) {
        ASSERT_TRUE(buffer.AddPoints(pts.data(), pts.size(), kRunClosed));
    }

    VzDrawBuffer buffer;
};

inline double Dist(const CGePoint& a, const CGePoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

inline bool Near(const CGePoint& a, const CGePoint& b, double tol) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

inline void ExpectPoint(const CGePoint& got, double x, double y, double tol = 1e-12) {
    EXPECT_NEAR(got.x, x, tol);
    EXPECT_NEAR(got.y, y, tol);
}

inline void ExpectPoint(const CGePoint& got, const CGePoint& want, double tol = 1e-12) {
    ExpectPoint(got, want.x, want.y, tol);
}

// The four values of a segment, or of a box read as xmin, ymin, xmax, ymax.
inline void ExpectLine(const CGeLine& got, double x1, double y1, double x2, double y2, double tol = 1e-12) {
    EXPECT_NEAR(got.x1, x1, tol);
    EXPECT_NEAR(got.y1, y1, tol);
    EXPECT_NEAR(got.x2, x2, tol);
    EXPECT_NEAR(got.y2, y2, tol);
}

inline void ExpectBox(const CGeLine& box, double x1, double y1, double x2, double y2, double tol = 1e-12) {
    ExpectLine(box, x1, y1, x2, y2, tol);
}

// The same points in the same order, each within tol.
inline void ExpectPoints(const std::vector<CGePoint>& got, const std::vector<CGePoint>& want, double tol) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, tol) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, tol) << "point " << i;
    }
}

inline void Fill(CGePolyline& poly, const std::vector<CGePoint>& points, bool closed = false) {
    poly.Clear();
    for (const CGePoint& p : points)
        poly.AddVertex(p);
    poly.closed = closed ? 1 : 0;
}

inline std::vector<CGePoint> Points(const CGePolyline& poly) {
    std::vector<CGePoint> out;
    for (const CGeVertex* v = poly.First(); v; v = v->Next())
        out.push_back(v->Point());
    return out;
}

// The vertices of a polyline item of an item list.
inline std::vector<CGePoint> ItemPoints(const CQyObject* item) {
    return Points(*static_cast<const CItemPline*>(item));
}

// The points as a Python list of (x, y) tuples, every number exact.
inline std::string PointsPy(const std::vector<CGePoint>& pts) {
    std::string s = "[";
    for (const CGePoint& p : pts)
        s += "(" + PyNum(p.x) + "," + PyNum(p.y) + "),";
    return s + "]";
}

// Runs a script that uses shapely; nullopt when Python or shapely is missing or the script fails.
inline std::optional<std::string> RunShapely(const std::string& body) {
    return RunSystemPython("import sys\ntry:\n    import shapely\nexcept ImportError:\n    sys.exit(3)\n" + body);
}

}  // namespace geomtest

// ExpectPoint as a check that names the line of the test when it fails.
#define EXPECT_PT_NEAR(p, ex, ey, tol)                        \
    do {                                                      \
        SCOPED_TRACE("EXPECT_PT_NEAR");                       \
        geomtest::ExpectPoint((p), (ex), (ey), (tol));        \
    } while (0)
