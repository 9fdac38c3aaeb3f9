// The automatic boundary: a gift-wrapping walk round the points. Without a search distance it gives the
// convex hull; with one, each step only looks that far (twice as far when nothing lies so near), so that the
// outline follows concave edges of the survey.

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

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

// The points in list order and, per square cell, the list positions of those inside it (ascending).
struct CQyTIN::BoundaryPointCells {
    std::vector<CTinPoint*> byPosition;
    std::vector<std::vector<uint32_t>> cells;
    double x0 = 0, y0 = 0, size = 1;
    uint64_t columns = 1, rows = 1;

    BoundaryPointCells(const CQyList& points, double x0, double y0, double x1, double y1, double reach)
        : x0(x0), y0(y0), size(reach) {
        byPosition.reserve(points.Count());
        for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) byPosition.push_back(static_cast<CTinPoint*>(o));
        // About as many cells as points at most.
        const double most = std::max<double>(1, static_cast<double>(byPosition.size()));
        if (!std::isfinite(x1 - x0) || !std::isfinite(y1 - y0) || !(size > 0) || !std::isfinite(size)) {
            // Extents beyond any cell size (points near the largest numbers): one cell holds them all.
            size = std::numeric_limits<double>::infinity();
        } else {
            while (std::max(x1 - x0, size) / size * (std::max(y1 - y0, size) / size) > most) size *= 2;
            columns = static_cast<uint64_t>((x1 - x0) / size) + 1;
            rows = static_cast<uint64_t>((y1 - y0) / size) + 1;
        }
        cells.resize(columns * rows);
        for (uint32_t i = 0; i < byPosition.size(); ++i) cells[CellOf(byPosition[i]->x, byPosition[i]->y)].push_back(i);
    }
    // A position in whole cells, within [0, count - 1] (NaN and overflowing positions included).
    static uint64_t CellStep(double cells, uint64_t count) {
        if (!(cells > 0)) return 0;
        return cells >= static_cast<double>(count - 1) ? count - 1 : static_cast<uint64_t>(cells);
    }
    uint64_t Column(double x) const { return CellStep((x - x0) / size, columns); }
    uint64_t Row(double y) const { return CellStep((y - y0) / size, rows); }
    size_t CellOf(double x, double y) const { return Row(y) * columns + Column(x); }
    // The points of the cells meeting the square of half side `reach` round (x, y), in list order.
    void Near(double x, double y, double reach, std::vector<CTinPoint*>& out) const {
        std::vector<uint32_t> found;
        for (uint64_t r = Row(y - reach); r <= Row(y + reach); ++r)
            for (uint64_t c = Column(x - reach); c <= Column(x + reach); ++c) {
                const auto& cell = cells[r * columns + c];
                found.insert(found.end(), cell.begin(), cell.end());
            }
        std::sort(found.begin(), found.end());
        out.clear();
        for (uint32_t i : found) out.push_back(byPosition[i]);
    }
};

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
    std::vector<CTinPoint*> near;
    for (double reach = distance;; reach = retryDistance) {
        double top = 2 * window, low = window;
        auto consider = [&](CTinPoint* p) {
            if (first ? p->mark != kBndFree : (p->mark == kBndTaken || p->mark == kBndRefused || p == prev || p == cur))
                return;
            const double r = std::hypot(p->x - at.x, p->y - at.y);
            if (reach > 0 && r > reach) return;
            double angle = at.AngleTo(p->Xy()) - reference;
            if (angle < 0) angle += 2 * kBndPi;
            if (angle >= 7 * kBndPi / 4) return;
            if (angle > top) {
                top = angle;
                low = angle - window;
                PruneBoundaryCandidates(low, top);
                AddBoundaryCandidate(p, r, angle);
            } else if (angle > low) {
                AddBoundaryCandidate(p, r, angle);
            }
        };
        // Within a reach, the points filed near the measuring point stand for the whole list, in its order.
        if (boundaryCells && reach > 0) {
            boundaryCells->Near(at.x, at.y, reach, near);
            for (CTinPoint* p : near) consider(p);
        } else {
            for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) consider(static_cast<CTinPoint*>(o));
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
    std::unique_ptr<BoundaryPointCells> cells;
    if (d > 0 && points.Count() > 1000) {
        UpdateExtents();
        cells = std::make_unique<BoundaryPointCells>(points, xmin, ymin, xmax, ymax, d);
        boundaryCells = cells.get();
    }
    const bool ok = WalkBoundary(progress, user);
    boundaryCells = nullptr;
    return ok;
}

bool CQyTIN::WalkBoundary(TinBoundaryProgressFn progress, void* user) {
    const double d = boundarySearchDistance;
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
