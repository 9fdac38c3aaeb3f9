#include "dxf_lookup.h"

#include "foundation/text_case.h"

uint64_t DxfNameKey(std::u16string_view name) {
    // FNV-1a over the letters lowered as DxfSameName lowers them.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (char16_t c : name)
        hash = (hash ^ static_cast<uint64_t>(ToLowerChar(c))) * 0x100000001b3ull;
    return hash;
}
