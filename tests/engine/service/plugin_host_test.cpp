// The plug-in host with the test plug-ins (tests/engine/service/plugins) copied into an engine folder of
// its own: the scan and the files it refuses, the records' texts, the enable list, the file-type lists,
// drawings read and written through plug-ins, and the option functions of the API.

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/drawing_progress.h"
#include "dialogs/progress_box.h"
#include "foundation/file_times.h"
#include "foundation/path_text.h"
#include "service/plugin_host.h"
#include "service/plugin_records.h"
#include "service/plugin_scan.h"
#include "platform/test_responder.h"
#include "service/recent_files.h"
#include "service_fixture.h"
#include "test_paths.h"

namespace vz_service_test {
namespace {

const fs::path kBuilt = kVzTestPluginDir;

// What the test plug-ins record of the last call made to them.
struct LastCall {
    char entry[32];
    int iface;
    void* drawing;
    char16_t fileName[260];
    char16_t configFolder[260];
    void* progressWindow;
    int previewSize;
    int saveFlag;
};

class PluginHostTest : public ServiceTest {
protected:
    void Install(const char* built, const std::string& as = {}) {
        fs::copy_file(kBuilt / built, engine / (as.empty() ? built : as), fs::copy_options::overwrite_existing);
    }
    // Installs the reader and the writer, scans, reads the enable list and builds the file-type lists.
    void InstallAndStart() {
        Install("Plugin_TestIn.so");
        Install("Plugin_TestOut.so");
        ASSERT_EQ(EngineInitialize(), 1);
    }
    // The record of the last call of a library the engine has loaded; null when it is not loaded.
    const LastCall* Last(const char* file) {
        void* handle = ::dlopen((engine / file).c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!handle)
            return nullptr;
        auto fn = reinterpret_cast<const void* (*)()>(::dlsym(handle, "TestPlug_LastCall"));
        ::dlclose(handle);
        return fn ? static_cast<const LastCall*>(fn()) : nullptr;
    }
    bool IsLoaded(const fs::path& file) {
        void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle)
            ::dlclose(handle);
        return handle != nullptr;
    }
    const std::vector<std::unique_ptr<VzPluginRecord>>& Records() { return EnginePlugins().records; }
};

// A copy of a built plug-in with `bytes` written over it at `offset`, or cut to `cutTo` bytes.
void Damage(const fs::path& file, size_t offset, const std::string& bytes, size_t cutTo = 0) {
    std::string image = ReadBytes(file);
    if (cutTo)
        image.resize(cutTo);
    else
        image.replace(offset, bytes.size(), bytes);
    WriteBytes(file, image);
}

TEST_F(PluginHostTest, ScanMakesOneRecordPerKnownInterface) {
    Install("Plugin_TestIn.so");
    Install("Plugin_TestOut.so");
    EXPECT_EQ(ScanPlugins(), 3);
    ASSERT_EQ(Records().size(), 3u);
    struct Expected {
        int64_t id;
        int32_t kind, index;
        const char16_t *name, *extensions, *filter;
        bool hasOptions;
        bool hasVersion;
        const char16_t* legalNotice;
    } const expected[] = {
        {1, 2, 0, u"Plugin_TestIn", u"tsi,tsj", u"Test drawing (*.tsi)|*.tsi|", true, true, u"\u00a9 2026 Essais"},
        {2, 3, 0, u"Plugin_TestOut", u"tso", u"Test output (*.tso)|*.tso|", false, false, u""},
        {3, 4, 1, u"Plugin_TestOut", u"tsp", u"Test picture (*.tsp)|*.tsp|", false, false, u""},
    };
    for (size_t i = 0; i < 3; ++i) {
        const VzPluginRecord& r = *Records()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(r.id, expected[i].id);
        EXPECT_EQ(r.kind, expected[i].kind);
        EXPECT_EQ(r.interfaceIndex, expected[i].index);
        EXPECT_EQ(r.name, expected[i].name);
        EXPECT_EQ(r.extensions, expected[i].extensions);
        EXPECT_EQ(r.filter, expected[i].filter);
        EXPECT_EQ(r.hasOptions, expected[i].hasOptions);
        // The version and notice the library carries (the second one carries none).
        EXPECT_EQ(r.hasVersion, expected[i].hasVersion);
        EXPECT_EQ(r.version[0], expected[i].hasVersion ? 2 : 0);
        EXPECT_EQ(r.version[3], expected[i].hasVersion ? 40017 : 0);
        EXPECT_EQ(r.copyright, expected[i].legalNotice);
        EXPECT_TRUE(r.enabled);
        if (i == 2) {
            // The plug-in left its name unterminated: the record keeps the 62 characters a name holds,
            // and nothing of what lies behind the buffer.
            EXPECT_EQ(r.interfaceName, std::u16string(62, u'N'));
            EXPECT_EQ(r.description, u"Reads test pictures");
            EXPECT_EQ(r.author, u"");
        } else {
            EXPECT_EQ(r.interfaceName, u"Test interface 0");
            EXPECT_EQ(r.description, u"Reads and writes the test formats (caf\u00e9)");  // Windows-1252 0xE9
            EXPECT_EQ(r.author, u"Zorvix tests");
        }
        const fs::path file = engine / (ToUtf8(r.name) + ".so");
        EXPECT_EQ(r.fileSize, static_cast<uint32_t>(fs::file_size(file)));
        EXPECT_GT(r.fileTime, kFileTimeUnixEpoch);
    }
    // The option file folder was handed over before the extensions were asked for.
    const LastCall* last = Last("Plugin_TestIn.so");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(std::u16string(last->configFolder), EngineGlobals().configFolder);
}

// The program's own plug-ins carry their version (the engine's) and legal notice.
TEST_F(PluginHostTest, TheProgramsPluginsTellTheirVersionAndLegalNotice) {
    for (const char* path : {kVzTestDxfPlugin, kVzTestTmvPlugin, kVzTestIllusPlugin, kVzTestPlotrPlugin}) {
        SCOPED_TRACE(path);
        const VzPluginVersionInfo info = ReadPluginVersionInfo(FromUtf8(path));
        ASSERT_TRUE(info.hasVersion);
        std::u16string version;
        for (int i = 0; i < 4; ++i)
            version += (i ? u"." : u"") + FromUtf8(std::to_string(info.version[i]));
        EXPECT_EQ(version, EngineGlobals().versionText);
        EXPECT_NE(info.legalNotice.find(u"Zorvix"), std::u16string::npos);
    }
    // A library that is no plug-in, and a file that is no library, tell nothing.
    EXPECT_FALSE(ReadPluginVersionInfo(FromUtf8(kVzTestEcwStandIn)).hasVersion);
    EXPECT_FALSE(ReadPluginVersionInfo(FromUtf8(std::string(kVzTestSourceDir) + "/README.md")).hasVersion);
}

TEST_F(PluginHostTest, FilesThatAreNoPluginsAreSkippedWithoutRunningTheirCode) {
    Install("Plugin_TestIn.so");
    Install("Plugin_TestNoMark.so");
    Install("Plugin_TestNoCount.so");
    Install("Plugin_TestIn.so", "Other_TestIn.so");     // wrong name
    Install("Plugin_TestIn.so", "plugin_Lower.so");     // the prefix is case-sensitive
    Install("Plugin_TestIn.so", "Plugin_Arm.so");       // another architecture
    Damage(engine / "Plugin_Arm.so", 18, std::string("\xB7\x00", 2));  // e_machine: AArch64
    Install("Plugin_TestIn.so", "Plugin_Short.so");     // cut off inside its section table
    Damage(engine / "Plugin_Short.so", 0, {}, 300);
    Install("Plugin_TestIn.so", "Plugin_Big.so");       // a 32-bit class byte
    Damage(engine / "Plugin_Big.so", 4, "\x01");
    WriteBytes(engine / "Plugin_Text.so", "VIZENTA_PLUGIN is not a library\n");
    WriteBytes(engine / "Plugin_Empty.so", "");
    fs::create_directories(engine / "Plugin_Folder.so");

    EXPECT_EQ(ScanPlugins(), 1);
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0]->name, u"Plugin_TestIn");
    for (const char* name : {"Plugin_TestNoMark.so", "Other_TestIn.so", "plugin_Lower.so", "Plugin_Arm.so",
                             "Plugin_Short.so", "Plugin_Big.so"})
        EXPECT_FALSE(IsLoaded(engine / name)) << name;
}

// The marker's rules: its first 14 characters must be exactly "VIZENTA_PLUGIN"; what follows (a version,
// any text) does not matter. The variants are made by objcopy, which rewrites the section (and its size)
// as the ELF format has it, independently of the engine's reader.
TEST_F(PluginHostTest, MarkerRules) {
    if (std::system("objcopy --version > /dev/null 2>&1") != 0)
        GTEST_FAIL() << "objcopy is not installed";
    struct Case {
        const char* marker;
        int32_t count;
    } const cases[] = {
        {"VIZENTA_PLUGIN", 2},
        {"VIZENTA_PLUGIN 2.1", 2},
        {"VIZENTA_PLUGIN version 10.4, built for the tests with a long note", 2},
        {"VIZENTA_PLUGI", 0},
        {"VIZENTA_PLUGXN 2.1", 0},
        {"vizenta_plugin 2.1", 0},
        {" VIZENTA_PLUGIN", 0},
        {"", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        const fs::path markerFile = root / "marker.bin";
        WriteBytes(markerFile, c.marker);
        const fs::path plugin = engine / ("Plugin_Marker" + std::to_string(n++) + ".so");
        const std::string command = "objcopy --update-section .vizenta_plugin=" + markerFile.string() + " " +
                                    (kBuilt / "Plugin_TestIn.so").string() + " " + plugin.string();
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(CheckPluginFile(U(plugin), nullptr), c.count);
        EXPECT_FALSE(IsLoaded(plugin));
    }
}

TEST(PluginRecordTest, ExtensionsOneByOne) {
    struct Case {
        const char16_t* list;
        size_t count;
        const char16_t *first, *second, *farPast;
    } const cases[] = {
        {u"", 0, u"", u"", u""},
        {u"dxf", 1, u"dxf", u"dxf", u"dxf"},
        {u"tsi,tsj", 2, u"tsi", u"tsj", u"tsj"},
        {u"a,,b", 3, u"a", u"", u"b"},
    };
    for (const Case& c : cases) {
        VzPluginRecord record(kVzPluginImport, 0, u"Plugin_X", nullptr);
        record.extensions = c.list;
        SCOPED_TRACE(ToUtf8(c.list));
        EXPECT_EQ(record.CountExtensions(), c.count);
        EXPECT_EQ(record.GetExtension(0), c.first);
        EXPECT_EQ(record.GetExtension(1), c.second);
        EXPECT_EQ(record.GetExtension(99), c.farPast);
    }
    // Compared in the 5-character form file names give: a longer extension never matches a file.
    VzPluginRecord record(kVzPluginImport, 0, u"Plugin_X", nullptr);
    record.extensions = u"longext";
    EXPECT_FALSE(record.HasExtension(GetFileExtension(u"/d/plan.longext")));
}

TEST_F(PluginHostTest, CheckAndKindOfOneLibrary) {
    Install("Plugin_TestIn.so");
    Install("Plugin_TestOut.so");
    Install("Plugin_TestNoCount.so");
    bool hasOptions = false;
    EXPECT_EQ(CheckPluginFile(U(engine / "Plugin_TestIn.so"), &hasOptions), 2);
    EXPECT_TRUE(hasOptions);
    EXPECT_EQ(CheckPluginFile(U(engine / "Plugin_TestOut.so"), &hasOptions), 2);
    EXPECT_FALSE(hasOptions);
    EXPECT_EQ(CheckPluginFile(U(engine / "Plugin_TestNoCount.so"), &hasOptions), 0);
    EXPECT_EQ(CheckPluginFile(U(engine / "Plugin_Missing.so"), &hasOptions), 0);
    EXPECT_EQ(GetPluginIType(U(engine / "Plugin_TestOut.so"), 1), 4);
    EXPECT_EQ(GetPluginIType(U(engine / "Plugin_TestIn.so"), 1), 7);
    EXPECT_EQ(GetPluginIType(U(engine / "Plugin_Missing.so"), 0), 0);
    // Nothing stays loaded after the checks.
    EXPECT_FALSE(IsLoaded(engine / "Plugin_TestIn.so"));
}

TEST_F(PluginHostTest, EnableListNamesRecordsWithoutRegardToCase) {
    Install("Plugin_TestIn.so");
    Install("Plugin_TestOut.so");
    ScanPlugins();
    const fs::path list = root / "list.plc";
    WriteBytes(list,
               "PLUGIN_TESTOUT 1 0\n"          // capitals still name the record
               "Plugin_TestIn 5 0\n"           // no interface 5
               "Plugin_TestOut x 0\n"          // not a number
               "Plugin_TestOut 0\n"            // a value missing
               "Plugin_TestNone 0 0\n"         // no such record
               + std::string(400, 'P') + " 0 0\n"
               "\n");
    LoadPluginList(U(list));
    EXPECT_TRUE(Records()[0]->enabled);
    EXPECT_TRUE(Records()[1]->enabled);
    EXPECT_FALSE(Records()[2]->enabled);

    LoadPluginList(U(root / "missing.plc"));  // changes nothing
    EXPECT_FALSE(Records()[2]->enabled);

    SavePluginList(U(list));
    EXPECT_EQ(ReadBytes(list), "Plugin_TestIn 0 1\nPlugin_TestOut 0 1\nPlugin_TestOut 1 0\n");
    Records()[2]->enabled = true;
    LoadPluginList(U(list));
    EXPECT_FALSE(Records()[2]->enabled);
}

TEST_F(PluginHostTest, StartAndShutdownKeepTheEnableList) {
    InstallAndStart();
    EnginePlugins().records[0]->enabled = false;
    ASSERT_EQ(EngineUninitialize(1), 1);
    EXPECT_EQ(ReadBytes(ConfigFolder() / "Vizenta.plc"),
              "Plugin_TestIn 0 0\nPlugin_TestOut 0 1\nPlugin_TestOut 1 1\n");
    ResetAll();
    EngineAttachAt(U(engine));
    ASSERT_EQ(EngineInitialize(), 1);
    EXPECT_FALSE(Records()[0]->enabled);
    EXPECT_EQ(EngineFileTypes().openCount, 1u);  // only the engine's own type
}

TEST_F(PluginHostTest, FileTypeListsHoldTheEnabledExtensions) {
    InstallAndStart();
    const VzFileTypeLists& types = EngineFileTypes();
    ASSERT_EQ(types.openCount, 3u);
    EXPECT_EQ(types.open[0].extension, u"vzd");
    EXPECT_EQ(types.open[1].extension, u"tsi");
    EXPECT_EQ(types.open[2].extension, u"tsj");
    EXPECT_EQ(types.open[2].filter, u"Test drawing (*.tsi)|*.tsi|");
    ASSERT_EQ(types.saveCount, 2u);
    EXPECT_EQ(types.save[1].extension, u"tso");

    for (auto& record : EnginePlugins().records)
        record->enabled = false;
    BuildFileFilters();
    EXPECT_EQ(types.openCount, 1u);
    EXPECT_EQ(types.saveCount, 1u);
    EXPECT_EQ(types.save[0].filter, u"Vizenta drawing  (*.vzd)|*.vzd|");
}

TEST_F(PluginHostTest, DrawingsAreReadThroughTheReaderOfTheirExtension) {
    InstallAndStart();
    VzDrawing drawing;
    drawing.ResetToDefaults();
    drawing.SetFileName(u"/before.vzd");
    WriteBytes(root / "good.TSJ", "OK drawing");
    WriteBytes(root / "bad.tsi", "something else");

    EXPECT_EQ(vzDrwLoad(&drawing, U(root / "good.TSJ").c_str(), nullptr), 1);
    const LastCall* last = Last("Plugin_TestIn.so");
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->entry, "Import");
    EXPECT_EQ(last->iface, 0);
    EXPECT_EQ(last->drawing, &drawing);
    EXPECT_EQ(std::u16string(last->fileName), U(root / "good.TSJ"));
    EXPECT_EQ(drawing.GetFileName(), U(root / "good.TSJ"));

    ASSERT_NE(drawing.ModelSpace()->FirstEntity(), nullptr);  // the line the reader added

    // A failed import shows and leaves the plug-in's message, and an emptied drawing not named after the
    // file.
    std::u16string shown;
    auto answer = [&shown](VzModal& m) -> intptr_t {
        shown = m.text;
        return IDOK;
    };
    VzTestResponder::Expect(VzModalKind::MessageBox, answer);
    EXPECT_EQ(vzDrwLoad(&drawing, U(root / "bad.tsi").c_str(), nullptr), 0);
    EXPECT_EQ(shown, u"Can not load the file\n" + U(root / "bad.tsi") + u"\nNot a test drawing");
    EXPECT_EQ(LoaderMessage(), u"Not a test drawing");
    EXPECT_EQ(ErrorCode(), static_cast<uint32_t>(kVzErrLoad));
    EXPECT_NE(drawing.GetFileName(), U(root / "bad.tsi"));
    EXPECT_EQ(drawing.ModelSpace()->FirstEntity(), nullptr);

    // Only the file that loaded went into the recent-files list.
    EXPECT_NE(MruFindFile(EngineMruList(), U(root / "good.TSJ")), nullptr);
    EXPECT_EQ(MruFindFile(EngineMruList(), U(root / "bad.tsi")), nullptr);

    // No enabled reader declares the extension: nothing is called, and the box has no message to add.
    WriteBytes(root / "other.xyz", "OK");
    VzTestResponder::Expect(VzModalKind::MessageBox, answer);
    EXPECT_EQ(vzDrwLoad(&drawing, U(root / "other.xyz").c_str(), nullptr), 0);
    EXPECT_EQ(shown, u"Can not load the file\n" + U(root / "other.xyz"));
    EnginePlugins().records[0]->enabled = false;
    VzTestResponder::Expect(VzModalKind::MessageBox, answer);
    EXPECT_EQ(vzDrwLoad(&drawing, U(root / "good.TSJ").c_str(), nullptr), 0);
}

TEST_F(PluginHostTest, AReaderFillsTheDrawingThroughTheEnginesExports) {
    InstallAndStart();
    VzDrawing drawing;
    drawing.ResetToDefaults();
    WriteBytes(root / "good.tsi", "OK drawing");
    ASSERT_EQ(vzDrwLoad(&drawing, U(root / "good.tsi").c_str(), nullptr), 1);

    // The plug-in found vzDrwGetFirstObject and vzBlockAddLine by name and added one line.
    HANDLE model = vzDrwGetFirstObject(&drawing, 10);
    ASSERT_EQ(model, drawing.ModelSpace());
    HANDLE line = vzBlockGetFirstEnt(model);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(vzBlockGetNextEnt(model, line), nullptr);
    EXPECT_EQ(vzPropGetInt(line, vzapi::VZ_PROP_ENT_TYPE), vzapi::VZ_ENT_LINE);
    EXPECT_EQ(vzPropGetFloat(line, vzapi::VZ_PROP_LINE_XSTA), 1.0);
    EXPECT_EQ(vzPropGetFloat(line, vzapi::VZ_PROP_LINE_YSTA), 2.0);
    EXPECT_EQ(vzPropGetFloat(line, vzapi::VZ_PROP_LINE_XEND), 3.0);
    EXPECT_EQ(vzPropGetFloat(line, vzapi::VZ_PROP_LINE_YEND), 4.0);
}

TEST_F(PluginHostTest, AWriterReadsTheDrawingItIsGivenAndItsUnitsChangeIsUndone) {
    InstallAndStart();
    VzDrawing drawing;
    drawing.ResetToDefaults();
    vzBlockAddLine(drawing.ModelSpace(), 0, 0, 1, 1);
    vzBlockAddLine(drawing.ModelSpace(), 1, 1, 2, 0);
    drawing.units.linearUnits = 2;
    const VzUnitsRecord before = drawing.units;

    ASSERT_EQ(vzDrwSave(&drawing, U(root / "out.tso").c_str(), 0, nullptr), 1);
    // The plug-in counted the entities through the engine's exports and saw the units it set itself ...
    EXPECT_EQ(ReadBytes(root / "out.tso"), "written by interface 0: 2 entities, units 5");
    // ... which the drawing no longer has after the save.
    EXPECT_EQ(std::memcmp(&drawing.units, &before, sizeof before), 0);
    EXPECT_EQ(drawing.GetFileName(), U(root / "out.tso"));
    const LastCall* last = Last("Plugin_TestOut.so");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->drawing, &drawing);
    EXPECT_EQ(last->previewSize, 0);
    // Only the target is left in the folder: the plug-in wrote a temporary file beside it, which kept the
    // extension, and which replaced the target.
    const std::string written = ToUtf8(last->fileName);
    EXPECT_EQ(fs::path(written).parent_path(), root);
    EXPECT_EQ(fs::path(written).extension(), ".tso");
    EXPECT_FALSE(fs::exists(written));
}

TEST_F(PluginHostTest, AFailedSaveKeepsTheFileAndTheDrawingAndShowsThePluginsMessage) {
    InstallAndStart();
    VzDrawing drawing;
    drawing.ResetToDefaults();
    drawing.SetFileName(u"/before.vzd");
    drawing.units.linearUnits = 3;
    const fs::path target = root / "fail.tso";
    WriteBytes(target, "the old file");

    std::u16string shown, caption;
    uint32_t type = 0;
    VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& m) -> intptr_t {
        shown = m.text;
        caption = m.caption;
        type = m.type;
        return IDOK;
    });
    EXPECT_EQ(vzDrwSave(&drawing, U(target).c_str(), 0, nullptr), 0);
    EXPECT_EQ(shown, u"Can not save the file\n" + U(target) + u"\nPlugin error: Disk full");
    EXPECT_EQ(caption, EngineGlobals().appName);
    EXPECT_EQ(type, static_cast<uint32_t>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(ErrorCode(), static_cast<uint32_t>(kVzErrSave));
    EXPECT_EQ(std::u16string(vzGetErrorStr()), u"Disk full");
    // The plug-in wrote part of its file before it failed: the old file stays whole, and nothing else is
    // left beside it.
    EXPECT_EQ(ReadBytes(target), "the old file");
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(root))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
    // The drawing is as it was.
    EXPECT_EQ(drawing.GetFileName(), u"/before.vzd");
    EXPECT_EQ(drawing.units.linearUnits, 3);

    // No writer for the extension (an image loader's, a reader's, an unknown one): the box without a
    // plug-in's message, nothing written.
    for (const char* name : {"out.tsp", "out.tsi", "out.xyz"}) {
        SCOPED_TRACE(name);
        VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& m) -> intptr_t {
            shown = m.text;
            return IDOK;
        });
        EXPECT_EQ(vzDrwSave(&drawing, U(root / name).c_str(), 0, nullptr), 0);
        EXPECT_EQ(shown, u"Can not save the file\n" + U(root / name));
        EXPECT_EQ(ErrorCode(), static_cast<uint32_t>(kVzErrSave));
        EXPECT_EQ(std::u16string(vzGetErrorStr()), u"Save error");
        EXPECT_FALSE(fs::exists(root / name));
    }
}

TEST_F(PluginHostTest, ASaveReplacesTheFileOnlyWithWhatTheWriterWrote) {
    InstallAndStart();
    VzDrawing drawing;
    drawing.ResetToDefaults();
    vzBlockAddLine(drawing.ModelSpace(), 0, 0, 1, 1);
    // Writers that report success for a file they did not write where they were told to: the target keeps
    // its contents, the save fails, and no temporary file is left beside it.
    for (const char* name : {"nothing.tso", "elsewhere.tso"}) {
        SCOPED_TRACE(name);
        const fs::path target = root / "saves" / name;
        fs::create_directories(target.parent_path());
        WriteBytes(target, "the old file");
        std::u16string shown;
        VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& m) -> intptr_t {
            shown = m.text;
            return IDOK;
        });
        EXPECT_EQ(vzDrwSave(&drawing, U(target).c_str(), 0, nullptr), 0);
        EXPECT_EQ(shown, u"Can not save the file\n" + U(target));
        EXPECT_EQ(ErrorCode(), static_cast<uint32_t>(kVzErrSave));
        EXPECT_EQ(ReadBytes(target), "the old file");
        // (What the plug-in wrote under a name of its own is its own.)
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(target.parent_path()))
            if (entry.path().filename().string().front() == '.' && entry.path().extension() != ".moved")
                left.push_back(entry.path().filename().string());
        EXPECT_TRUE(left.empty()) << left.front();
        fs::remove_all(target.parent_path());
    }
}

// What the progress hook saw: the box and each report.
struct ProgressSeen {
    VzProgressBox* box = nullptr;
    std::vector<std::pair<int32_t, int64_t>> reports;
};
ProgressSeen g_progressSeen;

void CountProgress(VzProgressBox& box, int32_t kind, int64_t value, std::u16string_view) {
    g_progressSeen.box = &box;
    g_progressSeen.reports.emplace_back(kind, value);
}

TEST_F(PluginHostTest, PluginsDriveTheProgressBoxOfTheCall) {
    InstallAndStart();
    const DrawingProgressHooks keptHooks = EngineDrawingProgress();
    EngineDrawingProgress().report = CountProgress;
    g_progressSeen = {};
    VzDrawing drawing;
    drawing.ResetToDefaults();
    WriteBytes(root / "good.tsi", "OK drawing");
    // The box is only handed on here, never opened.
    VzProgressBox boxOfTheCall;
    VzProgressBox* box = &boxOfTheCall;

    std::u16string error;
    ASSERT_TRUE(drawing.LoadFile(U(root / "good.tsi"), &error, box, false));
    // The plug-in reported with the drawing, with null and with an address that is no drawing: only the
    // first counted, and they reached the box of the call.
    EXPECT_EQ(g_progressSeen.box, box);
    const std::vector<std::pair<int32_t, int64_t>> imported = {{2, 1}, {3, 0}};
    EXPECT_EQ(g_progressSeen.reports, imported);
    EXPECT_EQ(drawing.progressBox, nullptr);  // the box belongs to the call only

    g_progressSeen = {};
    ASSERT_TRUE(drawing.SaveFile(U(root / "out.tso"), nullptr, 0, nullptr, box));
    const std::vector<std::pair<int32_t, int64_t>> exported = {{4, 1}};
    EXPECT_EQ(g_progressSeen.reports, exported);

    // Without a box (the API's loads and saves have no view to show one over) nothing is reported.
    g_progressSeen = {};
    ASSERT_EQ(vzDrwLoad(&drawing, U(root / "good.tsi").c_str(), nullptr), 1);
    EXPECT_TRUE(g_progressSeen.reports.empty());
    EngineDrawingProgress() = keptHooks;
}

TEST_F(PluginHostTest, OptionFunctionsReachTheFirstRecordOfTheName) {
    InstallAndStart();
    EXPECT_EQ(vzPlugSetOption(u"plugin_testin", u"units", u"feet", 5), 7);
    const LastCall* last = Last("Plugin_TestIn.so");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->saveFlag, 1);
    EXPECT_EQ(std::u16string(vzPlugGetOption(u"Plugin_TestIn", u"units")), u"feet");
    EXPECT_EQ(vzPlugGetOption2(u"PLUGIN_TESTIN", u"units"), 1);

    // A name no record has: an empty text and 0.
    EXPECT_EQ(std::u16string(vzPlugGetOption(u"Plugin_None", u"units")), u"");
    EXPECT_EQ(vzPlugGetOption2(u"Plugin_None", u"units"), 0);
    EXPECT_EQ(vzPlugSetOption(u"Plugin_None", u"units", u"feet", 0), 0);
    EXPECT_EQ(vzPlugSetOption(nullptr, nullptr, nullptr, 0), 0);

    // Without an option dialog the plug-in has no options, though it exports the option entry points.
    EXPECT_EQ(vzPlugSetOption(u"Plugin_TestOut", u"units", u"feet", 0), 0);
    EXPECT_EQ(std::u16string(vzPlugGetOption(u"Plugin_TestOut", u"units")), u"");
    EXPECT_EQ(vzPlugGetOption2(u"Plugin_TestOut", u"units"), 1);
}

}  // namespace
}  // namespace vz_service_test
