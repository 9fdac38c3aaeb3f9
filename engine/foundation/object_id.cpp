/*
 * Compares, prints, parses and generates 64-bit ids. The two hexadecimal forms share Hex and
 * differ only in the digit table they pass. A new id is put together from four draws of a private
 * generator, whose seeds carry over between calls in g_randomIdState; that state has no lock, so
 * calls of NewRandomId must not overlap between threads.
 */
#include "foundation/object_id.h"

#include <charconv>
#include <cstring>
#include <ctime>

#include "foundation/qy_object.h"

namespace {

RandomIdState g_randomIdState;

uint64_t LoadKey(const void* p) {
    uint64_t value;
    // Copying the bytes works at any address, whereas dereferencing p as a uint64_t requires
    // alignment.
    std::memcpy(&value, p, sizeof value);
    return value;
}

std::u16string Hex(uint64_t value, const char* digits) {
    char16_t text[16];
    size_t n = 0;
    // Digits come out lowest first and are copied backwards below: 0x1F stores 'F', '1' and
    // returns "1F". Testing after the first digit makes 0 give "0"; 64 bits need at most 16
    // digits.
    do {
        text[n++] = static_cast<char16_t>(digits[value & 15]);
        value >>= 4;
    } while (value != 0);
    std::u16string result;
    result.reserve(n);
    while (n > 0)
        result.push_back(text[--n]);
    return result;
}

int HexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return 0;
}

// The generator of the classic C library (rand, srand): a 32-bit linear congruential state whose bits
// 16 to 30 are the result. Kept private so that ids do not disturb, nor depend on, other users of rand.
class ClassicRand {
public:
    explicit ClassicRand(uint32_t seed) : state(seed) {}
    uint32_t Next() {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFFu;
    }

private:
    uint32_t state;
};

}  // namespace

bool CompareKeyLess(const void* a, const void* b) {
    return a && b && LoadKey(a) < LoadKey(b);
}

bool CompareKeyGreater(const void* a, const void* b) {
    return a && b && LoadKey(a) > LoadKey(b);
}

uint64_t LoadHandleKey(const void* p) { return p ? LoadKey(p) : 0; }

std::u16string FormatHandleHex(uint64_t id) { return Hex(id, "0123456789ABCDEF"); }

std::u16string FormatIdHex(const CQyObject* object) {
    return object ? FormatHandleHex(object->key) : std::u16string();
}

std::u16string UInt64ToHex(uint64_t value) { return Hex(value, "0123456789abcdef"); }

std::u16string UInt64ToText(uint64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::u16string(digits, end);
}

uint64_t ParseHexHandle(std::u16string_view text) {
    if (text.empty() || text.size() > 16)
        return 0;
    // Right-aligned in 16 digit positions: the last character is the lowest digit.
    uint64_t value = 0;
    // "1F" gives 1, then 1 * 16 + 15 = 31.
    for (char16_t c : text)
        value = (value << 4) | static_cast<uint64_t>(HexDigitValue(c));
    return value;
}

uint64_t ParseHexHandle(const char16_t* text) {
    return text ? ParseHexHandle(std::u16string_view(text)) : 0;
}

RandomIdState& EngineRandomIdState() { return g_randomIdState; }

// Each draw has 15 bits and fills the low part of its own 16-bit group, so the additions never
// carry and bits 63, 47, 31 and 15 of an id are always 0.
uint64_t NewRandomIdFrom(RandomIdState& state, uint32_t timeSeconds, uint32_t clockTicks) {
    ClassicRand first(timeSeconds + state.seed1);
    const uint32_t r1 = first.Next();
    // The order of draws and seed updates determines later ids: seed1 takes the first draw, seed2
    // the third, and a draw that is not part of the id is added to seed1 at the end.
    state.seed1 = r1;
    uint64_t id = static_cast<uint64_t>(r1) << 48;
    id += static_cast<uint64_t>(first.Next()) << 32;

    ClassicRand second(clockTicks + state.seed2);
    const uint32_t r3 = second.Next();
    state.seed2 = r3;
    id += static_cast<uint64_t>(r3) << 16;
    id += second.Next();
    state.seed1 += second.Next();
    return id;
}

uint64_t NewRandomId() {
    // Only the low 32 bits matter for a seed, so cutting the time and clock values does no harm.
    const uint32_t seconds = static_cast<uint32_t>(std::time(nullptr));
    const uint32_t ticks = static_cast<uint32_t>(std::clock());
    return NewRandomIdFrom(g_randomIdState, seconds, ticks);
}
