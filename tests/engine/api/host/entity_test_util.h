#pragma once

// Small helpers of the entity export tests: building polylines and reading line ends (walking a block is
// AllEntities and running a check in python3 is RunPython, both of host_samples.h).

#include <array>
#include <charconv>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "host_samples.h"

namespace entity_test {

constexpr int kPropEntErased = 5031;
constexpr int kPropEntXDataLength = 5043;
constexpr int kPropEntSelected = 5033;

// A polyline of fit kind 0 through the points, made from staged vertices.
inline HANDLE AddPolyline(HANDLE block, std::initializer_list<std::pair<double, double>> points, bool closed) {
    for (const auto& [x, y] : points)
        vzPlineAddVer(nullptr, nullptr, x, y);
    return vzBlockAddPolyline(block, 0, closed ? 1 : 0, 0);
}

// Start x, start y, end x, end y of a line.
inline std::array<double, 4> LineEnds(HANDLE line) {
    return {vzPropGetFloat(line, VZ_PROP_LINE_XSTA), vzPropGetFloat(line, VZ_PROP_LINE_YSTA),
            vzPropGetFloat(line, VZ_PROP_LINE_XEND), vzPropGetFloat(line, VZ_PROP_LINE_YEND)};
}

// Whether python3 with shapely is at hand.
inline bool HaveShapely() { return RunPython("import shapely\nprint('ok')\n").rfind("ok", 0) == 0; }

// The numbers of a whitespace-separated text.
inline std::vector<double> Numbers(const std::string& text) {
    std::vector<double> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\t'))
            ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\n' && text[j] != '\t')
            ++j;
        double v = 0.0;
        if (j > i && std::from_chars(text.data() + i, text.data() + j, v).ec == std::errc())
            out.push_back(v);
        i = j;
    }
    return out;
}

}  // namespace entity_test
