#pragma once

#include <cstdint>
#include <string_view>

#include "database/symbol_table.h"
#include "database/table_record.h"

class VzDbTextStyle;

// A dimension style (record kind 4). The sizes, arrows and number formats come with a later addition;
// for now the record carries its text style. "Standard" is the default record.
class VzDbDimStyle : public VzDbTableRecord {
public:
    explicit VzDbDimStyle(VzDrawing* drawing);
    ~VzDbDimStyle() override;  // releases the text style

    // "Standard" (without regard to case) sets the default mark.
    bool CheckName(std::u16string_view name) override;
    bool IsDefault() const override { return (flags & kVzRecFlagDefault) != 0; }

    VzDbTextStyle* GetTextStyle() const { return textStyle; }
    void SetTextStyle(VzDbTextStyle* value);

private:
    VzDbTextStyle* textStyle = nullptr;
};

// The drawing's dimension style table (kind 4).
class VzDbDimStyleTable : public VzDbSymbolTable {
public:
    explicit VzDbDimStyleTable(VzDrawing* drawing);

    // An empty name takes the first free "Style%d" (1..99), null when all are taken; a given name is cut
    // to 255 characters and refused when taken. Appended, current when none, next id, named; its text
    // style is the first text style of the drawing.
    VzDbDimStyle* Add(std::u16string_view name);
    VzDbDimStyle* AddStandard() { return Add(u"Standard"); }
    // False for the default style or a name in use; an empty name changes nothing and gives true.
    bool Rename(VzDbDimStyle* style, std::u16string_view name);
};
