#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/symbol_table.h"
#include "database/table_record.h"
#include "foundation/geometry/ge_point.h"

class VzDbTextStyle;

// Dimension style properties.
enum VzDimStyleProp : int32_t {
    VZ_PROP_DIMSTYLE_STANDARD = 4205,
    VZ_PROP_DIMSTYLE_AUPREC = 4211,
    VZ_PROP_DIMSTYLE_ARRSIZE = 4212,
    VZ_PROP_DIMSTYLE_AUFMT = 4213,
    VZ_PROP_DIMSTYLE_AUFLAGS = 4214,
    VZ_PROP_DIMSTYLE_ARROW1 = 4215,
    VZ_PROP_DIMSTYLE_ARROW2 = 4216,
    VZ_PROP_DIMSTYLE_CMARK = 4217,
    VZ_PROP_DIMSTYLE_VAL1 = 4218,
    VZ_PROP_DIMSTYLE_VAL2 = 4219,
    VZ_PROP_DIMSTYLE_VAL3 = 4220,
    VZ_PROP_DIMSTYLE_LUPREC = 4221,
    VZ_PROP_DIMSTYLE_LUDEC = 4222,
    VZ_PROP_DIMSTYLE_EXTEXT = 4223,
    VZ_PROP_DIMSTYLE_EXTOFF = 4224,
    VZ_PROP_DIMSTYLE_TOFF = 4225,
    VZ_PROP_DIMSTYLE_ARRLEADER = 4226,
    VZ_PROP_DIMSTYLE_MSCALE = 4227,
    VZ_PROP_DIMSTYLE_VAL4 = 4228,
    VZ_PROP_DIMSTYLE_VAL5 = 4229,
    VZ_PROP_DIMSTYLE_PREFIX = 4230,
    VZ_PROP_DIMSTYLE_ROUND = 4231,
    VZ_PROP_DIMSTYLE_SCALE = 4232,
    VZ_PROP_DIMSTYLE_TVERT = 4233,
    VZ_PROP_DIMSTYLE_THORIZ = 4234,
    VZ_PROP_DIMSTYLE_TH = 4235,
    VZ_PROP_DIMSTYLE_TSTYLE = 4236,
    VZ_PROP_DIMSTYLE_LUFMT = 4237,
    VZ_PROP_DIMSTYLE_LUFLAGS = 4238,
};

// Arrow kinds of dimension lines and leaders (codes 0..19).
enum VzDimArrowKind : int32_t {
    kVzArrowClosedFilled = 0,
    kVzArrowClosedBlank = 1,
    kVzArrowClosed = 2,
    kVzArrowDot = 3,
    kVzArrowArchTick = 4,
    kVzArrowOblique = 5,
    kVzArrowOpen = 6,
    kVzArrowOrigin = 7,
    kVzArrowOrigin2 = 8,
    kVzArrowOpen90 = 9,
    kVzArrowOpen30 = 10,
    kVzArrowDotSmall = 11,
    kVzArrowDotBlank = 12,
    kVzArrowDotSmallBlank = 13,
    kVzArrowBox = 14,
    kVzArrowBoxFilled = 15,
    kVzArrowDatum = 16,
    kVzArrowDatumFilled = 17,
    kVzArrowIntegral = 18,
    kVzArrowNone = 19,
};

// Every setting of a dimension style, with the defaults of a new style.
struct VzDimStyleSettings {
    static constexpr size_t kMaxTemplate = 15;

    int32_t angularPrecision = 0;    // decimals of angular values
    double arrowSize = 2.5;          // arrowhead length in drawing units
    int32_t angularFormat = 0;       // 0 degrees, 1 degrees/minutes/seconds, 2 grads, 3 radians
    int32_t angularFlags = 2;        // 0x2: suppress trailing zeros of angles
    double centerMark = 2.5;         // 0 none, > 0 a mark of that size, < 0 lines of the absolute size
    int32_t value1 = 0;              // kept and saved, no effect
    int32_t value2 = 0;
    int32_t value3 = 0;
    int32_t linearPrecision = 2;     // decimals, or the finest fraction 1/2^n
    int32_t decimalSeparator = 44;   // character code: '.', ',' or ' '
    double extensionBeyond = 1.25;   // extension lines past the dimension line
    double extensionOffset = 0.625;  // gap between the measured point and the extension line
    double textGap = 0.625;          // text distance from the dimension line; negative: framed text
    double measureScale = 1.0;       // factor applied to measured lengths
    int32_t value4 = -2;
    int32_t value5 = -2;
    std::u16string textTemplate;     // "prefix<>suffix", at most 15 characters
    double roundingStep = 0.0;       // 0: no rounding
    double overallScale = 1.0;       // scale of arrows and the other features
    int32_t textVertical = 1;        // 0 centred on the line, 1 above it
    int32_t textHorizontal = 0;      // 1 horizontal, 0 aligned with the dimension line
    double textHeight = 2.5;
    int32_t linearFormat = 2;        // 1 scientific, 2 decimal, 3 engineering, 4 architectural, 5 fractional
    int32_t linearFlags = 8;         // 0x8: suppress trailing zeros of lengths
    int64_t arrow1 = 0;              // arrow kind at the first end of the dimension line
    int64_t arrow2 = 0;              // arrow kind at the second end
    int64_t leaderArrow = 0;         // arrow kind of leaders
};

// A dimension style (record kind 4): the settings that dimension and leader entities draw with, and the
// text style of their texts (a record of the same drawing, on which the style holds a reference).
// "Standard" is the default record. No change of a dimension style fires an event or records undo.
class VzDbDimStyle : public VzDbTableRecord {
public:
    static constexpr int kMaxArrowPoints = 34;
    using ArrowPoints = std::array<CGePoint, kMaxArrowPoints>;

    // A record of kind 4 with the default settings and no text style.
    explicit VzDbDimStyle(VzDrawing* drawing);
    ~VzDbDimStyle() override;  // releases the text style

    // --- table-record slots ---
    // "Standard" (without regard to case) sets the default mark.
    bool CheckName(std::u16string_view name) override;
    // The common record, then the settings and the text style's id.
    bool Save(VzStream& s) const override;
    // Reads what Save writes; files before version 60 hold an older layout of the settings.
    bool Load(VzStream& s) override;
    bool IsDefault() const override { return (flags & kVzRecFlagDefault) != 0; }
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;

    VzDbTextStyle* GetTextStyle() const { return textStyle; }
    // A text style of this drawing, or null.
    void SetTextStyle(VzDbTextStyle* value);

    // The outline of arrow `which` (0 first, 1 second, 2 leader) placed with its tip at `base` and turned by
    // `angle` (radians): up to 34 points, and whether it is painted as a filled polygon (else stroked as a
    // polyline). False for another arrow index and for the kind "_NONE".
    bool MakeArrow(int which, const CGePoint& base, double angle, ArrowPoints& out, int& count, bool& filled) const;
    // The inset and the length of arrow `which` along the dimension line; (0, 0) for another index.
    void ArrowInsets(int which, double& inset, double& length) const;
    // The code of an arrow name (without regard to case; the empty text is code 0); false for any other text.
    static bool ArrowCodeFromName(std::u16string_view name, int64_t& code);
    // The name of codes 0..19 (code 0: the empty text); the empty text for other codes.
    static std::u16string_view ArrowName(int64_t code);

    // Copies every setting of another style (of this or another drawing); the text style is found by name
    // in this drawing or copied into it.
    void CopyFrom(const VzDbDimStyle& other);
    // Splits the text template around its value mark: the characters before the first '<' are the prefix
    // (a template without '<' is all prefix), those after a closing '>' the suffix; the characters inside
    // a mark, and the marks themselves, are dropped ("A<b>C<d>E" -> "A", "CE"). Returns the suffix length.
    size_t SplitTemplate(std::u16string& prefix, std::u16string& suffix) const;
    // Stores up to 15 characters (up to a terminator inside the text).
    void SetTextTemplate(std::u16string_view text);
    // Every setting back to its default; no text style.
    void Reset();
    bool IsCurrent() const;

    VzDimStyleSettings settings;

private:
    // The code of arrow `which`; false for an index other than 0, 1 and 2.
    bool ArrowCode(int which, int64_t& code) const;
    // The settings part of files before version 60.
    void LoadOldSettings(VzStream& s);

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
    // The style of that name here, or a new one with the other style's settings (its text style found or
    // copied into this drawing); null when it cannot be added.
    VzDbDimStyle* ImportFrom(const VzDbDimStyle* other);
    VzDbDimStyle* FindStyle(std::u16string_view name) const { return static_cast<VzDbDimStyle*>(FindByName(name)); }
};
