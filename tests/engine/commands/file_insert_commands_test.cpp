// The file-based insertions of the view driven as a user would: the open-file dialogs answered by the test
// responder, the polyline command's "From File" item and the polyline context menu's "Load from file", the
// big raster command (BRI) and the ECW command. Damaged files of every kind are refused with the message
// and leave the drawing byte for byte as it was; each change is one undo step.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "commands/cmd_file_insert.h"
#include "database/qy_bri.h"
#include "draw_commands_fixture.h"
#include "entities/linear/polyline.h"
#include "entities/raster/big_raster.h"
#include "entities/raster/ecw_image.h"
#include "entities/raster/ecw_reader.h"
#include "foundation/geometry/polyline.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "service/default_texts.h"
#include "service/ecw_library.h"
#include "service/engine_globals.h"
#include "service/engine_settings.h"
#include "support/scratch_path.h"
#include "test_paths.h"

namespace file_insert_commands_test {

using draw_commands_fixture::DrawCommandTest;
using draw_commands_fixture::Narrow;
namespace fs = std::filesystem;

constexpr int32_t kCmdPline = 205, kCmdBri = 244, kCmdEcw = 234;
constexpr int32_t kPlineMenuFromFile = 9, kContextLoadFromFile = 32137;

std::u16string U(const fs::path& p) { return FromUtf8(p.string()); }

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileInsertTest : public DrawCommandTest {
protected:
    void SetUp() override {
        DrawCommandTest::SetUp();
        FileInsertState().Reset();
        savedPointsFolder_ = EngineSettings().pointsFolder;
        savedLastFolder_ = EngineGlobals().lastFolder;
        EngineSettings().pointsFolder.clear();
        dir_ = ScratchPath("file_insert");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        drawing_->undo.Clear();
    }
    void TearDown() override {
        EngineSettings().pointsFolder = savedPointsFolder_;
        EngineGlobals().lastFolder = savedLastFolder_;
        FileInsertState().Reset();
        DrawCommandTest::TearDown();
        fs::remove_all(dir_);
    }
    // The next open-file dialog: what it was asked is kept, then `path` is chosen (empty: cancelled).
    void AnswerFile(const std::u16string& path, VzFileDialogRequest* asked = nullptr) {
        VzTestResponder::Expect(VzModalKind::FileDialog, [path, asked](VzModal& m) -> intptr_t {
            if (asked)
                *asked = *m.file;
            if (path.empty())
                return 0;
            m.file->path = path;
            return 1;
        });
    }
    // Runs an id-only command through the view; the command's own result.
    bool Run(int32_t id) {
        vzWndExeCommand(h_, id, 0);
        const CBaseCmd* command = view_->FindCommandById(id);
        return command && command->Result;
    }
    // The drawing's bytes; the rectangle model space was last shown in (which follows the zoom, not undo) is
    // left out.
    std::vector<uint8_t> Saved() const {
        const CGeLine shown = ms_->viewRect;
        ms_->viewRect = CGeLine{};
        const int64_t size = drawing_->SaveToMemory(nullptr, 0);
        std::vector<uint8_t> bytes(size_t(size > 0 ? size : 0));
        if (size > 0)
            drawing_->SaveToMemory(bytes.data(), bytes.size());
        ms_->viewRect = shown;
        return bytes;
    }
    // The vertices as "x y" pairs.
    // Where two saved drawings part (for failure messages).
    static std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        return "sizes " + std::to_string(a.size()) + " / " + std::to_string(b.size()) + ", first difference at " +
               std::to_string(i);
    }
    static std::vector<std::pair<double, double>> Points(const VzDbPolyline& pl) {
        std::vector<std::pair<double, double>> out;
        for (VzVertex* v = pl.FirstVertex(); v; v = v->Next())
            out.emplace_back(v->x, v->y);
        return out;
    }
    VzDbPolyline* AddPolyline(std::initializer_list<CGePoint> points) {
        CGePolyline list;
        list.SetFromPoints(std::vector<CGePoint>(points).data(), points.size(), false);
        return ms_->AddPolylineFromPoints(list);
    }
    // A small valid BRI file: 200 x 100 pixels of one unit from (10, 20).
    fs::path MakeBri(const std::string& name) {
        CQyBri raster;
        auto firstOnly = [](int code, int64_t n, const CGeLine*, void*) { return code == 1 && n == 1; };
        EXPECT_TRUE(raster.RenderFromCallback({10, 20, 210, 120}, 1.0, firstOnly, nullptr, nullptr));
        const fs::path p = dir_ / name;
        EXPECT_TRUE(raster.Save(U(p)));
        return p;
    }

    fs::path dir_;
    std::u16string savedPointsFolder_, savedLastFolder_;
};

// ---- polyline vertices from a coordinate file -----------------------------------------------------------

// The polyline command's popup offers "From File" before the first vertex; the file's points become the
// polyline, which is committed as one undo step, and the command ends. Labels, separators, a lone '-' and
// lines of one number follow the coordinate-file rules.
TEST_F(FileInsertTest, PolylineCommandTakesItsVerticesFromAFile) {
    const fs::path file = dir_ / "releve.txt";
    WriteBytes(file, "P12 1250.5;3400.25;12.0 m\r\n- 5\r\n7\r\nP3 1300 3450\n");
    std::vector<VzMenuItem> items;
    VzFileDialogRequest asked;
    MessageSeen noMessage;
    RunCommand(kCmdPline, [&] {
        AnswerPopup(kPlineMenuFromFile, &items);
        AnswerFile(U(file), &asked);
        RightClick(50, 50);
    });
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
    const std::vector<int> ids = Ids(items);
    EXPECT_NE(std::find(ids.begin(), ids.end(), kPlineMenuFromFile), ids.end());
    EXPECT_EQ(asked.filter, u"Points  (*.txt)|*.txt|");
    EXPECT_EQ(asked.defaultExt, u"txt");
    EXPECT_TRUE(asked.fileMustExist);
    const auto plines = Entities<VzDbPolyline>(kEntTypePolyline);
    ASSERT_EQ(plines.size(), 1u);
    EXPECT_EQ(HiddenCount(), 0u);
    const std::vector<std::pair<double, double>> expected{{12, 1250.5}, {0, 5}, {3, 1300}};
    EXPECT_EQ(Points(*plines[0]), expected);
    // The chosen file's folder is where the dialog starts next time, also after a restart of the engine (the
    // folder is saved with its settings).
    const std::u16string chosenFolder = EngineSettings().pointsFolder;
    EXPECT_EQ(chosenFolder.substr(0, U(dir_).size()), U(dir_));
    const fs::path settings = dir_ / "vizenta.ini";
    ASSERT_TRUE(WriteEngineSettings(U(settings)));
    EngineSettings().pointsFolder.clear();
    ASSERT_TRUE(ReadEngineSettings(U(settings)));
    EXPECT_EQ(EngineSettings().pointsFolder, chosenFolder);
    // The view shows the points.
    const VzDRect seen = view_->Visible().Ordered();
    EXPECT_LE(seen.x0, 0.0);
    EXPECT_GE(seen.y1, 1300.0);
    EXPECT_EQ(UndoableSteps(), 1u);
    EXPECT_EQ(UndoAll(), std::vector<size_t>{0});
    VzFileDialogRequest again;
    AnswerFile(u"", &again);
    EXPECT_FALSE(PolylineFromFile(*view_, AddPolyline({{1, 1}, {2, 2}})));
    EXPECT_EQ(again.folder.substr(0, chosenFolder.size()), chosenFolder);
}

// "Load from file" of the context menu replaces the vertices of a polyline of the drawing as one undo step
// that gives the drawing back byte for byte; redo gives the file's points again.
TEST_F(FileInsertTest, ContextMenuLoadsAPolylineOfTheDrawingAsOneUndoStep) {
    VzDbPolyline* pl = AddPolyline({{20, 20}, {80, 20}, {80, 60}});
    ASSERT_NE(pl, nullptr);
    ASSERT_TRUE(ms_->SelectEntity(pl, true));
    drawing_->undo.Clear();
    const std::vector<uint8_t> before = Saved();
    const fs::path file = dir_ / "pts.txt";
    WriteBytes(file, "1 2\n3 4\n5 6 7\n");
    EngineSettings().pointsFolder = U(dir_);
    VzFileDialogRequest asked;
    AnswerPopup(kContextLoadFromFile);
    AnswerFile(U(file), &asked);
    RightClick(80, 60);
    ProcessPendingEvents();  // the chosen item runs as a menu command of the view
    EXPECT_EQ(asked.folder.substr(0, U(dir_).size()), U(dir_));
    ASSERT_EQ(Entities<VzDbPolyline>(kEntTypePolyline).size(), 1u);
    const std::vector<std::pair<double, double>> expected{{1, 2}, {3, 4}, {5, 6}};
    EXPECT_EQ(Points(*pl), expected);
    EXPECT_EQ(ms_->selection.Count(), 0u);  // everything in progress dropped
    const std::vector<uint8_t> after = Saved();
    EXPECT_EQ(UndoableSteps(), 1u);
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_EQ(Saved(), before) << FirstDifference(Saved(), before);
    ASSERT_TRUE(drawing_->undo.Redo(ms_));
    EXPECT_EQ(Saved(), after);
}

// Damaged coordinate files: each is refused with "Can not read points from the file", the polyline and the
// drawing stay exactly as they were and nothing is recorded; a cancelled dialog says nothing.
TEST_F(FileInsertTest, DamagedCoordinateFilesAreRefusedAndChangeNothing) {
    VzDbPolyline* pl = AddPolyline({{20, 20}, {80, 20}});
    ASSERT_NE(pl, nullptr);
    drawing_->undo.Clear();
    const std::vector<uint8_t> before = Saved();
    std::string garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 7919 + 13) % 256 == '\n' ? 0 : (i * 7919 + 13) % 256 & 0x7f ? 0x80 | i : 0);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"one point", "10 20\n"},
        {"truncated after one point", "10 20\n30"},
        {"words only", "Nord Est\nSud Ouest\n"},
        {"binary garbage", garbage},
        {"number too long", std::string(40, '9') + " 1\n2 3\n4 5\n"},
        {"nul bytes", std::string(300, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / "bad.txt";
        WriteBytes(file, c.bytes);
        MessageSeen seen;
        WatchMessage(seen);
        EXPECT_FALSE(PolylineFromNamedFile(*view_, pl, U(file)));
        EXPECT_EQ(seen.count, 1);
        EXPECT_EQ(seen.text, u"Can not read points from the file");
        EXPECT_EQ(Saved(), before) << FirstDifference(Saved(), before);
        EXPECT_EQ(UndoSteps(), 0u);
        VzTestResponder::Clear();
    }
    // A missing file is refused the same way.
    MessageSeen seen;
    WatchMessage(seen);
    EXPECT_FALSE(PolylineFromNamedFile(*view_, pl, U(dir_ / "absent.txt")));
    EXPECT_EQ(seen.count, 1);
    AnswerFile(u"");
    EXPECT_FALSE(PolylineFromFile(*view_, pl));
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    EXPECT_EQ(Saved(), before) << FirstDifference(Saved(), before);
}

// ---- big raster images ----------------------------------------------------------------------------------

TEST_F(FileInsertTest, BigRasterIsInsertedOnceAndComesBackWhenErased) {
    const fs::path file = MakeBri("plan.bri");
    EngineGlobals().lastFolder = U(dir_);
    VzFileDialogRequest asked;
    AnswerFile(U(file), &asked);
    EXPECT_TRUE(Run(kCmdBri));
    EXPECT_EQ(asked.filter, u"Big raster image (*.bri)|*.bri");
    EXPECT_EQ(asked.defaultExt, u"bri");
    EXPECT_EQ(asked.folder.substr(0, U(dir_).size()), U(dir_));  // the last-used folder at first
    auto images = Entities<VzDbBRI>(kEntTypeBri);
    ASSERT_EQ(images.size(), 1u);
    VzDbBRI* image = images[0];
    EXPECT_TRUE(image->IsLoaded());
    EXPECT_EQ(UndoableSteps(), 1u);
    // The view shows the image with a margin.
    const VzDRect seen = view_->Visible().Ordered();
    EXPECT_LE(seen.x0, 10.0);
    EXPECT_GE(seen.x1, 210.0);
    EXPECT_LE(seen.y0, 20.0);
    EXPECT_GE(seen.y1, 120.0);

    // The same file again (its name compared without regard to case): the image is reused.
    AnswerFile(U(dir_ / "PLAN.bri"));
    EXPECT_TRUE(Run(kCmdBri));
    EXPECT_EQ(Entities<VzDbBRI>(kEntTypeBri).size(), 1u);

    // Erased, it comes back (the restore is one undo step).
    ASSERT_TRUE(image->SetErased(true));
    drawing_->undo.Clear();
    AnswerFile(U(file));
    EXPECT_TRUE(Run(kCmdBri));
    EXPECT_FALSE(image->IsErased());
    EXPECT_EQ(Entities<VzDbBRI>(kEntTypeBri).size(), 1u);
    EXPECT_EQ(UndoableSteps(), 1u);
}

TEST_F(FileInsertTest, BigRasterNamedInUpperCasePassesTheExtensionTest) {
    const fs::path file = MakeBri("PHOTO.BRI");
    AnswerFile(U(file));
    EXPECT_TRUE(Run(kCmdBri));
    EXPECT_EQ(Entities<VzDbBRI>(kEntTypeBri).size(), 1u);
    // Another extension: refused without a word.
    const fs::path other = dir_ / "photo.png";
    fs::copy_file(file, other);
    AnswerFile(U(other));
    EXPECT_FALSE(Run(kCmdBri));
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    EXPECT_EQ(Entities<VzDbBRI>(kEntTypeBri).size(), 1u);
}

// With the view's zoom locked the image is inserted and the view stays where it was.
TEST_F(FileInsertTest, LockedZoomKeepsTheView) {
    const fs::path file = MakeBri("plan.bri");
    ASSERT_TRUE(vzPropPutBool(h_, 357, 1));
    const VzDRect before = view_->Visible();
    AnswerFile(U(file));
    EXPECT_TRUE(Run(kCmdBri));
    EXPECT_EQ(Entities<VzDbBRI>(kEntTypeBri).size(), 1u);
    const VzDRect after = view_->Visible();
    EXPECT_EQ(after.x0, before.x0);
    EXPECT_EQ(after.y0, before.y0);
    EXPECT_EQ(after.x1, before.x1);
    EXPECT_EQ(after.y1, before.y1);
    ASSERT_TRUE(vzPropPutBool(h_, 357, 0));
}

// Damaged BRI files: refused with "Can't open BRI file" and the path; nothing is added, nothing recorded,
// the drawing is unchanged byte for byte.
TEST_F(FileInsertTest, DamagedBigRasterFilesAreRefusedAndChangeNothing) {
    const std::string good = ReadBytes(MakeBri("good.bri"));
    ASSERT_GT(good.size(), 100u);
    ms_->AddLine(CGePoint{1, 2}, CGePoint{3, 4});
    drawing_->undo.Clear();
    const std::vector<uint8_t> before = Saved();
    const auto patched = [&](size_t offset, uint32_t value) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[offset + size_t(i)] = char((value >> (8 * i)) & 0xff);
        return bytes;
    };
    std::string garbage(70000, '\0');
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 2654435761u) >> 13);
    std::string wrongMagic = good;
    wrongMagic[2] = 'X';
    // Offsets: signature 10 bytes, source name length (u32) and no units, then the parameter block whose
    // width and height follow four doubles.
    const size_t nameLength = 10, width = 14 + 32, height = 14 + 36, level0Columns = 14 + 40;
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"signature only", good.substr(0, 10)},
        {"truncated in the header", good.substr(0, 40)},
        {"truncated in the tiles", good.substr(0, good.size() / 2)},
        {"wrong magic", wrongMagic},
        {"absurd name length", patched(nameLength, 0xFFFFFFF0u)},
        {"absurd width", patched(width, 0xFFFFFFFFu)},
        {"absurd height", patched(height, 0x7FFFFFFFu)},
        {"absurd tile count", patched(level0Columns, 0x40000000u)},
        {"binary garbage", garbage},
        {"garbage after a good signature", good.substr(0, 10) + garbage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / "damaged.bri";
        WriteBytes(file, c.bytes);
        MessageSeen seen;
        AnswerFile(U(file));
        WatchMessage(seen);
        EXPECT_FALSE(Run(kCmdBri));
        EXPECT_EQ(seen.count, 1);
        EXPECT_EQ(seen.text, u"Can't open BRI file\n" + U(file)) << Narrow(seen.text);
        EXPECT_TRUE(Entities<VzDbBRI>(kEntTypeBri).empty());
        EXPECT_EQ(Saved(), before) << FirstDifference(Saved(), before);
        EXPECT_EQ(UndoSteps(), 0u);
        VzTestResponder::Clear();
    }
    // A cancelled dialog: nothing, no message.
    AnswerFile(u"");
    EXPECT_FALSE(Run(kCmdBri));
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
}

// ---- ECW / JPEG 2000 --------------------------------------------------------------------------------------

// Without the ECW library the command says why and asks for no file; the program goes on.
TEST_F(FileInsertTest, EcwWithoutTheLibrarySaysSo) {
    VzEcwLibrary& library = EngineGlobals().ecwLibrary;
    const VzEcwLibrary kept = library;
    ASSERT_FALSE(library.IsAvailable());
    struct Case {
        const char* name;
        bool filePresent;
        std::u16string loadError, missing;
        std::u16string expected;
    } cases[] = {
        {"no file", false, u"", u"",
         u"ECW & JP2 is not supported\nFile libNCSEcw.so is missed in Vizenta directory"},
        {"does not load", true, u"/opt/vz/libNCSEcw.so: invalid ELF header", u"",
         u"ECW & JP2 is not supported\nCan not load libNCSEcw.so\nLoader message: /opt/vz/libNCSEcw.so: invalid "
         u"ELF header"},
        {"a library it needs is missing", true,
         u"libNCSCnet.so.0: cannot open shared object file: No such file or directory", u"",
         u"ECW & JP2 is not supported\nCan not load libNCSEcw.so\nLoader message: libNCSCnet.so.0: cannot open "
         u"shared object file: No such file or directory\nPlease install the runtime libraries the ECW library "
         u"depends on."},
        {"an entry point is missing", true, u"", u"NCSReadViewLineBGR",
         u"ECW & JP2 is not supported\nCan not load libNCSEcw.so\nFunction not found: NCSReadViewLineBGR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        library.filePresent = c.filePresent;
        library.loadError = c.loadError;
        library.missingFunction = c.missing;
        MessageSeen seen;
        WatchMessage(seen);
        EXPECT_FALSE(Run(kCmdEcw));
        EXPECT_EQ(seen.count, 1);
        EXPECT_EQ(seen.text, c.expected) << Narrow(seen.text);
        EXPECT_EQ(EntityCount(), 0u);
        VzTestResponder::Clear();
    }
    library = kept;
}

// ---- a fake ECW reader: "site.ecw" opens as 400 x 200 cells of 0.5 units; "info.ecw" opens without
// information; everything else is refused ----

struct EcwFake {
    VzEcwFileInfoRecord info{400, 200, 3, 1, 0, 0.5, -0.5, 1000.0, 2100.0, nullptr, nullptr};
    int open = 0;
};
EcwFake g_ecwFake;

int32_t EcwFakeOpen(const char16_t* name, void** view, void*) {
    const std::u16string n(name);
    if (n.ends_with(u"site.ecw") || n.ends_with(u"info.ecw")) {
        *view = new int(n.ends_with(u"site.ecw") ? 1 : 0);
        ++g_ecwFake.open;
        return 0;
    }
    return 1;
}
int32_t EcwFakeClose(void* view, int32_t) {
    delete static_cast<int*>(view);
    --g_ecwFake.open;
    return 0;
}
int32_t EcwFakeInfo(void* view, const VzEcwFileInfoRecord** info) {
    if (*static_cast<int*>(view) == 0)
        return 1;
    *info = &g_ecwFake.info;
    return 0;
}
int32_t EcwFakeSetView(void*, uint32_t, const uint32_t*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                       uint32_t) {
    return 1;
}
int32_t EcwFakeReadLine(void*, uint8_t*) { return 1; }

class EcwInsertTest : public FileInsertTest {
protected:
    void SetUp() override {
        FileInsertTest::SetUp();
        kept_ = EngineGlobals().ecwLibrary;
        EngineGlobals().ecwLibrary.available = true;
        SetEcwReaderEntryPoints({EcwFakeOpen, EcwFakeClose, EcwFakeInfo, EcwFakeSetView, EcwFakeReadLine});
    }
    void TearDown() override {
        FileInsertTest::TearDown();  // the drawing and its images go first, closing their views
        ClearEcwReaderEntryPoints();
        EngineGlobals().ecwLibrary = kept_;
    }
    VzEcwLibrary kept_;
};

TEST_F(EcwInsertTest, ImageIsAddedAsOneUndoStepAndUnusableFilesChangeNothing) {
    const std::vector<uint8_t> before = Saved();
    VzFileDialogRequest asked;
    AnswerFile(U(dir_ / "site.ecw"), &asked);
    EXPECT_TRUE(Run(kCmdEcw));
    EXPECT_EQ(asked.filter, u"All supported file types (*.ecw;*.jp2)|*.ecw;*.jp2|Enhanced Compression Wavelet "
                            u"(*.ecw)|*.ecw|JPEG 2000 (*.jp2)|*.jp2");
    EXPECT_EQ(asked.defaultExt, u"ecw");
    ASSERT_EQ(Entities<VzDbEcw>(kEntTypeEcw).size(), 1u);
    EXPECT_EQ(UndoableSteps(), 1u);
    // The next dialog starts in the folder of that file.
    AnswerFile(u"", &asked);
    EXPECT_FALSE(Run(kCmdEcw));
    EXPECT_EQ(asked.folder.substr(0, U(dir_).size()), U(dir_));
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_EQ(Saved(), before) << FirstDifference(Saved(), before);

    // Refused by the library: false, no message. Opened but without information: the message, nothing
    // added, the view closed again.
    drawing_->undo.Clear();
    AnswerFile(U(dir_ / "other.jp2"));
    EXPECT_FALSE(Run(kCmdEcw));
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    MessageSeen seen;
    AnswerFile(U(dir_ / "info.ecw"));
    WatchMessage(seen);
    const int openBefore = g_ecwFake.open;
    EXPECT_FALSE(Run(kCmdEcw));
    EXPECT_EQ(seen.text, u"Can not open ECW file\n" + U(dir_ / "info.ecw"));
    EXPECT_EQ(g_ecwFake.open, openBefore);
    EXPECT_EQ(Saved(), before) << FirstDifference(Saved(), before);
    EXPECT_EQ(UndoSteps(), 0u);
}

// ---- what a user sees, in French --------------------------------------------------------------------------

// The boxes and the popup item in French, with pictures of the boxes for people to look at.
TEST_F(FileInsertTest, BoxesAndItemsInFrench) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    struct Restore {
        ~Restore() { SetDefaultTexts(); }
    } restore;
    const auto seeBox = [](std::u16string& text, const char* picture) {
        VzTestResponder::Expect(VzModalKind::MessageBox, [&text, picture](VzModal& m) -> intptr_t {
            text = m.text;
            SaveScreenshot(m.window, picture);
            return IDOK;
        });
    };
    // No ECW library.
    std::u16string ecw;
    seeBox(ecw, "ecw_unavailable_fr");
    Run(kCmdEcw);
    EXPECT_EQ(ecw, u"ECW & JP2 ne sont pas pris en charge\nLe fichier libNCSEcw.so est absent du dossier de Vizenta");
    // A damaged big raster file.
    const fs::path bad = dir_ / "abîmé.bri";
    WriteBytes(bad, ">>BRI0001");
    std::u16string bri;
    VzFileDialogRequest asked;
    AnswerFile(U(bad), &asked);
    seeBox(bri, "bri_damaged_fr");
    Run(kCmdBri);
    EXPECT_EQ(asked.filter, u"Grande image raster (*.bri)|*.bri");
    EXPECT_EQ(bri, u"Impossible d'ouvrir le fichier BRI\n" + U(bad));
    // The polyline command's popup and an unreadable coordinate file.
    const fs::path empty = dir_ / "vide.txt";
    WriteBytes(empty, "");
    std::vector<VzMenuItem> items;
    std::u16string pline;
    RunCommand(kCmdPline, [&] {
        AnswerPopup(kPlineMenuFromFile, &items);
        AnswerFile(U(empty));
        seeBox(pline, "pline_file_unreadable_fr");
        RightClick(50, 50);
        Refocus();
        Escape();
    });
    bool found = false;
    for (const VzMenuItem& item : items)
        found = found || (item.id == kPlineMenuFromFile && item.text == u"Depuis un fichier");
    EXPECT_TRUE(found);
    EXPECT_EQ(pline, u"Impossible de lire les points du fichier");
}

}  // namespace file_insert_commands_test
