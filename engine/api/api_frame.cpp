/*
 * Keeps the state that the exported functions share between calls and checks the raw handles and
 * text pointers a host passes in. The loader message and the description cache sit in one global
 * frame object, while returned text goes through the buffer of the property exchange object. The
 * handle functions look an address up among the live objects or event records before they read its
 * tag, and give null on a mismatch. Nothing here takes a lock, so callers must not run at the same
 * time.
 */
#include "api/api_frame.h"

#include <algorithm>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/prop_exchange.h"
#include "database/table_record.h"
#include "foundation/qy_object.h"
#include "foundation/utf_convert.h"

namespace {

VzApiFrameState g_frame;

}  // namespace

VzApiFrameState& ApiFrameState() { return g_frame; }

// Besides its own fields this resets the property exchange object, which also holds the shared
// text, so host pointers from ReturnSharedText should not be relied on afterwards.
void VzApiFrameState::Reset() {
    SetErrorCode(kVzErrNone);
    loaderMessage.clear();
    errorText.fill(0);
    stringList.clear();
    stringCursor = -1;
    xdataCacheSize = 0;
    xdataCache.clear();
    xdataCache.shrink_to_fit();
    EnginePropExchange().Reset();
}

// ---- error code ---------------------------------------------------------------------------------------

std::u16string_view ErrorCodeText(uint32_t code) {
    switch (code) {
    case kVzErrWrongObject:
        return u"Wrong type of object";
    case kVzErrStringTag:
        return u"String tag is not found";
    case kVzErrCancelled:
        return u"User cancelled operation";
    case kVzErrFileName:
        return u"Wrong filename";
    case kVzErrLoad:
        return u"Load error";
    case kVzErrSave:
        return u"Save error";
    case kVzErrBlockRef:
        return u"Unresolved block reference";
    case kVzErrViewRef:
        return u"Unresolved view reference";
    case kVzErrHatchAssoc:
        return u"Unresolved hatch assoc";
    default:
        return {};
    }
}

// The text ends at its first terminator or at kMaxLoaderMessage, whichever comes first; an empty
// text leaves an empty message.
void SetLoaderMessage(std::u16string_view text) {
    const std::u16string_view cut = HostText(text.data(), text.size());  // up to a terminator inside
    g_frame.loaderMessage.assign(cut.substr(0, SurrogateSafeLength(cut, VzApiFrameState::kMaxLoaderMessage)));
}

void ClearLoaderMessage() { g_frame.loaderMessage.clear(); }

const std::u16string& LoaderMessage() { return g_frame.loaderMessage; }

// ---- shared text --------------------------------------------------------------------------------------

std::u16string& SharedText() { return EnginePropExchange().text; }

// One buffer serves every caller: the next call overwrites the text and may move it, so a host
// must copy the result before asking for another.
const char16_t* ReturnSharedText(std::u16string_view text) {
    std::u16string& buffer = SharedText();
    buffer.assign(text.substr(0, SurrogateSafeLength(text, kVzSharedTextChars)));
    return buffer.c_str();
}

const char16_t* SharedTextAddress() { return SharedText().c_str(); }

// The result is a view into the caller's memory, not a copy, and is valid only as long as that
// memory. The limit is tested before the character is read, so text[limit] is never touched: five
// characters "ab", 0, "cd" with limit 5 give length 2.
std::u16string_view HostText(const char16_t* text, size_t limit) {
    if (!text)
        return {};
    size_t n = 0;
    while (n < limit && text[n] != 0)
        ++n;
    return std::u16string_view(text, n);
}

// ---- handles ------------------------------------------------------------------------------------------

bool IsLiveHandle(const void* handle, VzLiveKind kind) { return LiveObjects().IsLive(handle, kind); }

// The order matters: the tag may be read only once the address is known to be live, since a stale
// handle could point at freed memory.
VzDrawing* AsDrawing(const void* handle) {
    if (!IsLiveHandle(handle, VzLiveKind::Drawing))
        return nullptr;
    auto* drawing = static_cast<VzDrawing*>(const_cast<void*>(handle));
    return drawing->tag == kVzDrawingTag ? drawing : nullptr;
}

VzDbTableRecord* AsTableRecord(const void* handle) {
    // A block registers itself as a block; it is a table record of kind 10 all the same.
    if (!IsLiveHandle(handle, VzLiveKind::TableRecord) && !IsLiveHandle(handle, VzLiveKind::Block))
        return nullptr;
    auto* record = static_cast<VzDbTableRecord*>(const_cast<void*>(handle));
    return record->tag == kQyTagTableRecord ? record : nullptr;
}

VzDbTableRecord* AsTableRecordOfKind(const void* handle, int16_t kind) {
    VzDbTableRecord* record = AsTableRecord(handle);
    return record && record->type == kind ? record : nullptr;
}

VzDbBlock* AsBlock(const void* handle) {
    if (!IsLiveHandle(handle, VzLiveKind::Block))
        return nullptr;
    auto* block = static_cast<VzDbBlock*>(const_cast<void*>(handle));
    return block->tag == kQyTagTableRecord && block->type == kVzRecBlock ? block : nullptr;
}

VzDbEntity* AsEntity(const void* handle) {
    if (!IsLiveHandle(handle, VzLiveKind::Entity))
        return nullptr;
    auto* entity = static_cast<VzDbEntity*>(const_cast<void*>(handle));
    return entity->tag == VzDbEntity::kTag ? entity : nullptr;
}

VzDbEntity* AsEntityOfType(const void* handle, int16_t type) {
    VzDbEntity* entity = AsEntity(handle);
    return entity && entity->type == type ? entity : nullptr;
}

// The cast from a plain pointer adjusts nothing, so the handle must be the address of the object's
// CQyObject part itself.
CQyObject* AsTaggedObject(const void* handle, VzLiveKind kind, uint16_t tag) {
    if (!IsLiveHandle(handle, kind))
        return nullptr;
    auto* object = static_cast<CQyObject*>(const_cast<void*>(handle));
    return object->tag == tag ? object : nullptr;
}

VzEventRecord* AsEventRecord(const void* handle) {
    // The records are static: the handle must be one of their addresses, compared without reading it.
    if (!IsEventHandle(handle))
        return nullptr;
    auto* record = static_cast<VzEventRecord*>(const_cast<void*>(handle));
    return record->tag == kVzEventTag ? record : nullptr;
}

// ---- description cache --------------------------------------------------------------------------------

void ClearDescriptionCache() {
    g_frame.xdataCacheSize = 0;
    g_frame.xdataCache.clear();
    g_frame.xdataCache.shrink_to_fit();
}

// The old cache is dropped first, so the bytes must not lie inside it; null or a size of zero or
// less just leaves it empty.
void SetDescriptionCache(const uint8_t* bytes, int32_t size) {
    ClearDescriptionCache();
    if (!bytes || size <= 0)
        return;
    // Two zero bytes follow the data but are not counted: 10 bytes give a 12-byte buffer and a
    // recorded size of 10.
    g_frame.xdataCache.assign(static_cast<size_t>(size) + 2, 0);
    std::copy(bytes, bytes + size, g_frame.xdataCache.begin());
    g_frame.xdataCacheSize = size;
}
