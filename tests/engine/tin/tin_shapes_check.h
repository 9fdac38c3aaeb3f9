#pragma once

// Runs tin_shapes_check.py (shapely and matplotlib) on files of doubles the test writes, and reads back the
// numbers it prints.

#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/command_output.h"
#include "support/scratch_path.h"
#include "test_paths.h"

inline std::string WriteCheckDoubles(const std::string& name, const std::vector<double>& values) {
    const std::filesystem::path path = ScratchPath(name);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(double)));
    return path.string();
}

// The numbers printed by the check in that mode on those files (which it removes); empty when it failed.
inline std::vector<double> RunShapesCheck(const std::string& mode, const std::vector<std::string>& files) {
    std::string command = std::string(VZ_TEST_SYSTEM_PYTHON) + " '" + kVzTestSourceDir + "/tests/engine/tin/tin_shapes_check.py' " + mode;
    for (const auto& f : files) command += " '" + f + "'";
    int status = -1;
    const std::string out = CommandOutput(command, &status);
    for (const auto& f : files) std::filesystem::remove(f);
    std::vector<double> numbers;
    if (status != 0) return numbers;
    const char* p = out.data();
    const char* end = p + out.size();
    while (p < end) {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r')) ++p;
        if (p >= end) break;
        double v = 0;
        auto r = std::from_chars(p, end, v);
        if (r.ec != std::errc()) return {};
        numbers.push_back(v);
        p = r.ptr;
    }
    return numbers;
}

// The cover check: whether the triangles of a surface cover its boundary's polygon exactly.
struct CoverCase {
    std::vector<double> ring;       // x, y per vertex
    std::vector<double> triangles;  // x, y of the three corners per triangle
};
struct CoverResult {
    bool validRing = false;
    double ringArea = 0, unionArea = 0, difference = 0, sum = 0;
};

// The cases as the check reads them: per case the ring's vertex count and vertices, the triangle count and
// the triangles' corners.
inline std::vector<double> CoverCaseValues(const std::vector<CoverCase>& cases) {
    std::vector<double> values;
    for (const CoverCase& c : cases) {
        values.push_back(static_cast<double>(c.ring.size() / 2));
        values.insert(values.end(), c.ring.begin(), c.ring.end());
        values.push_back(static_cast<double>(c.triangles.size() / 6));
        values.insert(values.end(), c.triangles.begin(), c.triangles.end());
    }
    return values;
}

// All the cases in one run of the check; empty when it failed.
inline std::vector<CoverResult> RunCoverCheck(const std::vector<CoverCase>& cases) {
    const std::vector<double> numbers = RunShapesCheck("cover", {WriteCheckDoubles("cover_cases.bin", CoverCaseValues(cases))});
    std::vector<CoverResult> results;
    if (numbers.size() != 5 * cases.size()) return results;
    for (size_t i = 0; i < cases.size(); ++i) {
        const double* n = &numbers[5 * i];
        results.push_back({n[0] != 0, n[1], n[2], n[3], n[4]});
    }
    return results;
}

// The even-odd check: how much of a ring's inside (even-odd rule, the ring may cross itself) the triangles
// cover and how much of them lies outside it.
struct EvenOddResult {
    double insideArea = 0, unionArea = 0, outsideArea = 0, sum = 0;
};

// All the cases in one run of the check; empty when it failed.
inline std::vector<EvenOddResult> RunEvenOddCheck(const std::vector<CoverCase>& cases) {
    const std::vector<double> numbers = RunShapesCheck("evenodd", {WriteCheckDoubles("evenodd_cases.bin", CoverCaseValues(cases))});
    std::vector<EvenOddResult> results;
    if (numbers.size() != 4 * cases.size()) return results;
    for (size_t i = 0; i < cases.size(); ++i) {
        const double* n = &numbers[4 * i];
        results.push_back({n[0], n[1], n[2], n[3]});
    }
    return results;
}
