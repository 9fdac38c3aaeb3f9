#include "foundation/byte_array.h"

#include <bit>
#include <cstring>

void ByteSwapInt32(int32_t value, uint8_t* out) {
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(bits >> (24 - 8 * i));
}

void ByteSwapDouble(double value, uint8_t* out) {
    const auto bits = std::bit_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
}

void ArrayInsertAt(void* array, size_t elementSize, int& count, int index) {
    if (array == nullptr || count <= 0 || index < 0 || index >= count)
        return;
    auto* bytes = static_cast<unsigned char*>(array);
    std::memmove(bytes + (static_cast<size_t>(index) + 1) * elementSize, bytes + static_cast<size_t>(index) * elementSize,
                 static_cast<size_t>(count - index) * elementSize);
    ++count;
}

void ArrayRemoveAt(void* array, size_t elementSize, int& count, int& index) {
    if (array == nullptr || count <= 0 || index < 0 || index >= count)
        return;
    --count;
    if (index == count) {
        if (index > 0)
            --index;
        return;
    }
    auto* bytes = static_cast<unsigned char*>(array);
    std::memmove(bytes + static_cast<size_t>(index) * elementSize,
                 bytes + (static_cast<size_t>(index) + 1) * elementSize,
                 static_cast<size_t>(count - index) * elementSize);
}
