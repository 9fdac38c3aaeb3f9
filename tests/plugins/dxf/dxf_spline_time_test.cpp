// The import of a long spline takes a time that grows with its control points, not with their square, and so
// does the engine's Bezier curve built as the import builds it (each vertex gets its handles without a search
// through the vertices before it), and measured, drawn and saved whole.

#include <algorithm>
#include <chrono>

#include "dxf_fixture.h"
#include "dxf_spline_files.h"

namespace dxf_spline_time_test {

using namespace dxf_test;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

class DxfSplineTimeTest : public DxfTest {};

// A Bezier curve of `count` vertices built through the engine's exports as the import builds one: each vertex
// added, then given its incoming handle and the vertex before it its outgoing one; every segment is cubic. The
// curve, or null when it was not ended; `succeeded` (when given) counts the handle calls and the end call
// that succeeded.
HANDLE AddWaveBezier(HANDLE block, int count, int* succeeded = nullptr) {
    HANDLE curve = vzBlockAddBezier(block);
    HANDLE previous = vzBezierAddVer(curve, nullptr, 0, 0);
    int set = 0;
    for (int i = 1; i < count; ++i) {
        HANDLE vertex = vzBezierAddVer(curve, nullptr, i, i % 2);
        set += vzBezierSetVerPrm(curve, previous, 1, i - 0.7, 3);
        set += vzBezierSetVerPrm(curve, vertex, 0, i - 0.3, 3);
        previous = vertex;
    }
    const int ended = vzBezierEnd(curve);
    if (succeeded)
        *succeeded = set + ended;
    return ended == 1 ? curve : nullptr;
}

// Four times the control points take less than eight times as long, by the best of a few runs made side by
// side (about four times on a quiet machine). The planar spline comes in whole as the engine's Bezier curve,
// the one in space as the polyline along its curve, each span followed within a share of its own size.
TEST_F(DxfSplineTimeTest, LongSplineLoadsInLinearTime) {
    const struct {
        const char* name;
        int flags, type;
        int small;  // control points of the smaller file; the larger has four times as many
    } kinds[] = {{"planar", 8, VZ_ENT_BEZIER, 10000}, {"in space", 0, VZ_ENT_POLYLINE, 5000}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const int kSmall = kind.small;
        const int kLarge = 4 * kSmall;
        const fs::path files[2] = {TempDir() / "small.dxf", TempDir() / "large.dxf"};
        WriteBytes(files[0], dxf_spline_files::LongSplineText(kSmall, kind.flags));
        WriteBytes(files[1], dxf_spline_files::LongSplineText(kLarge, kind.flags));
        double loads[2] = {1e9, 1e9};
        for (int run = 0; run < 3; ++run)
            for (int size = 0; size < 2; ++size) {
                const auto start = Clock::now();
                ASSERT_TRUE(Open(files[size]));
                loads[size] = std::min(loads[size], SecondsSince(start));
            }
        HANDLE spline = vzBlockGetFirstEnt(model);
        ASSERT_NE(spline, nullptr);
        EXPECT_EQ(vzPropGetInt(spline, VZ_PROP_ENT_TYPE), kind.type);
        EXPECT_EQ(vzPropGetFloat(spline, VZ_PROP_ENT_XMAX), kLarge - 1);
        EXPECT_EQ(vzBlockGetNextEnt(model, spline), nullptr);
        EXPECT_LT(loads[1], 8.0 * loads[0]) << loads[0] << " s for " << kSmall << " control points, " << loads[1]
                                            << " s for " << kLarge;
    }
}

// A Bezier curve of more points than a draw buffer holds is measured, drawn for the export and saved whole:
// four times the vertices take less than eight times as long, by the best of a few runs side by side.
TEST_F(DxfSplineTimeTest, LongBezierMeasuresDrawsAndSavesInLinearTime) {
    constexpr int kSmall = 10000;
    constexpr int kLarge = 4 * kSmall;
    double times[2] = {1e9, 1e9};
    for (int run = 0; run < 3; ++run)
        for (int size = 0; size < 2; ++size) {
            const int count = size == 0 ? kSmall : kLarge;
            vzDrwNew(drawing, nullptr, nullptr);
            HANDLE block = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
            HANDLE curve = AddWaveBezier(block, count);
            ASSERT_NE(curve, nullptr);
            const auto start = Clock::now();
            EXPECT_GT(vzPropGetFloat(curve, VZ_PROP_ENT_LENGTH), count - 1.0);
            EXPECT_EQ(vzPropGetFloat(curve, VZ_PROP_ENT_XMAX), count - 1.0);
            EXPECT_EQ(vzExpEntity(curve, -1, 1, 0), 1);
            EXPECT_EQ(vzExpGetPline(0.0), count + (count - 1) * 19);
            Save("long_bezier.dxf");
            times[size] = std::min(times[size], SecondsSince(start));
            EXPECT_EQ(saved, 1);
        }
    EXPECT_LT(times[1], 8.0 * times[0]) << times[0] << " s for " << kSmall << " vertices, " << times[1] << " s for "
                                        << kLarge;
}

// A Bezier curve built through the engine's exports as the import builds it, each vertex added and then given
// its handles and the previous vertex its outgoing one: four times the vertices take less than eight times as
// long (a search from the curve's start for every vertex took some fifteen times as long at these sizes).
TEST_F(DxfSplineTimeTest, BezierHandlesAreSetInLinearTime) {
    constexpr int kSmall = 20000;
    constexpr int kLarge = 4 * kSmall;
    double builds[2] = {1e9, 1e9};
    for (int run = 0; run < 3; ++run)
        for (int size = 0; size < 2; ++size) {
            vzDrwNew(drawing, nullptr, nullptr);
            HANDLE block = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
            const int count = size == 0 ? kSmall : kLarge;
            const auto start = Clock::now();
            int set = 0;
            HANDLE curve = AddWaveBezier(block, count, &set);
            builds[size] = std::min(builds[size], SecondsSince(start));
            EXPECT_NE(curve, nullptr);
            EXPECT_EQ(set, 2 * (count - 1) + 1);
        }
    EXPECT_LT(builds[1], 8.0 * builds[0]) << builds[0] << " s for " << kSmall << " vertices, " << builds[1]
                                          << " s for " << kLarge;
}

}  // namespace dxf_spline_time_test
