// A hatch of touching tiles, as tiled floors and facades are drawn: each tile a loop of its own that starts
// where the tile before ended. Every loop keeps every vertex, whether the file's hatch fits one engine hatch or
// comes in as several: the engine's area and the area of the drawing saved again (shapely's, on what ezdxf
// reads) are those of the tiles, as is the area ezdxf and shapely give the file's own hatch.

#include <string>
#include <vector>

#include "dxf_fill_measure.h"
#include "dxf_fixture.h"
#include "dxf_hatch_loop_files.h"

namespace dxf_hatch_tiles_test {

using namespace dxf_test;
using dxf_hatch_loop_files::Loop;

enum class Order { ColumnByColumn, RowByRow };

// `columns` x `rows` tiles of width 1 and height `height`, each from its lower left corner round to its upper
// left one: the first corner of a tile is the last corner of the tile below it.
std::vector<Loop> Tiles(int columns, int rows, double height, Order order) {
    std::vector<Loop> loops;
    auto tile = [&](int c, int r) {
        const double x = c, y = r * height;
        loops.push_back({{x, y}, {x + 1, y}, {x + 1, y + height}, {x, y + height}});
    };
    for (int outer = 0; outer < (order == Order::ColumnByColumn ? columns : rows); ++outer)
        for (int inner = 0; inner < (order == Order::ColumnByColumn ? rows : columns); ++inner) {
            if (order == Order::ColumnByColumn)
                tile(outer, inner);
            else
                tile(inner, outer);
        }
    return loops;
}

class DxfHatchTilesTest : public DxfTest {};

TEST_F(DxfHatchTilesTest, EveryTileKeepsEveryCorner) {
    const struct {
        const char* what;
        int columns, rows;
        double height;
        Order order;
        size_t hatches;  // at least
    } cases[] = {
        {"two tiles, one above the other", 1, 2, 1.0, Order::ColumnByColumn, 1},
        {"10 x 10 tiles column by column", 10, 10, 1.0, Order::ColumnByColumn, 1},
        // More loops than one engine hatch holds: the hatches the import makes of them group the tiles
        // otherwise (here by columns), and tiles of a group follow one another from any side.
        {"4 x 900 flat tiles row by row", 4, 900, 1.0 / 256, Order::RowByRow, 4},
        {"80 x 50 tiles row by row", 80, 50, 1.0, Order::RowByRow, 4},
        {"50 x 80 tiles column by column", 50, 80, 1.0, Order::ColumnByColumn, 4},
    };
    std::vector<fs::path> files;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(c.what);
        const double area = c.columns * c.rows * c.height;
        const fs::path original = TempDir() / ("tiles_" + std::to_string(k) + ".dxf");
        WriteBytes(original, dxf_hatch_loop_files::LoopHatchText(Tiles(c.columns, c.rows, c.height, c.order), 0, true));
        ASSERT_TRUE(Open(original));
        size_t hatches = 0;
        int loops = 0, cornersLost = 0;
        double engineArea = 0.0;
        for (HANDLE e = vzBlockGetFirstEnt(model); e; e = vzBlockGetNextEnt(model, e)) {
            if (vzPropGetInt(e, VZ_PROP_ENT_TYPE) != VZ_ENT_HATCH)
                continue;
            ++hatches;
            const int n = vzPropGetInt(e, VZ_PROP_HATCH_NLOOPS);
            loops += n;
            EXPECT_EQ(vzPropGetInt(e, VZ_PROP_HATCH_NPOINTS), 4 * n);
            for (int i = 0; i < n; ++i)
                cornersLost += 4 - vzHatchGetLoopSize(e, i);
            engineArea += vzPropGetFloat(e, VZ_PROP_HATCH_AREA);
        }
        EXPECT_EQ(cornersLost, 0);
        EXPECT_GE(hatches, c.hatches);
        EXPECT_EQ(loops, c.columns * c.rows);
        EXPECT_NEAR(engineArea, area, 1e-9 * area);
        files.push_back(Save(("tiles_" + std::to_string(k) + "_saved.dxf").c_str()));
        ASSERT_EQ(saved, 1);
        files.push_back(original);
    }
    const FillAreas m = MeasureFills(files);
    ASSERT_EQ(m.fileAreas.size(), files.size());
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        const double area = cases[k].columns * cases[k].rows * cases[k].height;
        EXPECT_NEAR(m.fileAreas[2 * k + 1], area, 1e-9 * area);  // the file's own hatch
        EXPECT_NEAR(m.fileAreas[2 * k], area, 1e-9 * area);
        EXPECT_LT(m.apart[2 * k].first + m.apart[2 * k].second, 1e-9 * area);
    }
}

}  // namespace dxf_hatch_tiles_test
