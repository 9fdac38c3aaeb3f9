// Block references seen from below (extrusion (0, 0, -1)), as CAD programs write a mirrored copy of a block:
// imported through the engine and saved again, their lines lie where ezdxf, an independent DXF library,
// places those of the original (dxf_insert_world_lines.py), on a small drawing it writes and on a real plan
// whose mirrored fixtures came out on the wrong side of the building.

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "dxf_fixture.h"

namespace dxf_insert_mirror_test {

using namespace dxf_test;

const fs::path kRealFiles = fs::path(kVzTestSourceDir) / ".." / "shared" / "data" / "dxf-real";

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The lines ezdxf draws of a file's block references (to the blocks named, when given), one text a line,
// sorted.
std::vector<std::string> ReferencedLines(const fs::path& file, const std::string& blocks = {}) {
    std::vector<std::string> lines;
    for (const Row& r : RunScriptRows("dxf_insert_world_lines.py", Quoted(file) + blocks)) {
        if (r[0] == "FAILED")
            ADD_FAILURE() << "ezdxf: " << (r.size() > 1 ? r[1] : "");
        else if (r[0] == "LINE" && r.size() == 5)
            lines.push_back(r[1] + " " + r[2] + " " + r[3] + " " + r[4]);
    }
    return lines;
}

// A drawn box: x and y least, then greatest.
using Box = std::array<double, 4>;

// The boxes ezdxf finds of what a file's references draw (of the handles given, else of every one of the model
// space), their fills included, by handle.
std::map<std::string, Box> ReferenceBoxes(const fs::path& file, const std::string& handles = {}) {
    std::map<std::string, Box> boxes;
    for (const Row& r : RunScriptRows("dxf_insert_world_lines.py", "extents " + Quoted(file) + handles)) {
        if (r[0] == "FAILED")
            ADD_FAILURE() << "ezdxf: " << (r.size() > 1 ? r[1] : "");
        else if (r[0] == "BOX" && r.size() == 6)
            boxes[r[1]] = {Num(r[2]), Num(r[3]), Num(r[4]), Num(r[5])};
    }
    return boxes;
}

// The box of every chain the engine draws of an entity (a block reference: its block's entities where it
// places them).
Box DrawnBox(HANDLE e) {
    const double inf = std::numeric_limits<double>::infinity();
    Box box{inf, inf, -inf, -inf};
    if (vzExpEntity(e, -1, 1, 0) < 1)
        return box;
    double x = 0.0, y = 0.0;
    while (vzExpGetPline(0.0) > 0)
        while (vzExpGetVertex(&x, &y))
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    return box;
}

// Two boxes agree within a thousandth of the first's size (the engine draws arcs by their points).
void ExpectSameBox(const Box& got, const Box& want, const std::string& what) {
    const double tolerance = 1e-3 * std::max(want[2] - want[0], want[3] - want[1]);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << what << ", side " << i;
}

using DxfInsertMirrorTest = DxfTest;

// Flipped references (negative scales, half turns, seen from below) of a filled arrow with a tail on one
// side, and those of a real plan's section marks, drawn by the engine after the import, written, read back by
// ezdxf and imported again: each lies where ezdxf draws the file's reference.
TEST_F(DxfInsertMirrorTest, FlippedReferencesDrawWhereTheFilePlacesThem) {
    const fs::path sample = TempDir() / "flipped_references.dxf";
    RunScriptRows("dxf_insert_world_lines.py", "write-flipped " + Quoted(sample));
    ASSERT_TRUE(fs::exists(sample)) << "ezdxf did not write the sample";
    struct Case {
        fs::path file;
        std::string handles;  // none: every reference of the model space
        size_t count;
    };
    const fs::path plan = kRealFiles / "dxfjson_a000217.dxf";
    std::vector<Case> cases{{sample, "", 6}};
    if (fs::exists(plan))  // a half-turned section mark of x scale -128, and a straight one beside it
        cases.push_back({plan, " D9B071D01A0BD045 D9B071D01A0BD02D D9B071D01A0BD01F", 3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        const std::map<std::string, Box> original = ReferenceBoxes(c.file, c.handles);
        ASSERT_EQ(original.size(), c.count);
        ASSERT_TRUE(Open(c.file));
        std::map<std::string, HANDLE> byId = EntitiesById(drawing);
        for (const auto& [handle, box] : original)
            ExpectSameBox(DrawnBox(byId[handle]), box, "imported " + handle);
        const fs::path exported = Save("flipped.saved.dxf");
        ASSERT_EQ(saved, 1);
        const std::map<std::string, Box> written = ReferenceBoxes(exported, c.handles);
        ASSERT_EQ(written.size(), c.count);
        for (const auto& [handle, box] : original)
            ExpectSameBox(written.at(handle), box, "written " + handle);
        ASSERT_TRUE(Open(exported));
        byId = EntitiesById(drawing);
        for (const auto& [handle, box] : original)
            ExpectSameBox(DrawnBox(byId[handle]), box, "imported again " + handle);
    }
}

TEST_F(DxfInsertMirrorTest, ReferencesSeenFromBelowArePlacedMirrored) {
    const fs::path sample = TempDir() / "mirrored_references.dxf";
    RunScriptRows("dxf_insert_world_lines.py", "write " + Quoted(sample));
    ASSERT_TRUE(fs::exists(sample)) << "ezdxf did not write the sample";
    const std::vector<std::string> original = ReferencedLines(sample);
    ASSERT_EQ(original.size(), 6u);
    ASSERT_TRUE(Open(sample));
    const fs::path exported = Save("mirrored_references.saved.dxf");
    ASSERT_EQ(saved, 1);
    EXPECT_EQ(ReferencedLines(exported), original);
}

TEST_F(DxfInsertMirrorTest, MirroredFixturesOfARealPlanStayInTheirRooms) {
    const fs::path plan = kRealFiles / "sky_floorplan.dxf";
    if (!fs::exists(plan))
        GTEST_SKIP() << "the real files are not beside the checkout: " << plan;
    // The blocks the plan places seen from below (bath tubs and toilets), compared wherever the plan places
    // them: the round trip also places hatches and dimensions through blocks of its own.
    std::string blocks;
    for (const Row& r : RunScriptRows("dxf_insert_world_lines.py", "mirrored " + Quoted(plan)))
        if (r[0] == "NAME" && r.size() == 2)
            blocks += " '" + r[1] + "'";
    ASSERT_FALSE(blocks.empty());
    const std::vector<std::string> original = ReferencedLines(plan, blocks);
    ASSERT_FALSE(original.empty());
    ASSERT_TRUE(Open(plan));
    const fs::path exported = Save("sky_floorplan.saved.dxf");
    ASSERT_EQ(saved, 1);
    EXPECT_EQ(ReferencedLines(exported, blocks), original);
}

}  // namespace dxf_insert_mirror_test
