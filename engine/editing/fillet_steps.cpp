// The steps the fillet pair operations share: checks, the polyline's end, the choice among candidate arcs,
// making the arc and the trims at its tangent points.
#include "editing/fillet_steps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "database/block.h"
#include "database/entity.h"
#include "database/entity_create.h"
#include "entities/block_ops/entity_queries.h"
#include "database/notify.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/ge_segment.h"
#include "foundation/geometry/intersect.h"

namespace {

// A point lies on an arc when it is this near to the arc's circle (and within its sweep).
constexpr double kOnArcTolerance = 1e-4;
// An end segment of a polyline is lengthened by this many times its own length.
constexpr double kEndSegmentReach = 10.0;
// Scores of candidates start from this bound.
constexpr double kScoreBound = 1e13;

// Distance from the pick point to the nearer end point of the candidate.
double NearerEndDistance(const CGePoint& pick, const CGePoint& s, const CGePoint& e) {
    return std::min(PointDistance(pick, s), PointDistance(pick, e));
}

}  // namespace

bool FilletEntityUsable(const VzDbBlock& block, const VzDbEntity* entity, int16_t type) {
    int16_t kind = 0;
    if (!IsFilletCurve(entity, kind) || kind != type || entity->IsErased() || !block.IsMember(entity))
        return false;
    return kind != kEntTypePolyline || static_cast<const VzDbPolyline*>(entity)->VertexCount() >= 2;
}

bool FilletPairStart(VzDbEntity** out, const VzDbBlock& block, const VzDbEntity* first, int16_t firstType,
                     const VzDbEntity* second, int16_t secondType, double radius) {
    if (out)
        *out = nullptr;
    return first != second && std::isfinite(radius) && radius >= 0.0 && FilletEntityUsable(block, first, firstType) &&
           FilletEntityUsable(block, second, secondType);
}

bool FilletEndsAtCorner(VzDbBlock& block, const VzEntityWatch& first, const VzEntityWatch& second, double radius,
                        bool& made) {
    made = false;
    if (!first.Entity() || !second.Entity())
        return true;
    if (radius != 0.0)
        return false;
    block.UpdateExtents(nullptr);
    made = true;
    return true;
}

CGeCircle CircleOf(const VzDbCircle& circle) { return circle.circle; }

CGeCircle CircleOf(const VzDbArc& arc) { return CGeCircle{arc.radius, arc.cx, arc.cy}; }

// ---- the polyline's end ----

bool FilletPlineEnd::Choose(const VzDbPolyline& pline, const CGePoint& pick1, const CGePoint& pick2) {
    const VzVertex* first = pline.FirstVertex();
    const VzVertex* last = pline.LastVertex();
    if (pline.VertexCount() < 2 || !first || !last || !first->Next() || !last->Prev())
        return false;
    const CGeLine head{first->Next()->x, first->Next()->y, first->x, first->y};
    const CGeLine tail{last->Prev()->x, last->Prev()->y, last->x, last->y};
    const double headDistance = std::min(DistToSegment(head, pick1), DistToSegment(head, pick2));
    const double tailDistance = std::min(DistToSegment(tail, pick1), DistToSegment(tail, pick2));
    atEnd = !(tailDistance > headDistance);
    if (tailDistance == headDistance) {
        // Both ends lie on one segment (a polyline of two vertices): the end vertex nearer to a pick point.
        const auto nearer = [&](const VzVertex* v) {
            return std::min(PointDistance(v->Point(), pick1), PointDistance(v->Point(), pick2));
        };
        atEnd = !(nearer(last) > nearer(first));
    }
    segment = atEnd ? tail : head;
    return true;
}

void FilletPlineEnd::Lengthen() {
    const double length = segment.Length();
    if (length > 0.0 && std::isfinite(length))
        segment.ExtendEnds(0.0, kEndSegmentReach * length);
}

// ---- trims ----

void TrimLineToFillet(VzDbLine& line, const CGeArc& fillet) {
    // The arc leaves its start against its direction of travel and its end along it.
    constexpr double kQuarter = std::numbers::pi / 2.0;
    const double outAtStart = NormalizeAngle(fillet.sweep >= 0.0 ? fillet.startAngle - kQuarter
                                                                 : fillet.startAngle + kQuarter);
    line.MoveEndByAngle(fillet.StartPoint(), outAtStart, fillet.EndPoint(), fillet.EndTangentAngle());
}

void TrimPlineToFillet(VzDbPolyline& pline, const FilletPlineEnd& end, const CGeArc& fillet) {
    pline.MoveEndToNearer(end.atEnd, fillet.StartPoint(), fillet.EndPoint());
}

void TrimArcToFillet(VzDbArc& arc, const CGeArc& fillet) {
    EditEntity(arc, [&](VzDbEntity&) { arc.MoveEndToNearest(fillet.StartPoint(), fillet.EndPoint()); });
}

void MoveArcEnd(VzDbArc& arc, const CGePoint& p) {
    EditEntity(arc, [&](VzDbEntity&) { arc.MoveNearestEnd(p); });
}

// ---- the run ----

FilletRun::FilletRun(VzDbBlock& block, const CGePoint& pick1, const CGePoint& pick2, VzDbEntity** out)
    : block_(block), pick1_(pick1), pick2_(pick2), out_(out) {
    for (int i = 0; i < kFilletMaxCandidates; ++i) {
        arcs[i] = CGeArc{1.0, 0.0, 1.0, 0.0, 0.0, false};
        kept_[i] = true;
    }
}

void FilletRun::KeepOnArc(const CGeArc& arc) {
    for (int i = 0; i < count; ++i)
        kept_[i] = arc.IsOnArc(arcs[i].StartPoint(), kOnArcTolerance) || arc.IsOnArc(arcs[i].EndPoint(), kOnArcTolerance);
}

void FilletRun::KeepOnBothArcs(const CGeArc& arc1, const CGeArc& arc2) {
    for (int i = 0; i < count; ++i) {
        const CGePoint s = arcs[i].StartPoint(), e = arcs[i].EndPoint();
        kept_[i] = (arc1.ContainsAngleOf(s) && arc2.ContainsAngleOf(e)) ||
                   (arc1.ContainsAngleOf(e) && arc2.ContainsAngleOf(s));
    }
}

int FilletRun::Choose(FilletEqualPicks equalPicks) const {
    const int n = std::clamp(count, 0, kFilletMaxCandidates);
    int first = kNoArc, kept = 0;
    for (int i = 0; i < n; ++i) {
        if (kept_[i]) {
            if (first == kNoArc)
                first = i;
            ++kept;
        }
    }
    if (kept == 0)
        return kNoArc;
    if (pick1_.x == pick2_.x && pick1_.y == pick2_.y)
        return kept > 1 || equalPicks == FilletEqualPicks::AlwaysAll ? kEveryArc : first;
    int best = first;
    double bestScore = kScoreBound;
    for (int i = 0; i < n; ++i) {
        if (!kept_[i])
            continue;
        const CGePoint s = arcs[i].StartPoint(), e = arcs[i].EndPoint();
        const double score = NearerEndDistance(pick1_, s, e) + NearerEndDistance(pick2_, s, e);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

VzDbArc* FilletRun::MakeArc(const CGeArc& record, const VzDbEntity& source) {
    VzDbArc* arc = VzDbArc::Create(&block_);
    if (!arc)
        return nullptr;
    // Setting up the new arc is part of its creation: no events, no undo records of its own.
    VzQuietSetterScope quiet(&block_);
    if (!block_.AddEntity(arc)) {
        delete arc;
        return nullptr;
    }
    static_cast<CGeArc&>(*arc) = record;
    arc->sector = false;
    source.PassCommonTo(*arc);
    arc->Update();
    return arc;
}

bool FilletRun::MakeEvery(const VzDbEntity& source) {
    bool made = false;
    for (int i = 0; i < count && i < kFilletMaxCandidates; ++i) {
        if (!kept_[i])
            continue;
        VzDbArc* arc = MakeArc(arcs[i], source);
        if (!arc)
            continue;
        made = true;
        block_.UpdateExtents(arc);
        // The host's answer to the announcement may free the arc or the whole drawing: nothing more is made
        // once the arc is gone.
        const VzEntityWatch watch(arc);
        NotifyEntityAdded(arc->GetDrawing(), arc, true);
        if (!watch.Entity())
            break;
    }
    return made;
}

void FilletRun::Announce(const VzEntityWatch& made) {
    VzDbEntity* arc = made.Entity();
    if (!arc)
        return;
    VzDbBlock* block = arc->owner;
    if (block)
        block->UpdateExtents(nullptr);
    NotifyEntityAdded(arc->GetDrawing(), arc, true);
    if (out_ && made.Entity())
        *out_ = made.Entity();
}
