/*
 * Pins down the big-endian byte layout of integers and doubles, and how insertion and removal
 * shift a plain C array in place. The array helpers take the element size, and update the caller's
 * count through a reference. Removal also moves the index, and calls with an unusable index leave
 * the count as it was.
 */
#include "foundation/byte_array.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ByteArray, BigEndianFields) {
    uint8_t out[8];
    ByteSwapInt32(0x01020304, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
    // Negative values go out in two's complement: -2 is 0xFFFFFFFE.
    ByteSwapInt32(-2, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFE}));
    ByteSwapDouble(1.0, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), (std::vector<uint8_t>{0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
    // -2.5 is -1.25 * 2: sign bit 1, biased exponent 0x400 and fraction 0.25 give C0 04.
    ByteSwapDouble(-2.5, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), (std::vector<uint8_t>{0xC0, 0x04, 0, 0, 0, 0, 0, 0}));
}

TEST(ByteArray, InsertOpensASlot) {
    int values[6] = {10, 20, 30, 40, 0, 0};
    int count = 4;
    ArrayInsertAt(values, sizeof(int), count, 1);
    EXPECT_EQ(count, 5);
    // Insertion only makes room, so the caller fills the slot.
    values[1] = 15;
    EXPECT_EQ(std::vector<int>(values, values + count), (std::vector<int>{10, 15, 20, 30, 40}));
    ArrayInsertAt(values, sizeof(int), count, count);  // appending is the caller's business
    EXPECT_EQ(count, 5);
    ArrayInsertAt(values, sizeof(int), count, -1);
    EXPECT_EQ(count, 5);
    int none = 0;
    ArrayInsertAt(values, sizeof(int), none, 0);
    EXPECT_EQ(none, 0);
}

TEST(ByteArray, RemoveClosesTheSlot) {
    int values[4] = {10, 20, 30, 40};
    int count = 4;
    int index = 1;
    ArrayRemoveAt(values, sizeof(int), count, index);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(std::vector<int>(values, values + count), (std::vector<int>{10, 30, 40}));
    index = 2;  // the last element: the index moves back
    ArrayRemoveAt(values, sizeof(int), count, index);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(std::vector<int>(values, values + count), (std::vector<int>{10, 30}));
    // With two elements left, index 5 removes nothing.
    index = 5;
    ArrayRemoveAt(values, sizeof(int), count, index);
    EXPECT_EQ(count, 2);
    index = 0;
    count = 1;
    ArrayRemoveAt(values, sizeof(int), count, index);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(index, 0);
    ArrayRemoveAt(values, sizeof(int), count, index);
    EXPECT_EQ(count, 0);
}

}  // namespace
