// Drawing, extents, hit test and grips of the multiline.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "database/mline_style.h"
#include "database/selection.h"
#include "database/selection_settings.h"
#include "entities/linear/mline.h"
#include "entities/linear/polyline.h"
#include "foundation/geometry/arc.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polyline_offset.h"
#include "foundation/geometry/curve_util.h"

namespace {

using gecurve::kTwoPi;
// Segments asked of a round cap's arc (the arc routine takes it as its default density).
constexpr int kCapArcSegments = 10;
// Bulges outside this range make no arc for a bulge grip.
constexpr double kMinGripBulge = 0.001;
constexpr double kMaxGripBulge = 1000.0;

// std::fmod keeps the sign of its first argument, so a negative remainder is lifted by one full
// turn. For example, -pi/2 becomes 3pi/2, and 5pi/2 becomes pi/2.
double Wrap(double angle) {
    double a = std::fmod(angle, kTwoPi);
    if (a < 0.0)
        a += kTwoPi;
    return a;
}

// One run of the points, cut at the buffer's point capacity; only while a run slot is free.
void AddElementRun(VzDrawBuffer& buffer, const std::vector<CGePoint>& pts, uint8_t flag) {
    // One point slot is always left unused. The test must come before the subtraction below
    // because the counts are unsigned: with a capacity of 100 and 98 points used, room is 1, while
    // with 99 used the run is dropped instead.
    if (pts.empty() || buffer.runCount >= buffer.runCapacity || buffer.pointCount + 1 >= buffer.pointCapacity)
        return;
    const uint64_t room = buffer.pointCapacity - buffer.pointCount - 1;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(pts.size(), room));
    buffer.AddPoints(pts.data(), n, flag);
}

// The round cap from point a of the first element to point b of the last one: counter-clockwise at the
// start, clockwise at the end.
void AddRoundCap(VzDrawBuffer& buffer, const CGePoint& a, const CGePoint& b, bool clockwise) {
    const CGePoint centre = Midpoint(a, b);
    const double radius = PointDistance(a, b) / 2.0;
    // Coinciding ends make no cap, as when the style has a single line and both ends belong to the
    // same element. The negated comparison also turns away a NaN radius.
    if (!(radius > 0.0))
        return;
    const double start = centre.AngleTo(a);
    const double toB = centre.AngleTo(b);
    // Both points lie on a diameter, so the sweep is about half a turn either way and its sign
    // alone picks the side. With a at 90 degrees and b at 270, the start cap sweeps +180 and the
    // end cap -180.
    const double sweep = clockwise ? -Wrap(start - toB) : Wrap(toB - start);
    if (!(std::fabs(sweep) > 1e-4))
        return;
    CGeArc arc;
    arc.radius = radius;
    arc.cx = centre.x;
    arc.cy = centre.y;
    arc.startAngle = start;
    arc.sweep = sweep;
    CGePoint pts[CGeArc::kMaxPoints];
    const int n = arc.ComputePoints(pts, kCapArcSegments, true);
    if (n > 0)
        buffer.AddPoints(pts, static_cast<size_t>(n), 0);
}

}  // namespace

// Offsets path point k sideways, using its neighbours to find the corner direction. A closed path
// wraps round at both ends, while an open one passes a null neighbour there. The n > 1 test stops
// a lone point from becoming its own neighbour.
CGePoint MlineElementPoint(const CGePoint* path, size_t n, size_t k, bool closed, double distance) {
    const CGePoint* prev = k > 0 ? &path[k - 1] : (closed && n > 1 ? &path[n - 1] : nullptr);
    const CGePoint* next = k + 1 < n ? &path[k + 1] : (closed && n > 1 ? &path[0] : nullptr);
    CGePoint out;
    OffsetVertexRight(prev, path[k], next, distance, out);
    return out;
}

// ---- drawing ----

void VzDbMline::Draw(VzDrawBuffer& buffer) {
    const VzDbMlineStyle* style = GetStyle();
    if (!style || style->LineCount() <= 0)
        return;
    VzFitSink sink = VzFitSink::Shared();
    // The fit runs once and every element is offset from this same path, so point k of one element
    // matches point k of another unless repeated points are skipped below.
    if (!RunFit(VzFitRequest{buffer.chain, buffer.segmentCount, buffer.scale}, sink, buffer.viewBox))
        return;
    const size_t n = sink.Count();
    if (n < 2)
        return;
    const CGePoint* path = sink.Points();
    const bool closed = IsClosed();
    const int32_t lines = style->LineCount();
    const GeLibraryState& ge = GeState();
    std::vector<CGePoint> element, first, last;
    element.reserve(n);
    for (int32_t i = 0; i < lines; ++i) {
        const double d = ElementDistance(i);
        element.clear();
        for (size_t k = 0; k < n; ++k) {
            // The offset is taken before the chain is applied, so the element distance is measured
            // in the multiline's own coordinates and then transformed along with the point.
            CGePoint p = MlineElementPoint(path, n, k, closed, d);
            if (buffer.chain)
                p.TransformByChain(buffer.chain);
            // Repeats are judged after the transform and within each element separately. A tight
            // corner can collapse on one element and not on another, so elements may end up with
            // different point counts.
            if (ge.SkipRepeatedVertices && !element.empty() && std::fabs(p.x - element.back().x) <= ge.PointTolerance &&
                std::fabs(p.y - element.back().y) <= ge.PointTolerance)
                continue;
            element.push_back(p);
        }
        AddElementRun(buffer, element, closed ? kRunClosed : 0);
        // Only the two outer elements are kept, since caps and joints span from the first line to
        // the last. With one line, both copies hold the same element.
        if (i == 0)
            first = element;
        if (i == lines - 1)
            last = element;
    }
    if (first.empty() || last.empty())
        return;
    const uint32_t sf = style->flags;
    if (!closed) {
        if (sf & kVzMlineStyleStartLine)
            buffer.AddSegment(first.front(), last.front());
        if (sf & kVzMlineStyleStartArc)
            AddRoundCap(buffer, first.front(), last.front(), false);
        if (sf & kVzMlineStyleEndLine)
            buffer.AddSegment(first.back(), last.back());
        if (sf & kVzMlineStyleEndArc)
            AddRoundCap(buffer, first.back(), last.back(), true);
    }
    if (sf & kVzMlineStyleJoints) {
        // Joints stand at every path point; an open multiline's ends are closed by its caps instead.
        const size_t count = std::min(first.size(), last.size());
        // With four points, a closed multiline gets joints 0 to 3 and an open one only 1 and 2.
        // The shorter element sets the limit so that k is valid in both, and the test for 0 keeps
        // the unsigned subtraction from wrapping.
        const size_t from = closed ? 0 : 1;
        const size_t to = closed ? count : (count > 0 ? count - 1 : 0);
        for (size_t k = from; k < to; ++k)
            if (!buffer.AddSegment(first[k], last[k]))
                break;
    }
}

// ---- extents and measures ----

void VzDbMline::Update() {
    flags &= ~kEntChanged;
    VzDrawBuffer& work = CurveState().WorkBuffer();
    // The work buffer is also used by HitTest, so each sets these fields before calling Draw.
    // Without a chain the points stay untransformed, which makes the length, area and extents
    // those of the multiline itself.
    work.chain = nullptr;
    work.scale = 0.0;
    work.viewBox = nullptr;
    work.segmentCount = (fit == kFitQuad || fit == kFitCubic) ? 30 : 16;
    Draw(work);
    // Every fit kind measures what it draws: all element runs, caps and joints.
    length = work.Length();
    area = work.Area();
    CGeLine box;
    work.GetExtents(box);
    SetExtents(box);
}

// ---- hit test ----

bool VzDbMline::HitTest(const CGeLine& pick, int mode1, int mode2) {
    if (vertexCount == 0)
        return false;
    // The box tests below read the stored extents, so these must be brought up to date first.
    if (IsChanged())
        Update();
    const CGeLine e = extents;
    // Two cheap answers come before any drawing: a pick box that holds the whole extents is a hit,
    // and one that lies clear of them is a miss.
    if (pick.x1 <= e.x1 && pick.y1 <= e.y1 && pick.x2 >= e.x2 && pick.y2 >= e.y2)
        return true;
    if (e.x1 > pick.x2 || e.x2 < pick.x1 || e.y1 > pick.y2 || e.y2 < pick.y1)
        return false;
    VzDrawBuffer& work = CurveState().WorkBuffer();
    work.chain = nullptr;
    work.viewBox = nullptr;
    work.scale = 0.0;
    bool drawn = false;
    const VzSelSettings& sel = EngineSelSettings();
    // A pick inside the outline counts only for closed multilines, and with pickInFilledPolygon
    // set only for filled ones. The centre of the pick box is the point tested.
    if (mode2 && IsClosed() && sel.pickInPolygon && (!sel.pickInFilledPolygon || (flags & kEntFilled))) {
        const CGePoint centre = Midpoint(pick.Start(), pick.End());
        if (PointStrictlyInsideBox(e, centre)) {
            work.segmentCount = (fit == kFitQuad || fit == kFitCubic) ? 10 : 32;
            Draw(work);
            drawn = true;
            if (work.ContainsPoint(centre, false, false) == kDrawBufferInside)
                return true;
        }
    }
    if (!mode1)
        return false;
    // A crossing found in the drawing already made for the interior test settles the hit. A miss
    // there is not final, because the outline is drawn once more below at the pixel size.
    if (drawn && work.runCount > 0 && work.CrossesBox(pick))
        return true;
    // The interior test may have left its runs in the buffer, and they must not mix with the new
    // drawing.
    work.Reset();
    const double pixel = CurveState().HitPixelSize;
    if (pixel > 0.0) {
        work.scale = pixel;
        work.segmentCount = -1;
    } else {
        work.segmentCount = 0;
    }
    Draw(work);
    return work.CrossesBox(pick);
}

// ---- grips ----

VzVertex* VzDbMline::BulgeGripVertex(int index) const {
    if (fit != kFitBulge || index < vertexCount)
        return nullptr;
    // Bulge grips are numbered after the vertex grips. With 4 vertices and bulges on vertices 1
    // and 2, grip 4 belongs to vertex 1 and grip 5 to vertex 2. The countdown runs only for
    // vertices that pass the other two tests.
    int i = index - vertexCount;
    // Only a vertex that starts a segment offers its bulge grip (the last vertex of an open multiline
    // starts none, so its bulge draws nothing and is not offered).
    for (VzVertex* v = FirstVertex(); v; v = v->Next())
        if (v->bulge != 0.0 && NextWrapped(v) && i-- == 0)
            return v;
    return nullptr;
}

// The condition for counting a bulge must stay the same as in BulgeGripVertex, or an index below
// the count could find no vertex.
int VzDbMline::GetGripCount() const {
    int count = vertexCount;
    if (fit == kFitBulge)
        for (const VzVertex* v = FirstVertex(); v; v = v->Next())
            if (v->bulge != 0.0 && NextWrapped(v))
                ++count;
    return count;
}

bool VzDbMline::GetGrip(int index, VzGrip& out) const {
    if (index < 0)
        return false;
    out.entity = const_cast<VzDbMline*>(this);
    out.index = index;
    out.kind = 0;
    out.angle = 0.0;
    if (index < vertexCount) {
        const VzVertex* v = VertexAt(index);
        if (!v)
            return false;
        out.point = out.basePoint = v->Point();
        return true;
    }
    const VzVertex* v = BulgeGripVertex(index);
    if (!v)
        return false;
    CGeArc arc;
    CGePoint mid{0.0, 0.0};
    // The grip sits on the arc at half its sweep: an arc starting at angle 0 with a sweep of pi
    // has its grip at pi/2.
    if (arc.FromStartBulgeEnd(v->Point(), v->bulge, NextWrapped(v)->Point()))
        PolarPoint(arc.Centre(), mid, arc.startAngle + arc.sweep / 2.0, arc.radius);
    out.point = out.basePoint = mid;
    return true;
}

bool VzDbMline::MoveGrip(int index, const CGePoint& p) {
    if (index < 0)
        return false;
    if (index < vertexCount || fit != kFitBulge) {
        VzVertex* v = VertexAt(index);
        if (!v)
            return false;
        MarkChanged();
        PutVertexValues({{v, kPropVertexX, p.x}, {v, kPropVertexY, p.y}});
        return true;
    }
    VzVertex* v = BulgeGripVertex(index);
    if (!v)
        return false;
    CGeArc arc;
    double bulge = 0.0;
    // The new arc runs through the dragged point while both segment ends stay put. If no arc
    // results, the bulge stays 0 and the segment becomes straight. Its grip then disappears, and
    // the bulge grips after it move down by one index.
    if (arc.FromThreePoints(v->Point(), p, NextWrapped(v)->Point())) {
        bulge = arc.GetBulge();
        // Written as a negated range test so that a NaN bulge also ends up as 0.
        if (!(std::fabs(bulge) >= kMinGripBulge && std::fabs(bulge) <= kMaxGripBulge))
            bulge = 0.0;
    }
    MarkChanged();
    PutVertexBulge(v, bulge);
    return true;
}
