#pragma once

// Types of the engine's exported API, shared by the engine and its hosts (included by api/vizenta.h).
//
// The API keeps the Windows type names its hosts were written against, with fixed sizes on every platform:
// handles are opaque pointers, BOOL and int are signed 32-bit, UINT and COLORREF unsigned 32-bit, and every
// text is UTF-16 (char16_t; wchar_t is 32-bit here and is never used for engine text).

#include <cstdint>

// Any engine object: drawing, view window, block, table record, entity, vertex, point buffer, image, font,
// event record... Null means none. The engine checks every handle it is given before using it.
typedef void* HANDLE;

// A window of the platform layer (the parent of the engine's windows). Null means none.
typedef void* HWND;

typedef int32_t BOOL;          // non-zero: success or true; 0: failure or false
typedef uint32_t UINT;
typedef uint32_t COLORREF;     // 0x00BBGGRR

static_assert(sizeof(BOOL) == 4 && sizeof(UINT) == 4 && sizeof(COLORREF) == 4, "API integers are 32-bit");
static_assert(sizeof(int) == 4, "the API's int is 32-bit");
static_assert(sizeof(char16_t) == 2, "API texts are UTF-16");

// A host event procedure: called with the event record's handle; its result is not used.
typedef void (*F_VZEVENT)(void* hEvent);
