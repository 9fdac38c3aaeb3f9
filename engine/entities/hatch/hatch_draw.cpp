// The hatch's drawing, update, hit test and grip.
#include "entities/hatch/hatch.h"

#include "database/drawing.h"
#include "database/entity_outline.h"
#include "database/selection.h"
#include "database/undo.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/transform_chain.h"

namespace {

// A segment meets the box: its own box inside, else not apart and the exact crossing test.
bool DashHitsBox(const VzHatchDash& dash, const CGeLine& pick) {
    if (BoxInside(dash.box, pick))
        return true;
    if (!BoxesMeet(dash.box, pick))
        return false;
    return BoxCrossesSegment(pick, CGeLine{dash.start.x, dash.start.y, dash.end.x, dash.end.y});
}

}  // namespace

void VzDbHatch::Draw(VzDrawBuffer& buffer) {
    // A view shows a selected hatch by its boundary; an export takes its lines whatever the selection.
    const bool selectedInView = (flags & kEntSelected) && !DrawingForExport();
    // A hatch that covers nothing shows only its boundary, and that only selected in a view.
    const bool empty = CoversNothing();
    if (empty && !selectedInView)
        return;
    const bool outline = selectedInView || solid_ || segments_.size() < 3;
    if (!outline) {
        // The view paints the segment list itself: the buffer would hold only a few hundred runs.
        buffer.viewWords[1] = kHatchBoundaryViewWord;
        return;
    }
    size_t start = 0;
    for (size_t loop = 0; loop < loopSizes_.size(); ++loop) {
        const size_t n = loopSizes_[loop];
        if (start + n > points_.size())
            break;
        uint8_t flag = kRunClosed;
        if (loop == 0)
            flag |= kRunGroupFirst;
        if (loop + 1 == loopSizes_.size())
            flag |= kRunGroupLast;
        if (fillAlpha == 255 && !empty)
            flag |= kRunFilled;
        const uint64_t first = buffer.pointCount;
        if (n > 0 && buffer.AddPoints(points_.data() + start, n, flag) && buffer.chain)
            for (uint64_t i = first; i < buffer.pointCount; ++i)
                buffer.points[i].TransformByChain(buffer.chain);
        start += n;
    }
}

void VzDbHatch::Update() {
    flags &= ~kEntChanged;
    if (InDragPreview())
        return;
    flags &= ~kEntClosed;
    if (associative_) {
        RebuildBoundaryFromEntities();
    } else {
        ComputeExtents();
    }
    if (!solid_)
        Regenerate();
    if (color != fillColor)
        fillColor = color;
}

bool VzDbHatch::HitTest(const CGeLine& pick, int pickMode, int interior) {
    (void)interior;
    if (!(extentsSize > 0.0))
        return false;
    if (BoxInside(extents, pick))
        return true;
    if (!BoxesMeet(extents, pick))
        return false;
    auto segmentHit = [&] {
        for (const VzHatchDash& s : segments_)
            if (DashHitsBox(s, pick))
                return true;
        return false;
    };
    if (!solid_ && (pickMode == 0 || segments_.size() > 2))
        return segmentHit();
    // Solid, or a pick on a hatch without its segments: the boundary loops themselves.
    VzDrawBuffer buffer;
    buffer.Allocate(points_.size() + 1, loopSizes_.size() + 1);
    const bool wasSelected = (flags & kEntSelected) != 0;
    flags |= kEntSelected;  // the outline, whatever the segments
    Draw(buffer);
    if (!wasSelected)
        flags &= ~kEntSelected;
    if (pickMode == 0)
        return buffer.CrossesBox(pick);
    const CGePoint centre{(pick.x1 + pick.x2) / 2.0, (pick.y1 + pick.y2) / 2.0};
    return buffer.ContainsPoint(centre, true, false) == kDrawBufferInside;
}

bool VzDbHatch::GetGrip(int index, VzGrip& out) const {
    if (index != 0 || associative_)
        return false;
    out.entity = const_cast<VzDbHatch*>(this);
    out.index = 0;
    out.kind = 0;
    out.angle = 0.0;
    out.value = 0.0;
    out.point = centroid_;
    out.basePoint = centroid_;
    return true;
}

bool VzDbHatch::MoveGrip(int index, const CGePoint& p) {
    if (index != 0 || associative_ || !IsFinitePoint(p))
        return false;
    const CGePoint vector{p.x - centroid_.x, p.y - centroid_.y};
    VzDrawing* drawing = GetDrawing();
    if (drawing && drawing->undo.IsCollecting() && !InDragPreview()) {
        VzDbEntity* const self[] = {this};
        if (CUndoSelEdit* record = drawing->undo.AddSelMove(self, vector.x, vector.y))
            record->before.assign(1, GeometrySnapshot(*this));
    }
    Move(vector);
    return true;
}

bool VzDbHatch::Regenerate() {
    if (solid_ || lines_.empty() || points_.empty()) {
        segments_.clear();
        return false;
    }
    // A scale that would make the pattern too dense or too coarse for the area is brought into range and
    // kept, so that the fill stays bounded.
    scale_ = AdjustHatchScale(extents, patternExtent_, scale_);
    std::vector<int32_t> sizes(loopSizes_.begin(), loopSizes_.end());
    VzHatchFillInput input;
    input.angle = angle_;
    input.scale = scale_;
    input.extents = extents;
    input.points = points_;
    input.loopSizes = sizes;
    FillHatch(input, lines_, segments_);
    return segments_.size() > 2;
}
