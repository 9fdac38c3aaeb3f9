// The external references manager driven through its grid and context menu: the listed drawings and their
// status, Reload File, Reload Directory, Unload File and Delete, with missing, moved, truncated and garbage
// drawing files and a drawing that refers to itself; French pictures.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/external_drawings.h"
#include "database/xref_entity.h"
#include "dialog_test_support.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/grid_window.h"
#include "dialogs/xrefs_dialog.h"
#include "entities/linear/line.h"
#include "platform/bitmap.h"
#include "platform/menu.h"
#include "test_paths.h"

namespace xrefs_dialog_test {

namespace fs = std::filesystem;

// Sets up an empty drawing as the dialog's view and folders named old and new. A test passes Run a
// function that acts on the open dialog; inside it, RightClick and ExpectFile queue the answers
// for the menu and the windows that follow. Answers have to be queued before the window they
// belong to opens, and results are checked after Run returns.
class XrefsDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The list of external drawings is shared by the whole process, not owned by a drawing, so
        // it is emptied here and again in TearDown.
        InitXrefDrwList();
        root = fs::temp_directory_path() / ("vz_xrefs_dialog_" + std::to_string(::getpid()));
        // A process id can come round again, so a folder left by an earlier run is removed before
        // the new one is made.
        fs::remove_all(root);
        fs::create_directories(root / "old");
        fs::create_directories(root / "new");
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        ms = drawing->ModelSpace();
        view.drawing = drawing.get();
        view.displayedBlock = ms;
    }
    void TearDown() override {
        // The grid outlives the dialog, so its rows go first, then the placements, then the
        // drawing that owns them. The list is emptied last, because placements refer to its
        // records.
        XrefsDialogGrid().ClearRows();
        ClearModelSpace();
        drawing.reset();
        InitXrefDrwList();
        std::error_code ec;
        // The overload with an error code does not throw, so a failed removal does not cut the
        // rest of the teardown short.
        fs::remove_all(root, ec);
        // The French tests load another language into the shared table; this puts the default
        // texts back for the tests that follow.
        SetDefaultTexts();
        DialogTest::TearDown();
    }

    // A drawing file of the engine's format whose model space holds one line from (0, 0) to (w, h).
    std::u16string WriteDrawing(const fs::path& path, double w, double h) {
        // A separate drawing that is gone when the function returns; just the file remains. The
        // returned name is in the form AddXref takes.
        VzDrawing d;
        d.ResetToDefaults();
        d.ModelSpace()->AddLine(CGePoint{0, 0}, CGePoint{w, h});
        d.ModelSpace()->Update();
        const std::u16string name = FromUtf8(path.string());
        // EXPECT rather than ASSERT, since ASSERT can be used only in functions returning void.
        EXPECT_TRUE(d.SaveFile(name, nullptr, 0, nullptr, nullptr));
        return name;
    }
    // A file that cannot be opened gives an empty string, not an error, so callers that need
    // content check the size.
    static std::string ReadBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteBytes(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Runs the manager; `act` acts on the open dialog, which is closed afterwards when still open.
    bool Run(std::function<void(HWND)> act) {
        // The script is registered first because RunXrefsDialog does not return until the dialog
        // has ended.
        ExpectDialogEnded(kXrefsDialogId, std::move(act), 0);
        return RunXrefsDialog(&view);
    }
    static CQyGridWnd& Grid() { return XrefsDialogGrid(); }
    // Reads the text through the row itself, as the grid shows it. The row must exist; the buffer
    // has one character more than the capacity for the closing zero.
    static std::u16string Cell(int row, int columnId) {
        char16_t buffer[kGridCellTextCapacity + 1] = {};
        Grid().GetRow(row)->GetCellText(&Grid(), columnId, buffer, kGridCellTextCapacity);
        return buffer;
    }
    // The name is compared exactly, including its case. A missing name gives -1, which RightClick
    // takes as a click below the rows, so a misspelt name leads to the short menu instead of a
    // row's commands.
    static int RowOf(std::u16string_view fileName) {
        for (int i = 0; i < Grid().ListCount(); ++i)
            if (Cell(i, kXrefColName) == fileName)
                return i;
        return -1;
    }
    // A right click on the row (-1: below the rows); the popup menu is answered with `command` and the
    // items it showed are kept.
    // `then` queues the scripts of the windows the command opens.
    void RightClick(int row, int command, const std::function<void()>& then = {}) {
        // The steps are: queue the menu's answer, let `then` queue the later windows, then click.
        // The menu and everything it opens run inside the mouse message, so nothing could be
        // queued after it.
        menuShown.clear();
        VzTestResponder::Expect(VzModalKind::PopupMenu, [this, command](VzModal& m) -> intptr_t {
            for (const VzMenuItem& item : *m.menu)
                menuShown.push_back(item.separator ? u"-" : item.text);
            return command;
        });
        if (then)
            then();
        int x = 10, y = 0;
        if (row >= 0) {
            // A row scrolled out of view has no place in the window to click on, so it is brought
            // in before its rectangle is read.
            Grid().EnsureVisible(row);
            const VzRect cell = Grid().CellRect(row, 0);
            x = cell.left + 5;
            y = (cell.top + cell.bottom) / 2;
        } else {
            VzRect client;
            GetClientRect(Grid().ListWindow(), &client);
            // Three pixels above the lower edge lies below the rows as long as the rows do not
            // fill the list.
            y = client.bottom - 3;
        }
        // The menu already opens on the button press; some tests below send the press alone.
        TestMouse(Grid().ListWindow(), WM_RBUTTONDOWN, x, y, MK_RBUTTON);
        TestMouse(Grid().ListWindow(), WM_RBUTTONUP, x, y);
    }
    static void ExpectFile(const std::u16string& path) {
        // The path is captured by value because the script runs after this function has returned.
        // An empty path cancels the dialog.
        VzTestResponder::Expect(VzModalKind::FileDialog, [path](VzModal& m) -> intptr_t {
            if (path.empty())
                return 0;
            m.file->path = path;
            m.file->folder = GetFileFolderOf(path);
            return 1;
        });
    }
    // Keeps the closing slash: "/x/new/b.vzd" gives "/x/new/". Without a slash, npos + 1 wraps to
    // 0 and the result is empty.
    static std::u16string GetFileFolderOf(const std::u16string& path) {
        return path.substr(0, path.find_last_of(u'/') + 1);
    }
    void ClearModelSpace() {
        if (!ms)
            return;
        // Starts again from the first entity after every removal, so no pointer to a destroyed
        // entity is followed.
        while (VzDbEntity* e = ms->FirstEntity())
            ms->DestroyEntity(e);
    }
    // Counts the records of the shared list, while Grid().ListCount() counts the rows shown.
    static size_t ListCount() { return EngineXrefState().list.Count(); }

    fs::path root;
    std::unique_ptr<VzDrawing> drawing;
    // Borrowed from `drawing`, and valid no longer than it.
    VzDbBlock* ms = nullptr;
    VzDialogView view;
    std::vector<std::u16string> menuShown;
};

TEST_F(XrefsDialogTest, EmptyListShowsCountZeroAndOnlyExit) {
    std::u16string caption;
    bool ended = false;
    EXPECT_FALSE(Run([&](HWND dialog) {
        RightClick(-1, kXrefMenuExit, [&] {
            // This function is run by RightClick before the mouse message, so the caption and the
            // row count are read while the dialog is still open.
            caption = GetWindowText(dialog);
            EXPECT_EQ(Grid().ListCount(), 0);
        });
        // Checked after the click, when the Exit command has already been carried out.
        ended = !IsDialogRunning(dialog);
    }));
    EXPECT_EQ(caption, u"External References  (0)");
    EXPECT_EQ(menuShown, std::vector<std::u16string>{u"Exit"});
    EXPECT_TRUE(ended);
}

TEST_F(XrefsDialogTest, ListsStatusCounterAndFolderAndSortsByEveryColumn) {
    const std::u16string a = WriteDrawing(root / "old" / "Alpha.vzd", 10, 5);
    const std::u16string b = WriteDrawing(root / "old" / "beta.vzd", 4, 4);
    const std::u16string missing = FromUtf8((root / "old" / "Gamma.vzd").string());
    const std::u16string folder = FromUtf8((root / "old").string()) + u"/";
    ms->AddXref(a, CGePoint{0, 0}, 1, 1, 0);
    // A second placement of the same file: the five placements below share four records, hence the
    // 2 in Alpha's counter and the 4 in the caption.
    ms->AddXref(a, CGePoint{50, 0}, 1, 1, 0);
    ms->AddXref(b, CGePoint{0, 50}, 1, 1, 0);
    ms->AddXref(missing, CGePoint{0, 90}, 1, 1, 0);
    ASSERT_TRUE(FindOrAddXrefDrw(a)->Load());
    // A folder with the name of a drawing: the path exists but is no file, and the status must
    // still be "Not found".
    fs::create_directories(root / "old" / "folder.vzd");
    ms->AddXref(FromUtf8((root / "old" / "folder.vzd").string()), CGePoint{}, 1, 1, 0);

    std::u16string caption, label;
    std::vector<std::vector<std::u16string>> rows;
    std::vector<std::u16string> byCounter, byStatus, byNameDown;
    Run([&](HWND dialog) {
        caption = GetWindowText(dialog);
        // Read before any header is clicked, so this is the order the dialog opens with: by name
        // without regard to case, as beta comes before Gamma.
        for (int i = 0; i < Grid().ListCount(); ++i)
            rows.push_back({Cell(i, 0), Cell(i, 1), Cell(i, 2), Cell(i, 3)});
        // A click selects the row's drawing and shows its full path.
        const VzRect cell = Grid().CellRect(RowOf(u"beta.vzd"), 1);
        TestMouse(Grid().ListWindow(), WM_LBUTTONDOWN, cell.left + 5, cell.top + 5);
        TestMouse(Grid().ListWindow(), WM_LBUTTONUP, cell.left + 5, cell.top + 5);
        label = GetDlgItemText(dialog, kXrefsPathLabelId);
        // Ascending by counter: the three drawings with 1 keep their order by name and Alpha with
        // 2 comes last.
        Grid().ClickHeader(2);
        for (int i = 0; i < Grid().ListCount(); ++i)
            byCounter.push_back(Cell(i, 0));
        Grid().ClickHeader(1);
        for (int i = 0; i < Grid().ListCount(); ++i)
            byStatus.push_back(Cell(i, 0));
        // Coming from another column, the first click sorts by name upwards and the second turns
        // the order round.
        Grid().ClickHeader(0);
        Grid().ClickHeader(0);
        for (int i = 0; i < Grid().ListCount(); ++i)
            byNameDown.push_back(Cell(i, 0));
    });
    EXPECT_EQ(caption, u"External References  (4)");
    const std::vector<std::vector<std::u16string>> expected{
        {u"Alpha.vzd", u"Loaded", u"2", folder},
        {u"beta.vzd", u"Unloaded", u"1", folder},
        {u"folder.vzd", u"Not found", u"1", folder},
        {u"Gamma.vzd", u"Not found", u"1", folder},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(label, b);
    EXPECT_EQ(byCounter, (std::vector<std::u16string>{u"beta.vzd", u"folder.vzd", u"Gamma.vzd", u"Alpha.vzd"}));
    EXPECT_EQ(byStatus.front(), u"Alpha.vzd");  // loaded first
    EXPECT_EQ(byNameDown, (std::vector<std::u16string>{u"Gamma.vzd", u"folder.vzd", u"beta.vzd", u"Alpha.vzd"}));
}

// Reload File with each kind of chosen file: a good drawing is loaded in place of the old one and the
// placements are recomputed; a missing, truncated or garbage file gives the load error and keeps the
// drawing that was loaded and its path; a cancelled file dialog does nothing.
TEST_F(XrefsDialogTest, ReloadFileWithGoodMissingDamagedAndCancelledFiles) {
    const std::u16string a = WriteDrawing(root / "old" / "a.vzd", 10, 5);
    const std::u16string good = WriteDrawing(root / "new" / "other.vzd", 30, 20);
    const fs::path truncated = root / "new" / "truncated.vzd";
    const std::string bytes = ReadBytes(root / "new" / "other.vzd");
    // Makes sure there is a real file to cut in half; an unreadable one would come back empty and
    // repeat the case of the empty file.
    ASSERT_GT(bytes.size(), 64u);
    WriteBytes(truncated, bytes.substr(0, bytes.size() / 2));
    const fs::path garbage = root / "new" / "garbage.vzd";
    std::string noise(4096, '\0');
    // Computed from the index and not random, so the same bytes are written in each run.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    WriteBytes(garbage, noise);
    const fs::path empty = root / "new" / "empty.vzd";
    WriteBytes(empty, "");

    struct Case {
        const char* name;
        std::u16string chosen;  // empty: the file dialog is cancelled
        bool loads;
    };
    const std::vector<Case> cases{
        {"missing file", FromUtf8((root / "new" / "nowhere.vzd").string()), false},
        {"truncated file", FromUtf8(truncated.string()), false},
        {"garbage file", FromUtf8(garbage.string()), false},
        {"empty file", FromUtf8(empty.string()), false},
        {"a folder", FromUtf8((root / "new").string()), false},
        {"cancelled", u"", false},
        {"good file", good, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again with one record and one placement, so the count of 1 at the end
        // does not depend on the case before.
        InitXrefDrwList();
        ClearModelSpace();
        VzDbXref* x = ms->AddXref(a, CGePoint{100, 200}, 2, 2, 0);
        VzXrefDrw* r = x->GetXrefDrw();
        ASSERT_TRUE(r->Load());
        x->MarkChanged();
        x->Update();
        // Compared by address later: a drawing that was dropped and loaded again from the old file
        // would not count as kept.
        const VzDrawing* before = r->GetDrawing();
        ASSERT_NE(before, nullptr);
        VzModal box;
        std::u16string status;
        Run([&](HWND) {
            RightClick(0, kXrefMenuReload, [&] {
                // Queued in the order the windows open: the file dialog, then the error box. The
                // box is expected just when a file was chosen and cannot be loaded; cancelling and
                // success show none.
                ExpectFile(c.chosen);
                if (!c.loads && !c.chosen.empty())
                    ExpectMessageBox(IDOK, &box);
            });
            status = Cell(0, kXrefColStatus);
        });
        // r is a plain pointer into the list, so the record must be known to exist before the
        // checks below read it.
        ASSERT_TRUE(IsXrefDrwListed(r));
        if (c.loads) {
            EXPECT_EQ(r->FileName(), good);
            EXPECT_EQ(status, u"Loaded");
            // The placement shows the new drawing's line (0,0)-(30,20) at (100, 200), scaled by 2.
            EXPECT_DOUBLE_EQ(x->extents.x1, 100.0);
            EXPECT_DOUBLE_EQ(x->extents.y1, 200.0);
            // The far corner is the insertion point plus the scaled end of the line: 100 + 30 * 2
            // = 160 and 200 + 20 * 2 = 240.
            EXPECT_DOUBLE_EQ(x->extents.x2, 160.0);
            EXPECT_DOUBLE_EQ(x->extents.y2, 240.0);
            EXPECT_EQ(x->GetFileName(), good);
        } else {
            EXPECT_EQ(r->FileName(), a);
            EXPECT_EQ(r->GetDrawing(), before);  // nothing lost
            EXPECT_EQ(status, u"Loaded");
            // Still the old drawing's line of width 10: 100 + 10 * 2 = 120.
            EXPECT_DOUBLE_EQ(x->extents.x2, 120.0);
            if (!c.chosen.empty()) {
                EXPECT_EQ(box.text, u"Can not load the file\n" + c.chosen);
                EXPECT_EQ(box.type & 0xF0u, static_cast<uint32_t>(MB_ICONERROR));
            }
        }
        // Changing the file of a record neither adds nor drops a reference; the one placement
        // still holds it.
        EXPECT_EQ(r->RefCount(), 1u);
    }
}

// Two records never show one file: choosing the file of another record (in another case) is refused with
// a warning and changes nothing.
TEST_F(XrefsDialogTest, ReloadFileRefusesTheFileOfAnotherRecord) {
    const std::u16string a = WriteDrawing(root / "old" / "a.vzd", 10, 5);
    const std::u16string b = WriteDrawing(root / "old" / "b.vzd", 4, 4);
    VzDbXref* xa = ms->AddXref(a, CGePoint{}, 1, 1, 0);
    ms->AddXref(b, CGePoint{}, 1, 1, 0);
    ASSERT_TRUE(xa->GetXrefDrw()->Load());
    const VzDrawing* before = xa->GetXrefDrw()->GetDrawing();
    std::u16string upper = b;
    // Replaces the last five characters, b.vzd, so the path differs in case alone. Where file
    // names are case-sensitive no such file exists, so the text about the list, and not the load
    // error, shows that the comparison comes first.
    upper.replace(upper.size() - 5, 5, u"B.VZD");
    VzModal box;
    Run([&](HWND) {
        RightClick(RowOf(u"a.vzd"), kXrefMenuReload, [&] {
            ExpectFile(upper);
            ExpectMessageBox(IDOK, &box);
        });
    });
    EXPECT_EQ(box.text, u"This file is already in the list of external references:\n" + upper);
    EXPECT_EQ(xa->GetXrefDrw()->FileName(), a);
    EXPECT_EQ(xa->GetXrefDrw()->GetDrawing(), before);
    EXPECT_EQ(ListCount(), 2u);
}

// A drawing that refers to itself: reloading the reference from the owner's own file loads it (the loaded
// copy refers to the same record) without a crash, and deleting the owner's placement leaves the record
// listed while its own copy still refers to it.
TEST_F(XrefsDialogTest, ReferenceToItselfReloadsAndDeletesWithoutHarm) {
    const std::u16string self = FromUtf8((root / "old" / "self.vzd").string());
    ms->AddLine(CGePoint{0, 0}, CGePoint{8, 8});
    VzDbXref* x = ms->AddXref(self, CGePoint{20, 0}, 1, 1, 0);
    // Saved after the placement was added, so that the file contains a reference to its own path.
    ASSERT_TRUE(drawing->SaveFile(self, nullptr, 0, nullptr, nullptr));
    VzXrefDrw* r = x->GetXrefDrw();
    std::u16string status;
    Run([&](HWND) {
        RightClick(0, kXrefMenuReload, [&] {
            // No message box is queued, as the load has to succeed.
            ExpectFile(self);
        });
        status = Cell(0, kXrefColStatus);
    });
    ASSERT_TRUE(IsXrefDrwListed(r));
    EXPECT_EQ(status, u"Loaded");
    ASSERT_NE(r->GetDrawing(), nullptr);
    EXPECT_EQ(r->RefCount(), 2u);  // the owner's placement and the loaded copy's own
    // The loaded copy brings a placement of its own, yet it finds the record by its path and no
    // second one is made.
    EXPECT_EQ(ListCount(), 1u);

    VzModal done;
    Run([&](HWND) {
        RightClick(0, kXrefMenuDelete, [&] {
            // Two boxes in a row: the question, then the report with the number of erased
            // placements.
            ExpectMessageBox(IDYES);
            ExpectMessageBox(IDOK, &done);
        });
    });
    // The placement is erased, not destroyed, so the pointer can still be read.
    EXPECT_TRUE(x->IsErased());
    EXPECT_EQ(done.text, u"1 Xref entities have been deleted");
    EXPECT_TRUE(IsXrefDrwListed(r));
    // What is left is the reference from the record's own loaded copy, which keeps the record in
    // the list.
    EXPECT_EQ(r->RefCount(), 1u);
}

// Reload Directory after the files were moved: the drawing found in the new folder is loaded from there;
// one missing there and one damaged there keep their old path and their loaded drawing, and a warning
// says how many could not be loaded. Cancelling the folder browser does nothing.
TEST_F(XrefsDialogTest, ReloadDirectoryMovesWhatIsFoundAndKeepsTheRest) {
    const std::u16string a = WriteDrawing(root / "old" / "a.vzd", 10, 5);
    const std::u16string b = WriteDrawing(root / "old" / "b.vzd", 6, 6);
    const std::u16string c = WriteDrawing(root / "old" / "c.vzd", 3, 3);
    const std::u16string other = WriteDrawing(root / "new" / "z.vzd", 1, 1);
    // Only a.vzd is found intact in the new folder: b.vzd is missing there and c.vzd is garbage.
    // With z.vzd belonging to the new folder from the start, three drawings are tried and two
    // fail, giving the "2 of 3" of the warning.
    fs::copy_file(root / "old" / "a.vzd", root / "new" / "a.vzd");
    WriteBytes(root / "new" / "c.vzd", "garbage, not a drawing");
    VzDbXref* xa = ms->AddXref(a, CGePoint{0, 0}, 1, 1, 0);
    VzDbXref* xb = ms->AddXref(b, CGePoint{0, 0}, 1, 1, 0);
    VzDbXref* xc = ms->AddXref(c, CGePoint{0, 0}, 1, 1, 0);
    VzDbXref* xz = ms->AddXref(other, CGePoint{0, 0}, 1, 1, 0);
    for (VzDbXref* x : {xa, xb, xc, xz})
        ASSERT_TRUE(x->GetXrefDrw()->Load());
    // Addresses taken before the command, to tell a drawing that was kept from one loaded again.
    const VzDrawing* bBefore = xb->GetXrefDrw()->GetDrawing();
    const VzDrawing* cBefore = xc->GetXrefDrw()->GetDrawing();
    const std::u16string oldFolder = FromUtf8((root / "old").string());
    const std::u16string newFolder = FromUtf8((root / "new").string());

    // Cancelled first.
    Run([&](HWND) {
        RightClick(RowOf(u"a.vzd"), kXrefMenuDirectory, [&] {
            // A result of 0 cancels the browser; no warning is queued because nothing may be
            // tried.
            VzTestResponder::Expect(VzModalKind::FolderDialog, [](VzModal&) -> intptr_t { return 0; });
        });
    });
    EXPECT_EQ(xa->GetXrefDrw()->FileName(), a);

    std::u16string title;
    VzModal warning;
    std::vector<std::u16string> statuses;
    Run([&](HWND) {
        RightClick(RowOf(u"a.vzd"), kXrefMenuDirectory, [&] {
            VzTestResponder::Expect(VzModalKind::FolderDialog, [&](VzModal& m) -> intptr_t {
                // The caption names the folder of the clicked drawing, without a closing slash, so
                // the user sees which folder is being replaced.
                title = m.caption;
                *m.folder = newFolder;
                return 1;
            });
            ExpectMessageBox(IDOK, &warning);
        });
        for (int i = 0; i < Grid().ListCount(); ++i)
            statuses.push_back(Cell(i, kXrefColStatus));
    });
    EXPECT_EQ(title, oldFolder);
    EXPECT_EQ(xa->GetXrefDrw()->FileName(), newFolder + u"/a.vzd");
    EXPECT_NE(xa->GetXrefDrw()->GetDrawing(), nullptr);
    EXPECT_EQ(xb->GetXrefDrw()->FileName(), b);
    // A failed load must not release the drawing in use: the record goes on with both its old path
    // and the same object.
    EXPECT_EQ(xb->GetXrefDrw()->GetDrawing(), bBefore);
    EXPECT_EQ(xc->GetXrefDrw()->FileName(), c);
    EXPECT_EQ(xc->GetXrefDrw()->GetDrawing(), cBefore);
    EXPECT_EQ(xz->GetXrefDrw()->FileName(), other);  // of another folder: untouched
    // All four rows stay "Loaded", the two failed ones because they kept their drawing.
    EXPECT_EQ(statuses, (std::vector<std::u16string>(4, u"Loaded")));
    EXPECT_EQ(warning.text, u"2 of 3 external drawings could not be loaded from the folder\n" + newFolder +
                                u"\nThey keep their previous file.");
    EXPECT_EQ(xa->GetFileName(), newFolder + u"/a.vzd");  // the placement was recomputed
}

TEST_F(XrefsDialogTest, UnloadKeepsTheRowAndItsCounter) {
    const std::u16string a = WriteDrawing(root / "old" / "a.vzd", 10, 5);
    ms->AddXref(a, CGePoint{0, 0}, 1, 1, 0);
    ms->AddXref(a, CGePoint{9, 0}, 1, 1, 0);
    VzXrefDrw* r = FindOrAddXrefDrw(a);
    ASSERT_TRUE(r->Load());
    std::u16string status, counter;
    int rows = 0;
    Run([&](HWND) {
        // Unloading asks nothing, so no box is queued.
        RightClick(0, kXrefMenuUnload);
        rows = Grid().ListCount();
        status = Cell(0, kXrefColStatus);
        counter = Cell(0, kXrefColRefs);
    });
    // The record gives up its drawing but stays, since two placements still refer to it; the
    // counter shows references and not whether the file is loaded.
    EXPECT_EQ(r->GetDrawing(), nullptr);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(status, u"Unloaded");
    EXPECT_EQ(counter, u"2");
}

// Delete: No changes nothing; Yes erases the three placements as one undo step, reports 3 and removes the
// drawing from the list; undo gives the placements back with their drawing loaded again, redo erases them
// again. A drawing that another drawing still refers to stays listed.
TEST_F(XrefsDialogTest, DeleteErasesEveryPlacementInOneUndoStep) {
    const std::u16string a = WriteDrawing(root / "old" / "a.vzd", 10, 5);
    std::vector<VzDbXref*> placed;
    for (int i = 0; i < 3; ++i)
        placed.push_back(ms->AddXref(a, CGePoint{20.0 * i, 0}, 1, 1, 0));
    // An entity that is no reference, added to show that Delete leaves the rest of the model space
    // alone.
    VzDbLine* line = ms->AddLine(CGePoint{0, 0}, CGePoint{1, 1});
    ASSERT_TRUE(FindOrAddXrefDrw(a)->Load());

    VzModal question;
    Run([&](HWND) {
        RightClick(0, kXrefMenuDelete, [&] {
            // One box only: after No there is no report.
            ExpectMessageBox(IDNO, &question);
        });
    });
    EXPECT_EQ(question.text, u"Are you sure to delete the external reference?\n" + a);
    // The mask 0xF picks the button bits of the type, without the icon.
    EXPECT_EQ(question.type & 0xFu, static_cast<uint32_t>(MB_YESNO));
    for (VzDbXref* x : placed)
        EXPECT_FALSE(x->IsErased());
    EXPECT_EQ(ListCount(), 1u);

    VzModal done;
    std::u16string caption;
    Run([&](HWND dialog) {
        RightClick(0, kXrefMenuDelete, [&] {
            ExpectMessageBox(IDYES);
            ExpectMessageBox(IDOK, &done);
        });
        caption = GetWindowText(dialog);
    });
    EXPECT_EQ(done.text, u"3 Xref entities have been deleted");
    EXPECT_EQ(caption, u"External References  (0)");
    for (VzDbXref* x : placed) {
        EXPECT_TRUE(x->IsErased());
        // An erased placement lets go of its record. With the third one gone nothing refers to the
        // file, and the record leaves the list.
        EXPECT_EQ(x->GetXrefDrw(), nullptr);
    }
    EXPECT_FALSE(line->IsErased());
    EXPECT_EQ(ListCount(), 0u);

    ASSERT_TRUE(drawing->undo.Undo(ms));
    ASSERT_EQ(ListCount(), 1u);
    // The record is looked up afresh, as the one from before the deletion has left the list. The
    // count checked above was already 1, so this finds the restored record and does not add one.
    VzXrefDrw* back = FindOrAddXrefDrw(a);
    EXPECT_EQ(back->RefCount(), 3u);
    EXPECT_NE(back->GetDrawing(), nullptr);
    for (VzDbXref* x : placed) {
        EXPECT_FALSE(x->IsErased());
        EXPECT_EQ(x->GetXrefDrw(), back);
    }
    // One call gave back all three placements and a second finds nothing to undo. The redo that
    // follows must still work after this refused undo.
    EXPECT_FALSE(drawing->undo.Undo(ms));  // it was one step
    ASSERT_TRUE(drawing->undo.Redo(ms));
    for (VzDbXref* x : placed)
        EXPECT_TRUE(x->IsErased());

    // Referred to from another drawing as well: the drawing stays with that drawing's reference.
    VzDrawing second;
    second.ResetToDefaults();
    const std::u16string b = WriteDrawing(root / "old" / "b.vzd", 1, 1);
    ms->AddXref(b, CGePoint{}, 1, 1, 0);
    // The list is shared between drawings, so both placements count on the same record.
    second.ModelSpace()->AddXref(b, CGePoint{}, 1, 1, 0);
    Run([&](HWND) {
        RightClick(RowOf(u"b.vzd"), kXrefMenuDelete, [&] {
            ExpectMessageBox(IDYES);
            ExpectMessageBox(IDOK, &done);
        });
    });
    // The report counts the placements in the shown drawing; the one in `second` is neither erased
    // nor counted.
    EXPECT_EQ(done.text, u"1 Xref entities have been deleted");
    ASSERT_TRUE(IsXrefDrwListed(FindOrAddXrefDrw(b)));
    EXPECT_EQ(FindOrAddXrefDrw(b)->RefCount(), 1u);
}

// A locked drawing stores nothing: Delete is greyed and does nothing.
TEST_F(XrefsDialogTest, DeleteIsRefusedOnALockedDrawing) {
    // No file is needed here: a path that does not exist still gets a record and a row.
    VzDbXref* x = ms->AddXref(u"/nowhere/a.vzd", CGePoint{}, 1, 1, 0);
    drawing->locked = 1;
    bool greyed = false;
    Run([&](HWND) {
        VzTestResponder::Expect(VzModalKind::PopupMenu, [&](VzModal& m) -> intptr_t {
            // The index counts separators too, as they are items of the same vector.
            greyed = (*m.menu)[4].disabled;
            // The command is sent although its item is disabled, so the command itself has to
            // refuse. No question is queued, since none may come up.
            return kXrefMenuDelete;
        });
        const VzRect cell = Grid().CellRect(0, 0);
        TestMouse(Grid().ListWindow(), WM_RBUTTONDOWN, cell.left + 5, cell.top + 5, MK_RBUTTON);
    });
    EXPECT_TRUE(greyed);
    EXPECT_FALSE(x->IsErased());
    EXPECT_EQ(ListCount(), 1u);
}

// A command on a drawing that left the list while the menu was open does nothing.
TEST_F(XrefsDialogTest, CommandOnADrawingThatLeftTheListDoesNothing) {
    const std::u16string a = WriteDrawing(root / "old" / "a.vzd", 10, 5);
    VzDbXref* x = ms->AddXref(a, CGePoint{}, 1, 1, 0);
    // All four commands that act on a drawing are tried, as each could reach for the record the
    // menu was opened on.
    for (int command : {kXrefMenuReload, kXrefMenuDirectory, kXrefMenuUnload, kXrefMenuDelete}) {
        SCOPED_TRACE(command);
        Run([&](HWND) {
            VzTestResponder::Expect(VzModalKind::PopupMenu, [command](VzModal&) -> intptr_t {
                // Runs while the menu is open, after the click has chosen the row: when the
                // command arrives, its record is already gone.
                InitXrefDrwList();  // the list emptied under the open menu
                return command;
            });
            const VzRect cell = Grid().CellRect(0, 0);
            TestMouse(Grid().ListWindow(), WM_RBUTTONDOWN, cell.left + 5, cell.top + 5, MK_RBUTTON);
        });
        EXPECT_FALSE(x->IsErased());
        ClearModelSpace();
        // The record went with the list, so the next round needs a new placement to get a row
        // again.
        x = ms->AddXref(a, CGePoint{}, 1, 1, 0);
    }
}

// The grid fills the dialog above the path label; the place, size and column widths are kept from one
// opening to the next; the dialog does not shrink below 399 pixels.
TEST_F(XrefsDialogTest, LayoutFollowsTheSizeAndIsRemembered) {
    ms->AddXref(u"/nowhere/a.vzd", CGePoint{}, 1, 1, 0);
    VzRect firstWindow{}, client{}, gridRect{}, labelRect{}, small{};
    Run([&](HWND dialog) {
        firstWindow = WindowRect(dialog);
        // Moved to a place and size unlike the first ones, so that finding them at the second
        // opening shows they were remembered.
        MoveWindow(dialog, 40, 30, 700, 520, true);
        GetClientRect(dialog, &client);
        gridRect = ItemRectInDialog(dialog, kXrefsGridId);
        labelRect = ItemRectInDialog(dialog, kXrefsPathLabelId);
        Grid().SetColumnWidth(3, 222);
    });
    // Placed before it is shown, the dialog does not know its frame yet: it may come out larger by it.
    EXPECT_NEAR(firstWindow.Width(), 600, 8);
    EXPECT_NEAR(firstWindow.Height(), 400, 8);
    EXPECT_EQ(gridRect.left, 6);
    EXPECT_EQ(gridRect.top, 6);
    EXPECT_EQ(gridRect.Width(), client.Width() - 12);
    EXPECT_EQ(labelRect.left, 6);
    EXPECT_EQ(labelRect.bottom, client.Height() - 6);
    // The 17 pixels are the margin of 6 above the grid, the margin of 6 below the label and a gap
    // of 5 between the two.
    EXPECT_EQ(gridRect.Height(), client.Height() - labelRect.Height() - 17);
    VzRect again{};
    int width3 = 0;
    Run([&](HWND dialog) {
        again = WindowRect(dialog);
        width3 = Grid().GetColumn(3)->width;
        // Asks for far less than the minimum; the size read back must have been held at 399 or
        // more in both directions.
        MoveWindow(dialog, 40, 30, 200, 150, true);
        small = WindowRect(dialog);
    });
    EXPECT_EQ(again.left, 40);
    EXPECT_EQ(again.top, 30);
    EXPECT_EQ(again.Width(), 700);
    EXPECT_EQ(again.Height(), 520);
    EXPECT_EQ(width3, 222);
    EXPECT_GE(small.Width(), 399);
    EXPECT_GE(small.Height(), 399);
}

TEST_F(XrefsDialogTest, ManagerAndMenuInFrench) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    const std::u16string a = WriteDrawing(root / "old" / "Façade nord.vzd", 10, 5);
    ms->AddXref(a, CGePoint{}, 1, 1, 0);
    // These two files are not written, so the picture has rows with a missing drawing beside the
    // loaded one.
    ms->AddXref(FromUtf8((root / "old" / "Plan masse.vzd").string()), CGePoint{}, 1, 1, 0);
    ms->AddXref(FromUtf8((root / "new" / "Coupe AA.vzd").string()), CGePoint{}, 1, 1, 0);
    ASSERT_TRUE(FindOrAddXrefDrw(a)->Load());
    std::u16string caption, header, status;
    std::vector<VzMenuItem> menu;
    Run([&](HWND dialog) {
        caption = GetWindowText(dialog);
        header = Grid().GetColumnText(1);
        status = Cell(RowOf(u"Façade nord.vzd"), kXrefColStatus);
        const VzRect cell = Grid().CellRect(RowOf(u"Façade nord.vzd"), 0);
        // The row is selected first so that the picture shows the full path in the label as well.
        TestMouse(Grid().ListWindow(), WM_LBUTTONDOWN, cell.left + 5, cell.top + 5);
        TestMouse(Grid().ListWindow(), WM_LBUTTONUP, cell.left + 5, cell.top + 5);
        SaveDialogPicture(dialog, "xrefs_manager_fr");
        VzTestResponder::Expect(VzModalKind::PopupMenu, [&](VzModal& m) -> intptr_t {
            // Copied, because the menu is drawn again from these items after the dialog has
            // closed. The answer 0 picks no command.
            menu = *m.menu;
            return 0;
        });
        TestMouse(Grid().ListWindow(), WM_RBUTTONDOWN, cell.left + 5, cell.top + 5, MK_RBUTTON);
    });
    EXPECT_EQ(caption, u"Références externes  (3)");
    EXPECT_EQ(header, u"État");
    EXPECT_EQ(status, u"Chargée");
    ASSERT_EQ(menu.size(), 7u);
    EXPECT_EQ(menu[0].text, u"Recharger le fichier");
    EXPECT_EQ(menu[6].text, u"Quitter");
    VzBitmap picture;
    // Drawing the menu is tested in every run; the picture is written only when the environment
    // variable names a folder.
    ASSERT_TRUE(GrabPopupMenu(menu, picture));
    if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"))
        picture.SavePng(FromUtf8(std::string(dir) + "/xrefs_menu_fr.png"));
}

// The boxes of Delete and of Reload Directory in French, pictured.
TEST_F(XrefsDialogTest, BoxesInFrench) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    const std::u16string a = WriteDrawing(root / "old" / "Façade nord.vzd", 10, 5);
    ms->AddXref(a, CGePoint{}, 1, 1, 0);
    ms->AddXref(a, CGePoint{30, 0}, 1, 1, 0);
    ASSERT_TRUE(FindOrAddXrefDrw(a)->Load());
    // This folder stays empty, so the one listed drawing cannot be loaded from it and the warning
    // reads 1 of 1.
    const std::u16string newFolder = FromUtf8((root / "new").string());
    std::u16string warning, question, report;
    Run([&](HWND) {
        RightClick(0, kXrefMenuDirectory, [&] {
            VzTestResponder::Expect(VzModalKind::FolderDialog, [&](VzModal& m) -> intptr_t {
                *m.folder = newFolder;
                return 1;
            });
            VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& m) -> intptr_t {
                warning = m.text;
                // The picture is taken inside the script, while the box is still on the screen.
                SaveDialogPicture(m.window, "xrefs_dirfail_fr");
                return IDOK;
            });
        });
        // Works on the same row in the same run: the failed change of folder left the record and
        // its drawing as they were, so the question names the old path.
        RightClick(0, kXrefMenuDelete, [&] {
            VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& m) -> intptr_t {
                question = m.text;
                SaveDialogPicture(m.window, "xrefs_askdel_fr");
                return IDYES;
            });
            VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& m) -> intptr_t {
                report = m.text;
                SaveDialogPicture(m.window, "xrefs_ndels_fr");
                return IDOK;
            });
        });
    });
    EXPECT_EQ(warning, u"1 des 1 dessins externes n'ont pas pu être chargés depuis le dossier\n" + newFolder +
                           u"\nIls gardent leur fichier précédent.");
    // The French text has a no-break space before the question mark, written as an escape because
    // it looks like an ordinary space.
    EXPECT_EQ(question, u"Voulez-vous vraiment supprimer la référence externe\u00A0?\n" + a);
    // The report counts placements, two of the same file, and not drawings.
    EXPECT_EQ(report, u"2 entités Xréf ont été supprimées");
}

}  // namespace xrefs_dialog_test
