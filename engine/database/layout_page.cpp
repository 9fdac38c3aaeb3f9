/*
 * Describes the page of a layout or of the model: its paper, its print settings, and the record
 * that stores both. The paper is held as a short and a long side in millimetres plus a landscape
 * flag, and becomes width and height in GetRect; the page then converts that rectangle to its own
 * unit. Sizes are matched to a table of standard sheets, whose keys are turned into names by the
 * language table. Save and Load must keep the same order of fields, with Load choosing by the
 * record version which ones are there. What the record leaves out, such as the unlimited flag and
 * the scale ratio, is derived again on loading.
 */
#include "database/layout_page.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "database/record_io.h"
#include "database/table_record.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"
#include "foundation/utf_convert.h"
#include "foundation/vz_stream.h"

namespace {

// Sides in millimetres. The A and B series are those of ISO 216, the C series that of ISO 269; the ANSI
// sheets and the US sizes rounded to whole millimetres.
constexpr VzPaperRow kPaperRows[] = {
    {1, u"PAPER_A0", 841, 1189},
    {2, u"PAPER_A1", 594, 841},
    {3, u"PAPER_A2", 420, 594},
    {4, u"PAPER_A3", 297, 420},
    {5, u"PAPER_A4", 210, 297},
    {6, u"PAPER_A5", 148, 210},
    {7, u"PAPER_A6", 105, 148},
    {11, u"PAPER_B0", 1000, 1414},
    {12, u"PAPER_B1", 707, 1000},
    {13, u"PAPER_B2", 500, 707},
    {14, u"PAPER_B3", 353, 500},
    {15, u"PAPER_B4", 250, 353},
    {16, u"PAPER_B5", 176, 250},
    {17, u"PAPER_B6", 125, 176},
    {21, u"PAPER_C0", 917, 1297},
    {22, u"PAPER_C1", 648, 917},
    {23, u"PAPER_C2", 458, 648},
    {24, u"PAPER_C3", 324, 458},
    {25, u"PAPER_C4", 229, 324},
    {26, u"PAPER_C5", 162, 229},
    {27, u"PAPER_C6", 114, 162},
    {31, u"PAPER_ANSI_A", 216, 279},
    {32, u"PAPER_ANSI_B", 279, 432},
    {33, u"PAPER_ANSI_C", 432, 559},
    {34, u"PAPER_ANSI_D", 559, 864},
    {35, u"PAPER_ANSI_E", 864, 1118},
    {36, u"PAPER_LETTER", 216, 279},
    {37, u"PAPER_LEGAL", 216, 356},
    {38, u"PAPER_EXECUTIVE", 190, 254},
    {39, u"PAPER_LEDGER", 279, 432},
};

constexpr double kMinSide = 0.99;   // sides of this size or less are refused
constexpr double kMatchTolerance = 0.1;  // a size this close to a table row takes the row
constexpr double kMillimetresPerInch = 25.4;
// Both sides of the rectangle that GetRect gives for an unlimited sheet, whatever sides are
// stored.
constexpr double kUnlimitedSide = 100.0;

bool IsPositiveFinite(double v) { return std::isfinite(v) && v > 0.0; }

// A 32-bit value as the 16-bit field of the file: cut to 0..65535.
uint16_t ToUint16Field(int64_t value) { return static_cast<uint16_t>(std::clamp<int64_t>(value, 0, 0xFFFF)); }

}  // namespace

std::span<const VzPaperRow> StandardPaperSizes() { return kPaperRows; }

// Ids have gaps between the series (8 to 10, for example), so callers must be ready for null.
const VzPaperRow* FindPaperRow(int32_t id) {
    for (const VzPaperRow& row : kPaperRows)
        if (row.id == id)
            return &row;
    return nullptr;
}

// ---- VzPaperSize -------------------------------------------------------------------------------------

bool VzPaperSize::SetById(int32_t newId) {
    if (newId <= 0)
        return false;
    // The unlimited sheet has no row. Only the id and the flag change; the sides and the
    // orientation stay as they were.
    if (newId == kVzPaperUnlimited) {
        id = kVzPaperUnlimited;
        unlimited = 1;
        return true;
    }
    const VzPaperRow* row = FindPaperRow(newId);
    if (!row)
        return false;
    id = newId;
    shortSide = row->shortSide;
    longSide = row->longSide;
    // Choosing by id resets the sheet to portrait. Set puts its own flag in afterwards.
    landscape = 0;
    unlimited = 0;
    return true;
}

bool VzPaperSize::SetBySize(double width, double height) {
    // NaN fails the comparisons too; an infinite side is no sheet either.
    if (!(width > kMinSide) || !(height > kMinSide) || !std::isfinite(width) || !std::isfinite(height))
        return false;
    shortSide = std::min(width, height);
    longSide = std::max(width, height);
    // The orientation survives only in this flag, as the sides are sorted. 420 x 297 is stored as
    // 297 and 420 with landscape 1 and matches row 4 (A3). A square sheet counts as landscape.
    landscape = width >= height ? 1 : 0;
    unlimited = 0;
    id = kVzPaperCustom;
    // The first matching row wins, so the order of the table matters: 216 x 279 gives id 31, not
    // the equal row 36. Both sides must be within the tolerance: 215.9 x 279.4 is 0.4 off on the
    // long side and stays a custom size. A match takes the row's exact sides.
    for (const VzPaperRow& row : kPaperRows) {
        if (std::fabs(row.shortSide - shortSide) < kMatchTolerance &&
            std::fabs(row.longSide - longSide) < kMatchTolerance) {
            id = row.id;
            shortSide = row.shortSide;
            longSide = row.longSide;
            break;
        }
    }
    return true;
}

bool VzPaperSize::Set(int32_t newId, int32_t landscapeFlag, double width, double height) {
    if (newId == kVzPaperUnlimited) {
        id = kVzPaperUnlimited;
        unlimited = 1;
        return true;
    }
    // A usable size beats the id, and the orientation then comes from the size. Id 5 with 420 x
    // 297 gives A3, landscape. The id and `landscapeFlag` count only when the size is refused: id
    // 5, flag 1 and 0 x 0 give A4, landscape.
    if (SetBySize(width, height))
        return true;
    if (!SetById(newId))
        return false;
    landscape = landscapeFlag != 0 ? 1 : 0;
    return true;
}

void VzPaperSize::SetA4() {
    id = kVzPaperA4;
    shortSide = 210.0;
    longSide = 297.0;
    landscape = 0;
    unlimited = 0;
}

int32_t VzPaperSize::SetLandscape(int32_t flag) {
    landscape = flag != 0 ? 1 : 0;
    return landscape;
}

CGeLine VzPaperSize::GetRect(double originX, double originY) const {
    double w = kUnlimitedSide;
    double h = kUnlimitedSide;
    if (!unlimited) {
        w = landscape ? longSide : shortSide;
        h = landscape ? shortSide : longSide;
    }
    const double x2 = originX + w;
    const double y2 = originY + h;
    // An A4 sheet in landscape at origin (10, 20) gives (10, 20) to (307, 230). Sorting the
    // corners keeps the rectangle in order even if a side were negative.
    return CGeLine{std::min(originX, x2), std::min(originY, y2), std::max(originX, x2), std::max(originY, y2)};
}

std::u16string VzPaperSize::GetName() const {
    const VzLangTable& lang = EngineLangTable();
    // Tested before the table. An id that has no row, as a damaged file may hold, is named as a
    // custom size.
    if (unlimited)
        return std::u16string(lang.Lookup(u"PAPER_UNLIMITED"));
    if (const VzPaperRow* row = FindPaperRow(id))
        return std::u16string(lang.Lookup(row->key));
    return std::u16string(lang.Lookup(u"PAPER_CUSTOM"));
}

bool VzPaperSize::Save(VzStream& s) const {
    // The unlimited flag isn't written, as Load gets it back from the id. The clamp keeps a large
    // id from wrapping round into the number of another sheet.
    PutValue<int16_t>(s, static_cast<int16_t>(std::clamp<int32_t>(id, INT16_MIN, INT16_MAX)));
    PutValue<double>(s, shortSide);
    PutValue<double>(s, longSide);
    PutValue<uint8_t>(s, landscape ? 1 : 0);
    return !s.error;
}

bool VzPaperSize::Load(VzStream& s) {
    const int16_t readId = GetValue<int16_t>(s);
    const double readShort = StreamReadDouble(s);
    const double readLong = StreamReadDouble(s);
    const uint8_t readLandscape = GetValue<uint8_t>(s);
    // The fields are set only after the whole record has been read, so a failed read leaves the
    // paper unchanged.
    if (s.error)
        return false;
    id = readId;
    unlimited = id == kVzPaperUnlimited ? 1 : 0;
    landscape = readLandscape != 0 ? 1 : 0;
    // The sides are sorted again because the rest of the class counts on the short one coming
    // first. The id is kept even when the sides are replaced.
    if (IsPositiveFinite(readShort) && IsPositiveFinite(readLong)) {
        shortSide = std::min(readShort, readLong);
        longSide = std::max(readShort, readLong);
    } else {
        // A damaged sheet: A4's sides stand in, so that the page keeps a paper rectangle.
        shortSide = 210.0;
        longSide = 297.0;
    }
    return true;
}

// ---- VzLayoutPage ------------------------------------------------------------------------------------

VzLayoutPage::VzLayoutPage(bool layout) { Init(layout); }

void VzLayoutPage::Init(bool layout) {
    print = VzPagePrintSettings{};
    paper = VzPaperSize{};
    paper.SetA4();
    name.clear();
    originX = 0.0;
    originY = 0.0;
    layoutFlag = layout ? 1 : 0;
    // A layout starts with an empty name, which its creator has to set, and with tab order 1. The
    // model page takes its name from the language table and has tab order 0.
    if (layout) {
        unit = kUnitMillimetres;
        tabOrder = 1;
    } else {
        unit = 0;
        tabOrder = 0;
        SetName(EngineLangTable().Lookup(u"BLK_MODEL"));
    }
}

// Cut at a terminator inside the text first, then to the maximum length without splitting a
// surrogate pair.
void VzLayoutPage::SetName(std::u16string_view text) {
    text = UpToTerminator(text);
    name.assign(text.substr(0, SurrogateSafeLength(text, kMaxName)));
}

int32_t VzLayoutPage::SetUnits(int32_t value) {
    // Any value other than inches becomes millimetres. The return value is the unit really set,
    // which may differ from the one asked for.
    unit = value == kUnitInches ? kUnitInches : kUnitMillimetres;
    return unit;
}

void VzLayoutPage::SetLayoutFlag(bool on) {
    layoutFlag = on ? 1 : 0;
    // Turning the flag on also resets the unit to millimetres, so a caller that wants inches must
    // set the unit afterwards. Turning it off leaves the unit alone.
    if (on)
        unit = kUnitMillimetres;
}

CGeLine VzLayoutPage::GetPaperRect() const {
    CGeLine box = paper.GetRect(originX, originY);
    // The origin is divided along with the sides, so it too is held in millimetres. An A4 sheet at
    // origin 0 gives about 8.27 x 11.69 inches.
    if (unit == kUnitInches) {
        box.x1 /= kMillimetresPerInch;
        box.y1 /= kMillimetresPerInch;
        box.x2 /= kMillimetresPerInch;
        box.y2 /= kMillimetresPerInch;
    }
    return box;
}

std::u16string VzLayoutPage::GetDescription() const {
    if (!layoutFlag)
        return {};
    const VzLangTable& lang = EngineLangTable();
    std::u16string text;
    // A custom size is written out short side first, whatever its orientation; the word added at
    // the end tells album from book. An unlimited sheet has no orientation and returns its name
    // alone.
    if (paper.id == kVzPaperCustom) {
        text = FormatDecimal(paper.shortSide, 1, true);
        text += u" x ";
        text += FormatDecimal(paper.longSide, 1, true);
        text += u" mm";
    } else {
        text = paper.GetName();
        if (paper.id == kVzPaperUnlimited)
            return text;
    }
    text += u", ";
    text += lang.Lookup(paper.IsLandscape() ? u"DG_PG_ALBUM" : u"DG_PG_BOOK");
    return text;
}

// ---- the page record ---------------------------------------------------------------------------------

bool VzLayoutPage::Save(VzStream& s) const {
    StreamWriteString(s, name);
    PutValue<uint8_t>(s, static_cast<uint8_t>(unit));
    if (!paper.Save(s))
        return false;
    PutValue<double>(s, originX);
    PutValue<double>(s, originY);
    PutValue<uint8_t>(s, print.option5);
    PutValue<double>(s, print.window.x1);
    PutValue<double>(s, print.window.y1);
    PutValue<double>(s, print.window.x2);
    PutValue<double>(s, print.window.y2);
    PutValue<double>(s, print.offsetX);
    PutValue<double>(s, print.offsetY);
    PutValue<double>(s, print.scale);
    // Four switches share one byte, with the first three in reverse order: options[0] is bit 4 and
    // options[2] is bit 1. With options[0] and option6 set the byte is 4 + 8 = 12. options[3]
    // isn't stored, and Load sets it to 0.
    const uint8_t options = static_cast<uint8_t>((print.options[2] ? 0x1 : 0) | (print.options[1] ? 0x2 : 0) |
                                                 (print.options[0] ? 0x4 : 0) | (print.option6 ? 0x8 : 0));
    PutValue<uint8_t>(s, options);
    // Clamped, not truncated: a count of 70000 is stored as 65535, where a plain cast would give
    // 4464.
    PutValue<uint16_t>(s, ToUint16Field(print.count));
    PutValue<uint16_t>(s, ToUint16Field(tabOrder));
    return !s.error;
}

bool VzLayoutPage::Load(VzStream& s) {
    // Records before version 77 hold no name, and those before 100 no tab order. Reading either
    // from an older record would shift the fields that follow.
    const int32_t v = RecordVersion(s);
    if (v >= 77) {
        // Whatever length was written reads back; the name keeps its first 63 characters.
        std::u16string text;
        if (!StreamReadString(s, text, 0xFFFF))
            return false;
        SetName(text);
    } else {
        name.clear();
    }
    const uint8_t readUnit = GetValue<uint8_t>(s);
    if (s.error)
        return false;
    unit = readUnit == kUnitInches ? kUnitInches : kUnitMillimetres;
    if (!paper.Load(s))
        return false;
    originX = StreamReadDouble(s);
    originY = StreamReadDouble(s);

    // Cleared first, so that nothing from the page's earlier settings stays in fields the record
    // doesn't hold.
    print = VzPagePrintSettings{};
    print.options.fill(0);
    print.window = CGeLine{};
    print.scale = 0.0;
    print.scaleNumerator = 0.0;
    print.scaleDenominator = 0.0;
    print.count = 0;
    print.option5 = GetValue<uint8_t>(s);
    const double x1 = StreamReadDouble(s);
    const double y1 = StreamReadDouble(s);
    const double x2 = StreamReadDouble(s);
    const double y2 = StreamReadDouble(s);
    // The corners may be stored in either order; sorting them makes x1, y1 the lower corner.
    print.window = CGeLine{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    print.offsetX = StreamReadDouble(s);
    print.offsetY = StreamReadDouble(s);
    print.scale = StreamReadDouble(s);
    const uint8_t options = GetValue<uint8_t>(s);
    print.options[2] = (options & 0x1) ? 1 : 0;
    print.options[1] = (options & 0x2) ? 1 : 0;
    print.options[0] = (options & 0x4) ? 1 : 0;
    print.options[3] = 0;
    print.option6 = (options & 0x8) ? 1 : 0;
    print.count = GetValue<uint16_t>(s);
    tabOrder = v >= 100 ? GetValue<uint16_t>(s) : 1u;
    // One check covers the reads since the paper. On failure the page is already partly
    // overwritten, so the caller must not go on using it as if it were unchanged.
    if (s.error)
        return false;

    // The scale as a ratio: n : 1 above 1, else 1 : 1/n. A scale that is no positive number (a damaged
    // record) gives 1 : 1 rather than an infinite denominator.
    if (IsPositiveFinite(print.scale)) {
        // A scale of 2.5 gives 2.5 : 1 and 0.02 gives 1 : 50, so neither part falls below 1.
        // print.scale itself keeps the value read.
        print.scaleNumerator = std::max(print.scale, 1.0);
        print.scaleDenominator = print.scale > 1.0 ? 1.0 : 1.0 / print.scale;
    } else {
        print.scaleNumerator = 1.0;
        print.scaleDenominator = 1.0;
    }
    return true;
}
