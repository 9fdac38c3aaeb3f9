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

// The saved file of each source (opened and saved again) against scipy's curve of each of its splines.
struct Saved {
    std::vector<Row> spans;      // 'SPANS handle drawn saved length drawnlength savedlength', source by source
    std::vector<double> ratios;  // each saved file's size over its source's
};

class DxfSplineSizeTest : public DxfTest {
protected:
    Saved SaveAndCheck(const std::vector<fs::path>& sources) {
        Saved result;
        const fs::path drawn = TempDir() / "drawn.txt";
        WriteBytes(drawn, "");  // nothing drawn is compared here
        std::string arguments = "spans";
        for (const fs::path& source : sources) {
            const fs::path saved = TempDir() / (source.stem().string() + "_again.dxf");
            EXPECT_TRUE(Open(source)) << source;
            EXPECT_EQ(vzDrwSave(drawing, U16(saved).c_str(), 0, nullptr), 1) << source;
            result.ratios.push_back(static_cast<double>(fs::file_size(saved)) /
                                    static_cast<double>(fs::file_size(source)));
            arguments += " '" + source.string() + "' '" + saved.string() + "' '" + drawn.string() + "'";
        }
        result.spans = RowsOf(RunScriptRows("dxf_spline_check.py", arguments), "SPANS");
        return result;
    }
};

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

// Curves that slipped between the points their chords were tried at. One span of degree 9, 12 or 25 (x =
// 1000 t, y wandering 100 either side of its chord, which it crosses at t = k / 8) was saved as its chord:
// 100 from the curve, a tenth of its size, and a fifth short of its length. A planar cubic folded back along
// itself (the engine's Bezier curve) strayed one and a half hundredths of its size. The control points of
// the curve's parts bound it.
TEST_F(DxfSplineSizeTest, CurvesBetweenTheirProbesAreSavedWithinTheirSpans) {
    std::vector<fs::path> sources;
    for (int degree : {9, 12, 25}) {
        sources.push_back(TempDir() / ("wave" + std::to_string(degree) + ".dxf"));
        RunScriptRows("dxf_spline_check.py",
                      "wave '" + sources.back().string() + "' " + std::to_string(degree));
    }
    sources.push_back(TempDir() / "fold.dxf");
    RunScriptRows("dxf_spline_check.py", "fold '" + sources.back().string() + "'");
    const Saved saved = SaveAndCheck(sources);
    ASSERT_EQ(saved.spans.size(), sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(sources[i].filename().string());
        const Row& r = saved.spans[i];
        ASSERT_GE(r.size(), 7u);
        EXPECT_LE(Num(r[3]), kSpanShare);
        EXPECT_NEAR(Num(r[6]), Num(r[4]), kLengthShare * Num(r[4]));
    }
}

// Splines of control points drawn at random (fixed seeds): degrees 2 to 25, with weights from 0.1 to 50 or
// none, control points that wander, zig-zag or scatter over a square, a cube or a thin strip, knots even,
// uneven and repeated, or those of a chain of Bezier pieces. Every point of each curve lies within half a
// hundredth of its span's size of the saved polyline (and its points on the curve), by scipy, and the saved
// file is within 20 times the original. The quadratic of weights strayed 0.62 hundredths, the scattered one
// of degree 25 1.25 (a planar cubic folded back along itself, which scattered cubics rarely hold, is the
// test's above).
TEST_F(DxfSplineSizeTest, RandomSplinesKeepToEverySpan) {
    const char* cases[] = {
        "scatter_cubic:3:2000:scatter:1:0:12",  // the engine's Bezier curve
        "strip_cubic_chain:3:400:strip:1:0:1:chain",
        "wander_quadratic_weights:2:1000:wander:1:1:3",
        "zigzag_5_space:5:800:zigzag:0:0:4",
        "scatter_7_weights_space:7:600:scatter:0:1:9",
        "wander_11:11:400:wander:1:0:11",
        "zigzag_16_weights:16:300:zigzag:1:1:6",
        "scatter_25:25:200:scatter:1:0:8",
        "wander_25_weights_space:25:150:wander:0:1:15",
    };
    std::string arguments = "random '" + TempDir().string() + "'";
    std::vector<fs::path> sources;
    for (const char* c : cases) {
        arguments += std::string(" ") + c;
        const std::string name(c);
        sources.push_back(TempDir() / (name.substr(0, name.find(':')) + ".dxf"));
    }
    RunScriptRows("dxf_spline_check.py", arguments);
    const Saved saved = SaveAndCheck(sources);
    ASSERT_EQ(saved.spans.size(), sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(cases[i]);
        const Row& r = saved.spans[i];
        ASSERT_GE(r.size(), 7u);
        EXPECT_LE(Num(r[3]), kSpanShare);
        EXPECT_NEAR(Num(r[6]), Num(r[4]), kLengthShare * Num(r[4]));
        EXPECT_LE(saved.ratios[i], 20.0);
    }
}

}  // namespace dxf_spline_size_test
