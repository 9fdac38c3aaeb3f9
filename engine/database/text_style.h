#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "database/symbol_table.h"
#include "database/table_record.h"

// Text style flags.
inline constexpr uint32_t kVzTextStyleUpsideDown = 0x2;
inline constexpr uint32_t kVzTextStyleBackward = 0x4;
inline constexpr uint32_t kVzTextStyleBold = 0x1000;

// A text style (record kind 3): a font and the defaults that new texts take from the current style.
// "Standard" is the table's default record. Fonts are opened by a later addition (LoadFont).
class VzDbTextStyle : public VzDbTableRecord {
public:
    static constexpr size_t kMaxFontName = 159;
    static constexpr size_t kMaxFontNameGiven = 31;

    // Font name (at most 31 characters kept), or "simplex" (an engine vector font) when none is given.
    VzDbTextStyle(VzDrawing* drawing, std::u16string_view fontName, bool windowsFont);

    // "Standard" (without regard to case) sets the default mark; any name is accepted.
    bool CheckName(std::u16string_view name) override;
    bool IsDefault() const override { return (flags & kVzRecFlagDefault) != 0; }
    // The default style shows the language text of "PROP_STANDARD".
    std::u16string GetDisplayName() const override;

    // Opens the style's font and sets its font flags. Fonts are not built yet: nothing is found.
    void LoadFont();

    std::u16string fontName;
    uint8_t windowsFont = 0;
    uint8_t fontFound = 0;
    uint8_t fillable = 0;
    uint8_t solid = 1;
    double height = 2.5;
    double widthFactor = 1.0;
    double oblique = 0.0;
    double rotation = 0.0;
    uint8_t alignment = 0;
    double factor1 = 1.0;  // line spacing
    double factor2 = 0.0;  // character spacing
    double capHeightRatio = 1.0;
    double avgWidthRatio = 1.0;
};

// The drawing's text style table (kind 3).
class VzDbTextStyleTable : public VzDbSymbolTable {
public:
    explicit VzDbTextStyleTable(VzDrawing* drawing);

    // An empty name takes the first free "Style%d" (1..99); a taken name gives null. Appended, current
    // when none, next id, named. The font is not opened.
    VzDbTextStyle* Add(std::u16string_view name, std::u16string_view fontName, bool windowsFont);
    // "Standard" with the font "simplex" unless a style of that name exists (then null).
    VzDbTextStyle* AddDefault();
    VzDbTextStyle* FindDefaultStyle() const { return static_cast<VzDbTextStyle*>(FindDefault()); }
    VzDbTextStyle* FirstStyle() const { return static_cast<VzDbTextStyle*>(First()); }
    // LoadFont on every style (then the drawing's Windows font measuring, a later addition).
    void ReloadFonts();
};
