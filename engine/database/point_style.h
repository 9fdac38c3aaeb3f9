#pragma once

#include <cstdint>
#include <string_view>

#include "database/symbol_table.h"
#include "database/table_record.h"

class VzDbBlock;
class VzDbTextStyle;

// Point style flags.
inline constexpr uint32_t kVzPntStyleHasBlock = 0x1000;
inline constexpr uint32_t kVzPntStyleHasTextStyle = 0x2000;

// A point style (record kind 5): marker mode and size, optionally a block drawn at the point and a text
// style for the point's label. The style holds references on its block and text style.
class VzDbPntStyle : public VzDbTableRecord {
public:
    // A blank style: no block, no text style, block scale, text height and width factor 1.0, point mode
    // and size from the drawing's units record.
    explicit VzDbPntStyle(VzDrawing* drawing);
    ~VzDbPntStyle() override;  // releases the block and the text style

    // "Standard" (without regard to case) sets the default mark.
    bool CheckName(std::u16string_view name) override;
    bool IsDefault() const override { return (flags & kVzRecFlagDefault) != 0; }

    VzDbBlock* GetBlock() const { return block; }
    VzDbTextStyle* GetTextStyle() const { return textStyle; }
    // Stores the block and its id and sets 0x1000; null clears the three.
    void SetBlock(VzDbBlock* value);
    // Stores the style and its id and sets 0x2000; null clears the three.
    void SetTextStyle(VzDbTextStyle* value);
    // 0 stores -1; any other value is stored.
    void SetSize(double value) { size = value == 0.0 ? -1.0 : value; }

    uint64_t blockId = 0;
    double blockScale = 1.0;
    uint64_t textStyleId = 0;
    double textHeight = 1.0;
    double textWidthFactor = 1.0;
    int32_t mode = 0;
    double size = -1.0;

private:
    VzDbBlock* block = nullptr;
    VzDbTextStyle* textStyle = nullptr;
};

// The drawing's point style table (kind 5).
class VzDbPntStyleTable : public VzDbSymbolTable {
public:
    explicit VzDbPntStyleTable(VzDrawing* drawing);

    // Only on an empty table: "Standard", no block, block scale 1.0, the default text style with its
    // height and width factor, the drawing's point display mode and size; current, next id. Else null.
    VzDbPntStyle* AddStandard();
    VzDbPntStyle* FirstStyle() const { return static_cast<VzDbPntStyle*>(First()); }
};
