// The measurement text of the dimension classes as outlines: laid out in the style's text style, placed on
// or above the dimension line, turned so that it never reads upside down, and framed for the line cut.
#include <cmath>
#include <numbers>
#include <utility>

#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/text_style.h"
#include "entities/annotation/dim.h"
#include "fonts/qy_font.h"
#include "fonts/qy_glyph.h"
#include "fonts/text_outline.h"
#include "fonts/text_place.h"
#include "entities/text/glyph_draw.h"
#include "entities/text/text_glyphs.h"
#include "foundation/geometry/draw_buffer.h"

namespace {

// Text at most this many device steps high is drawn as its box.
constexpr uint64_t kDimBoxedTextSteps = 8;
// How far past a quarter turn the text angle may go before the text is turned round.
constexpr double kReadableSlack = 0.001;

bool Finite(const CGePoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

double VzDbDim::ReadableTextAngle(double angle) {
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    if (!std::isfinite(angle))
        return 0.0;
    double a = std::fmod(angle, kTwoPi);
    if (a < 0.0)
        a += kTwoPi;
    // From a quarter turn to three quarters the text would stand on its head: turn it round.
    if (a >= std::numbers::pi / 2.0 + kReadableSlack && a <= 1.5 * std::numbers::pi + kReadableSlack) {
        a += std::numbers::pi;
        if (a >= kTwoPi)
            a -= kTwoPi;
    }
    return a;
}

bool VzDbDim::BuildTextOutline(std::u16string_view text, const CGePoint& insertion, double angle,
                               const VzDrawBuffer& buffer, VzDimTextOutline& out) const {
    out = VzDimTextOutline{};
    const VzDbDimStyle* style = DimStyle();
    const VzDbTextStyle* textStyle = style ? style->GetTextStyle() : nullptr;
    CQyFont* font = textStyle ? textStyle->Font() : nullptr;
    if (!font)
        return false;
    const double h = style->settings.textHeight;
    const double g = std::fabs(style->settings.textGap * style->settings.overallScale);
    if (!(h > 0.0) || !std::isfinite(h) || !std::isfinite(g) || !Finite(insertion) || !std::isfinite(angle))
        return false;

    // Curve detail by the height on the device; filled glyphs only when an outline font is sized by it.
    const bool outlineFont = IsOutlineFont(font);
    const VzDrawing* drawing = GetDrawing();
    const int resolution = drawing ? drawing->units.textCurveResolution : 1;
    const int detail = TextCurveDetail(buffer, h, outlineFont, resolution, kDimBoxedTextSteps + 1);
    out.filled = detail > 0 && outlineFont && !buffer.coarse && buffer.segmentCount < 0 && buffer.scale > 0.0;

    // Lay out on a pen from the origin; the width ends at the ink of the last character that is no blank.
    // The walk of the text entities, so that a character beyond U+FFFF is one glyph of its code point.
    VzTextPlace first;
    first.Set(CGePoint{0.0, 0.0}, h, 1.0, 0.0, 0.0, false, false, 0.0);
    double width = 0.0;
    std::vector<CGePoint> contour;
    ForEachTextGlyph(*font, text, first, text.size(), [&](const CQyGlyph& glyph, const VzTextPlace& place, uint32_t code, size_t) {
        if (code == u' ')
            return;
        width = place.x + h * glyph.right;
        uint32_t contours = 0;
        for (; detail > 0 && TextLayoutGlyphs(glyph, place, contours, contour, detail); ++contours)
            out.glyphs.push_back(std::move(contour));
        if (contours > 0)
            out.contoursPerGlyph.push_back(contours);
    });
    out.closedContours = outlineFont;
    if (detail <= 0) {
        out.boxOnly = true;
        out.glyphs.push_back({{0.0, 0.0}, {0.0, h}, {width, h}, {width, 0.0}});
        out.contoursPerGlyph.assign(1, 1);
    }

    // Centred on the insertion point, or standing above it by the gap (half as much again when framed).
    const bool above = style->settings.textVertical != 0;
    const double y0 = above ? (style->settings.textGap < 0.0 ? -1.5 * g : -g) : h / 2.0;
    const double dx = -width / 2.0;
    out.frame = {CGePoint{dx - g, -y0 - g}, CGePoint{dx - g, h - y0 + g}, CGePoint{width / 2.0 + g, h - y0 + g},
                 CGePoint{width / 2.0 + g, -y0 - g}};
    out.frameWidth = width + 2.0 * g;

    const double a = ReadableTextAngle(angle);
    const double cs = std::cos(a), sn = std::sin(a);
    const auto place_point = [&](CGePoint& p) {
        p = CGePoint{insertion.x + cs * p.x - sn * p.y, insertion.y + sn * p.x + cs * p.y};
    };
    for (std::vector<CGePoint>& points : out.glyphs)
        for (CGePoint& p : points) {
            p.x += dx;
            p.y -= y0;
            place_point(p);
        }
    for (CGePoint& p : out.frame)
        place_point(p);
    return true;
}

bool VzDbDim::DrawTextOutline(VzDrawBuffer& buffer, const VzDimTextOutline& outline) {
    size_t next = 0;
    for (uint32_t contours : outline.contoursPerGlyph)
        for (uint32_t i = 0; i < contours && next < outline.glyphs.size(); ++i, ++next) {
            const std::vector<CGePoint>& points = outline.glyphs[next];
            uint8_t flag = outline.boxOnly || outline.closedContours ? kRunClosed : kRunOpen;
            if (outline.filled && !outline.boxOnly) {
                flag = kRunClosed | kRunFilled;
                if (i == 0)
                    flag |= kRunGroupFirst;
                if (i + 1 == contours)
                    flag |= kRunGroupLast;
            }
            if (!points.empty() && !buffer.AddPoints(points.data(), points.size(), flag))
                return false;
        }
    return true;
}
