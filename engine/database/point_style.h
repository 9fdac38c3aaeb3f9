#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "database/symbol_table.h"
#include "database/table_record.h"

class VzDbBlock;
class VzDbTextStyle;

// Point style flags.
inline constexpr uint32_t kVzPntStyleSnap = 0x1;    // "Snap" switch of the point style manager
inline constexpr uint32_t kVzPntStyleFixed = 0x2;   // "Fixed" switch of the point style manager
inline constexpr uint32_t kVzPntStyleHasBlock = 0x1000;
inline constexpr uint32_t kVzPntStyleHasTextStyle = 0x2000;

// Point style properties.
enum VzPntStyleProp : int32_t {
    VZ_PROP_PSTYLE_DEFAULT = 4265,
    VZ_PROP_PSTYLE_BLOCK = 4266,
    VZ_PROP_PSTYLE_BSCALE = 4267,
    VZ_PROP_PSTYLE_TSTYLE = 4268,
    VZ_PROP_PSTYLE_THEIGHT = 4269,
    VZ_PROP_PSTYLE_TWIDTH = 4270,
    VZ_PROP_PSTYLE_MODE = 4271,
    VZ_PROP_PSTYLE_SIZE = 4272,
    VZ_PROP_PSTYLE_SNAP = 4273,
    VZ_PROP_PSTYLE_FIXED = 4274,
};

// A point style (record kind 5): marker mode and size, optionally a block drawn at the point with a scale
// and a text style with height and width factor for the point's label. The block and the text style are
// records of the same drawing; the style holds references on them and keeps their ids, so that they are
// found again after the drawing is read (ResolveRefs).
class VzDbPntStyle : public VzDbTableRecord {
public:
    static constexpr double kMinWidthFactor = 0.1;
    static constexpr double kMaxWidthFactor = 10.0;

    // A blank style: no block, no text style, block scale, text height and width factor 1.0, point mode
    // and size from the drawing's current point settings.
    explicit VzDbPntStyle(VzDrawing* drawing);
    ~VzDbPntStyle() override;  // releases the block and the text style

    // --- table-record slots ---
    // "Standard" (without regard to case) sets the default mark; any name is accepted.
    bool CheckName(std::u16string_view name) override;
    // The common record, then the block group (flag 0x1000), the text style group (0x2000), mode and size.
    bool Save(VzStream& s) const override;
    // Reads what Save writes. The ids read are bound to records by ResolveRefs once the drawing's blocks and
    // text styles are read.
    bool Load(VzStream& s) override;
    bool IsDefault() const override { return (flags & kVzRecFlagDefault) != 0; }
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;

    // --- references ---
    VzDbBlock* GetBlock() const { return block; }
    VzDbTextStyle* GetTextStyle() const { return textStyle; }
    // Stores the block and its id and sets 0x1000; null clears the three.
    void SetBlock(VzDbBlock* value);
    // Stores the style and its id and sets 0x2000; null clears the three.
    void SetTextStyle(VzDbTextStyle* value);
    // After reading: binds the block id and the text style id to the records of the drawing; a reference
    // that is not found is cleared with its id and flag.
    void ResolveRefs();

    // --- values ---
    // Stored when 0 or more.
    void SetBlockScale(double value);
    void SetTextHeight(double value);
    // Stored when 0.1..10; false otherwise.
    bool SetTextWidthFactor(double value);
    void SetMode(int32_t value) { mode = value; }
    // 0 stores -1; any other value is stored.
    void SetSize(double value) { size = value == 0.0 ? -1.0 : value; }
    void SetSnap(bool on) { flags = on ? (flags | kVzPntStyleSnap) : (flags & ~kVzPntStyleSnap); }
    void SetFixed(bool on) { flags = on ? (flags | kVzPntStyleFixed) : (flags & ~kVzPntStyleFixed); }
    bool IsSnap() const { return (flags & kVzPntStyleSnap) != 0; }
    bool IsFixed() const { return (flags & kVzPntStyleFixed) != 0; }
    // Copies flags, block scale, text height, point mode and point size; the has-block and has-text-style
    // flags keep following this style's own references.
    void CopyFrom(const VzDbPntStyle& other);
    // Whether a point of this style shows its label (the style has a text style and the point a text).
    bool ShowsLabel(bool pointHasText) const { return pointHasText && textStyle != nullptr; }

    // Makes the style its table's current style; false when it is not in its drawing's table.
    bool MakeCurrent();
    bool IsCurrent() const;

    uint64_t blockId = 0;
    double blockScale = 1.0;
    uint64_t textStyleId = 0;
    double textHeight = 1.0;
    double textWidthFactor = 1.0;
    int32_t mode = 0;
    double size = -1.0;

private:
    // Releases both references without touching flags or ids.
    void ReleaseRefs();

    VzDbBlock* block = nullptr;
    VzDbTextStyle* textStyle = nullptr;
};

// The drawing's point style table (kind 5). "Standard" is made first; the other adding operations refuse
// an empty table.
class VzDbPntStyleTable : public VzDbSymbolTable {
public:
    explicit VzDbPntStyleTable(VzDrawing* drawing);

    // Only on an empty table: "Standard", no block, block scale 1.0, the default text style with its
    // height and width factor, the drawing's point display mode and size; current, next id. Else null.
    VzDbPntStyle* AddStandard();
    // A new style: null on an empty table. An empty name takes the first free "Style%d" (1..99); a given
    // name is cut to 255 characters and refused when in use. Block and text style must be records of this
    // drawing (or null). Point mode and size come from the drawing. Appended, current when none, next id.
    VzDbPntStyle* Add(std::u16string_view name, VzDbBlock* block, double blockScale, VzDbTextStyle* textStyle,
                      double textHeight, double textWidthFactor);
    // Add (no block, block scale 1, the default text style, text height 2.5, width factor 1.0), then the
    // given point mode and size (0 stored as -1).
    VzDbPntStyle* AddDefault(std::u16string_view name, int32_t mode, double size);
    // Appends a blank style without id or name (the drawing reader loads it).
    VzDbPntStyle* NewRecord();
    // The style of the same name (without regard to case), or a copy of the other drawing's style, with
    // its block imported and its text style found or copied into this drawing.
    VzDbPntStyle* FindOrCopy(const VzDbPntStyle* other);
    // False for a style not in the table, the default style or a name in use (the style itself counts);
    // an empty name answers true without change.
    bool Rename(VzDbPntStyle* style, std::u16string_view name);
    // Removes and deletes a style that nothing refers to; the first style becomes current when it was
    // current. False for the default style, a style not in the table and one still in use.
    bool Delete(VzDbPntStyle* style);
    bool SetCurrentBySerial(uint64_t serial);
    // ResolveRefs of every style (after the drawing's blocks and text styles are read).
    void ResolveAllRefs();

    VzDbPntStyle* FirstStyle() const { return static_cast<VzDbPntStyle*>(First()); }
    VzDbPntStyle* GetFirst() const { return FirstStyle(); }
    VzDbPntStyle* NextStyle(const VzDbPntStyle* s) const { return static_cast<VzDbPntStyle*>(Next(s)); }
    VzDbPntStyle* FindStyle(std::u16string_view name) const { return static_cast<VzDbPntStyle*>(FindByName(name)); }

private:
    // The name a new style gets: the given one (cut), or the first free "Style%d"; empty when refused.
    std::u16string NewStyleName(std::u16string_view name) const;
};
