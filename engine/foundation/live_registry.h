#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Kinds of engine objects whose handles reach a host.
enum class VzLiveKind : uint8_t {
    Drawing,
    Block,
    TableRecord,
    Entity,
    Vertex,
    Window,
    Other,
    View,  // the drawing view windows (engine/view)
    GridObject,  // the host's rubber-sheet grids (vzGridCreate)
    QuadMap,     // the host's quadrilateral maps (vzQuadCreate)
    DeviceContext,  // a view's paint surface while an event hands it to the host
    Command,        // the command objects of the views (engine/commands)
};

// The objects that are alive right now. A handle that comes back from a host is looked up here before
// anything of it is read, so a stale, freed or foreign pointer is refused instead of followed. Objects add
// themselves when they are constructed and remove themselves when they are destroyed. Every registration
// gets a number of its own (its serial), so that an object that is freed and replaced by another at the
// same address can be told from its successor (VzLiveWatch).
class VzLiveRegistry {
public:
    void Add(const void* object, VzLiveKind kind);
    void Remove(const void* object);

    bool IsLive(const void* object) const { return Find(object) != nullptr; }
    bool IsLive(const void* object, VzLiveKind kind) const { return SerialOf(object, kind) != 0; }
    // The serial of the object's registration while it is live as the kind; 0 otherwise (no serial is 0).
    uint64_t SerialOf(const void* object, VzLiveKind kind) const {
        const Slot* slot = Find(object);
        return slot && slot->Kind() == kind ? slot->Serial() : 0;
    }
    size_t Count() const { return count_; }
    // Makes room for `count` objects without growing again.
    void Reserve(size_t count);

private:
    // An open-addressing table (linear probing, removal by shifting back the slots that follow), so that
    // registering the many objects of a large drawing costs no allocation of its own per object. A slot
    // with a null object is free. The serial and the kind share one word (the serial above the kind's
    // byte), so that a slot takes 16 bytes: a drawing of a million entities keeps no more of them than it
    // needs.
    struct Slot {
        const void* object = nullptr;
        uint64_t serialAndKind = 0;
        uint64_t Serial() const { return serialAndKind >> 8; }
        VzLiveKind Kind() const { return static_cast<VzLiveKind>(serialAndKind & 0xFF); }
    };
    size_t Home(const void* object) const {
        // Objects are aligned: the low bits carry little; the multiplication spreads the rest.
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(object) >> 3) * 0x9E3779B97F4A7C15ull >> shift_);
    }
    const Slot* Find(const void* object) const;
    void Rebuild(size_t capacity);

    std::vector<Slot> slots_;  // a power of two in size, or empty
    size_t count_ = 0;
    unsigned shift_ = 64;      // 64 minus the number of bits of the slot index
    uint64_t lastSerial_ = 0;
};

// The engine's one registry.
VzLiveRegistry& LiveObjects();

// Registers an object for its whole lifetime: a member of the object's class, constructed first and
// destroyed last.
class VzLiveMark {
public:
    VzLiveMark(const void* object, VzLiveKind kind) : object_(object) { LiveObjects().Add(object, kind); }
    ~VzLiveMark() { LiveObjects().Remove(object_); }
    VzLiveMark(const VzLiveMark&) = delete;
    VzLiveMark& operator=(const VzLiveMark&) = delete;

private:
    const void* object_;
};

// Follows one live object across a call that may free it, such as a host's event procedure: Get gives the
// object while the registration it had when the watch was taken lasts, and null once it ended, also when
// another object has since been registered at the same address.
template <class T>
class VzLiveWatch {
public:
    VzLiveWatch() = default;
    VzLiveWatch(T* object, VzLiveKind kind)
        : object_(object), kind_(kind), serial_(LiveObjects().SerialOf(object, kind)) {}

    T* Get() const { return serial_ != 0 && LiveObjects().SerialOf(object_, kind_) == serial_ ? object_ : nullptr; }

private:
    T* object_ = nullptr;
    VzLiveKind kind_ = VzLiveKind::Other;
    uint64_t serial_ = 0;
};
