// Grips of the line and the end-moving operations of fillet, trim and extend.
#include "entities/linear/line.h"

#include <cmath>

#include "database/entity_edit.h"
#include "database/key_state.h"
#include "database/selection.h"
#include "foundation/geometry/angles.h"

namespace {

// The position of p along the line through `origin` in the direction (c, s), as a distance from origin.
double Along(const CGePoint& origin, double c, double s, const CGePoint& p) {
    // Dot product with (c, s), so it is a distance only while (c, s) has unit length; it is
    // negative behind origin. From (1, 1) along (1, 0), the point (4, 9) gives 3.
    return (p.x - origin.x) * c + (p.y - origin.y) * s;
}

}  // namespace

bool VzDbLine::GetGrip(int index, VzGrip& out) const {
    CGePoint p;
    switch (index) {
    case 0:
        p = seg.Start();
        break;
    case 1:
        p = seg.End();
        break;
    case 2:
        p = Midpoint(seg.Start(), seg.End());
        break;
    default:
        return false;
    }
    out.entity = const_cast<VzDbLine*>(this);
    out.index = index;
    out.point = p;
    out.basePoint = p;
    out.kind = 0;
    out.angle = 0.0;
    return true;
}

bool VzDbLine::MoveGrip(int index, const CGePoint& p) {
    const bool ctrl = EngineKeyState().CtrlAlone();
    const CGePoint start = seg.Start();
    double c = 1.0, s = 0.0;
    CachedCosSin(Angle(), c, s);
    switch (index) {
    case 0:
    case 1: {
        if (!ctrl) {
            if (index == 0)
                SetStart(p);
            else
                SetEnd(p);
            return true;
        }
        // Ctrl alone keeps the direction: only the length changes.
        const double t = Along(start, c, s, p);
        // The projection falls on the start: moving the end there would leave a line of no length,
        // so the grip counts as handled and nothing moves.
        if (t == 0.0)
            return true;
        // For a line from (0, 0) to (10, 0) and p (4, 3), t is 4 and the dragged end lands on (4,
        // 0).
        const CGePoint onLine{start.x + t * c, start.y + t * s};
        if (index == 0)
            SetStart(onLine);
        else
            SetEnd(onLine);
        return true;
    }
    case 2: {
        const CGePoint mid = Midpoint(start, seg.End());
        if (!ctrl) {
            Move(CGePoint{p.x - mid.x, p.y - mid.y});
            return true;
        }
        // Ctrl alone slides the line parallel to itself: the point projected on the perpendicular through
        // the midpoint.
        const double dx = seg.x2 - mid.x;
        const double dy = seg.y2 - mid.y;
        const double nn = dx * dx + dy * dy;
        // A line of no length has no perpendicular and would divide by zero below; the negated
        // test also catches NaN.
        if (!(nn > 0.0))
            return true;
        // (-dy, dx) is the half line turned by 90 degrees. Dividing by its squared length avoids a
        // square root: with midpoint (5, 0), half line (5, 0) and p (7, 3), t is 15 / 25 = 0.6 and
        // the move is (0, 3).
        const double t = ((p.x - mid.x) * -dy + (p.y - mid.y) * dx) / nn;
        if (t == 0.0)
            return true;
        Move(CGePoint{t * -dy, t * dx});
        return true;
    }
    default:
        return false;
    }
}

double VzDbLine::MoveNearestEnd(const CGePoint& p) {
    const bool start = PointDistance(seg.Start(), p) < PointDistance(seg.End(), p);
    const VzEntityWatch moved = EditEntity(*this, [&](VzDbEntity&) { start ? SetStart(p) : SetEnd(p); });
    return moved.Entity() ? extentsSize : 0.0;
}

void VzDbLine::MoveEndToNearest(const CGePoint& a, const CGePoint& b, int& which) {
    const CGePoint s = seg.Start();
    const CGePoint e = seg.End();
    // The order encodes both choices: index / 2 gives the end of the line, index % 2 the point.
    // Index 3 is the end going to b.
    const double distances[4] = {PointDistance(s, a), PointDistance(s, b), PointDistance(e, a), PointDistance(e, b)};
    int best = 0;
    // Ties keep the lower index, and if no distance is below 1e12 the start goes to a.
    double bestDistance = distances[0] < 1e12 ? distances[0] : 1e12;
    for (int i = 1; i < 4; ++i) {
        if (distances[i] < bestDistance) {
            bestDistance = distances[i];
            best = i;
        }
    }
    which = best % 2;
    const CGePoint& target = which == 0 ? a : b;
    EditEntity(*this, [&](VzDbEntity&) { best < 2 ? SetStart(target) : SetEnd(target); });
}

void VzDbLine::MoveEndByAngle(const CGePoint& a, double angleA, const CGePoint& b, double angleB) {
    const double da = std::fabs(seg.SignedDistTo(a));
    const double db = std::fabs(seg.SignedDistTo(b));
    const bool useA = da < db;
    const CGePoint& p = useA ? a : b;
    const double angle = useA ? angleA : angleB;
    // Decided before the edit, because Angle() changes once an end has moved.
    const bool start = AnglesMatch(Angle(), angle, 1.0);
    EditEntity(*this, [&](VzDbEntity&) { start ? SetStart(p) : SetEnd(p); });
}
