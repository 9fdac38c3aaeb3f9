/*
 * Receives the engine's events and hands each to the cEvent method chosen by its type. Init
 * registers EventProc; for an event, EventProc wraps the record in a temporary cEvent, finds the
 * type in kRoutes and calls the handler. Each handler first tells the observer, if one is set;
 * most stop there, while added commands, key presses and command steps go on to the program's
 * drawing commands.
 */
#include "cadlink/events.h"

#include "api/vizenta_ids.h"
#include "cadlink/program_commands.h"

HANDLE hPtBuf = nullptr;
int Closed = 0;

namespace {

// One observer serves the whole process; it cannot live in a cEvent, because EventProc runs the
// handlers on temporaries.
EventHandlerObserver gObserver = nullptr;

void Observe(const char* handler, HANDLE hE) {
    if (gObserver != nullptr)
        gObserver(handler, cEvent(hE));
}

struct EventRoute {
    int type;
    void (cEvent::*handler)(HANDLE);
    const char* name;
};

// The method pointer and the name come from the same token, so a row cannot report a name other
// than that of the method it calls.
#define ZV_ROUTE(type, handler) {vzapi::type, &cEvent::handler, #handler}
// A new event type needs a row here and an entry in kEventProcRegistrations: without the entry
// Init does not ask the engine for it, without the row EventProc ignores it.
constexpr EventRoute kRoutes[] = {
    ZV_ROUTE(VZ_EVENT_PAINT, OnPaint),
    ZV_ROUTE(VZ_EVENT_WNDVIEW, OnWndView),
    ZV_ROUTE(VZ_EVENT_MOUSEMOVE, OnMouseMove),
    ZV_ROUTE(VZ_EVENT_MOUSELBDOWN, OnMouseLbDown),
    ZV_ROUTE(VZ_EVENT_MOUSELBUP, OnMouseLbUp),
    ZV_ROUTE(VZ_EVENT_MOUSEDBLCLICK, OnMouseDblClick),
    ZV_ROUTE(VZ_EVENT_MOUSERBDOWN, OnMouseRbDown),
    ZV_ROUTE(VZ_EVENT_MOUSERBUP, OnMouseRbUp),
    ZV_ROUTE(VZ_EVENT_KEYDOWN, OnMouseKeyDown),
    ZV_ROUTE(VZ_EVENT_VIEWBLOCK, OnViewBlock),
    ZV_ROUTE(VZ_EVENT_EXTENTS, OnExtents),
    ZV_ROUTE(VZ_EVENT_SNAP, OnMouseSnap),
    ZV_ROUTE(VZ_EVENT_MAGNIFIER, OnMagnifier),
    ZV_ROUTE(VZ_EVENT_NAVIGATOR, OnNavigator),
    ZV_ROUTE(VZ_EVENT_GRID, OnGrid),
    ZV_ROUTE(VZ_EVENT_OSNAP, OnOsnap),
    ZV_ROUTE(VZ_EVENT_PTRACK, OnPTrack),
    ZV_ROUTE(VZ_EVENT_ORTHO, OnOrtho),
    ZV_ROUTE(VZ_EVENT_FILE, OnFile),
    ZV_ROUTE(VZ_EVENT_ADDENTITY, OnAddEntity),
    ZV_ROUTE(VZ_EVENT_DRWPROP, OnDrwProp),
    ZV_ROUTE(VZ_EVENT_ENTPROP, OnEntProp),
    ZV_ROUTE(VZ_EVENT_ENTMOVE, OnEntMove),
    ZV_ROUTE(VZ_EVENT_ENTSCALE, OnEntScale),
    ZV_ROUTE(VZ_EVENT_ENTROTATE, OnEntRotate),
    ZV_ROUTE(VZ_EVENT_ENTMIRROR, OnEntMirror),
    ZV_ROUTE(VZ_EVENT_ENTERASE, OnEntErase),
    ZV_ROUTE(VZ_EVENT_SELECT, OnSelect),
    ZV_ROUTE(VZ_EVENT_PICKENT, OnPickEnt),
    ZV_ROUTE(VZ_EVENT_ADDSTR, OnAddStr),
    ZV_ROUTE(VZ_EVENT_ADDCMD, OnAddCmd),
    ZV_ROUTE(VZ_EVENT_CCMD, OnCCmd),
    ZV_ROUTE(VZ_EVENT_GRIPMOVE, OnGripMove),
    ZV_ROUTE(VZ_EVENT_WNDTAB, OnWndTab),
};
#undef ZV_ROUTE

const EventRoute* FindRoute(int type) {
    for (const EventRoute& route : kRoutes)
        if (route.type == type)
            return &route;
    return nullptr;
}

}  // namespace

int cEvent::GetType() const { return vzPropGetInt(hEvent, vzapi::VZ_PROP_EVENT_TYPE); }
HANDLE cEvent::GetWin() const { return vzPropGetHandle(hEvent, vzapi::VZ_PROP_EVENT_WND); }
HANDLE cEvent::GetDrw() const { return vzPropGetHandle(hEvent, vzapi::VZ_PROP_EVENT_DRW); }
HANDLE cEvent::GetBlock() const { return vzPropGetHandle(hEvent, vzapi::VZ_PROP_EVENT_BLOCK); }
HANDLE cEvent::GetEntity() const { return vzPropGetHandle(hEvent, vzapi::VZ_PROP_EVENT_ENTITY); }
HANDLE cEvent::GetCmd() const { return vzPropGetHandle(hEvent, vzapi::VZ_PROP_EVENT_CMD); }
HANDLE cEvent::GetHDC() const { return vzPropGetHandle(hEvent, vzapi::VZ_PROP_EVENT_HDC); }
int cEvent::GetMode() const { return vzPropGetInt(hEvent, vzapi::VZ_PROP_EVENT_MODE); }
int cEvent::GetInt1() const { return vzPropGetInt(hEvent, vzapi::VZ_PROP_EVENT_INT1); }
// Relies on the engine numbering its six integer properties in sequence: n = 3 reads
// VZ_PROP_EVENT_INT1 + 2. The range test keeps another n from reading an unrelated property.
int cEvent::GetInt(int n) const {
    return n >= 1 && n <= 6 ? vzPropGetInt(hEvent, vzapi::VZ_PROP_EVENT_INT1 + n - 1) : 0;
}
double cEvent::GetFloat1() const { return vzPropGetFloat(hEvent, vzapi::VZ_PROP_EVENT_FLOAT1); }
double cEvent::GetFloat2() const { return vzPropGetFloat(hEvent, vzapi::VZ_PROP_EVENT_FLOAT2); }
int cEvent::GetPrm1() const { return vzPropGetInt(hEvent, vzapi::VZ_PROP_EVENT_PRM1); }
HANDLE cEvent::GetPrm2() const { return vzPropGetHandle(hEvent, vzapi::VZ_PROP_EVENT_PRM2); }
void cEvent::SetFloat4(double value) { vzPropPutFloat(hEvent, vzapi::VZ_PROP_EVENT_FLOAT4, value); }
void cEvent::SetFloat5(double value) { vzPropPutFloat(hEvent, vzapi::VZ_PROP_EVENT_FLOAT5, value); }

// The engine is given this object's address with each registration, and GetPrm2 hands it back, so
// the object must outlive them. Each call also makes a new point buffer and overwrites hPtBuf.
void cEvent::Init() {
    for (int type : kEventProcRegistrations)
        vzEventSetProc(type, EventProc, 0, this);
    hPtBuf = vzPaint_CreatePtbuf();
}

// The cEvent lasts for this one call, so a handler cannot keep state in its fields between events.
void EventProc(HANDLE hEvent) {
    cEvent event(hEvent);
    if (const EventRoute* route = FindRoute(event.GetType()))
        (event.*(route->handler))(hEvent);
}

const char* EventHandlerName(int type) {
    const EventRoute* route = FindRoute(type);
    return route != nullptr ? route->name : nullptr;
}

// Returns the observer it replaces, so that a caller can put it back afterwards; null switches the
// watching off.
EventHandlerObserver SetEventHandlerObserver(EventHandlerObserver observer) {
    EventHandlerObserver previous = gObserver;
    gObserver = observer;
    return previous;
}

// The hooks: nothing to do yet beyond letting an observer watch the routing.
#define ZV_HOOK(handler) \
    void cEvent::handler(HANDLE hE) { Observe(#handler, hE); }
// To give a hook real work, remove its line here and write the method out, starting with Observe
// and its exact name; leaving the line would define the method twice.
ZV_HOOK(OnPaint)
ZV_HOOK(OnWndView)
ZV_HOOK(OnMouseMove)
ZV_HOOK(OnMouseLbDown)
ZV_HOOK(OnMouseLbUp)
ZV_HOOK(OnMouseDblClick)
ZV_HOOK(OnMouseRbDown)
ZV_HOOK(OnMouseRbUp)
ZV_HOOK(OnViewBlock)
ZV_HOOK(OnExtents)
ZV_HOOK(OnMouseSnap)
ZV_HOOK(OnMagnifier)
ZV_HOOK(OnNavigator)
ZV_HOOK(OnGrid)
ZV_HOOK(OnOsnap)
ZV_HOOK(OnPTrack)
ZV_HOOK(OnOrtho)
ZV_HOOK(OnFile)
ZV_HOOK(OnAddEntity)
ZV_HOOK(OnDrwProp)
ZV_HOOK(OnEntProp)
ZV_HOOK(OnEntMove)
ZV_HOOK(OnEntScale)
ZV_HOOK(OnEntRotate)
ZV_HOOK(OnEntMirror)
ZV_HOOK(OnEntErase)
ZV_HOOK(OnSelect)
ZV_HOOK(OnPickEnt)
ZV_HOOK(OnAddStr)
ZV_HOOK(OnGripMove)
ZV_HOOK(OnWndTab)
#undef ZV_HOOK

// A new view window gets the program's drawing commands; their steps come back here.
void cEvent::OnAddCmd(HANDLE hE) {
    Observe("OnAddCmd", hE);
    AddProgramCommands(hE);
}

// Enter and Space end the program's drawing commands; every other key is left to the engine.
void cEvent::OnMouseKeyDown(HANDLE hE) {
    Observe("OnMouseKeyDown", hE);
    // The return code is set only when CmdKeyDown answers true; otherwise it is left untouched.
    if (CmdKeyDown(hE))
        vzEventReturnCode(1);
}

void cEvent::OnCCmd(HANDLE hE) {
    Observe("OnCCmd", hE);
    ProcCmd(hE);
}
