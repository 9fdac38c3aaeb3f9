#pragma once

// The frame every exported function shares: recognising the handles a host passes, the engine error code
// with its texts, the shared text buffer through which texts go back to the host, and small helpers for
// writing exports.
//
// Handles are addresses of engine objects. A handle is first looked up in the registry of live objects
// (foundation/live_registry.h) and only then is its tag read, so a null, freed or foreign pointer is
// refused without being followed.
//
// Writing an export (the signature comes from api/vizenta.h, which the defining file includes):
//
//     VZ_API int32_t vzEntSomething(void* hEnt, double value) {
//         return ApiGuard(0, [&] {
//             VzDbEntity* e = MainHandle(AsEntity(hEnt));  // error code 0 or 1
//             if (!e)
//                 return 0;
//             ...
//             return 1;
//         });
//     }
//
// Functions that do not set the error code use the As... checks without MainHandle.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/live_registry.h"
#include "service/engine_error_code.h"

class CQyObject;
class VzDbBlock;
class VzDbEntity;
class VzDbTableRecord;
class VzDrawing;
struct VzEventRecord;

// ---- the engine error code (its value: service/engine_error_code.h) ----------------------------------

// The text of an error code; empty for 0 and for codes above 9.
std::u16string_view ErrorCodeText(uint32_t code);
// What vzGetErrorStr gives: the pending loader message, else the current code's text; at most 254
// characters.
std::u16string CurrentErrorText();

// For functions that set the error code: code 0 when the main handle was recognised (object not null),
// 1 when not. Returns the object, so the check and the code go together:
//     VzDrawing* d = MainHandle(AsDrawing(hDrw)); if (!d) return 0;
template <class T>
T* MainHandle(T* object) {
    SetErrorCode(object ? kVzErrNone : kVzErrWrongObject);
    return object;
}

// The pending loader message: the detailed text of the last failed file operation (at most 319
// characters kept). While it is not empty, vzGetErrorStr returns it in place of the code's text.
void SetLoaderMessage(std::u16string_view text);
void ClearLoaderMessage();
const std::u16string& LoaderMessage();

// ---- the shared text buffer -------------------------------------------------------------------------

// One engine-wide buffer of 8000 UTF-16 characters plus a terminator through which texts go back to the
// host (and which the property functions use as their text register). A text stays valid until the next
// call into the engine. It is the text slot of the property exchange (database/prop_exchange.h).
inline constexpr size_t kVzSharedTextChars = 8000;

std::u16string& SharedText();
// Stores the first 8000 characters of the text (never ending on the first half of a surrogate pair) and
// returns the buffer's address, ready to hand to the host.
const char16_t* ReturnSharedText(std::u16string_view text);
// The buffer's address as it stands.
const char16_t* SharedTextAddress();

// ---- host texts ---------------------------------------------------------------------------------------

// Longest host text the engine reads through HostText unless a caller gives its own limit.
inline constexpr size_t kVzHostTextLimit = 1u << 20;

// A text the host passed: the characters up to its terminator, at most `limit` of them; empty for null.
std::u16string_view HostText(const char16_t* text, size_t limit = kVzHostTextLimit);

// ---- handle recognition -----------------------------------------------------------------------------
// Each check answers null (or false) for null, freed and foreign handles and for objects of another kind;
// none of them reads anything of an object that the registry does not know as live.

// Whether the handle is a live object of the registry kind (reads nothing of the object).
bool IsLiveHandle(const void* handle, VzLiveKind kind);

// A drawing (tag 0x1328D65).
VzDrawing* AsDrawing(const void* handle);
// A table record of any kind, blocks included (tag 2009).
VzDbTableRecord* AsTableRecord(const void* handle);
// A table record of one kind (1 layer ... 10 block).
VzDbTableRecord* AsTableRecordOfKind(const void* handle, int16_t kind);
// A block, layout or model space (a table record of kind 10).
VzDbBlock* AsBlock(const void* handle);
// An entity of any type (tag 15349).
VzDbEntity* AsEntity(const void* handle);
// An entity of one type id (101 line, 102 polyline ...).
VzDbEntity* AsEntityOfType(const void* handle, int16_t type);
// A live listed object of a registry kind that carries the family tag; for the families whose classes
// have no check of their own yet (vertices: VzLiveKind::Vertex with tag 13852 ...).
CQyObject* AsTaggedObject(const void* handle, VzLiveKind kind, uint16_t tag);
// One of the engine's event records (tag 0x0A16C1BB).
VzEventRecord* AsEventRecord(const void* handle);

// ---- exports ------------------------------------------------------------------------------------------

// Runs the body of an export and turns anything thrown inside it (memory exhausted) into the export's
// failure value, so that no exception crosses into the host.
template <class R, class F>
R ApiGuard(R failure, F&& body) noexcept {
    try {
        return static_cast<R>(body());
    } catch (...) {
        return failure;
    }
}

// The same for exports without a result.
template <class F>
void ApiGuardVoid(F&& body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

// ---- engine-wide state of the frame -----------------------------------------------------------------

struct VzApiFrameState {
    static constexpr size_t kErrorTextChars = 256;
    static constexpr size_t kMaxLoaderMessage = 319;

    std::u16string loaderMessage;
    // vzGetErrorStr's own buffer, returned to the host.
    std::array<char16_t, kErrorTextChars> errorText{};
    // The engine string list walked by vzGetStr; the cursor is an index, -1 when it holds no item.
    std::vector<std::u16string> stringList;
    ptrdiff_t stringCursor = -1;
    // The drawing description cache of vzGetDrwXData: the extra data's size and a private copy of its
    // bytes (two spare bytes behind them). The description itself waits in the shared text buffer.
    int32_t xdataCacheSize = 0;
    std::vector<uint8_t> xdataCache;

    // Back to the state at library load (tests); also empties the shared text buffer and the property
    // registers.
    void Reset();
};

VzApiFrameState& ApiFrameState();

// Empties the description cache (size 0, no bytes).
void ClearDescriptionCache();
// Keeps a copy of a drawing's extra data in the description cache.
void SetDescriptionCache(const uint8_t* bytes, int32_t size);
