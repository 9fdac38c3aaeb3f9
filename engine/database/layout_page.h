#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/geometry/ge_point.h"

class VzStream;

// ---- paper sizes -------------------------------------------------------------------------------------------

// Paper ids besides the rows of the standard table: a sheet of any size, and an unlimited sheet.
inline constexpr int32_t kVzPaperCustom = 0;
inline constexpr int32_t kVzPaperUnlimited = 100;
inline constexpr int32_t kVzPaperA4 = 5;

// One standard sheet: its id, the language key of its caption and its sides in millimetres.
struct VzPaperRow {
    int32_t id;
    const char16_t* key;
    double shortSide;
    double longSide;
};

// The 30 standard sheets in table order (A0..A6, B0..B6, C0..C6, the ANSI sheets, Letter, Legal, Executive,
// Ledger/Tabloid).
std::span<const VzPaperRow> StandardPaperSizes();
// The row of a table id, or null.
const VzPaperRow* FindPaperRow(int32_t id);

// A sheet of paper: a table id, 0 for a sheet of any size or 100 for an unlimited sheet; its sides in
// millimetres (short, long) and its orientation. A new sheet is A4 portrait.
class VzPaperSize {
public:
    // id <= 0 or an id not in the table: false, nothing changed. 100: unlimited (sides and orientation
    // stay). A table id: its sides, portrait, not unlimited.
    bool SetById(int32_t id);
    // False, nothing changed, unless both sides are above 0.99. Otherwise short/long from the two,
    // landscape when width >= height, id 0, not unlimited; then the first table row whose sides lie within
    // 0.1 (strictly) of these gives its id and its exact sides.
    bool SetBySize(double width, double height);
    // 100: unlimited (nothing else changes). Otherwise SetBySize when it succeeds (id and flag ignored),
    // else SetById and, when that succeeds, landscape from the flag.
    bool Set(int32_t id, int32_t landscapeFlag, double width, double height);
    // A4 portrait.
    void SetA4();
    bool IsLandscape() const { return landscape == 1; }
    bool IsPortrait() const { return landscape == 0; }
    // Stores 1 for a non-zero flag, else 0, and returns it.
    int32_t SetLandscape(int32_t flag);
    // The sheet from the origin: unlimited 100 x 100; landscape the long side along x; portrait the short
    // side along x. Each pair ordered.
    CGeLine GetRect(double originX, double originY) const;
    // Language text of PAPER_UNLIMITED, of the row's key, or of PAPER_CUSTOM.
    std::u16string GetName() const;
    // The paper part of the page record on its own: id (int16), short and long side (doubles), landscape
    // (byte). The reader keeps what it reads; sides that are no positive finite numbers give A4's.
    bool Save(VzStream& s) const;
    bool Load(VzStream& s);

    int32_t id = kVzPaperA4;
    int32_t landscape = 0;  // 0 portrait (short side along x), 1 landscape
    double shortSide = 210.0;
    double longSide = 297.0;
    uint8_t unlimited = 0;  // 1 exactly when the id is 100
};

// ---- layout pages ----------------------------------------------------------------------------------------

// The print settings kept with a layout (the print code gives the option bytes and the count their meaning).
struct VzPagePrintSettings {
    std::u16string text;  // at most 127 characters; not saved
    CGeLine window{0.0, 0.0, 100.0, 100.0};  // drawing units
    double offsetX = 0.0;  // millimetres
    double offsetY = 0.0;
    double scale = 1.0;  // millimetres per drawing unit
    std::array<uint8_t, 4> options{0, 1, 1, 0};
    double scaleNumerator = 1.0;
    double scaleDenominator = 1.0;
    uint8_t option5 = 0;  // the option byte after the scale pair (the first one in the file)
    int32_t count = 1;
    uint8_t option6 = 0;  // the last option byte
};

// The page record of the model space and of each layout: the layout's name, its unit, its sheet with its
// origin, its place among the layout tabs and its print settings.
class VzLayoutPage {
public:
    static constexpr size_t kMaxName = 63;
    static constexpr int32_t kUnitInches = 1;
    static constexpr int32_t kUnitMillimetres = 4;

    // Init: print settings at their defaults, A4 portrait, origin (0, 0). A layout's page (layout flag set):
    // unit 4 (millimetres), tab order 1, empty name. The model space's page: unit 0, the language text of
    // "BLK_MODEL" as name, tab order 0.
    explicit VzLayoutPage(bool layout);
    void Init(bool layout);

    const std::u16string& GetName() const { return name; }
    // Keeps at most 63 characters.
    void SetName(std::u16string_view text);
    // 1 stays 1 (inches); every other value stores 4 (millimetres). Returns the unit stored.
    int32_t SetUnits(int32_t value);
    // Stores the flag; a non-zero flag also sets unit 4.
    void SetLayoutFlag(bool on);
    // The sheet from the origin, in the page's unit: divided by 25.4 for inches (the model space's page,
    // unit 0, stays in millimetres).
    CGeLine GetPaperRect() const;
    // Empty without the layout flag. Otherwise the paper's name (custom sheets: "%s x %s mm" of the short and
    // the long side with one decimal) and, except for an unlimited sheet, ", " and the orientation text.
    std::u16string GetDescription() const;

    // The page record of the drawing file. The reader follows the stream's version: the name from version 77,
    // the tab order from version 100 (older files give an empty name and tab order 1). True unless the stream
    // reports an error; the values read so far stay.
    bool Save(VzStream& s) const;
    bool Load(VzStream& s);

    int32_t unit = kUnitMillimetres;  // 1 inches, 4 millimetres, 0 for the model space
    uint8_t layoutFlag = 1;           // 1 for a layout's page
    VzPagePrintSettings print;
    VzPaperSize paper;
    double originX = 0.0;  // millimetres: where the sheet's lower-left corner lies
    double originY = 0.0;
    uint32_t tabOrder = 1;  // position among the layout tabs

private:
    std::u16string name;
};
