#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class VzDrawing;
struct VzUnitsRecord;

// The entity classes' calls into the drawing's angle and length texts (one implementation, in the drawing).

// Length or coordinate at the drawing's linear precision, one zero kept (null drawing: a new drawing's settings).
std::u16string FormatLengthText(const VzDrawing* drawing, double value);
// Angle (radians) in the drawing's angle format (base, direction, unit, precision, marks).
std::u16string FormatAngleText(const VzDrawing* drawing, double angle, bool normalise = true);
// Typed angle text -> absolute angle in radians (base and direction applied).
double ParseAngleText(const VzDrawing* drawing, std::u16string_view text);
// Decimal and integer reads of typed texts: the leading number, the rest ignored, 0 when there is none.
double TextToDouble(std::u16string_view text);
int64_t TextToInt64(std::u16string_view text);

// ---- the same texts over a units record (what the drawing's members use) ----
// `units` -1 takes the record's angular units.
std::u16string FormatAngleWith(const VzUnitsRecord& record, double angle, int32_t units, bool normalise);
double ParseAngleWith(const VzUnitsRecord& record, std::u16string_view text, int32_t units);
std::u16string FormatLengthWith(const VzUnitsRecord& record, double value);
// The drawing's units (a new drawing's without one) for amounts of angle rather than directions (sweeps,
// turns, angles between items): its angle unit and precision, without its base angle, counter-clockwise.
VzUnitsRecord AngleAmountUnits(const VzDrawing* drawing);

// ---- RGB colour texts of the drawing's colour settings ----
// True only when the text is an RGB colour ("r, g, b"); `value` then gets it masked to 0xFFFFFF and is
// otherwise left as it is.
bool ParseRgbColor(std::u16string_view text, uint32_t& value);
// The colour text "r, g, b" of value & 0xFFFFFF.
std::u16string RgbColorToText(uint32_t value);
