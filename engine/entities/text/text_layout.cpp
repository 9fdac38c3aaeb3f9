// Layout, extents, drawing and picking of the text, all through the shared character walk
// (text_glyph_walk.h).
#include <cmath>
#include <vector>

#include "database/text_style.h"
#include "entities/fonts/qy_font.h"
#include "entities/fonts/qy_glyph.h"
#include "entities/fonts/text_outline.h"
#include "entities/fonts/text_place.h"
#include "entities/text/text.h"
#include "entities/text/text_glyph_walk.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"

void VzDbText::Layout() {
    CQyFont* font = Font();
    if (display_.empty() || !style_)
        return;
    if (!font) {
        origin = position;
        return;
    }
    const bool fixedPitch = font->monoWidth > 0.0;
    // The natural width of the text for a placement along +x from 0: the right edge of the last cell
    // (or the pen after the last character for a fixed-pitch font).
    auto naturalWidth = [&](double h, double w) {
        VzTextPlace place;
        place.Set(CGePoint{0.0, 0.0}, h, w, 0.0, 0.0, false, false, charSpacing);
        double width = 0.0;
        CGePoint pen{0.0, 0.0};
        ForEachTextGlyph(*font, display_, place, kMaxChars, [&](const CQyGlyph& g, const VzTextPlace& p, uint32_t) {
            CGePoint at{p.x, p.y}, ink;
            g.AdvancePen(at, p, &ink);
            pen = at;
            width = ink.x;
        });
        return fixedPitch ? pen.x : width;
    };
    if (HasAlignPoint()) {
        origin = position;
        rotation = std::atan2(alignPoint.y - position.y, alignPoint.x - position.x);
        if (rotation < 0.0)
            rotation += 2.0 * M_PI;
        const double length = std::hypot(alignPoint.x - position.x, alignPoint.y - position.y);
        textWidth = length;
        const double natural = align == kAlignFit ? naturalWidth(EffHeight(), 1.0) : naturalWidth(1.0, EffWidthFactor());
        if (natural > 0.0 && length > 0.0) {
            if (align == kAlignFit)
                widthFactor = length / natural;
            else
                height = length / natural;
        }
        return;
    }
    alignPoint = CGePoint{};
    const double h = EffHeight();
    const double t = naturalWidth(h, EffWidthFactor());
    textWidth = t;
    double dx = 0.0, dy = 0.0;
    const int column = align % 3, row = align / 3;
    if (align <= kAlignRightTop) {
        dx = column == 1 ? -t / 2.0 : column == 2 ? -t : 0.0;
        dy = row == 1 ? -h / 2.0 : row == 2 ? -h : 0.0;
    }
    if (textFlags & kFlagBackward)
        dx = -dx;
    if (textFlags & kFlagUpsideDown)
        dy = -dy;
    const double c = std::cos(rotation), s = std::sin(rotation);
    origin = CGePoint{position.x + dx * c - dy * s, position.y + dx * s + dy * c};
    const double run = (textFlags & kFlagBackward) ? -t : t;
    alignPoint = CGePoint{origin.x + run * c, origin.y + run * s};
}

void VzDbText::ComputeExtents() {
    CGeLine box{0.0, 0.0, 0.0, 0.0};
    bool any = false;
    if (CQyFont* font = Font(); font && !display_.empty()) {
        VzTextPlace first;
        FirstPlace(first);
        std::vector<CGePoint> cell;
        ForEachTextGlyph(*font, display_, first, kMaxChars, [&](const CQyGlyph& g, const VzTextPlace& p, uint32_t code) {
            if (code != u' ' && TextLayoutGlyphs(g, p, 0, cell, 0))
                AddPointsToBox(box, any, cell);
        });
    }
    if (!any) {
        const double half = EffHeight() / 2.0;
        box = CGeLine{position.x - half, position.y - half, position.x + half, position.y + half};
    }
    SetExtents(box);
}

void VzDbText::Update() {
    flags &= ~kEntChanged;
    display_ = ExpandControlCodes(text_);
    if (IsLabel()) {
        SetExtents(CGeLine{position.x, position.y, position.x, position.y});
        return;
    }
    Layout();
    ComputeExtents();
}

void VzDbText::Draw(VzDrawBuffer& buffer) {
    CQyFont* font = Font();
    if (IsLabel() || !font || display_.empty())
        return;
    VzTextPlace first;
    FirstPlace(first);
    ForEachTextGlyph(*font, display_, first, kMaxDrawnChars, [&](const CQyGlyph& g, const VzTextPlace& p, uint32_t code) {
        if (code != u' ')
            TextDrawOutlines(g, p, buffer, 1, 4);
    });
}

bool VzDbText::HitTest(const CGeLine& pick, int crossing, int interior) {
    (void)interior;
    const CGeLine& box = extents;
    if (box.x1 >= pick.x1 && box.x2 <= pick.x2 && box.y1 >= pick.y1 && box.y2 <= pick.y2)
        return true;
    if (!crossing || !box.BoxOverlaps(pick) || IsLabel())
        return false;
    CQyFont* font = Font();
    if (!font)
        return false;
    VzTextPlace first;
    FirstPlace(first);
    bool hit = false;
    std::vector<CGePoint> cell;
    ForEachTextGlyph(*font, display_, first, kMaxDrawnChars, [&](const CQyGlyph& g, const VzTextPlace& p, uint32_t code) {
        if (!hit && code != u' ' && TextLayoutGlyphs(g, p, 0, cell, 0))
            hit = CellMeetsBox(cell, pick);
    });
    return hit;
}
