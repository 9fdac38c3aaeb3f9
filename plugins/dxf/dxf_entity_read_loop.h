#pragma once

#include <memory>

#include "dxf_entities.h"
#include "dxf_reader.h"

// The loop every entity reader runs over the groups of its entity.

namespace dxf_entity_readers {

// A working record with the defaults every entity starts with.
template <typename Record>
std::unique_ptr<Record> Start(const CDxfReader& r) {
    auto record = std::make_unique<Record>();
    record->m_layer = r.m_layer0;
    record->m_ltype = r.m_ltByLayer;
    return record;
}

// The reader loop: offers each group to `first`, then (when `first` did not take it) to the common groups of
// `record` (when given), else to `own`; true on the group before the next group 0, false (cursor null) when
// the groups run out first. A group 101 starts the data of an object embedded in the entity (the columns of
// a multi-line text, say), which repeats codes of the entity's own groups: it and the groups after it up to
// the next entity are offered to nobody.
template <typename First, typename Own>
bool ReadGroupsFirst(CDxfReader& r, CDxfEntity* record, First&& first, Own&& own) {
    bool embedded = false;
    while (r.m_cursor) {
        const CDxfGroup& g = *r.m_cursor;
        if (g.m_code == 0) {
            r.StepBack();
            return true;
        }
        embedded = embedded || g.m_code == 101;
        if (!embedded && !first(g) && (!record || !r.ReadCommonGroup(*record)))
            own(g);
        r.StepNext();
    }
    return false;
}

// The reader loop without a group taken before the common ones.
template <typename Own>
bool ReadGroups(CDxfReader& r, CDxfEntity* record, Own&& own) {
    return ReadGroupsFirst(r, record, [](const CDxfGroup&) { return false; }, own);
}

}  // namespace dxf_entity_readers
