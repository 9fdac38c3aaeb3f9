// The Linetypes manager driven through its controls: the list and label, deletion refusals for the built-in,
// current and used linetypes, loading through Load Linetypes, edited names and scales, the locked drawing,
// and a picture.

#include <filesystem>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "dialog_test_support.h"
#include "dialogs/dialog_text.h"
#include "dialogs/linetype_dialogs.h"
#include "dialogs/linetype_preview.h"
#include "dialogs/linetypes_manager.h"
#include "entities/linear/line.h"
#include "test_paths.h"

namespace linetypes_manager_test {

namespace fs = std::filesystem;

// Drives the Linetypes manager through its own grid and buttons against a fresh drawing, and
// checks both the controls and the linetype table behind them. Each test passes Run a handler that
// acts while the dialog is open; values copied out of the controls there are compared after Run
// returns. The static helpers find rows by the linetype they carry and go through the manager's
// shared state, so they belong inside such a handler. SetUp fills the drawing with linetypes in
// different situations and can be called again to start over.
class LinetypesManagerTest : public DialogTest {
public:
    void SetUp() override {
        DialogTest::SetUp();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        dashed = drawing->Linetypes().Add(u"Dashed", u"A,.5,-.25", u"Dashed __ __");
        hidden = drawing->Linetypes().Add(u"Hidden", u"A,.25,-.125", u"Hidden _ _ _");
        used = drawing->Linetypes().Add(u"Used", u"A,1,-1", u"Held by a layer");
        // The layer holds this linetype, which is what makes its deletion refused; Dashed and
        // Hidden have no such user.
        drawing->Layers().Add(u"Walls", 0x80000001u, used, -3);
        const std::string lin = (fs::path(kVzTestSourceDir) / "data" / "acadiso.lin").string();
        // Load Linetypes takes its definitions from this remembered file, where the load test
        // finds BORDER.
        RememberedLinetypeFile() = std::u16string(lin.begin(), lin.end());
    }
    // The handler is registered first because the manager call returns only once the dialog has
    // ended. Handlers may therefore capture a test's locals by reference.
    bool Run(std::function<void(HWND)> act, int end = 901) {
        ExpectDialogEnded(0, std::move(act), end);
        return RunLinetypesManager(nullptr, *drawing);
    }
    static CQyGridWnd& Grid() { return LinetypesManagerState().grid; }
    // Gives -1 for a linetype that is not listed. Cell and the tests pass the result straight to
    // GetRow, so they ask only for listed linetypes.
    static int IndexOf(const VzDbLinetype* l) {
        for (int i = 0; i < Grid().ListCount(); ++i)
            if (static_cast<CLtRow*>(Grid().GetRow(i))->Linetype() == l)
                return i;
        return -1;
    }
    // Writes the mark of every row, so marks left from an earlier step are cleared. Deletion is
    // driven by these marks; the current row is set separately with SelectRow.
    static void Mark(const VzDbLinetype* l) {
        for (CQyTRow* r = Grid().GetFirstRow(); r; r = CQyGridWnd::NextRow(r))
            r->marked = static_cast<CLtRow*>(r)->Linetype() == l;
    }
    static std::u16string Cell(const VzDbLinetype* l, int column) {
        char16_t buffer[128] = {};
        // The limit is one less than the zeroed buffer, so the last character stays a terminator.
        static_cast<CLtRow*>(Grid().GetRow(IndexOf(l)))->GetCellText(&Grid(), column, buffer, 127);
        return buffer;
    }
    VzDbLinetype* Find(std::u16string_view name) const {
        return static_cast<VzDbLinetype*>(drawing->Linetypes().FindByName(name));
    }

    std::unique_ptr<VzDrawing> drawing;
    // These point into the drawing's linetype table and are replaced together with the drawing on
    // each SetUp.
    VzDbLinetype* dashed = nullptr;
    VzDbLinetype* hidden = nullptr;
    VzDbLinetype* used = nullptr;
};

TEST_F(LinetypesManagerTest, DeleteRefusesBuiltInCurrentAndUsedLinetypes) {
    const struct {
        const char16_t* name;
        bool deleted;
    } cases[] = {{u"Continuous", false}, {u"ByLayer", false}, {u"ByBlock", false}, {u"Used", false},
                 {u"Hidden", false /* made current below */}, {u"Dashed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        // A new drawing for each case keeps a deletion or a changed current linetype from reaching
        // the next one. Pointers must be looked up after this call.
        SetUp();
        drawing->Linetypes().SetCurrent(hidden);
        VzDbLinetype* l = Find(c.name);
        ASSERT_TRUE(l);
        VzModal refusal;
        Run([&](HWND dialog) {
            Mark(l);
            // The box opens during the click below, so it has to be expected beforehand. Dashed
            // expects none, as it is deleted without a refusal.
            if (!c.deleted)
                ExpectMessageBox(IDOK, &refusal);
            TestClick(dialog, kLinetypesDeleteId);
            EXPECT_EQ(l->IsDeleted(), c.deleted);
        });
        // The name stops resolving exactly when the linetype was deleted.
        EXPECT_EQ(Find(c.name) == nullptr, c.deleted);
        if (!c.deleted) {
            EXPECT_EQ(refusal.text, DialogText(u"DG_LT_NODEL"));
        }
    }
}

TEST_F(LinetypesManagerTest, ListsLoadsEditsAndDoesNothingWhileLocked) {
    std::u16string caption, label, length, scale;
    Run([&](HWND dialog) {
        caption = GetWindowText(dialog);
        label = GetDlgItemText(dialog, kLinetypesLabelId);
        // Read before the scale is edited, so it shows the plain pattern length: 0.5 + 0.25 =
        // 0.75.
        length = Cell(dashed, kLtColLength);
        SaveDialogPicture(dialog, "linetypes_manager");
        // Load: the Load dialog adds BORDER, which is listed and selected.
        ExpectDialogEnded(kLoadLinetypesDialogId, [](HWND) {
            CQyGridWnd& grid = LoadLinetypesGrid();
            // Every row's mark is rewritten, leaving BORDER as the only definition to load.
            for (int i = 0; i < grid.ListCount(); ++i)
                grid.GetRow(i)->marked = static_cast<CLoadLtRow*>(grid.GetRow(i))->Definition().name == u"BORDER";
        }, IDOK);
        TestClick(dialog, kLinetypesLoadId);
        VzDbLinetype* border = Find(u"BORDER");
        ASSERT_TRUE(border);
        EXPECT_EQ(static_cast<CLtRow*>(Grid().CurrentRow())->Linetype(), border);
        // Edits: scale, a refused and an accepted name.
        auto* row = static_cast<CLtRow*>(Grid().GetRow(IndexOf(dashed)));
        row->PutCellText(&Grid(), kLtColScale, u"2.5");
        scale = Cell(dashed, kLtColScale);
        // Differs from the existing Hidden only in case, and still counts as taken.
        row->PutCellText(&Grid(), kLtColName, u"hidden");
        EXPECT_EQ(dashed->GetName(), u"Dashed");
        row->PutCellText(&Grid(), kLtColName, u"Dash");
        EXPECT_EQ(dashed->GetName(), u"Dash");
        // Locked: no tool, no edit, no current.
        drawing->locked = 1;
        Grid().SelectRow(Grid().GetRow(IndexOf(dashed)));
        TestClick(dialog, kLinetypesCurrentId);  // refused: the frame warns
        row->PutCellText(&Grid(), kLtColName, u"Other");
        EXPECT_EQ(dashed->GetName(), u"Dash");
        // Hidden is neither used nor current here, so the lock alone can be what keeps it.
        Mark(hidden);
        TestClick(dialog, kLinetypesDeleteId);
        EXPECT_FALSE(hidden->IsDeleted());
        drawing->locked = 0;
    });
    // Taken before BORDER was loaded: three built-in linetypes plus the three from SetUp.
    EXPECT_EQ(caption, u"Linetypes  (6)");
    // Searching backwards from position 0 tests for a prefix; the name after the colon is left
    // unchecked.
    EXPECT_TRUE(label.rfind(DialogText(u"DG_LT_CURRENT") + u" : ", 0) == 0);
    EXPECT_EQ(length, u"0.75");
    EXPECT_EQ(scale, u"2.5");
    EXPECT_NE(drawing->Linetypes().GetCurrent(), dashed);
}

TEST_F(LinetypesManagerTest, PreviewFollowsTheCurrentRowAndItsScaleUnderTheGrid) {
    // A block of the name a preview block might take stays as it is.
    VzDbBlock* own = drawing->Blocks().FindOrAdd(u"T#1J3$-Qz", nullptr);
    ASSERT_TRUE(own);
    const size_t blocks = drawing->Blocks().CountPlainBlocks();
    // The end x equals the length as long as the line starts at x = 0. Without a preview or a line
    // it gives -1, which no check expects.
    auto length = [] {
        const VzLinetypePreview* preview = LinetypesManagerPreview();
        return preview && preview->Line() ? preview->Line()->seg.x2 : -1.0;
    };
    // None of the expected lengths is 0, so a handler that never ran fails the checks.
    double atOpen = 0, onDashed = 0, rescaled = 0, onContinuous = 0;
    VzRect grid, preview, ok;
    Run([&](HWND dialog) {
        atOpen = length();  // the current linetype, ByLayer: one unit
        Grid().SelectRow(Grid().GetRow(IndexOf(dashed)));
        onDashed = length();
        // The row is not selected again: the edit alone must redraw the preview.
        static_cast<CLtRow*>(Grid().CurrentRow())->PutCellText(&Grid(), kLtColScale, u"3");
        rescaled = length();
        SaveDialogPicture(dialog, "linetypes_manager_dashed");
        TestKey(Grid().ListWindow(), VK_UP);  // Continuous is listed before Dashed
        onContinuous = length();
        // Measured before the resize, so the checks after Run concern the layout at opening.
        grid = ItemRectInDialog(dialog, kLinetypesGridId);
        preview = ItemRectInDialog(dialog, kLinetypesPreviewId);
        ok = ItemRectInDialog(dialog, kManagerOkId);
        // Resized, the preview keeps its place under the grid.
        MoveWindow(dialog, 10, 10, 700, 500, true);
        EXPECT_EQ(ItemRectInDialog(dialog, kLinetypesPreviewId).top, ItemRectInDialog(dialog, kLinetypesGridId).bottom + 3);
        EXPECT_EQ(ItemRectInDialog(dialog, kLinetypesPreviewId).Width(), ItemRectInDialog(dialog, kLinetypesGridId).Width());
    }, 2);
    EXPECT_DOUBLE_EQ(atOpen, 1.0);
    // Eight patterns of 0.75 make 6; at scale 3 they make 18. Continuous has no pattern and gets
    // one unit.
    EXPECT_DOUBLE_EQ(onDashed, 6.0);
    EXPECT_DOUBLE_EQ(rescaled, 18.0);
    EXPECT_DOUBLE_EQ(onContinuous, 1.0);
    EXPECT_EQ(LinetypesManagerPreview(), nullptr);  // gone with the dialog
    EXPECT_EQ(preview.left, grid.left);
    EXPECT_EQ(preview.Width(), grid.Width());
    EXPECT_EQ(preview.top, grid.bottom + 3);
    EXPECT_EQ(preview.Height(), 38);
    EXPECT_LT(preview.bottom, ok.top);
    // Counted again after closing: the preview must leave no block behind in the edited drawing,
    // nor replace the one added above.
    EXPECT_EQ(drawing->Blocks().CountPlainBlocks(), blocks);
    EXPECT_EQ(drawing->Blocks().FindBlock(u"T#1J3$-Qz"), own);
}

}  // namespace linetypes_manager_test
