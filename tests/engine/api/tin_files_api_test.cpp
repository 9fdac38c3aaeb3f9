// The TIN files through the exports: the points text file written by vzTIN_Save (format 1) and read back by
// vzBlockAddTIN (reader 1), a ".tot" triangle list read by reader 0, and files that are not what the reader
// expects refused with the block left as it was.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "api/global_props.h"
#include "api_fixture.h"
#include "entities/tin/tin_entity.h"
#include "foundation/utf_convert.h"

namespace tin_files_api_test {

// Moves TIN data between text files and the block, and checks both ends. In one direction
// vzTIN_Save writes a file and ReadFile compares its exact bytes; in the other, WriteFile lays
// down hand-written content and vzBlockAddTIN turns it into an entity that is examined with walks,
// properties and heights. The files live in a folder made by SetUp and removed by TearDown, so
// file names can be reused between tests. For refused input, EntityCount taken before and after
// shows that nothing was added to the block.
class TinFilesApiTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        folder = std::filesystem::temp_directory_path() / ("vz_tin_files_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ec;
        // Removes the folder with whatever a test left in it; errors go to `ec` instead of being
        // thrown during teardown.
        std::filesystem::remove_all(folder, ec);
        ApiTest::TearDown();
    }
    std::u16string PathOf(const std::string& name) const { return FromUtf8((folder / name).string()); }
    void WriteFile(const std::string& name, const std::string& bytes) const {
        // Binary mode stops line ends from being translated, so the reader sees the bytes given
        // here. The stream closes on return, before a test hands the path to the engine.
        std::ofstream out(folder / name, std::ios::binary);
        out << bytes;
    }
    // A file that cannot be opened gives an empty string, which then fails the comparison in the
    // test.
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Counts whatever the block already holds too, so tests compare two counts rather than expect
    // a fixed number.
    size_t EntityCount() const {
        size_t n = 0;
        for (HANDLE h = vzBlockGetFirstEnt(ms); h; h = vzBlockGetNextEnt(ms, h))
            ++n;
        return n;
    }
    static int Walk(HANDLE tin, HANDLE (*first)(HANDLE), HANDLE (*next)(HANDLE, HANDLE)) {
        int n = 0;
        for (HANDLE h = first(tin); h && n < 100000; h = next(tin, h))
            ++n;
        return n;
    }

    std::filesystem::path folder;
};

TEST_F(TinFilesApiTest, PointsFileWrittenAndReadBackWithTypes) {
    ASSERT_EQ(vzTIN_AddPoint(nullptr, u"Sol", 0, 0, 1.5), 1);
    HANDLE tin = vzBlockAddTIN(ms, nullptr, 0);
    ASSERT_NE(tin, nullptr);
    ASSERT_EQ(vzTIN_AddPoint(tin, u"Arbre", 10.25, -3, 7), 1);
    // Large coordinates with fractions exact in binary: they must survive the text without
    // rounding, as the extents below are compared with EXPECT_EQ. Using "Sol" again checks that a
    // repeated type name is not read as a new type.
    ASSERT_EQ(vzTIN_AddPoint(tin, u"Sol", 652314.125, 6862210.5, -0.75), 1);
    const std::u16string path = PathOf("points.txt");
    ASSERT_EQ(vzTIN_Save(tin, path.c_str(), 1, 0), 1);
    // One "type,x,y,z" line per point, in list order.
    EXPECT_EQ(ReadFile("points.txt"), "Sol,0.0,0.0,1.5\nArbre,10.25,-3.0,7.0\nSol,652314.125,6862210.5,-0.75\n");

    // Reader 1 is the counterpart of save format 1; reader 0 refuses such a file, as the last test
    // shows.
    HANDLE back = vzBlockAddTIN(ms, path.c_str(), 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Walk(back, vzTIN_PntGetFirst, vzTIN_PntGetNext), 3);
    EXPECT_EQ(Walk(back, vzTIN_PtypeGetFirst, vzTIN_PtypeGetNext), 2) << "Sol, Arbre";
    HANDLE p = vzTIN_PntGetFirst(back);
    p = vzTIN_PntGetNext(back, p);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::u16string(vzPropGetStr(p, vzapi::VZ_PROP_TINPT_PTYPENAME)), u"Arbre");
    EXPECT_EQ(vzPropGetFloat(p, vzapi::VZ_PROP_TINPT_X), 10.25);
    EXPECT_EQ(vzPropGetFloat(p, vzapi::VZ_PROP_TINPT_Y), -3.0);
    EXPECT_EQ(vzPropGetFloat(p, vzapi::VZ_PROP_TINPT_Z), 7.0);
    EXPECT_EQ(vzPropGetInt(back, vzapi::VZ_PROP_TIN_NPT), 3);
    // The extents of the points read.
    const auto* surface = static_cast<VzDbTIN*>(back);
    // Both limits come from the third point, so the extents cover the whole file and not just its
    // first line.
    EXPECT_EQ(surface->xmax, 652314.125);
    EXPECT_EQ(surface->zmin, -0.75);
}

TEST_F(TinFilesApiTest, InsideTheBoundaryNeedsABoundaryAndOtherFormatsWriteNothing) {
    ASSERT_EQ(vzTIN_AddPoint(nullptr, u"Sol", 0, 0, 0), 1);
    HANDLE tin = vzBlockAddTIN(ms, nullptr, 0);
    ASSERT_NE(tin, nullptr);
    const std::u16string path = PathOf("inside.txt");
    // The last argument asks for the points inside the boundary. This TIN has none, so the save is
    // refused even though format 1 is valid.
    EXPECT_EQ(vzTIN_Save(tin, path.c_str(), 1, 1), 0);
    EXPECT_EQ(vzTIN_Save(tin, path.c_str(), 2, 0), 0);
    EXPECT_EQ(vzTIN_Save(tin, path.c_str(), -1, 0), 0);
    // Checked after all three refusals: none of them may leave even an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "inside.txt"));
    EXPECT_EQ(vzTIN_Save(line, path.c_str(), 1, 0), 0) << "a line is no TIN";
}

TEST_F(TinFilesApiTest, TriangleListIsReadByTheTinReader) {
    // A title line comes first, then numbered points with x, y and z, then the keyword and the
    // triangles, whose second to fourth numbers refer to points. The first triangle joins (0, 0,
    // 0), (10, 0, 5) and (0, 10, 2).
    WriteFile("site.tot",
              "Relevé du site\n"
              "1 P 0 0 0\n"
              "2 P 10 0 5\n"
              "3 P 0 10 2\n"
              "4 P 10 10 7\n"
              "TRIANGLES\n"
              "1 1 2 3 0 0 0\n"
              "2 2 4 3 0 0 0\n");
    HANDLE tin = vzBlockAddTIN(ms, PathOf("site.tot").c_str(), 0);
    ASSERT_NE(tin, nullptr);
    EXPECT_EQ(Walk(tin, vzTIN_PntGetFirst, vzTIN_PntGetNext), 4);
    EXPECT_EQ(Walk(tin, vzTIN_TriGetFirst, vzTIN_TriGetNext), 2);
    // The plane of the first triangle: z = 0.5 x + 0.2 y.
    double z = 0;
    // The triangles come from the file, so a height is available without triangulating. At (2, 3)
    // it is 1 + 0.6 = 1.6.
    ASSERT_EQ(vzTIN_GetZ(tin, 2, 3, &z), 1);
    EXPECT_NEAR(z, 0.5 * 2 + 0.2 * 3, 1e-12);
    EXPECT_EQ(std::u16string(vzPropGetStr(tin, vzapi::VZ_PROP_TIN_NAME)), u"site");
}

TEST_F(TinFilesApiTest, FilesTheReaderCannotReadLeaveTheBlockAsItWas) {
    constexpr char kGarbage[] = "\x01\x02\xff\xfe binary \x00\x00 data";
    // The length is passed because the data holds zero bytes, at which a plain char pointer would
    // end the string; the - 1 drops the literal's own terminator.
    WriteFile("garbage.txt", std::string(kGarbage, sizeof kGarbage - 1));
    WriteFile("empty.txt", "");
    WriteFile("words.txt", "Ceci n'est pas\nun fichier de points\n");
    // Valid for reader 1, so its refusal by readers 0 and 2 below is due to the reader chosen, not
    // to the content.
    WriteFile("points.txt", "Sol,1,2,3\n");
    const size_t before = EntityCount();
    EXPECT_EQ(vzBlockAddTIN(ms, PathOf("garbage.txt").c_str(), 1), nullptr);
    EXPECT_EQ(vzBlockAddTIN(ms, PathOf("empty.txt").c_str(), 1), nullptr);
    EXPECT_EQ(vzBlockAddTIN(ms, PathOf("words.txt").c_str(), 1), nullptr);
    EXPECT_EQ(vzBlockAddTIN(ms, PathOf("absent.txt").c_str(), 1), nullptr);
    EXPECT_EQ(vzBlockAddTIN(ms, PathOf("points.txt").c_str(), 0), nullptr) << "not a TIN file";
    EXPECT_EQ(vzBlockAddTIN(ms, PathOf("points.txt").c_str(), 2), nullptr) << "no such reader";
    EXPECT_EQ(EntityCount(), before);
    // The same file with its proper reader adds exactly one entity, which shows that the count
    // above does react to a successful read.
    EXPECT_NE(vzBlockAddTIN(ms, PathOf("points.txt").c_str(), 1), nullptr);
    EXPECT_EQ(EntityCount(), before + 1);
}

}  // namespace tin_files_api_test
