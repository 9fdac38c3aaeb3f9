// Label places of isolines: how many an open or closed line gets by its vertex count, and the turn and
// alignment that keep a label readable and beyond the end of an open line.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/geometry/polyline.h"
#include "view/tin_isoline_labels.h"

namespace {

// Vertices 10 apart in x, going up and down by 3.
void Zigzag(CGePolyline& line, int vertices, bool closed) {
    for (int i = 0; i < vertices; ++i)
        line.AddVertexXY(10.0 * i, (i % 2) * 3.0);
    line.closed = closed ? 1 : 0;
}

TEST(TinIsolineLabels, CountFollowsVerticesAndClosure) {
    struct Case {
        int vertices;
        bool closed;
        int places;
    };
    const Case cases[] = {{5, false, 2}, {5, true, 1}, {6, false, 3}, {7, true, 1}, {8, true, 2}, {2, false, 2}};
    for (const Case& c : cases) {
        TinLabelPlace places[3];
        CGePolyline line;
        Zigzag(line, c.vertices, c.closed);
        EXPECT_EQ(TinIsolineLabelPlaces(line, places), c.places)
            << c.vertices << (c.closed ? " closed" : " open");
    }
    TinLabelPlace places[3];
    EXPECT_EQ(TinIsolineLabelPlaces(CGePolyline(), places), 0);
}

TEST(TinIsolineLabels, EndLabelsAreTurnedForReadingAndStandBeyondTheLine) {
    TinLabelPlace places[3];
    // First segment pointing left: turned to 0, the text starting at the first vertex.
    CGePolyline left;
    left.AddVertexXY(10, 0);
    left.AddVertexXY(0, 0);
    ASSERT_EQ(TinIsolineLabelPlaces(left, places), 2);
    EXPECT_NEAR(places[0].angle, 0.0, 1e-12);
    EXPECT_EQ(places[0].align, 0);
    EXPECT_EQ(places[0].at.x, 10.0);
    EXPECT_EQ(places[1].align, 2) << "the end's text ends at the last vertex";
    // Pointing right: not turned, the text ending at the first vertex.
    CGePolyline right;
    right.AddVertexXY(0, 0);
    right.AddVertexXY(10, 0);
    ASSERT_EQ(TinIsolineLabelPlaces(right, places), 2);
    EXPECT_NEAR(places[0].angle, 0.0, 1e-12);
    EXPECT_EQ(places[0].align, 2);
    EXPECT_EQ(places[1].align, 0);
    // Steeply up and to the left (120 degrees) reads at 300 degrees.
    CGePolyline steep;
    steep.AddVertexXY(0, 0);
    steep.AddVertexXY(-1, std::sqrt(3.0));
    ASSERT_EQ(TinIsolineLabelPlaces(steep, places), 2);
    EXPECT_NEAR(places[0].angle, 5 * std::numbers::pi / 3, 1e-12);
}

TEST(TinIsolineLabels, ClosedLineLabelsItsClosingSegmentAndMiddle) {
    // A square written with its first vertex repeated at the end: the closing segment is the one before.
    CGePolyline square;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}, {0.0, 0.0}})
        square.AddVertexXY(x, y);
    square.closed = 1;
    TinLabelPlace places[3];
    ASSERT_GE(square.Count(), 4u);
    ASSERT_EQ(TinIsolineLabelPlaces(square, places), 1);
    EXPECT_EQ(places[0].align, 1);
    EXPECT_NEAR(places[0].at.x, 0.0, 1e-12);
    EXPECT_NEAR(places[0].at.y, 5.0, 1e-12);
    EXPECT_NEAR(places[0].angle, 3 * std::numbers::pi / 2, 1e-12)
        << "straight down the left side: only angles strictly between a quarter and three quarters turn";
    // Eight vertices: the middle segment is vertex 3 to vertex 4.
    CGePolyline eight;
    Zigzag(eight, 8, true);
    ASSERT_EQ(TinIsolineLabelPlaces(eight, places), 2);
    EXPECT_NEAR(places[1].at.x, 35.0, 1e-12);
    EXPECT_NEAR(places[1].at.y, 1.5, 1e-12);
}

}  // namespace
