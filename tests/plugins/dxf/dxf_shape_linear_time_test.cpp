// The import of one large shape takes a time that grows with the shape, not with its square: a hatch of many
// boundary loops in the island styles that leave inner loops out, nested deep (apart or at a shared corner),
// side by side, inside an outline of many points, crossing each other or about a shared corner, and a long
// bulged polyline in a tilted plane. Files of four times the size take well under ten times the processor time,
// by the best of a few loads made side by side (a cost of every loop against every other takes sixteen times).

#include <string>

#include "dxf_fixture.h"
#include "dxf_shape_files.h"
#include "support/cpu_time.h"

namespace dxf_shape_linear_time_test {

using namespace dxf_test;

class DxfShapeLinearTimeTest : public DxfTest {
protected:
    // The best processor time of a few loads of each file, made by turns, each into an emptied drawing; every
    // load must succeed.
    cpu_time::Turns BestLoads(const std::string& small, const std::string& large) {
        const fs::path files[2] = {TempDir() / "small.dxf", TempDir() / "large.dxf"};
        WriteBytes(files[0], small);
        WriteBytes(files[1], large);
        auto load = [&](const fs::path& file) {
            vzDrwNew(drawing, nullptr, nullptr);
            return cpu_time::SecondsOf([&] { EXPECT_TRUE(Open(file)); });
        };
        return cpu_time::InTurns([&] { return load(files[0]); }, [&] { return load(files[1]); }, 5);
    }
};

TEST_F(DxfShapeLinearTimeTest, HatchIslandsLoadInLinearTime) {
    using dxf_shape_files::IslandHatchText;
    using dxf_shape_files::IslandLayout;
    constexpr int kSmall = 2000;
    constexpr int kLarge = 4 * kSmall;
    for (IslandLayout layout : {IslandLayout::Nested, IslandLayout::SideBySide, IslandLayout::LongOutline,
                                IslandLayout::CornerSquares, IslandLayout::CrossingStrips, IslandLayout::Fan}) {
        for (int style : {1, 2}) {
            const char* kinds[] = {"nested",  "side by side", "in a long outline", "nested at a shared corner",
                                   "crossing", "in a fan"};
            const std::string what = std::string(kinds[static_cast<int>(layout)]) + ", style " + std::to_string(style);
            SCOPED_TRACE(what);
            const cpu_time::Turns best =
                BestLoads(IslandHatchText(kSmall, style, layout), IslandHatchText(kLarge, style, layout));
            HANDLE hatch = vzBlockGetFirstEnt(model);
            ASSERT_NE(hatch, nullptr);
            // Nested, at a shared corner or not: the outermost loop, and the first island in the outer style;
            // side by side: the outline and the polygon beside it, with the squares in the outer style (as many
            // as a hatch holds); in a long outline: the outline, with the squares in the outer style; crossing
            // strips and a fan, which lie in no other loop: all (as many as a hatch holds).
            constexpr int kHatchMaxLoops = 1000;
            int loops = kHatchMaxLoops;
            if (layout == IslandLayout::Nested || layout == IslandLayout::CornerSquares)
                loops = style == 1 ? 2 : 1;
            else if (layout == IslandLayout::SideBySide)
                loops = style == 1 ? kHatchMaxLoops : 2;
            else if (layout == IslandLayout::LongOutline)
                loops = style == 1 ? kHatchMaxLoops : 1;
            EXPECT_EQ(vzPropGetInt(hatch, VZ_PROP_HATCH_NLOOPS), loops);
            EXPECT_LT(best.Ratio(), 10.0) << best.small << " s for " << kSmall << " loops, " << best.large << " s for "
                                          << kLarge;
        }
    }
}

TEST_F(DxfShapeLinearTimeTest, TiltedPolylineLoadsInLinearTime) {
    using dxf_shape_files::TiltedPolylineText;
    constexpr int kSmall = 10000;
    constexpr int kLarge = 4 * kSmall;
    const cpu_time::Turns best = BestLoads(TiltedPolylineText(kSmall), TiltedPolylineText(kLarge));
    HANDLE pline = vzBlockGetFirstEnt(model);
    ASSERT_NE(pline, nullptr);
    EXPECT_GT(vzPropGetInt(pline, VZ_PROP_PLINE_NVERS), kLarge);
    EXPECT_LT(best.Ratio(), 10.0) << best.small << " s for " << kSmall << " vertices, " << best.large << " s for "
                                  << kLarge;
}

}  // namespace dxf_shape_linear_time_test
