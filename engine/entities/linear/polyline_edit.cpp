// Building and editing a polyline's vertex list: adding, inserting and deleting vertices, the vertex value
// setters with their events, reversing, changing the start vertex, removing coincident or superfluous
// vertices, inserting near a vertex, rounding a corner, regular polygons and arrows, and the simple vertex
// queries.
//
// Vertex positions are found by walking the list from the nearer end (or from the vertex towards both ends),
// so that edits near either end of a long polyline cost little and an index is never limited in size.
#include "entities/linear/polyline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <numbers>
#include <optional>
#include <vector>

#include "database/drawing.h"
#include "database/entity_edit.h"
#include "database/notify.h"
#include "database/undo.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/arc.h"
#include "foundation/geometry/fillet.h"
#include "foundation/geometry/polyline.h"
#include "foundation/geometry/curve_util.h"

namespace {

using gecurve::kPi;

// The drawing's undo list when it takes records right now (a group is open and recording is on), or null.
VzUndoList* CollectingUndo(const VzDbPolyline& pl) {
    VzDrawing* drawing = pl.GetDrawing();
    if (!drawing || !drawing->undo.IsCollecting())
        return nullptr;
    return &drawing->undo;
}

// The point at `distance` from `from` in the direction of `to` (direction 0 when they coincide).
CGePoint Towards(const CGePoint& from, const CGePoint& to, double distance) {
    CGePoint out;
    PolarPoint(from, out, from.AngleTo(to), distance);
    return out;
}

// A vertex's index as the event and undo records carry it.
int32_t RecordIndex(int64_t index) { return index > INT32_MAX ? INT32_MAX : static_cast<int32_t>(index); }

}  // namespace

// ---- queries ----

VzVertex* VzDbPolyline::GetVertex(int64_t index) const { return VertexAt(index); }

int64_t VzDbPolyline::IndexOfVertex(const VzVertex* vertex) const {
    if (!vertex || !VzVertex::IsVertexHandle(vertex) || vertex->Owner() != this)
        return -1;
    return vertices.IndexOf(vertex);
}

VzVertex* VzDbPolyline::FindVertexAt(const CGePoint& p, double tolerance) const {
    for (VzVertex* v = FirstVertex(); v; v = v->Next())
        if (std::fabs(v->x - p.x) < tolerance && std::fabs(v->y - p.y) < tolerance)
            return v;
    return nullptr;
}

bool VzDbPolyline::IsSegmentStraight(const VzVertex* vertex) const {
    if (!vertex || vertex->Owner() != this)
        return false;
    if (!IsClosed() && (!vertex->Prev() || !vertex->Next()))
        return false;
    const VzVertex* prev = PrevWrapped(vertex);
    return prev && prev->bulge == 0.0 && vertex->bulge == 0.0;
}

bool VzDbPolyline::IsStraightOnly() const {
    if (fit != kFitBulge && fit != kFitRound && fit != kFitLinQuad)
        return false;
    return !HasAnyBulge();
}

// ---- building and deleting ----

VzVertex* VzDbPolyline::AddVertex(const CGePoint& p, double bulge, double startWidth, double endWidth) {
    if (vertexCount == INT32_MAX)
        return nullptr;
    auto* made = new (std::nothrow) VzVertex(this, p, bulge, startWidth, endWidth);
    VzVertex* v = LinkVertex(made);
    if (!v) {
        delete made;
        return nullptr;
    }
    if (fit == kFitRound && (plineFlags & kPlineConstRadius))
        v->bulge = roundRadius;
    if (startWidth > 0.0 || endWidth > 0.0) {
        plineFlags |= kPlineHasWidths;
        if (startWidth != width || endWidth != width)
            plineFlags &= ~kPlineConstWidth;
    }
    RecordVertexAdded(v, vertexCount - 1);
    MarkChanged();
    return v;
}

VzVertex* VzDbPolyline::InsertVertex(VzVertex* before, const CGePoint& p, double bulge, double startWidth,
                                     double endWidth) {
    if (vertexCount == INT32_MAX)
        return nullptr;
    const int64_t index = before ? IndexOfVertex(before) : int64_t{vertexCount};
    if (index < 0)
        return nullptr;  // not a vertex of this polyline
    auto* made = new (std::nothrow) VzVertex(this, p, bulge, startWidth, endWidth);
    VzVertex* v = LinkVertex(made, before);
    if (!v) {
        delete made;
        return nullptr;
    }
    RecordVertexAdded(v, RecordIndex(index));
    MarkChanged();
    return v;
}

bool VzDbPolyline::DeleteVertex(VzVertex* vertex) {
    const int64_t index = IndexOfVertex(vertex);
    if (index < 0)
        return false;
    // The only vertex, when it is the current one, stays.
    if (vertex == current && !vertex->Prev() && !vertex->Next())
        return false;
    if (VzUndoList* undo = CollectingUndo(*this)) {
        const VzUndoVertexData data = UndoDataOf(*vertex);
        undo->AddPlineVertexDeleted(this, RecordIndex(index), vertex->x, vertex->y, &data);
    }
    UnlinkVertex(vertex);
    MarkChanged();
    // Last: opening reports, and the host may free the polyline while it hears of it.
    if (vertexCount == 1 && IsClosed())
        SetClosed(false);
    return true;
}

bool VzDbPolyline::RemoveLastVertex() {
    if (vertexCount < 2)
        return false;
    UnlinkVertex(LastVertex());
    MarkChanged();
    if (vertexCount == 1 && IsClosed())
        SetClosed(false);
    return true;
}

void VzDbPolyline::ClearVertices() {
    vertices.Clear();
    vertexCount = 0;
    current = nullptr;
    plineFlags &= ~kPlineHasBulges;
    // No changed mark, but the cached measures must not describe vertices that are gone.
    length = 0.0;
    area = 0.0;
}

size_t VzDbPolyline::AppendPoints(const CGePolyline& points) {
    size_t items = 0;
    for (const CGeVertex* v = points.First(); v; v = v->Next()) {
        AddVertex(v->Point());
        ++items;
    }
    return items;
}

bool VzDbPolyline::SetFromPointList(const CGePolyline& points) {
    if (!points.First())
        return false;
    ClearVertices();
    for (const CGeVertex* v = points.First(); v; v = v->Next())
        AddVertex(v->Point());
    SetClosed(points.IsClosed());
    return true;
}

bool VzDbPolyline::CopyVerticesFrom(const VzDbPolyline& other) {
    if (&other == this)
        return vertexCount > 0;
    if (other.vertexCount == 0)
        return false;
    ClearVertices();
    for (const VzVertex* v = other.FirstVertex(); v; v = v->Next())
        AddVertexCopy(*v);
    SetClosed(other.IsClosed());
    return true;
}

bool VzDbPolyline::CopyVerticesKeepClosed(const VzDbPolyline& other) {
    if (&other == this)
        return vertexCount > 0;
    ClearVertices();
    for (const VzVertex* v = other.FirstVertex(); v; v = v->Next())
        AddVertexCopy(*v);
    return other.vertexCount > 0;
}

// ---- vertex values ----

namespace {

// The common path of the one-value vertex setters: equal values change nothing (false); the value is
// stored; a quiet block gets no event and no changed mark (false); else the changed mark, then the event
// with the index.
bool SetVertexValue(VzDbPolyline& pl, VzVertex* v, double& slot, double value, int32_t propId, int32_t index) {
    if (!v || v->Owner() != &pl || slot == value)
        return false;
    const double old = slot;
    slot = value;
    if (pl.NotificationsSuppressed())
        return false;
    if (index < 0)
        index = RecordIndex(pl.IndexOfVertex(v));
    // Marked changed, and the hatches the polyline bounds follow (also when undo or redo puts a vertex back).
    pl.FinishGeometryChange();
    pl.ReportVertexDouble(propId, old, value, index);
    return true;
}

}  // namespace

bool VzDbPolyline::SetVertexPoint(const CGePoint& p, VzVertex* vertex, int32_t index) {
    if (!vertex || vertex->Owner() != this || (vertex->x == p.x && vertex->y == p.y))
        return false;
    const CGePoint old = vertex->Point();
    vertex->SetPoint(p);
    if (NotificationsSuppressed())
        return false;
    if (index < 0)
        index = RecordIndex(IndexOfVertex(vertex));
    FinishGeometryChange();
    ReportChanges(VzPropChanges().Double(kPropVertexX, old.x, p.x, index).Double(kPropVertexY, old.y, p.y, index));
    return true;
}

bool VzDbPolyline::SetVertexX(double value, VzVertex* vertex, int32_t index) {
    return vertex && SetVertexValue(*this, vertex, vertex->x, value, kPropVertexX, index);
}

bool VzDbPolyline::SetVertexY(double value, VzVertex* vertex, int32_t index) {
    return vertex && SetVertexValue(*this, vertex, vertex->y, value, kPropVertexY, index);
}

bool VzDbPolyline::SetVertexZ(double value, VzVertex* vertex, int32_t index) {
    return vertex && SetVertexValue(*this, vertex, vertex->z, value, kPropVertexZ, index);
}

bool VzDbPolyline::SetVertexBulge(double value, VzVertex* vertex, int32_t index) {
    return vertex && SetVertexValue(*this, vertex, vertex->bulge, value, kPropVertexBulge, index);
}

bool VzDbPolyline::SetBulgeThroughPoint(VzVertex* vertex, const CGePoint& p) {
    if (fit != kFitBulge || !vertex || vertex->Owner() != this || vertex->bulge == 0.0)
        return false;
    const VzVertex* next = NextWrapped(vertex);
    if (!next)
        return false;
    double bulge = 0.0;
    CGeArc arc;
    if (arc.FromThreePoints(vertex->Point(), p, next->Point())) {
        bulge = arc.GetBulge();
        if (!(std::fabs(bulge) >= 0.001 && std::fabs(bulge) <= 1000.0))
            bulge = 0.0;
    }
    if (bulge == vertex->bulge)
        return false;
    const double old = vertex->bulge;
    vertex->bulge = bulge;
    if (NotificationsSuppressed())
        return true;
    MarkChanged();
    ReportVertexDouble(kPropVertexBulge, old, bulge, RecordIndex(IndexOfVertex(vertex)));
    return true;
}

bool VzDbPolyline::MoveEndPoint(bool atEnd, const CGePoint& p) {
    VzVertex* v = atEnd ? LastVertex() : FirstVertex();
    if (!v)
        return false;
    const int32_t index = atEnd ? vertexCount - 1 : 0;
    EditEntity(*this, [&](VzDbEntity&) { SetVertexPoint(p, v, index); });
    return true;
}

bool VzDbPolyline::MoveEndToNearer(bool atEnd, const CGePoint& p1, const CGePoint& p2) {
    VzVertex* v = atEnd ? LastVertex() : FirstVertex();
    const VzVertex* neighbour = v ? (atEnd ? v->Prev() : v->Next()) : nullptr;
    if (!neighbour)
        return false;
    // The line through the end segment, from the neighbour to the end vertex.
    const CGeLine line{neighbour->x, neighbour->y, v->x, v->y};
    const double d1 = std::fabs(line.SignedDistTo(p1));
    const double d2 = std::fabs(line.SignedDistTo(p2));
    const int32_t index = atEnd ? vertexCount - 1 : 0;
    EditEntity(*this, [&](VzDbEntity&) { SetVertexPoint(d1 < d2 ? p1 : p2, v, index); });
    return true;
}

// ---- inserting near a vertex, rounding a corner ----

VzVertex* VzDbPolyline::AddVertexNear(VzVertex* vertex, double pixelSize, bool after) {
    if (IndexOfVertex(vertex) < 0)
        return nullptr;
    const double reach = 50.0 * pixelSize;
    const CGePoint at = vertex->Point();
    // Towards a neighbour, never past the middle of the segment to it.
    const auto clamped = [&](const VzVertex* to) {
        const double half = PointDistance(at, to->Point()) / 2.0;
        return Towards(at, to->Point(), std::min(reach, half));
    };
    if (after) {
        if (VzVertex* next = vertex->Next())
            return InsertVertex(next, clamped(next));
        if (IsClosed())
            return AddVertex(clamped(FirstVertex()));
        const VzVertex* prev = vertex->Prev();
        const double direction = prev ? prev->Point().AngleTo(at) : 0.0;
        CGePoint p;
        PolarPoint(at, p, direction, reach);
        return AddVertex(p);
    }
    if (VzVertex* prev = vertex->Prev())
        return InsertVertex(vertex, clamped(prev));
    if (IsClosed())
        return InsertVertex(vertex, clamped(LastVertex()));
    if (const VzVertex* next = vertex->Next()) {
        CGePoint p;
        PolarPoint(at, p, next->Point().AngleTo(at), reach);
        return InsertVertex(vertex, p);
    }
    CGePoint p;
    PolarPoint(at, p, 0.0, reach);
    return AddVertex(p);
}

bool VzDbPolyline::RoundVertex(VzVertex* vertex, double radius) {
    const int64_t index = IndexOfVertex(vertex);
    if (index < 0)
        return false;
    VzVertex* prev = PrevWrapped(vertex);
    VzVertex* next = NextWrapped(vertex);
    if (!prev || !next)
        return false;
    if (prev->bulge != 0.0 || vertex->bulge != 0.0)
        return false;
    const double cross = (vertex->x - prev->x) * (next->y - vertex->y) - (vertex->y - prev->y) * (next->x - vertex->x);
    if (std::fabs(cross) <= 1e-7)
        return false;  // the two segments are parallel
    CGePoint t1 = vertex->Point();
    CGePoint t2 = t1;
    CGePoint middle = t1;
    if (radius > 0.0 && !GetRoundCornerPrm(prev->Point(), vertex->Point(), next->Point(), radius, t1, t2, nullptr,
                                           &middle))
        return false;
    double bulge = 0.0;
    CGeArc arc;
    if (arc.FromThreePoints(t1, middle, t2))
        bulge = arc.GetBulge();

    // The arc vertex goes in front of the corner vertex, which moves to the second tangent point. No event
    // reports the rounding; the undo list still gets what it needs to take the whole corner back: the
    // insertion, the arc's bulge and the corner vertex's old position.
    VzVertex* inserted = InsertVertex(vertex, t1, 0.0, prev->endWidth, vertex->startWidth);
    if (!inserted)
        return false;
    inserted->bulge = bulge;
    const CGePoint old = vertex->Point();
    vertex->SetPoint(t2);
    if (VzUndoList* undo = CollectingUndo(*this)) {
        const int32_t arcIndex = RecordIndex(index);
        const int32_t cornerIndex = RecordIndex(index + 1);
        if (bulge != 0.0)
            undo->AddEntPropDouble(this, kPropVertexBulge, 0.0, bulge, arcIndex);
        if (old.x != t2.x)
            undo->AddEntPropDouble(this, kPropVertexX, old.x, t2.x, cornerIndex);
        if (old.y != t2.y)
            undo->AddEntPropDouble(this, kPropVertexY, old.y, t2.y, cornerIndex);
    }
    MarkChanged();
    return true;
}

// ---- reordering ----

void VzDbPolyline::Reverse() {
    const int32_t n = vertexCount;
    if (n == 0 || !FirstVertex())
        return;
    // Bulges and widths belong to the segment that leaves a vertex. Reversed, each vertex takes them from
    // the segment that used to arrive at it (its former predecessor, wrapping round to the last vertex), so
    // that every segment keeps its arc and widths, and reversing twice gives back every value. Round and
    // linear-quadratic polylines keep their per-vertex values (corner radius, control mark).
    struct Leaving {
        double bulge;
        double startWidth;
        double endWidth;
    };
    const bool perVertex = fit == kFitRound || fit == kFitLinQuad;
    std::vector<Leaving> values;
    values.reserve(static_cast<size_t>(n));
    for (const VzVertex* v = FirstVertex(); v; v = v->Next()) {
        const VzVertex* from = v->Prev() ? v->Prev() : LastVertex();
        values.push_back(Leaving{perVertex ? v->bulge : -from->bulge, from->endWidth, from->startWidth});
    }
    size_t k = 0;
    for (VzVertex* v = FirstVertex(); v && k < values.size(); v = v->Next(), ++k) {
        v->bulge = values[k].bulge;
        v->startWidth = values[k].startWidth;
        v->endWidth = values[k].endWidth;
    }
    vertices.Reverse();
    // The spline's end tangents follow: the curve runs the other way round.
    if (fit == kFitSpline) {
        if (IsClosed()) {
            startAngle = NormalizeAngle(startAngle + kPi);
            endAngle = NormalizeAngle(endAngle + kPi);
        } else {
            const double oldStart = startAngle;
            startAngle = NormalizeAngle(endAngle + kPi);
            endAngle = NormalizeAngle(oldStart + kPi);
            const uint32_t hasStart = plineFlags & kPlineHasStartAngle;
            const uint32_t hasEnd = plineFlags & kPlineHasEndAngle;
            plineFlags &= ~(kPlineHasStartAngle | kPlineHasEndAngle);
            if (hasStart)
                plineFlags |= kPlineHasEndAngle;
            if (hasEnd)
                plineFlags |= kPlineHasStartAngle;
        }
    }
    current = LastVertex();
    length = 0.0;
    area = 0.0;
    MarkChanged();
    if (VzUndoList* undo = CollectingUndo(*this))
        undo->AddPlineReverse(this);
}

void VzDbPolyline::RotateVerticesToFront(int64_t index) {
    if (index <= 0 || index >= vertexCount)
        return;
    for (int64_t i = 0; i < index; ++i)
        vertices.MoveHeadToTail();
    current = LastVertex();
    length = 0.0;
    area = 0.0;
    MarkChanged();
}

bool VzDbPolyline::SetStartVertex(VzVertex* vertex) {
    if (!IsClosed())
        return false;
    const int64_t index = IndexOfVertex(vertex);
    if (index < 0)
        return false;
    const CGePoint oldFirst = FirstVertex()->Point();
    RotateVerticesToFront(index);
    current = LastVertex();
    // Recorded so that undoing the step rotates the list back (and later records keep their indexes).
    if (index > 0)
        if (VzUndoList* undo = CollectingUndo(*this))
            undo->AddPlineStart(this, RecordIndex(index), vertex->x, vertex->y, oldFirst.x, oldFirst.y);
    return true;
}

// ---- removing vertices ----

int64_t VzDbPolyline::DeleteCoincidentVertices(double tolerance) {
    std::vector<VzVertex*> list;
    list.reserve(static_cast<size_t>(vertexCount));
    for (VzVertex* v = FirstVertex(); v; v = v->Next())
        list.push_back(v);
    const size_t n = list.size();
    if (n < 2)
        return 0;
    std::vector<bool> marked(n, false);
    const auto near = [tolerance](const CGePoint& a, const VzVertex* b) {
        return std::fabs(a.x - b->x) <= tolerance && std::fabs(a.y - b->y) <= tolerance;
    };
    const auto same = [](double a, double b) { return a == b ? 1 : 0; };

    CGePoint ref = list[0]->Point();
    for (size_t i = 0; i + 1 < n; ++i) {
        const VzVertex* v = list[i];
        const VzVertex* w = list[i + 1];
        if (!near(ref, w)) {
            ref = w->Point();
            continue;
        }
        // Keep the one of the two that lines up exactly with more of the neighbours.
        size_t drop = i + 1;
        if (i > 0 && i + 2 < n) {
            const VzVertex* u = list[i - 1];
            const VzVertex* z = list[i + 2];
            const int a = same(v->y, u->y) + same(v->x, u->x) + same(v->x, z->x) + same(v->y, z->y);
            const int b = same(w->x, u->x) + same(w->y, u->y) + same(w->x, z->x) + same(w->y, z->y);
            if (a < b)
                drop = i;
        }
        marked[drop] = true;
    }
    // A closed outline also drops the vertices at its end that repeat the first one. The first vertex
    // itself always stays, so the polyline is never emptied.
    if (IsClosed()) {
        const CGePoint first = list[0]->Point();
        for (size_t i = n - 1; i >= 1 && near(first, list[i]); --i)
            marked[i] = true;
    }
    const int64_t removed = UnlinkMarkedVertices(list, marked);
    if (removed > 0) {
        current = FirstVertex();
        // The cached length and area describe the old vertices.
        MarkChanged();
    }
    return removed;
}

int64_t VzDbPolyline::UnlinkMarkedVertices(const std::vector<VzVertex*>& list, const std::vector<bool>& marked) {
    // From the last to the first, so that each record's index is the vertex's index in the list before the
    // edit: undo puts them back from the first to the last, each at its own place.
    VzUndoList* undo = CollectingUndo(*this);
    int64_t removed = 0;
    for (size_t i = list.size(); i-- > 0;) {
        if (!marked[i])
            continue;
        if (undo) {
            const VzUndoVertexData data = UndoDataOf(*list[i]);
            undo->AddPlineVertexDeleted(this, RecordIndex(static_cast<int64_t>(i)), list[i]->x, list[i]->y, &data);
        }
        UnlinkVertex(list[i]);
        ++removed;
    }
    return removed;
}

int64_t VzDbPolyline::DeleteExtraVertices(double tolerance) {
    if (!IsStraightOnly() || vertexCount < 3)
        return 0;
    std::vector<VzVertex*> list;
    list.reserve(static_cast<size_t>(vertexCount));
    CGePolyline points;
    for (VzVertex* v = FirstVertex(); v; v = v->Next()) {
        list.push_back(v);
        points.AddVertex(v->Point());
    }
    CGePolyline kept;
    points.Reduce(kept, tolerance);
    if (kept.Count() == 0 || kept.Count() >= list.size())
        return 0;  // nothing to drop
    // The reduction keeps some of the vertices' points, in their order: the vertices that give them stay
    // whole (widths, z, flags), the others are deleted one by one, each recorded for undo.
    std::vector<bool> marked(list.size(), true);
    const CGeVertex* want = kept.First();
    for (size_t i = 0; i < list.size() && want; ++i) {
        if (list[i]->x == want->x && list[i]->y == want->y) {
            marked[i] = false;
            want = want->Next();
        }
    }
    if (want)
        return 0;  // a kept point that no vertex gives: leave the polyline as it is
    const int64_t removed = UnlinkMarkedVertices(list, marked);
    if (removed == 0)
        return 0;
    current = FirstVertex();
    MarkChanged();
    if (VzUndoList* undo = CollectingUndo(*this))
        undo->AddPlineReduce(this);
    return removed;
}

// ---- whole shapes ----

bool VzDbPolyline::MakeRegularPolygon(const CGePoint& centre, int32_t sides, double radius, double startAngle,
                                      bool onCircle) {
    if (sides < 3 || sides > 100 || !(radius > 0.0))
        return false;
    const double step = 2.0 * kPi / sides;
    double r = radius;
    double a = startAngle;
    if (!onCircle) {
        // The radius given is that of the inscribed circle: the corners lie further out, half a step on.
        r = radius / std::cos(kPi / sides);
        a += kPi / sides;
    }
    ClearVertices();
    for (int32_t i = 0; i < sides; ++i, a += step)
        AddVertex(CGePoint{centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    SetClosed(true);
    return true;
}

bool VzDbPolyline::MakeArrow(double shaftWidth, double headWidth) {
    if (vertexCount != 3)
        return false;
    const CGePoint a = FirstVertex()->Point();
    const CGePoint b = FirstVertex()->Next()->Point();
    const CGePoint c = LastVertex()->Point();
    // B must lie between A and C on one line.
    if (!(std::fabs(AngleDifference(b.AngleTo(a), b.AngleTo(c)) - kPi) <= 0.01))
        return false;
    const double normal = a.AngleTo(c) + kPi / 2.0;
    const double nx = std::cos(normal);
    const double ny = std::sin(normal);
    const double h = headWidth / 2.0;
    const double s = shaftWidth / 2.0;
    const auto off = [nx, ny](const CGePoint& p, double d) { return CGePoint{p.x + d * nx, p.y + d * ny}; };
    const CGePoint outline[7] = {a, off(b, h), off(b, s), off(c, s), off(c, -s), off(b, -s), off(b, -h)};
    ClearVertices();
    for (const CGePoint& p : outline)
        AddVertex(p);
    SetClosed(true);
    return true;
}
