// Exploding the multi-line text into polylines, one per glyph contour of every visible character. Fraction
// bars, overlines and underlines give nothing.
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_edit.h"
#include "fonts/qy_font.h"
#include "fonts/text_place.h"
#include "entities/text/mtext.h"
#include "entities/text/text_glyphs.h"

bool VzDbMText::Explode(int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    const VzDrawing* drawing = GetDrawing();
    if (!owner || !drawing || drawing->units.textCurveResolution <= 0)
        return false;
    UpdateIfChanged();
    const int resolution = drawing->units.textCurveResolution;
    const bool asCurves = HasOutlineFont() && drawing->units.explodeTextToSplines != 0;
    // The polylines are announced as they are made; the host's procedure may free the text, so what is
    // needed of it is held apart from it: the placed glyphs.
    const VzEntityWatch self(this);
    struct Placed {
        const CQyGlyph* glyph;
        VzTextPlace place;
    };
    std::vector<Placed> glyphs;
    for (const VzMTextChar& r : records) {
        if (r.code <= 32 || !r.font)
            continue;
        if (const CQyGlyph* g = r.font->GetGlyph(r.code, true); g && g->TotalPoints() > 1) {
            Placed p{g, {}};
            RecordPlace(r, p.place);
            glyphs.push_back(p);
        }
    }
    for (const Placed& p : glyphs) {
        if (!self.Entity())
            break;
        ExplodeGlyphContours(*this, self, *p.glyph, p.place, asCurves, resolution, count, first);
    }
    return count > 0;
}
