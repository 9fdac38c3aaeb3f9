// Placement of the arc text's characters, its extents, drawing, picking and grips. Layout, extents, drawing,
// picking and explode all place the characters through PlaceCharacters, so they agree on where each glyph
// stands.
#include <cmath>
#include <vector>

#include "database/drawing.h"
#include "database/entity_outline.h"
#include "database/selection.h"
#include "database/text_style.h"
#include "fonts/qy_font.h"
#include "fonts/qy_glyph.h"
#include "fonts/text_outline.h"
#include "fonts/text_place.h"
#include "entities/text/arc_text.h"
#include "entities/text/glyph_draw.h"
#include "entities/text/text.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/polyline.h"

namespace {

// The character code at `i` (a surrogate pair taken as one code); `i` moves past it.
uint32_t NextCode(std::u16string_view text, size_t& i) {
    uint32_t code = text[i++];
    if (code >= 0xD800 && code <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
        code = 0x10000 + ((code - 0xD800) << 10) + (text[i++] - 0xDC00);
    return code;
}

}  // namespace

double VzDbArcText::TextLength(size_t limit) const {
    CQyFont* font = Font();
    if (!font || display_.empty())
        return 0.0;
    const double hw = GetEffHeight() * GetEffWidthFactor();
    double sum = 0.0, lastWidth = 0.0, lastAdvance = 0.0;
    size_t count = 0;
    for (size_t i = 0; i < display_.size() && count < limit; ++count) {
        const CQyGlyph* g = font->GetGlyph(NextCode(display_, i), true);
        if (!g)
            continue;
        sum += g->advance;
        lastAdvance = g->advance;
        lastWidth = g->right;
    }
    const double spacing = charSpacing > 0.0 ? charSpacing : 0.0;
    return (1.0 + spacing) * hw * (sum - lastAdvance + lastWidth);
}

void VzDbArcText::PlaceCharacters(size_t limit,
                                  void (*visit)(void*, const CQyGlyph&, const VzTextPlace&, uint32_t, size_t),
                                  void* context) const {
    CQyFont* font = Font();
    const double H = GetEffHeight(), W = GetEffWidthFactor(), R = radius, A = angle;
    // A damaged record may hold values no circle can be made of: nothing is placed then.
    if (!font || display_.empty() || !(R > 0.0) || !std::isfinite(R) || !std::isfinite(A) || !(H >= 0.0) ||
        !std::isfinite(H) || !std::isfinite(W) || !std::isfinite(centre.x) || !std::isfinite(centre.y))
        return;
    const double s = charSpacing > 0.0 ? charSpacing : 0.0;
    // The baseline circle: clockwise text stands on the radius, counter-clockwise text hangs from radius
    // plus height; its advances are stretched by k so that the tops keep the text's own spacing.
    const double Rt = clockwise ? R : R + H;
    const double d = clockwise ? -1.0 : 1.0;
    const double k = clockwise ? 1.0 : (R + H) / R;
    // The alignment takes the whole text, also when only its first characters are placed: the drawn part
    // stands where the extents and the exploded outlines put it.
    const double L = TextLength(display_.size());
    const double h = align == kAlignCentre ? k * L / 2.0 : align == kAlignRight ? k * L : 0.0;
    double l = 0.0;
    size_t index = 0;
    VzTextPlace place;
    for (size_t i = 0; i < display_.size() && index < limit; ++index) {
        const uint32_t code = NextCode(display_, i);
        const CQyGlyph* g = font->GetGlyph(code, true);
        if (!g)
            continue;
        const double theta = A + d * (l - h) / Rt;
        const double w = H * W * g->right;
        const double phi = NormalizeAngle(A + d * (l - h + w / 2.0) / Rt);
        // The origin lies on the chord; moving it out by the chord's sagitta puts the middle of the
        // character's baseline on the circle.
        const double sag = (1.0 - std::cos(w / (2.0 * Rt))) * Rt;
        const CGePoint origin{centre.x + Rt * std::cos(theta) + sag * std::cos(phi),
                              centre.y + Rt * std::sin(theta) + sag * std::sin(phi)};
        const double rotation = clockwise ? phi - M_PI / 2.0 : phi + M_PI / 2.0;
        place.Set(origin, H, W, rotation, 0.0, false, false, 0.0);
        visit(context, *g, place, code, index);
        l += k * H * W * g->advance * (1.0 + s);
    }
}

void VzDbArcText::ComputeExtents() {
    CGeLine box{0.0, 0.0, 0.0, 0.0};
    bool any = false;
    std::vector<CGePoint> cell;
    ForEachPlaced(kMaxChars, [&](const CQyGlyph& g, const VzTextPlace& p, uint32_t code, size_t) {
        if (code == u' ' || !TextLayoutGlyphs(g, p, 0, cell, 0))
            return;
        for (const CGePoint& q : cell) {
            if (!any)
                box = CGeLine{q.x, q.y, q.x, q.y};
            any = true;
            BoxTakeIn(box, q);
        }
    });
    if (!any) {
        // A radius a damaged record left negative or not finite still gives an ordered box.
        SquareBoxAround(box, centre, std::isfinite(radius) ? std::fabs(radius) : 0.0);
    }
    SetExtents(box);
}

void VzDbArcText::Update() {
    flags &= ~kEntChanged;
    display_ = VzDbText::ExpandControlCodes(text_);
    SetClosedFlag(IsOutlineFont(Font()) && !(style_ && style_->solid));
    ComputeExtents();
}

void VzDbArcText::Draw(VzDrawBuffer& buffer) {
    const CQyFont* font = Font();
    if (!font || display_.empty())
        return;
    const VzDrawing* drawing = GetDrawing();
    const double h = GetEffHeight();
    const bool outline = IsOutlineFont(font);
    const int detail = TextCurveDetail(buffer, h, outline, drawing ? drawing->units.textCurveResolution : 1,
                                       static_cast<uint64_t>(EngineTextDisplay().minPixels));
    const bool sized = buffer.scale > 0.0;
    const uint64_t steps = sized ? LengthToDeviceSteps(h, buffer.chain, buffer.scale) : 0;
    // Character boxes (an extents-only buffer) are never filled.
    const uint32_t mode = GlyphDrawMode(font, style_, (flags & kEntFilled) != 0, lineWeight,
                                        buffer.coarse ? 0 : steps, sized || buffer.coarse);
    ForEachPlaced(kMaxDrawnChars, [&](const CQyGlyph& g, const VzTextPlace& p, uint32_t code, size_t) {
        // Each character, space or not, takes a part of its own while an export collects them.
        VzDrawBuffer* part = NextDrawPart();
        VzDrawBuffer& target = part ? *part : buffer;
        const uint64_t first = target.pointCount;
        if (code != u' ')
            TextDrawOutlines(g, p, target, mode, detail);
        // Inside a block reference: into the reference's placement.
        if (buffer.chain)
            for (uint64_t i = first; i < target.pointCount; ++i)
                target.points[i].TransformByChain(buffer.chain);
    });
}

bool VzDbArcText::HitTest(const CGeLine& pick, int crossing, int interior) {
    (void)interior;
    const CGeLine& box = extents;
    if (box.x1 >= pick.x1 && box.x2 <= pick.x2 && box.y1 >= pick.y1 && box.y2 <= pick.y2)
        return true;
    if (!crossing || !box.BoxOverlaps(pick))
        return false;
    const CQyFont* font = Font();
    if (!font)
        return false;
    const bool outline = IsOutlineFont(font);
    bool hit = false;
    ForEachPlaced(kMaxDrawnChars, [&](const CQyGlyph& g, const VzTextPlace& p, uint32_t code, size_t) {
        if (!hit && code != u' ')
            hit = GlyphMeetsPick(g, p, pick, outline);
    });
    return hit;
}

// ---- grips ----

bool VzDbArcText::GetGrip(int index, VzGrip& out) const {
    out.entity = const_cast<VzDbArcText*>(this);
    out.index = index;
    out.kind = 0;
    out.angle = 0.0;
    out.value = 0.0;
    const CGePoint start = GetStartPoint();
    switch (index) {
    case 0: out.point = centre; break;
    case 1: out.point = start; break;
    case 2:
        out.point = start;
        out.basePoint = centre;
        out.kind = 2;
        out.angle = angle;
        return true;
    case 3:
        // The height as stored: a text by style has its grip on the circle.
        out.point = CGePoint{centre.x + (radius + height) * std::cos(angle),
                             centre.y + (radius + height) * std::sin(angle)};
        break;
    default: return false;
    }
    out.basePoint = out.point;
    return true;
}

bool VzDbArcText::MoveGrip(int index, const CGePoint& p) {
    switch (index) {
    case 0:
        SetCenter(p);
        return true;
    case 1:
        SetRadius(std::hypot(p.x - centre.x, p.y - centre.y));
        return true;
    case 2:
        // The turning grip: the start angle follows the direction of the point from the centre.
        if (p.x == centre.x && p.y == centre.y)
            return false;
        SetAngle(std::atan2(p.y - centre.y, p.x - centre.x));
        return true;
    case 3: {
        const CGePoint start = GetStartPoint();
        SetHeight(std::hypot(p.x - start.x, p.y - start.y));
        return true;
    }
    default: return false;
    }
}
