#pragma once

// The text styles manager: the drawing's text styles in the table-manager frame, one row per style with
// its status, name, font, solid switch, height, width factor, obliquing angle, use count and description,
// and under the grid a preview that draws a sample text with the selected style. Fonts are chosen in
// "Select Font". The records change as the user edits them; OK removes the styles marked deleted and
// recomputes the drawing's texts; Cancel gives every style back as it was when the dialog opened. While
// the drawing is locked nothing is stored.

#include <string>

#include "dialogs/table_manager.h"

struct VzDialogView;
class VzDrawing;
class VzDbTextStyle;

inline constexpr int kTextStylesNewId = 101;
inline constexpr int kTextStylesDeleteId = 102;
inline constexpr int kTextStylesCurrentId = 103;
inline constexpr int kTextStylesLabelId = 104;
inline constexpr int kTextStylesGridId = 105;
inline constexpr int kTextStylesPreviewGroupId = 106;
inline constexpr int kTextStylesPreviewId = 107;
inline constexpr int kTextStylesSampleId = 108;
inline constexpr int kTextStylesUpdateId = 109;
inline constexpr int kTextStylesHelpNumber = 15;
// The sample text when none is remembered, and the longest one kept.
inline constexpr std::u16string_view kTextStylesDefaultSample = u"ABCDefgh1234567890";
// The font cell's colour when the style's font is not the one it asks for.
inline constexpr COLORREF kTextStyleSubstitutedColor = RGB(192, 0, 0);

enum VzTextStyleColumn : int {
    kTsColStatus = 0, kTsColName, kTsColFont, kTsColSolid, kTsColHeight, kTsColWidth, kTsColOblique, kTsColRefs,
    kTsColDescription, kTsColCount
};

// Context menu commands.
enum VzTextStyleMenu : int { kTsMenuCurrent = 2, kTsMenuNew = 3, kTsMenuDelete = 4, kTsMenuMonoWidth = 8 };

class CTsRow : public VzManagerRow {
public:
    explicit CTsRow(VzDbTextStyle* style) : VzManagerRow(style) {}
    VzDbTextStyle* Style() const { return static_cast<VzDbTextStyle*>(Record()); }
    bool GetCellText(CQyGridWnd* grid, int columnId, char16_t* buffer, int capacity) override;
    void PutCellText(CQyGridWnd* grid, int columnId, const char16_t* text) override;
    int Compare(const CQyTRow* other, int columnId, bool ascending) override;
};

// Runs the manager over the view's window for the drawing; true when it was closed with OK.
bool RunTextStylesManager(const VzDialogView* view, VzDrawing& drawing);
VzTableManagerState& TextStylesManagerState();

// The font cell as shown: the font file name the style asks for, followed by " (" the name of the font
// actually used ")" when that is another font (`substituted` then true).
std::u16string TextStyleFontCell(const VzDbTextStyle& style, bool* substituted);
