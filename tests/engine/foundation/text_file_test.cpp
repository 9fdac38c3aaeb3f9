#include "foundation/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/foundation/temp_folder.h"
#include "foundation/utf_convert.h"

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

}  // namespace
