// Drawing, picking, object snap and grips of the text.
#include <algorithm>
#include <cmath>
#include <vector>

#include "database/drawing.h"
#include "database/entity_edit.h"
#include "database/entity_outline.h"
#include "database/selection.h"
#include "database/snap_request.h"
#include "database/text_style.h"
#include "fonts/text_outline.h"
#include "entities/text/text.h"
#include "entities/text/glyph_draw.h"
#include "entities/text/text_glyphs.h"
#include "entities/text/text_grip_scale.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/polyline.h"

// Draws, picks and snaps to the text, and moves its grips. Drawing and picking both take the first
// place from FirstPlace and walk display_ with ForEachTextGlyph, so a glyph is picked where it is
// drawn. The walk's character index also numbers the parts of an export. A grip move runs from
// MoveGrip through GetGrip, which supplies the grip's present point, to ApplyGripMove, which calls
// the setters directly or, for a box grip, first asks TextBoxGripScale what the move means.
uint32_t VzDbText::GlyphDrawFlags(uint64_t heightSteps, bool sized) const {
    return GlyphDrawMode(Font(), style_, (flags & kEntFilled) != 0, lineWeight, heightSteps, sized);
}

void VzDbText::Draw(VzDrawBuffer& buffer) {
    CQyFont* font = Font();
    if (IsLabel() || !font || display_.empty())
        return;
    const double h = EffHeight();
    const VzDrawing* drawing = GetDrawing();
    const int resolution = drawing ? drawing->units.textCurveResolution : 1;
    // Without a positive scale there is no device size to measure; steps then stays 0 and the mode
    // is told the text is not sized.
    const bool sized = buffer.scale > 0.0;
    const uint64_t steps = sized ? LengthToDeviceSteps(h, buffer.chain, buffer.scale) : 0;
    const int detail = TextCurveDetail(buffer, h, HasOutlineFont(), resolution,
                                       static_cast<uint64_t>(EngineTextDisplay().minPixels));
    // A coarse buffer passes a fixed 10 steps and counts as sized even when it has no scale.
    const uint32_t mode = GlyphDrawFlags(buffer.coarse ? 10 : steps, sized || buffer.coarse);
    // An export asks for one part per character (part k is character k), and perhaps for one character.
    const int64_t wanted = ExportState().collectingParts ? ExportState().wantedCharacter : -1;
    size_t partsTaken = 0;
    auto drawInto = [&](VzDrawBuffer& target, const CQyGlyph& g, const VzTextPlace& p) {
        // Points already in the target stay as they are: the chain is applied from this index on,
        // once per glyph.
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
                             // Catches up over skipped characters. If character 1 has no glyph,
                             // the call for index 2 finds partsTaken at 1 and takes two parts,
                             // leaving `part` on the third.
                             part = NextDrawPart();
                             ++partsTaken;
                         }
                         // Tested after the part is taken, so that blanks and unwanted characters
                         // still keep part numbers equal to character indices.
                         if (code == u' ' || (wanted >= 0 && static_cast<int64_t>(index) != wanted))
                             return;
                         drawInto(part ? *part : buffer, g, p);
                     });
}

// Extents wholly within the pick are a hit at once, for a label too. Otherwise a crossing pick is
// needed, and the test narrows from extents to glyph cell to outlines.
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
    ForEachTextGlyph(*font, display_, first, kMaxDrawnChars,
                     [&](const CQyGlyph& g, const VzTextPlace& p, uint32_t code, size_t) {
                         if (!glyph && code != u' ' && GlyphCellMeetsPick(g, p, pick)) {
                             glyph = &g;
                             // Copied, because the walk reuses one place for its glyphs and drops
                             // it on return.
                             at = p;
                         }
                     });
    return glyph && GlyphMeetsPick(*glyph, at, pick, HasOutlineFont());
}

// Answers an insertion snap at whatever distance the cursor is; the distance is reported and no
// limit is applied here.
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
    // Labels have grip 0 alone, and aligned and fit texts stop at grip 1, their second end point.
    if (IsLabel() || index < 0 || index > 9 || (HasAlignPoint() && index > 1))
        return false;
    if (index == 1) {
        if (HasAlignPoint()) {
            out.point = alignPoint;
        } else {
            // This grip shares the insertion point with grip 0; kind 1 and the angle set it apart,
            // and moving it turns the text.
            out.point = position;
            out.kind = 1;
            out.angle = rotation;
        }
        out.basePoint = out.point;
        return true;
    }
    const BoxPoints b = GetBoxPoints();
    // Corners and side middles alternate, so grips 2 to 9 match the numbering that
    // TextBoxGripScale switches on.
    const CGePoint* points[] = {&b.p0, &b.m01, &b.p1, &b.m12, &b.p2, &b.m23, &b.p3, &b.m30};
    out.point = out.basePoint = *points[index - 2];
    return true;
}

// Non-finite points and unknown grips are turned away before an edit starts. GetGrip also gives
// the old point from which a stretch is measured.
bool VzDbText::MoveGrip(int index, const CGePoint& p) {
    VzGrip grip;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !GetGrip(index, grip))
        return false;
    bool moved = false;
    // The edit may report a change whose host procedure frees the text: it is recomputed only while alive.
    const VzEntityWatch watch = ApplyEdits(*this, [&](VzDbEntity&) { moved = ApplyGripMove(index, grip.point, p); });
    if (moved)
        RecomputeIfAlive(watch);
    // A local value, so returning it needs nothing of a text that may be gone.
    return moved;
}

bool VzDbText::ApplyGripMove(int index, const CGePoint& from, const CGePoint& p) {
    switch (index) {
    case 0:
        SetPosition(p);
        return true;
    // Dropping the grip exactly on the insertion point gives no direction: the rotation stays, yet
    // the move counts as taken.
    case 1:
        if (HasAlignPoint())
            SetAlignPoint(p);
        else if (p.x != position.x || p.y != position.y)
            SetRotation(VectorAngle(p.x - position.x, p.y - position.y));
        return true;
    default:
        break;
    }
    // The effective height and width factor go in, since a stored 0 stands for the style's value.
    const VzTextGripScale change = TextBoxGripScale(index, from, p, position, rotation, EffHeight(), EffWidthFactor(),
                                                    textWidth, kMinWidthFactor, kMaxWidthFactor);
    switch (change.kind) {
    case VzTextGripScale::kUnchanged: return true;
    case VzTextGripScale::kRefused: return false;
    case VzTextGripScale::kWidth: return SetWidthFactor(change.widthFactor);
    case VzTextGripScale::kHeight: SetHeight(change.height); return true;
    case VzTextGripScale::kBoth: {
        // Both in one change, so the text width stays.
        const GeomRecord before = Snapshot();
        height = change.height;
        widthFactor = change.widthFactor;
        EndTransform(before);
        return true;
    }
    }
    return false;
}
