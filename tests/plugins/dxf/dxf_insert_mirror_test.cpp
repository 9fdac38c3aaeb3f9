// Block references seen from below (extrusion (0, 0, -1)), as CAD programs write a mirrored copy of a block:
// imported through the engine and saved again, their lines lie where ezdxf, an independent DXF library,
// places those of the original (dxf_insert_world_lines.py), on a small drawing it writes and on a real plan
// whose mirrored fixtures came out on the wrong side of the building.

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

using DxfInsertMirrorTest = DxfTest;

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
