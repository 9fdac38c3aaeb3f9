#pragma once

// What every break of an entity shares: the places where it is cut, and the edit that adds the pieces,
// erases the source and records the whole change as one explode record.

#include <cstdint>
#include <vector>

#include "foundation/geometry/ge_point.h"
#include "foundation/live_registry.h"

class VzDbBlock;
class VzDbEntity;
class VzUndoList;
class VzDrawing;

// A place along the entity: its point and its distance from the entity's start (a length, or an angle for
// round curves).
struct BreakPosition {
    CGePoint point;
    double distance = 0.0;
};

// Sorts by distance and merges places that lie within `gap` of the one kept before them; an inner place
// within `gap` of the last one gives way to it, so the entity's end stays where it is. Fewer than 3 left:
// no place inside the entity.
void SortBreakPositions(std::vector<BreakPosition>& positions, double gap);

// One break: the pieces take the source's common properties, then the source is erased and one explode
// record (source id, piece count, piece ids) is pushed when the drawing's undo list collects. Whether it
// records is decided when the edit starts. The block and the source are watched: a host may free either
// from the events of an announced piece.
class BreakEdit {
public:
    BreakEdit(VzDbBlock& block, VzDbEntity& source);
    BreakEdit(const BreakEdit&) = delete;
    BreakEdit& operator=(const BreakEdit&) = delete;

    // The block while it lives; null once a host freed it.
    VzDbBlock* Block() const { return block_.Get(); }
    // A fresh entity of the type appended quietly to the block and adopted; null when none can be made.
    VzDbEntity* AddQuiet(int16_t type);
    // A piece made by the caller joins the break: the source's common properties pass to it quietly and
    // its extents are recomputed. Should a host have freed the source meanwhile, the first piece passes on
    // what it took from it.
    void Adopt(VzDbEntity& piece);
    // A piece made quietly by one of the block's announcing creators joins the break as Adopt does, and is
    // then announced as added (its own undo record in the open group). The host sees it finished.
    void AdoptAnnounced(VzDbEntity& piece);
    // Erases the source and records the break; false when no piece was made.
    bool Finish();

private:
    VzLiveWatch<VzDbBlock> block_;
    VzLiveWatch<VzDbEntity> source_;
    uint64_t sourceId_ = 0;
    VzLiveWatch<VzDrawing> drawing_;
    VzLiveWatch<VzDbEntity> firstPiece_;
    bool record_ = false;
    std::vector<uint64_t> pieces_;
};
