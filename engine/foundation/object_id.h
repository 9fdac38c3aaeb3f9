#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CQyObject;

// In-memory handling of 64-bit object ids: comparison, text forms and the generator of random ids.

// Compare the unsigned 64-bit values stored at `a` and `b` (any alignment); false when either is null.
bool CompareKeyLess(const void* a, const void* b);
bool CompareKeyGreater(const void* a, const void* b);

// The 64-bit word at `p` (the signature word that some handle objects keep in their key); 0 for null.
uint64_t LoadHandleKey(const void* p);

// Upper-case hexadecimal without leading zeros; "0" for 0.
std::u16string FormatHandleHex(uint64_t id);
// The same for an object's key; empty for a null object.
std::u16string FormatIdHex(const CQyObject* object);
// Lower-case hexadecimal without leading zeros; "0" for 0.
std::u16string UInt64ToHex(uint64_t value);
// Decimal text.
std::u16string UInt64ToText(uint64_t value);

// Value of a hexadecimal text of 1 to 16 digits ('0'-'9', 'A'-'F', 'a'-'f'); any other character counts as
// a zero digit. Empty text, a null pointer or more than 16 characters give 0.
uint64_t ParseHexHandle(std::u16string_view text);
uint64_t ParseHexHandle(const char16_t* text);

// The two seed values that the random id generator carries from one call to the next.
struct RandomIdState {
    uint32_t seed1 = 0;
    uint32_t seed2 = 0;
    void Reset() { *this = RandomIdState{}; }
};

// The engine's one generator state.
RandomIdState& EngineRandomIdState();

// A new random 64-bit identifier (a drawing's id), from the calendar time, the processor clock and the
// engine's seeds. It leaves the C library's rand state alone.
uint64_t NewRandomId();
// The same computation with its inputs given: the time in seconds and the processor-clock count.
uint64_t NewRandomIdFrom(RandomIdState& state, uint32_t timeSeconds, uint32_t clockTicks);
