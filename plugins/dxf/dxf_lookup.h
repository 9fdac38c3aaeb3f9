#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dxf_records.h"

// Quick look-ups of the reader's table records for the entity readers: a file of many entities names a
// layer, a linetype and an owner block in each of them, and a search through the whole list each time would
// make the read quadratic in the number of records. Each cache remembers WHERE in a list a name or a handle
// was found (a position, never a pointer) and checks the record at that position again before answering, so
// it can never hand out a record that is gone or renamed: a stale entry only costs one search of the list.

// A hash of a name that equal names without regard to case share.
uint64_t DxfNameKey(std::u16string_view name);

class CDxfNameCache {
public:
    // The first record of `list` named `name` without regard to case, or null.
    template <typename Record>
    Record* Find(const std::vector<std::unique_ptr<Record>>& list, std::u16string_view name) {
        const uint64_t key = DxfNameKey(name);
        if (m_lastKey == key && Holds(list, m_last, name))
            return list[m_last].get();
        const auto known = m_positions.find(key);
        if (known != m_positions.end() && Holds(list, known->second, name))
            return Remember(list, key, known->second);
        for (size_t i = 0; i < list.size(); ++i)
            if (DxfSameName(list[i]->Name(), name))
                return Remember(list, key, i);
        return nullptr;
    }

    void Clear() {
        m_positions.clear();
        m_last = SIZE_MAX;
        m_lastKey = 0;
    }

private:
    template <typename Record>
    static bool Holds(const std::vector<std::unique_ptr<Record>>& list, size_t at, std::u16string_view name) {
        return at < list.size() && DxfSameName(list[at]->Name(), name);
    }
    template <typename Record>
    Record* Remember(const std::vector<std::unique_ptr<Record>>& list, uint64_t key, size_t at) {
        m_positions[key] = at;
        m_last = at;
        m_lastKey = key;
        return list[at].get();
    }

    std::unordered_map<uint64_t, size_t> m_positions;
    size_t m_last = SIZE_MAX;
    uint64_t m_lastKey = 0;
};

// The same for the blocks by handle (group 330).
class CDxfHandleCache {
public:
    CDxfBlock* Find(const std::vector<std::unique_ptr<CDxfBlock>>& blocks, uint64_t handle);
    void Clear() { m_positions.clear(); }

private:
    std::unordered_map<uint64_t, size_t> m_positions;
};

// The caches of one reader.
struct DxfLookupCache {
    CDxfNameCache layers;
    CDxfNameCache ltypes;
    CDxfNameCache styles;
    CDxfHandleCache blocks;

    void Clear() {
        layers.Clear();
        ltypes.Clear();
        styles.Clear();
        blocks.Clear();
    }
};
