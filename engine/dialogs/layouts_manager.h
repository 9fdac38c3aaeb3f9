#pragma once

// The Layouts manager: the model space and the layouts of a view's drawing in the table-manager frame, in
// tab order, with their status, name, sheet and number of objects. A layout is added, marked deleted (only
// an empty one; the model space never) or undeleted, made current (shown in the view at once), renamed (a
// name no other layout bears, without regard to case) and given another sheet through Page Setup. Every
// change is made on the drawing at once: OK removes nothing and Cancel undoes nothing; OK only stores the
// synchronize-zoom choice and, when it is on, gives every layout the view of the shown block. Layouts
// marked deleted are left out when the drawing is written.

#include <functional>

#include "dialogs/table_manager.h"

struct VzDialogView;
class VzDrawing;
class VzDbBlock;

inline constexpr int kLayoutsDialogId = 1942;
inline constexpr int kLayoutsNewId = 102;
inline constexpr int kLayoutsDeleteId = 103;
inline constexpr int kLayoutsCurrentId = 104;
inline constexpr int kLayoutsLabelId = 105;
inline constexpr int kLayoutsGridId = 106;
inline constexpr int kLayoutsSyncZoomId = 107;
inline constexpr int kLayoutsHelpNumber = 21;

enum VzLayoutColumn : int { kLoColStatus = 0, kLoColName, kLoColPaper, kLoColObjects };

// The state picture of a layout's row.
enum class VzLayoutStatus { Shown, Deleted, HoldsObjects, Empty };

// What the manager needs of the view it runs for.
struct VzLayoutsHost {
    const VzDialogView* view = nullptr;          // owner window, Help, focus
    std::function<VzDbBlock*()> shownBlock;      // the block the view displays (may be null)
    std::function<void(VzDbBlock*)> showBlock;   // displays a block (null: none) and gives the view its focus
    std::function<void()> reread;                // re-reads the displayed block after OK
};

// One row: the model space or a layout.
class CLoRow : public VzManagerRow {
public:
    CLoRow(VzDbBlock* block, int liveCount) : VzManagerRow(block), liveCount_(liveCount) {}
    VzDbBlock* Block() const { return static_cast<VzDbBlock*>(Record()); }
    int LiveCount() const { return liveCount_; }
    bool GetCellText(CQyGridWnd* grid, int columnId, char16_t* buffer, int capacity) override;
    void PutCellText(CQyGridWnd* grid, int columnId, const char16_t* text) override;
    int Compare(const CQyTRow* other, int columnId, bool ascending) override;

private:
    int liveCount_;  // entities without the erased mark when the row was made
};

// Runs the manager modally over the host's view; false at once without a shown block. True on OK.
bool RunLayoutsManager(const VzLayoutsHost& host, VzDrawing& drawing);
VzTableManagerState& LayoutsManagerState();

// The display name of the model space or a layout, and the sheet text of the Paper size column.
std::u16string LayoutDisplayName(const VzDbBlock& block);
std::u16string LayoutPaperText(const VzDbBlock& block);
// The status picture of a row, for the shown block of the view.
VzLayoutStatus LayoutStatusOf(const VzDbBlock& block, const VzDbBlock* shown);
