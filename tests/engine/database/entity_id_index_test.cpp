// The block's index of its entities by id: every look-up, insertion, replacement and removal (also under
// an id the entity has since left) agrees with a plain map, through the table's growth and its removals
// that shift entries back.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include "database/entity.h"
#include "database/entity_id_index.h"

namespace entity_id_index_test {

TEST(EntityIdIndex, AgreesWithAMapThroughInsertionsChangesAndRemovals) {
    std::vector<std::unique_ptr<VzDbEntity>> entities;
    for (int i = 0; i < 3000; ++i)
        entities.push_back(std::make_unique<VzDbEntity>(nullptr, 0, kEntTypeLine));
    VzEntityIdIndex index;
    std::unordered_map<uint64_t, VzDbEntity*> expected;  // id -> the entity indexed under it
    std::unordered_map<const VzDbEntity*, uint64_t> indexedAs;
    std::mt19937_64 random(57);
    // Ids from a narrow range, so that they meet, and consecutive ones, as a drawing gives them.
    auto nextId = [&random](int step) { return step % 2 ? 1 + random() % 4000 : 0x10000 + static_cast<uint64_t>(step); };
    for (int step = 0; step < 40000; ++step) {
        VzDbEntity* e = entities[random() % entities.size()].get();
        const auto at = indexedAs.find(e);
        if (at == indexedAs.end()) {
            e->key = nextId(step);
            const bool free = !expected.count(e->key);
            ASSERT_EQ(index.Insert(e), free) << step;
            if (free) {
                expected[e->key] = e;
                indexedAs[e] = e->key;
            }
        } else if (step % 3 == 0) {
            // The entity takes another id, then leaves the index under the one it had.
            const uint64_t old = at->second;
            e->key = nextId(step);
            ASSERT_TRUE(index.Erase(old, e)) << step;
            expected.erase(old);
            indexedAs.erase(at);
        } else if (step % 3 == 1) {
            ASSERT_TRUE(index.Erase(e->key, e)) << step;
            expected.erase(e->key);
            indexedAs.erase(at);
        } else {
            // Another entity takes the indexed one's place under its id.
            VzDbEntity* other = entities[random() % entities.size()].get();
            if (indexedAs.count(other))
                continue;
            other->key = e->key;
            index.Assign(other);
            expected[e->key] = other;
            indexedAs.erase(at);
            indexedAs[other] = other->key;
            e->key = 0;
        }
        ASSERT_EQ(index.Count(), expected.size()) << step;
        if (step % 997 == 0) {
            for (const auto& [id, entity] : expected)
                ASSERT_EQ(index.Find(id), entity) << step << " id " << id;
            for (uint64_t id = 1; id < 200; ++id)
                if (!expected.count(id))
                    ASSERT_EQ(index.Find(id), nullptr) << step << " id " << id;
        }
    }
    // An entity that is not indexed is not taken out, whatever the id.
    VzDbEntity stranger(nullptr, 0, kEntTypeLine);
    stranger.key = expected.empty() ? 1 : expected.begin()->first;
    EXPECT_FALSE(index.Erase(stranger.key, &stranger));
    EXPECT_EQ(index.Count(), expected.size());
}

TEST(EntityIdIndex, TakesEightBytesASlotAtMostFourThirdsOfTheEntitiesRoundedUp) {
    std::vector<std::unique_ptr<VzDbEntity>> entities;
    VzEntityIdIndex index;
    for (uint64_t id = 1; id <= 7084; ++id) {
        entities.push_back(std::make_unique<VzDbEntity>(nullptr, id, kEntTypeLine));
        ASSERT_TRUE(index.Insert(entities.back().get()));
    }
    EXPECT_EQ(index.Capacity(), 16384u);  // 7,084 entities: 128 KB, where a hash map of nodes takes about 290 KB
    EXPECT_EQ(index.Find(7084), entities.back().get());
    EXPECT_EQ(index.Find(7085), nullptr);
}

}  // namespace entity_id_index_test
