#pragma once

// The layout of the host's paint texts: characters of a paint font placed one after the other with the
// engine-wide paint text settings, each turned into polygons (its contours, or its cell at level 0).

#include <cstdint>
#include <functional>
#include <string_view>

#include "foundation/geometry/ge_point.h"

class CQyFont;
class PolygonList;
struct VzPaintSettings;

// The next code point of a text from `pos` (a lone surrogate stands for itself); advances `pos`.
uint32_t NextTextCode(std::u16string_view text, size_t& pos);

// Walks the text from `start` along `angle` with the height, width factor, spacing, oblique, upside-down
// and backward settings: every character that is not a blank hands its polygons (which the callee may
// take out of the list) to `each`; blanks only move the pen. `level` 0 gives the character's cell
// rectangle, 1..10 its contours flattened that finely. Characters the font has no glyph for are skipped.
// With `visible` (a box x1, y1, x2, y2 with x1 <= x2 and y1 <= y2), characters whose glyph cannot reach
// the box are passed over without building their polygons.
void WalkPaintText(CQyFont& font, const VzPaintSettings& settings, const CGePoint& start, double angle,
                   std::u16string_view text, int level, const std::function<void(PolygonList&)>& each,
                   const CGeLine* visible = nullptr);
