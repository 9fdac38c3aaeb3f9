// The engine-wide state of the creators and the steps their creation protocols share.

#include "api/api_create_state.h"

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "entities/block_ops/entity_queries.h"
#include "database/undo.h"
#include "entities/linear/polyline.h"
#include "foundation/live_registry.h"

namespace {
VzApiCreateState g_createState;
}  // namespace

VzApiCreateState::VzApiCreateState() = default;

// The one instance ends with the process, when the registry of live objects the staging polyline would
// leave may already be gone: the polyline is not freed here. The engine's last stop (vzUninitialize) frees
// it through Reset.
VzApiCreateState::~VzApiCreateState() { (void)stage.release(); }

VzDbPolyline& VzApiCreateState::Stage() {
    if (!stage)
        stage = std::make_unique<VzDbPolyline>(nullptr);
    return *stage;
}

void VzApiCreateState::ClearStage() {
    if (stage)
        stage->ClearVertices();
}

void VzApiCreateState::SetShapeMark(const VzDbBlock& block) {
    ::SetShapeMark(block.LastEntity());
    markSet = true;
}

void VzApiCreateState::ClearShapeMark() {
    markSet = false;
    ShapeMarkState().Reset();
}

void VzApiCreateState::Reset() {
    stage.reset();
    ClearShapeMark();
}

VzApiCreateState& ApiCreateState() { return g_createState; }

bool CreateGroupOpen(VzDbBlock* block) {
    VzDrawing* drawing = block ? block->GetDrawing() : nullptr;
    return drawing && drawing->undo.IsCollecting();
}

bool EntityStillLive(const VzDbEntity* entity) { return LiveObjects().IsLive(entity, VzLiveKind::Entity); }

VzDbEntity* FinishCreation(VzDbBlock* block, VzDbEntity* entity, bool update, bool record) {
    if (!entity || !EntityStillLive(entity))
        return nullptr;
    if (update)
        entity->Update();
    if (record && CreateGroupOpen(block))
        block->GetDrawing()->undo.AddEntity(entity);
    return entity;
}

void ApplyCreateFill(VzDbBlock* block, VzDbEntity* entity) {
    if (!entity)
        return;
    entity->SetFilledFlag(true);
    if (VzDrawing* drawing = block ? block->GetDrawing() : nullptr)
        entity->fillColor = drawing->fillColor;
}
