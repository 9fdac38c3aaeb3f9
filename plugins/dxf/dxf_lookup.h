#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dxf_dimstyles.h"
#include "dxf_records.h"

// Quick look-ups of the reader's table records by name and of its blocks by handle. A file of many entities
// names a layer, a linetype and an owner block in each of them, and may bring hundreds of thousands of
// blocks or layers of its own: a search through the whole list each time would make the read quadratic, so
// a look-up never falls back to one.

// A hash of a name that equal names without regard to case share.
uint64_t DxfNameKey(std::u16string_view name);

// The first position, among the indexed positions of one hash, whose entry `matches`; SIZE_MAX when none does.
template <typename Matches>
size_t DxfFirstIndexed(const std::unordered_multimap<uint64_t, size_t>& positions, uint64_t hash, Matches matches) {
    const auto range = positions.equal_range(hash);
    size_t first = SIZE_MAX;
    for (auto it = range.first; it != range.second; ++it)
        if (it->second < first && matches(it->second))
            first = it->second;
    return first;
}

// How a record list is indexed by name: equal without regard to case.
struct DxfByName {
    using Key = std::u16string_view;
    static uint64_t Hash(std::u16string_view name) { return DxfNameKey(name); }
    static uint64_t HashOf(const CDxfTableRecord& record) { return DxfNameKey(record.Name()); }
    static bool Matches(const CDxfTableRecord& record, std::u16string_view name) {
        return DxfSameName(record.Name(), name);
    }
};

// How a record list is indexed by handle.
struct DxfByHandle {
    using Key = uint64_t;
    static uint64_t Hash(uint64_t handle) { return handle; }
    static uint64_t HashOf(const CDxfTableRecord& record) { return record.m_handle; }
    static bool Matches(const CDxfTableRecord& record, uint64_t handle) { return record.m_handle == handle; }
};

// The positions of a record list's keys, kept in step with the list: records appended are taken in at the
// next look-up, and a record whose key changes in place (a block that takes the handle of the file, a paper
// space renamed) is told with Changed. An entry whose record no longer has its key is passed over, so a
// record is found only under its current key, and among records of one key the first in the list. The
// lists are emptied only by CDxfReader::Clear, which clears the index too; a list that shrank or whose last
// indexed record changed is indexed anew.
template <typename By>
class CDxfRecordIndex {
public:
    // The first record of `list` with the key, or null.
    template <typename Record>
    Record* Find(const std::vector<std::unique_ptr<Record>>& list, typename By::Key key) {
        CatchUp(list);
        const size_t first =
            DxfFirstIndexed(m_positions, By::Hash(key), [&](size_t i) { return By::Matches(*list[i], key); });
        return first == SIZE_MAX ? nullptr : list[first].get();
    }

    // `record`, one of `list`, has a new key.
    template <typename Record>
    void Changed(const std::vector<std::unique_ptr<Record>>& list, const Record* record) {
        const size_t indexed = m_indexed;
        CatchUp(list);
        const auto it = m_positionOf.find(record);
        if (it != m_positionOf.end() && it->second < indexed)
            m_positions.emplace(By::HashOf(*record), it->second);
    }

    void Clear() {
        m_positions.clear();
        m_positionOf.clear();
        m_indexed = 0;
        m_last = nullptr;
    }

    // Number of records taken in (for tests of the index itself).
    size_t Indexed() const { return m_indexed; }

private:
    template <typename Record>
    void CatchUp(const std::vector<std::unique_ptr<Record>>& list) {
        if (list.size() < m_indexed || (m_indexed > 0 && list[m_indexed - 1].get() != m_last))
            Clear();
        for (size_t i = m_indexed; i < list.size(); ++i) {
            m_positions.emplace(By::HashOf(*list[i]), i);
            m_positionOf.emplace(list[i].get(), i);
        }
        m_indexed = list.size();
        m_last = m_indexed > 0 ? list[m_indexed - 1].get() : nullptr;
    }

    std::unordered_multimap<uint64_t, size_t> m_positions;
    std::unordered_map<const void*, size_t> m_positionOf;
    size_t m_indexed = 0;
    const void* m_last = nullptr;
};

using CDxfNameIndex = CDxfRecordIndex<DxfByName>;
using CDxfHandleIndex = CDxfRecordIndex<DxfByHandle>;

// The positions of the dimension styles by name (without regard to case). Their list only grows while a file
// is read, and a record that takes the place of another has its name: styles appended are taken in at the
// next look-up, and a list that shrank is indexed anew.
class CDxfDimStyleIndex {
public:
    // The position of the first style of `list` with the name, or SIZE_MAX.
    size_t Find(const std::vector<CDxfDimStyle>& list, std::u16string_view name);

    void Clear() {
        m_positions.clear();
        m_indexed = 0;
    }

private:
    std::unordered_multimap<uint64_t, size_t> m_positions;
    size_t m_indexed = 0;
};

// The indexes of one reader.
struct DxfLookupCache {
    CDxfNameIndex layers;
    CDxfNameIndex ltypes;
    CDxfNameIndex styles;
    CDxfNameIndex blockNames;
    CDxfHandleIndex blockHandles;
    CDxfDimStyleIndex dimStyles;

    void Clear() {
        layers.Clear();
        ltypes.Clear();
        styles.Clear();
        blockNames.Clear();
        blockHandles.Clear();
        dimStyles.Clear();
    }
};
