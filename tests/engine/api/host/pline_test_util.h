#pragma once

// Building polylines for the polyline tests through the host binding: the vertices are staged on the
// engine's staging polyline and the polyline is made from them.

#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "entity_test_util.h"
#include "host_samples.h"

struct PlinePt {
    double x;
    double y;
};

// A polyline of the block through the points (fit kind and closed flag as given).
inline HANDLE MakePline(HANDLE block, const std::vector<PlinePt>& pts, bool closed = false, int fit = 0) {
    vzPlineAddVer(nullptr, reinterpret_cast<HANDLE>(1), 0.0, 0.0);  // empties the staging polyline
    for (const PlinePt& p : pts)
        vzPlineAddVer(nullptr, nullptr, p.x, p.y);
    return vzBlockAddPolyline(block, fit, closed ? 1 : 0, 0);
}

// The vertex points of a polyline, walked with the vertex exports.
inline std::vector<PlinePt> VertexPoints(HANDLE pline) {
    std::vector<PlinePt> out;
    for (HANDLE v = vzPlineGetFirstVer(pline); v && out.size() < 100000; v = vzPlineGetNextVer(pline, v))
        out.push_back(PlinePt{vzPropGetFloat(v, VZ_PROP_VER_X), vzPropGetFloat(v, VZ_PROP_VER_Y)});
    return out;
}

// Whitespace-separated numbers of a text.
using entity_test::Numbers;

// A number as python reads it back exactly.
inline std::string Num(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A python list literal of the points: [(x, y), ...].
inline std::string PyPoints(const std::vector<PlinePt>& pts) {
    std::string s = "[";
    for (const PlinePt& p : pts)
        s += "(" + Num(p.x) + ", " + Num(p.y) + "),";
    return s + "]";
}
