#pragma once

// The property system: one process-wide set of value registers (the property exchange of
// database/prop_exchange.h, whose text is the shared text buffer) and the dispatcher that hands a property
// request to the handler of the object kind, chosen by the id range and the handle's kind.
//
// A put first stores the value in the register of its kind, then dispatches; a get clears the registers,
// dispatches, and the caller reads the register of its own kind. No conversion between kinds takes place,
// except that a boolean put also stores 0 or 1 in the integer register.
//
// Engine code that reads or writes a property fills or reads EnginePropExchange() and calls
// PropPutDispatch / PropGetDispatch directly. None of this touches the engine error code.

#include <cstdint>

#include "database/prop_exchange.h"

class VzDbEntity;
class VzDbTableRecord;
class VzDrawing;
struct VzEventRecord;
class VzWindow;

// The 64-bit kind: no typed export passes it; handlers of 64-bit identifiers and the icon properties take it.

// Longest text a property put stores; the 8000th cell always holds the terminator.
inline constexpr size_t kVzPropPutTextChars = 7999;

// Clears all registers: false, 0, 0, null, 0.0 and the empty text.
void ClearPropValues();

// The dispatchers; 1 when a handler accepted the request, else 0.
int32_t PropPutDispatch(void* handle, int32_t id, int32_t kind);
int32_t PropGetDispatch(void* handle, int32_t id, int32_t kind);

// ---- handlers of the families (each with a recognised object) ----

// Null handle: the engine-wide settings.
bool GlobalPropPut(int32_t id, int32_t kind);
bool GlobalPropGet(int32_t id, int32_t kind);

// Drawings, ids 3001..3299.
bool DrawingPropPut(VzDrawing& drawing, int32_t id, int32_t kind);
bool DrawingPropGet(VzDrawing& drawing, int32_t id);

// Table records of every kind, ids 4000..4999.
bool RecordPropPut(VzDbTableRecord& record, int32_t id, int32_t kind);
bool RecordPropGet(VzDbTableRecord& record, int32_t id);

// Entities, ids 5001..9999: the entity's get and put slots (the common ids 5001..5099 go to the entity
// base's handlers, the others to the class).
bool EntityPropPut(VzDbEntity& entity, int32_t id, int32_t kind);
bool EntityPropGet(VzDbEntity& entity, int32_t id);

// Event records, ids 12001..12999: reads of 12001..12010, 12021..12026, 12031..12036, 12041, 12042;
// writes of 12021..12026 and 12031..12036.
bool EventPropPut(VzEventRecord& record, int32_t id);
bool EventPropGet(VzEventRecord& record, int32_t id);

// View windows, ids 301..499: the view's geometry and state, display settings, drawing aids, values shared
// by every view and the host's values (props_window.cpp).
bool WindowPropPut(VzWindow& view, int32_t id, int32_t kind);
bool WindowPropGet(VzWindow& view, int32_t id, int32_t kind);
