#pragma once

// What the style dialogs keep of a table's records when they open, so that Cancel gives the table back as
// it was: the records added meanwhile leave it, and every record kept takes back its name, flags and order.

#include <cstdint>
#include <functional>
#include <string>

class VzDbSymbolTable;
class VzDbTableRecord;

// Removes the records of the table for which `wasThere` answers false (nothing can use them yet). A record
// the table refuses to remove stays.
void RemoveRecordsAddedSince(VzDbSymbolTable& table, const std::function<bool(const VzDbTableRecord*)>& wasThere);

// The name, flags and order value of a record as the dialog found it.
struct VzKeptRecordHead {
    std::u16string name;
    uint32_t flags = 0;
    int32_t order = 0;

    static VzKeptRecordHead Of(const VzDbTableRecord& record);
    // Whether the record still holds them.
    bool Same(const VzDbTableRecord& record) const;
    // Gives them back (the name only when it changed).
    void GiveBack(VzDbTableRecord& record) const;
};
