#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class VzDbEntity;

// The entities of one block by id: one entity for each id (the block keeps those that share an id with it
// apart), found without a walk of the list. An open-addressing table of the entities themselves (linear
// probing, removal by shifting back the slots that follow), whose ids are read from the entities: eight
// bytes a slot and no allocation per entity, where a hash map takes a node of its own and a bucket for
// each. The index relies on the block telling it of every change of a listed entity's id (Erase under the
// old id before the entity is indexed again).
class VzEntityIdIndex {
public:
    // Indexes the entity under its id; false, nothing changed, when an entity is indexed under it already.
    bool Insert(VzDbEntity* entity);
    // Indexes the entity under its id in place of the entity indexed under it, if any.
    void Assign(VzDbEntity* entity);
    // The entity indexed under the id, or null.
    VzDbEntity* Find(uint64_t id) const;
    // Takes the entity out when it is the one indexed under `id` (its id when it was indexed, which it may
    // have changed since); false when it is not.
    bool Erase(uint64_t id, const VzDbEntity* entity);
    size_t Count() const { return count_; }
    // Forgets every entity and keeps its table, for a block about to be filled again.
    void Empty() {
        std::fill(slots_.begin(), slots_.end(), nullptr);
        count_ = 0;
    }
    // Forgets every entity and gives its table back.
    void Clear() {
        slots_.clear();
        slots_.shrink_to_fit();
        count_ = 0;
        shift_ = 64;
    }
    // Slots of the table (for the tests of its size).
    size_t Capacity() const { return slots_.size(); }

private:
    size_t Home(uint64_t id) const {
        // Ids are mostly consecutive: the multiplication spreads them over the table.
        return static_cast<size_t>(id * 0x9E3779B97F4A7C15ull >> shift_);
    }
    // The slot of the entity indexed under `id`, or of the free slot where it would go.
    size_t SlotOf(uint64_t id) const;
    void Grow();

    std::vector<VzDbEntity*> slots_;  // a power of two in size, or empty; null is a free slot
    size_t count_ = 0;
    unsigned shift_ = 64;  // 64 minus the number of bits of the slot index
};
