#pragma once

// Small helpers of the entity export tests: building polylines, reading line ends and running an
// independent check in python3 (walking a block is AllEntities of host_samples.h).

#include <unistd.h>

#include <array>
#include <charconv>
#include <filesystem>
#include <cstdio>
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

// Runs a python3 script (Debian's python3 with shapely) and returns its standard output; empty when it
// could not run.
inline std::string RunPython(const std::string& script) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("vz_entity_check_" + std::to_string(::getpid()) + ".py"))
            .string();
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs(script.c_str(), f);
        std::fclose(f);
    } else {
        return {};
    }
    std::string out;
    if (FILE* p = ::popen(("/usr/bin/python3 " + path + " 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        ::pclose(p);
    }
    std::remove(path.c_str());
    return out;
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
