// Points that differ by rounding are one point: a hatch of the outer or ignore island style whose loops
// share corners and points, written by a program that rounds its coordinates (the shared points a little
// apart), comes in with what its exact twin comes in with: the engine holds the same loops, point for point
// but for the rounding, and with the exact twin's points they fill (by the even-odd rule, as shapely measures
// them) what the exact file's hatch fills by its island style (shapely, on what ezdxf reads:
// dxf_hatch_style_area.py). The drawing saved again fills that area too. (Shapely does not measure the
// rounded loops themselves: it nodes sides a billionth apart into slivers, slowly and not always rightly.)

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "dxf_fill_measure.h"
#include "dxf_fixture.h"
#include "dxf_shape_files.h"

namespace dxf_hatch_rounded_test {

using namespace dxf_test;
using dxf_shape_files::IslandLayout;

class DxfHatchRoundedTest : public DxfTest {
protected:
    // The loops of every hatch of the model space as the engine holds them, with the hatch each lies in.
    struct HeldLoop {
        int hatch = 0;
        std::vector<double> xy;
    };
    std::vector<HeldLoop> HeldLoops() {
        std::vector<HeldLoop> out;
        int hatch = 0;
        for (HANDLE h = vzBlockGetFirstEnt(model); h; h = vzBlockGetNextEnt(model, h), ++hatch) {
            if (vzPropGetInt(h, VZ_PROP_ENT_TYPE) != VZ_ENT_HATCH)
                continue;
            int point = 0;
            for (int loop = 0; loop < vzPropGetInt(h, VZ_PROP_HATCH_NLOOPS); ++loop) {
                HeldLoop& held = out.emplace_back();
                held.hatch = hatch;
                for (int k = 0; k < vzHatchGetLoopSize(h, loop); ++k, ++point) {
                    double x = 0.0, y = 0.0;
                    EXPECT_TRUE(vzHatchGetPoint(h, point, &x, &y));
                    held.xy.push_back(x);
                    held.xy.push_back(y);
                }
            }
        }
        return out;
    }
    // The loops as lines of dxf_hatch_pieces_area.py: the case, the hatch, then the points.
    static std::string LoopLines(int item, const std::vector<HeldLoop>& loops) {
        std::string out;
        for (const HeldLoop& loop : loops) {
            out += std::to_string(item) + "\t" + std::to_string(loop.hatch);
            for (double v : loop.xy)
                out += "\t" + NumberText(v);
            out += "\n";
        }
        return out;
    }
};

TEST_F(DxfHatchRoundedTest, RoundedLoopsFillWhatTheirExactTwinFills) {
    const struct {
        const char* what;
        IslandLayout layout;
        int count;
        int style;
        double rounding;
        bool saved;             // the saved drawing measured too
        bool sameLoops = true;  // the loops held those of the exact twin, each point within the rounding
    } cases[] = {
        // Their exact twin fills the band between the two largest squares: 599.
        {"300 squares nested at a shared corner, outer style", IslandLayout::CornerSquares, 300, 1, 1e-10, true},
        {"300 squares nested at a shared corner, ignore style", IslandLayout::CornerSquares, 300, 2, 1e-10, true},
        {"a fan of 600 wedges in an outline, ignore style", IslandLayout::FanInOutline, 600, 2, 1e-9, true},
        {"a fan of 600 wedges in an outline, outer style", IslandLayout::FanInOutline, 600, 1, 1e-9, false},
        {"a fan about a point of its outline's side, ignore style", IslandLayout::FanOnOutline, 600, 2, 1e-9, false},
        {"a fan about a point of its outline's side, outer style", IslandLayout::FanOnOutline, 600, 1, 1e-9, false},
        {"a fan in a square in a square, outer style", IslandLayout::FanInTwoSquares, 600, 1, 1e-9, true},
        {"spokes in an outline, ignore style", IslandLayout::SpokesInOutline, 600, 2, 1e-9, true},
        // The normal style keeps every loop; the fill is saved as the exact twin's.
        {"300 squares nested at a shared corner, normal style", IslandLayout::CornerSquares, 300, 0, 1e-10, true},
        {"a fan of 600 wedges in an outline, normal style", IslandLayout::FanInOutline, 600, 0, 1e-9, true},
        // Past what one engine hatch holds, a line through the gaps between the rounded tips parts the wedges,
        // which the exact twin's join at their tip: other loops (some cut to nothing), the same fill saved.
        {"a fan of 1,200 wedges, normal style", IslandLayout::Fan, 1200, 0, 1e-9, true, false},
    };
    std::string exactFiles, loopLines;
    std::vector<fs::path> saved;
    std::vector<size_t> savedCase;
    std::vector<std::pair<size_t, fs::path>> roundedFills;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(c.what);
        const fs::path exact = TempDir() / ("exact_" + std::to_string(k) + ".dxf");
        const fs::path rounded = TempDir() / ("rounded_" + std::to_string(k) + ".dxf");
        WriteBytes(exact, dxf_shape_files::IslandHatchText(c.count, c.style, c.layout));
        WriteBytes(rounded, dxf_shape_files::IslandHatchText(c.count, c.style, c.layout, c.rounding));
        exactFiles += "'" + exact.string() + "' ";
        ASSERT_TRUE(Open(exact));
        const std::vector<HeldLoop> exactLoops = HeldLoops();
        loopLines += LoopLines(static_cast<int>(k), exactLoops);
        ASSERT_TRUE(Open(rounded));
        const std::vector<HeldLoop> roundedLoops = HeldLoops();
        if (!c.sameLoops) {
            // The saved fill: the SOLID pieces of the hatches' blocks, as ezdxf reads them, which do not overlap.
            // (Shapely would take minutes over so many pieces.)
            const fs::path path = Save(("rounded_" + std::to_string(k) + "_saved.dxf").c_str());
            EXPECT_EQ(this->saved, 1);
            roundedFills.emplace_back(k, path);
            continue;
        }
        ASSERT_EQ(roundedLoops.size(), exactLoops.size());
        size_t apart = 0;
        for (size_t i = 0; i < exactLoops.size(); ++i) {
            ASSERT_EQ(roundedLoops[i].xy.size(), exactLoops[i].xy.size()) << "loop " << i;
            for (size_t j = 0; j < exactLoops[i].xy.size(); ++j)
                apart += std::fabs(roundedLoops[i].xy[j] - exactLoops[i].xy[j]) > c.rounding ? 1 : 0;
        }
        EXPECT_EQ(apart, 0u) << "coordinates of the loops held moved by more than the rounding";
        if (c.saved) {
            saved.push_back(Save(("rounded_" + std::to_string(k) + "_saved.dxf").c_str()));
            EXPECT_EQ(this->saved, 1);
            savedCase.push_back(k);
        }
    }
    const fs::path loopFile = TempDir() / "engine_loops.txt";
    WriteBytes(loopFile, loopLines);
    const std::vector<Row> filled = RunScriptRows("dxf_hatch_pieces_area.py", "'" + loopFile.string() + "'");
    const std::vector<Row> expected = RunScriptRows("dxf_hatch_style_area.py", exactFiles);
    ASSERT_EQ(filled.size(), std::size(cases));
    ASSERT_EQ(expected.size(), std::size(cases));
    std::vector<double> areas;
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        ASSERT_EQ(expected[k].size(), 3u);
        ASSERT_EQ(filled[k].size(), 5u);
        const double area = Num(expected[k][2]);
        areas.push_back(area);
        EXPECT_GT(area, 0.0);
        // The union of the engine's hatches of the exact file, each filled by the even-odd rule.
        EXPECT_NEAR(Num(filled[k][2]), area, 1e-7 * area);
    }
    EXPECT_EQ(areas[0], 599.0);
    std::vector<fs::path> roundedFiles;
    for (const auto& fill : roundedFills)
        roundedFiles.push_back(fill.second);
    const std::vector<double> roundedAreas = SolidsAreas(roundedFiles);
    ASSERT_EQ(roundedAreas.size(), roundedFills.size());
    for (size_t i = 0; i < roundedFills.size(); ++i) {
        const size_t k = roundedFills[i].first;
        SCOPED_TRACE(cases[k].what);
        EXPECT_NEAR(roundedAreas[i], areas[k], 1e-7 * areas[k]);
    }
    const FillAreas m = MeasureFills(saved);
    ASSERT_EQ(m.fileAreas.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(cases[savedCase[i]].what);
        EXPECT_NEAR(m.fileAreas[i], areas[savedCase[i]], 1e-7 * areas[savedCase[i]]);
    }
}

}  // namespace dxf_hatch_rounded_test
