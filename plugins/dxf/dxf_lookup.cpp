/*
 * Hashes names without regard to case and finds a dimension style by that hash, indexing appended
 * styles only when a look-up comes.
 */
#include "dxf_lookup.h"

#include "foundation/text_case.h"

uint64_t DxfNameKey(std::u16string_view name) {
    // FNV-1a over the letters lowered as DxfSameName lowers them.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (char16_t c : name)
        hash = (hash ^ static_cast<uint64_t>(ToLowerChar(c))) * 0x100000001b3ull;
    return hash;
}

size_t CDxfDimStyleIndex::Find(const std::vector<CDxfDimStyle>& list, std::u16string_view name) {
    if (list.size() < m_indexed)
        Clear();
    for (size_t i = m_indexed; i < list.size(); ++i)
        m_positions.emplace(DxfNameKey(list[i].m_name), i);
    m_indexed = list.size();
    // Different names may share a hash, so each candidate's name is compared as well.
    return DxfFirstIndexed(m_positions, DxfNameKey(name), [&](size_t i) { return DxfSameName(list[i].m_name, name); });
}
