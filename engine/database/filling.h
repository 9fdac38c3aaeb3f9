#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "database/symbol_table.h"
#include "database/table_record.h"

// Fill style kinds.
inline constexpr int32_t kVzFillNone = 1;
inline constexpr int32_t kVzFillDefault = 2;

// A fill style (record kind 9): up to two families of parallel lines that fill closed entities. The
// first two records of every table are the built-in none and default styles.
class VzDbFilling : public VzDbTableRecord {
public:
    VzDbFilling(VzDrawing* drawing, int32_t styleKind);

    bool IsDefault() const override { return styleKind == kVzFillDefault; }
    bool IsNone() const { return styleKind == kVzFillNone; }

    int32_t styleKind;
    std::array<uint8_t, 2> familyOn{};
    std::array<double, 2> spacing{};
    std::array<double, 2> angle{};
    std::array<double, 2> offset{};
    uint8_t rotateWithEntity = 1;

    // ---- drawing exports support ----
    // Makes a line family (0 or 1) the engine-wide current family; false, nothing changed, for others.
    static bool SelectFamily(int32_t index);
    // Stores spacing, angle (radians) and offset for the current family; its on switch is not changed.
    // False, nothing changed, for a spacing not above 0 or an offset below 0.
    bool SetFamily(double spacing, double angle, double offset);
    // ---- end drawing exports support ----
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
};
