// Display geometry, extents, picking and grips of the ordinate dimension.
//
// The text stands centred on the leader end (or above it, by the style's vertical placement), turned by a
// quarter turn for an x-datum when the style aligns texts with their dimension. The leader runs from the
// style's offset beyond the defining point along the measured axis for twice the arrow size, then across to
// a point the text height short of the text, and into the text's frame, where it stops.
#include <cmath>
#include <vector>

#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/entity_edit.h"
#include "database/selection.h"
#include "database/text_style.h"
#include "entities/annotation/dim_ord.h"
#include "entities/fonts/qy_font.h"
#include "entities/fonts/qy_glyph.h"
#include "entities/fonts/text_outline.h"
#include "entities/fonts/text_place.h"
#include "entities/text/glyph_draw.h"
#include "foundation/geometry/draw_buffer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Text at most this many device steps high is drawn as its box.
constexpr uint64_t kBoxedTextSteps = 8;

// The code point at `i` of a UTF-16 text (a pair read whole), `i` moved past it.
uint32_t NextCodePoint(const std::u16string& text, size_t& i) {
    const char16_t c = text[i++];
    if (c >= 0xD800 && c < 0xDC00 && i < text.size() && text[i] >= 0xDC00 && text[i] < 0xE000)
        return 0x10000u + ((static_cast<uint32_t>(c) - 0xD800u) << 10) + (static_cast<uint32_t>(text[i++]) - 0xDC00u);
    return c;
}

// An angle turned so that the text reads from left to right or from bottom to top.
double ReadableAngle(double angle) {
    if ((angle > 0.0 && angle < kPi / 2.0 + 0.001) || (angle > 3.0 * kPi / 2.0 + 0.001 && angle < 2.0 * kPi - 0.001))
        return angle;
    return angle == 0.0 ? 0.0 : angle + kPi;
}

// Where the measured text goes: the characters' pens along the baseline from the text's left end, its
// width, and the placement of the text box (its left end, the baseline's drop below the insertion point).
struct TextRun {
    std::vector<std::pair<double, const CQyGlyph*>> glyphs;  // pen x, glyph (blanks left out)
    double width = 0.0;
};

TextRun LayOutText(const std::u16string& text, CQyFont* font, double h) {
    TextRun run;
    if (!font)
        return run;
    double pen = 0.0;
    for (size_t i = 0; i < text.size();) {
        const uint32_t code = NextCodePoint(text, i);
        const CQyGlyph* glyph = font->GetGlyph(code, true);
        if (!glyph)
            continue;
        if (code != u' ') {
            run.glyphs.emplace_back(pen, glyph);
            run.width = pen + h * glyph->right;
        }
        pen += h * glyph->advance;
    }
    return run;
}

}  // namespace

void VzDbDimOrd::Draw(VzDrawBuffer& buffer) {
    const uint64_t firstPoint = buffer.pointCount;
    const VzDbDimStyle* style = DimStyle();
    if (!style) {
        buffer.AddPoints(&defPoint_, 1, kRunOpen);
        return;
    }
    const VzDimStyleSettings& st = style->settings;
    const double s = st.overallScale;
    const double h = st.textHeight;
    const double g = std::fabs(st.textGap * s);
    const bool xDatum = IsXDatum();
    const bool framed = st.textGap < 0.0;

    // 1. The text box in its own frame: x in [0, w], y in [0, h], moved so that the insertion point is
    // centred on it or stands the gap below its baseline.
    const VzDbTextStyle* textStyle = style->GetTextStyle();
    CQyFont* font = textStyle ? textStyle->Font() : nullptr;
    const TextRun run = LayOutText(MeasuredText(), font, h);
    const double w = run.width;
    const double y0 = st.textVertical == 0 ? h / 2.0 : (framed ? -1.5 * g : -g);
    const double angle = ReadableAngle(xDatum && st.textHorizontal == 0 ? kPi / 2.0 : 0.0);
    const double c = std::cos(angle), sn = std::sin(angle);
    const auto place = [&](double lx, double ly) {
        const double x = lx - w / 2.0, y = ly - y0;
        return CGePoint{leaderEnd_.x + c * x - sn * y, leaderEnd_.y + sn * x + c * y};
    };
    const CGePoint frame[4] = {place(-g, -g), place(-g, h + g), place(w + g, h + g), place(w + g, -g)};
    const double n = (w + 2.0 * g) / 2.0;

    // 2. The defining point as a dot.
    buffer.AddPoints(&defPoint_, 1, kRunOpen);

    // 3. The leader, in the coordinates (u along the measured axis, v across it).
    const double e = st.extensionOffset, arrow = st.arrowSize;
    CGePoint pts[4];
    CGePoint q;
    if (xDatum) {
        const double sigma = defPoint_.y > leaderEnd_.y ? -1.0 : 1.0;
        pts[0] = CGePoint{defPoint_.x, defPoint_.y + sigma * s * e};
        pts[1] = CGePoint{defPoint_.x, defPoint_.y + sigma * (s * e + 2.0 * s * arrow)};
        pts[2] = CGePoint{leaderEnd_.x, leaderEnd_.y - sigma * (n + s * h)};
        q = CGePoint{leaderEnd_.x, leaderEnd_.y + sigma * n};
    } else {
        const double sigma = defPoint_.x > leaderEnd_.x ? -1.0 : 1.0;
        pts[0] = CGePoint{defPoint_.x + sigma * s * e, defPoint_.y};
        pts[1] = CGePoint{defPoint_.x + sigma * (s * e + 2.0 * s * arrow), defPoint_.y};
        pts[2] = CGePoint{leaderEnd_.x - sigma * (n + s * h), leaderEnd_.y};
        q = CGePoint{leaderEnd_.x + sigma * n, leaderEnd_.y};
    }
    // The last leg stops where it enters the frame (shrunk by a hair, so that a leg along an edge stops
    // at the crossing edge): the crossing nearest to where it comes from.
    {
        const double in = 0.003 * g;
        const CGePoint inner[4] = {place(-g + in, -g + in), place(-g + in, h + g - in), place(w + g - in, h + g - in),
                                   place(w + g - in, -g + in)};
        const CGeLine leg{pts[2].x, pts[2].y, q.x, q.y};
        CGePoint best = q;
        double bestDistance = INFINITY;
        for (int i = 0; i < 4; ++i) {
            const CGePoint& a = inner[i];
            const CGePoint& b = inner[(i + 1) % 4];
            CGePoint hit;
            if (!leg.Intersect(CGeLine{a.x, a.y, b.x, b.y}, hit, kGeBothBounded))
                continue;
            const double d = std::hypot(hit.x - pts[2].x, hit.y - pts[2].y);
            if (d < bestDistance) {
                bestDistance = d;
                best = hit;
            }
        }
        pts[3] = best;
    }
    CGePoint leader[4];
    size_t count = 0;
    for (const CGePoint& p : pts)
        if (count == 0 || !PointsSameWithinTolerance(leader[count - 1], p))
            leader[count++] = p;
    buffer.AddPoints(leader, count, kRunOpen);

    // 4. The frame of a framed text.
    if (framed)
        buffer.AddPoints(frame, 4, kRunClosed);

    // 5. The text: the glyph outlines, or its box when it is too small on the device to be read.
    if (!run.glyphs.empty()) {
        const VzDrawing* drawing = GetDrawing();
        const int resolution = drawing ? drawing->units.textCurveResolution : 1;
        const bool outline = IsOutlineFont(font);
        const int detail = TextCurveDetail(buffer, h, outline, resolution, kBoxedTextSteps + 1);
        if (detail == 0) {
            const CGePoint box[4] = {place(0.0, 0.0), place(0.0, h), place(w, h), place(w, 0.0)};
            buffer.AddPoints(box, 4, kRunClosed);
        } else {
            const uint32_t mode = outline ? (textStyle->solid ? kGlyphSolid | kGlyphOutline : kGlyphOutline) : 0;
            for (const auto& [pen, glyph] : run.glyphs) {
                VzTextPlace at;
                at.Set(place(pen, 0.0), h, 1.0, angle, 0.0, false, false, 0.0);
                TextDrawOutlines(*glyph, at, buffer, mode, detail);
            }
        }
    }

    // Inside a block reference: into the reference's placement.
    if (buffer.chain)
        for (uint64_t i = firstPoint; i < buffer.pointCount && i < buffer.points.size(); ++i)
            buffer.points[i].TransformByChain(buffer.chain);
}

bool VzDbDimOrd::HitTest(const CGeLine& pick, int crossing, int interior) {
    (void)interior;
    return DimHitTest(pick, crossing);
}

// ---- grips ----

bool VzDbDimOrd::GetGrip(int index, VzGrip& out) const {
    out.entity = const_cast<VzDbDimOrd*>(this);
    out.index = index;
    out.kind = 0;
    out.angle = 0.0;
    out.value = 0.0;
    switch (index) {
    case 0: out.point = defPoint_; break;
    case 1: out.point = leaderEnd_; break;
    default: return false;
    }
    out.basePoint = out.point;
    return true;
}

bool VzDbDimOrd::MoveGrip(int index, const CGePoint& p) {
    if (index < 0 || index > 1 || !std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    // The edit may report a change whose host procedure frees the dimension: it is recomputed only while
    // alive.
    const VzEntityWatch watch = ApplyEdits(*this, [&](VzDbEntity&) {
        if (index == 0)
            SetDefPoint(p);
        else
            SetTextPos(p, -1.0);
    });
    RecomputeIfAlive(watch);
    return true;
}
