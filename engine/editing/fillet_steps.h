#pragma once

// The steps the fillet pair operations of the block share (editing/fillet_*.cpp): checking the entities,
// the end of a polyline that takes part, the candidate arcs and the choice among them by the pick points,
// making the chosen arc with the properties of its source, and the trims that end each entity at the arc.
//
// A pair operation runs: its corner step (where the two entities meet, which ends a zero-radius fillet),
// the candidate computation of the foundation (foundation/geometry/fillet.h), for arcs the check that a
// candidate touches the arc itself, then FilletRun::Finish, which chooses, makes the arc, lets the
// operation trim its entities, recomputes the block's extents and announces the arc once.
//
// A host procedure that answers an event of a trim may free an entity or its whole drawing: every step
// reaches the entities through watches taken before the first change.

#include <cstdint>

#include "database/entity_edit.h"
#include "entities/linear/arc.h"
#include "foundation/geometry/arc.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/fillet.h"
#include "foundation/geometry/ge_point.h"

class VzDbBlock;
class VzDbCircle;
class VzDbEntity;
class VzDbLine;
class VzDbPolyline;

// Whether the entity can take part in a fillet of the block as the given type: a live member of the block;
// a polyline open and of at least 2 vertices, an arc not a sector.
bool FilletEntityUsable(const VzDbBlock& block, const VzDbEntity* entity, int16_t type);
// The start of every pair operation: `out` (when given) cleared, then whether both entities are usable,
// different, and the radius finite and not below 0.
bool FilletPairStart(VzDbEntity** out, const VzDbBlock& block, const VzDbEntity* first, int16_t firstType,
                     const VzDbEntity* second, int16_t secondType, double radius);
// After a corner step that found where the entities meet: whether the fillet ends there, with `made` its
// result. It ends with the block's extents recomputed and `made` set for a radius of 0, and with `made`
// cleared when a host freed an entity meanwhile; any other radius goes on to the arc.
bool FilletEndsAtCorner(VzDbBlock& block, const VzEntityWatch& first, const VzEntityWatch& second, double radius,
                        bool& made);

// The circle of a circle entity and the circle an arc lies on.
CGeCircle CircleOf(const VzDbCircle& circle);
CGeCircle CircleOf(const VzDbArc& arc);

// The end of an open polyline that a fillet works on: the end vertex and its neighbour, as the segment from
// the neighbour to the end vertex (bulges play no part).
struct FilletPlineEnd {
    bool atEnd = false;  // the last vertex; else the first
    CGeLine segment;     // from the neighbour to the end vertex

    // The end nearer to the pick points: each end's distance is the smaller of the two pick points'
    // distances to its segment, and the first end is taken when the last end's distance is strictly
    // greater. Equal distances (always so for two vertices, whose ends share their one segment) are decided
    // the same way by the distances to the end vertices themselves. False under 2 vertices.
    bool Choose(const VzDbPolyline& pline, const CGePoint& pick1, const CGePoint& pick2);
    // Moves the end point away from the neighbour by 10 times the segment's length, so that the segment
    // reaches what the polyline stops short of. A zero-length segment stays.
    void Lengthen();
};

// Trims of the final step: each entity ends at the tangent point on its side.
// The line's start or end goes to S or E (the one nearer to its line), chosen by how the arc leaves there.
void TrimLineToFillet(VzDbLine& line, const CGeArc& fillet);
// The polyline's end vertex goes to S or E, the one nearer to the line of its end segment.
void TrimPlineToFillet(VzDbPolyline& pline, const FilletPlineEnd& end, const CGeArc& fillet);
// The arc's end nearer to S or E (the one that lies nearer to the arc's circle) takes that point's direction.
void TrimArcToFillet(VzDbArc& arc, const CGeArc& fillet);
// The arc's nearer end takes the direction of the point (a corner step).
void MoveArcEnd(VzDbArc& arc, const CGePoint& p);

// How a pair answers equal pick points (one click that caught both entities at their corner).
enum class FilletEqualPicks {
    OneOrAll,   // one candidate: it is made as usual; several: every one becomes an arc, nothing is trimmed
    AlwaysAll,  // every candidate becomes an arc, even a single one, and nothing is trimmed
};

// One fillet of a pair operation after its corner step.
class FilletRun {
public:
    FilletRun(VzDbBlock& block, const CGePoint& pick1, const CGePoint& pick2, VzDbEntity** out);

    // The candidate records, pre-filled (radius 1, start 0, sweep 1, centre (0, 0)); a computation writes
    // `count` of them. Records the computation could not form are never counted by it.
    CGeArc arcs[kFilletMaxCandidates];
    int count = 0;

    // Keeps the candidates whose start or end point lies on the arc itself, not only on its circle.
    void KeepOnArc(const CGeArc& arc);
    // Keeps the candidates that arc 1 and arc 2 each meet in the direction of one of its end points
    // (S in arc 1 and E in arc 2, or the other way round).
    void KeepOnBothArcs(const CGeArc& arc1, const CGeArc& arc2);

    // Chooses among the kept candidates and makes the arc with the common properties of `source`; `trim`
    // (called with the chosen record) then ends the entities at it. False when no candidate is kept.
    template <class Trim>
    bool Finish(const VzDbEntity& source, FilletEqualPicks equalPicks, Trim&& trim) {
        const int chosen = Choose(equalPicks);
        if (chosen == kNoArc)
            return false;
        if (chosen == kEveryArc)
            return MakeEvery(source);
        VzDbArc* arc = MakeArc(arcs[chosen], source);
        if (!arc)
            return false;
        const VzEntityWatch made(arc);
        trim(static_cast<const CGeArc&>(arcs[chosen]));
        Announce(made);
        return true;
    }

private:
    static constexpr int kNoArc = -1;
    static constexpr int kEveryArc = -2;

    // The index of the chosen candidate, kEveryArc or kNoArc. With different pick points the candidate
    // nearest to both wins: the distance from each pick point to the nearer of the candidate's two end
    // points, added; the earliest of equal ones.
    int Choose(FilletEqualPicks equalPicks) const;
    // The arc entity of the record, added to the block quietly with the source's common properties and its
    // extents; not yet announced. Null when the block refuses it.
    VzDbArc* MakeArc(const CGeArc& record, const VzDbEntity& source);
    // Every kept candidate made an arc, each added to the block's extents and announced.
    bool MakeEvery(const VzDbEntity& source);
    // The block's extents recomputed and the arc announced (while it lives); `out` receives it.
    void Announce(const VzEntityWatch& made);

    VzDbBlock& block_;
    CGePoint pick1_;
    CGePoint pick2_;
    VzDbEntity** out_;
    bool kept_[kFilletMaxCandidates];
};
