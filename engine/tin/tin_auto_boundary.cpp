// The automatic boundary: a gift-wrapping walk round the points. Without a search distance it gives the
// convex hull; with one, each step only looks that far (twice as far when nothing lies so near), so that the
// outline follows concave edges of the survey.

#include <cmath>
#include <numbers>

#include "foundation/geometry/geom_state.h"
#include "tin/qy_tin.h"

namespace {

constexpr double kBndPi = std::numbers::pi;
// Boundary marks of the points while the boundary is built.
enum : uint8_t { kBndFree = 0, kBndStart = 1, kBndTaken = 2, kBndRefused = 3 };
constexpr uint64_t kBoundaryBuildLimit = 10000;

bool SameXyBnd(double ax, double ay, double bx, double by) {
    const double t = GeState().PointTolerance;
    return std::fabs(ax - bx) <= t && std::fabs(ay - by) <= t;
}

// The angle at v from the direction v->u to the direction v->w, in [0, 2 pi).
double TurnAngleBnd(const CGePoint& v, const CGePoint& u, const CGePoint& w) {
    double a = v.AngleTo(w) - v.AngleTo(u);
    if (a < 0) a += 2 * kBndPi;
    return a;
}

}  // namespace

void CQyTIN::AddBoundaryCandidate(CTinPoint* point, double distance, double angle) {
    boundaryCandidates.Append(new CBandCand(point, distance, angle));
}

void CQyTIN::PruneBoundaryCandidates(double low, double high) {
    for (auto* o = boundaryCandidates.GetFirst(); o;) {
        auto* next = o->GetNextItem();
        auto* c = static_cast<CBandCand*>(o);
        if (c->angle < low || c->angle > high) boundaryCandidates.Delete(c);
        o = next;
    }
}

CTinPoint* CQyTIN::NearestBoundaryCandidate() const {
    CTinPoint* best = nullptr;
    double nearest = 1e12;
    for (auto* o = boundaryCandidates.GetFirst(); o; o = o->GetNextItem()) {
        auto* c = static_cast<CBandCand*>(o);
        if (c->distance < nearest) {
            nearest = c->distance;
            best = c->point;
        }
    }
    return best;
}

CTinPoint* CQyTIN::NextBoundaryPoint(CTinPoint* prev, CTinPoint* cur, double distance, double retryDistance) {
    const double window = distance == 0 ? kBndPi / 180 / 1000 : kBndPi / 180;
    if (!prev && !cur) {
        // The start: the leftmost point, the lowest of those, the first in the list of equal ones.
        CTinPoint* start = nullptr;
        for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) {
            auto* p = static_cast<CTinPoint*>(o);
            p->mark = kBndFree;
            if (!start || p->x < start->x || (p->x == start->x && p->y < start->y)) start = p;
        }
        if (start) start->mark = kBndStart;
        return start;
    }
    if (!prev) return nullptr;
    const bool first = cur == nullptr;
    const CGePoint at = first ? prev->Xy() : cur->Xy();
    const double reference = first ? 3 * kBndPi / 2 : at.AngleTo(prev->Xy());
    CTinPoint* found = nullptr;
    for (double reach = distance;; reach = retryDistance) {
        double top = 2 * window, low = window;
        for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) {
            auto* p = static_cast<CTinPoint*>(o);
            if (first ? p->mark != kBndFree : (p->mark == kBndTaken || p->mark == kBndRefused || p == prev || p == cur))
                continue;
            const double r = std::hypot(p->x - at.x, p->y - at.y);
            if (reach > 0 && r > reach) continue;
            double angle = at.AngleTo(p->Xy()) - reference;
            if (angle < 0) angle += 2 * kBndPi;
            if (angle >= 7 * kBndPi / 4) continue;
            if (angle > top) {
                top = angle;
                low = angle - window;
                PruneBoundaryCandidates(low, top);
                AddBoundaryCandidate(p, r, angle);
            } else if (angle > low) {
                AddBoundaryCandidate(p, r, angle);
            }
        }
        found = NearestBoundaryCandidate();
        ClearBoundaryCandidates();
        if (found || !(retryDistance > reach)) break;
    }
    if (found) found->mark = kBndTaken;
    return found;
}

bool CQyTIN::CrossesBoundary(const CTinPoint* s0, const CTinPoint* s1) const {
    const uint64_t count = boundaryCount;
    if (count <= 2) return false;
    for (uint64_t k = count - 2; k >= 1; --k) {
        CGePoint e0 = boundary[k - 1]->Xy();
        const CGePoint e1 = boundary[k]->Xy();
        // The first edge starts at the start point, which closes the ring: it is pulled in a little so that
        // the closing segment does not count as crossing it.
        if (k == 1) e0 = {e0.x + (e1.x - e0.x) * 0.001, e0.y + (e1.y - e0.y) * 0.001};
        const double d = (s1->x - s0->x) * (e1.y - e0.y) - (s1->y - s0->y) * (e1.x - e0.x);
        const CGeLine edge{e0.x, e0.y, e1.x, e1.y};
        const bool parallel = d >= -1e-7 && d <= 1e-7;
        if (parallel) {
            const int side = edge.ClassifyPoint(s0->Xy(), 0);
            if (side == kGeSideLeft || side == kGeSideRight) continue;
        }
        const CGePoint* touched = SameXyBnd(s1->x, s1->y, e0.x, e0.y) ? &e1
                                  : SameXyBnd(s1->x, s1->y, e1.x, e1.y) ? &e0 : nullptr;
        if (touched) {
            if (!parallel) return true;
            const double a = TurnAngleBnd(s1->Xy(), s0->Xy(), *touched);
            if (a > kBndPi - 0.01 && a < kBndPi + 0.01) return true;
            continue;
        }
        if (parallel) continue;
        const double s = -((s0->x - e0.x) * (e1.y - e0.y) - (s0->y - e0.y) * (e1.x - e0.x)) / d;
        if (s < 0 || s > 1) continue;
        double t = -1;
        if (edge.SegmentIntersection(CGeLine{s0->x, s0->y, s1->x, s1->y}, &t) == 2 && t >= 0 && t <= 1) return true;
    }
    return false;
}

bool CQyTIN::MakeBoundary(TinBoundaryProgressFn progress, void* user) {
    const double d = boundarySearchDistance;
    boundaryCount = 0;
    boundaryDefined = false;
    ClearBoundaryCandidates();
    CTinPoint* start = NextBoundaryPoint(nullptr, nullptr, d, 2 * d);
    if (!start) return false;
    CTinPoint* firstStep = NextBoundaryPoint(start, nullptr, d, 2 * d);
    if (!firstStep) return false;
    if (progress) progress(0, 0, user);
    boundary[0] = start;
    boundary[1] = firstStep;
    boundaryCount = 2;
    bool ok = false;
    // Every pass either takes a point or refuses one for good, so the walk ends.
    for (;;) {
        CTinPoint* prev = boundary[boundaryCount - 2];
        CTinPoint* cur = boundary[boundaryCount - 1];
        CTinPoint* s = NextBoundaryPoint(prev, cur, d, 2 * d);
        if (!s) break;
        if (boundaryCount >= 3 && CrossesBoundary(cur, s)) {
            s->mark = kBndRefused;
            continue;
        }
        if (s == start) {
            ok = true;
            break;
        }
        if (boundaryCount >= kBoundaryBuildLimit) break;
        boundary[boundaryCount++] = s;
        if (progress && progress(1, boundaryCount, user) == 0) break;
    }
    if (progress) progress(2, 0, user);
    boundaryDefined = ok;
    if (!ok) boundaryCount = 0;
    return ok;
}
