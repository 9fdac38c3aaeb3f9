#pragma once

#include <cstdint>

class CQyList;
class VzStream;

// Family tags of listed objects; the exported API tests them before it trusts a handle.
enum : uint16_t {
    kQyTagPlain = 0,
    kQyTagTableRecord = 2009,
    kQyTagVertex = 13852,
    kQyTagEntity = 15349,
};

// Root of every engine object that lives in a list. An object is a member of at most one CQyList at a
// time, and that list owns it: removing it through the list deletes it.
class CQyObject {
public:
    explicit CQyObject(uint64_t key = 0, int16_t type = 0, uint16_t tag = 0)
        : type(type), tag(tag), key(key) {}
    virtual ~CQyObject() = default;

    CQyObject(const CQyObject&) = delete;
    CQyObject& operator=(const CQyObject&) = delete;

    uint64_t GetId() const { return key; }
    // Writes `key` as an object id to the engine's binary stream.
    void WriteId(VzStream& s) const;

    // The name that CQyList::FindByName compares; objects without a name return null.
    virtual const char16_t* ListName() const { return nullptr; }

    CQyObject* GetNextItem() const { return next; }
    CQyObject* GetPrevItem() const { return prev; }

    int16_t type;   // type inside the family (entity type id, table kind ...)
    uint16_t tag;   // family tag
    uint64_t key;   // identity value: the object id for database objects

private:
    friend class CQyList;
    CQyObject* next = nullptr;
    CQyObject* prev = nullptr;
};
