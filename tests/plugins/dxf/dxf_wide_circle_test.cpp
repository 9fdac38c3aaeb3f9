// A closed light polyline of two half circles drawn with a width (the filled dot writers use for dimension
// dots, junctions and markers) is a filled band, not a circle: it comes in as the polyline with its widths
// and keeps its fill; without width it is a circle. The fills are measured with shapely on what ezdxf reads
// (dxf_fill_area.py) of the file and of the drawing saved again.

#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "dxf_block_files.h"
#include "dxf_fill_measure.h"
#include "dxf_fixture.h"
#include "test_paths.h"

namespace dxf_wide_circle_test {

using namespace dxf_test;

const fs::path kRealFiles = fs::path(kVzTestSourceDir) / ".." / "shared" / "data" / "dxf-real";

// A release 2000 file of three closed light polylines of two half circles of radius 1: one of constant
// width 0.5 (handle A1, about (0, 0)), one whose vertices have width 0.4 (A2, about (10, 0)), one without
// width (A3, about (20, 0)).
std::string DotsText() {
    using dxf_block_files::detail::Group;
    std::string out;
    dxf_block_files::detail::Header(out, "AC1015");
    Group(out, 0, "SECTION");
    Group(out, 2, "ENTITIES");
    auto dot = [&](const char* handle, const char* x0, const char* x1, const char* constant, const char* own) {
        Group(out, 0, "LWPOLYLINE");
        Group(out, 5, handle);
        Group(out, 100, "AcDbEntity");
        Group(out, 8, "0");
        Group(out, 100, "AcDbPolyline");
        Group(out, 90, "2");
        Group(out, 70, "1");
        if (constant)
            Group(out, 43, constant);
        for (const char* x : {x0, x1}) {
            Group(out, 10, x);
            Group(out, 20, "0");
            if (own) {
                Group(out, 40, own);
                Group(out, 41, own);
            }
            Group(out, 42, "1");
        }
    };
    dot("A1", "-1", "1", "0.5", nullptr);
    dot("A2", "9", "11", nullptr, "0.4");
    dot("A3", "19", "21", nullptr, nullptr);
    Group(out, 0, "ENDSEC");
    Group(out, 0, "EOF");
    return out;
}

class DxfWideCircleTest : public DxfTest {};

// The two wide dots come in as polylines of their widths, and the file saved again fills their bands as the
// original does; the dot without width is a circle.
TEST_F(DxfWideCircleTest, AWideDotKeepsItsFill) {
    const fs::path original = TempDir() / "dots.dxf";
    WriteBytes(original, DotsText());
    ASSERT_TRUE(Open(original));
    const std::map<std::string, HANDLE> byId = EntitiesById(drawing);
    for (const auto& [handle, type, width] : {std::tuple{"A1", VZ_ENT_POLYLINE, 0.5}, {"A2", VZ_ENT_POLYLINE, 0.4},
                                              {"A3", VZ_ENT_CIRCLE, 0.0}}) {
        SCOPED_TRACE(handle);
        const auto it = byId.find(handle);
        ASSERT_NE(it, byId.end());
        EXPECT_EQ(vzPropGetInt(it->second, VZ_PROP_ENT_TYPE), type);
        if (type != VZ_ENT_POLYLINE)
            continue;
        int vertices = 0;
        for (HANDLE v = vzPlineGetFirstVer(it->second); v; v = vzPlineGetNextVer(it->second, v)) {
            EXPECT_DOUBLE_EQ(vzPropGetFloat(v, VZ_PROP_VER_WSTA), width);
            EXPECT_DOUBLE_EQ(vzPropGetFloat(v, VZ_PROP_VER_WEND), width);
            ++vertices;
        }
        EXPECT_EQ(vertices, 2);
    }
    const fs::path saved = Save("dots_saved.dxf");
    ASSERT_EQ(this->saved, 1);
    const FillAreas m = MeasureFills({original, saved}, true);
    ASSERT_EQ(m.fileAreas.size(), 2u);
    // Rings of radius 1, 0.5 and 0.4 wide: 2 pi r w each.
    constexpr double kPi = 3.14159265358979323846;
    EXPECT_NEAR(m.fileAreas[0], 2.0 * kPi * (0.5 + 0.4), 0.001);
    EXPECT_NEAR(m.fileAreas[1], m.fileAreas[0], 1e-6 * m.fileAreas[0]);
    ASSERT_EQ(m.apart.size(), 1u);
    EXPECT_LT(m.apart[0].first + m.apart[0].second, 1e-6 * m.fileAreas[0]);
}

// The real files whose dimension dots are such polylines, in blocks drawn by references (zcad_dimblocks_1251)
// or by dimensions (sky_floorplan, its 8 dots), or in a block drawn by none (sky_hatch): the drawing saved
// again fills what the original fills, in the model space and in each named block.
TEST_F(DxfWideCircleTest, DotsOfRealFilesKeepTheirFill) {
    const struct {
        const char* file;
        std::vector<std::string> dotBlocks;
    } cases[] = {
        {"zcad_dimblocks_1251.dxf", {"_DOT", "_DOTSMALL"}},
        {"sky_floorplan.dxf", {}},
        {"sky_hatch.dxf", {"_DOT"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path original = kRealFiles / c.file;
        ASSERT_TRUE(fs::exists(original)) << original;
        ASSERT_TRUE(Open(original));
        const fs::path saved = Save("real_saved.dxf");
        ASSERT_EQ(this->saved, 1);
        const FillAreas m = MeasureFills({original, saved}, true);
        ASSERT_EQ(m.fileAreas.size(), 2u);
        // The hatches' arcs come in as chords.
        EXPECT_NEAR(m.fileAreas[1], m.fileAreas[0], 1e-3 * m.fileAreas[0]);
        ASSERT_EQ(m.apart.size(), 1u);
        EXPECT_LE(m.apart[0].first + m.apart[0].second, 1e-3 * m.fileAreas[0]);
        for (const std::string& dot : c.dotBlocks)
            EXPECT_TRUE(m.blocks[0].count(dot)) << "ezdxf finds no fill in the original's block " << dot;
        for (const auto& [name, area] : m.blocks[0]) {
            SCOPED_TRACE(name);
            const auto there = m.blocks[1].find(name);
            ASSERT_NE(there, m.blocks[1].end()) << "no fill in the saved block";
            EXPECT_NEAR(there->second, area, 1e-3 * area);
        }
    }
}

}  // namespace dxf_wide_circle_test
