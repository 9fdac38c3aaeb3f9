// Setting the sort values of a block's entities from a table of (object id, value) pairs, before the block
// is sorted by them.

#include <unordered_map>
#include <vector>

#include "database/block.h"
#include "database/entity.h"

void VzDbBlock::LoadSortValues(std::span<const SortPair> pairs) {
    // The values of each id in table order, and how many of them entities have used so far.
    struct Values {
        std::vector<uint64_t> values;
        size_t used = 0;
    };
    std::unordered_map<uint64_t, Values> byId;
    byId.reserve(pairs.size());
    for (const SortPair& pair : pairs)
        byId[pair.id].values.push_back(pair.value);
    for (VzDbEntity* e = FirstEntity(); e; e = NextEntity(e)) {
        const auto it = byId.find(e->GetId());
        if (it == byId.end() || it->second.used == it->second.values.size())
            continue;
        e->userValue = it->second.values[it->second.used++];
    }
}
