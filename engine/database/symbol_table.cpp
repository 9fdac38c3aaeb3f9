#include "database/symbol_table.h"

#include <algorithm>

#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "foundation/number_text.h"
#include "foundation/text_case.h"

VzDbSymbolTable::VzDbSymbolTable(int16_t kind, VzDrawing* drawing) : kind(kind), drawing(drawing) {}

VzDbSymbolTable::~VzDbSymbolTable() {
    // Deleted here, while the table is still whole, so that a record's destructor never meets half a table.
    current = nullptr;
    sortedIndex.clear();
    idIndex.clear();
    while (VzDbTableRecord* r = Last()) {
        OnRecordRemoving(r);
        RemoveTail();
    }
}

// ---- look-ups ----------------------------------------------------------------------------------------

VzDbTableRecord* VzDbSymbolTable::FindByName(std::u16string_view name) const {
    for (VzDbTableRecord* r = First(); r; r = Next(r))
        if (EqualsNoCase(r->GetName(), name))
            return r;
    return nullptr;
}

bool VzDbSymbolTable::IsNameTaken(std::u16string_view name, const VzDbTableRecord* except) const {
    for (VzDbTableRecord* r = First(); r; r = Next(r))
        if (r != except && EqualsNoCase(r->GetName(), name))
            return true;
    return false;
}

VzDbTableRecord* VzDbSymbolTable::FindDefault() const {
    for (VzDbTableRecord* r = First(); r; r = Next(r))
        if (r->flags & kVzRecFlagDefault)
            return r;
    return nullptr;
}

VzDbTableRecord* VzDbSymbolTable::FindBySerial(uint64_t serial) const {
    for (VzDbTableRecord* r = First(); r; r = Next(r))
        if (r->Serial() == serial)
            return r;
    return nullptr;
}

void VzDbSymbolTable::RebuildIdIndex() const {
    idIndex.clear();
    for (VzDbTableRecord* r = First(); r; r = Next(r))
        idIndex.emplace(r->key, r);  // the first record of an id answers, as a walk would
    idIndexStale = false;
}

VzDbTableRecord* VzDbSymbolTable::FindRecordById(uint64_t id) const {
    if (idIndexStale)
        RebuildIdIndex();
    const auto it = idIndex.find(id);
    if (it == idIndex.end())
        return nullptr;
    if (it->second->key != id) {  // an id changed without telling the table
        RebuildIdIndex();
        const auto again = idIndex.find(id);
        return again == idIndex.end() ? nullptr : again->second;
    }
    return it->second;
}

bool VzDbSymbolTable::IsMember(const VzDbTableRecord* record) const {
    // Compares addresses only, so a stale pointer is never read.
    return record && Contains(record);
}

// ---- current record ----------------------------------------------------------------------------------

bool VzDbSymbolTable::SetCurrent(VzDbTableRecord* record) {
    if (!IsMember(record))
        return false;
    current = record;
    return true;
}

bool VzDbSymbolTable::SetCurrentById(uint64_t id) {
    VzDbTableRecord* r = FindRecordById(id);
    if (!r)
        return false;
    current = r;
    return true;
}

bool VzDbSymbolTable::SetCurrentByName(std::u16string_view name) {
    VzDbTableRecord* r = FindByName(name);
    if (!r)
        return false;
    current = r;
    return true;
}

bool VzDbSymbolTable::SetCurrentByName() { return SetCurrentByName(EnginePropExchange().text); }

// ---- adding ------------------------------------------------------------------------------------------

VzDbTableRecord* VzDbSymbolTable::AppendLoaded(VzDbTableRecord* record) {
    if (!record)
        return nullptr;
    if (record->Kind() != kind || record->GetDrawing() != drawing) {
        delete record;
        return nullptr;
    }
    Append(record);
    if (!idIndexStale)
        idIndex.emplace(record->key, record);
    if (!current)
        current = record;
    return record;
}

VzDbTableRecord* VzDbSymbolTable::AppendNew(VzDbTableRecord* record) {
    if (!AppendLoaded(record))
        return nullptr;
    if (drawing)
        record->SetId(drawing->TakeNextId());
    return record;
}

// ---- removing ----------------------------------------------------------------------------------------

void VzDbSymbolTable::OnRecordRemoving(VzDbTableRecord*) {}

void VzDbSymbolTable::DeleteMember(VzDbTableRecord* record) {
    OnRecordRemoving(record);
    if (current == record)
        current = nullptr;
    std::erase(sortedIndex, record);
    idIndexStale = true;
    CQyList::Remove(record);  // unlinks and deletes
}

bool VzDbSymbolTable::Remove(VzDbTableRecord* record) {
    if (!IsMember(record) || record->RefCount() > 0)
        return false;
    const bool wasCurrent = current == record;
    DeleteMember(record);
    if (wasCurrent)
        current = First();
    return true;
}

size_t VzDbSymbolTable::Clear() {
    size_t kept = 0;
    VzDbTableRecord* r = First();
    while (r) {
        VzDbTableRecord* next = Next(r);
        if (r->RefCount() == 0)
            DeleteMember(r);
        else
            ++kept;
        r = next;
    }
    current = nullptr;
    sortedIndex.clear();
    return kept;
}

size_t VzDbSymbolTable::CountLive() const {
    size_t n = 0;
    for (VzDbTableRecord* r = First(); r; r = Next(r))
        if (!r->IsDeleted())
            ++n;
    return n;
}

size_t VzDbSymbolTable::PurgeDeleted() {
    size_t removed = 0;
    VzDbTableRecord* r = First();
    while (r) {
        VzDbTableRecord* next = Next(r);
        if (r->IsDeleted() && r->RefCount() == 0) {
            DeleteMember(r);  // a deleted current record leaves no current record
            ++removed;
        }
        r = next;
    }
    return removed;
}

// ---- order -------------------------------------------------------------------------------------------

void VzDbSymbolTable::BuildSortedIndex() {
    sortedIndex.clear();
    for (VzDbTableRecord* r = First(); r; r = Next(r))
        sortedIndex.push_back(r);
    std::stable_sort(sortedIndex.begin(), sortedIndex.end(), [](const VzDbTableRecord* a, const VzDbTableRecord* b) {
        return CompareRecordOrderDesc(a, b) < 0;
    });
}

void VzDbSymbolTable::SortByOrder() { Sort(CompareRecordOrder); }

bool VzDbSymbolTable::RenumberIds() {
    bool anyMarked = false;
    for (VzDbTableRecord* r = First(); r && !anyMarked; r = Next(r))
        anyMarked = r->extraInts[4] == VzDbTableRecord::kKeepIdMark;
    if (!anyMarked || !drawing)
        return false;
    for (VzDbTableRecord* r = First(); r; r = Next(r)) {
        if (r->extraInts[4] == VzDbTableRecord::kKeepIdMark)
            r->extraInts[4] = 0;
        else
            r->SetId(drawing->TakeNextId());
    }
    return true;
}

std::u16string VzDbSymbolTable::MakeNumberedName(std::u16string_view prefix, int first, int last, int digits,
                                                 std::u16string_view suffix) const {
    for (int n = first; n <= last; ++n) {
        std::u16string number = IntToText(n);
        if (digits > 0 && number.size() < static_cast<size_t>(digits))
            number.insert(0, static_cast<size_t>(digits) - number.size(), u'0');
        std::u16string candidate;
        candidate.reserve(prefix.size() + number.size() + suffix.size());
        candidate.append(prefix).append(number).append(suffix);
        if (candidate.size() <= VzDbTableRecord::kMaxName && !IsNameTaken(candidate))
            return candidate;
    }
    return {};
}

std::u16string VzDbSymbolTable::NameForNewRecord(std::u16string_view name, std::u16string_view prefix, int first,
                                                 int last) const {
    const std::u16string recordName = VzDbTableRecord::NameForm(name);
    if (recordName.empty())
        return MakeNumberedName(prefix, first, last);
    return IsNameTaken(recordName) ? std::u16string() : recordName;
}

bool VzDbSymbolTable::RenameRecord(VzDbTableRecord* record, std::u16string_view name) {
    const std::u16string newName = VzDbTableRecord::NameForm(name);
    if (newName.empty())
        return true;
    if (IsNameTaken(newName))
        return false;
    record->SetName(newName);
    return true;
}
