#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/intersect.h"
#include "foundation/geometry/polyline.h"
#include "intersect_test_support.h"

// Polyline x polyline and segment x polyline against shapely's own intersection of the same line strings.
namespace {
using namespace intersect_test;
namespace fs = std::filesystem;

constexpr const char* kScript = R"PY(
import sys
from shapely.geometry import LineString

out = []
for line in open(sys.argv[1]):
    parts = line.split(';')
    a = [float(v) for v in parts[0].split()]
    b = [float(v) for v in parts[1].split()]
    la = LineString(list(zip(a[0::2], a[1::2])))
    lb = LineString(list(zip(b[0::2], b[1::2])))
    g = la.intersection(lb)
    geoms = [g] if g.geom_type == 'Point' else list(getattr(g, 'geoms', []))
    if any(x.geom_type != 'Point' for x in geoms):
        out.append('skip')
        continue
    out.append(' '.join(repr(v) for p in geoms for v in (p.x, p.y)))
open(sys.argv[2], 'w').write('\n'.join(out) + '\n')
)PY";

std::string Num(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::vector<double> ParseNumbers(const std::string& line)
{
    std::vector<double> values;
    const char* p = line.data();
    const char* end = p + line.size();
    while (p < end) {
        while (p < end && *p == ' ')
            ++p;
        if (p >= end)
            break;
        double v = 0;
        const auto r = std::from_chars(p, end, v);
        if (r.ec != std::errc())
            break;
        values.push_back(v);
        p = r.ptr;
    }
    return values;
}

// The points with repeats (shared vertices met by two segments) merged.
std::vector<CGePoint> Distinct(const std::vector<CGePoint>& points, double tol)
{
    std::vector<CGePoint> out;
    for (const CGePoint& p : points)
        if (std::none_of(out.begin(), out.end(), [&](const CGePoint& q) {
                return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol;
            }))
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
        Case c;
        // Every third case: a single segment against a polyline.
        const int na = i % 3 == 0 ? 2 : vertexCount(rng);
        for (int k = 0; k < na; ++k)
            c.a.push_back(CGePoint{coord(rng), coord(rng)});
        for (int k = 0, nb = vertexCount(rng); k < nb; ++k)
            c.b.push_back(CGePoint{coord(rng), coord(rng)});
        cases.push_back(c);
    }

    const fs::path dir = fs::temp_directory_path() / ("vz_intersect_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        std::ofstream script(dir / "check.py");
        script << kScript;
        std::ofstream in(dir / "cases.txt");
        for (const Case& c : cases) {
            for (const CGePoint& p : c.a)
                in << Num(p.x) << ' ' << Num(p.y) << ' ';
            in << ';';
            for (const CGePoint& p : c.b)
                in << Num(p.x) << ' ' << Num(p.y) << ' ';
            in << '\n';
        }
    }
    const std::string command = std::string(VZ_TEST_SYSTEM_PYTHON) + " " + (dir / "check.py").string() + " " +
                                (dir / "cases.txt").string() + " " + (dir / "result.txt").string();
    if (std::system(command.c_str()) != 0) {
        fs::remove_all(dir);
        GTEST_SKIP() << "python3 with shapely is not available";
    }
    std::vector<std::string> lines;
    {
        std::ifstream result(dir / "result.txt");
        for (std::string line; std::getline(result, line);)
            lines.push_back(line);
    }
    fs::remove_all(dir);
    ASSERT_EQ(lines.size(), cases.size());

    int compared = 0;
    int withPoints = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        if (lines[i] == "skip")
            continue;
        const std::vector<double> v = ParseNumbers(lines[i]);
        std::vector<CGePoint> want;
        for (size_t k = 0; k + 1 < v.size(); k += 2)
            want.push_back(CGePoint{v[k], v[k + 1]});

        CGePolyline a, b;
        for (const CGePoint& p : cases[i].a)
            a.AddVertex(p);
        for (const CGePoint& p : cases[i].b)
            b.AddVertex(p);
        IntersectPolyline(a, b, 0);
        const std::vector<CGePoint> got = Distinct(TablePoints(), 1e-9);
        SCOPED_TRACE("case " + std::to_string(i));
        ASSERT_EQ(got.size(), want.size());
        for (const CGePoint& w : want)
            EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](const CGePoint& g) {
                return std::fabs(g.x - w.x) <= 1e-9 && std::fabs(g.y - w.y) <= 1e-9;
            })) << w.x << ", " << w.y;

        if (cases[i].a.size() == 2) {
            const CGeLine seg{cases[i].a[0].x, cases[i].a[0].y, cases[i].a[1].x, cases[i].a[1].y};
            IntersectPolyline(seg, b, 0);
            EXPECT_EQ(Distinct(TablePoints(), 1e-9).size(), want.size());
        }
        ++compared;
        withPoints += want.empty() ? 0 : 1;
    }
    EXPECT_GT(compared, 290);
    EXPECT_GT(withPoints, 150);
}

}  // namespace
