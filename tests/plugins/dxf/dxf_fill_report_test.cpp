// Fills the export cannot write are named in its report with their reason, and a fill the file can hold is
// written: hatches of tiles too thin or too narrow for the file's numbers, and one bounded by an ellipse edge
// of axes 1e300 and 1.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "dxf_fill_measure.h"
#include "dxf_fixture.h"
#include "dxf_hatch_loop_files.h"
#include "dxf_shape_files.h"
#include "engine/foundation/geometry/crossing_star.h"
#include "dxf_fill_pieces.h"

namespace dxf_fill_report_test {

using namespace dxf_test;
using dxf_hatch_loop_files::Loop;

class DxfFillReportTest : public DxfTest {};

// `count` tiles of `width` by `height` side by side along x, each starting where the one before ended.
std::vector<Loop> Tiles(int count, double width, double height) {
    std::vector<Loop> loops;
    for (int i = 0; i < count; ++i)
        loops.push_back({{i * width, 0.0}, {(i + 1) * width, 0.0}, {(i + 1) * width, height}, {i * width, height}});
    return loops;
}

// A drawing of one solid hatch bounded by one whole ellipse edge about the origin, of major axis end (a, 0)
// and minor to major ratio `ratio`.
std::string EllipseHatchText(double a, double ratio) {
    using dxf_block_files::detail::Group;
    using dxf_shape_files::detail::Real;
    std::string out;
    dxf_block_files::detail::Header(out, "AC1015");
    Group(out, 0, "SECTION");
    Group(out, 2, "ENTITIES");
    dxf_shape_files::detail::HatchStart(out, "SOLID", true, true, 1);
    // One external path of one edge, then the style (normal), the pattern kind and no seed point.
    const std::pair<int, std::string> groups[] = {
        {92, "1"},  {93, "1"},   {72, "3"}, {10, "0"}, {20, "0"}, {11, Real(a)}, {21, "0"}, {40, Real(ratio)},
        {50, "0"},  {51, "360"}, {73, "1"}, {97, "0"}, {75, "0"}, {76, "1"},     {98, "0"}, {0, "ENDSEC"},
        {0, "EOF"}};
    for (const auto& [code, value] : groups)
        Group(out, code, value);
    return out;
}

// The area of the polygon of 128 sides the engine draws an ellipse of axes a and b as.
double EllipsePolygonArea(double a, double b) { return 64 * std::sin(2 * std::numbers::pi / 128) * a * b; }

// Each case a file of one solid hatch, opened and saved: a fill the file's decimals cannot hold (10 by default)
// is named as such, with its outline written; one they hold, however far its sizes lie apart, is written
// whole, as shapely measures the SOLIDs ezdxf reads.
TEST_F(DxfFillReportTest, FillsAreWrittenOrNamedWithTheirReason) {
    const std::u16string thin =
        u"Non écrit dans le fichier DXF : 1 remplissage plus mince que les décimales du fichier (écrit en partie ou "
        u"par son contour).";
    const struct {
        const char* what;
        std::string text;
        std::u16string report;
        double area;  // the file's fill
    } cases[] = {
        {"tiles 1e290 long and 1e-290 high", dxf_hatch_loop_files::LoopHatchText(Tiles(4, 1e290, 1e-290), 0, true), thin, 0.0},
        {"tiles 1e-300 wide", dxf_hatch_loop_files::LoopHatchText(Tiles(4, 1e-300, 1), 0, true), thin, 0.0},
        {"an ellipse of axes 1e300 and 1", EllipseHatchText(1e300, 1e-300), u"", EllipsePolygonArea(1e300, 1)},
        {"an ellipse of axes 100 and 1", EllipseHatchText(100, 1e-2), u"", EllipsePolygonArea(100, 1)},
    };
    std::vector<fs::path> files;
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        const fs::path original = TempDir() / ("fill_" + std::to_string(k) + ".dxf");
        WriteBytes(original, cases[k].text);
        ASSERT_TRUE(Open(original));
        files.push_back(Save(("fill_" + std::to_string(k) + "_saved.dxf").c_str()));
        ASSERT_EQ(saved, 1);
        EXPECT_EQ(ExportReport(), cases[k].report);
        // A fill left out keeps its outline: the hatch's block holds its loops.
        const std::vector<Row> rows = ReadWithEzdxf(files.back());
        size_t solids = 0, outlines = 0;
        for (const Row& r : rows)
            if (r.size() > kType && r[0] == "ENT") {
                solids += r[kType] == "SOLID";
                outlines += r[kType] == "POLYLINE" || r[kType] == "LWPOLYLINE" || r[kType] == "LINE";
            }
        if (cases[k].area == 0.0) {
            EXPECT_EQ(solids, 0u);
            EXPECT_GT(outlines, 0u);
        } else {
            EXPECT_GT(solids, 0u);
        }
    }
    const FillAreas m = MeasureFills(files);
    ASSERT_EQ(m.fileAreas.size(), files.size());
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_NEAR(m.fileAreas[k], cases[k].area, 1e-9 * cases[k].area) << cases[k].what;
}

// The pieces of a fill and what of it the file cannot hold, by the file's decimals: a part thinner than they
// hold is named and the rest written; a fill of more pieces than it is given is named and not written.
TEST(DxfFillPieces, WhatTheFileCannotHoldIsNamed) {
    const std::vector<std::vector<CGePoint>> square = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    const std::vector<std::vector<CGePoint>> squareAndThinTile = {square[0], {{0, 2}, {10, 2}, {10, 2.001}, {0, 2.001}}};
    // Tiles 1e-300 wide one above the other: no piece of them prints.
    auto thinTiles = [](int count) {
        std::vector<std::vector<CGePoint>> tiles;
        for (int k = 0; k < count; ++k)
            tiles.push_back({{0, 2.0 * k}, {1e-300, 2.0 * k}, {1e-300, 2.0 * k + 1}, {0, 2.0 * k + 1}});
        return tiles;
    };
    struct Case {
        const char* what;
        std::vector<std::vector<CGePoint>> loops;
        int decimals;
        size_t limit;
        DxfLeftOut lost;
        double written;  // the area of the pieces given
    };
    const Case cases[] = {
        {"a square", square, 2, 100, DxfLeftOut::Count, 1.0},
        {"a square and a tile a thousandth high, 2 decimals", squareAndThinTile, 2, 100, DxfLeftOut::ThinFill, 1.01},
        {"the same, 4 decimals", squareAndThinTile, 4, 100, DxfLeftOut::Count, 1.01},
        {"a tile a thousandth high alone", {squareAndThinTile[1]}, 2, 100, DxfLeftOut::ThinFill, 0.0},
        {"a star of 101 points, 100 pieces at most", {CrossingStar(101, 0, 0, 10)}, 10, 100, DxfLeftOut::ManyPiecesFill, 0.0},
        {"a square drawn twice: nothing to fill", {square[0], square[0]}, 10, 100, DxfLeftOut::Count, 0.0},
        {"100 tiles 1e-300 wide", thinTiles(100), 10, 10000, DxfLeftOut::ThinFill, 0.0},
        // Past the points whose area is measured from the sides, the same answer (it was taken as empty).
        {"1,600 tiles 1e-300 wide", thinTiles(1600), 10, 100000, DxfLeftOut::ThinFill, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DxfFillPieces fill = FillPieces(c.loops, c.limit, c.decimals);
        EXPECT_EQ(fill.lost, c.lost);
        double area = 0.0;
        for (const CGeTrapezoid& t : fill.pieces)
            area += t.Area();
        EXPECT_NEAR(area, c.written, 1e-12);
    }
}

}  // namespace dxf_fill_report_test
