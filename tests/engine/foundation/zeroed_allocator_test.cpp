// Arrays that start at zero without being written: the draw buffers' large arrays cost memory only for the
// part an entity draws into.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "foundation/geometry/draw_buffer.h"
#include "foundation/zeroed_allocator.h"
#include "support/sanitizer_build.h"

namespace zeroed_allocator_test {

// Resident bytes of this process (the second field of /proc/self/statm, in pages).
int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<int64_t>(::sysconf(_SC_PAGESIZE));
}

TEST(ZeroedAllocator, ValuesStartAtZeroAlsoInMemoryUsedBefore) {
    // Memory freed after non-zero values were written in it comes back zeroed.
    for (int round = 0; round < 3; ++round) {
        std::vector<uint64_t, ZeroedAllocator<uint64_t>> values;
        values.resize(5000);
        for (uint64_t v : values)
            ASSERT_EQ(v, 0u) << round;
        for (uint64_t& v : values)
            v = ~uint64_t{0};
    }
    std::vector<CGePoint, ZeroedAllocator<CGePoint>> points(3, CGePoint{1.5, -2.0});  // given values are written
    EXPECT_EQ(points[2].x, 1.5);
    EXPECT_EQ(points[2].y, -2.0);
}

TEST(ZeroedAllocator, DrawBufferCostsMemoryOnlyWhereItIsDrawnInto) {
    if (kSanitizerBuild)
        GTEST_SKIP() << "the sanitizer's allocator keeps its own pages";
    // A buffer of 4,000,000 points (64 MB): its allocation alone must not make the pages resident.
    const int64_t before = ResidentBytes();
    VzDrawBuffer buffer;
    buffer.Allocate(4000000, 100000);
    const int64_t allocated = ResidentBytes();
    EXPECT_LT(allocated - before, int64_t{8} << 20);
    // What is read of it is zero, and drawing into it works as before.
    EXPECT_EQ(buffer.points[3999999].x, 0.0);
    EXPECT_EQ(buffer.runLengths[99999], 0u);
    const CGePoint run[2] = {{1.0, 2.0}, {3.0, 4.0}};
    ASSERT_TRUE(buffer.AddPoints(run, 2, kRunClosed));
    EXPECT_EQ(buffer.pointCount, 2u);
    EXPECT_EQ(buffer.points[1].y, 4.0);
    EXPECT_EQ(buffer.runFlags[0], kRunClosed);
}

}  // namespace zeroed_allocator_test
