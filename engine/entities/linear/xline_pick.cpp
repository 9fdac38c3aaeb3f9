// Extents, picking, object snap and grips of the construction line.
#include "entities/linear/xline.h"

#include "database/selection.h"
#include "database/snap_request.h"
#include "entities/linear/polyline_fit.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/ge_box.h"

void VzDbXline::Update() {
    SetExtents(CGeLine{geom.x, geom.y, geom.x, geom.y});
    extentsSize = 0.0;
    flags &= ~kEntChanged;
}

bool VzDbXline::HitTest(const CGeLine& pick, int crossing, int interior) {
    (void)crossing, (void)interior;
    // Needs a pick box with x1 <= x2 and y1 <= y2; a reversed box contains no point.
    if (geom.x >= pick.x1 && geom.x <= pick.x2 && geom.y >= pick.y1 && geom.y <= pick.y2)
        return true;
    // The line stands in as a segment reaching far past any view: a million pixels of the picking view.
    const double reach = kHitReachPixels * CurveState().HitPixelSize;
    // The negated comparison refuses a NaN reach as well as zero and negative ones.
    if (!(reach > 0.0))
        return false;
    double c = 1.0, s = 0.0;
    CachedCosSin(geom.angle, c, s);
    const CGePoint ahead{geom.x + reach * c, geom.y + reach * s};
    const CGePoint behind = IsRay() ? Base() : CGePoint{geom.x - reach * c, geom.y - reach * s};
    return BoxCrossesSegment(pick, CGeLine{behind.x, behind.y, ahead.x, ahead.y});
}

bool VzDbXline::Snap(VzSnapRequest& request) {
    struct Candidate {
        CGePoint point;
        uint32_t kind;
        double distance;
    };
    // Near, end and perpendicular add at most one candidate each, so three slots are enough.
    Candidate candidates[3];
    int count = 0;
    int nearIndex = -1;
    bool exactWithinAperture = false;
    const CGePoint cursor = request.cursor;
    const CGePoint base = Base();
    double c = 1.0, s = 0.0;
    CachedCosSin(geom.angle, c, s);
    const auto add = [&](const CGePoint& p, uint32_t kind) {
        const double d = PointDistance(cursor, p);
        candidates[count++] = Candidate{p, kind, d};
        if (kind != kSnapNear && d < request.aperture)
            exactWithinAperture = true;
    };

    if (request.Wants(kSnapNear)) {
        double t = (cursor.x - base.x) * c + (cursor.y - base.y) * s;
        // Negative t lies behind a ray's start, so the base point becomes the nearest one: base
        // (0, 0), angle 0 and cursor (-3, 4) give t = -3, clamped to 0, at distance 5.
        if (IsRay() && t < 0.0)
            t = 0.0;
        nearIndex = count;
        add(CGePoint{base.x + t * c, base.y + t * s}, kSnapNear);
    }
    if (request.Wants(kSnapEnd) && IsRay())
        add(base, kSnapEnd);
    if (request.Wants(kSnapPerp) && request.hasBase) {
        const CGePoint q = request.base;
        const double across = -(q.x - base.x) * s + (q.y - base.y) * c;
        // A start point within 1e-4 of the line would be its own foot, so it gets no
        // perpendicular. With base (0, 0) and angle 0, q = (2, 5) gives across = 5, t = 2 and the
        // foot (2, 0).
        if (across > 1e-4 || across < -1e-4) {
            const double t = (q.x - base.x) * c + (q.y - base.y) * s;
            add(CGePoint{base.x + t * c, base.y + t * s}, kSnapPerp);
        }
    }
    // An exact point close to the cursor wins over the nearest point.
    if (exactWithinAperture && nearIndex >= 0)
        candidates[nearIndex].distance = 1e9;

    int best = -1;
    // The strict comparison keeps the earlier candidate on a tie. A nearest point demoted to 1e9
    // still passes the 1e15 limit, while a NaN distance fails it.
    for (int i = 0; i < count; ++i)
        if (candidates[i].distance < 1e15 && (best < 0 || candidates[i].distance < candidates[best].distance))
            best = i;
    if (best < 0)
        return false;
    request.kind = candidates[best].kind;
    request.point = candidates[best].point;
    request.distance = candidates[best].distance;
    request.deferredEntity = nullptr;
    return true;
}

bool VzDbXline::GetGrip(int index, VzGrip& out) const {
    if (index != 0 && index != 1)
        return false;
    out.entity = const_cast<VzDbXline*>(this);
    out.index = index;
    out.point = Base();
    out.basePoint = out.point;
    out.kind = index == 1 ? 1 : 0;
    out.angle = index == 1 ? geom.angle : 0.0;
    return true;
}

bool VzDbXline::MoveGrip(int index, const CGePoint& p) {
    switch (index) {
    case 0:
        SetBasePoint(p);
        return true;
    // A drop exactly on the base point gives no direction, so the angle stays and the move still
    // counts as handled.
    case 1:
        // The direction handle: the angle from the base point to the dragged point.
        if (p.x != geom.x || p.y != geom.y)
            SetAngle(Base().AngleTo(p));
        return true;
    default:
        return false;
    }
}
