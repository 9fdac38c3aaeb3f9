#pragma once

// The point styles manager: the drawing's point styles in the table-manager frame, one row per style with
// its status, name, block and block scale, label text style and height, snap and fixed switches, use count
// and description, and under the grid a preview that draws a sample point with its label in the selected
// style. The block, the text style and the point symbol are chosen in "Select Block", "Select Text Style"
// and "Set Point Type". The records change as the user edits them; OK removes the styles marked deleted;
// Cancel gives every style back as it was when the dialog opened.

#include <string>

#include "dialogs/table_manager.h"

struct VzDialogView;
class VzDrawing;
class VzDbPntStyle;
class VzDbPoint;

inline constexpr int kPointStylesNewId = 101;
inline constexpr int kPointStylesDeleteId = 102;
inline constexpr int kPointStylesCurrentId = 103;
inline constexpr int kPointStylesLabelId = 104;
inline constexpr int kPointStylesGridId = 105;
inline constexpr int kPointStylesPreviewGroupId = 106;
inline constexpr int kPointStylesPreviewId = 107;
inline constexpr int kPointStylesSampleId = 108;
inline constexpr int kPointStylesUpdateId = 109;
inline constexpr int kPointStylesPointTypeId = 110;
inline constexpr int kPointStylesHelpNumber = 16;
inline constexpr std::u16string_view kPointStylesDefaultSample = u"pt07";

enum VzPointStyleColumn : int {
    kPsColStatus = 0, kPsColName, kPsColBlock, kPsColScale, kPsColTextStyle, kPsColHeight, kPsColSnap, kPsColFixed,
    kPsColRefs, kPsColDescription, kPsColCount
};

class CPsRow : public VzManagerRow {
public:
    explicit CPsRow(VzDbPntStyle* style) : VzManagerRow(style) {}
    VzDbPntStyle* Style() const { return static_cast<VzDbPntStyle*>(Record()); }
    bool GetCellText(CQyGridWnd* grid, int columnId, char16_t* buffer, int capacity) override;
    void PutCellText(CQyGridWnd* grid, int columnId, const char16_t* text) override;
    int Compare(const CQyTRow* other, int columnId, bool ascending) override;
};

// Runs the manager over the view's window for the drawing; true when it was closed with OK.
bool RunPointStylesManager(const VzDialogView* view, VzDrawing& drawing);
VzTableManagerState& PointStylesManagerState();
// The sample point of the running manager's preview (null while none runs).
const VzDbPoint* PointStylesPreviewPoint();
