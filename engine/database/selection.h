#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>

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

    // Where the view draws the grip's marker: the point itself, or for the rotation and direction kinds
    // (1, 2, 3, 7) the point moved along `angle` by a distance in pixels (32, size + 12, size + 25,
    // size + 10) times `pixelSize` (drawing units per pixel). `gripSize` is the grip size in pixels.
    CGePoint GetMarkerPoint(double pixelSize, int32_t gripSize) const;
};

// The selection set embedded in each block: the selected entities in selection order and their grips.
// An entity is in the list at most once and exactly while its flag 0x8 is set; the block's selection
// operations (select with grips and events, picking, grip dragging) build on it. Each entity's node is
// also found by the entity, so that selecting or unselecting one entity costs the same however many are
// selected.
class VzSelection {
public:
    explicit VzSelection(VzDbBlock* owner) : owner(owner) { Touch(); }
    VzSelection(const VzSelection&) = delete;
    VzSelection& operator=(const VzSelection&) = delete;

    // Selects (on) or unselects the entity. Selecting appends a node and sets the entity's flag 0x8; it is
    // refused (false) for a null entity, one already selected or one that is not a member of the owner
    // block. Unselecting removes the entity's node, clears its flag 0x8 and drops the grips that were
    // built for it (so no grip outlives its entity's selection); false when it was not selected. The grips
    // of the other entities are not rebuilt here: the caller runs BuildGrips.
    bool Select(VzDbEntity* entity, bool on);
    bool Add(VzDbEntity* entity) { return Select(entity, true); }
    bool Remove(VzDbEntity* entity) { return Select(entity, false); }
    // Unselects everything (flags 0x4 and 0x8 cleared), empties the grips and leaves frame mode.
    void Clear();
    // Drops every node and grip that refers to one of the entities (about to be freed). The nodes are
    // found by entity; the grips, when there are any, in one walk for the whole batch. Nothing when no
    // entity of the batch is selected.
    void ForgetEntities(std::span<VzDbEntity* const> freed);
    // Rebuilds the grip list by the engine's selection settings. Nothing when grips are off. With
    // `frameRequest`, or while frame mode is on, the ten frame grips of the selection's box (frame mode is
    // switched on by the request). Otherwise, when between 1 and the grip entity limit entities are
    // selected, the grips of each in selection order: one per vertex for a very large polyline without
    // arcs (built directly, without the per-grip call), else the entity's grips 0, 1, 2, ... up to the
    // first it does not have.
    void BuildGrips(bool frameRequest);
    size_t GripCount() const { return gripCount; }
    // The grips are a picture of the selected entities as they were when the grips were built: a selected
    // entity changed since by anything but a grip drop (an undo step, the host's own edit) marks them out
    // of date, and whoever shows or hits them builds them again first.
    void MarkGripsStale() { gripsStale = true; }
    bool GripsStale() const { return gripsStale; }
    // A preview that put every entity it changed back as it was gives the flag the value it had before.
    void RestoreGripsStale(bool stale) { gripsStale = stale; }
    // Rebuilds the grips (frame mode kept) when they are out of date.
    void RefreshGrips();

    // ---- selgrips: frame grips and change stamp ----
    // Frame mode is on and there are grips.
    bool HasFrameGrips() const { return frameMode && gripCount != 0; }
    // Adds (on) or removes the entity's node and flag 0x8 without touching the grips; false when nothing
    // changed. The list work under Select and the block's selection operations.
    bool AddRemove(VzDbEntity* entity, bool on);
    // Changes whenever the entity list changes; drawn from one engine-wide counter, so no two selection
    // states share a value (the engine-wide iteration cursor uses it to know its position is still valid).
    uint64_t Stamp() const { return stamp; }
    // ---- end selgrips ----

    size_t Count() const { return nodes.size(); }
    const CQyList& Entities() const { return entities; }
    // The node of a selected entity in Entities(), or null; the entity is compared by address only, so
    // a pointer to a freed entity is safe.
    const CQyObject* NodeOf(const VzDbEntity* entity) const;
    const CQyList& Grips() const { return grips; }
    void ClearGrips() {
        grips.Clear();
        gripCount = 0;
    }

    VzDbBlock* owner;
    bool frameMode = false;

private:
    // The grips BuildGrips makes, appended to an empty list.
    void AppendGrips(bool frameRequest);
    // Appends a grip of `entity` (null for a frame grip) with the values of `record`, not picked.
    void AppendGrip(VzDbEntity* entity, int32_t index, const VzGrip& record, bool locked);
    // The ten grips on the box of the selection: centre (move), centre (rotation), then the corners and
    // side midpoints counter-clockwise from the lower left.
    void AppendFrameGrips();
    // One grip per vertex of a polyline of more than 3000 vertices without arcs (fit kind 0, 101 or 102,
    // no bulge), built by the polyline itself; false (nothing appended) when the entity does not qualify.
    bool AppendVertexGripsDirect(const VzDbEntity* entity);
    // Removes every grip that belongs to the entity.
    void DropGripsOf(const VzDbEntity* entity);

    CQyList entities;  // VzEntPtr nodes
    std::unordered_map<const VzDbEntity*, VzEntPtr*> nodes;  // each selected entity's node in `entities`
    CQyList grips;     // VzGrip nodes
    size_t gripCount = 0;
    bool gripsStale = false;  // a selected entity changed since the grips were built
    uint64_t stamp = 0;  // selgrips
    void Touch();        // selgrips: new stamp
};

// ---- selgrips: engine-wide selection state ----
// The iteration cursor of VzDbBlock::GetSelEntity (one for the whole engine, shared by every block) and the
// stamp counter of the selections. Tests call Reset().
struct VzSelectionState {
    uint64_t nextStamp = 1;
    const VzDbBlock* cursorBlock = nullptr;  // compared only, never dereferenced
    const CQyObject* cursorNode = nullptr;   // valid only while the selection's stamp equals cursorStamp
    VzDbEntity* cursorEntity = nullptr;      // the previous answer
    uint64_t cursorStamp = 0;

    void Reset() { *this = VzSelectionState{}; }
};
VzSelectionState& EngineSelectionState();
// ---- end selgrips ----
