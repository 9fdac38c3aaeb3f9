#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "database/symbol_table.h"
#include "database/table_record.h"

class VzDbLinetype;

// The multiline style's default mark ("Standard"); the other kinds use 0x80.
inline constexpr uint32_t kVzMlineStyleDefault = 0x1000;

// A multiline style (record kind 8): up to 16 parallel lines, each an offset, a colour and a linetype.
// The style holds references on the linetypes of its lines.
class VzDbMlineStyle : public VzDbTableRecord {
public:
    static constexpr int32_t kMaxLines = 16;

    struct Line {
        double offset = 0.0;
        uint32_t color = 0x80000100;
        VzDbLinetype* linetype = nullptr;
    };

    explicit VzDbMlineStyle(VzDrawing* drawing);
    ~VzDbMlineStyle() override;  // releases the linetypes of the lines

    // "Standard" (without regard to case) sets 0x1000; returns whether the name is "Standard".
    bool CheckName(std::u16string_view name) override;
    bool IsDefault() const override { return (flags & kVzMlineStyleDefault) != 0; }

    // Adds a line while there are fewer than 16; sets the changed mark.
    bool AddLine(double offset, uint32_t color, VzDbLinetype* linetype);
    int32_t LineCount() const { return lineCount; }
    const Line& GetLineAt(int32_t index) const { return lines[static_cast<size_t>(index)]; }

    uint32_t color = 0x80000100;
    std::array<double, 2> values{};
    int32_t currentLine = 0;
    uint8_t changed = 0;

private:
    std::array<Line, kMaxLines> lines{};
    int32_t lineCount = 0;
};

// The drawing's multiline style table (kind 8).
class VzDbMlineStyleTable : public VzDbSymbolTable {
public:
    explicit VzDbMlineStyleTable(VzDrawing* drawing);

    // An empty name takes the first free "Style%d" (1..99); a taken name gives null. Appended, current
    // when none, next id; two lines at -1 and +1, ByLayer, "Continuous"; named.
    VzDbMlineStyle* Add(std::u16string_view name);
    VzDbMlineStyle* AddStandard() { return Add(u"Standard"); }
    // First style carrying 0x1000.
    VzDbMlineStyle* FindStandard() const;
};
