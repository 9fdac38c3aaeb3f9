#pragma once

// The readouts beside the cursor: numbers in the drawing's linear precision, angles in its angle format, and
// the forms the commands show ("x, y", "x, y [ L=...  A=... ]", ...). Without a drawing a new drawing's
// settings apply.

#include <cstdint>
#include <string>

#include "view/view_window.h"

class VzDrawing;

// A length, coordinate or signed difference: the linear precision, trailing zeros dropped, one kept.
std::u16string ReadoutLength(const VzDrawing* drawing, double value);
// An angle (radians counter-clockwise from the x axis) in the drawing's angle format.
std::u16string ReadoutAngle(const VzDrawing* drawing, double angle);
// "x, y".
std::u16string ReadoutPoint(const VzDrawing* drawing, const VzDPoint& p);
// "x, y [ L=length  A=angle ]" of the segment from `from` to `p`; with a vertex number (`vertex` >= 0)
// "n: x, y [ L=...  A=... ]".
std::u16string ReadoutSegment(const VzDrawing* drawing, const VzDPoint& from, const VzDPoint& p, int32_t vertex = -1);
// "@ dx, dy": the offset of `p` from `from`.
std::u16string ReadoutOffset(const VzDrawing* drawing, const VzDPoint& from, const VzDPoint& p);
// The prompt of a command with a selectable mode: "command (mode)", both language keys.
std::u16string ModePromptText(const char16_t* commandKey, const char16_t* modeKey);
