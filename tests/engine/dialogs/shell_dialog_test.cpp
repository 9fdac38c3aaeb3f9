// The engine's helpers over the system's file, folder and colour dialogs.

#include <gtest/gtest.h>

#include <string>

#include "file_dialog_script.h"
#include "platform/shell_dialogs.h"
#include "platform/test_responder.h"

// Runs the engine's save, open, folder and colour dialog helpers without a real dialog on the
// screen. A test first queues a scripted answer that checks the request, then calls the helper,
// which meets that answer while it runs; the answer must therefore be queued before the call.
// Afterwards the test looks at the caller's variables to see what was written back.
// ShellDialogState is shared between tests, so it is reset before and after each one, and an
// answer still queued at the end fails the test.
class ShellDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ShellDialogState().Reset(); }
    void TearDown() override {
        EXPECT_EQ(VzTestResponder::Clear(), 0u) << "dialogs expected but not opened";
        ShellDialogState().Reset();
    }

};

TEST_F(ShellDialogTest, SaveIsCentredStartsOnTheFirstTypeAndGivesTheFolderPart) {
    ExpectFileDialog(
        [](VzFileDialogRequest& r) {
            EXPECT_TRUE(r.save);
            EXPECT_EQ(r.title, u"Keep as");
            EXPECT_EQ(r.filter, u"A (*.a)|*.a|B (*.b)|*.b");
            EXPECT_EQ(r.defaultExt, u"a");
            EXPECT_EQ(r.folder, u"/start");
            EXPECT_EQ(r.path, u"proposed.a");
            // The caller passes 7 in index, yet the request carries 1: saving does not take its
            // starting type from the caller, and index serves just to return the choice.
            EXPECT_EQ(r.filterIndex, 1);
            EXPECT_EQ(r.position.x, -1);
            EXPECT_EQ(r.position.y, -1);
            EXPECT_TRUE(r.overwritePrompt);
            EXPECT_TRUE(r.pathMustExist);
        },
        u"/data/plans/new.b", 2);
    std::u16string folder = u"/start";
    std::u16string path = u"proposed.a";
    int index = 7;
    ASSERT_TRUE(ShowSaveFileDialog(nullptr, u"Keep as", u"A (*.a)|*.a|B (*.b)|*.b", u"a", folder, path, &index));
    EXPECT_EQ(path, u"/data/plans/new.b");
    EXPECT_EQ(folder, u"/data/plans");  // the folder part, without its separator
    EXPECT_EQ(index, 2);               // a filter of two pairs offers two types; the second was chosen
}

TEST_F(ShellDialogTest, OpenTakesTheCallersTypeAndLeavesEverythingWhenCancelled) {
    // The empty path with type 0 plays a cancelled dialog, so the helper returns false and the
    // caller's three variables must keep their values.
    ExpectFileDialog(
        [](VzFileDialogRequest& r) {
            EXPECT_FALSE(r.save);
            EXPECT_TRUE(r.title.empty());
            EXPECT_EQ(r.filterIndex, 2);
            EXPECT_TRUE(r.fileMustExist);
        },
        u"", 0);
    std::u16string folder = u"/start";
    std::u16string path = u"x";
    int index = 2;
    EXPECT_FALSE(ShowOpenFileDialog(nullptr, u"A|*.a|B|*.b|", u"a", folder, path, &index));
    EXPECT_EQ(folder, u"/start");
    EXPECT_EQ(path, u"x");
    EXPECT_EQ(index, 2);

    // Without an index, or with one below 1, the first type.
    ExpectFileDialog([](VzFileDialogRequest& r) { EXPECT_EQ(r.filterIndex, 1); }, u"name-without-folder", 1);
    // An index of 0 is below the first type, so the request must show 1 instead.
    index = 0;
    ASSERT_TRUE(ShowOpenFileDialog(nullptr, u"A|*.a|", u"a", folder, path, &index));
    EXPECT_EQ(path, u"name-without-folder");
    EXPECT_EQ(folder, u"");  // no separator: no folder part
    // A null index pointer is accepted too: the request falls back to type 1 and no chosen type is
    // returned.
    ExpectFileDialog([](VzFileDialogRequest& r) { EXPECT_EQ(r.filterIndex, 1); }, u"/a.a", 1);
    ASSERT_TRUE(ShowOpenFileDialog(nullptr, u"A|*.a|", u"a", folder, path, nullptr));
}

TEST_F(ShellDialogTest, FilterAndProposedPathAreCutToTheirBuffers) {
    // The filter has 5 + 2100 + 1 = 2106 characters. Cut to 2040 it keeps "Long|" and 2035
    // letters, and loses its closing bar.
    const std::u16string filter = u"Long|" + std::u16string(2100, u'p') + u"|";
    // 301 characters with the slash; the request keeps 255, the slash and 254 letters.
    const std::u16string longPath = u"/" + std::u16string(300, u'n');
    ExpectFileDialog(
        [&](VzFileDialogRequest& r) {
            EXPECT_EQ(r.filter, filter.substr(0, 2040));
            EXPECT_EQ(r.path, longPath.substr(0, 255));
        },
        u"", 0);
    std::u16string folder;
    std::u16string path = longPath;
    EXPECT_FALSE(ShowOpenFileDialog(nullptr, filter, u"", folder, path, nullptr));
}

TEST_F(ShellDialogTest, FolderDialogWritesBackOnlyAChosenFolder) {
    VzTestResponder::Expect(VzModalKind::FolderDialog, [](VzModal& modal) -> intptr_t {
        EXPECT_EQ(modal.caption, u"Pick");
        EXPECT_EQ(*modal.folder, u"/from");
        *modal.folder = u"/to/there";
        return 1;
    });
    std::u16string folder = u"/from";
    ASSERT_TRUE(ShowFolderDialog(nullptr, u"Pick", folder));
    EXPECT_EQ(folder, u"/to/there");

    // This answer changes the folder and then returns 0. The return value decides: the caller must
    // still hold the folder chosen in the first call.
    VzTestResponder::Expect(VzModalKind::FolderDialog, [](VzModal& modal) -> intptr_t {
        *modal.folder = u"/elsewhere";
        return 0;
    });
    EXPECT_FALSE(ShowFolderDialog(nullptr, u"Pick", folder));
    EXPECT_EQ(folder, u"/to/there");
}

TEST_F(ShellDialogTest, ColourDialogKeepsItsCustomColoursBetweenCalls) {
    VzTestResponder::Expect(VzModalKind::ColorChooser, [](VzModal& modal) -> intptr_t {
        EXPECT_EQ(*modal.color, RGB(1, 2, 3));
        // After the reset in SetUp the first custom colour is white.
        EXPECT_EQ((*modal.customColors)[0], RGB(255, 255, 255));
        (*modal.customColors)[4] = RGB(10, 20, 30);
        *modal.color = RGB(200, 100, 50);
        return 1;
    });
    COLORREF color = RGB(1, 2, 3);
    const VzPoint at{50, 60};
    ASSERT_TRUE(ShowColorDialog(nullptr, color, &at));
    EXPECT_EQ(color, RGB(200, 100, 50));

    VzTestResponder::Expect(VzModalKind::ColorChooser, [](VzModal& modal) -> intptr_t {
        // Slot 4 was filled by the first dialog, so the custom colours have to live in the shared
        // state and not in the call.
        EXPECT_EQ((*modal.customColors)[4], RGB(10, 20, 30));
        *modal.color = RGB(9, 9, 9);
        return 0;
    });
    EXPECT_FALSE(ShowColorDialog(nullptr, color, nullptr));
    EXPECT_EQ(color, RGB(200, 100, 50));  // not chosen: unchanged
    EXPECT_EQ(ShellDialogState().customColors[4], RGB(10, 20, 30));
}
