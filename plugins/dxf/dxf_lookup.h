#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dxf_records.h"

// Quick look-ups of the reader's table records by name and of its blocks by handle. A file of many entities
// names a layer, a linetype and an owner block in each of them, and may bring thousands of layers of its
// own: a search through the whole list each time would make the read quadratic.

// A hash of a name that equal names without regard to case share.
uint64_t DxfNameKey(std::u16string_view name);

// The positions of a record list's names, taken in as records are appended. It relies on what the reader
// does with its lists: records are appended, renamed only to a name equal without regard to case (the
// merges), and the lists are emptied only by CDxfReader::Clear, which clears the index too. A list that
// shrank or whose last indexed record changed is indexed anew.
class CDxfNameIndex {
public:
    // The first record of `list` named `name` without regard to case, or null.
    template <typename Record>
    Record* Find(const std::vector<std::unique_ptr<Record>>& list, std::u16string_view name) {
        CatchUp(list);
        const auto range = m_positions.equal_range(DxfNameKey(name));
        size_t first = SIZE_MAX;
        for (auto it = range.first; it != range.second; ++it)
            if (it->second < first && DxfSameName(list[it->second]->Name(), name))
                first = it->second;
        return first == SIZE_MAX ? nullptr : list[first].get();
    }

    void Clear() {
        m_positions.clear();
        m_indexed = 0;
        m_last = nullptr;
    }

private:
    template <typename Record>
    void CatchUp(const std::vector<std::unique_ptr<Record>>& list) {
        if (list.size() < m_indexed || (m_indexed > 0 && list[m_indexed - 1].get() != m_last))
            Clear();
        for (size_t i = m_indexed; i < list.size(); ++i)
            m_positions.emplace(DxfNameKey(list[i]->Name()), i);
        m_indexed = list.size();
        m_last = m_indexed > 0 ? list[m_indexed - 1].get() : nullptr;
    }

    std::unordered_multimap<uint64_t, size_t> m_positions;
    size_t m_indexed = 0;
    const void* m_last = nullptr;
};

// Where blocks were found by handle (group 330). Block handles change while the tables and blocks are read,
// so a position found is checked before it is used and the list is searched when it does not hold.
class CDxfHandleCache {
public:
    CDxfBlock* Find(const std::vector<std::unique_ptr<CDxfBlock>>& blocks, uint64_t handle);
    void Clear() { m_positions.clear(); }

private:
    std::unordered_map<uint64_t, size_t> m_positions;
};

// The caches of one reader.
struct DxfLookupCache {
    CDxfNameIndex layers;
    CDxfNameIndex ltypes;
    CDxfNameIndex styles;
    CDxfNameIndex blockNames;
    CDxfHandleCache blocks;

    void Clear() {
        layers.Clear();
        ltypes.Clear();
        styles.Clear();
        blockNames.Clear();
        blocks.Clear();
    }
};
