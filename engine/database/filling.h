#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "database/symbol_table.h"
#include "database/table_record.h"

// Fill style kinds.
inline constexpr int32_t kVzFillUser = 0;       // a style added by the host
inline constexpr int32_t kVzFillNone = 1;       // the built-in style that draws nothing
inline constexpr int32_t kVzFillDefault = 2;    // the built-in default style
inline constexpr int32_t kVzFillOldLines = 101; // the one kind whose records carry line data in older files

// A fill style (record kind 9): up to two families of parallel lines that fill closed entities. The
// first two records of every table are the built-in none and default styles.
class VzDbFilling : public VzDbTableRecord {
public:
    static constexpr int32_t kFamilies = 2;

    // The defaults of the kind: the none style has both families off with every value 0, any other kind
    // family 0 on, spacings 0.1, angles and offsets 0. Lines turn with the entity. The built-in kinds
    // take their order values (none 2, default 1).
    VzDbFilling(VzDrawing* drawing, int32_t styleKind);

    // --- table-record slots ---
    // The common record, then the kind, the two families, the rotate flag and two reserved values.
    bool Save(VzStream& s) const override;
    // Reads what Save writes, and the older layouts by the stream's version. Nothing of the record changes
    // unless the whole record part reads; false on a stream error or a damaged family count.
    bool Load(VzStream& s) override;
    bool IsDefault() const override { return styleKind == kVzFillDefault; }
    // The common properties below 4100; nothing else (the fill style's own values are not properties).
    bool GetProp(int32_t id) override;
    // The common properties below 4100 except the name (renamed through the table); others refused.
    bool PutProp(int32_t id, int32_t kind) override;

    bool IsNone() const { return styleKind == kVzFillNone; }

    // Copies the common part (not the name) and every fill style value, the kind among them.
    void CopyFrom(const VzDbFilling& other);

    // ---- line families ----
    // Makes a line family (0 or 1) the engine-wide current family; false, nothing changed, for others.
    static bool SelectFamily(int32_t index);
    // The values of family `index`; an index outside 0..1 reads the current family.
    double GetSpacing(int32_t index) const { return spacing[FamilyIndex(index)]; }
    double GetAngle(int32_t index) const { return angle[FamilyIndex(index)]; }
    double GetOffset(int32_t index) const { return offset[FamilyIndex(index)]; }
    bool IsFamilyOn(int32_t index) const { return familyOn[FamilyIndex(index)] != 0; }
    // The setters address a family the same way. A spacing not above 0 (or not a number) and an offset
    // below 0 are refused (false, nothing changed); an angle that is not finite too.
    bool SetSpacing(double value, int32_t index);
    bool SetAngle(double value, int32_t index);
    bool SetOffset(double value, int32_t index);
    void SetFamilyOn(bool on, int32_t index) { familyOn[FamilyIndex(index)] = on ? 1 : 0; }
    // Stores spacing, angle (radians) and offset for the current family; its on switch is not changed.
    // False, nothing changed, when any of the three is refused.
    bool SetFamily(double spacing, double angle, double offset);
    void SetRotateWithEntity(bool on) { rotateWithEntity = on ? 1 : 0; }

    int32_t styleKind;
    std::array<uint8_t, 2> familyOn{};
    std::array<double, 2> spacing{};
    std::array<double, 2> angle{};
    std::array<double, 2> offset{};
    uint8_t rotateWithEntity = 1;

    // The line values of a style as one piece.
    struct Lines {
        std::array<uint8_t, 2> familyOn{};
        std::array<double, 2> spacing{};
        std::array<double, 2> angle{};
        std::array<double, 2> offset{};
        uint8_t rotateWithEntity = 1;
    };
    // The line values a style of the kind starts with.
    static Lines DefaultLines(int32_t kind);
    void SetLines(const Lines& lines);

private:
    // The family an index addresses: 0 or 1 as given, any other the current family.
    static size_t FamilyIndex(int32_t index);
};

// The engine-wide current line family of fill styles (0 or 1), addressed by the family setters and by
// the initialisation of a newly added style; shared by all drawings.
struct FillingFamilyState {
    int32_t current = 0;
    void Reset() { current = 0; }
};
FillingFamilyState& EngineFillingFamily();

// The drawing's fill style table (kind 9).
class VzDbFillingTable : public VzDbSymbolTable {
public:
    explicit VzDbFillingTable(VzDrawing* drawing);

    // An empty name takes the first free "HatchStyle%d" (1..99); a taken name gives null. Appended,
    // current when none, next id. The none and default styles take the texts of "FILL_NONE" and
    // "FILL_DEFAULT" when those are not empty and free; other kinds the name.
    VzDbFilling* Add(std::u16string_view name, int32_t styleKind);
    VzDbFilling* FirstFilling() const { return static_cast<VzDbFilling*>(First()); }
    VzDbFilling* NextFilling(const VzDbFilling* f) const { return static_cast<VzDbFilling*>(Next(f)); }
    VzDbFilling* FindFilling(std::u16string_view name) const { return static_cast<VzDbFilling*>(FindByName(name)); }

    // The built-in styles wherever they stand in the list (sorting the table by order value moves them
    // to its end). NoneStyle falls back to the first record, DefaultStyle to null, when the table lacks
    // them (a damaged file).
    VzDbFilling* NoneStyle() const { return FirstOfKind(kVzFillNone, FirstFilling()); }
    VzDbFilling* DefaultStyle() const { return FirstOfKind(kVzFillDefault, nullptr); }

    // Renames a member. The built-in styles keep the names of their language texts ("FILL_NONE",
    // "FILL_DEFAULT", each taken when not empty and free) whatever is asked, and report success. Other
    // styles: a name another record has is refused, an empty name changes nothing (true). False for a
    // record that is not a member.
    bool SetRecordName(VzDbFilling* record, std::u16string_view name);

    // The record of this table that stands for a style of another drawing (entities copied in): the none
    // style maps to this table's none style; the default style to this table's default style, which takes
    // over the incoming values; any other to the record of its name, added with the incoming values when
    // missing. The none style when nothing fits (null for an empty table). A record of this table maps to
    // itself.
    VzDbFilling* MapRecord(const VzDbFilling* other);

    bool SetCurrentBySerial(uint64_t serial) { return SetCurrent(FindBySerial(serial)); }

private:
    // The first record of the kind in list order (the built-in ones head the list unless it was sorted).
    VzDbFilling* FirstOfKind(int32_t kind, VzDbFilling* fallback) const;
};
