#include "foundation/text_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"
#include "foundation/regular_file.h"
#include "foundation/utf_convert.h"
#include "support/not_a_file.h"

namespace {

TEST(TextFile, ReadsBoundedFilesAndDecodesThem) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "dossier \xC3\xA9t\xC3\xA9");
    const auto path = folder.Path() / "dossier \xC3\xA9t\xC3\xA9" / "notes.txt";
    std::ofstream(path, std::ios::binary) << "caf\xE9\r\n";
    const std::u16string enginePath = FromUtf8(path.string());

    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(enginePath, bytes));
    EXPECT_EQ(bytes, "caf\xE9\r\n");
    EXPECT_FALSE(ReadFileBytes(enginePath, bytes, 5));  // above the bound
    EXPECT_EQ(bytes, "");
    EXPECT_TRUE(ReadFileBytes(enginePath, bytes, 6));

    std::u16string text = u"junk";
    EXPECT_TRUE(ReadTextFile(enginePath, text));
    EXPECT_EQ(text, u"caf\u00e9\r\n");
    EXPECT_FALSE(ReadTextFile(folder.Engine("none.txt"), text));
    EXPECT_EQ(text, u"");
    EXPECT_FALSE(ReadFileBytes(FromUtf8(folder.Path().string()), bytes));

    // A path written with Windows separators reaches the same file.
    std::u16string windowsPath = enginePath;
    for (char16_t& c : windowsPath)
        if (c == u'/')
            c = u'\\';
    EXPECT_TRUE(ReadFileBytes(windowsPath, bytes));
}

// A named pipe (with no writer: opening it for reading would wait), a device, a folder, or a link to one:
// refused at once by every way of opening a file for reading.
TEST(RegularFile, PipesDevicesAndFoldersAreRefusedWithoutWaiting) {
    TempFolder folder;
    const auto dir = folder.Path();
    ASSERT_TRUE(not_a_file::MakePipe(dir / "pipe.vzd"));
    std::filesystem::create_symlink(dir / "pipe.vzd", dir / "to_pipe.txt");
    std::filesystem::create_symlink("/dev/zero", dir / "zero.txt");
    std::filesystem::create_directory(dir / "folder.txt");
    for (const std::string& path : {folder.Native("pipe.vzd"), folder.Native("to_pipe.txt"), folder.Native("zero.txt"),
                                   folder.Native("folder.txt"), std::string("/dev/zero"), std::string("/dev/urandom"),
                                   std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        const std::u16string enginePath = FromUtf8(path);
        const int fd = not_a_file::WithinDeadline(dir / "pipe.vzd", [&] { return OpenRegularFileNative(path); });
        EXPECT_EQ(fd, -1);
        if (fd >= 0)
            ::close(fd);
        std::FILE* stream = not_a_file::WithinDeadline(dir / "pipe.vzd", [&] { return OpenRegularFileStream(enginePath); });
        EXPECT_EQ(stream, nullptr);
        if (stream)
            std::fclose(stream);
        std::string bytes = "junk";
        EXPECT_FALSE(not_a_file::WithinDeadline(dir / "pipe.vzd", [&] { return ReadFileBytes(enginePath, bytes); }));
        EXPECT_EQ(bytes, "");
    }
    EXPECT_EQ(OpenRegularFileNative(folder.Native("missing")), -1);
    EXPECT_EQ(OpenRegularFile(u""), -1);
}

// The size the file system reports is no bound: a file of the system's own that says it holds nothing
// gives its text, and no more than the reader's bound is ever taken.
TEST(RegularFile, ReadsAreBoundedWhateverSizeTheFileClaims) {
    const std::u16string status = u"/proc/self/status";  // reported size 0, text of a few hundred bytes
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(status, bytes, 1 << 20));
    EXPECT_GT(bytes.size(), 100u);
    EXPECT_NE(bytes.find("Pid:"), std::string::npos);
    EXPECT_FALSE(ReadFileBytes(status, bytes, 50));
    EXPECT_EQ(bytes, "");

    TempFolder folder;
    WriteTestFile(folder.Native("ten.bin"), "0123456789");
    for (const size_t capacity : {size_t{0}, size_t{4}, size_t{9}, size_t{10}, size_t{64}}) {
        SCOPED_TRACE(capacity);
        const int fd = OpenRegularFile(folder.Engine("ten.bin"));
        ASSERT_GE(fd, 0);
        char buffer[64] = {};
        size_t got = 99;
        const bool fits = capacity >= 10;
        EXPECT_EQ(ReadIntoBounded(fd, buffer, capacity, got), fits);
        if (fits)
            EXPECT_EQ(std::string(buffer, got), "0123456789");
        EXPECT_LE(got, capacity);
        ::close(fd);
        std::string all;
        const int again = OpenRegularFile(folder.Engine("ten.bin"));
        ASSERT_GE(again, 0);
        EXPECT_EQ(ReadAllBounded(again, all, capacity), fits);
        EXPECT_EQ(all, fits ? "0123456789" : "");
        ::close(again);
    }
}

}  // namespace
