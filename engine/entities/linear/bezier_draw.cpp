// Points, drawing, extents and measures, picking and grips of the Bezier curve: the view's hot path. The
// points of a curve of any length are made whole: measured as they come for the extents, kept in the curve
// state's scratch lists for drawing and picking, so that nothing here allocates once the longest curve has
// been drawn.
#include <algorithm>
#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_outline.h"
#include "database/notify.h"
#include "database/selection.h"
#include "database/selection_settings.h"
#include "entities/linear/bezier.h"
#include "entities/linear/polyline_fit.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/polygon_list.h"

namespace {

constexpr int32_t kDefaultCurveResolution = 20;

// Run flags of the curve's run: open 0, closed 1; closed and filled 15 (filled, then outlined) or 7 with
// line weight 0 (filled only).
uint8_t RunFlags(const VzDbBezier& curve) {
    if (!curve.IsClosed())
        return 0;
    if (!(curve.flags & kEntFilled))
        return kRunClosed;
    return curve.lineWeight == 0 ? 7 : 15;
}

}  // namespace

// ---- points ----

void VzDbBezier::ComputePoints(VzFitSink& sink, const TransformLink* chain, int32_t requested,
                               double unitsPerPixel, double flatness) const {
    const VzDrawing* drawing = GetDrawing();
    const int32_t resolution = drawing ? drawing->units.splineResolution : kDefaultCurveResolution;
    sink.Begin();
    int32_t index = 0;
    for (const VzBezVertex* v = FirstVertex(); v; v = v->Next(), ++index) {
        sink.Add(v->Point(), index);
        const VzBezVertex* w = v->Next();
        if (!w || !(v->HasOut() || w->HasIn()))
            continue;  // the end, or a straight segment
        CGePoint control[4];
        int n = 0;
        control[n++] = v->Point();
        if (v->HasOut())
            control[n++] = v->OutHandlePoint();
        if (w->HasIn())
            control[n++] = w->InHandlePoint();
        control[n++] = w->Point();
        if (flatness > 0.0) {
            sink.AddFlatBezierInterior(control, n, flatness, index);
            continue;
        }
        const int32_t steps = BezierStepCount(n, control, chain, requested, unitsPerPixel, resolution);
        sink.AddBezierInterior(control, n, steps, index);
    }
}

// ---- drawing ----

void VzDbBezier::Draw(VzDrawBuffer& buffer) {
    VzFitSink sink = CurveState().ScratchSink();
    ComputePoints(sink, buffer.chain, buffer.segmentCount, buffer.scale, ExportCurveFlatness());
    const size_t n = sink.Count();
    // The curve is one run, whatever its length: the buffer grows to take it.
    if (n < 2 || !buffer.GrowFor(n))
        return;
    const uint64_t first = buffer.pointCount;
    if (!buffer.AddPoints(sink.Points(), n, RunFlags(*this)))
        return;
    // The points are in drawing units; the buffer holds what the view shows.
    if (buffer.chain)
        for (uint64_t i = first; i < buffer.pointCount; ++i)
            buffer.points[i].TransformByChain(buffer.chain);
}

// ---- extents and measures ----

void VzDbBezier::Update() {
    flags &= ~kEntChanged;
    // Measured as the points come, none of them kept: the whole curve, whatever its length.
    VzFitMeasure measure;
    VzFitSink sink(measure);
    ComputePoints(sink, nullptr, kExtentsSteps, 0.0);
    measure.Result(IsClosed(), length_, area_);

    // Orientation of the vertex polygon (the points only, not the curve), neighbours taken cyclically.
    double sum = 0.0;
    if (vertexCount_ >= 3) {
        const VzBezVertex* first = FirstVertex();
        const VzBezVertex* last = LastVertex();
        for (const VzBezVertex* v = first; v; v = v->Next()) {
            const VzBezVertex* prev = v->Prev() ? v->Prev() : last;
            const VzBezVertex* next = v->Next() ? v->Next() : first;
            sum += v->x * (prev->y - next->y);
        }
    }
    clockwise_ = sum > 0.0 ? 1 : 0;

    // A curve that draws nothing (fewer than two points) has no extents.
    SetExtents(measure.count >= 2 ? measure.box : CGeLine{});
}

// ---- picking ----

bool VzDbBezier::HitTest(const CGeLine& pick, int crossing, int interior) {
    if (vertexCount_ < 2)
        return false;
    if (IsChanged())
        Update();
    if (BoxInside(extents, pick))
        return true;
    if (!extents.BoxOverlaps(pick))
        return false;
    VzFitSink sink = CurveState().ScratchSink();

    // A click inside a closed curve, as the selection settings allow.
    bool drawn = false;
    const VzSelSettings& sel = EngineSelSettings();
    const CGePoint centre = Midpoint(pick.Start(), pick.End());
    if (interior && IsClosed() && sel.pickInPolygon && PointStrictlyInsideBox(extents, centre) &&
        (!sel.pickInFilledPolygon || (flags & kEntFilled))) {
        ComputePoints(sink, nullptr, kInteriorPickSteps, 0.0);
        drawn = sink.Count() >= 2;
        if (drawn && PointInPolygon(sink.Points(), sink.Count(), centre) == 1)
            return true;
    }
    if (!crossing)
        return false;
    if (!drawn) {
        // Drawn as the view shows it: by the size on screen when the view's scale is known.
        const double pixel = CurveState().HitPixelSize;
        ComputePoints(sink, nullptr, pixel > 0.0 ? -1 : 0, pixel > 0.0 ? pixel : 0.0);
    }
    return sink.Count() >= 2 && BoxCrossesPointChain(pick, sink.Points(), sink.Count(), IsClosed());
}

// ---- grips ----

bool VzDbBezier::GetGrip(int index, VzGrip& out) const {
    const VzBezVertex* v = GetVertex(index);
    if (!v)
        return false;
    out.entity = const_cast<VzDbBezier*>(this);
    out.index = index;
    out.point = v->Point();
    out.basePoint = v->Point();
    out.kind = 0;
    out.angle = 0.0;
    return true;
}

bool VzDbBezier::MoveVertexTo(int32_t index, VzBezVertex& v, const CGePoint& p) {
    const CGePoint old = v.Point();
    if (old.x == p.x && old.y == p.y)
        return false;
    v.x = p.x;
    v.y = p.y;
    VertexChanged();
    UpdateBoundedHatches();
    ReportChanges(VzPropChanges()
                      .Double(kPropBezierVertexX, old.x, p.x, index)
                      .Double(kPropBezierVertexY, old.y, p.y, index));
    return true;
}

bool VzDbBezier::MoveGrip(int index, const CGePoint& p) {
    VzBezVertex* v = GetVertex(index);
    if (!v || !std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    // The handles keep their lengths and angles: they travel with the point.
    MoveVertexTo(index, *v, p);
    return true;
}
