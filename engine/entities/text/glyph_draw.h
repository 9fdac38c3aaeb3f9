#pragma once

#include <cstdint>

#include "foundation/geometry/ge_point.h"

class CQyFont;
class CQyGlyph;
class VzDbTextStyle;
struct VzTextPlace;
class VzDrawBuffer;

// How the text classes draw and pick their glyphs, so that every text shows and answers alike.

// Glyph draw flags (TextDrawOutlines): outlines, one filled group per glyph, the outline over the fill, solid.
inline constexpr uint32_t kGlyphOutline = 1;
inline constexpr uint32_t kGlyphFilled = 2 | 4;
inline constexpr uint32_t kGlyphOutlineOverFill = 8;
inline constexpr uint32_t kGlyphSolid = 0x10;
// Below this height on the device the glyphs are drawn unfilled.
inline constexpr uint64_t kMinFilledSteps = 15;
// The outline detail of a pick when no pick size is known.
inline constexpr int kGlyphPickDetail = 3;

// The picks' scratch buffer: the outlines of one character at a time (not for use across threads).
VzDrawBuffer& GlyphPickBuffer();

// A font of closed outlines (a system face or a fillable vector font), as opposed to strokes.
bool IsOutlineFont(const CQyFont* font);

// The draw flags of a text's glyphs: strokes (0) for a stroke font; otherwise outlines, solid when the style
// draws solid characters, filled (the outline over the fill with a line weight) when the entity is filled,
// without fill while `sized` and the height spans fewer than kMinFilledSteps device steps.
uint32_t GlyphDrawMode(const CQyFont* font, const VzDbTextStyle* style, bool entityFilled, int16_t lineWeight,
                       uint64_t heightSteps, bool sized);

// A placed glyph meets the pick box: its cell meets the box (an edge crosses it or it holds the box's centre),
// and then its outlines cross the box, or, for an outline font, hold the box's centre (a pick inside a
// letter's stroke).
bool GlyphMeetsPick(const CQyGlyph& glyph, const VzTextPlace& place, const CGeLine& pick, bool outlineFont);
// The first test alone: the glyph's cell.
bool GlyphCellMeetsPick(const CQyGlyph& glyph, const VzTextPlace& place, const CGeLine& pick);
