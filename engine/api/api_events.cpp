// Event procedures: registration, the events-enabled switch, the host's return code, the event properties
// 12001..12042.

#include "api/api_frame.h"
#include "api/prop_dispatch.h"
#include "api/vizenta_ids.h"
#include "api/vizenta.h"
#include "database/events.h"

namespace {

// The property ids as hosts know them.
using vzapi::VZ_PROP_EVENT_TYPE;
using vzapi::VZ_PROP_EVENT_PRM1;
using vzapi::VZ_PROP_EVENT_PRM2;
using vzapi::VZ_PROP_EVENT_WND;
using vzapi::VZ_PROP_EVENT_DRW;
using vzapi::VZ_PROP_EVENT_BLOCK;
using vzapi::VZ_PROP_EVENT_ENTITY;
using vzapi::VZ_PROP_EVENT_CMD;
using vzapi::VZ_PROP_EVENT_HDC;
using vzapi::VZ_PROP_EVENT_MODE;
using vzapi::VZ_PROP_EVENT_INT1;
using vzapi::VZ_PROP_EVENT_INT6;
using vzapi::VZ_PROP_EVENT_FLOAT1;
using vzapi::VZ_PROP_EVENT_FLOAT6;
using vzapi::VZ_PROP_EVENT_STR1;
using vzapi::VZ_PROP_EVENT_STR2;

}  // namespace

// Copies one field of the record into the shared exchange. The property decides which member is
// filled (intValue, doubleValue, handle or the text), so the caller must read the matching one. On
// false the exchange is untouched.
bool EventPropGet(VzEventRecord& r, int32_t id) {
    VzPropExchange& x = EnginePropExchange();
    // Relies on the six ids being consecutive: the distance from the first is the array index, so
    // VZ_PROP_EVENT_INT1 + 2 reads ints[2]. Renumbering the ids would break this and the float
    // range below.
    if (id >= VZ_PROP_EVENT_INT1 && id <= VZ_PROP_EVENT_INT6) {
        x.intValue = r.ints[static_cast<size_t>(id - VZ_PROP_EVENT_INT1)];
        return true;
    }
    if (id >= VZ_PROP_EVENT_FLOAT1 && id <= VZ_PROP_EVENT_FLOAT6) {
        x.doubleValue = r.floats[static_cast<size_t>(id - VZ_PROP_EVENT_FLOAT1)];
        return true;
    }
    switch (id) {
    case VZ_PROP_EVENT_TYPE:
        x.intValue = r.id;
        return true;
    // Fills two members: int64Value takes the whole number, intValue its low 32 bits. A userInt of
    // 4294967301 gives 5 in intValue.
    case VZ_PROP_EVENT_PRM1:
        x.intValue = static_cast<int32_t>(r.userInt);
        x.int64Value = r.userInt;
        return true;
    case VZ_PROP_EVENT_PRM2:
        x.handle = r.userPtr;
        return true;
    case VZ_PROP_EVENT_WND:
        x.handle = r.window;
        return true;
    case VZ_PROP_EVENT_DRW:
        x.handle = r.drawing;
        return true;
    case VZ_PROP_EVENT_BLOCK:
        x.handle = r.block;
        return true;
    case VZ_PROP_EVENT_ENTITY:
        x.handle = r.entity;
        return true;
    case VZ_PROP_EVENT_CMD:
        x.handle = r.command;
        return true;
    case VZ_PROP_EVENT_HDC:
        x.handle = r.dc;
        return true;
    case VZ_PROP_EVENT_MODE:
        x.intValue = r.mode;
        return true;
    case VZ_PROP_EVENT_STR1:
        x.SetText(r.text1);
        return true;
    case VZ_PROP_EVENT_STR2:
        x.SetText(r.text2);
        return true;
    default:
        return false;
    }
}

// Only the integer and float fields can be written. The type, the user parameters, the handles,
// the mode and the texts can be read but give false here, with the record unchanged.
bool EventPropPut(VzEventRecord& r, int32_t id) {
    const VzPropExchange& x = EnginePropExchange();
    if (id >= VZ_PROP_EVENT_INT1 && id <= VZ_PROP_EVENT_INT6) {
        r.ints[static_cast<size_t>(id - VZ_PROP_EVENT_INT1)] = x.intValue;
        return true;
    }
    // Same index rule as in EventPropGet, so a value put under an id is read back under that id.
    if (id >= VZ_PROP_EVENT_FLOAT1 && id <= VZ_PROP_EVENT_FLOAT6) {
        r.floats[static_cast<size_t>(id - VZ_PROP_EVENT_FLOAT1)] = x.doubleValue;
        return true;
    }
    return false;
}

VZ_API HANDLE vzEventSetProc(int EventType, F_VZEVENT pFunc, int Prm1, HANDLE Prm2) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE { return SetEventProc(EventType, pFunc, Prm1, Prm2); });
}

VZ_API void vzEventReturnCode(int Code) { SetEventReturnCode(Code); }

// Any nonzero bEnable switches events on. The result is what SetEventsEnabled reports, turned into
// 1 or 0, and need not equal bEnable.
VZ_API BOOL vzEventsEnable(BOOL bEnable) { return SetEventsEnabled(bEnable != 0) ? 1 : 0; }
