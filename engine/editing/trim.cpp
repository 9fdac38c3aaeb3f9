// Trim: the piece of an entity between the cutting edges around the pick point is removed; what stays
// becomes new entities that replace the trimmed one.

#include <cmath>
#include <memory>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "editing/cut_records.h"
#include "editing/replace_edit.h"
#include "editing/trim_pieces.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "foundation/geometry/ge_segment.h"
#include "foundation/geometry/polyline.h"

namespace {

// Corner arcs per full circle of a rectangle's outline, as the intersections see it.
constexpr int kTrimRectSegments = 128;

// One kept range of a line: its two ends and their distances from the line's start.
struct LinePiece {
    CGePoint a, b;
    double da = 0.0, db = 0.0;
    bool atStart = false, atEnd = false;
};

// A polyline's drawn points or a rectangle's outline (a closed one with its first point repeated at the
// end) cut at the crossings with the edges around the pick.
bool TrimPath(VzDbBlock& block, VzDbEntity& source, CGePolyline& path, bool closed, const CGePoint& pick) {
    path.closed = 0;
    if (path.Count() < 2)
        return false;
    path.ComputeDistances();
    VzCutRecords records;
    records.Gather(block, source, source, 0, [](const CGePoint&, double&) { return true; });
    PlaceAlongPath(path, records.Items());
    records.Sort();
    double pickParam = 0.0;
    path.DistToPoint(pick, nullptr, &pickParam);
    const VzTrimPlan plan = PlanTrim(records, pickParam, closed);
    std::vector<std::unique_ptr<CGePolyline>> pieces;
    for (size_t i = 0; i < plan.count; ++i)
        if (auto piece = PathPiece(path, plan.ranges[i]))
            pieces.push_back(std::move(piece));
    if (pieces.empty())
        return false;
    VzReplaceEdit edit(block, source);
    for (const auto& piece : pieces)
        if (!AddPolylinePiece(edit, *piece, source.elevation))
            return false;
    return edit.Commit();
}

}  // namespace

bool VzDbBlock::TrimEntity(VzDbEntity* entity, const CGePoint& pick) {
    if (!entity || !std::isfinite(pick.x) || !std::isfinite(pick.y) || !VzReplaceEdit::CanReplace(*this, *entity))
        return false;
    switch (entity->type) {
    case kEntTypeLine: return TrimLine(dynamic_cast<VzDbLine*>(entity), pick);
    case kEntTypePolyline: return TrimPline(dynamic_cast<VzDbPolyline*>(entity), pick);
    case kEntTypeCircle: return TrimCircle(dynamic_cast<VzDbCircle*>(entity), pick);
    case kEntTypeArc: return TrimArc(dynamic_cast<VzDbArc*>(entity), pick);
    case kEntTypeEllipse: return TrimEllipse(dynamic_cast<VzDbEllipse*>(entity), pick);
    case kEntTypeRect: return TrimRect(dynamic_cast<VzDbRect*>(entity), pick);
    default: return false;
    }
}

bool VzDbBlock::TrimLine(VzDbLine* line, const CGePoint& pick) {
    if (!line || !VzReplaceEdit::CanReplace(*this, *line))
        return false;
    const CGeLine seg = line->seg;
    const double length = seg.Length();
    if (!(length > 0.0) || !std::isfinite(length))
        return false;  // a line without length has nothing to keep
    const double ux = (seg.x2 - seg.x1) / length, uy = (seg.y2 - seg.y1) / length;
    // Places along the line: the distance of the point's foot from the start.
    const auto along = [&](const CGePoint& p) { return (p.x - seg.x1) * ux + (p.y - seg.y1) * uy; };
    VzCutRecords records;
    records.Gather(*this, *line, *line, 0, [&](const CGePoint& p, double& param) {
        param = along(p);
        return true;
    });
    records.Sort();
    const VzTrimPlan plan = PlanTrim(records, along(pick), false);
    std::vector<LinePiece> pieces;
    for (size_t i = 0; i < plan.count; ++i) {
        const VzKeptRange& r = plan.ranges[i];
        LinePiece piece;
        piece.atStart = r.from == nullptr;
        piece.atEnd = r.to == nullptr;
        piece.a = piece.atStart ? seg.Start() : r.from->Point();
        piece.da = piece.atStart ? 0.0 : r.from->param;
        piece.b = piece.atEnd ? seg.End() : r.to->Point();
        piece.db = piece.atEnd ? length : r.to->param;
        if (IsPieceLongEnough(piece.db - piece.da))
            pieces.push_back(piece);
    }
    if (pieces.empty())
        return false;
    // Elevations and widths run linearly along the line; the arrows stay at the ends they were at.
    const auto lerp = [length](double v0, double v1, double d) { return v0 + (v1 - v0) * (d / length); };
    VzReplaceEdit edit(*this, *line);
    for (const LinePiece& p : pieces) {
        auto* piece = edit.NewPieceAs<VzDbLine>(kEntTypeLine);
        if (!piece)
            return false;
        piece->SetPoints(p.a, p.b);
        piece->SetStartZ(p.atStart ? line->StartZ() : lerp(line->StartZ(), line->EndZ(), p.da));
        piece->SetEndZ(p.atEnd ? line->EndZ() : lerp(line->StartZ(), line->EndZ(), p.db));
        piece->SetStartWidth(p.atStart ? line->StartWidth() : lerp(line->StartWidth(), line->EndWidth(), p.da));
        piece->SetEndWidth(p.atEnd ? line->EndWidth() : lerp(line->StartWidth(), line->EndWidth(), p.db));
        if (p.atStart)
            piece->SetArrow(0, line->GetArrow(0));
        if (p.atEnd)
            piece->SetArrow(1, line->GetArrow(1));
    }
    return edit.Commit();
}

bool VzDbBlock::TrimPline(VzDbPolyline* polyline, const CGePoint& pick) {
    if (!polyline || !VzReplaceEdit::CanReplace(*this, *polyline))
        return false;
    CGePolyline path;
    if (!polyline->GetPoints(path, true, true))
        return false;
    return TrimPath(*this, *polyline, path, polyline->IsClosed(), pick);
}

bool VzDbBlock::TrimRect(VzDbRect* rect, const CGePoint& pick) {
    if (!rect || !VzReplaceEdit::CanReplace(*this, *rect))
        return false;
    CGePolyline path;
    if (rect->GetOutlineList(path, kTrimRectSegments) < 2)
        return false;
    return TrimPath(*this, *rect, path, true, pick);
}
