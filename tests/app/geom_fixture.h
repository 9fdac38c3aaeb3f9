#pragma once

// Helpers of the geometry library's tests: numbers checked by an independent tool (python3 with numpy and
// scipy, run as a child process), and random values from a fixed seed.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app_python.h"

namespace geom_fixture {

// Runs python3 on script with input on its standard input; the numbers it prints, one line per row.
// Empty when python3, numpy or scipy cannot run (the caller then fails its test).
inline std::vector<std::vector<double>> RunPython(const std::string& script, const std::string& input) {
    const std::string out = app_python::RunPythonText(script, input);
    std::vector<std::vector<double>> rows;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream values(line);
        std::vector<double> row;
        std::string word;
        while (values >> word)
            row.push_back(std::strtod(word.c_str(), nullptr));  // python writes "nan" and "inf" as strtod reads
        rows.push_back(row);
    }
    return rows;
}

// Rows of numbers as python reads them back exactly (17 significant digits).
inline std::string Rows(const std::vector<std::vector<double>>& rows) {
    std::ostringstream s;
    s.precision(17);
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i)
            s << (i ? " " : "") << row[i];
        s << '\n';
    }
    return s.str();
}

inline std::vector<double> Uniform(std::mt19937_64& random, int n, double low, double high) {
    std::uniform_real_distribution<double> d(low, high);
    std::vector<double> v(static_cast<size_t>(n));
    for (double& x : v)
        x = d(random);
    return v;
}

}  // namespace geom_fixture
