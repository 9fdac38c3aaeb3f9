#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "database/table_record.h"
#include "foundation/qy_list.h"

class VzDrawing;

// Common base of the drawing's nine tables: a list of records of one kind with a current record, name
// lookup (without regard to case), an id index, a sorted index for the table dialogs and the renumbering
// of ids. The table owns its records, but never frees one that entities or other records still refer to
// (VzDbTableRecord::RefCount above 0).
class VzDbSymbolTable : public CQyList {
public:
    VzDbSymbolTable(int16_t kind, VzDrawing* drawing);
    ~VzDbSymbolTable() override;  // frees the index and deletes every record

    int16_t Kind() const { return kind; }
    VzDrawing* GetDrawing() const { return drawing; }

    VzDbTableRecord* First() const { return static_cast<VzDbTableRecord*>(GetFirst()); }
    VzDbTableRecord* Next(const VzDbTableRecord* r) const { return static_cast<VzDbTableRecord*>(GetNext(r)); }
    VzDbTableRecord* Last() const { return static_cast<VzDbTableRecord*>(GetLast()); }

    // First record whose name equals the text without regard to case, or null.
    VzDbTableRecord* FindByName(std::u16string_view name) const;
    // Whether a record other than `except` has the name (without regard to case).
    bool IsNameTaken(std::u16string_view name, const VzDbTableRecord* except = nullptr) const;
    // First record with the default mark (flag 0x80), or null.
    VzDbTableRecord* FindDefault() const;
    VzDbTableRecord* FindBySerial(uint64_t serial) const;
    // First record with the id, in list order, through an index (no walk of the table).
    VzDbTableRecord* FindRecordById(uint64_t id) const;
    // Whether the record is a member of this table (compares addresses only, so a stale pointer is safe).
    bool IsMember(const VzDbTableRecord* record) const;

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
    // Deletes every record; no current record. Records still referred to are kept (they stay members);
    // returns their number, 0 when the table is empty afterwards.
    size_t Clear();
    // Number of records without the deleted mark.
    size_t CountLive() const;
    // Deletes every record with the deleted mark that nothing refers to; a deleted current record leaves
    // no current record. Returns the number deleted.
    size_t PurgeDeleted();

    // Rebuilds the sorted index: larger order values first (compared unsigned), equal ones by name
    // without regard to case. Empty for an empty table.
    void BuildSortedIndex();
    const std::vector<VzDbTableRecord*>& SortedIndex() const { return sortedIndex; }
    // Orders the list itself by ascending order value, keeping the order of equal values.
    void SortByOrder();
    // When some record carries the keep-id mark in its fifth extra integer: marked records lose the mark
    // and keep their ids, every other record takes next id + 1. False when no record is marked.
    bool RenumberIds();

    // The first of prefix + n + suffix for n = first .. last (n written with at least `digits` digits)
    // that no record of the table has; empty when all are taken.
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
    // Called just before a member is deleted (after it was unlinked); the kinds drop their own pointers.
    virtual void OnRecordRemoving(VzDbTableRecord* record);
    // Unlinks and deletes a member without checking references (the table is being destroyed).
    void DeleteMember(VzDbTableRecord* record);

private:
    void RebuildIdIndex() const;

    int16_t kind;
    VzDrawing* drawing;
    VzDbTableRecord* current = nullptr;
    std::vector<VzDbTableRecord*> sortedIndex;
    mutable std::unordered_map<uint64_t, VzDbTableRecord*> idIndex;
    mutable bool idIndexStale = false;
};
