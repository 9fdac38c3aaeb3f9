#pragma once

// The linetype dialogs. Load Linetypes reads a linetype file (.lin) and adds the definitions the user
// marks to the drawing, or reloads those it holds already. Select Linetype lets another dialog pick one
// linetype of a drawing from a grid of the drawing's linetypes (name and description).

#include <string>

#include "database/linetype.h"
#include "dialogs/grid_window.h"
#include "platform/win_defs.h"

struct VzDialogView;
class VzDrawing;
class VzDbLinetype;
class VzLinetypePreview;

inline constexpr int kLoadLinetypesDialogId = 1925;
inline constexpr int kLoadLinetypesGridId = 105;
inline constexpr int kLoadLinetypesFileId = 111;
inline constexpr int kLoadLinetypesPathId = 112;
inline constexpr int kLoadLinetypesLabelId = 113;
inline constexpr int kSelectLinetypeDialogId = 1926;
inline constexpr int kSelectLinetypeGridId = 102;
inline constexpr int kSelectLinetypeOkId = 901;
inline constexpr int kSelectLinetypePreviewId = 103;

// A grid row of Load Linetypes: one definition read from the file, owning its texts. Rows sort by name.
class CLoadLtRow : public CQyTRow {
public:
    explicit CLoadLtRow(VzLinFileDefinition definition) : definition_(std::move(definition)) {}
    const VzLinFileDefinition& Definition() const { return definition_; }
    bool GetCellText(CQyGridWnd* grid, int columnId, char16_t* buffer, int capacity) override;
    void PutCellText(CQyGridWnd*, int, const char16_t*) override {}
    int Compare(const CQyTRow* other, int columnId, bool ascending) override;

private:
    VzLinFileDefinition definition_;
};

// Runs Load Linetypes over `owner` for the drawing. Asks for a file first when the remembered one does not
// exist (Cancel: false). With OK the marked definitions are added, or reloaded into linetypes of the same
// name after a question. True when anything was added or reloaded; `linetype` receives the last one added
// (or reloaded after a question) and `reloaded` tells whether an existing linetype took a new definition.
bool RunLoadLinetypesDialog(HWND owner, VzDrawing& drawing, VzDbLinetype*& linetype, bool& reloaded);
// Fills the grid from a linetype file; false, the rows kept, when the file cannot be read.
bool FillLoadLinetypesGrid(CQyGridWnd& grid, std::u16string_view path);
// The linetype file the Load dialog reads (at first the engine's default linetype file).
std::u16string& RememberedLinetypeFile();
CQyGridWnd& LoadLinetypesGrid();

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
// The line preview of the running Select Linetype dialog (null while none runs).
const VzLinetypePreview* SelectLinetypePreview();
