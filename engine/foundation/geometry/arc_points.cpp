// Arc records: approximation by points.
#include <algorithm>
#include <cmath>

#include "foundation/geometry/arc.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/curve_util.h"
#include "foundation/geometry/polyline.h"

using gecurve::kTwoPi;

int CGeArc::ComputePoints(CGePoint* out, int segments, bool atLeastFour) const {
    if (out == nullptr)
        return 0;
    const int level = CurveTableLevel(segments);
    int n = 0;
    // `segments` itself (not the density it falls back to) decides whether the arc is short enough to get five
    // direct points.
    if (atLeastFour && segments / kTwoPi * std::fabs(sweep) < 5.0) {
        // At 64 segments this covers sweeps below about 0.49 radians. The five points sit at
        // quarters of the sweep, both ends included.
        for (int k = 0; k <= 4; ++k) {
            const double a = startAngle + k * sweep / 4.0;
            out[n++] = CGePoint{cx + radius * std::cos(a), cy + radius * std::sin(a)};
        }
    } else {
        TableCurveSpec spec;
        spec.cx = cx;
        spec.cy = cy;
        spec.radius = radius;
        spec.yRatio = 0.0;
        spec.startAngle = startAngle;
        // The table is walked with positive angles, so the size of the sweep and its sense are
        // passed separately.
        spec.sweep = std::fabs(sweep);
        spec.clockwise = !(sweep > 0.0);
        spec.rotation = 0.0;
        spec.level = level;
        n = TableCurvePoints(spec, out);
    }
    if (sector)
        out[n++] = Centre();
    return n;
}

int CGeArc::ToVertexList(CGePolyline& list, int segments) const {
    // Clamping does not round to a table density: 100 stays 100 here, and ComputePoints then falls
    // back to 64 per turn.
    const int n = std::clamp(segments, 16, 512);
    CGePoint points[kMaxPoints];
    const int count = ComputePoints(points, n, true);
    list.Clear();
    list.closed = 0;
    if (count <= 1)
        return count;
    // Vertices are counted as they are really added, because AddVertex can return null. A sector
    // is closed with more than two of them, yet the return value is the number of computed points.
    size_t appended = 0;
    for (int i = 0; i < count; ++i)
        if (list.AddVertex(points[i], 0, 0.0, 0) != nullptr)
            ++appended;
    if (appended > 2)
        list.closed = sector ? 1 : 0;
    return count;
}

int CGeArc::ToPointArray(CGePoint* out, int count) const {
    if (out == nullptr)
        return 0;
    const int total = std::max(count, 3);
    // total is at least 3, so m is at least 2 even for a sector and the division by m - 1 is
    // sound.
    const int m = sector ? total - 1 : total;
    const double step = sweep / (m - 1);
    for (int k = 0; k < m - 1; ++k) {
        const double a = startAngle + k * step;
        out[k] = CGePoint{cx + radius * std::cos(a), cy + radius * std::sin(a)};
    }
    // The end is taken directly, not as a multiple of step, so it matches EndPoint() exactly.
    out[m - 1] = EndPoint();
    if (sector)
        out[m] = Centre();
    return total;
}

int CGeArc::DivideByCount(int n, CGePoint* out) const {
    if (out == nullptr || n < 2 || n > 1000)
        return 0;
    // out needs room for n + 1 points, since both ends are written.
    out[0] = StartPoint();
    const double step = sweep / n;  // signed: the points follow the arc's sense
    for (int k = 1; k < n; ++k) {
        const double a = startAngle + k * step;
        out[k] = CGePoint{cx + radius * std::cos(a), cy + radius * std::sin(a)};
    }
    out[n] = EndPoint();
    return n + 1;
}
