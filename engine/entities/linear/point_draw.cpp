// Drawing, extents, picking, object snap and grips of the point. The view paints the marker and the style's
// block itself, in device space; the point draws only the outlines of its label.
#include "entities/linear/point.h"

#include <algorithm>

#include "database/drawing.h"
#include "database/point_style.h"
#include "database/selection.h"
#include "database/snap_request.h"
#include "database/text_style.h"
#include "fonts/qy_font.h"
#include "fonts/text_outline.h"
#include "fonts/text_place.h"
#include "entities/linear/polyline_fit.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/polyline.h"

namespace {

// Glyph draw flags: the outlines of a fillable font make one filled group per glyph.
constexpr uint32_t kGlyphFilledGroup = 2;

// Labels smaller on the device than this many steps draw their characters' boxes.
constexpr uint64_t kLabelMinSteps = 8;

}  // namespace

// Turns a point's label into glyph outlines and answers requests for extents, picks, snaps and
// grips. DrawLabel lays out the text for Draw, Update and HitTest. Draw alone maps the result
// through a block reference's chain, while the other two use the curve state's work buffer, which
// they reset first. HitTest relies on the extents that Update stored. GetGrip and MoveGrip number
// the grips in the same order, and the text grips move down by one when there is no style block.
void VzDbPoint::DrawLabel(VzDrawBuffer& buffer) const {
    if (!HasLabel())
        return;
    const VzDbTextStyle* textStyle = style_->GetTextStyle();
    CQyFont* font = textStyle->Font();
    if (!font)
        return;
    const VzDrawing* drawing = GetDrawing();
    const int level = TextCurveDetail(buffer, style_->textHeight, font->trueType || font->filled,
                                      drawing ? drawing->units.textCurveResolution : 1, kLabelMinSteps);
    // The label is never drawn with a linetype pattern.
    buffer.noPattern = true;
    const bool backward = (textStyle->flags & kVzTextStyleBackward) != 0;
    VzTextPlace place;
    CGePoint pen = TextPoint();
    // Height, width factor, angle and slant are set once for the whole label; the loop changes
    // only the start of each glyph.
    place.Set(pen, style_->textHeight, style_->textWidthFactor, geom.textAngle, textStyle->oblique, false, backward,
              0.0);
    const uint32_t drawFlags = font->filled || font->trueType ? kGlyphFilledGroup : 0;
    for (char16_t code : text_) {
        const CQyGlyph* glyph = font->GetGlyph(code, true);
        // A code without a glyph draws nothing and leaves the pen where it is, so the next
        // character takes its place.
        if (!glyph)
            continue;
        place.x = pen.x;
        place.y = pen.y;
        // A space has no outlines to draw but still advances the pen below.
        if (code != u' ')
            TextDrawOutlines(*glyph, place, buffer, drawFlags, level);
        glyph->AdvancePen(pen, place);
    }
}

void VzDbPoint::Draw(VzDrawBuffer& buffer) {
    const uint64_t firstPoint = buffer.pointCount;
    DrawLabel(buffer);
    // Inside a block reference: into the reference's placement. Only the points this point added.
    if (buffer.chain) {
        // The index is checked against the stored points too, so a count running ahead of them
        // cannot read past the end.
        for (uint64_t i = firstPoint; i < buffer.pointCount && i < buffer.points.size(); ++i)
            buffer.points[i].TransformByChain(buffer.chain);
    }
}

void VzDbPoint::Update() {
    // The box starts as the bare position and only grows, so the position stays inside even when
    // the offset sets the label apart. With the position at (0, 0) and a label from (1, 1) to (5,
    // 2), the box runs from (0, 0) to (5, 2).
    CGeLine box{geom.x, geom.y, geom.x, geom.y};
    if (HasLabel()) {
        VzDrawBuffer& work = CurveState().WorkBuffer();
        work.Reset();
        work.chain = nullptr;
        work.scale = 0.0;
        work.segmentCount = -1;
        work.coarse = true;
        DrawLabel(work);
        // The work buffer is shared, so the coarse setting is not left on for its next user.
        work.coarse = false;
        // A label of spaces only adds no points and leaves the box at the position.
        if (work.pointCount > 0) {
            CGeLine label;
            work.GetExtents(label);
            box.x1 = std::min(box.x1, label.x1);
            box.y1 = std::min(box.y1, label.y1);
            box.x2 = std::max(box.x2, label.x2);
            box.y2 = std::max(box.y2, label.y2);
        }
    }
    SetExtents(box);
    flags &= ~kEntChanged;
}

bool VzDbPoint::HitTest(const CGeLine& pick, int crossing, int interior) {
    (void)interior;
    const CGeLine& box = extents;
    // A box wholly inside the pick hits in either mode, with touching edges included.
    if (box.x1 >= pick.x1 && box.x2 <= pick.x2 && box.y1 >= pick.y1 && box.y2 <= pick.y2)
        return true;
    // The position alone is enough even when the label sticks out of the pick box, but here a
    // position exactly on the edge does not count.
    if (geom.x > pick.x1 && geom.x < pick.x2 && geom.y > pick.y1 && geom.y < pick.y2)
        return true;
    // The cheap tests come first, so glyphs are laid out only for a crossing pick that overlaps
    // the extents.
    if (!crossing || !box.BoxOverlaps(pick) || !HasLabel())
        return false;
    VzDrawBuffer& work = CurveState().WorkBuffer();
    work.Reset();
    work.chain = nullptr;
    work.scale = 0.0;
    work.segmentCount = -1;
    work.coarse = false;
    DrawLabel(work);
    return work.runCount > 0 && work.CrossesBox(pick);
}

bool VzDbPoint::Snap(VzSnapRequest& request) {
    if (!request.Wants(kSnapNode))
        return false;
    request.kind = kSnapNode;
    request.point = Position();
    // No distance limit is applied here; the request just carries the distance from the cursor.
    request.distance = PointDistance(request.cursor, request.point);
    request.deferredEntity = nullptr;
    return true;
}

// ---- grips ----

int VzDbPoint::GripRole(int index) const {
    const bool block = HasStyleBlock();
    const bool text = HasLabel();
    if (index == 0)
        return 0;
    if (block && index == 1)
        return 1;
    // With a style block the text grips are 2 and 3, without one they are 1 and 2. Index 2 without
    // a block gives 2 - 1 + 2 = 3, the text angle.
    const int firstText = block ? 2 : 1;
    if (text && (index == firstText || index == firstText + 1))
        return index - firstText + 2;
    return -1;
}

bool VzDbPoint::GetGrip(int index, VzGrip& out) const {
    const int role = GripRole(index);
    if (role < 0)
        return false;
    out.entity = const_cast<VzDbPoint*>(this);
    out.index = index;
    // An angle grip lies on the point it turns about, so its kind, not its place, tells it from
    // the position or text point grip.
    out.point = role < 2 ? Position() : TextPoint();
    out.basePoint = out.point;
    out.kind = role == 1 || role == 3 ? 1 : 0;
    out.angle = role == 1 ? geom.blockAngle : role == 3 ? geom.textAngle : 0.0;
    return true;
}

bool VzDbPoint::MoveGrip(int index, const CGePoint& p) {
    // Decided by the style's block and text style only: an empty text does not stop the text grips.
    const bool block = HasStyleBlock();
    const bool textStyle = style_ && style_->GetTextStyle();
    int role = -1;
    if (index == 0)
        role = 0;
    else if (block && index == 1)
        role = 1;
    else if (textStyle && (index == (block ? 2 : 1) || index == (block ? 3 : 2)))
        role = index - (block ? 2 : 1) + 2;
    // True means that the index named a grip. The setters' results are dropped, so a drag that
    // changes nothing also returns true.
    switch (role) {
    case 0:
        SetPos(p);
        return true;
    case 1:
        SetBlockAngle(Position().AngleTo(p));
        return true;
    case 2:
        // The text point is kept relative to the position, so moving the point carries the label
        // along. Position (10, 5) and a drag to (13, 4) store the offset (3, -1).
        SetTextOffset(p.x - geom.x, p.y - geom.y);
        return true;
    case 3:
        SetTextAngle(TextPoint().AngleTo(p));
        return true;
    default:
        return false;
    }
}
