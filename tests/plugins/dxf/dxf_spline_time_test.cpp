// The import of a long spline takes a time that grows with its control points, not with their square, and so
// do its export and the engine's Bezier curve built as the import builds it (each vertex gets its handles
// without a search through the vertices before it), and measured, drawn and saved whole.

#include "dxf_fixture.h"
#include "dxf_spline_files.h"
#include "support/cpu_time.h"

namespace dxf_spline_time_test {

using namespace dxf_test;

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

// Four times the control points take less than eight times the processor time, by the best of a few runs
// made side by side, each into an emptied drawing (about four times on a quiet machine). The planar spline
// comes in whole as the engine's Bezier curve, the one in space as the polyline along its curve, each span
// followed within a share of its own size.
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
        auto load = [&](const fs::path& file) {
            vzDrwNew(drawing, nullptr, nullptr);
            return cpu_time::SecondsOf([&] { EXPECT_TRUE(Open(file)); });
        };
        const cpu_time::Turns t = cpu_time::InTurns([&] { return load(files[0]); }, [&] { return load(files[1]); });
        HANDLE spline = vzBlockGetFirstEnt(model);
        ASSERT_NE(spline, nullptr);
        EXPECT_EQ(vzPropGetInt(spline, VZ_PROP_ENT_TYPE), kind.type);
        EXPECT_EQ(vzPropGetFloat(spline, VZ_PROP_ENT_XMAX), kLarge - 1);
        EXPECT_EQ(vzBlockGetNextEnt(model, spline), nullptr);
        EXPECT_LT(t.Ratio(), 8.0) << t.small << " s for " << kSmall << " control points, " << t.large << " s for "
                                  << kLarge;
    }
}

// A long spline is saved in a time and a size that grow with its control points: four times the control points
// take less than eight times the processor time, by the best of a few runs side by side, and give a file at
// most 4.5 times as large. A gentle rational spline and a rational contour of degree 25 and weights up to 20
// come in as the polyline along their curve, a planar contour as the engine's Bezier curve.
TEST_F(DxfSplineTimeTest, LongSplineSavesInLinearTimeAndSize) {
    constexpr int kSmall = 5000;
    constexpr int kLarge = 4 * kSmall;
    const struct {
        const char* name;
        int flags;
        dxf_spline_files::SplineShape shape;
        double heaviest;
        int degree;
    } kinds[] = {{"gentle rational", 12, dxf_spline_files::SplineShape::kGentle, 2.0, 3},
                 {"planar contour", 8, dxf_spline_files::SplineShape::kContour, 2.0, 3},
                 {"rational contour of degree 25", 12, dxf_spline_files::SplineShape::kContour, 20.0, 25}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const fs::path files[2] = {TempDir() / "small.dxf", TempDir() / "large.dxf"};
        WriteBytes(files[0], dxf_spline_files::SplineText(kSmall, kind.flags, kind.shape, kind.heaviest, kind.degree));
        WriteBytes(files[1], dxf_spline_files::SplineText(kLarge, kind.flags, kind.shape, kind.heaviest, kind.degree));
        uintmax_t sizes[2] = {0, 0};
        auto save = [&](int which) {
            vzDrwNew(drawing, nullptr, nullptr);
            EXPECT_TRUE(Open(files[which]));
            const double seconds = cpu_time::SecondsOf([&] { Save("spline_again.dxf"); });
            EXPECT_EQ(saved, 1);
            sizes[which] = fs::file_size(TempDir() / "spline_again.dxf");
            return seconds;
        };
        const cpu_time::Turns t = cpu_time::InTurns([&] { return save(0); }, [&] { return save(1); });
        EXPECT_LT(t.Ratio(), 8.0) << t.small << " s for " << kSmall << " control points, " << t.large << " s for "
                                  << kLarge;
        EXPECT_LT(static_cast<double>(sizes[1]), 4.5 * static_cast<double>(sizes[0]))
            << sizes[0] << " bytes for " << kSmall << " control points, " << sizes[1] << " for " << kLarge;
    }
}

// A Bezier curve of more points than a draw buffer holds is measured, drawn for the export and saved whole:
// four times the vertices take less than eight times the processor time, by the best of a few runs side by
// side.
TEST_F(DxfSplineTimeTest, LongBezierMeasuresDrawsAndSavesInLinearTime) {
    constexpr int kSmall = 10000;
    constexpr int kLarge = 4 * kSmall;
    auto measure = [&](int count) {
        vzDrwNew(drawing, nullptr, nullptr);
        HANDLE block = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
        HANDLE curve = AddWaveBezier(block, count);
        EXPECT_NE(curve, nullptr);
        if (curve == nullptr)
            return 0.0;
        const double seconds = cpu_time::SecondsOf([&] {
            EXPECT_GT(vzPropGetFloat(curve, VZ_PROP_ENT_LENGTH), count - 1.0);
            EXPECT_EQ(vzPropGetFloat(curve, VZ_PROP_ENT_XMAX), count - 1.0);
            EXPECT_EQ(vzExpEntity(curve, -1, 1, 0), 1);
            EXPECT_EQ(vzExpGetPline(0.0), count + (count - 1) * 19);
            Save("long_bezier.dxf");
        });
        EXPECT_EQ(saved, 1);
        return seconds;
    };
    const cpu_time::Turns t = cpu_time::InTurns([&] { return measure(kSmall); }, [&] { return measure(kLarge); });
    EXPECT_LT(t.Ratio(), 8.0) << t.small << " s for " << kSmall << " vertices, " << t.large << " s for " << kLarge;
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
        HANDLE curve = nullptr;
        const double seconds = cpu_time::SecondsOf([&] { curve = AddWaveBezier(block, count, &set); });
        EXPECT_NE(curve, nullptr);
        EXPECT_EQ(set, 2 * (count - 1) + 1);
        return seconds;
    };
    const cpu_time::Turns t = cpu_time::InTurns([&] { return build(kSmall); }, [&] { return build(kLarge); });
    EXPECT_LT(t.Ratio(), 8.0) << t.small << " s for " << kSmall << " vertices, " << t.large << " s for " << kLarge;
}

}  // namespace dxf_spline_time_test
