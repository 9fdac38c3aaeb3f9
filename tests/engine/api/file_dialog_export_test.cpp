// The drawing file exports that ask the user for a file: the dialog token, an empty name and a drawing
// without a name of its own.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "api_fixture.h"
#include "dialogs/file_dialogs.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "platform/test_responder.h"
#include "service/engine_globals.h"
#include "service/plugin_host.h"
#include "service/recent_files.h"

// Each test queues the answer to the next dialog, calls a save, load or insert export, then checks
// the return value, the error code and what reached the disk or the drawing. The answer has to be
// queued before the export is called, since the dialog is answered while the call runs. Files go
// to a temporary folder of the test's own, and the engine-wide dialog state is put back
// afterwards.
class FileDialogExportTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        // The process id and the test name keep test programs running at the same time out of each
        // other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("vz_file_dialog_export_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        BuildFileFilters();
    }
    void TearDown() override {
        // An answer still queued means the export never opened its dialog, so the test fails here
        // even if its other checks passed.
        EXPECT_EQ(VzTestResponder::Clear(), 0u) << "file dialogs expected but not opened";
        // With an error code argument, a failed removal does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        EngineFileTypes().Reset();
        FileDialogState().Reset();
        // A save through the dialog records its folder engine-wide, so it is cleared before the
        // next test.
        EngineGlobals().lastFolder.clear();
        SetEngineDefaultDrawingExt(u"");
        ApiTest::TearDown();
    }

    std::u16string PathOf(const std::string& name) const { return FromUtf8((folder / name).string()); }

    // The next file dialog (Open or Save as `save` says) answers with the path; an empty path cancels.
    static void Answer(bool save, std::u16string path) {
        // The captures are copies because the handler runs later, inside the export, when this
        // function's arguments are gone. Returning 1 accepts the dialog and 0 cancels it.
        VzTestResponder::Expect(VzModalKind::FileDialog, [=](VzModal& modal) -> intptr_t {
            EXPECT_EQ(modal.file->save, save);
            if (path.empty())
                return 0;
            modal.file->path = path;
            modal.file->filterIndex = 1;
            return 1;
        });
    }

    size_t ModelEntities(VzDrawing& d) const { return d.ModelSpace()->EntityCount(); }

    std::filesystem::path folder;
};

TEST_F(FileDialogExportTest, SaveWithTheDialogTokenSavesUnderTheChosenNameWithItsExtension) {
    // The name is given without an extension, and the save must add ".vzd" to both the file and
    // the drawing's name.
    Answer(true, PathOf("plan"));
    ASSERT_EQ(vzDrwSave(drawing.get(), u"<Dialog>", 0, nullptr), 1);
    EXPECT_EQ(ErrorCode(), kVzErrNone);
    EXPECT_TRUE(std::filesystem::exists(folder / "plan.vzd"));
    EXPECT_EQ(drawing->GetFileName(), PathOf("plan.vzd"));
    EXPECT_EQ(EngineGlobals().lastFolder, FromUtf8(folder.string()) + u"/");

    // "<Origin>" now saves under the drawing's own name without asking.
    std::filesystem::remove(folder / "plan.vzd");
    // No answer is queued here, and the file was removed just before, so its return proves that
    // this second call wrote it.
    EXPECT_EQ(vzDrwSave(drawing.get(), u"<Origin>", 0, nullptr), 1);
    EXPECT_TRUE(std::filesystem::exists(folder / "plan.vzd"));
}

TEST_F(FileDialogExportTest, SaveOfAnUnnamedDrawingAsksAndACancelIsError3) {
    // The origin token opens a dialog only while the drawing has no name, so this must hold for
    // the cancel below to be reached.
    ASSERT_TRUE(drawing->GetFileName().empty());
    Answer(true, u"");
    EXPECT_EQ(vzDrwSave(drawing.get(), u"<Origin>", 0, nullptr), 0);
    EXPECT_EQ(ErrorCode(), kVzErrCancelled);
    // An empty name is no dialog but error 4.
    EXPECT_EQ(vzDrwSave(drawing.get(), u"", 0, nullptr), 0);
    EXPECT_EQ(ErrorCode(), kVzErrFileName);
}

TEST_F(FileDialogExportTest, SaveDialogStartsFromTheDrawingsName) {
    drawing->SetFileName(PathOf("named.vzd"));
    VzTestResponder::Expect(VzModalKind::FileDialog, [](VzModal& modal) -> intptr_t {
        EXPECT_EQ(modal.file->title, EngineLangTable().Lookup(u"DG_SAVEFILE"));
        // Only part of the path is compared: the dialog must propose the drawing's file name,
        // whatever folder stands before it.
        EXPECT_NE(modal.file->path.find(u"named.vzd"), std::u16string::npos);
        return 0;
    });
    EXPECT_EQ(vzDrwSave(drawing.get(), u"<Dialog>", 0, nullptr), 0);
    EXPECT_EQ(ErrorCode(), kVzErrCancelled);
}

TEST_F(FileDialogExportTest, LoadAndInsertAskForTheFileWithTheTokenOrAnEmptyName) {
    // This writes the file that the three calls below read. It holds the fixture's single model
    // entity, so the target counts 1 after the load, then 2 and 3 as each insert adds one more.
    ASSERT_EQ(vzDrwSave(drawing.get(), PathOf("source.vzd").c_str(), 0, nullptr), 1);
    VzDrawing target;
    target.ResetToDefaults();

    Answer(false, PathOf("source.vzd"));
    ASSERT_EQ(vzDrwLoad(&target, u"<Dialog>", nullptr), 1);
    EXPECT_EQ(ModelEntities(target), 1u);
    EXPECT_EQ(target.GetFileName(), PathOf("source.vzd"));

    Answer(false, PathOf("source.vzd"));
    // A null name asks for the file just as the token does.
    ASSERT_EQ(vzDrwInsert(&target, nullptr, 0, nullptr), 1);
    EXPECT_EQ(ModelEntities(target), 2u);

    Answer(false, PathOf("source.vzd"));
    ASSERT_EQ(vzDrwInsert(&target, u"<Dialog>", 0, nullptr), 1);
    EXPECT_EQ(ModelEntities(target), 3u);
}

TEST_F(FileDialogExportTest, ACancelledOpenDialogIsError3AndChangesNothing) {
    drawing->SetFileName(u"kept.vzd");
    Answer(false, u"");
    // For a load, an empty name opens the dialog, whereas a save refuses it with a file name
    // error.
    EXPECT_EQ(vzDrwLoad(drawing.get(), u"", nullptr), 0);
    EXPECT_EQ(ErrorCode(), kVzErrCancelled);
    EXPECT_EQ(ModelEntities(*drawing), 1u);
    EXPECT_EQ(drawing->GetFileName(), u"kept.vzd");

    Answer(false, u"");
    EXPECT_EQ(vzDrwInsert(drawing.get(), u"<Dialog>", 0, nullptr), 0);
    EXPECT_EQ(ErrorCode(), kVzErrCancelled);
    EXPECT_EQ(ModelEntities(*drawing), 1u);

    // "<Recent>" asks in the recent-files dialog, which tells of an empty list instead of opening: counted
    // as cancelled, without a file dialog.
    EngineMruList().Reset();
    bool told = false;
    // Capturing by reference is fine here because the handler runs during the load call below,
    // while the flag is still in scope.
    VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal&) -> intptr_t {
        told = true;
        return IDOK;
    });
    EXPECT_EQ(vzDrwLoad(drawing.get(), u"<Recent>", nullptr), 0);
    EXPECT_TRUE(told);
    EXPECT_EQ(ErrorCode(), kVzErrCancelled);
    EXPECT_EQ(ModelEntities(*drawing), 1u);
    // A bad drawing is refused before any dialog.
    int notADrawing = 0;
    EXPECT_EQ(vzDrwLoad(&notADrawing, u"<Dialog>", nullptr), 0);
    EXPECT_EQ(ErrorCode(), kVzErrWrongObject);
}
