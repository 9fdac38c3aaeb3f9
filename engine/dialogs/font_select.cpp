/*
 * Shows a modal list of the engine's loaded fonts and its available font files, and hands the
 * chosen font's name and kind back to the caller. RunSelectFontDialog seeds one shared state
 * object, the dialog procedure fills and lays out one shared grid, and SfTakeCurrentRow copies the
 * current row into the state just before the dialog ends with OK. Because state and grid exist
 * once, only one dialog can run at a time. The rows' own comparison reads the separation switch
 * from that state, so the grid has to be rebuilt after the switch changes.
 */
#include "dialogs/font_select.h"

#include <algorithm>
#include <cmath>

#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "fonts/font_registry.h"
#include "foundation/number_text.h"
#include "foundation/text_case.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {

// The dialog's state while it runs, and what it keeps while the library is loaded.
struct SelectFontState {
    bool running = false;
    const VzDialogView* view = nullptr;
    HWND dialog = nullptr;
    // On entry the caller's font, used to pick the first selection; after OK the chosen row's
    // font.
    std::u16string name;
    int kind = kSelectFontVector;
    // Kept for the life of the library: place and size (negative left: centred), column widths, separation.
    int left = -1, top = -1, width = 550, height = 500;
    // In the order the columns are added: name, file, size.
    int columnWidths[3] = {200, 160, 85};
    // Read by CSfRow::Compare, and changed as soon as the box is clicked, so Cancel does not put
    // it back.
    bool separate = true;
};
SelectFontState sfState;
CQyGridWnd sfGrid;

constexpr int kSfMargin = 6;
constexpr int kSfMinSize = 299;

// The grid has no entry here because InitSelectFont creates it. LayoutSelectFont replaces the
// positions given here, but keeps the size of the buttons.
const VzDialogTemplate kSelectFontTemplate{
    kSelectFontDialogId, 1600, 1200, u"Select Font",
    {
        {VzControlKind::CheckBox, kSelectFontSeparateId, 4, 200, 160, 10, u"", WS_TABSTOP},
        {VzControlKind::DefPushButton, kSelectFontOkId, 130, 205, 50, 14, u"OK", WS_TABSTOP},
        {VzControlKind::PushButton, IDCANCEL, 185, 205, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 240, 205, 50, 14, u"Help", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterSelectFont(&kSelectFontTemplate);

// Reduces a 64-bit difference to a sign; a plain cast to int could lose it, as 4294967296 would
// become 0.
int SfSign(int64_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Names that differ only in case compare as equal.
int SfCompareNoCase(const std::u16string& a, const std::u16string& b) {
    const std::u16string la = ToLowerText(a), lb = ToLowerText(b);
    return la < lb ? -1 : la > lb ? 1 : 0;
}

// Places everything from the client size w by h, measured from the right and bottom edges. With
// buttons of 75 by 23 in a client area of 550 by 500, Help starts at x 469, Cancel at 389 and OK
// at 309, all at y 471. The check box then gets a width of 295, and the grid ends at y 465, just
// above the buttons.
void LayoutSelectFont(HWND dialog, int w, int h) {
    VzRect button{0, 0, 75, 23};
    GetWindowRect(GetDlgItem(dialog, kIdHelp), &button);
    const int b = button.Width(), c = button.Height();
    const int y = h - c - kSfMargin;
    MoveWindow(GetDlgItem(dialog, kIdHelp), w - b - kSfMargin, y, b, c, false);
    MoveWindow(GetDlgItem(dialog, IDCANCEL), w - 2 * b - 11, y, b, c, false);
    MoveWindow(GetDlgItem(dialog, kSelectFontOkId), w - 3 * b - 16, y, b, c, false);
    // Has to follow the moves above, which set absolute positions and would undo any shift.
    if (!DialogHelpAvailable())
        ShiftDialogControls(dialog, {kSelectFontOkId, IDCANCEL});
    // The check box takes what the buttons leave of the row.
    MoveWindow(GetDlgItem(dialog, kSelectFontSeparateId), kSfMargin, h - c - 3, std::max(0, w - 3 * b - 30), 18,
               false);
    sfGrid.Move(kSfMargin, kSfMargin, std::max(0, w - 2 * kSfMargin), std::max(0, h - c - 18));
    InvalidateRect(dialog, nullptr, true);
}

// Draws the name column only; the mark ends within 16 pixels of the cell's left edge, so the text
// starts at 18. The cast relies on the grid holding nothing but CSfRow rows.
void OnDrawFontCell(VzDC* dc, const VzRect& cell, CQyGridWnd*, CQyTRow* row, int columnId) {
    if (!dc || !row || columnId != kSfColName)
        return;
    const VzFontChoice& font = static_cast<CSfRow*>(row)->Font();
    DrawFontKindMark(dc, cell.left + 2, cell.top + 1, font.trueType);
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    dc->TextOut(cell.left + 18, cell.top + 1, font.name);
}

// False when no row is current, as with an empty list; the callers then leave the dialog open.
bool SfTakeCurrentRow() {
    const auto* row = static_cast<const CSfRow*>(sfGrid.CurrentRow());
    if (!row)
        return false;
    sfState.name = row->Font().name;
    sfState.kind = row->Font().trueType ? kSelectFontTrueType : kSelectFontVector;
    return true;
}

// Serves both a double click and the Enter key. The row is selected first because SfTakeCurrentRow
// reads the grid's current row, not the one passed in.
void OnFontDoubleClick(CQyGridWnd*, CQyTRow* row, int, bool* edit) {
    if (edit)
        *edit = false;
    // The clicked row is the one chosen.
    if (row && row != sfGrid.CurrentRow())
        sfGrid.SelectRow(row);
    if (row && sfState.dialog && SfTakeCurrentRow())
        EndDialog(sfState.dialog, IDOK);
}

// Called before EndDialog, while the window still has its place. An empty rectangle leaves the
// earlier values alone.
void RememberSelectFontPlace(HWND dialog) {
    VzRect rect;
    if (GetWindowRect(dialog, &rect) && rect.Width() > 0) {
        sfState.left = rect.left;
        sfState.top = rect.top;
        sfState.width = rect.Width();
        sfState.height = rect.Height();
    }
}

void InitSelectFont(HWND dialog) {
    SetWindowMinimumSize(dialog, kSfMinSize, kSfMinSize);
    // One negative coordinate is enough to centre both. On a 1920 by 1080 screen the first run
    // gives left 685 and top 290; a window larger than the screen starts at 0.
    if (sfState.left < 0 || sfState.top < 0) {
        sfState.left = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - sfState.width) / 2);
        sfState.top = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - sfState.height) / 2);
    }
    MoveWindow(dialog, sfState.left, sfState.top, sfState.width, sfState.height, true);
    SetDialogIcons(dialog);
    SetWindowText(dialog, DialogText(u"DG_SELFONT"));
    SetDlgItemText(dialog, kSelectFontSeparateId, DialogText(u"DG_SF_SEPARATE"));
    SetDlgItemText(dialog, IDCANCEL, DialogText(u"DG_CANCEL"));
    SetDlgItemText(dialog, kIdHelp, DialogText(u"DG_HELP"));
    CheckDlgButton(dialog, kSelectFontSeparateId, sfState.separate ? BST_CHECKED : BST_UNCHECKED);

    // Read after MoveWindow, so that it reflects the restored size.
    VzRect client;
    GetClientRect(dialog, &client);
    // The grid object outlives the dialog, so rows and columns of an earlier run must go before
    // new ones are added.
    sfGrid.ClearRows();
    sfGrid.RemoveColumns();
    sfGrid.AddColumn(kSfColName, DialogText(u"DG_SF_H_NAME"), sfState.columnWidths[0], kGridOwnerDraw, true);
    sfGrid.AddColumn(kSfColFile, DialogText(u"DG_SF_H_FILE"), sfState.columnWidths[1], kGridTextLeft, true);
    sfGrid.AddColumn(kSfColSize, DialogText(u"DG_SF_H_FSIZE"), sfState.columnWidths[2], kGridTextRight, true);
    sfGrid.OnDrawCell = &OnDrawFontCell;
    sfGrid.OnCellDoubleClick = &OnFontDoubleClick;
    // The list is read-only: clicks open no editor, and Enter chooses as OK does.
    sfGrid.OnCellClick = [](CQyGridWnd*, CQyTRow*, int, bool* edit) {
        if (edit)
            *edit = false;
    };
    sfGrid.OnEnterKey = &OnFontDoubleClick;
    if (!sfGrid.CreateGridWnd(kSfMargin, kSfMargin, client.Width() - 2 * kSfMargin, client.Height() - 50, dialog,
                              kSelectFontGridId, true))
        return;
    // The row to select: the first of the name, a TrueType one first when a TrueType font is asked for.
    CQyTRow* first = nullptr;
    CQyTRow* sameName = nullptr;
    CQyTRow* sameKind = nullptr;
    for (VzFontChoice& font : SelectableFonts()) {
        // These three are read before the font is moved into its row and can no longer be relied
        // on.
        const bool matches = EqualsNoCase(font.name, sfState.name);
        const bool trueType = font.trueType;
        const bool inMemory = font.inMemory;
        CQyTRow* row = sfGrid.AddRow(new CSfRow(std::move(font)));
        if (inMemory)
            row->background = kSelectFontMemoryBack;
        if (!first)
            first = row;
        if (matches && !sameName)
            sameName = row;
        if (matches && !sameKind && trueType == (sfState.kind == kSelectFontTrueType))
            sameKind = row;
    }
    sfGrid.SetSortColumn(kSfColName);
    sfGrid.Rebuild();
    // Without a matching name this falls back to the first row added, which need not be the top
    // one after sorting. An empty list selects nothing.
    CQyTRow* selected = sfState.kind == kSelectFontTrueType && sameKind ? sameKind : sameName ? sameName : first;
    if (selected)
        sfGrid.SelectRow(selected);
    // Repeated here because the grid did not exist yet when the window was first sized.
    LayoutSelectFont(dialog, client.Width(), client.Height());
    sfGrid.SetFocus();
}

intptr_t SelectFontProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case WM_INITDIALOG:
        sfState.dialog = dialog;
        InitSelectFont(dialog);
        // Zero tells the system not to set the focus itself, which would take it from the grid.
        return 0;
    case WM_SIZE: {
        VzRect client;
        GetClientRect(dialog, &client);
        LayoutSelectFont(dialog, client.Width(), client.Height());
        return 0;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == kSelectFontOkId) {
            // Without a current row the click is handled but the dialog stays open.
            if (SfTakeCurrentRow()) {
                RememberSelectFontPlace(dialog);
                EndDialog(dialog, IDOK);
            }
            return 1;
        }
        if (id == IDCANCEL) {
            RememberSelectFontPlace(dialog);
            EndDialog(dialog, IDCANCEL);
            return 1;
        }
        if (id == kIdHelp) {
            FireDialogHelp(sfState.view, kSelectFontHelpNumber);
            return 1;
        }
        if (id == kSelectFontSeparateId) {
            // Stored before Rebuild, since the comparison reads it; the row that was current is
            // then selected again in its new position.
            sfState.separate = IsDlgButtonChecked(dialog, kSelectFontSeparateId) == BST_CHECKED;
            CQyTRow* current = sfGrid.CurrentRow();
            sfGrid.Rebuild();
            if (current)
                sfGrid.SelectRow(current);
            sfGrid.Invalidate();
            return 1;
        }
        return 0;
    }
    case WM_CLOSE:
        RememberSelectFontPlace(dialog);
        EndDialog(dialog, IDCANCEL);
        return 1;
    default:
        return 0;
    }
}

}  // namespace

bool CSfRow::GetCellText(CQyGridWnd*, int columnId, char16_t* buffer, int capacity) {
    std::u16string text;
    switch (columnId) {
        case kSfColName: text = font_.name; break;
        case kSfColFile: text = font_.fileName; break;
        case kSfColSize:
            // Rounded to the nearest 1024 bytes: 1536 gives "2K" and 500 gives "0K".
            text = IntToText(static_cast<int32_t>(std::lround(static_cast<double>(font_.fileSize) / 1024.0))) + u"K";
            break;
        default: return false;
    }
    return PutGridCellText(text, buffer, capacity);
}

// Group differences outrank the column being sorted. Equal sizes fall back to the name, which
// orders the loaded fonts, as they all have size 0. For a descending sort the whole result is
// negated, groups included.
int CSfRow::Compare(const CQyTRow* otherRow, int columnId, bool ascending) {
    const VzFontChoice& a = font_;
    const VzFontChoice& b = static_cast<const CSfRow*>(otherRow)->font_;
    int order = 0;
    // Fonts held in memory first, then (when separated) vector fonts before TrueType fonts.
    if (a.inMemory != b.inMemory)
        order = a.inMemory ? -1 : 1;
    else if (sfState.separate && a.trueType != b.trueType)
        order = a.trueType ? 1 : -1;
    else if (columnId == kSfColFile)
        order = SfCompareNoCase(a.fileName, b.fileName);
    else if (columnId == kSfColSize)
        order = a.fileSize != b.fileSize ? SfSign(a.fileSize - b.fileSize) : SfCompareNoCase(a.name, b.name);
    else
        order = SfCompareNoCase(a.name, b.name);
    return ascending ? order : -order;
}

// Loaded fonts come first, then the available files, and both share the limit of
// kSelectFontMaxRows. Nothing is merged, so a font present in both sources gives two rows.
std::vector<VzFontChoice> SelectableFonts() {
    std::vector<VzFontChoice> fonts;
    const VzFontRegistry& registry = EngineFonts();
    for (int i = 0; i < registry.loaded.count && fonts.size() < kSelectFontMaxRows; ++i) {
        const CQyFont* font = GetLoadedFont(registry, i);
        if (!font)
            continue;
        fonts.push_back(VzFontChoice{true, font->IsTrueType(), font->name, u"<embedded>", 0});
    }
    for (const VzAvaFont* record = GetFirstAvailableFont(registry); record && fonts.size() < kSelectFontMaxRows;
         record = GetNextAvailableFont(registry, record)) {
        // Going through uint32_t keeps a size with the top bit set positive: -1294967296 becomes
        // 3000000000.
        fonts.push_back(VzFontChoice{false, record->kind == kAvaFontTrueType, record->name, record->fileName,
                                     static_cast<int64_t>(static_cast<uint32_t>(record->fileSize))});
    }
    return fonts;
}

// name and kind supply the initial selection and are overwritten only on OK. A call made while the
// dialog is running returns false and leaves both untouched.
bool RunSelectFontDialog(const VzDialogView* view, std::u16string& name, int& kind) {
    if (sfState.running)
        return false;
    sfState.running = true;
    sfState.view = view;
    sfState.name = name;
    sfState.kind = kind;
    const intptr_t result = DialogBoxParam(kSelectFontDialogId, DialogViewWindow(view), &SelectFontProc, 0);
    // Column widths are kept after Cancel too.
    KeepGridColumnWidths(sfGrid, sfState.columnWidths);
    sfGrid.ClearRows();
    sfState.running = false;
    sfState.dialog = nullptr;
    sfState.view = nullptr;
    if (HWND owner = DialogViewWindow(view))
        InvalidateRect(owner, nullptr, false);
    if (result != IDOK)
        return false;
    name = sfState.name;
    kind = sfState.kind;
    return true;
}

CQyGridWnd& SelectFontGrid() { return sfGrid; }

// A reference to the live switch: writing through it neither re-sorts an open grid nor updates the
// check box.
bool& SelectFontSeparatesKinds() { return sfState.separate; }

// Draws within about 14 pixels right of and below x, y. The saved state is restored at the end so
// that the pen chosen here does not stay selected for the caller.
void DrawFontKindMark(VzDC* dc, int x, int y, bool trueType) {
    if (!dc)
        return;
    dc->SaveDC();
    if (trueType) {
        // Two overlapping blue T's.
        const COLORREF blue = RGB(30, 70, 170), grey = RGB(120, 120, 120);
        dc->FillSolidRect(VzRect{x + 1, y + 2, x + 9, y + 4}, grey);
        dc->FillSolidRect(VzRect{x + 4, y + 2, x + 6, y + 11}, grey);
        dc->FillSolidRect(VzRect{x + 5, y + 5, x + 14, y + 7}, blue);
        dc->FillSolidRect(VzRect{x + 8, y + 5, x + 10, y + 14}, blue);
    } else {
        // A stroked letter: the engine's vector fonts are drawn with lines.
        dc->SelectPen(VzPen{PS_SOLID, 1, RGB(0, 130, 60)});
        dc->MoveTo(x + 2, y + 13);
        dc->LineTo(x + 7, y + 2);
        dc->LineTo(x + 12, y + 13);
        dc->MoveTo(x + 4, y + 9);
        dc->LineTo(x + 11, y + 9);
    }
    dc->RestoreDC(-1);
}
