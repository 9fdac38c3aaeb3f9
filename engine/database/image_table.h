#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "database/symbol_table.h"
#include "database/table_record.h"

// An image record (kind 6): a raster picture linked to a file or held in the drawing. The picture itself
// comes with a later addition; for now the record carries its file name and size. Never a default record.
class VzDbImage : public VzDbTableRecord {
public:
    explicit VzDbImage(VzDrawing* drawing);

    std::u16string fileName;
    int32_t width = 0;
    int32_t height = 0;
};

// The drawing's image table (kind 6).
class VzDbImageTable : public VzDbSymbolTable {
public:
    explicit VzDbImageTable(VzDrawing* drawing);

    // The first "%s_%02d" of the base and 1..99 that no record has; empty when all are taken.
    std::u16string MakeUniqueName(std::u16string_view base) const;
};
