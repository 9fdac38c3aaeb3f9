// Breaking one entity at points: the pieces replace the entity inside one undo group.

#include <algorithm>
#include <cmath>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/entity_create.h"
#include "database/sel_edit_common.h"
#include "database/break_edit.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "foundation/geometry/polyline.h"

namespace {

constexpr size_t kMaxBreakPoints = 100;
// Corner arcs per full circle of a rectangle's outline.
constexpr int kBreakRectSegments = 128;

// Places along a line or path closer than this share of its length are one place: a piece shorter than
// that would be no more than rounding noise.
double SamePlaceGap(double length) { return 1e-9 * std::max(1.0, length); }

VzDbLine* AddLinePiece(BreakEdit& edit, const CGePoint& a, const CGePoint& b) {
    auto* line = static_cast<VzDbLine*>(edit.AddQuiet(kEntTypeLine));
    if (!line)
        return nullptr;
    line->seg = CGeLine{a.x, a.y, b.x, b.y};
    line->Update();
    return line;
}

VzDbPolyline* AddPolylinePiece(BreakEdit& edit, const CGePolyline& points) {
    VzDbBlock* block = edit.Block();
    if (points.Count() < 2 || !block)
        return nullptr;
    auto* pl = static_cast<VzDbPolyline*>(edit.AddQuiet(kEntTypePolyline));
    if (!pl)
        return nullptr;
    {
        VzQuietSetterScope quiet(block);
        for (const CGeVertex* v = points.First(); v; v = v->Next())
            pl->AddVertex(v->Point());
        pl->SetClosed(false);
    }
    pl->Update();
    return pl;
}

bool BreakLine(VzDbBlock& block, VzDbLine& line, const std::vector<CGePoint>& points) {
    const CGeLine seg = line.seg;
    const double length = seg.Length();
    const double dx = seg.x2 - seg.x1, dy = seg.y2 - seg.y1;
    std::vector<BreakPosition> positions;
    positions.push_back({seg.Start(), 0.0});
    for (const CGePoint& p : points) {
        // The perpendicular projection, clamped to the segment.
        const double t = length > 0.0 ? ((p.x - seg.x1) * dx + (p.y - seg.y1) * dy) / (length * length) : 0.0;
        if (!(t > 0.0))
            positions.push_back({seg.Start(), 0.0});
        else if (t >= 1.0)
            positions.push_back({seg.End(), length});
        else
            positions.push_back({CGePoint{seg.x1 + dx * t, seg.y1 + dy * t}, t * length});
    }
    positions.push_back({seg.End(), length});
    SortBreakPositions(positions, SamePlaceGap(length));
    if (positions.size() < 3)
        return false;
    BreakEdit edit(block, line);
    for (size_t i = 0; i + 1 < positions.size(); ++i)
        AddLinePiece(edit, positions[i].point, positions[i + 1].point);
    return edit.Finish();
}

// The part of the path between two distances as a piece; none when the range cannot be taken.
void AddPathPiece(BreakEdit& edit, const CGePolyline& path, double from, double to) {
    CGePolyline piece;
    if (path.ExtractRange(from, to, piece))
        AddPolylinePiece(edit, piece);
}

// An open polyline's drawn points: the pieces run between the ends and the break points.
bool BreakOpenPath(VzDbBlock& block, VzDbEntity& source, const CGePolyline& path,
                   const std::vector<CGePoint>& points) {
    const double total = path.Last()->distance;
    std::vector<BreakPosition> positions;
    positions.push_back({path.First()->Point(), 0.0});
    for (const CGePoint& p : points) {
        CGePoint nearest = p;
        double along = 0.0;
        path.DistToPoint(p, &nearest, &along);
        positions.push_back({nearest, along});
    }
    positions.push_back({path.Last()->Point(), total});
    SortBreakPositions(positions, SamePlaceGap(total));
    if (positions.size() < 3)
        return false;
    BreakEdit edit(block, source);
    for (size_t i = 0; i + 1 < positions.size(); ++i)
        AddPathPiece(edit, path, positions[i].distance, positions[i + 1].distance);
    return edit.Finish();
}

// A ring (a closed polyline's drawn points or a rectangle's outline, its first point repeated at the end):
// only the break points divide it, so it needs two distinct ones. The ring's start is a place like any
// other: a break point there counts, whichever end of the path it is found at.
bool BreakRing(VzDbBlock& block, VzDbEntity& source, const CGePolyline& path, const std::vector<CGePoint>& points) {
    const double total = path.Last()->distance;
    const double gap = SamePlaceGap(total);
    std::vector<BreakPosition> positions;
    for (const CGePoint& p : points) {
        CGePoint nearest = p;
        double along = 0.0;
        path.DistToPoint(p, &nearest, &along);
        if (!(total - along > gap))
            along = 0.0;
        positions.push_back({nearest, along});
    }
    // The merge keeps the last place it is given: the path's end, which is the start again, closes the list.
    positions.push_back({path.Last()->Point(), total});
    SortBreakPositions(positions, gap);
    positions.pop_back();
    if (positions.size() < 2)
        return false;
    BreakEdit edit(block, source);
    for (size_t i = 0; i + 1 < positions.size(); ++i)
        AddPathPiece(edit, path, positions[i].distance, positions[i + 1].distance);
    // The piece across the ring's start: from the last break point to the end, on from the start to the
    // first break point.
    CGePolyline tail;
    if (path.ExtractRange(positions.back().distance, total, tail)) {
        CGePolyline head;
        if (positions.front().distance > 0.0 && path.ExtractRange(0.0, positions.front().distance, head))
            tail.AppendVertices(head);
        AddPolylinePiece(edit, tail);
    }
    return edit.Finish();
}

bool BreakPath(VzDbBlock& block, VzDbEntity& source, CGePolyline& path, bool closed,
               const std::vector<CGePoint>& points) {
    if (path.Count() < 2)
        return false;
    path.closed = 0;
    path.ComputeDistances();
    return closed ? BreakRing(block, source, path, points) : BreakOpenPath(block, source, path, points);
}

}  // namespace

bool VzDbBlock::BreakEntity(VzDbEntity* entity, const CGePoint* points, size_t count, double tolerance) {
    if (!entity || !IsStillMember(*this, entity) || !points || !std::isfinite(tolerance))
        return false;
    std::vector<CGePoint> kept;
    for (size_t i = 0; i < count && kept.size() < kMaxBreakPoints; ++i) {
        const CGePoint& p = points[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
        const CGeLine box{p.x - tolerance, p.y - tolerance, p.x + tolerance, p.y + tolerance};
        if (entity->HitTest(box, 1, 0))
            kept.push_back(p);
    }
    if (kept.empty())
        return false;
    const VzLiveWatch<VzDrawing> drawing(GetDrawing(), VzLiveKind::Drawing);
    if (drawing.Get())
        drawing.Get()->undo.BeginGroup();
    bool broken = false;
    switch (entity->type) {
    case kEntTypeLine:
        if (auto* line = dynamic_cast<VzDbLine*>(entity))
            broken = BreakLine(*this, *line, kept);
        break;
    case kEntTypePolyline:
        if (auto* pl = dynamic_cast<VzDbPolyline*>(entity)) {
            CGePolyline path;
            if (pl->GetPoints(path, true, true))
                broken = BreakPath(*this, *pl, path, pl->IsClosed(), kept);
        }
        break;
    case kEntTypeRect:
        if (auto* rect = dynamic_cast<VzDbRect*>(entity)) {
            CGePolyline path;
            if (rect->GetOutlineList(path, kBreakRectSegments) >= 2)
                broken = BreakPath(*this, *rect, path, true, kept);
        }
        break;
    case kEntTypeCircle:
        broken = BreakCircle(*entity, kept);
        break;
    case kEntTypeArc:
        broken = BreakArc(*entity, kept);
        break;
    case kEntTypeEllipse:
        broken = BreakEllipse(*entity, kept);
        break;
    default:
        break;
    }
    // A host may free the drawing from the events of an announced piece.
    if (VzDrawing* d = drawing.Get())
        d->undo.EndGroup();
    return broken;
}
