#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Value kinds that a property put receives: which slot of the exchange the host filled.
enum VzPropKind : int32_t {
    kVzPropBool = 1,
    kVzPropInt = 2,
    kVzPropInt64 = 3,
    kVzPropHandle = 4,
    kVzPropDouble = 5,
    kVzPropText = 6,
};

// The engine's property exchange: one current value of each kind. The exported property functions fill
// a slot before a put and read it after a get; the objects' get and put operations read and fill the
// slots. One shared set for the process, so a get must be consumed before the next property call.
struct VzPropExchange {
    static constexpr size_t kMaxText = 8000;

    bool boolValue = false;
    int32_t intValue = 0;
    int64_t int64Value = 0;
    void* handle = nullptr;
    double doubleValue = 0.0;
    std::u16string text;  // at most kMaxText characters

    // Stores the first kMaxText characters of the text.
    void SetText(std::u16string_view value);
    // The value of a put of the kind, read from the slot the kind names: as a number, as an integer (-1
    // for a value outside the int32 range) or as an on/off flag (any non-zero value is on).
    double NumberOf(int32_t kind) const;
    int32_t IntOf(int32_t kind) const;
    bool FlagOf(int32_t kind) const;
    // Answers a get with an on/off value in both the bool and the int slot.
    void SetBool(bool value);
    // Back to the state at library load (tests).
    void Reset() { *this = VzPropExchange{}; }
};

VzPropExchange& EnginePropExchange();
