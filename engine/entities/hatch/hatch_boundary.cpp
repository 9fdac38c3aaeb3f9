// The hatch's boundary: loops staged point by point or from entities, the association with boundary
// entities, and the values derived from the points (extents, centroid).
#include "entities/hatch/hatch.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "entities/block_ops/block_join.h"
#include "entities/linear/rect.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"

namespace {

// The drawing's curve resolutions while a boundary is rebuilt: circle segments a turn, spline segments, text
// curve resolution.
constexpr int32_t kOutlineCircleResolution = 128;
constexpr int32_t kOutlineSplineResolution = 20;
constexpr int32_t kOutlineTextCurveResolution = 5;
// A staged point this close to the last one repeats it.
constexpr double kRepeatTolerance = 1e-7;

bool IsBoundaryType(const VzDbEntity& e) {
    switch (e.type) {
    case kEntTypeLine:
    case kEntTypeCircle:
    case kEntTypeRect:
        return true;
    case kEntTypePolyline:
    case kEntTypeArc:
    case kEntTypeEllipse:
        // A closed polyline, a sector, a whole ellipse or an elliptic sector: the closed flag says so.
        return (e.flags & kEntClosed) != 0;
    default:
        return false;
    }
}

// The points of every closed or long-enough run the entity draws, one list per run.
std::vector<std::vector<CGePoint>> DrawnLoops(VzDbEntity& entity, int segmentsPerTurn) {
    static VzDrawBuffer buffer;  // the outline buffer, apart from the view's
    if (buffer.pointCapacity == 0)
        buffer.Allocate(0, 0);
    buffer.Reset();
    buffer.chain = nullptr;
    buffer.scale = 0.0;
    buffer.segmentCount = segmentsPerTurn;
    entity.Draw(buffer);
    std::vector<std::vector<CGePoint>> loops;
    for (uint64_t run = 0; run < buffer.runCount; ++run) {
        const uint64_t start = buffer.RunStart(run);
        const uint64_t n = buffer.RunPointCount(run);
        if (n > 2)
            loops.emplace_back(buffer.points.begin() + static_cast<ptrdiff_t>(start),
                               buffer.points.begin() + static_cast<ptrdiff_t>(start + n));
    }
    buffer.Reset();
    return loops;
}

// While a boundary is rebuilt, the drawing's curve resolutions are the fixed ones of hatch outlines, so that
// a hatch keeps the same boundary whatever the drawing's display settings; the drawing's own come back when
// the scope ends, a saved value only when it is one the drawing allows.
class OutlineResolutionScope {
public:
    explicit OutlineResolutionScope(VzDrawing* drawing) : drawing_(drawing) {
        if (!drawing_)
            return;
        VzUnitsRecord& u = drawing_->units;
        saved_ = {u.circleResolution, u.splineResolution, u.textCurveResolution};
        u.circleResolution = kOutlineCircleResolution;
        u.splineResolution = kOutlineSplineResolution;
        u.textCurveResolution = kOutlineTextCurveResolution;
    }
    ~OutlineResolutionScope() {
        if (!drawing_)
            return;
        VzUnitsRecord& u = drawing_->units;
        SetCircleResolution(u, saved_[0]);
        SetSplineResolution(u, saved_[1]);
        SetTextCurveResolution(u, saved_[2]);
    }
    OutlineResolutionScope(const OutlineResolutionScope&) = delete;
    OutlineResolutionScope& operator=(const OutlineResolutionScope&) = delete;

private:
    VzDrawing* drawing_;
    std::array<int32_t, 3> saved_{};
};

}  // namespace

// ---- staging ----

void VzDbHatch::StartBoundary() {
    points_.clear();
    points_.reserve(kMaxStagedPoints);
    loopSizes_.clear();
    openLoopPoints_ = 0;
    pending_.clear();
    ForgetArea();
    DropAssociation();
}

bool VzDbHatch::AddBoundaryPoint(const CGePoint& p) {
    // Refused past the limits and for a repeat of the loop's last point.
    if (loopSizes_.size() >= kMaxLoops || !AddStagedPoint(p))
        return false;
    pending_.clear();
    return true;
}

bool VzDbHatch::AddBoundaryLoopFromEntity(VzDbEntity* entity) {
    if (!entity || !VzDbEntity::IsEntityHandle(entity))
        return false;
    if (entity->type == kEntTypeLine || entity->type == kEntTypeArc) {
        pending_.push_back(entity);
        return false;
    }
    if (entity->type != kEntTypeCircle && entity->type != kEntTypeRect)
        return false;
    std::vector<CGePoint> loop;
    if (entity->type == kEntTypeRect) {
        // The rectangle's own outline (rounded corners at the circle loop's resolution); a point repeating
        // the one before (where a corner's arc meets the next) is left out rather than failing the loop.
        const auto* rect = static_cast<const VzDbRect*>(entity);
        std::array<CGePoint, VzDbRect::kMaxOutlinePoints> outline;
        const int n = rect->MakeOutline(outline.data(), false, kCircleLoopPoints);
        for (int i = 0; i < n; ++i)
            if (loop.empty() || !PointsSameWithin(loop.back(), outline[static_cast<size_t>(i)], kRepeatTolerance))
                loop.push_back(outline[static_cast<size_t>(i)]);
        if (loop.size() > 1 && PointsSameWithin(loop.back(), loop.front(), kRepeatTolerance))
            loop.pop_back();
        if (loop.size() < 4)
            return false;
    } else {
        std::vector<std::vector<CGePoint>> drawn = DrawnLoops(*entity, kCircleLoopPoints);
        if (drawn.empty() || drawn.front().size() < 3)
            return false;
        loop = std::move(drawn.front());
    }
    std::vector<std::vector<CGePoint>> loops{std::move(loop)};
    // A loop added after points of any loop first closes the open one (empty when the last was closed).
    if (points_.size() >= 3) {
        if (loopSizes_.size() >= kMaxLoops)
            return false;
        EndBoundaryLoop();
    }
    for (const CGePoint& p : loops.front())
        if (!AddBoundaryPoint(p))
            return false;  // the loop stays open
    return EndBoundaryLoop();
}

bool VzDbHatch::ChainPending() {
    std::vector<VzDbEntity*> pieces;
    pieces.reserve(pending_.size());
    // A pending piece erased or freed since it was given is left out.
    for (VzDbEntity* e : pending_)
        if (VzDbEntity::IsEntityHandle(e) && !e->IsErased())
            pieces.push_back(e);
    pending_.clear();
    std::vector<VzJoinElement> chain;
    bool closed = false;
    if (!CollectChainVertices(pieces, chain, closed, kJoinTolerance, true))
        return false;
    // Each element's vertices but its last (the next element starts there); an open chain keeps its very
    // last vertex too. A vertex the staging refuses (a repeat, the point limit) is skipped.
    for (const VzJoinElement& element : chain)
        for (size_t i = 0; i + 1 < element.vertices.size(); ++i)
            AddStagedPoint(element.vertices[i].point);
    if (!closed && !chain.empty() && !chain.back().vertices.empty())
        AddStagedPoint(chain.back().vertices.back().point);
    return true;
}

bool VzDbHatch::AddStagedPoint(const CGePoint& p) {
    if (!IsFinitePoint(p) || points_.size() >= kMaxStagedPoints)
        return false;
    // Only a repeat within the open loop is refused: a loop may well start where the one before ended (tiles
    // drawn one after the other share their corners).
    if (openLoopPoints_ > 0 && PointsSameWithin(points_.back(), p, kRepeatTolerance))
        return false;
    points_.push_back(p);
    ++openLoopPoints_;
    ForgetArea();
    return true;
}

bool VzDbHatch::EndBoundaryLoop() {
    if (loopSizes_.size() >= kMaxLoops)
        return false;
    // Lines and arcs given one by one are chained into the loop's points.
    const bool chained = !pending_.empty() && ChainPending();
    loopSizes_.push_back(static_cast<uint32_t>(openLoopPoints_));
    openLoopPoints_ = 0;
    ForgetArea();
    // Success when a chain was made, or when the loop holds points staged one by one: a host staging points
    // hears success for a loop it really made.
    return chained || loopSizes_.back() > 0;
}

void VzDbHatch::EndBoundary() {
    // Points after the last closed loop form one more loop.
    if (openLoopPoints_ > 0 && loopSizes_.size() < kMaxLoops) {
        loopSizes_.push_back(static_cast<uint32_t>(openLoopPoints_));
        openLoopPoints_ = 0;
    }
    points_.shrink_to_fit();
    loopSizes_.shrink_to_fit();
    ComputeExtents();
    ComputeCentroid();
    ForgetArea();
}

bool VzDbHatch::AppendLoop(const CGePoint* points, size_t count) {
    if (!points || count < 3)
        return false;
    points_.insert(points_.end(), points, points + count);
    loopSizes_.push_back(static_cast<uint32_t>(count));
    ForgetArea();
    return true;
}

void VzDbHatch::ClearBoundary() {
    points_.clear();
    loopSizes_.clear();
    openLoopPoints_ = 0;
    ForgetArea();
}

// ---- association ----

bool VzDbHatch::AddBoundaryEntity(VzDbEntity* entity) {
    if (!entity || entity == this || !IsBoundaryType(*entity))
        return false;
    associative_ = true;
    if (!RefersToEntity(entity))
        associated_.push_back(entity->GetId());
    entity->SetHatchBoundary(true);
    return true;
}

void VzDbHatch::ErasedChanged(bool erased) {
    if (!owner || associated_.empty())
        return;
    if (!erased) {
        for (size_t i = 0; i < associated_.size(); ++i)
            if (VzDbEntity* e = AssociatedEntity(i))
                e->SetHatchBoundary(true);
        return;
    }
    std::vector<const VzDbHatch*> others;
    for (VzDbEntity* e = owner->FirstEntity(); e; e = owner->NextEntity(e))
        if (e != this && e->type == kEntTypeHatch && !e->IsErased())
            others.push_back(static_cast<const VzDbHatch*>(e));
    for (size_t i = 0; i < associated_.size(); ++i) {
        VzDbEntity* e = AssociatedEntity(i);
        if (!e)
            continue;
        const bool stillBounds = std::any_of(others.begin(), others.end(),
                                             [e](const VzDbHatch* h) { return h->RefersToEntity(e); });
        if (!stillBounds)
            e->SetHatchBoundary(false);
    }
}

bool VzDbHatch::RefersToEntity(const VzDbEntity* entity) const {
    return entity && entity->owner == owner &&
           std::find(associated_.begin(), associated_.end(), entity->GetId()) != associated_.end();
}

void VzDbHatch::DropAssociation() {
    associative_ = false;
    associated_.clear();
}

void VzDbHatch::RebuildBoundaryFromEntities() {
    std::vector<VzDbEntity*> entities;
    entities.reserve(associated_.size());
    for (uint64_t id : associated_) {
        VzDbEntity* entity = owner ? owner->FindEntityById(id) : nullptr;
        // A boundary entity gone without the hatch hearing of it: the hatch lets go of its boundary
        // entities and keeps the boundary it has, as when one is erased.
        if (!entity || entity == this || entity->IsErased()) {
            DropAssociation();
            return;
        }
        entities.push_back(entity);
    }
    const OutlineResolutionScope resolutions(GetDrawing());
    ClearBoundary();
    for (VzDbEntity* entity : entities) {
        for (const std::vector<CGePoint>& loop : DrawnLoops(*entity, 0))
            AppendLoop(loop.data(), loop.size());
    }
    ComputeExtents();
    ComputeCentroid();
}

bool VzDbHatch::StandsAfterLoad() {
    auto* self = const_cast<VzDbHatch*>(this);
    if (!associative_) {
        self->loadedIds_.clear();
        return true;
    }
    if (loadedIds_.empty() || !owner)
        return false;
    std::vector<VzDbEntity*> found;
    found.reserve(loadedIds_.size());
    for (uint64_t id : loadedIds_) {
        VzDbEntity* entity = owner->FindEntityById(id);
        if (!entity || entity == this || entity->IsErased())
            return false;
        found.push_back(entity);
    }
    self->associated_.clear();
    for (VzDbEntity* entity : found)
        self->AddBoundaryEntity(entity);
    self->loadedIds_.clear();
    self->RebuildBoundaryFromEntities();
    self->Regenerate();
    return true;
}

// ---- reading ----

bool VzDbHatch::GetBoundaryPoint(size_t index, CGePoint& out) const {
    if (index >= points_.size())
        return false;
    out = points_[index];
    return true;
}

bool VzDbHatch::GetLoopSize(size_t loop, uint32_t& out) const {
    if (loop >= loopSizes_.size())
        return false;
    out = loopSizes_[loop];
    return true;
}

// ---- derived values ----

void VzDbHatch::ComputeExtents() {
    if (points_.size() < 3) {
        extents = CGeLine{};
        extentsSize = 0.0;
        return;
    }
    CGeLine box{points_[0].x, points_[0].y, points_[0].x, points_[0].y};
    for (const CGePoint& p : points_) {
        box.x1 = std::min(box.x1, p.x);
        box.y1 = std::min(box.y1, p.y);
        box.x2 = std::max(box.x2, p.x);
        box.y2 = std::max(box.y2, p.y);
    }
    SetExtents(box);
}

void VzDbHatch::ComputeCentroid() {
    if (points_.size() < 2)
        return;
    double sx = 0.0, sy = 0.0, total = 0.0;
    for (size_t i = 0; i < points_.size(); ++i) {
        const CGePoint& a = points_[i];
        const CGePoint& b = points_[(i + 1) % points_.size()];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        sx += (a.x + b.x) / 2.0 * len;
        sy += (a.y + b.y) / 2.0 * len;
        total += len;
    }
    // All points on one spot: that spot is the centroid.
    centroid_ = total > 0.0 ? CGePoint{sx / total, sy / total} : points_[0];
}
