/*
 * Turns pattern text into line family records and back, and measures records for scaling. Parsing
 * runs from text line to comma-separated field to number, and the values end in
 * MakeHatchPatternLine, which also takes staged values and computes the dash sum, so both routes
 * yield the same kind of record. Text holds degrees and records hold radians, so the angle is
 * converted once on the way in and once on the way out. Nothing is kept between calls.
 */
#include "entities/hatch/hatch_pattern.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "foundation/number_text.h"
#include "foundation/text_case.h"

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

bool IsLineEnd(char16_t c) { return c == u'\n' || c == u'\r'; }

// Reads a field as a decimal number: leading blanks and one '+' allowed, the longest number prefix counts.
// Anything else, an out-of-range or a non-finite value reads 0.
double ReadField(std::u16string_view field) {
    size_t i = 0;
    while (i < field.size() && (field[i] == u' ' || field[i] == u'\t')) ++i;
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are stepped over
    // first; otherwise " +0.5" would read 0.
    if (i < field.size() && field[i] == u'+') ++i;
    // Only ASCII number characters can take part; the copy stops at the first other character.
    char buffer[64];
    size_t n = 0;
    for (; i < field.size() && n < sizeof buffer; ++i, ++n) {
        const char16_t c = field[i];
        if (c > 0x7F) break;
        buffer[n] = static_cast<char>(c);
    }
    double value = 0.0;
    // An empty field leaves n at 0, which from_chars reports as an error, so it reads 0. Text such
    // as "inf" does parse, hence the separate finite check.
    const auto result = std::from_chars(buffer, buffer + n, value, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(value)) return 0.0;
    return value;
}

// Fills one record from a text line: angle (degrees), x0, y0, dx, dy, then up to kHatchMaxTextDashes dashes.
void ParseLine(std::u16string_view text, VzHatchPatternLine& line) {
    double values[5 + kHatchMaxTextDashes] = {};
    size_t fields = 0;
    size_t start = 0;
    while (fields < std::size(values)) {
        const size_t comma = text.find(u',', start);
        const std::u16string_view field = text.substr(start, comma == std::u16string_view::npos ? text.npos : comma - start);
        values[fields++] = ReadField(field);
        if (comma == std::u16string_view::npos) break;
        start = comma + 1;
    }
    // The first five fields are the geometry and the rest are dashes: "0, 0,0, 0,0.25, 0.5,-0.25"
    // has 7 fields, so 2 dashes and a pattern length of 0.75. A short line leaves its missing
    // values at 0.
    const size_t dashes = fields > 5 ? fields - 5 : 0;
    // The result can be ignored: at most 6 dashes get here, under the limit of 8, and the pointer
    // is never null.
    MakeHatchPatternLine(values[0] * kDegToRad, values[1], values[2], values[3], values[4], values + 5, dashes, line);
}

void AppendNumber(std::u16string& out, double value) { out += FormatNumber(value, 8, true, true); }

}  // namespace

bool IsSolidPatternName(std::u16string_view name) { return name.empty() || EqualsNoCase(name, u"SOLID"); }

// The result views the caller's characters, so it must not outlive them.
std::u16string_view CutPatternName(std::u16string_view name) { return name.substr(0, kHatchPatternNameMax); }

bool MakeHatchPatternLine(double angle, double x0, double y0, double dx, double dy, const double* dashes,
                          size_t dashCount, VzHatchPatternLine& out) {
    if (dashCount > kHatchMaxDashes || (dashCount > 0 && dashes == nullptr)) return false;
    // Built in a local and copied at the end, so a refused call leaves the caller's record alone
    // and unused dash slots are 0.
    VzHatchPatternLine line;
    line.angle = angle;
    line.x0 = x0;
    line.y0 = y0;
    line.dx = dx;
    line.dy = dy;
    line.dashCount = static_cast<uint16_t>(dashCount);
    for (size_t d = 0; d < dashCount; ++d) {
        line.dashes[d] = dashes[d];
        line.patternLength += std::fabs(dashes[d]);
    }
    out = line;
    return true;
}

double HatchPatternExtent(std::span<const VzHatchPatternLine> lines) {
    double extent = 0.0;
    for (const VzHatchPatternLine& line : lines) {
        extent = std::max({extent, std::fabs(line.dx), std::fabs(line.dy)});
        // The count is a plain field that callers can set, so it is clamped to keep the reads
        // inside the array.
        const size_t count = std::min<size_t>(line.dashCount, kHatchMaxDashes);
        for (size_t d = 0; d < count; ++d) extent = std::max(extent, std::fabs(line.dashes[d]));
    }
    return extent;
}

bool ParseHatchPatternText(std::u16string_view text, std::vector<VzHatchPatternLine>& lines) {
    lines.clear();
    text = text.substr(0, text.find(u'\0'));
    if (text.size() <= 2) return false;

    // Records: one for each text line (between LFs) of more than 3 characters.
    size_t records = 0;
    // Setting start to end + 1 after the last text line takes it past the size, which ends the
    // loop.
    for (size_t start = 0; start <= text.size() && records < kHatchMaxTextLines;) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) end = text.size();
        if (end - start > 3) ++records;
        start = end + 1;
    }
    lines.resize(records);

    // Filled from the text lines in order, each ending at CR or LF, the run of line ends after it skipped.
    size_t pos = 0;
    // Records left over when the text runs out keep their default zeros.
    for (size_t r = 0; r < records && pos < text.size(); ++r) {
        size_t end = pos;
        while (end < text.size() && !IsLineEnd(text[end])) ++end;
        ParseLine(text.substr(pos, end - pos), lines[r]);
        while (end < text.size() && IsLineEnd(text[end])) ++end;
        pos = end;
    }
    return true;
}

// On false, the rows already written stay in the output.
bool FormatHatchPatternText(std::span<const VzHatchPatternLine> lines, std::u16string& out) {
    out.clear();
    size_t total = 0;
    std::u16string row;
    for (const VzHatchPatternLine& line : lines) {
        row.clear();
        AppendNumber(row, line.angle / kDegToRad);
        row += u", ";
        AppendNumber(row, line.x0);
        row += u',';
        AppendNumber(row, line.y0);
        row += u", ";
        AppendNumber(row, line.dx);
        row += u',';
        AppendNumber(row, line.dy);
        const size_t count = std::min<size_t>(line.dashCount, kHatchMaxDashes);
        for (size_t d = 0; d < count; ++d) {
            row += d == 0 ? u",  " : u",";
            AppendNumber(row, line.dashes[d]);
        }
        // Checked before appending, so the text never ends in the middle of a row.
        if (total + row.size() > kHatchPatternTextMax) return false;
        if (!out.empty()) out += u'\n';
        out += row;
        total += row.size();
    }
    return true;
}
