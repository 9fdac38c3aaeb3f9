// Segment offset of a lines-and-arcs polyline (fit kind 0): every straight segment moved sideways, every
// bulge arc given a new radius, neighbouring pieces trimmed or extended to meet or joined by an arc about
// their corner; then the loops and spikes that leaves are removed.

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "entities/linear/polyline.h"
#include "entities/linear/polyline_offset_curve.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/arc.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/curve_util.h"
#include "foundation/geometry/ge_segment.h"
#include "foundation/geometry/intersect.h"

// Named so that the helpers stay apart from other files of a unity build.
namespace offset_segments {

using gecurve::kPi;
using gecurve::kTwoPi;

// Sweeps of this size or less give no bulge.
constexpr double kSweepTolerance = 0.0001;
// How far (in distances) a straight piece is lengthened at an inner end to find where it meets its neighbour.
constexpr double kReachFactor = 100.0;

// The offset of one source segment.
struct OffsetPiece {
    bool arc = false;
    CGePoint srcStart;
    CGePoint srcEnd;
    double zStart = 0.0;
    double zEnd = 0.0;
    CGeArc src;       // arc piece: the source arc (its sweep's sign gives its direction)
    double radius = 0.0;  // arc piece: the new radius about the source centre
    CGeLine seg;      // straight piece: the offset segment
    CGeLine ext;      // straight piece: the offset segment lengthened at its inner ends
    int32_t segment = 0;  // the source segment's number (the number of its first vertex)
};

CGePoint PolarFrom(const CGePoint& base, double angle, double length) {
    return CGePoint{base.x + length * std::cos(angle), base.y + length * std::sin(angle)};
}

// The point of an arc piece's circle in the direction of p from its centre.
CGePoint CirclePointToward(const OffsetPiece& pc, const CGePoint& p) {
    return PolarFrom(pc.src.Centre(), pc.src.Centre().AngleTo(p), pc.radius);
}

CGePoint PieceStart(const OffsetPiece& pc) { return pc.arc ? CirclePointToward(pc, pc.srcStart) : pc.seg.Start(); }
CGePoint PieceEnd(const OffsetPiece& pc) { return pc.arc ? CirclePointToward(pc, pc.srcEnd) : pc.seg.End(); }

double BulgeOfSweep(double sweep) { return std::fabs(sweep) <= kSweepTolerance ? 0.0 : std::tan(sweep / 4.0); }

// The bulge of an arc piece's arc from one point of its circle to another: of the turns between the two
// points, the one nearest to the source arc's sweep. Where the neighbours' joints have passed each other
// (the arc collapsed in a narrow place) that is a short arc run backwards, which the loop trimming removes,
// rather than nearly a whole circle.
double ArcBulge(const OffsetPiece& pc, const CGePoint& from, const CGePoint& to) {
    if (PointDistance(from, to) <= 1e-12 * pc.radius)
        return 0.0;
    const double turn = pc.src.Centre().AngleTo(to) - pc.src.Centre().AngleTo(from);
    double off = NormalizeAngle(turn - pc.src.sweep);  // in [0, 2pi)
    if (off > kPi)
        off -= kTwoPi;
    return BulgeOfSweep(pc.src.sweep + off);
}

// The bulge of the joining arc about the corner from `from` to `to` (both about the distance from it): the
// short way round, and for a full reversal the way that passes ahead of the corner on the offset side.
double JoinBulge(const CGePoint& corner, const CGePoint& from, const CGePoint& to, double distance) {
    if (PointDistance(from, to) <= 1e-12 * std::fabs(distance))
        return 0.0;
    double sweep = NormalizeAngle(corner.AngleTo(to) - corner.AngleTo(from));
    if (sweep > kPi)
        sweep -= kTwoPi;
    if (std::fabs(std::fabs(sweep) - kPi) <= 1e-9)
        sweep = distance > 0.0 ? kPi : -kPi;
    return BulgeOfSweep(sweep);
}

class SegmentOffset {
public:
    SegmentOffset(const VzDbPolyline& pl, double distance) : pl_(pl), d_(distance) {}

    // The raw offset curve; empty when no segment gave a piece.
    VzOffsetCurve Build() {
        MakePieces();
        VzOffsetCurve out;
        out.closed = pl_.IsClosed() && pieces_.size() > 1;
        if (pieces_.empty())
            return out;
        out_ = &out;
        const size_t n = pieces_.size();
        out.v.reserve(2 * n + 2);
        if (!out.closed) {
            Push(PieceStart(pieces_.front()), pieces_.front().zStart, pieces_.front().segment);
            begin_ = 0;
        }
        const size_t pairs = out.closed ? n : n - 1;
        for (size_t k = 0; k < pairs; ++k)
            Join(pieces_[k], pieces_[(k + 1) % n]);
        if (!out.closed) {
            const OffsetPiece& last = pieces_.back();
            const CGePoint end = PieceEnd(last);
            if (last.arc)
                out.v[begin_].bulge = ArcBulge(last, out.v[begin_].p, end);
            Push(end, last.zEnd, -1);
        } else if (pieces_.front().arc) {
            // The first piece runs from the last vertex (where it began) to the first.
            out.v.back().bulge = ArcBulge(pieces_.front(), out.v.back().p, out.v.front().p);
        }
        return out;
    }

    // The mitred corners of the last Build (VzOffsetBounds::mitres).
    const std::vector<std::array<CGePoint, 4>>& Mitres() const { return mitres_; }

    // Both sides of every source segment at the distance, as they are before any trimming or lengthening: a
    // straight segment moved sideways, an arc with its radius grown and shrunk (a side whose radius is 0 or
    // less is left out). With the circles about the vertices they bound the region within the distance of
    // each segment, so that a raw piece is cut wherever it passes into or out of that region.
    std::vector<VzOffsetCurve> Sides() const {
        std::vector<VzOffsetCurve> out;
        std::vector<const VzVertex*> vs;
        for (const VzVertex* v = pl_.FirstVertex(); v; v = v->Next())
            vs.push_back(v);
        const size_t n = vs.size();
        const size_t segments = n < 2 ? 0 : pl_.IsClosed() ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) {
            const CGePoint a = vs[i]->Point();
            const CGePoint b = vs[(i + 1) % n]->Point();
            const double bulge = vs[i]->bulge;
            CGeArc arc;
            const bool isArc = bulge != 0.0 && arc.FromStartBulgeEnd(a, bulge, b);
            if (!isArc && a.x == b.x && a.y == b.y)
                continue;
            for (const double side : {d_, -d_}) {
                VzOffsetCurve c;
                if (isArc) {
                    const double radius = bulge > 0.0 ? arc.radius + side : arc.radius - side;
                    if (!(radius > 0.0))
                        continue;
                    const CGePoint centre = arc.Centre();
                    c.v.push_back(VzOffsetVertex{PolarFrom(centre, centre.AngleTo(a), radius), bulge});
                    c.v.push_back(VzOffsetVertex{PolarFrom(centre, centre.AngleTo(b), radius)});
                } else {
                    CGeLine seg{a.x, a.y, b.x, b.y};
                    OffsetSegmentRight(seg, side);
                    c.v.push_back(VzOffsetVertex{seg.Start()});
                    c.v.push_back(VzOffsetVertex{seg.End()});
                }
                out.push_back(std::move(c));
            }
        }
        return out;
    }

    // The source outline in the same form, for the distance test of the loop trimming.
    VzOffsetCurve Source() const {
        VzOffsetCurve src;
        src.closed = pl_.IsClosed();
        for (const VzVertex* v = pl_.FirstVertex(); v; v = v->Next())
            src.v.push_back(VzOffsetVertex{v->Point(), v->bulge, v->z});
        return src;
    }

private:
    void MakePieces() {
        std::vector<const VzVertex*> vs;
        for (const VzVertex* v = pl_.FirstVertex(); v; v = v->Next())
            vs.push_back(v);
        const size_t n = vs.size();
        if (n < 2)
            return;
        const bool closed = pl_.IsClosed();
        const size_t segments = closed ? n : n - 1;
        const double reach = kReachFactor * std::fabs(d_);
        pieces_.reserve(segments);
        for (size_t i = 0; i < segments; ++i) {
            const VzVertex& a = *vs[i];
            const VzVertex& b = *vs[(i + 1) % n];
            OffsetPiece pc;
            pc.srcStart = a.Point();
            pc.srcEnd = b.Point();
            pc.zStart = a.z;
            pc.zEnd = b.z;
            pc.segment = static_cast<int32_t>(i);
            if (a.bulge != 0.0) {
                if (!pc.src.FromStartBulgeEnd(pc.srcStart, a.bulge, pc.srcEnd))
                    continue;
                pc.radius = a.bulge > 0.0 ? pc.src.radius + d_ : pc.src.radius - d_;
                if (!(pc.radius > 0.0))
                    continue;
                pc.arc = true;
            } else {
                // A segment of no length has no direction to move it in.
                if (pc.srcStart.x == pc.srcEnd.x && pc.srcStart.y == pc.srcEnd.y)
                    continue;
                pc.seg = CGeLine{pc.srcStart.x, pc.srcStart.y, pc.srcEnd.x, pc.srcEnd.y};
                OffsetSegmentRight(pc.seg, d_);
                pc.ext = pc.seg;
                const bool inStart = closed || (segments > 1 && i > 0);
                const bool inEnd = closed || (segments > 1 && i + 1 < segments);
                pc.ext.ExtendEnds(inStart ? reach : 0.0, inEnd ? reach : 0.0);
            }
            pieces_.push_back(pc);
        }
    }

    // Appends a vertex; `segment` is the source segment whose piece starts there (-1: a join starts there).
    void Push(const CGePoint& p, double z, int32_t segment) {
        VzOffsetVertex v{p, 0.0, z};
        v.segment = segment;
        out_->v.push_back(v);
    }

    // Two straight pieces turning away from the offset side: their offset segments leave a gap at the corner.
    bool IsOuterCorner(const OffsetPiece& a, const OffsetPiece& b) const {
        if (a.arc || b.arc || PointDistance(a.seg.End(), b.seg.Start()) <= 1e-9 * std::fabs(d_))
            return false;
        const double ax = a.seg.x2 - a.seg.x1, ay = a.seg.y2 - a.seg.y1;
        const double bx = b.seg.x2 - b.seg.x1, by = b.seg.y2 - b.seg.y1;
        const double cross = ax * by - ay * bx;
        return cross * d_ > 0.0;
    }

    // Where piece a meets piece b; false when they do not meet.
    bool Meet(const OffsetPiece& a, const OffsetPiece& b, CGePoint& joint) const {
        if (!a.arc && !b.arc)
            return a.ext.Intersect(b.ext, joint, kGeBothBounded);
        CGePoint pts[2];
        int n = 0;
        if (!a.arc)
            n = IntersectCircle(a.ext, CGeCircle{b.radius, b.src.cx, b.src.cy}, kGeBothBounded, pts, 2);
        else if (!b.arc)
            n = IntersectCircle(b.ext, CGeCircle{a.radius, a.src.cx, a.src.cy}, kGeBothBounded, pts, 2);
        else if (PointDistance(a.src.Centre(), b.src.Centre()) <= 1e-12 * a.radius &&
                 std::fabs(a.radius - b.radius) <= 1e-12 * a.radius) {
            // Arcs of one circle meet at the circle's point towards their shared corner.
            pts[0] = CirclePointToward(a, a.srcEnd);
            n = 1;
        } else {
            n = std::min(IntersectCircle(CGeCircle{a.radius, a.src.cx, a.src.cy},
                                         CGeCircle{b.radius, b.src.cx, b.src.cy}),
                         2);
            for (int k = 0; k < n; ++k)
                IntersectionPoint(static_cast<size_t>(k), pts[k]);
        }
        if (n == 0)
            return false;
        joint = pts[0];
        for (int k = 1; k < n; ++k)
            if (PointDistance(pts[k], a.srcEnd) < PointDistance(joint, a.srcEnd))
                joint = pts[k];
        return true;
    }

    // Ends piece a and starts piece b: at their joint, or by a joining arc about their corner.
    void Join(const OffsetPiece& a, const OffsetPiece& b) {
        const bool aBegun = begin_ != kNone;
        CGePoint joint;
        const bool sameCorner = a.srcEnd.x == b.srcStart.x && a.srcEnd.y == b.srcStart.y;
        if (Meet(a, b, joint)) {
            if (sameCorner && IsOuterCorner(a, b))
                mitres_.push_back({a.srcEnd, a.seg.End(), joint, b.seg.Start()});
            if (a.arc && aBegun)
                out_->v[begin_].bulge = ArcBulge(a, out_->v[begin_].p, joint);
            Push(joint, a.zEnd, b.segment);
            begin_ = out_->v.size() - 1;
            return;
        }
        const CGePoint aEnd = PieceEnd(a);
        const CGePoint bStart = PieceStart(b);
        if (a.arc && aBegun)
            out_->v[begin_].bulge = ArcBulge(a, out_->v[begin_].p, aEnd);
        Push(aEnd, a.zEnd, -1);
        if (sameCorner && !a.arc && !b.arc && PointDistance(aEnd, bStart) <= 1e-9 * std::fabs(d_)) {
            // Parallel and running on: the end of a is where b starts.
            begin_ = out_->v.size() - 1;
            return;
        }
        // Round join about the shared corner; pieces that were never neighbours are bridged straight.
        if (sameCorner)
            out_->v.back().bulge = JoinBulge(a.srcEnd, aEnd, bStart, d_);
        Push(bStart, a.zEnd, b.segment);
        begin_ = out_->v.size() - 1;
    }

    static constexpr size_t kNone = static_cast<size_t>(-1);

    const VzDbPolyline& pl_;
    double d_;
    std::vector<OffsetPiece> pieces_;
    std::vector<std::array<CGePoint, 4>> mitres_;
    VzOffsetCurve* out_ = nullptr;
    size_t begin_ = kNone;  // the vertex where the current piece began (none yet for a closed walk's first)
};

}  // namespace offset_segments

bool VzDbPolyline::OffsetSegments(double distance, int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    offset_segments::SegmentOffset offset(*this, distance);
    VzOffsetCurve raw = offset.Build();
    if (raw.v.empty())
        return true;  // every segment vanished: nothing to make
    VzOffsetBounds bounds;
    bounds.source = offset.Source();
    bounds.mitres = offset.Mitres();
    if (!bounds.source.closed && distance != 0.0) {
        // Of an open outline, the other side bounds what lies within the distance too.
        offset_segments::SegmentOffset other(*this, -distance);
        bounds.cutters.push_back(other.Build());
        bounds.mitres.insert(bounds.mitres.end(), other.Mitres().begin(), other.Mitres().end());
    }
    if (distance != 0.0)
        for (VzOffsetCurve& side : offset.Sides())
            bounds.cutters.push_back(std::move(side));
    for (const VzOffsetVertex& v : bounds.source.v)
        bounds.discs.push_back(v.p);
    for (VzOffsetCurve& run : TrimOffsetLoops(raw, bounds, distance)) {
        RemoveOffsetSpikes(run);
        // A closed run of two straight vertices is a collapsed part (a width of exactly twice the distance).
        const bool collapsed = run.closed && run.v.size() == 2 && run.v[0].bulge == 0.0 && run.v[1].bulge == 0.0;
        if (run.v.size() < 2 || collapsed)
            continue;
        VzDbPolyline* made = AddOffsetPolyline(run, plineFlags & ~(kPlineHasWidths | kPlineConstWidth));
        if (!made)
            break;
        if (!first)
            first = made;
        ++count;
    }
    return true;
}
