#pragma once

// Shared helpers of the polyline measuring, division and offset tests: building polylines, an independent
// length sum, and running shapely on the system Python with numbers passed in their exact shortest form.

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/foundation/text_test_python.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polyline.h"

namespace polyops {

inline void Fill(CGePolyline& poly, const std::vector<CGePoint>& points, bool closed = false) {
    poly.Clear();
    for (const CGePoint& p : points)
        poly.AddVertex(p);
    poly.closed = closed ? 1 : 0;
}

inline std::vector<CGePoint> Points(const CGePolyline& poly) {
    std::vector<CGePoint> out;
    for (const CGeVertex* v = poly.First(); v; v = v->Next())
        out.push_back(v->Point());
    return out;
}

// Arc length of the open chain of points, summed here rather than through the library.
inline double ChainLength(const std::vector<CGePoint>& pts) {
    double sum = 0.0;
    for (size_t i = 1; i < pts.size(); ++i)
        sum += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    return sum;
}

// Arc length from the start of the chain to a point known to lie on segment `seg` (from pts[seg]).
inline double ArcLengthTo(const std::vector<CGePoint>& pts, size_t seg, const CGePoint& p) {
    std::vector<CGePoint> head(pts.begin(), pts.begin() + static_cast<long>(seg) + 1);
    return ChainLength(head) + std::hypot(p.x - pts[seg].x, p.y - pts[seg].y);
}

// Index of the segment of the chain that p lies on (within tol), or -1; the first such segment.
inline long SegmentHolding(const std::vector<CGePoint>& pts, const CGePoint& p, double tol) {
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const CGePoint& a = pts[i];
        const CGePoint& b = pts[i + 1];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len == 0.0) {
            if (std::hypot(p.x - a.x, p.y - a.y) <= tol)
                return static_cast<long>(i);
            continue;
        }
        const double t = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / len;
        const double across = ((p.y - a.y) * (b.x - a.x) - (p.x - a.x) * (b.y - a.y)) / len;
        if (t >= -tol && t <= len + tol && std::fabs(across) <= tol)
            return static_cast<long>(i);
    }
    return -1;
}

inline std::string Num(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

inline std::string PointsPy(const std::vector<CGePoint>& pts) {
    std::string s = "[";
    for (const CGePoint& p : pts)
        s += "(" + Num(p.x) + "," + Num(p.y) + "),";
    return s + "]";
}

// Every number of the text (separated by anything that is not part of a number).
inline std::vector<double> ParseNumbers(const std::string& text) {
    std::vector<double> out;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.') {
            double v = 0.0;
            const auto r = std::from_chars(p, end, v);
            if (r.ec == std::errc()) {
                out.push_back(v);
                p = r.ptr;
                continue;
            }
        }
        ++p;
    }
    return out;
}

// Runs a script that uses shapely; nullopt when Python or shapely is missing or the script fails.
inline std::optional<std::string> RunShapely(const std::string& body) {
    return RunSystemPython("import sys\ntry:\n    import shapely\nexcept ImportError:\n    sys.exit(3)\n" + body);
}

inline bool Near(const CGePoint& a, const CGePoint& b, double tol) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

}  // namespace polyops
