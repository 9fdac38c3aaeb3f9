/*
 * Lets a dialog undo its changes to a symbol table: records the caller does not recognise are
 * removed, and a kept head holds copies of a record's name, flags and order to compare or write
 * back.
 */
#include "dialogs/kept_records.h"

#include "database/symbol_table.h"
#include "database/table_record.h"

void RemoveRecordsAddedSince(VzDbSymbolTable& table, const std::function<bool(const VzDbTableRecord*)>& wasThere) {
    for (VzDbTableRecord* r = table.First(); r;) {
        // Taken before the removal, after which the record can no longer lead to its successor.
        VzDbTableRecord* next = table.Next(r);
        if (!wasThere(r))
            table.Remove(r);
        r = next;
    }
}

VzKeptRecordHead VzKeptRecordHead::Of(const VzDbTableRecord& record) {
    return VzKeptRecordHead{record.GetName(), record.flags, record.Order()};
}

bool VzKeptRecordHead::Same(const VzDbTableRecord& record) const {
    return record.GetName() == name && record.flags == flags && record.Order() == order;
}

void VzKeptRecordHead::GiveBack(VzDbTableRecord& record) const {
    if (record.GetName() != name)
        record.SetName(name);
    record.flags = flags;
    record.SetOrder(order);
}
