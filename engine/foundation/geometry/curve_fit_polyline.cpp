// The polyline fits: how a polyline's vertices become the curve of its fit kind.

#include <cmath>

#include "foundation/geometry/arc.h"
#include "foundation/geometry/curve_fit.h"
#include "foundation/geometry/fillet.h"
#include "foundation/geometry/polyline.h"

namespace {

// Local span arrays of the quadratic and B-spline fits: a span of that many segments or more yields nothing.
constexpr size_t kQuadSpanCapacity = 100;
constexpr size_t kCubicSpanCapacity = 120;
// Segment counts of the arcs that the bulge and round fits sample.
constexpr int kMinArcSegments = 16;
constexpr int kMaxArcSegments = 512;
// Bulges (and corner arcs) this flat give no arc.
constexpr double kFlatBulge = 0.001;

// Neighbours with wrap-around on a closed ring; null at the ends of an open polyline.
const CGeVertex* NextOf(const CGePolyline& poly, const CGeVertex* v, bool ring) {
    const CGeVertex* n = v->Next();
    return n ? n : (ring ? poly.First() : nullptr);
}

const CGeVertex* PrevOf(const CGePolyline& poly, const CGeVertex* v, bool ring) {
    const CGeVertex* p = v->Prev();
    return p ? p : (ring ? poly.Last() : nullptr);
}

// Samples one quadratic span (its start and n − 1 interior points) into the output.
void AppendQuadSpan(const CGePoint& s, const CGePoint& control, const CGePoint& e, int n, CGePolyline& out) {
    CGePoint span[kQuadSpanCapacity];
    size_t pos = 0;
    if (!QuadBezierToArray(s, control, e, n, span, pos, kQuadSpanCapacity))
        return;
    for (size_t i = 0; i < pos; ++i)
        out.AddVertex(span[i]);
}

// Samples one B-spline span (its n points t = k/n, k = 0..n − 1) into the output.
void AppendCubicSpan(const CGeVertex* p0, const CGeVertex* p1, const CGeVertex* p2, const CGeVertex* p3, int n,
                     CGePolyline& out) {
    CGePoint span[kCubicSpanCapacity];
    size_t pos = 0;
    if (!CubicBSplineToArray(p0->Point(), p1->Point(), p2->Point(), p3->Point(), n, span, pos, kCubicSpanCapacity))
        return;
    for (size_t i = 0; i < pos; ++i)
        out.AddVertex(span[i]);
}

// Appends the points of an arc, all of them or (inner) all but its two ends.
void AppendArcPoints(const CGeArc& arc, int segments, bool inner, CGePolyline& out) {
    CGePoint points[CGeArc::kMaxPoints];
    const int n = arc.ComputePoints(points, segments, true);
    if (inner) {
        for (int i = 1; i + 1 < n; ++i)
            out.AddVertex(points[i]);
    } else {
        for (int i = 0; i < n; ++i)
            out.AddVertex(points[i]);
    }
}

// The common start of the fits: refuses an output that is the input itself, empties the output, and copies a
// two-vertex input (or one with too few segments) instead of fitting it. True when the fit is to go ahead.
bool StartFit(const CGePolyline& in, CGePolyline& out, bool tooFewSegments) {
    if (&out == &in)
        return false;
    out.Clear();
    if (in.count == 2 || tooFewSegments) {
        out.CopyFrom(in);
        return false;
    }
    return true;
}

// The quadratic fits (kinds 5 and 102). With `corners` a vertex whose flags are non-zero stays a sharp
// corner and the spans beside it end on it; without, only the ends of an open polyline are kept.
void FitQuadratic(const CGePolyline& in, CGePolyline& out, bool ring, int n, bool corners) {
    const CGeVertex* first = in.First();
    const CGeVertex* last = in.Last();
    for (const CGeVertex* v = first; v; v = v->Next()) {
        const CGeVertex* p = PrevOf(in, v, ring);
        const CGeVertex* q = NextOf(in, v, ring);
        const bool sharp = corners ? v->flags != 0 : (!p || !q);
        if (sharp || !p || !q) {
            out.AddVertex(v->Point());
            continue;
        }
        const bool startOnVertex = corners ? p->flags != 0 : (!ring && p == first);
        const bool endOnVertex = corners ? q->flags != 0 : (!ring && q == last);
        const CGePoint s = startOnVertex ? p->Point() : Midpoint(p->Point(), v->Point());
        const CGePoint e = endOnVertex ? q->Point() : Midpoint(v->Point(), q->Point());
        AppendQuadSpan(s, v->Point(), e, n, out);
    }
}

}  // namespace

bool CGePolyline::FitBulge(CGePolyline& out, bool closedFlag, int segments) const {
    if (!StartFit(*this, out, false))
        return false;
    const int arcSegments =
        segments < kMinArcSegments ? kMinArcSegments : (segments > kMaxArcSegments ? kMaxArcSegments : segments);
    for (const CGeVertex* v = First(); v; v = v->Next()) {
        out.AddVertex(v->Point());
        const CGeVertex* next = NextOf(*this, v, closedFlag);
        if (!next || v->bulge == 0.0)
            continue;
        CGeArc arc;
        if (arc.FromStartBulgeEnd(v->Point(), v->bulge, next->Point()))
            AppendArcPoints(arc, arcSegments, true, out);
    }
    return true;
}

bool CGePolyline::FitRound(CGePolyline& out, bool closedFlag, int segments) const {
    if (!StartFit(*this, out, false))
        return false;
    const int arcSegments = segments > kMaxArcSegments ? kMaxArcSegments : segments;
    for (const CGeVertex* v = First(); v; v = v->Next()) {
        const CGeVertex* p = PrevOf(*this, v, closedFlag);
        const CGeVertex* q = NextOf(*this, v, closedFlag);
        CGePoint t1, t2;
        double bulge = 0.0;
        if (!p || !q || !GetRoundCornerPrm(p->Point(), v->Point(), q->Point(), v->bulge, t1, t2, &bulge)) {
            out.AddVertex(v->Point());
            continue;
        }
        // With few segments a rounded corner becomes a chamfer.
        if (segments < kMinArcSegments) {
            out.AddVertex(t1);
            out.AddVertex(t2);
            continue;
        }
        const double dx = t2.x - t1.x;
        const double dy = t2.y - t1.y;
        const double chord = std::sqrt(dx * dx + dy * dy);
        CGeArc arc;
        if (std::fabs(bulge) > kFlatBulge && chord > 0.0) {
            // The arc's middle: the chord's midpoint moved by bulge·chord/2 to the right of T1 -> T2.
            const double s = bulge * chord / 2.0;
            const CGePoint mid{(t1.x + t2.x) / 2.0 + s * dy / chord, (t1.y + t2.y) / 2.0 - s * dx / chord};
            if (arc.FromThreePoints(t1, mid, t2)) {
                AppendArcPoints(arc, arcSegments, false, out);
                continue;
            }
        }
        // A corner too flat for an arc keeps its two tangent points.
        out.AddVertex(t1);
        out.AddVertex(t2);
    }
    return true;
}

bool CGePolyline::FitQuad(CGePolyline& out, bool closedFlag, int segments) const {
    if (!StartFit(*this, out, segments < 2))
        return false;
    FitQuadratic(*this, out, closedFlag, segments, false);
    return true;
}

bool CGePolyline::FitLinQuad(CGePolyline& out, bool closedFlag, int segments) {
    if (!StartFit(*this, out, segments < 2))
        return false;
    // The ends of an open polyline are corners; the flags stay set on the input.
    if (!closedFlag && First()) {
        First()->flags = 1;
        Last()->flags = 1;
    }
    FitQuadratic(*this, out, closedFlag, segments, true);
    return true;
}

bool CGePolyline::FitCubic(CGePolyline& out, bool closedFlag, int segments) const {
    if (!StartFit(*this, out, segments < 2))
        return false;
    const CGeVertex* first = First();
    if (!first)
        return true;
    if (closedFlag) {
        // One span per vertex, indices taken round the ring; no vertex is appended as such.
        for (const CGeVertex* v = first; v; v = v->Next()) {
            const CGeVertex* p = PrevOf(*this, v, true);
            const CGeVertex* q = NextOf(*this, v, true);
            const CGeVertex* r = NextOf(*this, q, true);
            AppendCubicSpan(p, v, q, r, segments, out);
        }
        return true;
    }
    const CGeVertex* last = Last();
    out.AddVertex(first->Point());
    if (count >= 3) {
        // The end spans double the end vertices so that the curve starts and ends on them.
        const CGeVertex* v1 = first->Next();
        AppendCubicSpan(first, first, v1, v1->Next(), segments, out);
        for (const CGeVertex* v = v1; v->Next() && v->Next()->Next(); v = v->Next())
            AppendCubicSpan(v->Prev(), v, v->Next(), v->Next()->Next(), segments, out);
        const CGeVertex* before = last->Prev();
        AppendCubicSpan(before->Prev(), before, last, last, segments, out);
    }
    out.AddVertex(last->Point());
    return true;
}

bool CGePolyline::FitBezier(CGePolyline& out, bool closedFlag, int segments) const {
    if (!StartFit(*this, out, segments < 2))
        return false;
    const CGeVertex* first = First();
    // Groups of on-curve vertex, two controls and the next on-curve vertex; each bulge is a weight.
    for (const CGeVertex* a = first; a;) {
        out.AddVertex(a->Point());
        const CGeVertex* b = a->Next();
        if (!b) {
            if (closedFlag)
                out.AddVertex(first->Point());  // straight closing segment
            break;
        }
        const CGeVertex* c = b->Next();
        if (!c) {
            if (closedFlag)
                QuadBezierToPolyline(a->Point(), b->Point(), first->Point(), segments, out);
            else
                out.AddVertex(b->Point());
            break;
        }
        const CGeVertex* d = c->Next();
        if (!d) {
            if (closedFlag) {
                RationalCubicToPolyline(a->Point(), a->bulge, b->Point(), b->bulge, c->Point(), c->bulge,
                                        first->Point(), first->bulge, segments, out);
            } else {
                QuadBezierToPolyline(a->Point(), b->Point(), c->Point(), segments, out);
                out.AddVertex(c->Point());
            }
            break;
        }
        RationalCubicToPolyline(a->Point(), a->bulge, b->Point(), b->bulge, c->Point(), c->bulge, d->Point(),
                                d->bulge, segments, out);
        a = d;
    }
    return true;
}

bool FitByKind(CGePolyline& input, int kind, CGePolyline& out, bool closedFlag, int segments) {
    switch (kind) {
    case kGeFitBulge:
        return input.FitBulge(out, closedFlag, segments);
    case kGeFitQuad:
        return input.FitQuad(out, closedFlag, segments);
    case kGeFitCubic:
        return input.FitCubic(out, closedFlag, segments);
    case kGeFitBezier:
        return input.FitBezier(out, closedFlag, segments);
    case kGeFitSpline:
        return input.FitSplineCopy(out, segments);
    case kGeFitRound:
        return input.FitRound(out, closedFlag, segments);
    case kGeFitLinQuad:
        return input.FitLinQuad(out, closedFlag, segments);
    default:
        return false;
    }
}
