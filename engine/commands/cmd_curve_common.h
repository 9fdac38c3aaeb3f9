#pragma once

// What the construction line, circle, arc and ellipse commands share: typed angles and numbers read the way
// these commands take them, and the readouts of their sweeps and radii.

#include <string>
#include <string_view>

#include "foundation/geometry/ge_point.h"

class VzDrawing;
class VzWindow;

// Whether a typed text starts with a number (a digit, or a sign or point before one): what a step that takes
// a value accepts, so that a stray letter never becomes an angle or a length of 0.
bool TypedTextIsNumber(std::u16string_view text);
// A typed angle between two directions (an arc's included angle): the number in the drawing's angle unit,
// counted in the drawing's direction, without its base angle (a difference of directions has none).
// Radians, positive counter-clockwise.
double TypedAngleDifference(VzWindow& window, std::u16string_view text);
// A difference of directions (an arc's sweep) in the drawing's angle unit and direction, not reduced to one
// turn and without the base angle, so a clockwise arc shows a negative value in a counter-clockwise drawing.
std::u16string ReadoutSweep(const VzDrawing* drawing, double sweep);
// "x, y" prefixed by a step's label, as "C: x, y".
std::u16string ReadoutLabelledPoint(const VzDrawing* drawing, const char16_t* label, const CGePoint& p);
