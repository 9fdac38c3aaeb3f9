#pragma once

// The Layers dialog: the drawing's layer table in the table-manager frame, one row per layer with its
// status, name, switches, colours, line width, linetype, entity count and description. Cells are changed
// by clicks (switches, colours, linetype) and by in-place editing (name, width, description); the records
// change at once, and layers marked deleted go when the dialog is confirmed.

#include <cstdint>
#include <string_view>

#include "dialogs/table_manager.h"

struct VzDialogView;
class VzDrawing;
class VzDbLayer;
class VzDbViewport;

// Control ids and numbers of the dialog.
inline constexpr int kLayersDialogId = 1922;
inline constexpr int kLayersNewId = 104;
inline constexpr int kLayersDeleteId = 105;
inline constexpr int kLayersCurrentId = 106;
inline constexpr int kLayersLabelId = 107;
inline constexpr int kLayersGridId = 109;
inline constexpr int kLayersApplyToolbarId = 113;  // a hidden check box nothing reads
inline constexpr intptr_t kLayersConfirmResult = 971;
inline constexpr int kLayersHelpNumber = 11;

// The grid's column ids.
enum VzLayerColumn : int {
    kLayColStatus = 0, kLayColName, kLayColOn, kLayColLock, kLayColColor, kLayColFillColor, kLayColWidth,
    kLayColLinetype, kLayColPrint, kLayColOsnap, kLayColObjects, kLayColDescription, kLayColCount
};

// Context menu commands.
enum VzLayerMenu : int {
    kLayMenuCurrent = 2, kLayMenuNew, kLayMenuDelete, kLayMenuUnlockAll, kLayMenuViewAll, kLayMenuClear,
    kLayMenuLoadShapefile
};

// One row of the grid: a layer.
class CLayRow : public VzManagerRow {
public:
    explicit CLayRow(VzDbLayer* layer);
    VzDbLayer* Layer() const { return static_cast<VzDbLayer*>(Record()); }
    bool GetCellText(CQyGridWnd* grid, int columnId, char16_t* buffer, int capacity) override;
    void PutCellText(CQyGridWnd* grid, int columnId, const char16_t* text) override;
    int Compare(const CQyTRow* other, int columnId, bool ascending) override;
};

// Runs the dialog over the view's window for the drawing. True when it was confirmed with OK. With a
// viewport the dialog edits that viewport's own layer settings: the status column lists the layer in the
// viewport or not (a double click switches), switches, colours, widths and linetypes go to the viewport's
// entry of a listed layer, and the toolbar and context menu are not available.
bool RunLayersDialog(const VzDialogView* view, VzDrawing& drawing, VzDbViewport* viewport = nullptr);

// What the dialog remembers between runs (window place and size, column widths) and its grid.
VzTableManagerState& LayersDialogState();

// A typed line width: -3 ("Default") for a text beginning with "Def" in any case or a number outside 0 to
// 32.75; otherwise the leading number in thousandths (0 when the text does not begin with one).
int32_t ParseLayerWidthText(std::u16string_view text);
// The width as shown: "Default" for -3, else the value in units with `decimals` decimals, zeros trimmed.
std::u16string LayerWidthText(int32_t width, int decimals);
