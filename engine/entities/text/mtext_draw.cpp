// Drawing, picking and grips of the multi-line text: each laid-out record is drawn on its own (its glyph,
// or a fraction bar, with its overline and underline), so the view, the pick and the export agree on it.
#include <cmath>

#include "database/drawing.h"
#include "database/entity_edit.h"
#include "database/entity_outline.h"
#include "database/selection.h"
#include "database/text_style.h"
#include "fonts/qy_font.h"
#include "fonts/qy_glyph.h"
#include "fonts/text_outline.h"
#include "fonts/text_place.h"
#include "entities/text/glyph_draw.h"
#include "entities/text/mtext.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/polyline.h"

namespace {

// Above this height on the device an outline font is drawn filled.
constexpr uint64_t kMinSolidSteps = 14;

}  // namespace

// One record's geometry appended to the buffer, untransformed. False when nothing was to be drawn.
static bool AppendRecordOutline(const VzDbMText& m, const VzMTextChar& r, VzDrawBuffer& buffer) {
    const VzDrawing* drawing = m.GetDrawing();
    const int resolution = drawing ? drawing->units.textCurveResolution : 1;
    if (r.code == VzMTextChar::kFractionBar) {
        VzMTextChar end = r;
        end.x = m.mirror ? r.x - r.width : r.x + r.width;
        return buffer.AddSegment(m.RecordOrigin(r), m.RecordOrigin(end));
    }
    if (r.code < 32 || !r.font)
        return false;
    const CQyGlyph* glyph = r.font->GetGlyph(r.code, true);
    if (!glyph)
        return false;
    VzTextPlace place;
    m.RecordPlace(r, place);
    const bool outline = r.font->trueType || r.font->filled;
    const int detail = TextCurveDetail(buffer, r.height, outline, resolution,
                                       static_cast<uint64_t>(EngineTextDisplay().minPixels));
    uint32_t mode = 0;
    if (outline) {
        const bool sized = buffer.scale > 0.0 && !buffer.coarse;
        const uint64_t steps = sized ? LengthToDeviceSteps(r.height, buffer.chain, buffer.scale) : 0;
        const bool solid = m.Style() && m.Style()->solid && (!sized || steps > kMinSolidSteps);
        mode = solid ? (kGlyphSolid | kGlyphOutline) : kGlyphOutline;
    }
    if (r.code != u' ')
        TextDrawOutlines(*glyph, place, buffer, mode, detail);
    CGePoint a, b;
    if (r.flags & VzMTextChar::kOverline) {
        glyph->OverlineSegment(place, a, b);
        buffer.AddSegment(a, b);
    }
    if (r.flags & VzMTextChar::kUnderline) {
        glyph->UnderlineSegment(place, a, b);
        buffer.AddSegment(a, b);
    }
    return true;
}

bool VzDbMText::BuildLineOutline(size_t index, VzDrawBuffer& buffer, int16_t* color) const {
    if (index >= records.size())
        return false;
    const VzMTextChar& r = records[index];
    if (!buffer.coarse && r.font && !(r.height > 0.0f))
        return false;
    AppendRecordOutline(*this, r, buffer);
    if (color)
        *color = r.color;
    buffer.Transform(buffer.chain);
    return true;
}

void VzDbMText::Draw(VzDrawBuffer& buffer) {
    // An export asks for one part per record (part k is record k).
    const int64_t wanted = ExportState().collectingParts ? ExportState().wantedCharacter : -1;
    for (size_t i = 0; i < records.size(); ++i) {
        const VzMTextChar& r = records[i];
        VzDrawBuffer* part = NextDrawPart();
        if (!buffer.coarse && r.font && !(r.height > 0.0f))
            continue;  // a record of no height draws nothing; the rest of the text still does
        if (wanted >= 0 && static_cast<int64_t>(i) != wanted)
            continue;
        VzDrawBuffer& target = part ? *part : buffer;
        const uint64_t firstPoint = target.pointCount;
        AppendRecordOutline(*this, r, target);
        // Inside a block reference: into the reference's placement.
        if (buffer.chain)
            for (uint64_t k = firstPoint; k < target.pointCount && k < target.points.size(); ++k)
                target.points[k].TransformByChain(buffer.chain);
    }
}

bool VzDbMText::HitTest(const CGeLine& pick, int crossing, int interior) {
    const CGeLine& box = extents;
    if (box.x1 >= pick.x1 && box.x2 <= pick.x2 && box.y1 >= pick.y1 && box.y2 <= pick.y2)
        return true;
    if (!crossing || !box.BoxOverlaps(pick))
        return false;
    VzDrawBuffer& work = GlyphPickBuffer();
    const CGePoint centre{(pick.x1 + pick.x2) / 2.0, (pick.y1 + pick.y2) / 2.0};
    const double pixel = EntityState().hitPixelSize;
    for (const VzMTextChar& r : records) {
        work.Reset();
        work.chain = nullptr;
        work.scale = 0.0;
        work.coarse = false;
        if (!interior) {
            work.segmentCount = 1;
            AppendRecordOutline(*this, r, work);
            if (work.CrossesBox(pick))
                return true;
            continue;
        }
        // First the character's cell; only a pick inside it or across it looks at the outline.
        work.coarse = true;
        AppendRecordOutline(*this, r, work);
        work.coarse = false;
        if (work.ContainsPoint(centre, false, false) == kDrawBufferOutside && !work.CrossesBox(pick))
            continue;
        work.segmentCount = pixel > 0.0 ? -1 : kGlyphPickDetail;
        work.scale = pixel;
        AppendRecordOutline(*this, r, work);
        if (work.CrossesBox(pick))
            return true;
    }
    return false;
}

// ---- grips ----

bool VzDbMText::GetGrip(int index, VzGrip& out) const {
    out.entity = const_cast<VzDbMText*>(this);
    out.index = index;
    out.kind = 0;
    out.angle = 0.0;
    out.value = 0.0;
    if (index == 0 || index == 1) {
        out.point = out.basePoint = position;
        if (index == 1) {
            out.kind = 1;
            out.angle = rotation;
        }
        return true;
    }
    CGePoint corners[4];
    if (index < 2 || index > 5 || !FrameCorners(corners))
        return false;
    out.point = out.basePoint = corners[index - 2];
    return true;
}

bool VzDbMText::MoveGrip(int index, const CGePoint& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || index < 0 || index > 5)
        return false;
    bool moved = false;
    // The edit may report a change whose host procedure frees the text: it is recomputed only while alive.
    const VzEntityWatch watch = ApplyEdits(*this, [&](VzDbEntity&) {
        if (index == 0) {
            moved = SetPosition(p);
        } else if (index == 1) {
            moved = p.x == position.x && p.y == position.y ? true
                                                           : SetRotation(VectorAngle(p.x - position.x, p.y - position.y));
        } else if (wrapWidth > 0.0) {
            // The corner's distance across the text from the insertion point sets the wrap width: the whole
            // of it for the side away from the insertion point, twice it for a centred text.
            const int column = (alignment <= 8 ? alignment : 0) % 3;
            const bool leftCorner = index == 2 || index == 3;
            const double d = std::fabs((p.x - position.x) * rotCos + (p.y - position.y) * rotSin);
            if (column == 1)
                moved = SetWrapWidth(2.0 * d);
            else if ((leftCorner && column == 2) || (!leftCorner && column == 0))
                moved = SetWrapWidth(d);
        }
    });
    if (moved)
        RecomputeIfAlive(watch);
    return moved;
}
