#pragma once

// A HATCH record's pattern lines as the engine's pattern text, in the hatch's own terms: the file gives the
// lines already turned and scaled, the engine turns and scales them itself by the hatch's angle and scale.

#include <string>
#include <vector>

#include "dxf_entities.h"

// One text line a family: angle (degrees), origin x and y, shift along the line, spacing, then its dashes,
// for a hatch of `scale` (> 0) and `angle` (radians). A family of more dashes than the engine takes a line
// becomes several families of fewer, each drawing its part of the sequence and leaving the rest as a gap.
// Empty when no line can be given.
std::u16string DxfHatchPatternText(const std::vector<DxfHatchPatternLine>& lines, double scale, double angle);
