#pragma once

// The layer draw-order window: a small tool window over a view that lists the layers of the view's drawing
// from top to bottom in drawing order (the top row's layer is drawn last, on top of all others). A click on
// a row's bulb switches the layer on or off, a right click on it isolates the layer, and dragging a name to
// another place re-numbers the layers' order values, sorts the layer table by them and regroups the
// entities of the block the view shows by layer, so that the screen and the saved drawing follow the new
// order. One window exists at a time, for the view that opened it; view command 502 opens and closes it.
// Its place and size are kept in the engine settings (LAYORD_X, LAYORD_Y, LAYORD_W, LAYORD_H).

#include <cstdint>
#include <vector>

#include "platform/win_defs.h"

class VzWindow;
class VzDrawing;
class VzDbLayer;
class VzDC;

class CLayerWnd {
public:
    static constexpr int kRowHeight = 20;
    static constexpr int kIconWidth = 18;  // the bulb column: x below this
    static constexpr int32_t kLayerVisibleProp = 4115;

    struct Row {
        VzDbLayer* layer = nullptr;
        int32_t position = 0;  // 10 * (row + 1) after a reload
    };

    static CLayerWnd& Instance();

    // Opens the window for the view (nothing when it is open). False when no window could be made.
    bool Open(VzWindow& view);
    // Destroys the window; the view is forgotten.
    void Close();
    bool IsOpen() const { return window_ != nullptr; }
    // Rebuilds the rows from the drawing's layer table (top row: the table's last layer) and repaints.
    void Reload();
    // Takes the view and its drawing, then Reload (the owner view's layer table was rebuilt).
    void ReloadFor(VzWindow& view);

    // The engine's listener: a layer table changed (property 4115: a layer switched on or off).
    void OnLayerTableChanged(const VzDrawing* drawing, int32_t propId);
    // Takes the drawing the owner view shows now when it is another one (or none); true when it was.
    bool FollowView();

    // The drop of a dragged row just above row `targetRow` (the row count: below the last row). A drop on
    // the dragged row's own place, or just below it, changes nothing: false. Otherwise the layers take the
    // order values of their new rows (top row 10 * n ... bottom row 10), the layer table is sorted by them,
    // the entities of the view's block are regrouped by layer, and the view is redrawn.
    bool Drop(int draggedRow, int targetRow);

    HWND Window() const { return window_; }
    VzWindow* View() const;
    VzDrawing* Drawing() const { return drawing_; }
    const std::vector<Row>& Rows() const { return rows_; }
    int FirstVisibleRow() const { return firstVisible_; }
    int RowsPerPage() const { return rowsPerPage_; }
    int DraggedRow() const { return dragged_; }
    // The outer size the window is made with (its last size + 1).
    int OuterWidth() const { return outerWidth_; }
    int OuterHeight() const { return outerHeight_; }
    // Back to the state of a new process (tests).
    void Reset();

private:
    CLayerWnd() = default;
    static intptr_t WndProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    bool OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    void Paint(VzDC& dc, int width, int height);
    void UpdateScrollBar();
    void OnSize(int width, int height);
    void OnScroll(int code);
    void OnLeftDown(int x, int y);
    void OnMouseMove(int y);
    void OnLeftUp(int y);
    void OnRightDown(int x, int y);
    void EndDrag();
    void RedrawView();

    HWND window_ = nullptr;
    const void* view_ = nullptr;  // the owner view, resolved through VzWindow::FromHandle at each use
    VzDrawing* drawing_ = nullptr;
    std::vector<Row> rows_;
    int firstVisible_ = 0;
    int rowsPerPage_ = 5;
    int outerWidth_ = 150, outerHeight_ = 400;
    int clientWidth_ = 100, clientHeight_ = 100;
    bool dragging_ = false;
    bool dropping_ = false;
    int dragged_ = -1;
    int markerRow_ = -1;  // the insertion marker's row (relative to the first visible row), -1: not drawn
};

// View command 502: closes the window when it is open, else opens it for the view; the view keeps the
// keyboard focus.
void ToggleLayerOrderWindow(VzWindow& view);
