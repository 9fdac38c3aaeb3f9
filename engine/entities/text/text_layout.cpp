// Layout and extents of the text.
#include <cmath>
#include <vector>

#include "database/text_style.h"
#include "fonts/qy_font.h"
#include "fonts/qy_glyph.h"
#include "fonts/text_outline.h"
#include "fonts/text_place.h"
#include "entities/text/text_glyphs.h"
#include "entities/text/text.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"

namespace {

// Lays the text out and finds its extents. Update rebuilds display_ from text_ first, because both
// the layout and the extents walk it. A label stops there with a box of no size at its insertion
// point. For other texts Layout settles origin, width, rotation and size, and ComputeExtents then
// boxes the placed glyph cells.
void AddToBox(CGeLine& box, bool& any, const std::vector<CGePoint>& pts) {
    for (const CGePoint& p : pts) {
        if (!any) {
            box = CGeLine{p.x, p.y, p.x, p.y};
            any = true;
            continue;
        }
        box.x1 = std::min(box.x1, p.x), box.y1 = std::min(box.y1, p.y);
        box.x2 = std::max(box.x2, p.x), box.y2 = std::max(box.y2, p.y);
    }
}

}  // namespace

void VzDbText::Layout() {
    CQyFont* font = Font();
    if (display_.empty() || !style_)
        return;
    // With no font nothing can be measured: the origin falls back to the insertion point, and the
    // width keeps its old value.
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
        ForEachTextGlyph(*font, display_, place, kMaxChars, [&](const CQyGlyph& g, const VzTextPlace& p, uint32_t, size_t) {
            CGePoint at{p.x, p.y}, ink;
            // Advances a copy of the pen to learn the ink edge; the walk moves its own pen
            // afterwards. Each glyph overwrites the result, so the last one stands.
            g.AdvancePen(at, p, &ink);
            pen = at;
            width = ink.x;
        });
        return fixedPitch ? pen.x : width;
    };
    if (HasAlignPoint()) {
        origin = position;
        rotation = std::atan2(alignPoint.y - position.y, alignPoint.x - position.x);
        // atan2 gives negative angles below the x axis; a turn is added, so -pi/2 is stored as
        // 3pi/2.
        if (rotation < 0.0)
            rotation += 2.0 * M_PI;
        const double length = std::hypot(alignPoint.x - position.x, alignPoint.y - position.y);
        textWidth = length;
        // The size to be solved is measured at 1 and the other as in effect. For fit, a natural
        // width of 40 over a length of 60 gives a width factor of 1.5.
        const double natural = align == kAlignFit ? naturalWidth(EffHeight(), 1.0) : naturalWidth(1.0, EffWidthFactor());
        // Coinciding end points or a text without measurable glyphs keep the stored size.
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
    // Alignment 5 gives column 2 and row 1: the origin moves back by the whole width and down by
    // half the height.
    const int column = align % 3, row = align / 3;
    if (align <= kAlignRightTop) {
        dx = column == 1 ? -t / 2.0 : column == 2 ? -t : 0.0;
        dy = row == 1 ? -h / 2.0 : row == 2 ? -h : 0.0;
    }
    // A flipped text runs the other way from its origin, so the offset changes sign with it.
    if (textFlags & kFlagBackward)
        dx = -dx;
    if (textFlags & kFlagUpsideDown)
        dy = -dy;
    const double c = std::cos(rotation), s = std::sin(rotation);
    origin = CGePoint{position.x + dx * c - dy * s, position.y + dx * s + dy * c};
    const double run = (textFlags & kFlagBackward) ? -t : t;
    // Here the alignment point is a result, the far end of the baseline, while aligned and fit
    // texts take it as input.
    alignPoint = CGePoint{origin.x + run * c, origin.y + run * s};
}

void VzDbText::ComputeExtents() {
    CGeLine box{0.0, 0.0, 0.0, 0.0};
    bool any = false;
    if (CQyFont* font = Font(); font && !display_.empty()) {
        VzTextPlace first;
        FirstPlace(first);
        std::vector<CGePoint> cell;
        ForEachTextGlyph(*font, display_, first, kMaxChars, [&](const CQyGlyph& g, const VzTextPlace& p, uint32_t code, size_t) {
            if (code != u' ' && TextLayoutGlyphs(g, p, 0, cell, 0))
                AddToBox(box, any, cell);
        });
    }
    // Nothing but blanks, or no font: a square around the insertion point stands in, reaching 5
    // each way for a height of 10.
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
    // Outline glyphs that are not drawn solid are closed shapes a fill style can fill.
    const bool solid = style_ && style_->solid;
    SetClosedFlag(HasOutlineFont() && !solid);
    ComputeExtents();
}
