#pragma once

// "Select Font": every font a text style can use, in a grid: first the engine's own vector fonts (held in
// memory, on a light green background), then the fonts of the font list: the vector font files of the font
// folder and the system's TrueType and OpenType families as the font configuration lists them. The user
// picks one by OK or a double click; the check box sorts vector fonts apart from TrueType fonts.

#include <cstdint>
#include <string>

#include "dialogs/grid_window.h"
#include "platform/win_defs.h"

struct VzDialogView;

inline constexpr int kSelectFontDialogId = 1928;
inline constexpr int kSelectFontGridId = 101;
inline constexpr int kSelectFontSeparateId = 102;
inline constexpr int kSelectFontOkId = 901;
inline constexpr int kSelectFontHelpNumber = 35;
inline constexpr size_t kSelectFontMaxRows = 1000;
// Row background of the fonts held in memory.
inline constexpr COLORREF kSelectFontMemoryBack = RGB(230, 255, 230);

enum VzSelectFontColumn : int { kSfColName = 0, kSfColFile, kSfColSize };

// The font kinds the dialog takes and gives.
enum : int { kSelectFontVector = 0, kSelectFontTrueType = 1 };

// One font of the list.
struct VzFontChoice {
    bool inMemory = false;
    bool trueType = false;
    std::u16string name;
    std::u16string fileName;
    int64_t fileSize = 0;
};

class CSfRow : public CQyTRow {
public:
    explicit CSfRow(VzFontChoice font) : font_(std::move(font)) {}
    const VzFontChoice& Font() const { return font_; }
    bool GetCellText(CQyGridWnd* grid, int columnId, char16_t* buffer, int capacity) override;
    void PutCellText(CQyGridWnd*, int, const char16_t*) override {}  // the list is read-only
    int Compare(const CQyTRow* other, int columnId, bool ascending) override;

private:
    VzFontChoice font_;
};

// The fonts offered, in list order (at most kSelectFontMaxRows).
std::vector<VzFontChoice> SelectableFonts();

// Runs the dialog over the view's window. `name` and `kind` (kSelectFont...) select the first row of that
// name (a TrueType row first when the kind is TrueType); on OK they become the chosen font's, and true is
// returned. Cancel and the close box change nothing.
bool RunSelectFontDialog(const VzDialogView* view, std::u16string& name, int& kind);

// The grid of the dialog (its rows exist while the dialog runs), and whether vector and TrueType fonts are
// sorted apart (kept while the library is loaded).
CQyGridWnd& SelectFontGrid();
bool& SelectFontSeparatesKinds();

// The small picture of a font's kind at (x, y), 15 by 15 pixels (shared with the text styles manager).
void DrawFontKindMark(VzDC* dc, int x, int y, bool trueType);
