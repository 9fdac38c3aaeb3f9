// The external references manager.

#include "dialogs/xrefs_dialog.h"

#include <algorithm>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/external_drawings.h"
#include "database/undo_step.h"
#include "database/xref_entity.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/grid_window.h"
#include "dialogs/resizable_place.h"
#include "foundation/live_registry.h"
#include "foundation/path_text.h"
#include "foundation/text_case.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/shell_dialogs.h"
#include "platform/window.h"
#include "service/engine_globals.h"

namespace {

// Runs the modal manager of external drawings and carries out its menu commands on the engine's
// list and the view's drawing. One global state joins the parts: RunXrefsDialog sets it up with
// the columns, XrefsDialogProc passes start and size messages to the layout helpers, and the
// grid's callbacks turn clicks into a selected key. A command that still needs its record after a
// modal loop finds it again by key. Reloading and deleting refill the grid, because rows cache
// their texts, while unloading only repaints. The placement functions at the end do not use the
// dialog's state.
constexpr int kXrefColumnCount = 4;
constexpr int kXrefDefaultWidths[kXrefColumnCount] = {170, 75, 75, 350};
constexpr int kXrefMargin = 6;
constexpr int kXrefMinSize = 399;

// What the manager keeps while the library is loaded, and its state while the dialog runs. The selected
// external drawing is kept by its key: a record deleted under the dialog leaves nothing dangling.
struct XrefsManagerState {
    // Outlives each run of the dialog: its columns are rebuilt at the next start and its rows are
    // cleared when the dialog ends.
    CQyGridWnd grid;
    int left = -1, top = -1;                    // a negative one: centred
    int clientWidth = 0, clientHeight = 0;      // 0: the default 600 by 400 window
    int widths[kXrefColumnCount] = {0, 0, 0, 0};
    // While the dialog runs.
    HWND dialog = nullptr;
    const VzDialogView* view = nullptr;
    VzDrawing* drawing = nullptr;
    // 0 stands for no selection. SelectedXref puts it back to 0 once the key finds no record.
    uint64_t selectedKey = 0;
    // Guards the one shared state: a second RunXrefsDialog while the first is open returns at once
    // instead of overwriting it.
    bool running = false;
};
XrefsManagerState g_xrefs;

// A row: the key of its external drawing, with the texts it is sorted by taken once when the grid is filled
// (a grid of 10,000 records sorts without splitting 10,000 paths at every comparison).
class CXreRow : public CQyTRow {
public:
    // Copies the texts, so a row never reads the record through a stored pointer. A changed path
    // therefore shows only after FillXrefGrid has made new rows.
    explicit CXreRow(const VzXrefDrw& record)
        : key_(record.key),
          name_(GetFileTitle(record.FileName(), true)),
          folder_(GetFileFolder(record.FileName(), true)),
          nameLower_(ToLowerText(name_)),
          folderLower_(ToLowerText(folder_)) {
        readOnly = true;
    }
    uint64_t Key() const { return key_; }
    // Null once the record has left the list, so each caller has to test the result.
    VzXrefDrw* Record() const { return FindXrefDrw(key_); }

    // Name and folder come from the cached texts; status and reference count are read from the
    // record at each call, so a repaint is enough to show a change in them. When the record is
    // gone the first two still show and the other two are empty.
    bool GetCellText(CQyGridWnd*, int columnId, char16_t* buffer, int capacity) override {
        const VzXrefDrw* r = Record();
        std::u16string text;
        switch (columnId) {
            case kXrefColName: text = name_; break;
            case kXrefColStatus: text = r ? XrefStatusText(*r) : std::u16string(); break;
            case kXrefColRefs: text = r ? FormatDialogText(u"%d", {int64_t{r->RefCount()}}) : std::u16string(); break;
            case kXrefColPath: text = folder_; break;
            default: return false;
        }
        const std::u16string_view cut = CutToBuffer(text, capacity + 1);
        std::copy(cut.begin(), cut.end(), buffer);
        return true;
    }
    // The rows are read-only.
    void PutCellText(CQyGridWnd*, int, const char16_t*) override {}
    // Gives -1, 0 or 1 for two rows in one column. Text columns compare the lower-case copies, so
    // case does not affect the order.
    int Compare(const CQyTRow* other, int columnId, bool ascending) override {
        const auto* o = static_cast<const CXreRow*>(other);
        int order = 0;
        switch (columnId) {
            case kXrefColName: order = nameLower_.compare(o->nameLower_); break;
            case kXrefColPath: order = folderLower_.compare(o->folderLower_); break;
            case kXrefColRefs: order = Compare3(RefCountOf(*this), RefCountOf(*o)); break;
            // Loaded drawings first.
            case kXrefColStatus: order = Compare3(LoadedOf(*o), LoadedOf(*this)); break;
            default: break;
        }
        // Equal values fall back to the name, so rows with the same status or count keep a
        // predictable order. The fallback is reversed too when the sort is descending.
        if (order == 0 && columnId != kXrefColName)
            order = nameLower_.compare(o->nameLower_);
        // Reduced to the sign first, because string comparison may return any integer and the
        // result is negated below.
        order = order < 0 ? -1 : (order > 0 ? 1 : 0);
        return ascending ? order : -order;
    }

private:
    static int Compare3(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
    static int64_t RefCountOf(const CXreRow& row) {
        const VzXrefDrw* r = row.Record();
        // A missing record counts as -1 and so sorts below a listed one with 0 references.
        return r ? int64_t{r->RefCount()} : -1;
    }
    static int64_t LoadedOf(const CXreRow& row) {
        const VzXrefDrw* r = row.Record();
        return r && r->GetDrawing() ? 1 : 0;
    }

    uint64_t key_;
    std::u16string name_, folder_, nameLower_, folderLower_;
};

// Looks the record up at each call rather than keeping a pointer, and forgets the key when nothing
// is found. Callers must not hold the result across a message box, menu or file dialog.
VzXrefDrw* SelectedXref() {
    VzXrefDrw* r = FindXrefDrw(g_xrefs.selectedKey);
    if (!r)
        g_xrefs.selectedKey = 0;
    return r;
}

void ShowSelectedPath() {
    const VzXrefDrw* r = SelectedXref();
    SetDlgItemText(g_xrefs.dialog, kXrefsPathLabelId, r ? r->FileName() : std::u16string());
}

// A null row, or one whose record is gone, leaves the present selection and label as they are.
void SelectRowRecord(const CQyTRow* row) {
    const auto* xrow = static_cast<const CXreRow*>(row);
    if (!xrow || !xrow->Record())
        return;
    g_xrefs.selectedKey = xrow->Key();
    ShowSelectedPath();
}

// Lists the external drawings in list order, sorted by name, with the selected one selected.
void FillXrefGrid() {
    CQyGridWnd& grid = g_xrefs.grid;
    grid.ClearRows();
    CQyTRow* selectRow = nullptr;
    int count = 0;
    for (CQyObject* item = EngineXrefState().list.GetFirst(); item; item = item->GetNextItem()) {
        const auto* r = static_cast<const VzXrefDrw*>(item);
        CQyTRow* row = grid.AddRow(new CXreRow(*r));
        ++count;
        if (r->key == g_xrefs.selectedKey)
            selectRow = row;
    }
    // Each refill goes back to sorting by column 0, the name, whatever column was sorted before.
    grid.SetSortColumn(0);
    grid.Rebuild();
    // The selection survives the refill through its key, since the old row objects are gone. If no
    // record matched, no row is selected here and ShowSelectedPath empties the label.
    if (selectRow)
        grid.SelectRow(selectRow);
    ShowSelectedPath();
    SetWindowText(g_xrefs.dialog, FormatDialogText(u"%s  (%d)", {DialogText(u"DG_XREFS"), count}));
    grid.Invalidate();
}

// Puts the path label along the bottom and gives the grid the rest. With a client height of 360
// and a label 16 high, the label starts at 338 and the grid runs from 6 to 333, which leaves 5
// pixels between them.
void LayoutXrefs(int width, int height) {
    HWND label = GetDlgItem(g_xrefs.dialog, kXrefsPathLabelId);
    VzRect labelRect{0, 0, 0, 16};
    if (label)
        GetWindowRect(label, &labelRect);
    // Only the height of the screen rectangle is used. It stays 16 when there is no label, and is
    // at least 1.
    const int l = std::max(labelRect.Height(), 1);
    MoveWindow(label, kXrefMargin, height - l - kXrefMargin, std::max(0, width - 2 * kXrefMargin), l, false);
    g_xrefs.grid.Move(kXrefMargin, kXrefMargin, std::max(0, width - 2 * kXrefMargin), std::max(0, height - l - 17));
    InvalidateRect(g_xrefs.dialog, nullptr, true);
    // An empty size, such as that of a minimised window, is not kept, so the next run opens at the
    // last usable size.
    if (width > 0 && height > 0) {
        g_xrefs.clientWidth = width;
        g_xrefs.clientHeight = height;
    }
}

// Keeps the screen position for the next run. If either coordinate is negative, InitXrefsDialog
// centres the window instead of restoring it.
void RememberXrefsPlace() {
    VzRect rect;
    if (GetWindowRect(g_xrefs.dialog, &rect)) {
        g_xrefs.left = rect.left;
        g_xrefs.top = rect.top;
    }
}

int XrefsMessage(std::u16string_view text, uint32_t type) {
    return VzMessageBox(g_xrefs.dialog, text, EngineGlobals().messageCaption, type);
}

// ---- the menu commands ----

void ReloadXrefFile(VzXrefDrw& record) {
    // The key is copied before the dialog opens, because `record` may no longer exist when it
    // returns.
    const uint64_t key = record.key;
    std::u16string path;
    if (!OpenDrawingFileDialog(g_xrefs.dialog, path))
        return;
    VzXrefDrw* r = FindXrefDrw(key);  // the file dialog runs a loop: look the record up again
    if (!r)
        return;
    // Two records never show one file: the other record is the one to use.
    if (FindOtherXrefDrw(path, r)) {
        XrefsMessage(FormatDialogText(DialogText(u"DG_XREF_INLIST"), {path}), MB_OK | MB_ICONWARNING);
        return;
    }
    // The drawing that was loaded stays until the chosen file has been read.
    if (!r->LoadReplacing(path)) {
        FillXrefGrid();
        XrefsMessage(FormatDialogText(DialogText(u"CANT_FILE_LOAD"), {path}), MB_OK | MB_ICONERROR);
        return;
    }
    if (g_xrefs.drawing)
        RecomputeXrefPlacements(*g_xrefs.drawing, r);
    // The rows hold the old name and folder, so they are made anew after the path has changed.
    FillXrefGrid();
}

// Works on the whole folder of the selected record, not on that record alone. `record` is read
// only before the folder dialog, so it needs no second lookup.
void ReloadXrefDirectory(const VzXrefDrw& record) {
    const std::u16string oldFolder = GetFileFolder(record.FileName(), false);
    std::u16string folder = oldFolder;
    if (!ShowFolderDialog(g_xrefs.dialog, oldFolder, folder))
        return;
    size_t failed = 0;
    const size_t loaded = RepathXrefsKeeping(oldFolder, folder, &failed);
    // Several records may have changed, so null asks for the placements of all of them.
    if (loaded != 0 && g_xrefs.drawing)
        RecomputeXrefPlacements(*g_xrefs.drawing, nullptr);
    FillXrefGrid();
    if (failed != 0)
        XrefsMessage(FormatDialogText(DialogText(u"DG_XREF_DIRFAIL"), {int64_t(failed), int64_t(failed + loaded), folder}),
                     MB_OK | MB_ICONWARNING);
}

void DeleteXref(VzXrefDrw& record) {
    const uint64_t key = record.key;
    const std::u16string question = FormatDialogText(DialogText(u"DG_XREF_ASKDEL"), {record.FileName()});
    if (XrefsMessage(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The question box runs a message loop, so the record is looked up again before anything is
    // erased.
    VzXrefDrw* r = FindXrefDrw(key);
    if (!r || !g_xrefs.drawing)
        return;
    // This may remove the record from the list, so `r` must not be used after it.
    const size_t erased = DeleteXrefPlacements(*g_xrefs.drawing, r);
    FillXrefGrid();
    XrefsMessage(FormatDialogText(DialogText(u"DG_XREF_NDELS"), {int64_t(erased)}), MB_OK | MB_ICONINFORMATION);
}

// No drawing counts as not locked; DeleteXref then stops by itself for want of a drawing.
bool XrefsDrawingLocked() { return g_xrefs.drawing && g_xrefs.drawing->locked != 0; }

void AddXrefMenuItem(std::vector<VzMenuItem>& menu, int id, std::u16string_view key) {
    VzMenuItem item;
    item.id = id;
    item.text = DialogText(key);
    menu.push_back(item);
}

void AddXrefSeparator(std::vector<VzMenuItem>& menu) {
    VzMenuItem item;
    item.separator = true;
    menu.push_back(item);
}

void OnXrefCellClick(CQyGridWnd*, CQyTRow* row, int, bool* edit) {
    *edit = false;
    SelectRowRecord(row);
}

void OnXrefCurrentRowChanged(CQyGridWnd*, CQyTRow* row) {
    if (row && g_xrefs.dialog)
        SelectRowRecord(row);
}

// Selects the clicked row, then builds, shows and runs the menu. A click outside the rows offers
// Exit alone.
void OnXrefCellRightClick(CQyGridWnd* grid, CQyTRow* row, int) {
    if (row)
        SelectRowRecord(row);
    std::vector<VzMenuItem> menu;
    if (row) {
        AddXrefMenuItem(menu, kXrefMenuReload, u"DG_XREF_M_RELOAD");
        AddXrefMenuItem(menu, kXrefMenuDirectory, u"DG_XREF_M_DIR");
        AddXrefSeparator(menu);
        AddXrefMenuItem(menu, kXrefMenuUnload, u"DG_XREF_M_UNLOAD");
        AddXrefMenuItem(menu, kXrefMenuDelete, u"DG_XREF_M_DELETE");
        // A locked drawing stores nothing: its placements cannot be deleted.
        menu.back().disabled = XrefsDrawingLocked();
        AddXrefSeparator(menu);
    }
    AddXrefMenuItem(menu, kXrefMenuExit, u"DG_XREF_M_EXIT");
    VzPoint at{0, 0};
    // Without a row the menu opens at the list window's top left corner. With one it opens under
    // the current cell: a cell with left 10 and bottom 40 gives (14, 40) before the change to
    // screen coordinates.
    const int index = row ? grid->IndexOfRow(row) : -1;
    if (index >= 0) {
        const VzRect cell = grid->CellRect(index, std::max(grid->CurrentColumn(), 0));
        at = VzPoint{cell.left + 4, cell.bottom};
    }
    ClientToScreen(grid->ListWindow(), &at);
    const int command = TrackPopupMenu(menu, at.x, at.y, g_xrefs.dialog);
    if (command == kXrefMenuExit) {
        RememberXrefsPlace();
        EndDialog(g_xrefs.dialog, IDCANCEL);
        return;
    }
    // The command ids start at 1, which leaves 0 to mean that nothing was chosen.
    if (command == 0)
        return;
    VzXrefDrw* r = SelectedXref();  // a drawing that left the list: nothing to do
    if (!r)
        return;
    switch (command) {
        case kXrefMenuReload: ReloadXrefFile(*r); break;
        case kXrefMenuDirectory: ReloadXrefDirectory(*r); break;
        case kXrefMenuUnload:
            // Frees the loaded drawing only; the record and its placements stay. The status is
            // read at painting, so no refill is needed.
            r->FreeDrawing();
            g_xrefs.grid.Invalidate();
            break;
        case kXrefMenuDelete:
            // Tested again because the lock may have changed while the menu was open.
            if (!XrefsDrawingLocked())
                DeleteXref(*r);
            break;
        default: break;
    }
}

void InitXrefsDialog(HWND dialog) {
    // Set before the window is moved, because XrefsDialogProc ignores size and move messages for
    // any window but this one.
    g_xrefs.dialog = dialog;
    SetWindowMinimumSize(dialog, kXrefMinSize, kXrefMinSize);
    VzRect outer, client;
    GetWindowRect(dialog, &outer);
    GetClientRect(dialog, &client);
    const int frameWidth = std::max(0, outer.Width() - client.Width());
    const int frameHeight = std::max(0, outer.Height() - client.Height());
    // The stored size is the client area, so the frame is taken off here and added back below: the
    // first run opens at 600 by 400 outside.
    if (g_xrefs.clientWidth <= 0 || g_xrefs.clientHeight <= 0) {
        g_xrefs.clientWidth = 600 - frameWidth;
        g_xrefs.clientHeight = 400 - frameHeight;
    }
    const int width = g_xrefs.clientWidth + frameWidth, height = g_xrefs.clientHeight + frameHeight;
    if (g_xrefs.left < 0 || g_xrefs.top < 0) {
        // On a screen 1920 wide a window of 600 starts at 660. A window larger than the screen
        // starts at 0, which keeps its top left corner visible.
        g_xrefs.left = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
        g_xrefs.top = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    }
    MoveWindow(dialog, g_xrefs.left, g_xrefs.top, width, height, true);
    SetDialogIcons(dialog);
    // Read again after the move, since the window may not have got exactly the size asked for. The
    // grid's first height is provisional; LayoutXrefs sets the final one.
    GetClientRect(dialog, &client);
    if (g_xrefs.grid.CreateGridWnd(kXrefMargin, kXrefMargin, std::max(0, client.Width() - 2 * kXrefMargin),
                                   std::max(0, client.Height() - 40), dialog, kXrefsGridId, true))
        FillXrefGrid();
    LayoutXrefs(client.Width(), client.Height());
    g_xrefs.grid.SetFocus();
}

intptr_t XrefsDialogProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_INITDIALOG) {
        InitXrefsDialog(dialog);
        // Zero tells the dialog manager to leave the focus alone, as it has just been given to the
        // grid.
        return 0;
    }
    // Drops messages that arrive before initialisation has recorded the window.
    if (dialog != g_xrefs.dialog)
        return 0;
    switch (message) {
        case WM_SIZE: {
            int width = 0, height = 0;
            ClientSizeOfSizeMessage(dialog, lParam, width, height);
            LayoutXrefs(width, height);
            return 0;
        }
        case WM_MOVE:
            RememberXrefsPlace();
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL) {  // Escape
                RememberXrefsPlace();
                EndDialog(dialog, IDCANCEL);
            }
            // Other commands, Enter's IDOK among them, are taken as handled and do not close the
            // dialog.
            return 1;
        case WM_CLOSE:
            RememberXrefsPlace();
            EndDialog(dialog, IDCANCEL);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

std::u16string XrefStatusText(const VzXrefDrw& record) {
    // A loaded drawing is reported as loaded even if its file has since disappeared; the file is
    // checked only when no drawing is held.
    if (record.GetDrawing())
        return DialogText(u"DG_XREF_LOADED");
    return DialogText(record.FileExists() ? u"DG_XREF_UNLOADED" : u"DG_XREF_NOTFOUND");
}

void RecomputeXrefPlacements(VzDrawing& drawing, const VzXrefDrw* record) {
    const VzDbBlockTable& blocks = drawing.Blocks();
    for (VzDbBlock* b = blocks.FirstBlock(); b; b = blocks.NextBlock(b)) {
        bool changed = false;
        for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e)) {
            if (e->type != kEntTypeXref)
                continue;
            auto* xref = static_cast<VzDbXref*>(e);
            // With a record given, placements that show another one, or none, are skipped.
            if (record && xref->GetXrefDrw() != record)
                continue;
            xref->MarkChanged();
            xref->Update();
            changed = true;
        }
        // The extents are worked out once per block after all its placements are updated, and
        // blocks without a match are left alone.
        if (changed)
            b->UpdateExtents(nullptr);
    }
}

size_t DeleteXrefPlacements(VzDrawing& drawing, VzXrefDrw* record) {
    // The list is asked before the record's key is read, so a pointer no longer listed ends here
    // with 0.
    if (!record || !IsXrefDrwListed(record))
        return 0;
    const uint64_t key = record->key;
    // The placements are found first and watched: the erasures fire events, in which the host may change
    // or free entities and blocks.
    struct Placement {
        VzLiveWatch<VzDbEntity> entity;
        VzLiveWatch<VzDbBlock> block;
    };
    std::vector<Placement> placements;
    const VzDbBlockTable& blocks = drawing.Blocks();
    for (VzDbBlock* b = blocks.FirstBlock(); b; b = blocks.NextBlock(b))
        for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e)) {
            if (e->type != kEntTypeXref || e->IsErased())
                continue;
            const VzXrefDrw* r = static_cast<VzDbXref*>(e)->GetXrefDrw();
            if (r && r->key == key)
                placements.push_back({VzLiveWatch<VzDbEntity>(e, VzLiveKind::Entity),
                                      VzLiveWatch<VzDbBlock>(b, VzLiveKind::Block)});
        }
    size_t erased = 0;
    {
        // The inner braces end the undo step before the record itself may be removed below.
        const VzUndoStep step(&drawing);
        std::vector<VzLiveWatch<VzDbBlock>> changedBlocks;
        for (const Placement& p : placements) {
            auto* xref = static_cast<VzDbXref*>(p.entity.Get());
            if (!xref || !xref->SetErased(true))
                continue;  // gone, or an entity that may not be erased: it keeps its reference
            ++erased;
            // Fetched again because SetErased fires events that may have freed the entity. It
            // counts as erased even then.
            xref = static_cast<VzDbXref*>(p.entity.Get());
            if (xref)
                xref->ReleaseXrefDrw();
            // Placements were collected block by block, so comparing with the last entry is
            // enough: A, A, B gives A, B, and each block is updated once.
            if (changedBlocks.empty() || changedBlocks.back().Get() != p.block.Get())
                changedBlocks.push_back(p.block);
        }
        for (const VzLiveWatch<VzDbBlock>& b : changedBlocks)
            if (VzDbBlock* block = b.Get())
                block->Update();
    }
    VzXrefDrw* r = FindXrefDrw(key);
    // References held elsewhere keep the record listed: if 3 of 5 are released, 2 remain and it
    // stays.
    if (r && r->RefCount() == 0)
        RemoveXrefDrw(r);
    return erased;
}

CQyGridWnd& XrefsDialogGrid() { return g_xrefs.grid; }

// Sets up the shared state and the columns, blocks in the modal call until the dialog ends, then
// clears what belonged to that run. Position, size and column widths stay for the next one.
bool RunXrefsDialog(const VzDialogView* view) {
    if (g_xrefs.running)
        return false;
    g_xrefs.running = true;
    g_xrefs.view = view;
    g_xrefs.drawing = DialogViewDrawing(view);
    g_xrefs.selectedKey = 0;
    CQyGridWnd& grid = g_xrefs.grid;
    grid.RemoveColumns();
    constexpr std::u16string_view kHeaders[kXrefColumnCount] = {u"DG_XRE_H_NAME", u"DG_XRE_H_STATUS",
                                                                 u"DG_XRE_H_REFS", u"DG_XRE_H_PATH"};
    for (int i = 0; i < kXrefColumnCount; ++i) {
        // Defaults apply only where no width is stored, so widths kept from an earlier run are
        // used again.
        if (g_xrefs.widths[i] <= 0)
            g_xrefs.widths[i] = kXrefDefaultWidths[i];
        // The loop index serves as the column id, so the order of kHeaders and of the default
        // widths must match the kXrefCol values.
        grid.AddColumn(i, DialogText(kHeaders[i]), g_xrefs.widths[i], kGridTextLeft, true);
    }
    grid.OnCellClick = &OnXrefCellClick;
    grid.OnCellRightClick = &OnXrefCellRightClick;
    grid.OnCurrentRowChanged = &OnXrefCurrentRowChanged;

    VzDialogTemplate dialogTemplate;
    dialogTemplate.id = kXrefsDialogId;
    // The largest the window may take; the minimum size set at initialisation makes it resizable below.
    dialogTemplate.cx = 1600;
    dialogTemplate.cy = 1200;
    dialogTemplate.caption = u"DG_XREFS";
    // The label's place here is temporary, as LayoutXrefs moves it. The grid is not in the
    // template; InitXrefsDialog creates it.
    dialogTemplate.controls.push_back({VzControlKind::Label, kXrefsPathLabelId, 4, 214, 392, 9, u"", 0});
    DialogBoxIndirectParam(dialogTemplate, DialogViewWindow(view), &XrefsDialogProc, 0);

    // Has to run while the columns still exist; the next run removes them and builds new ones from
    // these widths.
    KeepGridColumnWidths(grid, g_xrefs.widths);
    grid.ClearRows();
    g_xrefs.dialog = nullptr;
    g_xrefs.drawing = nullptr;
    g_xrefs.running = false;
    RestoreDialogViewFocus(view);
    g_xrefs.view = nullptr;
    return false;
}
