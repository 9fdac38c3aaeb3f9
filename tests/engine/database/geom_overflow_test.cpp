// The private copy of a geometry record that did not fit the caller's buffer.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "database/geom_overflow.h"

TEST(GeomOverflowTest, TargetIsTheCallersBufferWhenItFitsElseAPrivateBlock) {
    VzGeomOverflow overflow;
    uint8_t buffer[16] = {};
    EXPECT_EQ(overflow.Target(buffer, sizeof buffer, 16), buffer);
    EXPECT_FALSE(overflow.HasCopy());

    uint8_t* target = overflow.Target(buffer, sizeof buffer, 40);
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target, buffer);
    EXPECT_TRUE(overflow.HasCopy());
    std::memset(target, 7, 40);  // the whole record fits the private block

    // Handed over once: the data stays with the record, the holder keeps nothing.
    const VzGeomOverflow::Record r = overflow.Source(buffer, sizeof buffer);
    EXPECT_EQ(r.data, target);
    EXPECT_EQ(r.size, 40u);
    EXPECT_EQ(r.data[39], 7);
    EXPECT_FALSE(overflow.HasCopy());
    const VzGeomOverflow::Record again = overflow.Source(buffer, sizeof buffer);
    EXPECT_EQ(again.data, buffer);
    EXPECT_EQ(again.size, sizeof buffer);
}

TEST(GeomOverflowTest, NullBufferAndLaterFittingWriteLeaveNoStaleCopy) {
    VzGeomOverflow overflow;
    uint8_t buffer[8] = {};
    EXPECT_EQ(overflow.Target(nullptr, 0, 8), nullptr);
    EXPECT_EQ(overflow.Target(nullptr, 100, 8), nullptr);
    EXPECT_FALSE(overflow.HasCopy());

    ASSERT_NE(overflow.Target(buffer, 4, 8), nullptr);
    EXPECT_EQ(overflow.Target(buffer, sizeof buffer, 8), buffer);
    EXPECT_FALSE(overflow.HasCopy());
    EXPECT_EQ(overflow.Source(buffer, sizeof buffer).data, buffer);

    ASSERT_NE(overflow.Target(buffer, 4, 8), nullptr);
    EXPECT_EQ(overflow.Target(nullptr, 4, 8), nullptr);
    EXPECT_FALSE(overflow.HasCopy());
    const VzGeomOverflow::Record none = overflow.Source(nullptr, 8);
    EXPECT_EQ(none.data, nullptr);
    EXPECT_EQ(none.size, 0u);
}
