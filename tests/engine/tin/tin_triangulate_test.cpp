// Triangulation of survey points: compared with scipy's Delaunay triangulation (Qhull) on the same points,
// checked for the empty-circle property, and fed bad input.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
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
#include "tin_shapes_check.h"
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

// ---- inside a boundary of any shape -----------------------------------------------------------------------

namespace {

// A boundary and how to build it: `touching` rings visit one corner twice.
struct BoundaryShape {
    const char* name;
    std::vector<Corner> ring;
    bool touching = false;
};

// Convex, L, U, comb, spiral and round boundaries, and two squares that touch at a corner. Their corners lie
// on multiples of 1/1024, so that the points the tests put at eighths of their edges lie on them exactly.
std::vector<BoundaryShape> BoundaryShapes() {
    std::vector<BoundaryShape> out;
    out.push_back({"convex", {{0, 0}, {12, 0}, {16, 6}, {12, 12}, {0, 12}, {-4, 6}}});
    out.push_back({"L", {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}});
    out.push_back({"U", {{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}}});
    BoundaryShape comb{"comb", {{0, 0}, {18, 0}, {18, 12}}};
    for (int x = 16; x >= 4; x -= 4) comb.ring.insert(comb.ring.end(), {{x, 12}, {x, 3}, {x - 2, 3}, {x - 2, 12}});
    comb.ring.push_back({0, 12});
    out.push_back(comb);
    // A corridor one wide winding inwards three times.
    out.push_back({"spiral", {{0, 0}, {12, 0}, {12, 12}, {2, 12}, {2, 4}, {8, 4}, {8, 8}, {5, 8}, {5, 7}, {7, 7},
                              {7, 5}, {3, 5}, {3, 11}, {11, 11}, {11, 1}, {0, 1}}});
    BoundaryShape round{"round", {}};
    for (int i = 0; i < 40; ++i) {
        const double angle = 2 * 3.141592653589793 * i / 40;
        round.ring.push_back({std::round(10 * std::cos(angle) * 1024) / 1024, std::round(10 * std::sin(angle) * 1024) / 1024});
    }
    out.push_back(round);
    out.push_back({"touching squares", {{0, 0}, {5, 0}, {5, 5}, {10, 5}, {10, 10}, {5, 10}, {5, 5}, {0, 5}}, true});
    return out;
}

double RingArea(const std::vector<Corner>& ring) {
    double twice = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Corner a = ring[i], b = ring[(i + 1) % ring.size()];
        twice += a.first * b.second - b.first * a.second;
    }
    return std::fabs(twice) / 2;
}

// The points of a case: none, random over the boundary's box and a little beyond, a grid of step 0.5 (on
// edges and corners, in line with them everywhere), or random ones with others on the edges and copies of
// some points and of every corner.
enum class Scatter { kNone, kRandom, kGrid, kOnOutline };

std::vector<Corner> ScatterPoints(const std::vector<Corner>& ring, Scatter kind, unsigned seed) {
    double x0 = ring[0].first, x1 = x0, y0 = ring[0].second, y1 = y0;
    for (const Corner& c : ring) {
        x0 = std::min(x0, c.first);
        x1 = std::max(x1, c.first);
        y0 = std::min(y0, c.second);
        y1 = std::max(y1, c.second);
    }
    std::vector<Corner> pts;
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> ux(x0 - 1, x1 + 1), uy(y0 - 1, y1 + 1);
    switch (kind) {
    case Scatter::kNone:
        break;
    case Scatter::kRandom:
        for (int i = 0; i < 250; ++i) pts.push_back({ux(rng), uy(rng)});
        break;
    case Scatter::kGrid:
        for (double x = std::floor(x0); x <= x1; x += 0.5)
            for (double y = std::floor(y0); y <= y1; y += 0.5) pts.push_back({x, y});
        std::shuffle(pts.begin(), pts.end(), rng);
        break;
    case Scatter::kOnOutline:
        for (int i = 0; i < 120; ++i) pts.push_back({ux(rng), uy(rng)});
        for (size_t i = 0; i < ring.size(); ++i) {
            const Corner a = ring[i], b = ring[(i + 1) % ring.size()];
            for (int k = 1; k < 8; k += 2)
                pts.push_back({a.first + (b.first - a.first) * k / 8, a.second + (b.second - a.second) * k / 8});
        }
        pts.insert(pts.end(), pts.begin(), pts.begin() + 30);
        pts.insert(pts.end(), ring.begin(), ring.end());
        std::shuffle(pts.begin(), pts.end(), rng);
        break;
    }
    return pts;
}

// A surface with the outline as its boundary (corners added first, then the points). `reversed` takes the
// ring the other way round from another corner; a touching ring then has two equal points where it touches
// itself, else the same point twice.
void BuildBoundedTin(CQyTIN& tin, const BoundaryShape& outline, const std::vector<Corner>& pts, bool reversed) {
    tin.GetDefaultPtype();
    std::vector<Corner> ring = outline.ring;
    if (reversed) {
        std::reverse(ring.begin(), ring.end());
        std::rotate(ring.begin(), ring.begin() + 2, ring.end());
    }
    std::map<Corner, CTinPoint*> made;
    std::vector<CTinPoint*> boundary;
    for (const Corner& c : ring) {
        auto it = made.find(c);
        if (it != made.end() && !reversed) {
            boundary.push_back(it->second);
            continue;
        }
        boundary.push_back(made[c] = tin.AddPoint(c.first, c.second, c.first * 0.5 - c.second));
    }
    for (const Corner& p : pts) tin.AddPoint(p.first, p.second, p.first * 0.5 - p.second);
    ASSERT_TRUE(tin.SetBoundary(boundary));
}

// The triangles of a surface, each counter-clockwise, as corners.
std::vector<std::array<Corner, 3>> CornersOf(const CQyTIN& tin) {
    std::vector<std::array<Corner, 3>> out;
    for (auto* o = tin.triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<const CTinTrian*>(o);
        out.push_back({Corner{t->p1->x, t->p1->y}, Corner{t->p2->x, t->p2->y}, Corner{t->p3->x, t->p3->y}});
    }
    return out;
}

// Checks a triangulation inside the ring made of points `pts` (corners included) against the plain rules:
// every triangle counter-clockwise; the corners used are exactly the points inside or on the ring; every
// segment of the ring, split at the points on it, is an edge with a triangle on one side only, and no other
// edge is; every other edge passes the empty-circle test; the areas add up to the ring's. Returns the case for
// the cover check.
CoverCase CheckInsideRing(const std::vector<Corner>& ring, const std::vector<Corner>& pts,
                          const std::vector<std::array<Corner, 3>>& triangles) {
    std::set<Corner> expected, used;
    for (const Corner& p : pts)
        if (PlainBoundarySide(ring, p.first, p.second) != 0) expected.insert(p);
    std::map<std::pair<Corner, Corner>, std::vector<Corner>> apexes;  // undirected edge -> third corners
    double sum = 0;
    CoverCase out;
    for (const Corner& c : ring) out.ring.insert(out.ring.end(), {c.first, c.second});
    for (const auto& t : triangles) {
        EXPECT_EQ(TinOrient(t[0].first, t[0].second, t[1].first, t[1].second, t[2].first, t[2].second), 1);
        sum += Area(KeyOf(t[0], t[1], t[2]));
        for (int i = 0; i < 3; ++i) {
            used.insert(t[i]);
            out.triangles.insert(out.triangles.end(), {t[i].first, t[i].second});
            const Corner a = t[i], b = t[(i + 1) % 3];
            apexes[{std::min(a, b), std::max(a, b)}].push_back(t[(i + 2) % 3]);
        }
    }
    EXPECT_TRUE(used == expected) << used.size() << " corners used of " << expected.size() << " points inside";
    EXPECT_NEAR(sum, RingArea(ring), 1e-9 * RingArea(ring)) << "the triangles overlap or leave holes";

    std::set<std::pair<Corner, Corner>> pieces;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Corner a = ring[i], b = ring[(i + 1) % ring.size()];
        const double dx = b.first - a.first, dy = b.second - a.second;
        std::vector<std::pair<double, Corner>> on = {{0.0, a}, {1.0, b}};
        for (const Corner& p : expected) {
            const double t = ((p.first - a.first) * dx + (p.second - a.second) * dy) / (dx * dx + dy * dy);
            if ((p.first - a.first) * dy == (p.second - a.second) * dx && t > 0 && t < 1) on.push_back({t, p});
        }
        std::sort(on.begin(), on.end());
        for (size_t k = 0; k + 1 < on.size(); ++k) {
            const auto edge = std::make_pair(std::min(on[k].second, on[k + 1].second), std::max(on[k].second, on[k + 1].second));
            pieces.insert(edge);
            const auto it = apexes.find(edge);
            EXPECT_TRUE(it != apexes.end() && it->second.size() == 1)
                << "boundary piece (" << edge.first.first << ", " << edge.first.second << ") - (" << edge.second.first
                << ", " << edge.second.second << ") is not an edge with the inside on one side";
        }
    }
    for (const auto& [edge, third] : apexes) {
        if (third.size() == 1) {
            EXPECT_TRUE(pieces.count(edge)) << "an edge on the outline that is not on the boundary: ("
                                            << edge.first.first << ", " << edge.first.second << ") - ("
                                            << edge.second.first << ", " << edge.second.second << ")";
            continue;
        }
        if (third.size() != 2 || pieces.count(edge)) continue;
        // a, b, third[0] counter-clockwise (or the other way round): the other apex must not lie inside.
        Corner a = edge.first, b = edge.second;
        if (TinOrient(a.first, a.second, b.first, b.second, third[0].first, third[0].second) < 0) std::swap(a, b);
        EXPECT_LE(TinInCircle(a.first, a.second, b.first, b.second, third[0].first, third[0].second, third[1].first,
                              third[1].second),
                  0)
            << "the edge (" << a.first << ", " << a.second << ") - (" << b.first << ", " << b.second
            << ") fails the empty-circle test";
    }
    return out;
}

void ExpectCovered(const std::vector<CoverCase>& cases, const std::vector<std::string>& names,
                   const std::vector<bool>& simple) {
    const std::vector<CoverResult> results = RunCoverCheck(cases);
    ASSERT_EQ(results.size(), cases.size()) << "the cover check (python3-shapely) failed";
    for (size_t i = 0; i < results.size(); ++i) {
        const CoverResult& r = results[i];
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(r.validRing, simple[i]);
        EXPECT_GT(r.ringArea, 0);
        EXPECT_LE(r.difference, 1e-9 * r.ringArea) << "the triangles' union differs from the boundary's polygon";
        EXPECT_NEAR(r.unionArea, r.ringArea, 1e-9 * r.ringArea);
        EXPECT_NEAR(r.sum, r.ringArea, 1e-9 * r.ringArea) << "the triangles overlap";
    }
}

}  // namespace

TEST(TinTriangulate, BoundariesOfAnyShapeAreCoveredExactlyWithEverySegmentAnEdge) {
    std::vector<CoverCase> cases;
    std::vector<std::string> names;
    std::vector<bool> simple;
    unsigned seed = 100;
    for (const BoundaryShape& outline : BoundaryShapes())
        for (Scatter kind : {Scatter::kNone, Scatter::kRandom, Scatter::kGrid, Scatter::kOnOutline})
            for (bool reversed : {false, true}) {
                if (reversed && (kind == Scatter::kRandom || kind == Scatter::kGrid)) continue;  // quick enough under the sanitizers
                const std::string name = std::string(outline.name) + " scatter " + std::to_string(static_cast<int>(kind)) +
                                         (reversed ? " clockwise" : "");
                SCOPED_TRACE(name);
                const std::vector<Corner> pts = ScatterPoints(outline.ring, kind, ++seed);
                CQyTIN tin;
                BuildBoundedTin(tin, outline, pts, reversed);
                uint32_t used = 0, made = 0;
                ASSERT_TRUE(tin.Triangulate(&used, &made, nullptr, nullptr));
                EXPECT_EQ(made, tin.triangles.Count());
                std::vector<Corner> all = outline.ring;
                all.insert(all.end(), pts.begin(), pts.end());
                cases.push_back(CheckInsideRing(outline.ring, all, CornersOf(tin)));
                names.push_back(name);
                simple.push_back(!outline.touching);
            }
    ExpectCovered(cases, names, simple);
}

TEST(TinTriangulate, BoundariesThatCrossOrTouchThemselvesAreNeverOverstepped) {
    // The inside is what the even-odd rule gives. Where the boundary crosses itself the triangles that a
    // segment passes through are left out; no triangle may reach outside, none may overlap another.
    struct Case {
        BoundaryShape shape;
        bool crossing;
    };
    const std::vector<BoundaryShape> shapes = BoundaryShapes();
    const std::vector<Case> table = {
        {{"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, true},
        {{"figure eight", {{0, 0}, {10, 0}, {20, 10}, {30, 10}, {30, 0}, {20, 0}, {10, 10}, {0, 10}}}, true},
        {{"star", {{0, 10}, {6, -8}, {-10, 3}, {10, 3}, {-6, -8}}}, true},  // its middle lies outside
        {{"loop inside a loop", {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 4}, {16, 4}, {16, 16}, {4, 16}, {4, -4}}}, true},
        {shapes[6], false},  // two squares meeting at a corner
        {{"corner on an edge", {{0, 0}, {20, 0}, {20, 20}, {10, 0}, {0, 20}}}, false},
        {{"spike", {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 4}, {5, 10}, {0, 10}}}, false},
    };
    std::vector<CoverCase> cases;
    std::vector<std::string> names;
    std::vector<bool> crossing;
    unsigned seed = 300;
    for (const Case& c : table)
        for (Scatter kind : {Scatter::kNone, Scatter::kRandom, Scatter::kOnOutline})
            for (bool reversed : {false, true}) {
                if (reversed && kind == Scatter::kRandom) continue;
                const std::string name = std::string(c.shape.name) + " scatter " + std::to_string(static_cast<int>(kind)) +
                                         (reversed ? " reversed" : "");
                SCOPED_TRACE(name);
                const std::vector<Corner> pts = ScatterPoints(c.shape.ring, kind, ++seed);
                CQyTIN tin;
                BuildBoundedTin(tin, c.shape, pts, reversed);
                uint32_t made = 0;
                const bool done = tin.Triangulate(nullptr, &made, nullptr, nullptr);
                EXPECT_EQ(made, tin.triangles.Count());
                if (!done) EXPECT_TRUE(tin.triangles.IsEmpty());
                // A bow tie's four corners alone leave nothing that can be covered.
                if (kind == Scatter::kNone && c.shape.ring.size() == 4) EXPECT_FALSE(done);
                if (!c.crossing) EXPECT_TRUE(done);
                CoverCase check;
                for (const Corner& corner : c.shape.ring) check.ring.insert(check.ring.end(), {corner.first, corner.second});
                for (const auto& t : CornersOf(tin))
                    for (const Corner& corner : t) check.triangles.insert(check.triangles.end(), {corner.first, corner.second});
                cases.push_back(check);
                names.push_back(name);
                crossing.push_back(c.crossing);
            }
    const std::vector<EvenOddResult> results = RunEvenOddCheck(cases);
    ASSERT_EQ(results.size(), cases.size()) << "the even-odd check (python3-shapely) failed";
    for (size_t i = 0; i < results.size(); ++i) {
        const EvenOddResult& r = results[i];
        SCOPED_TRACE(names[i]);
        ASSERT_GT(r.insideArea, 0);
        EXPECT_LE(r.outsideArea, 1e-9 * r.insideArea) << "triangles reach outside the boundary";
        EXPECT_NEAR(r.sum, r.unionArea, 1e-9 * r.insideArea) << "the triangles overlap";
        const double covered = r.unionArea / r.insideArea;
        if (!crossing[i]) EXPECT_NEAR(covered, 1.0, 1e-9) << "the inside is not covered whole";
        else if (names[i].find("scatter 1") != std::string::npos) EXPECT_GT(covered, 0.3);
        std::printf("%-36s %6.1f %% of the inside covered\n", names[i].c_str(), 100 * covered);
    }
}

TEST(TinTriangulate, ConvexBoundaryGivesScipysTrianglesOfThePointsInside) {
    // Inside a convex boundary the triangles are the Delaunay triangles of the points taken.
    std::mt19937_64 rng(21);
    std::uniform_real_distribution<double> turn(0, 2 * 3.141592653589793);
    std::vector<double> angles(14);
    for (double& a : angles) a = turn(rng);
    std::sort(angles.begin(), angles.end(), std::greater<>());  // clockwise
    BoundaryShape shape{"convex", {}};
    for (double a : angles) shape.ring.push_back({500 + 400 * std::cos(a), 500 + 400 * std::sin(a)});
    const std::vector<Corner> pts = RandomPoints(3000, 22);
    CQyTIN tin;
    BuildBoundedTin(tin, shape, pts, false);
    uint32_t used = 0;
    ASSERT_TRUE(tin.Triangulate(&used, nullptr, nullptr, nullptr));
    std::vector<Corner> taken = shape.ring;
    for (const Corner& p : pts)
        if (PlainBoundarySide(shape.ring, p.first, p.second) != 0) taken.push_back(p);
    EXPECT_EQ(used, taken.size());
    EXPECT_GT(taken.size(), 1000u);
    std::multiset<TriangleKey> theirs;
    ASSERT_TRUE(ScipyTriangles(taken, theirs)) << "scipy (python3-scipy) must be installed";
    EXPECT_TRUE(TrianglesOf(tin) == theirs);
}

TEST(TinTriangulate, ConcaveBoundaryOverManyPointsIsCoveredExactly) {
    // Fourteen thousand points: a grid that lies on every edge of a comb and in line with its corners, and
    // random ones.
    BoundaryShape comb = BoundaryShapes()[3];
    ASSERT_STREQ(comb.name, "comb");
    for (Corner& c : comb.ring) c = {c.first * 4, c.second * 4};
    std::vector<Corner> pts = RandomPoints(6000, 31, 74);
    for (Corner& p : pts) p = {p.first - 1, p.second * 50 / 74 - 1};
    for (double x = -2; x <= 74; x += 1)
        for (double y = -2; y <= 50; y += 0.5) pts.push_back({x, y});
    CQyTIN tin;
    BuildBoundedTin(tin, comb, pts, true);
    ASSERT_TRUE(tin.Triangulate(nullptr, nullptr, nullptr, nullptr));
    std::vector<Corner> all = comb.ring;
    all.insert(all.end(), pts.begin(), pts.end());
    CheckInsideRing(comb.ring, all, CornersOf(tin));
}

TEST(TinTriangulate, StepByStepFrontStartsAtTheBoundaryAndAdvancesToNothing) {
    for (int which : {2, 4, 6}) {  // U, spiral, touching squares
        const BoundaryShape shape = BoundaryShapes()[static_cast<size_t>(which)];
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(shape.name) + (reversed ? " clockwise" : ""));
            const std::vector<Corner> pts = ScatterPoints(shape.ring, Scatter::kOnOutline, 40 + which);
            CQyTIN once, steps;
            BuildBoundedTin(once, shape, pts, reversed);
            BuildBoundedTin(steps, shape, pts, reversed);
            ASSERT_TRUE(once.Triangulate(nullptr, nullptr, nullptr, nullptr));
            ASSERT_TRUE(steps.TriangulateStepStart());
            ASSERT_EQ(steps.stepFaces.size(), once.triangles.Count());

            // The front at the start: the boundary's pieces (the edges of one triangle), the inside on their right.
            using Directed = std::pair<Corner, Corner>;
            std::set<Directed> outline;
            for (const auto& t : CornersOf(once))
                for (int i = 0; i < 3; ++i) outline.insert({t[i], t[(i + 1) % 3]});
            std::set<Directed> expected;
            for (const auto& [a, b] : outline)
                if (!outline.count({b, a})) expected.insert({b, a});
            std::vector<std::array<const CTinPoint*, 2>> front;
            steps.StepFront(front);
            std::set<Directed> got;
            for (const auto& e : front) got.insert({{e[0]->x, e[0]->y}, {e[1]->x, e[1]->y}});
            EXPECT_TRUE(got == expected);
            EXPECT_EQ(front.size(), expected.size());

            double remaining = RingArea(shape.ring);
            for (size_t step = 0; step < once.triangles.Count(); ++step) {
                ASSERT_EQ(steps.stepFrontCount, front.size());
                const CQyTIN::TinFace next = steps.stepFaces[step];
                // The next triangle stands on the first edge of the front and takes the point it names.
                ASSERT_FALSE(front.empty());
                EXPECT_EQ(front[0][0], next[1]);
                EXPECT_EQ(front[0][1], next[0]);
                CTinPoint* chosen = nullptr;
                ASSERT_TRUE(steps.TriangulateStep(&chosen));
                EXPECT_EQ(chosen, next[2]);
                remaining -= Area(KeyOf({next[0]->x, next[0]->y}, {next[1]->x, next[1]->y}, {next[2]->x, next[2]->y}));
                steps.StepFront(front);
                // Closed loops round what remains, clockwise: their signed area is minus the area left.
                std::map<const CTinPoint*, int> degree;
                double twice = 0;
                for (const auto& e : front) {
                    ++degree[e[0]];
                    --degree[e[1]];
                    twice += e[0]->x * e[1]->y - e[1]->x * e[0]->y;
                }
                for (const auto& [point, d] : degree) ASSERT_EQ(d, 0) << "the front does not close";
                ASSERT_NEAR(-twice / 2, remaining, 1e-9 * RingArea(shape.ring)) << "step " << step;
            }
            EXPECT_TRUE(front.empty());
            EXPECT_EQ(steps.stepFrontCount, 0u);
            EXPECT_FALSE(steps.TriangulateStep(nullptr));
            ASSERT_TRUE(steps.TriangulateStepFinish());
            EXPECT_TRUE(TrianglesOf(steps) == TrianglesOf(once));
        }
    }
}

TEST(TinTriangulate, BoundariesThatCannotBeFilledExactly) {
    // A boundary that crosses itself: its segments cannot all be edges without new points. The triangles
    // are then those wholly inside (their centroids too), and they do not overlap.
    BoundaryShape bowTie{"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}};
    const std::vector<Corner> pts = ScatterPoints(bowTie.ring, Scatter::kRandom, 50);
    CQyTIN crossing;
    BuildBoundedTin(crossing, bowTie, pts, false);
    ASSERT_TRUE(crossing.Triangulate(nullptr, nullptr, nullptr, nullptr));
    double sum = 0;
    for (const auto& t : CornersOf(crossing)) {
        sum += Area(KeyOf(t[0], t[1], t[2]));
        EXPECT_NE(PlainBoundarySide(bowTie.ring, (t[0].first + t[1].first + t[2].first) / 3,
                                    (t[0].second + t[1].second + t[2].second) / 3),
                  0);
    }
    EXPECT_GT(sum, 40);
    EXPECT_LE(sum, 50 + 1e-9);

    // A boundary with nothing inside, or with a corner that is not a number: no triangle.
    struct Case {
        const char* name;
        std::vector<Corner> ring;
        bool nan;
    };
    for (const Case& c : {Case{"flat", {{0, 0}, {5, 0}, {10, 0}, {5, 0}}, false},
                          Case{"one place", {{3, 3}, {3, 3}, {3, 3}}, false},
                          Case{"not a number", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true}}) {
        SCOPED_TRACE(c.name);
        CQyTIN tin;
        BuildBoundedTin(tin, BoundaryShape{c.name, c.ring}, RandomPoints(50, 51, 10), false);
        if (c.nan) tin.GetBoundaryPoint(2)->x = std::numeric_limits<double>::quiet_NaN();
        uint32_t made = 7;
        EXPECT_FALSE(tin.Triangulate(nullptr, &made, nullptr, nullptr));
        EXPECT_EQ(made, 0u);
        EXPECT_TRUE(tin.triangles.IsEmpty());
        EXPECT_FALSE(tin.TriangulateStepStart());
        EXPECT_FALSE(tin.InStepMode());
    }
}
