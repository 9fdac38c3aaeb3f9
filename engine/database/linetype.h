#pragma once

#include <cstdint>
#include <string_view>

#include "database/symbol_table.h"
#include "database/table_record.h"

// Special kinds of linetypes (flag bits 0-1).
enum VzLinetypeKind : uint32_t {
    kVzLtOrdinary = 0,
    kVzLtContinuous = 1,
    kVzLtByBlock = 2,
    kVzLtByLayer = 3,
};

// A linetype (record kind 2). The dash pattern comes with a later addition; for now the record carries
// its name, description and special kind.
class VzDbLinetype : public VzDbTableRecord {
public:
    explicit VzDbLinetype(VzDrawing* drawing);

    // "Continuous", "ByBlock" and "ByLayer" (without regard to case) set the special kind; it is never
    // cleared. Any name is accepted.
    bool CheckName(std::u16string_view name) override;
    bool IsDefault() const override { return SpecialKind() != kVzLtOrdinary; }
    // Continuous, ByLayer and ByBlock show their language texts.
    std::u16string GetDisplayName() const override;

    uint32_t SpecialKind() const { return flags & kVzRecFlagLinetypeKind; }
    bool IsContinuous() const { return SpecialKind() == kVzLtContinuous; }
    bool IsByBlock() const { return SpecialKind() == kVzLtByBlock; }
    bool IsByLayer() const { return SpecialKind() == kVzLtByLayer; }

    double scale = 1.0;
};

// The drawing's linetype table (kind 2).
class VzDbLinetypeTable : public VzDbSymbolTable {
public:
    explicit VzDbLinetypeTable(VzDrawing* drawing);

    // Adds "Continuous" ("Continuous solid line"), "ByBlock" and "ByLayer" where no record of that name
    // exists; a newly made "ByLayer" becomes current and is returned (else null).
    VzDbLinetype* AddDefaults();
    // A new linetype of that name (null when taken or empty); appended, current when none, next id.
    VzDbLinetype* Add(std::u16string_view name, std::u16string_view description = {});
    // First record of special kind 1 / 2 / 3, or null.
    VzDbLinetype* FindContinuous() const { return FindSpecial(kVzLtContinuous); }
    VzDbLinetype* FindByBlock() const { return FindSpecial(kVzLtByBlock); }
    VzDbLinetype* FindByLayer() const { return FindSpecial(kVzLtByLayer); }
    VzDbLinetype* FindSpecial(uint32_t kind) const;
    VzDbLinetype* FindLinetype(std::u16string_view name) const {
        return static_cast<VzDbLinetype*>(FindByName(name));
    }
};
