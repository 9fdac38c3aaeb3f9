#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/entity.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_point.h"

class CGePolyline;
class VzVertex;
struct CGeArc;
struct TransformLink;

// The curve fits of polylines and multilines: each turns a vertex list into the points of the drawn curve.
// They work on a plain description of the vertex list (VzFitInput) so that every entity with VzVertex
// lists shares them.
//
// Fit kinds: 0 lines and bulge arcs, 5 quadratic B-spline, 6 cubic B-spline, 7 Bezier groups, 99 fit
// spline, 101 round (or chamfered) corners, 102 linear-quadratic curve.
enum : int32_t {
    kFitBulge = 0,
    kFitQuad = 5,
    kFitCubic = 6,
    kFitBezier = 7,
    kFitSpline = 99,
    kFitRound = 101,
    kFitLinQuad = 102,
};

// True for the seven fit kinds above.
bool IsKnownFitKind(int32_t kind);

// What measuring keeps of a fit's points: not the points, only what the measures of the curve need, taken
// point by point in the order the points come (so the figures equal those of the points kept in a list).
struct VzFitMeasure {
    size_t count = 0;
    CGePoint first;
    CGePoint last;
    double length = 0.0;    // along the chain of points, without a closing segment
    double crossSum = 0.0;  // twice the chain's signed area, without the closing term
    CGeLine box;            // of the points, once there is one

    void Take(const CGePoint& p);
    // The length of the chain (closed: with the segment from the last point to the first) and the area it
    // encloses (none below three points).
    void Result(bool closed, double& len, double& area) const;
};

// Where a fit writes its points, each with the number of the vertex its segment or curve starts at.
//
// The shared sink writes into the geometry library's shared point buffer (GeState().SharedPointBuffer,
// SharedPointVertex, SharedPointCount) with that buffer's limits: drawing uses it, and the wide-line
// operations of the draw buffer read it. Every point written gets its vertex number, so the numbers past
// the count are never read and never cleared (clearing all 64,016 of them cost more than drawing most
// polylines). The growing sink writes into vectors without limit, so that no point of a polyline of any
// size is lost. The measuring sink keeps no point: it measures the curve as the points come, which a
// polyline of any size measures without the memory of its points (a curve's points outnumber its vertices
// many times over).
class VzFitSink {
public:
    // Points the lines-and-arcs fit writes into the shared buffer at most.
    static constexpr size_t kSharedBulgeLimit = 64000;
    // The array routines (quadratic and B-spline spans) refuse a span that would bring the count to this.
    static constexpr size_t kSharedArrayLimit = 63990;

    // A sink on the shared buffer.
    static VzFitSink Shared();
    // A sink on the caller's vectors (both emptied by Begin).
    VzFitSink(std::vector<CGePoint>& points, std::vector<int32_t>& vertexNumbers);
    // A sink that measures into the caller's record (emptied by Begin); it has no points to give.
    explicit VzFitSink(VzFitMeasure& measure);

    bool IsShared() const { return points_ == nullptr && measure_ == nullptr; }
    // Count 0; the fits call it first.
    void Begin();
    // Number of points written so far and the points (null for a measuring sink).
    size_t Count() const;
    const CGePoint* Points() const;
    const int32_t* VertexNumbers() const;
    // The last point written; false when there is none.
    bool LastPoint(CGePoint& p) const;
    // Whether the shared buffer refused points since Begin (it was full): the curve it holds stops short.
    bool Refused() const { return refused_; }

    // A single point with its vertex number. The shared sink drops it when the buffer is full (or, with
    // `bulgeLimit`, once kSharedBulgeLimit points are there); false when dropped.
    bool Add(const CGePoint& p, int32_t vertex, bool bulgeLimit = false);
    // The n - 1 interior points of a quadratic (three control points) or cubic (four) Bezier at t = k/n.
    // The shared sink refuses the whole curve (false, nothing written) as the library's buffer routines do.
    bool AddBezierInterior(const CGePoint* control, int controlCount, int n, int32_t vertex);
    // The same curve's interior points, as few as keep every point of it within `flatness` times its size (the
    // largest side of its box, flatten::Size) of their chords: for exports, which need no more than the
    // curve's shape asks. False when the shared sink dropped a point.
    bool AddFlatBezierInterior(const CGePoint* control, int controlCount, double flatness, int32_t vertex);
    // Start point and the n - 1 interior points of a quadratic Bezier, or the n points t = k/n, k = 0..n-1,
    // of a uniform cubic B-spline span; the shared sink refuses a curve reaching kSharedArrayLimit.
    bool AddQuadSpan(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, int n, int32_t vertex);
    bool AddBSplineSpan(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, int n,
                        int32_t vertex);
    // The interpolating spline through the knots with n points per span (first knot, then per span n - 1
    // inner points and its end knot); the shared sink writes nothing when the buffer cannot take all of
    // them. Span i carries vertex number i - knotOffset (within 0 .. lastVertex).
    bool AddSpline(const CGePolyline& knots, int n, int32_t knotOffset, int32_t lastVertex);

private:
    VzFitSink() = default;
    std::vector<CGePoint>* points_ = nullptr;
    std::vector<int32_t>* vertices_ = nullptr;
    VzFitMeasure* measure_ = nullptr;
    bool refused_ = false;
};

// The vertex list a fit reads, and the settings it reads from the entity and its drawing.
struct VzFitInput {
    const VzVertex* first = nullptr;   // first vertex of the list (the list is walked with Next())
    const VzVertex* last = nullptr;    // last vertex of the list
    size_t count = 0;                  // number of vertices in the list
    bool closed = false;
    bool chamfer = false;              // round kind: corners cut by a chord
    bool hasStartTangent = false;      // fit spline: tangent directions at the ends
    bool hasEndTangent = false;
    double startTangent = 0.0;
    double endTangent = 0.0;
    int32_t circleResolution = 128;    // segments per full turn (lines-and-arcs and round kinds)
    int32_t splineResolution = 20;     // steps per span (the other kinds)
    bool multiline = false;            // the multiline's rules for arcs (no middle-point arcs)
    const CGeLine* viewBox = nullptr;  // box of the view being drawn: arcs outside it stay straight
};

// How fine the curve is made: a positive count of segments (per full turn for arcs, per span for curves),
// 0 for the drawing's resolution, -1 chosen from the size on screen (units per pixel > 0), the finest
// (units per pixel < 0) or the drawing's resolution (units per pixel 0). The chain only measures sizes.
struct VzFitRequest {
    const TransformLink* chain = nullptr;
    int32_t requested = 0;
    double unitsPerPixel = 0.0;
};

// The routines of the seven kinds; each begins the sink and writes the curve's points. A closed list's
// points run around once without repeating the first point.
void FitVertexBulge(const VzFitInput& in, const VzFitRequest& rq, VzFitSink& sink);
void FitVertexQuad(const VzFitInput& in, const VzFitRequest& rq, VzFitSink& sink);
void FitVertexCubic(const VzFitInput& in, const VzFitRequest& rq, VzFitSink& sink);
void FitVertexBezier(const VzFitInput& in, const VzFitRequest& rq, VzFitSink& sink);
void FitVertexSpline(const VzFitInput& in, const VzFitRequest& rq, VzFitSink& sink);
void FitVertexRound(const VzFitInput& in, const VzFitRequest& rq, VzFitSink& sink);
void FitVertexLinQuad(const VzFitInput& in, const VzFitRequest& rq, VzFitSink& sink);
// The routine of the kind; false (sink untouched) for an unknown kind.
bool FitVertexList(int32_t kind, const VzFitInput& in, const VzFitRequest& rq, VzFitSink& sink);

// Steps of one Bezier segment of `controlCount` (3 quadratic, 4 cubic) control points: a requested count
// above 0 as it is; 0 the default; automatic (< 0): units per pixel 0 the default, below 0 the count chosen
// last (the cache), above 0 from the control polygon's length on screen. Every count not taken from the
// cache is remembered in it.
int32_t BezierStepCount(int controlCount, const CGePoint* control, const TransformLink* chain, int32_t requested,
                        double unitsPerPixel, int32_t defaultCount);

// Segments per full turn of one arc of the lines-and-arcs or round kind for the request (see VzFitRequest);
// the adaptive choice measures the radius on screen. Returns 0 for "no arc points" and 1 for "the arc's
// middle point only" (lines-and-arcs kind of a polyline; the round kind gives 0 where it would give 1).
int32_t ArcSegmentCount(int32_t kind, bool multiline, double radius, const VzFitRequest& rq,
                        int32_t circleResolution);
// Steps per curve segment of kinds 5, 6, 7, 99 and 102 for the request, measuring `screenLength` (drawing
// units) on screen when adaptive; 0 for "no curve points".
int32_t CurveStepCount(int32_t kind, double screenLength, const VzFitRequest& rq, int32_t splineResolution);

// The corner arc of the round kind between the tangent points T1 and T2: through the chord's midpoint moved
// by factor times half the chord along the chord's direction turned by -90 degrees (the factor is the corner
// bulge, signed by the turn). False when the chord is 0, the factor's magnitude is 0.001 or less or the
// three points make no arc.
bool RoundCornerArc(const CGePoint& t1, const CGePoint& t2, double factor, CGeArc& arc);

// Engine-wide working state of the curve entities, with a reset for tests.
struct VzCurveState {
    // The count BezierStepCount chose last (0 before any).
    int32_t BezierStepCache = 0;
    // Units per pixel of the view that hit-tests: the entity base's value (VzEntityState::hitPixelSize),
    // which the block's picking reads too.
    double& HitPixelSize = EntityState().hitPixelSize;
    // Breaks read from an old polyline record (the block loader reads it after each polyline).
    int32_t OldBreakCount = 0;
    // The shared working draw buffer (extents, hit tests, inside tests), allocated on first use.
    std::unique_ptr<VzDrawBuffer> workBuffer;
    // The points of a curve longer than the shared point buffer holds, while it is drawn or picked: kept
    // from one use to the next, so that drawing allocates only for a curve longer than any before it.
    std::vector<CGePoint> scratchPoints;
    std::vector<int32_t> scratchVertexNumbers;

    // The working buffer, allocated with the default capacities on first use and emptied.
    VzDrawBuffer& WorkBuffer();
    // A growing sink on the scratch vectors (one user at a time).
    VzFitSink ScratchSink() { return VzFitSink(scratchPoints, scratchVertexNumbers); }
    void Reset();
};
VzCurveState& CurveState();
