#pragma once

// Firing routines of the events that view windows and their dialogs report: paint, visible area, mouse,
// keys, snapping, rulers, tabs, selection clicks of a view without a block, the about gesture, commands,
// the magnifier, the navigator and the help button. The view layer calls them with its window handle; each
// follows the firing protocol of events.h (return code 0 first, nothing called without a procedure or
// with events off, the per-firing fields cleared, the record filled, the procedure called) and returns
// the host's return code where the event reads one. A caller reads nothing it needs from the record after
// the call except through these routines.

#include <cstdint>

#include "database/events.h"

// Where the cursor is for a mouse, key or snap event.
struct VzViewPointer {
    void* window = nullptr;
    VzDrawing* drawing = nullptr;    // null when the view shows no block
    VzDbBlock* block = nullptr;
    double x = 0.0;                  // cursor point in drawing units (after snapping)
    double y = 0.0;
    double unitsPerPixel = 0.0;      // drawing units per pixel (mouse move only)
    int32_t pixelX = 0;              // cursor pixel in the view
    int32_t pixelY = 0;
    bool shift = false;
    bool ctrl = false;
};

// A rectangle in drawing units.
struct VzEventBox {
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
};

// 101, the Help button of an engine dialog: delivered even while events are off (the switch is forced on
// for the call and put back). int 1 = the dialog's help number.
void FireHelpEvent(void* window, int32_t helpNumber);

// 102, twice per rendering: phase 0 before the block's entities, phase 1 after them. The drawing is
// reported only with a block. Returns the return code (after phase 0, non-zero skips the block).
int32_t FirePaint(void* window, VzDrawing* drawing, VzDbBlock* block, void* dc, int32_t phase);
// 103, the visible area of a view changed.
void FireViewChanged(void* window);
// 105..110: mouse move (float 3 = units per pixel), left down and up, double click (without the drawing),
// right down and up. An id outside 105..110 fires nothing and returns 0.
// Ints 1, 2 = pixel, 3 = Shift, 4 = Ctrl; floats 1, 2 = point. Returns the return code.
int32_t FireMouseEvent(int32_t id, const VzViewPointer& p);
// 111, a key pressed: int 1 = key code, 2 = the message's flag word, 3, 4 = Shift, Ctrl, 5, 6 = pixel;
// floats 1, 2 = point. Non-zero: the view does not process the key.
int32_t FireKeyDown(const VzViewPointer& p, int32_t key, int32_t flags);
// 122, the cursor overlay of a view waiting for a point, drawn on a new pixel: floats 1, 2 = point,
// 3 = units per pixel; ints 1, 2 = pixel, 3, 4 = Shift, Ctrl.
void FireWaitPoint(const VzViewPointer& p, void* dc);
// 141, an image reference whose picture the engine does not draw: ints 1, 2 = the picture's pixel
// position, 3, 4 = the view's client size, 6 = the placement kind; floats 1, 2 = the picture's pixel size.
struct VzDrawImageArgs {
    int32_t left = 0;
    int32_t top = 0;
    double width = 0.0;
    double height = 0.0;
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    int32_t placement = 0;
};
void FireDrawImage(void* window, VzDrawing* drawing, VzDbBlock* block, VzDbEntity* image, void* dc,
                   const VzDrawImageArgs& args);
// 165, before a view draws a grip: floats 1, 2 = the grip's pixel position, 3..5 = its geometry; ints 1,
// 2 = index, kind. True when the host answered non-zero (the engine does not draw that grip).
bool FireGripDraw(void* window, void* dc, VzDbEntity* owner, double pixelX, double pixelY,
                  const double (&geometry)[3], int32_t index, int32_t kind);
// 112, a view starts showing another block.
void FireViewBlock(void* window, VzDrawing* drawing, VzDbBlock* block);
// 113, the extents of a view were set: floats 1..4 = the box.
void FireViewExtents(void* window, VzDrawing* drawing, VzDbBlock* block, const VzEventBox& box);
// 114, a point about to be snapped: floats 1, 2 = the point, 3 = the tolerance; ints 1, 2 = pixel, 3 = 1
// for a click. When the host answers non-zero the point is replaced by floats 1, 2 as the host left them
// (non-finite values are not taken) and true is returned: the engine's own snapping is skipped.
bool FireSnap(const VzViewPointer& p, double tolerance, bool click, double& x, double& y);
// 115, the magnifier switched or changed: ints 1..5 = shown, width, height, level, further setting.
void FireMagnifier(void* window, VzDrawing* drawing, VzDbBlock* block, bool shown, int32_t width,
                   int32_t height, int32_t level, int32_t setting);
// 116, the navigator opened, closed, moved or sized: int 1 = open, ints 2..5 = x, y, width, height.
void FireNavigator(void* window, VzDrawing* drawing, VzDbBlock* block, bool open, int32_t x, int32_t y,
                   int32_t width, int32_t height);
// 117, the cursor has rested in a view.
void FireHover(void* window);
// 121, ortho mode switched: int 1 = on.
void FireOrtho(void* window, VzDrawing* drawing, VzDbBlock* block, bool on);
// 133, the rulers switched: int 1 = 320 (the rulers property), int 3, 4 = previous and new state.
void FireRulers(void* window, bool previous, bool now);
// 154, a view built its command list (the host adds its commands).
void FireAddCommands(void* window);
// 156, the triangulated surface of a view's block changed.
void FireTinChanged(void* window, VzDrawing* drawing, VzDbBlock* block);
// 161, a selecting click in a view without a block: floats 1..4 = pick box, ints 1, 2 = Shift, Ctrl.
// True when the host answered non-zero (the click is handled).
bool FireSelPoint(void* window, const VzEventBox& pickBox, bool shift, bool ctrl);
// 162, a selecting rectangle in a view without a block: int 3 = crossing (drawn right to left).
void FireSelRect(void* window, const VzEventBox& rect, bool shift, bool ctrl, bool crossing);
// 166, after the cross-hair: floats 1, 2 = point, ints 1, 2 = pixel. Non-zero: no aperture, snap marker
// or tracking line.
int32_t FireDrawCursor(const VzViewPointer& p, void* dc);
// 167, the about gesture. True when a host procedure was called; false (no procedure, events off) tells
// the view to show its own about box.
bool FireAbout(void* window, VzDrawing* drawing);
// 171, a layout tab about to become current in a view without a block: int 1 = the tab's identifier (its
// low 32 bits). True only when the host answered non-zero: without a procedure the tab stays.
bool FireWndTab(void* window, uint64_t tabId);
// 212, a view ran a command by id: int 1 = command id, int 2 = its parameter.
void FireCommandRun(void* window, int32_t commandId, int32_t param);
