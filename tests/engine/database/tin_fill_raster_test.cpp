// The colour fill raster of a surface: every pixel over the triangles takes the ramp colour of the band of
// the height under its centre, worked out here from the plane through the corners.

#include <gtest/gtest.h>

#include <cmath>

#include "database/qy_bri.h"
#include "database/tin_fill_raster.h"
#include "tin/qy_tin.h"

namespace tin_fill_raster_test {

// A 20 x 20 square of two triangles (the diagonal from (0, 0) to (20, 20)), height (x + y) / 2.
void MakeSlope(CQyTIN& tin) {
    tin.GetDefaultPtype();
    CTinPoint* a = tin.AddPoint(0, 0, 0);
    CTinPoint* b = tin.AddPoint(20, 0, 10);
    CTinPoint* c = tin.AddPoint(20, 20, 20);
    CTinPoint* d = tin.AddPoint(0, 20, 10);
    tin.AddTriangle(a, b, c, false);
    tin.AddTriangle(a, c, d, false);
    tin.UpdateTriangles();
}

// The same slope from 41 x 41 points half a unit apart: over 1,000 triangles, searched through the grid index.
void MakeFineSlope(CQyTIN& tin) {
    tin.GetDefaultPtype();
    for (int i = 0; i <= 40; ++i)
        for (int j = 0; j <= 40; ++j) tin.AddPoint(i * 0.5, j * 0.5, (i + j) * 0.25);
    ASSERT_TRUE(tin.Triangulate(nullptr, nullptr, nullptr, nullptr));
    tin.UpdateTriangles();
}

class TinFillRaster : public ::testing::TestWithParam<bool> {};

TEST_P(TinFillRaster, EveryPixelOverTheSurfaceTakesItsBandsColour) {
    CQyTIN tin;
    if (GetParam()) MakeFineSlope(tin);
    else MakeSlope(tin);
    ASSERT_TRUE(tin.SetFillCellSize(0.1));
    ASSERT_TRUE(tin.SetZStep(4));
    CQyBri raster;
    ASSERT_TRUE(RenderTinColourFill(tin, raster));
    EXPECT_TRUE(tin.show[kTinShowFill]);
    ASSERT_EQ(raster.Columns(0), 1u);
    ASSERT_EQ(raster.Rows(0), 1u);
    auto tile = raster.GetTile(0, 0, 0);
    ASSERT_TRUE(tile);
    size_t wrong = 0, checked = 0;
    for (uint32_t k = 0; k < 200; ++k)
        for (uint32_t j = 0; j < 200; ++j) {
            const double x = 0.05 + 0.1 * j, y = 0.05 + 0.1 * k, z = (x + y) / 2;
            if (std::fabs(z / 4 - std::round(z / 4)) < 1e-9) continue;  // on a band bound
            // Bands [0,4] .. [16,20]; the middle of band n sits at (4n + 2) / 20 of the range.
            const int band = static_cast<int>(z / 4);
            uint8_t r, g, b;
            tin.GetPaletteColour(static_cast<uint32_t>((4.0 * band + 2) / 20 * 255), r, g, b);
            const uint8_t* px = tile->Bits() + size_t(k) * CQyBri::kTileStride + size_t(j) * 3;
            wrong += px[0] != b || px[1] != g || px[2] != r;
            ++checked;
        }
    EXPECT_GT(checked, 39000u);
    EXPECT_EQ(wrong, 0u) << "pixels not of their band's colour (those on a triangle edge count too)";
    EXPECT_EQ(tin.GetGridCell(0) != nullptr, GetParam());
}

INSTANTIATE_TEST_SUITE_P(TwoTrianglesAndGridIndexed, TinFillRaster, ::testing::Bool());

TEST(TinFillRasterInput, RefusesASurfaceWithoutTriangles) {
    CQyTIN tin;
    tin.GetDefaultPtype();
    tin.AddPoint(0, 0, 0);
    CQyBri raster;
    EXPECT_FALSE(RenderTinColourFill(tin, raster));
    EXPECT_FALSE(tin.show[kTinShowFill]);
}

}  // namespace tin_fill_raster_test
