// Points, drawing, extents and measures, picking and grips of the Bezier curve: the view's hot path. The
// points go into the geometry library's shared point buffer; nothing here allocates.
#include <algorithm>
#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "database/notify.h"
#include "database/selection.h"
#include "database/selection_settings.h"
#include "entities/linear/bezier.h"
#include "entities/linear/polyline_fit.h"
#include "foundation/geometry/curve_fit.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/geom_state.h"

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

size_t VzDbBezier::ComputePoints(const TransformLink* chain, int32_t requested, double unitsPerPixel) const {
    GeLibraryState& ge = GeState();
    const VzDrawing* drawing = GetDrawing();
    const int32_t resolution = drawing ? drawing->units.splineResolution : kDefaultCurveResolution;
    size_t count = 0;
    for (const VzBezVertex* v = FirstVertex(); v; v = v->Next()) {
        // The vertex points are bounded too: a curve of more vertices than the buffer holds is cut short.
        if (count >= kSharedVertexLimit)
            break;
        ge.SharedPointBuffer[count++] = v->Point();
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
        const int32_t steps = BezierStepCount(n, control, chain, requested, unitsPerPixel, resolution);
        // A segment that would not fit adds nothing and is drawn straight.
        if (n == 4)
            CubicBezierToBuffer(control[0], control[1], control[2], control[3], steps, count);
        else
            QuadBezierToBuffer(control[0], control[1], control[2], steps, count);
    }
    ge.SharedPointCount = count;
    return count;
}

// ---- drawing ----

void VzDbBezier::Draw(VzDrawBuffer& buffer) {
    // A curve of more points than the buffer has room for is drawn cut short, as a polyline's vertex list
    // is, rather than not at all: its points stop where the shared point buffer stops, at the buffer's own
    // capacity, so that a long curve would otherwise always be refused whole.
    const uint64_t room = buffer.pointCount < buffer.pointCapacity ? buffer.pointCapacity - buffer.pointCount - 1 : 0;
    const size_t n = static_cast<size_t>(
        std::min<uint64_t>(ComputePoints(buffer.chain, buffer.segmentCount, buffer.scale), room));
    if (n < 2)
        return;
    const uint64_t first = buffer.pointCount;
    if (!buffer.AddPoints(GeState().SharedPointBuffer, n, RunFlags(*this)))
        return;
    // The points are in drawing units; the buffer holds what the view shows.
    if (buffer.chain)
        for (uint64_t i = first; i < buffer.pointCount; ++i)
            buffer.points[i].TransformByChain(buffer.chain);
}

// ---- extents and measures ----

void VzDbBezier::Update() {
    flags &= ~kEntChanged;
    VzDrawBuffer& work = CurveState().WorkBuffer();
    work.segmentCount = kExtentsSteps;
    Draw(work);
    length_ = work.Length();
    area_ = work.Area();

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

    CGeLine box;
    work.GetExtents(box);
    SetExtents(box);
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
    VzDrawBuffer& work = CurveState().WorkBuffer();

    // A click inside a closed curve, as the selection settings allow.
    bool drawn = false;
    const VzSelSettings& sel = EngineSelSettings();
    const CGePoint centre = Midpoint(pick.Start(), pick.End());
    if (interior && IsClosed() && sel.pickInPolygon && PointStrictlyInsideBox(extents, centre) &&
        (!sel.pickInFilledPolygon || (flags & kEntFilled))) {
        work.segmentCount = kInteriorPickSteps;
        Draw(work);
        drawn = work.runCount > 0;
        if (work.ContainsPoint(centre, false, false) == kDrawBufferInside)
            return true;
    }
    if (!crossing)
        return false;
    if (!drawn) {
        // Drawn as the view shows it: by the size on screen when the view's scale is known.
        CurveState().WorkBuffer();  // empties `work` again
        const double pixel = CurveState().HitPixelSize;
        work.segmentCount = pixel > 0.0 ? -1 : 0;
        work.scale = pixel > 0.0 ? pixel : 0.0;
        Draw(work);
    }
    return work.CrossesBox(pick);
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
