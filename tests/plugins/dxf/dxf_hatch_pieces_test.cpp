// A hatch of more loops or points than one engine hatch holds (tiles, bricks, a hatch over many openings, a
// surveyed outline) comes in whole: as several engine hatches of the same pattern, each within the engine's
// limits, that together fill the area of the file's hatch. The area is measured with shapely on what ezdxf
// reads of the drawing saved again (dxf_fill_area.py), against the area the file's loops give and, for the
// normal island style, shapely's area of the file's own hatch.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "dxf_fill_measure.h"
#include "dxf_fixture.h"
#include "dxf_hatch_loop_files.h"

namespace dxf_hatch_pieces_test {

using namespace dxf_test;
using dxf_hatch_loop_files::LoopLayout;

constexpr int kMaxLoops = 1000;
constexpr double kPi = 3.14159265358979323846;

// The area of the slats' outline (side 1002) less the slats (of dxf_hatch_loop_files.h): slat k is the part of
// the square of side 1000 between the lines x - y = c and x - y = c + w, two triangles' difference.
inline double SlatsArea(int count) {
    const double side = 1000.0, p = 2.0 * side / count, w = p / 2.0;
    double slats = 0.0;
    for (int k = 0; k < count; ++k) {
        const double c = -side + p / 4.0 + p * k;
        const double far = c >= 0.0 ? side - c : side + c + w;  // the legs of the larger triangle
        slats += (far * far - (far - w) * (far - w)) / 2.0;
    }
    return 1002.0 * 1002.0 - slats;
}
constexpr int kMaxPoints = 32000;

class DxfHatchPiecesTest : public DxfTest {
protected:
    std::vector<HANDLE> Hatches() {
        std::vector<HANDLE> out;
        for (HANDLE e = vzBlockGetFirstEnt(model); e; e = vzBlockGetNextEnt(model, e))
            if (vzPropGetInt(e, VZ_PROP_ENT_TYPE) == VZ_ENT_HATCH)
                out.push_back(e);
        return out;
    }
    static std::u16string PatternText(HANDLE hatch) {
        const char16_t* text = vzPropGetStr(hatch, VZ_PROP_HATCH_PATTERN);
        return text ? text : u"";
    }
    // The total length of the pattern lines the engine draws for the hatch.
    static double LineLength(HANDLE hatch) {
        double length = 0.0;
        if (vzExpEntity(hatch, -1, 1, 0) <= 0)
            return length;
        while (vzExpGetPline(0.0) > 0) {
            std::vector<std::array<double, 2>> chain;
            double x = 0.0, y = 0.0;
            while (vzExpGetVertex(&x, &y))
                chain.push_back({x, y});
            if (chain.size() == 2)
                length += std::hypot(chain[1][0] - chain[0][0], chain[1][1] - chain[0][1]);
        }
        return length;
    }
};

// Each case: the file's hatch is as many engine hatches as its loops and points ask for, each within the
// engine's limits and of the file's properties, the first under the file's handle and the others under ids
// of their own; the drawing saved again fills the area of the file's loops, in the island style's way.
TEST_F(DxfHatchPiecesTest, AHatchBeyondTheEnginesLimitsComesInWhole) {
    const struct {
        const char* what;
        LoopLayout layout;
        int count;
        int style;
        size_t hatches;  // at least
        double area;
    } cases[] = {
        // 39 x 39 grid: 1,500 unit squares.
        {"1,500 squares", LoopLayout::Squares, 1500, 0, 2, 1500.0},
        // 32 x 32 grid of 1,000 islands, in an outline of side 65 that comes after them.
        {"1,000 islands, outline last, outer style", LoopLayout::IslandsThenOutline, 1000, 1, 2, 65.0 * 65.0 - 1000},
        {"1,000 islands, outline last, normal style", LoopLayout::IslandsThenOutline, 1000, 0, 2, 65.0 * 65.0 - 1000},
        {"1,000 islands, outline last, ignore style", LoopLayout::IslandsThenOutline, 1000, 2, 1, 65.0 * 65.0},
        // 600 cells of three squares nested: 1,800 loops; the innermost left out in the outer style.
        {"600 cells of 3 nested squares, normal style", LoopLayout::Nested, 600, 0, 2, 600.0 * (25 - 9 + 1)},
        {"600 cells of 3 nested squares, outer style", LoopLayout::Nested, 600, 1, 2, 600.0 * (25 - 9)},
        {"circle of 40,000 points", LoopLayout::Circle, 40000, 0, 2,
         0.5 * 40000 * 100.0 * 100.0 * std::sin(2.0 * kPi / 40000)},
        // 1,201 squares nested in one another, given inside out: the bands between the 1,201st and the
        // 1,200th, the 1,199th and the 1,198th ..., and the innermost square (sides 2k: 8k - 4 a band).
        {"1,201 squares nested deep", LoopLayout::Deep, 1201, 0, 2, 4.0 * 601 * 1201},
        // Past 999 islands that no line across x or y parts: wedges meeting at their tips, spokes about a
        // centre, slats along a diagonal (cut at the strips' corners, every vertex of some of their pieces
        // on another piece's side), all in an outline; strips crossing one another all over.
        {"1,200 wedges about their tips", LoopLayout::Fan, 1200, 0, 1,
         2200.0 * 2200.0 - 1200 * 0.5e6 * std::sin(kPi / 1200)},
        {"1,200 wedges about their tips, outer style", LoopLayout::Fan, 1200, 1, 1,
         2200.0 * 2200.0 - 1200 * 0.5e6 * std::sin(kPi / 1200)},
        {"1,200 spokes", LoopLayout::Spokes, 1200, 0, 2,
         2200.0 * 2200.0 - 1200 * 0.5 * (1e6 - 1e4) * std::sin(kPi / 1200)},
        {"1,500 slats along a diagonal", LoopLayout::Slats, 1500, 0, 2, SlatsArea(1500)},
        {"2,000 slats along a diagonal", LoopLayout::Slats, 2000, 0, 2, SlatsArea(2000)},
        // 500 strips across 500: 250,000 cells where two strips cross, left empty.
        {"500 strips across 500", LoopLayout::Grid, 1000, 0, 1, 2.0 * 500 * 1002 - 2.0 * 500 * 500},
    };
    // Each case's saved drawing and its file, to be measured together.
    std::vector<fs::path> files;
    std::vector<size_t> measured;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(c.what);
        const std::string stem = "many_loops_" + std::to_string(k);
        const fs::path original = TempDir() / (stem + ".dxf");
        WriteBytes(original,
                   dxf_hatch_loop_files::LoopHatchText(dxf_hatch_loop_files::Loops(c.count, c.layout), c.style, true));
        ASSERT_TRUE(Open(original));
        const std::vector<HANDLE> hatches = Hatches();
        EXPECT_GE(hatches.size(), c.hatches);
        std::set<std::u16string> ids;
        for (HANDLE h : hatches) {
            EXPECT_LE(vzPropGetInt(h, VZ_PROP_HATCH_NLOOPS), kMaxLoops);
            EXPECT_LE(vzPropGetInt(h, VZ_PROP_HATCH_NPOINTS), kMaxPoints);
            EXPECT_EQ(vzPropGetBool(h, VZ_PROP_HATCH_SOLID), 1);
            const char16_t* id = vzPropGetStr(h, VZ_PROP_ENT_ID);
            ids.insert(id ? id : u"");
        }
        EXPECT_EQ(ids.size(), hatches.size()) << "hatches sharing an id";
        ASSERT_FALSE(hatches.empty());
        EXPECT_EQ(ids.count(u"100"), 1u) << "the file's handle";
        const char16_t* first = vzPropGetStr(hatches.front(), VZ_PROP_ENT_ID);
        EXPECT_EQ(first ? std::u16string(first) : u"", u"100") << "the first hatch under another id";
        // The engine's own area of each hatch, by the parity of its loops.
        double engineArea = 0.0;
        for (HANDLE h : hatches)
            engineArea += vzPropGetFloat(h, VZ_PROP_HATCH_AREA);
        EXPECT_NEAR(engineArea, c.area, 1e-9 * c.area);
        // The round loop, the deep squares, the wedges and the spokes are written as thousands of slivers,
        // too many for shapely to join in a test's time, and the crossing strips as a quarter of a million
        // cells: their area in the engine, against the shape's, says it (the parting of such loops is
        // measured with shapely in dxf_hatch_pieces_parts_test.cpp).
        if (c.layout == LoopLayout::Circle || c.layout == LoopLayout::Deep || c.layout == LoopLayout::Grid ||
            c.layout == LoopLayout::Fan || c.layout == LoopLayout::Spokes || c.layout == LoopLayout::Slats)
            continue;
        files.push_back(Save((stem + "_saved.dxf").c_str()));
        ASSERT_EQ(saved, 1);
        files.push_back(original);
        measured.push_back(k);
    }
    const FillAreas m = MeasureFills(files);
    ASSERT_EQ(m.fileAreas.size(), files.size());
    for (size_t i = 0; i < measured.size(); ++i) {
        const auto& c = cases[measured[i]];
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(m.fileAreas[2 * i], c.area, 1e-7 * c.area);
        // ezdxf fills the file's own loops by the even-odd rule, as the normal style does.
        if (c.style == 0) {
            EXPECT_NEAR(m.fileAreas[2 * i + 1], c.area, 1e-7 * c.area);
            EXPECT_LT(m.apart[2 * i].first + m.apart[2 * i].second, 1e-7 * c.area);
        }
    }
}

// Random fans and nests, of random directions, sizes, order and starts: wedges about a shared tip in a square,
// apart or side by side, and squares nested at a shared corner. Past the engine's limits the fans are parted
// first through the tip, between the wedges (joined there they hold more points than a hatch), and the squares
// go by turns, larger first. Written exactly, or with every coordinate moved by up to a billionth or a
// hundred-millionth of the size, as a program that rounds what it writes gives them (the tips of the wedges,
// the shared corner of the squares and the sides along the axes from it then lie apart by more than a billionth
// of the sides that meet there). In the three styles, the engine's area and the SOLIDs of the drawing saved
// again, as ezdxf reads them, fill what the sizes give (but for slivers along the rounded sides), and the export
// leaves nothing out. (Joined into one loop past what a hatch holds, a fan was cut along lines across x and y
// many times over and came in too large, saved in part with a report of loops that cross; the squares, joined at
// their corner, were cut into hundreds of hatches. Rounded, the tips made every pair of wedges cross near the
// centre, and the sides of the squares crossed one another along the axes: 300 wedges and 1,000 squares were
// saved without their fill, 6,000 wedges came in 11 % too large and were saved a quarter filled, 4,000 squares
// came in 30 times too large, 12,000 squares were saved without the fill of their smallest thousand.)
TEST_F(DxfHatchPiecesTest, RandomFansAndNestsFillAsTheirExactTwins) {
    using dxf_hatch_loop_files::RandomLayout;
    const struct {
        const char* what;
        RandomLayout layout;
        int count;
        int style;
        uint64_t seed;
        bool readBack;          // the saved SOLIDs measured through ezdxf (slow past some thousands)
        double rounding = 0.0;  // of the size of the fan, 2,200, or of the largest square, 1,000
    } cases[] = {
        {"11,000 wedges apart, normal style", RandomLayout::Wedges, 11000, 0, 1, true},
        {"11,000 wedges side by side, outer style", RandomLayout::Burst, 11000, 1, 2, false},
        {"9,000 squares nested at a corner, normal style", RandomLayout::CornerSquares, 9000, 0, 3, false},
        // Within what one hatch holds: the export wrote no fill of 1,000 such squares or more.
        {"2,000 squares nested at a corner, normal style", RandomLayout::CornerSquares, 2000, 0, 4, true},
        {"300 wedges, a billionth, normal style", RandomLayout::Wedges, 300, 0, 1, true, 1e-9},
        {"1,500 wedges, a hundred-millionth, outer style", RandomLayout::Wedges, 1500, 1, 2, false, 1e-8},
        {"6,000 wedges, a billionth, normal style", RandomLayout::Wedges, 6000, 0, 3, true, 1e-9},
        {"6,000 wedges side by side, a hundred-millionth, normal style", RandomLayout::Burst, 6000, 0, 4, false, 1e-8},
        {"2,000 wedges, a billionth, ignore style", RandomLayout::Wedges, 2000, 2, 5, false, 1e-9},
        {"1,000 squares at a corner, a billionth, normal style", RandomLayout::CornerSquares, 1000, 0, 6, true, 1e-9},
        {"4,000 squares at a corner, a hundred-millionth, normal style", RandomLayout::CornerSquares, 4000, 0, 7, false,
         1e-8},
        {"12,000 squares at a corner, a billionth, normal style", RandomLayout::CornerSquares, 12000, 0, 8, false, 1e-9},
        // Past the limits, by turns: the group of the smallest squares, of sides far shorter than the rounding,
        // crosses itself in the square of its loops and goes in smaller groups.
        {"12,000 squares at a corner, a hundred-millionth, normal style", RandomLayout::CornerSquares, 12000, 0, 13,
         false, 1e-8},
    };
    std::vector<fs::path> readBack;
    std::vector<double> readBackAreas, readBackBounds;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const dxf_hatch_loop_files::RandomHatch hatch = dxf_hatch_loop_files::RandomLoops(c.count, c.layout, c.seed);
        const double by = c.rounding * (c.layout == RandomLayout::CornerSquares ? 1000.0 : 2200.0);
        const double area = hatch.area[c.style];
        const double bound = std::max(1e-9 * area, dxf_hatch_loop_files::SliverBound(hatch.loops, by));
        const fs::path original = TempDir() / "random.dxf";
        WriteBytes(original, dxf_hatch_loop_files::LoopHatchText(
                                 by > 0.0 ? dxf_hatch_loop_files::Rounded(hatch.loops, by, c.seed) : hatch.loops, c.style,
                                 true));
        ASSERT_TRUE(Open(original));
        const std::vector<HANDLE> hatches = Hatches();
        EXPECT_GE(hatches.size(), c.count > 4000 && c.rounding == 0.0 ? 2u : 1u);
        double engineArea = 0.0;
        for (HANDLE h : hatches) {
            EXPECT_LE(vzPropGetInt(h, VZ_PROP_HATCH_NLOOPS), kMaxLoops);
            EXPECT_LE(vzPropGetInt(h, VZ_PROP_HATCH_NPOINTS), kMaxPoints);
            engineArea += vzPropGetFloat(h, VZ_PROP_HATCH_AREA);
        }
        EXPECT_NEAR(engineArea, area, bound);
        const fs::path saved = Save(("random_saved_" + std::to_string(readBack.size()) + ".dxf").c_str());
        ASSERT_EQ(this->saved, 1);
        EXPECT_EQ(ExportReport(), u"");
        if (c.readBack) {
            readBack.push_back(saved);
            readBackAreas.push_back(area);
            readBackBounds.push_back(bound);
        }
    }
    const std::vector<double> written = SolidsAreas(readBack);
    ASSERT_EQ(written.size(), readBack.size());
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_NEAR(written[i], readBackAreas[i], readBackBounds[i]) << readBack[i];
}

// A pattern hatch of 1,500 squares: every engine hatch has the file's pattern line at the file's angle and
// scale, so that the lines run on from one to the next, and together they draw the lines of the 1,500 squares
// (a family 0.5 apart draws twice the area in length).
TEST_F(DxfHatchPiecesTest, APatternRunsOnAcrossThePieces) {
    const fs::path original = TempDir() / "many_loops_pattern.dxf";
    WriteBytes(original, dxf_hatch_loop_files::LoopHatchText(dxf_hatch_loop_files::Loops(1500, LoopLayout::Squares), 0,
                                                              false));
    ASSERT_TRUE(Open(original));
    const std::vector<HANDLE> hatches = Hatches();
    ASSERT_GE(hatches.size(), 2u);
    double length = 0.0;
    for (HANDLE h : hatches) {
        EXPECT_EQ(vzPropGetBool(h, VZ_PROP_HATCH_SOLID), 0);
        EXPECT_EQ(vzPropGetInt(h, VZ_PROP_HATCH_NPATLINES), 1);
        EXPECT_EQ(vzPropGetFloat(h, VZ_PROP_HATCH_ANGLE), vzPropGetFloat(hatches.front(), VZ_PROP_HATCH_ANGLE));
        EXPECT_EQ(vzPropGetFloat(h, VZ_PROP_HATCH_SCALE), vzPropGetFloat(hatches.front(), VZ_PROP_HATCH_SCALE));
        EXPECT_EQ(PatternText(h), PatternText(hatches.front()));
        length += LineLength(h);
    }
    EXPECT_NEAR(length, 2.0 * 1500.0, 0.02 * 2.0 * 1500.0);
}

}  // namespace dxf_hatch_pieces_test
