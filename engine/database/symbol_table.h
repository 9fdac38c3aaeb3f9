#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "database/table_record.h"
#include "foundation/qy_list.h"

class VzDrawing;

// Common base of the drawing's nine tables: a list of records of one kind with a current record, name
// lookup (without regard to case), an id index, a sorted index for the table dialogs and the renumbering
// of ids. The table owns its records, but never frees one that entities or other records still refer to
// (VzDbTableRecord::RefCount above 0).
//
// Adding a record costs the same however large the table is: membership, names and ids are looked up in
// hash indexes that follow every change (a record tells its table when its name, order value or id
// changes), and the sorted index takes in added records when it is next read.
//
// The record list is the table's own: it is read through the table, and only the table links, unlinks and
// reorders records, so that the indexes always follow.
class VzDbSymbolTable : protected CQyList {
public:
    VzDbSymbolTable(int16_t kind, VzDrawing* drawing);
    ~VzDbSymbolTable() override;  // frees the index and deletes every record

    // Reading the list.
    using CQyList::Count;
    using CQyList::GetFirst;
    using CQyList::GetLast;
    using CQyList::GetNext;
    using CQyList::IsEmpty;
    using CQyList::MaxId;

    int16_t Kind() const { return kind; }
    VzDrawing* GetDrawing() const { return drawing; }

    VzDbTableRecord* First() const { return static_cast<VzDbTableRecord*>(GetFirst()); }
    VzDbTableRecord* Next(const VzDbTableRecord* r) const { return static_cast<VzDbTableRecord*>(GetNext(r)); }
    VzDbTableRecord* Last() const { return static_cast<VzDbTableRecord*>(GetLast()); }

    // First record in list order whose name equals the text without regard to case, or null.
    VzDbTableRecord* FindByName(std::u16string_view name) const;
    // Whether a record other than `except` has the name (without regard to case).
    bool IsNameTaken(std::u16string_view name, const VzDbTableRecord* except = nullptr) const;
    // First record with the default mark (flag 0x80), or null.
    VzDbTableRecord* FindDefault() const;
    VzDbTableRecord* FindBySerial(uint64_t serial) const;
    // First record with the id, in list order, through an index (no walk of the table).
    VzDbTableRecord* FindRecordById(uint64_t id) const;
    // Whether the record is a member of this table (compares addresses only, so a stale pointer is safe).
    bool IsMember(const VzDbTableRecord* record) const { return record && members.count(record) != 0; }

    // The current record: null or a member.
    VzDbTableRecord* GetCurrent() const { return current; }
    // Makes a non-null member current; false for null and for records of other tables.
    bool SetCurrent(VzDbTableRecord* record);
    bool SetCurrentById(uint64_t id);
    // The record of that name becomes current; false when none.
    bool SetCurrentByName(std::u16string_view name);
    // The same with the text of the engine's property exchange.
    bool SetCurrentByName();
    void ClearCurrent() { current = nullptr; }

    // Appends a new record (the table takes it over), gives it id = next id + 1 from the drawing and
    // makes it current when the table has none. Returns the record; null (the record deleted) when it is
    // null or of another kind.
    VzDbTableRecord* AppendNew(VzDbTableRecord* record);
    // Appends a record whose id is already set (a record read from a file). Current when none.
    VzDbTableRecord* AppendLoaded(VzDbTableRecord* record);

    // Deletes a member; when it was current the first remaining record becomes current. False, nothing
    // changed, when it is not a member or something still refers to it.
    bool Remove(VzDbTableRecord* record);
    // Unlinks a member without deleting it and hands it to the caller (an undo taking back the record's
    // addition; the entities that still point to it are erased). A current record leaves the first
    // remaining one current. False for a record that is not a member.
    bool DetachRecord(VzDbTableRecord* record);
    // Links a record that DetachRecord handed out back at the end of the list, with its id.
    void ReattachRecord(VzDbTableRecord* record);
    // Deletes every record; no current record. Records still referred to are kept (they stay members);
    // returns their number, 0 when the table is empty afterwards.
    size_t Clear();
    // Number of records without the deleted mark.
    size_t CountLive() const;
    // Deletes every record with the deleted mark that nothing refers to; a deleted current record leaves
    // no current record. Returns the number deleted.
    size_t PurgeDeleted();

    // Every record, larger order values first (compared unsigned), equal ones by name without regard to
    // case, records equal in both in list order. Always up to date: records added since the last read
    // are merged in, and after any other change of a name, an order value or the list the index is
    // sorted afresh. Empty for an empty table.
    const std::vector<VzDbTableRecord*>& SortedIndex() const;
    // Orders the list itself by ascending order value, keeping the order of equal values.
    void SortByOrder();
    // Move a member to the head or the tail of the list; false for a record that is not a member.
    bool MoveToHead(VzDbTableRecord* record);
    bool MoveToTail(VzDbTableRecord* record);
    // When some record carries the keep-id mark in its fifth extra integer: marked records lose the mark
    // and keep their ids, every other record takes next id + 1. False when no record is marked.
    bool RenumberIds();

    // The first of prefix + n + suffix for n = first .. last (n written with at least `digits` digits)
    // that no record of the table has; empty when all are taken. The table remembers, per pattern, below
    // which number all are taken until a name leaves the table, so that adding numbered records one after
    // the other does not count up from `first` every time.
    std::u16string MakeNumberedName(std::u16string_view prefix, int first, int last, int digits = 1,
                                    std::u16string_view suffix = {}) const;
    // The name a new record takes: the given name in record form, or, when that is empty, the first free
    // prefix + n for n = first .. last. Empty when the given name is taken or no numbered name is free.
    std::u16string NameForNewRecord(std::u16string_view name, std::u16string_view prefix, int first,
                                    int last) const;
    // Gives a record of the table a new name: an empty name changes nothing (true), a name in use is
    // refused (false, the record's own name counts as in use).
    bool RenameRecord(VzDbTableRecord* record, std::u16string_view name);

    // Told by VzDbTableRecord::SetId; the id index is rebuilt at the next look-up.
    void IdsChanged() { idIndexStale = true; }

protected:
    // Called just before a member is deleted (while it is still a member); the kinds drop their own
    // pointers.
    virtual void OnRecordRemoving(VzDbTableRecord* record);
    // Unlinks and deletes a member without checking references (also while the table is destroyed).
    void DeleteMember(VzDbTableRecord* record);

private:
    friend class VzDbTableRecord;  // RecordRenamed, RecordReordered

    // The record's name changed from `oldName` (it is a member).
    void RecordRenamed(VzDbTableRecord* record, std::u16string_view oldName);
    // The record's order value changed (it is a member).
    void RecordReordered(VzDbTableRecord* record);

    // The indexes take in a record just linked, and let go of one about to be unlinked.
    void IndexMember(VzDbTableRecord* record);
    void UnindexMember(VzDbTableRecord* record);
    void IndexName(VzDbTableRecord* record);
    void UnindexName(VzDbTableRecord* record, std::u16string_view name);
    // The first member in list order whose name equals the text without regard to case, by a walk: for
    // the empty name (not indexed) and names that several members bear (a damaged file, a rename past
    // the table's checks).
    VzDbTableRecord* FirstOfName(std::u16string_view name) const;
    void RebuildIdIndex() const;
    // The sorted index is sorted afresh at the next read.
    void SortedIndexStale() const;
    // A member's sort key changed: the index is sorted afresh, unless the record is the one added last
    // and still waits to be merged in (the usual add: append, then name).
    void SortKeyChanged(const VzDbTableRecord* record);

    int16_t kind;
    VzDrawing* drawing;
    VzDbTableRecord* current = nullptr;
    std::unordered_set<const VzDbTableRecord*> members;
    // Members by name folded to lower case; records without a name are not in it.
    std::unordered_multimap<std::u16string, VzDbTableRecord*> nameIndex;
    mutable std::unordered_map<uint64_t, VzDbTableRecord*> idIndex;
    mutable bool idIndexStale = false;
    // The sorted index as last read, the records added since (in list order) and whether it must be
    // sorted afresh.
    mutable std::vector<VzDbTableRecord*> sortedIndex;
    mutable std::vector<VzDbTableRecord*> sortedPending;
    mutable bool sortedStale = false;
    // Numbered names: per pattern (prefix, suffix, digits, first number), the number the next search
    // starts at, valid while no name has left the table since (namesLeft unchanged).
    struct NumberedNameHint {
        uint64_t namesLeft = 0;
        int next = 0;
    };
    mutable std::unordered_map<std::u16string, NumberedNameHint> numberedNameHints;
    uint64_t namesLeft = 0;  // counts names that left the table (renamed away or removed)
};
