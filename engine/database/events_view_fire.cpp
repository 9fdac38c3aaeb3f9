// The firing routines of the events that view windows report (events_view.h).

#include <cmath>

#include "database/events_view.h"

namespace {

// Begins an event of a view: the window set, null when the event does not fire.
VzEventRecord* BeginViewEvent(int32_t id, void* window, VzDrawing* drawing = nullptr,
                              VzDbBlock* block = nullptr) {
    VzEventRecord* r = BeginEvent(id);
    if (!r)
        return nullptr;
    // Also written when null, since BeginEvent does not clear the window. Drawing and block
    // default to null for events that have none.
    r->window = window;
    r->drawing = drawing;
    r->block = block;
    return r;
}

// Stores only the point. The pixel is left to the callers because its place varies: ints[0] and
// ints[1] for the mouse, ints[4] and ints[5] for a key.
VzEventRecord* BeginPointerEvent(int32_t id, const VzViewPointer& p) {
    VzEventRecord* r = BeginViewEvent(id, p.window, p.drawing, p.block);
    if (!r)
        return nullptr;
    r->floats[0] = p.x;
    r->floats[1] = p.y;
    return r;
}

// Uses the same slot order as FireExtents, so a host reads event 113 the same way whether the
// database or a view fired it.
void PutBox(VzEventRecord* r, const VzEventBox& box) {
    r->floats[0] = box.xmin;
    r->floats[1] = box.ymin;
    r->floats[2] = box.xmax;
    r->floats[3] = box.ymax;
}

// For events whose answer is not used; a null record means the event does not fire.
void Fire(VzEventRecord* r) {
    if (r)
        CallEvent(r);
}

}  // namespace

void FireHelpEvent(void* window, int32_t helpNumber) {
    // Must come before BeginViewEvent, because BeginEvent tests the switch and would return null
    // with events off.
    const bool saved = SetEventsEnabled(true);
    if (VzEventRecord* r = BeginViewEvent(VZ_EVENT_DGHELP, window)) {
        r->ints[0] = helpNumber;
        CallEvent(r);
    }
    // Runs whether or not a procedure was called. It also overrides a change the host made to the
    // switch during the call.
    SetEventsEnabled(saved);
}

int32_t FirePaint(void* window, VzDrawing* drawing, VzDbBlock* block, void* dc, int32_t phase) {
    // A drawing without a block is reported as null, so the host never sees one without the
    // other's block.
    VzEventRecord* r = BeginViewEvent(VZ_EVENT_PAINT, window, block ? drawing : nullptr, block);
    if (!r)
        return 0;
    r->dc = dc;
    r->ints[0] = phase;
    return CallEvent(r);
}

void FireViewChanged(void* window) { Fire(BeginViewEvent(VZ_EVENT_WNDVIEW, window)); }

int32_t FireMouseEvent(int32_t id, const VzViewPointer& p) {
    // The ids 105 to 110 are consecutive, so a range test is enough. It is needed because an id
    // such as 111 has a record of its own and would fire as a mouse event. Leaving here also keeps
    // the return code untouched, as BeginEvent has not run.
    if (id < VZ_EVENT_MOUSEMOVE || id > VZ_EVENT_MOUSERBUP)
        return 0;
    VzEventRecord* r = BeginPointerEvent(id, p);
    if (!r)
        return 0;
    // For the other mouse events this slot stays at 0, as BeginEvent cleared it.
    if (id == VZ_EVENT_MOUSEMOVE)
        r->floats[2] = p.unitsPerPixel;
    if (id == VZ_EVENT_MOUSEDBLCLICK)
        r->drawing = nullptr;  // the double click reports the block only
    r->ints[0] = p.pixelX;
    r->ints[1] = p.pixelY;
    r->ints[2] = p.shift ? 1 : 0;
    r->ints[3] = p.ctrl ? 1 : 0;
    return CallEvent(r);
}

int32_t FireKeyDown(const VzViewPointer& p, int32_t key, int32_t flags) {
    VzEventRecord* r = BeginPointerEvent(VZ_EVENT_KEYDOWN, p);
    if (!r)
        return 0;
    // The key code and flags take the first two slots, which pushes the pixel to the last two;
    // Shift and Ctrl stay where the mouse events have them.
    r->ints[0] = key;
    r->ints[1] = flags;
    r->ints[2] = p.shift ? 1 : 0;
    r->ints[3] = p.ctrl ? 1 : 0;
    r->ints[4] = p.pixelX;
    r->ints[5] = p.pixelY;
    return CallEvent(r);
}

void FireViewBlock(void* window, VzDrawing* drawing, VzDbBlock* block) {
    Fire(BeginViewEvent(VZ_EVENT_VIEWBLOCK, window, drawing, block));
}

void FireViewExtents(void* window, VzDrawing* drawing, VzDbBlock* block, const VzEventBox& box) {
    if (VzEventRecord* r = BeginViewEvent(VZ_EVENT_EXTENTS, window, drawing, block)) {
        // The box goes out as given: an all-zero one is not replaced by a default as in
        // FireExtents.
        PutBox(r, box);
        CallEvent(r);
    }
}

bool FireSnap(const VzViewPointer& p, double tolerance, bool click, double& x, double& y) {
    // The point to snap is x, y, which may differ from the one in p. Since p is const, a copy
    // carries it into the record.
    VzViewPointer at = p;
    at.x = x;
    at.y = y;
    VzEventRecord* r = BeginPointerEvent(VZ_EVENT_SNAP, at);
    if (!r)
        return false;
    r->floats[2] = tolerance;
    r->ints[0] = p.pixelX;
    r->ints[1] = p.pixelY;
    r->ints[2] = click ? 1 : 0;
    // On 0 the point stays as it was, even if the host changed the floats, and false lets the
    // engine do its own snapping.
    if (CallEvent(r) == 0)
        return false;
    // The host's point replaces the cursor point; a NaN or infinite one would break every later mapping
    // of the view, so it is not taken (the host still answered: the engine does not snap either).
    if (std::isfinite(r->floats[0]) && std::isfinite(r->floats[1])) {
        // Both coordinates are taken or neither: an answer of (5, NaN) leaves x and y alone, yet
        // the function still returns true.
        x = r->floats[0];
        y = r->floats[1];
    }
    return true;
}

void FireMagnifier(void* window, VzDrawing* drawing, VzDbBlock* block, bool shown, int32_t width,
                   int32_t height, int32_t level, int32_t setting) {
    if (VzEventRecord* r = BeginViewEvent(VZ_EVENT_MAGNIFIER, window, drawing, block)) {
        // Assigns all six ints at once; the last has no meaning for this event and is 0.
        r->ints = {shown ? 1 : 0, width, height, level, setting, 0};
        CallEvent(r);
    }
}

void FireNavigator(void* window, VzDrawing* drawing, VzDbBlock* block, bool open, int32_t x, int32_t y,
                   int32_t width, int32_t height) {
    if (VzEventRecord* r = BeginViewEvent(VZ_EVENT_NAVIGATOR, window, drawing, block)) {
        r->ints = {open ? 1 : 0, x, y, width, height, 0};
        CallEvent(r);
    }
}

void FireHover(void* window) { Fire(BeginViewEvent(VZ_EVENT_HOVER, window)); }

void FireOrtho(void* window, VzDrawing* drawing, VzDbBlock* block, bool on) {
    if (VzEventRecord* r = BeginViewEvent(VZ_EVENT_ORTHO, window, drawing, block)) {
        r->ints[0] = on ? 1 : 0;
        CallEvent(r);
    }
}

void FireRulers(void* window, bool previous, bool now) {
    constexpr int32_t kRulersProperty = 320;
    if (VzEventRecord* r = BeginViewEvent(VZ_EVENT_RULERS, window)) {
        // The second int stays 0 and the states go to the third and fourth: switching the rulers
        // on sends 320, 0, 0, 1.
        r->ints[0] = kRulersProperty;
        r->ints[2] = previous ? 1 : 0;
        r->ints[3] = now ? 1 : 0;
        CallEvent(r);
    }
}

void FireAddCommands(void* window) { Fire(BeginViewEvent(VZ_EVENT_ADDCMD, window)); }

void FireTinChanged(void* window, VzDrawing* drawing, VzDbBlock* block) {
    Fire(BeginViewEvent(VZ_EVENT_TIN, window, drawing, block));
}

bool FireSelPoint(void* window, const VzEventBox& pickBox, bool shift, bool ctrl) {
    VzEventRecord* r = BeginViewEvent(VZ_EVENT_SELPOINT, window);
    if (!r)
        return false;
    PutBox(r, pickBox);
    r->ints[0] = shift ? 1 : 0;
    r->ints[1] = ctrl ? 1 : 0;
    // False also covers an event that did not fire, so the view treats the click as not handled.
    return CallEvent(r) != 0;
}

void FireSelRect(void* window, const VzEventBox& rect, bool shift, bool ctrl, bool crossing) {
    if (VzEventRecord* r = BeginViewEvent(VZ_EVENT_SELRECT, window)) {
        PutBox(r, rect);
        r->ints[0] = shift ? 1 : 0;
        r->ints[1] = ctrl ? 1 : 0;
        r->ints[2] = crossing ? 1 : 0;
        CallEvent(r);
    }
}

int32_t FireDrawCursor(const VzViewPointer& p, void* dc) {
    VzEventRecord* r = BeginPointerEvent(VZ_EVENT_DRAWCURSOR, p);
    if (!r)
        return 0;
    // Set after the event has begun, because BeginEvent clears dc.
    r->dc = dc;
    r->ints[0] = p.pixelX;
    r->ints[1] = p.pixelY;
    return CallEvent(r);
}

bool FireAbout(void* window, VzDrawing* drawing) {
    VzEventRecord* r = BeginViewEvent(VZ_EVENT_ABOUT, window, drawing);
    if (!r)
        return false;
    // The return code is dropped on purpose: being called at all counts as handled, even if the
    // host leaves 0.
    CallEvent(r);
    return true;
}

bool FireWndTab(void* window, uint64_t tabId) {
    VzEventRecord* r = BeginViewEvent(VZ_EVENT_WNDTAB, window);
    if (!r)
        return false;
    // Keeps the low 32 bits and reinterprets them as signed: 0x100000005 becomes 5 and 0xFFFFFFFF
    // becomes -1. Tabs whose identifiers differ only in the upper half look the same to the host.
    r->ints[0] = static_cast<int32_t>(static_cast<uint32_t>(tabId & 0xFFFFFFFFu));
    return CallEvent(r) != 0;
}

void FireCommandRun(void* window, int32_t commandId, int32_t param) {
    if (VzEventRecord* r = BeginViewEvent(VZ_EVENT_EXECMD, window)) {
        r->ints[0] = commandId;
        r->ints[1] = param;
        CallEvent(r);
    }
}

void FireWaitPoint(const VzViewPointer& p, void* dc) {
    if (VzEventRecord* r = BeginPointerEvent(VZ_EVENT_WAITPOINT, p)) {
        r->dc = dc;
        // Same layout as a mouse move, with the device context added so the host can draw.
        r->floats[2] = p.unitsPerPixel;
        r->ints[0] = p.pixelX;
        r->ints[1] = p.pixelY;
        r->ints[2] = p.shift ? 1 : 0;
        r->ints[3] = p.ctrl ? 1 : 0;
        CallEvent(r);
    }
}

void FireDrawImage(void* window, VzDrawing* drawing, VzDbBlock* block, VzDbEntity* image, void* dc,
                   const VzDrawImageArgs& args) {
    if (VzEventRecord* r = BeginViewEvent(VZ_EVENT_DRAWIMAGE, window, drawing, block)) {
        r->entity = image;
        r->dc = dc;
        // The fifth int is unused and placement sits in the sixth: left 10, top 20, a client area
        // of 800 by 600 and placement 2 give 10, 20, 800, 600, 0, 2. The picture's size is a pair
        // of doubles and goes into the floats.
        r->ints = {args.left, args.top, args.clientWidth, args.clientHeight, 0, args.placement};
        r->floats[0] = args.width;
        r->floats[1] = args.height;
        CallEvent(r);
    }
}

bool FireGripDraw(void* window, void* dc, VzDbEntity* owner, double pixelX, double pixelY,
                  const double (&geometry)[3], int32_t index, int32_t kind) {
    // Drawing and block stay null for this event; the host finds the grip through the entity,
    // index and kind.
    VzEventRecord* r = BeginViewEvent(VZ_EVENT_GRIPDRAW, window);
    if (!r)
        return false;
    r->dc = dc;
    r->entity = owner;
    // The two pixel coordinates come first, then the three geometry values; the sixth float is
    // always 0.
    r->floats = {pixelX, pixelY, geometry[0], geometry[1], geometry[2], 0.0};
    r->ints[0] = index;
    r->ints[1] = kind;
    return CallEvent(r) != 0;
}
