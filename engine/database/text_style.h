#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "database/symbol_table.h"
#include "database/table_record.h"

class CQyFont;
class VzStream;

// Text style flags.
inline constexpr uint32_t kVzTextStyleUpsideDown = 0x2;
inline constexpr uint32_t kVzTextStyleBackward = 0x4;
inline constexpr uint32_t kVzTextStyleFlag8 = 0x8;  // exchanged through property 4187, read only
inline constexpr uint32_t kVzTextStyleBold = 0x1000;
inline constexpr uint32_t kVzTextStyleFlag2000 = 0x2000;
inline constexpr uint32_t kVzTextStyleFlag4000 = 0x4000;
inline constexpr uint32_t kVzTextStyleFlag8000 = 0x8000;

// Text style properties.
enum VzTextStyleProp : int32_t {
    VZ_PROP_TSTYLE_FONT = 4175,
    VZ_PROP_TSTYLE_FONTOBJ = 4176,
    VZ_PROP_TSTYLE_HEIGHT = 4177,
    VZ_PROP_TSTYLE_WSCALE = 4178,
    VZ_PROP_TSTYLE_OBLIQUE = 4179,
    VZ_PROP_TSTYLE_ANGLE = 4180,
    VZ_PROP_TSTYLE_ALIGN = 4181,
    VZ_PROP_TSTYLE_UPSIDEDOWN = 4182,
    VZ_PROP_TSTYLE_BACKWARD = 4183,
    VZ_PROP_TSTYLE_FACTOR1 = 4184,
    VZ_PROP_TSTYLE_FACTOR2 = 4185,
    VZ_PROP_TSTYLE_DEFAULT = 4186,
    VZ_PROP_TSTYLE_FLAG8 = 4187,
    VZ_PROP_TSTYLE_WINFONT = 4188,
    VZ_PROP_TSTYLE_SOLID = 4189,
    VZ_PROP_TSTYLE_TTF = 4190,
    VZ_PROP_TSTYLE_OUTLINE = 4191,
    VZ_PROP_TSTYLE_BOLD = 4192,
    VZ_PROP_TSTYLE_FLAG2000 = 4193,
    VZ_PROP_TSTYLE_FLAG4000 = 4194,
    VZ_PROP_TSTYLE_FLAG8000 = 4195,
    VZ_PROP_TSTYLE_MONOWIDTH = 4196,
};

// The engine-wide switch that property 4188 sets and the next put of property 4175 (on any style) reads:
// whether the font name is a Windows (TrueType) face. Tests call Reset().
struct TextStyleState {
    bool windowsFontSwitch = false;
    void Reset() { windowsFontSwitch = false; }
};
TextStyleState& EngineTextStyleState();

// A Windows logical font as MakeLogFont fills it (the fields the engine uses; the others are 0).
struct VzLogFont {
    int32_t height = 0;
    int32_t width = 0;
    int32_t weight = 0;
    uint8_t charSet = 0;
    std::u16string faceName;
};

// A text style (record kind 3): a font, either an engine vector font or a system (TrueType) face, with its
// open font object, and the defaults that new texts take from the current style. "Standard" is the
// table's default record.
class VzDbTextStyle : public VzDbTableRecord {
public:
    static constexpr size_t kMaxFontName = 159;
    static constexpr size_t kMaxFontNameGiven = 31;
    static constexpr size_t kMaxFaceName = 31;
    static constexpr double kMaxOblique = 1.3962634015954636;  // 80 degrees
    static constexpr double kMinWidthFactor = 0.05;
    static constexpr double kMaxWidthFactor = 20.0;
    static constexpr double kMaxFactor = 3.0;

    // Font name (at most 31 characters kept), or "simplex" (an engine vector font) when none is given. The
    // font object is made closed.
    VzDbTextStyle(VzDrawing* drawing, std::u16string_view fontName, bool windowsFont);
    ~VzDbTextStyle() override;  // closes and deletes the font object

    // --- table-record slots ---
    // "Standard" (without regard to case) sets the default mark; any name is accepted.
    bool CheckName(std::u16string_view name) override;
    // The common part, then font name, Windows font, solid, oblique, width factor, height, rotation,
    // alignment, factor 1, factor 2, monospace width.
    bool Save(VzStream& s) const override;
    // Reads what Save writes (fields by the file version); values outside their setters' ranges keep the
    // defaults. The font is not opened (the drawing reloads all fonts after reading).
    bool Load(VzStream& s) override;
    bool IsDefault() const override { return (flags & kVzRecFlagDefault) != 0; }
    // Text style properties 4175-4196 and the common ones.
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    // The default style shows the language text of "PROP_STANDARD".
    std::u16string GetDisplayName() const override;

    // --- the font ---
    // Takes a font name (a .ttf file gives its title as a Windows face, .shx and .tmf their titles as vector
    // fonts; other names as given with the flag as given), opens it and, for a Windows font, measures it.
    // True.
    bool SetFont(std::u16string_view name, bool windowsFont);
    // Opens the font object through the engine's font registry; sets the Windows-font, font-found and
    // fillable bytes from what opened, and solid 0 when the font cannot be filled. A style of the drawing
    // shares the open font object of another style of the same font name, kind, weight and monospace width.
    void LoadFont();
    // A Windows font: the cap height and average width ratios from the open face. False (ratios
    // unchanged) when the style's font is no open system face.
    bool MeasureWinFont();
    CQyFont* Font() const { return font.get(); }

    // --- values (out-of-range values are ignored) ---
    void SetHeight(double value);
    void SetWidthFactor(double value);  // 0 stores 1.0
    void SetOblique(double value);
    void SetRotation(double value);
    void SetAlign(int32_t value);       // 0..8, 11, 12
    void SetFactor1(double value);      // 0..3
    void SetFactor2(double value);      // 0..3
    bool SetMonoWidth(double value);    // 0..3 into the font object; false otherwise
    double GetMonoWidth() const;
    void SetSolid(bool on);             // only a fillable font can be solid
    void SetFlag(uint32_t bit, bool on);
    void SetUpsideDown(bool on) { SetFlag(kVzTextStyleUpsideDown, on); }
    void SetBackward(bool on) { SetFlag(kVzTextStyleBackward, on); }
    void SetBold(bool on) { SetFlag(kVzTextStyleBold, on); }
    void SetWinFontMetrics(double capHeight, double avgWidth);
    // A logical font for a text height and width factor: height = text height / cap height ratio rounded
    // (at least 1), width = that height * average width ratio * width factor rounded, weight 400,
    // character set 1, the style's font name as face. True when the rounded height was above 0.
    bool MakeLogFont(double textHeight, double widthFactor, VzLogFont& out) const;
    // Height, width factor, oblique, rotation, alignment, factors, Windows-font flag and font name of
    // another style, then LoadFont.
    void CopyFromOther(const VzDbTextStyle& other);

    bool MakeCurrent();
    bool IsCurrent() const;

    static bool IsValidAlign(int32_t value) { return (value >= 0 && value <= 8) || value == 11 || value == 12; }

    std::u16string fontName;
    uint8_t windowsFont = 0;
    uint8_t fontFound = 0;
    uint8_t fontMissing = 0;  // the font could not be opened: the fallback font stands in (not saved)
    uint8_t fillable = 0;
    uint8_t solid = 1;
    double height = 2.5;
    double widthFactor = 1.0;
    double oblique = 0.0;
    double rotation = 0.0;
    uint8_t alignment = 0;
    double factor1 = 1.0;
    double factor2 = 0.0;
    double capHeightRatio = 1.0;
    double avgWidthRatio = 1.0;

private:
    // Opens the style's font into a new font object of the monospace width (the old object may be shared).
    void OpenFont(double mono);

    std::shared_ptr<CQyFont> font;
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
    // Appends a style with the constructor defaults for the drawing reader.
    VzDbTextStyle* NewRecord();
    // The style of the same name as one of another drawing (without regard to case), or a new one that
    // takes its common part and settings and opens its font. Null when the style cannot be added.
    VzDbTextStyle* FindOrCopy(const VzDbTextStyle* other);
    // False for the default style or a name in use (the style itself counts); an empty name answers true
    // without change; otherwise sets the name. No event.
    bool Rename(VzDbTextStyle* style, std::u16string_view name);
    // Deletes a style nothing refers to (the first becomes current when it was current); false when it is
    // not a member or still used.
    bool Delete(VzDbTextStyle* style) { return Remove(style); }
    VzDbTextStyle* FindDefaultStyle() const { return static_cast<VzDbTextStyle*>(FindDefault()); }
    VzDbTextStyle* FirstStyle() const { return static_cast<VzDbTextStyle*>(First()); }
    VzDbTextStyle* FindStyle(std::u16string_view name) const { return static_cast<VzDbTextStyle*>(FindByName(name)); }
    bool SetCurrentBySerial(uint64_t serial) { return SetCurrent(FindBySerial(serial)); }
    // LoadFont on every style, then the Windows fonts are measured (UpdateWinFonts).
    void ReloadFonts();
    // MeasureWinFont on every Windows-font style.
    void UpdateWinFonts();

private:
    friend class VzDbTextStyle;
    // The open font objects the styles share, by font name, kind, weight and monospace width, while a style
    // holds them; ReloadFonts opens them afresh.
    struct SharedFont {
        std::weak_ptr<CQyFont> font;
        uint8_t missing = 0;
    };
    std::unordered_map<std::u16string, SharedFont> sharedFonts;
};
