// The custom entity: construction and its record.
#include "entities/custom/custom.h"

#include "database/record_io.h"
#include <optional>
#include <utility>

#include "foundation/vz_stream.h"

VzDbCustom::VzDbCustom(VzDbBlock* ownerBlock, int16_t customType)
    : VzDbEntity(ownerBlock, 0, kEntTypeCustom), customType_(customType) {}

bool VzDbCustom::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    const uint32_t length = static_cast<uint32_t>(data_.size());
    StreamWrite(s, &length, sizeof length);
    if (length > 0)
        StreamWrite(s, data_.data(), data_.size());
    return !s.error;
}

bool VzDbCustom::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    data_.clear();
    const uint32_t length = GetValue<uint32_t>(s);
    if (s.error)
        return false;
    // The count is trusted only against input of known size: without it a damaged count would read on
    // past the end of the caller's memory.
    const std::optional<uint64_t> left = StreamBytesLeft(s);
    if (!left || length > kMaxDataBytes || length > *left)
        return FailRecord(s);
    std::vector<uint8_t> bytes(length, 0);
    if (length > 0 && !StreamRead(s, bytes.data(), bytes.size()))
        return FailRecord(s);
    if (s.error)
        return false;
    data_ = std::move(bytes);
    return true;
}
