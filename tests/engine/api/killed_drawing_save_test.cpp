// A drawing save (vzDrwSave, the engine's own format) killed midway leaves the earlier file whole and
// nothing beside it; the next save of the file clears what killed saves left under a name and never the
// temporary file of a save another running process is making.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "foundation/utf_convert.h"
#include "support/killed_save.h"
#include "support/temp_folder.h"

namespace killed_drawing_save_test {

class KilledDrawingSaveTest : public ApiTest {
protected:
    static std::string Bytes(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    TempFolder scratch{"vz_killed_drawing_save_"};
    const std::filesystem::path& folder = scratch.Path();
};

TEST_F(KilledDrawingSaveTest, AKilledSaveLeavesNothingTheNextSaveDoesNotClear) {
    for (int i = 0; i < 20000; ++i)
        ms->AddLine(CGePoint{double(i), 0.0}, CGePoint{double(i), 1.0});
    const std::filesystem::path target = folder / "plan.vzd";
    const std::u16string name = FromUtf8(target.string());
    ASSERT_EQ(vzDrwSave(drawing.get(), name.c_str(), 0, nullptr), 1);
    const std::string earlier = Bytes(target);
    ASSERT_GT(earlier.size(), 200000u);

    const pid_t killed =
        killed_save::KillDuring([&] { vzDrwSave(drawing.get(), name.c_str(), 0, nullptr); }, earlier.size() / 2);
    ASSERT_GT(killed, 0);
    EXPECT_EQ(killed_save::Names(folder.string()), std::vector<std::string>{"plan.vzd"});
    EXPECT_EQ(Bytes(target), earlier);

    // Left under names by killed saves (where a file cannot be made without one, or between the naming and
    // the rename), beside the file of a save still going on.
    killed_save::LiveProcess live;
    ASSERT_GT(live.Pid(), 0);
    const std::string kept = killed_save::FakeTemporary(folder.string(), "plan.vzd", live.Pid());
    killed_save::FakeTemporary(folder.string(), "plan.vzd", killed);
    killed_save::FakeTemporary(folder.string(), "plan.vzd", live.Pid(), "", "1");  // its number given again
    ASSERT_EQ(vzDrwSave(drawing.get(), name.c_str(), 0, nullptr), 1);
    EXPECT_EQ(killed_save::Names(folder.string()), (std::vector<std::string>{kept, "plan.vzd"}));
    EXPECT_EQ(Bytes(target), earlier);
}

}  // namespace killed_drawing_save_test
