// The import of a long spline takes a time that grows with its control points, not with their square, and so
// does the engine's Bezier curve built as the import builds it: each vertex gets its handles without a search
// through the vertices before it.

#include "dxf_fixture.h"
#include "dxf_spline_files.h"
#include "support/cpu_time.h"

namespace dxf_spline_time_test {

using namespace dxf_test;

class DxfSplineTimeTest : public DxfTest {};

// Four times the control points take less than eight times the processor time, by the best of a few runs
// made side by side (about four times on a quiet machine). The spline comes in whole, as the polyline along its curve.
TEST_F(DxfSplineTimeTest, LongSplineLoadsInLinearTime) {
    constexpr int kSmall = 10000;
    constexpr int kLarge = 4 * kSmall;
    const fs::path files[2] = {TempDir() / "small.dxf", TempDir() / "large.dxf"};
    WriteBytes(files[0], dxf_spline_files::LongSplineText(kSmall));
    WriteBytes(files[1], dxf_spline_files::LongSplineText(kLarge));
    auto load = [&](const fs::path& file) {
        vzDrwNew(drawing, nullptr, nullptr);
        return cpu_time::SecondsOf([&] { EXPECT_TRUE(Open(file)); });
    };
    const cpu_time::Turns t = cpu_time::InTurns([&] { return load(files[0]); }, [&] { return load(files[1]); });
    HANDLE spline = vzBlockGetFirstEnt(model);
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(vzPropGetInt(spline, VZ_PROP_ENT_TYPE), VZ_ENT_POLYLINE);
    EXPECT_EQ(vzPropGetFloat(spline, VZ_PROP_ENT_XMAX), kLarge - 1);
    EXPECT_EQ(vzBlockGetNextEnt(model, spline), nullptr);
    EXPECT_LT(t.Ratio(), 8.0) << t.small << " s for " << kSmall << " control points, " << t.large << " s for "
                              << kLarge;
}

// A Bezier curve built through the engine's exports as the import builds it, each vertex added and then given
// its handles and the previous vertex its outgoing one: four times the vertices take less than eight times the
// processor time (a search from the curve's start for every vertex took some fifteen times as long at these sizes).
TEST_F(DxfSplineTimeTest, BezierHandlesAreSetInLinearTime) {
    constexpr int kSmall = 20000;
    constexpr int kLarge = 4 * kSmall;
    auto build = [&](int count) {
        vzDrwNew(drawing, nullptr, nullptr);
        HANDLE block = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
        int set = 0;
        const double seconds = cpu_time::SecondsOf([&] {
            HANDLE curve = vzBlockAddBezier(block);
            ASSERT_NE(curve, nullptr);
            HANDLE previous = vzBezierAddVer(curve, nullptr, 0, 0);
            for (int i = 1; i < count; ++i) {
                HANDLE vertex = vzBezierAddVer(curve, nullptr, i, i % 2);
                set += vzBezierSetVerPrm(curve, previous, 1, i - 0.7, 3);
                set += vzBezierSetVerPrm(curve, vertex, 0, i - 0.3, 3);
                previous = vertex;
            }
            EXPECT_EQ(vzBezierEnd(curve), 1);
        });
        EXPECT_EQ(set, 2 * (count - 1));
        return seconds;
    };
    const cpu_time::Turns t = cpu_time::InTurns([&] { return build(kSmall); }, [&] { return build(kLarge); });
    EXPECT_LT(t.Ratio(), 8.0) << t.small << " s for " << kSmall << " vertices, " << t.large << " s for " << kLarge;
}

}  // namespace dxf_spline_time_test
