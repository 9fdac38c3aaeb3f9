#pragma once

// "Print": the printer chosen (name, resolution, paper, printable area, margins) and the print options of a
// view's page: which part of the drawing is printed (the visible area, the extents, a picked window or the
// printable area of the page's paper), at which scale, where on the sheet, in how many copies and whether
// in black only. From it the user changes the printer, asks for print preview, picks a window in the view
// or opens "Printer Raster Mode", the engine-wide raster print options.

#include <cstdint>

#include "dialogs/dialogs_state.h"
#include "platform/win_defs.h"

class VzWindow;
struct VzPagePrintSettings;
struct VzPrinterPage;

inline constexpr int kPrintDialogId = 0x76f;
inline constexpr int kPrintRasterDialogId = 0x770;

// Control ids (a script fills and presses them as a user would).
namespace print_dialog_ids {
inline constexpr int kDeviceGroup = 101;
inline constexpr int kNameLabel = 102, kName = 103;
inline constexpr int kResolutionLabel = 104, kResolution = 105;
inline constexpr int kPaperLabel = 106, kPaper = 107;
inline constexpr int kPrintableLabel = 108, kPrintable = 109;
inline constexpr int kMarginsLabel = 110, kMargins = 111;
inline constexpr int kChange = 112;
inline constexpr int kAreaGroup = 120;
inline constexpr int kAreaList = 121;
inline constexpr int kPick = 125;
inline constexpr int kScaleGroup = 141;
inline constexpr int kScaleLabel = 142;
inline constexpr int kNumerator = 143, kDenominator = 144;
inline constexpr int kFit = 145;
inline constexpr int kScaleLineweights = 146;
inline constexpr int kOffsetGroup = 151;
inline constexpr int kCentre = 152;
inline constexpr int kOffsetX = 153, kOffsetXUnit = 154, kOffsetY = 155, kOffsetYUnit = 156;
inline constexpr int kCopiesLabel = 161, kCopies = 162;
inline constexpr int kBlack = 163;
inline constexpr int kPreview = 171;
inline constexpr int kRaster = 173;
// Printer Raster Mode.
inline constexpr int kRasterOn = 101;
inline constexpr int kRasterSave = 102;
inline constexpr int kRasterFile = 104;
inline constexpr int kRasterBrowse = 105;
}  // namespace print_dialog_ids

// How the Print dialog ended.
enum VzPrintDialogEnd : int {
    kPrintDialogCancelled = 0,
    kPrintDialogPrint = 1,
    kPrintDialogPick = 2,     // pick the print window in the view, then show the dialog again
    kPrintDialogPreview = 3,
};

// The area kinds of the print options (their option byte): 0 not chosen yet.
inline constexpr uint8_t kPrintAreaDisplay = 1, kPrintAreaExtents = 2, kPrintAreaWindow = 3, kPrintAreaPaper = 4;

// The scale that fits the area onto the printable part of the sheet (landscape: the area's height along the
// paper's first side), and the denominator that goes with the numerator for it. False (nothing changed)
// for an area or a sheet with no room.
bool FitPrintScale(VzPagePrintSettings& prm, const VzPrinterPage& page);
// The offsets that centre the area, at the current scale, on the printable part of the sheet.
void CentrePrintOffsets(VzPagePrintSettings& prm, const VzPrinterPage& page);

// Runs "Print" over the view's window on the view's print options and the engine's printer. Ends 1, 2, 3
// store the options into the view's page; 0 (Cancel, the close box) leaves them as they were; -1 when the
// dialog cannot run.
int RunPrintDialog(VzWindow& view);

// Runs "Printer Raster Mode" over `parent` on working copies of the engine's raster print options; OK (1)
// stores them (an empty file name clears the stored one), Cancel and the close box give 0; -1 when the
// dialog cannot run.
int RunPrintRasterDialog(HWND parent);

// What the print dialogs remember while the engine is loaded: where "Print" was left.
struct VzPrintDialogsState {
    VzKeptPlace printPlace;
    void Reset() { *this = VzPrintDialogsState{}; }
};
VzPrintDialogsState& PrintDialogsState();
