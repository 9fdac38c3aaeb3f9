#include "dxf_lookup.h"

#include "foundation/text_case.h"

uint64_t DxfNameKey(std::u16string_view name) {
    // FNV-1a over the letters lowered as DxfSameName lowers them.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (char16_t c : name)
        hash = (hash ^ static_cast<uint64_t>(ToLowerChar(c))) * 0x100000001b3ull;
    return hash;
}

CDxfBlock* CDxfHandleCache::Find(const std::vector<std::unique_ptr<CDxfBlock>>& blocks, uint64_t handle) {
    const auto known = m_positions.find(handle);
    if (known != m_positions.end() && known->second < blocks.size() && blocks[known->second]->m_handle == handle)
        return blocks[known->second].get();
    for (size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i]->m_handle == handle) {
            m_positions[handle] = i;
            return blocks[i].get();
        }
    return nullptr;
}
