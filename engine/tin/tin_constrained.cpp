#include "tin/tin_constrained.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "tin/tin_predicates.h"

namespace {

uint32_t NextEdge(uint32_t h) { return h % 3 == 2 ? h - 2 : h + 1; }
uint32_t PrevEdge(uint32_t h) { return h % 3 == 0 ? h + 2 : h - 1; }

using PointPair = std::pair<uint32_t, uint32_t>;

// Marks of an edge the ring runs along, kept on both of its half-edges.
constexpr uint8_t kOnRing = 2;    // a segment of the ring: never flipped
constexpr uint8_t kOddRuns = 1;   // the ring runs along it an odd number of times: inside changes there

// The Delaunay triangulation being made constrained, as half-edges (tin_delaunay.h).
class ConstrainedMesh {
public:
    ConstrainedMesh(const double* x, const double* y, size_t n, TinHalfEdges& mesh)
        : x_(x), y_(y), corners_(mesh.corners), twins_(mesh.twins), vertexEdge_(n, kTinNoEdge),
          marks_(mesh.corners.size(), 0) {
        for (uint32_t h = 0; h < corners_.size(); ++h) vertexEdge_[corners_[h]] = h;
    }

    // Makes the segment from u to v an edge, as pieces between the points that lie exactly on it; the
    // pieces are appended in order. False when the segment crosses a segment of the ring made before.
    bool InsertSegment(uint32_t u, uint32_t v, std::vector<PointPair>& pieces);
    // Flips the edges changed so far that are not segments of the ring until they pass the empty-circle test.
    void RestoreDelaunay();
    // Inside (1) or outside (0) of every triangle by the even-odd rule, walking from the convex hull; false
    // when the walk meets a triangle from two sides with two answers (a ring that could not be made whole).
    bool InsideByRing(std::vector<uint8_t>& inside) const;
    // A half-edge along the edge between a and b, in either direction; kTinNoEdge when they are not joined.
    uint32_t FindEdge(uint32_t a, uint32_t b);

private:
    const double* x_;
    const double* y_;
    std::vector<uint32_t>& corners_;
    std::vector<uint32_t>& twins_;
    std::vector<uint32_t> vertexEdge_;  // a half-edge leaving each point
    std::vector<uint8_t> marks_;        // kOnRing, kOddRuns per half-edge
    std::vector<uint32_t> around_;
    std::vector<PointPair> crossed_;
    std::vector<PointPair> touched_;         // edges to test once the ring is in place

    int Orient(uint32_t a, uint32_t b, uint32_t c) const {
        return TinOrient(x_[a], y_[a], x_[b], y_[b], x_[c], y_[c]);
    }
    // Whether p lies on the open segment from a to b.
    bool Between(uint32_t a, uint32_t b, uint32_t p) const {
        if (Orient(a, b, p) != 0) return false;
        // On the line: the signs of the products below are exact (each difference keeps its sign when rounded).
        const double ax = x_[p] - x_[a], ay = y_[p] - y_[a], bx = x_[p] - x_[b], by = y_[p] - y_[b];
        return ax * bx + ay * by < 0;
    }
    // Whether the open segments a-b and c-d cross.
    bool Cross(uint32_t a, uint32_t b, uint32_t c, uint32_t d) const {
        return Orient(a, b, c) * Orient(a, b, d) < 0 && Orient(c, d, a) * Orient(c, d, b) < 0;
    }
    void Link(uint32_t a, uint32_t b) {
        twins_[a] = b;
        if (b != kTinNoEdge) twins_[b] = a;
    }
    void Around(uint32_t a);
    bool Convex(uint32_t e) const;
    void Flip(uint32_t e);
    bool Recover(uint32_t u, uint32_t w);
};

// The half-edges leaving a, counter-clockwise, into around_ (from the hull when a lies on it).
void ConstrainedMesh::Around(uint32_t a) {
    around_.clear();
    const uint32_t start = vertexEdge_[a];
    if (start == kTinNoEdge) return;
    const size_t limit = corners_.size();
    uint32_t e = start;
    for (size_t guard = 0; guard < limit; ++guard) {
        const uint32_t t = twins_[e];
        if (t == kTinNoEdge || NextEdge(t) == start) break;
        e = NextEdge(t);
    }
    const uint32_t first = e;
    for (size_t guard = 0; guard < limit; ++guard) {
        around_.push_back(e);
        const uint32_t t = twins_[PrevEdge(e)];
        if (t == kTinNoEdge || t == first) break;
        e = t;
    }
}

uint32_t ConstrainedMesh::FindEdge(uint32_t a, uint32_t b) {
    Around(a);
    for (uint32_t e : around_) {
        if (corners_[NextEdge(e)] == b) return e;
        if (corners_[PrevEdge(e)] == b) return PrevEdge(e);
    }
    return kTinNoEdge;
}

// Whether the two triangles of e make a strictly convex quadrilateral, so that e can be flipped.
bool ConstrainedMesh::Convex(uint32_t e) const {
    const uint32_t t = twins_[e];
    if (t == kTinNoEdge) return false;
    const uint32_t a = corners_[e], b = corners_[t], c = corners_[PrevEdge(e)], d = corners_[PrevEdge(t)];
    return Orient(a, d, c) > 0 && Orient(d, b, c) > 0;
}

// e runs from a to b in triangle (a, b, c), its twin from b to a in (b, a, d): they become (a, d, c) and
// (b, c, d), in the same six half-edges.
void ConstrainedMesh::Flip(uint32_t e) {
    const uint32_t t = twins_[e];
    const uint32_t n1 = NextEdge(e), n2 = NextEdge(t);
    const uint32_t a = corners_[e], b = corners_[t], c = corners_[PrevEdge(e)], d = corners_[PrevEdge(t)];
    const uint32_t twinN1 = twins_[n1], twinN2 = twins_[n2];
    const uint8_t markN1 = marks_[n1], markN2 = marks_[n2];
    corners_[n1] = d;
    corners_[n2] = c;
    Link(e, twinN2);
    marks_[e] = markN2;
    Link(t, twinN1);
    marks_[t] = markN1;
    Link(n1, n2);
    marks_[n1] = marks_[n2] = 0;
    vertexEdge_[a] = e;
    vertexEdge_[b] = t;
    touched_.insert(touched_.end(), {{c, d}, {a, d}, {d, b}, {b, c}, {c, a}});
}

// Flips the edges in crossed_, all crossing the segment u-w, until none does (each flip that leaves a
// crossing edge puts it back in the queue; an edge whose quadrilateral is not convex waits its turn).
bool ConstrainedMesh::Recover(uint32_t u, uint32_t w) {
    std::deque<PointPair> queue(crossed_.begin(), crossed_.end());
    size_t stalled = 0;
    while (!queue.empty()) {
        const PointPair ab = queue.front();
        queue.pop_front();
        const uint32_t e = FindEdge(ab.first, ab.second);
        if (e == kTinNoEdge || twins_[e] == kTinNoEdge) return false;
        if (!Convex(e)) {
            queue.push_back(ab);
            if (++stalled > queue.size()) return false;
            continue;
        }
        stalled = 0;
        const uint32_t c = corners_[PrevEdge(e)], d = corners_[PrevEdge(twins_[e])];
        Flip(e);
        if (Cross(c, d, u, w)) queue.push_back({c, d});
    }
    return true;
}

bool ConstrainedMesh::InsertSegment(uint32_t u, uint32_t v, std::vector<PointPair>& pieces) {
    if (vertexEdge_[v] == kTinNoEdge) return false;
    while (u != v) {
        // The piece ends at v or at the first point on the way; it runs along an edge or crosses some.
        uint32_t w = kTinNoEdge, cross = kTinNoEdge;
        Around(u);
        for (uint32_t e : around_) {
            const uint32_t b = corners_[NextEdge(e)], c = corners_[PrevEdge(e)];
            if (b == v || c == v) w = v;
            else if (Between(u, v, b)) w = b;
            else if (Between(u, v, c)) w = c;
            else if (Orient(u, b, v) > 0 && Orient(u, c, v) < 0) cross = NextEdge(e);
            if (w != kTinNoEdge || cross != kTinNoEdge) break;
        }
        if (w == kTinNoEdge) {
            if (cross == kTinNoEdge) return false;
            // Walk along the segment through the triangles it crosses: each crossed edge has its first point
            // right of u->v and its second left.
            crossed_.clear();
            for (uint32_t h = cross;;) {
                const uint32_t t = twins_[h];
                if ((marks_[h] & kOnRing) || t == kTinNoEdge || crossed_.size() > corners_.size()) return false;
                crossed_.push_back({corners_[h], corners_[t]});
                const uint32_t d = corners_[PrevEdge(t)];
                const int side = d == v ? 0 : Orient(u, v, d);
                if (side == 0) {
                    w = d;
                    break;
                }
                h = side > 0 ? NextEdge(t) : PrevEdge(t);
            }
            if (!Recover(u, w)) return false;
        }
        const uint32_t e = FindEdge(u, w);
        if (e == kTinNoEdge) return false;
        for (uint32_t h : {e, twins_[e]})
            if (h != kTinNoEdge) marks_[h] = static_cast<uint8_t>((marks_[h] ^ kOddRuns) | kOnRing);
        pieces.push_back({u, w});
        u = w;
    }
    return true;
}

void ConstrainedMesh::RestoreDelaunay() {
    while (!touched_.empty()) {
        const PointPair ab = touched_.back();
        touched_.pop_back();
        const uint32_t e = FindEdge(ab.first, ab.second);
        if (e == kTinNoEdge || (marks_[e] & kOnRing) || twins_[e] == kTinNoEdge) continue;
        const uint32_t a = corners_[e], b = corners_[NextEdge(e)], c = corners_[PrevEdge(e)], d = corners_[PrevEdge(twins_[e])];
        if (TinInCircle(x_[a], y_[a], x_[b], y_[b], x_[c], y_[c], x_[d], y_[d]) <= 0 || !Convex(e)) continue;
        Flip(e);  // its four outer edges go back on the stack
    }
}

bool ConstrainedMesh::InsideByRing(std::vector<uint8_t>& inside) const {
    constexpr uint8_t kUnknown = 2;
    const size_t triangles = corners_.size() / 3;
    inside.assign(triangles, kUnknown);
    std::vector<uint32_t> stack;
    bool consistent = true;
    auto reach = [&](uint32_t triangle, uint8_t side) {
        if (inside[triangle] == kUnknown) {
            inside[triangle] = side;
            stack.push_back(triangle);
        } else if (inside[triangle] != side) {
            consistent = false;
        }
    };
    for (uint32_t h = 0; h < corners_.size(); ++h)
        if (twins_[h] == kTinNoEdge) reach(h / 3, marks_[h] & kOddRuns);
    while (!stack.empty()) {
        const uint32_t t = stack.back();
        stack.pop_back();
        for (uint32_t h = 3 * t; h < 3 * t + 3; ++h)
            if (twins_[h] != kTinNoEdge) reach(twins_[h] / 3, static_cast<uint8_t>(inside[t] ^ (marks_[h] & kOddRuns)));
    }
    return consistent;
}

// The triangles of a ring that crosses itself, where not every segment could be made an edge: a triangle is
// inside when no segment left out passes through it and a point inside it lies inside the ring by the
// even-odd rule. A triangle that a segment left out passes through lies partly outside: it is dropped,
// leaving that part of the inside uncovered (covering it would take new points where the segments cross).
// Every sign is exact, so that no triangle reaches outside however close the ring's parts come.
class CrossingRingInside {
public:
    CrossingRingInside(const double* x, const double* y, const std::vector<uint32_t>& ring,
                       std::vector<PointPair> leftOut)
        : x_(x), y_(y), ring_(ring), leftOut_(std::move(leftOut)) {}

    bool Inside(uint32_t a, uint32_t b, uint32_t c) const {
        for (const PointPair& s : leftOut_)
            if (PassesThrough(s.first, s.second, a, b, c)) return false;
        // A point strictly inside the triangle; a triangle too thin to hold its rounded centroid is dropped.
        const double px = (x_[a] + x_[b] + x_[c]) / 3, py = (y_[a] + y_[b] + y_[c]) / 3;
        if (TinOrient(x_[a], y_[a], x_[b], y_[b], px, py) <= 0 || TinOrient(x_[b], y_[b], x_[c], y_[c], px, py) <= 0 ||
            TinOrient(x_[c], y_[c], x_[a], y_[a], px, py) <= 0)
            return false;
        return OddCrossings(px, py);
    }

private:
    const double* x_;
    const double* y_;
    const std::vector<uint32_t>& ring_;
    std::vector<PointPair> leftOut_;

    int Orient(uint32_t a, uint32_t b, uint32_t c) const { return TinOrient(x_[a], y_[a], x_[b], y_[b], x_[c], y_[c]); }

    // Whether the open segment u-v meets the inside of the counter-clockwise triangle a, b, c: it does unless
    // the line of a side of the triangle, or the segment's own line, has them on its two sides (touching
    // allowed).
    bool PassesThrough(uint32_t u, uint32_t v, uint32_t a, uint32_t b, uint32_t c) const {
        if (std::max(x_[u], x_[v]) <= std::min({x_[a], x_[b], x_[c]}) ||
            std::min(x_[u], x_[v]) >= std::max({x_[a], x_[b], x_[c]}) ||
            std::max(y_[u], y_[v]) <= std::min({y_[a], y_[b], y_[c]}) ||
            std::min(y_[u], y_[v]) >= std::max({y_[a], y_[b], y_[c]}))
            return false;
        const uint32_t corners[3] = {a, b, c};
        for (int i = 0; i < 3; ++i) {
            const uint32_t p = corners[i], q = corners[(i + 1) % 3];
            if (Orient(p, q, u) <= 0 && Orient(p, q, v) <= 0) return false;
        }
        const int sa = Orient(u, v, a), sb = Orient(u, v, b), sc = Orient(u, v, c);
        return !((sa >= 0 && sb >= 0 && sc >= 0) || (sa <= 0 && sb <= 0 && sc <= 0));
    }

    // Even-odd count of the ring's segments that the ray from (px, py) to the right crosses; the point lies
    // on none of them.
    bool OddCrossings(double px, double py) const {
        bool odd = false;
        for (size_t i = 0; i < ring_.size(); ++i) {
            const uint32_t a = ring_[i], b = ring_[(i + 1) % ring_.size()];
            const bool aAbove = y_[a] > py, bAbove = y_[b] > py;
            if (aAbove == bAbove || (x_[a] < px && x_[b] < px)) continue;
            // Upwards the crossing lies right of the point when the point lies left of the segment.
            const int side = TinOrient(x_[a], y_[a], x_[b], y_[b], px, py);
            if (bAbove ? side > 0 : side < 0) odd = !odd;
        }
        return odd;
    }
};

// The order of a front that advances from the outline (half-edges of inside triangles on the outline, in
// order): each triangle is reached through its first edge, which the result gives.
std::vector<uint32_t> FrontOrder(const TinHalfEdges& mesh, const std::vector<uint8_t>& inside,
                                 const std::vector<uint32_t>& outline, std::vector<uint32_t>& position) {
    const std::vector<uint32_t>& twins = mesh.twins;
    const size_t triangles = inside.size();
    std::vector<uint32_t> order;
    position.assign(triangles, kTinNoEdge);
    auto take = [&](uint32_t h) {
        const uint32_t t = h / 3;
        if (!inside[t] || position[t] != kTinNoEdge) return;
        position[t] = static_cast<uint32_t>(order.size());
        order.push_back(h);
    };
    size_t reached = 0;
    auto advance = [&] {
        for (; reached < order.size(); ++reached) {
            const uint32_t h = order[reached];
            for (uint32_t e : {NextEdge(h), PrevEdge(h)})
                if (twins[e] != kTinNoEdge) take(twins[e]);
        }
    };
    for (uint32_t h : outline) take(h);
    advance();
    // Parts the outline did not reach (only where the ring crosses itself).
    for (uint32_t t = 0; t < triangles; ++t)
        if (inside[t] && position[t] == kTinNoEdge) {
            uint32_t first = 3 * t;
            for (uint32_t h = 3 * t; h < 3 * t + 3; ++h)
                if (twins[h] == kTinNoEdge || !inside[twins[h] / 3]) first = h;
            take(first);
            advance();
        }
    return order;
}

}  // namespace

TinConstrainedResult TinConstrainedDelaunay(const double* x, const double* y, size_t n,
                                            const std::vector<uint32_t>& ring, TinTriangleOrder triangleOrder,
                                            TinDelaunayProgressFn progress, void* user) {
    TinConstrainedResult result;
    if (ring.empty() && triangleOrder == TinTriangleOrder::kAsMade) {
        TinDelaunayResult all = TinDelaunay(x, y, n, progress, user);
        result.cancelled = all.cancelled;
        result.triangles = std::move(all.triangles);
        return result;
    }
    TinDelaunayMesh dt = TinDelaunayHalfEdges(x, y, n, progress, user);
    if (dt.cancelled) {
        result.cancelled = true;
        return result;
    }
    if (dt.mesh.corners.empty()) return result;
    const std::vector<uint32_t>& corners = dt.mesh.corners;
    const std::vector<uint32_t>& twins = dt.mesh.twins;
    const size_t triangles = corners.size() / 3;
    auto onOutline = [&](const std::vector<uint8_t>& inside, uint32_t h) {
        return inside[h / 3] && (twins[h] == kTinNoEdge || !inside[twins[h] / 3]);
    };

    // The ring's segments, each made an edge; the triangles inside it; its pieces in order on the outline.
    std::vector<uint8_t> inside;
    std::vector<uint32_t> outline;
    if (!ring.empty()) {
        ConstrainedMesh mesh(x, y, n, dt.mesh);
        std::vector<PointPair> pieces, leftOut;
        bool indicesValid = true;
        for (size_t i = 0; i < ring.size(); ++i) {
            const uint32_t a = ring[i], b = ring[(i + 1) % ring.size()];
            if (a >= n || b >= n) {
                indicesValid = false;
                continue;
            }
            if (dt.kept[a] != dt.kept[b] && !mesh.InsertSegment(dt.kept[a], dt.kept[b], pieces))
                leftOut.push_back({dt.kept[a], dt.kept[b]});
        }
        result.complete = indicesValid && leftOut.empty();
        mesh.RestoreDelaunay();
        if (!indicesValid) {
            inside.assign(triangles, 0);
        } else if (!result.complete || !mesh.InsideByRing(inside)) {
            result.complete = false;
            std::vector<uint32_t> keptRing(ring.size());
            for (size_t i = 0; i < ring.size(); ++i) keptRing[i] = dt.kept[ring[i]];
            const CrossingRingInside test(x, y, keptRing, std::move(leftOut));
            inside.assign(triangles, 0);
            for (size_t t = 0; t < triangles; ++t)
                inside[t] = test.Inside(corners[3 * t], corners[3 * t + 1], corners[3 * t + 2]);
        }
        if (triangleOrder == TinTriangleOrder::kFront)
            for (const PointPair& piece : pieces) {
                const uint32_t e = mesh.FindEdge(piece.first, piece.second);
                if (e == kTinNoEdge) continue;
                if (onOutline(inside, e)) outline.push_back(e);
                else if (twins[e] != kTinNoEdge && onOutline(inside, twins[e])) outline.push_back(twins[e]);
            }
    } else {
        inside.assign(triangles, 1);
        // The convex hull, walked from one of its edges: from the end of each, turn clockwise round that point
        // to the next.
        uint32_t start = kTinNoEdge;
        for (uint32_t h = 0; h < corners.size() && start == kTinNoEdge && triangleOrder == TinTriangleOrder::kFront; ++h)
            if (twins[h] == kTinNoEdge) start = h;
        for (uint32_t h = start; h != kTinNoEdge && outline.size() < corners.size();) {
            outline.push_back(h);
            uint32_t e = NextEdge(h);
            while (twins[e] != kTinNoEdge) e = NextEdge(twins[e]);
            if (e == start) break;
            h = e;
        }
    }

    if (triangleOrder == TinTriangleOrder::kAsMade) {
        result.triangles.reserve(corners.size());
        for (size_t t = 0; t < triangles; ++t)
            if (inside[t]) result.triangles.insert(result.triangles.end(), &corners[3 * t], &corners[3 * t + 3]);
        return result;
    }
    std::vector<uint32_t> position;
    const std::vector<uint32_t> order = FrontOrder(dt.mesh, inside, outline, position);
    result.triangles.resize(order.size() * 3);
    result.neighbours.resize(order.size() * 3);
    for (size_t k = 0; k < order.size(); ++k) {
        const uint32_t edges[3] = {order[k], NextEdge(order[k]), PrevEdge(order[k])};
        for (size_t j = 0; j < 3; ++j) {
            result.triangles[3 * k + j] = corners[edges[j]];
            const uint32_t twin = twins[edges[j]];
            result.neighbours[3 * k + j] = twin != kTinNoEdge && inside[twin / 3] ? position[twin / 3] : kTinNoEdge;
        }
    }
    return result;
}
