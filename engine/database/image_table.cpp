#include "database/image_table.h"

VzDbImage::VzDbImage(VzDrawing* drawing) : VzDbTableRecord(drawing, kVzRecImage) {}

VzDbImageTable::VzDbImageTable(VzDrawing* drawing) : VzDbSymbolTable(kVzRecImage, drawing) {}

std::u16string VzDbImageTable::MakeUniqueName(std::u16string_view base) const {
    std::u16string prefix(base);
    prefix += u'_';
    return MakeNumberedName(prefix, 1, 99, 2);
}
