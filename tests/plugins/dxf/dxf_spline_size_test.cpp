// Long splines are saved in proportion to their files: each span (of a spline that comes in as the polyline
// along its curve) and each segment of the engine's Bezier curve (a planar cubic that is not rational) in as
// few points as keep within two thousandths of its size. Checked against scipy's B-splines evaluated from the
// original file (dxf_spline_check.py spans): every point saved lies within half a hundredth of the size of its
// span, and the saved chain's length within half a hundredth of the curve's. They took 64 points a span, or
// 20 a segment, whatever their shape: 30 to 130 times the file.

#include <string>
#include <vector>

#include "dxf_fixture.h"
#include "dxf_spline_files.h"

namespace dxf_spline_size_test {

using namespace dxf_test;
using dxf_spline_files::SplineShape;

// How far the saved points may stray, as a share of the size of their span, and the saved length from the
// curve's.
constexpr double kSpanShare = 5e-3;
constexpr double kLengthShare = 5e-3;

class DxfSplineSizeTest : public DxfTest {};

struct SizeCase {
    const char* name;
    int flags;  // group 70: 4 rational, 8 planar
    SplineShape shape;
    int type;   // the engine entity it becomes
    double most;      // the most the saved file may weigh against the original
    double heaviest = 2.0;  // of a rational one's weights
};

TEST_F(DxfSplineSizeTest, LongSplinesAreSavedInProportionToTheirFiles) {
    constexpr int kControls = 5000;
    const SizeCase cases[] = {
        {"gentle rational", 12, SplineShape::kGentle, VZ_ENT_POLYLINE, 20.0},      // was 98 times its file
        {"straight rational", 12, SplineShape::kStraight, VZ_ENT_POLYLINE, 20.0},  // 127 times
        // A zig-zag: each span turns hard twice and needs some 8 points within its tolerance, each written in
        // 4 times the text of a control point (20.2 times; it was 59 times).
        {"contour without the planar flag", 0, SplineShape::kContour, VZ_ENT_POLYLINE, 21.0},
        {"planar contour", 8, SplineShape::kContour, VZ_ENT_BEZIER, 21.0},  // 43 times
        {"gentle planar", 8, SplineShape::kGentle, VZ_ENT_BEZIER, 20.0},    // 32 times
        // Weights up to 20 pull the curve into sharp bends at every third control point.
        {"contour of heavy weights", 12, SplineShape::kContour, VZ_ENT_POLYLINE, 40.0, 20.0},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path source = TempDir() / "spline.dxf";
        const std::string text = dxf_spline_files::SplineText(kControls, c.flags, c.shape, c.heaviest);
        WriteBytes(source, text);
        ASSERT_TRUE(Open(source));
        HANDLE e = vzBlockGetFirstEnt(model);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(vzPropGetInt(e, VZ_PROP_ENT_TYPE), c.type);
        const fs::path saved = Save("spline_again.dxf");
        ASSERT_EQ(this->saved, 1);
        const double ratio = static_cast<double>(fs::file_size(saved)) / static_cast<double>(text.size());
        EXPECT_LE(ratio, c.most) << text.size() << " bytes saved as " << fs::file_size(saved);
        // Nothing drawn is compared here: the third file is empty.
        const fs::path drawn = TempDir() / "drawn.txt";
        WriteBytes(drawn, "");
        const std::vector<Row> spans = RowsOf(
            RunScriptRows("dxf_spline_check.py",
                          "spans '" + source.string() + "' '" + saved.string() + "' '" + drawn.string() + "'"),
            "SPANS");
        ASSERT_EQ(spans.size(), 1u);
        ASSERT_GE(spans[0].size(), 7u);
        const double length = Num(spans[0][4]);
        EXPECT_LE(Num(spans[0][3]), kSpanShare) << "saved";
        EXPECT_NEAR(Num(spans[0][6]), length, kLengthShare * length) << "saved";
    }
}

}  // namespace dxf_spline_size_test
