// The plug-in's entry points and its two options, as the engine's plug-in host uses them.

#include <fstream>
#include <iterator>

#include "tmv_fixture.h"

namespace tmv_test {
namespace {

using GetITypeFn = int (*)(int);
using GetFileExtFn = void (*)(int, char*, char*);
using GetINameFn = void (*)(int, char*, char*, char*);
using SetOptionFn = int (*)(const char16_t*, const char16_t*, int);
using GetOptionFn = int (*)(const char16_t*, char16_t*);
using LoadOptionsFn = void (*)(const char16_t*);

// Calls the plug-in's exported functions by name and checks what they return and what they write
// into the caller's buffers. The function pointer types above have to match the exports, since a
// lookup by name cannot check them. Option values live in the plug-in and outlast a test, so
// TearDown puts them back. VzPlug_LoadOptions names the folder, and a later VzPlug_SetOption with
// save 1 writes the option file there.
class TmvPluginTest : public TmvTest {
protected:
    void TearDown() override {
        // Later tests start from the initial values.
        Set(u"FILE_EXT", u"tmv", 0);
        // Save is 0 in both resets, so they write no option file.
        Set(u"FILE_INFO", u"Tolmar drawing (*.tmv)|*.tmv|", 0);
        TmvTest::TearDown();
    }
    int Set(const char16_t* name, const char16_t* value, int save) {
        return plugin.Entry<SetOptionFn>("VzPlug_SetOption")(name, value, save);
    }
    std::u16string Get(const char16_t* name, int* result = nullptr) {
        // Filled beforehand, so an empty result can only come from the plug-in: an unknown name
        // has to clear the buffer as well as return 0.
        char16_t out[256] = u"junk";
        const int r = plugin.Entry<GetOptionFn>("VzPlug_GetOption")(name, out);
        if (result)
            *result = r;
        return out;
    }
    void Load(const fs::path& folder) { plugin.Entry<LoadOptionsFn>("VzPlug_LoadOptions")(U16(folder).c_str()); }
    std::string ExtAndFilter() {
        char ext[16] = {}, filter[64] = {};
        plugin.Entry<GetFileExtFn>("VzPlug_GetFileExt")(0, ext, filter);
        // The first bar is added here; the others belong to the filter itself.
        return std::string(ext) + "|" + filter;
    }
};

TEST_F(TmvPluginTest, OneImportInterface) {
    EXPECT_EQ(plugin.Entry<int (*)()>("VzPlug_CountIfaces")(), 1);
    EXPECT_EQ(plugin.Entry<GetITypeFn>("VzPlug_GetIType")(0), 2);
    // Index 1 is past the single interface and gets type 0.
    EXPECT_EQ(plugin.Entry<GetITypeFn>("VzPlug_GetIType")(1), 0);
    char name[64] = {}, description[256] = {}, author[64] = {};
    plugin.Entry<GetINameFn>("VzPlug_GetIName")(0, name, description, author);
    EXPECT_STREQ(name, "Read Tolmar drawing");
    EXPECT_STREQ(description, "Allows to read a file Tolmar format");
    EXPECT_EQ(ExtAndFilter(), "tmv|Tolmar drawing (*.tmv)|*.tmv|");
    EXPECT_EQ(plugin.Entry<int (*)(int, void*, const char16_t*, const void*, int, TmvProgress, void*)>(
                  "VzPlug_Export")(0, drawing, u"x.tmv", nullptr, 0, nullptr, nullptr),
              0);
}

TEST_F(TmvPluginTest, OptionsAreCutToTheirLimitsAndUnknownNamesRefused) {
    // The name matches in small letters too, and the value is cut from 8 characters to 6 with 1
    // still returned.
    EXPECT_EQ(Set(u"file_ext", u"abcdefgh", 0), 1);
    EXPECT_EQ(Get(u"FILE_EXT"), u"abcdef");
    // Two-byte characters are never cut in half: "ééé" takes 6 bytes, the fourth does not fit.
    EXPECT_EQ(Set(u"FILE_EXT", u"éééé", 0), 1);
    EXPECT_EQ(Get(u"FILE_EXT"), u"ééé");
    int result = -1;
    EXPECT_EQ(Get(u"OTHER", &result), u"");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Set(u"OTHER", u"x", 1), 0);
}

TEST_F(TmvPluginTest, OptionFileIsReadAndWritten) {
    const fs::path folder = TempDir();
    // Saving while no folder is known (an empty one clears the path the engine gave) writes nothing.
    plugin.Entry<LoadOptionsFn>("VzPlug_LoadOptions")(u"");
    // The value is taken and 1 returned even though there is nowhere to save it.
    EXPECT_EQ(Set(u"FILE_INFO", u"Plans (*.tmv)|*.tmv|", 1), 1);
    EXPECT_FALSE(fs::exists(folder / "tmv_vzplug.cfg"));
    {
        // The inner block closes the stream, so the text is in the file before Load reads it.
        std::ofstream out(folder / "tmv_vzplug.cfg", std::ios::binary);
        out << "FILE_INFO=Anciens plans (*.tmv)|*.tmv|\r\n";
    }
    Load(folder);
    // The file names only FILE_INFO, so the extension keeps its value, and the \r\n must not
    // become part of the filter.
    EXPECT_EQ(ExtAndFilter(), "tmv|Anciens plans (*.tmv)|*.tmv|");
    EXPECT_EQ(Set(u"FILE_EXT", u"tmv,tm", 1), 1);
    std::ifstream in(folder / "tmv_vzplug.cfg", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Saving one option writes both, the extension first, and the old \r\n gives way to a plain
    // \n.
    EXPECT_EQ(text, "FILE_EXT=tmv,tm\nFILE_INFO=Anciens plans (*.tmv)|*.tmv|\n");
}

}  // namespace
}  // namespace tmv_test
