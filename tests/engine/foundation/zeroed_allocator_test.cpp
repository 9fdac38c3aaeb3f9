// Arrays that start at zero without being written: the draw buffers' large arrays cost memory only for the
// part an entity draws into.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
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

// Keeps the blocks below from being optimised away with their allocation.
void* volatile g_lastBlock = nullptr;

TEST(ZeroedAllocator, LargeBufferMadeAfterLargeBlocksWereFreedCostsMemoryOnlyWhereItIsDrawnInto) {
    if (kSanitizerBuild)
        GTEST_SKIP() << "the sanitizer's allocator keeps its own pages";
    // What an import leaves behind: a large block freed (a file read whole), after which the C library
    // serves blocks of up to its size from the heap instead of mapping them, and a block of the heap freed
    // again. A buffer of a megabyte made then must not cost its megabyte before anything is drawn into it.
    void* file = std::malloc(size_t{8} << 20);
    ASSERT_NE(file, nullptr);
    g_lastBlock = file;
    std::free(file);
    void* records = std::malloc(size_t{4} << 20);
    ASSERT_NE(records, nullptr);
    g_lastBlock = records;
    std::free(records);

    const int64_t before = ResidentBytes();
    VzDrawBuffer buffer;
    buffer.Allocate(VzDrawBuffer::kDefaultPointCapacity, VzDrawBuffer::kDefaultRunCapacity);
    const CGePoint run[2] = {{1.0, 2.0}, {3.0, 4.0}};
    ASSERT_TRUE(buffer.AddPoints(run, 2, 0));
    EXPECT_LT(ResidentBytes() - before, int64_t{128} << 10);
    EXPECT_EQ(buffer.points[VzDrawBuffer::kDefaultPointCapacity - 1].y, 0.0);
    EXPECT_EQ(buffer.points[1].x, 3.0);
}

TEST(ZeroedAllocator, ArraysOfEverySizeStartAtZeroAndKeepWhatIsWritten) {
    // Below and above the size from which the arrays are mapped from the system, growing across it.
    std::vector<uint64_t, ZeroedAllocator<uint64_t>> values;
    for (size_t count : {size_t{1}, size_t{100}, ZeroedAllocator<uint64_t>::kMapBytes / 8 - 1,
                         ZeroedAllocator<uint64_t>::kMapBytes / 8, ZeroedAllocator<uint64_t>::kMapBytes}) {
        const size_t old = values.size();
        values.resize(count);
        for (size_t i = old; i < count; ++i)
            ASSERT_EQ(values[i], 0u) << count;
        for (size_t i = old; i < count; ++i)
            values[i] = i + 1;
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ(values[i], i + 1) << count;
    }
    values.clear();
    values.shrink_to_fit();
    std::vector<uint8_t, ZeroedAllocator<uint8_t>> none;
    none.reserve(0);
    EXPECT_TRUE(none.empty());
}

}  // namespace zeroed_allocator_test
