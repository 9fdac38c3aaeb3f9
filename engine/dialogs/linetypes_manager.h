#pragma once

// The Linetypes manager: the drawing's linetypes in the table-manager frame, with their pattern length,
// scale, use count, description and definition. Linetypes are loaded from linetype files (Load
// Linetypes), renamed, rescaled, described, made current and marked deleted; OK removes the marked ones.
// While the drawing is locked the toolbar, edits and making current do nothing.

#include <string>

#include "dialogs/table_manager.h"

struct VzDialogView;
class VzDrawing;
class VzDbLinetype;
class VzLinetypePreview;

inline constexpr int kLinetypesDialogId = 1924;
inline constexpr int kLinetypesLoadId = 101;
inline constexpr int kLinetypesDeleteId = 102;
inline constexpr int kLinetypesCurrentId = 103;
inline constexpr int kLinetypesLabelId = 104;
inline constexpr int kLinetypesGridId = 105;
inline constexpr int kLinetypesPreviewId = 106;

enum VzLinetypeColumn : int {
    kLtColStatus = 0, kLtColName, kLtColLength, kLtColScale, kLtColRefs, kLtColDescription, kLtColFormat
};

// One row of the manager: a linetype.
class CLtRow : public VzManagerRow {
public:
    explicit CLtRow(VzDbLinetype* linetype) : VzManagerRow(linetype) {}
    VzDbLinetype* Linetype() const { return static_cast<VzDbLinetype*>(Record()); }
    bool GetCellText(CQyGridWnd* grid, int columnId, char16_t* buffer, int capacity) override;
    void PutCellText(CQyGridWnd* grid, int columnId, const char16_t* text) override;
    int Compare(const CQyTRow* other, int columnId, bool ascending) override;
};

// Runs the manager over the view's window for the drawing; true when it was closed with OK.
bool RunLinetypesManager(const VzDialogView* view, VzDrawing& drawing);
VzTableManagerState& LinetypesManagerState();
// The line preview of the running manager (null while none runs).
const VzLinetypePreview* LinetypesManagerPreview();
