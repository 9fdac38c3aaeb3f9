// TINBND and TINBNDED: drawing the boundary of a triangulated surface through its points, and editing it by
// dragging its vertices and edges.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>

#include "commands/cmd_classes.h"
#include "commands/cmd_tin.h"
#include "commands/cmd_view.h"
#include "database/events_view.h"
#include "entities/tin/tin_entity.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/ge_segment_intersect.h"
#include "foundation/lang_table.h"
#include "platform/dc.h"
#include "platform/menu.h"
#include "platform/win_defs.h"

namespace tin_boundary_cmd {

constexpr double kPi = std::numbers::pi;
// Two clicked points closer than this in x and in y are one point.
constexpr double kSamePoint = 1e-7;
// A boundary vertex is found again at its point within this.
constexpr double kVertexMatch = 1e-5;
// A new edge turning back within this of the previous one would fold onto it.
constexpr double kFoldDegrees = 10.0;
// A vertex dropped within this of the straight line between its neighbours is removed.
constexpr double kStraightRadians = 5.0 * kPi / 180.0;

double Direction(const CGePoint& from, const CGePoint& to) { return std::atan2(to.y - from.y, to.x - from.x); }

// An angle in radians brought into [0, 2 pi).
double TurnPositive(double a) {
    a = std::fmod(a, 2.0 * kPi);
    return a < 0 ? a + 2.0 * kPi : a;
}

CGeVertex* NextOnRing(const CGePolyline& ring, const CGeVertex* v) { return v->Next() ? v->Next() : ring.First(); }
CGeVertex* PrevOnRing(const CGePolyline& ring, const CGeVertex* v) { return v->Prev() ? v->Prev() : ring.Last(); }

}  // namespace tin_boundary_cmd

// ---- TINBND ----------------------------------------------------------------------------------------------

bool CCmd_TIN_BND::Start(int32_t /*param*/) {
    closed_ = false;
    oldBoundary_.clear();
    oldDefined_ = false;
    if (!TakeCurrentTinWith([](const VzDbTIN& tin) { return tin.points.Count() >= 3; }, u"TIN_NOPOINTS"))
        return false;
    Window->SetSwallowClick(false);
    Vertices.Clear();
    // The old boundary is set aside while the new one is clicked.
    oldBoundary_.assign(Tin->boundary.begin(), Tin->boundary.begin() + static_cast<ptrdiff_t>(Tin->boundaryCount));
    oldDefined_ = Tin->boundaryDefined;
    Tin->DropBoundary();
    Window->Redraw();
    return BeginFirstStep(u"CMD_TIN_BND");
}

void CCmd_TIN_BND::Finish() {
    // Ended without closing a new boundary: the old one comes back, so that nothing is lost.
    if (!closed_ && HeldTin() && !oldBoundary_.empty()) {
        // Only points the surface still holds (the host may have deleted some meanwhile).
        std::unordered_set<const CTinPoint*> held;
        for (auto* o = Tin->points.GetFirst(); o; o = o->GetNextItem())
            held.insert(static_cast<const CTinPoint*>(o));
        const bool intact = std::all_of(oldBoundary_.begin(), oldBoundary_.end(),
                                        [&held](const CTinPoint* p) { return held.count(p) != 0; });
        if (intact) {
            for (size_t i = 0; i < oldBoundary_.size(); ++i)
                Tin->boundary[i] = oldBoundary_[i];
            Tin->boundaryCount = oldBoundary_.size();
            Tin->boundaryDefined = oldDefined_;
        }
    }
    oldBoundary_.clear();
    Vertices.Clear();
    PickedPoint = nullptr;
    EndEdits();
    if (Window->IsValid())
        FireTinChanged(static_cast<VzWindow*>(Window), Drawing(), Block());
}

bool CCmd_TIN_BND::AdjustPoint(const VzDPoint& in, VzDPoint& out, bool /*click*/) { return PickTinPoint(in, out); }

bool CCmd_TIN_BND::Accepts(const CGePoint& p) const {
    using namespace tin_boundary_cmd;
    const double pixel = PixelSize();
    for (const CGeVertex* v = Vertices.First(); v; v = v->Next())
        if (std::fabs(v->x - p.x) <= pixel && std::fabs(v->y - p.y) <= pixel)
            return false;
    const CGeVertex* last = Vertices.Last();
    const CGeVertex* prev = last ? last->Prev() : nullptr;
    if (!prev)
        return true;
    const CGePoint l = last->Point();
    const double turn = TurnPositive(Direction(l, p) - Direction(l, prev->Point())) * 180.0 / kPi;
    if (turn < kFoldDegrees || turn > 360.0 - kFoldDegrees)
        return false;
    // The new edge, less its first two pixels (which touch the previous edge at the last vertex), may cross
    // no edge drawn so far.
    const double length = std::hypot(p.x - l.x, p.y - l.y);
    if (length <= 2.0 * pixel)
        return false;
    const double k = 2.0 * pixel / length;
    const CGeLine edge{l.x + (p.x - l.x) * k, l.y + (p.y - l.y) * k, p.x, p.y};
    for (const CGeVertex* v = Vertices.First(); v && v->Next(); v = v->Next())
        if (SegmentsCross(edge, CGeLine{v->x, v->y, v->Next()->x, v->Next()->y}))
            return false;
    return true;
}

void CCmd_TIN_BND::OnLButtonDown(const VzDPoint& /*point*/, VzPixelPoint /*pixel*/, bool /*shift*/,
                                 bool /*ctrl*/) {
    using namespace tin_boundary_cmd;
    VzDbTIN* tin = HeldTin();
    if (!tin || !PickedPoint || !tin->points.Contains(PickedPoint))
        return;
    const CGePoint p = PickedPoint->Xy();
    if (const CGeVertex* first = Vertices.First();
        first && std::fabs(p.x - first->x) <= kSamePoint && std::fabs(p.y - first->y) <= kSamePoint) {
        Close();
        return;
    }
    if (!Accepts(p))
        return;
    Vertices.AddVertex(p, 0, 0.0, PickedPoint->number);
    Window->Redraw();
}

void CCmd_TIN_BND::Close() {
    VzDbTIN* tin = HeldTin();
    if (!tin)
        return;
    BeforeEdit();
    // Either way round: the surface keeps its boundaries clockwise, as the automatic boundary makes them.
    if (Vertices.Count() >= 3 && Vertices.Count() <= 9999) {
        Vertices.closed = 1;
        if (Vertices.Area() < 0)
            Vertices.Reverse();
        closed_ = tin->SetBoundaryFromPolygon(Vertices);
    }
    Edited();
    Done();
}

void CCmd_TIN_BND::OnRButtonDown(const VzDPoint& /*point*/, VzPixelPoint /*pixel*/, bool /*shift*/,
                                 bool /*ctrl*/) {
    VzMenuItem exit;
    exit.id = kItemExit;
    exit.text = std::u16string(EngineLangTable().Lookup(u"CMD_MENU_EXIT"));
    if (Window->TrackCommandPopup({exit}, true) == kItemExit)
        Done();
}

void CCmd_TIN_BND::OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/,
                               bool /*ctrl*/, COLORREF /*color*/) {
    if (const CGeVertex* last = Vertices.Last()) {
        if (Vertices.Count() >= 2)
            Window->PaintPointBuffer(dc, Vertices, false);
        if (Vertices.Count() >= 3) {
            // The closing target round the first vertex.
            const VzPixelPoint f = Window->DrawingToPixel(Vertices.First()->x, Vertices.First()->y);
            dc.Arc(f.x - 5, f.y - 5, f.x + 6, f.y + 6, f.x - 5, f.y - 5, f.x - 5, f.y - 5);
        }
        Window->DrawLine(dc, VzDPoint{last->x, last->y}, point);
    }
    Window->DrawPickBox(dc);
    SetCursorText(u"TIN_PICKPT");
}

// ---- TINBNDED --------------------------------------------------------------------------------------------

bool CCmd_TIN_BNDEDIT::Start(int32_t /*param*/) {
    if (!TakeCurrentTinWith([](const VzDbTIN& tin) { return tin.HasBoundary(); }, u"TIN_NOBNDR"))
        return false;
    Window->SetSwallowClick(false);
    TargetPoint = nullptr;
    Rebuild();
    DragMode = kNothing;
    return BeginFirstStep(u"CMD_TIN_BNDEDIT");
}

void CCmd_TIN_BNDEDIT::Finish() {
    Vertices.Clear();
    GrabbedVertex = GrabbedEdgeStart = GrabbedEdgeEnd = nullptr;
    TargetPoint = nullptr;
    DragMode = kNothing;
    EndEdits();
}

void CCmd_TIN_BNDEDIT::Rebuild() {
    GrabbedVertex = GrabbedEdgeStart = GrabbedEdgeEnd = nullptr;
    Vertices.Clear();
    if (HeldTin())
        Tin->GetBoundaryPolygon(Vertices);
}

bool CCmd_TIN_BNDEDIT::AdjustPoint(const VzDPoint& in, VzDPoint& out, bool /*click*/) {
    using namespace tin_boundary_cmd;
    VzDbTIN* tin = HeldTin();
    if (!tin)
        return false;
    const double t = PickTolerance();
    if (DragMode == kNothing) {
        GrabbedVertex = nullptr;
        for (CGeVertex* v = Vertices.First(); v; v = v->Next())
            if (std::fabs(v->x - in.x) <= t && std::fabs(v->y - in.y) <= t) {
                GrabbedVertex = v;
                out = VzDPoint{v->x, v->y};
                return true;
            }
        return false;
    }
    TargetPoint = tin->FindPointNear(in.x, in.y, t);
    if (!TargetPoint)
        return false;
    if (DragMode == kVertex && GrabbedVertex && std::fabs(TargetPoint->x - GrabbedVertex->x) <= kSamePoint &&
        std::fabs(TargetPoint->y - GrabbedVertex->y) <= kSamePoint) {
        TargetPoint = nullptr;
        return false;
    }
    out = VzDPoint{TargetPoint->x, TargetPoint->y};
    return true;
}

void CCmd_TIN_BNDEDIT::OnLButtonDown(const VzDPoint& /*point*/, VzPixelPoint /*pixel*/, bool /*shift*/,
                                     bool /*ctrl*/) {
    SetCursorText(u"");
    if (DragMode != kNothing)
        return;
    if (GrabbedVertex) {
        DragMode = kVertex;
        TargetPoint = nullptr;
        SetCursorText(u"TIN_DRAG_VERTEX");
    } else {
        const double t = PickTolerance();
        const VzDPoint c = Window->CursorPoint();
        const CGeLine box{c.x - t, c.y - t, c.x + t, c.y + t};
        for (CGeVertex* v = Vertices.First(); v; v = v->Next()) {
            CGeVertex* next = tin_boundary_cmd::NextOnRing(Vertices, v);
            if (BoxCrossesSegment(box, CGeLine{v->x, v->y, next->x, next->y})) {
                GrabbedEdgeStart = v;
                GrabbedEdgeEnd = next;
                DragMode = kEdge;
                SetCursorText(u"TIN_DRAG_EDGE");
                break;
            }
        }
    }
    Window->Redraw();
}

void CCmd_TIN_BNDEDIT::OnLButtonUp(const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) {
    using namespace tin_boundary_cmd;
    VzDbTIN* tin = HeldTin();
    if (!tin || DragMode == kNothing)
        return;
    if (DragMode == kVertex) {
        const int64_t i = GrabbedVertex ? tin->FindBoundaryPoint(GrabbedVertex->x, GrabbedVertex->y, kVertexMatch) : -1;
        if (i >= 0 && TargetPoint && tin->points.Contains(TargetPoint)) {
            BeforeEdit();
            tin->SetBoundaryPoint(static_cast<uint64_t>(i), TargetPoint);
            Rebuild();
            Edited();
        } else if (i >= 0 && !TargetPoint && tin->boundaryCount > 3) {
            // Dropped on the straight line between its two neighbours: the vertex goes.
            const uint64_t n = tin->boundaryCount, k = static_cast<uint64_t>(i);
            const CGePoint p{point.x, point.y};
            const CGePoint before = tin->boundary[(k + n - 1) % n]->Xy(), after = tin->boundary[(k + 1) % n]->Xy();
            const double x = TurnPositive(Direction(p, before) - Direction(p, after));
            if (std::fabs(kPi - x) < kStraightRadians) {
                BeforeEdit();
                tin->RemoveBoundaryPoint(k);
                Rebuild();
                Edited();
            }
        }
        ResetDrag();
        return;
    }
    // An edge released away from the surface's points stays grabbed: a later release on a point inserts it.
    if (!TargetPoint || !tin->points.Contains(TargetPoint) || !GrabbedEdgeStart || !GrabbedEdgeEnd)
        return;
    const int64_t i = tin->FindBoundaryPoint(GrabbedEdgeEnd->x, GrabbedEdgeEnd->y, kVertexMatch);
    const int64_t j = tin->FindBoundaryPoint(GrabbedEdgeStart->x, GrabbedEdgeStart->y, kVertexMatch);
    if (i >= 0 && j >= 0) {
        BeforeEdit();
        // A full boundary takes no more points: the edge stays as it is.
        if (tin->InsertBoundaryPoint(static_cast<uint64_t>(i), TargetPoint)) {
            Rebuild();
            Edited();
        }
    }
    GrabbedEdgeStart = GrabbedEdgeEnd = nullptr;
    ResetDrag();
}

void CCmd_TIN_BNDEDIT::ResetDrag() {
    DragMode = kNothing;
    GrabbedVertex = nullptr;
    TargetPoint = nullptr;
    Window->Redraw();
    SetCursorText(u"");
    ResetLastPoint();
}

void CCmd_TIN_BNDEDIT::OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/,
                                   bool /*ctrl*/, COLORREF /*color*/) {
    using namespace tin_boundary_cmd;
    Window->DrawPickBox(dc);
    VzDbTIN* tin = HeldTin();
    if (!tin)
        return;
    const VzPen old = dc.SelectPen(VzPen{PS_SOLID, 2, tin->colours[kTinColBoundary]});
    if (DragMode == kVertex && GrabbedVertex) {
        const CGeVertex* prev = PrevOnRing(Vertices, GrabbedVertex);
        const CGeVertex* next = NextOnRing(Vertices, GrabbedVertex);
        Window->DrawLine(dc, VzDPoint{prev->x, prev->y}, point);
        Window->DrawLine(dc, VzDPoint{next->x, next->y}, point);
    } else if (DragMode == kEdge && GrabbedEdgeStart && GrabbedEdgeEnd) {
        Window->DrawLine(dc, VzDPoint{GrabbedEdgeStart->x, GrabbedEdgeStart->y}, point);
        Window->DrawLine(dc, VzDPoint{GrabbedEdgeEnd->x, GrabbedEdgeEnd->y}, point);
    }
    dc.SelectPen(old);
}

// clang-format off
CBaseCmd* NewCCmd_TIN_BND(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) { return new CCmd_TIN_BND(v, id, w, k); }
CBaseCmd* NewCCmd_TIN_BNDEDIT(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) { return new CCmd_TIN_BNDEDIT(v, id, w, k); }
// clang-format on
