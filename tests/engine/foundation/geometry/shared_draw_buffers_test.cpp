// The engine's two shared draw buffers: their capacities and sub-buffers once allocated, emptying between
// entities, and release.

#include <gtest/gtest.h>

#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/shared_draw_buffers.h"

namespace {

TEST(SharedDrawBuffers, AllocatedWithTheirSubBuffersAndReleased) {
    ASSERT_TRUE(AllocateSharedDrawBuffers());
    for (VzDrawBuffer* b : {&SharedDrawBuffer(), &NestedDrawBuffer()}) {
        EXPECT_EQ(b->pointCapacity, 64000u);
        EXPECT_EQ(b->runCapacity, 30000u);
        ASSERT_EQ(b->subBuffers.size(), 500u);
        EXPECT_EQ(b->subBuffers[499].pointCapacity, 2000u);
        EXPECT_EQ(b->subBuffers[499].runCapacity, 100u);
        EXPECT_EQ(b->subBuffers[0].points.size(), 2010u);
        EXPECT_EQ(b->subBuffersInUse, 0u);
        EXPECT_EQ(b->currentSubBuffer, -1);
        EXPECT_EQ(b->PointSetCount(), 1u);
        EXPECT_EQ(&b->PointSet(0), b);
    }
    EXPECT_NE(&SharedDrawBuffer(), &NestedDrawBuffer());

    // An entity writing into sub-buffers; Reset empties those it touched and the main set is painted again.
    VzDrawBuffer& b = SharedDrawBuffer();
    b.currentSubBuffer = 2;
    b.subBuffers[2].AddSegment({0, 0}, {1, 1});
    b.subBuffersInUse = 3;
    EXPECT_EQ(b.PointSetCount(), 3u);
    EXPECT_EQ(&b.PointSet(2), &b.subBuffers[2]);
    b.Reset();
    EXPECT_EQ(b.subBuffers[2].runCount, 0u);
    EXPECT_EQ(b.PointSetCount(), 1u);

    // A count in use beyond the sub-buffers that exist reads only those.
    b.subBuffersInUse = 100000;
    EXPECT_EQ(b.PointSetCount(), 500u);
    b.subBuffersInUse = 0;

    FreeSharedDrawBuffers();
    EXPECT_EQ(SharedDrawBuffer().pointCapacity, 0u);
    EXPECT_TRUE(SharedDrawBuffer().subBuffers.empty());
    EXPECT_FALSE(SharedDrawBuffer().AddSegment({0, 0}, {1, 1}));  // refused, never written out of bounds
    ASSERT_TRUE(AllocateSharedDrawBuffers());  // again, as a new attach does
    EXPECT_EQ(NestedDrawBuffer().subBuffers.size(), 500u);
}

}  // namespace
