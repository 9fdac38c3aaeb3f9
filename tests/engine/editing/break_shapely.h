#pragma once

// The independent check of a break: shapely compares the pieces with the source's outline. Outlines are
// written as python expressions of the helpers below; round curves are drawn there with 4096 segments per
// turn, so the curves themselves hold within about 3e-7 of the radius, and a point d off a curve lands up to
// about d * 8e-4 along it from where it lands on the true curve.

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/geometry/ge_point.h"
#include "engine/foundation/text_test_python.h"
#include "support/command_output.h"

inline std::string PyPoint(const CGePoint& p) { return "(" + PyNum(p.x) + "," + PyNum(p.y) + ")"; }

// Helpers of the check script: L line, P polyline of (x, y, bulge) vertices, A arc, E ellipse or elliptic
// arc (polar angles from the first axis, sweep 0 a whole turn); each gives the outline's points.
inline const char* kBreakCheckHelpers = R"PY(
import math, sys
from shapely.geometry import LineString, Point
from shapely.ops import unary_union
N = 4096
def steps(sw):
    return max(2, int(abs(sw) / (2 * math.pi) * N) + 1)
def L(x1, y1, x2, y2):
    return [(x1, y1), (x2, y2)]
def A(cx, cy, r, a0, sw):
    n = steps(sw)
    return [(cx + r * math.cos(a0 + sw * i / n), cy + r * math.sin(a0 + sw * i / n)) for i in range(n + 1)]
def E(cx, cy, r1, r2, rot, a0, sw):
    if sw == 0:
        sw = 2 * math.pi
    n = steps(sw)
    out = []
    for i in range(n + 1):
        t = a0 + sw * i / n
        rho = r1 * r2 / math.hypot(r2 * math.cos(t), r1 * math.sin(t))
        x, y = rho * math.cos(t), rho * math.sin(t)
        out.append((cx + x * math.cos(rot) - y * math.sin(rot), cy + x * math.sin(rot) + y * math.cos(rot)))
    return out
def bulge_arc(p, q, b):
    if b == 0:
        return [p]
    sw = 4 * math.atan(b)
    chord = math.hypot(q[0] - p[0], q[1] - p[1])
    r = chord / (2 * math.sin(abs(sw) / 2))
    mx, my = (p[0] + q[0]) / 2, (p[1] + q[1]) / 2
    ux, uy = (q[0] - p[0]) / chord, (q[1] - p[1]) / chord
    h = r * math.cos(abs(sw) / 2) * (1 if b > 0 else -1)
    cx, cy = mx - uy * h, my + ux * h
    a0 = math.atan2(p[1] - cy, p[0] - cx)
    return A(cx, cy, r, a0, sw)[:-1]
def P(v, closed):
    if closed:
        v = v + [v[0]]
    out = []
    for i in range(len(v) - 1):
        out += bulge_arc((v[i][0], v[i][1]), (v[i + 1][0], v[i + 1][1]), v[i][2])
    out.append((v[-1][0], v[-1][1]))
    return out
def check(src, closed, pieces, points, tol):
    s = LineString(src)
    ps = [LineString(p) for p in pieces]
    total = sum(p.length for p in ps)
    u = unary_union(ps)
    cuts = []
    for b in points:
        if s.distance(Point(b)) > tol * 1.5:
            continue
        d = s.project(Point(b))
        if not closed and (d <= 1e-9 or d >= s.length - 1e-9):
            continue
        cuts.append(s.interpolate(d))
    ends = [Point(p.coords[0]) for p in ps] + [Point(p.coords[-1]) for p in ps]
    cut_to_end = max([min(c.distance(e) for e in ends) for c in cuts] or [0.0])
    allowed = cuts + ([] if closed else [Point(src[0]), Point(src[-1])])
    end_to_cut = max([min(e.distance(a) for a in allowed) for e in ends] or [0.0]) if allowed else 0.0
    print(total, s.length, s.hausdorff_distance(u), cut_to_end, end_to_cut, total - u.length)
)PY";

// What shapely finds for one break: the pieces' total length and the source's, the Hausdorff distance
// between the pieces and the source, the farthest break place from a piece end, the farthest piece end from
// a break place (or a source end), and the length where pieces overlap.
struct BreakMeasures {
    double piecesLength = 0.0;
    double sourceLength = 0.0;
    double hausdorff = 0.0;
    double cutToEnd = 0.0;
    double endToCut = 0.0;
    double overlap = 0.0;
};

// One check: the source's outline expression, whether it is a ring, the pieces' outline expressions, the
// break points and the pick tolerance.
struct BreakCheck {
    std::string source;
    bool closed = false;
    std::vector<std::string> pieces;
    std::vector<CGePoint> points;
    double tolerance = 0.0;
};

// Runs every check in one python process; an empty result when python or shapely fails.
inline std::vector<BreakMeasures> MeasureBreaks(const std::vector<BreakCheck>& checks) {
    std::string script = kBreakCheckHelpers;
    for (const BreakCheck& c : checks) {
        script += "check(" + c.source + "," + (c.closed ? "True" : "False") + ",[";
        for (const std::string& p : c.pieces)
            script += p + ",";
        script += "],[";
        for (const CGePoint& p : c.points)
            script += PyPoint(p) + ",";
        script += "]," + PyNum(c.tolerance) + ")\n";
    }
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vz_break_check_" + std::to_string(::getpid()) + ".py");
    {
        std::ofstream out(file, std::ios::binary);
        out << script;
    }
    int status = 0;
    const std::string output = CommandOutput(std::string(VZ_TEST_SYSTEM_PYTHON) + " " + file.string(), &status);
    std::filesystem::remove(file);
    std::vector<BreakMeasures> result;
    if (status != 0)
        return result;
    const char* at = output.data();
    const char* end = output.data() + output.size();
    auto next = [&](double& v) {
        while (at < end && (*at == ' ' || *at == '\n'))
            ++at;
        const auto r = std::from_chars(at, end, v);
        at = r.ptr;
        return r.ec == std::errc();
    };
    for (size_t i = 0; i < checks.size(); ++i) {
        BreakMeasures m;
        if (!next(m.piecesLength) || !next(m.sourceLength) || !next(m.hausdorff) || !next(m.cutToEnd) ||
            !next(m.endToCut) || !next(m.overlap))
            return {};
        result.push_back(m);
    }
    return result;
}
