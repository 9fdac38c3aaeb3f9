#pragma once

// The engine's last-error code: what vzGetErrorCode gives the host. It lives below the views and the
// exports so that both set it: an export when it checks its handles or reads a file, a view when a file
// dialog it opened is cancelled.

#include <cstdint>

enum VzErrorCode : uint32_t {
    kVzErrNone = 0,             // the main handle was recognised
    kVzErrWrongObject = 1,      // "Wrong type of object"
    kVzErrStringTag = 2,        // "String tag is not found" (vzStrSet)
    kVzErrCancelled = 3,        // "User cancelled operation"
    kVzErrFileName = 4,         // "Wrong filename"
    kVzErrLoad = 5,             // "Load error"
    kVzErrSave = 6,             // "Save error"
    kVzErrBlockRef = 7,         // "Unresolved block reference" (never set)
    kVzErrViewRef = 8,          // "Unresolved view reference" (never set)
    kVzErrHatchAssoc = 9,       // "Unresolved hatch assoc" (never set)
};

void SetErrorCode(uint32_t code);
uint32_t ErrorCode();
