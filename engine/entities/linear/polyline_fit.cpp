// The curve fits of vertex lists (polylines and multilines), their step counts and the polyline's calls
// into them.
#include "entities/linear/polyline_fit.h"

#include <algorithm>
#include <cmath>

#include "database/drawing.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/arc.h"
#include "foundation/geometry/curve_fit.h"
#include "foundation/geometry/curve_flatten.h"
#include "foundation/geometry/fillet.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polyline.h"

// ---- engine-wide state ----

VzCurveState& CurveState() {
    // A function-local static is built on the first call and lives until the program ends, so
    // callers all share one state. The cached Bezier step count and the work buffer therefore
    // carry over from one polyline to the next.
    static VzCurveState state;
    return state;
}

// The buffer is allocated on the first call and reused after that. Each call empties it, so a
// caller must be done with its contents before anything else asks for the work buffer.
VzDrawBuffer& VzCurveState::WorkBuffer() {
    if (!workBuffer) {
        workBuffer = std::make_unique<VzDrawBuffer>();
        workBuffer->Allocate(VzDrawBuffer::kDefaultPointCapacity, VzDrawBuffer::kDefaultRunCapacity);
    }
    workBuffer->Reset();
    // The chain and view box are pointers set by an earlier user, who may be gone by now. Clearing
    // them with the scale and flags keeps one drawing pass from steering the next.
    workBuffer->chain = nullptr;
    workBuffer->scale = 0.0;
    workBuffer->segmentCount = 0;
    workBuffer->viewBox = nullptr;
    workBuffer->smallEntity = false;
    return *workBuffer;
}

// Ends the life of the work buffer, so a reference got from WorkBuffer() must not be used after
// this. The next WorkBuffer() call allocates a new one.
void VzCurveState::Reset() {
    BezierStepCache = 0;
    HitPixelSize = 0.0;
    OldBreakCount = 0;
    workBuffer.reset();
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<CGePoint>().swap(scratchPoints);
    std::vector<int32_t>().swap(scratchVertexNumbers);
}

// These are the same kinds FitVertexList dispatches. A new kind has to be added in both places, or
// Load will turn it into kFitBulge when the drawing is read.
bool IsKnownFitKind(int32_t kind) {
    switch (kind) {
    case kFitBulge:
    case kFitQuad:
    case kFitCubic:
    case kFitBezier:
    case kFitSpline:
    case kFitRound:
    case kFitLinQuad:
        return true;
    default:
        return false;
    }
}

// ---- the sink ----

void VzFitMeasure::Take(const CGePoint& p) {
    // The first point seeds the box with zero extent. Starting from a default box could wrongly
    // pull in the origin.
    if (count == 0) {
        first = p;
        box = CGeLine{p.x, p.y, p.x, p.y};
    } else {
        length += PointDistance(last, p);
        // Shoelace sum: each step adds twice the signed area of the triangle formed by the origin
        // and the last two points. For (0,0), (2,0), (2,1) the terms are 0 and 2, the closing term
        // in Result is 0, and the area is 2 / 2 = 1.
        crossSum += last.x * p.y - p.x * last.y;
        BoxTakeIn(box, p);
    }
    last = p;
    ++count;
}

// The closing side counts towards the length only when the list is closed, but the area takes in
// the closing term either way, so an open curve is measured as if its ends were joined by a chord.
// Fewer than two points give zero for both, two points give a length but no area.
void VzFitMeasure::Result(bool closed, double& len, double& area) const {
    len = 0.0;
    area = 0.0;
    if (count < 2)
        return;
    len = closed ? length + PointDistance(last, first) : length;
    if (count > 2)
        area = std::fabs(crossSum + (last.x * first.y - first.x * last.y)) / 2.0;
}

// Such a sink owns no storage: its points go to the buffer in GeState(). Two shared sinks
// therefore write to the same place, and the Begin of the second discards the points of the first.
VzFitSink VzFitSink::Shared() { return VzFitSink(); }

// The vectors are held by pointer and must outlive the sink. Begin clears them, so whatever the
// caller had in them is lost.
VzFitSink::VzFitSink(std::vector<CGePoint>& points, std::vector<int32_t>& vertexNumbers)
    : points_(&points), vertices_(&vertexNumbers) {}

VzFitSink::VzFitSink(VzFitMeasure& measure) : measure_(&measure) {}

// Each fit calls this before its first point, so a sink holds the result of one run. The refused
// mark is cleared here and then stays set until the next Begin.
void VzFitSink::Begin() {
    refused_ = false;
    if (measure_) {
        *measure_ = VzFitMeasure{};
        return;
    }
    if (IsShared()) {
        GeState().SharedPointCount = 0;
        return;
    }
    points_->clear();
    vertices_->clear();
}

size_t VzFitSink::Count() const {
    if (measure_)
        return measure_->count;
    return IsShared() ? GeState().SharedPointCount : points_->size();
}

// A measuring sink keeps no list and gives null. For a vector sink the pointer holds only until
// the next point is added, since growth may move the storage.
const CGePoint* VzFitSink::Points() const {
    if (measure_)
        return nullptr;
    return IsShared() ? GeState().SharedPointBuffer : points_->data();
}

const int32_t* VzFitSink::VertexNumbers() const {
    if (measure_)
        return nullptr;
    return IsShared() ? GeState().SharedPointVertex : vertices_->data();
}

// Works for measuring sinks too, because the measure remembers its last point. FitVertexLinQuad
// relies on this to drop repeated points the same way for each sort of sink.
bool VzFitSink::LastPoint(CGePoint& p) const {
    if (measure_) {
        if (measure_->count == 0)
            return false;
        p = measure_->last;
        return true;
    }
    const size_t n = Count();
    if (n == 0)
        return false;
    p = Points()[n - 1];
    return true;
}

// False means the shared buffer is full and the point was dropped; vector and measuring sinks do
// not refuse.
bool VzFitSink::Add(const CGePoint& p, int32_t vertex, bool bulgeLimit) {
    if (measure_) {
        measure_->Take(p);
        return true;
    }
    if (!IsShared()) {
        points_->push_back(p);
        vertices_->push_back(vertex);
        return true;
    }
    GeLibraryState& st = GeState();
    // The bulge fit passes bulgeLimit and stops at kSharedBulgeLimit; the other callers here may
    // fill the buffer to its full capacity.
    const size_t cap = bulgeLimit ? kSharedBulgeLimit : GeLibraryState::kSharedPointCapacity;
    if (st.SharedPointCount >= cap) {
        refused_ = true;
        return false;
    }
    st.SharedPointBuffer[st.SharedPointCount] = p;
    st.SharedPointVertex[st.SharedPointCount] = vertex;
    ++st.SharedPointCount;
    return true;
}

namespace {

// Runs one of the library's shared-buffer curve routines from `count`, then numbers what it wrote.
template <typename Write>
bool WriteShared(size_t& count, int32_t vertex, Write write) {
    // The routine advances count through the reference, so the old value is kept to know which
    // points are new. They get their vertex number even when the routine fails part way, which
    // keeps points and numbers in step.
    const size_t before = count;
    const bool ok = write(count);
    GeLibraryState& st = GeState();
    for (size_t i = before; i < count && i < GeLibraryState::kSharedPointCapacity; ++i)
        st.SharedPointVertex[i] = vertex;
    return ok;
}

bool BezierInteriorToBuffer(const CGePoint* c, int controlCount, int n, size_t& count) {
    return controlCount == 4 ? CubicBezierToBuffer(c[0], c[1], c[2], c[3], n, count)
                             : QuadBezierToBuffer(c[0], c[1], c[2], n, count);
}

}  // namespace

// Adds only the points between the curve's ends. The caller adds the start before this call, and
// the end comes with the next vertex. It takes three control points for a quadratic or four for a
// cubic and refuses other counts.
bool VzFitSink::AddBezierInterior(const CGePoint* control, int controlCount, int n, int32_t vertex) {
    if (!control || (controlCount != 3 && controlCount != 4))
        return false;
    if (IsShared()) {
        const bool ok = WriteShared(GeState().SharedPointCount, vertex,
                                    [&](size_t& c) { return BezierInteriorToBuffer(control, controlCount, n, c); });
        refused_ = refused_ || !ok;
        return ok;
    }
    // The library evaluates into the shared buffer; a growing sink takes the points from there.
    size_t scratch = 0;
    // The scratch count starts at 0 and is separate from SharedPointCount. Running a Bezier fit
    // into vectors or a measure thus overwrites the front of the shared buffer while its count
    // stays as it was, so shared points still needed must be copied out first.
    if (!BezierInteriorToBuffer(control, controlCount, n, scratch))
        return false;
    const CGePoint* pts = GeState().SharedPointBuffer;
    if (measure_) {
        for (size_t i = 0; i < scratch; ++i)
            measure_->Take(pts[i]);
        return true;
    }
    points_->insert(points_->end(), pts, pts + scratch);
    vertices_->insert(vertices_->end(), scratch, vertex);
    return true;
}

bool VzFitSink::AddFlatBezierInterior(const CGePoint* control, int controlCount, double flatness, int32_t vertex) {
    if (!control || (controlCount != 3 && controlCount != 4))
        return false;
    flatten::Bezier piece;
    piece.degree = controlCount - 1;
    // With z at 0 and every weight at 1 the rational form reduces to a plain Bezier in the plane.
    for (int i = 0; i < controlCount; ++i)
        piece.control[i] = {control[i].x, control[i].y, 0.0, 1.0};
    // Every point the walk gives but the last, the curve's end, which the next vertex brings.
    bool pending = false, ok = true;
    flatten::Point3 held{};
    // The flatness is relative: it is scaled by the size of the piece, so a curve and its enlarged
    // copy are split alike.
    flatten::Piece(piece, flatness * flatten::Size(piece), [&](const flatten::Point3& q) {
        // Each point is held back until another one arrives, which leaves the last one unadded. A
        // walk giving A, B, C adds A and B. Add stands before "&& ok" so that it still runs after
        // an earlier refusal.
        if (pending)
            ok = Add(CGePoint{held[0], held[1]}, vertex) && ok;
        held = q;
        pending = true;
    });
    return ok;
}

namespace {

// Runs an array routine (start and interior points of a span) on the sink's storage; a measuring sink takes
// the points from a span's worth of room.
template <typename Write>
bool AddArraySpan(std::vector<CGePoint>* points, std::vector<int32_t>* vertices, VzFitMeasure* measure, int n,
                  int32_t vertex, Write write) {
    if (n < 1)
        return false;
    if (measure) {
        // The measure has no storage to write into, so the span is computed in a temporary and fed
        // on point by point.
        std::vector<CGePoint> span(static_cast<size_t>(n) + 1);
        size_t pos = 0;
        const bool ok = write(span.data(), pos, span.size());
        for (size_t i = 0; i < pos; ++i)
            measure->Take(span[i]);
        return ok;
    }
    if (!points) {
        GeLibraryState& st = GeState();
        return WriteShared(st.SharedPointCount, vertex, [&](size_t& c) {
            return write(st.SharedPointBuffer, c, VzFitSink::kSharedArrayLimit);
        });
    }
    // The vector is grown by n + 1 places first, the routine writes from pos and moves it on, and
    // the second resize trims what was not used. With 10 points and n = 4 there is room up to 15;
    // if the routine writes 4, the size ends at 14.
    size_t pos = points->size();
    points->resize(pos + static_cast<size_t>(n) + 1);
    const bool ok = write(points->data(), pos, pos + static_cast<size_t>(n) + 1);
    points->resize(pos);
    // Only the newly added places get the vertex number. This depends on both vectors having had
    // equal length before the call.
    vertices->resize(pos, vertex);
    return ok;
}

}  // namespace

bool VzFitSink::AddQuadSpan(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, int n, int32_t vertex) {
    const bool ok =
        AddArraySpan(points_, vertices_, measure_, n, vertex, [&](CGePoint* out, size_t& pos, size_t capacity) {
            return QuadBezierToArray(p0, p1, p2, n, out, pos, capacity);
        });
    // A step count below 1 also gives false but is no sign of a full buffer, so it does not set
    // the refused mark.
    refused_ = refused_ || (IsShared() && n >= 1 && !ok);
    return ok;
}

bool VzFitSink::AddBSplineSpan(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3,
                               int n, int32_t vertex) {
    const bool ok =
        AddArraySpan(points_, vertices_, measure_, n, vertex, [&](CGePoint* out, size_t& pos, size_t capacity) {
            return CubicBSplineToArray(p0, p1, p2, p3, n, out, pos, capacity);
        });
    refused_ = refused_ || (IsShared() && n >= 1 && !ok);
    return ok;
}

// The knots may include helper knots for the tangents, which are not vertices of the polyline.
// knotOffset is how many of them stand before the first vertex, and lastVertex bounds the numbers
// given to points near the end.
bool VzFitSink::AddSpline(const CGePolyline& knots, int n, int32_t knotOffset, int32_t lastVertex) {
    if (knots.Count() < 2 || n < 1)
        return false;
    const size_t before = Count();
    bool ok = true;
    if (measure_) {
        CGePolyline out;
        knots.FitSpline(out, n);
        for (const CGeVertex* v = out.First(); v; v = v->Next())
            measure_->Take(v->Point());
        return ok;
    }
    if (IsShared()) {
        ok = SplineToBuffer(knots, n, GeState().SharedPointCount);
        refused_ = refused_ || !ok;
    } else {
        CGePolyline out;
        knots.FitSpline(out, n);
        for (const CGeVertex* v = out.First(); v; v = v->Next())
            points_->push_back(v->Point());
        // Brings the numbers to the same length as the points; the zeros are replaced in the loop
        // below.
        vertices_->resize(points_->size(), 0);
    }
    // Point j (after the first knot) lies on span (j - 1) / n.
    int32_t* numbers = IsShared() ? GeState().SharedPointVertex : vertices_->data();
    const size_t after = Count();
    for (size_t j = before; j < after; ++j) {
        const size_t local = j - before;
        // With n = 10, points 0 to 10 lie on span 0 and point 11 starts span 1. A knot point
        // belongs to the span that ends there, hence the (local - 1); point 0 is handled apart
        // because the unsigned subtraction would wrap.
        const int64_t span = local == 0 ? 0 : static_cast<int64_t>((local - 1) / static_cast<size_t>(n));
        int64_t vertex = span - knotOffset;
        // The span from the start helper knot to the first vertex comes out as -1 and is counted
        // to vertex 0.
        if (vertex < 0)
            vertex = 0;
        // A closed list of 4 vertices with tangents has 7 knots and 6 spans. Span 4, the closing
        // side, gives 4 - 1 = 3, and span 5, towards the end helper knot, gives 4 and is brought
        // back to 3.
        if (vertex > lastVertex)
            vertex = lastVertex;
        numbers[j] = static_cast<int32_t>(vertex);
    }
    return ok;
}

// ---- step counts ----

namespace {

// Adaptive arc density from a radius in pixels (16 .. 512).
int32_t ArcDensity(uint64_t px) {
    if (px <= 20)
        return 16;
    if (px <= 60)
        return 32;
    if (px <= 180)
        return 64;
    if (px <= 500)
        return 128;
    if (px <= 1200)
        return 256;
    return 512;
}

// Adaptive steps of a curve segment from a length in pixels (3 .. 50).
int32_t CurveDensity(uint64_t px) {
    if (px <= 30)
        return 3;
    if (px <= 100)
        return 5;
    if (px <= 250)
        return 10;
    if (px <= 500)
        return 20;
    if (px <= 1000)
        return 30;
    return 50;
}

}  // namespace

// An explicit positive request wins, then 0 or no pixel size selects the drawing's resolution,
// then a negative pixel size selects the fine measure. Only what remains depends on the size on
// screen. A result of 0 tells the caller to leave the arc out.
int32_t ArcSegmentCount(int32_t kind, bool multiline, double radius, const VzFitRequest& rq,
                        int32_t circleResolution) {
    if (rq.requested > 0)
        return rq.requested;
    if (rq.requested == 0 || rq.unitsPerPixel == 0.0)
        return circleResolution;
    if (rq.unitsPerPixel < 0.0)
        return 512;
    const uint64_t px = LengthToDeviceSteps(radius, rq.chain, rq.unitsPerPixel);
    // A rounded corner with a radius under 6 pixels gives 0, and FitVertexRound then puts the
    // plain vertex in its place.
    if (kind == kFitRound || multiline) {
        if (px < 6)
            return 0;
        return ArcDensity(px);
    }
    // Bulge arcs shrink in two stages: under 2 pixels only the chord is left, and from 2 to 4
    // pixels the single segment makes FitVertexBulge add the arc's midpoint. From 5 pixels on
    // there are at least 16 segments.
    if (px < 2)
        return 0;
    if (px < 5)
        return 1;
    return ArcDensity(px);
}

int32_t CurveStepCount(int32_t kind, double screenLength, const VzFitRequest& rq, int32_t splineResolution) {
    if (rq.requested > 0)
        return rq.requested;
    if (rq.requested == 0 || rq.unitsPerPixel == 0.0)
        return splineResolution;
    // The fine measure: 50 steps for every curve kind. A Bezier polyline does not take the count the last
    // drawing left behind, so its measures never depend on what was drawn before.
    if (rq.unitsPerPixel < 0.0)
        return 50;
    // The spline keeps the drawing's resolution at any zoom, which is why FitVertexSpline can pass
    // a length of 0.
    if (kind == kFitSpline)
        return splineResolution;
    const uint64_t px = LengthToDeviceSteps(screenLength, rq.chain, rq.unitsPerPixel);
    // Zero steps are given only to the two quadratic kinds, whose fits handle them by leaving the
    // curve out. Cubic and Bezier curves get at least 3 steps here, however short they are.
    if ((kind == kFitQuad || kind == kFitLinQuad) && px < 6)
        return 0;
    return CurveDensity(px);
}

int32_t BezierStepCount(int controlCount, const CGePoint* control, const TransformLink* chain, int32_t requested,
                        double unitsPerPixel, int32_t defaultCount) {
    int32_t& cache = CurveState().BezierStepCache;
    // In the fine measure this returns the count left by the previous call instead of working one
    // out. Every other path below stores its result in the cache.
    if (requested < 0 && unitsPerPixel < 0.0)
        return cache;
    double polygon = 0.0;
    // The length of the control polygon stands in for the curve's length, which it is never
    // shorter than. It is summed only when the step rule will look at it.
    if (control && requested < 0 && unitsPerPixel > 0.0)
        for (int i = 1; i < controlCount && i < 4; ++i)
            polygon += PointDistance(control[i - 1], control[i]);
    const VzFitRequest rq{chain, requested, unitsPerPixel};
    cache = CurveStepCount(kFitBezier, polygon, rq, defaultCount);
    return cache;
}

// ---- walking a vertex list ----

namespace {

const VzVertex* NextOf(const VzFitInput& in, const VzVertex* v) {
    const VzVertex* n = v->Next();
    // Wraps from the last vertex to the first on a closed list. The test against in.first keeps a
    // single vertex from becoming its own neighbour; it has none, and the fits skip its curve.
    if (!n && in.closed && v != in.first)
        n = in.first;
    return n;
}

const VzVertex* PrevOf(const VzFitInput& in, const VzVertex* v) {
    const VzVertex* p = v->Prev();
    if (!p && in.closed && v != in.last)
        p = in.last;
    return p;
}

}  // namespace

// ---- kind 0: lines and bulge arcs ----

void FitVertexBulge(const VzFitInput& in, const VzFitRequest& rq, VzFitSink& sink) {
    sink.Begin();
    // The view box can be compared with the arc only when no transform chain lies between them,
    // and only drawing with a pixel size culls. A culled arc leaves its chord, because both end
    // vertices are still added.
    const bool culling = !rq.chain && rq.unitsPerPixel > 0.0 && in.viewBox;
    int32_t k = 0;
    for (const VzVertex* v = in.first; v; v = v->Next(), ++k) {
        if (!sink.Add(v->Point(), k, true))
            return;  // the shared buffer is full: the walk ends here
        const VzVertex* n = NextOf(in, v);
        // The last vertex of an open list has no following vertex, so its bulge has no effect.
        if (!n || v->bulge == 0.0)
            continue;
        CGeArc arc;
        if (!arc.FromStartBulgeEnd(v->Point(), v->bulge, n->Point()))
            continue;
        if (culling) {
            CGeLine box;
            arc.GetExtents(box);
            if (!BoxesMeet(box, *in.viewBox))
                continue;
        }
        const int32_t segments = ArcSegmentCount(kFitBulge, in.multiline, arc.radius, rq, in.circleResolution);
        if (segments <= 0)
            continue;
        // A multiline asking for one segment does not take this shortcut and goes through
        // ComputePoints below.
        if (segments == 1 && !in.multiline) {
            if (!sink.Add(arc.MidPoint(), k, true))
                return;
            continue;
        }
        CGePoint pts[CGeArc::kMaxPoints];
        const int m = arc.ComputePoints(pts, segments, true);
        // The first and last arc points are left out: the start vertex is already in, and the end
        // comes with the next vertex. On a closed list the first point is not repeated at the end;
        // GetPointsWithVertices does that when asked.
        for (int i = 1; i + 1 < m; ++i)
            if (!sink.Add(pts[i], k, true))
                return;
    }
}

// ---- kind 101: round or chamfered corners ----

bool RoundCornerArc(const CGePoint& t1, const CGePoint& t2, double factor, CGeArc& arc) {
    const double dx = t2.x - t1.x;
    const double dy = t2.y - t1.y;
    // Written as negated comparisons so that a NaN chord or factor is turned away as well.
    if (!(VectorLength(dx, dy) > 0.0) || !(std::fabs(factor) > 0.001))
        return false;
    // The chord direction turned by -90 degrees is (dy, -dx) / chord; half the chord times the factor along it.
    const double h = 0.5 * factor;
    // The chord length cancels out, which leaves factor / 2 times (dy, -dx). For t1 (0,0), t2
    // (2,0) and factor 1, h is 0.5 and the middle point is (1,-1), so the arc is a half circle of
    // radius 1.
    const CGePoint mid{(t1.x + t2.x) / 2.0 + dy * h, (t1.y + t2.y) / 2.0 - dx * h};
    return arc.FromThreePoints(t1, mid, t2);
}

void FitVertexRound(const VzFitInput& in, const VzFitRequest& rq, VzFitSink& sink) {
    sink.Begin();
    int32_t k = 0;
    for (const VzVertex* v = in.first; v; v = v->Next(), ++k) {
        const VzVertex* p = PrevOf(in, v);
        const VzVertex* n = NextOf(in, v);
        // The ends of an open list have no corner to round. Every other case below that cannot
        // make an arc also falls back to the vertex itself, so no corner drops out of the outline.
        if (!p || !n) {
            sink.Add(v->Point(), k);
            continue;
        }
        CGePoint t1, t2;
        double bulge = 0.0;
        // In this kind the vertex bulge carries the corner radius; Load writes roundRadius into
        // every vertex when the radius is constant. The bulge returned here is that of the arc
        // from t1 to t2.
        if (!GetRoundCornerPrm(p->Point(), v->Point(), n->Point(), v->bulge, t1, t2, &bulge)) {
            sink.Add(v->Point(), k);
            continue;
        }
        if (in.chamfer) {
            sink.Add(t1, k);
            sink.Add(t2, k);
            continue;
        }
        CGeArc arc;
        if (!RoundCornerArc(t1, t2, bulge, arc)) {
            sink.Add(v->Point(), k);
            continue;
        }
        const int32_t segments = ArcSegmentCount(kFitRound, in.multiline, arc.radius, rq, in.circleResolution);
        if (segments <= 0) {
            sink.Add(v->Point(), k);
            continue;
        }
        CGePoint pts[CGeArc::kMaxPoints];
        const int m = arc.ComputePoints(pts, segments, true);
        // Both arc ends are added, unlike in the bulge fit, because they lie on the sides of the
        // corner and no vertex brings them.
        for (int i = 0; i < m; ++i)
            sink.Add(pts[i], k);
    }
}

// ---- kind 5: quadratic B-spline ----

void FitVertexQuad(const VzFitInput& in, const VzFitRequest& rq, VzFitSink& sink) {
    sink.Begin();
    if (!in.first)
        return;
    // An open list needs three vertices for one span; with fewer the vertices are joined by
    // straight lines.
    if (!in.closed && in.count <= 2) {
        int32_t k = 0;
        for (const VzVertex* v = in.first; v; v = v->Next(), ++k)
            sink.Add(v->Point(), k);
        return;
    }
    int32_t k = 0;
    for (const VzVertex* v = in.first; v; v = v->Next(), ++k) {
        const VzVertex* p = PrevOf(in, v);
        const VzVertex* n = NextOf(in, v);
        if (!p || !n)
            continue;
        // Spans meet at the midpoints of the sides, except that an open list starts and ends on
        // its end vertices. For open (0,0), (4,0), (4,4), (0,4) the first span runs from (0,0) to
        // (4,2) and the second from (4,2) to (0,4).
        const CGePoint start = (!in.closed && p == in.first) ? p->Point() : Midpoint(p->Point(), v->Point());
        const CGePoint end = (!in.closed && n == in.last) ? n->Point() : Midpoint(v->Point(), n->Point());
        const int32_t steps = CurveStepCount(kFitQuad, PointDistance(start, end), rq, in.splineResolution);
        if (steps <= 0)
            sink.Add(start, k);
        else
            sink.AddQuadSpan(start, v->Point(), end, steps, k);
    }
    // Each span gives its start and interior points but not its end, so an open curve still lacks
    // its last point. On a closed one that end is the start of the first span.
    if (!in.closed)
        sink.Add(in.last->Point(), static_cast<int32_t>(in.count) - 1);
}

// ---- kind 6: cubic B-spline ----

void FitVertexCubic(const VzFitInput& in, const VzFitRequest& rq, VzFitSink& sink) {
    sink.Begin();
    if (!in.first)
        return;
    if (!in.closed && in.count <= 2) {
        int32_t k = 0;
        for (const VzVertex* v = in.first; v; v = v->Next(), ++k)
            sink.Add(v->Point(), k);
        return;
    }
    // A cubic B-spline in general passes near its vertices and not through them, so an open list
    // adds its two end vertices itself to make the curve reach them.
    if (!in.closed)
        sink.Add(in.first->Point(), 0);
    int32_t k = 0;
    for (const VzVertex* v = in.first; v; v = v->Next(), ++k) {
        const VzVertex* n = NextOf(in, v);
        if (!n)
            break;  // no span starts at the last vertex of an open list
        const VzVertex* p = PrevOf(in, v);
        const VzVertex* m = NextOf(in, n);
        // A span needs four control points. At the ends of an open list the missing neighbour is
        // replaced by repeating the end vertex.
        const CGePoint pp = p ? p->Point() : v->Point();
        const CGePoint mp = m ? m->Point() : n->Point();
        const int32_t steps = CurveStepCount(kFitCubic, PointDistance(v->Point(), n->Point()), rq,
                                             in.splineResolution);
        sink.AddBSplineSpan(pp, v->Point(), n->Point(), mp, steps, k);
    }
    if (!in.closed)
        sink.Add(in.last->Point(), static_cast<int32_t>(in.count) - 1);
}

// ---- kind 7: Bezier groups ----

void FitVertexBezier(const VzFitInput& in, const VzFitRequest& rq, VzFitSink& sink) {
    // Steps of one curve: the fine measure takes the fixed count of the other curve kinds; drawing and
    // the drawing's resolution go through the step rule of the Bezier routines (with their cache).
    const auto steps = [&](int controlCount, const CGePoint* ctl) {
        if (rq.requested < 0 && rq.unitsPerPixel < 0.0)
            return CurveStepCount(kFitBezier, 0.0, rq, in.splineResolution);
        return BezierStepCount(controlCount, ctl, rq.chain, rq.requested, rq.unitsPerPixel, in.splineResolution);
    };
    sink.Begin();
    const VzVertex* a = in.first;
    int32_t k = 0;
    // Each round takes a cubic from four vertices, and its last vertex starts the next one. Seven
    // open vertices give the curves 0-3 and 3-6; the third round then adds vertex 6 and ends.
    while (a) {
        sink.Add(a->Point(), k);
        const VzVertex* b = a->Next();
        // When the vertices come out even, a closed list gets no curve for its closing side, which
        // stays a straight line to the first vertex.
        if (!b)
            return;
        const VzVertex* c = b->Next();
        if (!c) {
            // Two vertices are left over. An open list ends in a straight line; a closed one bends
            // back to its first vertex as a quadratic with b as its control point.
            if (!in.closed) {
                sink.Add(b->Point(), k + 1);
            } else {
                const CGePoint ctl[3] = {a->Point(), b->Point(), in.first->Point()};
                const int32_t n = steps(3, ctl);
                sink.AddBezierInterior(ctl, 3, n, k);
            }
            return;
        }
        const VzVertex* d = c->Next();
        if (!d) {
            // Three vertices are left over: an open list ends in a quadratic up to c, a closed one
            // in a cubic whose fourth point is the first vertex.
            if (!in.closed) {
                const CGePoint ctl[3] = {a->Point(), b->Point(), c->Point()};
                const int32_t n = steps(3, ctl);
                sink.AddBezierInterior(ctl, 3, n, k);
                sink.Add(c->Point(), k + 2);
            } else {
                const CGePoint ctl[4] = {a->Point(), b->Point(), c->Point(), in.first->Point()};
                const int32_t n = steps(4, ctl);
                sink.AddBezierInterior(ctl, 4, n, k);
            }
            return;
        }
        const CGePoint ctl[4] = {a->Point(), b->Point(), c->Point(), d->Point()};
        const int32_t n = steps(4, ctl);
        sink.AddBezierInterior(ctl, 4, n, k);
        // The point of d is not added here; the next round does that, which is why only interior
        // points were added above.
        a = d;
        k += 3;
    }
}

// ---- kind 99: interpolating spline ----

void FitVertexSpline(const VzFitInput& in, const VzFitRequest& rq, VzFitSink& sink) {
    sink.Begin();
    // With fewer than three vertices the sink stays empty although FitVertexList reports true, so
    // callers have to check for points, as GetPointsWithVertices does.
    if (in.count < 3 || !in.first)
        return;
    // A closed list uses the start tangent at both ends, and tangents only when the start one is set.
    const bool hasStart = in.hasStartTangent;
    const bool hasEnd = in.closed ? in.hasStartTangent : in.hasEndTangent;
    const double endAngle = in.closed ? in.startTangent : in.endTangent;
    CGePolyline knots;
    if (hasStart) {
        CGePoint p;
        // The tangent is imposed by a helper knot a tiny step behind the first vertex. For a first
        // vertex (0,0) and angle 0 it lies at (-0.0001, 0), so the curve passes the vertex heading
        // along the angle.
        PolarPoint(in.first->Point(), p, in.startTangent, -1e-4);
        knots.AddVertex(p);
    }
    for (const VzVertex* v = in.first; v; v = v->Next())
        knots.AddVertex(v->Point());
    if (in.closed)
        knots.AddVertex(in.first->Point());
    // Must come after the closing knot is added: on a closed list the last knot is then the first
    // vertex again, and the end helper knot has to follow that one.
    if (hasEnd && knots.Last()) {
        CGePoint p;
        PolarPoint(knots.Last()->Point(), p, endAngle, 1e-4);
        knots.AddVertex(p);
    }
    const int32_t steps = CurveStepCount(kFitSpline, 0.0, rq, in.splineResolution);
    if (steps < 1)
        return;
    sink.AddSpline(knots, steps, hasStart ? 1 : 0, static_cast<int32_t>(in.count) - 1);
}

// ---- kind 102: linear-quadratic curve ----

void FitVertexLinQuad(const VzFitInput& in, const VzFitRequest& rq, VzFitSink& sink) {
    sink.Begin();
    // Most points one curve of this kind computes (start and interior points).
    constexpr size_t kWorkPoints = 150;
    // A zero bulge marks a vertex the curve passes through; any other value makes it a control
    // point that only pulls the curve. The ends of an open list count as on the curve whatever
    // their bulge.
    const auto onCurve = [&in](const VzVertex* v) {
        return v->bulge == 0.0 || (!in.closed && (v == in.first || v == in.last));
    };
    int32_t k = 0;
    for (const VzVertex* q = in.first; q; q = q->Next(), ++k) {
        if (onCurve(q)) {
            sink.Add(q->Point(), k);
            continue;
        }
        const VzVertex* p = PrevOf(in, q);
        const VzVertex* n = NextOf(in, q);
        if (!p || !n)
            continue;
        // Two control points in a row meet at the midpoint between them. For on-curve (0,0),
        // controls (2,2) and (6,2), and on-curve (8,0), the first curve ends and the second starts
        // at (4,2).
        const CGePoint start = onCurve(p) ? p->Point() : Midpoint(p->Point(), q->Point());
        const CGePoint end = onCurve(n) ? n->Point() : Midpoint(q->Point(), n->Point());
        const int32_t steps = CurveStepCount(kFitLinQuad, PointDistance(start, end), rq, in.splineResolution);
        if (steps <= 0)
            continue;
        CGePoint work[kWorkPoints];
        size_t pos = 0;
        if (!QuadBezierToArray(start, q->Point(), end, steps, work, pos, kWorkPoints))
            continue;
        for (size_t i = 0; i < pos; ++i) {
            CGePoint last;
            // A curve that starts on an on-curve vertex repeats the point that vertex has just
            // added. Only the first point of a curve is tested, so close points further along are
            // kept.
            if (i == 0 && sink.LastPoint(last) && std::fabs(last.x - work[0].x) <= 1e-5 &&
                std::fabs(last.y - work[0].y) <= 1e-5)
                continue;
            sink.Add(work[i], k);
        }
    }
}

// False means an unknown kind, and then Begin has not run and the sink still holds its earlier
// contents. True says only that a fit ran, not that it gave points.
bool FitVertexList(int32_t kind, const VzFitInput& in, const VzFitRequest& rq, VzFitSink& sink) {
    switch (kind) {
    case kFitBulge:
        FitVertexBulge(in, rq, sink);
        return true;
    case kFitQuad:
        FitVertexQuad(in, rq, sink);
        return true;
    case kFitCubic:
        FitVertexCubic(in, rq, sink);
        return true;
    case kFitBezier:
        FitVertexBezier(in, rq, sink);
        return true;
    case kFitSpline:
        FitVertexSpline(in, rq, sink);
        return true;
    case kFitRound:
        FitVertexRound(in, rq, sink);
        return true;
    case kFitLinQuad:
        FitVertexLinQuad(in, rq, sink);
        return true;
    default:
        return false;
    }
}

// ---- the polyline's fits ----

VzFitInput VzDbPolyline::MakeFitInput(const CGeLine* viewBox) const {
    VzFitInput in;
    // The input borrows the vertices by pointer, so it is valid only while the polyline's list
    // stays unchanged.
    in.first = FirstVertex();
    in.last = LastVertex();
    // A negative count would turn into a huge number in the cast.
    in.count = static_cast<size_t>(vertexCount > 0 ? vertexCount : 0);
    in.closed = IsClosed();
    in.chamfer = (plineFlags & kPlineChamfer) != 0;
    in.hasStartTangent = (plineFlags & kPlineHasStartAngle) != 0;
    in.hasEndTangent = (plineFlags & kPlineHasEndAngle) != 0;
    in.startTangent = startAngle;
    in.endTangent = endAngle;
    // A polyline outside a drawing keeps the resolutions that VzFitInput starts with.
    if (const VzDrawing* drawing = GetDrawing()) {
        in.circleResolution = drawing->units.circleResolution;
        in.splineResolution = drawing->units.splineResolution;
    }
    in.viewBox = viewBox;
    return in;
}

bool VzDbPolyline::RunFit(const VzFitRequest& request, VzFitSink& sink, const CGeLine* viewBox) const {
    return FitVertexList(fit, MakeFitInput(viewBox), request, sink);
}

namespace {

// The result stays in the shared buffer of GeState() and has to be read before another fit writes
// there.
void FitShared(const VzDbPolyline& pl, int32_t kind, const TransformLink* chain, int32_t requested,
               double unitsPerPixel) {
    VzFitSink sink = VzFitSink::Shared();
    FitVertexList(kind, pl.MakeFitInput(), VzFitRequest{chain, requested, unitsPerPixel}, sink);
}

}  // namespace

// This and the calls below run their own kind whatever the polyline's fit is; RunFit follows the
// stored one.
void VzDbPolyline::FitBulge(const TransformLink* chain, int32_t requested, double unitsPerPixel) const {
    FitShared(*this, kFitBulge, chain, requested, unitsPerPixel);
}
void VzDbPolyline::FitQuad(const TransformLink* chain, int32_t requested, double unitsPerPixel) const {
    FitShared(*this, kFitQuad, chain, requested, unitsPerPixel);
}
void VzDbPolyline::FitCubic(const TransformLink* chain, int32_t requested, double unitsPerPixel) const {
    FitShared(*this, kFitCubic, chain, requested, unitsPerPixel);
}
void VzDbPolyline::FitBezier(const TransformLink* chain, int32_t requested, double unitsPerPixel) const {
    FitShared(*this, kFitBezier, chain, requested, unitsPerPixel);
}
void VzDbPolyline::FitSpline(const TransformLink* chain, int32_t requested, double unitsPerPixel) const {
    (void)chain;  // the spline's counts do not depend on sizes on screen
    FitShared(*this, kFitSpline, nullptr, requested, unitsPerPixel);
}
void VzDbPolyline::FitRound(const TransformLink* chain, int32_t requested, double unitsPerPixel) const {
    FitShared(*this, kFitRound, chain, requested, unitsPerPixel);
}
void VzDbPolyline::FitLinQuad(const TransformLink* chain, int32_t requested, double unitsPerPixel) const {
    FitShared(*this, kFitLinQuad, chain, requested, unitsPerPixel);
}

bool VzDbPolyline::GetPointsWithVertices(std::vector<CGePoint>& points, std::vector<int32_t>& vertexNumbers,
                                         bool fine, bool repeatClosing) const {
    std::vector<CGePoint> pts;
    std::vector<int32_t> numbers;
    VzFitSink sink(pts, numbers);
    // A request of -1 with a negative pixel size selects the fine measure: 512 segments for arcs
    // and 50 steps for curves. A request of 0 is tested before the pixel size, so the -1.0 has no
    // effect there and the drawing's resolution applies.
    if (!RunFit(VzFitRequest{nullptr, fine ? -1 : 0, -1.0}, sink) || pts.empty())
        return false;
    if (IsClosed() && repeatClosing) {
        const CGePoint first = pts.front();
        pts.push_back(first);
        // The closing point takes the number of the point before it, as both lie on the closing
        // segment. Four closed vertices without bulges are numbered 0, 1, 2, 3, 3.
        numbers.push_back(numbers.back());
    }
    // The caller's vectors are replaced only here, so a failed call leaves them as they were.
    points = std::move(pts);
    vertexNumbers = std::move(numbers);
    return true;
}

bool VzDbPolyline::GetPoints(CGePolyline& out, bool fine, bool repeatClosing) const {
    std::vector<CGePoint> pts;
    std::vector<int32_t> numbers;
    if (!GetPointsWithVertices(pts, numbers, fine, repeatClosing))
        return false;
    // The result is marked closed only when the first point was not repeated; both together would
    // add a closing side of zero length.
    out.SetFromPoints(pts.data(), pts.size(), IsClosed() && !repeatClosing);
    return true;
}

// Gives two values per vertex, the width of the segment arriving and that of the one leaving.
// Start and end widths (1,2), (3,4), (5,6) give 6, 1, 2, 3, 4, 5. The result tells whether some
// width is above zero.
bool VzDbPolyline::CollectSegmentWidths(std::vector<double>& out) const {
    out.clear();
    out.reserve(2 * static_cast<size_t>(vertexCount > 0 ? vertexCount : 0));
    bool any = false;
    const VzVertex* last = LastVertex();
    for (const VzVertex* v = FirstVertex(); v; v = v->Next()) {
        // The first vertex is paired with the last one on open lists too, which keeps two entries
        // per vertex.
        const VzVertex* prev = v->Prev() ? v->Prev() : last;
        out.push_back(prev->endWidth);
        out.push_back(v->startWidth);
        any = any || prev->endWidth > 0.0 || v->startWidth > 0.0;
    }
    return any;
}
