// The export walk through the exports: an entity as point polylines read polyline by polyline and vertex
// by vertex, with thinning.

#include <cmath>
#include <utility>
#include <vector>

#include "entity_test_util.h"

using namespace entity_test;

namespace {

// Every vertex of the current polyline.
std::vector<std::pair<double, double>> ReadVertices() {
    std::vector<std::pair<double, double>> out;
    double x = 0, y = 0;
    while (out.size() < 100000 && vzExpGetVertex(&x, &y))
        out.emplace_back(x, y);
    return out;
}

}  // namespace

TEST_F(HostTest, ExportLineWalk) {
    HANDLE line = vzBlockAddLine(model, 1, 2, 3, 4);
    double x = 5, y = 5;
    ASSERT_EQ(vzExpEntity(line, -1, 1, 0), 1);
    EXPECT_EQ(vzGetErrorCode(), 0);
    // No polyline is current before the first vzExpGetPline.
    EXPECT_EQ(vzExpGetVertex(&x, &y), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ASSERT_EQ(vzExpGetPline(0), 2);
    EXPECT_EQ(ReadVertices(), (std::vector<std::pair<double, double>>{{1, 2}, {3, 4}}));
    x = y = 5;
    EXPECT_EQ(vzExpGetVertex(&x, &y), 0);  // stays at the end
    EXPECT_EQ(x, 0);
    EXPECT_EQ(vzExpGetPline(0), 0);
    EXPECT_EQ(vzExpGetPline(0), 0);
    EXPECT_EQ(vzExpGetVertex(&x, &y), 0);

    // Exporting again starts the cursors over; without flags there is nothing to export.
    ASSERT_EQ(vzExpEntity(line, -1, 1, 0), 1);
    EXPECT_EQ(vzExpGetPline(0), 2);
    EXPECT_EQ(vzExpEntity(line, -1, 0, 0), 0);
    EXPECT_EQ(vzExpGetPline(0), 0);
    // A bad handle leaves an empty list behind.
    ASSERT_EQ(vzExpEntity(line, -1, 1, 0), 1);
    EXPECT_EQ(vzExpEntity(model, -1, 1, 0), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzExpGetPline(0), 0);
}

TEST_F(HostTest, ExportClosedPolylineRepeatsItsFirstPoint) {
    HANDLE square = AddPolyline(model, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true);
    ASSERT_EQ(vzExpEntity(square, -1, 1, 0), 1);
    ASSERT_EQ(vzExpGetPline(0), 5);
    const auto v = ReadVertices();
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v.front(), v.back());
    // A closed outline can be thinned to its corners (a chord past a corner fails).
    ASSERT_EQ(vzExpEntity(square, -1, 1, 0), 1);
    EXPECT_EQ(vzExpGetPline(0.5), 5);
}

TEST_F(HostTest, ExportThinning) {
    // Ten collinear vertices.
    for (int i = 0; i < 10; ++i)
        vzPlineAddVer(nullptr, nullptr, i, 2 * i);
    HANDLE straight = vzBlockAddPolyline(model, 0, 0, 0);
    ASSERT_NE(straight, nullptr);
    ASSERT_EQ(vzExpEntity(straight, -1, 1, 0), 1);
    EXPECT_EQ(vzExpGetPline(0), 10);  // tolerance 0 keeps every vertex
    ASSERT_EQ(vzExpEntity(straight, -1, 1, 0), 1);
    EXPECT_EQ(vzExpGetPline(1e-9), 2);
    EXPECT_EQ(ReadVertices(), (std::vector<std::pair<double, double>>{{0, 0}, {9, 18}}));

    // A zigzag of amplitude 1 keeps everything below the amplitude and only its ends above it.
    for (int i = 0; i < 9; ++i)
        vzPlineAddVer(nullptr, nullptr, i, (i % 2) * 1.0);
    HANDLE zigzag = vzBlockAddPolyline(model, 0, 0, 0);
    ASSERT_EQ(vzExpEntity(zigzag, -1, 1, 0), 1);
    EXPECT_EQ(vzExpGetPline(0.5), 9);
    ASSERT_EQ(vzExpEntity(zigzag, -1, 1, 0), 1);
    EXPECT_EQ(vzExpGetPline(1.5), 2);
    ASSERT_EQ(vzExpEntity(zigzag, -1, 1, 0), 1);
    EXPECT_EQ(vzExpGetPline(NAN), 9);
}

TEST_F(HostTest, ExportCircleLiesOnTheCircle) {
    HANDLE circle = vzBlockAddCircle(model, 3, -2, 5, 0);
    ASSERT_EQ(vzExpEntity(circle, -1, 1, 0), 1);
    const int n = vzExpGetPline(0);
    ASSERT_GT(n, 8);
    const auto v = ReadVertices();
    ASSERT_EQ(static_cast<int>(v.size()), n);
    for (const auto& [x, y] : v)
        EXPECT_NEAR(std::hypot(x - 3, y + 2), 5, 1e-9);
    EXPECT_NEAR(v.front().first, v.back().first, 1e-9);
    EXPECT_NEAR(v.front().second, v.back().second, 1e-9);
}
