// Drawing, picking, object snap and grips of the text.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "database/drawing.h"
#include "database/entity_edit.h"
#include "database/entity_outline.h"
#include "database/selection.h"
#include "database/snap_request.h"
#include "database/text_style.h"
#include "entities/fonts/text_outline.h"
#include "entities/text/text.h"
#include "entities/text/text_glyphs.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/polyline.h"

namespace {

// Glyph draw flags (TextDrawOutlines): outlines, one filled group per glyph, the outline over the fill, solid.
constexpr uint32_t kGlyphOutline = 1;
constexpr uint32_t kGlyphFilled = 2 | 4;
constexpr uint32_t kGlyphOutlineOverFill = 8;
constexpr uint32_t kGlyphSolid = 0x10;
// Below this height on the device the glyphs are drawn unfilled.
constexpr uint64_t kMinFilledSteps = 15;
// The pick's outline detail when no pick size is known.
constexpr int kPickDetail = 3;

// A closed quadrilateral meets the box: an edge crosses it, or it holds the box's centre.
bool CellMeetsBox(const std::vector<CGePoint>& cell, const CGeLine& box) {
    const size_t n = cell.size();
    if (n < 2)
        return false;
    const CGePoint c{(box.x1 + box.x2) / 2.0, (box.y1 + box.y2) / 2.0};
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const CGePoint& a = cell[j];
        const CGePoint& b = cell[i];
        if (SegmentCrossesBox(CGeLine{a.x, a.y, b.x, b.y}, box))
            return true;
        if ((a.y > c.y) != (b.y > c.y) && c.x < (b.x - a.x) * (c.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// The pick's scratch buffer: one character's outlines.
VzDrawBuffer& PickBuffer() {
    static VzDrawBuffer buffer;
    if (buffer.pointCapacity == 0)
        buffer.Allocate(20000, 1000);
    return buffer;
}

// Distance of p from the line through `base` along the unit direction (c, s).
double AxisDistance(const CGePoint& p, const CGePoint& base, double c, double s) {
    return std::fabs((p.x - base.x) * s - (p.y - base.y) * c);
}

}  // namespace

uint32_t VzDbText::GlyphDrawFlags(uint64_t heightSteps, bool sized) const {
    if (!HasOutlineFont())
        return 0;
    uint32_t mode = kGlyphOutline;
    if (style_ && style_->solid)
        mode = kGlyphSolid | kGlyphOutline;
    else if (flags & kEntFilled)
        mode = kGlyphOutline | kGlyphFilled | (lineWeight != 0 ? kGlyphOutlineOverFill : 0);
    // Too small on the device to show a fill: outlines only.
    if (sized && heightSteps < kMinFilledSteps)
        mode &= ~(kGlyphFilled | kGlyphSolid);
    return mode;
}

void VzDbText::Draw(VzDrawBuffer& buffer) {
    CQyFont* font = Font();
    if (IsLabel() || !font || display_.empty())
        return;
    const double h = EffHeight();
    const VzDrawing* drawing = GetDrawing();
    const int resolution = drawing ? drawing->units.textCurveResolution : 1;
    const bool sized = buffer.scale > 0.0;
    const uint64_t steps = sized ? LengthToDeviceSteps(h, buffer.chain, buffer.scale) : 0;
    const int detail = TextCurveDetail(buffer, h, HasOutlineFont(), resolution,
                                       static_cast<uint64_t>(EngineTextDisplay().minPixels));
    const uint32_t mode = GlyphDrawFlags(buffer.coarse ? 10 : steps, sized || buffer.coarse);
    // An export asks for one part per character (part k is character k), and perhaps for one character.
    const int64_t wanted = ExportState().collectingParts ? ExportState().wantedCharacter : -1;
    size_t partsTaken = 0;
    auto drawInto = [&](VzDrawBuffer& target, const CQyGlyph& g, const VzTextPlace& p) {
        const uint64_t firstPoint = target.pointCount;
        TextDrawOutlines(g, p, target, mode, detail);
        // Inside a block reference: into the reference's placement.
        if (buffer.chain)
            for (uint64_t i = firstPoint; i < target.pointCount && i < target.points.size(); ++i)
                target.points[i].TransformByChain(buffer.chain);
    };
    VzTextPlace first;
    FirstPlace(first);
    ForEachTextGlyph(*font, display_, first, kMaxDrawnChars,
                     [&](const CQyGlyph& g, const VzTextPlace& p, uint32_t code, size_t index) {
                         VzDrawBuffer* part = nullptr;
                         // Characters without a glyph still take their part.
                         while (partsTaken <= index) {
                             part = NextDrawPart();
                             ++partsTaken;
                         }
                         if (code == u' ' || (wanted >= 0 && static_cast<int64_t>(index) != wanted))
                             return;
                         drawInto(part ? *part : buffer, g, p);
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
    // The character first, by its cell; then its outlines decide.
    VzTextPlace first;
    FirstPlace(first);
    const CQyGlyph* glyph = nullptr;
    VzTextPlace at;
    std::vector<CGePoint> cell;
    ForEachTextGlyph(*font, display_, first, kMaxDrawnChars,
                     [&](const CQyGlyph& g, const VzTextPlace& p, uint32_t code, size_t) {
                         if (!glyph && code != u' ' && TextLayoutGlyphs(g, p, 0, cell, 0) && CellMeetsBox(cell, pick)) {
                             glyph = &g;
                             at = p;
                         }
                     });
    if (!glyph)
        return false;
    VzDrawBuffer& work = PickBuffer();
    work.Reset();
    TextDrawOutlines(*glyph, at, work, kGlyphOutline, kPickDetail);
    if (work.CrossesBox(pick))
        return true;
    // A pick inside the stroke of a large outline glyph crosses none of its edges.
    const CGePoint centre{(pick.x1 + pick.x2) / 2.0, (pick.y1 + pick.y2) / 2.0};
    return HasOutlineFont() && work.ContainsPoint(centre, true, false) != kDrawBufferOutside;
}

bool VzDbText::Snap(VzSnapRequest& request) {
    if (!request.Wants(kSnapInsertion))
        return false;
    request.kind = kSnapInsertion;
    request.point = position;
    request.distance = PointDistance(position, request.cursor);
    request.deferredEntity = nullptr;
    return true;
}

// ---- grips ----

bool VzDbText::GetGrip(int index, VzGrip& out) const {
    out.entity = const_cast<VzDbText*>(this);
    out.index = index;
    out.kind = 0;
    out.angle = 0.0;
    out.value = 0.0;
    if (index == 0) {
        out.point = out.basePoint = position;
        return true;
    }
    if (IsLabel() || index < 0 || index > 9 || (HasAlignPoint() && index > 1))
        return false;
    if (index == 1) {
        if (HasAlignPoint()) {
            out.point = alignPoint;
        } else {
            out.point = position;
            out.kind = 1;
            out.angle = rotation;
        }
        out.basePoint = out.point;
        return true;
    }
    const BoxPoints b = GetBoxPoints();
    const CGePoint* points[] = {&b.p0, &b.m01, &b.p1, &b.m12, &b.p2, &b.m23, &b.p3, &b.m30};
    out.point = out.basePoint = *points[index - 2];
    return true;
}

bool VzDbText::MoveGrip(int index, const CGePoint& p) {
    VzGrip grip;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !GetGrip(index, grip))
        return false;
    bool moved = false;
    // The edit may report a change whose host procedure frees the text: it is recomputed only while alive.
    const VzEntityWatch watch = ApplyEdits(*this, [&](VzDbEntity&) { moved = ApplyGripMove(index, grip.point, p); });
    if (moved)
        RecomputeIfAlive(watch);
    return moved;
}

bool VzDbText::ApplyGripMove(int index, const CGePoint& from, const CGePoint& p) {
    const double c = std::cos(rotation), s = std::sin(rotation);
    const double h = EffHeight(), w = EffWidthFactor();
    // Distances from the baseline axis (along the rotation) and the upright axis (across it), both through
    // the insertion point.
    auto fromBaseline = [&](const CGePoint& q) { return AxisDistance(q, position, c, s); };
    auto fromUpright = [&](const CGePoint& q) { return AxisDistance(q, position, -s, c); };
    switch (index) {
    case 0:
        SetPosition(p);
        return true;
    case 1:
        if (HasAlignPoint())
            SetAlignPoint(p);
        else if (p.x != position.x || p.y != position.y)
            SetRotation(VectorAngle(p.x - position.x, p.y - position.y));
        return true;
    case 3:
    case 7: {
        // The width follows the point.
        const double was = fromUpright(from), now = fromUpright(p);
        return was > textWidth / 10.0 && now > textWidth / 10.0 && SetWidthFactor(w * now / was);
    }
    case 5:
    case 9: {
        // The height follows the point and the width factor shrinks by as much, so the text width stays.
        const double was = fromBaseline(from), now = fromBaseline(p);
        if (!(was > h / 10.0 && now > h / 10.0))
            return false;
        const double f = now / was;
        const double newHeight = h * f, newWidth = w / f;
        if (!(newHeight <= std::numeric_limits<double>::max()) || newWidth < kMinWidthFactor || newWidth > kMaxWidthFactor)
            return false;
        const GeomRecord before = Snapshot();
        height = newHeight;
        widthFactor = newWidth;
        EndTransform(before);
        return true;
    }
    default: {
        // Corners: the height scales by the larger of the two stretches the point asks for.
        double cx = fromUpright(from), cy = fromBaseline(from);
        const bool xUsable = cx > textWidth / 10.0, yUsable = cy > h / 10.0;
        if (!xUsable && !yUsable)
            return true;
        if (!xUsable)
            cx = 1000.0 * textWidth;
        if (!yUsable)
            cy = 1000.0 * h;
        const double dx = fromUpright(p), dy = fromBaseline(p);
        if (!(dx > 0.0 && dy > 0.0))
            return true;
        SetHeight(h * (dx / dy > cx / cy ? dx / cx : dy / cy));
        return true;
    }
    }
}
