// Searches over the surface: the triangle under a point through the grid index, the nearest point, the
// neighbour across an edge, and the removal of duplicate points, each checked against a plain scan.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "tin/qy_tin.h"
#include "tin_new_triangle.h"

namespace {

void RandomSurface(CQyTIN& tin, size_t n, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0, 500);
    tin.GetDefaultPtype();
    for (size_t i = 0; i < n; ++i) {
        const double x = u(rng), y = u(rng);
        tin.AddPoint(x, y, 100 + 0.05 * x - 0.02 * y);
    }
}

// The first triangle of the list that holds the point strictly.
const CTinTrian* TriangleByScan(const CQyTIN& tin, double x, double y) {
    for (auto* o = tin.triangles.GetFirst(); o; o = o->GetNextItem())
        if (static_cast<const CTinTrian*>(o)->ContainsPoint(x, y)) return static_cast<const CTinTrian*>(o);
    return nullptr;
}

// Small separate triangles, `count` of them.
void SeparateTriangles(CQyTIN& tin, int count) {
    tin.GetDefaultPtype();
    for (int i = 0; i < count; ++i) {
        const double x = (i % 40) * 3.0, y = (i / 40) * 3.0;
        AddTriangleOfNewPoints(tin, {x, y, 0}, {x + 1, y, 0}, {x, y + 1, 0});
    }
}

}  // namespace

TEST(TinSearch, GridIndexOnlyAboveAThousandTriangles) {
    CQyTIN few;
    SeparateTriangles(few, 1000);
    EXPECT_FALSE(few.BuildTriangleGrid(nullptr, nullptr));
    EXPECT_EQ(few.GetGridCell(0), nullptr);
    CQyTIN many;
    SeparateTriangles(many, 1001);
    EXPECT_TRUE(many.BuildTriangleGrid(nullptr, nullptr));
    EXPECT_GT(many.grid.count, 0u);
    EXPECT_NE(many.GetGridCell(0), nullptr);
    EXPECT_EQ(many.GetGridCell(many.grid.count), nullptr);
    // Deleting a triangle drops the index.
    many.DeleteTriangle(static_cast<CTinTrian*>(many.triangles.GetFirst()));
    EXPECT_EQ(many.grid.count, 0u);
}

TEST(TinSearch, TriangleUnderAPointMatchesAPlainScan) {
    CQyTIN tin;
    RandomSurface(tin, 3000, 11);
    ASSERT_TRUE(tin.Triangulate(nullptr, nullptr, nullptr, nullptr));
    std::mt19937_64 rng(12);
    std::uniform_real_distribution<double> u(-20, 520);
    std::vector<std::pair<double, double>> queries(1500);
    for (auto& q : queries) q = {u(rng), u(rng)};
    // Corners of triangles: on edges, so in none.
    for (int i = 0; i < 50; ++i) {
        auto* t = static_cast<CTinTrian*>(tin.triangles.GetFirst());
        queries.push_back({t->p1->x, t->p1->y});
    }
    struct GridProgress {
        uint64_t total = 0, last = 0;
        int calls = 0;
        bool ordered = true;
    } progress;
    auto report = [](uint64_t total, uint64_t current, void* user) {
        auto* p = static_cast<GridProgress*>(user);
        if (p->calls++ == 0) p->ordered = current == 0;
        else p->ordered = p->ordered && total == p->total && current >= p->last && current >= 1 && current <= total;
        p->total = total;
        p->last = current;
    };
    for (bool indexed : {false, true}) {
        if (indexed) {
            ASSERT_TRUE(tin.BuildTriangleGrid(report, &progress));
            EXPECT_GT(progress.calls, 1);
            EXPECT_TRUE(progress.ordered);
            EXPECT_EQ(progress.last, tin.grid.count);
        }
        size_t found = 0;
        for (const auto& [x, y] : queries) {
            const CTinTrian* expected = TriangleByScan(tin, x, y);
            ASSERT_EQ(tin.FindTriangle(x, y), expected) << x << ", " << y;
            double z = 0;
            ASSERT_EQ(tin.GetZAt(x, y, z), expected != nullptr);
            if (expected) {
                EXPECT_NEAR(z, 100 + 0.05 * x - 0.02 * y, 1e-9);
                ++found;
            }
        }
        EXPECT_GT(found, 1100u);
    }
}

TEST(TinSearch, LargeTriangleIsFoundInTheCellsItCovers) {
    // Many small triangles set the cell size; one large triangle covers whole cells without any of its
    // edges crossing them.
    CQyTIN tin;
    SeparateTriangles(tin, 1200);
    CTinTrian* big = AddTriangleOfNewPoints(tin, {0, 200, 5}, {400, 200, 5}, {0, 600, 5});
    ASSERT_TRUE(tin.BuildTriangleGrid(nullptr, nullptr));
    EXPECT_EQ(tin.FindTriangle(100, 300), big);
    double z = 0;
    EXPECT_TRUE(tin.GetZAt(100, 300, z));
    EXPECT_EQ(z, 5);
}

TEST(TinSearch, NearestPointMatchesAPlainScan) {
    CQyTIN tin;
    RandomSurface(tin, 2000, 13);
    std::mt19937_64 rng(14);
    std::uniform_real_distribution<double> u(-100, 600);
    for (int i = 0; i < 500; ++i) {
        const double x = u(rng), y = u(rng);
        const CTinPoint* best = nullptr;
        double bestDistance = 0;
        for (auto* o = tin.points.GetFirst(); o; o = o->GetNextItem()) {
            auto* p = static_cast<const CTinPoint*>(o);
            const double d = std::fabs(p->x - x) + std::fabs(p->y - y);
            if (!best || d < bestDistance) {
                best = p;
                bestDistance = d;
            }
        }
        EXPECT_EQ(tin.NearestPointManhattan(x, y), best);
    }
    CQyTIN empty;
    EXPECT_EQ(empty.NearestPointManhattan(0, 0), nullptr);
}

TEST(TinSearch, NeighbourAcrossAnEdge) {
    CQyTIN tin;
    tin.GetDefaultPtype();
    CTinPoint* a = tin.AddPoint(0, 0, 0);
    CTinPoint* b = tin.AddPoint(4, 0, 0);
    CTinTrian* lower = tin.AddTriangle(a, b, tin.AddPoint(2, -2, 0), true);
    CTinTrian* upper = tin.AddTriangle(b, a, tin.AddPoint(2, 2, 0), true);
    CTinPoint *u = nullptr, *v = nullptr;
    CTinTrian* n = nullptr;
    ASSERT_TRUE(tin.TriangleNeighbour(lower, 0, u, v, n));
    EXPECT_EQ(u, a);
    EXPECT_EQ(v, b);
    EXPECT_EQ(n, upper);
    ASSERT_TRUE(tin.TriangleNeighbour(lower, 1, u, v, n));
    EXPECT_EQ(n, nullptr);
    EXPECT_FALSE(tin.TriangleNeighbour(lower, 3, u, v, n));
    EXPECT_FALSE(tin.TriangleNeighbour(nullptr, 0, u, v, n));
}

TEST(TinSearch, DuplicatePointsKeepTheEarlierOne) {
    CQyTIN tin;
    tin.GetDefaultPtype();
    CTinPoint* first = tin.AddPoint(10, 10, 1);
    tin.AddPoint(10.05, 10, 2);
    tin.AddPoint(9.95, 10.1, 3);  // bounds included
    // Within the tolerance only of a point removed before it: stays.
    CTinPoint* chained = tin.AddPoint(10.18, 10, 4);
    CTinPoint* far = tin.AddPoint(20, 20, 5);
    EXPECT_EQ(tin.DeleteDupPoints(0.1, nullptr, nullptr), 2u);
    EXPECT_EQ(tin.points.Count(), 3u);
    EXPECT_TRUE(tin.points.Contains(first));
    EXPECT_TRUE(tin.points.Contains(chained));
    EXPECT_TRUE(tin.points.Contains(far));
    EXPECT_EQ(tin.DeleteDupPoints(0.1, nullptr, nullptr), 0u);
}

TEST(TinSearch, DuplicateRemovalMatchesThePairwiseRule) {
    // Clusters of close points, compared with the rule applied to every pair.
    std::mt19937_64 rng(15);
    std::uniform_real_distribution<double> centre(0, 100), jitter(-0.3, 0.3);
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 600; ++i) {
        const double cx = centre(rng), cy = centre(rng);
        for (int k = 0; k < 4; ++k) pts.push_back({cx + jitter(rng), cy + jitter(rng)});
    }
    const double t = 0.25;
    std::vector<bool> removed(pts.size(), false);
    for (size_t i = 0; i < pts.size(); ++i) {
        if (removed[i]) continue;
        for (size_t j = i + 1; j < pts.size(); ++j)
            if (!removed[j] && std::fabs(pts[j].first - pts[i].first) <= t && std::fabs(pts[j].second - pts[i].second) <= t)
                removed[j] = true;
    }
    CQyTIN tin;
    tin.GetDefaultPtype();
    for (const auto& [x, y] : pts) tin.AddPoint(x, y, 0);
    ASSERT_TRUE(tin.Triangulate(nullptr, nullptr, nullptr, nullptr));
    struct Calls {
        size_t starts = 0, steps = 0;
    } calls;
    auto progress = [](uint64_t code, uint64_t, void* user) {
        auto* c = static_cast<Calls*>(user);
        (code == 0 ? c->starts : c->steps)++;
    };
    const size_t expected = static_cast<size_t>(std::count(removed.begin(), removed.end(), true));
    EXPECT_EQ(tin.DeleteDupPoints(t, progress, &calls), expected);
    EXPECT_EQ(calls.starts, 1u);
    EXPECT_EQ(calls.steps, pts.size());
    auto* o = tin.points.GetFirst();
    for (size_t i = 0; i < pts.size(); ++i) {
        if (removed[i]) continue;
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(static_cast<CTinPoint*>(o)->x, pts[i].first);
        o = o->GetNextItem();
    }
    EXPECT_EQ(o, nullptr);
    // No triangle is left on a removed point.
    for (auto* t2 = tin.triangles.GetFirst(); t2; t2 = t2->GetNextItem()) {
        auto* tri = static_cast<CTinTrian*>(t2);
        for (const CTinPoint* p : {tri->p1, tri->p2, tri->p3}) EXPECT_TRUE(tin.points.Contains(p));
    }
}
