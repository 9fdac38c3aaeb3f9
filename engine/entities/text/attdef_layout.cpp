// Layout, extents, drawing, picking, snap and grips of the attribute definition, through the character walk
// the single-line texts share (text_glyphs.h).
#include <algorithm>
#include <cmath>
#include <vector>

#include "database/drawing.h"
#include "database/entity_edit.h"
#include "database/selection.h"
#include "database/snap_request.h"
#include "database/text_style.h"
#include "fonts/qy_font.h"
#include "fonts/text_outline.h"
#include "fonts/text_place.h"
#include "entities/text/attdef.h"
#include "entities/text/text_glyphs.h"
#include "entities/text/text_grip_scale.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/polyline.h"

namespace {

// Turns a definition's inputs into a placed line of text and serves drawing, picking, snapping and
// grips from the result. Update runs Layout, which fills shown_, and then ComputeExtents, which
// boxes the glyphs at that place. The text is the definition's tag, or the attached attribute's
// value, in which case the computed points, width and box go into the attribute. Draw and the box
// grips rely on the last layout, so a change to an input must be followed by an update. MoveGrip
// closes that circle: it changes inputs through the setters and then recomputes.
CGePoint AttdefShifted(const CGePoint& p, const CGePoint& by) { return CGePoint{p.x + by.x, p.y + by.y}; }

// The right edge of the last glyph cell of the text set along +x from 0 with the height and width factor.
double AttdefNaturalWidth(CQyFont& font, std::u16string_view text, double h, double w) {
    VzTextPlace place;
    place.Set(CGePoint{0.0, 0.0}, h, w, 0.0, 0.0, false, false, 0.0);
    double width = 0.0;
    ForEachTextGlyph(font, text, place, text.size(), [&](const CQyGlyph& g, const VzTextPlace& p, uint32_t, size_t) {
        CGePoint at{p.x, p.y}, ink;
        g.AdvancePen(at, p, &ink);
        // Every glyph overwrites the width, so the last one's edge remains; a text that yields no
        // glyphs gives 0, which Layout tests for before it divides.
        width = ink.x;
    });
    return width;
}

}  // namespace

void VzDbAttdef::Layout() {
    // While an attribute is attached its value is laid out at the attribute's place: the definition's
    // points moved by the attribute's displacement. The definition's own values never change then.
    const CGePoint shift = attached_ ? attached_->displacement : CGePoint{};
    const CGePoint insert = AttdefShifted(position, shift);
    const CGePoint second = AttdefShifted(alignPoint, shift);
    shown_.origin = attached_ ? insert : origin;
    // A negative height is laid out by its magnitude. This place is filled before the early
    // returns because ComputeExtents needs the height even when there is no text to lay out.
    shown_.height = std::fabs(GetEffHeight());
    shown_.widthFactor = GetEffWidthFactor();
    shown_.rotation = rotation;
    const std::u16string& text = ShownText();
    CQyFont* font = Font();
    // An empty text keeps the origin, alignment point and text width of the previous layout.
    if (text.empty())
        return;
    if (!font) {
        shown_.origin = insert;
        if (!attached_)
            origin = position;
        return;
    }
    if (HasAlignPoint()) {
        // The baseline runs from the insertion point to the alignment point; the height (aligned) or the
        // width factor (fit) follows from the text's natural width.
        const double length = std::hypot(second.x - insert.x, second.y - insert.y);
        shown_.origin = insert;
        shown_.rotation = NormalizeAngle(std::atan2(second.y - insert.y, second.x - insert.x));
        // Fit measures at width factor 1 and aligned at height 1, so the quotient below is
        // directly the wanted value. With points 30 apart, a fit text 20 wide gets factor 1.5; an
        // aligned text 12 wide at height 1 gets height 2.5.
        const double natural = align == kAlignFit ? AttdefNaturalWidth(*font, text, shown_.height, 1.0)
                                                  : AttdefNaturalWidth(*font, text, 1.0, shown_.widthFactor);
        // With coinciding points or a text without width the height and width factor in effect
        // stay, instead of becoming zero or infinite.
        if (natural > 0.0 && length > 0.0) {
            if (align == kAlignFit)
                shown_.widthFactor = length / natural;
            else
                shown_.height = length / natural;
        }
        // The attribute receives its points and width only; the worked-out height or factor stays
        // in shown_ for drawing.
        if (attached_) {
            attached_->origin = insert;
            attached_->alignPoint = second;
            attached_->width = length;
            return;
        }
        // The results are assigned directly, not through the setters, so a recompute reports no
        // change of its own.
        origin = insert;
        rotation = shown_.rotation;
        textWidth = length;
        if (natural > 0.0 && length > 0.0) {
            if (align == kAlignFit)
                widthFactor = shown_.widthFactor;
            else
                height = shown_.height;
        }
        return;
    }
    const double h = shown_.height;
    const double t = AttdefNaturalWidth(*font, text, h, shown_.widthFactor);
    double dx = 0.0, dy = 0.0;
    // Alignments 0 to 8 count columns left, middle, right within rows bottom, middle, top.
    // Alignment 5 is column 2, row 1: a text 10 wide and 2 high is shifted by (-10, -1). Any other
    // value that gets here leaves the shift at 0, as alignment 0 does.
    if (align <= 8) {
        const int column = align % 3, row = align / 3;
        dx = column == 1 ? -t / 2.0 : column == 2 ? -t : 0.0;
        dy = row == 1 ? -h / 2.0 : row == 2 ? -h : 0.0;
    }
    // Backward text runs left from its origin, so the shift changes sign to keep the aligned point
    // on the insertion point: right-aligned and 10 wide, it starts 10 to the right and ends there.
    // Upside-down does the same for the height.
    if (IsBackward())
        dx = -dx;
    if (IsUpsideDown())
        dy = -dy;
    const double c = std::cos(rotation), s = std::sin(rotation);
    // The shift is turned about the insertion point: (-10, 0) at a quarter turn becomes (0, -10).
    shown_.origin = CGePoint{insert.x + dx * c - dy * s, insert.y + dx * s + dy * c};
    const double run = IsBackward() ? -t : t;
    const CGePoint end{shown_.origin.x + run * c, shown_.origin.y + run * s};
    if (attached_) {
        attached_->origin = shown_.origin;
        attached_->alignPoint = end;
        attached_->width = t;
        return;
    }
    origin = shown_.origin;
    // For these alignments the alignment point is a result, so whatever was stored there is
    // replaced at each layout.
    alignPoint = end;
    textWidth = t;
}

void VzDbAttdef::ComputeExtents() {
    CGeLine box{0.0, 0.0, 0.0, 0.0};
    bool any = false;
    const std::u16string& text = ShownText();
    if (CQyFont* font = Font(); font && !text.empty()) {
        VzTextPlace first;
        FirstPlace(first);
        std::vector<CGePoint> cell;
        ForEachTextGlyph(*font, text, first, text.size(), [&](const CQyGlyph& g, const VzTextPlace& p, uint32_t code, size_t) {
            if (code == u' ' || !TextLayoutGlyphs(g, p, 0, cell, 0) || cell.empty())
                return;
            // The first cell seeds the box; growing the zero box instead would pull the drawing's
            // origin into the extents.
            if (!any)
                box = CGeLine{cell[0].x, cell[0].y, cell[0].x, cell[0].y};
            any = true;
            for (const CGePoint& q : cell)
                BoxTakeIn(box, q);
        });
    }
    if (!any) {
        const CGePoint at = attached_ ? AttdefShifted(position, attached_->displacement) : position;
        // A text that is empty, all blanks or without a font still gets a box at the insertion
        // point, so a window pick can find it.
        SquareBoxAround(box, at, shown_.height / 2.0);
    }
    if (attached_)
        attached_->box = box;
    else
        SetExtents(box);
}

void VzDbAttdef::Update() {
    // The mark is cleared before the style check, so a definition without a style does not stay
    // marked as changed.
    flags &= ~kEntChanged;
    if (!style_)
        return;
    // Layout must come first, because the extents are built from the place it leaves in shown_.
    Layout();
    SetClosedFlag(HasOutlineFont() && !(style_->solid));
    ComputeExtents();
}

int VzDbAttdef::DrawDetail(const VzDrawBuffer& buffer) const {
    const VzDrawing* drawing = GetDrawing();
    // Glyph cells up to 8 steps on the device, outlines above.
    constexpr uint64_t kMinOutlineSteps = 9;
    return TextCurveDetail(buffer, shown_.height, HasOutlineFont(), drawing ? drawing->units.textCurveResolution : 3,
                           kMinOutlineSteps);
}

bool VzDbAttdef::HasOutlineFont() const {
    const CQyFont* font = Font();
    return font && (font->trueType || font->filled);
}

uint32_t VzDbAttdef::OutlineMode() const {
    // Unlike the text's, the fill bits stay at every size on the device.
    if (!HasOutlineFont())
        return 0;
    // The style's solid setting wins over the entity's filled flag, and the line weight matters
    // only for filled text.
    if (style_ && style_->solid)
        return 17;
    if (flags & kEntFilled)
        return lineWeight != 0 ? 15 : 7;
    return 1;
}

void VzDbAttdef::Draw(VzDrawBuffer& buffer) {
    CQyFont* font = Font();
    const std::u16string& text = ShownText();
    if (!font || text.empty())
        return;
    const int detail = DrawDetail(buffer);
    const uint32_t mode = OutlineMode();
    // The buffer may already hold points of other entities; only those added from here on are put
    // through the chain below.
    const uint64_t firstPoint = buffer.pointCount;
    VzTextPlace first;
    FirstPlace(first);
    ForEachTextGlyph(*font, text, first, kMaxDrawnChars, [&](const CQyGlyph& g, const VzTextPlace& p, uint32_t code, size_t) {
        if (code != u' ')
            TextDrawOutlines(g, p, buffer, mode, detail);
    });
    // Inside a block reference: into the reference's placement.
    if (buffer.chain)
        for (uint64_t i = firstPoint; i < buffer.pointCount && i < buffer.points.size(); ++i)
            buffer.points[i].TransformByChain(buffer.chain);
}

bool VzDbAttdef::HitTest(const CGeLine& pick, int crossing, int interior) {
    (void)interior;
    const CGeLine& box = extents;
    // Full containment is a hit in both pick modes. Only a crossing pick whose box overlaps the
    // extents goes on to the costly drawing of the glyphs.
    if (box.x1 >= pick.x1 && box.x2 <= pick.x2 && box.y1 >= pick.y1 && box.y2 <= pick.y2)
        return true;
    if (!crossing || !box.BoxOverlaps(pick))
        return false;
    // The outlines as drawn at a fixed detail; one buffer serves every pick (the engine runs on one thread).
    static VzDrawBuffer scratch;
    if (scratch.pointCapacity == 0)
        scratch.Allocate(0, 0);
    scratch.Reset();
    // Without a chain Draw leaves the outlines in the definition's own coordinates, the ones its
    // extents use.
    scratch.chain = nullptr;
    scratch.segmentCount = 3;
    Draw(scratch);
    return scratch.runCount > 0 && scratch.CrossesBox(pick);
}

bool VzDbAttdef::Snap(VzSnapRequest& request) {
    if (!request.Wants(kSnapInsertion))
        return false;
    VzSnapCandidates candidates;
    // The snap offers the insertion point, not the start of the baseline, which lies elsewhere for
    // a centred or right-aligned text.
    candidates.Add(position, kSnapInsertion, PointDistance(request.cursor, position));
    return candidates.Answer(request, 0, this);
}

bool VzDbAttdef::GetBoxPoints(CGePoint (&corners)[4]) const {
    if (ShownText().empty() || !Font())
        return false;
    const double c = std::cos(shown_.rotation), s = std::sin(shown_.rotation);
    // The signs follow the flags, so corner 0 is always the start of the baseline, and with just
    // one flag set the corners run clockwise. Unflipped, 10 wide and 2 high at a quarter turn from
    // (0, 0), they are (0, 0), (0, 10), (-2, 10) and (-2, 0).
    const double run = IsBackward() ? -textWidth : textWidth;
    const double up = IsUpsideDown() ? -shown_.height : shown_.height;
    const CGePoint o = shown_.origin;
    corners[0] = o;
    corners[1] = CGePoint{o.x + run * c, o.y + run * s};
    corners[2] = CGePoint{corners[1].x - up * s, corners[1].y + up * c};
    corners[3] = CGePoint{o.x - up * s, o.y + up * c};
    return true;
}

namespace {

CGePoint AttdefMiddle(const CGePoint& a, const CGePoint& b) { return CGePoint{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

// Grips 2..9: the corners and side middles of the box from the lower left.
CGePoint AttdefBoxGripPoint(const CGePoint (&p)[4], int index) {
    // Even steps are corners, odd ones the middle of the side that follows. Index 5 gives 3, the
    // middle of p[1] and p[2]; index 9 gives 7, where the modulo closes the box from p[3] to p[0].
    const int k = index - 2;
    return k % 2 == 0 ? p[k / 2] : AttdefMiddle(p[k / 2], p[(k / 2 + 1) % 4]);
}

}  // namespace

bool VzDbAttdef::GetGrip(int index, VzGrip& out) const {
    out.kind = 0;
    out.angle = 0.0;
    // Grip 1 without an input alignment point sits on the insertion point too; its kind and angle
    // tell it from grip 0.
    if (index == 0 || (index == 1 && !HasAlignPoint())) {
        out.point = out.basePoint = position;
        if (index == 1) {
            out.kind = 1;
            out.angle = rotation;
        }
        return true;
    }
    if (index == 1) {
        out.point = out.basePoint = alignPoint;
        return true;
    }
    CGePoint corners[4];
    // Aligned and fit texts have no box grips, as their size follows from the two points.
    if (index < 2 || index > 9 || align > 8 || !GetBoxPoints(corners))
        return false;
    out.point = out.basePoint = AttdefBoxGripPoint(corners, index);
    return true;
}

bool VzDbAttdef::MoveGrip(int index, const CGePoint& p) {
    VzGrip grip;
    // GetGrip rejects an index this alignment does not offer and supplies the grip's old point,
    // from which the scaling below is measured.
    if (!IsFinitePoint(p) || !GetGrip(index, grip))
        return false;
    // A report may let the host free the definition: it is recomputed only while it lives.
    VzEntityWatch watch(this);
    if (index == 0) {
        SetPosition(p);
    } else if (index == 1) {
        // A point on the insertion point gives no direction, so the rotation then stays as it is.
        if (HasAlignPoint())
            SetAlignPoint(p);
        else if (p.x != position.x || p.y != position.y)
            SetRotation(std::atan2(p.y - position.y, p.x - position.x));
    } else {
        const VzTextGripScale change = TextBoxGripScale(index, grip.point, p, position, rotation, shown_.height,
                                                        shown_.widthFactor, textWidth, kMinWidthFactor,
                                                        kMaxWidthFactor);
        switch (change.kind) {
        case VzTextGripScale::kUnchanged: return true;
        case VzTextGripScale::kRefused: return false;
        case VzTextGripScale::kWidth: SetWidthFactor(change.widthFactor); break;
        case VzTextGripScale::kHeight: SetHeight(change.height); break;
        case VzTextGripScale::kBoth: {
            // Both in one change, so the text width stays.
            GeomRecord before{};
            // The snapshot must precede the two direct assignments, since NotifyPlacementChange
            // finds what to report by comparing with it.
            GetGeom(&before, sizeof before);
            height = change.height;
            widthFactor = change.widthFactor;
            NotifyPlacementChange(before);
            break;
        }
        }
    }
    // The setters changed inputs only; this brings the origin, width and extents into line with
    // them.
    RecomputeIfAlive(watch);
    return true;
}
