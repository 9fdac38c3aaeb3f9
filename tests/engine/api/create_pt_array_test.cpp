// The points-array creator: the points read from the file through a progress box, the entity returned even
// when its file gives no point, and the failure for a block handle that is none.

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "api_fixture.h"
#include "entities/linear/pt_array.h"
#include "foundation/utf_convert.h"

namespace {

// Writes a small text file to the temporary folder, has the creator read it and checks the
// resulting entity through its properties and extents. The fixture remembers the path of the file
// and removes it after each test.
class CreatePtArrayTest : public ApiTest {
protected:
    // Removal reports through an error code, so a file that is already gone does not throw.
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        ApiTest::TearDown();
    }
    // The process id keeps parallel test runs apart; a second call in one test overwrites the
    // first file. The temporary stream closes at the end of its statement, so the text is on disk
    // before the creator opens it.
    std::u16string Write(const std::string& text) {
        file = std::filesystem::temp_directory_path() / ("vz_ptarr_api_" + std::to_string(::getpid()) + ".txt");
        std::ofstream(file, std::ios::binary) << text;
        return FromUtf8(file.string());
    }
    std::filesystem::path file;
};

TEST_F(CreatePtArrayTest, ReadsThePointsOfTheFile) {
    std::string text;
    // 40 by 40 lines of x;y;z give 1600 points, with x running from 0 to 39.
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j)
            text += std::to_string(i) + ";" + std::to_string(j) + ";" + std::to_string(i * j) + "\n";
    const std::u16string path = Write(text);
    HANDLE h = vzBlockAddPtArray(ms, path.c_str(), nullptr);
    ASSERT_NE(h, nullptr);
    auto* a = static_cast<VzDbPtArray*>(h);
    EXPECT_EQ(a->type, kEntTypePtArray);
    EXPECT_TRUE(vzPropGetBool(h, vzapi::VZ_PROP_PTARR_LOADED));
    EXPECT_EQ(vzPropGetInt(h, vzapi::VZ_PROP_PTARR_NUM), 1600);
    EXPECT_EQ(std::u16string(vzPropGetStr(h, vzapi::VZ_PROP_PTARR_PATH)), path);
    EXPECT_EQ(a->extents.x2, 39.0);
    EXPECT_EQ(vzPropGetInt(h, vzapi::VZ_PROP_ENT_TYPE), vzapi::VZ_ENT_PTARRAY);
}

TEST_F(CreatePtArrayTest, AFileWithoutPointsStillGivesTheEntity) {
    const std::u16string path = Write("rien\n");
    HANDLE h = vzBlockAddPtArray(ms, path.c_str(), nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(vzPropGetBool(h, vzapi::VZ_PROP_PTARR_LOADED));
    EXPECT_EQ(vzPropGetInt(h, vzapi::VZ_PROP_PTARR_NUM), 0);
    EXPECT_NE(vzBlockAddPtArray(ms, nullptr, nullptr), nullptr);
    EXPECT_EQ(vzBlockAddPtArray(nullptr, path.c_str(), nullptr), nullptr);
    // A non-null value that is no object is refused too, so a null check alone would not do.
    EXPECT_EQ(vzBlockAddPtArray(reinterpret_cast<HANDLE>(0x1234), path.c_str(), nullptr), nullptr);
}

}  // namespace
