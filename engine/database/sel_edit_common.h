#pragma once

// Helpers shared by the selection edits of a block (block_sel_edit.cpp, block_sel_array.cpp,
// block_entity_edit.cpp).

#include <cstdint>
#include <vector>

#include "database/selection.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/live_registry.h"

class VzDbBlock;
class VzDbEntity;
class VzDrawing;
class VzUndoList;

// The selected entities in selection order, taken before events can change the selection.
std::vector<VzDbEntity*> SelectedEntities(const VzSelection& selection);
// Watches on the entities, to follow them across the events of an edit (an entity freed by the host and
// replaced by a new one at its address is not taken for the new one).
std::vector<VzLiveWatch<VzDbEntity>> WatchedEntities(const std::vector<VzDbEntity*>& entities);
// Whether the entity is alive and still in the block's list (the host may free entities from events).
bool IsStillMember(const VzDbBlock& block, const VzDbEntity* entity);
// The entities of the ids found in the block, in the ids' order.
std::vector<VzDbEntity*> EntitiesOfIds(const VzDbBlock& block, const std::vector<uint64_t>& ids);

// Switches the drawing's undo recording off for an edit of the selection and remembers whether the edit
// records (a group was open and recording on). Restore puts the switch back and returns the list to
// append the edit's one record to, or null when the edit records nothing (or the drawing was freed
// meanwhile by a host procedure).
class SelEditRecording {
public:
    explicit SelEditRecording(VzDrawing* drawing);
    ~SelEditRecording();
    SelEditRecording(const SelEditRecording&) = delete;
    SelEditRecording& operator=(const SelEditRecording&) = delete;
    VzUndoList* Restore();

private:
    VzLiveWatch<VzDrawing> drawing_;
    bool collecting_;
    bool saved_ = true;
    bool restored_ = false;
};

// The move vector of the align mode (1..7; others: zero) for an entity's box (x1, y1, x2, y2 = xmin, ymin,
// xmax, ymax) and the target point.
CGePoint AlignVector(int32_t mode, const CGeLine& box, const CGePoint& p);

// Splits a line, polyline, circle or arc of the block into `parts` pieces that take its place in the drawing
// order.
// False (count 0, no piece) for other types and when the split fails.
bool SplitInPlace(VzDbBlock& block, VzDbEntity* entity, int32_t parts, int& count, VzDbEntity*& first);
