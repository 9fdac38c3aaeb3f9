#pragma once

// The character walk that the single-line text classes share: every character's placement comes from the
// first character's placement moved along the pen (CQyGlyph::AdvancePen), so that layout, extents, drawing
// and picking of a class agree on where each glyph stands.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "entities/fonts/qy_font.h"
#include "entities/fonts/qy_glyph.h"
#include "entities/fonts/text_place.h"
#include "foundation/geometry/ge_point.h"

// Calls fn(glyph, place, code) for each character of the text (at most `limit`), the pen starting at the
// first placement; a character beyond the Basic Multilingual Plane is taken as one code from its pair, and
// a character the font has no glyph for is skipped.
template <class Fn>
void ForEachTextGlyph(CQyFont& font, std::u16string_view text, const VzTextPlace& first, size_t limit, Fn fn) {
    VzTextPlace place = first;
    CGePoint pen{first.x, first.y};
    size_t count = 0;
    for (size_t i = 0; i < text.size() && count < limit; ++i, ++count) {
        uint32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        const CQyGlyph* glyph = font.GetGlyph(code, true);
        if (!glyph)
            continue;
        place.CopyAt(pen, first);
        fn(*glyph, place, code);
        glyph->AdvancePen(pen, place);
    }
}

// Grows the box by the points; `any` says whether the box holds anything yet.
void AddPointsToBox(CGeLine& box, bool& any, const std::vector<CGePoint>& points);

// A closed quadrilateral (a glyph cell) meets the box: an edge crosses it, or it holds the box's centre.
bool CellMeetsBox(const std::vector<CGePoint>& cell, const CGeLine& box);
