/*
 * Keeps one table of event records for the whole process, together with the on/off switch, the
 * return code and the current view window. Registration stores a host procedure on a record. A
 * firing then goes through BeginEvent, which picks and clears that record, the caller filling it,
 * and CallEvent, which runs the procedure and hands back the return code. The order matters
 * because nested firings reuse the same records and the same return code. The Forget functions
 * take pointers to dying objects out of this shared state.
 */
#include "database/events.h"

namespace {

// The event ids, in the order of the records; the listener first.
constexpr std::array<int32_t, kVzEventRecordCount> kEventIds = {
    VZ_EVENT_LISTENER,   VZ_EVENT_DGHELP,      VZ_EVENT_PAINT,       VZ_EVENT_WNDVIEW,    VZ_EVENT_MOUSEMOVE,
    VZ_EVENT_MOUSELBDOWN, VZ_EVENT_MOUSELBUP,  VZ_EVENT_MOUSEDBLCLICK, VZ_EVENT_MOUSERBDOWN, VZ_EVENT_MOUSERBUP,
    VZ_EVENT_KEYDOWN,    VZ_EVENT_VIEWBLOCK,   VZ_EVENT_EXTENTS,     VZ_EVENT_SNAP,       VZ_EVENT_MAGNIFIER,
    VZ_EVENT_NAVIGATOR,  VZ_EVENT_HOVER,       VZ_EVENT_GRID,        VZ_EVENT_OSNAP,      VZ_EVENT_PTRACK,
    VZ_EVENT_ORTHO,      VZ_EVENT_WAITPOINT,   VZ_EVENT_FILE,        VZ_EVENT_ADDENTITY,  VZ_EVENT_RULERS,
    VZ_EVENT_DRWPROP,    VZ_EVENT_ENTPROP,     VZ_EVENT_ENTMOVE,     VZ_EVENT_ENTSCALE,   VZ_EVENT_ENTROTATE,
    VZ_EVENT_ENTMIRROR,  VZ_EVENT_ENTERASE,    VZ_EVENT_DRAWIMAGE,   VZ_EVENT_SELECT,     VZ_EVENT_PICKENT,
    VZ_EVENT_ADDSTR,     VZ_EVENT_ADDCMD,      VZ_EVENT_CCMD,        VZ_EVENT_TIN,        VZ_EVENT_SELPOINT,
    VZ_EVENT_SELRECT,    VZ_EVENT_GRIPMOVE,    VZ_EVENT_GRIPDRAG,    VZ_EVENT_GRIPDRAW,   VZ_EVENT_DRAWCURSOR,
    VZ_EVENT_ABOUT,      VZ_EVENT_WNDTAB,      VZ_EVENT_EXECMD,      VZ_EVENT_LAYERTABLE,
};

// Built during static initialisation, so static initialisers in other source files must not count
// on it being ready.
VzEventState g_eventState;

}  // namespace

void VzEventRecord::ClearParams() {
    drawing = nullptr;
    block = nullptr;
    entity = nullptr;
    command = nullptr;
    dc = nullptr;
    mode = 0;
    ints.fill(0);
    floats.fill(0.0);
    oldValue = 0;
    newValue = 0;
    extra = 0;
}

void VzEventRecord::Reset() {
    tag = kVzEventTag;
    userInt = 0;
    userPtr = nullptr;
    proc = nullptr;
    text1.clear();
    // clear() alone would keep the old buffer; this asks the string to give it back.
    text1.shrink_to_fit();
    text2.clear();
    text2.shrink_to_fit();
    window = nullptr;
    ClearParams();
}

VzEventState::VzEventState() { Reset(); }

void VzEventState::Reset() {
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].Reset();
        // Record i belongs to kEventIds[i], and EventRecordById relies on this pairing: records[4]
        // gets id 105, so a look-up of 105 returns &records[4], while 104 matches nothing and
        // gives null.
        records[i].id = kEventIds[i];
    }
    enabled = true;
    returnCode = 0;
    currentWindow = nullptr;
}

VzEventState& EngineEventState() { return g_eventState; }

VzEventRecord* EventRecordById(int32_t id) {
    // 49 ids: a linear look-up is as fast as anything else here.
    for (size_t i = 0; i < kEventIds.size(); ++i)
        if (kEventIds[i] == id)
            return &g_eventState.records[i];
    return nullptr;
}

// Only addresses are compared and the handle is never dereferenced, so a stale or foreign pointer
// can be tested. Null, or an address inside a record, gives false.
bool IsEventHandle(const void* handle) {
    for (const VzEventRecord& r : g_eventState.records)
        if (&r == handle)
            return true;
    return false;
}

VzEventRecord* SetEventProc(int32_t id, F_VZEVENT proc, int32_t userInt, void* userPtr) {
    // The listener's record belongs to the engine: a host cannot register on it.
    if (id == VZ_EVENT_LISTENER)
        return nullptr;
    VzEventRecord* r = EventRecordById(id);
    if (!r)
        return nullptr;
    r->proc = proc;
    r->userInt = userInt;  // sign-extended
    r->userPtr = userPtr;
    return r;
}

bool SetEventsEnabled(bool on) {
    const bool previous = g_eventState.enabled;
    g_eventState.enabled = on;
    return previous;
}

bool EventsEnabled() { return g_eventState.enabled; }

void SetEventReturnCode(int32_t code) { g_eventState.returnCode = code; }

int32_t EventReturnCode() { return g_eventState.returnCode; }

VzEventsOffScope::VzEventsOffScope() : saved_(SetEventsEnabled(false)) {}

// Restores the saved state instead of switching on, so scopes nest: with events on, the outer
// scope saves true and the inner one false; the inner end leaves events off and the outer end
// turns them on.
VzEventsOffScope::~VzEventsOffScope() { g_eventState.enabled = saved_; }

VzEventRecord* BeginEvent(int32_t id) {
    // Done before the checks, so an event that does not fire also wipes the last answer. A host
    // procedure that calls back into the engine should set its code after that call, since a
    // nested event resets it.
    g_eventState.returnCode = 0;
    VzEventRecord* r = EventRecordById(id);
    if (!r || !r->proc || !g_eventState.enabled)
        return nullptr;
    r->ClearParams();
    return r;
}

int32_t CallEvent(VzEventRecord* record) {
    if (!record)
        return g_eventState.returnCode;
    // Read the procedure before the call: the host may replace its registration from inside it.
    const F_VZEVENT proc = record->proc;
    // Tested again because the registration may have been removed after BeginEvent.
    if (proc)
        proc(record);
    return g_eventState.returnCode;
}

void ForgetEventEntities(std::span<VzDbEntity* const> freed) {
    // Few records hold an entity at any time: one pass over the freed ones against those few.
    std::array<VzEventRecord*, kVzEventRecordCount> holders{};
    size_t count = 0;
    for (VzEventRecord& r : g_eventState.records)
        if (r.entity)
            holders[count++] = &r;
    for (VzDbEntity* e : freed) {
        if (count == 0)
            return;
        size_t i = 0;
        while (i < count) {
            if (holders[i]->entity == e) {
                holders[i]->entity = nullptr;
                // The last holder fills the gap and i stays put, so the moved one is tested next:
                // with 3 holders and a match at 0, holder 2 moves to slot 0 and count becomes 2.
                holders[i] = holders[--count];
            } else {
                ++i;
            }
        }
    }
}

void ForgetEventObject(const void* freed) {
    if (!freed)
        return;
    for (VzEventRecord& r : g_eventState.records) {
        if (r.window == freed)
            r.window = nullptr;
        if (r.drawing == freed)
            r.drawing = nullptr;
        if (r.block == freed)
            r.block = nullptr;
        if (r.entity == freed)
            r.entity = nullptr;
        if (r.command == freed)
            r.command = nullptr;
        if (r.dc == freed)
            r.dc = nullptr;
    }
    // Entity events copy this pointer into their records, so a stale one would spread to later
    // firings.
    if (g_eventState.currentWindow == freed)
        g_eventState.currentWindow = nullptr;
}
