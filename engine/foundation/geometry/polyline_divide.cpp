// Placing points along a polyline (division by step or by count), cutting it into equal pieces, into its
// segments, and at its self-crossings.
//
// A polyline flagged closed is walked round its ring: its closing segment is part of the walk, as it is
// part of Length(), and the walk ends where it began.

#include <cmath>
#include <vector>

#include "foundation/geometry/angles.h"
#include "foundation/geometry/ge_segment.h"
#include "foundation/geometry/ge_segment_intersect.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polyline.h"

namespace {
// Division by count lands on a vertex (or passes a segment's end) within this distance.
constexpr double kOnVertex = 1e-5;
// The last point of a division by step is not repeated when the last written one lies this near to it.
constexpr double kEndRepeat = 0.001;

// The points the walk passes: the vertices, and the first one again for a closed polyline.
std::vector<CGePoint> WalkPoints(const CGePolyline& poly) {
    std::vector<CGePoint> pts;
    pts.reserve(poly.Count() + 1);
    for (const CGeVertex* v = poly.First(); v; v = v->Next())
        pts.push_back(v->Point());
    if (poly.IsClosed() && pts.size() > 1)
        pts.push_back(pts.front());
    return pts;
}

CGePoint Interpolate(const CGePoint& a, const CGePoint& b, double along, double length) {
    if (!(length > 0.0))
        return a;
    const double t = along / length;
    return CGePoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// Direction of the first (or last) segment that has a direction; 0 when none has.
double FirstDirection(const std::vector<CGePoint>& pts) {
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        if (PointDistance(pts[i], pts[i + 1]) > 0.0)
            return pts[i].AngleTo(pts[i + 1]);
    }
    return 0.0;
}

double LastDirection(const std::vector<CGePoint>& pts) {
    for (size_t i = pts.size(); i-- > 1;) {
        if (PointDistance(pts[i - 1], pts[i]) > 0.0)
            return pts[i - 1].AngleTo(pts[i]);
    }
    return 0.0;
}

// Mean of two directions: the direction of the sum of their unit vectors (0 when they cancel).
double MeanDirection(double a, double b) { return VectorAngle(std::cos(a) + std::cos(b), std::sin(a) + std::sin(b)); }

// Writes into the caller's division arrays, never beyond the store's capacity.
class DivisionWriter {
public:
    DivisionWriter(const GeDivisionPointStore& store, double* directions) : store_(store), directions_(directions) {}

    bool Full() const { return written_ >= store_.capacity; }
    size_t Written() const { return written_; }
    const CGePoint& LastPoint() const { return store_.points[written_ - 1]; }

    void Write(const CGePoint& p, double direction) {
        if (Full())
            return;
        store_.points[written_] = p;
        if (directions_)
            directions_[written_] = direction;
        ++written_;
    }

private:
    const GeDivisionPointStore& store_;
    double* directions_;
    size_t written_ = 0;
};
}  // namespace

size_t CGePolyline::DivideByLength(double step, double* directions) const {
    const GeDivisionPointStore& store = GeState().DivisionPointStore;
    if (!store.points)
        return 0;
    const double length = Length();
    // Between 2 and 65000 whole steps; a NaN, zero, negative or infinite ratio is refused here too.
    const double steps = length / step;
    if (!(steps >= 2.0 && steps < 65001.0))
        return 0;
    if (store.capacity < static_cast<size_t>(steps) + 2)
        return 0;

    const std::vector<CGePoint> pts = WalkPoints(*this);
    DivisionWriter out(store, directions);
    out.Write(pts.front(), FirstDirection(pts));
    double incoming = FirstDirection(pts);
    double e = 0.0;  // length walked since the last point written
    for (size_t i = 0; i + 1 < pts.size() && !out.Full(); ++i) {
        const CGePoint& a = pts[i];
        const CGePoint& b = pts[i + 1];
        const double len = PointDistance(a, b);
        const double dir = a.AngleTo(b);
        double pos = 0.0;  // current position along this segment
        // step > 0 here, so every point moves the position on by a whole step (bar the first one of a
        // segment), and the capacity bounds the number of points anyway.
        while (!out.Full() && e <= step && step < e + (len - pos)) {
            const double advance = step - e;
            pos += advance;
            out.Write(Interpolate(a, b, pos, len), advance == 0.0 ? MeanDirection(incoming, dir) : dir);
            e = 0.0;
        }
        e += len - pos;
        if (len > 0.0)
            incoming = dir;
    }
    const CGePoint& last = pts.back();
    const CGePoint& lastWritten = out.LastPoint();
    if (!(std::fabs(lastWritten.x - last.x) <= kEndRepeat && std::fabs(lastWritten.y - last.y) <= kEndRepeat))
        out.Write(last, LastDirection(pts));
    return out.Written();
}

size_t CGePolyline::DivideByCount(int n, double* directions) const {
    const GeDivisionPointStore& store = GeState().DivisionPointStore;
    if (n < 2 || n > 65000 || !store.points)
        return 0;
    const size_t wanted = static_cast<size_t>(n);
    if (store.capacity < wanted)
        return 0;
    // A polyline without length (or with a NaN or infinite one) has no steps to place points at.
    const double length = Length();
    if (!(length > 0.0) || !std::isfinite(length))
        return 0;

    const std::vector<CGePoint> pts = WalkPoints(*this);
    DivisionWriter out(store, directions);
    out.Write(pts.front(), FirstDirection(pts));
    const double step = length / static_cast<double>(n - 1);
    double incoming = FirstDirection(pts);
    double h = 0.0;     // distance at the start of the segment
    double d = step;    // distance of the next point
    // The walk writes at most n - 1 points (the first included), so the last vertex always has its place.
    for (size_t i = 0; i + 1 < pts.size() && out.Written() < wanted - 1; ++i) {
        const CGePoint& a = pts[i];
        const CGePoint& b = pts[i + 1];
        const double len = PointDistance(a, b);
        const double dir = a.AngleTo(b);
        const double end = h + len;
        while (out.Written() < wanted - 1) {
            if (std::fabs(d - h) <= kOnVertex) {
                out.Write(a, MeanDirection(incoming, dir));
            } else if (std::fabs(d - end) <= kOnVertex || !(h < d && d < end)) {
                break;
            } else {
                out.Write(Interpolate(a, b, d - h, len), dir);
            }
            d += step;
        }
        h = end;
        if (len > 0.0)
            incoming = dir;
    }
    out.Write(pts.back(), LastDirection(pts));
    return out.Written();
}

size_t CGePolyline::SplitEqual(int n, CQyList& out) const {
    if (n < 2 || n > 1000)
        return 0;
    const double length = Length();
    if (!(length > 0.0) || !std::isfinite(length))
        return 0;
    const double piece = length / static_cast<double>(n);
    const std::vector<CGePoint> pts = WalkPoints(*this);

    size_t pieces = 0;
    // At most n - 1 cuts: the last piece is whatever remains, so rounding cannot add a sliver piece.
    int cuts = 0;
    auto* work = new CItemPline(uint64_t{0});
    work->AddVertex(pts.front());
    double e = 0.0;  // length of the current piece so far
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const CGePoint& a = pts[i];
        const CGePoint& b = pts[i + 1];
        const double len = PointDistance(a, b);
        double pos = 0.0;
        while (cuts < n - 1 && e <= piece && piece <= e + (len - pos)) {
            pos += piece - e;
            const CGePoint c = Interpolate(a, b, pos, len);
            work->AddVertex(c);
            if (work->Count() > 1) {
                out.Append(work);
                ++pieces;
                work = new CItemPline(uint64_t{0});
            } else {
                work->Clear();
            }
            work->AddVertex(c);
            e = 0.0;
            ++cuts;
        }
        work->AddVertex(b);
        e += len - pos;
    }
    work->AddVertex(pts.back());
    if (work->Count() > 1) {
        out.Append(work);
        ++pieces;
    } else {
        delete work;
    }
    return pieces;
}

size_t CGePolyline::ToSegments(CQyList& out) const {
    size_t appended = 0;
    const CGeVertex* first = First();
    const CGeVertex* v = first;
    for (; v && v->Next(); v = v->Next()) {
        AppendLineItem(out, v->Point(), v->Next()->Point(), 0);
        ++appended;
    }
    if (closed && appended >= 2) {
        AppendLineItem(out, v->Point(), first->Point(), 0);
        ++appended;
    }
    return appended;
}

size_t CGePolyline::SplitBySelfIntersections(CQyList& out) const {
    CQyList segments;
    const size_t initial = ToSegments(segments);
    if (initial <= 3)
        return 0;
    const bool useTolerance = GeState().PointTolerance > 0.0;
    // Segments in general position cross at most initial * (initial - 1) / 2 times; more splits than
    // initial squared can only come from rounding feeding on itself, and are refused.
    const size_t maxSplits = initial * initial;
    size_t splits = 0;
    bool restart = true;
    while (restart) {
        restart = false;
        for (CQyObject* si = segments.GetFirst(); si && !restart; si = restart ? nullptr : si->GetNextItem()) {
            auto* s = static_cast<CItemLine*>(si);
            for (CQyObject* ti = si->GetNextItem(); ti; ti = ti->GetNextItem()) {
                auto* t = static_cast<CItemLine*>(ti);
                if (SegmentSharedEnd(*s, *t, useTolerance) != 0)
                    continue;
                CGePoint x;
                if (IntersectSegments(*s, *t, &x, 0.0, 1.0, 0.0, 1.0) != kGeMeetInRange)
                    continue;
                if (++splits > maxSplits)
                    return 0;
                AppendLineItem(segments, s->Start(), x, 0);
                AppendLineItem(segments, x, s->End(), 0);
                AppendLineItem(segments, t->Start(), x, 0);
                AppendLineItem(segments, x, t->End(), 0);
                segments.Remove(t);
                segments.Remove(s);
                restart = true;
                break;
            }
        }
    }
    out.Clear();
    size_t items = 0;
    for (CQyObject* si = segments.GetFirst(); si; si = si->GetNextItem()) {
        const auto* s = static_cast<const CItemLine*>(si);
        out.Append(new CItemPline(s->x1, s->y1, s->x2, s->y2));
        ++items;
    }
    return items;
}
