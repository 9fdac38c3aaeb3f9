#pragma once

// Python scripts of the DXF tests (ezdxf, an independent DXF library, writes and reads files there): run
// with the system's python, their output read as rows of tab-separated fields, one row a line.

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "test_paths.h"

namespace dxf_test {

using Row = std::vector<std::string>;

// A number as its shortest text that a script reads back the same.
inline std::string NumberText(double value) {
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Runs tests/plugins/dxf/`script` with `arguments` (already quoted as the shell needs); the rows it
// printed, none when it failed.
inline std::vector<Row> RunScriptRows(const std::string& script, const std::string& arguments) {
    const std::string command = std::string(VZ_TEST_SYSTEM_PYTHON) + " '" + kVzTestSourceDir +
                                "/tests/plugins/dxf/" + script + "' " + arguments;
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        if (::pclose(p) != 0)
            out.clear();
    }
    std::vector<Row> rows;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos)
            end = out.size();
        Row row;
        size_t f = start;
        for (size_t tab; (tab = out.find('\t', f)) < end; f = tab + 1)
            row.push_back(out.substr(f, tab - f));
        row.push_back(out.substr(f, end - f));
        rows.push_back(std::move(row));
        start = end + 1;
    }
    return rows;
}

}  // namespace dxf_test
