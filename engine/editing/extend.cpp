// Extend: an entity is lengthened at one end up to the nearest edge beyond that end; the longer copy
// replaces it.

#include <cmath>

#include "database/block.h"
#include "database/entity.h"
#include "editing/cut_records.h"
#include "editing/replace_edit.h"
#include "editing/trim_pieces.h"
#include "entities/linear/arc.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"
#include "foundation/geometry/geom_state.h"

namespace {

// A straight stretch of the extended entity as the edges are met: its start, unit direction and length.
struct Ray {
    CGePoint origin;
    double ux = 0.0, uy = 0.0, length = 0.0;

    static bool From(const CGePoint& a, const CGePoint& b, Ray& out) {
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (!(len > 0.0) || !std::isfinite(len))
            return false;
        out = Ray{a, (b.x - a.x) / len, (b.y - a.y) / len, len};
        return true;
    }
    double Along(const CGePoint& p) const { return (p.x - origin.x) * ux + (p.y - origin.y) * uy; }
    double Across(const CGePoint& p) const { return std::fabs((p.x - origin.x) * uy - (p.y - origin.y) * ux); }
    // Whether the pick lies on the stretch: within the tolerance of it, its foot strictly between the ends.
    bool Holds(const CGePoint& p, double tolerance) const {
        const double t = Along(p);
        return Across(p) < tolerance && t > 0.0 && t < length;
    }
};

// A crossing at an entity's own end is no place to extend to.
double EndTolerance() { return GeState().PointTolerance; }

// The candidate nearest before the start (largest negative place) or nearest after the end (smallest
// place beyond `length`); null when there is none.
const VzCutRecord* NearestBeyondStart(const VzCutRecords& records) {
    for (size_t i = records.Count(); i-- > 0;)
        if (records[i].param < -EndTolerance())
            return &records[i];
    return nullptr;
}

const VzCutRecord* NearestBeyondEnd(const VzCutRecords& records, double length) {
    for (size_t i = 0; i < records.Count(); ++i)
        if (records[i].param > length + EndTolerance())
            return &records[i];
    return nullptr;
}

// The crossings of the stretch, taken as unbounded, with the edges that lie beyond its start or its end.
void GatherBeyond(const VzDbBlock& block, const VzDbEntity& edited, const VzDbLine& probe, const Ray& ray,
                  bool start, VzCutRecords& records) {
    records.Gather(block, edited, probe, 1, [&](const CGePoint& p, double& param) {
        param = ray.Along(p);
        return start ? param < -EndTolerance() : param > ray.length + EndTolerance();
    });
}

}  // namespace

bool VzDbBlock::ExtendEntity(VzDbEntity* entity, const CGePoint& pick, double tolerance) {
    if (!entity || !std::isfinite(pick.x) || !std::isfinite(pick.y) || !std::isfinite(tolerance) ||
        !VzReplaceEdit::CanReplace(*this, *entity))
        return false;
    switch (entity->type) {
    case kEntTypeLine: return ExtendLine(dynamic_cast<VzDbLine*>(entity), pick);
    case kEntTypePolyline: return ExtendPline(dynamic_cast<VzDbPolyline*>(entity), pick, tolerance);
    case kEntTypeArc: return ExtendArc(dynamic_cast<VzDbArc*>(entity), pick);
    case kEntTypeEllipse: return ExtendEllipse(dynamic_cast<VzDbEllipse*>(entity), pick);
    default: return false;
    }
}

bool VzDbBlock::ExtendLine(VzDbLine* line, const CGePoint& pick) {
    Ray ray;
    if (!line || !VzReplaceEdit::CanReplace(*this, *line) || !Ray::From(line->Start(), line->End(), ray))
        return false;
    // The end nearer the pick moves (the start only when strictly nearer).
    const bool start = std::hypot(pick.x - line->seg.x1, pick.y - line->seg.y1) <
                       std::hypot(pick.x - line->seg.x2, pick.y - line->seg.y2);
    VzCutRecords records;
    GatherBeyond(*this, *line, *line, ray, start, records);
    records.Sort();
    const VzCutRecord* target = start ? NearestBeyondStart(records) : NearestBeyondEnd(records, ray.length);
    if (!target)
        return false;
    VzReplaceEdit edit(*this, *line);
    auto* longer = edit.NewPieceCopyAs<VzDbLine>();
    if (!longer)
        return false;
    // The elevation goes on along the line's slope.
    const double slope = (line->EndZ() - line->StartZ()) / ray.length;
    if (start) {
        longer->SetPoints(target->Point(), line->End());
        longer->SetStartZ(line->StartZ() + slope * target->param);
    } else {
        longer->SetPoints(line->Start(), target->Point());
        longer->SetEndZ(line->StartZ() + slope * target->param);
    }
    return edit.Commit();
}

bool VzDbBlock::ExtendPline(VzDbPolyline* polyline, const CGePoint& pick, double tolerance) {
    if (!polyline || !VzReplaceEdit::CanReplace(*this, *polyline) || polyline->IsClosed() ||
        (polyline->fit != kFitBulge && polyline->fit != kFitRound) || polyline->VertexCount() < 2)
        return false;
    const VzVertex* v0 = polyline->FirstVertex();
    const VzVertex* vn = polyline->LastVertex();
    const VzVertex* v1 = static_cast<const VzVertex*>(v0->GetNextItem());
    const VzVertex* vm = static_cast<const VzVertex*>(vn->GetPrevItem());
    // The end segments' chords: the first seen from the first vertex, the last from the next-to-last one.
    Ray first, last;
    const bool hasFirst = Ray::From(CGePoint{v1->x, v1->y}, CGePoint{v0->x, v0->y}, first);
    const bool hasLast = Ray::From(CGePoint{vm->x, vm->y}, CGePoint{vn->x, vn->y}, last);
    const bool onFirst = hasFirst && first.Holds(pick, tolerance);
    const bool onLast = hasLast && last.Holds(pick, tolerance);
    if (!onFirst && !onLast)
        return false;
    // A pick on both end segments (a polyline of one segment) moves the nearer end, as for a line.
    bool start = onFirst;
    if (onFirst && onLast)
        start = std::hypot(pick.x - v0->x, pick.y - v0->y) < std::hypot(pick.x - vn->x, pick.y - vn->y);
    const Ray& ray = start ? first : last;
    VzDbLine probe(this);
    probe.seg = CGeLine{ray.origin.x, ray.origin.y, ray.origin.x + ray.ux * ray.length,
                        ray.origin.y + ray.uy * ray.length};
    VzCutRecords records;
    // Seen from the inner vertex, the moving end lies at the stretch's far end.
    GatherBeyond(*this, *polyline, probe, ray, false, records);
    records.Sort();
    const VzCutRecord* target = NearestBeyondEnd(records, ray.length);
    if (!target)
        return false;
    VzReplaceEdit edit(*this, *polyline);
    auto* longer = edit.NewPieceCopyAs<VzDbPolyline>();
    if (!longer || longer->VertexCount() != polyline->VertexCount())
        return false;
    VzVertex* moved = start ? longer->FirstVertex() : longer->LastVertex();
    moved->x = target->x;
    moved->y = target->y;
    longer->MarkChanged();
    return edit.Commit();
}
