// "TIN Point Types": the point types of one triangulated surface in the table-manager frame.

#include "dialogs/tin_ptypes_dialog.h"

#include <algorithm>
#include <string>

#include "database/events.h"
#include "dialogs/colour_swatch.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/prop_window.h"
#include "dialogs/tin_dialogs.h"
#include "platform/dc.h"
#include "platform/window.h"
#include "service/engine_settings.h"
#include "tin/qy_tin.h"
#include "view/view_window.h"

namespace {
namespace tin_ptypes_dlg {

// Connects the point types of one surface to the general table manager. PtypesTable gives the
// manager the list of types, CTptRow supplies, stores and compares cell texts, and the grid
// callbacks draw the picture cells and react to clicks. The callbacks are plain functions, so
// RunTinPointTypesDialog publishes the running manager in g_run beforehand and clears it
// afterwards. Edits go directly into the types as they are made, not into a copy. Deleting just
// sets a mark on the type, so the list keeps its records while the manager runs.
struct Run {
    VzTableManagerState* state = nullptr;
    CQyTIN* tin = nullptr;
};
// Both pointers are null outside a run, and the click handlers and OnCommand do nothing while
// state is null.
Run g_run;

// The cast is unchecked: it relies on the grid holding CTptRow rows, which is what MakeRow and
// OnCommand create. A null row gives a null type.
CTinPtype* RowPtype(const CQyTRow* row) { return row ? static_cast<const CTptRow*>(row)->Ptype() : nullptr; }

// Reduces a difference or a string comparison to -1, 0 or 1, so Compare can negate it without
// overflow. Example: 3 - 7 = -4 gives -1.
int SignOf(int64_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// A null pointer means no description and reads as an empty string, so cells and sorting need no
// null test.
std::u16string DescriptionOf(const CTinPtype& t) { return t.description ? *t.description : std::u16string(); }

// The manager handles records as void pointers; here each is a CTinPtype, and the casts rely on
// that. The surface is held by reference and must outlive the table.
class PtypesTable : public VzManagerTable {
public:
    explicit PtypesTable(CQyTIN& tin) : tin_(tin) {}
    void* FirstRecord() const override { return tin_.ptypes.GetFirst(); }
    void* NextRecord(void* record) const override { return static_cast<CTinPtype*>(record)->GetNextItem(); }
    VzManagerRow* MakeRow(void* record) override { return new CTptRow(static_cast<CTinPtype*>(record)); }
    void* Current() const override { return tin_.CurrentPtype(); }
    void SetCurrent(void* record) override { static_cast<CTinPtype*>(record)->MakeCurrent(); }
    bool IsDeleted(void* record) const override { return static_cast<CTinPtype*>(record)->deleteMark; }
    void SetDeleted(void* record, bool deleted) override { static_cast<CTinPtype*>(record)->deleteMark = deleted; }
    // A type can be marked unless it is the current one or points still use it. Example: refs = 3
    // refuses, while refs = 0 on a type that is not current allows it. The answer is as fresh as
    // the last count of points.
    bool MayDelete(void* record) const override {
        const auto* t = static_cast<CTinPtype*>(record);
        return record != Current() && t->refs == 0;
    }
    // Marked types stay in the list: the surface leaves them out when it is next written.
    bool Remove(void*) override { return false; }
    // Zero because nothing is taken out of the list here; the marks stay on the types.
    size_t RemoveDeleted() override { return 0; }
    std::u16string DisplayName(void* record) const override { return static_cast<CTinPtype*>(record)->name; }
    std::u16string Description(void* record) const override {
        return DescriptionOf(*static_cast<CTinPtype*>(record));
    }
    void RefreshUseCounts() override { tin_.CountPointsPerType(); }
    bool OnCommand(int id) override;
    void ConfigureGrid(CQyGridWnd& grid) override;
    void OnInitDialog(HWND dialog) override { SetWindowText(dialog, DialogText(u"DG_TINPTYPES")); }

private:
    CQyTIN& tin_;
};

// New: a type named "Ptype<n>", its row added and selected (the list is not filled again).
bool PtypesTable::OnCommand(int id) {
    // False tells the caller that the command was not dealt with here.
    if (id != kTinPtypeNewId || !g_run.state)
        return false;
    // Adding moves the list's cursor, which is the current type: the current type stays what it was.
    CTinPtype* current = tin_.CurrentPtype();
    // May return null. The cursor is put back before that is tested, so a failed addition also
    // leaves the current type as it was.
    CTinPtype* type = tin_.AddPtype(u"");
    if (current)
        tin_.ptypes.SetCursor(current);
    // Still true: the command was New and has been dealt with, even though no type was added.
    if (!type)
        return true;
    CQyGridWnd& grid = g_run.state->grid;
    CQyTRow* row = grid.AddRow(new CTptRow(type));
    // The grid is rebuilt with the new row in it before that row is selected.
    grid.Rebuild();
    if (row)
        grid.SelectRow(row);
    grid.SetFocus();
    return true;
}

// The status pictures (16 x 14): the current type, a type marked for deletion, a type with points, a type
// without points.
void DrawStatus(VzDC& dc, const VzRect& cell, const CTinPtype& t) {
    const int x = cell.left + 2, y = cell.top + 1;
    // The shared square comes first, since the cross is drawn on top of it.
    DrawManagerStatusSquare(dc, x, y, t.IsCurrent(), t.deleteMark, t.refs > 0);
    dc.SaveDC();
    // The current type gets no cross even if it is marked. For a cell at left 100, top 50, x = 102
    // and y = 51, so the first stroke runs from (106, 54) to (114, 62).
    if (t.deleteMark && !t.IsCurrent()) {  // a cross over the red square
        dc.SelectPen(VzPen{PS_SOLID, 2, RGB(255, 255, 255)});
        dc.MoveTo(x + 4, y + 3);
        dc.LineTo(x + 12, y + 11);
        dc.MoveTo(x + 12, y + 3);
        dc.LineTo(x + 4, y + 11);
    }
    // Undoes the SaveDC above, so the white pen does not carry over into cells drawn later.
    dc.RestoreDC(-1);
}

// Paints the four owner-drawn columns; the others get their text from CTptRow::GetCellText and end
// in the default branch.
void OnDrawPtypeCell(VzDC* dc, const VzRect& cell, CQyGridWnd*, CQyTRow* row, int column) {
    const CTinPtype* t = RowPtype(row);
    if (!dc || !t)
        return;
    switch (column) {
    case kTptColStatus:
        DrawStatus(*dc, cell, *t);
        break;
    case kTptColColor:
        // Keeps the low 24 bits, the red, green and blue of a COLORREF: 0x020000FF becomes
        // 0x0000FF.
        DrawColorSwatch(*dc, cell, COLORREF(t->colour) & 0xFFFFFF);
        break;
    case kTptColVisible:
    case kTptColTriangulation: {
        const bool on = column == kTptColVisible ? t->visible : t->triangulation;
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut(cell.left + 2, cell.top + 1, DialogText(on ? u"PROP_YES" : u"PROP_NO"));
        break;
    }
    default:
        break;
    }
}

// The columns that can be edited in place, the same three that PutCellText stores. The point count
// is shown as text too but is left out, being a computed value.
bool IsTextColumn(int column) {
    return column == kTptColName || column == kTptColDrawText || column == kTptColDescription;
}

// Clicks change only the clicked row's type, whatever rows are marked.
void OnPtypeCellClick(CQyGridWnd* grid, CQyTRow* row, int column, bool* edit) {
    CTinPtype* t = RowPtype(row);
    if (!g_run.state || !t)
        return;
    VzTableManagerState& state = *g_run.state;
    const bool textColumn = IsTextColumn(column);
    const bool handled = textColumn || column == kTptColColor || column == kTptColVisible ||
                         column == kTptColTriangulation;
    // The manager's click test stands first in the condition, so it runs for each click on a type,
    // whatever the column and even when edit is null.
    if (TableManagerClickTwice(state, row, column, textColumn) && edit)
        *edit = true;
    // Text columns are finished once the edit flag is settled; the switch below is for cells that
    // change on a single click.
    if (!handled || textColumn)
        return;
    switch (column) {
    case kTptColColor:
        ChooseSwatchColour(state.dialog, t->colour);
        break;
    case kTptColVisible:
        t->SetVisible(!t->visible);
        break;
    case kTptColTriangulation:
        t->SetTriangulation(!t->triangulation);
        break;
    default:
        break;
    }
    // The cells are drawn from the type's fields, so a repaint is enough to show the change.
    grid->Invalidate();
}

// Colour and switch columns are excluded because a single click there already changes the type.
void OnPtypeCellDoubleClick(CQyGridWnd*, CQyTRow* row, int column, bool* edit) {
    if (!g_run.state || !(column == kTptColStatus || IsTextColumn(column)))
        return;
    // Holds back in-place editing, so that a double click on a text cell makes the type current
    // and does not open an editor.
    if (edit)
        *edit = false;
    TableManagerMakeCurrent(*g_run.state, RowPtype(row));
}

// Moving between rows has no effect on the surface; the current type changes by a double click or
// through the manager.
void OnPtypeRowChanged(CQyGridWnd*, CQyTRow*) {}

// Needs g_run to be set by the time the callbacks fire, as they take no table or surface argument.
void PtypesTable::ConfigureGrid(CQyGridWnd& grid) {
    grid.OnDrawCell = &OnDrawPtypeCell;
    grid.OnCellClick = &OnPtypeCellClick;
    grid.OnCellDoubleClick = &OnPtypeCellDoubleClick;
    grid.OnCurrentRowChanged = &OnPtypeRowChanged;
}

VzTableManagerKind MakeKind() {
    VzTableManagerKind kind;
    kind.titleKey = u"DG_TINPTYPES";
    kind.currentKey = u"DG_TPT_CURRENT";
    kind.noDeleteKey = u"DG_PS_NODEL";
    kind.noDeleteCountKey = u"DG_PS_NODEL2";
    kind.noDeleteListKey = u"DG_PS_NODEL3";
    kind.noCurrentKey = u"DG_PS_NOCUR";
    kind.gridId = kTinPtypeGridId;
    kind.labelId = kTinPtypeLabelId;
    // The same index describes one button in toolIds, tools and toolKeys: 0 is New, 1 Delete, 2
    // Current. Just tools[0] is set here, the other two keep their defaults.
    kind.toolIds[0] = kTinPtypeNewId;
    kind.toolIds[1] = kTinPtypeDeleteId;
    kind.toolIds[2] = kTinPtypeCurrentId;
    kind.tools[0] = VzManagerTool::Other;  // New adds one row; the list is not filled again
    kind.toolKeys[0] = u"DG_TPT_TT_NEW";
    kind.toolKeys[1] = u"DG_TPT_TT_DELETE";
    kind.toolKeys[2] = u"DG_TPT_TT_CURRENT";
    kind.helpNumber = kTinPtypeHelpNumber;
    kind.defaultWidth = 600;
    kind.defaultHeight = 400;
    kind.minWidth = 400;
    kind.minHeight = 300;
    // The draw text and switch columns are wider than their English headings need, for the French ones.
    kind.columns = {
        {kTptColStatus, u"DG_TPT_H_STATUS", 45, kGridOwnerDraw},
        {kTptColName, u"DG_TPT_H_NAME", 120, kGridTextLeft},
        {kTptColDrawText, u"DG_TPT_H_DTEXT", 100, kGridTextLeft},
        {kTptColColor, u"DG_TPT_H_COLOR", 85, kGridOwnerDraw | kGridKeepMarks},
        {kTptColVisible, u"DG_TPT_H_VIEW", 50, kGridOwnerDraw | kGridKeepMarks},
        {kTptColTriangulation, u"DG_TPT_H_TRIANG", 85, kGridOwnerDraw | kGridKeepMarks},
        {kTptColRefs, u"DG_TPT_H_REFS", 50, kGridTextLeft},
        {kTptColDescription, u"DG_TPT_H_DESCR", 150, kGridTextLeft},
    };
    return kind;
}

}  // namespace tin_ptypes_dlg
}  // namespace

// False for columns that have no text, which are the owner-drawn ones.
bool CTptRow::GetCellText(CQyGridWnd*, int columnId, char16_t* buffer, int capacity) {
    const CTinPtype& t = *Ptype();
    std::u16string text;
    switch (columnId) {
    case kTptColName: text = t.name; break;
    case kTptColDrawText: text = t.drawText; break;
    case kTptColRefs: text = FormatDialogText(u"%d", {static_cast<int64_t>(t.refs)}); break;
    case kTptColDescription: text = tin_ptypes_dlg::DescriptionOf(t); break;
    default: return false;
    }
    return PutGridCellText(text, buffer, capacity);
}

// A null text changes nothing, whereas an empty one is a real value and clears the description.
void CTptRow::PutCellText(CQyGridWnd*, int columnId, const char16_t* text) {
    if (!text)
        return;
    CTinPtype& t = *Ptype();
    const std::u16string value(text);
    switch (columnId) {
    case kTptColName: t.SetName(value); break;  // an empty or taken name leaves the type as it was
    case kTptColDrawText: t.SetDrawText(value); break;  // the first 15 characters
    case kTptColDescription:
        // An empty description is stored as null, the form that DescriptionOf reads back as empty.
        t.description = value.empty() ? nullptr : std::make_unique<std::u16string>(value);
        break;
    default: break;
    }
}

// Works out the ascending order and negates it for descending. Colour and triangulation have no
// case, so their rows compare as equal.
int CTptRow::Compare(const CQyTRow* otherRow, int columnId, bool ascending) {
    using tin_ptypes_dlg::SignOf;
    const CTinPtype& a = *Ptype();
    const CTinPtype& b = *static_cast<const CTptRow*>(otherRow)->Ptype();
    int order = 0;
    switch (columnId) {
    case kTptColStatus:
        // Being current outweighs the number of points: the current type with 0 points against
        // another with 9 gives 1. When neither row is the current type, the point counts decide.
        order = a.IsCurrent() != b.IsCurrent() ? (a.IsCurrent() ? 1 : -1)
                                                : SignOf(int64_t(a.refs) - int64_t(b.refs));
        break;
    // Compares code units, so capitals sort before small letters: "B" comes before "a".
    case kTptColName: order = SignOf(a.name.compare(b.name)); break;
    case kTptColDrawText: order = SignOf(a.drawText.compare(b.drawText)); break;
    case kTptColVisible: order = SignOf(int(a.visible) - int(b.visible)); break;
    case kTptColRefs: order = SignOf(int64_t(a.refs) - int64_t(b.refs)); break;
    case kTptColDescription:
        order = SignOf(tin_ptypes_dlg::DescriptionOf(a).compare(tin_ptypes_dlg::DescriptionOf(b)));
        break;
    default: break;
    }
    return ascending ? order : -order;
}

// Created on the first call and kept until the program ends, so each run and each caller gets the
// same object.
VzTableManagerState& TinPointTypesManagerState() {
    static VzTableManagerState state;
    return state;
}

bool RunTinPointTypesDialog(VzWindow& view, CQyTIN& tin) {
    using namespace tin_ptypes_dlg;
    // Built once, as it depends on neither the surface nor the view.
    static const VzTableManagerKind kind = MakeKind();
    const VzDialogView dialogView = DialogViewOf(view);
    PtypesTable table(tin);
    VzTableManagerState& state = TinPointTypesManagerState();
    // The place, size and column widths the settings file keeps.
    VzDialogGeometry& kept = EngineSettings().tinPointTypesDialog;
    // Takes the kept geometry before the window opens and passes the number of columns, eight
    // here, along with it.
    TableManagerTakeGeometry(state, kept, kind.columns.size());
    // Must come before RunTableManager, because the grid callbacks work through it.
    g_run = Run{&state, &tin};
    // The host hears nothing while the manager runs (the types change at every click).
    const bool eventsWere = SetEventsEnabled(false);
    const bool confirmed = RunTableManager(kind, state, table, &dialogView);
    // Puts back the earlier setting and not simply true, so a caller that had already switched
    // events off keeps them off.
    SetEventsEnabled(eventsWere);
    g_run = Run{};
    // Done whether or not the dialog was confirmed, so a new place or column width is kept after a
    // cancel too.
    TableManagerKeepGeometry(state, kept);
    return confirmed;
}
