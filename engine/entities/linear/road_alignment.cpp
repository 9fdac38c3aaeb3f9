// The road-plan vertex record and the alignment: curves and chainages from the vertices, points at a
// chainage, projection of a point, the straight under a point.
#include "entities/linear/road_alignment.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "database/prop_exchange.h"
#include "entities/linear/road_plan.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/polyline.h"
#include "foundation/geometry/curve_util.h"

namespace {

using gecurve::kPi;
using gecurve::kTwoPi;
// A chainage this close to the start or end of a curve is taken as that point.
constexpr double kChainageSlack = 0.001;
// The foot of a point must lie this far inside a straight.
constexpr double kStraightInset = 0.01;

// Deflection at V from P and N: positive for a left turn, negative for a right turn, 0 when straight on.
double Deflection(const CGePoint& p, const CGePoint& v, const CGePoint& n) {
    // The angle at V from the next side to the previous one. For P (0,0), V (10,0), N (10,10) it
    // is pi - pi/2 = pi/2, which gives a deflection of +pi/2, a left turn; with N at (10,-10) it
    // is 3pi/2 and the result is -pi/2.
    double d = v.AngleTo(p) - v.AngleTo(n);
    d = std::fmod(d, kTwoPi);
    // fmod keeps the sign of its first argument, so a negative difference has to be lifted into
    // the range 0 to 2 pi.
    if (d < 0.0)
        d += kTwoPi;
    // Adding 2 pi to a tiny negative number can round to exactly 2 pi; that is the same direction
    // as 0 and is folded onto it.
    if (d >= kTwoPi)
        d = 0.0;
    return kPi - d;
}

// One point per degree of turn, at least 3.
int StepsForAngle(double angle) {
    // The added half makes the cast round to the nearest degree: 30.6 degrees gives 31 steps, 1.2
    // degrees gives 1 and is raised to 3. The upper limit keeps the conversion to int within
    // range.
    const double degrees = angle * kDegreesPerRadian + 0.5;
    const int steps = degrees < 1e6 ? static_cast<int>(degrees) : 1000000;
    return steps < 3 ? 3 : steps;
}

// The point on the straight from b to e at the distance `along` from b.
CGePoint OnStraight(const CGePoint& b, const CGePoint& e, double along) {
    // The length is measured here because the division below needs it; coinciding ends give b
    // itself. The distance is not limited to the straight, so callers pass one that lies on it.
    const double length = PointDistance(b, e);
    if (!(length > 0.0))
        return b;
    const double f = along / length;
    return CGePoint{b.x + (e.x - b.x) * f, b.y + (e.y - b.y) * f};
}

}  // namespace

// ---- the vertex record ----

VzRPlanRec::VzRPlanRec(const VzDbRPlan* owner, const CGePoint& p, double r, double l1, double l2)
    : CQyObject(0, 0, kTag), x(p.x), y(p.y), radius(r), transition1(l1), transition2(l2) {
    // The base class is built with key 0 and the owner is put into the key here. The curve starts
    // empty and is filled by the alignment's Update.
    SetOwner(owner);
    curve.Clear();
}

// The key is copied along with the values, so the copy names the same owner as the original.
VzRPlanRec::VzRPlanRec(const VzRPlanRec& other)
    : CQyObject(other.key, 0, kTag),
      x(other.x),
      y(other.y),
      radius(other.radius),
      transition1(other.transition1),
      transition2(other.transition2),
      startChainage(other.startChainage),
      endChainage(other.endChainage),
      curve(other.curve) {}

// Stores the requested values without checking them and drops the old curve, which no longer
// matches. The curve and the chainages are right again only after the alignment's Update, which
// also decides whether the values can form a curve.
bool VzRPlanRec::SetCurveValues(double r, double l1, double l2) {
    radius = r;
    transition1 = l1;
    transition2 = l2;
    failed = 0;
    curve.Clear();
    return true;
}

// Takes the size of the deflection and its side separately, as Update splits them; false means
// that no curve can be formed from the stored values.
bool VzRPlanRec::ComputeCurve(double deflection, bool turnLeft) {
    return ComputeRoadCurve(curve, turnLeft, deflection, radius, transition1, transition2);
}

// The straight is the gap between two curves in chainage: with the previous curve ending at 120
// and this one starting at 150 it is 30. It relies on the chainages of the last Update and is
// negative when the neighbouring tangents overlap. The first vertex gives 0.
double VzRPlanRec::GetLineBefore() const {
    const VzRPlanRec* p = Prev();
    return p ? startChainage - p->endChainage : 0.0;
}

double VzRPlanRec::GetLineAfter() const {
    const VzRPlanRec* n = Next();
    return n ? n->startChainage - endChainage : 0.0;
}

// Direction of the side that leaves this vertex; the last vertex has none and returns 0.
double VzRPlanRec::GetDirection() const {
    const VzRPlanRec* n = Next();
    return n ? Point().AngleTo(n->Point()) : 0.0;
}

// Signed, positive to the left, and computed from the present points, so unlike the curve values
// it does not wait for Update. End vertices return 0.
double VzRPlanRec::GetTurnAngle() const {
    const VzRPlanRec* p = Prev();
    const VzRPlanRec* n = Next();
    return p && n ? Deflection(p->Point(), Point(), n->Point()) : 0.0;
}

// The key holds the owner's address as a VzDbEntity pointer. The type is checked before the
// downcast, but reading it already needs a live entity, so the key must not outlast its owner.
VzDbRPlan* VzRPlanRec::GetOwner() const {
    auto* e = reinterpret_cast<VzDbEntity*>(static_cast<uintptr_t>(key));
    return e && e->type == kEntTypeRPlan ? static_cast<VzDbRPlan*>(e) : nullptr;
}

void VzRPlanRec::SetOwner(const VzDbRPlan* owner) {
    // Converted to the base pointer first, because GetOwner reads the key back as a VzDbEntity;
    // the address of the derived object need not be the same.
    key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(static_cast<const VzDbEntity*>(owner)));
}

VzRPlanVertexState VzRPlanRec::State() const {
    VzRPlanVertexState s;
    std::memset(static_cast<void*>(&s), 0, sizeof s);  // padding too: snapshots compare as bytes
    s.x = x;
    s.y = y;
    s.radius = radius;
    s.transition1 = transition1;
    s.transition2 = transition2;
    s.startChainage = startChainage;
    s.endChainage = endChainage;
    s.curve = curve;
    s.failed = failed;
    return s;
}

// Restores the computed curve, chainages and failure mark together with the input values, so the
// record matches its snapshot without a new computation. The owner and the place in the list are
// not part of the state.
void VzRPlanRec::SetState(const VzRPlanVertexState& s) {
    x = s.x;
    y = s.y;
    radius = s.radius;
    transition1 = s.transition1;
    transition2 = s.transition2;
    startChainage = s.startChainage;
    endChainage = s.endChainage;
    curve = s.curve;
    failed = s.failed;
}

// Puts the value into the shared exchange. Curve values and chainages are those of the last
// Update, while the turn angle and direction are computed now. An unknown id returns false before
// the exchange is written.
bool VzRPlanRec::GetProp(int32_t id) const {
    VzPropExchange& ex = EnginePropExchange();
    double value = 0.0;
    switch (id) {
    case kPropRPlanVertexX: value = x; break;
    case kPropRPlanVertexY: value = y; break;
    case kPropRPlanTurnAngle: value = GetTurnAngle(); break;
    case kPropRPlanDirection:
        // The last vertex has no direction: the id still counts as known, but the exchange is left
        // unwritten. The straights before the first and after the last vertex are handled alike.
        if (!Next())
            return true;
        value = GetDirection();
        break;
    case kPropRPlanRadius: value = radius; break;
    case kPropRPlanTransition1: value = transition1; break;
    case kPropRPlanTransition2: value = transition2; break;
    case kPropRPlanTransAngle1: value = curve.tau1; break;
    case kPropRPlanArcAngle: value = curve.arcAngle; break;
    case kPropRPlanTransAngle2: value = curve.tau2; break;
    case kPropRPlanBisector: value = curve.external; break;
    case kPropRPlanShortening: value = curve.shortening; break;
    case kPropRPlanArcLength: value = curve.arcLength; break;
    case kPropRPlanCurveLength: value = curve.curveLength; break;
    case kPropRPlanLineBefore:
        if (!Prev())
            return true;
        value = GetLineBefore();
        break;
    case kPropRPlanTangent1: value = curve.tangent1; break;
    case kPropRPlanTangent2: value = curve.tangent2; break;
    case kPropRPlanLineAfter:
        if (!Next())
            return true;
        value = GetLineAfter();
        break;
    case kPropRPlanStartChainage: value = startChainage; break;
    case kPropRPlanEndChainage: value = endChainage; break;
    default: return false;
    }
    ex.doubleValue = value;
    return true;
}

// ---- the alignment computation ----

void VzDbRPlan::Update() {
    // Recomputes everything derived from the vertices: extents, then curves, then chainages, in
    // that order because the chainages subtract the curves' tangents. Run it after editing
    // vertices and before asking for points at a chainage.
    flags &= ~kEntChanged;
    totalLength = 0.0;
    valid = 1;
    // Cleared for the whole list beforehand, since the passes below set the mark from two sources
    // and the chainage pass also marks the vertex ahead.
    for (VzRPlanRec* v = FirstVertex(); v; v = v->Next())
        v->failed = 0;
    VzRPlanRec* first = FirstVertex();
    if (!first) {
        SetExtents(CGeLine{});
        return;
    }

    // The box starts at the first vertex and grows over the vertices; points of the curves are not
    // measured.
    CGeLine box{first->x, first->y, first->x, first->y};
    for (const VzRPlanRec* v = first; v; v = v->Next()) {
        box.x1 = std::fmin(box.x1, v->x);
        box.y1 = std::fmin(box.y1, v->y);
        box.x2 = std::fmax(box.x2, v->x);
        box.y2 = std::fmax(box.y2, v->y);
    }
    SetExtents(box);

    // Curves. The end vertices carry none: their records are emptied, so that they count with zero
    // tangents in the chainages exactly as they are drawn (a plain point), whatever values they keep.
    for (VzRPlanRec* v = first; v; v = v->Next()) {
        const VzRPlanRec* p = v->Prev();
        const VzRPlanRec* n = v->Next();
        if (!p || !n) {
            v->curve.Clear();
            continue;
        }
        // The sign chooses the side and the absolute value goes to the curve; exactly 0 counts as
        // left.
        const double t = Deflection(p->Point(), v->Point(), n->Point());
        if (!v->ComputeCurve(std::fabs(t), t >= 0.0)) {
            // A curve that cannot be formed leaves no half-computed record behind: the vertex is drawn and
            // measured as a plain corner until it is mended.
            valid = 0;
            v->failed = 1;
            v->curve.Clear();
            // Clear has wiped the record, so the side of the turn is put back afterwards.
            v->curve.turn = t >= 0.0 ? 1 : 0;
        }
    }

    // Chainages.
    first->startChainage = 0.0;
    // The first vertex has no curve, so it starts and ends at chainage 0; with a single vertex the
    // loop is skipped and the total length stays 0.
    first->endChainage = 0.0;
    double total = 0.0;
    for (VzRPlanRec* p = first; p->Next(); p = p->Next()) {
        VzRPlanRec* q = p->Next();
        // The straight is what the two tangents leave of the side. With vertices 100 apart, a
        // tangent of 20 behind and 30 ahead, d is 50; if the curve at q is 55 long, q starts at 50
        // and ends at 105.
        const double d = PointDistance(p->Point(), q->Point()) - p->curve.tangent2 - q->curve.tangent1;
        // The tangents need more room than the side has. Both vertices are marked, yet the pass
        // goes on with the negative length, so the later vertices still receive chainages.
        if (d < 0.0) {
            valid = 0;
            p->failed = 1;
            q->failed = 1;
        }
        total += d;
        q->startChainage = total;
        if (!q->Next()) {
            // The last vertex is a plain point, so its end equals its start and no curve length is
            // added.
            q->endChainage = total;
            break;
        }
        total += q->curve.curveLength;
        q->endChainage = total;
    }
    totalLength = total;
}

// ---- points at a chainage ----

bool VzDbRPlan::GetPointAtDist(double x, CGePoint& point, double& direction, int& side) const {
    // Written as a negated comparison so that NaN is refused together with negative chainages.
    if (!(x >= 0.0) || !FirstVertex())
        return false;
    double a = 0.0;
    // Where the current straight starts: the first vertex, a vertex without a curve, or the ST of the
    // previous curve (computed only when a point on that straight is asked for).
    const VzRPlanRec* from = FirstVertex();
    // Direction of the side arriving at `from`, which ComputeRoadPoint needs to place that
    // vertex's curve.
    double fromAngle = 0.0;
    const auto straightStart = [&]() {
        CGePoint b = from->Point();
        // A vertex with both neighbours and a curve starts its straight at the curve's end, asked
        // for with -1.0; otherwise the straight starts at the vertex itself.
        if (from->Prev() && from->Next() && from->curve.radius > 0.0)
            ComputeRoadPoint(from->curve, from->Point(), fromAngle, -1.0, b);
        return b;
    };
    for (const VzRPlanRec* p = FirstVertex(); p->Next(); p = p->Next()) {
        const VzRPlanRec* q = p->Next();
        const double angle = p->Point().AngleTo(q->Point());
        const VzRPlanCurve& c = q->curve;
        // The straight towards q runs from a, where the previous curve ends, to q's start
        // chainage.
        const bool onStraight = a <= x && x <= q->startChainage;
        if (c.radius > 0.0) {
            double s = -2.0;  // not on the curve
            // The curve is tried before the straight, so a chainage within 0.001 of the curve's
            // start snaps to it: with a start at 50, 49.9995 gives s = 0, while 49.9 falls through
            // to the straight. Near the end s becomes -1.0, the end point.
            if (std::fabs(x - q->startChainage) <= kChainageSlack)
                s = 0.0;
            else if (std::fabs(x - q->endChainage) <= kChainageSlack)
                s = -1.0;
            else if (x > q->startChainage && x < q->endChainage)
                s = x - q->startChainage;
            if (s != -2.0) {
                double dir = 0.0;
                if (!ComputeRoadPoint(c, q->Point(), angle, s, point, &dir))
                    return false;
                // Set from a local once the point is known, so a failed computation leaves the
                // caller's direction and side as they were.
                direction = dir;
                side = c.turn ? kRPlanSideLeft : kRPlanSideRight;
                return true;
            }
            if (onStraight) {
                // The straight ends where q's curve begins, not at q, so that point is the target
                // of the interpolation.
                CGePoint ts;
                ComputeRoadPoint(c, q->Point(), angle, 0.0, ts);
                point = OnStraight(straightStart(), ts, x - a);
                direction = angle;
                side = kRPlanSideStraight;
                return true;
            }
        } else if (std::fabs(x - q->startChainage) <= kChainageSlack || onStraight) {
            // Without a curve the straight reaches the vertex, and a chainage within the slack
            // gives the vertex exactly rather than an interpolated point.
            point = std::fabs(x - q->startChainage) <= kChainageSlack ? q->Point()
                                                                       : OnStraight(straightStart(), q->Point(), x - a);
            direction = angle;
            side = kRPlanSideStraight;
            return true;
        }
        // The three belong together: the vertex just passed, the direction it was reached from and
        // the chainage where its curve ends describe the start of the next straight.
        from = q;
        fromAngle = angle;
        a = q->endChainage;
    }
    // The chainage lies beyond the end, or there is only one vertex; direction and side are left
    // unwritten.
    return false;
}

// ---- the drawn alignment ----

void VzDbRPlan::CollectAlignment(std::vector<CGePoint>& out) const {
    out.clear();
    CGePolyline line;
    for (const VzRPlanRec* v = FirstVertex(); v; v = v->Next()) {
        const VzRPlanRec* p = v->Prev();
        const VzRPlanCurve& c = v->curve;
        // End vertices and corners without a curve are drawn as the vertex itself, the same rule
        // that Update uses for the chainages.
        if (!p || !v->Next() || !(c.radius > 0.0)) {
            line.AddVertexXY(v->x, v->y);
            continue;
        }
        const double angle = p->Point().AngleTo(v->Point());
        CGePoint q;
        // Adds the point at the distance s from the start of the curve; a point that cannot be
        // computed is left out and the line runs on to the next one.
        auto add = [&](double s) {
            if (ComputeRoadPoint(c, v->Point(), angle, s, q))
                line.AddVertexXY(q.x, q.y);
        };
        add(0.0);
        if (c.transition1 > 0.0) {
            const int n = StepsForAngle(c.tau1);
            // Counting starts at 1 because the previous part has already added the common point. A
            // transition 30 long that turns 10 degrees gives ten points, one every 3 units.
            for (int k = 1; k <= n; ++k)
                add(k * c.transition1 / n);
        }
        if (c.arcLength > 0.0) {
            const int n = StepsForAngle(c.arcAngle);
            for (int k = 1; k <= n; ++k)
                add(c.transition1 + k * c.arcLength / n);
        }
        if (c.transition2 > 0.0) {
            const int n = StepsForAngle(c.tau2);
            // Measured from the end of the curve, so that the last point falls on curveLength
            // itself.
            for (int k = 1; k <= n; ++k)
                add((c.curveLength - c.transition2) + k * c.transition2 / n);
        }
    }
    out.reserve(line.Count());
    for (const CGeVertex* v = line.First(); v; v = static_cast<const CGeVertex*>(v->GetNextItem()))
        out.push_back(CGePoint{v->x, v->y});
}

// The result is a flat list of point pairs, each pair one separate segment: a long tick adds four
// points and a half-size tick two. It must not be drawn as one connected line.
void VzDbRPlan::CollectMarkers(std::vector<CGePoint>& out) const {
    out.clear();
    const double size = markSize;
    for (const VzRPlanRec* v = FirstVertex(); v; v = v->Next()) {
        const VzRPlanRec* p = v->Prev();
        const VzRPlanRec* n = v->Next();
        const VzRPlanCurve& c = v->curve;
        if (!p || !n || !(c.radius > 0.0))
            continue;
        const double angle = p->Point().AngleTo(v->Point());
        // The inside of the curve lies to the left of the travel direction on a left turn and to
        // the right on a right turn, hence a quarter turn either way.
        const double inward = c.turn ? kPi / 2.0 : -kPi / 2.0;
        // A long tick across the straight with a short bar on its outer end (TS, ST), or a half-size tick
        // towards the inside (SC, CS).
        auto mark = [&](const CGePoint& at, double theta, bool full) {
            const CGePoint nv{std::cos(theta + inward), std::sin(theta + inward)};
            const CGePoint tv{std::cos(theta), std::sin(theta)};
            if (!full) {
                out.push_back(CGePoint{at.x + size / 2.0 * nv.x, at.y + size / 2.0 * nv.y});
                out.push_back(at);
                return;
            }
            // With a mark size of 10 the tick runs from 10 on the inside to 2 on the outside, and
            // the bar across its outer end is 2 long.
            const CGePoint outer{at.x - size / 5.0 * nv.x, at.y - size / 5.0 * nv.y};
            out.push_back(CGePoint{at.x + size * nv.x, at.y + size * nv.y});
            out.push_back(outer);
            out.push_back(CGePoint{outer.x - size / 10.0 * tv.x, outer.y - size / 10.0 * tv.y});
            out.push_back(CGePoint{outer.x + size / 10.0 * tv.x, outer.y + size / 10.0 * tv.y});
        };
        CGePoint q;
        double dir = 0.0;
        if (ComputeRoadPoint(c, v->Point(), angle, 0.0, q))
            mark(q, angle, true);
        // Without a first transition the arc begins at the curve's start, which already has its
        // long tick.
        if (c.transition1 > 0.0 && ComputeRoadPoint(c, v->Point(), angle, c.transition1, q, &dir))
            mark(q, dir, false);
        if (c.transition2 > 0.0 && ComputeRoadPoint(c, v->Point(), angle, c.curveLength - c.transition2, q, &dir))
            mark(q, dir, false);
        // At the end of the curve the tick stands across the leaving side, so its direction comes
        // from the next vertex and not from the arriving angle.
        if (ComputeRoadPoint(c, v->Point(), angle, -1.0, q))
            mark(q, v->Point().AngleTo(n->Point()), true);
    }
}

// ---- projection and straights ----

bool VzDbRPlan::GetDistance(const CGePoint& p, CGePoint& nearest, double& chainage, double& distance) const {
    // Measured against the same points that CollectAlignment gives for drawing, so the chainage is
    // a length along their chords; on a curve it can differ slightly from the chainages of Update.
    // With fewer than two points it returns false and writes no output.
    std::vector<CGePoint> points;
    CollectAlignment(points);
    if (points.size() < 2)
        return false;
    CGePolyline line;
    line.SetFromPoints(points.data(), points.size(), false);
    double along = 0.0;
    CGePoint foot;
    distance = line.DistToPoint(p, &foot, &along);
    nearest = foot;
    chainage = along;
    return true;
}

// Finds the first straight that passes within the tolerance of p, in vertex order and not by
// nearness. The vertex returned is the one at the start of that side; it is written only on
// success, while foot is reset at once.
bool VzDbRPlan::FindStraightAt(const CGePoint& p, double tolerance, VzRPlanRec*& vertex, CGePoint& foot) const {
    foot = CGePoint{};
    for (VzRPlanRec* a = FirstVertex(); a && a->Next(); a = a->Next()) {
        const VzRPlanRec* b = a->Next();
        const double angle = a->Point().AngleTo(b->Point());
        const CGePoint u{std::cos(angle), std::sin(angle)};
        // The straight is the side without the tangent lengths at both ends, so a point beside a
        // curve does not match. The tangents must come from a current Update.
        const CGePoint s{a->x + a->curve.tangent2 * u.x, a->y + a->curve.tangent2 * u.y};
        const CGePoint e{b->x - b->curve.tangent1 * u.x, b->y - b->curve.tangent1 * u.y};
        const double r = PointDistance(s, e);
        // Projection on the unit direction, with the distance across it below. For a straight from
        // (20,0) to (70,0) and p at (45,0.3), along is 25 and across is 0.3; a tolerance of 0.5
        // accepts it with the foot at (45,0).
        const double along = (p.x - s.x) * u.x + (p.y - s.y) * u.y;
        const double across = std::fabs((p.y - s.y) * u.x - (p.x - s.x) * u.y);
        // The foot must lie more than 0.01 inside both ends, so a straight of 0.02 or shorter
        // cannot match.
        if (across < tolerance && along > kStraightInset && along < r - kStraightInset) {
            vertex = a;
            foot = CGePoint{s.x + along * u.x, s.y + along * u.y};
            return true;
        }
    }
    return false;
}
