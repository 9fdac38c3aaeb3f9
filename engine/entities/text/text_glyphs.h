#pragma once

// The walk along a text's characters that layout, extents, drawing, picking and exploding share, so that all
// of them agree on where each glyph stands: every character's placement is the first one's moved along the
// pen (CQyGlyph::AdvancePen).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fonts/qy_font.h"
#include "fonts/qy_glyph.h"
#include "fonts/text_place.h"

class VzDbEntity;
class VzEntityWatch;

// Calls fn(glyph, place, code, index) for each of the first `limit` characters of the text that the font has
// a glyph for, spaces included; `index` counts characters from 0 (a character without a glyph takes its
// index but is not called, and moves the pen no further). A pair of surrogates is one character.
template <class Fn>
void ForEachTextGlyph(CQyFont& font, std::u16string_view text, const VzTextPlace& first, size_t limit, Fn fn) {
    VzTextPlace place = first;
    CGePoint pen{first.x, first.y};
    size_t index = 0;
    for (size_t i = 0; i < text.size() && index < limit; ++i, ++index) {
        uint32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        const CQyGlyph* glyph = font.GetGlyph(code, true);
        if (!glyph)
            continue;
        place.CopyAt(pen, first);
        fn(*glyph, place, code, index);
        glyph->AdvancePen(pen, place);
    }
}

// Explode of one placed glyph: one polyline per contour added to the source's block with its common fields
// (outline glyphs as curves with their control points marked when `asCurves`, else flattened at
// `resolution`); stops when the watched source is gone (a host procedure may free it). Adds to `count` and
// sets `first` to the first polyline made when it is still null. (text_edit.cpp)
void ExplodeGlyphContours(const VzDbEntity& source, const VzEntityWatch& self, const CQyGlyph& g, const VzTextPlace& p,
                          bool asCurves, int resolution, int& count, VzDbEntity*& first);
