#pragma once

// The engine's events as the program receives them: cEvent reads one event record by name, EventProc is
// the program's default event procedure, registered for the event types the program listens to, which
// routes each event to one handler method of cEvent.

#include "api/vizenta.h"

class cEvent {
public:
    explicit cEvent(HANDLE hE = nullptr) : hEvent(hE) {}

    // Each getter reads one property of the event record; 0, 0.0 or null when hEvent is not an event.
    int GetType() const;        // the event type id
    HANDLE GetWin() const;      // the view window of the event
    HANDLE GetDrw() const;      // the drawing of the event
    HANDLE GetBlock() const;    // the block of the event
    HANDLE GetEntity() const;   // the entity of the event
    HANDLE GetCmd() const;      // the command of a command event
    HANDLE GetHDC() const;      // the paint context of a paint event
    int GetMode() const;        // the step of a command event
    int GetInt1() const;        // the event's first integer
    int GetInt(int n) const;    // the event's integer n (1 to 6; 0 for another n)
    double GetFloat1() const;   // the event's first number (mouse events: the cursor's x in drawing units)
    double GetFloat2() const;   // the event's second number (mouse events: the cursor's y)
    int GetPrm1() const;        // the integer given at registration
    HANDLE GetPrm2() const;     // the pointer given at registration
    void SetFloat4(double value);
    void SetFloat5(double value);

    // Registers EventProc for every event type the program listens to, with this object as the pointer
    // value of each registration, and creates the shared point buffer hPtBuf.
    void Init();

    // One handler per event type the program listens to. OnAddCmd and OnCCmd carry the program's own
    // drawing commands; the others are hooks that do nothing yet.
    void OnPaint(HANDLE hE);
    void OnWndView(HANDLE hE);
    void OnMouseMove(HANDLE hE);
    void OnMouseLbDown(HANDLE hE);
    void OnMouseLbUp(HANDLE hE);
    void OnMouseDblClick(HANDLE hE);
    void OnMouseRbDown(HANDLE hE);
    void OnMouseRbUp(HANDLE hE);
    void OnMouseKeyDown(HANDLE hE);
    void OnViewBlock(HANDLE hE);
    void OnExtents(HANDLE hE);
    void OnMouseSnap(HANDLE hE);
    void OnMagnifier(HANDLE hE);
    void OnNavigator(HANDLE hE);
    void OnGrid(HANDLE hE);
    void OnOsnap(HANDLE hE);
    void OnPTrack(HANDLE hE);
    void OnOrtho(HANDLE hE);
    void OnFile(HANDLE hE);
    void OnAddEntity(HANDLE hE);
    void OnDrwProp(HANDLE hE);
    void OnEntProp(HANDLE hE);
    void OnEntMove(HANDLE hE);
    void OnEntScale(HANDLE hE);
    void OnEntRotate(HANDLE hE);
    void OnEntMirror(HANDLE hE);
    void OnEntErase(HANDLE hE);
    void OnSelect(HANDLE hE);
    void OnPickEnt(HANDLE hE);
    void OnAddStr(HANDLE hE);
    void OnAddCmd(HANDLE hE);
    void OnCCmd(HANDLE hE);
    void OnGripMove(HANDLE hE);
    void OnWndTab(HANDLE hE);

    HANDLE hEvent = nullptr;
};

// The program's default event procedure: reads the event's type and calls the handler of that type on a
// temporary cEvent; a type without a handler does nothing. It never sets the engine's return code itself.
void EventProc(HANDLE hEvent);

// The event types Init registers EventProc for, in registration order (the mouse move comes twice).
inline constexpr int kEventProcRegistrations[] = {105, 106, 107, 108, 109, 110, 114, 105, 111, 102, 112, 103,
                                                  132, 135, 136, 137, 138, 139, 140, 163, 152, 151, 134, 131,
                                                  113, 154, 155, 153, 115, 116, 118, 119, 120, 121, 171};

// The name of the handler EventProc routes an event type to ("OnMouseMove"...), or null for a type
// without one.
const char* EventHandlerName(int type);

// Called by every handler with its own name and the event, before its work; null (the default) calls
// nothing. Lets a caller watch the routing without a handler of its own.
using EventHandlerObserver = void (*)(const char* handler, const cEvent& event);
EventHandlerObserver SetEventHandlerObserver(EventHandlerObserver observer);

// The paint point buffer shared by the program's drawing commands; null until Init.
extern HANDLE hPtBuf;
// Whether the running drawing command makes a closed polyline (0 or 1).
extern int Closed;
