#pragma once

// Entity records for the file tests of the entity classes: the bytes the writer writes, a reader over given
// bytes for a file version, and records of older file versions put together value by value.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "database/entity.h"
#include "foundation/vz_stream.h"

// Bytes of a written record and of its common part.
struct WrittenRecord {
    std::vector<uint8_t> bytes;
    size_t baseSize = 0;
};

inline WrittenRecord WriteRecord(const VzDbEntity& entity) {
    WrittenRecord w;
    VzStream counter;  // measures the record first
    EXPECT_TRUE(StreamOpenMemory(counter, nullptr, std::numeric_limits<uint64_t>::max()));
    EXPECT_TRUE(entity.Save(counter));
    std::vector<uint8_t> buffer(static_cast<size_t>(counter.count) + 1);  // a block one byte larger
    VzStream base;
    EXPECT_TRUE(StreamOpenMemory(base, buffer.data(), buffer.size()));
    EXPECT_TRUE(entity.SaveBase(base));
    w.baseSize = base.count;
    VzStream s;
    EXPECT_TRUE(StreamOpenMemory(s, buffer.data(), buffer.size()));
    EXPECT_TRUE(entity.Save(s));
    buffer.resize(s.count);
    w.bytes = buffer;
    return w;
}

// Reads the bytes with the given file version (0: the current one); the stream's error flag to `error`.
inline bool ReadRecord(VzDbEntity& entity, std::vector<uint8_t> bytes, int32_t version = 0,
                       bool* error = nullptr) {
    VzStream s;
    if (bytes.empty())
        bytes.push_back(0);
    EXPECT_TRUE(StreamOpenMemory(s, bytes.data(), bytes.size()));
    s.version = version;
    s.idsByVersion = version != 0;
    const bool ok = entity.Load(s);
    if (error)
        *error = s.error;
    return ok;
}

// Appends raw values.
struct RecordBytes {
    std::vector<uint8_t> data;
    template <class T>
    RecordBytes& Put(T value) {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        data.insert(data.end(), p, p + sizeof value);
        return *this;
    }
};

// The common part of an entity record of a file version up to 143, with no flags set and no layer,
// linetype or fill style: what VzDbEntity::LoadBase reads for that version.
inline void PutOldCommonPart(RecordBytes& b, int32_t v, uint64_t id = 0, double elevation = 0.0) {
    // Ids: one 32-bit value before version 40, two from 40 to 48 (the first is the id), 64 bits after.
    const auto putId = [&b, v](uint64_t value) {
        if (v < 40)
            b.Put<int32_t>(static_cast<int32_t>(value));
        else if (v < 49)
            b.Put<int32_t>(static_cast<int32_t>(value)).Put<int32_t>(0);
        else
            b.Put<uint64_t>(value);
    };
    putId(id);
    putId(0);  // layer
    putId(0);  // linetype
    b.Put<uint32_t>(0x80000100u).Put<float>(1.0f);  // colour, linetype scale
    if (v >= 41)
        b.Put<uint32_t>(0);  // flags
    else
        b.Put<int16_t>(0);
    b.Put<int16_t>(-1);  // line weight
    if (v >= 54)
        b.Put<double>(elevation);
    if (v >= 104)
        b.Put<int16_t>(-1);
    if (v >= 106)
        b.Put<uint64_t>(0).Put<uint32_t>(0x80000000u).Put<uint8_t>(255);
    if (v >= 63 && v <= 99)
        b.Put<uint8_t>(0);
    b.Put<int32_t>(0);  // user key
    if (v >= 41 && v <= 53)
        b.Put<double>(0).Put<double>(0).Put<double>(0);
    if (v >= 100)
        b.Put<int32_t>(123456789);
}
