// "Points array...": the file chosen in the open-file dialog becomes a points array of the displayed block,
// as one undo step, the view zoomed to its points; a cancelled dialog does nothing; a file that gives no
// point leaves nothing behind and says so, in French for a French user.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "command_view_fixture.h"
#include "commands/cmd_pt_array.h"
#include "entities/linear/pt_array.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "platform/test_responder.h"
#include "test_paths.h"

namespace points_array_command_test {

constexpr int32_t kPointsArrayCommand = 236;

class PointsArrayCommandTest : public CommandViewTest {
protected:
    void SetUp() override {
        CommandViewTest::SetUp();
        PointsInsertState().Reset();
        folder_ = std::filesystem::temp_directory_path() / ("vz_ptarr_cmd_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        EXPECT_EQ(VzTestResponder::Clear(), 0u) << "a box that was expected did not open";
        PointsInsertState().Reset();
        EngineLangTableState().Reset();
        SetDefaultTexts();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        CommandViewTest::TearDown();
    }
    std::u16string Write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / name, std::ios::binary) << text;
        return FromUtf8((folder_ / name).string());
    }
    // A survey of 30 x 30 points 2 apart from (1000, 2000), z = 50 + row / 10.
    std::u16string Survey() {
        std::string text;
        for (int i = 0; i < 30; ++i)
            for (int j = 0; j < 30; ++j)
                text += std::to_string(1000 + 2 * i) + ";" + std::to_string(2000 + 2 * j) + ";" +
                        std::to_string(50 + j / 10.0) + "\n";
        return Write("leve.txt", text);
    }
    void ExpectFile(const std::u16string& path, std::u16string* folder = nullptr) {
        VzTestResponder::Expect(VzModalKind::FileDialog, [=](VzModal& m) -> intptr_t {
            EXPECT_FALSE(m.file->save);
            EXPECT_EQ(m.file->filter, u"Points array (*.txt)|*.txt");
            EXPECT_EQ(m.file->defaultExt, u"txt");
            if (folder)
                *folder = m.file->folder;
            if (path.empty())
                return 0;
            m.file->path = path;
            return 1;
        });
    }
    VzDbPtArray* OnlyArray() {
        VzDbPtArray* found = nullptr;
        for (VzDbEntity* e = ms_->FirstEntity(); e; e = ms_->NextEntity(e))
            if (!e->IsErased() && e->type == kEntTypePtArray)
                found = static_cast<VzDbPtArray*>(e);
        return found;
    }
    bool Run() { return vzWndExeCommand(h_, kPointsArrayCommand, 0) != 0; }
    bool Result() { return view_->FindCommandById(kPointsArrayCommand)->Result; }

    std::filesystem::path folder_;
};

TEST_F(PointsArrayCommandTest, TheChosenFileBecomesAPointsArrayAsOneUndoStep) {
    const std::u16string path = Survey();
    ExpectFile(path);
    EXPECT_TRUE(Run());
    EXPECT_TRUE(Result());
    ASSERT_EQ(EntityCount(), 1u);
    VzDbPtArray* array = OnlyArray();
    ASSERT_NE(array, nullptr);
    EXPECT_TRUE(array->IsLoaded());
    EXPECT_EQ(array->PointCount(), 900u);
    EXPECT_EQ(array->Path(), path);
    // The view shows the points: their box fills it one way.
    const VzDRect v = view_->Visible().Ordered();
    EXPECT_LE(v.x0, 1000.0);
    EXPECT_GE(v.x1, 1058.0);
    EXPECT_LE(v.y0, 2000.0);
    EXPECT_GE(v.y1, 2058.0);
    EXPECT_LT(v.x1 - v.x0, 200.0);
    view_->Redraw();
    ProcessPendingEvents();
    PumpWindowMessages(host_);
    // Every point shows, those on the border of their box too.
    EXPECT_EQ(array->VisibleCount(), 900);
    SaveScreenshot(Wnd(), "points_array_inserted");

    // Undone in one step, redone in one.
    EXPECT_TRUE(vzWndExeCommand(h_, 404, 0));
    EXPECT_EQ(EntityCount(), 0u);
    EXPECT_TRUE(vzWndExeCommand(h_, 405, 0));
    EXPECT_EQ(EntityCount(), 1u);

    // The next dialog opens in the folder of the file chosen.
    std::u16string folder;
    ExpectFile(u"", &folder);
    EXPECT_TRUE(Run());
    EXPECT_FALSE(Result());
    EXPECT_EQ(folder, FromUtf8(folder_.string()));
}

TEST_F(PointsArrayCommandTest, ACancelledDialogInsertsNothing) {
    ExpectFile(u"");
    EXPECT_TRUE(Run());
    EXPECT_FALSE(Result());
    EXPECT_EQ(EntityCount(), 0u);
}

TEST_F(PointsArrayCommandTest, AFileWithoutPointsLeavesNothingAndSaysSoInFrench) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    const std::u16string path = Write("vide.txt", "aucune coordonnée\n");
    ExpectFile(path);
    std::u16string text, caption;
    VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& m) -> intptr_t {
        text = m.text;
        caption = m.caption;
        return IDOK;
    });
    EXPECT_TRUE(Run());
    EXPECT_FALSE(Result());
    EXPECT_EQ(ms_->FirstEntity(), nullptr) << "no entity left behind";
    EXPECT_EQ(text, u"Impossible de lire des points dans le fichier\n" + path);
    EXPECT_EQ(caption, u"Vizenta");
}

// An existing points array read again from another file: the dialog offers its file in its folder.
TEST_F(PointsArrayCommandTest, AnExistingArrayIsReadAgainFromAnotherFile) {
    const std::u16string first = Survey();
    ExpectFile(first);
    ASSERT_TRUE(Run());
    VzDbPtArray* array = OnlyArray();
    ASSERT_NE(array, nullptr);
    const std::u16string second = Write("autre.txt", "0 0 1\n10 0 2\n0 10 3\n10 10 4\n");
    VzTestResponder::Expect(VzModalKind::FileDialog, [&](VzModal& m) -> intptr_t {
        EXPECT_EQ(m.file->path, u"leve.txt");
        EXPECT_EQ(m.file->folder, FromUtf8(folder_.string()));
        m.file->path = second;
        return 1;
    });
    EXPECT_TRUE(RunPointsArrayInsertion(*view_, array));
    EXPECT_EQ(EntityCount(), 1u);
    EXPECT_EQ(array->PointCount(), 4u);
    EXPECT_EQ(array->Path(), second);
}

}  // namespace points_array_command_test
