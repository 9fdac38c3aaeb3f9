/*
 * Shows the model space and the layouts of one drawing in the shared table-manager frame and
 * carries out what the user does to them. RunLayoutsManager puts the run's pointers in loRun,
 * hands the frame a LayoutsTable, and clears loRun once the frame returns. In between, the frame
 * walks the blocks through the table to make CLoRow rows, and the grid callbacks, which are free
 * functions, reach the run through loRun. Edits go straight to the blocks and mark the drawing
 * modified; the zoom choice alone waits for OK. Which block is current is never stored here: the
 * host is asked each time.
 */
#include "dialogs/layouts_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/page_dialog.h"
#include "foundation/number_text.h"
#include "foundation/text_case.h"
#include "foundation/utf_convert.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {

// What the callbacks need of the current run. The pointers are borrowed from RunLayoutsManager and
// are null between runs, so the helpers below test them before use. syncZoom is the working copy
// of the check box; the drawing receives it on OK.
struct LayoutsRun {
    VzTableManagerState* state = nullptr;
    VzDrawing* drawing = nullptr;
    const VzLayoutsHost* host = nullptr;
    bool syncZoom = false;
};
LayoutsRun loRun;

// Asked anew at each use, because deleting the shown layout or making another one current changes
// the answer during the run. Null outside a run, or when the view displays nothing.
VzDbBlock* ShownBlock() { return loRun.host && loRun.host->shownBlock ? loRun.host->shownBlock() : nullptr; }

void ShowInView(VzDbBlock* block) {
    if (loRun.host && loRun.host->showBlock)
        loRun.host->showBlock(block);
}

// Every change the manager makes is saved with the drawing: the drawing is marked modified, so that closing
// it asks to save them.
void MarkLayoutsChanged() {
    if (loRun.drawing)
        loRun.drawing->changed = 1;
}

// The unchecked cast holds because the rows of this grid come from LayoutsTable::MakeRow, which
// makes CLoRow objects.
VzDbBlock* RowBlock(const CQyTRow* row) { return row ? static_cast<const CLoRow*>(row)->Block() : nullptr; }

// Walks the whole entity chain: five entities of which two are erased give 3. The cost grows with
// the layout, which is why a row keeps the number it was made with.
int LiveEntityCount(const VzDbBlock& block) {
    int live = 0;
    for (const VzDbEntity* e = block.FirstEntity(); e; e = block.NextEntity(e))
        live += e->IsErased() ? 0 : 1;
    return live;
}

// Looks at the first entity and no further, so it is cheap enough for painting a cell. Unlike
// LiveEntityCount it does not test the erased mark.
bool HoldsAnyEntity(const VzDbBlock& block) { return block.FirstEntity() != nullptr; }

// Reduces a difference or a string comparison to -1, 0 or 1, so that Compare can reverse an order
// by negating it.
int LoSign(long long v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// The model space and the layouts in tab order (the model space first, since its tab order is 0).
std::vector<VzDbBlock*> LayoutsInTabOrder(const VzDbBlockTable& table) {
    std::vector<VzDbBlock*> blocks;
    for (VzDbBlock* b = table.FirstLayout(false); b; b = table.NextLayout(b))
        blocks.push_back(b);
    // The sort must be stable: layouts with equal tab orders keep their order in the table. A
    // block without a page counts as 0, like the model space. Tab orders 2, 1, 2 after the model
    // space come out as the model space, 1, the first 2, the second 2.
    std::stable_sort(blocks.begin(), blocks.end(), [&table](const VzDbBlock* a, const VzDbBlock* b) {
        const uint32_t ta = a == table.FirstBlock() || !a->page ? 0 : a->page->tabOrder;
        const uint32_t tb = b == table.FirstBlock() || !b->page ? 0 : b->page->tabOrder;
        return ta < tb;
    });
    return blocks;
}

// The block shown after the shown layout is marked deleted: the next live layout after it in the table,
// else the nearest live one before it (the model space included), else none.
VzDbBlock* NeighbourLayout(const VzDbBlockTable& table, const VzDbBlock* block) {
    // Both walks start beyond the block itself, so it is not returned whether or not it is marked
    // yet. With Model, A, B, C in the table, B being deleted and C already marked, the forward
    // walk finds nothing and the backward walk gives A.
    for (VzDbBlock* b = table.NextLayout(block); b; b = table.NextLayout(b))
        if (!b->IsDeleted())
            return b;
    for (VzDbBlock* b = table.PrevLayout(block); b; b = table.PrevLayout(b))
        if (!b->IsDeleted())
            return b;
    return nullptr;
}

// Presents the drawing's blocks to the frame, which handles records as void pointers; here a
// record is always a VzDbBlock. The object lives on the stack of RunLayoutsManager and borrows the
// drawing for that run.
class LayoutsTable : public VzManagerTable {
public:
    explicit LayoutsTable(VzDrawing& drawing) : drawing_(drawing) {}

    // Starts a walk by taking a fresh snapshot of the tab order. A layout added later is met once
    // FirstRecord is called again, which is why AddLayout fills the grid anew.
    void* FirstRecord() const override {
        order_ = LayoutsInTabOrder(drawing_.Blocks());
        cursor_ = 0;
        return order_.empty() ? nullptr : order_.front();
    }
    void* NextRecord(void* record) const override {
        // In a plain walk the cursor already stands on the record and no search is needed. A
        // caller that continues from another record makes the cursor jump there first; a record
        // that is not in the snapshot ends the walk.
        if (cursor_ >= order_.size() || order_[cursor_] != record) {
            const auto it = std::find(order_.begin(), order_.end(), record);
            if (it == order_.end())
                return nullptr;
            cursor_ = static_cast<size_t>(it - order_.begin());
        }
        ++cursor_;
        return cursor_ < order_.size() ? order_[cursor_] : nullptr;
    }
    VzManagerRow* MakeRow(void* record) override {
        auto* block = static_cast<VzDbBlock*>(record);
        return new CLoRow(block, LiveEntityCount(*block));
    }
    void* Current() const override { return ShownBlock(); }
    void SetCurrent(void* record) override { ShowInView(static_cast<VzDbBlock*>(record)); }
    bool IsDeleted(void* record) const override { return static_cast<VzDbBlock*>(record)->IsDeleted(); }
    void SetDeleted(void* record, bool deleted) override { static_cast<VzDbBlock*>(record)->SetDeleted(deleted); }
    // The model space is never marked: the drawing writer leaves marked blocks out, and a drawing without
    // its model space cannot be read back. A layout holding live entities keeps them.
    bool MayDelete(void* record) const override {
        const auto* block = static_cast<VzDbBlock*>(record);
        // Counts afresh instead of using the row's stored number, so the decision rests on the
        // entities as they are now.
        return block->kind == kVzBlockLayout && LiveEntityCount(*block) == 0;
    }
    // Nothing is removed here: marked layouts stay until the drawing is written.
    bool Remove(void*) override { return false; }
    size_t RemoveDeleted() override { return 0; }
    std::u16string DisplayName(void* record) const override {
        return LayoutDisplayName(*static_cast<VzDbBlock*>(record));
    }
    void RefreshUseCounts() override { drawing_.CountRecordUse(); }
    void ConfigureGrid(CQyGridWnd& grid) override;
    bool OnCommand(int id) override;
    void OnInitDialog(HWND dialog) override;
    void OnLayout(HWND dialog, const VzRect& grid) override;

private:
    VzDrawing& drawing_;
    // Mutable because the frame's walking functions are const, yet have to rebuild the snapshot
    // and move the cursor.
    mutable std::vector<VzDbBlock*> order_;
    mutable size_t cursor_ = 0;
};

void RebuildRows() {
    if (loRun.state)
        TableManagerFill(*loRun.state, ShownBlock());
}

void AddLayout() {
    // When the table refuses the new layout, the drawing is not marked modified and the rows stay
    // as they are.
    if (!loRun.drawing || !loRun.drawing->Blocks().AddLayout(u""))
        return;
    MarkLayoutsChanged();
    RebuildRows();
}

// Delete: the first marked row (else the current one) is undeleted when marked, marked deleted when it is
// an empty layout, else refused with the list of what cannot be deleted.
void DeleteLayout() {
    VzTableManagerState& state = *loRun.state;
    CQyTRow* row = state.grid.GetFirstRow();
    // Of several marked rows the first in the grid is taken: with rows 2 and 4 marked, one press
    // of Delete handles row 2.
    while (row && !row->marked)
        row = CQyGridWnd::NextRow(row);
    if (!row)
        row = state.grid.CurrentRow();
    VzDbBlock* block = RowBlock(row);
    if (!block)
        return;
    // Tested before MayDelete, which makes the command a toggle: taking the mark off needs no
    // permission.
    if (block->IsDeleted()) {
        block->SetDeleted(false);
        MarkLayoutsChanged();
    } else if (!state.table->MayDelete(block)) {
        ShowDialogWarning(state.dialog, DialogText(u"DG_LO_NODEL") + DialogText(u"DG_LO_NODEL3"));
    } else {
        block->SetDeleted(true);
        MarkLayoutsChanged();
        // The view must not stay on a layout that has just been marked. NeighbourLayout may return
        // null, and the host then displays no block. The label names the current block, so it is
        // refreshed after the switch.
        if (block == ShownBlock()) {
            ShowInView(NeighbourLayout(loRun.drawing->Blocks(), block));
            TableManagerUpdateLabel(state);
        }
    }
    state.grid.Invalidate();
    state.grid.SetFocus();
}

void EditPaper(VzDbBlock& block) {
    if (block.kind != kVzBlockLayout || !block.page || !loRun.state)
        return;
    // Page Setup works on a copy, so cancelling it leaves the layout's sheet untouched.
    VzPaperSize paper = block.page->paper;
    if (!RunPageDialog(loRun.state->dialog, paper, loRun.host ? loRun.host->view : nullptr))
        return;
    // The sheet, and the block's extents and saved view with it, as VzDbBlock::SetPaperSize sets them.
    block.page->paper = paper;
    // Asked for after the new paper is stored, since the rectangle has to be that of the new
    // sheet. The saved view is then set to the same rectangle, replacing whatever zoom the layout
    // had.
    block.extents = block.page->GetPaperRect();
    block.SetViewRect(block.extents);
    MarkLayoutsChanged();
    loRun.state->grid.Invalidate();
}

// Draws a sheet 10 wide and 14 high, 3 to the right of x, with two strokes for text. Pen and brush
// stay selected on return; the caller's SaveDC and RestoreDC put the old ones back.
void DrawSheet(VzDC& dc, int x, int y, COLORREF edge, COLORREF fill) {
    dc.SelectPen(VzPen{PS_SOLID, 1, edge});
    dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, fill});
    dc.Rectangle(x + 3, y, x + 13, y + 14);
    dc.MoveTo(x + 5, y + 4);
    dc.LineTo(x + 11, y + 4);
    dc.MoveTo(x + 5, y + 7);
    dc.LineTo(x + 11, y + 7);
}

// Paints the two owner-drawn columns, status and paper. The other columns get their text from
// CLoRow::GetCellText.
void OnDrawLayoutCell(VzDC* dc, const VzRect& cell, CQyGridWnd*, CQyTRow* row, int column) {
    const VzDbBlock* block = RowBlock(row);
    if (!dc || !block)
        return;
    if (column == kLoColPaper) {
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut(cell.left + 1, cell.top + 1, LayoutPaperText(*block));
        return;
    }
    if (column != kLoColStatus)
        return;
    const int x = cell.left + 2, y = cell.top + 1;
    // Paired with the RestoreDC at the end, so that no pen or brush of the picture carries over
    // into the next cell.
    dc->SaveDC();
    switch (LayoutStatusOf(*block, ShownBlock())) {
        case VzLayoutStatus::Shown:  // a green check mark
            dc->SelectPen(VzPen{PS_SOLID, 2, RGB(0, 150, 0)});
            dc->MoveTo(x + 2, y + 7);
            dc->LineTo(x + 6, y + 11);
            dc->LineTo(x + 14, y + 2);
            break;
        case VzLayoutStatus::Deleted:  // a sheet crossed out in red
            DrawSheet(*dc, x, y, RGB(70, 70, 70), RGB(255, 255, 255));
            dc->SelectPen(VzPen{PS_SOLID, 2, RGB(210, 30, 30)});
            dc->MoveTo(x + 2, y + 2);
            dc->LineTo(x + 14, y + 13);
            dc->MoveTo(x + 14, y + 2);
            dc->LineTo(x + 2, y + 13);
            break;
        case VzLayoutStatus::HoldsObjects:
            DrawSheet(*dc, x, y, RGB(70, 70, 70), RGB(255, 255, 255));
            break;
        case VzLayoutStatus::Empty:  // a pale sheet
            DrawSheet(*dc, x, y, RGB(175, 175, 175), RGB(245, 245, 245));
            break;
    }
    dc->RestoreDC(-1);
}

void OnLayoutCellClick(CQyGridWnd* grid, CQyTRow* row, int column, bool* edit) {
    if (!loRun.state || !row)
        return;
    // A single click on the paper cell opens Page Setup at once; it takes no part in the
    // click-twice editing of names.
    if (column == kLoColPaper) {
        if (VzDbBlock* block = RowBlock(row))
            EditPaper(*block);
        return;
    }
    const bool nameColumn = column == kLoColName;
    // TableManagerClickTwice stands first in the condition so that it is told of the click even
    // when no editing can follow, as on the model space, whose name is fixed.
    if (TableManagerClickTwice(*loRun.state, row, column, nameColumn) && edit && RowBlock(row)->kind == kVzBlockLayout)
        *edit = true;
    grid->Invalidate();
}

void OnLayoutCellDoubleClick(CQyGridWnd*, CQyTRow* row, int column, bool* edit) {
    // Turned off before anything else, so that a double click makes the row current instead of
    // opening the name editor. The paper column is left out because a single click there already
    // leads to Page Setup.
    if (edit)
        *edit = false;
    if (column == kLoColPaper || !loRun.state)
        return;
    TableManagerMakeCurrent(*loRun.state, RowBlock(row));
}

void LayoutsTable::ConfigureGrid(CQyGridWnd& grid) {
    grid.OnDrawCell = &OnDrawLayoutCell;
    grid.OnCellClick = &OnLayoutCellClick;
    grid.OnCellDoubleClick = &OnLayoutCellDoubleClick;
}

bool LayoutsTable::OnCommand(int id) {
    // True means the command was dealt with here. Make Current is not in the list: its tool is
    // declared as VzManagerTool::Current, not as Other.
    switch (id) {
        case kLayoutsNewId: AddLayout(); return true;
        case kLayoutsDeleteId: DeleteLayout(); return true;
        case kLayoutsSyncZoomId:
            // Flips the run's copy, which OnInitDialog used for the first state of the check box,
            // so the two stay in step. Cancel drops the copy.
            loRun.syncZoom = !loRun.syncZoom;
            return true;
        default: return false;
    }
}

void LayoutsTable::OnInitDialog(HWND dialog) {
    SetDlgItemText(dialog, kLayoutsSyncZoomId, DialogText(u"DG_LO_SYNCZOOM"));
    CheckDlgButton(dialog, kLayoutsSyncZoomId, loRun.syncZoom ? BST_CHECKED : BST_UNCHECKED);
}

void LayoutsTable::OnLayout(HWND dialog, const VzRect& grid) {
    // Without an OK button the rectangle stays zero and the check box gets its least height of 16.
    // With one 23 high, the box starts 25 above the client bottom and is 17 high.
    HWND ok = GetDlgItem(dialog, kManagerOkId);
    VzRect okRect{};
    if (ok)
        GetWindowRect(ok, &okRect);
    VzRect client;
    GetClientRect(dialog, &client);
    // Beside OK and Cancel, on the left.
    MoveWindow(GetDlgItem(dialog, kLayoutsSyncZoomId), grid.left, client.Height() - okRect.Height() - 2, 220,
               std::max(okRect.Height() - 6, 16), false);
}

VzTableManagerKind MakeLayoutsKind() {
    VzTableManagerKind kind;
    kind.titleKey = u"DG_LAYOUTS";
    kind.currentKey = u"DG_LO_CURRENT";
    kind.noDeleteKey = u"DG_LO_NODEL";
    kind.noDeleteCountKey = u"DG_LO_NODEL2";
    kind.noDeleteListKey = u"DG_LO_NODEL3";
    kind.noCurrentKey = u"DG_LO_NOCUR";
    kind.gridId = kLayoutsGridId;
    kind.labelId = kLayoutsLabelId;
    kind.toolIds[0] = kLayoutsNewId;
    kind.toolIds[1] = kLayoutsDeleteId;
    kind.toolIds[2] = kLayoutsCurrentId;
    // New and Delete are Other because they need the layout rules in AddLayout and DeleteLayout;
    // OnCommand receives them.
    kind.tools[0] = VzManagerTool::Other;
    kind.tools[1] = VzManagerTool::Other;
    kind.tools[2] = VzManagerTool::Current;
    kind.toolKeys[0] = u"DG_LO_TT_NEWPAP";
    kind.toolKeys[1] = u"DG_LO_TT_DELETE";
    kind.toolKeys[2] = u"DG_LO_TT_CURRENT";
    kind.sortByName = false;  // tab order until the user sorts by a column
    kind.confirmResult = 1;
    kind.helpNumber = kLayoutsHelpNumber;
    kind.defaultWidth = 600;
    kind.defaultHeight = 400;
    kind.minWidth = 399;
    kind.minHeight = 199;
    // The place given here is provisional: OnLayout moves the box beside the buttons.
    kind.extraControls = {{VzControlKind::CheckBox, kLayoutsSyncZoomId, 4, 180, 100, 10, u"", WS_TABSTOP}};
    kind.columns = {
        {kLoColStatus, u"DG_LO_H_STATUS", 50, kGridOwnerDraw},
        {kLoColName, u"DG_LO_H_NAME", 150, kGridTextLeft},
        {kLoColPaper, u"DG_LO_H_PAGE", 200, kGridOwnerDraw},
        {kLoColObjects, u"DG_LO_H_ENTS", 50, kGridTextRight},
    };
    return kind;
}

}  // namespace

std::u16string LayoutDisplayName(const VzDbBlock& block) {
    // A block without a page has no name of its own and is shown under the model space's name.
    if (block.kind == kVzBlockModel || !block.page)
        return DialogText(u"BLK_MODEL");
    return block.page->GetName();
}

std::u16string LayoutPaperText(const VzDbBlock& block) {
    if (block.kind == kVzBlockModel)
        return DialogText(u"DG_LO_NOPAPER");
    return block.page ? block.page->GetDescription() : std::u16string();
}

VzLayoutStatus LayoutStatusOf(const VzDbBlock& block, const VzDbBlock* shown) {
    // The order of the tests decides: a shown block gets the check mark even if it is marked
    // deleted, and a deleted one is crossed out whether or not it holds entities.
    if (&block == shown)
        return VzLayoutStatus::Shown;
    if (block.IsDeleted())
        return VzLayoutStatus::Deleted;
    return HoldsAnyEntity(block) ? VzLayoutStatus::HoldsObjects : VzLayoutStatus::Empty;
}

bool CLoRow::GetCellText(CQyGridWnd*, int columnId, char16_t* buffer, int capacity) {
    std::u16string text;
    switch (columnId) {
        case kLoColName: text = LayoutDisplayName(*Block()); break;
        case kLoColPaper: text = LayoutPaperText(*Block()); break;
        case kLoColObjects: text = IntToText(liveCount_); break;
        default: return false;
    }
    return PutGridCellText(text, buffer, capacity);
}

// A new name for a layout: not empty, and no other layout bears it, without regard to case. Refused names
// leave the layout as it was, without a message.
void CLoRow::PutCellText(CQyGridWnd* grid, int columnId, const char16_t* text) {
    VzDbBlock* block = Block();
    if (columnId != kLoColName || !text || block->kind != kVzBlockLayout || !loRun.drawing)
        return;
    // Cut before the checks, so that they see the name as it would be stored: two long texts that
    // differ only beyond kMaxName characters are the same name.
    const std::u16string_view name = CutText(text, VzLayoutPage::kMaxName);
    if (name.find_first_not_of(u' ') == std::u16string_view::npos)
        return;
    const VzDbBlockTable& table = loRun.drawing->Blocks();
    // Layouts marked deleted are compared too, since they can still be undeleted and would then
    // share the name. The layout itself is passed over, which lets "plan" be changed to "Plan".
    for (const VzDbBlock* b = table.FirstLayout(true); b; b = table.NextLayout(b))
        if (b != block && b->page && EqualsNoCase(b->page->GetName(), name))
            return;
    if (loRun.drawing->Blocks().SetLayoutName(block, name))
        MarkLayoutsChanged();
    if (loRun.state && block == ShownBlock())
        TableManagerUpdateLabel(*loRun.state);
    if (grid)
        grid->Invalidate();
}

int CLoRow::Compare(const CQyTRow* otherRow, int columnId, bool ascending) {
    const auto* other = static_cast<const CLoRow*>(otherRow);
    const VzDbBlock& a = *Block();
    const VzDbBlock& b = *other->Block();
    int order = 0;
    switch (columnId) {
        case kLoColStatus: {
            const VzDbBlock* shown = ShownBlock();
            // The shown block ranks above the others, so in ascending order it comes last; two
            // blocks that are not shown are equal.
            order = (&a == shown) == (&b == shown) ? 0 : (&a == shown ? 1 : -1);
            break;
        }
        // Compares code units, so capitals sort before small letters: "Zeta" comes before "alpha".
        case kLoColName: order = LoSign(LayoutDisplayName(a).compare(LayoutDisplayName(b))); break;
        case kLoColPaper: {
            // A block without a page counts as paper id -1, not landscape. The orientation matters
            // only between equal ids: id 4 upright against id 4 landscape gives 0 - 1, hence -1.
            const int ida = a.page ? a.page->paper.id : -1, idb = b.page ? b.page->paper.id : -1;
            const int la = a.page ? a.page->paper.landscape : 0, lb = b.page ? b.page->paper.landscape : 0;
            order = ida != idb ? LoSign(ida - idb) : LoSign(la - lb);
            break;
        }
        case kLoColObjects: order = LoSign(static_cast<long long>(liveCount_) - other->liveCount_); break;
        default: break;
    }
    return ascending ? order : -order;
}

VzTableManagerState& LayoutsManagerState() {
    // One object for the life of the program, so what the frame keeps in it carries over to the
    // next run.
    static VzTableManagerState state;
    return state;
}

bool RunLayoutsManager(const VzLayoutsHost& host, VzDrawing& drawing) {
    // The callback itself is tested first, because calling an empty std::function throws.
    if (!host.shownBlock || !host.shownBlock())
        return false;
    static const VzTableManagerKind kind = MakeLayoutsKind();
    LayoutsTable table(drawing);
    VzTableManagerState& state = LayoutsManagerState();
    // Has to be complete before RunTableManager, since OnInitDialog and the grid callbacks read it
    // while the frame runs.
    loRun = LayoutsRun{&state, &drawing, &host, drawing.syncZoom != 0};
    const bool confirmed = RunTableManager(kind, state, table, host.view);
    if (confirmed) {
        // Compared before the new value is stored; otherwise the change could no longer be seen
        // and the drawing would not be marked.
        if (drawing.syncZoom != (loRun.syncZoom ? 1 : 0))
            MarkLayoutsChanged();
        drawing.syncZoom = loRun.syncZoom ? 1 : 0;
        VzDbBlock* shown = ShownBlock();
        // With the choice on, OK copies the shown block's view to the other layouts even if the
        // choice itself did not change, so the drawing is marked again here. The model space may
        // be the source but is not a target.
        if (loRun.syncZoom && shown) {
            MarkLayoutsChanged();
            const VzDbBlockTable& blocks = drawing.Blocks();
            for (VzDbBlock* b = blocks.FirstLayout(true); b; b = blocks.NextLayout(b))
                if (b->kind == kVzBlockLayout && b != shown)
                    b->SetViewRect(shown->viewRect);
        }
        if (host.reread)
            host.reread();
    }
    // Comes after the last use of ShownBlock, and leaves no pointer to this run's drawing or host
    // behind.
    loRun = LayoutsRun{};
    RestoreDialogViewFocus(host.view);
    return confirmed;
}
