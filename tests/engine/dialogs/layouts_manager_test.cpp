// The Layouts manager driven through its controls: the rows in tab order with their status, sheet and
// objects; adding, marking deleted and undeleting, refusals (model space, layouts with objects), the shown
// layout switched away when it is marked; making current; renaming with names unique without regard to
// case; Page Setup from the sheet column; the synchronize-zoom choice on OK; and a picture.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "dialog_test_support.h"
#include "dialogs/dialog_text.h"
#include "dialogs/layouts_manager.h"
#include "dialogs/page_dialog.h"
#include "entities/linear/line.h"
#include "test_paths.h"

namespace layouts_manager_test {

// Runs the Layouts manager over a fresh drawing with a model space and two layouts, and checks
// both what its grid shows and what it leaves in the drawing. A test hands Run a script; the
// script clicks, marks rows and edits cells while the dialog is open and copies texts into locals,
// and the checks stand inside it or after Run. The manager reaches its caller through the
// callbacks in host, which here read and set shown and count the calls. The grid helpers use the
// state behind LayoutsManagerState(), which outlives a single test, so they belong inside a script
// and SetUp resets that state first.
class LayoutsManagerTest : public DialogTest {
public:
    // Also called by hand in the middle of a test to start over: the old drawing goes, and the
    // block pointers and shown are set again. The counters shows and rereads keep their values on
    // such a second call.
    void SetUp() override {
        DialogTest::SetUp();
        VzTableManagerState& state = LayoutsManagerState();
        // Place, size and column widths are kept between runs of the manager; without this reset a
        // test would open the dialog as the one before it left it.
        state.left = state.top = -1;
        state.width = state.height = 0;
        state.columnWidths.clear();
        PageDialogState().Reset();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        model = drawing->Blocks().GetModelSpace();
        first = drawing->Blocks().AddLayout(u"Façade");
        second = drawing->Blocks().AddLayout(u"Plan");
        ASSERT_TRUE(model && first && second);
        // One line makes Façade the layout that holds objects, while Plan starts with none; the
        // refusal, status and object count tests build on this difference.
        first->AddLine(CGePoint{0, 0}, CGePoint{10, 10});
        shown = model;
        // The callbacks capture this and read shown when called, so a test can assign shown
        // directly before Run, and such an assignment does not count in shows.
        host.shownBlock = [this] { return shown; };
        host.showBlock = [this](VzDbBlock* b) {
            shown = b;
            ++shows;
        };
        host.reread = [this] { ++rereads; };
    }
    // The script must be queued before the manager starts, because the call below returns only
    // after the dialog has ended. In these tests 901 ends it with OK and 2 with Cancel.
    bool Run(std::function<void(HWND)> act, int end = 901) {
        ExpectDialogEnded(0, std::move(act), end);
        return RunLayoutsManager(host, *drawing);
    }
    static CQyGridWnd& Grid() { return LayoutsManagerState().grid; }
    static int IndexOf(const VzDbBlock* b) {
        for (int i = 0; i < Grid().ListCount(); ++i)
            if (static_cast<CLoRow*>(Grid().GetRow(i))->Block() == b)
                return i;
        return -1;
    }
    // The block must have a row in the grid: a -1 from IndexOf would go on to GetRow as it is.
    static CLoRow* RowOf(const VzDbBlock* b) { return static_cast<CLoRow*>(Grid().GetRow(IndexOf(b))); }
    // Sets the mark on the row of b and clears it on the others, so a second call moves the mark
    // instead of adding one.
    static void Mark(const VzDbBlock* b) {
        for (CQyTRow* r = Grid().GetFirstRow(); r; r = CQyGridWnd::NextRow(r))
            r->marked = static_cast<CLoRow*>(r)->Block() == b;
    }
    static std::u16string Cell(const VzDbBlock* b, int column) {
        // The buffer is zeroed and one unit longer than the size passed on, so the text ends with
        // a zero even when it fills the cell buffer.
        char16_t buffer[256] = {};
        RowOf(b)->GetCellText(&Grid(), column, buffer, 255);
        return buffer;
    }
    // Gives the names in the grid's present order, which lets the tests check tab order and
    // sorting with the same helper.
    static std::vector<std::u16string> Names() {
        std::vector<std::u16string> names;
        for (int i = 0; i < Grid().ListCount(); ++i)
            names.push_back(LayoutDisplayName(*static_cast<CLoRow*>(Grid().GetRow(i))->Block()));
        return names;
    }
    // A click in a cell of the grid's list, as the user gives it.
    static void ClickCell(const VzDbBlock* b, int column) {
        const VzRect r = Grid().CellRect(IndexOf(b), column);
        // A failed assertion returns from this helper only; the script that called it goes on.
        ASSERT_FALSE(r.IsEmpty());
        // The click lands in the middle of the cell, with button down and up at the same point, so
        // it cannot be taken for a drag or for a click on a border.
        TestMouse(Grid().ListWindow(), WM_LBUTTONDOWN, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        TestMouse(Grid().ListWindow(), WM_LBUTTONUP, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    std::unique_ptr<VzDrawing> drawing;
    VzDbBlock* model = nullptr;
    VzDbBlock* first = nullptr;
    VzDbBlock* second = nullptr;
    VzDbBlock* shown = nullptr;
    int shows = 0, rereads = 0;
    VzLayoutsHost host;
};

TEST_F(LayoutsManagerTest, ListsTabOrderStatusSheetsAndObjectsThenAddsALayout) {
    // Tab order, not name order: Plan is moved before Façade.
    second->page->tabOrder = 1;
    first->page->tabOrder = 2;
    // Plan gets a sheet other than the default, so the paper column has three different texts to
    // show: none, A4 and unlimited.
    second->page->paper.SetById(kVzPaperUnlimited);
    std::u16string caption, captionAfter, label, modelPaper, firstPaper, secondPaper, objects;
    std::vector<std::u16string> names, namesAfter;
    VzLayoutStatus status[3] = {};
    // The grid's rows are there to be read while the dialog is open, so the script copies the
    // texts and the comparisons wait until Run has returned.
    Run([&](HWND dialog) {
        caption = GetWindowText(dialog);
        label = GetDlgItemText(dialog, kLayoutsLabelId);
        names = Names();
        modelPaper = Cell(model, kLoColPaper);
        firstPaper = Cell(first, kLoColPaper);
        secondPaper = Cell(second, kLoColPaper);
        objects = Cell(first, kLoColObjects);
        status[0] = LayoutStatusOf(*model, shown);
        status[1] = LayoutStatusOf(*first, shown);
        status[2] = LayoutStatusOf(*second, shown);
        // On opening, the current row is the one of the shown block, here the model space.
        EXPECT_EQ(Grid().CurrentRow(), RowOf(model));
        SaveDialogPicture(dialog, "layouts_manager");
        TestClick(dialog, kLayoutsNewId);
        captionAfter = GetWindowText(dialog);
        namesAfter = Names();
    }, 2);
    EXPECT_EQ(caption, u"Layouts  (3)");
    EXPECT_EQ(captionAfter, u"Layouts  (4)");
    EXPECT_EQ(label, u"Current Layout : Model");
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Model", u"Plan", u"Façade"}));
    ASSERT_EQ(namesAfter.size(), 4u);
    // The expected name is taken from the block that follows Plan in the block table, so the test
    // does not depend on how a new layout is named.
    EXPECT_EQ(namesAfter.back(), LayoutDisplayName(*drawing->Blocks().NextLayout(second)));  // listed last
    // The count takes in the model space: Model, Façade, Plan and the new layout make 4.
    EXPECT_EQ(drawing->Blocks().CountLayouts(false), 4u);
    EXPECT_EQ(modelPaper, u"No paper");
    EXPECT_EQ(firstPaper, u"A4,  210 x 297 (8.3 x 11.7 in.), Book");
    EXPECT_EQ(secondPaper, u"Unlimited");
    EXPECT_EQ(objects, u"1");
    EXPECT_EQ(status[0], VzLayoutStatus::Shown);
    EXPECT_EQ(status[1], VzLayoutStatus::HoldsObjects);
    EXPECT_EQ(status[2], VzLayoutStatus::Empty);
    // Cancel undoes nothing: the new layout stays, with the largest tab order.
    uint32_t largest = 0;
    for (VzDbBlock* b = drawing->Blocks().FirstLayout(true); b; b = drawing->Blocks().NextLayout(b))
        largest = std::max(largest, b->page->tabOrder);
    // Plan has tab order 1 and Façade 2, so the new layout gets 3.
    EXPECT_EQ(largest, 3u);
}

TEST_F(LayoutsManagerTest, DeleteMarksUndeletesAndRefusesModelSpaceAndLayoutsWithObjects) {
    // A layout holding only an erased entity counts as empty for Delete.
    VzDbLine* erased = second->AddLine(CGePoint{0, 0}, CGePoint{1, 0});
    // The line stays in the layout's list and only carries the erased flag. Status and Delete
    // judge it differently: the status is still HoldsObjects, yet the third case below is not
    // refused.
    erased->flags |= kEntErased;
    EXPECT_EQ(LayoutStatusOf(*second, shown), VzLayoutStatus::HoldsObjects);  // the sheet, not the pale one
    // A value other than 0, so that the 0 expected at the end can only come from marking and
    // undeleting.
    second->SetOrder(7);
    struct Case {
        VzDbBlock** block;
        bool refused;
    };
    const Case cases[] = {{&model, true}, {&first, true}, {&second, false}};
    for (const Case& c : cases) {
        VzModal refusal;
        // Both start at a value that would fail the check for Plan, so a script that did not run
        // cannot pass for a success.
        bool markedAfterFirst = false, markedAfterSecond = true;
        Run([&](HWND dialog) {
            Mark(*c.block);
            // The answer to the box has to be queued before the click, since the box opens and
            // closes inside it. For Plan none is queued, so a refusal there would fail the test.
            if (c.refused)
                ExpectMessageBox(IDOK, &refusal);
            TestClick(dialog, kLayoutsDeleteId);
            markedAfterFirst = (*c.block)->IsDeleted();
            if (!c.refused) {
                EXPECT_EQ(LayoutStatusOf(**c.block, shown), VzLayoutStatus::Deleted);
                TestClick(dialog, kLayoutsDeleteId);  // again: undeleted
                markedAfterSecond = (*c.block)->IsDeleted();
            }
        });
        EXPECT_EQ(markedAfterFirst, !c.refused);
        if (c.refused) {
            // The model space and a layout with objects are refused with the same text, put
            // together from two entries.
            EXPECT_EQ(refusal.text, DialogText(u"DG_LO_NODEL") + DialogText(u"DG_LO_NODEL3"));
        } else {
            EXPECT_FALSE(markedAfterSecond);
            // Undeleting does not bring back the 7 set above; the order is 0 afterwards.
            EXPECT_EQ((*c.block)->Order(), 0);
        }
    }
    // The shown block is the model space in all three runs and is not marked, so the manager had
    // no reason to switch.
    EXPECT_EQ(shows, 0);
}

TEST_F(LayoutsManagerTest, MarkingTheShownLayoutShowsTheNextOrElseAnEarlierOne) {
    VzDbBlock* third = drawing->Blocks().AddLayout(u"Coupe");
    // Façade has to lose its line first, or Delete would refuse it and the shown layout would not
    // change.
    first->DestroyAllEntities();
    // The shown layout in the middle: the next one is shown; the last one: the one before it.
    shown = first;
    std::u16string label;
    Run([&](HWND dialog) {
        Mark(first);
        TestClick(dialog, kLayoutsDeleteId);
        label = GetDlgItemText(dialog, kLayoutsLabelId);
    });
    EXPECT_TRUE(first->IsDeleted());
    EXPECT_EQ(shown, second);
    EXPECT_EQ(label, u"Current Layout : Plan");
    // Façade stays marked from the first run, which leaves Plan as the only live layout before
    // Coupe.
    shown = third;
    Run([&](HWND dialog) {
        Mark(third);
        TestClick(dialog, kLayoutsDeleteId);
    });
    EXPECT_EQ(shown, second);  // Façade, before Plan, is marked: Plan is the nearest live one
    EXPECT_EQ(rereads, 2);
}

TEST_F(LayoutsManagerTest, MakesCurrentButNeverADeletedLayout) {
    second->SetDeleted(true);
    VzModal refusal;
    Run([&](HWND dialog) {
        Grid().SelectRow(RowOf(first));
        TestClick(dialog, kLayoutsCurrentId);
        // Checked inside the script because the change takes effect at once, not on OK; the Cancel
        // that ends this run does not take it back either.
        EXPECT_EQ(shown, first);
        EXPECT_EQ(GetDlgItemText(dialog, kLayoutsLabelId), u"Current Layout : Façade");
        Grid().SelectRow(RowOf(second));
        ExpectMessageBox(IDOK, &refusal);
        TestClick(dialog, kLayoutsCurrentId);
        EXPECT_EQ(shown, first);
        // A double click in the Objects column makes current too.
        bool edit = true;
        // Starts from Façade as the shown block, so the model space expected after Run can only be
        // the result of this double click.
        Grid().OnCellDoubleClick(&Grid(), RowOf(model), kLoColObjects, &edit);
        EXPECT_FALSE(edit);
    }, 2);
    EXPECT_EQ(refusal.text, u"A deleted layout cannot be made current.");
    EXPECT_EQ(shown, model);
}

TEST_F(LayoutsManagerTest, RenamesWithNamesUniqueWithoutRegardToCase) {
    // The cases run one after another on the same layout and build on each other. The refused
    // names come first, while the name is still Façade; then FAÇADE is accepted, which needs the
    // comparison to leave out the layout itself.
    struct Case {
        const char16_t* name;
        const char16_t* result;
    } const cases[] = {
        {u"plan", u"Façade"},   // another layout's name in other case
        {u"PLAN", u"Façade"},
        {u"   ", u"Façade"},    // nothing but blanks
        {u"FAÇADE", u"FAÇADE"}, // its own name in other case
        {u"Élévation nord", u"Élévation nord"},
    };
    Run([&](HWND) {
        for (const Case& c : cases) {
            // Writes through the row, as a finished edit would, without opening the editor.
            RowOf(first)->PutCellText(&Grid(), kLoColName, c.name);
            EXPECT_EQ(first->page->GetName(), c.result) << std::string(ToUtf8(c.name));
        }
        // The model space keeps its name.
        RowOf(model)->PutCellText(&Grid(), kLoColName, u"Objet");
        EXPECT_EQ(LayoutDisplayName(*model), u"Model");
    }, 2);
    // Cancel keeps the new name.
    EXPECT_EQ(first->page->GetName(), u"Élévation nord");
}

TEST_F(LayoutsManagerTest, NameClickedTwiceOpensTheEditorOnALayoutOnly) {
    Run([&](HWND) {
        // The first click only makes the row current; a click on the name of the row that is
        // already current opens the editor.
        ClickCell(second, kLoColName);
        EXPECT_FALSE(Grid().IsEditing());
        ClickCell(second, kLoColName);
        EXPECT_TRUE(Grid().IsEditing());
        // The editor is closed before the model space is clicked, so the last check cannot see one
        // left over from Plan.
        Grid().EndEdit(false);
        ClickCell(model, kLoColName);
        ClickCell(model, kLoColName);
        EXPECT_FALSE(Grid().IsEditing());
    }, 2);
}

TEST_F(LayoutsManagerTest, SheetColumnOpensPageSetupForLayoutsOnly) {
    using namespace page_dialog_ids;
    std::u16string paper;
    Run([&](HWND) {
        ClickCell(model, kLoColPaper);  // no dialog: the test responder would fail on an unscripted one
        // The Page Setup script is queued before the click because the dialog runs inside it.
        ExpectDialogEnded(kPageDialogId, [](HWND d) {
            TestSelect(d, kSizeList, 4);  // A3
            TestClick(d, kLandscape);
        }, IDOK);
        ClickCell(second, kLoColPaper);
        paper = Cell(second, kLoColPaper);
        // Another size is picked but Page Setup is cancelled, so the sheet must still be A3, which
        // the checks on paper.id below confirm.
        ExpectDialogEnded(kPageDialogId, [](HWND d) { TestSelect(d, kSizeList, 6); }, IDCANCEL);
        ClickCell(second, kLoColPaper);
    }, 2);
    // The text gives the short side first and the direction as a word; turning the sheet does not
    // swap 297 and 420 here, but it does in the extents checked below.
    EXPECT_EQ(paper, u"A3,  297 x 420, Album");
    EXPECT_EQ(second->page->paper.id, 4);
    EXPECT_TRUE(second->page->paper.IsLandscape());
    // The extents and the saved view follow the sheet, landscape: the long side along x.
    EXPECT_DOUBLE_EQ(second->extents.x2 - second->extents.x1, 420.0);
    EXPECT_DOUBLE_EQ(second->viewRect.y2 - second->viewRect.y1, 297.0);
}

TEST_F(LayoutsManagerTest, SynchronizedZoomOnOkGivesEveryLayoutTheShownView) {
    // The three views share no coordinate that is checked later, so a view copied to the wrong
    // block shows up.
    const CGeLine modelView{-5, -5, 50, 40};
    const CGeLine firstView{0, 0, 210, 297};
    const CGeLine secondView{1, 2, 3, 4};
    model->SetViewRect(modelView);
    first->SetViewRect(firstView);
    second->SetViewRect(secondView);
    shown = first;
    // Cancel: nothing stored.
    Run([&](HWND dialog) { TestClick(dialog, kLayoutsSyncZoomId); }, 2);
    EXPECT_EQ(drawing->syncZoom, 0);
    EXPECT_EQ(second->viewRect.x2, secondView.x2);
    EXPECT_EQ(rereads, 0);
    // Starts as true, so the false expected afterwards proves that the box cancelled in the first
    // run was not remembered.
    bool checkedAtOpen = true;
    Run([&](HWND dialog) {
        checkedAtOpen = IsDlgButtonChecked(dialog, kLayoutsSyncZoomId) == BST_CHECKED;
        TestClick(dialog, kLayoutsSyncZoomId);
    });
    EXPECT_FALSE(checkedAtOpen);
    EXPECT_EQ(drawing->syncZoom, 1);
    EXPECT_EQ(rereads, 1);
    // Plan's own view had x1 = 1 and y2 = 4; with Façade shown it now has 0 and 297.
    EXPECT_EQ(second->viewRect.x1, firstView.x1);
    EXPECT_EQ(second->viewRect.y2, firstView.y2);
    EXPECT_EQ(model->viewRect.x1, modelView.x1);  // the model space keeps its own
    EXPECT_EQ(model->viewRect.y2, modelView.y2);
    Run([&](HWND dialog) { checkedAtOpen = IsDlgButtonChecked(dialog, kLayoutsSyncZoomId) == BST_CHECKED; }, 2);
    EXPECT_TRUE(checkedAtOpen);
}

TEST_F(LayoutsManagerTest, SortsByEveryColumnAndDoesNothingWithoutAShownBlock) {
    // Two lines in Plan against one in Façade and none in the model space give three different
    // counts, 0, 1 and 2, and so one possible order.
    second->AddLine(CGePoint{0, 0}, CGePoint{1, 1});
    second->AddLine(CGePoint{0, 0}, CGePoint{2, 1});
    second->page->paper.SetById(4);
    std::vector<std::u16string> byObjects, byName, byPaper, byStatus;
    Run([&](HWND) {
        // A single click on a column that is not yet the sort column sorts it ascending, so each
        // header is clicked once.
        Grid().ClickHeader(kLoColObjects);
        byObjects = Names();
        Grid().ClickHeader(kLoColName);
        byName = Names();
        Grid().ClickHeader(kLoColPaper);
        byPaper = Names();
        Grid().ClickHeader(kLoColStatus);
        byStatus = Names();
    }, 2);
    EXPECT_EQ(byObjects, (std::vector<std::u16string>{u"Model", u"Façade", u"Plan"}));
    EXPECT_EQ(byName, (std::vector<std::u16string>{u"Façade", u"Model", u"Plan"}));
    ASSERT_EQ(byPaper.size(), 3u);
    EXPECT_EQ(byPaper.front(), u"Plan");  // A3 (id 4) before A4 (id 5)
    EXPECT_EQ(byStatus.back(), u"Model");  // the shown block after all others, ascending
    shown = nullptr;
    // No dialog is scripted here: without a shown block the manager must return false before it
    // opens one.
    EXPECT_FALSE(RunLayoutsManager(host, *drawing));
}

TEST_F(LayoutsManagerTest, EveryChangeMarksTheDrawingModified) {
    using namespace page_dialog_ids;
    // The scripts capture this and read first and second when they run, so they act on the drawing
    // of the latest SetUp and not on the one there was when the table was built. Changes count
    // even when the manager is cancelled; only the zoom choice needs OK.
    const struct {
        const char* what;
        std::function<void(HWND)> act;
        int end;
        uint8_t changed;
    } cases[] = {
        {"nothing, OK", [](HWND) {}, 901, 0},
        {"made current, Cancel", [this](HWND d) { Grid().SelectRow(RowOf(second)); TestClick(d, kLayoutsCurrentId); }, 2, 0},
        {"refused name", [this](HWND) { RowOf(first)->PutCellText(&Grid(), kLoColName, u"PLAN"); }, 2, 0},
        {"new layout", [](HWND d) { TestClick(d, kLayoutsNewId); }, 2, 1},
        {"marked deleted", [this](HWND d) { Mark(second); TestClick(d, kLayoutsDeleteId); }, 2, 1},
        {"renamed", [this](HWND) { RowOf(first)->PutCellText(&Grid(), kLoColName, u"Nord"); }, 2, 1},
        {"sheet", [this](HWND) {
             ExpectDialogEnded(kPageDialogId, [](HWND d) { TestSelect(d, kSizeList, 4); }, IDOK);
             ClickCell(first, kLoColPaper);
         }, 2, 1},
        {"synchronized zoom, OK", [](HWND d) { TestClick(d, kLayoutsSyncZoomId); }, 901, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Cleared after SetUp, because building the drawing and adding the layouts may already
        // have set the flag.
        drawing->changed = 0;
        Run(c.act, c.end);
        EXPECT_EQ(drawing->changed, c.changed);
    }
}

TEST_F(LayoutsManagerTest, LayoutMarkedDeletedIsLeftOutOfTheSavedDrawingAndTheModelSpaceStays) {
    Run([&](HWND dialog) {
        Mark(second);
        TestClick(dialog, kLayoutsDeleteId);
        // Moves the mark away from Plan. If Plan were still marked, the second Delete would
        // undelete it.
        Mark(model);
        ExpectMessageBox(IDOK);
        TestClick(dialog, kLayoutsDeleteId);
    });
    // The process number in the name keeps test runs in parallel from writing the same file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("layouts_manager_" + std::to_string(::getpid()) + ".vzd");
    ASSERT_TRUE(drawing->SaveFile(FromUtf8(file.string()), nullptr, 0, nullptr, nullptr));
    VzDrawing read;
    std::u16string error;
    const bool loaded = read.LoadFile(FromUtf8(file.string()), &error, nullptr, false);
    // Removed before the assertion, so a failed load leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(loaded) << ToUtf8(error);
    std::vector<std::u16string> names;
    for (VzDbBlock* b = read.Blocks().FirstLayout(false); b; b = read.Blocks().NextLayout(b))
        names.push_back(LayoutDisplayName(*b));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Model", u"Façade"}));
    // The model space must also keep its place as the first block, not just its name in the list.
    EXPECT_EQ(read.Blocks().FirstBlock()->kind, kVzBlockModel);
}

TEST_F(LayoutsManagerTest, SpeaksFrench) {
    // The texts go into a table shared by the whole process, which is why the English ones are put
    // back before the checks.
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    first->page->paper.SetById(4);
    first->page->paper.SetLandscape(1);
    std::u16string caption, label, check, modelName, modelPaper, firstPaper;
    std::vector<std::u16string> headers;
    VzModal refusal;
    Run([&](HWND dialog) {
        caption = GetWindowText(dialog);
        label = GetDlgItemText(dialog, kLayoutsLabelId);
        check = GetDlgItemText(dialog, kLayoutsSyncZoomId);
        for (int i = 0; i < Grid().ColumnCount(); ++i)
            headers.push_back(Grid().GetColumnText(i));
        modelName = Cell(model, kLoColName);
        modelPaper = Cell(model, kLoColPaper);
        firstPaper = Cell(first, kLoColPaper);
        SaveDialogPicture(dialog, "layouts_manager_fr");
        Mark(first);
        ExpectMessageBox(IDOK, &refusal);
        TestClick(dialog, kLayoutsDeleteId);
    }, 2);
    SetDefaultTexts();
    EXPECT_EQ(caption, u"Présentations  (3)");
    EXPECT_EQ(label, u"Présentation courante : Objet");
    EXPECT_EQ(check, u"Synchroniser le zoom");
    EXPECT_EQ(headers, (std::vector<std::u16string>{u"État", u"Nom", u"Format du papier", u"Objets"}));
    EXPECT_EQ(modelName, u"Objet");
    EXPECT_EQ(modelPaper, u"Sans papier");
    EXPECT_EQ(firstPaper.substr(0, 3), u"A3,");
    // The ending ", Paysage" is 9 characters long; the middle with the measurements is not
    // compared.
    EXPECT_EQ(firstPaper.substr(firstPaper.size() - 9), u", Paysage");
    EXPECT_EQ(refusal.text.substr(0, 25), u"La présentation sélection");
}

}  // namespace layouts_manager_test
