// The extended-data cursor: vzXDataBegin ... vzXDataClear with the property ids 10901..10907.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "api/api_frame.h"
#include "api/api_xdata.h"
#include "api/vizenta.h"
#include "api/vizenta_ids.h"

namespace xdata_cursor_test {

// Any non-null handle reaches the cursor; it is never read.
HANDLE const kAny = reinterpret_cast<HANDLE>(uintptr_t{0x10});

class XDataCursorTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        XDataCursorState().Reset();
        ApiFrameState().Reset();
    }
    // Writes ints until the position reaches `target` (a multiple of 4).
    static void AdvanceTo(int target) {
        while (vzXDataEnd() < target)
            ASSERT_TRUE(vzPropPutInt(kAny, vzapi::VZ_PROP_XDATA_INT, 0));
    }
};

TEST_F(XDataCursorTest, ValuesArePackedLittleEndianAndReadBackInOrder) {
    auto* block = static_cast<const uint8_t*>(vzXDataBegin());
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(vzPropPutBool(kAny, vzapi::VZ_PROP_XDATA_BOOL, 1));
    EXPECT_TRUE(vzPropPutInt(kAny, vzapi::VZ_PROP_XDATA_INT, -2));
    EXPECT_TRUE(vzPropPutFloat(kAny, vzapi::VZ_PROP_XDATA_FLOAT, 1.5));
    EXPECT_TRUE(vzPropPutStr(kAny, vzapi::VZ_PROP_XDATA_STR, u"ab"));
    // 1 + 4 + 8 + (2 + 3 x 2): the text's count word and its two characters with the terminator.
    ASSERT_EQ(vzXDataEnd(), 21);

    std::vector<uint8_t> expected = {1, 0xFE, 0xFF, 0xFF, 0xFF};
    const double d = 1.5;
    uint8_t bits[8];
    std::memcpy(bits, &d, 8);
    expected.insert(expected.end(), bits, bits + 8);
    expected.insert(expected.end(), {3, 0, 'a', 0, 'b', 0, 0, 0});
    EXPECT_EQ(std::vector<uint8_t>(block, block + 21), expected);

    // Naming the engine's own block reads it back; the block stays the engine's.
    ASSERT_TRUE(vzXDataSet(block));
    EXPECT_EQ(vzXDataEnd(), 0);
    EXPECT_TRUE(vzPropGetBool(kAny, vzapi::VZ_PROP_XDATA_BOOL));
    EXPECT_EQ(vzPropGetInt(kAny, vzapi::VZ_PROP_XDATA_INT), -2);
    EXPECT_EQ(vzPropGetFloat(kAny, vzapi::VZ_PROP_XDATA_FLOAT), 1.5);
    EXPECT_EQ(std::u16string(vzPropGetStr(kAny, vzapi::VZ_PROP_XDATA_STR)), u"ab");
    EXPECT_EQ(vzXDataEnd(), 21);
    // The other ids of the range, and the null handle (the global properties), give 0.
    EXPECT_FALSE(vzPropPutInt(kAny, 10905, 1));
    EXPECT_FALSE(vzPropPutInt(nullptr, vzapi::VZ_PROP_XDATA_INT, 1));
    EXPECT_EQ(vzXDataEnd(), 21);
    EXPECT_TRUE(vzXDataClear());
    EXPECT_EQ(vzXDataEnd(), 0);
    EXPECT_FALSE(vzPropPutInt(kAny, vzapi::VZ_PROP_XDATA_INT, 1));
}

TEST_F(XDataCursorTest, StatesOfTheCursor) {
    ASSERT_NE(vzXDataBegin(), nullptr);
    ASSERT_TRUE(vzPropPutInt(kAny, vzapi::VZ_PROP_XDATA_INT, 5));
    // A second begin while the block is held: null, no cursor, every access refused.
    EXPECT_EQ(vzXDataBegin(), nullptr);
    EXPECT_EQ(vzXDataEnd(), 0);
    EXPECT_FALSE(vzPropPutInt(kAny, vzapi::VZ_PROP_XDATA_INT, 1));
    EXPECT_EQ(vzPropGetInt(kAny, vzapi::VZ_PROP_XDATA_INT), 0);
    EXPECT_EQ(vzXDataEnd(), 0);
    EXPECT_TRUE(vzXDataClear());
    EXPECT_NE(vzXDataBegin(), nullptr);
    EXPECT_TRUE(vzXDataClear());

    // Host memory stays the cursor across a clear, with its position reset.
    uint8_t host[16] = {0x2A, 0, 0, 0, 9};
    EXPECT_TRUE(vzXDataSet(host));
    EXPECT_EQ(vzPropGetInt(kAny, vzapi::VZ_PROP_XDATA_INT), 42);
    EXPECT_TRUE(vzXDataClear());
    EXPECT_EQ(vzXDataEnd(), 0);
    EXPECT_EQ(vzPropGetInt(kAny, vzapi::VZ_PROP_XDATA_INT), 42);
    EXPECT_TRUE(vzPropGetBool(kAny, vzapi::VZ_PROP_XDATA_BOOL));  // any non-zero byte is true
    EXPECT_FALSE(vzXDataSet(nullptr));
    EXPECT_FALSE(vzPropGetBool(kAny, vzapi::VZ_PROP_XDATA_BOOL));
    EXPECT_EQ(vzXDataEnd(), 0);
}

struct LimitCase {
    int position;    // where the write starts
    int id;
    size_t chars;    // text length for vzapi::VZ_PROP_XDATA_STR
    bool accepted;
};

TEST_F(XDataCursorTest, PositionLimits) {
    const std::vector<LimitCase> cases = {
        {50000, vzapi::VZ_PROP_XDATA_STR, 7999, false},  // 50000 + 2 x 8000 passes 65500
        {49000, vzapi::VZ_PROP_XDATA_STR, 7999, true},   // ends at 65002
        {65488, vzapi::VZ_PROP_XDATA_STR, 4, true},      // 65488 + 2 x 5 = 65498
        {65488, vzapi::VZ_PROP_XDATA_STR, 5, false},     // 65488 + 2 x 6 reaches 65500
        {65496, vzapi::VZ_PROP_XDATA_FLOAT, 0, true},    // a value may end past 65500
        {65496, vzapi::VZ_PROP_XDATA_INT, 0, true},
        {65500, vzapi::VZ_PROP_XDATA_BOOL, 0, false},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " " << c.id << " " << c.chars);
        vzXDataClear();
        ASSERT_NE(vzXDataBegin(), nullptr);
        AdvanceTo(c.position - c.position % 4);
        if (c.position % 4)
            for (int i = 0; i < c.position % 4; ++i)
                ASSERT_TRUE(vzPropPutBool(kAny, vzapi::VZ_PROP_XDATA_BOOL, 0));
        ASSERT_EQ(vzXDataEnd(), c.position);
        const std::u16string text(c.chars, u'x');
        const BOOL done = c.id == vzapi::VZ_PROP_XDATA_STR    ? vzPropPutStr(kAny, c.id, text.c_str())
                          : c.id == vzapi::VZ_PROP_XDATA_FLOAT ? vzPropPutFloat(kAny, c.id, 2.0)
                          : c.id == vzapi::VZ_PROP_XDATA_INT   ? vzPropPutInt(kAny, c.id, 3)
                                                        : vzPropPutBool(kAny, c.id, 1);
        EXPECT_EQ(done != 0, c.accepted);
        const int size = c.id == vzapi::VZ_PROP_XDATA_STR ? int(2 + 2 * (c.chars + 1))
                         : c.id == vzapi::VZ_PROP_XDATA_FLOAT ? 8
                         : c.id == vzapi::VZ_PROP_XDATA_INT   ? 4
                                                       : 1;
        EXPECT_EQ(vzXDataEnd(), c.accepted ? c.position + size : c.position);
    }
}

TEST_F(XDataCursorTest, TextReadsKeepToTheirCountAndTheEngineBlock) {
    // Host memory: the read stops at the terminator but advances by the stored count.
    std::vector<uint8_t> host = {5, 0, 'h', 0, 'i', 0, 0, 0, 'z', 0, 'z', 0, 7, 0, 0, 0};
    ASSERT_TRUE(vzXDataSet(host.data()));
    EXPECT_EQ(std::u16string(vzPropGetStr(kAny, vzapi::VZ_PROP_XDATA_STR)), u"hi");
    EXPECT_EQ(vzXDataEnd(), 12);
    EXPECT_EQ(vzPropGetInt(kAny, vzapi::VZ_PROP_XDATA_INT), 7);

    // A long text with no terminator within 7999 characters is cut there.
    std::vector<uint8_t> longText(2 + 2 * 9000, 0);
    longText[0] = uint8_t(9000 & 0xFF);
    longText[1] = uint8_t(9000 >> 8);
    for (size_t i = 0; i < 9000; ++i)
        longText[2 + 2 * i] = 'q';
    ASSERT_TRUE(vzXDataSet(longText.data()));
    EXPECT_EQ(vzPropGetStr2(kAny, vzapi::VZ_PROP_XDATA_STR), 7999);
    EXPECT_EQ(vzXDataEnd(), 2 + 2 * 9000);

    // In the engine's block a count that runs past its end is refused and nothing moves.
    auto* block = static_cast<uint8_t*>(vzXDataBegin());
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(vzPropPutInt(kAny, vzapi::VZ_PROP_XDATA_INT, 0xFFFF));
    ASSERT_TRUE(vzXDataSet(block));
    EXPECT_EQ(vzPropGetStr2(kAny, vzapi::VZ_PROP_XDATA_STR), 0);
    EXPECT_EQ(vzXDataEnd(), 0);
    EXPECT_EQ(vzPropGetInt(kAny, vzapi::VZ_PROP_XDATA_INT), 0xFFFF);
}

}  // namespace xdata_cursor_test
