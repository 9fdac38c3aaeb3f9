/*
 * Checks polyline and segment intersections against shapely on random line strings from a fixed
 * seed. The cases go into one Python script as a literal list, the script prints one line per
 * case, and line i is then read back as the expected points of case i. IntersectPolyline leaves
 * its result in the shared intersection table, so the points have to be copied out before the next
 * intersection call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/intersect.h"
#include "foundation/geometry/polyline.h"
#include "intersect_test_support.h"

// Polyline x polyline and segment x polyline against shapely's own intersection of the same line strings.
namespace {
using namespace intersect_test;

// Prints, per case of CASES, the coordinates of the points where the two line strings meet, or "skip" when
// they share more than points.
constexpr const char* kIntersectScript = R"PY(
from shapely.geometry import LineString

for a, b in CASES:
    g = LineString(a).intersection(LineString(b))
    geoms = [g] if g.geom_type == 'Point' else list(getattr(g, 'geoms', []))
    if any(x.geom_type != 'Point' for x in geoms):
        print('skip')
        continue
    print(' '.join(repr(v) for p in geoms for v in (p.x, p.y)))
)PY";

// The points with repeats (shared vertices met by two segments) merged.
std::vector<CGePoint> Distinct(const std::vector<CGePoint>& points, double tol)
{
    // Each point is tested against the ones already kept, so the first of a group of near points
    // stands for the group and the order is preserved.
    std::vector<CGePoint> out;
    for (const CGePoint& p : points)
        if (std::none_of(out.begin(), out.end(), [&](const CGePoint& q) { return Near(p, q, tol); }))
            out.push_back(p);
    return out;
}

using IntersectShapely = IntersectTest;

TEST_F(IntersectShapely, PolylineIntersectionsMatchShapely)
{
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> coord(-10, 10);
    std::uniform_int_distribution<int> vertexCount(2, 12);

    struct Case {
        std::vector<CGePoint> a, b;
    };
    std::vector<Case> cases;
    for (int i = 0; i < 300; ++i) {
        // The generator is shared by all cases, so adding or removing a draw changes every later
        // case.
        Case c;
        // Every third case: a single segment against a polyline.
        const int na = i % 3 == 0 ? 2 : vertexCount(rng);
        for (int k = 0; k < na; ++k)
            c.a.push_back(CGePoint{coord(rng), coord(rng)});
        for (int k = 0, nb = vertexCount(rng); k < nb; ++k)
            c.b.push_back(CGePoint{coord(rng), coord(rng)});
        cases.push_back(c);
    }

    // The script text is a Python list of (a, b) pairs that the loop in kIntersectScript unpacks;
    // Python accepts the comma after the last pair.
    std::string script = "CASES = [\n";
    for (const Case& c : cases)
        script += " (" + PointsPy(c.a) + ", " + PointsPy(c.b) + "),\n";
    const auto output = RunShapely(script + "]\n" + kIntersectScript);
    if (!output)
        GTEST_FAIL() << "python3 with shapely is not available";
    std::vector<std::string> lines;
    {
        std::istringstream result(*output);
        // Line strings that do not meet print an empty line. It is kept as an empty string,
        // because dropping it would shift the later cases against their results.
        for (std::string line; std::getline(result, line);)
            lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), cases.size());

    int compared = 0;
    int withPoints = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        if (lines[i] == "skip")
            continue;
        const std::vector<double> v = ParseNumbers(lines[i]);
        std::vector<CGePoint> want;
        // The numbers come as x, y pairs, so "1.0 2.0 3.0 4.0" gives the points (1, 2) and (3, 4).
        for (size_t k = 0; k + 1 < v.size(); k += 2)
            want.push_back(CGePoint{v[k], v[k + 1]});

        CGePolyline a, b;
        Fill(a, cases[i].a);
        Fill(b, cases[i].b);
        IntersectPolyline(a, b, 0);
        const std::vector<CGePoint> got = Distinct(TablePoints(), 1e-9);
        SCOPED_TRACE("case " + std::to_string(i));
        // The order of the points may differ from shapely's, so equal counts are required first
        // and then a near match for each expected point.
        ASSERT_EQ(got.size(), want.size());
        for (const CGePoint& w : want)
            EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](const CGePoint& g) { return Near(g, w, 1e-9); }))
                << w.x << ", " << w.y;

        // Two vertices also come up when vertexCount draws 2, so this runs for more than every
        // third case. The call refills the table, and only the number of distinct points is
        // compared.
        if (cases[i].a.size() == 2) {
            const CGeLine seg{cases[i].a[0].x, cases[i].a[0].y, cases[i].a[1].x, cases[i].a[1].y};
            IntersectPolyline(seg, b, 0);
            EXPECT_EQ(Distinct(TablePoints(), 1e-9).size(), want.size());
        }
        ++compared;
        withPoints += want.empty() ? 0 : 1;
    }
    // At least 291 of the 300 cases must be compared and more than 150 must have points, so the
    // test cannot pass by skipping cases or comparing empty results.
    EXPECT_GT(compared, 290);
    EXPECT_GT(withPoints, 150);
}

}  // namespace
