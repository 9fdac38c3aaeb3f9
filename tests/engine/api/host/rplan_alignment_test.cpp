// Points and distances along a road plan's alignment through the exports, checked against an independent
// model of the alignment in Python: the curve is integrated from its curvature (scipy's quad) and fitted
// between the two straights, without the engine's formulas.

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "host_fixture.h"

namespace {

// The alignment model: straights through A, B, C with a curve at B of radius R entered through a clothoid
// of length L1 and left through one of length L2. Prints the total length, then for each chainage of
// argv[5:] "x y heading side", then for each probe "px py nearest_x nearest_y along offset side" (a point 1
// units left of the alignment at chainage c, whose nearest point is the alignment's point at c).
constexpr const char* kModel = R"PY(
import math, sys
from scipy.integrate import quad

R, L1, L2, turn = (float(v) for v in sys.argv[1:5])
args = [float(v) for v in sys.argv[5:]]
D = math.radians(turn)
t1, t2 = L1 / (2 * R), L2 / (2 * R)
arc = R * (D - t1 - t2)

def heading(s):
    if s <= L1:
        return s * s / (2 * R * L1) if L1 > 0 else 0.0
    if s <= L1 + arc:
        return t1 + (s - L1) / R
    u = L1 + arc + L2 - s
    return D - (u * u / (2 * R * L2) if L2 > 0 else 0.0)

def local(s):
    # The curve from its start, heading 0 there; quad piece by piece so every kink is a bound.
    bounds = [0.0, L1, L1 + arc, L1 + arc + L2]
    x = y = 0.0
    for a, b in zip(bounds, bounds[1:]):
        hi = min(b, s)
        if hi > a:
            x += quad(lambda t: math.cos(heading(t)), a, hi, epsabs=1e-12, epsrel=1e-12)[0]
            y += quad(lambda t: math.sin(heading(t)), a, hi, epsabs=1e-12, epsrel=1e-12)[0]
    return x, y

B = 200.0
curve_len = L1 + arc + L2
ex, ey = local(curve_len)
T2 = ey / math.sin(D)
T1 = ex - T2 * math.cos(D)
s_ts = B - T1
s_st = s_ts + curve_len
total = s_st + (200.0 - T2)

def at(c):
    if c <= s_ts:
        return c, 0.0, 0.0, 0
    if c < s_st:
        x, y = local(c - s_ts)
        return s_ts + x, y, heading(c - s_ts), 1
    d = c - s_st
    return B + (T2 + d) * math.cos(D), (T2 + d) * math.sin(D), D, 0

print(repr(total))
n = int(args[0])
for c in args[1:1 + n]:
    x, y, h, side = at(c)
    print(repr(x), repr(y), repr(h), side)
for c in args[1 + n:]:
    x, y, h, side = at(c)
    px, py = x - math.sin(h), y + math.cos(h)
    print(repr(px), repr(py), repr(x), repr(y), repr(c), 1.0, side)
)PY";

std::vector<double> ParseNumbers(const std::string& text) {
    std::vector<double> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        double v = 0;
        const auto r = std::from_chars(word.data(), word.data() + word.size(), v);
        if (r.ec == std::errc())
            out.push_back(v);
    }
    return out;
}

class RPlanAlignmentTest : public HostTest {
protected:
    // Runs the model; the numbers it prints.
    std::vector<double> RunModel(double r, double l1, double l2, const std::vector<double>& chainages,
                                 const std::vector<double>& probes) {
        const std::filesystem::path script = TempDir() / "model.py";
        const std::filesystem::path output = TempDir() / "model.txt";
        std::ofstream(script) << kModel;
        std::string command = std::string(VZ_TEST_SYSTEM_PYTHON) + " '" + script.string() + "'";
        for (double v : {r, l1, l2, 60.0, static_cast<double>(chainages.size())})
            command += " " + std::to_string(v);
        for (double v : chainages)
            command += " " + std::to_string(v);
        for (double v : probes)
            command += " " + std::to_string(v);
        command += " > '" + output.string() + "'";
        if (std::system(command.c_str()) != 0)
            return {};
        std::ifstream in(output);
        std::ostringstream text;
        text << in.rdbuf();
        return ParseNumbers(text.str());
    }

    // The 60-degree bend of the vertex tests, with a curve at its middle vertex.
    HANDLE MakeBend(double r, double l1, double l2) {
        HANDLE plan = vzBlockAddRPlan(model);
        if (!plan)
            return nullptr;
        vzRPlanAddVer(plan, 0, 0);
        HANDLE middle = vzRPlanAddVer(plan, 200, 0);
        vzRPlanAddVer(plan, 300, 200 * std::sin(std::numbers::pi / 3));
        if (!middle || vzRPlanSetCurve(middle, r, l1, l2) != 1)
            return nullptr;
        return plan;
    }
};

TEST_F(RPlanAlignmentTest, StraightPlanPointsAndDistances) {
    HANDLE plan = vzBlockAddRPlan(model);
    ASSERT_NE(plan, nullptr);
    double x = 0, y = 0, a = 0, along = 0, offset = 0;
    int element = 5;
    // No vertices: no alignment.
    EXPECT_EQ(vzRPlanGetPoint(plan, 0, &x, &y, &a, &element), 0);
    EXPECT_EQ(vzRPlanGetDist(plan, 1, 1, &x, &y, &along, &offset), 0);
    vzRPlanAddVer(plan, 10, 10);
    EXPECT_EQ(vzRPlanGetDist(plan, 1, 1, &x, &y, &along, &offset), 0);
    vzRPlanAddVer(plan, 10, 110);

    ASSERT_EQ(vzRPlanGetPoint(plan, 25, &x, &y, &a, &element), 1);
    EXPECT_NEAR(x, 10, 1e-12);
    EXPECT_NEAR(y, 35, 1e-12);
    EXPECT_NEAR(a, std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(element, 0);
    ASSERT_EQ(vzRPlanGetPoint(plan, 100, &x, &y, &a, &element), 1);
    EXPECT_NEAR(y, 110, 1e-9);
    // Outside the alignment: nothing written.
    x = y = a = 7;
    element = 7;
    EXPECT_EQ(vzRPlanGetPoint(plan, 100.5, &x, &y, &a, &element), 0);
    EXPECT_EQ(vzRPlanGetPoint(plan, -0.5, &x, &y, &a, &element), 0);
    EXPECT_EQ(x + y + a, 21.0);
    EXPECT_EQ(element, 7);
    // Null outputs are skipped.
    EXPECT_EQ(vzRPlanGetPoint(plan, 50, nullptr, nullptr, nullptr, nullptr), 1);

    ASSERT_EQ(vzRPlanGetDist(plan, 13, 40, &x, &y, &along, &offset), 1);
    EXPECT_NEAR(x, 10, 1e-12);
    EXPECT_NEAR(y, 40, 1e-12);
    EXPECT_NEAR(along, 30, 1e-12);
    EXPECT_NEAR(offset, 3, 1e-12);
    // Beyond the end the nearest point is the end.
    ASSERT_EQ(vzRPlanGetDist(plan, 10, 120, &x, &y, &along, &offset), 1);
    EXPECT_NEAR(y, 110, 1e-12);
    EXPECT_NEAR(along, 100, 1e-12);
    EXPECT_NEAR(offset, 10, 1e-12);
    EXPECT_EQ(vzRPlanGetDist(plan, 0, 0, nullptr, nullptr, nullptr, nullptr), 1);
    // Points and distances that are not numbers give no result.
    x = 7;
    EXPECT_EQ(vzRPlanGetDist(plan, std::nan(""), 1, &x, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(vzRPlanGetDist(plan, 1, HUGE_VAL, &x, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(vzRPlanGetPoint(plan, std::nan(""), &x, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(x, 7);
}

TEST_F(RPlanAlignmentTest, PointsAlongCurvesMatchTheIntegratedModel) {
    struct Case {
        double r, l1, l2;
    };
    for (const Case& k : {Case{100, 30, 50}, Case{100, 0, 0}, Case{150, 60, 0}}) {
        SCOPED_TRACE(testing::Message() << "R " << k.r << " L1 " << k.l1 << " L2 " << k.l2);
        HANDLE plan = MakeBend(k.r, k.l1, k.l2);
        ASSERT_NE(plan, nullptr);
        // Chainages on the first straight, in both transitions, on the arc and on the last straight.
        std::vector<double> chainages;
        for (double c = 0; c <= 380; c += 9.5)
            chainages.push_back(c);
        const std::vector<double> probes{60, 140, 160, 185, 200, 230, 300};
        const std::vector<double> model = RunModel(k.r, k.l1, k.l2, chainages, probes);
        ASSERT_EQ(model.size(), 1 + 4 * chainages.size() + 7 * probes.size());
        const double total = model[0];

        ASSERT_EQ(vzEntUpdate(plan), 1);
        EXPECT_NEAR(vzPropGetFloat(plan, 6301), total, 1e-6);  // the road plan's length
        double x = 0, y = 0, a = 0;
        int element = 0;
        for (size_t i = 0; i < chainages.size(); ++i) {
            const double* m = &model[1 + 4 * i];
            if (chainages[i] > total)
                continue;
            ASSERT_EQ(vzRPlanGetPoint(plan, chainages[i], &x, &y, &a, &element), 1) << chainages[i];
            EXPECT_NEAR(x, m[0], 1e-6) << chainages[i];
            EXPECT_NEAR(y, m[1], 1e-6) << chainages[i];
            // The engine takes the direction on the curves from a short chord: within 1e-6.
            EXPECT_NEAR(a, m[2], 1e-6) << chainages[i];
            EXPECT_EQ(element, static_cast<int>(m[3])) << chainages[i];
        }
        // The end of the alignment is its last vertex; a little beyond is outside.
        ASSERT_EQ(vzRPlanGetPoint(plan, total, &x, &y, &a, &element), 1);
        EXPECT_NEAR(x, 300, 1e-6);
        EXPECT_NEAR(y, 200 * std::sin(std::numbers::pi / 3), 1e-6);
        EXPECT_EQ(vzRPlanGetPoint(plan, total + 0.01, &x, &y, &a, &element), 0);

        // Distances are measured on the alignment as drawn: straights exactly, curves by chords of at most
        // a degree of turn on the arc and a few units on the transitions (a chord c long leaves the curve
        // by at most c^2 / 8R, and turns the foot of a point 1 unit off by about c / 2R).
        const double* p = &model[1 + 4 * chainages.size()];
        for (size_t i = 0; i < probes.size(); ++i, p += 7) {
            const double tol = p[6] == 0 ? 1e-6 : 0.02;
            double nx = 0, ny = 0, along = 0, offset = 0;
            ASSERT_EQ(vzRPlanGetDist(plan, p[0], p[1], &nx, &ny, &along, &offset), 1) << probes[i];
            EXPECT_NEAR(nx, p[2], tol) << probes[i];
            EXPECT_NEAR(ny, p[3], tol) << probes[i];
            // Along the chords the curves come out a little short (a chord c is c^3 / 24R^2 shorter).
            EXPECT_NEAR(along, p[4], 0.02) << probes[i];
            EXPECT_NEAR(offset, p[5], tol) << probes[i];
        }
    }
}

TEST_F(RPlanAlignmentTest, EditsAreSeenWithoutAnExplicitUpdate) {
    HANDLE plan = vzBlockAddRPlan(model);
    ASSERT_NE(plan, nullptr);
    vzRPlanAddVer(plan, 0, 0);
    HANDLE end = vzRPlanAddVer(plan, 100, 0);
    double x = 0, y = 0, a = 0;
    int element = 0;
    ASSERT_EQ(vzRPlanGetPoint(plan, 100, &x, &y, &a, &element), 1);
    EXPECT_EQ(vzRPlanGetPoint(plan, 150, &x, &y, &a, &element), 0);
    // A vertex added after a query lengthens the alignment at once.
    vzRPlanAddVer(plan, 200, 0);
    ASSERT_EQ(vzRPlanGetPoint(plan, 150, &x, &y, &a, &element), 1);
    EXPECT_NEAR(x, 150, 1e-9);
    // So does a moved vertex, and a deleted one shortens it.
    ASSERT_EQ(vzRPlanSetPos(end, 100, 100), 1);
    double along = 0, offset = 0;
    ASSERT_EQ(vzRPlanGetDist(plan, 100, 100, &x, &y, &along, &offset), 1);
    EXPECT_NEAR(along, 100 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(offset, 0, 1e-9);
    ASSERT_EQ(vzRPlanDeleteVer(plan, end), 1);
    EXPECT_EQ(vzRPlanGetPoint(plan, 200.5, &x, &y, &a, &element), 0);
    ASSERT_EQ(vzRPlanGetPoint(plan, 200, &x, &y, &a, &element), 1);
    EXPECT_NEAR(x, 200, 1e-9);
}

}  // namespace
