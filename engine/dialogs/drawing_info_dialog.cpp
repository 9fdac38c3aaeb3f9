/*
 * Runs the grid dialog that shows a drawing's facts and settings and lets some of them be changed.
 * RunDrawingInfoDialog puts the drawing and the caller's view in one shared state object, then
 * hands the tree grid framework a table of row groups and callbacks, which find a row's value by
 * its id when it is drawn, clicked or typed. Edits go straight to the drawing, the snap rectangle
 * or the engine switches, so Cancel does not undo them. The limits and their switch are the
 * exception: they are edited as copies and written back on OK.
 */
#include "dialogs/drawing_info_dialog.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/drawing_aids.h"
#include "database/symbol_table.h"
#include "database/units_record.h"
#include "database/value_text.h"
#include "database/view_limits.h"
#include "dialogs/color_items.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/dialogs_state.h"
#include "foundation/number_text.h"
#include "foundation/object_id.h"
#include "foundation/path_text.h"
#include "platform/common_dialogs.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "service/engine_settings.h"

namespace {

// State of the dialog. The two pointers own nothing and are set just for the length of a run,
// while the frame (grid, place, selected group) lives on between runs.
struct VzDrawingInfoWorld {
    VzTreeGridState frame;
    // Also the sign that the dialog is open: while it is set, RunDrawingInfoDialog refuses to
    // start again.
    const VzDrawingInfoView* running = nullptr;
    VzDrawing* drawing = nullptr;
    std::array<double, 4> limits{};  // copies: xmin, ymin, xmax, ymax
    bool limitsOn = false;
    // The drawing's flag as it was at opening. A click changes the drawing's own field, so this
    // copy is what tells on OK whether the extents must be computed anew.
    uint8_t extentsOffLayersNoted = 0;

    VzDrawingInfoWorld() { Reset(); }
    // Limits, their switch and the noted flag are left as they are, because a run overwrites them
    // before the grid reads them.
    void Reset() {
        frame.grid.ClearRows();
        frame.selectedGroup = kDprGroupFile;
        running = nullptr;
        drawing = nullptr;
    }
};

// The callbacks are plain functions that get a row or an id but no dialog state, so they reach the
// current run through this one object.
VzDrawingInfoWorld g_dpr;
// Pointers to the engine's own record, set once as the library loads.
VzRasterSwitches g_rasterSwitches;

// Used twice: as the smallest size given to the framework and as the lower bound when a remembered
// size is brought back within the screen.
constexpr int kDprMinWidth = 400, kDprMinHeight = 200;
// Largest remembered width accepted for the value column; 8000 is kept, 8001 falls back to 300.
constexpr int kDprMaxSize = 8000;
// Wide enough for the name and value columns side by side with the French names.
constexpr int kDprDefaultWidth = 760;
// Takes the place of a remembered name column width outside 10 to 400.
constexpr int kDprDefaultNameWidth = 250;

// Text key of a row's name, handed to the framework as rowKey. An id without a case gives an empty
// key, so a new row needs an entry here as well as in the group table.
std::u16string_view DprRowKey(int id) {
    switch (id) {
        case kDprDescription: return u"DG_DPR_DESCR";
        case kDprFileName: return u"DG_DPR_FILENAME";
        case kDprPath: return u"DG_DPR_PATH";
        case kDprIdentifier: return u"DG_DPR_UID";
        case kDprEntities: return u"DG_DPR_ENTS";
        case kDprBlocks: return u"DG_DPR_BLOCKS";
        case kDprLayouts: return u"DG_DPR_LAYOUTS";
        case kDprLayers: return u"DG_DPR_LAYERS";
        case kDprLinetypes: return u"DG_DPR_LINETYPES";
        case kDprTextStyles: return u"DG_DPR_TEXTSTYLES";
        case kDprDimStyles: return u"DG_DPR_DIMSTYLES";
        case kDprPointStyles: return u"DG_DPR_PNTSTYLES";
        case kDprImages: return u"DG_DPR_IMAGES";
        case kDprFillings: return u"DG_DPR_LINFILLS";
        case kDprColorBackModel: return u"DG_DPR_COLORBACKM";
        case kDprColorForeModel: return u"DG_DPR_COLORFOREM";
        case kDprColorCursorModel: return u"DG_DPR_COLORCURSORM";
        case kDprColorBackPaper: return u"DG_DPR_COLORBACKP";
        case kDprColorPaper: return u"DG_DPR_COLORPAPER";
        case kDprColorForePaper: return u"DG_DPR_COLORFOREP";
        case kDprColorCursorPaper: return u"DG_DPR_COLORCURSORP";
        case kDprResCircle: return u"DG_DPR_RESCIRC";
        case kDprResSpline: return u"DG_DPR_RESSPLINE";
        case kDprResText: return u"DG_DPR_RESTEXT";
        case kDprExplodeArcs: return u"DG_DPR_EXPLODEARC";
        case kDprExplodeBulgePlines: return u"DG_DPR_EXPPLINELA";
        case kDprExplodeSimplePlines: return u"DG_DPR_EXPSIMPLINE";
        case kDprExplodeTextSplines: return u"DG_DPR_EXPTEXTSPL";
        case kDprMinPixel: return u"DG_DPR_LIMPIX";
        case kDprLimXMin: return u"DG_DPR_LIMXMIN";
        case kDprLimYMin: return u"DG_DPR_LIMYMIN";
        case kDprLimXMax: return u"DG_DPR_LIMXMAX";
        case kDprLimYMax: return u"DG_DPR_LIMYMAX";
        case kDprLimOn: return u"DG_DPR_LIMON";
        case kDprSnapOn: return u"DG_DPR_RSON";
        case kDprSnapLeft: return u"DG_DPR_RSLEF";
        case kDprSnapBottom: return u"DG_DPR_RSBOT";
        case kDprSnapRight: return u"DG_DPR_RSRIG";
        case kDprSnapTop: return u"DG_DPR_RSTOP";
        case kDprSnapWidth: return u"DG_DPR_RSW";
        case kDprSnapHeight: return u"DG_DPR_RSH";
        case kDprSnapVisible: return u"DG_DPR_RSVIS";
        case kDprSnapColorModel: return u"DG_DPR_RSCOLM";
        case kDprSnapColorPaper: return u"DG_DPR_RSCOLP";
        case kDprSolidBarcodes: return u"DG_DPR_SOLIDBC";
        case kDprBlockRefGrips: return u"DG_DPR_BRGRIPS";
        case kDprLinetypeView: return u"DG_DPR_LTVIEW";
        case kDprExtentsOffLayers: return u"DG_DPR_EXTOFFLAY";
        case kDprRepeatEntityCommands: return u"DG_DPR_CMDENT1";
        case kDprRasterFill: return u"DG_DPR_RASFILL";
        case kDprRasterColor: return u"DG_DPR_RASCOLOR";
        case kDprRasterNoPrint: return u"DG_DPR_RASNOPRINT";
        case kDprBlockBasePoints: return u"DG_DPR_BLOCKBPT";
        case kDprEntityExtents: return u"DG_DPR_ENTEXT";
        case kDprLinearPrecision: return u"DG_DPR_LUPREC";
        default: return {};
    }
}

// ---- where each row's value lives ----

// The drawing's view colour of a colour row, null for other rows.
uint32_t* DprViewColor(VzDrawing& d, int id) {
    // The pointers lead into the drawing's own units record, so a write through one changes the
    // drawing at once, with no copy to take back.
    VzUnitsRecord& u = d.units;
    switch (id) {
        case kDprColorBackModel: return &u.modelBackColor;
        case kDprColorForeModel: return &u.modelForeColor;
        case kDprColorCursorModel: return &u.modelCursorColor;
        case kDprColorBackPaper: return &u.paperBackColor;
        case kDprColorPaper: return &u.paperSheetColor;
        case kDprColorForePaper: return &u.paperForeColor;
        case kDprColorCursorPaper: return &u.paperCursorColor;
        default: return nullptr;
    }
}

// Second place to look for a colour, after DprViewColor has given null. Null here means another
// kind of row, or a view that brought no snap rectangle.
uint32_t* DprSnapColor(int id) {
    VzSheetPrm* r = g_dpr.running ? g_dpr.running->snapRect : nullptr;
    if (!r)
        return nullptr;
    return id == kDprSnapColorModel ? &r->modelColor : id == kDprSnapColorPaper ? &r->layoutColor : nullptr;
}

// Address of a yes/no value stored as a byte, for reading by DprToggleState and flipping by
// ClickDprCell. The snap rows give null when there is no snap rectangle, and both callers then
// treat the row as having no flag.
uint8_t* DprFlag(VzDrawing& d, int id) {
    VzUnitsRecord& u = d.units;
    VzSheetPrm* r = g_dpr.running ? g_dpr.running->snapRect : nullptr;
    switch (id) {
        case kDprExplodeArcs: return &u.explodeArcs;
        case kDprExplodeBulgePlines: return &u.explodeBulgePlines;
        case kDprExplodeSimplePlines: return &u.explodeSimplePlines;
        case kDprExplodeTextSplines: return &u.explodeTextToSplines;
        case kDprExtentsOffLayers: return &d.extentsWithOffLayers;
        case kDprSnapOn: return r ? &r->edgeSnap : nullptr;
        case kDprSnapVisible: return r ? &r->show : nullptr;
        default: return nullptr;
    }
}

// The counterpart of DprFlag for values stored as bool. Apart from the limits switch, which is the
// dialog's own copy, these are pointers supplied by the view and passed on as they are; a null one
// makes the row show no text and ignore clicks.
bool* DprSwitch(int id) {
    const VzDrawingInfoView* v = g_dpr.running;
    if (!v)
        return nullptr;
    switch (id) {
        case kDprLimOn: return &g_dpr.limitsOn;
        case kDprRepeatEntityCommands: return v->singleEntityCommands;
        case kDprRasterFill: return v->rasterFill;
        case kDprRasterColor: return v->rasterColor;
        case kDprRasterNoPrint: return v->rasterNoPrint;
        case kDprBlockBasePoints: return v->blockBasePoints;
        case kDprEntityExtents: return v->entityExtents;
        default: return nullptr;
    }
}

// Depends on the numeric order of the ids: the view colour rows must stay one unbroken range, or
// other rows would be drawn as swatches.
bool IsColorRow(int id) {
    return (id >= kDprColorBackModel && id <= kDprColorCursorPaper) || id == kDprSnapColorModel ||
           id == kDprSnapColorPaper;
}

// Rows that open a text editor. File name, path and identifier are among them, so their text can
// be opened in the editor, but PutDprValue drops what is typed there. The ranges follow the
// numeric order of the ids, so a renumbering must keep them intact.
bool IsEditRow(int id) {
    return (id >= kDprDescription && id <= kDprIdentifier) || (id >= kDprResText && id <= kDprResSpline) ||
           (id >= kDprMinPixel && id <= kDprLimYMax) || (id >= kDprSnapLeft && id <= kDprSnapHeight) ||
           id == kDprBlockRefGrips || id == kDprLinetypeView || id == kDprLinearPrecision;
}

// A switch's state; false when the row has none.
bool DprToggleState(int id, bool& on) {
    VzDrawing* d = g_dpr.drawing;
    if (!d)
        return false;
    // Handled apart because this value is changed through SetSolidBarcodes; DprFlag gives out no
    // pointer to it that could bypass the setter.
    if (id == kDprSolidBarcodes) {
        on = d->solidBarcodes != 0;
        return true;
    }
    if (const uint8_t* flag = DprFlag(*d, id)) {
        on = *flag != 0;
        return true;
    }
    if (const bool* value = DprSwitch(id)) {
        on = *value;
        return true;
    }
    return false;
}

// Walks the whole table. DprText calls it whenever a count cell is drawn, so the cost grows with
// the number of records and comes again with each repaint.
size_t CountRecords(const VzDbSymbolTable& table) {
    size_t n = 0;
    for (const VzDbTableRecord* r = table.First(); r; r = table.Next(r))
        ++n;
    return n;
}

// Capped before the cast to 32 bits: a count of 3000000000 shows as 2147483647 instead of turning
// negative.
std::u16string CountText(uint64_t n) {
    return IntToText(static_cast<int32_t>(std::min<uint64_t>(n, INT32_MAX)));
}

std::u16string LengthText(double value, int decimals) { return FormatNumber(value, decimals, true, true); }

// The text of a row for its editor (lengths at 5 decimals, the pixel size at 8) or for its cell.
bool DprText(int id, bool forEditor, std::u16string& text) {
    VzDrawing* d = g_dpr.drawing;
    if (!d)
        return false;
    // Null when the view has no snap rectangle; the snap rows below then report that they have no
    // text.
    const VzSheetPrm* r = g_dpr.running ? g_dpr.running->snapRect : nullptr;
    const int decimals = forEditor ? 5 : 8;
    const std::u16string& path = d->GetFileName();
    switch (id) {
        case kDprDescription: text = d->GetDescription(); return true;
        case kDprFileName: text = GetFileTitle(path, true); return true;
        case kDprPath: text = path; return true;
        case kDprIdentifier: text = FormatHandleHex(d->identifier); return true;
        case kDprEntities: text = CountText(d->Blocks().CountLiveEntities()); return true;
        case kDprBlocks: text = CountText(d->Blocks().CountPlainBlocks()); return true;
        case kDprLayouts: {
            const size_t n = d->Blocks().CountLayouts(false);
            // One layout is left out of the number shown, so 3 counted gives 2. The test for zero
            // matters because the count is unsigned and 0 - 1 would wrap to a huge value.
            text = CountText(n > 0 ? n - 1 : 0);
            return true;
        }
        case kDprLayers: text = CountText(CountRecords(d->Layers())); return true;
        case kDprLinetypes: text = CountText(CountRecords(d->Linetypes())); return true;
        case kDprTextStyles: text = CountText(CountRecords(d->TextStyles())); return true;
        case kDprDimStyles: text = CountText(CountRecords(d->DimStyles())); return true;
        case kDprPointStyles: text = CountText(CountRecords(d->PointStyles())); return true;
        case kDprImages: text = CountText(CountRecords(d->Images())); return true;
        case kDprFillings: text = CountText(CountRecords(d->Fillings())); return true;
        case kDprResCircle: text = IntToText(d->units.circleResolution); return true;
        case kDprResSpline: text = IntToText(d->units.splineResolution); return true;
        case kDprResText: text = IntToText(d->units.textCurveResolution); return true;
        // Keeps 8 decimals in the editor too, since a small pixel size such as 0.000004 would
        // round to zero at 5.
        case kDprMinPixel: text = LengthText(d->minPixelSize, 8); return true;
        case kDprLimXMin:
        case kDprLimYMin:
        case kDprLimXMax:
        // The id's distance from kDprLimXMin is the index into the copies, so the four ids must
        // stay consecutive in the order xmin, ymin, xmax, ymax; kDprLimYMax then reaches index 3.
        case kDprLimYMax: text = LengthText(g_dpr.limits[static_cast<size_t>(id - kDprLimXMin)], decimals); return true;
        case kDprSnapLeft: if (!r) return false; text = LengthText(r->left, decimals); return true;
        case kDprSnapBottom: if (!r) return false; text = LengthText(r->bottom, decimals); return true;
        case kDprSnapRight: if (!r) return false; text = LengthText(r->right, decimals); return true;
        case kDprSnapTop: if (!r) return false; text = LengthText(r->top, decimals); return true;
        // Width and height are worked out from the edges on each call: left 10 and right 30 give
        // 20. A change to an edge therefore shows in these rows at the next repaint.
        case kDprSnapWidth: if (!r) return false; text = LengthText(r->right - r->left, decimals); return true;
        case kDprSnapHeight: if (!r) return false; text = LengthText(r->top - r->bottom, decimals); return true;
        case kDprBlockRefGrips: text = IntToText(d->blockRefGrips); return true;
        case kDprLinetypeView: {
            // The range comes from a callback the view may leave empty; the row then has no text.
            if (!g_dpr.running || !g_dpr.running->linetypeRange)
                return false;
            const std::pair<int, int> range = g_dpr.running->linetypeRange();
            text = IntToText(range.first) + u" - " + IntToText(range.second);
            return true;
        }
        case kDprLinearPrecision: text = IntToText(d->units.linearPrecision); return true;
        default: break;
    }
    // What is left are the switches and the colour rows. A switch reads Yes or No in its cell but
    // has no editor text, as a click flips it; a colour row ends with false and is drawn as a
    // swatch instead.
    bool on = false;
    if (!forEditor && DprToggleState(id, on)) {
        text = DialogText(on ? u"PROP_YES" : u"PROP_NO");
        return true;
    }
    return false;
}

// The framework's source of editor text; false for rows that are switched or picked by a click.
bool DprValueText(int id, std::u16string& text) { return IsEditRow(id) && DprText(id, true, text); }

// Parses in 64 bits and then clamps, so a typed 99999999999 becomes INT_MAX rather than wrapping
// round to an unrelated number. Limits proper to a setting are left to the function that stores
// it.
int TypedInt(std::u16string_view text) {
    return static_cast<int>(std::clamp<int64_t>(TextToInt64(text), INT_MIN, INT_MAX));
}

// Takes the text typed for a row and stores it at once, while the dialog is still open. Only the
// limits rows go to copies, which WriteBackLimits later turns into a box. Snap rows do nothing
// without a snap rectangle.
void PutDprValue(int id, std::u16string_view text) {
    VzDrawing* d = g_dpr.drawing;
    if (!d)
        return;
    VzSheetPrm* r = g_dpr.running ? g_dpr.running->snapRect : nullptr;
    switch (id) {
        case kDprDescription: d->SetDescription(text); break;
        case kDprResCircle: SetCircleResolution(d->units, TypedInt(text)); break;
        case kDprResSpline: SetSplineResolution(d->units, TypedInt(text)); break;
        case kDprResText: SetTextCurveResolution(d->units, TypedInt(text)); break;
        case kDprMinPixel: SetMinPixelSize(*d, TextToDouble(text)); break;
        case kDprLimXMin:
        case kDprLimYMin:
        case kDprLimXMax:
        case kDprLimYMax: g_dpr.limits[static_cast<size_t>(id - kDprLimXMin)] = TextToDouble(text); break;
        case kDprSnapLeft: if (r) r->SetLeft(TextToDouble(text)); break;
        case kDprSnapBottom: if (r) r->SetBottom(TextToDouble(text)); break;
        case kDprSnapRight: if (r) r->SetRight(TextToDouble(text)); break;
        case kDprSnapTop: if (r) r->SetTop(TextToDouble(text)); break;
        case kDprSnapWidth: if (r) r->SetWidth(TextToDouble(text)); break;
        case kDprSnapHeight: if (r) r->SetHeight(TextToDouble(text)); break;
        case kDprBlockRefGrips: {
            const int value = TypedInt(text);
            // A number outside 0 to 2 is dropped, not clamped: typing 3 leaves the former value in
            // place.
            if (value >= 0 && value <= 2)
                d->blockRefGrips = value;
            break;
        }
        case kDprLinetypeView:
            // The setter must accept the text first; then the bounds are read back instead of
            // being parsed here, so the settings receive what is really in force. A refused text
            // leaves the settings untouched.
            if (g_dpr.running && g_dpr.running->setLinetypeRange && g_dpr.running->setLinetypeRange(text) &&
                g_dpr.running->linetypeRange) {
                // The engine keeps the bounds for the views made later, and in its settings file.
                const std::pair<int, int> range = g_dpr.running->linetypeRange();
                EngineSettings().linetypeViewMin = range.first;
                EngineSettings().linetypeViewMax = range.second;
            }
            break;
        case kDprLinearPrecision: SetLinearPrecision(d->units, TypedInt(text)); break;
        default: break;  // file name, path and identifier are shown, not changed
    }
}

// Draws the value column, the one added as owner-drawn. It reads the live value at each paint, so
// a changed value needs no more than a repaint to appear.
void DrawDprCell(VzDC* dc, const VzRect& cell, CQyGridWnd*, CQyTRow* row, int columnId) {
    const int id = OptionRowId(row);
    if (!dc || columnId != kTreeGridValueColumn || !g_dpr.drawing)
        return;
    if (IsColorRow(id)) {
        // View colours are tried first, then the snap rectangle's. If neither has the row, as with
        // a snap colour and no rectangle, the cell stays without a swatch.
        const uint32_t* color = DprViewColor(*g_dpr.drawing, id);
        if (!color)
            color = DprSnapColor(id);
        // The mask keeps the three colour bytes and drops the top byte, which is not part of the
        // RGB value.
        if (color)
            DrawColorGridCell(*dc, cell, *color & 0xFFFFFFu);
        return;
    }
    std::u16string text;
    if (!DprText(id, false, text))
        return;
    // Transparent mode leaves the background already in the cell visible behind the letters.
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    dc->TextOut(cell.left + 1, cell.top + 1, text);
}

// Lets the user pick a new colour for a row and stores it at once. It uses the drawing without a
// test, so the caller must have made sure there is one, as ClickDprCell does.
void ChooseDprColor(CQyGridWnd* grid, int id) {
    VzDrawing* d = g_dpr.drawing;
    uint32_t* target = DprViewColor(*d, id);
    // True for the snap rectangle's colours, which are written only if the picked RGB differs.
    // Confirming the same colour thus keeps their top byte: a stored 0x010000FF stays as it is,
    // while a view colour would be overwritten with the chooser's value.
    const bool onlyChange = !target;
    if (!target)
        target = DprSnapColor(id);
    if (!target)
        return;
    COLORREF color = *target & 0xFFFFFFu;
    if (!RunColorChooser(grid ? grid->GridWindow() : nullptr, color, EngineDialogsState().customColors, nullptr))
        return;
    if (!onlyChange || color != (*target & 0xFFFFFFu))
        *target = color;
}

// Acts on a click in the value column by the kind of row: text rows ask the grid for an editor,
// switches flip, colour rows open the chooser. Clicks in the name column change nothing.
void ClickDprCell(CQyGridWnd* grid, CQyTRow* row, int columnId, bool* edit) {
    const int id = OptionRowId(row);
    // Cleared before any return, so the grid gets a definite answer on each path and opens an
    // editor for text rows alone.
    if (edit)
        *edit = false;
    VzDrawing* d = g_dpr.drawing;
    if (columnId != kTreeGridValueColumn || !d)
        return;
    if (IsEditRow(id)) {
        if (edit)
            *edit = true;
    } else if (id == kDprSolidBarcodes) {
        d->SetSolidBarcodes(d->solidBarcodes == 0);
    } else if (uint8_t* flag = DprFlag(*d, id)) {
        *flag = *flag ? 0 : 1;
    } else if (bool* value = DprSwitch(id)) {
        *value = !*value;
    } else if (IsColorRow(id)) {
        ChooseDprColor(grid, id);
    }
    // Cells are drawn from the live values, so this repaint is what brings the new state to the
    // screen.
    if (grid)
        grid->Invalidate();
}

// Enter, with no default button: the editor on the current cell.
void DprEnter(HWND) {
    // A negative row or column index means there is no current cell, and Enter then does nothing.
    CQyGridWnd& grid = g_dpr.frame.grid;
    if (grid.CurrentRowIndex() >= 0 && grid.CurrentColumn() >= 0)
        grid.BeginEdit(grid.CurrentRowIndex(), grid.CurrentColumn());
}

// The fixed description of the dialog, built at the first call and shared by later runs. It holds
// ids, text keys and function pointers but nothing of a run, so it need not be rebuilt for another
// drawing. A new row must be listed in a group here, named in DprRowKey and given a value in
// DprText or one of the pointer functions.
const VzTreeGridKind& DrawingInfoKind() {
    static const VzTreeGridKind kind = [] {
        VzTreeGridKind k;
        k.templateId = kDrawingInfoDialogId;
        k.captionKey = u"DG_DRWPROPS";
        k.groups = {
            {kDprGroupFile, u"DG_DPR_FILE",
             {kDprDescription, kDprFileName, kDprPath, kDprIdentifier, kDprEntities, kDprBlocks, kDprLayouts,
              kDprLayers, kDprLinetypes, kDprTextStyles, kDprDimStyles, kDprPointStyles, kDprImages, kDprFillings}},
            {kDprGroupColors, u"DG_DPR_COLORS",
             {kDprColorBackModel, kDprColorForeModel, kDprColorCursorModel, kDprColorBackPaper, kDprColorPaper,
              kDprColorForePaper, kDprColorCursorPaper}},
            {kDprGroupResolution, u"DG_DPR_RESOL", {kDprResCircle, kDprResSpline, kDprResText}},
            {kDprGroupExplode, u"DG_DPR_EXPLODE",
             {kDprExplodeArcs, kDprExplodeBulgePlines, kDprExplodeSimplePlines, kDprExplodeTextSplines}},
            {kDprGroupLimits, u"DG_DPR_LIMITS",
             {kDprMinPixel, kDprLimXMin, kDprLimYMin, kDprLimXMax, kDprLimYMax, kDprLimOn}},
            {kDprGroupSnapRect, u"DG_DPR_RSNAP",
             {kDprSnapOn, kDprSnapLeft, kDprSnapBottom, kDprSnapRight, kDprSnapTop, kDprSnapWidth, kDprSnapHeight,
              kDprSnapVisible, kDprSnapColorModel, kDprSnapColorPaper}},
            {kDprGroupOther, u"DG_DPR_MISC",
             {kDprSolidBarcodes, kDprBlockRefGrips, kDprLinetypeView, kDprExtentsOffLayers,
              kDprRepeatEntityCommands, kDprRasterFill, kDprRasterColor, kDprRasterNoPrint, kDprBlockBasePoints,
              kDprEntityExtents, kDprLinearPrecision}},
        };
        k.buttons = {{kTreeGridOkId, u"DG_OK", false},
                     {kTreeGridCancelId, u"DG_CANCEL", false},
                     {kTreeGridHelpId, u"DG_HELP", false}};
        k.hideHelpWithoutHost = true;
        k.buttonGap = 5;
        k.minWidth = kDprMinWidth;
        k.minHeight = kDprMinHeight;
        k.helpNumber = kDrawingInfoHelpNumber;
        k.focusGroupsAfterFill = true;
        k.rowKey = &DprRowKey;
        k.valueText = &DprValueText;
        k.putValue = &PutDprValue;
        // Enter is free for this use since no button is the default one.
        k.onEnter = &DprEnter;
        return k;
    }();
    return kind;
}

// The remembered geometry from the settings record; values a damaged settings file may hold are put back
// within reach of the screen.
void TakeDprGeometry(VzTreeGridState& f) {
    const VzEngineSettings& s = EngineSettings();
    const VzDialogGeometry& g = s.drawingInfoDialog;
    f.left = g.x;
    f.top = g.y;
    f.width = g.width;
    f.height = g.height;
    BringPlaceWithinScreen(f, kDprMinWidth, kDprMinHeight, kDprDefaultWidth, 400);
    // A remembered tree width is kept if it is above 30 and leaves more than 200 for the grid;
    // otherwise 180 is fitted into the same bounds. At a dialog width of 760 the range is 31 to
    // 559, so 600 becomes 180. The inner max keeps the upper bound from falling below 31, since
    // std::clamp needs its bounds in order.
    f.treeWidth = s.drawingInfoFirstColumn > 30 && s.drawingInfoFirstColumn < f.width - 200
                      ? s.drawingInfoFirstColumn
                      : std::clamp(180, 31, std::max(31, f.width - 201));
}

// The counterpart of TakeDprGeometry, called after OK and Cancel alike, so the place is remembered
// either way. It fills the settings record in memory; nothing is written to a file here.
void KeepDprGeometry(const VzTreeGridState& f) {
    VzEngineSettings& s = EngineSettings();
    VzDialogGeometry& g = s.drawingInfoDialog;
    g.x = f.left;
    g.y = f.top;
    g.width = f.width;
    g.height = f.height;
    s.drawingInfoFirstColumn = f.treeWidth;
}

// Turns the four typed numbers into a box, called on OK. Sorting each pair lets the corners be
// typed in either order: xmin 100 and xmax 20 are stored as 20 and 100.
void WriteBackLimits(VzDrawing& d) {
    const double xmin = std::min(g_dpr.limits[0], g_dpr.limits[2]);
    const double xmax = std::max(g_dpr.limits[0], g_dpr.limits[2]);
    const double ymin = std::min(g_dpr.limits[1], g_dpr.limits[3]);
    const double ymax = std::max(g_dpr.limits[1], g_dpr.limits[3]);
    // A box of no size, or one no number can hold (a typed 1e999), clears the limits.
    const double width = xmax - xmin, height = ymax - ymin;
    // The sizes are tested, not just the corners: -1e308 and 1e308 are both finite, but their
    // difference overflows to infinity and clears the limits too.
    if (std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0)
        d.limits = {xmin, ymin, xmax, ymax};
    else
        d.limits = {0.0, 0.0, 0.0, 0.0};
    // Stored whatever became of the box, so the switch can be on while the limits are all zero.
    d.limitsOn = g_dpr.limitsOn ? 1 : 0;
}

}  // namespace

// The live state itself, not a copy: changes made through this reference affect the dialog
// directly.
VzTreeGridState& DrawingInfoDialogState() { return g_dpr.frame; }

VzRasterSwitches& EngineRasterSwitches() { return g_rasterSwitches; }

// The text a row's cell would show. It is empty for colour rows, for rows whose source is absent,
// and whenever the dialog is not running, as there is no drawing to read then.
std::u16string DrawingInfoValueText(int rowId) {
    std::u16string text;
    DprText(rowId, false, text);
    return text;
}

void ResetDrawingInfoDialog() { g_dpr.Reset(); }

// Opens the dialog and returns when it is closed: true after OK, false after Cancel, when the view
// has no drawing or when the dialog is already open. The view is kept by pointer, not copied, so
// it must live until the return.
bool RunDrawingInfoDialog(const VzDrawingInfoView& info) {
    VzDrawing* d = DialogViewDrawing(info.view);
    // A second run would overwrite the shared copies and pointers the first one is still using.
    if (g_dpr.running || !d)
        return false;
    // All of this must be in place before the dialog starts, since the grid's callbacks read the
    // shared state from the first cell they draw.
    g_dpr.running = &info;
    g_dpr.drawing = d;
    g_dpr.limits = d->limits;
    g_dpr.limitsOn = d->limitsOn != 0;
    g_dpr.extentsOffLayersNoted = d->extentsWithOffLayers;
    TakeDprGeometry(g_dpr.frame);

    std::vector<int32_t>& widths = EngineSettings().drawingInfoDialog.columnWidths;
    // A settings record with fewer than two widths is filled up with zeros, which fail the checks
    // below and so become the defaults 250 and 300.
    widths.resize(2, 0);
    if (widths[0] < 10 || widths[0] > 400)
        widths[0] = kDprDefaultNameWidth;
    if (widths[1] <= 0 || widths[1] > kDprMaxSize)
        widths[1] = 300;
    CQyGridWnd& grid = g_dpr.frame.grid;
    // The grid object outlives a run, so the columns of the last one are removed first; otherwise
    // they would pile up with each opening.
    grid.RemoveColumns();
    grid.AddColumn(kTreeGridNameColumn, DialogText(u"DG_DPR_H_NAME"), widths[0], kGridTextLeft, false);
    grid.AddColumn(kTreeGridValueColumn, DialogText(u"DG_DPR_H_VALUE"), widths[1], kGridOwnerDraw, false);
    grid.OnDrawCell = &DrawDprCell;
    grid.OnCellClick = &ClickDprCell;

    const intptr_t result = RunTreeGridDialog(g_dpr.frame, DrawingInfoKind(), info.view);
    if (result == kTreeGridOkId) {
        // First of the OK steps, so the drawing has its final limits before the view is told of
        // the change.
        WriteBackLimits(*d);
        VzDbBlock* block = info.view ? info.view->displayedBlock : nullptr;
        // Computing extents is needed only if the switch for layers that are off ended up
        // different from its state at opening; switched on and off again, it costs nothing.
        if (block && d->extentsWithOffLayers != g_dpr.extentsOffLayersNoted)
            block->UpdateExtents(nullptr);
        if (info.view && info.view->blockChanged)
            info.view->blockChanged(false);
    }
    // Done after Cancel as well, because colours, resolutions and other edits have already reached
    // the drawing.
    if (info.redraw)
        info.redraw();
    RestoreDialogViewFocus(info.view);
    // The user may have dragged the columns, so their widths go back to the settings, to be
    // checked again at the next opening.
    if (const QyGridColumn* c = grid.GetColumn(0))
        widths[0] = c->width;
    if (const QyGridColumn* c = grid.GetColumn(1))
        widths[1] = c->width;
    KeepDprGeometry(g_dpr.frame);
    // Cleared last: until here a call to open the dialog again, for instance from the redraw
    // callback, is still refused. Afterwards no pointer to the caller's view remains.
    g_dpr.running = nullptr;
    g_dpr.drawing = nullptr;
    return result == kTreeGridOkId;
}
