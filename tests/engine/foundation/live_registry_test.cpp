// The registry of live objects and the watch that follows one object across calls that may free it.

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <random>
#include <unordered_map>
#include <vector>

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

// Many registrations and removals in a random order, addresses close together (as an allocator gives them)
// and far apart: the registry answers as a plain map of the same operations does, through its growth and
// the removals that shift the slots after them back.
TEST(LiveRegistryTest, ManyAddsAndRemovesAgreeWithAPlainMap) {
    VzLiveRegistry registry;
    std::unordered_map<const void*, VzLiveKind> expected;
    std::vector<unsigned char> block(1 << 16);
    std::mt19937 random(7);
    auto address = [&](uint32_t n) -> const void* {
        // Half of them packed 8 bytes apart, half spread over a wide range.
        return n % 2 ? static_cast<const void*>(block.data() + (n % block.size() & ~size_t{7}))
                     : reinterpret_cast<const void*>(uintptr_t{0x100000} + uintptr_t{n} * 4096);
    };
    for (int step = 0; step < 200000; ++step) {
        const void* p = address(random() % 20000);
        if (random() % 3 != 0) {
            const auto kind = static_cast<VzLiveKind>(random() % 4);
            registry.Add(p, kind);
            expected[p] = kind;
        } else {
            registry.Remove(p);
            expected.erase(p);
        }
        if (step % 20000 == 0 || step == 199999) {
            ASSERT_EQ(registry.Count(), expected.size());
            for (uint32_t n = 0; n < 20000; ++n) {
                const void* q = address(n);
                const auto it = expected.find(q);
                ASSERT_EQ(registry.IsLive(q), it != expected.end()) << n;
                if (it != expected.end())
                    ASSERT_NE(registry.SerialOf(q, it->second), 0u) << n;
            }
        }
    }
    EXPECT_FALSE(registry.IsLive(nullptr));
    registry.Add(nullptr, VzLiveKind::Other);
    EXPECT_EQ(registry.Count(), expected.size());
}

}  // namespace
