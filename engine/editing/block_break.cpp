// Breaking one entity at points: the pieces replace the entity inside one undo group.

#include <algorithm>
#include <cmath>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/entity_create.h"
#include "database/sel_edit_common.h"
#include "database/undo.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "foundation/geometry/polyline.h"

namespace {

constexpr size_t kMaxBreakPoints = 100;
// Corner arcs per full circle of a rectangle's outline.
constexpr int kBreakRectSegments = 128;

// A place along the entity: its point and its distance from the entity's start.
struct BreakPosition {
    CGePoint point;
    double distance = 0.0;
};

// Sorted by distance, exact repeats of a distance dropped. Fewer than 3 left: no point inside.
void SortPositions(std::vector<BreakPosition>& positions) {
    std::stable_sort(positions.begin(), positions.end(),
                     [](const BreakPosition& a, const BreakPosition& b) { return a.distance < b.distance; });
    positions.erase(std::unique(positions.begin(), positions.end(),
                                [](const BreakPosition& a, const BreakPosition& b) {
                                    return a.distance == b.distance;
                                }),
                    positions.end());
}

// The edit of one break: its pieces, made quietly (not announced as added), with the source's common
// properties, then the source erased and one explode record.
class BreakEdit {
public:
    BreakEdit(VzDbBlock& block, VzDbEntity& source) : block_(block), source_(source) {
        VzDrawing* drawing = block.GetDrawing();
        undo_ = drawing ? &drawing->undo : nullptr;
        record_ = undo_ && undo_->IsCollecting();
    }

    VzDbLine* AddLine(const CGePoint& a, const CGePoint& b) {
        auto* line = static_cast<VzDbLine*>(Add(kEntTypeLine));
        if (!line)
            return nullptr;
        line->seg = CGeLine{a.x, a.y, b.x, b.y};
        line->Update();
        return line;
    }

    VzDbPolyline* AddPolyline(const CGePolyline& points) {
        if (points.Count() < 2)
            return nullptr;
        auto* pl = static_cast<VzDbPolyline*>(Add(kEntTypePolyline));
        if (!pl)
            return nullptr;
        {
            VzQuietSetterScope quiet(&block_);
            for (const CGeVertex* v = points.First(); v; v = v->Next())
                pl->AddVertex(v->Point());
            pl->SetClosed(false);
        }
        pl->Update();
        return pl;
    }

    // Erases the source and records the break; false when no piece was made.
    bool Finish() {
        if (pieces_.empty())
            return false;
        if (IsStillMember(block_, &source_))
            source_.SetErased(true);
        if (record_ && undo_) {
            std::vector<uint64_t> ids;
            ids.reserve(pieces_.size() + 2);
            ids.push_back(source_.key);
            ids.push_back(pieces_.size());
            ids.insert(ids.end(), pieces_.begin(), pieces_.end());
            undo_->AddExplode(ids);
        }
        return true;
    }

private:
    VzDbEntity* Add(int16_t type) {
        VzQuietSetterScope quiet(&block_);
        VzDbEntity* e = NewEntityOfType(&block_, type);
        if (!e)
            return nullptr;
        e->CopyBaseFrom(source_, true, true);
        e->flags &= ~(kEntSelected | kEntSelState | kEntPickMark | kEntHatchBoundary | kEntErased);
        pieces_.push_back(e->key);
        return e;
    }

    VzDbBlock& block_;
    VzDbEntity& source_;
    VzUndoList* undo_ = nullptr;
    bool record_ = false;
    std::vector<uint64_t> pieces_;
};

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
    SortPositions(positions);
    if (positions.size() < 3)
        return false;
    BreakEdit edit(block, line);
    for (size_t i = 0; i + 1 < positions.size(); ++i)
        edit.AddLine(positions[i].point, positions[i + 1].point);
    return edit.Finish();
}

// A polyline's drawn points or a rectangle's outline, open, a closed one with its first point repeated.
bool BreakPath(VzDbBlock& block, VzDbEntity& source, CGePolyline& path, bool closed,
               const std::vector<CGePoint>& points) {
    if (path.Count() < 2)
        return false;
    path.closed = 0;
    path.ComputeDistances();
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
    SortPositions(positions);
    if (positions.size() < 3)
        return false;
    if (closed) {
        // Only the break points divide a ring.
        positions.erase(positions.begin());
        positions.pop_back();
    }
    BreakEdit edit(block, source);
    bool made = false;
    for (size_t i = 0; i + 1 < positions.size(); ++i) {
        CGePolyline piece;
        path.ExtractRange(positions[i].distance, positions[i + 1].distance, piece);
        made = edit.AddPolyline(piece) != nullptr || made;
    }
    if (closed && made) {
        // The piece across the ring's start: from the last break point to the end, on from the start to
        // the first break point.
        CGePolyline tail, head;
        path.ExtractRange(positions.back().distance, total, tail);
        path.ExtractRange(0.0, positions.front().distance, head);
        tail.AppendVertices(head);
        edit.AddPolyline(tail);
    }
    return edit.Finish();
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
    VzDrawing* drawing = GetDrawing();
    if (drawing)
        drawing->undo.BeginGroup();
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
    default:
        // Circles, arcs and ellipses break into arcs once those classes exist.
        break;
    }
    if (drawing && LiveObjects().IsLive(drawing, VzLiveKind::Drawing))
        drawing->undo.EndGroup();
    return broken;
}
