// Loop trimming of a raw polyline offset: the raw curve is cut where it crosses itself, the pieces that come
// nearer to the source than the distance are dropped and the rest are joined again.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "entities/linear/polyline_offset_curve.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/arc.h"
#include "foundation/geometry/curve_util.h"
#include "foundation/geometry/ge_segment.h"
#include "foundation/geometry/intersect.h"

// Named so that the helpers stay apart from other files of a unity build.
namespace offset_trim {

using gecurve::kTwoPi;

// One segment of a curve: straight, or the arc its bulge makes (a bulge too small for an arc is straight).
struct Span {
    CGePoint a;
    CGePoint b;
    bool arc = false;
    CGeArc geo;
    CGeLine box;  // xmin, ymin, xmax, ymax
};

Span MakeSpan(const CGePoint& a, double bulge, const CGePoint& b) {
    Span s;
    s.a = a;
    s.b = b;
    s.arc = bulge != 0.0 && s.geo.FromStartBulgeEnd(a, bulge, b);
    if (s.arc)
        s.geo.GetExtents(s.box);
    else
        s.box = CGeLine{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return s;
}

// The half of the circle counter-clockwise from the start direction (0 or pi).
Span HalfCircle(const CGePoint& centre, double radius, double start) {
    Span s;
    s.arc = true;
    s.geo.cx = centre.x;
    s.geo.cy = centre.y;
    s.geo.radius = radius;
    s.geo.startAngle = start;
    s.geo.sweep = gecurve::kPi;
    const double side = start == 0.0 ? radius : -radius;
    s.a = CGePoint{centre.x + side, centre.y};
    s.b = CGePoint{centre.x - side, centre.y};
    s.box = start == 0.0 ? CGeLine{centre.x - radius, centre.y, centre.x + radius, centre.y + radius}
                         : CGeLine{centre.x - radius, centre.y - radius, centre.x + radius, centre.y};
    return s;
}

std::vector<Span> SpansOf(const VzOffsetCurve& c) {
    std::vector<Span> out;
    const size_t n = c.v.size();
    if (n < 2)
        return out;
    const size_t m = c.closed ? n : n - 1;
    out.reserve(m);
    for (size_t i = 0; i < m; ++i)
        out.push_back(MakeSpan(c.v[i].p, c.v[i].bulge, c.v[(i + 1) % n].p));
    return out;
}

CGeLine Chord(const Span& s) { return CGeLine{s.a.x, s.a.y, s.b.x, s.b.y}; }

// The point at the parameter (0 start, 1 end; along the sweep for an arc).
CGePoint PointAt(const Span& s, double t) {
    if (t <= 0.0)
        return s.a;
    if (t >= 1.0)
        return s.b;
    if (!s.arc)
        return CGePoint{s.a.x + (s.b.x - s.a.x) * t, s.a.y + (s.b.y - s.a.y) * t};
    const double angle = s.geo.startAngle + s.geo.sweep * t;
    return CGePoint{s.geo.cx + s.geo.radius * std::cos(angle), s.geo.cy + s.geo.radius * std::sin(angle)};
}

// The parameter of a point on (or next to) the span, within 0 .. 1.
double ParamOf(const Span& s, const CGePoint& p) {
    if (!s.arc) {
        const double dx = s.b.x - s.a.x;
        const double dy = s.b.y - s.a.y;
        const double len2 = dx * dx + dy * dy;
        if (!(len2 > 0.0))
            return 0.0;
        return std::clamp(((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / len2, 0.0, 1.0);
    }
    const double dir = s.geo.Centre().AngleTo(p);
    const double turn = s.geo.sweep > 0.0 ? NormalizeAngle(dir - s.geo.startAngle)
                                          : NormalizeAngle(s.geo.startAngle - dir);
    const double sweep = std::fabs(s.geo.sweep);
    if (turn <= sweep)
        return turn / sweep;
    return turn - sweep < kTwoPi - turn ? 1.0 : 0.0;  // just past the end, or just before the start
}

double PortionLength(const Span& s, double t0, double t1) {
    const double whole = s.arc ? std::fabs(s.geo.sweep) * s.geo.radius : PointDistance(s.a, s.b);
    return whole * (t1 - t0);
}

double SubBulge(const Span& s, double t0, double t1) {
    return s.arc ? std::tan(s.geo.sweep * (t1 - t0) / 4.0) : 0.0;
}

double DistToSpan(const Span& s, const CGePoint& p) {
    return s.arc ? s.geo.NearestPoint(p) : DistToSegment(Chord(s), p);
}

bool SameCircle(const CGeArc& a, const CGeArc& b, double tol) {
    return std::fabs(a.cx - b.cx) <= tol && std::fabs(a.cy - b.cy) <= tol && std::fabs(a.radius - b.radius) <= tol;
}

// The crossings of two spans (at most two), by the foundation's intersection routines.
int Crossings(const Span& x, const Span& y, double tol, CGePoint out[2]) {
    if (!x.arc && !y.arc)
        return IntersectSegmentPair(Chord(x), Chord(y), kGeBothBounded, &out[0]);
    if (!x.arc)
        return IntersectArc(Chord(x), y.geo, 0, out, 2);
    if (!y.arc)
        return IntersectArc(Chord(y), x.geo, 0, out, 2);
    if (SameCircle(x.geo, y.geo, tol))
        return 0;  // arcs of one circle overlap or touch at ends: no crossing
    const int n = std::min(IntersectArc(x.geo, y.geo, 0), 2);
    for (int k = 0; k < n; ++k)
        IntersectionPoint(static_cast<size_t>(k), out[k]);
    return n;
}

// A uniform grid over boxes (xmin, ymin, xmax, ymax): the boxes near a query box without looking at all of
// them. A box that would cover too many cells is kept aside and offered to every query.
class BoxGrid {
public:
    explicit BoxGrid(const std::vector<CGeLine>& boxes) : boxes_(boxes), marks_(boxes.size(), 0) {
        if (boxes.empty())
            return;
        x0_ = y0_ = HUGE_VAL;
        double x1 = -HUGE_VAL, y1 = -HUGE_VAL, sizes = 0.0;
        for (const CGeLine& b : boxes) {
            x0_ = std::min(x0_, b.x1), y0_ = std::min(y0_, b.y1);
            x1 = std::max(x1, b.x2), y1 = std::max(y1, b.y2);
            const double s = std::max(b.x2 - b.x1, b.y2 - b.y1);
            sizes += std::isfinite(s) ? s : 0.0;
        }
        const double n = static_cast<double>(boxes.size());
        const double w = x1 - x0_, h = y1 - y0_;
        double cell = std::max(sizes / n, std::sqrt(std::max(w * h, 0.0) / n));
        if (!(cell > 0.0) || !std::isfinite(cell))
            cell = std::isfinite(std::max(w, h)) && std::max(w, h) > 0.0 ? std::max(w, h) : 1.0;
        // Cells of about the boxes' size, in all about as many as there are boxes.
        const double most = 4.0 * n + 16.0;
        while (Dimension(w, cell) * Dimension(h, cell) > most)
            cell *= 1.5;
        nx_ = Dimension(w, cell);
        ny_ = Dimension(h, cell);
        cw_ = w > 0.0 && std::isfinite(w) ? w / static_cast<double>(nx_) : 1.0;
        ch_ = h > 0.0 && std::isfinite(h) ? h / static_cast<double>(ny_) : 1.0;

        std::vector<size_t> count(nx_ * ny_ + 1, 0);
        std::vector<bool> wide(boxes.size(), false);
        for (size_t i = 0; i < boxes.size(); ++i) {
            size_t a, b, c, d;
            Range(boxes[i], a, b, c, d);
            if ((b - a + 1) * (d - c + 1) > kMaxCells) {
                wide[i] = true;
                wide_.push_back(i);
                continue;
            }
            for (size_t y = c; y <= d; ++y)
                for (size_t x = a; x <= b; ++x)
                    ++count[y * nx_ + x + 1];
        }
        for (size_t k = 1; k < count.size(); ++k)
            count[k] += count[k - 1];
        start_ = count;
        items_.resize(count.back());
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (wide[i])
                continue;
            size_t a, b, c, d;
            Range(boxes[i], a, b, c, d);
            for (size_t y = c; y <= d; ++y)
                for (size_t x = a; x <= b; ++x)
                    items_[count[y * nx_ + x]++] = i;
        }
    }

    // Calls visit(index) once for each box that may meet the query box; visit returns false to stop.
    template <class Visit>
    void ForEachNear(const CGeLine& query, Visit&& visit) const {
        if (boxes_.empty())
            return;
        ++stamp_;
        const auto offer = [&](size_t i) {
            if (marks_[i] == stamp_)
                return true;
            marks_[i] = stamp_;
            return !boxes_[i].BoxOverlaps(query) || visit(i);
        };
        for (size_t i : wide_)
            if (!offer(i))
                return;
        size_t a, b, c, d;
        Range(query, a, b, c, d);
        for (size_t y = c; y <= d; ++y)
            for (size_t x = a; x <= b; ++x)
                for (size_t k = start_[y * nx_ + x]; k < start_[y * nx_ + x + 1]; ++k)
                    if (!offer(items_[k]))
                        return;
    }

private:
    static constexpr size_t kMaxCells = 64;
    static constexpr size_t kMaxDimension = size_t{1} << 20;

    static size_t Dimension(double extent, double cell) {
        if (!(extent > 0.0) || !std::isfinite(extent))
            return 1;
        return static_cast<size_t>(std::clamp(std::ceil(extent / cell), 1.0, static_cast<double>(kMaxDimension)));
    }
    static size_t CellOf(double v, double origin, double size, size_t count) {
        const double c = std::floor((v - origin) / size);
        if (!(c > 0.0))
            return 0;  // below the grid, or not a number
        return c >= static_cast<double>(count - 1) ? count - 1 : static_cast<size_t>(c);
    }
    void Range(const CGeLine& box, size_t& a, size_t& b, size_t& c, size_t& d) const {
        a = CellOf(box.x1, x0_, cw_, nx_);
        b = std::max(a, CellOf(box.x2, x0_, cw_, nx_));
        c = CellOf(box.y1, y0_, ch_, ny_);
        d = std::max(c, CellOf(box.y2, y0_, ch_, ny_));
    }

    const std::vector<CGeLine>& boxes_;
    mutable std::vector<uint64_t> marks_;
    mutable uint64_t stamp_ = 0;
    double x0_ = 0.0, y0_ = 0.0, cw_ = 1.0, ch_ = 1.0;
    size_t nx_ = 1, ny_ = 1;
    std::vector<size_t> start_;
    std::vector<size_t> items_;
    std::vector<size_t> wide_;
};

std::vector<CGeLine> BoxesOf(const std::vector<Span>& spans) {
    std::vector<CGeLine> boxes;
    boxes.reserve(spans.size());
    for (const Span& s : spans)
        boxes.push_back(s.box);
    return boxes;
}

// A place on the raw curve where it is cut: the span, the parameter on it and the point itself (both cuts of
// one crossing hold the same point, so the pieces meeting there match exactly).
struct Cut {
    size_t span = 0;
    double t = 0.0;
    CGePoint p;
};

// A piece of the raw curve between two cuts; the end span counts on past the last span for a piece that runs
// over the closing vertex.
struct CurvePiece {
    size_t s0 = 0;
    double t0 = 0.0;
    size_t s1 = 0;
    double t1 = 0.0;
    CGePoint start;
    CGePoint end;
};

// Walks the portions of the piece: visit(span index, t from, t to).
template <class Visit>
void ForEachPortion(const CurvePiece& pc, size_t m, Visit&& visit) {
    for (size_t u = pc.s0; u <= pc.s1; ++u) {
        const double ta = u == pc.s0 ? pc.t0 : 0.0;
        const double tb = u == pc.s1 ? pc.t1 : 1.0;
        if (tb > ta)
            visit(u % m, ta, tb);
    }
}

class LoopTrimmer {
public:
    LoopTrimmer(const VzOffsetCurve& raw, const VzOffsetBounds& bounds, double distance)
        : raw_(raw), spans_(SpansOf(raw)), source_(SpansOf(bounds.source)), mitres_(bounds.mitres),
          reach_(std::fabs(distance)) {
        for (const VzOffsetCurve& c : bounds.cutters) {
            const std::vector<Span> more = SpansOf(c);
            cutters_.insert(cutters_.end(), more.begin(), more.end());
        }
        reversed_.assign(spans_.size(), false);
        for (size_t i = 0; i < spans_.size(); ++i)
            reversed_[i] = RunsAgainstSource(i);
        if (reach_ > 0.0) {
            cutters_.reserve(cutters_.size() + 2 * bounds.discs.size());
            for (const CGePoint& c : bounds.discs) {
                cutters_.push_back(HalfCircle(c, reach_, 0.0));
                cutters_.push_back(HalfCircle(c, reach_, gecurve::kPi));
            }
        }
        double extent = reach_;
        for (const Span& s : spans_)
            extent = std::max({extent, std::fabs(s.box.x1), std::fabs(s.box.y1), std::fabs(s.box.x2),
                               std::fabs(s.box.y2)});
        same_ = 1e-9 * extent;
        adjacent_ = 1e-7 * extent;
        near_ = same_;
    }

    std::vector<VzOffsetCurve> Run() {
        std::vector<VzOffsetCurve> out;
        if (spans_.empty())
            return out;
        const std::vector<Cut> cuts = FindCuts();
        const std::vector<CurvePiece> pieces = MakePieces(cuts);
        std::vector<size_t> kept;
        const std::vector<CGeLine> sourceBoxes = BoxesOf(source_);
        const BoxGrid sourceGrid(sourceBoxes);
        std::vector<CGeLine> mitreBoxes;
        for (const auto& q : mitres_) {
            CGeLine box{q[0].x, q[0].y, q[0].x, q[0].y};
            for (const CGePoint& p : q)
                box = CGeLine{std::min(box.x1, p.x), std::min(box.y1, p.y), std::max(box.x2, p.x),
                              std::max(box.y2, p.y)};
            mitreBoxes.push_back(box);
        }
        const BoxGrid mitreGrid(mitreBoxes);
        mids_.resize(pieces.size());
        for (size_t k = 0; k < pieces.size(); ++k)
            if (FarEnough(pieces[k], sourceGrid, mids_[k]) && !InMitre(mids_[k], mitreGrid))
                kept.push_back(k);
        Join(pieces, kept, out);
        return out;
    }

private:
    std::vector<Cut> FindCuts() const {
        std::vector<Cut> cuts;
        const size_t m = spans_.size();
        const std::vector<CGeLine> boxes = BoxesOf(spans_);
        const BoxGrid grid(boxes);
        for (size_t i = 0; i < m; ++i) {
            grid.ForEachNear(spans_[i].box, [&](size_t j) {
                if (j <= i)
                    return true;
                CGePoint pts[2];
                const int n = Crossings(spans_[i], spans_[j], same_, pts);
                for (int k = 0; k < n; ++k) {
                    if (AtSharedVertex(i, j, pts[k]))
                        continue;
                    cuts.push_back(Cut{i, ParamOf(spans_[i], pts[k]), pts[k]});
                    cuts.push_back(Cut{j, ParamOf(spans_[j], pts[k]), pts[k]});
                }
                return true;
            });
        }
        // Crossings with the cutting curves cut the raw curve only.
        const std::vector<CGeLine> cutterBoxes = BoxesOf(cutters_);
        const BoxGrid cutterGrid(cutterBoxes);
        for (size_t i = 0; i < m; ++i) {
            cutterGrid.ForEachNear(spans_[i].box, [&](size_t j) {
                CGePoint pts[2];
                const int n = Crossings(spans_[i], cutters_[j], same_, pts);
                for (int k = 0; k < n; ++k)
                    cuts.push_back(Cut{i, ParamOf(spans_[i], pts[k]), pts[k]});
                return true;
            });
        }
        // A span that runs against its source segment is a piece of its own.
        for (size_t i = 0; i < m; ++i) {
            if (!reversed_[i])
                continue;
            cuts.push_back(Cut{i, 0.0, spans_[i].a});
            cuts.push_back(Cut{i, 1.0, spans_[i].b});
        }
        // A cut at the end of a span is the same place as the start of the next one.
        for (Cut& c : cuts) {
            if (c.t >= 1.0 && (c.span + 1 < m || raw_.closed)) {
                c.span = (c.span + 1) % m;
                c.t = 0.0;
            }
        }
        std::sort(cuts.begin(), cuts.end(),
                  [](const Cut& a, const Cut& b) { return a.span != b.span ? a.span < b.span : a.t < b.t; });
        std::vector<Cut> merged;
        for (const Cut& c : cuts) {
            if (merged.empty() || PointDistance(merged.back().p, c.p) > same_ || merged.back().span != c.span)
                merged.push_back(c);
        }
        return merged;
    }

    // Neighbouring spans meet at their shared vertex; only a crossing elsewhere cuts.
    bool AtSharedVertex(size_t i, size_t j, const CGePoint& p) const {
        const size_t m = spans_.size();
        if (j == i + 1 && PointDistance(p, spans_[i].b) <= adjacent_)
            return true;
        return raw_.closed && i == 0 && j == m - 1 && PointDistance(p, spans_[i].a) <= adjacent_;
    }

    std::vector<CurvePiece> MakePieces(const std::vector<Cut>& cuts) const {
        const size_t m = spans_.size();
        std::vector<CurvePiece> pieces;
        if (raw_.closed) {
            if (cuts.empty()) {
                pieces.push_back(CurvePiece{0, 0.0, m - 1, 1.0, spans_.front().a, spans_.front().a});
                return pieces;
            }
            for (size_t k = 0; k < cuts.size(); ++k) {
                const Cut& a = cuts[k];
                const Cut& b = cuts[(k + 1) % cuts.size()];
                // The last piece (or a single cut's piece) runs over the closing vertex to the first cut.
                const bool wraps = k + 1 == cuts.size();
                pieces.push_back(CurvePiece{a.span, a.t, b.span + (wraps ? m : 0), b.t, a.p, b.p});
            }
            return pieces;
        }
        Cut from{0, 0.0, spans_.front().a};
        for (const Cut& c : cuts) {
            pieces.push_back(CurvePiece{from.span, from.t, c.span, c.t, from.p, c.p});
            from = c;
        }
        pieces.push_back(CurvePiece{from.span, from.t, m - 1, 1.0, from.p, spans_.back().b});
        return pieces;
    }

    bool RunsAgainstSource(size_t i) const {
        const int32_t k = raw_.v[i].segment;
        if (k < 0 || static_cast<size_t>(k) >= source_.size())
            return false;
        const Span& r = spans_[i];
        const Span& s = source_[k];
        if (r.arc && s.arc)
            return (r.geo.sweep > 0.0) != (s.geo.sweep > 0.0);
        if (r.arc || s.arc)
            return false;
        return (r.b.x - r.a.x) * (s.b.x - s.a.x) + (r.b.y - r.a.y) * (s.b.y - s.a.y) < 0.0;
    }

    // The middle of the piece's longest portion lies at least the distance from the source, and no part of
    // it runs against its source segment.
    bool FarEnough(const CurvePiece& pc, const BoxGrid& sourceGrid, CGePoint& mid) const {
        double best = -1.0;
        bool against = false;
        ForEachPortion(pc, spans_.size(), [&](size_t s, double ta, double tb) {
            against = against || reversed_[s];
            const double len = PortionLength(spans_[s], ta, tb);
            if (len > best) {
                best = len;
                mid = PointAt(spans_[s], (ta + tb) / 2.0);
            }
        });
        if (!(best > same_) || against)
            return false;  // nothing of length, or an overlap
        return NotNearer(mid, sourceGrid);
    }

    // Appends the piece's vertices to the run (its first point merges with the run's last).
    void Append(const CurvePiece& pc, VzOffsetCurve& run) const {
        const size_t m = spans_.size();
        const size_t n = raw_.v.size();
        bool first = true;
        ForEachPortion(pc, m, [&](size_t s, double ta, double tb) {
            // A whole span keeps its bulge as it was.
            const double bulge = ta <= 0.0 && tb >= 1.0 ? raw_.v[s].bulge : SubBulge(spans_[s], ta, tb);
            if (first) {
                if (run.v.empty()) {
                    VzOffsetVertex v = raw_.v[s];
                    v.p = pc.start;
                    run.v.push_back(v);
                }
                first = false;
            }
            run.v.back().bulge = bulge;
            VzOffsetVertex end = raw_.v[tb >= 1.0 ? (s + 1) % n : s];
            end.p = tb >= 1.0 ? spans_[s].b : PointAt(spans_[s], tb);
            end.bulge = 0.0;
            run.v.push_back(end);
        });
        if (!first)
            run.v.back().p = pc.end;
    }

    // Joins the kept pieces into runs: each piece goes on with a kept piece that starts where it ends,
    // preferring the first such one after it along the raw curve; a run closes when that is its own first.
    void Join(const std::vector<CurvePiece>& pieces, const std::vector<size_t>& kept, std::vector<VzOffsetCurve>& out) {
        const size_t total = pieces.size();
        std::vector<size_t> byX = kept;
        std::sort(byX.begin(), byX.end(),
                  [&](size_t a, size_t b) { return pieces[a].start.x < pieces[b].start.x; });
        std::vector<bool> used(total, false);
        const double join = 10.0 * same_;
        const auto near = [&](const CGePoint& a, const CGePoint& b) { return PointDistance(a, b) <= join; };
        // Where the raw curve runs over itself, two kept pieces can be one: the later one is left out.
        for (size_t k : kept) {
            auto it = std::lower_bound(byX.begin(), byX.end(), pieces[k].start.x - join,
                                       [&](size_t j, double x) { return pieces[j].start.x < x; });
            for (; it != byX.end() && pieces[*it].start.x <= pieces[k].start.x + join; ++it) {
                const size_t j = *it;
                if (j < k && !used[j] && near(pieces[j].start, pieces[k].start) &&
                    near(pieces[j].end, pieces[k].end) && near(mids_[j], mids_[k])) {
                    used[k] = true;
                    break;
                }
            }
        }
        for (size_t first : kept) {
            if (used[first])
                continue;
            VzOffsetCurve run;
            std::vector<size_t> joints;  // vertices where two pieces meet
            size_t cur = first;
            size_t prev = first;
            for (;;) {
                used[cur] = true;
                // Where pieces meet within a span, or after a piece between them was dropped, the vertex may be
                // no corner.
                if (!run.v.empty() && (pieces[cur].t0 > 0.0 || cur != (prev + 1) % total))
                    joints.push_back(run.v.size() - 1);
                prev = cur;
                Append(pieces[cur], run);
                const CGePoint& e = pieces[cur].end;
                size_t next = total;
                size_t bestGap = total + 1;
                auto it = std::lower_bound(byX.begin(), byX.end(), e.x - join,
                                           [&](size_t k, double x) { return pieces[k].start.x < x; });
                for (; it != byX.end() && pieces[*it].start.x <= e.x + join; ++it) {
                    const size_t k = *it;
                    if ((used[k] && k != first) || std::fabs(pieces[k].start.y - e.y) > join)
                        continue;
                    const size_t gap = (k + total - cur) % total;
                    const size_t rank = gap == 0 ? total : gap;
                    if (rank < bestGap) {
                        bestGap = rank;
                        next = k;
                    }
                }
                if (next == total)
                    break;
                if (next == first) {
                    run.closed = true;
                    break;
                }
                cur = next;
            }
            if (run.closed && run.v.size() > 1) {
                run.v.pop_back();  // the closing vertex repeats the first
                if (pieces[first].t0 > 0.0 || first != (prev + 1) % total)
                    joints.push_back(0);
            }
            DropFalseJoints(run, joints);
            if (run.closed)
                StartAtRawStart(run);
            if (run.v.size() >= 2)
                out.push_back(std::move(run));
        }
    }

    // Strictly inside one of the mitred corners (by more than the tolerance: its own legs are not inside).
    bool InMitre(const CGePoint& p, const BoxGrid& mitreGrid) const {
        bool inside = false;
        mitreGrid.ForEachNear(CGeLine{p.x, p.y, p.x, p.y}, [&](size_t k) {
            const auto& q = mitres_[k];
            double sign = 0.0;
            inside = true;
            for (size_t i = 0; i < 4 && inside; ++i) {
                const CGeLine edge{q[i].x, q[i].y, q[(i + 1) % 4].x, q[(i + 1) % 4].y};
                if (edge.Length() == 0.0)
                    continue;
                const double s = edge.SignedDistTo(p);
                if (sign == 0.0)
                    sign = s > 0.0 ? 1.0 : -1.0;
                inside = s * sign > near_;
            }
            return !inside;
        });
        return inside;
    }

    bool NotNearer(const CGePoint& p, const BoxGrid& sourceGrid) const {
        const CGeLine query{p.x - reach_, p.y - reach_, p.x + reach_, p.y + reach_};
        bool far = true;
        sourceGrid.ForEachNear(query, [&](size_t k) {
            far = !(DistToSpan(source_[k], p) < reach_ - near_);
            return far;
        });
        return far;
    }

    // A closed run that holds the raw curve's first vertex starts there, as the raw curve does.
    void StartAtRawStart(VzOffsetCurve& run) const {
        const CGePoint& start = raw_.v.front().p;
        for (size_t i = 0; i < run.v.size(); ++i) {
            if (run.v[i].p.x == start.x && run.v[i].p.y == start.y) {
                std::rotate(run.v.begin(), run.v.begin() + static_cast<std::ptrdiff_t>(i), run.v.end());
                return;
            }
        }
    }

    // A joint between two pieces that run on in a straight line, or on along one arc, is no corner: its vertex
    // goes (the arc before it then takes both turns).
    static bool RunsOn(VzOffsetVertex& p, const VzOffsetVertex& m, const VzOffsetVertex& q) {
        if ((p.bulge == 0.0) != (m.bulge == 0.0))
            return false;
        if (p.bulge == 0.0) {
            const double ax = m.p.x - p.p.x, ay = m.p.y - p.p.y, bx = q.p.x - m.p.x, by = q.p.y - m.p.y;
            const double cross = ax * by - ay * bx;
            return ax * bx + ay * by > 0.0 && std::fabs(cross) <= 1e-12 * (ax * ax + ay * ay + bx * bx + by * by);
        }
        CGeArc a, b;
        if ((p.bulge > 0.0) != (m.bulge > 0.0) || !a.FromStartBulgeEnd(p.p, p.bulge, m.p) ||
            !b.FromStartBulgeEnd(m.p, m.bulge, q.p))
            return false;
        const double tol = 1e-9 * (a.radius + b.radius);
        const double turns = std::atan(p.bulge) + std::atan(m.bulge);  // a quarter of the joined sweep
        if (!SameCircle(a, b, tol) || std::fabs(turns) >= gecurve::kHalfPi)
            return false;
        p.bulge = std::tan(turns);
        return true;
    }
    static void DropFalseJoints(VzOffsetCurve& run, const std::vector<size_t>& joints) {
        const size_t n = run.v.size();
        if (joints.empty() || n < 3)
            return;
        std::vector<bool> joint(n, false);
        for (size_t i : joints)
            joint[i] = true;
        std::vector<VzOffsetVertex> out;
        out.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            if (i > 0 && i + 1 < n && joint[i] && RunsOn(out.back(), run.v[i], run.v[i + 1]))
                continue;
            out.push_back(run.v[i]);
        }
        // The seam of a closed run: its first vertex between the last and the second.
        if (run.closed && out.size() > 2 && joint[0] && RunsOn(out.back(), out.front(), out[1]))
            out.erase(out.begin());
        run.v.swap(out);
    }

    const VzOffsetCurve& raw_;
    std::vector<Span> spans_;
    std::vector<Span> source_;
    std::vector<Span> cutters_;
    const std::vector<std::array<CGePoint, 4>>& mitres_;
    double reach_;
    double same_ = 0.0;
    double adjacent_ = 0.0;
    double near_ = 0.0;
    std::vector<CGePoint> mids_;  // the middle of each piece's longest portion
    std::vector<bool> reversed_;  // each raw span: runs against its source segment
};

}  // namespace offset_trim

std::vector<VzOffsetCurve> TrimOffsetLoops(const VzOffsetCurve& raw, const VzOffsetBounds& bounds, double distance) {
    return offset_trim::LoopTrimmer(raw, bounds, distance).Run();
}
