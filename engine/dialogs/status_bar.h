#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/live_registry.h"
#include "platform/dc.h"
#include "platform/win_defs.h"

// The simple status bar a host places in one of its windows: a child window divided into cells, each with
// an id, a left edge and a text, drawn flat with a frame and separators. The host adds cells, places the
// bar, sets texts and asks for repaints through the vzStatbar... exports.

// One cell of a status bar.
struct CStbText {
    int64_t id = 0;       // the host's number of the cell; ids need not be unique
    int32_t left = 2;     // left edge in pixels, at least 2
    int32_t width = 0;    // 0 until computed at paint time (see VzStatusBar::ComputeCellWidths)
    std::u16string text;  // empty: no text
};

class VzStatusBar {
public:
    static constexpr uint32_t kTag = 0x69F46C96u;
    static constexpr int32_t kMinLeft = 2;
    static constexpr int32_t kDefaultHeight = 23;
    static constexpr int32_t kMinHeight = 6;
    // A computed cell width is kept only below this; a wider gap leaves the cell running to the right edge.
    static constexpr int32_t kMaxComputedWidth = 2000;
    static constexpr size_t kMaxFontFace = 31;

    // The first field, so that a handle can be recognised by it; cleared when the bar is deleted.
    uint32_t tag = kTag;

    // Creates the bar with its window as a visible child of `parent` (an engine window or a host widget).
    // Null when the window cannot be made; nothing is kept then.
    static VzStatusBar* Create(HWND parent);
    // The bar behind a host's handle: null for null, freed or foreign handles and for a deleted bar.
    static VzStatusBar* FromHandle(const void* handle);
    // Destroys the window when it still exists and frees the bar with its cells.
    static void Delete(VzStatusBar* bar);

    // Appends a cell (a left edge below 2 becomes 2) with no width and no text.
    void AddCell(int64_t id, int32_t left);
    // Sets the text of the first cell with the id (empty text: none). False when no cell has the id.
    bool SetCellText(int64_t id, std::u16string_view text);
    // Moves and sizes the window (a height below 6 becomes 23) and keeps the size for painting; nothing
    // changes when the window is gone.
    void Resize(int x, int y, int width, int height);
    // Asks for a repaint of the whole bar.
    void Redraw();
    // Gives every cell without a width that has a following cell the distance to the next cell's left edge
    // minus 1, when that is a usable width (1 to 1999 pixels); the cell keeps it from then on.
    void ComputeCellWidths();
    // Draws the bar into `dc` as its window shows it.
    void Paint(VzDC& dc);

    HWND Window() const { return window_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    const std::vector<CStbText>& Cells() const { return cells_; }
    COLORREF BackgroundColor() const { return background_; }
    COLORREF FrameColor() const { return frameColor_; }
    COLORREF TextColor() const { return textColor_; }

    // ---- the looks a host reads and writes through the property functions; none repaints the bar ----
    // Height in pixels as painted (not the window's: Resize places the window).
    void SetHeight(int32_t height) { height_ = height; }
    // The face of the cell texts: the first kMaxFontFace characters are kept.
    const std::u16string& FontFace() const { return fontFace_; }
    void SetFontFace(std::u16string_view face) { fontFace_.assign(face.substr(0, kMaxFontFace)); }
    int32_t FontHeight() const { return fontHeight_; }
    void SetFontHeight(int32_t height) { fontHeight_ = height; }
    // Distance of the cell texts from the top of the bar in pixels.
    int32_t TextTop() const { return textTop_; }
    void SetTextTop(int32_t top) { textTop_ = top; }
    void SetTextColor(COLORREF color) { textColor_ = color; }
    void SetBackgroundColor(COLORREF color) { background_ = color; }
    void SetFrameColor(COLORREF color) { frameColor_ = color; }

    VzStatusBar(const VzStatusBar&) = delete;
    VzStatusBar& operator=(const VzStatusBar&) = delete;

private:
    VzStatusBar();
    ~VzStatusBar();
    static intptr_t WindowProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);

    VzLiveMark live_;
    HWND window_ = nullptr;
    int32_t width_ = 100;
    int32_t height_ = kDefaultHeight;
    COLORREF background_ = 0;
    COLORREF frameColor_ = 0xB48080;
    COLORREF textColor_ = 0;
    int32_t textTop_ = 5;
    std::u16string fontFace_;  // with a face and a non-zero height the texts use that font
    int32_t fontHeight_ = 15;
    std::vector<CStbText> cells_;
};
