// Drawing, extents, picking and grips of the arrow.
#include "entities/annotation/arrow.h"

#include <cmath>

#include "database/selection.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"

void VzDbArrow::Draw(VzDrawBuffer& buffer) {
    CGePoint points[kMaxOutlinePoints];
    const int n = GetOutline(points);
    const uint8_t flag = (flags & kEntFilled) ? ClosedCurveRunFlags(true, lineWeight != 0) : uint8_t{kRunClosed};
    const uint64_t first = buffer.pointCount;
    if (!buffer.AddPoints(points, static_cast<size_t>(n), flag))
        return;
    // Inside a block reference: into the reference's placement.
    if (buffer.chain)
        for (uint64_t i = first; i < buffer.pointCount; ++i)
            buffer.points[i].TransformByChain(buffer.chain);
}

void VzDbArrow::Update() {
    CGePoint points[kMaxOutlinePoints];
    const int n = GetOutline(points);
    CGeLine box;
    PointsExtents(points, static_cast<size_t>(n), box);
    SetExtents(box);
    flags &= ~kEntChanged;
}

bool VzDbArrow::HitTest(const CGeLine& pick, int crossing, int interior) {
    (void)interior;
    // The stored extents while they are current (most boxes of a click lie away from them); else the
    // outline's own box.
    CGePoint points[kMaxOutlinePoints];
    int n = 0;
    CGeLine box = extents;
    if (IsChanged()) {
        n = GetOutline(points);
        PointsExtents(points, static_cast<size_t>(n), box);
    }
    if (box.x1 >= pick.x1 && box.x2 <= pick.x2 && box.y1 >= pick.y1 && box.y2 <= pick.y2)
        return true;
    if (!crossing || !box.BoxOverlaps(pick))
        return false;
    if (n == 0)
        n = GetOutline(points);
    return BoxCrossesPointChain(pick, points, static_cast<size_t>(n), true);
}

// ---- grips ----

bool VzDbArrow::GetGrip(int index, VzGrip& out) const {
    const CGePoint mid{(start_.x + end_.x) / 2.0, (start_.y + end_.y) / 2.0};
    out.entity = const_cast<VzDbArrow*>(this);
    out.index = index;
    out.kind = 0;
    out.angle = 0.0;
    out.value = 0.0;
    switch (index) {
    case 0: out.point = start_; break;
    case 1: out.point = end_; break;
    case 2: out.point = mid; break;
    case 3:
        out.point = mid;
        out.kind = 1;
        out.angle = Angle();
        break;
    default: return false;
    }
    out.basePoint = out.point;
    return true;
}

bool VzDbArrow::MoveGrip(int index, const CGePoint& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    const CGePoint mid{(start_.x + end_.x) / 2.0, (start_.y + end_.y) / 2.0};
    switch (index) {
    case 0:
        SetStartPoint(p);
        return true;
    case 1:
        SetEndPoint(p);
        return true;
    case 2:
        Move(CGePoint{p.x - mid.x, p.y - mid.y});
        return true;
    case 3: {
        // The arrow turns about its midpoint towards the point, keeping its length. The turn is reported
        // like every other change of the points, so that undo can take it back.
        if (p.x == mid.x && p.y == mid.y)
            return false;
        const double a = mid.AngleTo(p);
        const double half = Length() / 2.0;
        const double dx = half * std::cos(a), dy = half * std::sin(a);
        ApplyPoints(CGePoint{mid.x - dx, mid.y - dy}, CGePoint{mid.x + dx, mid.y + dy});
        return true;
    }
    default: return false;
    }
}
