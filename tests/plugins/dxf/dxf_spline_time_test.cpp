// The import of a long spline takes a time that grows with its control points, not with their square: the
// engine's Bezier curve gets each vertex's handles without a search through the vertices before it.

#include <algorithm>
#include <chrono>

#include "dxf_fixture.h"
#include "dxf_spline_files.h"

namespace dxf_spline_time_test {

using namespace dxf_test;

class DxfSplineTimeTest : public DxfTest {};

// Four times the control points take less than eight times as long, by the best of a few runs made side by
// side (about four times on a quiet machine; a search from the curve's start for every vertex took some
// thirty times as long at these sizes).
TEST_F(DxfSplineTimeTest, LongSplineLoadsInLinearTime) {
    constexpr int kSmall = 10000;
    constexpr int kLarge = 4 * kSmall;
    using Clock = std::chrono::steady_clock;
    const fs::path files[2] = {TempDir() / "small.dxf", TempDir() / "large.dxf"};
    WriteBytes(files[0], dxf_spline_files::LongSplineText(kSmall));
    WriteBytes(files[1], dxf_spline_files::LongSplineText(kLarge));
    double loads[2] = {1e9, 1e9};
    for (int run = 0; run < 3; ++run)
        for (int size = 0; size < 2; ++size) {
            const auto start = Clock::now();
            ASSERT_TRUE(Open(files[size]));
            loads[size] = std::min(loads[size], std::chrono::duration<double>(Clock::now() - start).count());
        }
    HANDLE spline = vzBlockGetFirstEnt(model);
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(vzPropGetInt(spline, VZ_PROP_ENT_TYPE), VZ_ENT_BEZIER);
    EXPECT_EQ(vzBlockGetNextEnt(model, spline), nullptr);
    EXPECT_LT(loads[1], 8.0 * loads[0]) << loads[0] << " s for " << kSmall << " control points, " << loads[1]
                                        << " s for " << kLarge;
}

}  // namespace dxf_spline_time_test
