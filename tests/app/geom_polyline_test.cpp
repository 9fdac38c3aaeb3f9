// Point chains: the point-in-outline test, points inserted on edges, crossings made vertices, segments
// assembled into chains, and the boolean operations on closed outlines (areas against the rectangles'
// own arithmetic).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "rectify/geometry_polyline.h"

namespace geom_polyline_test {

// A closed outline: the corners, then the first corner again.
void Outline(gPolyline& p, const std::vector<std::pair<double, double>>& corners) {
    p.ClearAll();
    for (const auto& [x, y] : corners)
        p.Points.push_back(new gPoint(x, y, 0));
    p.Points.push_back(new gPoint(corners[0].first, corners[0].second, 0));
    p.TriX();
    p.Closed = 1;
}

void Rectangle(gPolyline& p, double x0, double y0, double x1, double y1) {
    Outline(p, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// The area enclosed by each chain (null entries separate them), summed, and the number of chains.
double Area(const gPolyline& p, int* chains = nullptr) {
    double total = 0, chain = 0;
    int n = 0;
    const gPoint* prev = nullptr;
    for (const gPoint* q : p.Points) {
        if (q == nullptr) {
            total += std::fabs(chain) / 2;
            chain = 0;
            prev = nullptr;
            continue;
        }
        if (prev == nullptr)
            ++n;
        else
            chain += prev->x * q->y - q->x * prev->y;
        prev = q;
    }
    total += std::fabs(chain) / 2;
    if (chains)
        *chains = n;
    return total;
}

TEST(GeomPolylineTest, PointInOutlineTable) {
    gPolyline square;
    Rectangle(square, 0, 0, 2, 2);
    struct Case {
        double x, y;
        int in;
    } cases[] = {
        {1, 1, 1}, {3, 1, 0}, {2, 2, 2}, {1.999, 0.001, 1}, {-0.001, 1, 0}, {1, 2.5, 0},
        {std::numeric_limits<double>::quiet_NaN(), 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(square.PointIn(c.x, c.y), c.in) << c.x << "," << c.y;
    // Straight above a vertex of the bottom edge (a vertex that a crossing inserts, say): inside.
    gPolyline split;
    Outline(split, {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}});
    EXPECT_EQ(split.PointIn(1, 1), 1);
    EXPECT_EQ(split.PointIn(1, 3), 0);
    EXPECT_EQ(split.PointIn(1, -1), 0);
    gPolyline two;
    two.Add(0, 0, 0);
    two.Add(1, 1, 0);
    EXPECT_EQ(two.PointIn(0.5, 0.2), 0);
    // A separator in the chain is stepped over.
    gPolyline gap;
    Rectangle(gap, 0, 0, 2, 2);
    gap.Points.insert(gap.Points.begin() + 2, nullptr);
    EXPECT_EQ(gap.PointIn(1, 1), 1);
}

TEST(GeomPolylineTest, InsertOnEdgesAndCrossings) {
    gPolyline square;
    Rectangle(square, 0, 0, 2, 2);
    EXPECT_EQ(square.InsertPointAligne(2, 1, 5), 1);
    ASSERT_EQ(square.GetCount(), 6);
    EXPECT_EQ(square.GetItem(2)->y, 1);
    EXPECT_EQ(square.GetItem(2)->z, 5);
    EXPECT_EQ(square.InsertPointAligne(3, 1, 0), 0);  // on no edge
    EXPECT_EQ(square.InsertPointAligne(2, 2, 0), 0);  // a corner: no edge of zero length
    EXPECT_EQ(square.GetCount(), 6);

    gPolyline a, b;
    Rectangle(a, 0, 0, 2, 2);
    Rectangle(b, 1, 1, 3, 3);
    EXPECT_EQ(gPolyline::Intersection(a, b), 2);  // (2, 1) and (1, 2)
    EXPECT_EQ(a.GetCount(), 7);
    EXPECT_EQ(b.GetCount(), 7);
    EXPECT_NE(a.Egal(2, 1), nullptr);
    EXPECT_NE(b.Egal(1, 2), nullptr);
    EXPECT_DOUBLE_EQ(Area(a), 4);
    EXPECT_DOUBLE_EQ(Area(b), 4);
}

TEST(GeomPolylineTest, AssembleSegmentsIntoChains) {
    gSeg segs;
    // A triangle given out of order and one edge reversed, then a separate square.
    segs.Add(0, 0, 0, 4, 0, 0);
    segs.Add(0, 3, 0, 0, 0, 0);
    segs.Add(0, 3, 0, 4, 0, 0);
    segs.Add(10, 0, 0, 11, 0, 0);
    segs.Add(11, 0, 0, 11, 1, 0);
    segs.Add(11, 1, 0, 10, 1, 0);
    segs.Add(10, 1, 0, 10, 0, 0);
    gPolyline p;
    const int count = p.Assemble(segs, 0);
    EXPECT_EQ(count, 4 + 1 + 5);
    EXPECT_EQ(segs.GetCount(), 0);
    int chains = 0;
    EXPECT_DOUBLE_EQ(Area(p, &chains), 6 + 1);
    EXPECT_EQ(chains, 2);
    EXPECT_EQ(p.GetItem(4), nullptr);
    // Each chain is closed: its first point again at its end.
    EXPECT_EQ(p.GetItem(0)->x, p.GetItem(3)->x);
    EXPECT_EQ(p.GetItem(0)->y, p.GetItem(3)->y);
    // Freed once each: the chain's points are its own.
    p.ClearAll();
    segs.Clear();

    gSeg two;
    two.Add(0, 0, 0, 1, 0, 0);
    two.Add(1, 0, 0, 1, 1, 0);
    gPolyline q;
    EXPECT_EQ(q.Assemble(two, 0), 0);  // fewer than three segments: left alone
    EXPECT_EQ(two.GetCount(), 2);
}

TEST(GeomPolylineTest, BooleanOperationsOfRectangles) {
    struct Case {
        double a[4], b[4];
    } cases[] = {
        {{0, 0, 2, 2}, {1, 1, 3, 3}},
        {{0, 0, 4, 2}, {1, -1, 3, 3}},   // a cross
        {{0, 0, 3, 3}, {1, -1, 2, 1}},   // one side cut
        {{0, 0, 2, 2}, {5, 5, 6, 7}},    // apart
    };
    for (const Case& c : cases) {
        const double ax = c.a[2] - c.a[0], ay = c.a[3] - c.a[1], bx = c.b[2] - c.b[0], by = c.b[3] - c.b[1];
        const double ix = std::max(0.0, std::min(c.a[2], c.b[2]) - std::max(c.a[0], c.b[0]));
        const double iy = std::max(0.0, std::min(c.a[3], c.b[3]) - std::max(c.a[1], c.b[1]));
        const double common = ix * iy;
        gPolyline p1, p2, r;
        Rectangle(p1, c.a[0], c.a[1], c.a[2], c.a[3]);
        Rectangle(p2, c.b[0], c.b[1], c.b[2], c.b[3]);
        r.Inter(p1, p2);
        EXPECT_DOUBLE_EQ(Area(r), common) << c.a[0] << " " << c.b[0];
        EXPECT_EQ(r.Closed, common > 0 ? 1 : 0);
        if (common > 0) {
            Rectangle(p1, c.a[0], c.a[1], c.a[2], c.a[3]);
            Rectangle(p2, c.b[0], c.b[1], c.b[2], c.b[3]);
            r.Union(p1, p2);
            // The outer outline of the union; its area by the shoelace formula.
            EXPECT_DOUBLE_EQ(Area(r), ax * ay + bx * by - common) << c.a[0] << " " << c.b[0];
            EXPECT_EQ(r.Closed, 1);
        }
    }
}

TEST(GeomPolylineTest, EdgesNotSharedByTwoFigures) {
    // Two unit squares side by side share the edge x = 1: without it, one outline of area 2.
    gPolyline a, b, r;
    Rectangle(a, 0, 0, 1, 1);
    Rectangle(b, 1, 0, 2, 1);
    const int count = r.NonCommun(a, b);
    EXPECT_EQ(count, 7);
    int chains = 0;
    EXPECT_DOUBLE_EQ(Area(r, &chains), 2);
    EXPECT_EQ(chains, 1);
    EXPECT_EQ(r.Closed, 1);
    r.ClearAll();
    EXPECT_EQ(r.GetCount(), 0);
    EXPECT_EQ(r.Segs.GetCount(), 0);
}

}  // namespace geom_polyline_test

#include "cent_fixture.h"

namespace geom_polyline_test {

// Chains to engine polylines and back, in a fresh drawing of the started engine.
class GeomPolylineEngineTest : public cent_test::CentTest {};

TEST_F(GeomPolylineEngineTest, ChainsToEnginePolylinesAndBack) {
    gPolyline chains;
    chains.Add(0, 0, 1);
    chains.Add(5, 0, 2);
    chains.Add(5, 5, 3);
    chains.Points.push_back(nullptr);
    chains.Add(10, 10, 4);
    chains.Add(12, 10, 5);
    HANDLE last = chains.CreerEnt(model);
    ASSERT_NE(last, nullptr);

    // Two polylines in the model, in order; each read back with its vertices and their z.
    std::vector<HANDLE> made;
    for (HANDLE e = vzBlockGetFirstEnt(model); e; e = vzBlockGetNextEnt(model, e))
        made.push_back(e);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1], last);
    gPolyline first, second;
    EXPECT_EQ(first.NewEnt(made[0]), 3);
    EXPECT_EQ(second.NewEnt(last), 2);
    EXPECT_EQ(first.Closed, 0);
    EXPECT_EQ(first.GetItem(2)->x, 5);
    EXPECT_EQ(first.GetItem(2)->y, 5);
    EXPECT_EQ(first.GetItem(2)->z, 3);
    EXPECT_EQ(second.GetItem(1)->x, 12);
    EXPECT_EQ(second.GetItem(1)->z, 5);

    // A closed polyline sets Closed; an entity of another type, or none, adds nothing.
    HANDLE closed = vzBlockAddPolyline(model, 0, 1, 0);
    vzPlineAddVer(closed, nullptr, 0, 0);
    vzPlineAddVer(closed, nullptr, 1, 0);
    vzPlineEnd(closed);
    gPolyline c;
    EXPECT_EQ(c.NewEnt(closed), 2);
    EXPECT_EQ(c.Closed, 1);
    gPolyline none;
    EXPECT_EQ(none.NewEnt(vzBlockAddLine(model, 0, 0, 1, 1)), 0);
    EXPECT_EQ(none.NewEnt(nullptr), 0);
    EXPECT_EQ(none.GetCount(), 0);
    // A chain ending in a separator: the polyline before it is the last one made.
    gPolyline trailing;
    trailing.Add(0, 0, 0);
    trailing.Add(1, 0, 0);
    trailing.Points.push_back(nullptr);
    HANDLE t = trailing.CreerEnt(model);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(gPolyline().NewEnt(t), 2);
    gPolyline one;
    one.Add(1, 1, 1);
    EXPECT_EQ(one.CreerEnt(model), nullptr);
}

}  // namespace geom_polyline_test
