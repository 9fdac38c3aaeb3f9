#include "foundation/geometry/hatch_outline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_segment.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"
#include "foundation/qy_list.h"

namespace {

// Boundary pieces shorter than this are not made: a hatch end splits a boundary segment only when it lies
// farther than this from both of the segment's ends.
constexpr double kSplitMinLength = 0.001;

// End points of items, found again by position within the point tolerance (square window). Points are
// kept in square cells of the tolerance's size, so a query looks at the 3 x 3 cells around it.
class EndIndex {
public:
    explicit EndIndex(double tolerance) : tol(tolerance > 0.0 ? tolerance : 0.0) {
        cell = tol > 0.0 ? tol : 1e-9;
    }

    void Add(const CGePoint& p, size_t id) { cells[Key(CellOf(p.x), CellOf(p.y))].push_back({p, id}); }

    // The smallest id accepted by `alive` among the points matching p.
    template <typename Alive>
    size_t FirstNear(const CGePoint& p, Alive&& alive) const {
        size_t best = kNone;
        ForEachNear(p, [&](size_t id) {
            if (id < best && alive(id))
                best = id;
        });
        return best;
    }

    template <typename Fn>
    void ForEachNear(const CGePoint& p, Fn&& fn) const {
        const int64_t cx = CellOf(p.x);
        const int64_t cy = CellOf(p.y);
        for (int64_t dx = -1; dx <= 1; ++dx) {
            for (int64_t dy = -1; dy <= 1; ++dy) {
                const auto it = cells.find(Key(cx + dx, cy + dy));
                if (it == cells.end())
                    continue;
                for (const auto& [q, id] : it->second)
                    if (PointsSameWithin(p, q, tol))
                        fn(id);
            }
        }
    }

    static constexpr size_t kNone = std::numeric_limits<size_t>::max();

private:
    int64_t CellOf(double v) const {
        // Far-off values share the outermost cells; the tolerance test still decides.
        const double c = std::floor(v / cell);
        if (!(c > -1e18))
            return static_cast<int64_t>(-1e18);
        if (!(c < 1e18))
            return static_cast<int64_t>(1e18);
        return static_cast<int64_t>(c);
    }
    static uint64_t Key(int64_t x, int64_t y) {
        return static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(y);
    }

    double tol;
    double cell;
    std::unordered_map<uint64_t, std::vector<std::pair<CGePoint, size_t>>> cells;
};

// Splits the boundary segments at every hatch end lying inside one of them (SplitSegmentAtPoint with the
// minimum length), until no end lies inside a piece; each segment is replaced, in place, by its pieces in
// order along it.
std::vector<CGeLine> SplitAtHatchEnds(const std::vector<CGeLine>& boundary, const std::vector<CGeLine>& hatch) {
    // Hatch ends sorted by (y, x): a segment's candidates are the ends within its box grown by the
    // splitting distance, found row by row.
    std::vector<CGePoint> ends;
    ends.reserve(hatch.size() * 2);
    for (const CGeLine& h : hatch) {
        ends.push_back(h.Start());
        ends.push_back(h.End());
    }
    const auto byYX = [](const CGePoint& a, const CGePoint& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); };
    std::sort(ends.begin(), ends.end(), byYX);

    constexpr double kNear = 0.001;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    std::vector<CGeLine> out;
    out.reserve(boundary.size() + ends.size());
    std::vector<std::pair<double, CGePoint>> candidates;
    for (const CGeLine& seg : boundary) {
        const double xmin = std::min(seg.x1, seg.x2) - kNear;
        const double xmax = std::max(seg.x1, seg.x2) + kNear;
        const double ymin = std::min(seg.y1, seg.y2) - kNear;
        const double ymax = std::max(seg.y1, seg.y2) + kNear;
        candidates.clear();
        auto it = std::lower_bound(ends.begin(), ends.end(), CGePoint{-kInf, ymin}, byYX);
        while (it != ends.end() && it->y <= ymax) {
            // Within this row, the ends from xmin to xmax; then on to the next row.
            auto from = std::lower_bound(it, ends.end(), CGePoint{xmin, it->y}, byYX);
            const double rowY = it->y;
            for (; from != ends.end() && from->y == rowY && from->x <= xmax; ++from) {
                const double along = (from->x - seg.x1) * (seg.x2 - seg.x1) + (from->y - seg.y1) * (seg.y2 - seg.y1);
                candidates.push_back({along, *from});
            }
            it = std::upper_bound(from, ends.end(), CGePoint{kInf, rowY}, byYX);
        }
        std::sort(candidates.begin(), candidates.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        // Cut in order along the segment: each end lies on the piece that remains after the earlier cuts.
        CGeLine rest = seg;
        for (const auto& [along, p] : candidates) {
            CGeLine first;
            CGeLine second;
            if (SplitSegmentAtPoint(rest, p, kSplitMinLength, first, second)) {
                out.push_back(first);
                rest = second;
            }
        }
        out.push_back(rest);
    }
    return out;
}

// The boundary pieces joining hatch ends (step "chains"): starting at the first hatch line that has a
// boundary piece at one of its ends, walk the pieces end to end, using each once, until a hatch end is
// reached. A walk that runs out of pieces ends the chain building.
std::vector<std::unique_ptr<CGePolyline>> BuildChains(const std::vector<CGeLine>& hatch,
                                                      const std::vector<CGeLine>& pieces, double tol) {
    EndIndex hatchEnds(tol);
    for (size_t i = 0; i < hatch.size(); ++i) {
        hatchEnds.Add(hatch[i].Start(), i);
        hatchEnds.Add(hatch[i].End(), i);
    }
    EndIndex pieceEnds(tol);
    for (size_t i = 0; i < pieces.size(); ++i) {
        pieceEnds.Add(pieces[i].Start(), i);
        pieceEnds.Add(pieces[i].End(), i);
    }
    std::vector<bool> used(pieces.size(), false);
    const auto unused = [&](size_t id) { return !used[id]; };
    const auto anyHatch = [](size_t) { return true; };

    std::vector<std::unique_ptr<CGePolyline>> chains;
    // A hatch line without a piece at either end never gains one: pieces are only used up.
    for (size_t h = 0; h < hatch.size();) {
        CGePoint start = hatch[h].Start();
        if (pieceEnds.FirstNear(start, unused) == EndIndex::kNone) {
            start = hatch[h].End();
            if (pieceEnds.FirstNear(start, unused) == EndIndex::kNone) {
                ++h;
                continue;
            }
        }
        auto chain = std::make_unique<CGePolyline>();
        chain->AddVertex(start);
        CGePoint at = start;
        for (;;) {
            const size_t p = pieceEnds.FirstNear(at, unused);
            if (p == EndIndex::kNone)
                return chains;  // the boundary is not closed here: no further chains
            used[p] = true;
            const CGePoint next = PointsSameWithin(pieces[p].Start(), at, tol) ? pieces[p].End() : pieces[p].Start();
            chain->AddVertex(next);
            at = next;
            if (hatchEnds.FirstNear(at, anyHatch) != EndIndex::kNone)
                break;
        }
        chains.push_back(std::move(chain));
    }
    return chains;
}

double LowestY(const CGePolyline& poly) {
    double y = std::numeric_limits<double>::infinity();
    for (const CGeVertex* v = poly.First(); v; v = v->Next())
        y = std::min(y, v->y);
    return y;
}

// Joins hatch lines and chains into outlines (in the rotated frame), appended to `out`. Returns their
// number.
size_t JoinOutlines(const std::vector<CGeLine>& hatch, std::vector<std::unique_ptr<CGePolyline>>& chains,
                    double tol, PolygonList& out) {
    EndIndex hatchEnds(tol);
    for (size_t i = 0; i < hatch.size(); ++i) {
        hatchEnds.Add(hatch[i].Start(), i);
        hatchEnds.Add(hatch[i].End(), i);
    }
    EndIndex chainEnds(tol);
    std::vector<double> chainLow(chains.size());
    for (size_t i = 0; i < chains.size(); ++i) {
        chainEnds.Add(chains[i]->First()->Point(), i);
        chainEnds.Add(chains[i]->Last()->Point(), i);
        chainLow[i] = LowestY(*chains[i]);
    }
    std::vector<bool> hatchLeft(hatch.size(), true);
    std::vector<bool> chainLeft(chains.size(), true);
    size_t chainsLeft = chains.size();
    const auto hatchAlive = [&](size_t id) { return hatchLeft[id]; };
    const auto chainAlive = [&](size_t id) { return chainLeft[id]; };

    // Appends a chain's vertices in the order that leaves `at` behind, uses the chain, and discards the
    // other chains touching the point reached (while more than one chain is left), so that the outline
    // joins the hatch lines alternately at one side and at the other.
    const auto appendChain = [&](CItemPline& outline, size_t c, const CGePoint& at) {
        const CGePolyline& chain = *chains[c];
        const bool reversed = !PointsSameWithin(chain.First()->Point(), at, tol);
        if (reversed) {
            for (const CGeVertex* v = chain.Last(); v; v = v->Prev())
                outline.AddVertex(v->Point());
        } else {
            for (const CGeVertex* v = chain.First(); v; v = v->Next())
                outline.AddVertex(v->Point());
        }
        chainLeft[c] = false;
        --chainsLeft;
        const CGePoint reached = reversed ? chain.First()->Point() : chain.Last()->Point();
        chainEnds.ForEachNear(reached, [&](size_t other) {
            if (chainLeft[other] && chainsLeft > 1) {
                chainLeft[other] = false;
                --chainsLeft;
            }
        });
        return reached;
    };

    // Every chain and hatch line in the order outlines start from them: lowest point first, on a tie a
    // chain before a hatch line and the earlier before the later. The lowest remaining one is the first of
    // this order not used yet.
    struct Start {
        double low;
        bool isHatch;
        size_t index;
    };
    std::vector<Start> order;
    order.reserve(chains.size() + hatch.size());
    for (size_t c = 0; c < chains.size(); ++c)
        order.push_back({chainLow[c], false, c});
    for (size_t h = 0; h < hatch.size(); ++h)
        order.push_back({std::min(hatch[h].y1, hatch[h].y2), true, h});
    std::sort(order.begin(), order.end(), [](const Start& a, const Start& b) {
        if (a.low != b.low)
            return a.low < b.low;
        if (a.isHatch != b.isHatch)
            return !a.isHatch;
        return a.index < b.index;
    });

    size_t made = 0;
    size_t nextStart = 0;
    for (;;) {
        while (nextStart < order.size() &&
               !(order[nextStart].isHatch ? hatchLeft[order[nextStart].index] : chainLeft[order[nextStart].index]))
            ++nextStart;
        if (nextStart == order.size())
            break;
        const size_t bestChain = order[nextStart].isHatch ? EndIndex::kNone : order[nextStart].index;
        const size_t bestHatch = order[nextStart].isHatch ? order[nextStart].index : EndIndex::kNone;

        auto outline = std::make_unique<CItemPline>();
        CGePoint at;
        bool lastWasChain = false;
        if (bestChain != EndIndex::kNone) {
            at = appendChain(*outline, bestChain, chains[bestChain]->First()->Point());
            lastWasChain = true;
        } else {
            outline->AddVertex(hatch[bestHatch].Start());
            outline->AddVertex(hatch[bestHatch].End());
            hatchLeft[bestHatch] = false;
            at = hatch[bestHatch].End();
        }
        // Alternate hatch line and chain; when the expected kind does not continue, the other may.
        for (;;) {
            bool moved = false;
            for (int attempt = 0; attempt < 2 && !moved; ++attempt) {
                const bool wantHatch = (attempt == 0) == lastWasChain;
                if (wantHatch) {
                    const size_t h = hatchEnds.FirstNear(at, hatchAlive);
                    if (h == EndIndex::kNone)
                        continue;
                    hatchLeft[h] = false;
                    at = PointsSameWithin(hatch[h].Start(), at, tol) ? hatch[h].End() : hatch[h].Start();
                    outline->AddVertex(at);
                    lastWasChain = false;
                } else {
                    const size_t c = chainEnds.FirstNear(at, chainAlive);
                    if (c == EndIndex::kNone)
                        continue;
                    at = appendChain(*outline, c, at);
                    lastWasChain = true;
                }
                moved = true;
            }
            if (!moved)
                break;
        }
        if (outline->Count() < 2)
            break;  // nothing drawable is left to join
        outline->TrimRepeatedEnds();
        out.Append(outline.release());
        ++made;
    }
    return made;
}

}  // namespace

size_t BuildOutlinesFromSegments(const CGeHatchParams& params, const VzDrawBuffer& buffer, PolygonList& outlines) {
    CQyList hatchList;
    CQyList boundaryList;
    if (GenerateHatchLines(params, buffer, hatchList, &boundaryList) == 0)
        return 0;
    const std::vector<CGeLine> hatch = LineListSegments(hatchList);
    const std::vector<CGeLine> pieces = SplitAtHatchEnds(LineListSegments(boundaryList), hatch);
    const double tol = GeState().PointTolerance;
    std::vector<std::unique_ptr<CGePolyline>> chains = BuildChains(hatch, pieces, tol);

    // Made in the rotated frame in a list of their own, so that only the new outlines are rotated back.
    PolygonList made;
    const size_t count = JoinOutlines(hatch, chains, tol, made);
    if (params.angle != 0.0)
        RotatePolygonList(made, CGePoint{0.0, 0.0}, params.angle);
    std::vector<CQyObject*> items;
    for (CQyObject* o = made.GetFirst(); o; o = o->GetNextItem())
        items.push_back(o);
    made.DetachAll();
    for (CQyObject* o : items)
        outlines.Append(o);
    return count;
}
