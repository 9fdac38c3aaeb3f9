/*
 * Keeps the records of one table of a drawing in a linked list, with a member set, a name index,
 * an id index and a sorted view beside it. AppendLoaded and ReattachRecord link a record and then
 * call IndexMember; DeleteMember and DetachRecord call UnindexMember before they unlink it. The
 * name index is corrected at once, while a removal only marks the id index and the sorted view
 * stale, and the next reader rebuilds them. A changed name or order value has to be reported
 * through RecordRenamed or RecordReordered, or the indexes no longer match the records.
 */
#include "database/symbol_table.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "foundation/number_text.h"
#include "foundation/text_case.h"

VzDbSymbolTable::VzDbSymbolTable(int16_t kind, VzDrawing* drawing) : kind(kind), drawing(drawing) {}

VzDbSymbolTable::~VzDbSymbolTable() {
    // Deleted here, while the table is still whole, so that a record's destructor never meets half a table.
    current = nullptr;
    // Each pass unlinks the last record, which ends the loop. Reference counts are not asked here,
    // unlike in Remove and Clear.
    while (VzDbTableRecord* r = Last())
        DeleteMember(r);
}

// ---- look-ups ----------------------------------------------------------------------------------------

VzDbTableRecord* VzDbSymbolTable::FirstOfName(std::u16string_view name) const {
    for (VzDbTableRecord* r = First(); r; r = Next(r))
        if (EqualsNoCase(r->GetName(), name))
            return r;
    return nullptr;
}

VzDbTableRecord* VzDbSymbolTable::FindByName(std::u16string_view name) const {
    if (name.empty())
        return FirstOfName(name);  // unnamed records are not in the name index
    const auto [first, end] = nameIndex.equal_range(ToLowerText(name));
    if (first == end)
        return nullptr;
    // A single match is the answer. When several records share the name, the index does not tell
    // which comes first in the list, so the walk decides.
    return std::next(first) == end ? first->second : FirstOfName(name);
}

bool VzDbSymbolTable::IsNameTaken(std::u16string_view name, const VzDbTableRecord* except) const {
    if (name.empty()) {
        for (VzDbTableRecord* r = First(); r; r = Next(r))
            if (r != except && r->GetName().empty())
                return true;
        return false;
    }
    const auto [first, end] = nameIndex.equal_range(ToLowerText(name));
    // If records a and b share the name, `except` = a still gives true because of b; if only a has
    // it, the result is false.
    return std::any_of(first, end, [except](const auto& entry) { return entry.second != except; });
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
        // If a record indexed under id 7 now has id 9, a search for 7 ends here and gives another
        // record with id 7, or null.
        RebuildIdIndex();
        const auto again = idIndex.find(id);
        return again == idIndex.end() ? nullptr : again->second;
    }
    return it->second;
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
    // The table owns the record from the call on: one of another kind or drawing is deleted here,
    // so the caller may go on only with the returned pointer.
    if (record->Kind() != kind || record->GetDrawing() != drawing) {
        delete record;
        return nullptr;
    }
    Append(record);
    IndexMember(record);
    if (!current)
        current = record;
    return record;
}

// The tests of AppendLoaded are made here beforehand so that a record it will refuse does not use
// up an id of the drawing.
VzDbTableRecord* VzDbSymbolTable::AppendNew(VzDbTableRecord* record) {
    // The id is given before the record is linked, so that the id index takes it in as it is.
    if (record && drawing && record->Kind() == kind && record->GetDrawing() == drawing)
        record->SetId(drawing->TakeNextId());
    return AppendLoaded(record);
}

// ---- removing ----------------------------------------------------------------------------------------

void VzDbSymbolTable::OnRecordRemoving(VzDbTableRecord*) {}

// The hook runs first, while the record is still linked and indexed. Unindexing needs the record's
// name and so comes before the deletion. No new current record is chosen here; that is left to the
// caller.
void VzDbSymbolTable::DeleteMember(VzDbTableRecord* record) {
    OnRecordRemoving(record);
    if (current == record)
        current = nullptr;
    UnindexMember(record);
    CQyList::Delete(record);  // unlinks and deletes
}

bool VzDbSymbolTable::Remove(VzDbTableRecord* record) {
    if (!IsMember(record) || record->RefCount() > 0)
        return false;
    // Noted beforehand because DeleteMember clears `current`. The first record left takes over, or
    // null when the table is empty.
    const bool wasCurrent = current == record;
    DeleteMember(record);
    if (wasCurrent)
        current = First();
    return true;
}

// The record is not deleted: it passes to the caller, who may give it back through ReattachRecord.
// References to it do not prevent this, unlike in Remove.
bool VzDbSymbolTable::DetachRecord(VzDbTableRecord* record) {
    if (!IsMember(record))
        return false;
    const bool wasCurrent = current == record;
    UnindexMember(record);
    CQyList::Detach(record);
    if (wasCurrent)
        current = First();
    return true;
}

// The record goes to the tail whatever its earlier place was, and becomes current only when the
// table has no current record.
void VzDbSymbolTable::ReattachRecord(VzDbTableRecord* record) {
    if (!record || IsMember(record))
        return;
    Append(record);
    IndexMember(record);
    if (!current)
        current = record;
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
    // No record is current afterwards, even when some were kept. With three records of which one
    // is referenced, two are deleted, the result is 1 and `current` is null.
    current = nullptr;
    return kept;
}

// Records marked deleted stay linked until they are purged, so this can be less than the length of
// the list.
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
        // A deleted record that is still referenced stays in the list and is not counted; a later
        // call can take it once its references are gone.
        if (r->IsDeleted() && r->RefCount() == 0) {
            DeleteMember(r);  // a deleted current record leaves no current record
            ++removed;
        }
        r = next;
    }
    return removed;
}

// ---- order -------------------------------------------------------------------------------------------

void VzDbSymbolTable::SortByOrder() {
    Sort(CompareRecordOrder);
    SortedIndexStale();  // records equal in order value and name follow the list
}

bool VzDbSymbolTable::MoveToHead(VzDbTableRecord* record) {
    if (!IsMember(record))
        return false;
    CQyList::MoveToHead(record);
    SortedIndexStale();  // records equal in order value and name follow the list
    return true;
}

bool VzDbSymbolTable::MoveToTail(VzDbTableRecord* record) {
    if (!IsMember(record))
        return false;
    CQyList::MoveToTail(record);
    SortedIndexStale();
    return true;
}

bool VzDbSymbolTable::RenumberIds() {
    bool anyMarked = false;
    for (VzDbTableRecord* r = First(); r && !anyMarked; r = Next(r))
        anyMarked = r->extraInts[4] == VzDbTableRecord::kKeepIdMark;
    if (!anyMarked || !drawing)
        return false;
    // The marks are used up. With three records and only the middle one marked, the first and
    // third get new ids, the middle one keeps its id and loses the mark, and a second call returns
    // false.
    for (VzDbTableRecord* r = First(); r; r = Next(r)) {
        if (r->extraInts[4] == VzDbTableRecord::kKeepIdMark)
            r->extraInts[4] = 0;
        else
            r->SetId(drawing->TakeNextId());
    }
    return true;
}

// With prefix "L", digits 3 and first 1 the candidates are "L001", "L002" and so on; a number with
// more digits than asked is not cut. The result is empty when no number up to `last` gives a
// usable name.
std::u16string VzDbSymbolTable::MakeNumberedName(std::u16string_view prefix, int first, int last, int digits,
                                                 std::u16string_view suffix) const {
    std::u16string pattern;
    // The zero characters keep the parts apart, so prefix "A1" without suffix and prefix "A" with
    // suffix "1" get different keys. `last` is left out because the numbers already found taken do
    // not depend on it.
    pattern.append(prefix).append(1, u'\0').append(suffix).append(1, u'\0');
    pattern.append(IntToText(digits)).append(1, u'\0').append(IntToText(first));
    NumberedNameHint& hint = numberedNameHints[pattern];
    // The hint counts only while no name has left the index since it was stored; otherwise a freed
    // number could lie below it and the search starts at `first` again.
    int n = hint.namesLeft == namesLeft ? std::max(first, hint.next) : first;
    std::u16string found;
    for (; n <= last; ++n) {
        std::u16string number = IntToText(n);
        if (digits > 0 && number.size() < static_cast<size_t>(digits))
            number.insert(0, static_cast<size_t>(digits) - number.size(), u'0');
        std::u16string candidate;
        candidate.reserve(prefix.size() + number.size() + suffix.size());
        candidate.append(prefix).append(number).append(suffix);
        if (candidate.size() <= VzDbTableRecord::kMaxName && !IsNameTaken(candidate)) {
            // `n` stays on the number found, not the one after it, because the name is not taken
            // until the caller uses it; asking again before that gives the same name.
            found = std::move(candidate);
            break;
        }
    }
    // Every number below n is taken (or too long) and stays so until a name leaves the table.
    hint = NumberedNameHint{namesLeft, n};
    return found;
}

std::u16string VzDbSymbolTable::NameForNewRecord(std::u16string_view name, std::u16string_view prefix, int first,
                                                 int last) const {
    // The name is tested in the form a record would store. An empty result means either that the
    // wanted name is taken or that no numbered name was left.
    const std::u16string recordName = VzDbTableRecord::NameForm(name);
    if (recordName.empty())
        return MakeNumberedName(prefix, first, last);
    return IsNameTaken(recordName) ? std::u16string() : recordName;
}

bool VzDbSymbolTable::RenameRecord(VzDbTableRecord* record, std::u16string_view name) {
    const std::u16string newName = VzDbTableRecord::NameForm(name);
    // A name that comes to nothing in its stored form counts as success and leaves the record's
    // name as it is.
    if (newName.empty())
        return true;
    if (IsNameTaken(newName))
        return false;
    record->SetName(newName);
    return true;
}

// ---- keeping the indexes -----------------------------------------------------------------------------

void VzDbSymbolTable::IndexMember(VzDbTableRecord* record) {
    record->table = this;
    members.insert(record);
    IndexName(record);
    if (!idIndexStale)
        idIndex.emplace(record->key, record);  // a record of the same id before it keeps answering
    // New records are only queued, so adding many costs one sort at the next read. A stale view
    // needs no queue, since it is refilled from the whole list.
    if (!sortedStale)
        sortedPending.push_back(record);
}

// Has to run while the record still bears the name it was indexed under, because its entry is
// looked up by that name.
void VzDbSymbolTable::UnindexMember(VzDbTableRecord* record) {
    UnindexName(record, record->GetName());
    members.erase(record);
    record->table = nullptr;
    idIndexStale = true;  // another record of the same id may answer now
    SortedIndexStale();
}

void VzDbSymbolTable::IndexName(VzDbTableRecord* record) {
    if (!record->GetName().empty())
        nameIndex.emplace(ToLowerText(record->GetName()), record);
}

void VzDbSymbolTable::UnindexName(VzDbTableRecord* record, std::u16string_view name) {
    if (name.empty())
        return;
    auto [it, end] = nameIndex.equal_range(ToLowerText(name));
    for (; it != end; ++it) {
        if (it->second == record) {
            nameIndex.erase(it);
            // This voids the stored number hints. If "L3" leaves while a hint says to go on at 7,
            // the freed 3 would otherwise be passed over.
            ++namesLeft;
            return;
        }
    }
}

void VzDbSymbolTable::RecordRenamed(VzDbTableRecord* record, std::u16string_view oldName) {
    if (EqualsNoCase(oldName, record->GetName()))
        return;  // the same name to every look-up and to the sorted order
    // The entry still lies under the old name, while the record already has the new one; so one is
    // removed by the name passed in and the other added from the record.
    UnindexName(record, oldName);
    IndexName(record);
    SortKeyChanged(record);
}

void VzDbSymbolTable::RecordReordered(VzDbTableRecord* record) { SortKeyChanged(record); }

void VzDbSymbolTable::SortKeyChanged(const VzDbTableRecord* record) {
    // A record that was just added is last in the queue and not sorted in yet, so its name or
    // order value may still change at no cost. A change to any other record makes the whole view
    // stale.
    if (!sortedStale && (sortedPending.empty() || sortedPending.back() != record))
        SortedIndexStale();
}

void VzDbSymbolTable::SortedIndexStale() const {
    sortedStale = true;
    sortedPending.clear();
}

const std::vector<VzDbTableRecord*>& VzDbSymbolTable::SortedIndex() const {
    const auto before = [](const VzDbTableRecord* a, const VzDbTableRecord* b) {
        return CompareRecordOrderDesc(a, b) < 0;
    };
    if (sortedStale) {
        sortedIndex.clear();
        for (VzDbTableRecord* r = First(); r; r = Next(r))
            sortedIndex.push_back(r);
        std::stable_sort(sortedIndex.begin(), sortedIndex.end(), before);
        sortedStale = false;
    } else if (!sortedPending.empty()) {
        // The added records come after every indexed one in the list, so among equals they go last: a
        // stable sort of them and a stable merge give what sorting the whole list would.
        std::stable_sort(sortedPending.begin(), sortedPending.end(), before);
        // With 100 indexed and 3 queued records, the three are sorted, appended from position 100
        // and merged in, without sorting all 103.
        const auto middle = static_cast<std::ptrdiff_t>(sortedIndex.size());
        sortedIndex.insert(sortedIndex.end(), sortedPending.begin(), sortedPending.end());
        std::inplace_merge(sortedIndex.begin(), sortedIndex.begin() + middle, sortedIndex.end(), before);
    }
    sortedPending.clear();
    // The vector belongs to the table, and a removed record's pointer stays in it until the next
    // call. Callers must ask again after any change to the table.
    return sortedIndex;
}
