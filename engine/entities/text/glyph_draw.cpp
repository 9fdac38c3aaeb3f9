// Draw flags and picking of placed glyphs, shared by the text classes.
#include "entities/text/glyph_draw.h"

#include <vector>

#include "database/text_style.h"
#include "fonts/qy_font.h"
#include "fonts/qy_glyph.h"
#include "fonts/text_outline.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"

// Works out the draw flags of a glyph from its font, its style and the entity's fill, and tests a
// glyph against a pick box in two stages. The cell is tried first, as it is cheap and rules out
// most glyphs; only then are the outlines drawn and tested. They go into one static buffer,
// allocated on first use and reset for each glyph, so its content lasts only until the next pick.
VzDrawBuffer& GlyphPickBuffer() {
    static VzDrawBuffer buffer;
    if (buffer.pointCapacity == 0)
        buffer.Allocate(20000, 1000);
    return buffer;
}

bool IsOutlineFont(const CQyFont* font) { return font && (font->trueType || font->filled); }

uint32_t GlyphDrawMode(const CQyFont* font, const VzDbTextStyle* style, bool entityFilled, int16_t lineWeight,
                       uint64_t heightSteps, bool sized) {
    if (!IsOutlineFont(font))
        return 0;
    // The outline bit is set in each case below, so a small glyph that loses its fill still shows:
    // solid gives 0x11, and at 14 device steps 1 is left.
    uint32_t mode = kGlyphOutline;
    if (style && style->solid)
        mode = kGlyphSolid | kGlyphOutline;
    else if (entityFilled)
        mode = kGlyphOutline | kGlyphFilled | (lineWeight != 0 ? kGlyphOutlineOverFill : 0);
    // Too small on the device to show a fill: outlines only.
    if (sized && heightSteps < kMinFilledSteps)
        mode &= ~(kGlyphFilled | kGlyphSolid);
    return mode;
}

bool GlyphCellMeetsPick(const CQyGlyph& glyph, const VzTextPlace& place, const CGeLine& pick) {
    std::vector<CGePoint> cell;
    if (!TextLayoutGlyphs(glyph, place, 0, cell, 0))
        return false;
    const size_t n = cell.size();
    if (n < 2)
        return false;
    const CGePoint c{(pick.x1 + pick.x2) / 2.0, (pick.y1 + pick.y2) / 2.0};
    bool inside = false;
    // `j` trails `i` by one and starts at the last point, so the closing edge is tested too.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const CGePoint& a = cell[j];
        const CGePoint& b = cell[i];
        if (SegmentCrossesBox(CGeLine{a.x, a.y, b.x, b.y}, pick))
            return true;
        // Counts the edges to the right of the centre; an odd number means inside. Horizontal
        // edges fail the first test, so the division never has a zero divisor.
        if ((a.y > c.y) != (b.y > c.y) && c.x < (b.x - a.x) * (c.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool GlyphMeetsPick(const CQyGlyph& glyph, const VzTextPlace& place, const CGeLine& pick, bool outlineFont) {
    if (!GlyphCellMeetsPick(glyph, place, pick))
        return false;
    VzDrawBuffer& work = GlyphPickBuffer();
    work.Reset();
    TextDrawOutlines(glyph, place, work, kGlyphOutline, kGlyphPickDetail);
    if (work.CrossesBox(pick))
        return true;
    // A pick inside the stroke of a large outline glyph crosses none of its edges.
    const CGePoint centre{(pick.x1 + pick.x2) / 2.0, (pick.y1 + pick.y2) / 2.0};
    return outlineFont && work.ContainsPoint(centre, true, false) != kDrawBufferOutside;
}
