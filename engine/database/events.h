#pragma once

// The engine's events: one record per event id that the host fills with a procedure and two values of
// its own, the engine-wide switch and return code, and the firing routines of the drawing database.
//
// Events fire synchronously: the host procedure runs inside the engine call that caused the event and
// may call back into the engine, which can fire further events through the same records. Code that fires
// an event reads what it needs before the call and keeps no iterator or pointer across it that the host
// could invalidate.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class VzDrawing;
class VzDbBlock;
class VzDbEntity;

// Marks an event record; the event property functions compare it before they trust a handle.
inline constexpr uint32_t kVzEventTag = 0x0A16C1BB;

// A host event procedure: called with the event handle (the record's address); its result is not used.
// This is the procedure type that the exported registration takes.
using F_VZEVENT = void (*)(void* event);

// Event ids. The 48 host events; id 0 is the engine's own listener record.
enum VzEventId : int32_t {
    VZ_EVENT_LISTENER = 0,
    VZ_EVENT_DGHELP = 101,
    VZ_EVENT_PAINT = 102,
    VZ_EVENT_WNDVIEW = 103,
    VZ_EVENT_MOUSEMOVE = 105,
    VZ_EVENT_MOUSELBDOWN = 106,
    VZ_EVENT_MOUSELBUP = 107,
    VZ_EVENT_MOUSEDBLCLICK = 108,
    VZ_EVENT_MOUSERBDOWN = 109,
    VZ_EVENT_MOUSERBUP = 110,
    VZ_EVENT_KEYDOWN = 111,
    VZ_EVENT_VIEWBLOCK = 112,
    VZ_EVENT_EXTENTS = 113,
    VZ_EVENT_SNAP = 114,
    VZ_EVENT_MAGNIFIER = 115,
    VZ_EVENT_NAVIGATOR = 116,
    VZ_EVENT_HOVER = 117,
    VZ_EVENT_GRID = 118,
    VZ_EVENT_OSNAP = 119,
    VZ_EVENT_PTRACK = 120,
    VZ_EVENT_ORTHO = 121,
    VZ_EVENT_WAITPOINT = 122,
    VZ_EVENT_FILE = 131,
    VZ_EVENT_ADDENTITY = 132,
    VZ_EVENT_RULERS = 133,
    VZ_EVENT_DRWPROP = 134,
    VZ_EVENT_ENTPROP = 135,
    VZ_EVENT_ENTMOVE = 136,
    VZ_EVENT_ENTSCALE = 137,
    VZ_EVENT_ENTROTATE = 138,
    VZ_EVENT_ENTMIRROR = 139,
    VZ_EVENT_ENTERASE = 140,
    VZ_EVENT_DRAWIMAGE = 141,
    VZ_EVENT_SELECT = 151,
    VZ_EVENT_PICKENT = 152,
    VZ_EVENT_ADDSTR = 153,
    VZ_EVENT_ADDCMD = 154,
    VZ_EVENT_CCMD = 155,
    VZ_EVENT_TIN = 156,
    VZ_EVENT_SELPOINT = 161,
    VZ_EVENT_SELRECT = 162,
    VZ_EVENT_GRIPMOVE = 163,
    VZ_EVENT_GRIPDRAG = 164,
    VZ_EVENT_GRIPDRAW = 165,
    VZ_EVENT_DRAWCURSOR = 166,
    VZ_EVENT_ABOUT = 167,
    VZ_EVENT_WNDTAB = 171,
    VZ_EVENT_EXECMD = 212,
    VZ_EVENT_LAYERTABLE = 303,
};

// Number of records: the 48 host events and the listener.
inline constexpr size_t kVzEventRecordCount = 49;

// One event's record. Its address is the event handle the host procedure receives; the host reads the
// fields through the event properties 12001-12042 and may write integers and floats back.
struct VzEventRecord {
    uint32_t tag = kVzEventTag;
    int32_t id = 0;             // 12001
    int64_t userInt = 0;        // 12002: the integer given at registration, sign-extended
    void* userPtr = nullptr;    // 12003: the pointer given at registration
    F_VZEVENT proc = nullptr;   // the host procedure; null when none is registered
    // 12041, 12042: the previous and new text of an entity text change. Every entity property event sets
    // them (empty for a change that is not a text change); other firings leave them as they are.
    std::u16string text1;
    std::u16string text2;
    // 12004: set by each firing place (the current view window, the pick window ...); a firing that does
    // not set it leaves it as it was.
    void* window = nullptr;
    // Per-firing fields, cleared at the start of every firing that calls the procedure.
    VzDrawing* drawing = nullptr;    // 12005
    VzDbBlock* block = nullptr;      // 12006
    VzDbEntity* entity = nullptr;    // 12007
    void* command = nullptr;         // 12008
    void* dc = nullptr;              // 12009
    int32_t mode = 0;                // 12010
    std::array<int32_t, 6> ints{};   // 12021-12026
    std::array<double, 6> floats{};  // 12031-12036
    int64_t oldValue = 0;            // full 64-bit values of a 64-bit property change
    int64_t newValue = 0;
    int32_t extra = 0;               // the listener receives the forwarded event id here

    // Clears the per-firing fields (drawing through extra); the window, the texts and the registration
    // stay.
    void ClearParams();
    // Replace a text by a copy of the given one (empty gives an empty text).
    void SetText1(std::u16string_view text) { text1.assign(text); }
    void SetText2(std::u16string_view text) { text2.assign(text); }
    // Drops the registration and every value: the state at library load.
    void Reset();
};

// The engine-wide event state: the records, the switch, the return code and the current view window.
// One instance for the process (EngineEventState()); tests call Reset().
struct VzEventState {
    std::array<VzEventRecord, kVzEventRecordCount> records{};
    bool enabled = true;            // the events-enabled switch
    int32_t returnCode = 0;         // the host's answer to the last event
    void* currentWindow = nullptr;  // the view window that has the focus; kept by the view windows

    VzEventState();
    // Back to the state at library load: ids set, no procedures, no texts, switch on, return code 0.
    // Record addresses never change.
    void Reset();
};

VzEventState& EngineEventState();

// The record of an event id, null for an id that is not an event.
VzEventRecord* EventRecordById(int32_t id);
// Whether a pointer is the address of one of the event records (the event handle check).
bool IsEventHandle(const void* handle);

// Registration (the engine side of vzEventSetProc): stores the procedure (null removes it) and the two user
// values on the record of the id, and returns the record; an id that is not an event returns null and
// changes nothing.
VzEventRecord* SetEventProc(int32_t id, F_VZEVENT proc, int32_t userInt, void* userPtr);
// The events-enabled switch (vzEventsEnable): sets it and returns the previous state.
bool SetEventsEnabled(bool on);
bool EventsEnabled();
// The return code (vzEventReturnCode): called by the host from inside its procedure.
void SetEventReturnCode(int32_t code);
int32_t EventReturnCode();

// Switches events off for its lifetime and puts the switch back as it found it.
class VzEventsOffScope {
public:
    VzEventsOffScope();
    ~VzEventsOffScope();
    VzEventsOffScope(const VzEventsOffScope&) = delete;
    VzEventsOffScope& operator=(const VzEventsOffScope&) = delete;

private:
    bool saved_;
};

// The firing protocol, for firing places of other subsystems:
// BeginEvent sets the return code to 0; when the record has a procedure and events are on it clears the
// record's per-firing fields and returns the record to fill (the window field too), else null. CallEvent
// then calls the procedure with the record and returns the return code the host left.
VzEventRecord* BeginEvent(int32_t id);
int32_t CallEvent(VzEventRecord* record);

// Pointers to freed objects must not stay in the records: the deletion paths call these before they free.
void ForgetEventEntities(std::span<VzDbEntity* const> freed);
void ForgetEventObject(const void* freed);  // a drawing, block or view window about to be freed

// Firing routines of the drawing database. Each fires one event and records nothing. Block and entity
// fields are the entity's owner block and the entity; the window is the current view window unless said.
int32_t FireEntMove(VzDrawing* drawing, VzDbEntity* entity, double dx, double dy);                   // 136
int32_t FireEntScale(VzDrawing* drawing, VzDbEntity* entity, double baseX, double baseY,
                     double factor);                                                               // 137
int32_t FireEntRotate(VzDrawing* drawing, VzDbEntity* entity, double baseX, double baseY,
                      double angle);                                                               // 138
int32_t FireEntMirror(VzDrawing* drawing, VzDbEntity* entity, double x1, double y1, double x2,
                      double y2);                                                                  // 139
// 140; int 1 = 1 when the entity became erased. Returns the return code.
int32_t FireEntErase(VzDrawing* drawing, VzDbEntity* entity, bool erased);
// 152; the window is the pick window stored in the entity's block. True when the host answered non-zero
// (the caller then leaves the entity unpicked).
bool FirePickEnt(VzDrawing* drawing, VzDbEntity* entity, double xmin, double ymin, double xmax,
                 double ymax, uint8_t flag1, uint8_t flag2);
// 113; no entity; the block's extents, (0, 0, 100, 100) when all four are 0.
int32_t FireExtents(VzDrawing* drawing, VzDbBlock* block);
// The values of an entity grip for the grip events (the grip list of the selection holds them).
struct VzGripEventArgs {
    VzDbEntity* entity = nullptr;  // the grip's entity; its owner block is the event's block
    int32_t index = 0;             // the grip's index (its key)
    uint8_t kind = 0;              // the grip's kind byte
    double x = 0.0;                // the grip's position before the move
    double y = 0.0;
};
// 163, a grip edit applied: float 1, 2 = the new point, float 3, 4 = the grip's previous position,
// int 1 = index, int 2 = kind, int 3, 4 = the two flags (Shift, Ctrl).
int32_t FireGripMove(VzDrawing* drawing, const VzGripEventArgs& grip, double x, double y, uint8_t flag1,
                     uint8_t flag2);
// 164, a grip dragged: float 1, 2 = the cursor point, float 3 = the value (the direction from the grip's
// second point to the cursor), int 1 = index, int 2 = kind, int 3, 4 = the two flags. The return code
// decides: 2 copies float 1, 2 back into the point and float 3 into the value; 0 and every other code
// (1 skips the grip) copy nothing. Returns the return code.
int32_t FireGripDrag(VzDrawing* drawing, const VzGripEventArgs& grip, double& x, double& y, double& value,
                     uint8_t flag1, uint8_t flag2);
// 131, a drawing read from a file or from memory: the view given to the load (may be null) and the drawing.
int32_t FireDrawingLoaded(VzDrawing* drawing, void* window);
