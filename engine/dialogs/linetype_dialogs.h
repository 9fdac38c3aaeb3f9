#pragma once

// The linetype dialogs. Select Linetype lets another dialog pick one linetype of a drawing from a grid of
// the drawing's linetypes (name and description).

#include "dialogs/grid_window.h"
#include "platform/win_defs.h"

struct VzDialogView;
class VzDrawing;
class VzDbLinetype;

inline constexpr int kSelectLinetypeDialogId = 1926;
inline constexpr int kSelectLinetypeGridId = 102;
inline constexpr int kSelectLinetypeOkId = 901;

// A grid row of Select Linetype: one linetype; its texts cannot be edited.
class CSltRow : public CQyTRow {
public:
    explicit CSltRow(VzDbLinetype* linetype) : linetype_(linetype) {}
    VzDbLinetype* Linetype() const { return linetype_; }
    bool GetCellText(CQyGridWnd* grid, int columnId, char16_t* buffer, int capacity) override;
    void PutCellText(CQyGridWnd*, int, const char16_t*) override {}
    int Compare(const CQyTRow* other, int columnId, bool ascending) override;

private:
    VzDbLinetype* linetype_;
};

// Runs Select Linetype over `owner` on the drawing's linetypes, `linetype` selected at first. True on OK
// with a row selected; the chosen linetype is then written back. The owner is repainted afterwards.
bool RunSelectLinetypeDialog(HWND owner, const VzDialogView* view, VzDrawing& drawing, VzDbLinetype*& linetype);

// The grid of the running (or last) Select Linetype dialog.
CQyGridWnd& SelectLinetypeGrid();
