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
