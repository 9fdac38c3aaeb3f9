// The common property rows and values of entities (ids below 5100). The property rows and the value
// exchange of the common properties come with the entity property system; until then the common
// handlers answer that they do not know the id, and the classes' own ids are theirs.

#include "database/entity.h"

bool VzDbEntity::GetBasePropRow(int index, VzPropItem& row) const {
    (void)index, (void)row;
    return false;
}

bool VzDbEntity::GetBasePropText(int32_t id, std::u16string& out) const {
    (void)id, (void)out;
    return false;
}

bool VzDbEntity::SetBasePropText(int32_t id, std::u16string_view text) {
    (void)id, (void)text;
    return false;
}

bool VzDbEntity::GetBaseProp(int32_t id) {
    (void)id;
    return false;
}

bool VzDbEntity::PutBaseProp(int32_t id, int32_t kind) {
    (void)id, (void)kind;
    return false;
}
