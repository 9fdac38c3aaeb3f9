#pragma once

// The engine-wide state of the entity creators: the staging polyline through which a host hands a vertex
// list to vzBlockAddPolyline, vzBlockAddSpline and vzBlockAddRPolygon, and the shape mark that
// vzBlockBeginShape sets for vzBlockAddShape.

#include <memory>

class VzDbBlock;
class VzDbEntity;
class VzDbPolyline;

struct VzApiCreateState {
    // The staging polyline: belongs to no drawing and no block; made on first use.
    std::unique_ptr<VzDbPolyline> stage;
    // Whether vzBlockBeginShape set the shape mark; the marked entity itself (or the empty-block mark) is
    // the engine's ShapeMarkState (database/entity_queries.h), which the shape builder reads.
    bool markSet = false;

    VzApiCreateState();
    ~VzApiCreateState();

    // The staging polyline (made when missing).
    VzDbPolyline& Stage();
    // Deletes every staged vertex.
    void ClearStage();
    // Sets the mark on the block's last entity (the empty-block mark when it has none).
    void SetShapeMark(const VzDbBlock& block);
    void ClearShapeMark();
    // Back to the state at library load (tests).
    void Reset();
};

VzApiCreateState& ApiCreateState();

// Shared steps of the creation protocols (api_create_common.cpp).

// Whether the block's drawing collects undo records right now (a group open and recording on).
bool CreateGroupOpen(VzDbBlock* block);
// The closing steps of a creation: the entity's update, then (with `record`) one add-entity record when a
// group is open. Returns the entity, or null when the host freed it meanwhile.
VzDbEntity* FinishCreation(VzDbBlock* block, VzDbEntity* entity, bool update, bool record);
// Whether the entity is still a live object (a host's event procedure may have deleted it).
bool EntityStillLive(const VzDbEntity* entity);
// Applies a creator's fill option: the filled flag and the drawing's current fill colour, stored directly.
void ApplyCreateFill(VzDbBlock* block, VzDbEntity* entity);
