// The extended-data cursor: one engine-wide byte block and a position through which a host lays out or
// reads back a sequence of typed values (vzXDataBegin ... vzXDataClear and the property ids 10901..10910).
// Values are packed without padding, little-endian: a boolean byte, a 32-bit integer, a double, or a text
// as a 16-bit count c (characters + terminator) followed by its c UTF-16 units.
//
// The block is either the engine's own 65536 zeroed bytes, whose bounds every access keeps, or memory the
// host named with vzXDataSet, which the engine trusts to hold what was written there (only the position
// rule below bounds those reads).

#include "api/api_xdata.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "api/api_frame.h"
#include "api/prop_dispatch.h"
#include "api/prop_families.h"
#include "api/vizenta.h"
#include "api/vizenta_ids.h"

namespace {

constexpr size_t kOwnedBytes = VzXDataCursorState::kOwnedBytes;
// No access starts at or beyond this position, and no text reaches it.
constexpr uint32_t kPositionLimit = 65500;
// Most characters a text read copies into the shared text buffer.
constexpr size_t kReadChars = 7999;

VzXDataCursorState g_cursor;

void StoreLE(uint8_t* at, uint64_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

uint64_t LoadLE(const uint8_t* at, size_t bytes) {
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i)
        value |= uint64_t(at[i]) << (8 * i);
    return value;
}

uint64_t DoubleBits(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double BitsDouble(uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Writes `bytes` bytes of the value at the position and advances; false when refused.
bool PutScalar(uint64_t value, size_t bytes) {
    VzXDataCursorState& c = g_cursor;
    if (!c.cursor || c.position >= kPositionLimit || !c.Fits(bytes))
        return false;
    StoreLE(c.cursor + c.position, value, bytes);
    c.position += uint32_t(bytes);
    return true;
}

bool GetScalar(uint64_t& value, size_t bytes) {
    VzXDataCursorState& c = g_cursor;
    if (!c.cursor || c.position >= kPositionLimit || !c.Fits(bytes))
        return false;
    value = LoadLE(c.cursor + c.position, bytes);
    c.position += uint32_t(bytes);
    return true;
}

bool PutText(std::u16string_view text) {
    VzXDataCursorState& c = g_cursor;
    // The count includes the terminator; a text register never holds more than 8000 characters.
    const uint64_t count = uint64_t(text.size()) + 1;
    if (!c.cursor || c.position >= kPositionLimit || c.position + 2 * count >= kPositionLimit ||
        !c.Fits(2 + 2 * count))
        return false;
    uint8_t* at = c.cursor + c.position;
    StoreLE(at, count, 2);
    for (size_t i = 0; i < text.size(); ++i)
        StoreLE(at + 2 + 2 * i, text[i], 2);
    StoreLE(at + 2 + 2 * text.size(), 0, 2);
    c.position += uint32_t(2 + 2 * count);
    return true;
}

bool GetText(std::u16string& out) {
    VzXDataCursorState& c = g_cursor;
    if (!c.cursor || c.position >= kPositionLimit || !c.Fits(2))
        return false;
    const uint8_t* at = c.cursor + c.position;
    const size_t count = size_t(LoadLE(at, 2));
    // In the engine's block a count that runs past its end is damage: refused, nothing read.
    if (!c.Fits(2 + 2 * count))
        return false;
    out.clear();
    const size_t limit = std::min(count, kReadChars);
    for (size_t i = 0; i < limit; ++i) {
        const char16_t ch = char16_t(LoadLE(at + 2 + 2 * i, 2));
        if (ch == 0)
            break;
        out.push_back(ch);
    }
    c.position += uint32_t(2 + 2 * count);
    return true;
}

}  // namespace

VzXDataCursorState& XDataCursorState() { return g_cursor; }

VZ_API HANDLE vzXDataBegin() {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzXDataCursorState& c = g_cursor;
        c.cursor = nullptr;
        c.position = 0;
        if (c.owned)
            return nullptr;  // the block of an earlier begin is still held: no cursor until clear or set
        c.owned.reset(new uint8_t[kOwnedBytes]());
        c.cursor = c.owned.get();
        return c.cursor;
    });
}

VZ_API BOOL vzXDataSet(const void* pData) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzXDataCursorState& c = g_cursor;
        c.position = 0;
        auto* address = static_cast<uint8_t*>(const_cast<void*>(pData));
        // The engine's own block named again (to read back what was just written) stays the engine's:
        // freeing it here would leave the cursor on freed memory.
        if (address && address == c.owned.get()) {
            c.cursor = address;
            return 1;
        }
        c.owned.reset();
        c.cursor = address;
        return address ? 1 : 0;
    });
}

VZ_API int vzXDataEnd() { return static_cast<int>(g_cursor.position); }

VZ_API BOOL vzXDataClear() {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzXDataCursorState& c = g_cursor;
        if (c.owned) {
            if (c.OnOwned())
                c.cursor = nullptr;
            c.owned.reset();
        }
        c.position = 0;
        return 1;
    });
}

int32_t XDataCursorPropPut(int32_t id, int32_t /*kind*/) {
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case vzapi::VZ_PROP_XDATA_BOOL:
        return PutScalar(x.boolValue ? 1 : 0, 1) ? 1 : 0;
    case vzapi::VZ_PROP_XDATA_INT:
        return PutScalar(uint32_t(x.intValue), 4) ? 1 : 0;
    case vzapi::VZ_PROP_XDATA_FLOAT:
        return PutScalar(DoubleBits(x.doubleValue), 8) ? 1 : 0;
    case vzapi::VZ_PROP_XDATA_STR:
        return PutText(x.text) ? 1 : 0;
    default:
        return 0;
    }
}

int32_t XDataCursorPropGet(int32_t id, int32_t /*kind*/) {
    VzPropExchange& x = EnginePropExchange();
    uint64_t value = 0;
    switch (id) {
    case vzapi::VZ_PROP_XDATA_BOOL:
        if (!GetScalar(value, 1))
            return 0;
        x.SetBool(value != 0);
        return 1;
    case vzapi::VZ_PROP_XDATA_INT:
        if (!GetScalar(value, 4))
            return 0;
        x.intValue = int32_t(uint32_t(value));
        return 1;
    case vzapi::VZ_PROP_XDATA_FLOAT:
        if (!GetScalar(value, 8))
            return 0;
        x.doubleValue = BitsDouble(value);
        return 1;
    case vzapi::VZ_PROP_XDATA_STR:
        return GetText(x.text) ? 1 : 0;
    default:
        return 0;
    }
}
