#pragma once

#include <cstddef>

#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/intersect.h"
#include "foundation/geometry/polyline.h"

struct CGeArc;
struct CGeEllipse;

// The building blocks that every pair operation of intersect.h reduces to: segment x segment, segment x
// circle and walks over the segments of vertex lists, all handing their points to a PointSink.
namespace geintersect {

// How far the end segments of an unbounded open polyline or elliptic arc are lengthened.
inline constexpr double kEndExtension = 1e7;

// Keeps the points of a ray from its base point on. A ray stands for itself as a 1e9-long segment, and a
// bounded segment accepts a small relative overshoot at its ends (1e-5 of its length); at the base point of
// a ray that would reach up to 1e4 behind it.
struct RayLimit {
    bool active = false;
    CGePoint base;
    double cos = 1.0;
    double sin = 0.0;

    // True when p lies behind the base point by more than the point tolerance.
    bool Behind(const CGePoint& p) const;
};

// The limit of a construction line: inactive unless it is a ray.
RayLimit RayLimitOf(const CGeXline& xline);

// Where the points found go: the library's intersection table (its count set to 0 on construction) or a
// caller's array. Offered points pass the filters, then are stored until the limit is reached; Full() tells
// the walks to stop.
class PointSink {
public:
    // The intersection table, emptied.
    PointSink();
    // The caller's array (nothing is written when out is null or capacity is 0).
    PointSink(CGePoint* out, size_t capacity);
    PointSink(const PointSink&) = delete;
    PointSink& operator=(const PointSink&) = delete;

    // Stores at most n points (never more than the capacity).
    void LimitTo(size_t n);
    // Points are kept only when their direction from the arc's centre lies within its sweep.
    void KeepWithinSweep(const CGeArc* arc);
    // Points behind the base point of a ray are dropped.
    void KeepAheadOf(const RayLimit& ray);
    // A point equal (PointTolerance) to the one stored just before it is dropped.
    void DropRepeats() { dropRepeats_ = true; }

    // For closed lists walked with DropRepeats: the first vertex is met at the start of the walk and again at
    // the end of the closing segment; drops the last point stored when it repeats the first (PointTolerance).
    void DropLastRepeatOfFirst();
    // Offers a point; true when it was stored.
    bool Offer(const CGePoint& p);
    bool Full() const { return *count_ >= limit_; }
    size_t Count() const { return *count_; }
    int Result() const { return static_cast<int>(*count_); }

private:
    CGePoint* points_;
    size_t* count_;
    size_t ownCount_ = 0;
    size_t limit_;
    const CGeArc* sweeps_[2] = {nullptr, nullptr};
    RayLimit rays_[2];
    bool dropRepeats_ = false;
};

// Walks the segments of a vertex list in order, the closing segment last when the list is closed. With
// extendEnds and an open list, the first segment is lengthened backwards and the last forwards by
// kEndExtension and both are reported as unbounded. visit(segment, unbounded) returns false to stop.
// Fewer than two vertices: no segment.
template <class Visit>
void ForEachSegment(const CGePolyline& list, bool extendEnds, Visit&& visit)
{
    const CGeVertex* first = list.First();
    if (first == nullptr || first->Next() == nullptr)
        return;
    const bool extend = extendEnds && !list.IsClosed();
    for (const CGeVertex* v = first; v->Next() != nullptr; v = v->Next()) {
        const CGeVertex* w = v->Next();
        CGeLine seg{v->x, v->y, w->x, w->y};
        bool unbounded = false;
        if (extend) {
            const bool isFirst = v == first;
            const bool isLast = w->Next() == nullptr;
            if (isFirst || isLast) {
                seg.ExtendEnds(isFirst ? kEndExtension : 0.0, isLast ? kEndExtension : 0.0);
                unbounded = true;
            }
        }
        if (!visit(seg, unbounded))
            return;
    }
    if (list.IsClosed()) {
        const CGeVertex* last = list.Last();
        visit(CGeLine{last->x, last->y, first->x, first->y}, false);
    }
}

// Segment x circle of the given centre and radius (a radius that is not positive counts as 0); with
// `unbounded` the segment is its whole line. Points in the order of the segment: the touching point when
// the line lies within the tangency tolerance of the circle, else up to two crossings.
void SegmentCircle(const CGeLine& seg, const CGePoint& centre, double radius, bool unbounded, PointSink& sink);
// Circle x circle (radii that are not positive count as 0).
void CircleCircle(const CGePoint& c1, double r1, const CGePoint& c2, double r2, PointSink& sink);
// Segment x each segment of the list (CGeLine::Intersect, the segment first).
void SegmentList(const CGeLine& seg, bool segUnbounded, const CGePolyline& list, bool extendList, PointSink& sink);
// Each segment of list a x each segment of list b (CGeLine::Intersect, a's segment first).
void ListList(const CGePolyline& a, bool extendA, const CGePolyline& b, bool extendB, PointSink& sink);
// Each segment of the list x the circle.
void ListCircle(const CGePolyline& list, bool extendList, const CGePoint& centre, double radius, PointSink& sink);

// The ellipse's 256-segment vertex list; false (list empty) for an ellipse with a NaN or infinite value.
bool EllipseVertexList(const CGeEllipse& ellipse, CGePolyline& list);
// False when any value of the record is NaN or infinite.
bool Finite(const CGeLine& seg);
bool Finite(const CGeArc& arc);
bool Finite(const CGeCircle& circle);
bool Finite(const CGeXline& xline);

// Flags with bits 0 and 1 exchanged.
inline int SwapFlags(int flags) { return ((flags & 1) << 1) | ((flags >> 1) & 1); }

}  // namespace geintersect
