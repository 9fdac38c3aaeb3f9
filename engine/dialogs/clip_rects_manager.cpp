// The "Clipping Rectangles" manager (see clip_rects_manager.h). The rows hold copies of the rectangles'
// data: edits change the rows, OK and "Add OnScreen" write every row back to its rectangle (found by its
// index) as one undo step. Add, Delete and Divide change the block at once and rebuild the rows; a deleted
// rectangle goes through the block's deletion path, which makes undo records, the selection and the
// drawing's active clip rectangle forget it.

#include "dialogs/clip_rects_manager.h"

#include <algorithm>
#include <memory>

#include "database/block.h"
#include "database/drawing.h"
#include "database/value_text.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/grid_window.h"
#include "entities/block_ops/clip_rect_list.h"
#include "entities/linear/clip_rect.h"
#include "foundation/number_text.h"
#include "foundation/utf_convert.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "service/engine_globals.h"

namespace {
namespace clip_rects_dlg {

using namespace clip_rects_ids;

// Shows the clip rectangles of one block in a grid and applies the user's changes to that block.
// RunClipRectsDialog fills g_running and opens the dialog; Proc then sets up the columns, loads
// the rows and passes each button to its function, which finds block, drawing and grid in
// g_running. Rows and rectangles are tied by number alone, with no pointer between them. Place,
// column widths and divide choices outlive the dialog in ClipRectsManagerState.
constexpr int kDefaultWidths[kColumnCount] = {50, 90, 65, 65, 65, 65, 65};
// The order has to match the column ids: SetUpGrid uses one counter as the index into this table
// and as the id that GetCellText receives.
constexpr std::u16string_view kHeaderKeys[kColumnCount] = {u"DG_CR_H_ID", u"DG_CR_H_NAME", u"DG_CR_H_CX",
                                                           u"DG_CR_H_CY", u"DG_CR_H_RW",   u"DG_CR_H_RH",
                                                           u"DG_CR_H_ANG"};
constexpr int kMargin = 6;
constexpr int kGridGap = 12;
constexpr intptr_t kClosedResult = 16;

const VzDialogTemplate kTemplate{
    kClipRectsDialogId, 360, 248, u"Clipping Rects",
    {
        {VzControlKind::PushButton, kDivide, 7, 204, 55, 14, u"Divide", WS_TABSTOP},
        {VzControlKind::PushButton, kAddOnScreen, 67, 204, 80, 14, u"Add OnScreen", WS_TABSTOP},
        {VzControlKind::PushButton, kAdd, 152, 204, 55, 14, u"Add", WS_TABSTOP},
        {VzControlKind::PushButton, kEdit, 212, 204, 55, 14, u"Edit", WS_TABSTOP},
        {VzControlKind::PushButton, kDelete, 272, 204, 55, 14, u"Delete", WS_TABSTOP},
        {VzControlKind::CheckBox, kEditMode, 7, 228, 100, 10, u"Edit mode", WS_TABSTOP},
        {VzControlKind::CheckBox, kAlwaysVisible, 112, 228, 110, 10, u"Always visible", WS_TABSTOP},
        {VzControlKind::DefPushButton, kOk, 248, 226, 50, 14, u"OK", WS_TABSTOP},
        {VzControlKind::PushButton, IDCANCEL, 303, 226, 50, 14, u"Cancel", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegister(&kTemplate);

constexpr VzKeyedText kTexts[] = {
    {kDivide, u"DG_CR_DIVIDE"}, {kAddOnScreen, u"DG_CR_ADDONSCR"}, {kAdd, u"DG_CR_ADD"},
    {kEdit, u"DG_CR_EDIT"},     {kDelete, u"DG_CR_DELETE"},        {kEditMode, u"DG_CR_EDITMODE"},
    {kAlwaysVisible, u"DG_CR_VISIBLE"}, {kOk, u"DG_OK"},           {IDCANCEL, u"DG_CANCEL"},
};

// The dialog while it runs (one at a time, on the GUI thread).
struct Running {
    // Gives the owner window for the dialog and its question box, and the window that gets the
    // focus back after Divide.
    const VzDialogView* view = nullptr;
    VzDbBlock* block = nullptr;
    // Taken from the block and may be null: then no row counts as the active one and WriteRowsBack
    // does nothing.
    VzDrawing* drawing = nullptr;
    // Points at the local grid of RunClipRectsDialog. Not null means that a manager is running,
    // which is what blocks a second one.
    CQyGridWnd* grid = nullptr;
    bool editMode = false;
    bool alwaysVisible = false;
};
Running g_running;

// Copies as much as fits. A negative capacity is raised to 0 before the cast, because -1 as size_t
// would be a huge number and let the whole text through.
void CopyText(std::u16string_view text, char16_t* buffer, int capacity) {
    const size_t n = std::min(text.size(), static_cast<size_t>(std::max(capacity, 0)));
    std::copy_n(text.begin(), n, buffer);
}

// One rectangle's data; edits stay in the row until it is written back.
class CRectRow : public CQyTRow {
public:
    explicit CRectRow(const VzClipRectData& d) : data(d) {}

    // Each call formats the text from the row's data, so after a change to the data a redraw of
    // the grid is enough.
    bool GetCellText(CQyGridWnd*, int columnId, char16_t* buffer, int capacity) override {
        const VzDrawing* drawing = g_running.drawing;
        switch (columnId) {
        case kColumnIndex: CopyText(IntToText(data.index), buffer, capacity); return true;
        case kColumnName: CopyText(data.name, buffer, capacity); return true;
        case kColumnCentreX: CopyText(ClipRectLengthText(drawing, data.centreX), buffer, capacity); return true;
        case kColumnCentreY: CopyText(ClipRectLengthText(drawing, data.centreY), buffer, capacity); return true;
        case kColumnWidth: CopyText(ClipRectLengthText(drawing, data.width), buffer, capacity); return true;
        case kColumnHeight: CopyText(ClipRectLengthText(drawing, data.height), buffer, capacity); return true;
        case kColumnAngle: CopyText(ClipRectAngleText(drawing, data.angle), buffer, capacity); return true;
        default: return false;
        }
    }

    // The index is not edited; a name keeps 15 characters; a size must be a number above 0.
    void PutCellText(CQyGridWnd*, int columnId, const char16_t* text) override {
        // A null text is treated like an empty one.
        const std::u16string_view typed = text ? std::u16string_view(text) : std::u16string_view();
        double value = 0.0;
        // Empty text is ruled out separately, so clearing a cell cannot turn a coordinate into 0.
        const bool number = ParseDecimalText(typed, value) && !typed.empty();
        switch (columnId) {
        // Longer names are cut: "North elevation A" has 17 characters and keeps the first 15,
        // "North elevation".
        case kColumnName: data.name.assign(CutText(typed, VzDbClipRect::kMaxName)); break;
        case kColumnCentreX: if (number) data.centreX = value; break;
        case kColumnCentreY: if (number) data.centreY = value; break;
        // "12.5" replaces the width, while "0", "-5" or text that is no number leaves the old one
        // in place.
        case kColumnWidth: if (number && value > 0.0) data.width = value; break;
        case kColumnHeight: if (number && value > 0.0) data.height = value; break;
        // Angles skip the decimal test above, as they are read in the drawing's own way of writing
        // angles.
        case kColumnAngle: data.angle = ParseAngleText(g_running.drawing, typed); break;
        default: break;
        }
    }

    // The rows keep block order: a header click does not reorder them.
    int Compare(const CQyTRow*, int, bool) override { return 0; }

    // The index in here is the key back to the rectangle. Neither the cells nor the edit dialog
    // change it, and WriteRowsBack and DeleteRect depend on that.
    VzClipRectData data;
};

// Takes a snapshot without keeping the rectangle's address, so a row may outlast its rectangle;
// the number serves to look it up again.
VzClipRectData DataOf(const VzDbClipRect& rect) {
    VzClipRectData d;
    d.index = rect.GetNumber();
    d.name = rect.GetName();
    d.centreX = rect.GetCenter().x;
    d.centreY = rect.GetCenter().y;
    d.width = rect.GetWidth();
    d.height = rect.GetHeight();
    d.angle = rect.GetAngle();
    return d;
}

// The cast holds because RebuildRows puts nothing but CRectRow objects into the grid. Callers test
// for null, the case of no current row.
CRectRow* SelectedRow() { return static_cast<CRectRow*>(g_running.grid->CurrentRow()); }

// Appends the row count, such as "  (3)" for three rectangles. RebuildRows calls it last, since
// each change in the number of rows goes through there.
void SetCaption(HWND dialog) {
    SetWindowText(dialog, DialogText(u"DG_CRECTS") + u"  (" + IntToText(g_running.grid->RowCount()) + u")");
}

// The rows again from the block's live clip rectangles in block order; the drawing's active one selected,
// else the first.
void RebuildRows(HWND dialog) {
    Running& r = g_running;
    CQyGridWnd& grid = *r.grid;
    // The rows start over from the block, so cell edits not yet written back are not carried
    // across.
    grid.ClearRows();
    const VzDbEntity* active = r.drawing ? r.drawing->CurrentClipRect() : nullptr;
    CQyTRow* select = nullptr;
    for (VzDbClipRect* rect = r.block->FirstClipRect(); rect; rect = NextClipRect(rect)) {
        CQyTRow* row = grid.AddRow(new CRectRow(DataOf(*rect)));
        if (rect == active)
            select = row;
    }
    if (grid.ColumnCount() > 0)
        grid.SetCurrentColumn(0);
    grid.Rebuild();
    // In a block without clip rectangles there is no first row either, and nothing gets selected.
    if (CQyTRow* row = select ? select : grid.GetRow(0))
        grid.SelectRow(row);
    SetCaption(dialog);
}

// Every row back to its rectangle (a new one when its rectangle has gone), as one undo step.
void WriteRowsBack() {
    Running& r = g_running;
    // The undo record belongs to the drawing, so without one no row is written.
    if (!r.drawing)
        return;
    r.drawing->undo.BeginGroup();
    for (CQyTRow* row = r.grid->GetFirstRow(); row; row = CQyGridWnd::NextRow(row)) {
        const VzClipRectData& d = static_cast<CRectRow*>(row)->data;
        VzDbClipRect* rect = r.block->FindClipRect(d.index);
        if (!rect) {
            rect = r.block->NewClipRect();
            // Skips this row alone. The loop goes on, so the undo group opened above is still
            // closed at the end.
            if (!rect)
                continue;
            // The new rectangle takes over the row's number, so that a later lookup with the same
            // row finds it instead of making another.
            rect->SetNumber(d.index);
        }
        rect->SetRect(CGePoint{d.centreX, d.centreY}, d.width, d.height, d.angle);
        // The name has no event of its own; its change is recorded here so that the step takes it back.
        const std::u16string oldName = rect->GetName();
        rect->SetName(d.name);
        // Compares and records the name as the rectangle returns it after SetName, not the row's
        // text, so that the undo entry holds what was really stored. An unchanged name adds no
        // entry.
        if (rect->GetName() != oldName && r.drawing->undo.IsCollecting())
            r.drawing->undo.AddEntPropText(rect, VZ_PROP_CRECT_NAME, oldName, rect->GetName());
    }
    r.drawing->undo.EndGroupOrDrop();
}

void AddRect(HWND dialog) {
    // When no rectangle could be made the rows stay as they are, including edits still waiting in
    // them.
    if (g_running.block->NewClipRect())
        RebuildRows(dialog);
}

void DeleteRect(HWND dialog) {
    Running& r = g_running;
    CRectRow* row = SelectedRow();
    VzDbClipRect* rect = row ? r.block->FindClipRect(row->data.index) : nullptr;
    // Covers both no selected row and a row whose rectangle is gone from the block; the question
    // is then not asked.
    if (!rect)
        return;
    const int answer =
        VzMessageBox(DialogViewWindow(r.view), FormatDialogText(DialogText(u"DG_CR_ASKDEL"), {row->data.index}),
                     EngineGlobals().appName, MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES)
        return;
    // The rectangle may have gone meanwhile (a host procedure): look it up again.
    if (VzDbClipRect* still = r.block->FindClipRect(row->data.index); still == rect)
        r.block->RemoveClipRect(rect);
    // Runs even if the rectangle had already gone, so that the list matches the block again.
    RebuildRows(dialog);
}

void EditRow(HWND dialog) {
    CRectRow* row = SelectedRow();
    if (!row)
        return;
    // The dialog changes the row's data on OK and leaves the block alone. No rebuild is needed,
    // and one would replace the new values with the block's old ones.
    if (RunEditClipRectDialog(dialog, g_running.drawing, row->data))
        g_running.grid->Invalidate();
}

void Divide(HWND dialog) {
    Running& r = g_running;
    const CGeLine e = r.block->extents;
    // Extents of four zeros are taken as an empty block, and a 100 x 100 field stands in for the
    // size labels. Otherwise x from 10 to 250 gives a width of 240.
    const bool empty = e.x1 == 0.0 && e.y1 == 0.0 && e.x2 == 0.0 && e.y2 == 0.0;
    const double width = empty ? 100.0 : e.x2 - e.x1;
    const double height = empty ? 100.0 : e.y2 - e.y1;
    VzClipRectsManagerState& kept = ClipRectsManagerState();
    const bool confirmed = RunDivideClipRectsDialog(dialog, r.drawing, width, height, kept.divideColumns,
                                                    kept.divideRows, kept.divideDeleteExisting);
    // Done before the answer is looked at, so the focus goes back after Cancel too.
    RestoreDialogViewFocus(r.view);
    if (!confirmed)
        return;
    // The remembered counts were updated by the confirmed dialog and are therefore the ones to
    // use. Width and height served for its labels and are not passed on.
    r.block->DivideClipRects(kept.divideColumns, kept.divideRows, kept.divideDeleteExisting);
    RebuildRows(dialog);
}

// The grid at (6, 6), as wide as the client area less 12 pixels, 12 pixels above the Divide button.
void Layout(HWND dialog) {
    VzRect client, divide;
    GetClientRect(dialog, &client);
    GetWindowRect(GetDlgItem(dialog, kDivide), &divide);
    VzPoint topLeft{divide.left, divide.top};
    // GetWindowRect answers in screen coordinates, but the grid is placed in the dialog's client
    // area.
    ScreenToClient(dialog, &topLeft);
    // With the button's top at 330 the height is 330 - 12 - 6 = 312, so the grid runs from 6 to
    // 318 and leaves the gap of 12. A very small dialog gives 0 rather than a negative size.
    g_running.grid->Move(kMargin, kMargin, std::max(0, client.Width() - 2 * kMargin),
                         std::max(0, topLeft.y - kGridGap - kMargin));
}

void SetUpGrid(HWND dialog) {
    CQyGridWnd& grid = *g_running.grid;
    const VzClipRectsManagerState& kept = ClipRectsManagerState();
    grid.RemoveColumns();
    for (int i = 0; i < kColumnCount; ++i) {
        // A stored width of 0 or less means none is remembered, and the default applies.
        const int width = kept.columnWidths[i] > 0 ? kept.columnWidths[i] : kDefaultWidths[i];
        grid.AddColumn(i, DialogText(kHeaderKeys[i]), width, kGridTextLeft, true);
    }
    // A double click opens "Edit rectangle data" on the row instead of the cell's editor.
    grid.OnCellDoubleClick = [](CQyGridWnd* g, CQyTRow* row, int, bool* edit) {
        if (edit)
            *edit = false;
        // The row is selected first because EditRow works on the grid's current row.
        if (row && g->SelectRow(row))
            EditRow(GetParent(g->GridWindow()));
    };
    // The size of 100 x 100 is a placeholder that Layout replaces at once, provided the grid
    // window could be made.
    if (grid.CreateGridWnd(kMargin, kMargin, 100, 100, dialog, kGrid, true))
        Layout(dialog);
}

intptr_t Proc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    Running& r = g_running;
    VzClipRectsManagerState& kept = ClipRectsManagerState();
    const VzDialogFrame frame{&kept.place, kTexts, r.view, 0, IDCANCEL, kClosedResult};
    if (message == WM_INITDIALOG) {
        // A negative left or top counts as no remembered place. This is read before the frame
        // opens because the frame holds the address of that place and may change it.
        const bool centre = kept.place.left < 0 || kept.place.top < 0;
        OpenDialogFrame(dialog, frame);
        if (centre && DialogViewWindow(r.view)) {
            VzRect around;
            GetWindowRect(DialogViewWindow(r.view), &around);
            CenterDialogOnRect(dialog, around);
            RememberDialogPlace(dialog, kept.place);
        }
        CheckDialogItem(dialog, kEditMode, r.editMode);
        CheckDialogItem(dialog, kAlwaysVisible, r.alwaysVisible);
        // Columns come before rows: RebuildRows sets the current column only if there are any.
        SetUpGrid(dialog);
        RebuildRows(dialog);
        r.grid->SetFocus();
        // Returning 0 keeps the focus just given to the grid; 1 would let the dialog system move
        // it to the first tab stop.
        return 0;
    }
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    if (message != WM_COMMAND)
        return 0;
    switch (LOWORD(wParam)) {
    case kAdd: AddRect(dialog); return 1;
    case kDelete: DeleteRect(dialog); return 1;
    case kEdit: EditRow(dialog); return 1;
    case kDivide: Divide(dialog); return 1;
    case kEditMode: r.editMode = DialogItemChecked(dialog, kEditMode); return 1;
    case kAlwaysVisible: r.alwaysVisible = DialogItemChecked(dialog, kAlwaysVisible); return 1;
    // Both buttons write the rows, and the button's id becomes the result so that the caller can
    // tell them apart. Closing any other way leaves row edits unwritten, but what Add, Delete and
    // Divide did to the block stays.
    case kOk:
    case kAddOnScreen:
        WriteRowsBack();
        EndDialog(dialog, LOWORD(wParam));
        return 1;
    default: return 0;
    }
}

}  // namespace clip_rects_dlg
}  // namespace

namespace {
VzClipRectsManagerState g_clipRectsManagerState;
}  // namespace

VzClipRectsManagerState& ClipRectsManagerState() { return g_clipRectsManagerState; }

// Null while no manager is running.
CQyGridWnd* RunningClipRectsGrid() { return clip_rects_dlg::g_running.grid; }

int RunClipRectsDialog(const VzDialogView* view, bool& editMode, bool& alwaysVisible) {
    using namespace clip_rects_dlg;
    VzDbBlock* block = view ? view->displayedBlock : nullptr;
    // A second manager would overwrite g_running under the first, so the call is refused with 0,
    // the same answer as for a view without a displayed block.
    if (!block || g_running.grid)
        return 0;
    CQyGridWnd grid;
    g_running = Running{};
    g_running.view = view;
    g_running.block = block;
    g_running.drawing = block->GetDrawing();
    g_running.grid = &grid;
    g_running.editMode = editMode;
    g_running.alwaysVisible = alwaysVisible;
    const intptr_t result = DialogBoxParam(kClipRectsDialogId, DialogViewWindow(view), Proc, 0);
    VzClipRectsManagerState& kept = ClipRectsManagerState();
    // The grid object outlives its dialog, so the widths can be read here. If the dialog never
    // opened it has no columns, and the remembered widths stay.
    for (int i = 0; i < kColumnCount && i < grid.ColumnCount(); ++i)
        kept.columnWidths[i] = grid.GetColumn(i)->width;
    // Both check box states go back to the caller however the dialog was closed, Cancel included.
    editMode = g_running.editMode;
    alwaysVisible = g_running.alwaysVisible;
    grid.ClearRows();
    g_running = Running{};
    // DialogBoxParam gives -1 when the dialog cannot be opened; the caller sees 0 instead.
    return result < 0 ? 0 : static_cast<int>(result);
}
