/*
 * Checks 64-bit ids in three roles: as hexadecimal or decimal text, as raw 8-byte keys that are
 * compared in place, and as new random numbers. Random values are written and parsed back to show
 * that both hex forms lose nothing. The random ids depend on two seeds that carry over from call
 * to call, so the tests either use a state of their own or reset the engine's shared one before
 * and after.
 */
#include "foundation/object_id.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "foundation/qy_object.h"

TEST(ObjectId, TextForms) {
    struct Case {
        uint64_t value;
        const char16_t* upper;
        const char16_t* lower;
        const char16_t* decimal;
    };
    const Case cases[] = {
        {0, u"0", u"0", u"0"},
        {0x1A, u"1A", u"1a", u"26"},
        {0xF0, u"F0", u"f0", u"240"},
        {0x0123456789ABCDEFu, u"123456789ABCDEF", u"123456789abcdef", u"81985529216486895"},
        {UINT64_MAX, u"FFFFFFFFFFFFFFFF", u"ffffffffffffffff", u"18446744073709551615"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatHandleHex(c.value), c.upper);
        EXPECT_EQ(UInt64ToHex(c.value), c.lower);
        EXPECT_EQ(UInt64ToText(c.value), c.decimal);
        CQyObject object(c.value);
        EXPECT_EQ(FormatIdHex(&object), c.upper);
    }
    // No object gives empty text, which keeps it apart from an object with id 0, written "0".
    EXPECT_EQ(FormatIdHex(nullptr), u"");
}

// A character that is no hex digit still takes up a place: "12G4" is read as 1204. More than 16
// characters give 0 instead of a cut value.
TEST(ObjectId, ParseHexHandle) {
    struct Case {
        const char16_t* text;
        uint64_t value;
    };
    const Case cases[] = {
        {u"1A", 0x1A},
        {u"1a", 0x1A},
        {u"abcDEF", 0xABCDEF},
        {u"12G4", 0x1204},  // a non-digit counts as zero
        {u"FFFFFFFFFFFFFFFF", UINT64_MAX},
        {u"0000000000000001", 1},
        {u"8000000000000000", 0x8000000000000000u},
        {u"10000000000000000", 0},  // 17 characters
        {u"", 0},
        {u" 1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        EXPECT_EQ(ParseHexHandle(c.text), c.value);
        EXPECT_EQ(ParseHexHandle(std::u16string_view(c.text)), c.value);
    }
    EXPECT_EQ(ParseHexHandle(static_cast<const char16_t*>(nullptr)), 0u);

    std::mt19937_64 random(99);
    for (int i = 0; i < 1000; ++i) {
        const uint64_t bits = random();
        // The shift of 0 to 63 bits gives texts of many lengths; unshifted values would nearly all
        // have 15 or 16 digits.
        const uint64_t v = bits >> (random() % 64);
        ASSERT_EQ(ParseHexHandle(FormatHandleHex(v)), v);
        ASSERT_EQ(ParseHexHandle(UInt64ToHex(v)), v);
    }
}

// The highest bit of big is set, so a signed comparison would put it below one and turn the
// results around.
TEST(ObjectId, KeyComparisonIsUnsignedAndAlignmentFree) {
    unsigned char bytes[17] = {};
    const uint64_t big = 0x8000000000000000u;
    const uint64_t one = 1;
    std::memcpy(bytes + 1, &big, 8);  // unaligned
    std::memcpy(bytes + 9, &one, 8);
    EXPECT_TRUE(CompareKeyGreater(bytes + 1, bytes + 9));
    EXPECT_FALSE(CompareKeyLess(bytes + 1, bytes + 9));
    EXPECT_TRUE(CompareKeyLess(bytes + 9, bytes + 1));
    EXPECT_FALSE(CompareKeyLess(bytes + 9, bytes + 9));
    EXPECT_FALSE(CompareKeyGreater(bytes + 9, bytes + 9));
    // Null makes both comparisons false. It is not treated as key 0, which would be less than big
    // here.
    EXPECT_FALSE(CompareKeyLess(nullptr, bytes + 1));
    EXPECT_FALSE(CompareKeyGreater(bytes + 1, nullptr));
    EXPECT_EQ(LoadHandleKey(bytes + 1), big);
    EXPECT_EQ(LoadHandleKey(nullptr), 0u);
}

// The generator follows the classic C library's rand: seeded with 1 it gives 41, 18467, 6334 ...
TEST(ObjectId, RandomIdFromKnownSeeds) {
    RandomIdState state;
    const uint64_t id = NewRandomIdFrom(state, 1, 1);
    // Both runs start at 1, so 41 and 18467 appear twice, each in a 16-bit field of its own from
    // the top down.
    EXPECT_EQ(id, (uint64_t{41} << 48) + (uint64_t{18467} << 32) + (uint64_t{41} << 16) + 18467);
    EXPECT_EQ(state.seed1, 41u + 6334u);  // r1, then one more value of the second run added
    EXPECT_EQ(state.seed2, 41u);

    // The seeds carry over: the same time and clock give another id.
    const uint64_t next = NewRandomIdFrom(state, 1, 1);
    EXPECT_NE(next, id);
    // Seeds of 1 - 6375 + 6375 = 1 and 1 - 41 + 41 = 1 repeat the first values.
    RandomIdState again{6375, 41};
    // The unsigned differences wrap, and adding the stored seeds wraps them back to 1.
    EXPECT_EQ(NewRandomIdFrom(again, 1u - 6375u, 1u - 41u), id);
}

TEST(ObjectId, NewRandomIdLeavesTheCLibraryGeneratorAlone) {
    // This state is shared by the process, so ids made earlier would otherwise affect the test.
    // The reset at the end does the same for later tests.
    EngineRandomIdState().Reset();
    std::srand(4242);
    const int expected = std::rand();
    // Restarts the sequence: if NewRandomId called rand, the next value would no longer be the
    // first one for 4242.
    std::srand(4242);
    const uint64_t a = NewRandomId();
    const uint64_t b = NewRandomId();
    EXPECT_EQ(std::rand(), expected);
    EXPECT_NE(a, b);
    // The top part starts at bit 48 and stays below 2^15, so bit 63 remains clear.
    EXPECT_EQ(a >> 63, 0u);  // four 15-bit parts
    EXPECT_NE(EngineRandomIdState().seed1, 0u);
    EngineRandomIdState().Reset();
    EXPECT_EQ(EngineRandomIdState().seed1, 0u);
    EXPECT_EQ(EngineRandomIdState().seed2, 0u);
}
