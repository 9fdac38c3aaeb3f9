// The exports that open dialogs: the value box (vzDgGetValue), the dialog icons (global properties 20 and
// 21) and the palette file exports given no file name.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "api_fixture.h"
#include "database/block_table.h"
#include "dialogs/block_dialogs.h"
#include "dialogs/dialog_icons.h"
#include "dialogs/dialogs_state.h"
#include "dialogs/input_dialogs.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "platform/dialog.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "service/default_texts.h"

namespace {

namespace fs = std::filesystem;

class ApiDialogsTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_TRUE(EnsureGuiApplication());
        SetDefaultTexts();
        EngineDialogsState().Reset();
        ResetDialogIcons();
        folder = fs::temp_directory_path() / ("vz_api_dialogs_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        ResetDialogIcons();
        EngineDialogsState().Reset();
        fs::remove_all(folder);
        ApiTest::TearDown();
    }
    // The next Input box: checks what it shows, types `typed` and presses `button`.
    static void ExpectValueBox(std::u16string caption, std::u16string prompt, std::u16string shown,
                               std::u16string typed, int button) {
        VzTestResponder::Expect(VzModalKind::Dialog, [=](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.templateId, kInputDialogId);
            EXPECT_EQ(GetWindowText(m.window), caption);
            EXPECT_EQ(GetDlgItemText(m.window, 101), prompt);
            EXPECT_EQ(GetDlgItemText(m.window, 102), shown);
            TestType(m.window, 102, typed);
            TestClick(m.window, button);
            return 0;
        });
    }
    fs::path folder;
};

TEST_F(ApiDialogsTest, ValueBoxRemembersTheConfirmedTextAndReturnsItInTheSharedBuffer) {
    ExpectValueBox(u"Name", u"Layer name:", u"", u"walls", IDOK);
    ASSERT_EQ(vzDgGetValue(nullptr, -1, -1, u"Name", u"Layer name:"), 1);
    EXPECT_EQ(Text(SharedTextAddress()), u"walls");

    // The second box shows what the first confirmed; a cancelled box keeps it.
    ExpectValueBox(u"Name", u"Layer name:", u"walls", u"doors", IDCANCEL);
    EXPECT_EQ(vzDgGetValue(nullptr, -1, -1, u"Name", u"Layer name:"), 0);
    ExpectValueBox(u"Name", u"Layer name:", u"walls", u"doors", IDOK);
    EXPECT_EQ(vzDgGetValue(nullptr, -1, -1, u"Name", u"Layer name:"), 1);
    EXPECT_EQ(Text(vzPropGetStr(nullptr, 23)), u"doors");

    // The host sets the text the box opens with; captions and prompts beginning with # are language keys.
    ASSERT_EQ(vzPropPutStr(nullptr, 23, u"preset"), 1);
    ExpectValueBox(u"Select Color", u"DG_NO_SUCH_KEY", u"preset", u"x", IDCANCEL);
    EXPECT_EQ(vzDgGetValue(nullptr, 5, 5, u"#DG_COLOR", u"#DG_NO_SUCH_KEY"), 0);
}

TEST_F(ApiDialogsTest, ValueBoxKeepsAtMost7999Characters) {
    ExpectValueBox(u"", u"", u"", std::u16string(9000, u'v'), IDOK);
    ASSERT_EQ(vzDgGetValue(nullptr, -1, -1, nullptr, nullptr), 1);
    EXPECT_EQ(Text(SharedTextAddress()), std::u16string(7999, u'v'));
}

TEST_F(ApiDialogsTest, ValueBoxRefusesAHandleThatIsNoWindow) {
    int standIn = 0;
    SetErrorCode(0);
    EXPECT_EQ(vzDgGetValue(&standIn, 0, 0, u"Name", u"Prompt"), 0);
    EXPECT_EQ(ErrorCode(), 1u);
    // A host's window is accepted, and the error code left alone.
    HWND host = TestMakeHostWidget(300, 200);
    SetErrorCode(5);
    ExpectValueBox(u"Name", u"Prompt", u"", u"ok", IDOK);
    EXPECT_EQ(vzDgGetValue(host, -1, -1, u"Name", u"Prompt"), 1);
    EXPECT_EQ(ErrorCode(), 5u);
    TestDestroyHostWidget(host);
}

TEST_F(ApiDialogsTest, DialogIconsAreHandlesOrIconFiles) {
    const std::u16string png = FromUtf8((folder / "icon.png").string());
    ASSERT_TRUE(VzBitmap(40, 40, 0xFFC02020u).SavePng(png));
    EXPECT_EQ(vzPropPutStr(nullptr, 20, png.c_str()), 1);
    void* loaded = vzPropGetHandle(nullptr, 20);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(IsIcon(static_cast<HICON>(loaded)));
    EXPECT_EQ(vzPropPutStr(nullptr, 21, png.c_str()), 1);
    EXPECT_NE(vzPropGetHandle(nullptr, 21), nullptr);
    // A file that cannot be read fails and keeps the icon; an empty text removes it.
    EXPECT_EQ(vzPropPutStr(nullptr, 20, FromUtf8((folder / "none.ico").string()).c_str()), 0);
    EXPECT_EQ(vzPropGetHandle(nullptr, 20), loaded);
    EXPECT_EQ(vzPropPutStr(nullptr, 20, u""), 1);
    EXPECT_EQ(vzPropGetHandle(nullptr, 20), nullptr);
    // A handle is taken as it is.
    EXPECT_EQ(vzPropPutHandle(nullptr, 21, loaded), 1);
    EXPECT_EQ(vzPropGetHandle(nullptr, 21), loaded);
}

TEST_F(ApiDialogsTest, PaletteExportsWithoutAFileNameAskForOne) {
    const std::u16string file = FromUtf8((folder / "chosen.vzp").string());
    VzTestResponder::Expect(VzModalKind::FileDialog, [&](VzModal& m) -> intptr_t {
        EXPECT_TRUE(m.file->save);
        m.file->path = file;
        return 1;
    });
    vzColorSetPalette(33, 3, 4, 5);
    ASSERT_EQ(vzColorSavePalette(u"", nullptr), 1);
    EXPECT_EQ(Text(SharedTextAddress()), file);
    EXPECT_TRUE(fs::exists(folder / "chosen.vzp"));

    vzColorLoadPalette(u"<default>", nullptr);
    VzTestResponder::Expect(VzModalKind::FileDialog, [&](VzModal& m) -> intptr_t {
        EXPECT_FALSE(m.file->save);
        m.file->path = file;
        return 1;
    });
    ASSERT_EQ(vzColorLoadPalette(nullptr, nullptr), 1);
    EXPECT_EQ(Text(SharedTextAddress()), file);
    int r = 0, g = 0, b = 0;
    vzColorGetPalette(33, &r, &g, &b);
    EXPECT_EQ(r * 10000 + g * 100 + b, 30405);

    // Cancelled: 0 and an empty result text; a handle that is no window sets the error code and the dialog
    // opens over the active window.
    int standIn = 0;
    SetErrorCode(0);
    VzTestResponder::Expect(VzModalKind::FileDialog, [](VzModal&) -> intptr_t { return 0; });
    EXPECT_EQ(vzColorLoadPalette(u"", &standIn), 0);
    EXPECT_EQ(Text(SharedTextAddress()), u"");
    EXPECT_EQ(ErrorCode(), 1u);
    vzColorLoadPalette(u"<default>", nullptr);
}

}  // namespace

TEST_F(ApiDialogsTest, ClientSizeOfEngineAndHostWindows) {
    HWND host = TestMakeHostWidget(320, 240);
    int width = -1, height = -1;
    EXPECT_EQ(vzGetClientSize(host, &width, &height), 1);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    // A child window of the engine inside the host.
    if (!IsWindowClassRegistered(u"ClientSizeTest"))
        ASSERT_TRUE(RegisterWindowClass(VzWindowClass{u"ClientSizeTest", DefWindowProc}));
    HWND child = CreateVzWindow(u"ClientSizeTest", u"", WS_CHILD | WS_VISIBLE, 5, 5, 50, 30, host, 7, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(vzGetClientSize(child, &width, &height), 1);
    EXPECT_EQ(width, 50);
    EXPECT_EQ(height, 30);
    // Anything that is not a window, and a window that has gone: 0 and 0.
    int standIn = 0;
    for (HWND bad : {static_cast<HWND>(nullptr), static_cast<HWND>(&standIn)}) {
        width = height = -1;
        EXPECT_EQ(vzGetClientSize(bad, &width, &height), 0);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
    }
    TestDestroyHostWidget(host);
    width = height = -1;
    EXPECT_EQ(vzGetClientSize(child, &width, &height), 0);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(vzGetClientSize(nullptr, nullptr, nullptr), 0);  // no place to write: nothing written
}

// A host copying blocks in "ask" mode hears the engine's own question once the engine has started, and
// global property 44 makes it ask again after an answer for all.
TEST_F(ApiDialogsTest, BlocksCopiedByTheHostInAskModeAskBeforeRedefiningAndProperty44AsksAgain) {
    ASSERT_EQ(EngineBlockImportServices().askReload, nullptr);
    InstallReloadQuestion();  // what the engine's start does
    VzDrawing source;
    source.ResetToDefaults();
    // The same block name in both drawings; the copy's line ends at x 7, the drawing's own at x 1.
    VzDbBlock* own = drawing->Blocks().FindOrAdd(u"Porte", nullptr);
    ASSERT_NE(own, nullptr);
    own->AddLine(CGePoint{0, 0}, CGePoint{1, 1});
    source.Blocks().FindOrAdd(u"Porte", nullptr)->AddLine(CGePoint{0, 0}, CGePoint{7, 1});
    const auto endX = [&] {
        VzDbBlock* b = drawing->Blocks().FindBlock(u"Porte");
        CGeLine segment{};
        return b && b->LiveEntityCount() == 1 && b->FirstEntity()->GetGeom(&segment, sizeof segment) ? segment.x2
                                                                                                    : -1.0;
    };
    int asked = 0;
    const auto answer = [&](int button) {
        VzTestResponder::Expect(VzModalKind::Dialog, [&asked, button](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.templateId, kQuestionDialogId);
            ++asked;
            TestClick(m.window, button);
            return 0;
        });
    };
    constexpr int kAsk = 2;
    answer(kAnswerNo);
    EXPECT_NE(vzDrwAddBlockFromDrw(drawing.get(), u"Porte", &source, kAsk, nullptr), nullptr);
    EXPECT_EQ(endX(), 1.0);
    answer(kAnswerYesToAll);
    EXPECT_NE(vzDrwAddBlockFromDrw(drawing.get(), u"Porte", &source, kAsk, nullptr), nullptr);
    EXPECT_EQ(endX(), 7.0);
    // Remembered: redefined again without a box (the line added here goes).
    drawing->Blocks().FindBlock(u"Porte")->AddLine(CGePoint{0, 0}, CGePoint{3, 3});
    EXPECT_NE(vzDrwAddBlockFromDrw(drawing.get(), u"Porte", &source, kAsk, nullptr), nullptr);
    EXPECT_EQ(endX(), 7.0);
    EXPECT_EQ(asked, 2);
    // Property 44 forgets the answer for all: the next copy asks.
    EXPECT_EQ(vzPropPutInt(nullptr, vzapi::VZ_PROP_G_RELOADASK, 0), 1);
    answer(kAnswerNo);
    EXPECT_NE(vzDrwAddBlockFromDrw(drawing.get(), u"Porte", &source, kAsk, nullptr), nullptr);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    EngineBlockImportServices().Reset();
    BlockDialogsState().Reset();
}
