#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/geometry/ge_point.h"
#include "foundation/qy_list.h"
#include "foundation/qy_object.h"

class VzDbBlock;
class VzDbEntity;

// One selected entity: key = the entity's object id. The selection's list owns the node, not the entity.
class VzEntPtr : public CQyObject {
public:
    explicit VzEntPtr(VzDbEntity* entity);
    VzDbEntity* entity;
};

// One grip of a selected entity (or of the frame around the selection): what the entity's grip slot fills
// in, the view draws and hands back to the entity's grip-move slot when it is dragged.
struct VzGrip : public CQyObject {
    VzDbEntity* entity = nullptr;  // null for the frame grips
    int32_t index = 0;             // the value passed to the entity's GetGrip and MoveGrip
    CGePoint point;                // where the grip lies
    CGePoint basePoint;            // where a drag is measured from (the point itself unless a class says)
    uint8_t kind = 0;              // 0 point, 1 rotation, 2, 3, 7 direction grips, 6 a grip carrying a value
    double angle = 0.0;            // direction of the marker of kinds 1, 2, 3, 7; of the value for kind 6
    double value = 0.0;            // the value a kind-6 grip carries
    uint8_t picked = 0;            // picked by the user for dragging
    uint8_t locked = 0;            // the entity's drawing or layer is locked
    int32_t tag = 0;
};

// The selection set embedded in each block: the selected entities in selection order and their grips.
// An entity is in the list at most once and exactly while its flag 0x8 is set. This is the part the
// database core needs; the selection operations of the editor build on it.
class VzSelection {
public:
    explicit VzSelection(VzDbBlock* owner) : owner(owner) {}
    VzSelection(const VzSelection&) = delete;
    VzSelection& operator=(const VzSelection&) = delete;

    // Appends the entity and sets its flag 0x8; false when it is null, already selected or not a member
    // of the owner block.
    bool Add(VzDbEntity* entity);
    // Takes the entity out and clears its flags 0x4 and 0x8; false when it was not selected.
    bool Remove(VzDbEntity* entity);
    // Unselects everything (flags 0x4 and 0x8 cleared), empties the grips and leaves frame mode.
    void Clear();
    // Drops every node and grip that refers to one of the entities (about to be freed). One walk of the
    // lists for the whole batch, and none when no entity of the batch is selected.
    void ForgetEntities(std::span<VzDbEntity* const> freed);

    size_t Count() const { return count; }
    const CQyList& Entities() const { return entities; }
    const CQyList& Grips() const { return grips; }
    void ClearGrips() {
        grips.Clear();
        gripCount = 0;
    }

    VzDbBlock* owner;
    bool frameMode = false;

private:
    CQyList entities;  // VzEntPtr nodes
    size_t count = 0;
    CQyList grips;     // VzGrip nodes
    size_t gripCount = 0;
};
