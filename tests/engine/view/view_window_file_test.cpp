// The file commands a view runs by id (new 5, open 6, open recent 7, insert 8; the layer-order window 502):
// nothing without a displayed block, the question about saving changes and its three answers, a cancelled
// dialog without a message, a failed open's box with the engine's error text first, a successful open
// shown in the view, and the recent-files picture a view stores for its drawing's file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/drawing.h"
#include "dialogs/layer_order_window.h"
#include "dialogs/recent_files_dialog.h"
#include "foundation/utf_convert.h"
#include "platform/test_responder.h"
#include "service/default_texts.h"
#include "service/recent_files.h"
#include "support/scratch_path.h"
#include "view/view_window.h"
#include "window_api_fixture.h"

namespace view_window_file_test {

// The list of files in the recent-files dialog.
constexpr int kRecentFileList = 101;

class WindowFileTest : public WindowApiTest {
protected:
    void SetUp() override {
        SetDefaultTexts();
        WindowApiTest::SetUp();
        EngineMruList().Reset();
        file_ = ScratchPath("window_file.vzd");
        std::filesystem::remove(file_);
    }
    void TearDown() override {
        VzTestResponder::Clear();
        EngineMruList().Reset();
        std::filesystem::remove(file_);
        WindowApiTest::TearDown();
    }
    std::u16string File() const { return FromUtf8(file_.string()); }
    // Scripts the next message box: its text is kept, `answer` is pressed.
    void AnswerBox(int answer, std::u16string* text = nullptr, uint32_t* type = nullptr) {
        VzTestResponder::Expect(VzModalKind::MessageBox, [=](VzModal& m) -> intptr_t {
            if (text)
                *text = m.text;
            if (type)
                *type = m.type;
            return answer;
        });
    }
    // Scripts the next file dialog: confirmed with the path, or cancelled for an empty one.
    void AnswerFileDialog(const std::u16string& path) {
        VzTestResponder::Expect(VzModalKind::FileDialog, [=](VzModal& m) -> intptr_t {
            if (path.empty())
                return 0;
            m.file->path = path;
            return 1;
        });
    }
    // A drawing file with `lines` lines in its model space.
    void WriteDrawingFile(const std::filesystem::path& path, int lines) {
        VzDrawing other;
        other.ResetToDefaults();
        for (int i = 0; i < lines; ++i)
            other.ModelSpace()->AddLine(CGePoint{0, double(i)}, CGePoint{10, double(i)});
        ASSERT_TRUE(other.SaveFile(FromUtf8(path.string()), nullptr, 0, nullptr, nullptr));
    }

    std::filesystem::path file_;
};

// Without a displayed block every file id answers 0 and shows nothing (an unscripted box would fail the test).
TEST_F(WindowFileTest, ViewWithoutBlockDoesNothing) {
    ASSERT_TRUE(View().SetBlock(nullptr, false));
    for (int id : {1, 2, 5, 6, 7, 8}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(vzWndExeCommand(h_, id, 0), 0);
    }
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
}

// New on an unmodified drawing asks nothing: an empty model space is shown and the error code is 0.
TEST_F(WindowFileTest, NewOnUnmodifiedDrawingEmptiesIt) {
    Line(0, 0, 50, 50);
    drawing_->changed = 0;
    SetErrorCode(kVzErrLoad);
    EXPECT_EQ(vzWndExeCommand(h_, 5, 0), 1);
    EXPECT_EQ(vzGetErrorCode(), 0);
    ms_ = drawing_->ModelSpace();
    ASSERT_NE(ms_, nullptr);
    EXPECT_EQ(View().DisplayedBlock(), ms_);
    EXPECT_EQ(ms_->EntityCount(), 0u);
}

// New on a modified drawing asks "Save changes to the file?" with its name: yes saves it under that name
// and goes on, no goes on without saving, cancel stops with nothing changed.
TEST_F(WindowFileTest, NewOnModifiedDrawingAsks) {
    struct Case {
        int answer;
        int result;
        bool saved, emptied;
    };
    for (const Case c : {Case{IDYES, 1, true, true}, Case{IDNO, 1, false, true}, Case{IDCANCEL, 0, false, false}}) {
        SCOPED_TRACE(c.answer);
        std::filesystem::remove(file_);
        drawing_->SetFileName(File());
        ms_ = drawing_->ModelSpace();
        Line(0, 0, 50, 50);
        drawing_->changed = 1;
        std::u16string text;
        uint32_t type = 0;
        AnswerBox(c.answer, &text, &type);
        EXPECT_EQ(vzWndExeCommand(h_, 5, 0), c.result);
        EXPECT_EQ(text, u"Save changes to the file?\n" + File());
        EXPECT_EQ(type & 0xF, uint32_t(MB_YESNOCANCEL));
        EXPECT_EQ(type & 0xF0, uint32_t(MB_ICONQUESTION));
        EXPECT_EQ(std::filesystem::exists(file_), c.saved);
        EXPECT_EQ(drawing_->ModelSpace()->EntityCount() == 0, c.emptied);
        EXPECT_NE(View().DisplayedBlock(), nullptr);
    }
    // A drawing never saved is named "Untitled"; a yes whose save fails stops the command (the saver
    // showed its own box).
    drawing_->SetFileName(u"");
    drawing_->changed = 1;
    const size_t entities = drawing_->ModelSpace()->EntityCount();
    ASSERT_GT(entities, 0u);
    std::u16string text;
    AnswerBox(IDYES, &text);
    AnswerFileDialog(u"");
    EXPECT_EQ(vzWndExeCommand(h_, 5, 0), 0);
    EXPECT_EQ(text, u"Save changes to the file?\nUntitled");
    EXPECT_EQ(drawing_->ModelSpace()->EntityCount(), entities);
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
}

// Open with the dialog cancelled: 0, no box, the drawing as it was.
TEST_F(WindowFileTest, OpenCancelledSaysNothing) {
    Line(0, 0, 50, 50);
    drawing_->changed = 0;
    AnswerFileDialog(u"");
    EXPECT_EQ(vzWndExeCommand(h_, 6, 0), 0);
    EXPECT_EQ(vzGetErrorCode(), int(kVzErrCancelled));
    EXPECT_EQ(ms_->EntityCount(), 1u);
    EXPECT_EQ(View().DisplayedBlock(), ms_);
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
}

// A file that does not read: the loader's own box, then the command's, whose first line is the engine's
// error text; the drawing is emptied and shown.
TEST_F(WindowFileTest, FailedOpenShowsTheErrorTextFirst) {
    {
        std::ofstream out(file_, std::ios::binary);
        out << "not a drawing at all";
    }
    Line(0, 0, 50, 50);
    drawing_->changed = 0;
    AnswerFileDialog(File());
    std::u16string loaderText, commandText;
    AnswerBox(IDOK, &loaderText);
    AnswerBox(IDOK, &commandText);
    EXPECT_EQ(vzWndExeCommand(h_, 6, 0), 0);
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    EXPECT_NE(loaderText.find(File()), std::u16string::npos) << "the loader names the file";
    const std::u16string errorText = vzGetErrorStr();
    ASSERT_FALSE(errorText.empty());
    EXPECT_EQ(commandText, errorText + u"\nCould not load the file.");
    EXPECT_NE(View().DisplayedBlock(), nullptr);
    EXPECT_EQ(drawing_->ModelSpace()->EntityCount(), 0u);
}

// A good file opens into the view (its model space shown, first in the recent-files list); insert adds a
// file's entities to what the view shows.
TEST_F(WindowFileTest, OpenAndInsertShowTheFile) {
    WriteDrawingFile(file_, 3);
    drawing_->changed = 0;
    AnswerFileDialog(File());
    EXPECT_EQ(vzWndExeCommand(h_, 6, 0), 1);
    ASSERT_NE(View().DisplayedBlock(), nullptr);
    EXPECT_EQ(View().DisplayedBlock(), drawing_->ModelSpace());
    EXPECT_EQ(drawing_->ModelSpace()->EntityCount(), 3u);
    ASSERT_NE(MruFindFile(EngineMruList(), File()), nullptr);
    AnswerFileDialog(File());
    EXPECT_EQ(vzWndExeCommand(h_, 8, 0), 1);
    EXPECT_EQ(drawing_->ModelSpace()->EntityCount(), 6u);
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
}

// Open recent: the file chosen in the recent-files dialog opens into the view; with an empty list the
// dialog's own message shows and nothing more.
TEST_F(WindowFileTest, OpenRecentChoosesFromTheList) {
    drawing_->changed = 0;
    std::u16string told;
    AnswerBox(IDOK, &told);
    EXPECT_EQ(vzWndExeCommand(h_, 7, 0), 0);
    EXPECT_EQ(told, u"MRU files list is empty");
    EXPECT_EQ(VzTestResponder::Pending(), 0u);

    WriteDrawingFile(file_, 2);
    ASSERT_EQ(MruEnableFileExt(EngineMruList(), u"vzd"), 1);
    ASSERT_EQ(MruAddFile(EngineMruList(), File(), 1), 1);
    VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
        EXPECT_EQ(m.templateId, kRecentFilesDialogId);
        EXPECT_TRUE(TestSelect(m.window, kRecentFileList, 0));
        EXPECT_TRUE(TestClick(m.window, IDOK));
        return 0;
    });
    EXPECT_EQ(vzWndExeCommand(h_, 7, 0), 1);
    EXPECT_EQ(View().DisplayedBlock(), drawing_->ModelSpace());
    EXPECT_EQ(drawing_->ModelSpace()->EntityCount(), 2u);
    EXPECT_EQ(drawing_->GetFileName(), File());
}

// The recent-files picture: nothing for a drawing never saved or a file the list does not hold; once
// stored, not again unless forced; vzWndOnClose stores it.
TEST_F(WindowFileTest, RecentPreviewOfTheViewsFile) {
    Line(0, 0, 200, 100);
    EXPECT_EQ(View().SaveRecentPreview(true), 0) << "never saved";
    drawing_->SetFileName(File());
    EXPECT_EQ(View().SaveRecentPreview(true), 0) << "not in the list";
    ASSERT_EQ(MruAddFile(EngineMruList(), File(), 1), 1);
    const CGeLine kept = ms_->viewRect;
    EXPECT_TRUE(vzWndOnClose(h_));
    EXPECT_EQ(MruHasImage(EngineMruList(), File()), 1);
    double rect[4] = {};
    ASSERT_EQ(MruGetViewRect(EngineMruList(), File(), rect), 1);
    EXPECT_DOUBLE_EQ(rect[0], View().Visible().x0);
    EXPECT_DOUBLE_EQ(rect[3], View().Visible().y1);
    EXPECT_EQ(ms_->viewRect.x2, kept.x2) << "the snapshot leaves the block's view";
    EXPECT_EQ(View().SaveRecentPreview(false), 0) << "a picture is kept";
    EXPECT_EQ(View().SaveRecentPreview(true), 1);
    drawing_->recentFiles = 0;
    EXPECT_EQ(View().SaveRecentPreview(false), 1) << "a drawing outside the list's care renews it";
    // The preview unpacks to a BMP file of 246 x 190 pixels.
    const CItemFile* item = MruFindFile(EngineMruList(), File());
    ASSERT_NE(item, nullptr);
    std::vector<uint8_t> bmp(kMruPictureBufferBytes);
    const size_t n = MruUnpackPreview(*item, bmp.data(), bmp.size());
    ASSERT_GT(n, 26u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[18] | bmp[19] << 8, 246);
    EXPECT_EQ(bmp[22] | bmp[23] << 8, 190);
}

// 502 opens the layer draw-order window and closes it again; the view keeps its block.
TEST_F(WindowFileTest, LayerOrderWindowOpensAndClosesByTurns) {
    Line(0, 0, 5, 5);
    EXPECT_EQ(vzWndExeCommand(h_, 502, 0), 1);
    EXPECT_TRUE(CLayerWnd::Instance().IsOpen());
    EXPECT_EQ(vzWndExeCommand(h_, 502, 0), 1);
    EXPECT_FALSE(CLayerWnd::Instance().IsOpen());
    EXPECT_EQ(View().DisplayedBlock(), ms_);
}

}  // namespace view_window_file_test
