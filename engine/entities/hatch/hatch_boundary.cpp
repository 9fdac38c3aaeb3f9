// The hatch's boundary: loops staged point by point or from entities, the association with boundary
// entities, and the values derived from the points (extents, centroid, area).
#include "entities/hatch/hatch.h"

#include <algorithm>
#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"

namespace {

// A loop given as a circle has this many points; an arc or ellipse outline is drawn at this resolution.
constexpr int kRebuildCircleSegments = 128;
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

}  // namespace

// ---- staging ----

void VzDbHatch::StartBoundary() {
    points_.clear();
    points_.reserve(kMaxStagedPoints);
    loopSizes_.clear();
    openLoopPoints_ = 0;
    pending_.clear();
    DropAssociation();
}

bool VzDbHatch::AddBoundaryPoint(const CGePoint& p) {
    if (!IsFinitePoint(p) || points_.size() >= kMaxStagedPoints || loopSizes_.size() >= kMaxLoops)
        return false;
    // The last stored point, also when it ends the loop before.
    if (!points_.empty() && PointsSameWithin(points_.back(), p, kRepeatTolerance))
        return false;
    points_.push_back(p);
    ++openLoopPoints_;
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
    std::vector<std::vector<CGePoint>> loops = DrawnLoops(*entity, kCircleLoopPoints);
    if (loops.empty() || loops.front().size() < (entity->type == kEntTypeRect ? 4u : 3u))
        return false;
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

bool VzDbHatch::EndBoundaryLoop() {
    if (loopSizes_.size() >= kMaxLoops)
        return false;
    // Lines and arcs waiting to be chained are not joined yet: they are dropped and the loop ends with the
    // points it has. The result says whether the closed loop holds points, so that a host staging points
    // hears success for a loop it really made.
    pending_.clear();
    loopSizes_.push_back(static_cast<uint32_t>(openLoopPoints_));
    openLoopPoints_ = 0;
    return loopSizes_.back() > 0;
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
    ComputeArea();
}

bool VzDbHatch::AppendLoop(const CGePoint* points, size_t count) {
    if (!points || count < 3)
        return false;
    points_.insert(points_.end(), points, points + count);
    loopSizes_.push_back(static_cast<uint32_t>(count));
    return true;
}

void VzDbHatch::ClearBoundary() {
    points_.clear();
    loopSizes_.clear();
    openLoopPoints_ = 0;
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

bool VzDbHatch::RefersToEntity(const VzDbEntity* entity) const {
    return entity && entity->owner == owner &&
           std::find(associated_.begin(), associated_.end(), entity->GetId()) != associated_.end();
}

void VzDbHatch::DropAssociation() {
    associative_ = false;
    associated_.clear();
}

void VzDbHatch::RebuildBoundaryFromEntities() {
    ClearBoundary();
    for (uint64_t id : associated_) {
        VzDbEntity* entity = owner ? owner->FindEntityById(id) : nullptr;
        if (!entity || entity == this || entity->IsErased())
            continue;
        for (const std::vector<CGePoint>& loop : DrawnLoops(*entity, kRebuildCircleSegments))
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
    self->ComputeArea();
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

void VzDbHatch::ComputeArea() {
    // The fill takes the loops by parity (a hole inside the outline, an island inside the hole), whatever
    // way each loop runs: so does the area. A loop counts positive when an even number of other loops
    // hold it, negative otherwise; loops that cross each other are taken as they come.
    struct Loop {
        size_t start, size;
        double twiceArea;
    };
    std::vector<Loop> loops;
    size_t start = 0;
    for (uint32_t size : loopSizes_) {
        if (start + size > points_.size())
            break;
        if (size > 2) {
            double twice = 0.0;
            for (size_t i = 0; i < size; ++i) {
                const CGePoint& p = points_[start + i];
                const CGePoint& prev = points_[start + (i + size - 1) % size];
                const CGePoint& next = points_[start + (i + 1) % size];
                twice += p.x * (prev.y - next.y);
            }
            loops.push_back({start, size, std::fabs(twice)});
        }
        start += size;
    }
    double total = 0.0;
    for (const Loop& loop : loops) {
        size_t holders = 0;
        for (const Loop& other : loops) {
            if (&other == &loop)
                continue;
            // The first point of the loop that lies clearly in or out of the other loop decides.
            for (size_t i = 0; i < loop.size; ++i) {
                const int where = PointInPolygon(points_.data() + other.start, other.size, points_[loop.start + i]);
                if (where != 2) {
                    holders += where == 1 ? 1 : 0;
                    break;
                }
            }
        }
        total += holders % 2 == 0 ? loop.twiceArea : -loop.twiceArea;
    }
    area_ = std::fabs(total) / 2.0;
}
