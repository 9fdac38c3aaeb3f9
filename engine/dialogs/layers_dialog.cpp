/*
 * Runs the layer manager dialog: a table with one row per layer, where layers are switched,
 * locked, recoloured, renamed, sorted, deleted or made current. RunLayersDialog fills the shared
 * `run` context, hands a LayersTable to the table manager frame and clears the context when the
 * frame returns. In between, the grid calls back into the free functions here, which find the
 * dialog, drawing, view and viewport through `run`. With a viewport given, a layer listed in it
 * shows and changes its viewport entry for on/off, colours and width, while an unlisted layer
 * falls back to its own values. Handlers that change the number of objects recount first and
 * refill the table afterwards.
 */
#include "dialogs/layers_dialog.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "database/block.h"
#include "database/color_text.h"
#include "database/drawing.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "dialogs/color_dialog.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/dialogs_state.h"
#include "entities/layout/viewport.h"
#include "dialogs/linetype_dialogs.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"
#include "foundation/text_case.h"
#include "platform/menu.h"
#include "platform/shell_dialogs.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "service/engine_globals.h"
#include "service/engine_settings.h"

namespace {

// Layer flag: may be neither deleted nor made current.
constexpr uint32_t kLayerProtected = 0x100;

// The context of one dialog run. The grid handlers are free functions without a context argument,
// so they read it from the global below. RunLayersDialog sets the members together, which is why a
// handler that has tested `state` may use `drawing` without a test of its own; `view` and
// `viewport` may be null during a run.
struct LayersRun {
    VzTableManagerState* state = nullptr;
    const VzDialogView* view = nullptr;
    VzDrawing* drawing = nullptr;
    // Non-null means viewport mode; the whole dialog tells its two modes apart by this pointer.
    VzDbViewport* viewport = nullptr;
};
LayersRun run;

// The viewport's entry of a layer, null outside viewport mode or when the layer is not listed.
VzVpLayer* Entry(const VzDbLayer* layer) {
    return run.viewport && layer ? run.viewport->FindLayerEntry(layer->GetId()) : nullptr;
}

// The state the bulb shows. In viewport mode a listed layer answers from its entry, so it can be
// off there while the layer itself is on.
bool ShownOn(const VzDbLayer& layer) {
    const VzVpLayer* entry = Entry(&layer);
    return entry ? entry->on : layer.IsOn();
}

// Switches the layer, in viewport mode its entry when listed.
void SetShown(VzDbLayer& layer, bool on) {
    if (VzVpLayer* entry = Entry(&layer))
        entry->on = on;
    else
        layer.SetVisible(on);
}

// Same fallback as ShownOn: the entry's colour when the layer is listed, else the layer's own.
// `fill` picks the fill colour instead of the line colour.
uint32_t ShownColor(const VzDbLayer& layer, bool fill) {
    const VzVpLayer* entry = Entry(&layer);
    return entry ? (fill ? entry->fillColor : entry->color) : (fill ? layer.fillColor : layer.color);
}

// Counterpart of ShownColor and must choose the same target, or a picked colour would not appear
// in the cell. For an unlisted layer the layer's own colour changes, in viewport mode too.
void SetShownColor(VzDbLayer& layer, bool fill, uint32_t color) {
    if (VzVpLayer* entry = Entry(&layer))
        (fill ? entry->fillColor : entry->color) = color;
    else if (fill)
        layer.SetFillColor(color);
    else
        layer.SetColor(color);
}

// The downcast holds because LayersTable::MakeRow creates nothing but CLayRow objects. A null row
// gives a null layer, which the handlers test for.
VzDbLayer* RowLayer(const CQyTRow* row) { return row ? static_cast<const CLayRow*>(row)->Layer() : nullptr; }

// Sort key of a colour: 24 bits of RGB. The listed special values count as white and so sort
// together with 0xFFFFFF; the others are resolved by ColorToRgb and lose their top byte.
uint32_t SortRgb(uint32_t color) {
    switch (color) {
        case 0x80000000u: case 0x80000007u: case 0x80000100u: case 0x80000102u: case 0x80000103u:
            return 0xFFFFFF;
        default:
            return ColorToRgb(color, nullptr) & 0xFFFFFF;
    }
}

// The linetype of the viewport entry takes precedence when it has an id and that id is found in
// the drawing's linetype table; otherwise the layer's own linetype stands. Without either the name
// is empty, and a long name is cut to 255 characters. Display and sorting both use this function,
// so they agree.
std::u16string LinetypeName(const VzDbLayer* layer) {
    const VzDbLinetype* linetype = layer->GetLinetype();
    if (const VzVpLayer* entry = Entry(layer); entry && entry->linetypeId && layer->GetDrawing())
        if (auto* own = static_cast<const VzDbLinetype*>(layer->GetDrawing()->Linetypes().FindRecordById(entry->linetypeId)))
            linetype = own;
    return linetype ? linetype->GetDisplayName().substr(0, 255) : std::u16string();
}

int MessageCaptionBox(HWND owner, std::u16string_view text, uint32_t type) {
    return VzMessageBox(owner, text, EngineGlobals().messageCaption, type);
}

// Asks whether the current layer stays on; true for Yes.
bool KeepCurrentOn(HWND owner) {
    // Closing the box or answering No both count as "may go off", since the result is compared
    // with Yes alone.
    return MessageCaptionBox(owner, DialogText(u"DG_LAY_CUROFF"), MB_YESNO | MB_ICONWARNING) == IDYES;
}

// Rebuilds the table's rows, with `select` passed on as the layer to select. Needed when a command
// adds a layer or changes many at once, where a repaint of the clicked cell would not do. Outside
// a run it does nothing.
void Refill(VzDbLayer* select) {
    if (run.state)
        TableManagerFill(*run.state, select);
}

// Renews the layers' useCount. Call it before Refill, as ClearLayer and LoadShapefile do, because
// the objects column, the status picture, the Clear menu line and MayDelete read that count.
void RefreshCounts() {
    if (run.drawing)
        run.drawing->CountRecordUse();
}

// ---- the dialog's table ---------------------------------------------------------------------------------

class LayersTable : public VzSymbolTableManager {
public:
    // Keeps the table a second time under its own type, since CurrentLayer and Add are called on
    // it as a layer table. It is a reference, so the drawing must outlive this object.
    explicit LayersTable(VzDbLayerTable& layers) : VzSymbolTableManager(layers), layers_(layers) {}

    // The "unlock all" and "view all" menu commands skip the same layers, so they leave layers
    // outside this list alone.
    bool Hidden(void* record) const override { return static_cast<VzDbLayer*>(record)->IsHidden(); }
    VzManagerRow* MakeRow(void* record) override { return new CLayRow(static_cast<VzDbLayer*>(record)); }
    bool MayDelete(void* record) const override {
        const VzDbLayer* layer = static_cast<VzDbLayer*>(record);
        // useCount is only as fresh as the last CountRecordUse. A change to the drawing's objects
        // must therefore be followed by a recount, or a layer that has come into use would still
        // pass here.
        return !layer->IsDefault() && layer != layers_.CurrentLayer() && (layer->flags & kLayerProtected) == 0 &&
               layer->useCount <= 0;
    }
    bool MayBeCurrent(void* record) const override {
        return (static_cast<VzDbLayer*>(record)->flags & kLayerProtected) == 0;
    }
    // The new layer starts with an empty name, the foreground colour and no linetype given; -3 is
    // the value LayerWidthText shows as the default width. The menu's New command allows for a
    // null result.
    void* NewRecord() override { return layers_.Add(u"", kVzColorForeground, nullptr, -3); }
    // A layer that is off is switched on when the user agrees; it becomes current either way.
    void SetCurrent(void* record) override {
        // The question concerns the layer's own state, not that of a viewport entry. Switching on
        // comes before the base call, so the layer is already visible when it becomes current. A
        // null record skips the question and goes straight to the base class.
        VzDbLayer* layer = static_cast<VzDbLayer*>(record);
        if (layer && !layer->IsOn() && KeepCurrentOn(run.state ? run.state->dialog : nullptr))
            layer->SetVisible(true);
        VzSymbolTableManager::SetCurrent(record);
    }
    // In viewport mode the toolbar explains that it is not available and does nothing.
    bool ToolsEnabled() const override {
        if (!run.viewport)
            return true;
        VzMessageBox(run.state ? run.state->dialog : nullptr, DialogText(u"DG_LAY_NOTVP"),
                     EngineGlobals().messageCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    void ConfigureGrid(CQyGridWnd& grid) override;
    // The "Apply to layers toolbar" box is part of the dialog but stays hidden: nothing reads it.
    void OnInitDialog(HWND dialog) override { ShowWindow(GetDlgItem(dialog, kLayersApplyToolbarId), SW_HIDE); }

private:
    VzDbLayerTable& layers_;
};

// Make current (the toolbar, a double click, the menu): the frame refuses deleted and protected layers,
// then the table's SetCurrent asks about a layer that is off.
void MakeCurrent(VzDbLayer* layer) {
    if (run.state && layer)
        TableManagerMakeCurrent(*run.state, layer);
}

// Draws one picture at fixed pixel offsets from the cell's top left corner. SaveDC and RestoreDC
// bracket the switch, so a case may leave its pen and brush selected. A case must therefore end
// with break; a return would leave the saved state on the DC's stack and the next cell would
// inherit the tools.
void DrawPicture(VzDC& dc, const VzRect& cell, int column, const VzDbLayer& layer) {
    const int x = cell.left + 3, y = cell.top + 2;
    dc.SaveDC();
    switch (column) {
        case kLayColStatus: {
            if (run.viewport) {  // a viewport frame, filled when the layer is listed in it
                dc.SelectPen(VzPen{PS_SOLID, 1, RGB(60, 60, 60)});
                dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, RGB(255, 255, 255)});
                dc.Rectangle(x, y, x + 16, y + 14);
                if (Entry(&layer))
                    dc.FillSolidRect(VzRect{x + 3, y + 3, x + 13, y + 11}, RGB(70, 110, 200));
                break;
            }
            // The square is the background for the marks below, so it has to be drawn first. When
            // a layer is both current and deleted, the check mark wins over the cross.
            DrawManagerStatusSquare(dc, x, y, layer.IsCurrent(), layer.IsDeleted(), layer.useCount > 0);
            if (layer.IsCurrent()) {  // a check mark
                dc.SelectPen(VzPen{PS_SOLID, 2, RGB(255, 255, 255)});
                dc.MoveTo(x + 3, y + 7);
                dc.LineTo(x + 7, y + 11);
                dc.LineTo(x + 13, y + 3);
            } else if (layer.IsDeleted()) {  // a cross
                dc.SelectPen(VzPen{PS_SOLID, 2, RGB(255, 255, 255)});
                dc.MoveTo(x + 4, y + 3);
                dc.LineTo(x + 12, y + 11);
                dc.MoveTo(x + 12, y + 3);
                dc.LineTo(x + 4, y + 11);
            }
            break;
        }
        case kLayColOn: {  // a bulb: lit yellow when on, grey when off
            const bool on = ShownOn(layer);
            dc.SelectPen(VzPen{PS_SOLID, 1, on ? RGB(150, 120, 0) : RGB(90, 90, 90)});
            dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, on ? RGB(255, 220, 40) : RGB(150, 150, 170)});
            dc.Ellipse(x, y, x + 12, y + 11);
            dc.FillSolidRect(VzRect{x + 4, y + 11, x + 8, y + 14}, RGB(90, 90, 90));
            break;
        }
        case kLayColLock: {  // a padlock: the shackle closed or open
            const bool locked = layer.IsLocked();
            dc.SelectPen(VzPen{PS_SOLID, 2, RGB(90, 90, 90)});
            dc.SelectBrush(VzBrush{BS_NULL, HS_HORIZONTAL, 0});
            // Closed, the shackle spans x+3 to x+11, centred over the body at x+1 to x+13. Open,
            // it moves 6 pixels right to x+9 to x+17, so that one leg hangs beside the body.
            const int shackle = locked ? x + 3 : x + 9;
            // From the right end to the left end, which in GDI's default counterclockwise
            // direction is the upper half of the ellipse. The two lines after it carry the ends
            // down to the body's top edge at y+7.
            dc.Arc(shackle, y, shackle + 8, y + 10, shackle + 8, y + 5, shackle, y + 5);
            dc.MoveTo(shackle, y + 5);
            dc.LineTo(shackle, y + 7);
            // 7 rather than 8, because GDI leaves out the right edge of a bounding box and the
            // arc's last pixel column is at shackle+7.
            dc.MoveTo(shackle + 7, y + 5);
            dc.LineTo(shackle + 7, y + 7);
            dc.SelectPen(VzPen{PS_SOLID, 1, RGB(120, 90, 0)});
            dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, locked ? RGB(230, 180, 40) : RGB(200, 200, 200)});
            dc.Rectangle(x + 1, y + 7, x + 13, y + 14);
            break;
        }
        case kLayColPrint: {  // a printer, crossed out when the layer does not print
            dc.SelectPen(VzPen{PS_SOLID, 1, RGB(70, 70, 70)});
            dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, RGB(255, 255, 255)});
            // Back to front: the paper going in, the body over its lower end, then the printed
            // sheet over the body. Another order would hide the sheets behind the body.
            dc.Rectangle(x + 4, y, x + 14, y + 5);
            dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, RGB(170, 170, 180)});
            dc.Rectangle(x, y + 5, x + 18, y + 12);
            dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, RGB(255, 255, 255)});
            dc.Rectangle(x + 4, y + 10, x + 14, y + 14);
            if (!layer.IsPrintable()) {
                dc.SelectPen(VzPen{PS_SOLID, 2, RGB(210, 30, 30)});
                dc.MoveTo(x + 1, y + 13);
                dc.LineTo(x + 17, y + 1);
            }
            break;
        }
        default:
            break;
    }
    dc.RestoreDC(-1);
}

// Paints the owner-drawn columns; the text columns are served by CLayRow::GetCellText instead.
// Colours and object snap are handled here, and the remaining columns go to DrawPicture, which
// draws nothing for a column it does not know.
void OnDrawCell(VzDC* dc, const VzRect& cell, CQyGridWnd*, CQyTRow* row, int column) {
    const VzDbLayer* layer = RowLayer(row);
    if (!dc || !layer)
        return;
    switch (column) {
        case kLayColColor:
        case kLayColFillColor: {
            // A swatch and the colour's name on the row's own background (selected rows stay marked).
            const uint32_t color = ShownColor(*layer, column == kLayColFillColor);
            const COLORREF foreground = run.view ? run.view->foreground : RGB(255, 255, 255);
            // The foreground colour stands for whatever the view draws with, so its swatch follows
            // the view, or is white when there is no view. Other colours are resolved to RGB, and
            // the mask clears the byte that a COLORREF does not use for colour.
            const COLORREF swatch = color == kVzColorForeground ? foreground : ColorToRgb(color, nullptr) & 0xFFFFFF;
            const VzRect box{cell.left + 3, cell.top + 3, cell.left + 14, cell.bottom - 3};
            dc->FillSolidRect(box, swatch);
            dc->FrameRect(box, VzBrush{BS_SOLID, HS_HORIZONTAL, RGB(0, 0, 0)});
            VzRect text{box.right + 4, cell.top, cell.right - 2, cell.bottom};
            dc->SetBkMode(TRANSPARENT);
            dc->DrawText(ColorDisplayText(color), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
            break;
        }
        case kLayColOsnap: {
            // A copy, because the text keeps 3 pixels clear of the right edge while the caller's
            // cell stays as it is.
            VzRect r = cell;
            r.right -= 3;
            dc->DrawText(DialogText(layer->HasOsnap() ? u"PROP_YES" : u"PROP_NO"), r,
                         DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
            break;
        }
        default:
            DrawPicture(*dc, cell, column, *layer);
            break;
    }
}

// The state of the clicked layer passed to the marked rows.
template <typename Apply>
void ApplyToMarked(CQyGridWnd* grid, Apply apply) {
    for (CQyTRow* r = grid->GetFirstRow(); r; r = CQyGridWnd::NextRow(r))
        if (r->marked)
            apply(*RowLayer(r));
}

// Handles a single click. Text columns only decide about editing; the others change the clicked
// layer first and then pass its new state to the marked rows. `edit` may be null and is set when
// the cell should go into editing.
void OnCellClick(CQyGridWnd* grid, CQyTRow* row, int column, bool* edit) {
    VzDbLayer* layer = RowLayer(row);
    if (!run.state || !layer)
        return;
    VzTableManagerState& state = *run.state;
    const bool textColumn = column == kLayColName || column == kLayColWidth || column == kLayColDescription;
    // Comes before the return for text columns and before the switch, so the frame is told of
    // clicks in every column, not just the editable ones.
    if (TableManagerClickTwice(state, row, column, textColumn) && edit)
        *edit = true;
    if (textColumn)
        return;
    switch (column) {
        case kLayColOn: {
            const bool wasOn = ShownOn(*layer);
            bool on = !wasOn;
            // The question is asked only when the click would switch the current layer off. Yes
            // leaves the clicked layer alone and sets `on` back to true, so the marked layers
            // below are switched on rather than off.
            if (wasOn && layer->IsCurrent() && KeepCurrentOn(state.dialog))
                on = true;
            else
                SetShown(*layer, on);
            // The marked layers take the clicked layer's new state; they are not toggled one by
            // one. If the clicked layer was on and the marked ones are on, off and on, all of them
            // end up off. Setting the clicked layer twice, when it is marked too, does no harm.
            ApplyToMarked(grid, [on](VzDbLayer& l) { SetShown(l, on); });
            break;
        }
        case kLayColLock: {
            const bool locked = !layer->IsLocked();
            layer->SetLocked(locked);
            ApplyToMarked(grid, [locked](VzDbLayer& l) { l.SetLocked(locked); });
            break;
        }
        case kLayColPrint: {
            const bool print = !layer->IsPrintable();
            layer->SetPrintable(print);
            ApplyToMarked(grid, [print](VzDbLayer& l) { l.SetPrintable(print); });
            break;
        }
        case kLayColOsnap:
            layer->SetOsnap(!layer->HasOsnap());
            break;
        case kLayColColor:
        case kLayColFillColor: {
            const bool fill = column == kLayColFillColor;
            uint32_t color = fill ? layer->fillColor : layer->color;  // the layer's own, also in viewport mode
            if (RunSelectColorDialog(state.dialog, run.view, color, false))
                SetShownColor(*layer, fill, color);
            ApplyToMarked(grid, [fill, color](VzDbLayer& l) { SetShownColor(l, fill, color); });
            break;
        }
        case kLayColLinetype: {
            VzDbLinetype* linetype = layer->GetLinetype();
            // `linetype` is tested after the dialog has run, so it is the chosen value that is
            // checked: a confirmed dialog without a linetype changes nothing.
            if (run.drawing && RunSelectLinetypeDialog(state.dialog, run.view, *run.drawing, linetype) && linetype) {
                layer->SetLinetype(linetype);
                if (VzVpLayer* entry = Entry(layer))
                    entry->linetypeId = linetype->GetId();
            }
            break;
        }
        default:
            break;
    }
    // Repaints the whole grid rather than one cell, since marked rows elsewhere may have changed
    // as well.
    grid->Invalidate();
}

// In viewport mode a double click on the status column adds the layer to the viewport or removes
// it. Otherwise it makes the layer current, in the columns listed below. Other columns, such as
// the bulb or the padlock, are left to the single-click handler.
void OnCellDoubleClick(CQyGridWnd* grid, CQyTRow* row, int column, bool* edit) {
    if (run.viewport && column == kLayColStatus) {  // lists the layer in the viewport, or no longer
        if (VzDbLayer* layer = RowLayer(row)) {
            if (Entry(layer))
                run.viewport->RemoveLayer(*layer);
            else
                run.viewport->AddLayer(*layer);
        }
        if (edit)
            *edit = false;
        grid->Invalidate();
        return;
    }
    if (column == kLayColStatus || column == kLayColName || column == kLayColObjects ||
        column == kLayColDescription) {
        // The name and description can be edited, so editing has to be called off here, or the
        // double click would open the cell while making the layer current.
        if (edit)
            *edit = false;
        MakeCurrent(RowLayer(row));
    }
}

// The first marked layer not marked deleted.
VzDbLayer* FirstMarkedLayer(CQyGridWnd* grid) {
    // Goes by the grid's row order, so after sorting by another column a different marked layer
    // can be the first. With nothing suitable marked the result is null and the callers do
    // nothing.
    for (CQyTRow* r = grid->GetFirstRow(); r; r = CQyGridWnd::NextRow(r))
        if (r->marked && !RowLayer(r)->IsDeleted())
            return RowLayer(r);
    return nullptr;
}

// Asks, then removes the layer's objects from the block the view displays. The layer comes from
// the marks, not from an argument. Without a view or a displayed block there is nothing to clear
// and no question is asked.
void ClearLayer(CQyGridWnd* grid) {
    VzDbLayer* layer = FirstMarkedLayer(grid);
    if (!layer || !run.view || !run.view->displayedBlock)
        return;
    const std::u16string text =
        FormatDialogText(DialogText(u"DG_LAY_ASK_CLEAR"), {layer->useCount, layer->GetName()});
    const int answer = MessageCaptionBox(DialogViewWindow(run.view), text, MB_YESNO | MB_ICONQUESTION);
    // The box belongs to the view's window, so the focus must be handed back to the dialog. This
    // stands before the test of the answer so that it also happens after No.
    SetFocus(run.state->dialog);
    if (answer != IDYES)
        return;
    run.view->displayedBlock->Clear(layer);
    if (run.view->blockChanged)
        run.view->blockChanged(false);
    RefreshCounts();
    Refill(nullptr);
}

// Loads a chosen shapefile into the displayed block, on the first marked layer. The result is
// reported even when nothing was added, but the view, counts and table are refreshed only when
// something was.
void LoadShapefile(CQyGridWnd* grid) {
    VzDbLayer* layer = FirstMarkedLayer(grid);
    if (!layer || !run.view || !run.view->displayedBlock)
        return;
    // The folder of the last shapefile loaded; the engine's folder setting until one was.
    std::u16string& kept = EngineDialogsState().shapefileFolder;
    // `folder` is a copy, so cancelling the file dialog leaves the remembered folder untouched.
    // `path` is a second variable declared here, empty until a file is chosen.
    std::u16string folder = kept.empty() ? EngineGlobals().lastFolder : kept, path;
    if (!ShowOpenFileDialog(run.state->dialog, u"ESRI Shapefile  (*.shp)|*.shp|", u"shp", folder, path, nullptr))
        return;
    const size_t slash = path.find_last_of(u"\\/");
    // The separator stays on the folder: for C:\maps\roads.shp it is at index 7, and the first 8
    // characters give C:\maps\. A path without a separator stores an empty folder, so the next
    // load starts from the engine's setting again.
    kept = slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
    const size_t added = run.view->displayedBlock->LoadShapefile(path, layer);
    const std::u16string text = FormatDialogText(DialogText(u"DG_SHP_LOADED"),
                                                 {static_cast<int>(added), layer->GetName(), path});
    MessageCaptionBox(DialogViewWindow(run.view), text, MB_OK | MB_ICONINFORMATION);
    SetFocus(run.state->dialog);
    if (added == 0)
        return;
    if (run.view->blockChanged)
        run.view->blockChanged(true);
    RefreshCounts();
    Refill(nullptr);
}

// Builds the menu to suit the clicked layer, shows it and carries out the choice. There is no menu
// in viewport mode, as its commands work on the drawing's layers and objects.
void OnCellRightClick(CQyGridWnd* grid, CQyTRow* row, int) {
    VzDbLayer* layer = RowLayer(row);
    if (!run.state || !layer || run.viewport)
        return;
    std::vector<VzMenuItem> menu;
    auto add = [&menu](int id, std::u16string_view key) { AddManagerMenuLine(menu, id, key); };
    auto separator = [&menu] {
        VzMenuItem item;
        item.separator = true;
        menu.push_back(item);
    };
    add(kLayMenuCurrent, u"DG_LAY_M2_CURRENT");
    add(kLayMenuNew, u"DG_LAY_M2_NEW");
    add(kLayMenuDelete, layer->IsDeleted() ? u"DG_LAY_M2_UNDELETE" : u"DG_LAY_M2_DELETE");
    if (layer->IsLocked()) {
        separator();
        add(kLayMenuUnlockAll, u"DG_LAY_M2_UNLOCK");
    }
    if (!layer->IsOn()) {
        // "Unlock all" and "view all" share one group. When the layer is locked, the separator is
        // already there; a second one would split the group.
        if (!layer->IsLocked())
            separator();
        add(kLayMenuViewAll, u"DG_LAY_M2_VIEW");
    }
    if (layer->useCount > 0) {
        separator();
        add(kLayMenuClear, u"DG_LAY_M2_CLEAR");
    }
    separator();
    add(kLayMenuLoadShapefile, u"DG_LAY_M2_LOADSHP");
    // The menu opens at the clicked cell.
    const VzPoint cursor = ManagerRowMenuPoint(*grid, row);
    VzDbLayerTable& layers = run.drawing->Layers();
    // A result that matches no command, as when the menu is dismissed, falls to the default case
    // and changes nothing.
    switch (TrackPopupMenu(menu, cursor.x, cursor.y, run.state->dialog)) {
        case kLayMenuCurrent:
            MakeCurrent(layer);
            break;
        case kLayMenuNew:
            if (void* added = run.state->table->NewRecord())
                Refill(static_cast<VzDbLayer*>(added));
            break;
        case kLayMenuDelete:
            TableManagerMarkDeleted(*run.state);
            break;
        case kLayMenuUnlockAll:
            // Unlocks every listed layer of the drawing, whatever is marked or clicked. Hidden
            // layers keep their lock, since the user could not see them change.
            for (VzDbLayer* l = layers.FirstLayer(); l; l = layers.NextLayer(l))
                if (!l->IsHidden())
                    l->SetLocked(false);
            Refill(nullptr);
            break;
        case kLayMenuViewAll:
            for (VzDbLayer* l = layers.FirstLayer(); l; l = layers.NextLayer(l))
                if (!l->IsHidden())
                    l->SetVisible(true);
            Refill(nullptr);
            break;
        case kLayMenuClear:
            ClearLayer(grid);
            break;
        case kLayMenuLoadShapefile:
            LoadShapefile(grid);
            break;
        default:
            break;
    }
}

// Defined down here because the handlers it assigns come after the class.
void LayersTable::ConfigureGrid(CQyGridWnd& grid) {
    grid.OnDrawCell = &OnDrawCell;
    grid.OnCellClick = &OnCellClick;
    grid.OnCellRightClick = &OnCellRightClick;
    grid.OnCellDoubleClick = &OnCellDoubleClick;
}

// Describes the dialog to the table manager frame: text keys, control ids, sizes and columns.
// RunLayersDialog changes the status column through columns[kLayColStatus], so that column's place
// in the list must stay equal to its id.
VzTableManagerKind MakeKind() {
    VzTableManagerKind kind;
    kind.titleKey = u"DG_LAYERS";
    kind.currentKey = u"DG_LAY_CURRENT";
    kind.noDeleteKey = u"DG_LAY_NODEL";
    kind.noDeleteCountKey = u"DG_LAY_NODEL2";
    kind.noDeleteListKey = u"DG_LAY_NODEL3";
    kind.noCurrentKey = u"DG_LAY_NOCUR";
    kind.gridId = kLayersGridId;
    kind.labelId = kLayersLabelId;
    kind.toolIds[0] = kLayersNewId;
    kind.toolIds[1] = kLayersDeleteId;
    kind.toolIds[2] = kLayersCurrentId;
    kind.toolKeys[0] = u"DG_LAY_TT_NEW";
    kind.toolKeys[1] = u"DG_LAY_TT_DELETE";
    kind.toolKeys[2] = u"DG_LAY_TT_CURRENT";
    kind.confirmResult = kLayersConfirmResult;
    kind.helpNumber = kLayersHelpNumber;
    kind.defaultWidth = 600;
    kind.defaultHeight = 400;
    kind.minWidth = 599;
    kind.minHeight = 199;
    kind.extraControls = {
        {VzControlKind::CheckBox, kLayersApplyToolbarId, 4, 180, 100, 10, u"Apply to layers toolbar", WS_TABSTOP}};
    // OnCellClick passes a changed state or colour on to the marked rows, so the marks must
    // survive a click in those columns.
    const int keep = kGridKeepMarks;
    kind.columns = {
        {kLayColStatus, u"DG_LAY_H_STATUS", 50, kGridOwnerDraw},
        {kLayColName, u"DG_LAY_H_NAME", 150, kGridTextLeft},
        {kLayColOn, u"DG_LAY_H_ON", 50, kGridOwnerDraw | keep},
        {kLayColLock, u"DG_LAY_H_LOCK", 50, kGridOwnerDraw | keep},
        {kLayColColor, u"DG_LAY_H_COLOR", 80, kGridOwnerDraw | keep},
        {kLayColFillColor, u"DG_LAY_H_FCOLOR", 80, kGridOwnerDraw | keep},
        {kLayColWidth, u"DG_LAY_H_LW", 80, kGridTextLeft | keep},
        {kLayColLinetype, u"DG_LAY_H_LTYPE", 80, kGridTextLeft | keep},
        {kLayColPrint, u"DG_LAY_H_PRINT", 50, kGridOwnerDraw | keep},
        {kLayColOsnap, u"DG_LAY_H_OSNAP", 50, kGridOwnerDraw | keep},
        {kLayColObjects, u"DG_LAY_H_OBJS", 50, kGridTextRight},
        {kLayColDescription, u"DG_LAY_H_DESCR", 250, kGridTextLeft},
    };
    return kind;
}

}  // namespace

// ---- rows ---------------------------------------------------------------------------------------------------

CLayRow::CLayRow(VzDbLayer* layer) : VzManagerRow(layer) {
    background = 0xFFFFFFFFu;
    textColor = 0xFFFFFFFFu;
    readOnly = false;
}

// Supplies the text columns, with false for the columns OnDrawCell paints. In viewport mode width
// and linetype come from the layer's entry when it has one; name, object count and description are
// always the layer's own.
bool CLayRow::GetCellText(CQyGridWnd*, int columnId, char16_t* buffer, int capacity) {
    const VzDbLayer* layer = Layer();
    std::u16string text;
    switch (columnId) {
        case kLayColName: text = layer->GetName(); break;
        case kLayColWidth: {
            const VzDrawing* drawing = layer->GetDrawing();
            const VzVpLayer* entry = Entry(layer);
            // The number of decimals follows the drawing's linear precision, or is 2 for a layer
            // without a drawing.
            text = LayerWidthText(entry ? entry->lineWeight : layer->lineWeight,
                                  drawing ? drawing->units.linearPrecision : 2);
            break;
        }
        case kLayColLinetype: text = LinetypeName(layer); break;
        case kLayColObjects: text = IntToText(layer->useCount); break;
        case kLayColDescription: text = layer->GetDescription(); break;
        default: return false;
    }
    return PutGridCellText(text, buffer, capacity);
}

// Stores an edited cell. Null text counts as empty, which for the width means 0, not the default.
void CLayRow::PutCellText(CQyGridWnd*, int columnId, const char16_t* text) {
    VzDbLayer* layer = Layer();
    const std::u16string_view typed = text ? std::u16string_view(text) : std::u16string_view();
    switch (columnId) {
        case kLayColName:
            if (VzDrawing* drawing = layer->GetDrawing())
                drawing->Layers().Rename(layer, typed);  // a refused name leaves the layer as it was
            break;
        case kLayColDescription:
            layer->SetDescription(typed);  // cut to the record's limit by the record
            break;
        case kLayColWidth:
            // The narrowing cast loses nothing: ParseLayerWidthText returns -3 or 0 to 32750,
            // which fits in 16 bits.
            if (VzVpLayer* entry = Entry(layer))
                entry->lineWeight = static_cast<int16_t>(ParseLayerWidthText(typed));
            else
                layer->SetLineWeight(ParseLayerWidthText(typed));
            break;
        default:
            break;
    }
}

// Gives a negative, zero or positive order for sorting by one column. Descending order just
// negates the result, so equal rows stay equal, and an unknown column treats all rows as equal.
int CLayRow::Compare(const CQyTRow* otherRow, int columnId, bool ascending) {
    const VzDbLayer& a = *Layer();
    const VzDbLayer& b = *static_cast<const CLayRow*>(otherRow)->Layer();
    int order = 0;
    switch (columnId) {
        case kLayColStatus:
            order = ManagerStatusOrder(a.IsCurrent(), b.IsCurrent(), a.useCount, b.useCount);
            break;
        case kLayColName: order = ManagerSign(a.GetName().compare(b.GetName())); break;
        case kLayColDescription: order = ManagerSign(a.GetDescription().compare(b.GetDescription())); break;
        case kLayColLinetype: order = ManagerSign(LinetypeName(&a).compare(LinetypeName(&b))); break;
        case kLayColOn: order = int{a.IsOn()} - int{b.IsOn()}; break;
        case kLayColLock: order = int{a.IsLocked()} - int{b.IsLocked()}; break;
        // Both sides are inverted, so ascending order puts printing layers first; the on, lock and
        // object snap columns put the "no" rows first.
        case kLayColPrint: order = int{!a.IsPrintable()} - int{!b.IsPrintable()}; break;
        case kLayColOsnap: order = int{a.HasOsnap()} - int{b.HasOsnap()}; break;
        // The first operand is widened so that the difference is signed. Black against white gives
        // 0 - 16777215, a negative number; in unsigned 32-bit arithmetic it would wrap to a large
        // positive one and reverse the order.
        case kLayColColor: order = ManagerSign(int64_t{SortRgb(a.color)} - SortRgb(b.color)); break;
        case kLayColFillColor: order = ManagerSign(int64_t{SortRgb(a.fillColor)} - SortRgb(b.fillColor)); break;
        case kLayColWidth: order = ManagerSign(int64_t{a.lineWeight} - b.lineWeight); break;
        case kLayColObjects: order = ManagerSign(int64_t{a.useCount} - b.useCount); break;
        default: break;
    }
    return ascending ? order : -order;
}

// ---- widths -------------------------------------------------------------------------------------------------

int32_t ParseLayerWidthText(std::u16string_view text) {
    // Turns typed text into a width in thousandths: 0 to 32750, or -3 for the default.
    // Lower-casing covers A to Z alone, which is enough for the prefix test below.
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
    // Three letters suffice, in either case, so "def", "Default" and "DEFAULT" are accepted
    // whatever the user's language is.
    if (text.size() >= 3 && lower(text[0]) == u'd' && lower(text[1]) == u'e' && lower(text[2]) == u'f')
        return -3;
    // The default as the column shows it in the user's language.
    if (!text.empty() && EqualsNoCase(text, EngineLangTable().Lookup(u"PROP_DEFAULT")))
        return -3;
    // The longest leading decimal number: a sign, digits, a point and digits.
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    // For "12.5" the value goes 1, 12, and after the point the scale drops to 0.1 and adds 0.5.
    // Each further decimal is worth a tenth of the one before.
    double value = 0.0, scale = 1.0;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= u'0' && c <= u'9') {
            digits = true;
            if (point) {
                scale /= 10.0;
                value += (c - u'0') * scale;
            } else {
                value = value * 10.0 + (c - u'0');
            }
            // Already far beyond the largest width, and more digits could only raise it, so the
            // scan stops here with the result the range test would give.
            if (value > 1e6)
                return -3;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            // What follows the number is ignored: "0.25 mm" reads as 0.25. A comma ends it too, so
            // "0,25" reads as 0, and so does a second point.
            break;
        }
    }
    // Empty text, a lone sign or point and words without a leading number all give 0.
    if (!digits)
        return 0;
    if (negative)
        value = -value;
    // The upper limit times 1000 is 32750, just within the 16 bits of a viewport entry's width.
    // Values outside the range become the default instead of being clamped; "-0" still passes and
    // gives 0.
    if (!(value >= 0.0 && value <= 32.75))
        return -3;
    // Adding 0.5 before the cast rounds to the nearest thousandth, which also evens out binary
    // fractions: 0.13 becomes 130.5 and then 130.
    return static_cast<int32_t>(value * 1000.0 + 0.5);
}

std::u16string LayerWidthText(int32_t width, int decimals) {
    // Shows the same word ParseLayerWidthText accepts as the default, so leaving the text as it is
    // gives -3 again. Other widths are divided by 1000: 250 with 2 decimals reads 0.25.
    if (width == -3)
        return std::u16string(EngineLangTable().Lookup(u"PROP_DEFAULT"));
    return FormatDecimal(width / 1000.0, std::clamp(decimals, 0, 8), false);
}

// ---- the runner ---------------------------------------------------------------------------------------------

VzTableManagerState& LayersDialogState() {
    // One state for the whole process, kept between runs. Two layer dialogs can therefore not be
    // open at once.
    static VzTableManagerState state;
    return state;
}

// Runs the dialog to its end and returns whether it was confirmed. `viewport` null edits the
// drawing's layers; otherwise the dialog works in viewport mode. `view` may be null, and the
// commands that need a displayed block then do nothing.
bool RunLayersDialog(const VzDialogView* view, VzDrawing& drawing, VzDbViewport* viewport) {
    static const VzTableManagerKind drawingKind = MakeKind();
    // Viewport mode: its caption and status header (the kind lives as long as the run).
    static VzTableManagerKind viewportKind;
    // Copied afresh from the drawing's kind on each run, so the changes below start from the plain
    // description and the drawing mode never sees them.
    viewportKind = drawingKind;
    viewportKind.titleKey = u"DG_LAY_VP_TITLE";
    viewportKind.columns[kLayColStatus].key = u"DG_LAY_H_VP";
    viewportKind.columns[kLayColStatus].defaultWidth = 75;  // room for the longer header
    const VzTableManagerKind& kind = viewport ? viewportKind : drawingKind;
    LayersTable table(drawing.Layers());
    VzTableManagerState& state = LayersDialogState();
    // Must be set before RunTableManager, because the grid's handlers read it as soon as rows are
    // made and drawn.
    run = LayersRun{&state, view, &drawing, viewport};
    state.grid.owner = &table;
    // Place, size and column widths come from the engine's settings and go back to them.
    VzDialogGeometry& kept = EngineSettings().layerDialog;
    // Taken before the run and kept after it whether or not the dialog was confirmed, so a
    // cancelled run still remembers its place and column widths.
    TableManagerTakeGeometry(state, kept, kLayColCount);
    const bool confirmed = RunTableManager(kind, state, table, view);
    TableManagerKeepGeometry(state, kept);
    // The pointers are good for this run only. Once cleared, Entry finds no viewport and Refill,
    // RefreshCounts and MakeCurrent do nothing.
    run = LayersRun{};
    RestoreDialogViewFocus(view);
    return confirmed;
}
