// Triangulation of survey points: compared with scipy's Delaunay triangulation (Qhull) on the same points,
// checked for the empty-circle property, and fed bad input.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/command_output.h"
#include "support/scratch_path.h"
#include "test_paths.h"
#include "tin/qy_tin.h"
#include "tin/tin_delaunay.h"
#include "tin/tin_predicates.h"

namespace {

using Corner = std::pair<double, double>;
using TriangleKey = std::array<Corner, 3>;

TriangleKey KeyOf(Corner a, Corner b, Corner c) {
    TriangleKey k{a, b, c};
    std::sort(k.begin(), k.end());
    return k;
}

double Area(const TriangleKey& k) {
    return std::fabs((k[1].first - k[0].first) * (k[2].second - k[0].second) -
                     (k[1].second - k[0].second) * (k[2].first - k[0].first)) / 2;
}

// scipy's triangles of the points, as sorted corner triples; false when scipy refused the points.
bool ScipyTriangles(const std::vector<Corner>& pts, std::multiset<TriangleKey>& out, bool shift = false) {
    const auto in = ScratchPath("tin_points.bin");
    const auto res = ScratchPath("tin_triangles.bin");
    {
        std::ofstream f(in, std::ios::binary);
        for (const auto& p : pts) {
            f.write(reinterpret_cast<const char*>(&p.first), 8);
            f.write(reinterpret_cast<const char*>(&p.second), 8);
        }
    }
    const std::string script = std::string(kVzTestSourceDir) + "/tests/engine/tin/scipy_delaunay.py";
    int status = -1;
    CommandOutput(std::string(VZ_TEST_SYSTEM_PYTHON) + " '" + script + "' '" + in.string() + "' '" + res.string() + "'" + (shift ? " shift" : ""),
                  &status);
    std::filesystem::remove(in);
    if (status != 0) return false;
    std::ifstream f(res, std::ios::binary);
    double v[6];
    while (f.read(reinterpret_cast<char*>(v), sizeof v)) out.insert(KeyOf({v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}));
    std::filesystem::remove(res);
    return true;
}

struct Built {
    CQyTIN tin;
    bool ok = false;
};

void Fill(CQyTIN& tin, const std::vector<Corner>& pts) {
    tin.GetDefaultPtype();
    for (const auto& p : pts) tin.AddPoint(p.first, p.second, p.first * 0.01 + p.second * 0.02);
}

std::multiset<TriangleKey> TrianglesOf(const CQyTIN& tin) {
    std::multiset<TriangleKey> out;
    for (auto* o = tin.triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<const CTinTrian*>(o);
        out.insert(KeyOf({t->p1->x, t->p1->y}, {t->p2->x, t->p2->y}, {t->p3->x, t->p3->y}));
    }
    return out;
}

// Every triangle counter-clockwise with area, and no point of the neighbour across an edge strictly
// inside its circle (locally Delaunay everywhere is Delaunay).
void ExpectDelaunay(const CQyTIN& tin) {
    std::map<std::pair<const CTinPoint*, const CTinPoint*>, const CTinPoint*> opposite;
    for (auto* o = tin.triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<const CTinTrian*>(o);
        ASSERT_EQ(TinOrient(t->p1->x, t->p1->y, t->p2->x, t->p2->y, t->p3->x, t->p3->y), 1);
        const CTinPoint* v[3] = {t->p1, t->p2, t->p3};
        for (int i = 0; i < 3; ++i) {
            auto [it, fresh] = opposite.insert({{v[i], v[(i + 1) % 3]}, v[(i + 2) % 3]});
            ASSERT_TRUE(fresh) << "an edge used twice in one direction";
        }
    }
    for (const auto& [edge, apex] : opposite) {
        auto twin = opposite.find({edge.second, edge.first});
        if (twin == opposite.end()) continue;
        const CTinPoint *a = edge.first, *b = edge.second, *c = apex, *d = twin->second;
        EXPECT_LE(TinInCircle(a->x, a->y, b->x, b->y, c->x, c->y, d->x, d->y), 0)
            << "point (" << d->x << ", " << d->y << ") inside a triangle's circle";
    }
}

// Triangulates the points and compares with scipy: the same triangles where no four points share a circle
// (exact), else the same count, the same points used and the same area, with the empty-circle property.
void CompareWithScipy(const std::vector<Corner>& pts, bool ties, bool shift = false) {
    CQyTIN tin;
    Fill(tin, pts);
    uint32_t used = 0, made = 0;
    ASSERT_TRUE(tin.Triangulate(&used, &made, nullptr, nullptr));
    EXPECT_EQ(used, pts.size());
    EXPECT_EQ(made, tin.triangles.Count());
    std::multiset<TriangleKey> theirs;
    ASSERT_TRUE(ScipyTriangles(pts, theirs, shift)) << "scipy (python3-scipy) must be installed";
    const std::multiset<TriangleKey> ours = TrianglesOf(tin);
    ExpectDelaunay(tin);
    ASSERT_EQ(ours.size(), theirs.size());
    if (!ties) {
        EXPECT_TRUE(ours == theirs);
        return;
    }
    std::set<Corner> ourCorners, theirCorners;
    double ourArea = 0, theirArea = 0;
    for (const auto& k : ours) {
        ourCorners.insert(k.begin(), k.end());
        ourArea += Area(k);
    }
    for (const auto& k : theirs) {
        theirCorners.insert(k.begin(), k.end());
        theirArea += Area(k);
    }
    EXPECT_TRUE(ourCorners == theirCorners);
    EXPECT_NEAR(ourArea, theirArea, 1e-9 * theirArea);
}

std::vector<Corner> RandomPoints(size_t n, unsigned seed, double size = 1000) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0, size);
    std::vector<Corner> pts(n);
    for (auto& p : pts) p = {u(rng), u(rng)};
    return pts;
}

}  // namespace

TEST(TinTriangulate, RandomPointsGiveScipysTriangles) {
    CompareWithScipy(RandomPoints(3000, 1), false);
    CompareWithScipy(RandomPoints(5, 2), false);
    // Survey coordinates far from the origin.
    std::vector<Corner> far = RandomPoints(2000, 3, 50);
    for (auto& p : far) p = {p.first + 600000.25, p.second + 5200000.5};
    CompareWithScipy(far, false, true);
}

TEST(TinTriangulate, GridPointsGiveADelaunayTriangulationLikeScipys) {
    std::vector<Corner> grid;
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 25; ++j) grid.push_back({i * 2.5, j * 2.5});
    std::shuffle(grid.begin(), grid.end(), std::mt19937_64(4));
    CompareWithScipy(grid, true);
}

TEST(TinTriangulate, CollinearHeavyPointsGiveScipysTriangles) {
    // Rows of points on lines (a survey along roads) with a few points off them; points also lie on the
    // hull's edges.
    std::vector<Corner> pts;
    for (int line = 0; line < 6; ++line)
        for (int k = 0; k <= 60; ++k) pts.push_back({k * 3.0, line * 17.0 + k * 0.5});
    for (const auto& p : RandomPoints(40, 5, 150)) pts.push_back({p.first, p.second * 0.6 + 4});
    for (int k = 0; k <= 40; ++k) pts.push_back({-10.0, k * 2.0});  // a hull side made of one line
    std::shuffle(pts.begin(), pts.end(), std::mt19937_64(6));
    CompareWithScipy(pts, true);
}

TEST(TinTriangulate, DuplicatePointsAreLeftOutLikeScipyDoes) {
    std::vector<Corner> pts = RandomPoints(400, 7);
    const std::vector<Corner> base = pts;
    for (int copy = 0; copy < 3; ++copy) pts.insert(pts.end(), base.begin(), base.begin() + 300);
    std::shuffle(pts.begin(), pts.end(), std::mt19937_64(8));
    CQyTIN tin;
    Fill(tin, pts);
    uint32_t used = 0, made = 0;
    ASSERT_TRUE(tin.Triangulate(&used, &made, nullptr, nullptr));
    std::multiset<TriangleKey> theirs;
    ASSERT_TRUE(ScipyTriangles(pts, theirs));
    EXPECT_TRUE(TrianglesOf(tin) == theirs);
    ExpectDelaunay(tin);
    // After removing the duplicates the same triangles come out.
    EXPECT_EQ(tin.DeleteDupPoints(0, nullptr, nullptr), 900u);
    EXPECT_EQ(tin.points.Count(), 400u);
    ASSERT_TRUE(tin.Triangulate(&used, &made, nullptr, nullptr));
    EXPECT_EQ(used, 400u);
    EXPECT_TRUE(TrianglesOf(tin) == theirs);
}

TEST(TinTriangulate, BadInputIsRefusedWithoutTriangles) {
    CQyTIN empty;
    uint32_t used = 7, made = 7;
    EXPECT_FALSE(empty.Triangulate(&used, &made, nullptr, nullptr));
    EXPECT_EQ(used, 0u);
    EXPECT_EQ(made, 0u);

    CQyTIN line;
    line.GetDefaultPtype();
    for (int k = 0; k < 500; ++k) line.AddPoint(k * 0.5, k * 1.5 + 2, 0);
    EXPECT_FALSE(line.Triangulate(&used, &made, nullptr, nullptr));
    EXPECT_EQ(used, 500u);
    EXPECT_TRUE(line.triangles.IsEmpty());

    CQyTIN same;
    same.GetDefaultPtype();
    for (int k = 0; k < 50; ++k) same.AddPoint(3, 4, k);
    EXPECT_FALSE(same.Triangulate(nullptr, nullptr, nullptr, nullptr));

    // Not-a-number coordinates never enter the surface, even set directly on a point.
    CQyTIN nan;
    nan.GetDefaultPtype();
    const double bad = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(nan.AddPoint(bad, 1, 1), nullptr);
    EXPECT_EQ(nan.AddPoint(1, std::numeric_limits<double>::infinity(), 1), nullptr);
    EXPECT_EQ(nan.AddPoint(1, 1, bad), nullptr);
    nan.AddPoint(0, 0, 0);
    nan.AddPoint(1, 0, 0);
    nan.AddPoint(0, 1, 0);
    nan.AddPoint(5, 5, 0)->x = bad;
    ASSERT_TRUE(nan.Triangulate(&used, &made, nullptr, nullptr));
    EXPECT_EQ(used, 3u);
    EXPECT_EQ(made, 1u);

    // Coordinates so large that the exact tests would overflow are refused.
    const double hx[3] = {0, 1e80, 0}, hy[3] = {0, 0, 1};
    EXPECT_TRUE(TinDelaunay(hx, hy, 3).triangles.empty());
    const double nx[3] = {0, bad, 0};
    EXPECT_TRUE(TinDelaunay(nx, hy, 3).triangles.empty());
    // The bare triangulator with fewer than three points or none.
    const double xs[2] = {0, 1}, ys[2] = {0, 1};
    EXPECT_TRUE(TinDelaunay(xs, ys, 2).triangles.empty());
    EXPECT_TRUE(TinDelaunay(nullptr, nullptr, 0).triangles.empty());
}

TEST(TinTriangulate, BoundaryKeepsTheOutsideTrianglesAndReplacesTheInside) {
    CQyTIN tin;
    tin.GetDefaultPtype();
    std::vector<CTinPoint*> corners = {tin.AddPoint(0, 0, 0), tin.AddPoint(0, 10, 0), tin.AddPoint(10, 10, 0),
                                       tin.AddPoint(10, 0, 0)};
    tin.AddPoint(5, 5, 3);
    tin.AddPoint(20, 20, 1);  // outside: not taken
    tin.AddPoint(5, 0, 1);    // on a boundary edge: taken
    CTinPoint* a = tin.AddPoint(30, 0, 0);
    CTinPoint* b = tin.AddPoint(40, 0, 0);
    CTinPoint* c = tin.AddPoint(30, 10, 0);
    CTinTrian* outside = tin.AddTriangle(a, b, c, true);
    tin.AddTriangle(corners[0], corners[1], corners[2], true);  // inside: replaced
    ASSERT_TRUE(tin.SetBoundary(corners));
    uint32_t used = 0, made = 0;
    ASSERT_TRUE(tin.Triangulate(&used, &made, nullptr, nullptr));
    EXPECT_EQ(used, 6u);
    EXPECT_EQ(made, 5u);
    EXPECT_EQ(tin.triangles.Count(), 6u);
    EXPECT_TRUE(tin.triangles.Contains(outside));

    // An L-shaped boundary: no triangle reaches into the notch.
    CQyTIN ell;
    ell.GetDefaultPtype();
    std::vector<CTinPoint*> outline = {ell.AddPoint(0, 0, 0), ell.AddPoint(0, 10, 0), ell.AddPoint(4, 10, 0),
                                       ell.AddPoint(4, 4, 0), ell.AddPoint(10, 4, 0), ell.AddPoint(10, 0, 0)};
    ell.AddPoint(2, 2, 0);
    ell.AddPoint(7, 7, 0);  // in the notch
    ASSERT_TRUE(ell.SetBoundary(outline));
    ASSERT_TRUE(ell.Triangulate(&used, &made, nullptr, nullptr));
    EXPECT_EQ(used, 7u);
    for (auto* o = ell.triangles.GetFirst(); o; o = o->GetNextItem())
        EXPECT_FALSE(static_cast<CTinTrian*>(o)->cx > 4 && static_cast<CTinTrian*>(o)->cy > 4);
}

TEST(TinTriangulate, CancellingFromTheProgressLeavesNoNewTriangle) {
    CQyTIN tin;
    Fill(tin, RandomPoints(200000, 9));
    struct Count {
        int calls = 0;
    } count;
    auto cancel = [](uint64_t, uint64_t, void* user) {
        ++static_cast<Count*>(user)->calls;
        return 0;
    };
    EXPECT_FALSE(tin.Triangulate(nullptr, nullptr, cancel, &count));
    EXPECT_EQ(count.calls, 1);
    EXPECT_TRUE(tin.triangles.IsEmpty());
}

TEST(TinTriangulate, TrianglesCarryTheirPlaneAndNumbers) {
    CQyTIN tin;
    Fill(tin, RandomPoints(300, 10));
    ASSERT_TRUE(tin.Triangulate(nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(tin.show[kTinShowTriangles]);
    int32_t expected = 0;
    for (auto* o = tin.triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinTrian*>(o);
        EXPECT_EQ(t->number, expected++);
        // z = 0.01 x + 0.02 y on every point: every plane gives it back.
        EXPECT_NEAR(t->ZAt(t->cx, t->cy), 0.01 * t->cx + 0.02 * t->cy, 1e-9);
    }
}

TEST(TinTriangulate, StepByStepGivesTheSameTrianglesAsOneGo) {
    const std::vector<Corner> pts = RandomPoints(200, 11);
    CQyTIN once;
    Fill(once, pts);
    ASSERT_TRUE(once.Triangulate(nullptr, nullptr, nullptr, nullptr));

    CQyTIN steps;
    Fill(steps, pts);
    EXPECT_FALSE(steps.TriangulateStep(nullptr));
    EXPECT_FALSE(steps.TriangulateStepFinish());
    ASSERT_TRUE(steps.TriangulateStepStart());
    EXPECT_TRUE(steps.InStepMode());
    size_t count = 0;
    CTinPoint* chosen = nullptr;
    while (steps.TriangulateStep(&chosen)) {
        ASSERT_NE(chosen, nullptr);
        ++count;
    }
    EXPECT_EQ(count, once.triangles.Count());
    EXPECT_TRUE(steps.triangles.IsEmpty());  // nothing is made before the finish
    ASSERT_TRUE(steps.TriangulateStepFinish());
    EXPECT_FALSE(steps.InStepMode());
    EXPECT_TRUE(TrianglesOf(steps) == TrianglesOf(once));

    // Finishing early keeps the triangles shown so far; editing the points abandons the step mode.
    CQyTIN part;
    Fill(part, pts);
    ASSERT_TRUE(part.TriangulateStepStart());
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(part.TriangulateStep(nullptr));
    ASSERT_TRUE(part.TriangulateStepFinish());
    EXPECT_EQ(part.triangles.Count(), 10u);
    ASSERT_TRUE(part.TriangulateStepStart());
    part.DeletePoint(static_cast<CTinPoint*>(part.points.GetFirst()));
    EXPECT_FALSE(part.InStepMode());
    EXPECT_FALSE(part.TriangulateStep(nullptr));
}

namespace {

// The boundary rule written out plainly: within 1e-7 of an edge is on the outline (the box of the point
// meets the edge); otherwise the even-odd count to the right, the ray moved up by half the tolerance when a
// vertex has the point's y.
int PlainBoundarySide(const std::vector<Corner>& poly, double x, double y) {
    const double t = 1e-7;
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const Corner a = poly[i], b = poly[(i + 1) % n];
        // The edge's point nearest to it, within the point's box: the same as the edge meeting the box for
        // the test's points, which lie on the outline exactly or well away from it.
        const double dx = b.first - a.first, dy = b.second - a.second;
        const double len2 = dx * dx + dy * dy;
        const double f = len2 > 0 ? std::clamp(((x - a.first) * dx + (y - a.second) * dy) / len2, 0.0, 1.0) : 0;
        if (std::fabs(a.first + f * dx - x) <= t && std::fabs(a.second + f * dy - y) <= t) return 2;
    }
    double ty = y;
    for (const Corner& v : poly)
        if (v.second == y) {
            ty = y + t / 2;
            break;
        }
    bool inside = false;
    for (size_t i = 0; i < n; ++i) {
        const Corner p = poly[(i + n - 1) % n], q = poly[i];
        if (p.first < x && q.first < x) continue;
        if (!((p.second <= ty && ty < q.second) || (q.second < ty && ty <= p.second))) continue;
        const double cross = q.first == p.first ? p.first : p.first + (q.first - p.first) * (ty - p.second) / (q.second - p.second);
        if (cross > x) inside = !inside;
    }
    return inside ? 1 : 0;
}

}  // namespace

TEST(TinTriangulate, BoundaryTestFollowsThePlainRule) {
    // A star of 120 vertices on whole coordinates, and points inside, outside, on vertices, on edges and
    // level with vertices.
    CQyTIN tin;
    tin.GetDefaultPtype();
    std::vector<Corner> poly;
    std::vector<CTinPoint*> outline;
    for (int i = 0; i < 120; ++i) {
        const double angle = 2 * 3.14159265358979 * i / 120;
        const double r = (i % 2 ? 400 : 250) + (i % 7) * 10;
        poly.push_back({std::round(500 + r * std::cos(angle)), std::round(500 + r * std::sin(angle))});
        outline.push_back(tin.AddPoint(poly.back().first, poly.back().second, 0));
    }
    ASSERT_TRUE(tin.SetBoundary(outline));
    std::vector<Corner> queries = RandomPoints(1200, 12);
    for (size_t i = 0; i < poly.size(); i += 3) {
        const Corner a = poly[i], b = poly[(i + 1) % poly.size()];
        queries.push_back(a);
        queries.push_back({(a.first + b.first) / 2, (a.second + b.second) / 2});
        queries.push_back({a.first - 3, a.second});
        queries.push_back({a.first + 0.5e-7, a.second});
    }
    int inside = 0;
    for (const auto& [x, y] : queries) {
        const int expected = PlainBoundarySide(poly, x, y);
        ASSERT_EQ(static_cast<int>(tin.BoundarySide(x, y)), expected) << x << ", " << y;
        inside += expected == 1;
    }
    EXPECT_GT(inside, 200);
}

TEST(TinTriangulate, BoundaryOrderDoesNotMatter) {
    CQyTIN three;
    three.GetDefaultPtype();
    std::vector<CTinPoint*> corners = {three.AddPoint(0, 0, 0), three.AddPoint(4, 0, 0), three.AddPoint(0, 3, 0)};
    three.AddPoint(9, 9, 0);
    ASSERT_TRUE(three.SetBoundary(corners));
    uint32_t used = 0, made = 0;
    ASSERT_TRUE(three.Triangulate(&used, &made, nullptr, nullptr));
    EXPECT_EQ(used, 3u);
    EXPECT_EQ(made, 1u);

    // Clockwise or counter-clockwise, the same triangles.
    std::multiset<TriangleKey> results[2];
    for (int order = 0; order < 2; ++order) {
        CQyTIN tin;
        Fill(tin, RandomPoints(300, 13, 100));
        std::vector<CTinPoint*> outline = {tin.AddPoint(-1, -1, 0), tin.AddPoint(-1, 101, 0), tin.AddPoint(101, 101, 0),
                                           tin.AddPoint(101, -1, 0)};
        if (order) std::reverse(outline.begin() + 1, outline.end());
        ASSERT_TRUE(tin.SetBoundary(outline));
        ASSERT_TRUE(tin.Triangulate(nullptr, nullptr, nullptr, nullptr));
        results[order] = TrianglesOf(tin);
    }
    EXPECT_TRUE(results[0] == results[1]);
}

namespace {

double HullArea(std::vector<Corner> pts) {
    std::sort(pts.begin(), pts.end());
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return 0;
    auto cross = [](Corner o, Corner a, Corner b) {
        return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
    };
    std::vector<Corner> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    double area = 0;
    for (size_t i = 0; i + 1 < k; ++i) area += hull[i].first * hull[i + 1].second - hull[i + 1].first * hull[i].second;
    return area / 2;
}

}  // namespace

TEST(TinTriangulate, SmallLatticeSetsAreCoveredByDelaunayTriangles) {
    // Few points on a small lattice: repeated points, points in line and on common circles everywhere.
    std::mt19937_64 rng(17);
    for (int round = 0; round < 300; ++round) {
        std::uniform_int_distribution<int> coord(0, 3 + round % 9), count(3, 60);
        std::vector<Corner> pts(static_cast<size_t>(count(rng)));
        for (auto& p : pts) p = {coord(rng) * 0.5, coord(rng) * 0.25};
        CQyTIN tin;
        Fill(tin, pts);
        const double area = HullArea(pts);
        if (!tin.Triangulate(nullptr, nullptr, nullptr, nullptr)) {
            EXPECT_EQ(area, 0) << "round " << round;
            continue;
        }
        ExpectDelaunay(tin);
        double sum = 0;
        std::set<Corner> used;
        for (const auto& k : TrianglesOf(tin)) {
            sum += Area(k);
            used.insert(k.begin(), k.end());
        }
        EXPECT_NEAR(sum, area, 1e-9) << "round " << round;
        EXPECT_EQ(used, std::set<Corner>(pts.begin(), pts.end())) << "round " << round;
    }
}

TEST(TinTriangulate, PointsOnACircleAreAllUsed) {
    // Every point nearly on one circle around the first triangle's centre: their order of distance from it
    // is down to rounding.
    for (int n : {7, 64, 1000, 5000}) {
        std::vector<Corner> pts;
        for (int i = 0; i < n; ++i) {
            const double angle = 2 * 3.141592653589793 * i / n;
            pts.push_back({100 + 50 * std::cos(angle), 200 + 50 * std::sin(angle)});
        }
        CQyTIN tin;
        Fill(tin, pts);
        ASSERT_TRUE(tin.Triangulate(nullptr, nullptr, nullptr, nullptr));
        ExpectDelaunay(tin);
        std::set<Corner> used;
        double sum = 0;
        for (const auto& k : TrianglesOf(tin)) {
            used.insert(k.begin(), k.end());
            sum += Area(k);
        }
        EXPECT_EQ(used.size(), pts.size()) << n;
        EXPECT_NEAR(sum, HullArea(pts), 1e-9 * sum) << n;
    }
}
