// The registry of live objects and the watch that follows one object across calls that may free it.

#include <gtest/gtest.h>

#include <new>

#include "foundation/live_registry.h"

namespace {

struct Thing {
    VzLiveMark mark{this, VzLiveKind::Other};
};

TEST(LiveRegistryTest, AWatchEndsWithItsObject) {
    auto* thing = new Thing;
    const VzLiveWatch<Thing> watch(thing, VzLiveKind::Other);
    EXPECT_EQ(watch.Get(), thing);
    // Another kind is no registration of this object.
    EXPECT_EQ(VzLiveWatch<Thing>(thing, VzLiveKind::Entity).Get(), nullptr);
    delete thing;
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_EQ(VzLiveWatch<Thing>().Get(), nullptr);
    EXPECT_EQ(VzLiveWatch<Thing>(nullptr, VzLiveKind::Other).Get(), nullptr);
}

// An object freed and followed by another at the same address (the allocator's habit with objects of one
// size): the address is live again, the watch of the first object is not.
TEST(LiveRegistryTest, AWatchIsNotFooledByAnotherObjectAtTheSameAddress) {
    alignas(Thing) unsigned char storage[sizeof(Thing)];
    auto* first = new (storage) Thing;
    const VzLiveWatch<Thing> watch(first, VzLiveKind::Other);
    first->~Thing();
    auto* second = new (storage) Thing;
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_TRUE(LiveObjects().IsLive(second, VzLiveKind::Other));
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_EQ(VzLiveWatch<Thing>(second, VzLiveKind::Other).Get(), second);
    second->~Thing();
}

}  // namespace
