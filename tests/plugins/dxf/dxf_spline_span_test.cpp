// Long curves keep the detail of every span. A spline of thousands of Bezier segments (bumps 3 wide and 1.5
// high, a digitised contour) opened through the engine and saved again: what the engine draws and what it
// saved lie on the curve scipy evaluates from the file, each point within half a hundredth of the size of its
// own span (dxf_spline_check.py spans), and the engine measures the curve's length. The engine's Bezier curve
// made through its exports, of far more points than a draw buffer holds, has the box and the length of the
// whole curve, and is drawn and saved whole (dxf_spline_check.py chain).

#include <cmath>
#include <string>
#include <vector>

#include "dxf_fixture.h"
#include "dxf_spline_files.h"

namespace dxf_spline_span_test {

using namespace dxf_test;

// How far a curve drawn or saved may stray, as a share of the size of the span it lies along; how far its
// length may be from the curve's.
constexpr double kSpanShare = 5e-3;
constexpr double kLengthShare = 2e-3;

class DxfSplineSpanTest : public DxfTest {
protected:
    // Writes the points the engine draws of every entity of the model space, rows 'handle x y'; the file.
    fs::path WriteDrawn() {
        std::string rows;
        for (const auto& [id, e] : EntitiesById(drawing))
            for (const std::array<double, 2>& p : DrawnPoints(e))
                rows += id + "\t" + NumberText(p[0]) + "\t" + NumberText(p[1]) + "\n";
        const fs::path path = TempDir() / "drawn.txt";
        WriteBytes(path, rows);
        return path;
    }

    // The fields of a SPANS row: the deviations drawn and saved, the lengths of the curve, of the drawn
    // points and of the saved polyline, then (for a chain) the curve's box.
    void ExpectWhole(const Row& r, HANDLE e) {
        ASSERT_GE(r.size(), 7u);
        const double drawn = Num(r[2]), saved = Num(r[3]), length = Num(r[4]);
        EXPECT_LE(drawn, kSpanShare) << "drawn";
        EXPECT_LE(saved, kSpanShare) << "saved";
        EXPECT_NEAR(vzPropGetFloat(e, VZ_PROP_ENT_LENGTH), length, kLengthShare * length) << "measured";
        EXPECT_NEAR(Num(r[5]), length, kLengthShare * length) << "drawn";
        EXPECT_NEAR(Num(r[6]), length, kLengthShare * length) << "saved";
    }
};

struct SpanCase {
    const char* name;
    int bumps;     // a chain of that many bumps, or
    int controls;  // the long-spline writer's contour of that many control points
    int flags;     // of the contour
    int type;      // the engine entity it becomes
};

// Chains of 1,201 and 5,000 bumps (a chain of more than 1,200 came in as a straight line), the contour of the tests' long-spline writer (it came in up to 1.17 off a curve
// 10 high), and the same contour without the planar flag, which comes in as the polyline along its curve.
TEST_F(DxfSplineSpanTest, LongSplinesKeepEverySpan) {
    const SpanCase cases[] = {
        {"1,201 bumps", 1201, 0, 0, VZ_ENT_BEZIER},
        {"5,000 bumps", 5000, 0, 0, VZ_ENT_BEZIER},
        {"contour of 5,000 control points", 0, 5000, 8, VZ_ENT_BEZIER},
        {"contour of 5,000 control points in space", 0, 5000, 0, VZ_ENT_POLYLINE},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path source = TempDir() / "long.dxf";
        if (c.bumps > 0)
            RunScriptRows("dxf_spline_check.py", "bumps '" + source.string() + "' " + std::to_string(c.bumps));
        else
            WriteBytes(source, dxf_spline_files::LongSplineText(c.controls, c.flags));
        ASSERT_TRUE(Open(source));
        HANDLE e = vzBlockGetFirstEnt(model);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(vzBlockGetNextEnt(model, e), nullptr);
        EXPECT_EQ(vzPropGetInt(e, VZ_PROP_ENT_TYPE), c.type);
        const fs::path drawn = WriteDrawn();
        const fs::path saved = Save("long_again.dxf");
        ASSERT_EQ(this->saved, 1);
        const std::vector<Row> rows = RunScriptRows(
            "dxf_spline_check.py", "spans '" + source.string() + "' '" + saved.string() + "' '" + drawn.string() + "'");
        const std::vector<Row> spans = RowsOf(rows, "SPANS");
        ASSERT_EQ(spans.size(), 1u);
        ExpectWhole(spans[0], e);
    }
}

// A Bezier curve of 20,000 vertices made through the exports, each segment cubic, drawn with 20 points a
// segment (400,000 points; a draw buffer holds 64,000): its box ended at x = 2,170 and its length and its
// saved polyline were those of that part.
TEST_F(DxfSplineSpanTest, ABezierCurveOfAnyLengthIsMeasuredDrawnAndSavedWhole) {
    constexpr int kVertices = 20000;
    constexpr double kHandle = 0.4, kTurn = 0.3;
    HANDLE curve = vzBlockAddBezier(model);
    ASSERT_NE(curve, nullptr);
    std::string controls;
    auto row = [&controls](double x, double y) { controls += NumberText(x) + "\t" + NumberText(y) + "\n"; };
    HANDLE previous = nullptr;
    double px = 0.0, py = 0.0;
    for (int i = 0; i < kVertices; ++i) {
        const double x = i, y = 0.5 * ((i * 7) % 13);
        HANDLE vertex = vzBezierAddVer(curve, nullptr, x, y);
        ASSERT_NE(vertex, nullptr);
        if (previous) {
            // The handle ends, as points: leaving the previous vertex up and to the right, arriving from up and
            // to the left.
            const double p1x = px + kHandle * std::cos(kTurn), p1y = py + kHandle * std::sin(kTurn);
            const double p2x = x - kHandle * std::cos(kTurn), p2y = y + kHandle * std::sin(kTurn);
            EXPECT_EQ(vzBezierSetVerPrm(curve, previous, 1, p1x, p1y), 1);
            EXPECT_EQ(vzBezierSetVerPrm(curve, vertex, 0, p2x, p2y), 1);
            row(p1x, p1y);
            row(p2x, p2y);
        }
        row(x, y);
        previous = vertex;
        px = x, py = y;
    }
    ASSERT_EQ(vzBezierEnd(curve), 1);
    const fs::path controlsFile = TempDir() / "controls.txt";
    WriteBytes(controlsFile, controls);

    const fs::path drawn = WriteDrawn();
    EXPECT_EQ(DrawnPoints(curve).size(), size_t(kVertices + (kVertices - 1) * 19));
    const fs::path saved = Save("long_bezier.dxf");
    ASSERT_EQ(this->saved, 1);
    const char16_t* id = vzPropGetStr(curve, VZ_PROP_ENT_ID);
    ASSERT_NE(id, nullptr);
    const std::vector<Row> rows =
        RunScriptRows("dxf_spline_check.py", "chain '" + controlsFile.string() + "' '" + saved.string() + "' " +
                                                 ToUtf8(id) + " '" + drawn.string() + "'");
    const std::vector<Row> spans = RowsOf(rows, "SPANS");
    ASSERT_EQ(spans.size(), 1u);
    ExpectWhole(spans[0], curve);
    ASSERT_GE(spans[0].size(), 11u);
    // The box of the whole curve: exact in x, where the ends are vertices; in y within a share of a span's
    // size (6 high at most) of the curve's, both boxes made of points along the curve.
    EXPECT_EQ(vzPropGetFloat(curve, VZ_PROP_ENT_XMIN), 0.0);
    EXPECT_EQ(vzPropGetFloat(curve, VZ_PROP_ENT_XMAX), kVertices - 1.0);
    EXPECT_NEAR(vzPropGetFloat(curve, VZ_PROP_ENT_YMIN), Num(spans[0][8]), kSpanShare * 6.0);
    EXPECT_NEAR(vzPropGetFloat(curve, VZ_PROP_ENT_YMAX), Num(spans[0][10]), kSpanShare * 6.0);
}

}  // namespace dxf_spline_span_test
