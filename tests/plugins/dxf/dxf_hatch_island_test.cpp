// The island styles of hatches: a hatch that fills only its outermost area and the first islands in it, or
// its outermost area whole, gets from the import only the boundary loops that the engine's even-odd filling
// needs for that area, so that the engine draws nothing inside the islands the style leaves empty. The
// engine's pattern lines of each hatch are checked against the loops ezdxf, an independent DXF library,
// reads of the file (dxf_hatch_islands.py): a line lies in as many loops as contain its middle.

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "dxf_fixture.h"

namespace dxf_hatch_island_test {

using namespace dxf_test;

const fs::path kRealFiles = fs::path(kVzTestSourceDir) / ".." / "shared" / "data" / "dxf-real";

using Loop = std::vector<std::array<double, 2>>;

// A hatch of the file as ezdxf reads it.
struct FileHatch {
    int style = 0;
    bool solid = false;
    std::vector<Loop> loops;
};

std::map<std::string, FileHatch> HatchesOf(const fs::path& file) {
    std::map<std::string, FileHatch> hatches;
    for (const Row& r : RunScriptRows("dxf_hatch_islands.py", "loops '" + file.string() + "'")) {
        if (r.size() < 5 || r[0] != "LOOP")
            continue;
        FileHatch& h = hatches[r[1]];
        h.style = std::stoi(r[2]);
        h.solid = r[3] == "1";
        Loop& loop = h.loops.emplace_back();
        for (size_t i = 4; i + 1 < r.size(); i += 2)
            loop.push_back({Num(r[i]), Num(r[i + 1])});
    }
    EXPECT_FALSE(hatches.empty()) << "ezdxf read no hatch of " << file;
    return hatches;
}

bool Inside(const Loop& loop, double x, double y) {
    bool inside = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const auto& a = loop[j];
        const auto& b = loop[i];
        if ((a[1] > y) != (b[1] > y) && a[0] + (y - a[1]) / (b[1] - a[1]) * (b[0] - a[0]) > x)
            inside = !inside;
    }
    return inside;
}

// The length of the engine's pattern lines of the hatch by the number of the file's loops their middles lie
// in.
std::map<int, double> LineLengthByLoops(HANDLE hatch, const FileHatch& file) {
    std::map<int, double> lengths;
    if (vzExpEntity(hatch, -1, 1, 0) <= 0)
        return lengths;
    std::vector<std::array<double, 2>> chain;
    while (vzExpGetPline(0.0) > 0) {
        chain.clear();
        double x = 0.0, y = 0.0;
        while (vzExpGetVertex(&x, &y))
            chain.push_back({x, y});
        if (chain.size() != 2)
            continue;  // a boundary loop, or a dot
        const double mx = (chain[0][0] + chain[1][0]) / 2.0, my = (chain[0][1] + chain[1][1]) / 2.0;
        int in = 0;
        for (const Loop& loop : file.loops)
            in += Inside(loop, mx, my) ? 1 : 0;
        lengths[in] += std::hypot(chain[1][0] - chain[0][0], chain[1][1] - chain[0][1]);
    }
    return lengths;
}

// Whether a hatch of the style covers what lies in `in` of its loops nested in one another.
bool Covered(int style, int in) {
    switch (style) {
        case 1: return in == 1;
        case 2: return in >= 1;
        default: return in % 2 == 1;
    }
}

class DxfHatchIslandTest : public DxfTest {
protected:
    HANDLE Entity(const std::map<std::string, HANDLE>& byId, const std::string& handle) {
        const auto it = byId.find(handle);
        EXPECT_NE(it, byId.end()) << "no entity " << handle;
        return it == byId.end() ? nullptr : it->second;
    }
};

// Three squares nested in one another, hatched in each style: the normal style covers the outer ring and
// the innermost square, the outer style the outer ring alone, the ignore style the whole outer square. A
// solid hatch of the outer style keeps its outer square, the first island, and a rectangle across that
// island's side, of which it cannot be told whether it lies inside.
TEST_F(DxfHatchIslandTest, EachStyleCoversItsAreaOfNestedSquares) {
    const fs::path file = TempDir() / "hatch_islands.dxf";
    RunScriptRows("dxf_hatch_islands.py", "sample '" + file.string() + "'");
    ASSERT_TRUE(Open(file)) << file;
    const std::map<std::string, FileHatch> hatches = HatchesOf(file);
    const std::map<std::string, HANDLE> byId = EntitiesById(drawing);
    for (const char* handle : {"100", "101", "102"}) {
        SCOPED_TRACE(handle);
        const auto it = hatches.find(handle);
        ASSERT_NE(it, hatches.end());
        const FileHatch& h = it->second;
        const std::map<int, double> lengths = LineLengthByLoops(Entity(byId, handle), h);
        for (int in = 0; in <= 3; ++in) {
            const auto length = lengths.find(in);
            const double drawn = length == lengths.end() ? 0.0 : length->second;
            if (Covered(h.style, in))
                EXPECT_GT(drawn, 100.0) << "style " << h.style << ": no lines within " << in << " squares";
            else
                EXPECT_EQ(drawn, 0.0) << "style " << h.style << ": lines within " << in << " squares";
        }
    }
    HANDLE solid = Entity(byId, "103");
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(vzPropGetBool(solid, VZ_PROP_HATCH_SOLID), 1);
    EXPECT_EQ(vzPropGetInt(solid, VZ_PROP_HATCH_NLOOPS), 3);
}

// The real file whose kitchen and bathroom hatches of the outer style have islands inside their islands
// (counters, sinks): the engine draws no line inside those, and still covers the rest.
TEST_F(DxfHatchIslandTest, OuterStyleHatchesOfARealFileLeaveInnerIslandsEmpty) {
    const fs::path file = kRealFiles / "dxfjson_a000217.dxf";
    ASSERT_TRUE(Open(file)) << file;
    const std::map<std::string, HANDLE> byId = EntitiesById(drawing);
    size_t outer = 0;
    for (const auto& [handle, h] : HatchesOf(file)) {
        if (h.style != 1 || h.solid)
            continue;
        SCOPED_TRACE(handle);
        ++outer;
        double covered = 0.0, uncovered = 0.0;
        for (const auto& [in, length] : LineLengthByLoops(Entity(byId, handle), h))
            (Covered(1, in) ? covered : uncovered) += length;
        EXPECT_GT(covered, 0.0);
        EXPECT_LE(uncovered, 0.002 * covered);
    }
    EXPECT_EQ(outer, 25u);
}

}  // namespace dxf_hatch_island_test
