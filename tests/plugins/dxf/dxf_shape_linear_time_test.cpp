// The import of one large shape takes a time that grows with the shape, not with its square: a hatch of many
// boundary loops in the island styles that leave inner loops out, nested deep (apart or at a shared corner),
// side by side, inside an outline of many points, crossing each other, about a shared corner (alone, inside
// one or two outlines, or about a point of the outline's side, as triangles or spokes), and a long
// bulged polyline in a tilted plane. Files of four times the size take well under ten times as long, by the
// best of a few loads made side by side (a cost of every loop against every other takes sixteen times).

#include <algorithm>
#include <chrono>
#include <string>

#include "dxf_fixture.h"
#include "dxf_shape_files.h"

namespace dxf_shape_linear_time_test {

using namespace dxf_test;

class DxfShapeLinearTimeTest : public DxfTest {
protected:
    // The best time of a few loads of each file, made by turns; every load must succeed.
    std::array<double, 2> BestLoads(const std::string& small, const std::string& large) {
        using Clock = std::chrono::steady_clock;
        const fs::path files[2] = {TempDir() / "small.dxf", TempDir() / "large.dxf"};
        WriteBytes(files[0], small);
        WriteBytes(files[1], large);
        std::array<double, 2> best = {1e9, 1e9};
        for (int run = 0; run < 5; ++run)
            for (int size = 0; size < 2; ++size) {
                const auto start = Clock::now();
                EXPECT_TRUE(Open(files[size]));
                best[size] = std::min(best[size], std::chrono::duration<double>(Clock::now() - start).count());
            }
        return best;
    }
};

TEST_F(DxfShapeLinearTimeTest, HatchIslandsLoadInLinearTime) {
    using dxf_shape_files::IslandHatchText;
    using dxf_shape_files::IslandLayout;
    constexpr int kSmall = 2000;
    constexpr int kLarge = 4 * kSmall;
    for (IslandLayout layout : {IslandLayout::Nested, IslandLayout::SideBySide, IslandLayout::LongOutline,
                                IslandLayout::CornerSquares, IslandLayout::CrossingStrips, IslandLayout::Fan,
                                IslandLayout::FanInOutline, IslandLayout::FanOnOutline, IslandLayout::FanInTwoSquares,
                                IslandLayout::SpokesInOutline}) {
        for (int style : {1, 2}) {
            const char* kinds[] = {"nested",
                                   "side by side",
                                   "in a long outline",
                                   "nested at a shared corner",
                                   "crossing",
                                   "in a fan",
                                   "in a fan in an outline",
                                   "in a fan about a point of the outline",
                                   "in a fan in two squares",
                                   "spokes in an outline"};
            const std::string what = std::string(kinds[static_cast<int>(layout)]) + ", style " + std::to_string(style);
            SCOPED_TRACE(what);
            const std::array<double, 2> best =
                BestLoads(IslandHatchText(kSmall, style, layout), IslandHatchText(kLarge, style, layout));
            HANDLE hatch = vzBlockGetFirstEnt(model);
            ASSERT_NE(hatch, nullptr);
            // Nested, at a shared corner or not: the outermost loop, and the first island in the outer style;
            // side by side: the outline and the polygon beside it, with the squares in the outer style (as many
            // as a hatch holds); in a long outline: the outline, with the squares in the outer style; crossing
            // strips and a fan, which lie in no other loop: all (as many as a hatch holds); a fan or spokes in
            // an outline: the outline, with the wedges in the outer style; about a point of the outline's side:
            // the outline, the wedges outside it and those inside in the outer style (as many as a hatch holds);
            // in two squares: the squares in the outer style, the outer one in the ignore style.
            constexpr int kHatchMaxLoops = 1000;
            int loops = kHatchMaxLoops;
            if (layout == IslandLayout::Nested || layout == IslandLayout::CornerSquares ||
                layout == IslandLayout::FanInTwoSquares)
                loops = style == 1 ? 2 : 1;
            else if (layout == IslandLayout::FanInOutline || layout == IslandLayout::SpokesInOutline)
                loops = style == 1 ? kHatchMaxLoops : 1;
            else if (layout == IslandLayout::SideBySide)
                loops = style == 1 ? kHatchMaxLoops : 2;
            else if (layout == IslandLayout::LongOutline)
                loops = style == 1 ? kHatchMaxLoops : 1;
            EXPECT_EQ(vzPropGetInt(hatch, VZ_PROP_HATCH_NLOOPS), loops);
            EXPECT_LT(best[1], 10.0 * best[0]) << best[0] << " s for " << kSmall << " loops, " << best[1] << " s for "
                                                << kLarge;
        }
    }
}

TEST_F(DxfShapeLinearTimeTest, TiltedPolylineLoadsInLinearTime) {
    using dxf_shape_files::TiltedPolylineText;
    constexpr int kSmall = 10000;
    constexpr int kLarge = 4 * kSmall;
    const std::array<double, 2> best = BestLoads(TiltedPolylineText(kSmall), TiltedPolylineText(kLarge));
    HANDLE pline = vzBlockGetFirstEnt(model);
    ASSERT_NE(pline, nullptr);
    EXPECT_GT(vzPropGetInt(pline, VZ_PROP_PLINE_NVERS), kLarge);
    EXPECT_LT(best[1], 10.0 * best[0]) << best[0] << " s for " << kSmall << " vertices, " << best[1] << " s for "
                                        << kLarge;
}

}  // namespace dxf_shape_linear_time_test
