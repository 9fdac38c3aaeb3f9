#pragma once

// The filled areas of DXF files as dxf_fill_area.py measures them: shapely's areas of what ezdxf reads.

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dxf_fixture.h"

namespace dxf_test {

// A fill of the first file's model space: its kind there, its area there and in each further file (-1 where
// that file has none under its handle).
struct Fill {
    std::string handle, kind;
    std::vector<double> areas;
};

struct FillAreas {
    std::vector<double> fileAreas;                 // the filled area of each file's model space
    std::vector<int> fileFills;                    // the fills counted in each
    // Each further file against the one before: the area filled only in it, and only in that one.
    std::vector<std::pair<double, double>> apart;
    std::vector<Fill> fills;
    std::vector<std::map<std::string, double>> blocks;  // of each file, with `withBlocks`: each named block's fill
};

// The area of the SOLIDs of each file, in its blocks and its model space, as ezdxf reads them
// (dxf_solids_area.py): the area of a fill written as pieces that do not overlap, without shapely's union; -1
// for a file ezdxf cannot read.
inline std::vector<double> SolidsAreas(const std::vector<std::filesystem::path>& files) {
    std::string arguments;
    for (const std::filesystem::path& f : files)
        arguments += "'" + f.string() + "' ";
    std::vector<double> areas;
    for (const Row& r : RunScriptRows("dxf_solids_area.py", arguments))
        areas.push_back(r[0] == "AREA" && r.size() == 3 ? Num(r[1]) : -1.0);
    EXPECT_EQ(areas.size(), files.size()) << "dxf_solids_area.py did not measure every file";
    return areas;
}

// `scale`: what every coordinate is multiplied by before it is measured (a power of two brings coordinates
// near the largest a double holds to where their areas are numbers).
inline FillAreas MeasureFills(const std::vector<std::filesystem::path>& files, bool withBlocks = false,
                              double scale = 1.0) {
    std::string arguments = withBlocks ? "--blocks " : "";
    if (scale != 1.0) {
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, scale).ptr;
        arguments += "--scale " + std::string(digits, end) + " ";
    }
    for (const std::filesystem::path& f : files)
        arguments += "'" + f.string() + "' ";
    FillAreas out;
    for (const Row& r : RunScriptRows("dxf_fill_area.py", arguments)) {
        if (r[0] == "FAILED") {
            ADD_FAILURE() << "ezdxf: " << r[1];
        } else if (r[0] == "FILE" && r.size() == 4) {
            out.fileAreas.push_back(Num(r[2]));
            out.fileFills.push_back(std::stoi(r[3]));
            out.blocks.emplace_back();
        } else if (r[0] == "BLOCK" && r.size() == 4 && !out.blocks.empty()) {
            out.blocks.back()[r[2]] = Num(r[3]);
        } else if (r[0] == "APART" && r.size() == 4) {
            out.apart.emplace_back(Num(r[2]), Num(r[3]));
        } else if (r[0] == "FILL" && r.size() == 3 + files.size()) {
            Fill f{r[1], r[2], {}};
            for (size_t i = 3; i < r.size(); ++i)
                f.areas.push_back(Num(r[i]));
            out.fills.push_back(std::move(f));
        }
    }
    EXPECT_EQ(out.fileAreas.size(), files.size()) << "dxf_fill_area.py did not measure every file";
    return out;
}

}  // namespace dxf_test
