#pragma once

#include <cstdint>
#include <vector>

#include "database/entity.h"

// The custom entity (type 1000): holds a drawing record of a kind this engine has no class for, so that
// the drawing keeps it. After the common part the record is a 32-bit byte count and that many bytes; they
// are kept unchanged and written back. It draws nothing, has no geometry, grips, snap points or own
// properties (only the common ones), is never copied, and its extents stay at the origin.
class VzDbCustom : public VzDbEntity {
public:
    // Largest data block accepted from a file, so that a damaged count cannot ask for a huge allocation
    // (where the stream knows its size the count is also checked against the bytes it has left).
    static constexpr uint32_t kMaxDataBytes = 256u * 1024u * 1024u;

    // `customType`: the kind id of the record held (the reader passes the id it read).
    VzDbCustom(VzDbBlock* owner, int16_t customType);
    static VzDbEntity* Create(VzDbBlock* owner, int16_t customType) { return new VzDbCustom(owner, customType); }

    const char16_t* GetTypeName() const override { return u"Custom"; }
    // Common part, the byte count and the bytes; an empty block is a complete record of count 0.
    bool Save(VzStream& s) const override;
    // Common part, then the count and the bytes; a count larger than the input or than kMaxDataBytes,
    // bytes cut short, or a record of a kind other than 1000 from input of unknown size fail and keep no
    // bytes.
    bool Load(VzStream& s) override;

    // The kind id the record was read under; kept in memory only (the record is written as type 1000).
    int16_t CustomType() const { return customType_; }
    const std::vector<uint8_t>& Data() const { return data_; }

private:
    int16_t customType_;
    std::vector<uint8_t> data_;
};
