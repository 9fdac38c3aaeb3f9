/*
 * Runs the linetype table of a drawing inside the shared table-manager frame: a kind record
 * describes the window, a LinetypesTable answers what may be done with a record, and CLtRow
 * objects supply, edit and order the cell texts. RunLinetypesManager keeps the run's state,
 * drawing and preview in ltRun, since the grid callbacks are plain functions without an object. A
 * new current row or a changed scale goes to ShowInPreview, which updates the preview and
 * invalidates its control; the resulting WM_DRAWITEM paints it. Edits, loading and making current
 * test Locked first.
 */
#include "dialogs/linetypes_manager.h"

#include <algorithm>

#include "database/drawing.h"
#include "database/events.h"
#include "database/linetype.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/linetype_dialogs.h"
#include "dialogs/linetype_preview.h"
#include "foundation/number_text.h"
#include "platform/dc.h"
#include "platform/window.h"

namespace {

// A record carrying this bit can be neither deleted nor made current: MayDelete and MayBeCurrent
// both refuse it.
constexpr uint32_t kLinetypeProtected = 0x100;
// The preview control: its height and its distance below the grid, in pixels.
constexpr int kPreviewHeight = 38;
constexpr int kPreviewGap = 3;

// Borrowed pointers: state is the static manager state, drawing belongs to the caller and preview
// is a local of RunLinetypesManager, which therefore clears them before it returns.
struct ManagerRun {
    VzTableManagerState* state = nullptr;
    VzDrawing* drawing = nullptr;
    VzLinetypePreview* preview = nullptr;
};
ManagerRun ltRun;

bool Locked() { return ltRun.drawing && ltRun.drawing->locked != 0; }

VzDbLinetype* RowLinetype(const CQyTRow* row) { return row ? static_cast<const CLtRow*>(row)->Linetype() : nullptr; }

double ScaledLength(const VzDbLinetype& l) { return l.scale * l.PatternLength(); }

// Brings integer differences, string comparisons and doubles to the same -1, 0 or 1; a NaN answers
// both tests with false and so counts as equal.
int SignOf(double v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

class LinetypesTable : public VzSymbolTableManager {
public:
    explicit LinetypesTable(VzDbLinetypeTable& table) : VzSymbolTableManager(table) {}
    VzManagerRow* MakeRow(void* record) override { return new CLtRow(static_cast<VzDbLinetype*>(record)); }
    // Deletion needs a linetype with neither flag set, not current and without uses; a use count
    // of 0 or less passes, 1 refuses.
    bool MayDelete(void* record) const override {
        const VzDbLinetype* l = static_cast<VzDbLinetype*>(record);
        return (l->flags & kVzRecFlagLinetypeKind) == 0 && record != Current() &&
               (l->flags & kLinetypeProtected) == 0 && l->useCount <= 0;
    }
    bool MayBeCurrent(void* record) const override {
        return !Locked() && (static_cast<VzDbLinetype*>(record)->flags & kLinetypeProtected) == 0;
    }
    void* NewRecord() override {
        if (Locked() || !ltRun.state)
            return nullptr;
        VzDbLinetype* loaded = nullptr;
        bool reloaded = false;
        // Cancel and a load that changed nothing end here with null; otherwise the frame gets the
        // linetype the dialog reported last, which may be one the drawing already held.
        if (!RunLoadLinetypesDialog(ltRun.state->dialog, *ltRun.drawing, loaded, reloaded))
            return nullptr;
        return loaded;
    }
    bool ToolsEnabled() const override { return !Locked(); }
    void ConfigureGrid(CQyGridWnd& grid) override;
    void OnLayout(HWND dialog, const VzRect& grid) override;
    bool OnDialogMessage(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
};

// The preview shows the linetype of the current row (and follows changes of its scale).
void ShowInPreview(const VzDbLinetype* linetype) {
    if (!ltRun.preview || !linetype)
        return;
    ltRun.preview->Show(linetype);
    // Show changes the preview's line but draws nothing; this makes the control ask for a repaint
    // through WM_DRAWITEM.
    if (ltRun.state && ltRun.state->dialog)
        InvalidateRect(GetDlgItem(ltRun.state->dialog, kLinetypesPreviewId), nullptr, false);
}

void OnLinetypeRowChanged(CQyGridWnd*, CQyTRow* row) { ShowInPreview(RowLinetype(row)); }

void OnDrawLinetypeCell(VzDC* dc, const VzRect& cell, CQyGridWnd*, CQyTRow* row, int column) {
    const VzDbLinetype* l = RowLinetype(row);
    if (!dc || !l || column != kLtColStatus || !ltRun.drawing)
        return;
    DrawManagerStatusSquare(*dc, cell.left + 3, cell.top + 2, ltRun.drawing->Linetypes().GetCurrent() == l,
                            l->IsDeleted(), l->useCount > 0);
}

void OnLinetypeCellClick(CQyGridWnd* grid, CQyTRow* row, int column, bool* edit) {
    if (!ltRun.state || !row)
        return;
    const bool textColumn = column == kLtColName || column == kLtColScale || column == kLtColDescription;
    // Editing starts when the frame reports the second click on the same text cell; in the status,
    // length, use count and format columns textColumn is false, and a locked drawing leaves *edit
    // as the grid passed it.
    if (TableManagerClickTwice(*ltRun.state, row, column, textColumn) && edit && !Locked())
        *edit = true;
    grid->Invalidate();
}

void OnLinetypeCellDoubleClick(CQyGridWnd*, CQyTRow* row, int column, bool* edit) {
    // The column constants are ordered, so this accepts 0 to 3, status, name, length and scale; a
    // double click on use count, description or format is left alone.
    if (column < kLtColStatus || column > kLtColScale || !ltRun.state)
        return;
    // Making current replaces cell editing here, so an edit the grid was about to open is called
    // off, also when the drawing is locked.
    if (edit)
        *edit = false;
    if (!Locked())
        TableManagerMakeCurrent(*ltRun.state, RowLinetype(row));
}

void LinetypesTable::ConfigureGrid(CQyGridWnd& grid) {
    grid.OnDrawCell = &OnDrawLinetypeCell;
    grid.OnCellClick = &OnLinetypeCellClick;
    grid.OnCellDoubleClick = &OnLinetypeCellDoubleClick;
    grid.OnCurrentRowChanged = &OnLinetypeRowChanged;
}

void LinetypesTable::OnLayout(HWND dialog, const VzRect& grid) {
    // With a grid ending at y = 300 the control covers 303 to 341: the gap of 3, then 38 pixels of
    // height.
    MoveWindow(GetDlgItem(dialog, kLinetypesPreviewId), grid.left, grid.bottom + kPreviewGap, grid.Width(),
               kPreviewHeight, false);
}

bool LinetypesTable::OnDialogMessage(HWND, uint32_t message, uintptr_t, intptr_t lParam) {
    if (message != WM_DRAWITEM)
        return false;
    const auto* item = reinterpret_cast<const VzDrawItem*>(lParam);
    if (!item || item->ctlId != kLinetypesPreviewId || !ltRun.preview)
        return false;
    ltRun.preview->Paint(*item);
    return true;
}

VzTableManagerKind MakeLinetypesKind() {
    VzTableManagerKind kind;
    kind.titleKey = u"DG_LINETYPES";
    kind.currentKey = u"DG_LT_CURRENT";
    kind.noDeleteKey = u"DG_LT_NODEL";
    kind.noDeleteCountKey = u"DG_LT_NODEL2";
    kind.noDeleteListKey = u"DG_LT_NODEL3";
    kind.noCurrentKey = u"DG_LT_NOCUR";
    kind.gridId = kLinetypesGridId;
    kind.labelId = kLinetypesLabelId;
    kind.toolIds[0] = kLinetypesLoadId;
    kind.toolIds[1] = kLinetypesDeleteId;
    kind.toolIds[2] = kLinetypesCurrentId;
    kind.toolKeys[0] = u"DG_LT_TT_NEW";
    kind.toolKeys[1] = u"DG_LT_TT_DELETE";
    kind.toolKeys[2] = u"DG_LT_TT_CURRENT";
    kind.confirmResult = 1;
    kind.helpNumber = 13;
    kind.defaultWidth = 600;
    kind.defaultHeight = 400;
    kind.minWidth = 399;
    kind.minHeight = 199;
    // The grid ends 28 pixels higher than in the plain frame: the preview goes under it.
    kind.stripBelowGrid = 28;
    kind.extraControls = {{VzControlKind::OwnerDraw, kLinetypesPreviewId, 4, 150, 200, 20, u"", 0}};
    kind.columns = {
        {kLtColStatus, u"DG_LT_H_STATUS", 50, kGridOwnerDraw},
        {kLtColName, u"DG_LT_H_NAME", 150, kGridTextLeft},
        {kLtColLength, u"DG_LT_H_PATLEN", 50, kGridTextRight},
        {kLtColScale, u"DG_LT_H_SCALE", 50, kGridTextRight | kGridKeepMarks},
        {kLtColRefs, u"DG_LT_H_REFS", 50, kGridTextRight},
        {kLtColDescription, u"DG_LT_H_DESCR", 200, kGridTextLeft},
        {kLtColFormat, u"DG_LT_H_FORMAT", 250, kGridTextLeft},
    };
    return kind;
}

// The leading decimal number of a text, 0 when there is none.
double LeadingNumber(std::u16string_view text) {
    double value = 0.0;
    return ParseDecimalText(text, value) ? value : 0.0;
}

}  // namespace

bool CLtRow::GetCellText(CQyGridWnd*, int columnId, char16_t* buffer, int capacity) {
    const VzDbLinetype& l = *Linetype();
    std::u16string text;
    switch (columnId) {
        case kLtColName: text = l.GetDisplayName(); break;
        case kLtColLength: text = FormatDecimal(ScaledLength(l), 3, false); break;
        case kLtColScale: text = FormatDecimal(l.scale, 3, false); break;
        case kLtColRefs: text = IntToText(l.useCount); break;
        case kLtColDescription: text = l.GetDescription(); break;
        case kLtColFormat: text = l.GetDefinitionText(); break;
        default: return false;
    }
    return PutGridCellText(text, buffer, capacity);
}

void CLtRow::PutCellText(CQyGridWnd*, int columnId, const char16_t* text) {
    if (Locked() || !text)
        return;
    VzDbLinetype* l = Linetype();
    switch (columnId) {
        case kLtColName:
            if (VzDrawing* drawing = l->GetDrawing())
                drawing->Linetypes().Rename(l, text);  // refused names leave the linetype as it was
            break;
        case kLtColScale:
            // The scale is read as a decimal number, and text that does not parse arrives at
            // SetScale as 0.
            l->SetScale(LeadingNumber(text));
            // The preview follows the current row, so a scale edited in another row must not
            // replace what it shows.
            if (ltRun.state && ltRun.state->grid.CurrentRow() == this)
                ShowInPreview(l);
            break;
        case kLtColDescription:
            l->SetDescription(std::u16string_view(text).substr(0, 1023));
            break;
        default:
            break;
    }
}

int CLtRow::Compare(const CQyTRow* otherRow, int columnId, bool ascending) {
    const VzDbLinetype& a = *Linetype();
    const VzDbLinetype& b = *static_cast<const CLtRow*>(otherRow)->Linetype();
    int order = 0;
    switch (columnId) {
        case kLtColStatus: {
            const VzDbTableRecord* current = ltRun.drawing ? ltRun.drawing->Linetypes().GetCurrent() : nullptr;
            // The current linetype outranks the others whatever its use count: current with 0 uses
            // against another with 5 gives 1. Between two others the use counts decide, 2 against
            // 5 giving -1.
            order = (&a == current) != (&b == current) ? (&a == current ? 1 : -1) : SignOf(a.useCount - b.useCount);
            break;
        }
        case kLtColName:
            // Both names are cut to 255 characters first, so names that differ only after that
            // compare as equal.
            order = SignOf(a.GetDisplayName().substr(0, 255).compare(b.GetDisplayName().substr(0, 255)));
            break;
        case kLtColLength: order = SignOf(ScaledLength(a) - ScaledLength(b)); break;
        case kLtColScale: order = SignOf(a.scale - b.scale); break;
        case kLtColRefs: order = SignOf(a.useCount - b.useCount); break;
        case kLtColDescription: order = SignOf(a.GetDescription().compare(b.GetDescription())); break;
        case kLtColFormat: order = SignOf(a.GetDefinitionText().compare(b.GetDefinitionText())); break;
        default: break;
    }
    return ascending ? order : -order;
}

VzTableManagerState& LinetypesManagerState() {
    static VzTableManagerState state;
    return state;
}

const VzLinetypePreview* LinetypesManagerPreview() { return ltRun.preview; }

bool RunLinetypesManager(const VzDialogView* view, VzDrawing& drawing) {
    static const VzTableManagerKind kind = MakeLinetypesKind();
    LinetypesTable table(drawing.Linetypes());
    VzTableManagerState& state = LinetypesManagerState();
    VzLinetypePreview preview;
    ltRun = ManagerRun{&state, &drawing, &preview};
    // The host hears nothing while the manager runs (the records change at every click).
    const bool eventsWere = SetEventsEnabled(false);
    const bool confirmed = RunTableManager(kind, state, table, view);
    // The earlier setting is put back rather than true, so a caller that had events off keeps them
    // off.
    SetEventsEnabled(eventsWere);
    // The preview is destroyed on return, so its pointer goes first; LinetypesManagerPreview
    // answers null from here on.
    ltRun = ManagerRun{};
    RestoreDialogViewFocus(view);
    return confirmed;
}
