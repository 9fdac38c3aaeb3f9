#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Hatch patterns: a pattern is a set of line families, each a family of parallel lines with an origin, a
// shift along the line from one line to the next, a spacing between lines and a dash sequence. Patterns are
// read by name from a pattern file (.pat), parsed from pattern text or staged line by line through the API,
// and written back as pattern text.
//
// Pattern text holds one line family a text line: angle in degrees, origin x, origin y, shift, spacing and
// up to 6 dash lengths, separated by commas (a positive dash is drawn, a negative one is a gap, 0 a dot).

inline constexpr size_t kHatchMaxDashes = 8;               // dashes of one line family
inline constexpr size_t kHatchMaxTextDashes = 6;           // dashes read from one text line
inline constexpr size_t kHatchMaxStagedLines = 100;        // line families staged through the API
inline constexpr size_t kHatchMaxTextLines = 300;          // line families parsed from pattern text
inline constexpr size_t kHatchPatternNameMax = 63;         // characters of a pattern name
inline constexpr size_t kHatchPatternFileTextMax = 32000;  // characters of one pattern read from a file
inline constexpr size_t kHatchPatternTextMax = 7999;       // characters of the pattern text written back

// One line family: 15 eight-byte cells (the dash count takes the low 16 bits of its cell).
struct VzHatchPatternLine {
    double angle = 0.0;  // radians
    double x0 = 0.0;     // origin
    double y0 = 0.0;
    double dx = 0.0;  // shift along the line from one line to the next
    double dy = 0.0;  // spacing between lines
    uint16_t dashCount = 0;  // 0..kHatchMaxDashes
    double dashes[kHatchMaxDashes] = {};
    double patternLength = 0.0;  // sum of the absolute dash lengths
};
static_assert(sizeof(VzHatchPatternLine) == 15 * 8, "a pattern line is a record of 15 cells");

// The names that make a hatch solid: empty, or "SOLID" in any letter case.
bool IsSolidPatternName(std::u16string_view name);
// The pattern name as a hatch keeps it: its first kHatchPatternNameMax characters.
std::u16string_view CutPatternName(std::u16string_view name);

// Builds a line family from values in radians (as staged through the API). False, with `out` untouched,
// for a dash count above kHatchMaxDashes or dashes missing for a positive count.
bool MakeHatchPatternLine(double angle, double x0, double y0, double dx, double dy, const double* dashes,
                          size_t dashCount, VzHatchPatternLine& out);

// The pattern extent: the largest absolute value among all lines' dx, dy and dashes (0 for no lines).
double HatchPatternExtent(std::span<const VzHatchPatternLine> lines);

// Parses pattern text into `lines` (replaced). Text of 2 characters or fewer gives false and no lines (the
// hatch then becomes solid). Otherwise the text lines of more than 3 characters are counted (at most
// kHatchMaxTextLines) and that many records are filled from the text lines in order (short lines included,
// each filling a record); a field that does not read as a finite number is 0; dashes after the sixth and
// fields after the eleventh are ignored. True.
bool ParseHatchPatternText(std::u16string_view text, std::vector<VzHatchPatternLine>& lines);

// Writes the lines as pattern text into `out` (replaced): per line "angle, x0,y0, dx,dy" in degrees with up
// to 8 decimals (one kept: 45.0), then ",  " and the dashes separated by commas when the line has dashes;
// lines separated by LF. A line that would take the text (line ends not counted) past
// kHatchPatternTextMax characters is not written and the result is false; true otherwise.
bool FormatHatchPatternText(std::span<const VzHatchPatternLine> lines, std::u16string& out);
