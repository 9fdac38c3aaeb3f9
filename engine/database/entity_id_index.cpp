#include "database/entity_id_index.h"

#include "database/entity.h"

size_t VzEntityIdIndex::SlotOf(uint64_t id) const {
    const size_t mask = slots_.size() - 1;
    size_t i = Home(id);
    while (slots_[i] && slots_[i]->key != id)
        i = (i + 1) & mask;
    return i;
}

void VzEntityIdIndex::Grow() {
    // At most three quarters of the slots are in use.
    const size_t capacity = slots_.empty() ? 16 : slots_.size() * 2;
    std::vector<VzDbEntity*> old(capacity, nullptr);
    old.swap(slots_);
    shift_ = 64;
    for (size_t c = capacity; c > 1; c >>= 1)
        --shift_;
    for (VzDbEntity* entity : old)
        if (entity)
            slots_[SlotOf(entity->key)] = entity;
}

bool VzEntityIdIndex::Insert(VzDbEntity* entity) {
    if (slots_.empty() || (count_ + 1) > slots_.size() / 4 * 3)
        Grow();
    const size_t i = SlotOf(entity->key);
    if (slots_[i])
        return false;
    slots_[i] = entity;
    ++count_;
    return true;
}

void VzEntityIdIndex::Assign(VzDbEntity* entity) {
    if (!Insert(entity))
        slots_[SlotOf(entity->key)] = entity;
}

VzDbEntity* VzEntityIdIndex::Find(uint64_t id) const {
    if (count_ == 0)
        return nullptr;
    return slots_[SlotOf(id)];
}

bool VzEntityIdIndex::Erase(uint64_t id, const VzDbEntity* entity) {
    if (count_ == 0)
        return false;
    // The entity sits between the home of the id it was indexed under and the next free slot.
    const size_t mask = slots_.size() - 1;
    size_t hole = Home(id);
    while (slots_[hole] && slots_[hole] != entity)
        hole = (hole + 1) & mask;
    if (!slots_[hole])
        return false;
    // Slots after the hole move back into it when their home lies at or before the hole (cyclically), so
    // that every entity stays reachable from its home without crossing a free slot.
    for (size_t i = (hole + 1) & mask; slots_[i]; i = (i + 1) & mask) {
        const size_t home = Home(slots_[i]->key);
        if (((i - home) & mask) >= ((i - hole) & mask)) {
            slots_[hole] = slots_[i];
            hole = i;
        }
    }
    slots_[hole] = nullptr;
    --count_;
    return true;
}
