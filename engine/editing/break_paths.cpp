// Breaking lines, polylines and rectangles at points: a line into lines, a polyline or a rectangle's outline
// into open polylines through its drawn points. The pieces meet where the break points fall on the entity
// and together run its whole length.

#include <algorithm>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "editing/break_positions.h"
#include "editing/replace_edit.h"
#include "editing/trim_pieces.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "foundation/geometry/polyline.h"

namespace {

// Corner arcs per full circle of a rectangle's outline.
constexpr int kBreakRectSegments = 128;

// Places along a line or path closer than this share of its length are one place: a piece shorter than
// that would be no more than rounding noise.
double SamePlaceGap(double length) { return 1e-9 * std::max(1.0, length); }

// The parts of the path between consecutive positions as pieces; a range that cannot be taken makes none.
// False at the first piece the block refused.
bool AddPathPieces(VzReplaceEdit& edit, const CGePolyline& path, const std::vector<BreakPosition>& positions,
                   double elevation) {
    for (size_t i = 0; i + 1 < positions.size(); ++i) {
        CGePolyline piece;
        if (path.ExtractRange(positions[i].distance, positions[i + 1].distance, piece) && piece.Count() >= 2 &&
            !AddPolylinePiece(edit, piece, elevation))
            return false;
    }
    return true;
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
    VzReplaceEdit edit(block, source);
    if (!AddPathPieces(edit, path, positions, source.elevation))
        return false;
    return edit.Commit();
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
    VzReplaceEdit edit(block, source);
    if (!AddPathPieces(edit, path, positions, source.elevation))
        return false;
    // The piece across the ring's start: from the last break point to the end, on from the start to the
    // first break point.
    CGePolyline tail;
    if (path.ExtractRange(positions.back().distance, total, tail)) {
        CGePolyline head;
        if (positions.front().distance > 0.0 && path.ExtractRange(0.0, positions.front().distance, head))
            tail.AppendVertices(head);
        if (tail.Count() >= 2 && !AddPolylinePiece(edit, tail, source.elevation))
            return false;
    }
    return edit.Commit();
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

bool VzDbBlock::BreakLine(VzDbEntity& entity, const std::vector<CGePoint>& points) {
    auto* line = dynamic_cast<VzDbLine*>(&entity);
    if (!line)
        return false;
    const CGeLine seg = line->seg;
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
    VzReplaceEdit edit(*this, *line);
    for (size_t i = 0; i + 1 < positions.size(); ++i) {
        auto* piece = edit.NewPieceAs<VzDbLine>(kEntTypeLine);
        if (!piece)
            return false;
        const CGePoint& a = positions[i].point;
        const CGePoint& b = positions[i + 1].point;
        piece->seg = CGeLine{a.x, a.y, b.x, b.y};
    }
    return edit.Commit();
}

bool VzDbBlock::BreakPolyline(VzDbEntity& entity, const std::vector<CGePoint>& points) {
    auto* pl = dynamic_cast<VzDbPolyline*>(&entity);
    CGePolyline path;
    if (!pl || !pl->GetPoints(path, true, true))
        return false;
    return BreakPath(*this, *pl, path, pl->IsClosed(), points);
}

bool VzDbBlock::BreakRect(VzDbEntity& entity, const std::vector<CGePoint>& points) {
    auto* rect = dynamic_cast<VzDbRect*>(&entity);
    CGePolyline path;
    if (!rect || rect->GetOutlineList(path, kBreakRectSegments) < 2)
        return false;
    return BreakPath(*this, *rect, path, true, points);
}
