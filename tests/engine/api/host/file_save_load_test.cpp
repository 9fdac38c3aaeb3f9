// Saving, loading, inserting and starting drawings through files: vzDrwSave, vzDrwLoad, vzDrwInsert,
// vzDrwNew, their error codes and the detailed loader message of vzGetErrorStr.

#include <filesystem>
#include <string>
#include <vector>

#include "file_test_util.h"

using namespace file_test;
namespace fs = std::filesystem;

namespace {

std::u16string ErrorText() { return std::u16string(vzGetErrorStr()); }

}  // namespace

TEST_F(HostTest, SavedDrawingLoadsBackIntoAnotherDrawing) {
    FillDrawing(drawing, model);
    const fs::path path = TempDir() / "plan.vzd";
    ASSERT_EQ(vzDrwSave(drawing, U16(path).c_str(), 0, nullptr), 1);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(Text(vzPropGetStr(drawing, VZ_PROP_DRW_FILENAME)), U16(path));
    EXPECT_EQ(vzPropGetBool(drawing, VZ_PROP_DRW_CHANGED), 0);
    // The engine's own format, version 160.
    EXPECT_EQ(ReadBytes(path).substr(0, 8), std::string("VZD0160\0", 8));

    HANDLE other = vzCreateDrawing();
    ASSERT_EQ(vzDrwLoad(other, U16(path).c_str(), nullptr), 1);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(ErrorText(), u"");
    ExpectFilled(other);
    EXPECT_EQ(Text(vzPropGetStr(other, VZ_PROP_DRW_FILENAME)), U16(path));
    // Saved again, the loaded drawing writes the same file, byte for byte.
    const fs::path again = TempDir() / "again.vzd";
    ASSERT_EQ(vzDrwSave(other, U16(again).c_str(), 0, nullptr), 1);
    vzDeleteDrawing(other);
    EXPECT_EQ(ReadBytes(again), ReadBytes(path));
}

TEST_F(HostTest, SaveRefusesWhatItCannotSaveWithItsCode) {
    HANDLE freed = vzCreateDrawing();
    vzDeleteDrawing(freed);
    const std::u16string good = U16(TempDir() / "x.vzd");
    const std::u16string noFolder = U16(TempDir() / "missing" / "x.vzd");
    // An extension no plug-in beside the engine writes (Plugin_Xchg writes .dxf).
    const std::u16string otherFormat = U16(TempDir() / "x.qqq");
    struct Case {
        const char* what;
        HANDLE drw;
        const char16_t* name;
        int code;
        std::u16string text;
    };
    const std::vector<Case> cases = {
        {"null drawing", nullptr, good.c_str(), 1, u"Wrong type of object"},
        {"freed drawing", freed, good.c_str(), 1, u"Wrong type of object"},
        {"block as drawing", model, good.c_str(), 1, u"Wrong type of object"},
        {"null name", drawing, nullptr, 4, u"Wrong filename"},
        {"empty name", drawing, u"", 4, u"Wrong filename"},
        // The file dialogs are not there: asking for a name counts as cancelled.
        {"dialog", drawing, u"<Dialog>", 3, u"User cancelled operation"},
        {"origin without a name", drawing, u"<Origin>", 3, u"User cancelled operation"},
        {"missing folder", drawing, noFolder.c_str(), 6, u"Save error"},
        {"no writer for the extension", drawing, otherFormat.c_str(), 6, u"Save error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(vzDrwSave(c.drw, c.name, 1, nullptr), 0);
        EXPECT_EQ(vzGetErrorCode(), c.code);
        EXPECT_EQ(ErrorText(), c.text);
    }
    EXPECT_FALSE(fs::exists(TempDir() / "x.vzd"));
    EXPECT_FALSE(fs::exists(TempDir() / "x.qqq"));
    EXPECT_FALSE(fs::exists(TempDir() / "missing"));
}

TEST_F(HostTest, OriginSavesUnderTheOwnNameAndBackupKeepsTheOldFile) {
    const fs::path path = TempDir() / "site.plan.vzd";
    const fs::path backup = TempDir() / "site.plan.bak";
    vzBlockAddLine(model, 0, 0, 1, 1);
    ASSERT_EQ(vzDrwSave(drawing, U16(path).c_str(), 1, nullptr), 1);
    EXPECT_FALSE(fs::exists(backup));  // a new name: nothing to back up
    const std::string first = ReadBytes(path);

    vzBlockAddLine(model, 2, 2, 3, 3);
    ASSERT_EQ(vzDrwSave(drawing, u"<Origin>", 0, nullptr), 1);
    EXPECT_FALSE(fs::exists(backup));  // backup off
    const std::string second = ReadBytes(path);
    EXPECT_NE(second, first);

    vzBlockAddLine(model, 4, 4, 5, 5);
    // The own name compared without regard to case: still a backup.
    std::u16string upper = U16(path);
    upper.replace(upper.size() - 3, 3, u"VZD");
    fs::rename(path, TempDir() / "site.plan.VZD");
    ASSERT_EQ(vzDrwSave(drawing, upper.c_str(), 1, nullptr), 1);
    ASSERT_TRUE(fs::exists(backup));
    EXPECT_EQ(ReadBytes(backup), second);
}

TEST_F(HostTest, FailedLoadSetsItsCodeAndLeavesAnEmptyDrawing) {
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file at all
        std::u16string text;
    };
    const std::vector<Case> cases = {
        {"missing file", "", u"Load error"},
        {"not a drawing", "hello, world\n", u"Not Vizenta drawing"},
        {"too old", std::string("VZD0020\0\0\0\0\0", 12), u"Old file format version"},
        {"too new", std::string("VZD0161\0\0\0\0\0", 12), u"Old file format version"},
        {"never read", std::string("VZD0070\0\0\0\0\0", 12), u"Unsupported file format version (70)"},
        {"header only", std::string("VZD0160\0", 8), u"Load error"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = TempDir() / ("bad" + std::to_string(n++) + ".vzd");
        if (!c.bytes.empty())
            WriteBytes(path, c.bytes);
        FillDrawing(drawing, model);
        vzPropPutStr(drawing, VZ_PROP_DRW_FILENAME, u"/somewhere/old.vzd");
        EXPECT_EQ(vzDrwLoad(drawing, U16(path).c_str(), nullptr), 0);
        EXPECT_EQ(vzGetErrorCode(), 5);
        EXPECT_EQ(ErrorText(), c.text);
        model = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
        ExpectEmptyDefault(drawing);
        // Named after no file, so that saving to its own name cannot overwrite one with the empty drawing.
        EXPECT_EQ(Text(vzPropGetStr(drawing, VZ_PROP_DRW_FILENAME)), u"");
    }
    // The next file operation empties the detailed message.
    EXPECT_EQ(vzDrwNew(drawing, nullptr, nullptr), 1);
    EXPECT_EQ(ErrorText(), u"");
}

TEST_F(HostTest, WhyAFileIsRefusedIsSaidInTheEnginesLanguage) {
    // The reasons come from the language table like every other text, so a French program says them in
    // French.
    const fs::path notDrawing = TempDir() / "text.vzd";
    WriteBytes(notDrawing, "hello, world\n");
    const fs::path old = TempDir() / "old.vzd";
    WriteBytes(old, std::string("VZD0020\0\0\0\0\0", 12));
    const fs::path never = TempDir() / "never.vzd";
    WriteBytes(never, std::string("VZD0070\0\0\0\0\0", 12));
    ASSERT_EQ(vzStrSet(u"FILE_NOT_DRAWING", u"Ce fichier n'est pas un dessin Vizenta"), 1);
    ASSERT_EQ(vzStrSet(u"FILE_OLD_VERSION", u"Version du format de fichier non reconnue"), 1);
    ASSERT_EQ(vzStrSet(u"FILE_UNSUPPORTED_VERSION", u"Version non prise en charge"), 1);
    EXPECT_EQ(vzDrwLoad(drawing, U16(notDrawing).c_str(), nullptr), 0);
    EXPECT_EQ(ErrorText(), u"Ce fichier n'est pas un dessin Vizenta");
    EXPECT_EQ(vzDrwLoad(drawing, U16(old).c_str(), nullptr), 0);
    EXPECT_EQ(ErrorText(), u"Version du format de fichier non reconnue");
    EXPECT_EQ(vzDrwLoad(drawing, U16(never).c_str(), nullptr), 0);
    EXPECT_EQ(ErrorText(), u"Version non prise en charge (70)");
    vzStrSet(u"FILE_NOT_DRAWING", u"Not Vizenta drawing");
    vzStrSet(u"FILE_OLD_VERSION", u"Old file format version");
    vzStrSet(u"FILE_UNSUPPORTED_VERSION", u"Unsupported file format version");
}

TEST_F(HostTest, LoadAskingForANameIsCancelledAndChangesNothing) {
    HANDLE freed = vzCreateDrawing();
    vzDeleteDrawing(freed);
    const std::u16string file = U16(TempDir() / "x.vzd");
    vzBlockAddLine(model, 0, 0, 1, 1);
    struct Case {
        HANDLE drw;
        const char16_t* name;
        int code;
    };
    const std::vector<Case> cases = {
        {nullptr, file.c_str(), 1}, {freed, file.c_str(), 1}, {model, file.c_str(), 1},
        {drawing, nullptr, 3},      {drawing, u"", 3},         {drawing, u"<Dialog>", 3},
        {drawing, u"<Recent>", 3},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vzDrwLoad(cases[i].drw, cases[i].name, nullptr), 0);
        EXPECT_EQ(vzGetErrorCode(), cases[i].code);
        EXPECT_EQ(vzDrwInsert(cases[i].drw, cases[i].name, 0, nullptr), 0);
        EXPECT_EQ(vzGetErrorCode(), cases[i].code);
    }
    EXPECT_EQ(vzPropGetInt(model, VZ_PROP_BLOCK_NENTS), 1);
}

TEST_F(HostTest, CutAndOverwrittenFilesAreRefusedWithoutHarm) {
    FillDrawing(drawing, model);
    HANDLE layer = vzDrwAddLayer(drawing, u"Walls", u"red", nullptr, 25);
    if (layer)
        vzPropPutHandle(vzBlockGetFirstEnt(model), VZ_PROP_ENT_LAYER, layer);
    const fs::path good = TempDir() / "good.vzd";
    ASSERT_EQ(vzDrwSave(drawing, U16(good).c_str(), 0, nullptr), 1);
    const std::string bytes = ReadBytes(good);
    ASSERT_GT(bytes.size(), 100u);
    const fs::path bad = TempDir() / "bad.vzd";
    HANDLE target = vzCreateDrawing();

    // Every cut of the file is refused, and the drawing is usable afterwards.
    for (size_t cut = 0; cut < bytes.size(); cut += (cut < 200 ? 1 : 7)) {
        SCOPED_TRACE(cut);
        WriteBytes(bad, bytes.substr(0, cut));
        ASSERT_EQ(vzDrwLoad(target, U16(bad).c_str(), nullptr), 0);
        ASSERT_EQ(vzGetErrorCode(), 5);
        HANDLE m = vzPropGetHandle(target, VZ_PROP_DRW_BLOCK_MODEL);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(vzPropGetInt(m, VZ_PROP_BLOCK_NENTS), 0);
        ASSERT_EQ(vzDrwInsert(target, U16(bad).c_str(), 0, nullptr), 0);
    }
    // Overwritten bytes: a load either fails cleanly or gives a drawing that works.
    const unsigned char patterns[] = {0x00, 0xFF, 0x7F, 0x80};
    for (size_t at = 8; at < bytes.size(); at += 3) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(patterns[at % 4]);
        if (at + 1 < damaged.size())
            damaged[at + 1] = static_cast<char>(patterns[(at + 1) % 4]);
        WriteBytes(bad, damaged);
        const BOOL loaded = vzDrwLoad(target, U16(bad).c_str(), nullptr);
        HANDLE m = vzPropGetHandle(target, VZ_PROP_DRW_BLOCK_MODEL);
        ASSERT_NE(m, nullptr) << at;
        if (!loaded) {
            ASSERT_EQ(vzGetErrorCode(), 5) << at;
            ASSERT_EQ(vzPropGetInt(m, VZ_PROP_BLOCK_NENTS), 0) << at;
        }
        for (HANDLE e = vzBlockGetFirstEnt(m); e; e = vzBlockGetNextEnt(m, e))
            vzPropGetInt(e, VZ_PROP_ENT_TYPE);
        ASSERT_GT(vzDrwSaveMem(target, nullptr, 0), 0) << at;
    }
    vzDeleteDrawing(target);
}

// A pipe, a device or a folder where a drawing is saved or loaded: the save is refused and leaves it as it
// is; the load and the insertion are refused at once (a pipe never holds them) and the load leaves an empty
// drawing. A link to a drawing file is saved through: it stays a link and its file gets the drawing.
TEST_F(HostTest, OnlyARegularFileIsSavedOverOrLoaded) {
    const fs::path dir = TempDir() / "not_files";
    const std::vector<std::string> names = MakeNotFiles(dir, ".vzd");
    ExpectNotFilesRefused(drawing, dir, names, true);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::u16string path = U16(dir / name);
        EXPECT_EQ(not_a_file::WithinDeadline(dir / names[0], [&] { return vzDrwInsert(drawing, path.c_str(), 0, nullptr); }),
                  0);
        EXPECT_EQ(vzGetErrorCode(), 5);
    }

    model = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
    FillDrawing(drawing, model);
    fs::create_directory(TempDir() / "real");
    ASSERT_EQ(vzDrwSave(drawing, U16(TempDir() / "real" / "plan.vzd").c_str(), 0, nullptr), 1);
    fs::create_symlink("real/plan.vzd", TempDir() / "link.vzd");
    vzBlockAddLine(model, 1, 1, 2, 2);
    const int entities = vzPropGetInt(model, VZ_PROP_BLOCK_NENTS);
    ASSERT_EQ(vzDrwSave(drawing, U16(TempDir() / "link.vzd").c_str(), 1, nullptr), 1);
    EXPECT_EQ(fs::read_symlink(TempDir() / "link.vzd"), "real/plan.vzd");
    HANDLE back = vzCreateDrawing();
    ASSERT_EQ(vzDrwLoad(back, U16(TempDir() / "real" / "plan.vzd").c_str(), nullptr), 1);
    EXPECT_EQ(vzPropGetInt(vzPropGetHandle(back, VZ_PROP_DRW_BLOCK_MODEL), VZ_PROP_BLOCK_NENTS), entities);
    vzDeleteDrawing(back);
}

// The engine's other files through its exports: the language file and the colour palette are never
// written over a pipe, a device or a folder; a language file, a point list, a font and a drawing for a
// block are never read from one, and none of them waits on a pipe.
TEST_F(HostTest, OtherFilesAreReadAndWrittenOnlyAsRegularFiles) {
    const fs::path dir = TempDir() / "not_files";
    const std::vector<std::string> names = MakeNotFiles(dir, ".txt");
    HANDLE pl = vzBlockAddPolyline(model, 0, 0, 0);
    vzPlineAddVer(pl, nullptr, 0, 0);
    vzPlineAddVer(pl, nullptr, 1, 1);
    vzPlineEnd(pl);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::u16string path = U16(dir / name);
        const not_a_file::Entry was = not_a_file::Look(dir / name);
        if (name.rfind("zero", 0) != 0) {
            EXPECT_EQ(vzStrFileSave(path.c_str(), u"Test"), 0);
            EXPECT_EQ(vzColorSavePalette(path.c_str(), nullptr), 0);
            EXPECT_EQ(not_a_file::Look(dir / name), was);
        }
        const auto within = [&](auto call) { return not_a_file::WithinDeadline(dir / names[0], call); };
        EXPECT_EQ(within([&] { return vzStrFileLoad(path.c_str()); }), 0);
        EXPECT_EQ(within([&] { return vzPlineFromFile(pl, path.c_str()); }), 0);
        EXPECT_EQ(within([&] { return vzFontAddFile(u"Pipe", path.c_str()); }), nullptr);
        EXPECT_EQ(within([&] { return vzDrwAddBlockFromFile(drawing, u"Pipe", path.c_str(), 0, nullptr); }), nullptr);
    }
    EXPECT_EQ(vzPropGetInt(pl, VZ_PROP_PLINE_NVERS), 2);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, names.size());
}

TEST_F(HostTest, InsertAddsTheFilesModelSpaceAndFailsWithoutChange) {
    FillDrawing(drawing, model);
    const fs::path path = TempDir() / "part.vzd";
    ASSERT_EQ(vzDrwSave(drawing, U16(path).c_str(), 0, nullptr), 1);

    HANDLE target = vzCreateDrawing();
    HANDLE targetModel = vzPropGetHandle(target, VZ_PROP_DRW_BLOCK_MODEL);
    vzBlockAddCircle(targetModel, 100, 100, 1, 0);
    ASSERT_EQ(vzDrwInsert(target, U16(path).c_str(), 0, nullptr), 1);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(vzPropGetInt(targetModel, VZ_PROP_BLOCK_NENTS), 4);
    // Inserting reads entities only: the drawing keeps its own name and values.
    EXPECT_EQ(Text(vzPropGetStr(target, VZ_PROP_DRW_FILENAME)), u"");
    EXPECT_EQ(vzPropGetInt(target, VZ_PROP_DRW_USERINT3), 0);

    const fs::path missing = TempDir() / "missing.vzd";
    EXPECT_EQ(vzDrwInsert(target, U16(missing).c_str(), 0, nullptr), 0);
    EXPECT_EQ(vzGetErrorCode(), 5);
    EXPECT_EQ(ErrorText(), u"Load error");
    const fs::path text = TempDir() / "text.vzd";
    WriteBytes(text, "not a drawing");
    EXPECT_EQ(vzDrwInsert(target, U16(text).c_str(), 0, nullptr), 0);
    EXPECT_EQ(vzGetErrorCode(), 5);
    EXPECT_EQ(ErrorText(), u"Not Vizenta drawing");
    EXPECT_EQ(vzPropGetInt(targetModel, VZ_PROP_BLOCK_NENTS), 4);
    vzDeleteDrawing(target);
}

TEST_F(HostTest, NewStartsFromATemplateOfTheEnginesFormatAndTakesItsName) {
    FillDrawing(drawing, model);
    const fs::path full = TempDir() / "full.vzd";
    ASSERT_EQ(vzDrwSave(drawing, U16(full).c_str(), 0, nullptr), 1);
    // The same drawing under another extension: an importer names the drawing after its file through
    // this call, and that file is never read as a drawing.
    const fs::path imported = TempDir() / "imported.dxf";
    fs::copy_file(full, imported);
    const fs::path text = TempDir() / "text.vzd";
    WriteBytes(text, "not a drawing");
    const std::u16string noExt = U16(TempDir() / "full");

    struct Case {
        const char* what;
        std::u16string name;
        bool filled;            // the template's content is in the drawing
        std::u16string named;   // the drawing's file name afterwards
        std::u16string message; // the loader message afterwards
    };
    const std::vector<Case> cases = {
        {"template", U16(full), true, U16(full), u""},
        {"not a drawing", U16(text), false, U16(text), u"Not Vizenta drawing"},
        {"missing", U16(TempDir() / "missing.vzd"), false, U16(TempDir() / "missing.vzd"), u""},
        {"another format", U16(imported), false, U16(imported), u""},
        {"no extension", noExt, false, noExt + u".vzd", u""},
        {"no name", u"", false, u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Something in the drawing beforehand, which never stays.
        vzBlockAddLine(vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL), 0, 0, 7, 7);
        ASSERT_EQ(vzDrwNew(drawing, c.name.c_str(), nullptr), 1);
        EXPECT_EQ(vzGetErrorCode(), 0);
        if (c.filled) {
            ExpectFilled(drawing);
        } else {
            ExpectEmptyDefault(drawing);
        }
        EXPECT_EQ(Text(vzPropGetStr(drawing, VZ_PROP_DRW_FILENAME)), c.named);
        if (c.message.empty())
            EXPECT_EQ(ErrorText(), u"");
        else
            EXPECT_NE(ErrorText().find(c.message), std::u16string::npos);
        EXPECT_EQ(vzPropGetBool(drawing, VZ_PROP_DRW_CHANGED), 0);
    }
    // The template itself is left as it was.
    HANDLE other = vzCreateDrawing();
    ASSERT_EQ(vzDrwLoad(other, U16(full).c_str(), nullptr), 1);
    ExpectFilled(other);
    vzDeleteDrawing(other);

    EXPECT_EQ(vzDrwNew(nullptr, u"", nullptr), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzDrwNew(model, u"", nullptr), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
}
