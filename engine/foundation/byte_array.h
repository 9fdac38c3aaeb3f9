#pragma once

#include <cstddef>
#include <cstdint>

// Big-endian fields of exchange formats, and slots opened or closed in plain arrays of fixed-size elements.

// Writes `value` as 4 big-endian bytes (most significant first) to `out`.
void ByteSwapInt32(int32_t value, uint8_t* out);

// Writes the IEEE 754 bytes of `value` big-endian (sign and exponent first) to `out`, 8 bytes.
void ByteSwapDouble(double value, uint8_t* out);

// Opens a slot at `index` in `array` of `count` elements of `elementSize` bytes: the elements from the index
// on move up by one and the count grows by one; the caller then stores the new element at the index. The
// array must have room for count + 1 elements. Nothing happens when the count is 0 or the index is not below
// it (appending is the caller's business).
void ArrayInsertAt(void* array, size_t elementSize, int& count, int index);

// Removes the element at `index` when the count is not 0 and the index is below it: the count drops by one,
// the following elements move down; when the removed element was the last, the index moves back by one (it
// stays 0 when it was 0).
void ArrayRemoveAt(void* array, size_t elementSize, int& count, int& index);
