#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

// Kinds of engine objects whose handles reach a host.
enum class VzLiveKind : uint8_t {
    Drawing,
    Block,
    TableRecord,
    Entity,
    Vertex,
    Window,
    Other,
};

// The objects that are alive right now. A handle that comes back from a host is looked up here before
// anything of it is read, so a stale, freed or foreign pointer is refused instead of followed. Objects add
// themselves when they are constructed and remove themselves when they are destroyed.
class VzLiveRegistry {
public:
    void Add(const void* object, VzLiveKind kind) { objects_[object] = kind; }
    void Remove(const void* object) { objects_.erase(object); }

    bool IsLive(const void* object) const { return object && objects_.count(object) != 0; }
    bool IsLive(const void* object, VzLiveKind kind) const {
        if (!object)
            return false;
        const auto it = objects_.find(object);
        return it != objects_.end() && it->second == kind;
    }
    size_t Count() const { return objects_.size(); }
    void Reserve(size_t count) { objects_.reserve(count); }

private:
    std::unordered_map<const void*, VzLiveKind> objects_;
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
