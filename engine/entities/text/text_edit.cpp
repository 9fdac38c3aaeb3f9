// Exploding the text into polylines, one per glyph contour.
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_edit.h"
#include "fonts/text_outline.h"
#include "entities/linear/polyline.h"
#include "entities/linear/polyline_fit.h"
#include "entities/text/text.h"
#include "entities/text/text_glyphs.h"
#include "foundation/geometry/polyline.h"

void ExplodeGlyphContours(const VzDbEntity& source, const VzEntityWatch& self, const CQyGlyph& g, const VzTextPlace& p,
                          bool asCurves, int resolution, int& count, VzDbEntity*& first) {
    std::vector<CGePoint> points;
    std::vector<double> marks;
    CGePolyline contour;
    for (uint32_t k = 0; self.Entity(); ++k) {
        const bool got = asCurves ? TextToPolylines(g, p, k, contour) : TextToPolygons(g, p, k, contour, resolution);
        if (!got || !self.Entity())
            break;
        points.clear();
        marks.clear();
        for (const CGeVertex* v = contour.First(); v; v = v->Next()) {
            points.push_back(v->Point());
            marks.push_back(v->flags == kGlyphControlPoint ? 1.0 : 0.0);
        }
        if (points.empty())
            continue;
        const bool closed = asCurves || contour.IsClosed();
        VzDbPolyline* pl = AddCurvePolyline(source, points.data(), points.size(), closed,
                                            asCurves ? marks.data() : nullptr, asCurves ? kFitLinQuad : kFitBulge);
        if (pl && !first)
            first = pl;
        if (pl)
            ++count;
    }
}

bool VzDbText::Explode(int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    const VzDrawing* drawing = GetDrawing();
    CQyFont* font = Font();
    if (!owner || !drawing || !font || IsLabel() || drawing->units.textCurveResolution <= 0)
        return false;
    UpdateIfChanged();
    const int resolution = drawing->units.textCurveResolution;
    // Outline glyphs become curves of their own (quadratic control points marked) when the drawing asks.
    const bool asCurves = HasOutlineFont() && drawing->units.explodeTextToSplines != 0;
    // The polylines are announced as they are made; the host's procedure may free the text, so what is
    // needed of it is held apart from it.
    const VzEntityWatch self(this);
    VzTextPlace start;
    FirstPlace(start);
    const std::u16string text = display_;
    ForEachTextGlyph(*font, text, start, kMaxChars, [&](const CQyGlyph& g, const VzTextPlace& p, uint32_t code, size_t) {
        if (code != u' ')
            ExplodeGlyphContours(*this, self, g, p, asCurves, resolution, count, first);
    });
    return count > 0;
}
