#pragma once

// The drawing information dialog ("Paramètres du dessin"): the settings of the drawing a view shows and
// what it holds, by group: file and counts, view colours, curve resolutions, explode options, view limits,
// the snap rectangle and further drawing, view and engine switches. Most edits act at once on the drawing,
// the view or the engine; only the view limits are edited on copies and written back on OK.
//
// The dialog's place, size, group-list width and column widths are kept in the engine's settings record
// (the DGDPR_ keys of the settings file).

#include <functional>
#include <string>
#include <utility>

#include "dialogs/tree_grid_frame.h"

struct VzDialogView;
struct VzSheetPrm;

inline constexpr int kDrawingInfoDialogId = 1945;
inline constexpr int kDrawingInfoHelpNumber = 65;

// Groups.
enum : int {
    kDprGroupFile = 1000,
    kDprGroupColors = 2000,
    kDprGroupResolution = 3000,
    kDprGroupExplode = 4000,
    kDprGroupLimits = 5000,
    kDprGroupSnapRect = 6000,
    kDprGroupOther = 7000,
};

// Rows.
enum : int {
    kDprDescription = 1001,
    kDprFileName = 1002,
    kDprPath = 1003,
    kDprIdentifier = 1004,
    kDprEntities = 1005,
    kDprBlocks = 1006,
    kDprLayouts = 1007,
    kDprLayers = 1008,
    kDprLinetypes = 1009,
    kDprTextStyles = 1010,
    kDprDimStyles = 1011,
    kDprPointStyles = 1012,
    kDprImages = 1013,
    kDprFillings = 1014,
    kDprColorBackModel = 2001,
    kDprColorForeModel = 2002,
    kDprColorCursorModel = 2003,
    kDprColorBackPaper = 2004,
    kDprColorPaper = 2005,
    kDprColorForePaper = 2007,
    kDprColorCursorPaper = 2008,
    kDprResText = 3001,
    kDprResCircle = 3002,
    kDprResSpline = 3003,
    kDprExplodeArcs = 4001,
    kDprExplodeBulgePlines = 4002,
    kDprExplodeSimplePlines = 4003,
    kDprExplodeTextSplines = 4004,
    kDprMinPixel = 5001,
    kDprLimXMin = 5002,
    kDprLimYMin = 5003,
    kDprLimXMax = 5004,
    kDprLimYMax = 5005,
    kDprLimOn = 5006,
    kDprSnapOn = 6001,
    kDprSnapLeft = 6002,
    kDprSnapBottom = 6003,
    kDprSnapRight = 6004,
    kDprSnapTop = 6005,
    kDprSnapWidth = 6006,
    kDprSnapHeight = 6007,
    kDprSnapVisible = 6008,
    kDprSnapColorModel = 6009,
    kDprSnapColorPaper = 6010,
    kDprSolidBarcodes = 7001,
    kDprBlockRefGrips = 7002,
    kDprLinetypeView = 7003,
    kDprExtentsOffLayers = 7009,
    kDprRepeatEntityCommands = 7010,
    kDprRasterFill = 7012,
    kDprRasterColor = 7013,
    kDprRasterNoPrint = 7014,
    kDprBlockBasePoints = 7015,
    kDprEntityExtents = 7016,
    kDprLinearPrecision = 7017,
};

// What the dialog needs of its view besides the common record (whose drawing is the one shown). Switches
// and hooks left null are shown empty and do nothing.
struct VzDrawingInfoView {
    const VzDialogView* view = nullptr;
    VzSheetPrm* snapRect = nullptr;           // the view's snap rectangle
    // The view's commands that add an entity add one and end (the row's label says so: "Commandes sur une
    // seule entité"), rather than repeating.
    bool* singleEntityCommands = nullptr;
    bool* blockBasePoints = nullptr;          // the view shows block base points
    bool* entityExtents = nullptr;            // the engine draws every entity's extents
    bool* rasterFill = nullptr;               // engine raster switches: fillings, colours, no-print layers
    bool* rasterColor = nullptr;
    bool* rasterNoPrint = nullptr;
    // The view's linetype visibility bounds (pixels), and their change from a typed "min - max" text
    // (false: refused, nothing changed).
    std::function<std::pair<int, int>()> linetypeRange;
    std::function<bool(std::u16string_view)> setLinetypeRange;
    // Always, as the dialog closes: the view repaints itself.
    std::function<void()> redraw;
};

// Runs the dialog for the drawing of the view's displayed block; false at once without one or while one is
// open. True when it ended with OK.
bool RunDrawingInfoDialog(const VzDrawingInfoView& info);

// The engine-wide raster switches (fillings, colours, no-print layers), registered by the layer that keeps
// them; null until then.
struct VzRasterSwitches {
    bool* fill = nullptr;
    bool* color = nullptr;
    bool* noPrint = nullptr;
};
VzRasterSwitches& EngineRasterSwitches();

// ---- for tests ----
VzTreeGridState& DrawingInfoDialogState();
// The value shown for a row (what the value column draws: texts, numbers, "Oui"/"Non"); empty for colours.
std::u16string DrawingInfoValueText(int rowId);
void ResetDrawingInfoDialog();
