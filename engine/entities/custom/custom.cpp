// The custom entity: construction and its record.
#include "entities/custom/custom.h"

#include "database/record_io.h"
#include <algorithm>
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
    // A count beyond what the input holds fails at once. Input of unknown size (a memory image handed over
    // without its length) can only be read as far as its own structure tells: a type-1000 record was written
    // by this engine and has the form read here, so it is read in pieces up to the bound (a damaged count
    // costs no memory before the input runs out); a record of an unknown kind may have any form, and reading
    // it as this one could run past the image, so it fails.
    const std::optional<uint64_t> left = StreamBytesLeft(s);
    if (length > kMaxDataBytes || (left && length > *left) || (!left && customType_ != kEntTypeCustom))
        return FailRecord(s);
    constexpr size_t kPiece = 64 * 1024;
    std::vector<uint8_t> bytes;
    bytes.reserve(left ? length : std::min<size_t>(length, kPiece));
    while (bytes.size() < length) {
        const size_t piece = std::min<size_t>(length - bytes.size(), kPiece);
        const size_t at = bytes.size();
        bytes.resize(at + piece, 0);
        if (!StreamRead(s, bytes.data() + at, piece))
            return FailRecord(s);
    }
    if (s.error)
        return false;
    data_ = std::move(bytes);
    return true;
}
