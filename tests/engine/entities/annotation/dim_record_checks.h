#pragma once

// Records of a dimension class that must not read: the checks every dimension's file test shares.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "../linear/record_test_bytes.h"
#include "entities/annotation/dim_text.h"

// The record `w` of a dimension of class Dim with, first, a style id that names no dimension style of the
// drawing and, second, an override longer than any the engine writes (its length word `overrideOffset`
// bytes after the common part): neither reads, and both set the stream's error flag.
template <class Dim>
void ExpectUnknownStyleAndLongOverrideRefused(VzDbBlock* model, const WrittenRecord& w, size_t overrideOffset) {
    bool error = false;
    std::vector<uint8_t> unknown = w.bytes;
    const uint64_t missing = 987654;
    std::memcpy(unknown.data() + w.baseSize, &missing, 8);
    Dim a(model);
    EXPECT_FALSE(ReadRecord(a, unknown, 0, &error));
    EXPECT_TRUE(error);
    RecordBytes big;
    big.data.assign(w.bytes.begin(), w.bytes.begin() + static_cast<long>(w.baseSize + overrideOffset));
    big.Put<uint16_t>(kMaxDimOverrideLength + 1);
    big.data.resize(big.data.size() + 2 * (kMaxDimOverrideLength + 1), 0x41);
    Dim c(model);
    error = false;
    EXPECT_FALSE(ReadRecord(c, big.data, 0, &error));
    EXPECT_TRUE(error);
}
