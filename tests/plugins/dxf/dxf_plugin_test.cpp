// The plug-in's entry points and its option file: what the host is told, the options and their file
// dxf.cfg, and exports that cannot be written.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <iterator>

#include "dxf_fixture.h"
#include "support/killed_save.h"
#include "test_paths.h"

namespace dxf_plugin_test {

using namespace dxf_test;

class DxfPluginTest : public DxfTest {
protected:
    int Set(const char16_t* key, const char16_t* value) {
        return plugin.Entry<SetOptionFn>("VzPlug_SetOption")(key, value, 0);
    }
    void Load(const fs::path& folder) { plugin.Entry<LoadOptionsFn>("VzPlug_LoadOptions")(U16(folder).c_str()); }
    // The options the plug-in holds, as its option file states them once rewritten.
    std::string Options(const fs::path& folder) {
        Load(folder);
        auto dialog = plugin.Entry<void (*)(int, void*, unsigned char)>("VzPlug_DlgOptions");
        dialog(1, nullptr, 1);
        return ReadBytes(folder / "dxf.cfg");
    }
    void TearDown() override {
        // The other tests of the process find the defaults again, and no option file of a removed folder.
        const fs::path folder = TempDir() / "reset";
        fs::create_directories(folder);
        Load(folder);
        Set(u"IMP_DIMBLOCK", u"T");
        Set(u"IMP_HATCHBLOCK", u"T");
        Set(u"IMP_PLINECIRCLE", u"1");
        Set(u"EXP_DXFPREC", u"10");
        Load(TempDir() / "no such folder");
        DxfTest::TearDown();
    }
};

std::string OptionText(int precision, int dim, int hatch, int circle) {
    return "EXP_FILEVER=0\nEXP_DXFPREC=" + std::to_string(precision) + "\nIMP_DIMBLOCK=" + std::to_string(dim) +
           "\nIMP_HATCHBLOCK=" + std::to_string(hatch) + "\nIMP_PLINECIRCLE=" + std::to_string(circle) + "\n";
}

TEST_F(DxfPluginTest, TheEngineListsTheDxfTypeForReadingAndWriting) {
    // The engine's plug-in records name the plug-in: its options are reached by its file title.
    EXPECT_EQ(vzPlugSetOption(u"Plugin_Xchg", u"EXP_DXFPREC", u"10", 0), 1);
    EXPECT_EQ(vzPlugSetOption(u"Plugin_Xchg", u"NO_SUCH_OPTION", u"1", 0), 0);
    // A saved drawing with the extension goes to the writer.
    vzBlockAddLine(model, 0, 0, 1, 1);
    const fs::path path = Save("plan.DXF");
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(ReadBytes(path).rfind("  0\r\nSECTION\r\n", 0), 0u);
}

TEST_F(DxfPluginTest, InterfacesTheirKindsNamesAndExtensions) {
    EXPECT_EQ(plugin.Entry<int (*)()>("VzPlug_CountIfaces")(), 2);
    auto kind = plugin.Entry<int (*)(int)>("VzPlug_GetIType");
    EXPECT_EQ(kind(0), 2);
    EXPECT_EQ(kind(1), 3);
    EXPECT_EQ(kind(2), 0);
    EXPECT_EQ(kind(-1), 0);

    auto names = plugin.Entry<void (*)(int, char*, char*, char*)>("VzPlug_GetIName");
    auto ext = plugin.Entry<void (*)(int, char*, char*)>("VzPlug_GetFileExt");
    struct Case {
        int iface;
        const char *name, *description;
    } const cases[] = {
        {0, "Read AutoCAD drawing (DXF)", "Allows to read a drawing of AutoCAD DXF format"},
        {1, "Write AutoCAD drawing (DXF)", "Allows to write a drawing of AutoCAD DXF format"},
    };
    for (const Case& c : cases) {
        char name[64], description[256], author[64], extension[16], filter[64];
        std::memset(author, 'x', sizeof author);
        names(c.iface, name, description, author);
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(description, c.description);
        EXPECT_GT(std::strlen(author), 0u);
        EXPECT_LT(std::strlen(author), 64u);
        ext(c.iface, extension, filter);
        EXPECT_STREQ(extension, "dxf");
        EXPECT_STREQ(filter, "AutoCAD Drawing eXchange Format (*.dxf)|*.dxf|");
    }
    // Another index leaves every buffer as the host filled it.
    for (int iface : {2, -1}) {
        char name[64], description[256], author[64], extension[16], filter[64];
        std::memset(name, 'n', sizeof name);
        std::memset(description, 'd', sizeof description);
        std::memset(author, 'a', sizeof author);
        std::memset(extension, 'e', sizeof extension);
        std::memset(filter, 'f', sizeof filter);
        names(iface, name, description, author);
        ext(iface, extension, filter);
        EXPECT_EQ(std::string(name, sizeof name), std::string(sizeof name, 'n'));
        EXPECT_EQ(std::string(description, sizeof description), std::string(sizeof description, 'd'));
        EXPECT_EQ(std::string(author, sizeof author), std::string(sizeof author, 'a'));
        EXPECT_EQ(std::string(extension, sizeof extension), std::string(sizeof extension, 'e'));
        EXPECT_EQ(std::string(filter, sizeof filter), std::string(sizeof filter, 'f'));
    }
    char16_t value[256];
    std::fill(std::begin(value), std::end(value), u'v');
    EXPECT_EQ(plugin.Entry<int (*)(const char16_t*, char16_t*)>("VzPlug_GetOption")(u"EXP_DXFPREC", value), 0);
    EXPECT_EQ(value[0], u'v');
    char preview[16] = {};
    EXPECT_EQ(plugin.Entry<int (*)(const char16_t*, void*, int)>("VzPlug_GetPreview")(u"x.dxf", preview, 16), 0);
}

TEST_F(DxfPluginTest, WrongInterfacesAndUnreadableFilesChangeNothing) {
    vzBlockAddLine(model, 0, 0, 1, 1);
    const fs::path target = TempDir() / "wrong.dxf";
    auto exportFn = plugin.Entry<ExportFn>("VzPlug_Export");
    auto importFn = plugin.Entry<ImportFn>("VzPlug_Import");
    EXPECT_EQ(exportFn(0, drawing, U16(target).c_str(), nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(exportFn(2, drawing, U16(target).c_str(), nullptr, 0, nullptr, nullptr), 0);
    EXPECT_FALSE(fs::exists(target));

    // The write interface does not read, and a file that cannot be read leaves the drawing; neither writes a
    // message.
    const fs::path source = TempDir() / "in.dxf";
    WriteBytes(source, "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    char16_t error[64];
    std::fill(std::begin(error), std::end(error), u'e');
    EXPECT_EQ(importFn(1, drawing, U16(source).c_str(), nullptr, error), 0);
    EXPECT_EQ(importFn(0, drawing, U16(TempDir() / "missing.dxf").c_str(), nullptr, error), 0);
    EXPECT_EQ(importFn(0, drawing, nullptr, nullptr, error), 0);
    EXPECT_EQ(vzPropGetInt(model, VZ_PROP_BLOCK_NENTS), 1);
    // The read interface reads the file into the drawing, which it empties first.
    EXPECT_EQ(importFn(0, drawing, U16(source).c_str(), nullptr, error), 1);
    EXPECT_EQ(vzPropGetInt(vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL), VZ_PROP_BLOCK_NENTS), 0);
    EXPECT_EQ(error[0], u'e');
}

TEST_F(DxfPluginTest, ExportThatCannotBeWrittenFailsAndLeavesNoFile) {
    vzBlockAddLine(model, 0, 0, 1, 1);
    auto exportFn = plugin.Entry<ExportFn>("VzPlug_Export");

    // A folder that does not exist.
    const fs::path missing = TempDir() / "missing" / "out.dxf";
    EXPECT_EQ(exportFn(1, drawing, U16(missing).c_str(), nullptr, 0, nullptr, nullptr), 0);
    EXPECT_FALSE(fs::exists(missing.parent_path()));
    EXPECT_EQ(vzDrwSave(drawing, U16(missing).c_str(), 0, nullptr), 0);

    // A "folder" that is a file.
    WriteBytes(TempDir() / "plain", "x");
    EXPECT_EQ(exportFn(1, drawing, U16(TempDir() / "plain" / "out.dxf").c_str(), nullptr, 0, nullptr, nullptr), 0);

    // A handle that is no drawing writes nothing.
    const fs::path stray = TempDir() / "stray.dxf";
    int notADrawing = 0;
    EXPECT_EQ(exportFn(1, &notADrawing, U16(stray).c_str(), nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(exportFn(1, nullptr, U16(stray).c_str(), nullptr, 0, nullptr, nullptr), 0);
    EXPECT_FALSE(fs::exists(stray));
}

// A pipe, a device or a folder named .dxf is neither read nor replaced, through the engine or through the
// plug-in's own entry points: the read is refused at once (a pipe never holds it) and the write leaves it
// as it was.
TEST_F(DxfPluginTest, PipesDevicesAndFoldersAreNeitherReadNorReplaced) {
    const fs::path dir = TempDir() / "not_files";
    const std::vector<std::string> names = file_test::MakeNotFiles(dir, ".dxf");
    file_test::ExpectNotFilesRefused(drawing, dir, names, true);
    auto exportFn = plugin.Entry<ExportFn>("VzPlug_Export");
    auto importFn = plugin.Entry<ImportFn>("VzPlug_Import");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::u16string path = U16(dir / name);
        char16_t error[64] = {};
        EXPECT_EQ(not_a_file::WithinDeadline(dir / names[0], [&] { return importFn(0, drawing, path.c_str(), nullptr, error); }),
                  0);
        const not_a_file::Entry was = not_a_file::Look(dir / name);
        vzBlockAddLine(vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL), 0, 0, 1, 1);
        if (name.rfind("zero", 0) != 0)
            EXPECT_EQ(exportFn(1, drawing, path.c_str(), nullptr, 0, nullptr, nullptr), 0);
        EXPECT_EQ(not_a_file::Look(dir / name), was);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), std::ptrdiff_t(names.size()));
}

TEST_F(DxfPluginTest, ExportIntoAReadOnlyFolderKeepsTheEarlierFile) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    vzBlockAddLine(model, 0, 0, 1, 1);
    auto exportFn = plugin.Entry<ExportFn>("VzPlug_Export");
    const fs::path folder = TempDir() / "readonly";
    fs::create_directories(folder);
    WriteBytes(folder / "old.dxf", "earlier contents");
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    EXPECT_EQ(exportFn(1, drawing, U16(folder / "old.dxf").c_str(), nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(vzDrwSave(drawing, U16(folder / "old.dxf").c_str(), 0, nullptr), 0);
    EXPECT_EQ(vzDrwSave(drawing, U16(folder / "new.dxf").c_str(), 0, nullptr), 0);
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(ReadBytes(folder / "old.dxf"), "earlier contents");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// The process may write files of a few kilobytes only, as on a disk that is full: the write fails half-way.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(DxfPluginTest, ExportThatRunsOutOfSpaceFailsAndKeepsTheEarlierFile) {
    for (int i = 0; i < 2000; ++i)
        vzBlockAddLine(model, i, 0, i, 1);
    const fs::path folder = TempDir() / "full";
    fs::create_directories(folder);
    WriteBytes(folder / "old.dxf", "earlier contents");
    auto exportFn = plugin.Entry<ExportFn>("VzPlug_Export");
    {
        const FileSizeLimit limit(16384);
        EXPECT_EQ(exportFn(1, drawing, U16(folder / "old.dxf").c_str(), nullptr, 0, nullptr, nullptr), 0);
        EXPECT_EQ(vzDrwSave(drawing, U16(folder / "old.dxf").c_str(), 0, nullptr), 0);
        EXPECT_EQ(vzDrwSave(drawing, U16(folder / "new.dxf").c_str(), 0, nullptr), 0);
    }
    EXPECT_EQ(ReadBytes(folder / "old.dxf"), "earlier contents");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    // With room enough the same export succeeds.
    EXPECT_EQ(exportFn(1, drawing, U16(folder / "old.dxf").c_str(), nullptr, 0, nullptr, nullptr), 1);
    EXPECT_GT(fs::file_size(folder / "old.dxf"), 16384u);
}

// An export killed midway keeps the earlier file whole. What it leaves is the file the engine handed the
// plug-in to fill by its name, named with the killed process; the next export of the file clears it, and
// what the plug-in's own writer left beside it, but never the file of an export still going on.
TEST_F(DxfPluginTest, AKilledExportLeavesNothingTheNextExportDoesNotClear) {
    for (int i = 0; i < 5000; ++i)
        vzBlockAddLine(model, i, 0, i, 1);
    const fs::path folder = TempDir() / "killed";
    fs::create_directories(folder);
    const fs::path target = folder / "plan.dxf";
    ASSERT_EQ(vzDrwSave(drawing, U16(target).c_str(), 0, nullptr), 1);
    const std::string earlier = ReadBytes(target);
    ASSERT_GT(earlier.size(), 100000u);

    const pid_t killed = killed_save::KillDuring([&] { vzDrwSave(drawing, U16(target).c_str(), 0, nullptr); },
                                                 earlier.size() / 2);
    ASSERT_GT(killed, 0);
    EXPECT_EQ(ReadBytes(target), earlier);
    const std::string mark = ".plan.dxf.tmp-" + std::to_string(killed) + "-";
    for (const std::string& name : killed_save::Names(folder.string()))
        if (name != "plan.dxf")
            EXPECT_EQ(name.rfind(mark, 0), 0u) << name;
    EXPECT_LE(killed_save::Names(folder.string()).size(), 2u);

    killed_save::LiveProcess live;
    ASSERT_GT(live.Pid(), 0);
    const std::string kept = killed_save::FakeTemporary(folder.string(), "plan.dxf", live.Pid(), ".dxf");
    ASSERT_EQ(vzDrwSave(drawing, U16(target).c_str(), 0, nullptr), 1);
    EXPECT_EQ(killed_save::Names(folder.string()), (std::vector<std::string>{kept, "plan.dxf"}));
    EXPECT_EQ(ReadBytes(target), earlier);
}

TEST_F(DxfPluginTest, ExportDirectlyReplacesTheFileWhole) {
    vzBlockAddCircle(model, 1, 2, 3, 0);
    const fs::path target = TempDir() / "direct.dxf";
    WriteBytes(target, "old");
    auto exportFn = plugin.Entry<ExportFn>("VzPlug_Export");
    EXPECT_EQ(exportFn(1, drawing, U16(target).c_str(), nullptr, 0, nullptr, nullptr), 1);
    const std::vector<Row> rows = ReadWithEzdxf(target);
    EXPECT_EQ(RowsOf(rows, "ENT").size(), 1u);
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(TempDir())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);  // no temporary file left beside it
}

TEST_F(DxfPluginTest, SettingOptionsAndTheirFile) {
    const fs::path folder = TempDir() / "config";
    fs::create_directories(folder);
    Load(folder);
    struct Case {
        const char16_t *key, *value;
        int result;
        std::string file;  // the option file afterwards
    } const cases[] = {
        {u"EXP_DXFPREC", u"16", 1, OptionText(16, 1, 1, 1)},
        {u"EXP_DXFPREC", u"17", 0, OptionText(16, 1, 1, 1)},
        {u"EXP_DXFPREC", u"-1", 0, OptionText(16, 1, 1, 1)},
        {u"EXP_DXFPREC", u"  4 mm", 1, OptionText(4, 1, 1, 1)},
        {u"EXP_DXFPREC", u"abc", 1, OptionText(0, 1, 1, 1)},
        {u"exp_dxfprec", u"5", 0, OptionText(0, 1, 1, 1)},
        {u"EXP_DXFPREC ", u"5", 0, OptionText(0, 1, 1, 1)},
        {u"IMP_DIMBLOCK", u"1", 1, OptionText(0, 0, 1, 1)},
        {u"IMP_DIMBLOCK", u"t", 1, OptionText(0, 1, 1, 1)},
        {u"IMP_HATCHBLOCK", u"F", 1, OptionText(0, 1, 0, 1)},
        {u"IMP_HATCHBLOCK", u"T", 1, OptionText(0, 1, 1, 1)},
        {u"IMP_PLINECIRCLE", u"T", 1, OptionText(0, 1, 1, 0)},
        {u"IMP_PLINECIRCLE", u"1", 1, OptionText(0, 1, 1, 1)},
        {u"EXP_FILEVER", u"12", 1, OptionText(0, 1, 1, 1)},
        {u"NOTHING", u"1", 0, OptionText(0, 1, 1, 1)},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        fs::remove(folder / "dxf.cfg");
        EXPECT_EQ(Set(cases[i].key, cases[i].value), cases[i].result);
        // An accepted change rewrites the file; a refused one leaves it alone.
        EXPECT_EQ(fs::exists(folder / "dxf.cfg"), cases[i].result == 1);
        EXPECT_EQ(Options(folder), cases[i].file);
    }
}

TEST_F(DxfPluginTest, OptionFileRoundTripAndDamagedFiles) {
    const fs::path folder = TempDir() / "config";
    fs::create_directories(folder);
    Load(folder);
    ASSERT_EQ(Set(u"EXP_DXFPREC", u"7"), 1);
    ASSERT_EQ(Set(u"IMP_PLINECIRCLE", u"0"), 1);
    const std::string written = ReadBytes(folder / "dxf.cfg");
    EXPECT_EQ(written, OptionText(7, 1, 1, 0));
    // Other values in memory, then the file read again: the file's values come back.
    ASSERT_EQ(Set(u"EXP_DXFPREC", u"12"), 1);
    ASSERT_EQ(Set(u"IMP_PLINECIRCLE", u"1"), 1);
    WriteBytes(folder / "dxf.cfg", written);
    EXPECT_EQ(Options(folder), written);

    struct Case {
        const char* name;
        std::string file;
        std::string after;  // the options from a start of 7, 1, 1, 0
    } const cases[] = {
        {"out of range precision", "EXP_DXFPREC=20\n", OptionText(7, 1, 1, 0)},
        {"negative precision", "EXP_DXFPREC=-3\n", OptionText(7, 1, 1, 0)},
        {"zero precision", "EXP_DXFPREC=0\n", OptionText(0, 1, 1, 0)},
        {"keys of any case, Windows line ends", "exp_dxfprec=3\r\nimp_dimblock=0\r\n", OptionText(3, 0, 1, 0)},
        {"last line without line feed", "IMP_DIMBLOCK=0\nEXP_DXFPREC=2", OptionText(7, 0, 1, 0)},
        {"binary garbage", std::string("\x00\xff\xfe=\x01\x02\nEXP\x00=9\n", 14), OptionText(7, 1, 1, 0)},
        {"empty", "", OptionText(7, 1, 1, 0)},
        {"no equals signs", "EXP_DXFPREC 3\nIMP_DIMBLOCK\n", OptionText(7, 1, 1, 0)},
        {"huge number", "EXP_DXFPREC=99999999999999999999\n", OptionText(7, 1, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Set(u"EXP_DXFPREC", u"7"), 1);
        ASSERT_EQ(Set(u"IMP_DIMBLOCK", u"T"), 1);
        ASSERT_EQ(Set(u"IMP_PLINECIRCLE", u"0"), 1);
        WriteBytes(folder / "dxf.cfg", c.file);
        EXPECT_EQ(Options(folder), c.after);
    }

    // No option file at all: the options keep their values, and the next change creates the file.
    fs::remove(folder / "dxf.cfg");
    Load(folder);
    EXPECT_FALSE(fs::exists(folder / "dxf.cfg"));
    ASSERT_EQ(Set(u"IMP_HATCHBLOCK", u"no"), 1);
    EXPECT_EQ(ReadBytes(folder / "dxf.cfg"), OptionText(7, 1, 0, 0));
}

TEST_F(DxfPluginTest, OptionsWithoutAUsableFolderStayInMemory) {
    // A folder whose path would be too long, and one that does not exist: accepted changes return 1 and
    // write nothing.
    const fs::path longFolder = TempDir() / std::string(300, 'x');
    Load(longFolder);
    EXPECT_EQ(Set(u"EXP_DXFPREC", u"3"), 1);
    const fs::path missing = TempDir() / "missing";
    Load(missing);
    EXPECT_EQ(Set(u"EXP_DXFPREC", u"4"), 1);
    EXPECT_FALSE(fs::exists(missing));
    // The precision took effect all the same.
    vzBlockAddLine(model, 1.0 / 3.0, 0, 1, 1);
    const fs::path path = Save();
    ASSERT_EQ(saved, 1);
    EXPECT_NE(ReadBytes(path).find(" 10\r\n0.3333\r\n"), std::string::npos);
}

// What an export could not write is told to the host, in French, as the option "EXP_REPORT": the plug-in
// answers it, and so does the engine for a host that asks it by the plug-in's name. Each export tells its
// own: one that left nothing out, or failed, tells nothing.
TEST_F(DxfPluginTest, WhatAnExportCannotWriteIsToldToTheHost) {
    auto report = [&] {
        char16_t value[256];
        std::fill(std::begin(value), std::end(value), u'v');
        EXPECT_EQ(plugin.Entry<int (*)(const char16_t*, char16_t*)>("VzPlug_GetOption")(u"EXP_REPORT", value), 1);
        const std::u16string told(value);
        EXPECT_EQ(Text(vzPlugGetOption(u"Plugin_Xchg", u"EXP_REPORT")), told);
        return told;
    };
    ASSERT_NE(vzBlockAddLine(model, 0, 0, 1, 1), nullptr);
    Save();
    ASSERT_EQ(saved, 1);
    EXPECT_EQ(report(), u"");

    ASSERT_NE(vzBlockAddXline(model, 0, 0, 1, 0), nullptr);
    const uint8_t pixels[12 * 3] = {};
    HANDLE image = vzDrwAddImage2(drawing, u"", 4, 3, 24, const_cast<uint8_t*>(pixels), false);
    ASSERT_NE(image, nullptr);
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(vzBlockAddImageRef(model, image, 10 * i, 0, 4, 3, 1), nullptr);
    HANDLE door = vzDrwAddBlock(drawing, u"Door", 0, 0);
    ASSERT_NE(vzBlockAddAttDef(door, 0, u"NUM", u"Numero", u"1", 0, 0, 0, 1, 1, 0, 0), nullptr);
    ASSERT_NE(vzBlockAddLine(door, 0, 0, 1, 2), nullptr);
    ASSERT_NE(vzBlockAddCircle(model, 5, 5, 1, 1), nullptr);  // filled: its fill is written
    // A clip rectangle marks a part of the drawing; it is none of its content.
    ASSERT_EQ(vzCRectsAdd(drawing, 1, 0, 0, 10, 10), 1);
    Save();
    ASSERT_EQ(saved, 1);
    EXPECT_EQ(report(), u"Non écrit dans le fichier DXF : 1 ligne de construction, 2 images, 1 définition "
                        u"d'attribut.");

    // A failed export tells nothing of the drawing it could not write.
    const fs::path nowhere = TempDir() / "no such folder" / "out.dxf";
    EXPECT_EQ(plugin.Entry<ExportFn>("VzPlug_Export")(1, drawing, U16(nowhere).c_str(), nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(report(), u"");
}

// The report counts what the user would miss, in the user's terms: the fills the drawing shows are written
// (as SOLID pieces), but for that of a wide polyline, whose band the file holds by its widths; one
// attribute value for each value a reference carries.
TEST_F(DxfPluginTest, TheReportCountsTheFillsShownAndTheValuesCarried) {
    auto report = [&] {
        Save();
        EXPECT_EQ(saved, 1);
        char16_t value[256] = {};
        plugin.Entry<int (*)(const char16_t*, char16_t*)>("VzPlug_GetOption")(u"EXP_REPORT", value);
        return std::u16string(value);
    };
    auto polyline = [&](std::initializer_list<std::pair<double, double>> points, bool closed, bool filled,
                        double width = 0.0) {
        vzPlineAddVer(nullptr, reinterpret_cast<HANDLE>(1), 0.0, 0.0);
        for (const auto& [x, y] : points)
            vzPlineAddVer2(nullptr, nullptr, x, y, 0, width, width);
        HANDLE pl = vzBlockAddPolyline(model, 0, closed ? 1 : 0, 0);
        // The fill flag put afterwards, as the program puts it on every polyline of an object type.
        if (pl && filled)
            vzPropPutBool(pl, VZ_PROP_ENT_FILLED, 1);
        return pl;
    };
    auto filled = [](HANDLE e) {
        if (e)
            vzPropPutBool(e, VZ_PROP_ENT_FILLED, 1);
        return e;
    };
    auto sector = [&](HANDLE arc) {
        if (arc)
            vzPropPutBool(arc, VZ_PROP_ARC_SECTOR, 1);
        return filled(arc);
    };
    const std::u16string one = u"Non écrit dans le fichier DXF : 1 remplissage (seul son contour est écrit).";
    struct Case {
        const char* what;
        std::function<HANDLE()> make;
        std::u16string told;
    };
    const Case cases[] = {
        {"surface", [&] { return polyline({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true, true); }, u""},
        {"wide surface", [&] { return polyline({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true, true, 0.5); }, one},
        {"wide line of an object type", [&] { return polyline({{0, 0}, {4, 0}, {4, 3}}, false, true, 0.5); }, u""},
        {"line of an object type", [&] { return polyline({{0, 0}, {4, 0}, {4, 3}}, false, true); }, u""},
        {"closed outline of no area", [&] { return polyline({{0, 0}, {4, 0}}, true, true); }, u""},
        {"unfilled surface", [&] { return polyline({{0, 0}, {4, 0}, {4, 3}}, true, false); }, u""},
        {"circle", [&] { return vzBlockAddCircle(model, 5, 5, 1, 1); }, u""},
        {"arc", [&] { return filled(vzBlockAddArc(model, 5, 5, 1, 0, 1)); }, u""},
        {"sector", [&] { return sector(vzBlockAddArc(model, 5, 5, 1, 0, 1)); }, u""},
        {"ellipse", [&] { return filled(vzBlockAddEllipse(model, 5, 5, 2, 1, 0, 0, 0)); }, u""},
        {"elliptic arc", [&] { return filled(vzBlockAddEllipse(model, 5, 5, 2, 1, 0, 0.5, 1)); }, u""},
        {"rectangle", [&] { return vzBlockAddRect(model, 5, 5, 4, 2, 0, 1); }, u""},
        {"line", [&] { return filled(vzBlockAddLine(model, 0, 0, 1, 1)); }, u""},
        {"arrow", [&] { return filled(vzBlockAddArrow(model, 0, 0, 5, 5)); }, u""},
        {"unfilled arrow", [&] { return vzBlockAddArrow(model, 0, 0, 5, 5); }, u""},
        {"text", [&] { return filled(vzBlockAddText(model, u"Plan", 0, 0)); }, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HANDLE e = c.make();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(report(), c.told);
        vzEntErase(e, 1);
        ASSERT_EQ(report(), u"");
    }

    // Two wide surfaces, a surface and four lines of object types: two fills.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(polyline({{10.0 * i, 0}, {10.0 * i + 4, 0}, {10.0 * i + 4, 3}}, true, true, i < 2 ? 0.5 : 0.0), nullptr);
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(polyline({{10.0 * i, 20}, {10.0 * i + 4, 22}}, false, true), nullptr);
    EXPECT_EQ(report(), u"Non écrit dans le fichier DXF : 2 remplissages (seuls leurs contours sont écrits).");

    // A block of one attribute placed twice, each reference with its value; a reference in another block
    // carries one more.
    HANDLE door = vzDrwAddBlock(drawing, u"Porte", 0, 0);
    ASSERT_NE(vzBlockAddAttDef(door, 0, u"NUM", u"Numéro", u"1", 0, 0, 0, 1, 1, 0, 0), nullptr);
    ASSERT_NE(vzBlockAddLine(door, 0, 0, 1, 2), nullptr);
    HANDLE facade = vzDrwAddBlock(drawing, u"Facade", 0, 0);
    const HANDLE refs[] = {vzBlockAddBlockRef(model, door, 0, 40, 1, 0), vzBlockAddBlockRef(model, door, 5, 40, 1, 0),
                           vzBlockAddBlockRef(facade, door, 0, 0, 1, 0)};
    int values = 0;
    for (HANDLE ref : refs) {
        ASSERT_NE(ref, nullptr);
        if (vzBlkRefGetFirstAtt(ref) == nullptr)
            ASSERT_NE(vzBlkRefAddAtt(ref, u"NUM", u"12"), nullptr);
        for (HANDLE a = vzBlkRefGetFirstAtt(ref); a; a = vzBlkRefGetNextAtt(ref, a))
            ++values;
    }
    ASSERT_EQ(values, 3);
    EXPECT_EQ(report(), u"Non écrit dans le fichier DXF : 1 définition d'attribut, 3 valeurs d'attributs, "
                        u"2 remplissages (seuls leurs contours sont écrits).");
}

// What the host protects from erasing is its own (a frame or a guide it draws for its work), not the user's:
// the report leaves it out, whatever the file could not hold of it, while the file still holds what it can
// of it. The same elements unprotected count again.
TEST_F(DxfPluginTest, TheReportLeavesOutWhatTheHostProtects) {
    auto report = [&](size_t records) {
        const std::vector<Row> rows = SaveAndRead();
        EXPECT_EQ(RowsOf(rows, "ENT", "*MODEL").size(), records);
        char16_t value[256] = {};
        plugin.Entry<int (*)(const char16_t*, char16_t*)>("VzPlug_GetOption")(u"EXP_REPORT", value);
        return std::u16string(value);
    };
    // The user's wide surface (its fill is not written: the file holds the band of its widths).
    vzPlineAddVer(nullptr, reinterpret_cast<HANDLE>(1), 0.0, 0.0);
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 3.0}})
        vzPlineAddVer2(nullptr, nullptr, x, y, 0, 0.5, 0.5);
    HANDLE surface = vzBlockAddPolyline(model, 0, 1, 0);
    ASSERT_NE(surface, nullptr);
    vzPropPutBool(surface, VZ_PROP_ENT_FILLED, 1);
    // The host's filled frame, filled circle and construction line.
    const HANDLE own[] = {vzBlockAddRect(model, 0, 0, 40, 30, 0, 1), vzBlockAddCircle(model, 5, 5, 1, 1),
                          vzBlockAddXline(model, 0, 0, 1, 0)};
    for (HANDLE e : own) {
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(vzPropPutBool(e, VZ_PROP_ENT_NOERASE, 1), 1);
    }
    // The surface, the frame and the circle are written, the host's frame and circle by their outlines only
    // (the file's fills are opaque: the host's translucent frame would hide the drawing); the construction
    // line cannot be. Unprotected, the frame and the circle are the user's: each with the INSERT of its fill.
    EXPECT_EQ(report(3), u"Non écrit dans le fichier DXF : 1 remplissage (seul son contour est écrit).");
    for (HANDLE e : own)
        ASSERT_EQ(vzPropPutBool(e, VZ_PROP_ENT_NOERASE, 0), 1);
    EXPECT_EQ(report(5), u"Non écrit dans le fichier DXF : 1 ligne de construction, 1 remplissage (seul son "
                         u"contour est écrit).");
}

// A release 10 file holds the model space alone: the sheets of a paper space read from another file are
// named in the report with the entities on them (a sheet without any is nothing lost), the first three by
// name, so that the host reads the whole report in its 256 units.
TEST_F(DxfPluginTest, TheReportNamesTheLayoutsItCannotWrite) {
    const fs::path real = fs::path(kVzTestSourceDir) / ".." / "shared" / "data" / "dxf-real";
    const struct {
        const char* file;
        const char16_t* told;
    } files[] = {
        {"dxfjson_a000217.dxf", u"2 présentations de l'espace papier (2093 entités : *Paper_Space et *Paper_Space118)"},
        {"sky_model_paper_space.dxf", u"1 présentation de l'espace papier (1 entité : *Paper_Space)"},
        // A second sheet holds viewports alone, which the import passes over.
        {"qcad_flange.dxf", u"1 présentation de l'espace papier (2 entités : *Paper_Space1)"},
        {"dxfparser_cw750_details.dxf", u"4 présentations de l'espace papier (22 entités : *Paper_Space, "
                                        u"*Paper_Space28, *Paper_Space38 et 1 autre)"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        ASSERT_EQ(vzDrwLoad(drawing, U16(real / f.file).c_str(), nullptr), 1);
        Save();
        ASSERT_EQ(saved, 1);
        const std::u16string report = ExportReport();
        EXPECT_NE(report.find(f.told), std::u16string::npos) << ToUtf8(report.c_str());
        EXPECT_EQ(report.back(), u'.');
    }
    // A drawing without a paper space tells none.
    ASSERT_EQ(vzDrwNew(drawing, nullptr, nullptr), 1);
    ASSERT_NE(vzBlockAddLine(vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL), 0, 0, 1, 1), nullptr);
    Save();
    EXPECT_EQ(ExportReport(), u"");
}

}  // namespace dxf_plugin_test
