// The attach step: names, folders, the configuration folder, default files, the alpha table, the barcode
// table and the optional outside libraries.

#include <dlfcn.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "foundation/barcode/barcode_types.h"
#include "foundation/file_search.h"
#include "foundation/utf_convert.h"
#include "service/engine_folders.h"
#include "service/image_library.h"
#include "service_fixture.h"

namespace vz_service_test {
namespace {

using AttachTest = ServiceTest;

// The settings, recent-files, font-map, plug-in-list and help names all equal the base name plus
// an extension, so changing the base name moves these files too.
TEST_F(AttachTest, NamesAndVersion) {
    const VzEngineGlobals& g = EngineGlobals();
    EXPECT_TRUE(g.attached);
    EXPECT_EQ(g.baseName, u"Vizenta");
    EXPECT_EQ(g.settingsFileName, u"Vizenta.cfg");
    EXPECT_EQ(g.recentFilesFileName, u"Vizenta.mru");
    EXPECT_EQ(g.fontMapFileName, u"Vizenta.fmp");
    EXPECT_EQ(g.pluginListFileName, u"Vizenta.plc");
    EXPECT_EQ(g.appName, u"Vizenta");
    EXPECT_EQ(g.messageCaption, u"Vizenta");
    EXPECT_EQ(g.printJobName, u"Vizenta");
    EXPECT_EQ(g.helpFileName, u"Vizenta.chm");
    EXPECT_EQ(g.defaultDrawingExt, u"vzd");
    EXPECT_EQ(g.fontExtension, u"vzf");
    // Four numbers separated by points.
    const std::string version = ToUtf8(g.versionText);
    int points = 0;
    for (char c : version) {
        ASSERT_TRUE((c >= '0' && c <= '9') || c == '.') << version;
        points += c == '.';
    }
    EXPECT_EQ(points, 3) << version;
    // substr from position 0 accepts a version shorter than 15 characters and returns it whole, so
    // this holds for short and long versions alike.
    EXPECT_EQ(g.shortVersionText, g.versionText.substr(0, 15));
}

// Too long a name is cut, not refused: 40 letters leave 31, and the message caption follows the
// application name. An empty extension leaves "vzd" in place, while the 20 letters a to t are cut
// to the 15 from a to o.
TEST_F(AttachTest, SetterLimits) {
    SetEngineAppName(std::u16string(40, u'A'));
    EXPECT_EQ(EngineGlobals().appName.size(), 31u);
    EXPECT_EQ(EngineGlobals().messageCaption, EngineGlobals().appName);
    SetEngineDefaultDrawingExt(u"");
    EXPECT_EQ(EngineGlobals().defaultDrawingExt, u"vzd");
    SetEngineDefaultDrawingExt(u"abcdefghijklmnopqrst");
    EXPECT_EQ(EngineGlobals().defaultDrawingExt, u"abcdefghijklmno");
}

// A sub-folder counts only if it is a real folder: "Fonts" is used, while the plain file
// "Templates" sends the templates back to the engine folder. Both are made before the attach
// because that is when the folders are looked up.
TEST_F(AttachTest, SubFoldersFallBackToTheEngineFolder) {
    fs::create_directories(engine / "Fonts");
    WriteBytes(engine / "Templates", "not a folder");
    EngineAttachAt(U(engine));
    const VzEngineGlobals& g = EngineGlobals();
    EXPECT_EQ(g.engineFolder, U(engine));
    EXPECT_EQ(g.fontsFolder, U(engine / "Fonts"));
    EXPECT_EQ(g.fontSearchFolder, g.fontsFolder);
    EXPECT_EQ(g.templatesFolder, U(engine));
    EXPECT_EQ(g.lastFolder, U(engine));
}

// The first check fails because the folder does not exist yet, the second because of the leading
// point in its name. "shown" is made in the same way and passes, with or without a closing slash.
TEST_F(AttachTest, HiddenSubFolderIsNotUsed) {
    EXPECT_FALSE(IsUsableFolder(U(root / ".hidden")));
    fs::create_directories(root / ".hidden");
    EXPECT_FALSE(IsUsableFolder(U(root / ".hidden")));
    fs::create_directories(root / "shown");
    EXPECT_TRUE(IsUsableFolder(U(root / "shown")));
    EXPECT_TRUE(IsUsableFolder(U(root / "shown") + u"/"));
}

TEST_F(AttachTest, ConfigurationFolderIsTheUsersAndIsMadeOnlyWhenWritten) {
    const VzEngineGlobals& g = EngineGlobals();
    EXPECT_EQ(g.configFolder, U(ConfigFolder()));
    EXPECT_EQ(g.languageFolder, g.configFolder);
    EXPECT_TRUE(g.saveSettings);
    // Attaching touches nothing on disk.
    EXPECT_FALSE(fs::exists(root / "xdg"));
}

TEST_F(AttachTest, ConfigurationFolderWithoutXdgIsUnderHome) {
    // Without a value the variable counts as absent for this scope. The second guard below is
    // destroyed before this one, so the two changes are undone in reverse order.
    ScopedEnv noXdg("XDG_CONFIG_HOME", std::nullopt);
    EngineAttachAt(U(engine));
    EXPECT_EQ(EngineGlobals().configFolder, U(root / "home" / ".config" / "vizenta"));
    // A relative XDG_CONFIG_HOME is not used either.
    ScopedEnv relative("XDG_CONFIG_HOME", std::string("relative/conf"));
    EngineAttachAt(U(engine));
    EXPECT_EQ(EngineGlobals().configFolder, U(root / "home" / ".config" / "vizenta"));
}

TEST_F(AttachTest, ConfigurationFolderThatCannotBeMadeFallsBackToTheEngineFolder) {
    // A plain file stands where a parent folder would be needed, so no folder can be made below
    // it, whatever the user's rights.
    WriteBytes(root / "file", "x");
    ScopedEnv blocked("XDG_CONFIG_HOME", (root / "file" / "sub").string());
    EngineAttachAt(U(engine));
    EXPECT_EQ(EngineGlobals().configFolder, U(engine));
    EXPECT_EQ(EngineGlobals().languageFolder, U(engine));
    EXPECT_TRUE(EngineGlobals().saveSettings);  // the engine folder is writable

    // Neither folder usable: nothing is saved.
    EngineAttachAt(U(root / "missing-engine"));
    // The blocked variable is still in force here and the engine folder does not exist, so both
    // places for the settings fail and saving is switched off.
    EXPECT_FALSE(EngineGlobals().saveSettings);
}

TEST_F(AttachTest, DefaultFilesOnlyWhenTheyExist) {
    WriteBytes(engine / "acadiso.lin", "*CONTINUOUS\n");
    fs::create_directories(engine / "hatches.pat");  // a folder is no pattern file
    EngineAttachAt(U(engine));
    EXPECT_EQ(EngineGlobals().defaultLinetypeFile, U(engine / "acadiso.lin"));
    EXPECT_EQ(EngineGlobals().defaultHatchPatternFile, u"");
}

// The product of a and b stands at index a * 256 + b, so the table needs 65536 entries. ASSERT_EQ
// in the loop ends the test at the first wrong entry instead of reporting thousands.
TEST_F(AttachTest, AlphaTableIsRoundedProduct) {
    const uint8_t* t = EngineAlphaTable();
    ASSERT_NE(t, nullptr);
    // floor(a b / 255 + 0.5) in exact integers.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b)
            ASSERT_EQ(t[a * 256 + b], (2 * a * b + 255) / 510) << a << " " << b;
    }
    EXPECT_EQ(t[255 * 256 + 255], 255);
    // 128 * 128 is 16384, and (32768 + 255) / 510 gives 64. For 1 and 128 the sum is 256 + 255 =
    // 511, just enough for 1. An exact half cannot occur because 255 is odd.
    EXPECT_EQ(t[128 * 256 + 128], 64);
    EXPECT_EQ(t[1 * 256 + 128], 1);
    EXPECT_EQ(t[128 * 256 + 255], 128);
    EXPECT_EQ(t[127 * 256 + 127], 63);
}

// A type code is not an index: row 2 holds code 6, and code 21 is found in row 6. BarcodeTypeRow
// does the translation and answers -1 for a code without a row, so its result must be checked
// before it is used as an index.
TEST_F(AttachTest, BarcodeTableOrderIsNotTypeOrder) {
    ASSERT_EQ(kBarcodeTypes.size(), 10u);
    EXPECT_EQ(kBarcodeTypes[2].name, u"Code 128");
    EXPECT_EQ(kBarcodeTypes[2].typeCode, 6);
    EXPECT_EQ(kBarcodeTypes[3].name, u"EAN 8");
    EXPECT_EQ(kBarcodeTypes[3].typeCode, 9);
    EXPECT_EQ(BarcodeTypeRow(21), 6);
    EXPECT_EQ(BarcodeTypeRow(2), -1);
}

TEST_F(AttachTest, EngineFolderIsTheFolderOfTheCode) {
    // The tests link the engine into the test program, so the engine's folder is the program's.
    EXPECT_EQ(EngineModuleFolder(), ProgramFolder());
    // The file itself: the running test program, by its full path.
    std::error_code ec;
    // With the error code passed in, a failed read of the link gives an empty path instead of
    // throwing, and the assertion below reports it.
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    ASSERT_FALSE(ec);
    EXPECT_EQ(EngineModuleFile(), FromUtf8(program));
}

TEST_F(AttachTest, DetachReleasesAndFirstUseAttachesAgain) {
    // After a detach the state can only be inspected through EngineGlobalsNoAttach. EngineGlobals
    // would attach again and fill in the very fields that are expected to be empty.
    EngineDetach();
    EXPECT_FALSE(EngineGlobalsNoAttach().attached);
    EXPECT_EQ(EngineGlobalsNoAttach().imageLibrary.handle, nullptr);
    EXPECT_TRUE(EngineGlobalsNoAttach().alphaTable.empty());
    // The first use attaches with the folder of the code.
    EXPECT_EQ(EngineGlobals().engineFolder, EngineModuleFolder());
}

TEST_F(AttachTest, ImageLibraryIsLoadedByNameWhenInstalled) {
    // The probe separates a library that is not installed from one the engine failed to load.
    // Closing it gives back only the probe's own reference, so a handle held by the engine stays
    // valid.
    void* probe = ::dlopen(std::string(kImageLibraryName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!probe)
        GTEST_FAIL() << "the image library is not installed";
    ::dlclose(probe);
    const VzImageLibrary& lib = EngineGlobals().imageLibrary;
    ASSERT_TRUE(lib.IsLoaded());
    EXPECT_NE(lib.Symbol("FreeImage_GetVersion"), nullptr);
    EXPECT_EQ(lib.Symbol("NoSuchFunction"), nullptr);
}

// The loader's error text is kept, yet the message for the user stays empty: a library that is not
// there counts as a feature switched off, not as a fault to report.
TEST_F(AttachTest, MissingEcwLibraryLeavesTheFeaturesOff) {
    const VzEcwLibrary& ecw = EngineGlobals().ecwLibrary;
    EXPECT_FALSE(ecw.filePresent);
    EXPECT_FALSE(ecw.IsAvailable());
    EXPECT_EQ(ecw.handle, nullptr);
    EXPECT_FALSE(ecw.loadError.empty());
    EXPECT_EQ(EcwMissingFunctionMessage(ecw), u"");
}

TEST_F(AttachTest, EcwLibraryWithoutItsEntryPointsNamesTheFirstMissing) {
    // Any library will do as a stand-in that lacks the ECW entry points: zlib, which the engine links.
    Dl_info info{};
    // dladdr finds the file that contains a given address, which gives the path of the loaded zlib
    // without a fixed location. It returns 0 on failure, unlike most calls of its kind.
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&zlibVersion), &info), 0);
    fs::copy_file(info.dli_fname, engine / "libNCSEcw.so");
    EngineAttachAt(U(engine));
    const VzEcwLibrary& ecw = EngineGlobals().ecwLibrary;
    EXPECT_TRUE(ecw.filePresent);
    // The library loads, so the handle is set, but IsAvailable also needs the entry points. Code
    // that tests only the handle would take this library for a working one.
    EXPECT_NE(ecw.handle, nullptr);
    EXPECT_FALSE(ecw.IsAvailable());
    EXPECT_EQ(ecw.missingFunction, u"NCSOpenFileViewW");
    EngineLangTable().Add(u"ECW_NOTSUPP", u"ECW & JP2 is not supported");
    // The message joins the language text of ECW_NOTSUPP, a line feed and the name of the first
    // missing function.
    EXPECT_EQ(EcwMissingFunctionMessage(ecw), u"ECW & JP2 is not supported\nCan't find function 'NCSOpenFileViewW'");
    EngineDetach();
    EXPECT_EQ(EngineGlobalsNoAttach().ecwLibrary.handle, nullptr);
}

}  // namespace
}  // namespace vz_service_test
