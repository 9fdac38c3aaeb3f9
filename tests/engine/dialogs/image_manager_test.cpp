// The image manager driven by control id: its grid (texts, order, caption), the clicks (current image,
// rename by a second click, Insert by a double click), the row menu, Add from a file and from the
// clipboard (kept in the drawing or saved to a file), the scanner without its library, Delete with the
// placements (which no undo, drawing or saving reaches again), Reload and re-pathing with missing, moved
// and damaged files, Unload, the placements following a new aspect, the kept geometry, and its French face.

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/image_table.h"
#include "database/qy_dib.h"
#include "dialog_test_support.h"
#include "dialogs/dialog_view.h"
#include "dialogs/grid_window.h"
#include "dialogs/image_manager_dialog.h"
#include "dialogs/image_manager_ops.h"
#include "dialogs/twain_client.h"
#include "engine/database/picture_fixture.h"
#include "entities/raster/image_ref.h"
#include "file_dialog_script.h"
#include "platform/clipboard.h"
#include "platform/dib_draw.h"
#include "platform/menu.h"
#include "service/engine_settings.h"
#include "test_paths.h"

namespace image_manager_test {
namespace {

using namespace image_manager_ids;

// Unlike the fixture's members this outlasts a test, so the Help test sets it to 0 itself before
// using it.
int g_helpNumber = 0;
void RecordHelp(void* event) { g_helpNumber = static_cast<const VzEventRecord*>(event)->ints[0]; }

// Gives each test an empty drawing, a folder for its files and the default manager geometry. Tests
// add records with AddFile or AddMemory, place them with Place, and drive the manager through Run,
// whose callback uses the grid helpers while the dialog is open.
class ImageManagerTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The manager keeps its place and column widths in the engine settings, which outlast a
        // test. Starting from no place, 600 x 400 and six zero widths makes it open with its
        // defaults, which the test of the kept widths relies on.
        EngineSettings().imageDialog = VzDialogGeometry{-1, -1, 600, 400, std::vector<int32_t>(6)};
        folder = std::filesystem::temp_directory_path() / ("vz_imgman_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        view.drawing = drawing.get();
        view.displayedBlock = drawing->ModelSpace();
    }
    void TearDown() override {
        SetEventProc(VZ_EVENT_DGHELP, nullptr, 0, nullptr);
        drawing.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        SetDefaultTexts();
        // Put back so that tests of other fixtures do not open the manager where the last test
        // here left it.
        EngineSettings().imageDialog = VzDialogGeometry{-1, -1, 600, 400, std::vector<int32_t>(6)};
        DialogTest::TearDown();
    }

    // A BMP file of w x h pixels in the test folder.
    std::u16string WriteBmp(const std::string& name, int w, int h) {
        // The path is returned in the form the records store, so tests can compare it directly
        // with GetFileName().
        const std::u16string path = FromUtf8((folder / name).string());
        EXPECT_TRUE(picture_test::PatternPicture(w, h, 24).SaveFile(path));
        return path;
    }
    // With an empty name the record is named after the file: "large.bmp" is found as "large".
    VzDbImage* AddFile(const std::u16string& path) { return drawing->Images().AddFromFile(u"", path); }
    // A record made from a picture in memory has no file, so the manager shows it as "Created" and
    // does not unload it.
    VzDbImage* AddMemory(std::u16string_view name, int w, int h) {
        return drawing->Images().AddOwnedPicture(name, std::make_unique<CQyDib>(picture_test::PatternPicture(w, h, 24)));
    }
    // Places the image at the origin, w x h units large, and updates it so that its geometry is
    // ready. A refused placement comes back as null.
    VzDbImageRef* Place(VzDbImage* image, double w, double h) {
        VzDbImageRef* e = AddImageRefToBlock(drawing->ModelSpace(), image, CGePoint{0, 0}, w, h, true);
        if (e)
            e->Update();
        return e;
    }
    // `end` applies when `act` leaves the dialog open. When `act` ends it, as a click on Insert or
    // the menu's Exit does, that result is returned and `end` plays no part.
    int Run(const std::function<void(HWND)>& act, int end = kClose) {
        ExpectDialogEnded(kImageManagerDialogId, act, end);
        return RunImageManagerDialog(&view, *drawing);
    }
    // Dereferences the grid of the open manager, so this helper and the ones built on it are for
    // use inside a Run callback only.
    static CQyGridWnd& Grid() { return *ImageManagerGrid(); }
    static std::u16string Cell(int row, int column) {
        // The grid is told 255 of the 256 places, so the last one stays zero and the text is ended
        // in any case.
        char16_t buffer[256] = {};
        Grid().GetRow(row)->GetCellText(&Grid(), column, buffer, 255);
        return buffer;
    }
    // Returns -1 for a name not in the grid. The tests pass the result straight to Cell and the
    // click helpers, so they must ask only for names that are listed.
    static int RowOf(std::u16string_view name) {
        for (int i = 0; i < Grid().ListCount(); ++i)
            if (Cell(i, kImgColName) == name)
                return i;
        return -1;
    }
    // Clicks five pixels inside the cell's corner. A double click gets no release after it,
    // because it inserts the image and so ends the dialog.
    static void ClickCell(int row, int column, uint32_t down = WM_LBUTTONDOWN) {
        const VzRect cell = Grid().CellRect(row, column);
        TestMouse(Grid().ListWindow(), down, cell.left + 5, cell.top + 5, MK_LBUTTON);
        if (down == WM_LBUTTONDOWN)
            TestMouse(Grid().ListWindow(), WM_LBUTTONUP, cell.left + 5, cell.top + 5);
    }
    // The menu comes up while these messages are handled, so ExpectMenu has to be called before
    // this.
    static void RightClickCell(int row) {
        const VzRect cell = Grid().CellRect(row, kImgColName);
        TestMouse(Grid().ListWindow(), WM_RBUTTONDOWN, cell.left + 5, cell.top + 5, MK_RBUTTON);
        TestMouse(Grid().ListWindow(), WM_RBUTTONUP, cell.left + 5, cell.top + 5);
    }
    // The next popup menu answers `id`; `offered` (when given) receives the ids shown (0 for separators).
    static void ExpectMenu(int id, std::vector<int>* offered = nullptr) {
        // The answer is given later, when the menu opens, so `id` is captured by value, while
        // `offered` is a pointer whose vector must still exist then.
        VzTestResponder::Expect(VzModalKind::PopupMenu, [id, offered](VzModal& m) -> intptr_t {
            if (offered)
                for (const VzMenuItem& item : *m.menu)
                    offered->push_back(item.separator ? 0 : item.id);
            return id;
        });
    }
    size_t ImageRefCount() const {
        // Counts the placements of all images reached by walking the model space, so a test can
        // tell whether any are left after a delete.
        size_t n = 0;
        VzDbBlock* model = drawing->ModelSpace();
        for (VzDbEntity* e = model->FirstEntity(); e; e = model->NextEntity(e))
            n += e->type == kEntTypeImageRef;
        return n;
    }

    std::filesystem::path folder;
    std::unique_ptr<VzDrawing> drawing;
    VzDialogView view;
};

// ---- texts and order ------------------------------------------------------------------------------------

TEST(ImageManagerTexts, KilobytesOfThePictureData) {
    struct Case {
        uint64_t bytes;
        int32_t kb;
    };
    // Whole kilobytes rounded down, but at least 1 as soon as there is data: 1 byte gives 1, 2047
    // bytes still give 1, 2048 give 2, and only 0 bytes give 0.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{1023, 1}, Case{1024, 1}, Case{2047, 1}, Case{2048, 2},
                         Case{10 * 1024 * 1024 + 5, 10240}})
        EXPECT_EQ(ImagePictureKilobytes(c.bytes), c.kb) << c.bytes;
}

TEST_F(ImageManagerTest, CellsTellStateSizesUseAndPath) {
    SetDefaultTexts();
    const std::u16string path = WriteBmp("vue.bmp", 30, 20);
    VzDbImage* file = AddFile(path);
    VzDbImage* memory = AddMemory(u"Mémoire", 4, 3);
    // The file is not written on purpose. The record is made all the same, without a picture, and
    // serves as the "Not found" case.
    auto* missing = drawing->Images().AddFromFile(u"Absente", FromUtf8((folder / "absente.bmp").string()));
    ASSERT_TRUE(file && memory && missing);
    Place(file, 30, 20);
    Place(file, 60, 40);
    // The use counts are worked out by this call, so it has to come after both placements and
    // before the column of references is read.
    drawing->CountRecordUse();
    EXPECT_EQ(ImageManagerCellText(*file, kImgColStatus), u"Loaded");
    EXPECT_EQ(ImageManagerCellText(*memory, kImgColStatus), u"Created");
    EXPECT_EQ(ImageManagerCellText(*missing, kImgColStatus), u"Not found");
    // 30 pixels of 3 bytes: rows of 92 bytes, 20 rows = 1840 bytes.
    EXPECT_EQ(ImageManagerCellText(*file, kImgColFileSize), u"1 Kb");
    // No picture means no data, so both size columns fall back to a zero.
    EXPECT_EQ(ImageManagerCellText(*missing, kImgColFileSize), u"0 Kb");
    EXPECT_EQ(ImageManagerCellText(*file, kImgColImageSize), u"30 x 20 x 24");
    EXPECT_EQ(ImageManagerCellText(*missing, kImgColImageSize), u"0");
    EXPECT_EQ(ImageManagerCellText(*file, kImgColRefs), u"2");
    EXPECT_EQ(ImageManagerCellText(*file, kImgColPath), ImageShownPath(*file));
    memory->SetEmbed(true);
    // For an embedded image the path column shows that state in place of a path.
    EXPECT_EQ(ImageManagerCellText(*memory, kImgColPath), u"Embedded");
    // Left to the end because it drops the picture that the size checks above need.
    ASSERT_TRUE(file->Unload());
    EXPECT_EQ(ImageManagerCellText(*file, kImgColStatus), u"Unloaded");
}

// ---- the grid and its clicks ----------------------------------------------------------------------------

TEST_F(ImageManagerTest, GridListsByNameAndClicksChooseRenameAndInsert) {
    // Added in another order than the names sort, so that the grid's order cannot come from the
    // order of adding.
    VzDbImage* b = AddMemory(u"beta", 4, 4);
    VzDbImage* a = AddMemory(u"Alpha", 4, 4);
    VzDbImage* c = AddMemory(u"gamma", 4, 4);
    drawing->Images().SetCurrent(c);
    EXPECT_EQ(Run([&](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Images  (3)");
        ASSERT_EQ(Grid().ListCount(), 3);
        EXPECT_EQ(Cell(0, kImgColName), u"Alpha");
        EXPECT_EQ(Cell(1, kImgColName), u"beta");
        EXPECT_EQ(Cell(2, kImgColName), u"gamma");
        EXPECT_EQ(Grid().CurrentRowIndex(), 2);  // the current image's row
        // A click chooses; a second click on the same name opens the editor.
        ClickCell(1, kImgColStatus);
        // Choosing a row makes its image current at once, while the dialog is still open, not only
        // when Insert is pressed.
        EXPECT_EQ(drawing->Images().GetCurrent(), b);
        ClickCell(1, kImgColName);
        // The row was already chosen through its status cell, but the first click on the name only
        // moves to that cell. The editor opens on the next click there.
        EXPECT_FALSE(Grid().IsEditing());
        ClickCell(1, kImgColName);
        EXPECT_TRUE(Grid().IsEditing());
        // The editor is closed before names are put into the row directly, so the checks below see
        // only what PutCellText does.
        Grid().EndEdit(false);
        // Renaming: another record's name in other letters, its own in other letters, empty: refused.
        Grid().GetRow(1)->PutCellText(&Grid(), kImgColName, u"ALPHA");
        Grid().GetRow(1)->PutCellText(&Grid(), kImgColName, u"BETA");
        Grid().GetRow(1)->PutCellText(&Grid(), kImgColName, u"");
        // One check covers the three refused names, because any one of them taken over would have
        // changed "beta".
        EXPECT_EQ(b->GetName(), u"beta");
        Grid().GetRow(1)->PutCellText(&Grid(), kImgColName, u"Bêta 2");
        EXPECT_EQ(b->GetName(), u"Bêta 2");
        // Only the name takes an edited text.
        Grid().GetRow(1)->PutCellText(&Grid(), kImgColPath, u"x.bmp");
        // The image was made in memory and has no file name; a text put into the path column must
        // not give it one.
        EXPECT_EQ(b->GetFileName(), u"");
        ClickCell(0, kImgColStatus);
        // Row 0 was chosen just before, so Insert returns with "Alpha" as the current image.
        TestClick(dialog, kInsert);
    }), kImageManagerInsert);
    // Read after the dialog has ended: the caller finds the image to insert through GetCurrent(),
    // as the result itself only says that Insert was chosen.
    EXPECT_EQ(drawing->Images().GetCurrent(), a);

    // A double click chooses the row and inserts in one go, so the current image changes from
    // "Alpha" to "gamma" without the button.
    EXPECT_EQ(Run([&](HWND) { ClickCell(RowOf(u"gamma"), kImgColStatus, WM_LBUTTONDBLCLK); }), kImageManagerInsert);
    EXPECT_EQ(drawing->Images().GetCurrent(), c);
    EXPECT_EQ(Run([](HWND) {}, kClose), IDCANCEL);
    EXPECT_EQ(Run([](HWND) {}, 0), kImageManagerClosed);
    // The row menu: Embed only for an image not embedded; Exit ends with 16.
    std::vector<int> offered;
    EXPECT_EQ(Run([&](HWND) {
        // Exit ends the dialog from inside the menu, so the -1 given to Run is not what ends it.
        ExpectMenu(kMenuExit, &offered);
        RightClickCell(0);
    }, -1), kImageManagerClosed);
    // The zeros are the separators recorded by ExpectMenu, so this compares the grouping of the
    // menu as well as its order.
    EXPECT_EQ(offered, (std::vector<int>{kMenuEmbed, 0, kMenuInsert, 0, kMenuReload, kMenuUnload, kMenuDelete, 0,
                                         kMenuExit}));
    offered.clear();
    Run([&](HWND) {
        ExpectMenu(kMenuEmbed);
        RightClickCell(RowOf(u"Alpha"));
        // The command takes effect at once, so the second right click in the same dialog already
        // sees an embedded image.
        EXPECT_TRUE(a->flags & IMG_EMBED);
        // Answering 0 chooses nothing: this menu is opened only to record what it offers.
        ExpectMenu(0, &offered);
        RightClickCell(RowOf(u"Alpha"));
    });
    // Embed and the separator after it are both gone, which leaves Insert as the first item.
    EXPECT_EQ(offered.front(), kMenuInsert);
}

// ---- adding ---------------------------------------------------------------------------------------------

TEST_F(ImageManagerTest, AddFromFileTakesTheFileNameAndAddsNothingForATakenName) {
    const std::u16string path = WriteBmp("plan.bmp", 20, 10);
    Run([&](HWND dialog) {
        // Both answers are scripted before the click on Add, in the order they are asked for:
        // first the menu, then the file dialog.
        ExpectMenu(kAddFromFile);
        ExpectFileDialog([](VzFileDialogRequest& r) { EXPECT_EQ(r.defaultExt, u"bmp"); }, path);
        TestClick(dialog, kAdd);
        // The caption counts the images and must follow an addition while the dialog stays open.
        EXPECT_EQ(GetWindowText(dialog), u"Images  (1)");
        // The same name again: nothing, no message.
        ExpectMenu(kAddFromFile);
        ExpectFileDialog(nullptr, path);
        TestClick(dialog, kAdd);
        // The record's name comes from the file's title, so the same file meets a taken name and
        // the list keeps its single row.
        EXPECT_EQ(Grid().ListCount(), 1);
    });
    VzDbImage* added = drawing->Images().FindImage(u"plan");
    ASSERT_NE(added, nullptr);
    // The record added first is still the current one; the refused second attempt has not moved
    // the choice.
    EXPECT_EQ(drawing->Images().GetCurrent(), added);
    ASSERT_NE(added->GetPicture(), nullptr);
    EXPECT_EQ(added->GetPicture()->Width(), 20);
}

TEST_F(ImageManagerTest, AddFromClipboardKeepsThePictureOrSavesItToAFile) {
    const CQyDib source = picture_test::PatternPicture(12, 8, 24);
    VzBitmap bitmap;
    // The clipboard takes a device bitmap, so the pattern is converted once here and put there by
    // the lambda when the test needs it.
    ASSERT_TRUE(CreateDeviceBitmap(source, bitmap));
    auto putOnClipboard = [&] { ASSERT_TRUE(SetClipboardBitmap(bitmap)); };
    // The numbers 01 and 02 are taken, so the picture kept from the clipboard has to be named
    // "Clipboard_03".
    AddMemory(u"Clipboard_01", 2, 2);
    AddMemory(u"Clipboard_02", 2, 2);
    const std::u16string saved = FromUtf8((folder / "copie.bmp").string());
    // Filled through pointers when the message boxes come up, so both must exist before Run and
    // outlast the callback.
    VzModal told, asked;
    Run([&](HWND dialog) {
        // Nothing to take.
        ASSERT_TRUE(SetClipboardText(u"texte"));
        // The clipboard holds only a text at this point, so Add must answer with the message and
        // make no record.
        ExpectMenu(kAddFromClipboard);
        ExpectMessageBox(IDOK, &told);
        TestClick(dialog, kAdd);
        EXPECT_EQ(told.text, u"Clipboard don't contain raster image");
        // The mask keeps the icon bits of the message box type, so the check does not depend on
        // the buttons shown.
        EXPECT_EQ(told.type & 0xF0u, MB_ICONERROR);
        // Kept in the drawing: the first free number, embedded.
        putOnClipboard();
        ExpectMenu(kAddFromClipboard);
        // Answering No means the picture is not written to a file but embedded in the drawing. The
        // bitmap stays on the clipboard for the three attempts that follow.
        ExpectMessageBox(IDNO, &asked);
        TestClick(dialog, kAdd);
        EXPECT_EQ(asked.text, u"Do you want to save the image into a file?");
        // Saved to a file: a record of that file.
        ExpectMenu(kAddFromClipboard);
        // Yes leads to the file dialog for saving, so its answer has to be scripted as well.
        ExpectMessageBox(IDYES);
        ExpectFileDialog(nullptr, saved);
        TestClick(dialog, kAdd);
        // The same file title again: refused with the message, the file stays.
        ExpectMenu(kAddFromClipboard);
        ExpectMessageBox(IDYES);
        ExpectFileDialog(nullptr, saved);
        // The title "copie" is already a record's name by now, so a message follows the file
        // dialog and must be answered too.
        ExpectMessageBox(IDOK, &told);
        TestClick(dialog, kAdd);
        EXPECT_EQ(told.text, u"Error AddImage");
        // The save dialog cancelled: the same message.
        ExpectMenu(kAddFromClipboard);
        ExpectMessageBox(IDYES);
        // An empty path is how the script cancels the file dialog.
        ExpectFileDialog(nullptr, u"");
        ExpectMessageBox(IDOK, &told);
        TestClick(dialog, kAdd);
        EXPECT_EQ(told.text, u"Error AddImage");
        // Two records from the start, one kept in the drawing and one saved to a file make four;
        // the two attempts that ended in a message added none.
        EXPECT_EQ(GetWindowText(dialog), u"Images  (4)");
    });
    VzDbImage* kept = drawing->Images().FindImage(u"Clipboard_03");
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->flags & IMG_EMBED);
    ASSERT_NE(kept->GetPicture(), nullptr);
    EXPECT_EQ(kept->GetPicture()->Width(), 12);
    VzDbImage* fromFile = drawing->Images().FindImage(u"copie");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->GetFileName(), saved);
    // The picture now has a file of its own, so the record points there and is not marked as
    // embedded.
    EXPECT_FALSE(fromFile->flags & IMG_EMBED);
    EXPECT_TRUE(std::filesystem::exists(folder / "copie.bmp"));
    // Read back from the disk to show that the refused second attempt left a whole 12 x 8 picture
    // behind.
    CQyDib back;
    ASSERT_TRUE(back.LoadFile(saved));
    EXPECT_EQ(back.Width(), 12);
    EXPECT_EQ(back.Rows(), 8u);
}

// A scanner's source manager with one page waiting: its first event says the transfer is ready, and the
// page is a packed bitmap on the C heap, which the receiver frees.
std::vector<uint8_t> g_scannedPage;
// Answers by the message alone and ignores the group and data type. The transfer runs from the
// source chosen, through an event saying that a page is ready and the page itself, to a count of
// none pending; any other message simply succeeds.
uint16_t ScannerEntry(TW_IDENTITY*, TW_IDENTITY*, uint32_t, uint16_t, uint16_t msg, void* data) {
    switch (msg) {
        case MSG_USERSELECT:
            static_cast<TW_IDENTITY*>(data)->Id = 7;
            return TWRC_SUCCESS;
        case MSG_PROCESSEVENT:
            static_cast<TW_EVENT*>(data)->TWMessage = MSG_XFERREADY;
            return TWRC_DSEVENT;
        case MSG_GET: {
            void* page = std::malloc(g_scannedPage.size());
            // A new block for each request, since the receiver frees it; handing out the global
            // vector's own memory would make that free invalid.
            std::memcpy(page, g_scannedPage.data(), g_scannedPage.size());
            *static_cast<void**>(data) = page;
            return TWRC_XFERDONE;
        }
        case MSG_ENDXFER:
            // No pages left, which tells the client that the transfer is complete and the source
            // can be closed.
            static_cast<TW_PENDINGXFERS*>(data)->Count = 0;
            return TWRC_SUCCESS;
        default:
            return TWRC_SUCCESS;
    }
}

TEST_F(ImageManagerTest, AScannedPageBecomesAnImageNamedAfterTheScan) {
    const std::vector<uint8_t> file = picture_test::PatternPicture(16, 10, 24).SaveToMemory();
    // A packed bitmap begins with its info header, so the file header in front is cut off: the
    // page is the saved BMP from byte kFileHeaderSize on.
    g_scannedPage.assign(file.begin() + CQyDib::kFileHeaderSize, file.end());
    // Takes the first number, so the scanned page has to become "Scan_02".
    AddMemory(u"Scan_01", 2, 2);
    // The scanner state is shared by the whole program. It is reset before the test entry is set,
    // and again afterwards, so that neither an earlier test nor this one leaks into the next.
    TwainState().Reset();
    TwainState().testEntry = &ScannerEntry;
    Run([&](HWND dialog) {
        ExpectMenu(kAddFromScanner);
        ExpectMessageBox(IDNO);  // kept in the drawing
        TestClick(dialog, kAdd);
        EXPECT_EQ(GetWindowText(dialog), u"Images  (2)");
    });
    // Checked before the Reset below, so it tells whether the dialog itself closed the source.
    EXPECT_FALSE(TwainState().sourceOpen);
    TwainState().Reset();
    VzDbImage* scanned = drawing->Images().FindImage(u"Scan_02");
    ASSERT_NE(scanned, nullptr);
    ASSERT_NE(scanned->GetPicture(), nullptr);
    EXPECT_EQ(scanned->GetPicture()->Width(), 16);
    EXPECT_EQ(drawing->Images().GetCurrent(), scanned);
}

TEST_F(ImageManagerTest, ScannerWithoutItsLibraryIsToldInFrenchAndTheManagerGoesOn) {
    // The test needs a machine where the library cannot be found; where the loader does find one,
    // it skips itself.
    if (LoadLibraryByName(u"libtwaindsm.so"))
        GTEST_SKIP() << "a TWAIN manager is installed on this machine";
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts)));
    // Points the search at the test folder, to which this test has written nothing.
    TwainState().libraryFolder = FromUtf8(folder.string());
    VzModal told;
    Run([&](HWND dialog) {
        ExpectMenu(kAddFromScanner);
        ExpectMessageBox(IDOK, &told);
        TestClick(dialog, kAdd);
        // The message must not take the manager down with it: its window is still there after the
        // failed scan.
        EXPECT_TRUE(IsWindow(dialog));
    });
    TwainState().Reset();
    EXPECT_EQ(told.text, u"Le fichier libtwaindsm.so est introuvable : la numérisation n'est pas disponible");
    // A scan that did not start leaves no empty record behind.
    EXPECT_EQ(drawing->Images().FirstImage(), nullptr);
}

// ---- delete ---------------------------------------------------------------------------------------------

TEST_F(ImageManagerTest, DeleteAsksForAUsedImageAndMakesTheFirstCurrent) {
    VzDbImage* a = AddMemory(u"A", 4, 4);
    VzDbImage* b = AddMemory(u"B", 4, 4);
    // Only B is placed, so deleting it has to ask first, while A stays an unused record.
    Place(b, 4, 4);
    drawing->Images().SetCurrent(b);
    VzModal asked;
    Run([&](HWND dialog) {
        // No must leave everything as it was: both rows stay. The same image is then still chosen,
        // so the next click on Delete asks about it again.
        ExpectMessageBox(IDNO, &asked);
        TestClick(dialog, kDelete);
        EXPECT_EQ(asked.text, u"The image is used,\ndelete all references?");
        EXPECT_EQ(Grid().ListCount(), 2);
        ExpectMessageBox(IDYES);
        TestClick(dialog, kDelete);
        EXPECT_EQ(Grid().ListCount(), 1);
        EXPECT_EQ(GetWindowText(dialog), u"Images  (1)");
    });
    EXPECT_EQ(drawing->Images().FindImage(u"B"), nullptr);
    // The deleted image was the current one, so the choice must move to a record that still
    // exists, here the first.
    EXPECT_EQ(drawing->Images().GetCurrent(), a);
    // The placement goes with its image; left in the model space it would refer to a record that
    // is gone.
    EXPECT_EQ(ImageRefCount(), 0u);
}

// Placements made and erased in undo steps: after Delete, undoing and redoing every step, drawing and saving
// never reach the freed record (the sanitizer build reads freed memory as a failure).
TEST_F(ImageManagerTest, PlacementsOfADeletedImageNeverComeBack) {
    VzDbImage* keep = AddMemory(u"Garde", 4, 4);
    VzDbImage* doomed = AddMemory(u"Supprimée", 6, 3);
    VzDbBlock* model = drawing->ModelSpace();
    // The first group records three placements being made. The second records one of them erased
    // and another widened, so the image to delete is referred to by a live entity, by an erased
    // one and by the undo steps.
    drawing->undo.BeginGroup();
    VzDbImageRef* live = Place(doomed, 6, 3);
    VzDbImageRef* erased = Place(doomed, 12, 6);
    Place(keep, 4, 4);
    drawing->undo.EndGroup();
    drawing->undo.BeginGroup();
    // An erased placement is no longer part of the drawing but can come back by undo, so Delete
    // has to deal with it as well as with the visible ones.
    ASSERT_TRUE(erased->SetErased(true));
    live->SetWidth(18);
    drawing->undo.EndGroup();
    drawing->Images().SetCurrent(doomed);
    Run([&](HWND dialog) {
        ExpectMessageBox(IDYES);
        TestClick(dialog, kDelete);
    });
    EXPECT_EQ(drawing->Images().FindImage(u"Supprimée"), nullptr);
    // The one placement left is that of "Garde".
    EXPECT_EQ(ImageRefCount(), 1u);
    // Three calls for the two groups opened above, so the walk also goes past the test's own
    // steps; the Redo loop does the same in the other direction.
    for (int i = 0; i < 3; ++i)
        drawing->undo.Undo(model);
    for (int i = 0; i < 3; ++i)
        drawing->undo.Redo(model);
    // One step back again, so the checks below look at a state reached through undo and not only
    // at the latest one.
    drawing->undo.Undo(model);
    for (VzDbEntity* e = model->FirstEntity(); e; e = model->NextEntity(e)) {
        if (e->type != kEntTypeImageRef)
            continue;
        const VzDbImage* image = static_cast<VzDbImageRef*>(e)->GetImage();
        // Compares the pointers without reading through them. A placement may have lost its image,
        // but it must not refer to any record other than "Garde".
        EXPECT_TRUE(image == nullptr || image == keep);
    }
    model->Update();
    // Called without a buffer, it returns the size needed. The second call fills a buffer of that
    // size and must report the same number.
    const int64_t size = drawing->SaveToMemory(nullptr, 0);
    ASSERT_GT(size, 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    EXPECT_EQ(drawing->SaveToMemory(bytes.data(), bytes.size()), size);
    // Loading the bytes shows that the deleted record was not written out along with something
    // that still mentioned it.
    VzDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(back.Images().FindImage(u"Supprimée"), nullptr);
}

// ---- reload, re-path, unload ----------------------------------------------------------------------------

// Each case: how the record stands, what happens to its file, what the user answers the file dialog; what
// the record holds afterwards. Nothing the record held is lost.
TEST_F(ImageManagerTest, ReloadAndRepathWithMissingMovedAndDamagedFiles) {
    // The three enums are the dimensions of the table: the state of the record, what becomes of
    // its file, and what the user picks when asked. Answer::None goes with the one case that opens
    // no dialog.
    enum class Before { Loaded, Unloaded, Embedded };
    enum class File { Kept, Removed, Damaged };
    enum class Answer { None, Cancel, Moved, Damaged, TooLong, TooLongInPlaces };
    // One row of the table. The picture's width after Reload tells which picture the record holds:
    // 40 is the original, 30 the moved file and 0 none.
    struct Case {
        const char* what;
        Before before;
        File file;
        Answer answer;
        bool dialogOpens;
        int widthAfter;  // 0: no picture
        bool pathIsMoved;
        std::u16string message;  // the beginning of the message shown, empty when none
    };
    const std::u16string bad = u"The image file cannot be read:\n";
    // A path longer than the record keeps is refused with its reason, never kept cut short.
    const std::u16string tooLong = u"The path of the image file is too long (256 characters, 255 at most):\n";
    // The file dialog stays closed only when the picture is loaded and its file can still be read.
    // A bad choice leaves the record's picture and path as they were, while a good one replaces
    // both and ends the embedding.
    const std::vector<Case> cases = {
        {"file still there: read again silently", Before::Loaded, File::Kept, Answer::None, false, 40, false, u""},
        {"file gone, dialog cancelled: picture kept", Before::Loaded, File::Removed, Answer::Cancel, true, 40, false,
         u""},
        {"file gone, moved file chosen", Before::Loaded, File::Removed, Answer::Moved, true, 30, true, u""},
        {"file damaged, damaged file chosen: picture kept", Before::Loaded, File::Damaged, Answer::Damaged, true, 40,
         false, bad},
        {"file gone, a path too long chosen: picture kept", Before::Loaded, File::Removed, Answer::TooLong, true, 40,
         false, tooLong},
        {"a path of emoji too long chosen: told in characters and places", Before::Loaded, File::Removed,
         Answer::TooLongInPlaces, true, 40, false, u""},
        {"unloaded: asks instead of reading silently", Before::Unloaded, File::Kept, Answer::Cancel, true, 0, false,
         u""},
        {"unloaded, file gone, moved file chosen", Before::Unloaded, File::Removed, Answer::Moved, true, 30, true, u""},
        {"embedded, damaged file chosen: embedded picture kept", Before::Embedded, File::Removed, Answer::Damaged,
         true, 40, false, bad},
        {"embedded, moved file chosen: no longer embedded", Before::Embedded, File::Kept, Answer::Moved, true, 30,
         true, u""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A number of its own for each case keeps its files and its record's name apart from those
        // of the other cases.
        const std::string tag = std::to_string(n++);
        // Sized 40 x 20 against 30 x 30 for the moved file, so the width alone tells the two
        // apart.
        const std::u16string original = WriteBmp("photo" + tag + ".bmp", 40, 20);
        const std::u16string moved = WriteBmp("ailleurs" + tag + ".bmp", 30, 30);
        const std::u16string damaged = FromUtf8((folder / ("abime" + tag + ".bmp")).string());
        // Begins with the two letters of a BMP but has no valid header after them, so the reader
        // has to refuse the content and not just the name.
        std::ofstream(folder / ("abime" + tag + ".bmp")) << "BM pas une image";
        // The moved picture again, under a path of 256 characters.
        const std::string longFolder = (folder / ("long" + tag)).string() + "/";
        // The 10 taken off is the length of "/photo.bmp". With a folder part of 30 characters, 216
        // letters are added: 30 + 216 + 10 = 256, one more than a record keeps.
        const std::string longPath = longFolder + std::string(256 - longFolder.size() - 10, 'd') + "/photo.bmp";
        std::filesystem::create_directories(std::filesystem::path(longPath).parent_path());
        std::filesystem::copy_file(ToUtf8(moved), longPath);
        // And under a path of fewer characters, 120 of them emoji, which take two places each.
        const std::u16string emoji = u"\U0001F600";
        std::u16string emojiFolder = FromUtf8(longFolder);
        // Two folders of 60 emoji each. At four bytes an emoji in UTF-8 a folder name takes 240
        // bytes, which stays within the 255 that common Linux file systems allow for one name.
        for (int i = 0; i < 120; ++i)
            emojiFolder += emoji + (i % 60 == 59 ? u"/" : u"");
        const std::u16string emojiPath = emojiFolder + u"photo.bmp";
        std::filesystem::create_directories(ToUtf8(emojiFolder));
        std::filesystem::copy_file(ToUtf8(moved), ToUtf8(emojiPath));
        // size() counts UTF-16 places, two for each of the 120 emoji, so taking off 120 gives the
        // characters. With a folder part of 30 the path has 281 places but only 161 characters.
        const size_t characters = emojiPath.size() - 120;
        // The two assertions hold the point of this case: few enough characters, yet too many
        // places. A long temporary folder could break the first one.
        ASSERT_LE(characters, 255u);
        ASSERT_GT(emojiPath.size(), 255u);
        // Built in the loop because it contains this case's counts and path. The table leaves the
        // message empty for this case, and the whole text is compared further down.
        const std::u16string inPlaces =
            u"The path of the image file is too long (" + FromUtf8(std::to_string(characters)) + u" characters taking " +
            FromUtf8(std::to_string(emojiPath.size())) +
            u" places, 255 at most; some characters, such as emoji, take two):\n" + emojiPath;
        VzDbImage* image = drawing->Images().AddFromFile(FromUtf8("photo" + tag), original);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->GetPicture(), nullptr);
        // The record is brought into its starting state first and its file is changed afterwards,
        // so the picture it holds was read from the good file.
        if (c.before == Before::Unloaded)
            ASSERT_TRUE(image->Unload());
        if (c.before == Before::Embedded)
            image->SetEmbed(true);
        if (c.file == File::Removed)
            std::filesystem::remove(folder / ("photo" + tag + ".bmp"));
        // Overwrites the file under the same path, so Reload finds it but cannot read it.
        if (c.file == File::Damaged)
            std::ofstream(folder / ("photo" + tag + ".bmp"), std::ios::trunc) << "BM abîmé";
        drawing->Images().SetCurrent(image);
        bool opened = false;
        std::u16string startedAt;
        VzModal told;
        Run([&](HWND dialog) {
            // Nothing is scripted for the silent case, and `opened` then has to stay false.
            if (c.dialogOpens) {
                const std::u16string chosen = c.answer == Answer::Moved     ? moved
                                              : c.answer == Answer::Damaged ? damaged
                                              : c.answer == Answer::TooLong ? FromUtf8(longPath)
                                              : c.answer == Answer::TooLongInPlaces ? emojiPath
                                                                                    : u"";
                // Runs when the file dialog opens. It notes the path proposed there, which must be
                // the record's own file even when that file is gone.
                ExpectFileDialog([&](VzFileDialogRequest& r) {
                    opened = true;
                    startedAt = r.path;
                }, chosen);
                // A message box is scripted only for the cases that expect one: those with a
                // message in the table and the one with emoji.
                if (!c.message.empty() || c.answer == Answer::TooLongInPlaces)
                    ExpectMessageBox(IDOK, &told);
            }
            TestClick(dialog, kReload);
        });
        EXPECT_EQ(opened, c.dialogOpens);
        if (c.dialogOpens)
            EXPECT_NE(startedAt.find(FromUtf8("photo" + tag + ".bmp")), std::u16string::npos) << ToUtf8(startedAt);
        // Only the beginning is compared, since the path that follows differs from case to case.
        if (!c.message.empty())
            EXPECT_EQ(told.text.substr(0, c.message.size()), c.message) << ToUtf8(told.text);
        if (c.answer == Answer::TooLongInPlaces)
            EXPECT_EQ(told.text, inPlaces) << ToUtf8(told.text);
        if (c.widthAfter == 0) {
            EXPECT_EQ(image->GetPicture(), nullptr);
        } else {
            ASSERT_NE(image->GetPicture(), nullptr);
            EXPECT_EQ(image->GetPicture()->Width(), c.widthAfter);
        }
        // Checks both directions: the new path is taken over when the moved file was chosen, and
        // is not when the choice was cancelled or refused.
        EXPECT_EQ(image->GetFileName() == moved, c.pathIsMoved);
        if (c.pathIsMoved)
            EXPECT_FALSE(image->flags & IMG_EMBED);
        // A failed re-path must not end the embedding either, as the embedded picture is the one
        // still in use.
        if (c.before == Before::Embedded && !c.pathIsMoved)
            EXPECT_TRUE(image->flags & IMG_EMBED);
        // Takes the record out, so the next case starts from a drawing without images.
        ASSERT_TRUE(drawing->Images().RemoveImage(image));
    }
}

TEST_F(ImageManagerTest, UnloadAndReloadOfAnotherAspectMakesPlacementsFollow) {
    const std::u16string wide = WriteBmp("large.bmp", 40, 20);
    const std::u16string square = WriteBmp("carre.bmp", 30, 30);
    VzDbImage* image = AddFile(wide);
    VzDbImage* memory = AddMemory(u"Mémoire", 8, 8);
    ASSERT_TRUE(image && memory);
    // The new picture is as high as it is wide. 40 x 20 is wider than that, keeps its 40 and
    // becomes 40 x 40; 10 x 50 is narrower, keeps its 50 and becomes 50 x 50.
    VzDbImageRef* byWidth = Place(image, 40, 20);    // wider than the new picture: keeps its width
    VzDbImageRef* byHeight = Place(image, 10, 50);   // narrower: keeps its height
    VzDbImageRef* other = Place(memory, 8, 8);
    // The picture made in memory is the current one when the dialog opens, so the first click on
    // Unload is aimed at it.
    drawing->Images().SetCurrent(memory);
    Run([&](HWND dialog) {
        // A picture made in memory is not unloaded.
        TestClick(dialog, kUnload);
        EXPECT_NE(memory->GetPicture(), nullptr);
        // Chooses the record with a file; the same button now drops its picture, and the status
        // cell follows at once.
        ClickCell(RowOf(u"large"), kImgColStatus);
        TestClick(dialog, kUnload);
        EXPECT_EQ(image->GetPicture(), nullptr);
        EXPECT_EQ(Cell(RowOf(u"large"), kImgColStatus), u"Unloaded");
        // An unloaded image asks for its file instead of reading it silently, which gives the test
        // its chance to choose the square one.
        ExpectFileDialog(nullptr, square);
        TestClick(dialog, kReload);
        EXPECT_EQ(Cell(RowOf(u"large"), kImgColStatus), u"Loaded");
    });
    EXPECT_DOUBLE_EQ(byWidth->GetWidth(), 40.0);
    EXPECT_DOUBLE_EQ(byWidth->GetHeight(), 40.0);
    EXPECT_DOUBLE_EQ(byHeight->GetWidth(), 50.0);
    EXPECT_DOUBLE_EQ(byHeight->GetHeight(), 50.0);
    // A placement of the other image, which must not be touched by the change.
    EXPECT_DOUBLE_EQ(other->GetWidth(), 8.0);
    // The mark must be cleared once the placements have followed.
    EXPECT_FALSE(image->flags & IMG_CHANGED);
    EXPECT_GE(drawing->ModelSpace()->extents.y2, 50.0 - 1e-9);
}

// ---- place and column widths ----------------------------------------------------------------------------

TEST_F(ImageManagerTest, PlaceSizeAndColumnWidthsAreKeptInTheSettings) {
    AddMemory(u"A", 4, 4);
    VzRect seen{};
    std::vector<int> widths;
    Run([&](HWND dialog) {
        seen = WindowRect(dialog);
        // Read before the path column is widened, so these are the widths the manager opened with.
        for (int i = 0; i < Grid().ColumnCount(); ++i)
            widths.push_back(Grid().GetColumn(i)->width);
        Grid().SetColumnWidth(kImgColPath, 321);
        MoveWindow(dialog, 40, 50, 700, 500, true);
    });
    // The settings held six zeros, so these are the manager's own default widths.
    EXPECT_EQ(widths, (std::vector<int>{150, 100, 100, 100, 50, 250}));
    const VzDialogGeometry& kept = EngineSettings().imageDialog;
    // Read after Run, because the place and widths are looked for in the settings once the dialog
    // has closed.
    EXPECT_EQ(kept.x, 40);
    EXPECT_EQ(kept.y, 50);
    EXPECT_EQ(kept.columnWidths[kImgColPath], 321);
    Run([&](HWND dialog) {
        // Taken before the window is moved again, so it shows where the second opening put it.
        seen = WindowRect(dialog);
        EXPECT_EQ(Grid().GetColumn(kImgColPath)->width, 321);
        // The smallest size holds.
        MoveWindow(dialog, 40, 50, 100, 100, true);
        // 100 x 100 was asked for; the window has to stop at its smallest size instead.
        EXPECT_GE(WindowRect(dialog).Width(), kImageManagerMinSize);
    });
    EXPECT_EQ(seen.left, 40);
    EXPECT_EQ(seen.top, 50);
}

TEST_F(ImageManagerTest, HelpTellsTheHostAndIsHiddenWithoutOne) {
    Run([](HWND dialog) { EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kHelp))); });
    // Registered between two openings: the button is hidden at the first, where no host listens,
    // and visible at the second.
    SetEventProc(VZ_EVENT_DGHELP, RecordHelp, 1, nullptr);
    g_helpNumber = 0;
    Run([](HWND dialog) {
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kHelp)));
        TestClick(dialog, kHelp);
        // Telling the host must not end the dialog; the kClose given to Run does that.
        EXPECT_TRUE(IsDialogRunning(dialog));
    });
    EXPECT_EQ(g_helpNumber, kImageManagerHelpNumber);
    // A view showing no block: nothing to manage.
    view.displayedBlock = nullptr;
    // No dialog is scripted for this call: without a displayed block the manager returns 0 without
    // opening.
    EXPECT_EQ(RunImageManagerDialog(&view, *drawing), 0);
}

// ---- French ---------------------------------------------------------------------------------------------

TEST_F(ImageManagerTest, SpeaksFrenchAndDrawsThePreview) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    const std::u16string path = WriteBmp("facade.bmp", 160, 90);
    VzDbImage* image = AddFile(path);
    // A second image, so that the caption has two to count and the saved picture shows more than
    // one row.
    AddMemory(u"Presse-papiers_01", 50, 80);
    Place(image, 16, 9);
    drawing->Images().SetCurrent(image);
    // Gathered while the dialog is open and compared once it has closed, so the picture is saved
    // even when a text is wrong.
    std::u16string caption, header, status, button, fileSize;
    VzRect size{}, again{};
    Run([&](HWND dialog) {
        caption = GetWindowText(dialog);
        header = Grid().GetColumnText(kImgColName);
        status = Cell(RowOf(u"facade"), kImgColStatus);
        fileSize = Cell(RowOf(u"facade"), kImgColFileSize);
        button = GetDlgItemText(dialog, kUnload);
        size = WindowRect(dialog);
        SaveDialogPicture(dialog, "french_image_manager_grid");
    });
    // The default size (its frame aside at the first opening), the same at the next opening.
    EXPECT_NEAR(size.Width(), 600, 8);
    // The height gets a wider tolerance than the width, 30 against 8.
    EXPECT_NEAR(size.Height(), 400, 30);
    Run([&](HWND dialog) { again = WindowRect(dialog); });
    // The third opening must be as wide as the second, so the stored size does not grow or shrink
    // from one opening to the next.
    EXPECT_EQ(again.Width(), EngineSettings().imageDialog.width);
    Run([&](HWND dialog) { EXPECT_EQ(WindowRect(dialog).Width(), again.Width()); });
    EXPECT_EQ(caption, u"Images  (2)");
    EXPECT_EQ(header, u"Nom de l'image");
    EXPECT_EQ(status, u"Chargée");
    // 43,200 / 1024 is 42.19, shown rounded down as 42.
    EXPECT_EQ(fileSize, u"42 Ko");  // 160 pixels of 3 bytes, 90 rows: 43,200 bytes
    EXPECT_EQ(button, u"Décharger");
}

}  // namespace
}  // namespace image_manager_test
