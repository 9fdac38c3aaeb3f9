// The spiral's path, drawing, extents, picking, object snap and grips: the view's hot path. Nothing here
// allocates; every point goes straight into the caller's array within the room it gives.
#include "entities/linear/spiral.h"

#include <algorithm>
#include <cmath>

#include "database/drawing.h"
#include "database/key_state.h"
#include "database/selection.h"
#include "database/snap_request.h"
#include "entities/linear/polyline_fit.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/polyline.h"
#include "foundation/geometry/curve_util.h"

namespace {

using gecurve::kTwoPi;

// Steps per turn by the radius's size on the device.
int StepsForDeviceSize(uint64_t steps) {
    if (steps <= 25)
        return 16;
    if (steps <= 60)
        return 32;
    if (steps <= 180)
        return 64;
    if (steps <= 540)
        return 128;
    if (steps <= 1200)
        return 256;
    return 512;
}

// Spiral steps for the turns at the angular step limit 2pi / stepsPerTurn, to the nearest whole step. Turns
// that are negative or not a number give none; -1 when the count is too large to be a count at all.
double SpiralStepCount(double turns, int64_t stepsPerTurn) {
    const double limit = kTwoPi / static_cast<double>(stepsPerTurn);
    const double n = std::floor(turns * kTwoPi / limit + 0.5);
    if (!(n >= 0.0))
        return 0.0;
    return n < 1e15 ? n : -1.0;
}

// Points of the outer circle for the step limit.
double OuterStepCount(int64_t stepsPerTurn) {
    const double limit = kTwoPi / static_cast<double>(stepsPerTurn);
    return std::max(1.0, std::floor(kTwoPi / limit + 0.5));
}

}  // namespace

// ---- the path ----

uint64_t VzDbSpiral::PathPointCount(int64_t stepsPerTurn) const {
    const int64_t s = std::max<int64_t>(stepsPerTurn, 1);
    const double n = SpiralStepCount(turns_, s);
    if (n < 0.0)
        return 0;
    uint64_t count = static_cast<uint64_t>(n) + 1;
    if (closed_) {
        // Without spiral steps the outer circle starts at angle 0 and runs all the way round to it again.
        count += static_cast<uint64_t>(OuterStepCount(s));
        if (n == 0.0)
            ++count;
    }
    return count;
}

size_t VzDbSpiral::ComputePath(CGePoint* out, size_t capacity, int64_t stepsPerTurn) const {
    if (!out || capacity == 0)
        return 0;
    int64_t s = std::max<int64_t>(stepsPerTurn, 1);
    const auto fits = [&](int64_t steps) {
        const uint64_t c = PathPointCount(steps);
        return c > 0 && c <= capacity;
    };
    if (!fits(s)) {
        // Too many turns (a file's value) or steps for the room: the most steps per turn that fit.
        if (!fits(1))
            return 0;
        int64_t lo = 1, hi = s;
        while (hi - lo > 1) {
            const int64_t mid = lo + (hi - lo) / 2;
            (fits(mid) ? lo : hi) = mid;
        }
        s = lo;
    }

    const double cx = geom_.cx, cy = geom_.cy, radius = geom_.radius;
    const double sign = clockwise_ ? -1.0 : 1.0;
    const uint64_t n = static_cast<uint64_t>(SpiralStepCount(turns_, s));
    size_t count = 0;
    out[count++] = CGePoint{cx, cy};
    double endAngle = 0.0;
    if (n > 0) {
        const double a = sign * turns_ * kTwoPi / static_cast<double>(n);
        const double e = radius / static_cast<double>(n);
        double c = 1.0, sn = 0.0;
        for (uint64_t k = 1; k <= n; ++k) {
            const double kk = static_cast<double>(k);
            CachedCosSin(kk * a, c, sn);
            out[count++] = CGePoint{cx + kk * e * c, cy + kk * e * sn};
        }
        endAngle = static_cast<double>(n) * a;
    }
    if (closed_) {
        const uint64_t m = static_cast<uint64_t>(OuterStepCount(s));
        const double step = sign * kTwoPi / static_cast<double>(m);
        double c = 1.0, sn = 0.0;
        // The circle ends where the spiral does (on its last point); without spiral steps it is drawn whole
        // from angle 0.
        for (uint64_t j = n > 0 ? 1 : 0; j <= m; ++j) {
            CachedCosSin(endAngle + static_cast<double>(j) * step, c, sn);
            out[count++] = CGePoint{cx + radius * c, cy + radius * sn};
        }
    }
    if (geom_.ratio != 1.0)
        for (size_t i = 0; i < count; ++i)
            out[i].y = cy + (out[i].y - cy) * geom_.ratio;
    if (geom_.rotation != 0.0)
        RotatePoints(out, count, Center(), geom_.rotation);
    return count;
}

// ---- drawing ----

void VzDbSpiral::Draw(VzDrawBuffer& buffer) {
    const uint64_t first = buffer.pointCount;
    const uint64_t limit = std::min<uint64_t>(buffer.pointCapacity, buffer.points.size());
    // A run must leave the buffer below its point capacity, and there must be a run entry free.
    if (buffer.runCount >= buffer.runCapacity || buffer.runCount >= buffer.runLengths.size() ||
        buffer.runCount >= buffer.runFlags.size() || first + 1 >= limit)
        return;
    const size_t room = static_cast<size_t>(limit - first - 1);
    CGePoint* out = &buffer.points[first];

    const double f = buffer.scale;
    const uint64_t deviceSize = f > 0.0 ? LengthToDeviceSteps(geom_.radius, buffer.chain, f) : 100;
    size_t count = 0;
    if (f > 0.0 && deviceSize <= kSmallDeviceSteps) {
        // Too small to show its turns: its circle stands in, without ratio or rotation.
        const CGeCircle circle{geom_.radius > 0.0 ? geom_.radius : 1.0, geom_.cx, geom_.cy};
        CGePoint ring[kTableCurveMaxPoints];
        const int made = circle.ComputePoints(ring, kSmallCircleSegments, 0.0, false);
        count = std::min<size_t>(static_cast<size_t>(std::max(made, 0)), room);
        std::copy(ring, ring + count, out);
    } else {
        const VzDrawing* drawing = GetDrawing();
        const int64_t resolution = drawing ? drawing->units.circleResolution : 128;
        int64_t steps = resolution;
        if (buffer.segmentCount > 0)
            steps = buffer.segmentCount;
        else if (buffer.segmentCount < 0 && f != 0.0)
            steps = StepsForDeviceSize(deviceSize);
        count = ComputePath(out, room, steps);
    }
    if (count == 0)
        return;
    buffer.runLengths[buffer.runCount] = count;
    buffer.runFlags[buffer.runCount] = 0;
    ++buffer.runCount;
    buffer.pointCount += count;
    // Inside a block reference: into the reference's placement.
    if (buffer.chain)
        for (uint64_t i = first; i < buffer.pointCount; ++i)
            buffer.points[i].TransformByChain(buffer.chain);
}

void VzDbSpiral::Update() {
    VzDrawBuffer& work = CurveState().WorkBuffer();
    work.segmentCount = kExtentsSteps;
    Draw(work);
    CGeLine box;
    work.GetExtents(box);
    SetExtents(box);
    CGePoint last;
    if (work.LastPoint(last))
        endPoint_ = last;
    flags &= ~kEntChanged;
}

bool VzDbSpiral::HitTest(const CGeLine& pick, int crossing, int interior) {
    (void)interior;
    if (IsChanged())
        Update();
    const CGeLine& e = extents;
    if (e.x1 >= pick.x1 && e.x2 <= pick.x2 && e.y1 >= pick.y1 && e.y2 <= pick.y2)
        return true;
    if (!crossing || e.x1 > pick.x2 || e.x2 < pick.x1 || e.y1 > pick.y2 || e.y2 < pick.y1)
        return false;
    VzDrawBuffer& work = CurveState().WorkBuffer();
    const double pixel = CurveState().HitPixelSize;
    if (pixel > 0.0) {
        work.scale = pixel;
        work.segmentCount = -1;
    } else {
        work.segmentCount = kExtentsSteps;
    }
    Draw(work);
    return work.CrossesBox(pick);
}

bool VzDbSpiral::Snap(VzSnapRequest& request) {
    if (!request.Wants(kSnapCenter))
        return false;
    const CGePoint c = Center();
    const double d = PointDistance(request.cursor, c);
    if (!(d < 1e15))
        return false;
    request.kind = kSnapCenter;
    request.point = c;
    request.distance = d;
    request.deferredEntity = nullptr;
    return true;
}

// ---- grips ----

bool VzDbSpiral::GetGrip(int index, VzGrip& out) const {
    if (index < 0 || index > 5)
        return false;
    double c = 1.0, s = 0.0;
    CachedCosSin(geom_.rotation, c, s);
    const double r = geom_.radius;
    const double r2 = Radius2();
    const double cx = geom_.cx, cy = geom_.cy;
    CGePoint p;
    switch (index) {
    case 0:
    case 1: p = Center(); break;
    case 2: p = CGePoint{cx + c * r, cy + s * r}; break;
    case 3: p = CGePoint{cx - c * r, cy - s * r}; break;
    case 4: p = CGePoint{cx - s * r2, cy + c * r2}; break;
    default: p = CGePoint{cx + s * r2, cy - c * r2}; break;
    }
    out.entity = const_cast<VzDbSpiral*>(this);
    out.index = index;
    out.point = p;
    out.basePoint = p;
    // Grip 1 is a direction handle drawn off the centre along the rotation.
    out.kind = index == 1 ? 1 : 0;
    out.angle = index == 1 ? geom_.rotation : 0.0;
    out.value = 0.0;
    return true;
}

bool VzDbSpiral::MoveGrip(int index, const CGePoint& p) {
    const bool ctrl = EngineKeyState().ctrl;
    const double distance = PointDistance(Center(), p);
    switch (index) {
    case 0:
        SetCenter(p);
        return true;
    case 1:
        // The drag's angle is the direction from the grip (the centre) to the point.
        if (p.x != geom_.cx || p.y != geom_.cy)
            SetRotation(Center().AngleTo(p));
        return true;
    case 2:
    case 3:
        // Ctrl keeps the second radius: the ratio follows the new radius.
        if (ctrl && distance > 0.0)
            SetSize(distance, Radius2() / distance);
        else
            SetRadius(distance);
        return true;
    case 4:
    case 5:
        if (ctrl)
            SetRadius2(distance);
        else
            SetRadius(distance / geom_.ratio);
        return true;
    default:
        return false;
    }
}
