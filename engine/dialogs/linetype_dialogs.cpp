/*
 * Runs two modal dialogs: one picks a linetype of the drawing, the other reads definitions from a
 * linetype file and adds or reloads them. Both keep a file-level run record whose drawing pointer
 * also serves as the guard against a second run, and a static grid that outlives the dialog
 * window. The selection dialog gathers its choice in selectRun through the grid callbacks, and the
 * caller's linetype is replaced after OK. The loading dialog changes nothing in the drawing while
 * it is open: ApplyLoaded reads the marked rows after it closes, and the rows must not be cleared
 * before that.
 */
#include "dialogs/linetype_dialogs.h"

#include <algorithm>

#include "database/drawing.h"
#include "database/linetype.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/dialogs_state.h"
#include "dialogs/input_dialogs.h"
#include "dialogs/linetype_preview.h"
#include "platform/dialog.h"
#include "foundation/path_text.h"
#include "foundation/referenced_path.h"
#include "foundation/utf_convert.h"
#include "platform/message_box.h"
#include "platform/shell_dialogs.h"
#include "service/engine_globals.h"
#include "platform/window.h"

namespace {

constexpr int kHelpId = 9;
constexpr int kCancelId = 2;

// State of one selection run, shared by the dialog procedure and the grid callbacks. A non-null
// drawing means that the dialog is running. The preview is a local of RunSelectLinetypeDialog,
// valid until the record is reset.
struct SelectRun {
    VzDrawing* drawing = nullptr;
    VzDbLinetype* selected = nullptr;  // the linetype passed in, selected at first
    VzDbLinetype* chosen = nullptr;    // what OK writes back
    const VzDialogView* view = nullptr;
    VzLinetypePreview* preview = nullptr;
    bool filled = false;  // the first fill selected a row: moves after it are the user's
};
SelectRun selectRun;
// First widths of the two columns. After a run they are handed to KeepGridColumnWidths, and the
// next run builds its columns from them.
int selectWidths[2] = {150, 350};

VzDbLinetype* SelectRowLinetype(const CQyTRow* row) {
    // The cast relies on Fill, which puts nothing but CSltRow objects into this grid.
    return row ? static_cast<const CSltRow*>(row)->Linetype() : nullptr;
}

void Fill(CQyGridWnd& grid) {
    grid.ClearRows();
    VzDbLinetypeTable& table = selectRun.drawing->Linetypes();
    CQyTRow* select = nullptr;
    for (VzDbTableRecord* r = table.First(); r; r = table.Next(r)) {
        if (r->IsDeleted() || (r->flags & 0x2) != 0)  // ByBlock and ByLayer are not offered
            continue;
        CQyTRow* row = grid.AddRow(new CSltRow(static_cast<VzDbLinetype*>(r)));
        // Remembers the row itself and not its index, because the sorting below may move it.
        if (r == selectRun.selected)
            select = row;
    }
    grid.SetSortColumn(0);
    grid.Rebuild();
    // A linetype without a row, such as ByLayer or a deleted one, leaves select null, and the
    // first row is highlighted instead.
    grid.SelectRow(select ? select : grid.GetRow(0));
    // Set after SelectRow on purpose. The first selection then updates the preview but not the
    // choice: if ByLayer was passed in, OK without any move gives ByLayer back and not the first
    // row of the list.
    selectRun.filled = true;
}

// A control's rectangle in the dialog's client area.
VzRect DialogItemRect(HWND dialog, int id) {
    // GetWindowRect gives screen coordinates. The top left corner is converted and the size added
    // to it: a control from (110, 240) to (310, 262), in a client area starting at (100, 200),
    // becomes (10, 40) to (210, 62).
    VzRect r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    VzPoint topLeft{r.left, r.top};
    ScreenToClient(dialog, &topLeft);
    return VzRect{topLeft.x, topLeft.y, topLeft.x + r.Width(), topLeft.y + r.Height()};
}

// The grid over the preview, which stays where the template put it above the buttons.
void LayoutSelect(HWND dialog) {
    VzRect client;
    GetClientRect(dialog, &client);
    const VzRect preview = DialogItemRect(dialog, kSelectLinetypePreviewId);
    // The preview's left edge is taken as the margin for both sides. In a client area 720 wide
    // with the preview at 10, grid and preview are both 700 wide.
    const int m = std::max(preview.left, 0);
    const int top = m + 1, width = std::max(0, client.Width() - 2 * m);
    // Leaves a gap of 8 above the preview: with the preview at 300 and the grid's top at 11, the
    // grid is 281 high and ends at 292. The clamp keeps a small window from giving a negative
    // height.
    SelectLinetypeGrid().Move(m, top, width, std::max(0, preview.top - 8 - top));
    // The preview exactly as wide as the grid (the template's units round either way).
    MoveWindow(GetDlgItem(dialog, kSelectLinetypePreviewId), m, preview.top, width, preview.Height(), false);
}

void EndSelect(HWND dialog, intptr_t result) {
    // The place is taken while the window still exists. OK, Cancel and closing the window pass
    // through here, so the dialog reopens where it was left in each case.
    RememberDialogPlace(dialog, EngineDialogsState().selectLinetypePlace);
    EndDialog(dialog, result);
}

// Returns 1 for a message it has dealt with and 0 otherwise. The choice is kept in selectRun; the
// dialog's result says no more than whether OK or Cancel ended it.
intptr_t SelectProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    CQyGridWnd& grid = SelectLinetypeGrid();
    switch (message) {
        case WM_INITDIALOG: {
            SetWindowText(dialog, DialogText(u"DG_SELLTYPE"));
            SetDialogIcons(dialog);
            PlaceKeptDialog(dialog, EngineDialogsState().selectLinetypePlace);
            // The grid is a static object and still has the columns of the previous run, which
            // would otherwise appear twice.
            grid.RemoveColumns();
            grid.AddColumn(0, DialogText(u"DG_SLT_H_NAME"), selectWidths[0], kGridTextLeft, true);
            grid.AddColumn(1, DialogText(u"DG_SLT_H_DESCR"), selectWidths[1], kGridTextLeft, true);
            grid.OnDrawCell = nullptr;
            // A click on either column chooses the row's linetype.
            grid.OnCellClick = [](CQyGridWnd*, CQyTRow* row, int, bool* edit) {
                if (edit)
                    *edit = false;
                if (VzDbLinetype* linetype = SelectRowLinetype(row))
                    selectRun.chosen = linetype;
            };
            grid.OnCellDoubleClick = [](CQyGridWnd* g, CQyTRow* row, int, bool* edit) {
                if (edit)
                    *edit = false;
                if (VzDbLinetype* linetype = SelectRowLinetype(row)) {
                    selectRun.chosen = linetype;
                    // Sends the OK command to the dialog instead of ending it here, so that a
                    // double click also goes through EndSelect. The choice has to be stored first,
                    // since the dialog ends on that command.
                    SendMessage(GetParent(g->GridWindow()), WM_COMMAND, kSelectLinetypeOkId, 0);
                }
            };
            // The preview follows the current row. Once the list is up, the highlighted row is also the
            // one OK gives back, whether it was clicked or reached with the keyboard.
            grid.OnCurrentRowChanged = [](CQyGridWnd* g, CQyTRow* row) {
                VzDbLinetype* linetype = SelectRowLinetype(row);
                if (!linetype)
                    return;
                if (selectRun.filled)
                    selectRun.chosen = linetype;
                if (selectRun.preview) {
                    selectRun.preview->Show(linetype);
                    // The owner-drawn preview is painted on WM_DRAWITEM, so a new linetype becomes
                    // visible once the control is invalidated.
                    InvalidateRect(GetDlgItem(GetParent(g->GridWindow()), kSelectLinetypePreviewId), nullptr, false);
                }
            };
            // The callbacks are set before the grid is filled, because the selection made in Fill
            // is what gives the preview its first linetype.
            if (grid.CreateGridWnd(8, 8, 100, 100, dialog, kSelectLinetypeGridId, true))
                Fill(grid);
            LayoutSelect(dialog);
            SetDlgItemText(dialog, kSelectLinetypeOkId, DialogText(u"DG_OK"));
            SetDlgItemText(dialog, kCancelId, DialogText(u"DG_CANCEL"));
            SetDlgItemText(dialog, kHelpId, DialogText(u"DG_HELP"));
            HideHelpWithoutHost(dialog, {kSelectLinetypeOkId, kCancelId});
            grid.SetFocus();
            // Zero tells the platform that the focus was set here; otherwise it would move it to
            // the first control of the dialog.
            return 0;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const VzDrawItem*>(lParam);
            // Without a preview object, or for another control, the request is left unhandled.
            if (!item || item->ctlId != kSelectLinetypePreviewId || !selectRun.preview)
                return 0;
            selectRun.preview->Paint(*item);
            return 1;
        }
        case WM_MOVE:
            RememberDialogPlace(dialog, EngineDialogsState().selectLinetypePlace);
            return 0;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id == kSelectLinetypeOkId) {
                EndSelect(dialog, IDOK);
                return 1;
            }
            if (id == kCancelId) {
                EndSelect(dialog, IDCANCEL);
                return 1;
            }
            if (id == kHelpId) {
                FireDialogHelp(selectRun.view, 12);
                return 1;
            }
            return 0;
        }
        case WM_CLOSE:
            EndSelect(dialog, IDCANCEL);
            return 1;
        default:
            return 0;
    }
}

// The grid is not in the template; SelectProc creates it. The preview's place below decides how
// much room LayoutSelect gives the grid above it.
VzDialogTemplate SelectTemplate() {
    VzDialogTemplate t;
    t.id = kSelectLinetypeDialogId;
    // Wide enough for both columns at their first widths without a horizontal scroll bar.
    t.cx = 360;
    t.cy = 200;
    t.caption = u"Select Linetype";
    t.controls.push_back({VzControlKind::OwnerDraw, kSelectLinetypePreviewId, 5, 150, 350, 22, u"", 0});
    t.controls.push_back({VzControlKind::DefPushButton, kSelectLinetypeOkId, 195, 180, 50, 14, u"OK", WS_TABSTOP});
    t.controls.push_back({VzControlKind::PushButton, kCancelId, 250, 180, 50, 14, u"Cancel", WS_TABSTOP});
    t.controls.push_back({VzControlKind::PushButton, kHelpId, 305, 180, 50, 14, u"Help", WS_TABSTOP});
    return t;
}


// ---- Load Linetypes ------------------------------------------------------------------------------------------

struct LoadRun {
    // Non-null from the start of a run to its end; RunLoadLinetypesDialog refuses a second run by
    // it.
    VzDrawing* drawing = nullptr;
};
LoadRun loadRun;
int loadWidths[3] = {100, 150, 150};

// Asks for a linetype file, starting in the engine's folder setting; the chosen file is remembered and its
// folder becomes that setting.
bool AskForLinetypeFile(HWND owner, std::u16string_view filter) {
    // A copy of the setting, so that cancelling the file dialog changes neither the folder nor the
    // remembered file.
    std::u16string folder = EngineGlobals().lastFolder, path;
    if (!ShowOpenFileDialog(owner, filter, u"lin", folder, path, nullptr))
        return false;
    RememberedLinetypeFile() = path;
    // Cut to the length the setting may have.
    EngineGlobals().lastFolder.assign(CutText(GetFileFolder(path, true), kMaxFolderChars));
    return true;
}

void LayoutLoad(HWND dialog) {
    // These two rectangles are in screen coordinates, which does no harm because just their widths
    // and heights are used.
    VzRect client, file, ok;
    GetClientRect(dialog, &client);
    GetWindowRect(GetDlgItem(dialog, kLoadLinetypesFileId), &file);
    GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
    const int w = client.Width(), h = client.Height();
    MoveWindow(GetDlgItem(dialog, kLoadLinetypesFileId), 6, 6, file.Width(), file.Height(), false);
    // The path starts 11 to the right of the button and ends 6 before the right edge: with a
    // button 75 wide it runs from 92 to w - 6, a width of w - 98.
    MoveWindow(GetDlgItem(dialog, kLoadLinetypesPathId), file.Width() + 17, 7, std::max(0, w - file.Width() - 23),
               file.Height() - 2, false);
    const int labelTop = file.Height() + 16;
    MoveWindow(GetDlgItem(dialog, kLoadLinetypesLabelId), 6, labelTop, std::max(0, w - 12), 16, false);
    const int buttonY = h - ok.Height() - 6;
    const int gridTop = labelTop + 16 + 5;
    // The grid takes what is left between the label and the buttons. In a very low window the
    // height is held at 0.
    LoadLinetypesGrid().Move(6, gridTop, std::max(0, w - 12), std::max(0, buttonY - 8 - gridTop));
    const int ids[3] = {IDOK, kCancelId, kHelpId};
    // Sets the three buttons against the right edge with gaps of 5. With w = 584 and buttons 75
    // wide they start at 343, 423 and 503, and the last ends at 578, 6 before the edge.
    for (int i = 0; i < 3; ++i)
        MoveWindow(GetDlgItem(dialog, ids[i]), w - 6 - (3 - i) * ok.Width() - (2 - i) * 5, buttonY, ok.Width(),
                   ok.Height(), false);
    // The moves above are made without repainting, so the whole dialog is redrawn once at the end.
    InvalidateRect(dialog, nullptr, true);
}

// Lets the user choose a file and mark rows, and does no more than that: the drawing is changed
// after the dialog has ended, and just for the result IDOK.
intptr_t LoadProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    CQyGridWnd& grid = LoadLinetypesGrid();
    switch (message) {
        case WM_INITDIALOG: {
            SetWindowText(dialog, DialogText(u"DG_LOADLTYPES"));
            SetDialogIcons(dialog);
            SetWindowMinimumSize(dialog, 399, 199);
            // The template is far larger than the window should be at first. The size is set
            // before centring, which would otherwise place the dialog by its template size.
            MoveWindow(dialog, 0, 0, 600, 400, false);
            CenterDialogOnScreen(dialog);
            SetDlgItemText(dialog, kLoadLinetypesFileId, DialogText(u"DG_LLT_FILE"));
            SetDlgItemText(dialog, kLoadLinetypesLabelId, DialogText(u"DG_LLT_AVAILABLE"));
            SetDlgItemText(dialog, IDOK, DialogText(u"DG_OK"));
            SetDlgItemText(dialog, kCancelId, DialogText(u"DG_CANCEL"));
            SetDlgItemText(dialog, kHelpId, DialogText(u"DG_HELP"));
            if (grid.CreateGridWnd(6, 40, 100, 100, dialog, kLoadLinetypesGridId, true)) {
                FillLoadLinetypesGrid(grid, RememberedLinetypeFile());
                SetDlgItemText(dialog, kLoadLinetypesPathId, RememberedLinetypeFile());
            }
            LayoutLoad(dialog);
            grid.SetFocus();
            return 0;
        }
        case WM_SIZE:
            LayoutLoad(dialog);
            return 0;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id == IDOK || id == kCancelId) {
                EndDialog(dialog, id);
                return 1;
            }
            if (id == kHelpId) {
                FireDialogHelp(nullptr, 14);
                return 1;
            }
            if (id == kLoadLinetypesFileId) {
                // If the user cancels the file dialog, the list and the path shown stay as they
                // are.
                if (AskForLinetypeFile(dialog, u"Linetype  (*.lin)|*.lin|")) {
                    FillLoadLinetypesGrid(grid, RememberedLinetypeFile());
                    SetDlgItemText(dialog, kLoadLinetypesPathId, RememberedLinetypeFile());
                }
                return 1;
            }
            return 0;
        }
        case WM_CLOSE:
            EndDialog(dialog, kCancelId);
            return 1;
        default:
            (void)lParam;
            return 0;
    }
}

// Most places given here are overridden by LayoutLoad, but the sizes of the File and OK buttons
// count: LayoutLoad reads them back from the controls and derives the layout from them.
VzDialogTemplate LoadTemplate() {
    VzDialogTemplate t;
    t.id = kLoadLinetypesDialogId;
    t.cx = 1600;  // the largest size; the window starts at 600 x 400 pixels and may be resized
    t.cy = 1200;
    t.caption = u"Load Linetypes";
    t.controls.push_back({VzControlKind::PushButton, kLoadLinetypesFileId, 4, 4, 50, 14, u"File...", WS_TABSTOP});
    t.controls.push_back({VzControlKind::Edit, kLoadLinetypesPathId, 60, 4, 200, 12, u"", ES_READONLY | WS_BORDER});
    t.controls.push_back({VzControlKind::Label, kLoadLinetypesLabelId, 4, 22, 200, 9, u"", 0});
    t.controls.push_back({VzControlKind::DefPushButton, IDOK, 110, 180, 50, 14, u"OK", WS_TABSTOP});
    t.controls.push_back({VzControlKind::PushButton, kCancelId, 165, 180, 50, 14, u"Cancel", WS_TABSTOP});
    t.controls.push_back({VzControlKind::PushButton, kHelpId, 220, 180, 50, 14, u"Help", WS_TABSTOP});
    return t;
}

// Adds or reloads the marked definitions (the current row when none is marked).
bool ApplyLoaded(HWND owner, VzDrawing& drawing, VzDbLinetype*& linetype, bool& reloaded) {
    CQyGridWnd& grid = LoadLinetypesGrid();
    // Points into the definitions held by the rows, so the grid must keep its rows until this
    // function has returned.
    std::vector<const VzLinFileDefinition*> chosen;
    for (int i = 0; i < grid.ListCount(); ++i)
        if (grid.GetRow(i)->marked)
            chosen.push_back(&static_cast<CLoadLtRow*>(grid.GetRow(i))->Definition());
    if (chosen.empty() && grid.CurrentRow())
        chosen.push_back(&static_cast<CLoadLtRow*>(grid.CurrentRow())->Definition());
    VzDbLinetypeTable& table = drawing.Linetypes();
    bool loaded = false;
    int forAll = 0;  // 1 Yes to All, -1 No to All
    for (const VzLinFileDefinition* d : chosen) {
        VzDbLinetype* existing = static_cast<VzDbLinetype*>(table.FindByName(d->name));
        if (!existing) {
            // A definition the table does not accept is passed over and the next one is tried; it
            // counts neither as loaded nor as the resulting linetype.
            if (VzDbLinetype* added = table.Add(d->name, d->definition, d->description)) {
                linetype = added;
                loaded = true;
            }
            continue;
        }
        // Starts from an earlier answer for the rest: after Yes to All it is true and no question
        // is asked, after No to All it stays false and existing linetypes are passed over.
        bool reload = forAll > 0;
        if (forAll == 0) {
            const int answer = RunQuestionDialog(
                owner, DialogText(u"DG_LLT_RELOAD"), FormatDialogText(DialogText(u"DG_LLT_LOADED"), {d->name}));
            if (answer == kAnswerYesToAll)
                forAll = 1;
            else if (answer == kAnswerNoToAll)
                forAll = -1;
            reload = answer == kAnswerYes || answer == kAnswerYesToAll;
            if (reload)
                linetype = existing;
        }
        if (reload) {
            // Parses into the existing record instead of replacing it, so pointers to that
            // linetype stay valid.
            existing->ParseDefinition(d->definition);
            reloaded = true;
            loaded = true;
        }
    }
    return loaded;
}

}  // namespace

bool CLoadLtRow::GetCellText(CQyGridWnd*, int columnId, char16_t* buffer, int capacity) {
    // Binds to the row's own string without a copy. Any column other than 0 and 1 gets the raw
    // definition.
    const std::u16string& text = columnId == 0   ? definition_.name
                                 : columnId == 1 ? definition_.description
                                                 : definition_.definition;
    return PutGridCellText(text, buffer, capacity);
}

int CLoadLtRow::Compare(const CQyTRow* other, int columnId, bool) {
    // Rows are ranked by name alone; for another column they compare equal.
    if (columnId != 0)
        return 0;
    const int order = definition_.name.compare(static_cast<const CLoadLtRow*>(other)->definition_.name);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

std::u16string& RememberedLinetypeFile() {
    // Takes the default file at the first call and then lives as long as the program. The
    // reference is writable: AskForLinetypeFile stores the user's choice through it.
    static std::u16string file = EngineGlobals().defaultLinetypeFile;
    return file;
}

CQyGridWnd& LoadLinetypesGrid() {
    static CQyGridWnd grid;
    return grid;
}

bool FillLoadLinetypesGrid(CQyGridWnd& grid, std::u16string_view path) {
    std::vector<VzLinFileDefinition> definitions;
    // The file is read before the rows are cleared, so an empty path or a file that cannot be read
    // leaves the grid as it was.
    if (path.empty() || !LoadLinFileDefinitions(path, definitions))
        return false;
    grid.ClearRows();
    // The texts are moved into the rows, which own them from then on; the local vector is left
    // with empty shells.
    for (VzLinFileDefinition& d : definitions)
        if (!grid.AddRow(new CLoadLtRow(std::move(d))))
            break;
    grid.SetCurrentColumn(0);
    grid.SetSortColumn(0);
    grid.Rebuild();
    if (grid.ListCount() > 0)
        grid.SelectRow(grid.GetRow(0));
    return true;
}

bool RunLoadLinetypesDialog(HWND owner, VzDrawing& drawing, VzDbLinetype*& linetype, bool& reloaded) {
    // Set before the early returns, so the caller gets a definite value however the run ends.
    reloaded = false;
    if (loadRun.drawing)
        return false;  // one at a time
    // With no usable remembered file one is asked for first. This happens before the run record is
    // set, so giving up here needs no clean-up.
    if (!IsExistingFile(RememberedLinetypeFile()) &&
        !AskForLinetypeFile(owner, u"Linetype pattern file  (*.lin)|*.lin|"))
        return false;
    loadRun.drawing = &drawing;
    CQyGridWnd& grid = LoadLinetypesGrid();
    grid.RemoveColumns();
    grid.AddColumn(0, DialogText(u"DG_LLT_H_NAME"), loadWidths[0], kGridTextLeft, true);
    grid.AddColumn(1, DialogText(u"DG_LLT_H_DESCR"), loadWidths[1], kGridTextLeft, false);
    grid.AddColumn(2, DialogText(u"DG_LLT_H_FORMAT"), loadWidths[2], kGridTextLeft, false);
    grid.OnCellDoubleClick = [](CQyGridWnd* g, CQyTRow*, int, bool* edit) {
        if (edit)
            *edit = false;
        EndDialog(GetParent(g->GridWindow()), IDOK);
    };
    static const VzDialogTemplate dialogTemplate = LoadTemplate();
    const intptr_t result = DialogBoxIndirectParam(dialogTemplate, owner, &LoadProc, 0);
    KeepGridColumnWidths(grid, loadWidths);
    // Runs after the dialog has closed, so its questions appear over the owner, and before
    // ClearRows, since it reads definitions that belong to the rows.
    const bool loaded = result == IDOK && ApplyLoaded(owner, drawing, linetype, reloaded);
    grid.ClearRows();
    loadRun = LoadRun{};
    return loaded;
}

bool CSltRow::GetCellText(CQyGridWnd*, int columnId, char16_t* buffer, int capacity) {
    const std::u16string text = columnId == 0 ? linetype_->GetName() : linetype_->GetDescription();
    return PutGridCellText(text, buffer, capacity);
}

int CSltRow::Compare(const CQyTRow* other, int columnId, bool ascending) {
    const VzDbLinetype* b = static_cast<const CSltRow*>(other)->linetype_;
    const int order = columnId == 0 ? linetype_->GetName().compare(b->GetName())
                                    : linetype_->GetDescription().compare(b->GetDescription());
    // Reduced to -1, 0 or 1 before the sign is turned: compare may return any int, and negating
    // the smallest one would overflow.
    const int sign = order < 0 ? -1 : order > 0 ? 1 : 0;
    return ascending ? sign : -sign;
}

// Null when no selection dialog is running.
const VzLinetypePreview* SelectLinetypePreview() { return selectRun.preview; }

CQyGridWnd& SelectLinetypeGrid() {
    // Static so that the grid outlives its window: the column widths are read from it after the
    // dialog has ended.
    static CQyGridWnd grid;
    return grid;
}

bool RunSelectLinetypeDialog(HWND owner, const VzDialogView* view, VzDrawing& drawing, VzDbLinetype*& linetype) {
    if (selectRun.drawing)
        return false;  // one at a time
    // A local, so it has to stay alive through the modal call, and selectRun must drop its pointer
    // before this function returns.
    VzLinetypePreview preview;
    // The passed linetype is both the first selection and the first choice, so pressing OK at once
    // gives it back unchanged.
    selectRun = SelectRun{&drawing, linetype, linetype, view, &preview, false};
    static const VzDialogTemplate dialogTemplate = SelectTemplate();
    const intptr_t result = DialogBoxIndirectParam(dialogTemplate, owner, &SelectProc, 0);
    CQyGridWnd& grid = SelectLinetypeGrid();
    KeepGridColumnWidths(grid, selectWidths);
    grid.ClearRows();
    // The choice is a record of the drawing and not a row, so it survives ClearRows. If null was
    // passed in and nothing was picked, OK counts as not confirmed and the caller's pointer stays
    // as it was.
    const bool confirmed = result == IDOK && selectRun.chosen;
    if (confirmed)
        linetype = selectRun.chosen;
    selectRun = SelectRun{};
    // The owner is redrawn after Cancel as well as after OK.
    if (owner)
        InvalidateRect(owner, nullptr, true);
    return confirmed;
}
