#pragma once

// The even-odd area of closed loops as shapely measures it (even_odd_area.py): the loops' sides noded into
// the faces they part, a face counted when a point inside it lies within an odd number of loops. The cases go
// to one python run.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/foundation/text_test_python.h"
#include "foundation/geometry/ge_point.h"
#include "test_paths.h"

using EvenOddLoops = std::vector<std::vector<CGePoint>>;

// One area a case, in order; fewer (with a test failure) when python or shapely could not answer.
inline std::vector<double> ShapelyEvenOddAreas(const std::vector<EvenOddLoops>& cases) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("vz_even_odd_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    {
        std::ofstream out(file, std::ios::binary);
        for (const EvenOddLoops& loops : cases) {
            for (const auto& loop : loops) {
                for (const CGePoint& p : loop)
                    out << PyNum(p.x) << ' ' << PyNum(p.y) << ' ';
                out << ';';
            }
            out << '\n';
        }
    }
    const std::string script = std::string(kVzTestSourceDir) + "/tests/engine/foundation/geometry/even_odd_area.py";
    const std::optional<std::string> output = RunCommand(SystemPythonPath() + " '" + script + "' '" + file.string() + "'");
    std::filesystem::remove(file);
    std::vector<double> areas = output ? ParseNumbers(*output) : std::vector<double>{};
    EXPECT_EQ(areas.size(), cases.size()) << "shapely did not measure every case";
    return areas;
}
