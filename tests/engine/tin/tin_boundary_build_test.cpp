// The surface's boundary: the automatic walk (convex hull without a search distance, concave outline with
// one) checked against shapely, the point by point editing, and the bounded deletes.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "foundation/geometry/polyline.h"
#include "tin/qy_tin.h"
#include "tin_shapes_check.h"

namespace tin_boundary_build_test {

using XY = std::pair<double, double>;

void AddPointsTo(CQyTIN& tin, const std::vector<XY>& pts) {
    tin.GetDefaultPtype();
    for (const auto& p : pts) tin.AddPoint(p.first, p.second, 0);
    tin.UpdateExtents();
}

std::vector<XY> BoundaryOf(const CQyTIN& tin) {
    std::vector<XY> out;
    for (uint64_t i = 0; i < tin.boundaryCount; ++i) out.push_back({tin.boundary[i]->x, tin.boundary[i]->y});
    return out;
}

std::vector<double> Flat(const std::vector<XY>& pts) {
    std::vector<double> v;
    for (const auto& p : pts) {
        v.push_back(p.first);
        v.push_back(p.second);
    }
    return v;
}

// Shapely's verdict on the boundary as a polygon: valid, area, covers every point.
std::vector<double> ShapelyPolygon(const CQyTIN& tin, const std::vector<XY>& pts) {
    return RunShapesCheck("polygon", {WriteCheckDoubles("bnd_ring.bin", Flat(BoundaryOf(tin))),
                                      WriteCheckDoubles("bnd_points.bin", Flat(pts))});
}

TEST(TinBoundaryBuild, WithoutDistanceTheWalkIsShapelysConvexHullClockwise) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(0, 100);
    for (int round = 0; round < 2; ++round) {
        std::vector<XY> pts;
        for (int i = 0; i < 300; ++i) pts.push_back({u(rng), round == 1 ? u(rng) * 0.05 : u(rng)});
        CQyTIN tin;
        AddPointsTo(tin, pts);
        ASSERT_TRUE(tin.MakeBoundary(nullptr, nullptr));
        EXPECT_TRUE(tin.HasBoundary());
        const std::vector<double> hull = RunShapesCheck("hull", {WriteCheckDoubles("bnd_hull.bin", Flat(pts))});
        ASSERT_GE(hull.size(), 2u);
        std::set<XY> expected;
        for (size_t i = 0; i < static_cast<size_t>(hull[1]); ++i) expected.insert({hull[2 + 2 * i], hull[3 + 2 * i]});
        const std::vector<XY> ring = BoundaryOf(tin);
        EXPECT_EQ(std::set<XY>(ring.begin(), ring.end()), expected);
        EXPECT_EQ(ring.size(), expected.size());
        CGePolyline polygon;
        ASSERT_TRUE(tin.GetBoundaryPolygon(polygon));
        EXPECT_TRUE(polygon.IsClosed());
        EXPECT_NEAR(polygon.Area(), hull[0], 1e-9 * hull[0]);  // positive: clockwise
    }
}

TEST(TinBoundaryBuild, GridWalkGoesUpTheLeftSideTakingEveryEdgePointNearestFirst) {
    std::vector<XY> pts;
    for (int y = 4; y >= 0; --y)
        for (int x = 0; x < 5; ++x) pts.push_back({x, y});
    CQyTIN tin;
    AddPointsTo(tin, pts);
    ASSERT_TRUE(tin.MakeBoundary(nullptr, nullptr));
    const std::vector<XY> expected = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4},
                                      {4, 3}, {4, 2}, {4, 1}, {4, 0}, {3, 0}, {2, 0}, {1, 0}};
    EXPECT_EQ(BoundaryOf(tin), expected);
}

TEST(TinBoundaryBuild, SearchDistanceFollowsAConcaveOutline) {
    // An L of points one apart: the hull would cut the notch off, a walk of reach 1.2 keeps it.
    std::vector<XY> pts;
    for (int x = 0; x <= 10; ++x)
        for (int y = 0; y <= 10; ++y)
            if (x <= 3 || y <= 3) pts.push_back({x, y});
    CQyTIN tin;
    AddPointsTo(tin, pts);
    ASSERT_TRUE(tin.SetBoundarySearchDistance(1.2));
    ASSERT_TRUE(tin.MakeBoundary(nullptr, nullptr));
    const std::vector<double> verdict = ShapelyPolygon(tin, pts);
    ASSERT_EQ(verdict.size(), 3u);
    EXPECT_EQ(verdict[0], 1) << "the outline crosses itself";
    EXPECT_NEAR(verdict[1], 3 * 10 + 3 * 7, 1e-9);  // the L's area, the notch left out
    EXPECT_EQ(verdict[2], 1) << "a point lies outside the outline";
}

TEST(TinBoundaryBuild, ASearchDistanceBelowTheGapsRetriesOnceAtTwiceAndThenFails) {
    std::vector<XY> pts;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) pts.push_back({x * 10.0, y * 10.0});
    struct Case {
        double distance;
        bool built;
    } cases[] = {{4, false}, {6, true}, {10, true}, {0, true}};
    for (const Case& c : cases) {
        CQyTIN tin;
        AddPointsTo(tin, pts);
        ASSERT_TRUE(tin.SetBoundarySearchDistance(c.distance));
        EXPECT_EQ(tin.MakeBoundary(nullptr, nullptr), c.built) << c.distance;
        EXPECT_EQ(tin.boundaryDefined, c.built);
        EXPECT_EQ(tin.boundaryCount, c.built ? 12u : 0u) << c.distance;
    }
    CQyTIN tin;
    EXPECT_FALSE(tin.SetBoundarySearchDistance(-1));
    EXPECT_FALSE(tin.SetBoundarySearchDistance(NAN));
    EXPECT_FALSE(tin.MakeBoundary(nullptr, nullptr)) << "no points";
}

// The walk driven step by step through the public operations, each step scanning the whole point list.
std::vector<XY> PlainWalk(CQyTIN& tin) {
    const double d = tin.boundarySearchDistance;
    CTinPoint* start = tin.NextBoundaryPoint(nullptr, nullptr, d, 2 * d);
    CTinPoint* second = start ? tin.NextBoundaryPoint(start, nullptr, d, 2 * d) : nullptr;
    if (!second) return {};
    std::vector<CTinPoint*> ring = {start, second};
    for (;;) {
        tin.SetBoundary(ring);
        CTinPoint* s = tin.NextBoundaryPoint(ring[ring.size() - 2], ring.back(), d, 2 * d);
        if (!s) return {};
        if (ring.size() >= 3 && tin.CrossesBoundary(ring.back(), s)) {
            s->mark = 3;
            continue;
        }
        if (s == start) break;
        ring.push_back(s);
    }
    std::vector<XY> out;
    for (const CTinPoint* p : ring) out.push_back({p->x, p->y});
    return out;
}

// Above 1,000 points the walk with a search distance looks only at the points filed near each step: the
// same outline as the walk over the whole list.
TEST(TinBoundaryBuild, FiledPointsGiveTheSameWalkAsTheWholeList) {
    std::mt19937_64 rng(23);
    std::uniform_real_distribution<double> jitter(-0.2, 0.2);
    std::vector<XY> pts;
    // A C of points about one apart: the ring between radii 12 and 30 round (30, 30), open to the right.
    for (int x = 0; x <= 60; ++x)
        for (int y = 0; y <= 60; ++y) {
            const double r = std::hypot(x - 30, y - 30);
            if (r < 12 || r > 30 || (x > 38 && std::abs(y - 30) < 5)) continue;
            pts.push_back({x + jitter(rng), y + jitter(rng)});
        }
    pts.push_back(pts[100]);  // a repeated point
    for (double d : {2.0, 3.0, 0.6}) {
        CQyTIN filed, plain;
        AddPointsTo(filed, pts);
        AddPointsTo(plain, pts);
        filed.SetBoundarySearchDistance(d);
        plain.SetBoundarySearchDistance(d);
        const bool built = filed.MakeBoundary(nullptr, nullptr);
        const std::vector<XY> expected = PlainWalk(plain);
        EXPECT_EQ(built, !expected.empty()) << d;
        EXPECT_EQ(BoundaryOf(filed), expected) << d;
        if (d == 2.0) {
            EXPECT_TRUE(built);
            EXPECT_GT(expected.size(), 100u);
        }
    }
}

struct ProgressLog {
    std::vector<std::pair<int, uint64_t>> calls;
    uint64_t stopAt = 0;
};

int LogBoundaryProgress(int code, uint64_t count, void* user) {
    auto* log = static_cast<ProgressLog*>(user);
    log->calls.push_back({code, count});
    return code == 1 && count == log->stopAt ? 0 : 1;
}

TEST(TinBoundaryBuild, ProgressReportsEachPointAndCanStopTheBuild) {
    const std::vector<XY> pts = {{0, 0}, {0, 2}, {2, 2}, {2, 0}, {1, 1}};
    {
        CQyTIN tin;
        AddPointsTo(tin, pts);
        ProgressLog log;
        ASSERT_TRUE(tin.MakeBoundary(LogBoundaryProgress, &log));
        const std::vector<std::pair<int, uint64_t>> expected = {{0, 0}, {1, 3}, {1, 4}, {2, 0}};
        EXPECT_EQ(log.calls, expected);
    }
    {
        CQyTIN tin;
        AddPointsTo(tin, pts);
        ProgressLog log;
        log.stopAt = 3;
        EXPECT_FALSE(tin.MakeBoundary(LogBoundaryProgress, &log));
        EXPECT_EQ(tin.boundaryCount, 0u);
        EXPECT_FALSE(tin.boundaryDefined);
        EXPECT_EQ(log.calls.back().first, 2);
    }
    {
        // Collinear points enclose nothing: no ring, and the end is still reported.
        CQyTIN tin;
        AddPointsTo(tin, {{0, 0}, {0, 1}, {0, 2}});
        ProgressLog log;
        EXPECT_FALSE(tin.MakeBoundary(LogBoundaryProgress, &log));
        EXPECT_EQ(tin.boundaryCount, 0u);
        EXPECT_EQ(log.calls.back().first, 2);
    }
}

// A ring set by hand: the square (0,0) (0,4) (4,4) (4,0), clockwise, then a candidate from (4,0).
TEST(TinBoundaryBuild, ACandidateCrossingTheRingSoFarIsRefused) {
    CQyTIN tin;
    AddPointsTo(tin, {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {-1, 2}, {2, 2}, {0, 2}});
    std::vector<CTinPoint*> p;
    for (auto* o = tin.points.GetFirst(); o; o = o->GetNextItem()) p.push_back(static_cast<CTinPoint*>(o));
    ASSERT_TRUE(tin.SetBoundary({p[0], p[1], p[2], p[3]}));
    EXPECT_TRUE(tin.CrossesBoundary(p[3], p[4])) << "crosses the first edge";
    EXPECT_FALSE(tin.CrossesBoundary(p[3], p[5])) << "stays inside";
    EXPECT_FALSE(tin.CrossesBoundary(p[3], p[0])) << "closing the ring at the start";
    EXPECT_TRUE(tin.CrossesBoundary(p[3], p[6])) << "ends on the first edge";
}

TEST(TinBoundaryBuild, PointByPointEditing) {
    CQyTIN tin;
    AddPointsTo(tin, {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {2, 4}});
    std::vector<CTinPoint*> p;
    for (auto* o = tin.points.GetFirst(); o; o = o->GetNextItem()) p.push_back(static_cast<CTinPoint*>(o));
    EXPECT_EQ(tin.GetBoundaryPoint(0), nullptr);
    EXPECT_EQ(tin.FindBoundaryPoint(0, 0, 1), -1);
    ASSERT_TRUE(tin.SetBoundary({p[0], p[1], p[3]}));
    EXPECT_FALSE(tin.RemoveBoundaryPoint(0)) << "three points are the least a ring has";
    EXPECT_TRUE(tin.InsertBoundaryPoint(2, p[2]));
    EXPECT_FALSE(tin.InsertBoundaryPoint(9, p[2]));
    EXPECT_EQ(tin.GetBoundaryPoint(-1), p[3]);
    EXPECT_EQ(tin.GetBoundaryPoint(2), p[2]);
    EXPECT_EQ(tin.GetBoundaryPoint(4), nullptr);
    EXPECT_EQ(tin.FindBoundaryPoint(4.05, 3.95, 0.1), 2);
    EXPECT_EQ(tin.FindBoundaryPoint(4.2, 4, 0.1), -1);
    EXPECT_TRUE(tin.IsBoundaryPoint(p[2]));
    EXPECT_FALSE(tin.IsBoundaryPoint(p[4]));
    // A corner of the square turns a right angle; a point on a straight side none.
    EXPECT_NEAR(tin.BoundaryVertexDeviation(1, p[1]), std::numbers::pi / 2, 1e-12);
    EXPECT_TRUE(tin.InsertBoundaryPoint(2, p[4]));
    EXPECT_NEAR(tin.BoundaryVertexDeviation(2, p[4]), 0, 1e-12);
    EXPECT_EQ(tin.BoundaryVertexDeviation(9, p[4]), 0);
    EXPECT_TRUE(tin.RemoveBoundaryPoint(2));
    EXPECT_TRUE(tin.SetBoundaryPoint(0, p[0]));
    EXPECT_FALSE(tin.SetBoundaryPoint(4, p[0]));
    EXPECT_TRUE(tin.BoundaryTouchesBox({3.9, 1, 5, 2}));
    EXPECT_FALSE(tin.BoundaryTouchesBox({1, 1, 3, 3}));
    EXPECT_FALSE(tin.BoundaryTouchesBox({3.5, -1, 5, -1e-8}));

    // The polygon round trip; the other way round is refused and leaves no boundary.
    CGePolyline polygon;
    ASSERT_TRUE(tin.GetBoundaryPolygon(polygon));
    CQyTIN other;
    AddPointsTo(other, {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {2, 4}});
    ASSERT_TRUE(other.SetBoundaryFromPolygon(polygon));
    EXPECT_EQ(BoundaryOf(other), BoundaryOf(tin));
    polygon.Reverse();
    EXPECT_FALSE(other.SetBoundaryFromPolygon(polygon));
    EXPECT_FALSE(other.HasBoundary());
    // Vertices naming no point of the surface are skipped; fewer than three left is no boundary.
    CGePolyline foreign;
    foreign.AddVertex({0, 0}, 0, 0, 0);
    foreign.AddVertex({0, 4}, 0, 0, 77);
    foreign.AddVertex({4, 4}, 0, 0, 78);
    foreign.closed = 1;
    EXPECT_FALSE(other.SetBoundaryFromPolygon(foreign));
    EXPECT_EQ(other.boundaryCount, 0u);
}

TEST(TinBoundaryBuild, BoundedDeletesTakeWhatIsStrictlyInside) {
    CQyTIN tin;
    // The square ring, an inner grid, a point 1e-8 from the left edge, points outside.
    std::vector<XY> pts = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    for (int x = 1; x < 10; x += 2)
        for (int y = 1; y < 10; y += 2) pts.push_back({x, y});
    pts.push_back({1e-8, 5});
    pts.push_back({-3, 5});
    pts.push_back({12, 12});
    AddPointsTo(tin, pts);
    ASSERT_TRUE(tin.Triangulate(nullptr, nullptr, nullptr, nullptr));
    std::vector<CTinPoint*> p;
    for (auto* o = tin.points.GetFirst(); o; o = o->GetNextItem()) p.push_back(static_cast<CTinPoint*>(o));
    ASSERT_TRUE(tin.SetBoundary({p[0], p[1], p[2], p[3]}));

    // Triangles by centroid: independently, the centroids strictly inside the square.
    size_t insideCentroids = 0;
    for (auto* o = tin.triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinTrian*>(o);
        const double cx = (t->p1->x + t->p2->x + t->p3->x) / 3, cy = (t->p1->y + t->p2->y + t->p3->y) / 3;
        insideCentroids += cx > 1e-7 && cx < 10 - 1e-7 && cy > 1e-7 && cy < 10 - 1e-7;
        t->SetSelected(true);
    }
    const size_t before = tin.triangles.Count();
    EXPECT_EQ(tin.DeleteTrianglesInsideBoundary(), insideCentroids);
    EXPECT_EQ(tin.triangles.Count(), before - insideCentroids);
    for (auto* o = tin.triangles.GetFirst(); o; o = o->GetNextItem()) EXPECT_FALSE(static_cast<CTinTrian*>(o)->IsSelected());

    ASSERT_TRUE(tin.Triangulate(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(tin.DeletePointsInsideBoundary(), 25u);
    std::set<XY> left;
    for (auto* o = tin.points.GetFirst(); o; o = o->GetNextItem()) left.insert({static_cast<CTinPoint*>(o)->x, static_cast<CTinPoint*>(o)->y});
    const std::set<XY> expected = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {1e-8, 5}, {-3, 5}, {12, 12}};
    EXPECT_EQ(left, expected);
    for (auto* o = tin.triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinTrian*>(o);
        EXPECT_TRUE(tin.points.Contains(t->p1) && tin.points.Contains(t->p2) && tin.points.Contains(t->p3));
    }
    EXPECT_TRUE(tin.HasBoundary());

    CQyTIN none;
    AddPointsTo(none, {{1, 1}});
    EXPECT_EQ(none.DeletePointsInsideBoundary(), 0u);
    EXPECT_EQ(none.DeleteTrianglesInsideBoundary(), 0u);
}

// Points spread over nearly the whole range of doubles (their extents overflow): the walk's cell index
// falls back to one cell instead of casting an infinite or NaN cell count.
TEST(TinBoundaryBuild, ExtentsBeyondAnyCellSizeDoNotBreakTheSearch) {
    std::vector<XY> pts;
    for (int i = 0; i < 1100; ++i) pts.push_back({static_cast<double>(i % 40), static_cast<double>(i / 40)});
    pts.push_back({-1e308, 0});
    pts.push_back({1e308, 5});
    CQyTIN tin;
    AddPointsTo(tin, pts);
    ASSERT_TRUE(tin.SetBoundarySearchDistance(1.5));
    tin.MakeBoundary(nullptr, nullptr);  // whether a ring is found matters less than getting here
    SUCCEED();
}

}  // namespace tin_boundary_build_test
