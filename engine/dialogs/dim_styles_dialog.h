#pragma once

// "Dimension Styles": the dimension styles of a drawing in a list with their use counts; New, Delete,
// Rename and Set Current; three pages (Geometry, Text, Units) that edit every setting of the selected style;
// a preview that draws sample dimensions of the selected style through the engine's own dimension entities.
//
// The dialog works on the drawing's styles as they are, so that the list, the pages and the preview always
// show the stored values; what it changed is kept only when it ends with OK. Cancel (or the close box) puts
// back every style as it was when the dialog opened (settings, text style, name, marks, the current style)
// and removes the styles it added. On OK the styles marked deleted leave the table.

#include <cstdint>
#include <string>

#include "dialogs/dialogs_state.h"
#include "platform/win_defs.h"

struct VzDialogView;
class VzDrawing;
class VzDbDimStyle;

// Control ids of the main dialog (a script fills and presses them as a user would).
namespace dim_styles_ids {
inline constexpr int kStyleList = 102;      // owner-drawn; item data: the style's serial number
inline constexpr int kCurrentLabel = 105;
inline constexpr int kCurrentName = 106;
inline constexpr int kPreviewKindList = 107;
inline constexpr int kPreviewFrame = 109;
inline constexpr int kNew = 110;
inline constexpr int kDelete = 111;
inline constexpr int kSetCurrent = 112;
inline constexpr int kRename = 113;
inline constexpr int kGeometryPage = 114;
inline constexpr int kTextPage = 115;
inline constexpr int kUnitsPage = 116;
}  // namespace dim_styles_ids

// Control ids of the Geometry page.
namespace dim_geometry_ids {
inline constexpr int kExtBeyond = 217;
inline constexpr int kExtOffset = 219;
inline constexpr int kCenterType = 233;   // lines: none, mark, line
inline constexpr int kCenterSize = 235;
inline constexpr int kArrow1 = 243;       // lines: the 20 arrow shapes in code order
inline constexpr int kArrow2 = 245;
inline constexpr int kLeaderArrow = 247;
inline constexpr int kArrowSize = 249;
inline constexpr int kArrow1Picture = 251;  // the shapes chosen in the three lists
inline constexpr int kArrow2Picture = 252;
inline constexpr int kLeaderPicture = 253;
}  // namespace dim_geometry_ids

// Control ids of the Text page.
namespace dim_text_ids {
inline constexpr int kTextStyle = 303;    // sorted: the display names of the drawing's text styles
inline constexpr int kTextHeight = 307;
inline constexpr int kFrame = 308;
inline constexpr int kVertical = 313;     // lines: centred (0), above (1)
inline constexpr int kHorizontal = 315;   // lines: horizontal (stores 1), aligned (stores 0)
inline constexpr int kOffset = 317;
}  // namespace dim_text_ids

// Control ids of the Units page.
namespace dim_units_ids {
inline constexpr int kLinearFormat = 403;     // line = format - 1
inline constexpr int kLinearPrecision = 405;
inline constexpr int kSeparator = 407;        // '.', ',', ' '
inline constexpr int kRoundOff = 409;
inline constexpr int kPrefix = 411;
inline constexpr int kSuffix = 413;
inline constexpr int kMeasureScale = 415;
inline constexpr int kLinearZeros = 416;
inline constexpr int kAngularFormat = 423;    // line = format
inline constexpr int kAngularPrecision = 425;
inline constexpr int kAngularZeros = 426;
inline constexpr int kOverallScale = 452;
}  // namespace dim_units_ids

// Template ids.
inline constexpr int kDimStylesDialogId = 2006;
inline constexpr int kDimGeometryPageId = 2007;
inline constexpr int kDimTextPageId = 2008;
inline constexpr int kDimUnitsPageId = 2009;

// Help number of the Help event.
inline constexpr int kDimStylesHelpNumber = 17;

// What the style dialogs keep while the engine is loaded: their places and the chosen preview sample.
struct VzStyleDialogsKept {
    VzKeptPlace dimStylesPlace;
    VzKeptPlace fillingStylesPlace;
    int32_t dimPreviewKind = 0;  // 0 mix, 1 linear, 2 angular, 3 radius, 4 ordinate, 5 leader

    void Reset() { *this = VzStyleDialogsKept{}; }
};
VzStyleDialogsKept& StyleDialogsKept();

// The dialog, modal over the view, for the drawing's dimension styles; true when it ended with OK. The
// engine's events are off while it runs. A locked drawing is shown but nothing is stored. False at once
// when the dialog is open already.
bool RunDimStylesDialog(const VzDialogView* view, VzDrawing& drawing);

// ---- the pages, run over the main dialog for the style it edits ----
// Each fills its controls from the style and stores its fields on OK (true). The lists of the Geometry page
// (first and second arrowhead) and of the Units page (formats, precisions, separator) store at once.
// `locked`: nothing is stored.
bool RunDimGeometryPage(HWND parent, VzDbDimStyle& style, bool locked);
bool RunDimTextPage(HWND parent, VzDbDimStyle& style, bool locked);
bool RunDimUnitsPage(HWND parent, VzDbDimStyle& style, bool locked);

// The lines of the precision lists: a zero value in the linear format (1 scientific ... 5 fractional, any
// other decimal) or the angular format (0 degrees ... 3 radians, any other degrees) at precision 0 to 8.
std::u16string DimLinearPrecisionSample(int32_t format, int precision);
std::u16string DimAngularPrecisionSample(int32_t format, int precision);
