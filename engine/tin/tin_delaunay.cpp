#include "tin/tin_delaunay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tin/tin_predicates.h"

namespace {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
constexpr double kMaxTinCoordinate = 1e70;

// Squared radius and centre of the circle through three points (infinite or not a number when they are
// collinear).
double CircumRadius2(double ax, double ay, double bx, double by, double cx, double cy) {
    const double dx = bx - ax, dy = by - ay, ex = cx - ax, ey = cy - ay;
    const double bl = dx * dx + dy * dy, cl = ex * ex + ey * ey;
    const double d = 0.5 / (dx * ey - dy * ex);
    const double x = (ey * bl - dy * cl) * d, y = (dx * cl - ex * bl) * d;
    return x * x + y * y;
}

void CircumCentre(double ax, double ay, double bx, double by, double cx, double cy, double& ox, double& oy) {
    const double dx = bx - ax, dy = by - ay, ex = cx - ax, ey = cy - ay;
    const double bl = dx * dx + dy * dy, cl = ex * ex + ey * ey;
    const double d = 0.5 / (dx * ey - dy * ex);
    ox = ax + (ey * bl - dy * cl) * d;
    oy = ay + (dx * cl - ex * bl) * d;
}

// Triangles are kept clockwise (y up) while building, as half-edges: half-edge t runs from tris[t] to the
// next vertex of its triangle, and halfEdges[t] is the opposite half-edge of the neighbouring triangle
// (kNone on the convex hull). The hull is a ring of point indices, clockwise, with a hash by angle
// around the centre that finds a hull vertex near a new point.
class DelaunayBuilder {
public:
    DelaunayBuilder(const double* x, const double* y, size_t n) : x_(x), y_(y), n_(n) {}

    // False when cancelled.
    bool Run(TinDelaunayProgressFn progress, void* user);

    std::vector<uint32_t> tris;      // indices into the sorted points
    std::vector<uint32_t> original;  // the caller's index of each sorted point
    const std::vector<uint32_t>& HalfEdges() const { return halfEdges; }
    double SortedX(size_t k) const { return sortedX[k]; }
    double SortedY(size_t k) const { return sortedY[k]; }

private:
    std::vector<double> sortedX, sortedY;
    const double* x_;
    const double* y_;
    size_t n_;
    std::vector<uint32_t> halfEdges;
    std::vector<uint32_t> hullPrev, hullNext, hullTri, hullHash;
    std::vector<uint32_t> edgeStack;
    uint32_t hullStart = 0;
    double cx_ = 0, cy_ = 0;

    int Orient(uint32_t p, uint32_t a, uint32_t b) const { return TinOrient(x_[p], y_[p], x_[a], y_[a], x_[b], y_[b]); }

    size_t HashKey(double px, double py) const {
        const double dx = px - cx_, dy = py - cy_;
        const double sum = std::fabs(dx) + std::fabs(dy);
        if (!(sum > 0)) return 0;
        const double p = dx / sum;
        const double angle = (dy > 0 ? 3 - p : 1 + p) / 4;  // pseudo-angle in [0, 1]
        const auto k = static_cast<size_t>(angle * static_cast<double>(hullHash.size()));
        return k % hullHash.size();
    }
    void Link(uint32_t a, uint32_t b) {
        halfEdges[a] = b;
        if (b != kNone) halfEdges[b] = a;
    }
    uint32_t AddTriangle(uint32_t i0, uint32_t i1, uint32_t i2, uint32_t a, uint32_t b, uint32_t c) {
        const auto t = static_cast<uint32_t>(tris.size());
        tris.push_back(i0);
        tris.push_back(i1);
        tris.push_back(i2);
        halfEdges.resize(halfEdges.size() + 3, kNone);
        Link(t, a);
        Link(t + 1, b);
        Link(t + 2, c);
        return t;
    }
    uint32_t Legalize(uint32_t a);
    bool SplitHullEdge(uint32_t start, uint32_t p);
};

// Flips edge a and those it uncovers until each passes the empty-circle test; returns the half-edge that
// follows a's triangle's third vertex once the flips are done (the new hull edge of the caller).
uint32_t DelaunayBuilder::Legalize(uint32_t a) {
    size_t depth = 0;
    uint32_t ar = 0;
    for (;;) {
        const uint32_t b = halfEdges[a];
        const uint32_t a0 = a - a % 3;
        ar = a0 + (a + 2) % 3;
        if (b == kNone) {
            if (depth == 0) break;
            a = edgeStack[--depth];
            continue;
        }
        const uint32_t b0 = b - b % 3;
        const uint32_t al = a0 + (a + 1) % 3;
        const uint32_t bl = b0 + (b + 2) % 3;
        const uint32_t p0 = tris[ar], pr = tris[a], pl = tris[al], p1 = tris[bl];
        // (p0, pr, pl) is clockwise: p1 lies in its circle when the counter-clockwise test says so.
        const bool illegal = TinInCircle(x_[p0], y_[p0], x_[pl], y_[pl], x_[pr], y_[pr], x_[p1], y_[p1]) > 0;
        if (!illegal) {
            if (depth == 0) break;
            a = edgeStack[--depth];
            continue;
        }
        tris[a] = p1;
        tris[b] = p0;
        const uint32_t hbl = halfEdges[bl];
        if (hbl == kNone) {
            // The flipped edge had the hull on its other side: the hull now reaches it through a.
            // The hull edge starts at its first vertex, which names it, except while the point being added
            // rebuilds that part of the ring: then the ring is walked (bounded: it may still hold vertices that
            // point hides).
            const uint32_t first = tris[bl];
            if (hullTri[first] == bl) {
                hullTri[first] = a;
            } else {
                uint32_t e = hullStart;
                for (size_t steps = 0; steps < n_; ++steps) {
                    if (hullTri[e] == bl) {
                        hullTri[e] = a;
                        break;
                    }
                    e = hullPrev[e];
                    if (e == hullStart) break;
                }
            }
        }
        Link(a, hbl);
        Link(b, halfEdges[ar]);
        Link(ar, bl);
        const uint32_t br = b0 + (b + 1) % 3;
        if (depth == edgeStack.size()) edgeStack.push_back(br);
        else edgeStack[depth] = br;
        ++depth;
    }
    return ar;
}

// A point that sees no hull edge may lie on one (collinear survey points): it splits the edge and the
// triangle behind it. False when it lies on no edge (it equals a point already taken).
bool DelaunayBuilder::SplitHullEdge(uint32_t start, uint32_t p) {
    uint32_t e = start;
    do {
        const uint32_t q = hullNext[e];
        if (Orient(p, e, q) == 0) {
            const double ux = x_[q] - x_[e], uy = y_[q] - y_[e];
            const double along = (x_[p] - x_[e]) * ux + (y_[p] - y_[e]) * uy;
            if (along > 0 && along < ux * ux + uy * uy) {
                const uint32_t h = hullTri[e];
                const uint32_t h0 = h - h % 3;
                const uint32_t next = h0 + (h + 1) % 3;
                const uint32_t prev = h0 + (h + 2) % 3;
                const uint32_t r = tris[prev];
                const uint32_t twinQr = halfEdges[next];
                tris[next] = p;  // (e, q, r) becomes (e, p, r) ...
                const uint32_t t2 = AddTriangle(p, q, r, kNone, twinQr, next);  // ... and (p, q, r)
                hullNext[e] = p;
                hullPrev[p] = e;
                hullNext[p] = q;
                hullPrev[q] = p;
                hullTri[e] = h;
                hullTri[p] = t2;
                hullHash[HashKey(x_[p], y_[p])] = p;
                Legalize(prev);
                Legalize(t2 + 1);
                return true;
            }
        }
        e = q;
    } while (e != start);
    return false;
}

bool DelaunayBuilder::Run(TinDelaunayProgressFn progress, void* user) {
    if (n_ < 3) return true;
    double minX = x_[0], maxX = x_[0], minY = y_[0], maxY = y_[0];
    for (size_t i = 1; i < n_; ++i) {
        minX = std::min(minX, x_[i]);
        maxX = std::max(maxX, x_[i]);
        minY = std::min(minY, y_[i]);
        maxY = std::max(maxY, y_[i]);
    }
    const double mx = (minX + maxX) / 2, my = (minY + maxY) / 2;
    auto dist2 = [&](size_t i, double px, double py) {
        const double dx = x_[i] - px, dy = y_[i] - py;
        return dx * dx + dy * dy;
    };

    // Seed: the point nearest the middle, its nearest other point, and the third point that makes the
    // smallest circle with them.
    uint32_t i0 = 0, i1 = kNone, i2 = kNone;
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < n_; ++i) {
        const double d = dist2(i, mx, my);
        if (d < best) {
            best = d;
            i0 = static_cast<uint32_t>(i);
        }
    }
    best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < n_; ++i) {
        const double d = dist2(i, x_[i0], y_[i0]);
        if (d > 0 && d < best) {
            best = d;
            i1 = static_cast<uint32_t>(i);
        }
    }
    if (i1 == kNone) return true;
    best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < n_; ++i) {
        if (i == i0 || i == i1) continue;
        const double r = CircumRadius2(x_[i0], y_[i0], x_[i1], y_[i1], x_[i], y_[i]);
        if (r < best && Orient(i0, i1, static_cast<uint32_t>(i)) != 0) {
            best = r;
            i2 = static_cast<uint32_t>(i);
        }
    }
    if (i2 == kNone) {
        // The circle test can miss a far point of a nearly flat set: any point off the line will do.
        for (size_t i = 0; i < n_ && i2 == kNone; ++i)
            if (Orient(i0, i1, static_cast<uint32_t>(i)) != 0) i2 = static_cast<uint32_t>(i);
        if (i2 == kNone) return true;  // all points on one line
    }
    if (Orient(i0, i1, i2) > 0) std::swap(i1, i2);
    CircumCentre(x_[i0], y_[i0], x_[i1], y_[i1], x_[i2], y_[i2], cx_, cy_);
    if (!std::isfinite(cx_) || !std::isfinite(cy_)) {
        cx_ = (x_[i0] + x_[i1] + x_[i2]) / 3;
        cy_ = (y_[i0] + y_[i1] + y_[i2]) / 3;
    }

    // Points by distance from the seed circle's centre; equal points end up side by side.
    struct Order {
        double d;
        uint32_t i;
    };
    std::vector<Order> order(n_);
    for (size_t i = 0; i < n_; ++i) order[i] = {dist2(i, cx_, cy_), static_cast<uint32_t>(i)};
    std::sort(order.begin(), order.end(), [&](const Order& a, const Order& b) {
        if (a.d != b.d) return a.d < b.d;
        if (x_[a.i] != x_[b.i]) return x_[a.i] < x_[b.i];
        if (y_[a.i] != y_[b.i]) return y_[a.i] < y_[b.i];
        return a.i < b.i;
    });

    // From here on the points are taken in that order from arrays of their own: the ring of the hull and the
    // triangles being flipped are then points added shortly before, close together in memory.
    original.resize(n_);
    sortedX.resize(n_);
    sortedY.resize(n_);
    uint32_t s0 = 0, s1 = 0, s2 = 0;
    for (size_t k = 0; k < n_; ++k) {
        const uint32_t i = order[k].i;
        original[k] = i;
        sortedX[k] = x_[i];
        sortedY[k] = y_[i];
        if (i == i0) s0 = static_cast<uint32_t>(k);
        if (i == i1) s1 = static_cast<uint32_t>(k);
        if (i == i2) s2 = static_cast<uint32_t>(k);
    }
    std::vector<Order>().swap(order);
    x_ = sortedX.data();
    y_ = sortedY.data();
    i0 = s0;
    i1 = s1;
    i2 = s2;

    const size_t maxTriangles = 2 * n_;
    tris.reserve(maxTriangles * 3);
    halfEdges.reserve(maxTriangles * 3);
    hullPrev.assign(n_, kNone);
    hullNext.assign(n_, kNone);
    hullTri.assign(n_, kNone);
    hullHash.assign(static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(n_)))), kNone);

    hullStart = i0;
    hullNext[i0] = hullPrev[i2] = i1;
    hullNext[i1] = hullPrev[i0] = i2;
    hullNext[i2] = hullPrev[i1] = i0;
    hullTri[i0] = 0;
    hullTri[i1] = 1;
    hullTri[i2] = 2;
    hullHash[HashKey(x_[i0], y_[i0])] = i0;
    hullHash[HashKey(x_[i1], y_[i1])] = i1;
    hullHash[HashKey(x_[i2], y_[i2])] = i2;
    AddTriangle(i0, i1, i2, kNone, kNone, kNone);

    for (size_t k = 0; k < n_; ++k) {
        if (progress && (k & 0xFFFF) == 0xFFFF && progress(k, n_, user) == 0) return false;
        const auto i = static_cast<uint32_t>(k);
        const double px = x_[i], py = y_[i];
        if (k > 0 && px == x_[i - 1] && py == y_[i - 1]) continue;  // an equal point
        if (i == i0 || i == i1 || i == i2) continue;
        if ((px == x_[i0] && py == y_[i0]) || (px == x_[i1] && py == y_[i1]) || (px == x_[i2] && py == y_[i2]))
            continue;

        // A hull vertex near the point, then the first hull edge that it sees.
        uint32_t start = hullStart;
        const size_t key = HashKey(px, py);
        for (size_t j = 0; j < hullHash.size(); ++j) {
            const uint32_t h = hullHash[(key + j) % hullHash.size()];
            if (h != kNone && h != hullNext[h]) {
                start = h;
                break;
            }
        }
        start = hullPrev[start];
        uint32_t e = start;
        for (;;) {
            const uint32_t q = hullNext[e];
            if (Orient(i, e, q) > 0) break;
            e = q;
            if (e == start) {
                e = kNone;
                break;
            }
        }
        if (e == kNone) {
            SplitHullEdge(start, i);
            continue;
        }

        uint32_t t = AddTriangle(e, i, hullNext[e], kNone, kNone, hullTri[e]);
        hullTri[i] = Legalize(t + 2);
        hullTri[e] = t;
        uint32_t next = hullNext[e];
        for (uint32_t q = hullNext[next]; Orient(i, next, q) > 0; q = hullNext[next]) {
            t = AddTriangle(next, i, q, hullTri[i], kNone, hullTri[next]);
            hullTri[i] = Legalize(t + 2);
            hullNext[next] = next;  // off the hull
            next = q;
        }
        if (e == start) {
            for (uint32_t q = hullPrev[e]; Orient(i, q, e) > 0; q = hullPrev[e]) {
                t = AddTriangle(q, i, e, kNone, hullTri[e], hullTri[q]);
                Legalize(t + 2);
                hullTri[q] = t;
                hullNext[e] = e;
                e = q;
            }
        }
        hullStart = hullPrev[i] = e;
        hullNext[e] = hullPrev[next] = i;
        hullNext[i] = next;
        hullHash[HashKey(px, py)] = i;
        hullHash[HashKey(x_[e], y_[e])] = e;
    }
    return true;
}

// The triangles of the builder, counter-clockwise, and with `halfEdges` their neighbours and the points kept.
TinDelaunayMesh MakeDelaunay(const double* x, const double* y, size_t n, TinDelaunayProgressFn progress, void* user,
                             bool halfEdges) {
    TinDelaunayMesh result;
    // Indices of half-edges must fit 32 bits: 6 per point.
    if (!x || !y || n < 3 || n > 600000000u) return result;
    // The exact circle test multiplies four coordinate differences: beyond this they would overflow.
    for (size_t i = 0; i < n; ++i)
        if (!(std::fabs(x[i]) <= kMaxTinCoordinate && std::fabs(y[i]) <= kMaxTinCoordinate)) return result;
    DelaunayBuilder builder(x, y, n);
    if (!builder.Run(progress, user)) {
        result.cancelled = true;
        return result;
    }
    if (builder.tris.empty()) return result;
    // Counter-clockwise for the caller: triangle (v0, v1, v2) becomes (v0, v2, v1), so that the half-edge
    // 3t + j of the caller is the builder's 3t + 2 - j run the other way.
    const std::vector<uint32_t>& original = builder.original;
    const std::vector<uint32_t>& tris = builder.tris;
    result.mesh.corners.resize(tris.size());
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        result.mesh.corners[t] = original[tris[t]];
        result.mesh.corners[t + 1] = original[tris[t + 2]];
        result.mesh.corners[t + 2] = original[tris[t + 1]];
    }
    if (!halfEdges) return result;
    const std::vector<uint32_t>& twins = builder.HalfEdges();
    auto mirror = [](uint32_t h) { return h == kNone ? kTinNoEdge : h - h % 3 + 2 - h % 3; };
    result.mesh.twins.resize(tris.size());
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
        for (size_t j = 0; j < 3; ++j) result.mesh.twins[t + j] = mirror(twins[t + 2 - j]);
    // Equal points lie side by side in the builder's order, the first of them the one it took.
    result.kept.resize(n);
    uint32_t first = 0;
    for (size_t k = 0; k < n; ++k) {
        if (k == 0 || builder.SortedX(k) != builder.SortedX(k - 1) || builder.SortedY(k) != builder.SortedY(k - 1))
            first = original[k];
        result.kept[original[k]] = first;
    }
    return result;
}

}  // namespace

TinDelaunayMesh TinDelaunayHalfEdges(const double* x, const double* y, size_t n, TinDelaunayProgressFn progress,
                                     void* user) {
    return MakeDelaunay(x, y, n, progress, user, true);
}

TinDelaunayResult TinDelaunay(const double* x, const double* y, size_t n, TinDelaunayProgressFn progress, void* user) {
    TinDelaunayMesh mesh = MakeDelaunay(x, y, n, progress, user, false);
    TinDelaunayResult result;
    result.cancelled = mesh.cancelled;
    result.triangles = std::move(mesh.mesh.corners);
    return result;
}
