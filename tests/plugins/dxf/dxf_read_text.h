#pragma once

// DXF texts written by the reader tests: group pairs joined into the bytes of a file.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dxf_read_test {

using Groups = std::vector<std::pair<int, std::string>>;

// The groups as a DXF file: code line, value line, each ended by `eol`.
inline std::string DxfText(const Groups& groups, const std::string& eol = "\n") {
    std::string out;
    for (const auto& [code, value] : groups)
        out += std::to_string(code) + eol + value + eol;
    return out;
}

// A whole file: the groups wrapped in one section of that name, then EOF.
inline std::string Section(const std::string& name, const Groups& body) {
    Groups all = {{0, "SECTION"}, {2, name}};
    all.insert(all.end(), body.begin(), body.end());
    all.push_back({0, "ENDSEC"});
    return DxfText(all);
}

inline std::string Eof() { return DxfText({{0, "EOF"}}); }

// A header section setting the version (and the code page when given).
inline std::string Header(const std::string& version, const std::string& codePage = {}) {
    Groups body = {{9, "$ACADVER"}, {1, version}};
    if (!codePage.empty()) {
        body.push_back({9, "$DWGCODEPAGE"});
        body.push_back({3, codePage});
    }
    return Section("HEADER", body);
}

}  // namespace dxf_read_test
