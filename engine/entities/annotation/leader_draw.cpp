// Drawing, extents, picking and grips of the leader.
#include <cmath>

#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/entity_edit.h"
#include "database/selection.h"
#include "database/text_style.h"
#include "entities/annotation/leader.h"
#include "fonts/qy_font.h"
#include "fonts/qy_glyph.h"
#include "fonts/text_outline.h"
#include "fonts/text_place.h"
#include "entities/text/glyph_draw.h"
#include "foundation/geometry/draw_buffer.h"

namespace {

// Text at most this many device steps high is drawn as its character boxes.
constexpr uint64_t kBoxedTextSteps = 8;

}  // namespace

int VzDbLeader::TextDetail(const VzDrawBuffer& buffer) const {
    const VzDrawing* drawing = GetDrawing();
    const int resolution = drawing ? drawing->units.textCurveResolution : 1;
    return TextCurveDetail(buffer, EffHeight(), IsOutlineFont(StyleFont()), resolution, kBoxedTextSteps + 1);
}

void VzDbLeader::Draw(VzDrawBuffer& buffer) {
    const uint64_t firstPoint = buffer.pointCount;
    const VzDbDimStyle* style = DimStyle();

    // Leader line: from the arrowhead's end to the landing end, then along the landing.
    double inset = 0.0, arrowLength = 0.0;
    if (style)
        style->ArrowInsets(2, inset, arrowLength);
    CGePoint line[3];
    size_t n = 0;
    line[n++] = CGePoint{arrowPoint_.x + arrowLength * std::cos(leaderAngle_),
                         arrowPoint_.y + arrowLength * std::sin(leaderAngle_)};
    line[n++] = landingEnd_;
    if (landingDistance_ > 0.0)
        line[n++] = landingStart_;
    buffer.AddPoints(line, n, kRunOpen);

    // Arrowhead: the style's leader arrow at the arrow point, its body along the leader line.
    DrawArrowhead(buffer, 2, arrowPoint_, leaderAngle_);

    // Frame: a negative text offset frames the block, which is centred on the text point.
    if (style && style->settings.textGap < 0.0) {
        const double g = std::fabs(style->settings.textGap * style->settings.overallScale) - 0.0001;
        const double x0 = textPoint_.x - blockWidth / 2.0, y0 = textPoint_.y - blockHeight / 2.0;
        const double x1 = x0 + blockWidth, y1 = y0 + blockHeight;
        const CGePoint frame[5] = {{x0 - g, y0 - g}, {x0 - g, y1 + g}, {x1 + g, y1 + g}, {x1 + g, y0 - g}, {x0 - g, y0 - g}};
        buffer.AddPoints(frame, 5, kRunClosed);
    }

    // Text: the records' glyphs at the insertion point. Records laid out with another text style than the
    // dimension style's present one are not drawn: their fonts may be gone.
    if (style && textStyle && textStyle == style->GetTextStyle() && !records.empty()) {
        const int detail = TextDetail(buffer);
        uint32_t mode = 0;
        if (IsOutlineFont(StyleFont()))
            mode = textStyle->solid ? kGlyphSolid | kGlyphOutline : kGlyphOutline;
        const auto at = [&](double x, double y) {
            return CGePoint{insertion_.x + textCos_ * x - textSin_ * y, insertion_.y + textSin_ * x + textCos_ * y};
        };
        for (const VzMTextChar& r : records) {
            const double y = r.y + r.stackOffset;
            if (r.code == VzMTextChar::kFractionBar) {
                // A stacked fraction's bar has no font: a line under the upper part.
                const CGePoint bar[2] = {at(r.x, y), at(r.x + r.advance, y)};
                buffer.AddPoints(bar, 2, kRunOpen);
                continue;
            }
            if (r.code == u' ' || !r.font)
                continue;
            const CQyGlyph* glyph = r.font->GetGlyph(r.code, true);
            if (!glyph)
                continue;
            VzTextPlace place;
            place.Set(at(r.x, y), r.height, r.widthFactor, rotation, r.oblique, false, false, 0.0);
            TextDrawOutlines(*glyph, place, buffer, mode, detail);
        }
    }

    // Inside a block reference: into the reference's placement.
    if (buffer.chain)
        for (uint64_t i = firstPoint; i < buffer.pointCount && i < buffer.points.size(); ++i)
            buffer.points[i].TransformByChain(buffer.chain);
}

bool VzDbLeader::HitTest(const CGeLine& pick, int crossing, int interior) {
    (void)interior;
    return DimHitTest(pick, crossing);
}

// ---- grips ----

bool VzDbLeader::GetGrip(int index, VzGrip& out) const {
    out.entity = const_cast<VzDbLeader*>(this);
    out.index = index;
    out.kind = 0;
    out.angle = 0.0;
    out.value = 0.0;
    switch (index) {
    case 0: out.point = arrowPoint_; break;
    case 1: out.point = landingEnd_; break;
    case 2: out.point = textPoint_; break;
    default: return false;
    }
    out.basePoint = out.point;
    return true;
}

bool VzDbLeader::MoveGrip(int index, const CGePoint& p) {
    if (index < 0 || index > 2 || !std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    // The edit may report a change whose host procedure frees the leader: it is recomputed only while alive.
    const VzEntityWatch watch = ApplyEdits(*this, [&](VzDbEntity&) {
        switch (index) {
        case 0: SetStartPoint(p); break;
        case 2: SetTextPoint(p); break;
        default: {
            // The landing end: the landing becomes as long as the point lies beyond its start along it.
            const bool right = arrowPoint_.x > textPoint_.x, above = arrowPoint_.y > textPoint_.y;
            double d = 0.0;
            if (!IsVerticalLanding())
                d = right ? p.x - landingStart_.x : landingStart_.x - p.x;
            else
                d = above ? p.y - landingStart_.y : landingStart_.y - p.y;
            SetLandingDist(d > 0.0 ? d : 0.0);
            break;
        }
        }
    });
    RecomputeIfAlive(watch);
    return true;
}
