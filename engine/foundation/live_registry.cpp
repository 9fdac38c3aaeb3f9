/*
 * Records live objects in a table of slots, searched from each object's home slot onwards and
 * wrapping round at the end. Adding, rebuilding and removing keep one rule: no free slot lies
 * between an object's home and its place, so a search may stop at the first free slot.
 */
#include "foundation/live_registry.h"

namespace {
VzLiveRegistry g_liveObjects;
}

VzLiveRegistry& LiveObjects() { return g_liveObjects; }

const VzLiveRegistry::Slot* VzLiveRegistry::Find(const void* object) const {
    // The count test also covers the table before its first allocation, when there is no slot to
    // probe.
    if (!object || count_ == 0)
        return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t i = Home(object);; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.object == object)
            return &slot;
        if (!slot.object)
            return nullptr;
    }
}

void VzLiveRegistry::Rebuild(size_t capacity) {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(capacity, Slot{});
    // Home depends on the shift, so it is set before anything is reinserted: 16 slots give 60,
    // leaving the top four bits as index.
    shift_ = 64;
    for (size_t c = capacity; c > 1; c >>= 1)
        --shift_;
    const size_t mask = capacity - 1;
    for (const Slot& slot : old) {
        if (!slot.object)
            continue;
        size_t i = Home(slot.object);
        while (slots_[i].object)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

void VzLiveRegistry::Reserve(size_t count) {
    // At most three quarters of the slots are in use.
    size_t capacity = slots_.empty() ? 16 : slots_.size();
    // 16 slots take 12 objects; the 13th doubles them.
    while (capacity / 4 * 3 < count)
        capacity *= 2;
    if (capacity != slots_.size())
        Rebuild(capacity);
}

void VzLiveRegistry::Add(const void* object, VzLiveKind kind) {
    if (!object)
        return;
    Reserve(count_ + 1);
    const size_t mask = slots_.size() - 1;
    size_t i = Home(object);
    while (slots_[i].object && slots_[i].object != object)
        i = (i + 1) & mask;
    if (!slots_[i].object)
        ++count_;
    // Adding an object again keeps the count but gives it a new serial, which ends earlier
    // watches.
    slots_[i] = Slot{object, ++lastSerial_ << 8 | static_cast<uint8_t>(kind)};
}

void VzLiveRegistry::Remove(const void* object) {
    Slot* slot = const_cast<Slot*>(Find(object));
    if (!slot)
        return;
    const size_t mask = slots_.size() - 1;
    size_t hole = static_cast<size_t>(slot - slots_.data());
    // Slots after the hole move back into it when their home lies at or before the hole (cyclically), so
    // that every object stays reachable from its home without crossing a free slot.
    for (size_t i = (hole + 1) & mask; slots_[i].object; i = (i + 1) & mask) {
        const size_t home = Home(slots_[i].object);
        // With the hole at 5, an object in slot 7 moves if its home is 4 (3 >= 2) and stays if it
        // is 6 (1 < 2).
        if (((i - home) & mask) >= ((i - hole) & mask)) {
            slots_[hole] = slots_[i];
            hole = i;
        }
    }
    slots_[hole] = Slot{};
    --count_;
}
