#pragma once

// The two dialogs the point styles manager opens for one point style: "Set Point Type" edits the point mode
// (the symbol drawn at each point and the circle, square, rhomb and filled options) and the point size,
// "Select Text Style" picks the text style of the style's labels, or none. Each shows a live preview of
// what its values give, drawn in a drawing of the dialog's own.

#include <cstdint>

struct VzDialogView;
class VzDbPntStyle;
class VzDbTextStyle;

// Control ids of "Set Point Type" (a script fills and presses them as a user would).
namespace point_type_ids {
inline constexpr int kSymbolLabel = 101;
inline constexpr int kSymbolList = 102;   // line index = symbol (mode bits 0-4)
inline constexpr int kOptionsGroup = 103;
inline constexpr int kCircleCheck = 104;  // mode bit 5
inline constexpr int kSquareCheck = 105;  // mode bit 6
inline constexpr int kRhombCheck = 106;   // mode bit 7
inline constexpr int kFilledCheck = 107;  // mode bit 8
inline constexpr int kSizeLabel = 109;
inline constexpr int kSizeEdit = 110;
inline constexpr int kUnitList = 111;     // line 0 drawing units, line 1 percent of the window height
inline constexpr int kPointPreviewGroup = 112;
inline constexpr int kPointPreviewFrame = 113;
}  // namespace point_type_ids

// Control ids of "Select Text Style".
namespace select_text_style_ids {
inline constexpr int kStyleList = 102;    // a blank first line (none), then the styles; item data: the id
inline constexpr int kStylePreviewGroup = 103;
inline constexpr int kStylePreviewFrame = 104;
}  // namespace select_text_style_ids

// Template ids.
inline constexpr int kPointTypeDialogId = 0x78c;
inline constexpr int kSelectTextStyleDialogId = 0x7a4;

// Help numbers of the Help event.
inline constexpr int kPointTypeHelpNumber = 32;
inline constexpr int kSelectTextStyleHelpNumber = 31;

// "Set Point Type", modal over the view (may be null). The mode and the size (above 0 drawing units,
// below 0 a percentage of the window height) change only on OK, which returns true. A size that does not
// read as a number is read as 0. False also when the dialog cannot run (it is open already, no
// application).
bool RunPointTypeDialog(const VzDialogView* view, int32_t& mode, double& size);

// "Select Text Style" for the text styles of the view's drawing (false without one), the preview showing
// the point styles manager's sample text. On OK (or a double click on a line) `style` becomes the chosen
// style, or null for the blank line, and true is returned.
bool RunSelectTextStyleDialog(const VzDialogView* view, VzDbTextStyle*& style);

// What the point styles manager does with each dialog for one of its styles: on OK the style takes the
// mode and size (a size of exactly 0 stored as -1), or the chosen text style (none clears it).
bool EditPointStyleType(const VzDialogView* view, VzDbPntStyle& style);
bool EditPointStyleTextStyle(const VzDialogView* view, VzDbPntStyle& style);
