// Drawing, extents and measures, hit test, object snap and grips of the polyline.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/notify.h"
#include "database/selection.h"
#include "database/selection_settings.h"
#include "database/snap_request.h"
#include "entities/linear/polyline.h"
#include "entities/linear/polyline_walk.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/arc.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/ge_segment.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polygon_list.h"
#include "foundation/geometry/polyline.h"

namespace {

// Run flags of the plain polyline run: open 0, closed 1, closed and filled 7 (line weight 0, no outline)
// or 15 (filled and outlined).
uint8_t PlainRunFlags(const VzDbPolyline& pl) {
    // The fill flag is not looked at for an open polyline, so one marked filled is still drawn as
    // a plain open line.
    if (!pl.IsClosed())
        return 0;
    if (!(pl.flags & kEntFilled))
        return 1;
    return pl.lineWeight == 0 ? 7 : 15;
}

// Update and ComputeMeasures take length and area of these two kinds from ComputeLength and
// ComputeArea; the other kinds are measured on their fitted points.
bool IsArcKind(int32_t kind) { return kind == kFitBulge || kind == kFitRound; }

}  // namespace

// ---- drawing ----

void VzDbPolyline::Draw(VzDrawBuffer& buffer) {
    // An unknown fit kind adds nothing to the buffer.
    if (!IsKnownFitKind(fit))
        return;
    VzFitSink sink = VzFitSink::Shared();
    RunFit(VzFitRequest{buffer.chain, buffer.segmentCount, buffer.scale}, sink, buffer.viewBox);
    const size_t n = sink.Count();
    if (n < 2)
        return;
    // Marks where this call's points begin, because the buffer may already hold other runs. With
    // 40 points present and 25 added, the loop at the end transforms points 40 to 64 and leaves
    // the first 40 alone.
    const uint64_t firstNew = buffer.pointCount;
    bool wide = false;
    if (plineFlags & kPlineHasWidths) {
        // One constant width is tried first. Differing widths are drawn only for straight segments
        // of three fit kinds; any other polyline with widths leaves wide false and is drawn as the
        // thin fitted curve.
        if (plineFlags & kPlineConstWidth) {
            buffer.AddWidePolyline(IsClosed(), width, buffer.chain, buffer.scale);
            wide = true;
        } else if ((fit == kFitBulge || fit == kFitRound || fit == kFitLinQuad) && !HasAnyBulge()) {
            std::vector<double> pairs;
            // The list is flat, two widths to an entry, hence the halved size below: 8 numbers
            // make 4 pairs. When nothing can be collected, the thin curve is drawn instead.
            if (CollectSegmentWidths(pairs)) {
                buffer.AddWidePolylineTapered(IsClosed(), pairs.data(), pairs.size() / 2, buffer.chain,
                                              buffer.scale);
                wide = true;
            }
        }
    }
    if (!wide) {
        // The shared point buffer stops short of a curve longer than it holds: such a curve is made again
        // without a limit.
        if (sink.Refused()) {
            VzFitSink whole = CurveState().ScratchSink();
            RunFit(VzFitRequest{buffer.chain, buffer.segmentCount, buffer.scale}, whole, buffer.viewBox);
            // From here on the count and the points come from the complete run, so the growth and
            // the copy below see the same curve.
            sink = whole;
        }
        // The draw buffer grows to take a curve it has no room for: one that fills the shared buffer exactly
        // fills a buffer of the same capacity too, which takes a run only while it stays below its capacity.
        buffer.GrowFor(sink.Count());
        buffer.AddPoints(sink.Points(), sink.Count(), PlainRunFlags(*this));
    }
    // The fit works in drawing units; the buffer holds what the view shows.
    if (buffer.chain)
        for (uint64_t i = firstNew; i < buffer.pointCount; ++i)
            buffer.points[i].TransformByChain(buffer.chain);
}

// ---- extents and measures ----

void VzDbPolyline::Update() {
    // HitTest calls Update only while this mark is set, so clearing it declares the measures and
    // extents stored below current until the next change.
    flags &= ~kEntChanged;
    // The curve with every point (no buffer limit), measured as it comes: the measures of the curve kinds
    // and the extents.
    VzFitMeasure measure;
    // This sink feeds each point to the measure, so no point list has to be kept, however long the
    // curve is.
    VzFitSink sink(measure);
    VzFitRequest rq;
    rq.requested = IsArcKind(fit) ? 64 : 30;
    RunFit(rq, sink);
    bool cw = false;
    // The arc kinds do not use the sampled length and area, which would depend on the number of
    // segments. Their fit run above is still needed for the box.
    if (IsArcKind(fit)) {
        length = ComputeLength();
        area = ComputeArea(cw);
    } else {
        measure.Result(IsClosed(), length, area);
        // The direction comes from the outline of the vertices, not from the fitted curve.
        cw = VertexOutlineClockwise();
    }
    clockwise = cw ? 1 : 0;

    CGeLine box = measure.box;
    bool have = measure.count > 0;
    if (plineFlags & kPlineHasWidths) {
        // Wide outlines reach beyond the curve: their drawn points count too.
        VzDrawBuffer& work = CurveState().WorkBuffer();
        work.segmentCount = rq.requested;
        Draw(work);
        CGeLine drawn;
        if (work.pointCount > 0) {
            work.GetExtents(drawn);
            // Merging is right only when the curve gave points; otherwise the measured box
            // describes nothing and the drawn box is taken alone.
            if (have)
                BoxMerge(box, drawn);
            else
                box = drawn;
            have = true;
        }
    }
    // With neither curve points nor drawn points, the extents become a default box.
    SetExtents(have ? box : CGeLine{});
}

// Works out the same three values as Update but stores nothing in the entity and leaves the
// changed mark as it is. The request of 30 has to stay equal to Update's for the non-arc kinds, or
// the two would give different figures for one polyline.
void VzDbPolyline::ComputeMeasures(double& len, double& ar, bool& cw) const {
    if (IsArcKind(fit)) {
        len = ComputeLength();
        ar = ComputeArea(cw);
        return;
    }
    VzFitMeasure measure;
    VzFitSink sink(measure);
    VzFitRequest rq;
    rq.requested = 30;
    RunFit(rq, sink);
    measure.Result(IsClosed(), len, ar);
    cw = VertexOutlineClockwise();
}

// ---- hit test ----

bool VzDbPolyline::HitTest(const CGeLine& pick, int mode1, int mode2) {
    if (vertexCount == 0)
        return false;
    // Both box tests below rely on the stored extents, so these must be brought up to date first.
    if (IsChanged())
        Update();
    const CGeLine& e = extents;
    // A pick box that encloses the extents hits without any curve being made, whatever the modes.
    // Extents from 2 to 8 in both directions lie within a pick from 0 to 10. The comparisons
    // expect x1 <= x2 and y1 <= y2 in the pick.
    if (pick.x1 <= e.x1 && pick.y1 <= e.y1 && pick.x2 >= e.x2 && pick.y2 >= e.y2)
        return true;
    // The comparisons are strict, so a pick that merely touches the extents goes on to the exact
    // tests.
    if (e.x1 > pick.x2 || e.x2 < pick.x1 || e.y1 > pick.y2 || e.y2 < pick.y1)
        return false;
    std::vector<CGePoint> pts;
    std::vector<int32_t> numbers;
    VzFitSink sink(pts, numbers);
    const VzSelSettings& sel = EngineSelSettings();
    const bool filled = (flags & kEntFilled) != 0;
    bool insideDrawn = false;
    // A pick in the interior counts only with mode2, on a closed polyline and with pickInPolygon
    // set; pickInFilledPolygon narrows this further to filled ones.
    if (mode2 && IsClosed() && sel.pickInPolygon && (!sel.pickInFilledPolygon || filled)) {
        const CGePoint centre = Midpoint(pick.Start(), pick.End());
        if (PointStrictlyInsideBox(e, centre)) {
            VzFitRequest rq;
            rq.requested = IsArcKind(fit) ? 32 : 10;
            RunFit(rq, sink);
            // Remembers that the vectors already hold the curve, so the outline test reuses it
            // instead of running the fit into them a second time.
            insideDrawn = !pts.empty();
            // Only the result 1 ends the test here; with any other, the outline still decides.
            if (PointInPolygon(pts.data(), pts.size(), centre) == 1)
                return true;
        }
    }
    // Without mode1, only the enclosing box or the interior can give a hit.
    if (!mode1)
        return false;
    if (!insideDrawn) {
        const double pixel = CurveState().HitPixelSize;
        VzFitRequest rq;
        rq.requested = pixel > 0.0 ? -1 : 0;
        rq.unitsPerPixel = pixel > 0.0 ? pixel : 0.0;
        RunFit(rq, sink);
    }
    if (BoxCrossesPointChain(pick, pts.data(), pts.size(), IsClosed()))
        return true;
    if (plineFlags & kPlineHasWidths) {
        // The outline of a wide polyline is what the user sees.
        VzDrawBuffer& work = CurveState().WorkBuffer();
        work.segmentCount = 0;
        Draw(work);
        return work.CrossesBox(pick);
    }
    return false;
}

// ---- object snap ----

namespace {

// Used on two levels in Snap: one instance finds the nearest point of a single snap kind, another
// ranks the kinds against each other. The distance means nothing until found is set.
struct SnapPick {
    bool found = false;
    uint32_t kind = 0;
    CGePoint point;
    double distance = 0.0;
    // Keeps the candidate when it is strictly nearer than the one kept (the first wins on equal distance).
    void Offer(uint32_t k, const CGePoint& p, const CGePoint& cursor) {
        const double d = PointDistance(p, cursor);
        if (!found || d < distance) {
            found = true;
            kind = k;
            point = p;
            distance = d;
        }
    }
};

// Foot of the perpendicular from p on the segment a-b, clamped to the segment.
CGePoint ClampedFoot(const CGePoint& a, const CGePoint& b, const CGePoint& p) {
    CGePoint foot = a;
    // For a = (0, 0), b = (10, 0) and p = (14, 3) the foot (14, 0) lies beyond b, so b is
    // returned.
    switch (PerpendicularFoot(p, CGeLine{a.x, a.y, b.x, b.y}, &foot)) {
    case kGeSideBehind:
    case kGeSideAtStart:
        return a;
    case kGeSideBeyond:
    case kGeSideAtEnd:
        return b;
    default:
        return foot;
    }
}

}  // namespace

// Each wanted kind offers its nearest point to one common pick, and the result is written to the
// request only at the end, when something was found. The order end, mid, near, perpendicular
// matters: with the cursor exactly on a vertex, the end and near snaps both have distance 0, and
// the end snap wins because it was offered first.
bool VzDbPolyline::Snap(VzSnapRequest& request) {
    if (!FirstVertex())
        return false;
    const CGePoint cursor = request.cursor;
    SnapPick best;
    const bool closed = IsClosed();

    if (request.Wants(kSnapEnd)) {
        // Bulge and spline polylines offer every vertex as an end. The other kinds offer only
        // their two ends, and nothing when closed.
        if (fit == kFitBulge || fit == kFitSpline) {
            SnapPick nearest;
            for (const VzVertex* v = FirstVertex(); v; v = v->Next())
                nearest.Offer(kSnapEnd, v->Point(), cursor);
            // No test of found is needed: the check at the top guarantees at least one vertex.
            best.Offer(kSnapEnd, nearest.point, cursor);
        } else if (!closed) {
            best.Offer(kSnapEnd, FirstVertex()->Point(), cursor);
            best.Offer(kSnapEnd, LastVertex()->Point(), cursor);
        }
    }
    if (request.Wants(kSnapMid) && fit == kFitBulge) {
        SnapPick nearest;
        // The callback gets a null arc for a straight segment, which is how every use in this
        // method tells the two apart.
        ForEachBulgeSegment(*this, [&](const VzVertex& v, const VzVertex& n, const CGeArc* arc) {
            nearest.Offer(kSnapMid, arc ? arc->MidPoint() : Midpoint(v.Point(), n.Point()), cursor);
        });
        if (nearest.found)
            best.Offer(kSnapMid, nearest.point, cursor);
    }
    // The fitted points of the curve kinds, made once for the nearest and perpendicular snaps.
    CGePolyline fitted;
    const bool wantsNear = request.Wants(kSnapNear);
    const bool wantsPerp = request.Wants(kSnapPerp) && request.hasBase;
    // Bulge polylines are snapped on their own segments and arcs, so they need no fitted points. A
    // perpendicular also needs a base point to be drawn from.
    if (fit != kFitBulge && (wantsNear || wantsPerp))
        GetPoints(fitted, false, true);

    if (wantsNear) {
        if (fit != kFitBulge) {
            CGePoint nearest;
            if (fitted.Count() >= 2) {
                fitted.DistToPoint(cursor, &nearest);
                best.Offer(kSnapNear, nearest, cursor);
            }
        } else {
            SnapPick nearest;
            ForEachBulgeSegment(*this, [&](const VzVertex& v, const VzVertex& n, const CGeArc* arc) {
                // The cursor is projected from the centre onto the circle. With centre (0, 0),
                // radius 5 and cursor (6, 8), the point is (3, 4). An arc that does not span the
                // cursor's direction offers nothing.
                if (!arc) {
                    nearest.Offer(kSnapNear, ClampedFoot(v.Point(), n.Point(), cursor), cursor);
                } else if (arc->ContainsAngleOf(cursor)) {
                    CGePoint p;
                    PolarPoint(arc->Centre(), p, arc->Centre().AngleTo(cursor), arc->radius);
                    nearest.Offer(kSnapNear, p, cursor);
                }
            });
            if (nearest.found)
                best.Offer(kSnapNear, nearest.point, cursor);
        }
    }
    if (wantsPerp) {
        const CGePoint base = request.base;
        if (fit != kFitBulge) {
            CGePoint foot;
            if (fitted.Count() >= 2 && fitted.SnapPerpendicular(base, cursor, request.aperture, foot))
                best.Offer(kSnapPerp, foot, cursor);
        } else {
            const double a = request.aperture;
            const CGeLine square{cursor.x - a, cursor.y - a, cursor.x + a, cursor.y + a};
            // The aperture is half the side of the square. An aperture of 10 gives a side of 20,
            // and the circle test below accepts a cursor up to 0.6 * 20 = 12 from the circle.
            const double side = 2.0 * a;
            const double tol = GeState().PointTolerance;
            // The first segment near the cursor that has a perpendicular foot ends the search.
            ForEachBulgeSegment(*this, [&](const VzVertex& v, const VzVertex& n, const CGeArc* arc) {
                if (!arc) {
                    const CGeLine seg{v.x, v.y, n.x, n.y};
                    // A base point on the segment's line has no perpendicular direction, so the
                    // segment is passed over. Returning true goes on to the next segment, false
                    // ends the search.
                    if (!BoxCrossesSegment(square, seg) || !(base.DistToLine(seg) >= 0.0001))
                        return true;
                    CGePoint foot;
                    PerpendicularFoot(base, seg, &foot);
                    best.Offer(kSnapPerp, foot, cursor);
                    return false;
                }
                const CGePoint c = arc->Centre();
                const bool nearCircle = std::fabs(arc->radius - PointDistance(c, cursor)) < 0.6 * side &&
                                        arc->ContainsAngleOf(cursor);
                // Also accepts a square that touches a line from the centre to either end of the
                // arc.
                const bool radiusCrosses =
                    BoxCrossesSegment(square, CGeLine{c.x, c.y, arc->StartPoint().x, arc->StartPoint().y}) ||
                    BoxCrossesSegment(square, CGeLine{c.x, c.y, arc->EndPoint().x, arc->EndPoint().y});
                if (!nearCircle && !radiusCrosses)
                    return true;
                const double dir = c.AngleTo(base);
                // The line through the centre and the base meets the circle twice. For centre (0,
                // 0), radius 5 and base (10, 0) these are (5, 0) and (-5, 0); the negative radius
                // gives the second. The one on the base's side is tried first.
                CGePoint toward, away;
                PolarPoint(c, toward, dir, arc->radius);
                PolarPoint(c, away, dir, -arc->radius);
                for (const CGePoint& q : {toward, away}) {
                    // A candidate that coincides with the base would give a perpendicular of no
                    // length.
                    if (!PointsSameWithin(q, base, tol) && arc->ContainsAngleOf(q)) {
                        best.Offer(kSnapPerp, q, cursor);
                        return false;
                    }
                }
                return true;
            });
        }
    }
    if (!best.found)
        return false;
    request.kind = best.kind;
    request.point = best.point;
    request.distance = best.distance;
    request.deferredEntity = nullptr;
    return true;
}

// ---- grips ----

namespace {

// The arc midpoint of the vertex's bulge segment (the first vertex follows the last of a closed polyline);
// (0, 0) for the last vertex of an open polyline or a bulge that makes no arc.
CGePoint BulgeGripPoint(const VzDbPolyline& pl, const VzVertex* v) {
    const VzVertex* n = pl.NextWrapped(v);
    CGeArc arc;
    if (!n || !arc.FromStartBulgeEnd(v->Point(), v->bulge, n->Point()))
        return CGePoint{};
    return arc.MidPoint();
}

}  // namespace

// The grips are numbered vertices first, then the spline's start and end directions or the bulge
// midpoints. GetGrip and MoveGrip decode an index by the same rules, so all three must change
// together. An open spline with 5 vertices and both angles has 7 grips: 5 is the start direction,
// 6 the end.
size_t VzDbPolyline::GetGripCount() const {
    size_t count = static_cast<size_t>(vertexCount);
    if (fit == kFitSpline) {
        if (plineFlags & kPlineHasStartAngle)
            ++count;
        if (!IsClosed() && (plineFlags & kPlineHasEndAngle))
            ++count;
    } else if (fit == kFitBulge) {
        // The last vertex of an open polyline counts as well when its bulge is not 0; the two
        // other methods count it too, which keeps the indexes in step.
        for (const VzVertex* v = FirstVertex(); v; v = v->Next())
            if (v->bulge != 0.0)
                ++count;
    }
    return count;
}

bool VzDbPolyline::GetGrip(int index, VzGrip& out) const {
    if (index < 0 || !FirstVertex())
        return false;
    out.entity = const_cast<VzDbPolyline*>(this);
    out.index = index;
    out.angle = 0.0;
    out.kind = 0;
    int64_t i = index;
    if (i < vertexCount) {
        const VzVertex* v = VertexAt(i);
        if (!v)
            return false;
        out.point = out.basePoint = v->Point();
        // On a Bezier polyline, every third vertex from the first keeps kind 0: of 7 vertices, 0,
        // 3 and 6 are kind 0, and 1, 2, 4 and 5 are kind 4.
        out.kind = (fit == kFitBezier && i % 3 != 0) ? 4 : 0;
        return true;
    }
    i -= vertexCount;
    if (fit == kFitSpline) {
        if (plineFlags & kPlineHasStartAngle) {
            if (i == 0) {
                out.point = out.basePoint = FirstVertex()->Point();
                out.kind = 3;
                // The grip points backwards, against the curve's start, and MoveGrip adds the half
                // turn back. Dragging it straight below the first vertex therefore sets a start
                // angle of pi/2, straight up.
                out.angle = startAngle - std::numbers::pi;
                return true;
            }
            // Steps over the start grip, so that the end grip is number 0 below whether or not a
            // start angle exists.
            --i;
        }
        if (!IsClosed() && (plineFlags & kPlineHasEndAngle) && i == 0) {
            out.point = out.basePoint = LastVertex()->Point();
            out.kind = 3;
            out.angle = endAngle;
            return true;
        }
        return false;
    }
    if (fit == kFitBulge) {
        for (const VzVertex* v = FirstVertex(); v; v = v->Next()) {
            if (v->bulge == 0.0)
                continue;
            if (i-- == 0) {
                out.point = out.basePoint = BulgeGripPoint(*this, v);
                return true;
            }
        }
    }
    return false;
}

bool VzDbPolyline::MoveGrip(int index, const CGePoint& p) {
    if (index < 0 || !FirstVertex())
        return false;
    int64_t i = index;
    if (i < vertexCount) {
        VzVertex* v = GetVertex(i);
        if (!v)
            return false;
        // A move the setter reports ends there (the host may free the polyline while it hears of it); one
        // it does not report (a quiet block, the same point) is still marked.
        if (!SetVertexPoint(p, v, static_cast<int32_t>(i)))
            FinishGeometryChange();
        return true;
    }
    i -= vertexCount;
    if (fit == kFitSpline) {
        if (plineFlags & kPlineHasStartAngle) {
            if (i == 0) {
                // The grip shows the direction backwards from the first vertex.
                startAngle = NormalizeAngle(FirstVertex()->Point().AngleTo(p) + std::numbers::pi);
                // A closed spline has no end grip of its own: its end direction is kept equal to
                // the start one where the curve meets itself.
                if (IsClosed()) {
                    endAngle = startAngle;
                    plineFlags |= kPlineHasEndAngle;
                }
                FinishGeometryChange();
                return true;
            }
            --i;
        }
        if (!IsClosed() && (plineFlags & kPlineHasEndAngle) && i == 0) {
            endAngle = LastVertex()->Point().AngleTo(p);
            FinishGeometryChange();
            return true;
        }
        return false;
    }
    if (fit != kFitBulge)
        return false;
    int32_t vertexIndex = 0;
    for (VzVertex* v = FirstVertex(); v; v = v->Next(), ++vertexIndex) {
        // The counter goes down only at vertices with a bulge, while vertexIndex advances at each
        // one. With bulges 0, 0.5, 0, 1, the second bulge grip ends at vertex 3, the index the
        // event needs.
        if (v->bulge == 0.0 || i-- != 0)
            continue;
        const VzVertex* n = NextWrapped(v);
        if (!n)
            return true;  // the last vertex of an open polyline: nothing to bend
        CGeArc arc;
        double bulge = 0.0;
        // When no arc passes through the three points, as when they lie on one line, the bulge
        // stays 0 and the segment becomes straight.
        if (arc.FromThreePoints(v->Point(), p, n->Point())) {
            bulge = arc.GetBulge();
            // A bulge of 1 is a half circle; values outside this range are nearly flat or nearly a
            // full circle and are made straight. A segment made straight loses its grip, so the
            // numbers of later bulge grips drop by one.
            if (std::fabs(bulge) < 0.001 || std::fabs(bulge) > 1000.0)
                bulge = 0.0;
        }
        const double old = v->bulge;
        v->bulge = bulge;
        // The change is completed before the event goes out, and nothing of the polyline is
        // touched after the report.
        FinishGeometryChange();
        ReportVertexDouble(kPropVertexBulge, old, bulge, vertexIndex);
        return true;
    }
    return false;
}

bool VzDbPolyline::AppendGripsDirect(CQyList& grips, size_t& gripCount) const {
    constexpr int32_t kDirectVertexGrips = 3000;
    // False leaves the list and the count untouched. The direct way needs more than 3000 vertices,
    // so 3000 is still refused, and no bulges, because only vertex grips are made here.
    if (VertexCount() <= kDirectVertexGrips || !IsStraightOnly())
        return false;
    AddGripsFast(grips, gripCount);
    return true;
}

size_t VzDbPolyline::AddGripsFast(CQyList& grips, size_t& gripCount) const {
    const VzDrawing* drawing = GetDrawing();
    // The lock state is the same for the whole polyline, so it is looked up once before the walk.
    const uint8_t locked = ((drawing && drawing->locked) || IsLayerLocked()) ? 1 : 0;
    size_t added = 0;
    int32_t index = 0;
    for (const VzVertex* v = FirstVertex(); v; v = v->Next(), ++index) {
        // Nothing here frees the grips; once appended, they are reached through the list.
        auto* grip = new VzGrip;
        grip->entity = const_cast<VzDbPolyline*>(this);
        grip->index = index;
        grip->point = grip->basePoint = v->Point();
        grip->kind = 0;
        grip->locked = locked;
        grips.Append(grip);
        ++added;
    }
    // Added to the caller's count rather than stored over it, so grips counted earlier stay
    // included; the return value covers this polyline alone.
    gripCount += added;
    return added;
}
