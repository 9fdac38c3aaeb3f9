#pragma once

// Property handlers of the engine's smaller objects, reached by the dispatcher (prop_dispatch.cpp) through
// the id range. Each recognises its own objects and returns 1 when it handled the id, else 0; none touches
// the engine error code. A get reads and a put writes the value registers of EnginePropExchange().

#include <cstdint>

// Engine fonts and available-font records, ids 601..629 (read only).
int32_t FontPropGet(void* handle, int32_t id);
// Multi-polygons, ids 631..649 (read only).
int32_t MpgonPropGet(void* handle, int32_t id);
// Paint images, ids 4000..4999 (read only).
int32_t PaintImagePropGet(void* handle, int32_t id);
// Grid objects, ids 1881..1890 (read only).
int32_t GridObjectPropGet(void* handle, int32_t id);
// Status bars, ids 501..519.
int32_t StatusBarPropPut(void* handle, int32_t id, int32_t kind);
int32_t StatusBarPropGet(void* handle, int32_t id);
// The extended-data cursor, ids 10901..10910 (any non-null handle, not examined).
int32_t XDataCursorPropPut(int32_t id, int32_t kind);
int32_t XDataCursorPropGet(int32_t id, int32_t kind);
// The property window, ids 11002 (shown) and 11003 (column divider).
int32_t PropWindowPropPut(void* handle, int32_t id, int32_t kind);
int32_t PropWindowPropGet(void* handle, int32_t id);

// ---- host-defined commands (api_commands.cpp) ----
// Host commands, ids 2001..2040: read-only 2001, 2002, 2004..2007; the others read and written. 0 for a
// handle that is not a live host command and for ids of the range it does not list.
int32_t CommandPropGet(void* handle, int32_t id);
int32_t CommandPropPut(void* handle, int32_t id);
