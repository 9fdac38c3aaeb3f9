// Drawing, extents, picking and object snap of the line: the view's hot path. Nothing here allocates.
#include "entities/linear/line.h"

#include <cmath>
#include <numbers>

#include "database/dim_style.h"
#include "database/snap_request.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/ge_segment.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polygon_list.h"

namespace {

constexpr uint8_t kRunFilledArrow = kRunGroupFirst | kRunGroupLast | kRunFilled;  // 22

// The box of the segment, widened by the width outline.
CGeLine LineBox(const CGeLine& seg, const CGePoint* outline, int n) {
    CGeLine box;
    NormalisedBox(seg, box);
    for (int i = 0; i < n; ++i)
        BoxTakeIn(box, outline[i]);
    return box;
}

}  // namespace

int VzDbLine::GetOutline(CGePoint out[4]) const {
    const double w0 = startWidth_;
    const double w1 = endWidth_;
    if (!(w0 > 0.0) && !(w1 > 0.0))
        return 0;
    const double across = Angle() + std::numbers::pi / 2.0;
    const CGePoint s = seg.Start();
    const CGePoint e = seg.End();
    if (w0 > 0.0 && w1 > 0.0) {
        PolarPoint(s, out[0], across, w0 / 2.0);
        PolarPoint(e, out[1], across, w1 / 2.0);
        PolarPoint(e, out[2], across, -w1 / 2.0);
        PolarPoint(s, out[3], across, -w0 / 2.0);
        return 4;
    }
    if (w0 > 0.0) {
        PolarPoint(s, out[0], across, w0 / 2.0);
        out[1] = e;
        PolarPoint(s, out[2], across, -w0 / 2.0);
        return 3;
    }
    out[0] = s;
    PolarPoint(e, out[1], across, w1 / 2.0);
    PolarPoint(e, out[2], across, -w1 / 2.0);
    return 3;
}

void VzDbLine::Draw(VzDrawBuffer& buffer) {
    const uint64_t firstPoint = buffer.pointCount;
    CGePoint outline[4];
    const int outlineCount = HasWidth() ? GetOutline(outline) : 0;
    if (outlineCount > 0) {
        // The wide line is its outline, drawn without the linetype pattern and without arrowheads.
        buffer.AddPoints(outline, static_cast<size_t>(outlineCount), IsSolid() ? kRunWideOutline : kRunClosed);
        buffer.noPattern = true;
    } else {
        const double theta = Angle();
        double c = 1.0, s = 0.0;
        CachedCosSin(theta, c, s);
        double shorten[2] = {0.0, 0.0};
        for (int which = 0; which < 2; ++which) {
            double length = 0.0;
            if (arrows_[which])
                arrows_[which]->ArrowInsets(which, shorten[which], length);
        }
        CGePoint a = seg.Start();
        CGePoint b = seg.End();
        if (shorten[0] > 0.0)
            a = CGePoint{a.x + shorten[0] * c, a.y + shorten[0] * s};
        if (shorten[1] > 0.0)
            b = CGePoint{b.x - shorten[1] * c, b.y - shorten[1] * s};
        buffer.AddSegment(a, b);
        for (int which = 0; which < 2; ++which) {
            if (!arrows_[which])
                continue;
            VzDbDimStyle::ArrowPoints head;
            int count = 0;
            bool filled = false;
            const CGePoint tip = which == 0 ? seg.Start() : seg.End();
            const double angle = which == 0 ? theta : theta + std::numbers::pi;
            if (arrows_[which]->MakeArrow(which, tip, angle, head, count, filled) && count > 0)
                buffer.AddPoints(head.data(), static_cast<size_t>(count), filled ? kRunFilledArrow : uint8_t{kRunOpen});
        }
    }
    // Inside a block reference: into the reference's placement. Only the points this line added.
    if (buffer.chain) {
        for (uint64_t i = firstPoint; i < buffer.pointCount && i < buffer.points.size(); ++i)
            buffer.points[i].TransformByChain(buffer.chain);
    }
    // A pattern longer than a quarter of the line would show as a solid line anyway, or as a gap.
    if (buffer.patternLength > 0.0 && buffer.patternLength > GetLength() / 4.0)
        buffer.noPattern = true;
}

void VzDbLine::Update() {
    CGePoint outline[4];
    const int n = HasWidth() ? GetOutline(outline) : 0;
    SetExtents(LineBox(seg, outline, n));
    flags &= ~kEntChanged;
}

bool VzDbLine::HitTest(const CGeLine& pick, int crossing, int interior) {
    CGePoint outline[4];
    const int n = HasWidth() ? GetOutline(outline) : 0;
    const CGeLine box = LineBox(seg, outline, n);
    // 1. The whole line inside the pick box.
    if (box.x1 >= pick.x1 && box.x2 <= pick.x2 && box.y1 >= pick.y1 && box.y2 <= pick.y2)
        return true;
    const bool overlap = box.BoxOverlaps(pick);
    // 2. The segment crossing it.
    if (crossing && overlap && BoxCrossesSegment(pick, seg))
        return true;
    if (n == 0)
        return false;
    // 3. A click inside a solid wide line, or on its outline within the point tolerance.
    const CGePoint centre = Midpoint(pick.Start(), pick.End());
    CGeLine square;
    SquareBoxAround(square, centre, GeState().PointTolerance);
    // Only a centre within the outline's box can be inside the outline or on it.
    if (interior && IsSolid() && n > 2 && square.BoxOverlaps(box)) {
        if (BoxCrossesPointChain(square, outline, static_cast<size_t>(n), true) ||
            PointInPolygon(outline, static_cast<size_t>(n), centre) != 0)
            return true;
    }
    // 4. The outline crossing the pick box.
    return crossing && overlap && BoxCrossesPointChain(pick, outline, static_cast<size_t>(n), n >= 3);
}

bool VzDbLine::Snap(VzSnapRequest& request) {
    VzSnapCandidates candidates;
    int nearIndex = -1;
    bool exactWithinAperture = false;
    const CGePoint cursor = request.cursor;
    const CGePoint s = seg.Start();
    const CGePoint e = seg.End();
    const double length = seg.Length();
    const auto add = [&](const CGePoint& p, uint32_t kind, double distance) {
        const int index = candidates.Add(p, kind, distance);
        if (kind != kSnapNear && distance < request.aperture)
            exactWithinAperture = true;
        return index;
    };

    if (request.Wants(kSnapNear)) {
        double c = 1.0, sn = 0.0;
        CachedCosSin(Angle(), c, sn);
        const double t = (cursor.x - s.x) * c + (cursor.y - s.y) * sn;
        CGePoint p;
        if (t < 0.0)
            p = s;
        else if (t > length)
            p = e;
        else
            p = CGePoint{s.x + t * c, s.y + t * sn};
        nearIndex = add(p, kSnapNear, PointDistance(cursor, p));
    }
    if (request.Wants(kSnapEnd)) {
        const double ds = PointDistance(cursor, s);
        const double de = PointDistance(cursor, e);
        if (ds < de)
            add(s, kSnapEnd, ds);
        else
            add(e, kSnapEnd, de);
    }
    if (request.Wants(kSnapMid)) {
        const CGePoint m = Midpoint(s, e);
        add(m, kSnapMid, PointDistance(cursor, m));
    }
    bool deferred = false;
    if (request.Wants(kSnapPerp)) {
        if (request.hasBase) {
            CGePoint foot;
            const double off = ProjectOnLine(seg, request.base, &foot);
            if (off > 1e-4)
                add(foot, kSnapPerp, PointDistance(cursor, foot));
        } else {
            deferred = true;
        }
    }
    // An exact point close to the cursor wins over the nearest point.
    if (exactWithinAperture)
        candidates.Withdraw(nearIndex);
    // The perpendicular waits for the base point the user gives next.
    return candidates.Answer(request, deferred ? uint32_t{kSnapPerp} : 0, this);
}
