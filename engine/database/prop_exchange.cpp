/*
 * Holds the one exchange that the process shares for passing property values, and converts a put
 * value to the type an object wants. The kind given by the caller alone picks the slot to read,
 * because the exchange does not record which slot was filled last.
 */
#include "database/prop_exchange.h"

#include <cstdint>

namespace {
VzPropExchange g_propExchange;
}  // namespace

void VzPropExchange::SetText(std::u16string_view value) { text.assign(value.substr(0, kMaxText)); }

double VzPropExchange::NumberOf(int32_t kind) const {
    switch (kind) {
    case kVzPropInt: return intValue;
    case kVzPropInt64: return static_cast<double>(int64Value);
    case kVzPropBool: return boolValue ? 1.0 : 0.0;
    default: return doubleValue;
    }
}

int32_t VzPropExchange::IntOf(int32_t kind) const {
    switch (kind) {
    case kVzPropInt64:
        return int64Value >= INT32_MIN && int64Value <= INT32_MAX ? static_cast<int32_t>(int64Value) : -1;
    case kVzPropBool: return boolValue ? 1 : 0;
    case kVzPropDouble:
        // A NaN fails both comparisons and gives -1, where a bare cast would be undefined. 2.9
        // becomes 2.
        return doubleValue >= INT32_MIN && doubleValue <= INT32_MAX ? static_cast<int32_t>(doubleValue) : -1;
    default: return intValue;
    }
}

bool VzPropExchange::FlagOf(int32_t kind) const {
    switch (kind) {
    case kVzPropInt: return intValue != 0;
    case kVzPropInt64: return int64Value != 0;
    case kVzPropDouble: return doubleValue != 0.0;
    default: return boolValue;
    }
}

void VzPropExchange::SetBool(bool value) {
    boolValue = value;
    intValue = value ? 1 : 0;
}

VzPropExchange& EnginePropExchange() { return g_propExchange; }
