// The context menu's "Vertex Parameters..." on a road-plan vertex: the vertex's position and curve typed in
// "Vertex Parameters", applied as one undo step.

#include "commands/cmd_file_insert.h"
#include "commands/cmd_view.h"
#include "commands/cmd_view_dialog_ops.h"
#include "database/block.h"
#include "database/undo_step.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/vertex_dialog.h"
#include "entities/linear/road_plan.h"

bool EditRoadPlanVertex(VzCmdView& window, VzDbRPlan* rplan, VzRPlanRec* vertex) {
    VzWindow::InUse hold(&window);
    if (!rplan || !vertex || rplan->IndexOfVertex(vertex) < 0)
        return false;
    VzRPlanVertexValues values{vertex->x, vertex->y, vertex->radius, vertex->transition1, vertex->transition2};
    // The road plan and its vertex are watched: the dialog's message loop may let the host delete them.
    const VzLiveWatch<VzDbEntity> watchedPlan(rplan, VzLiveKind::Entity);
    const VzLiveWatch<VzRPlanRec> watchedVertex(vertex, VzLiveKind::Vertex);
    const VzDialogView dialogView = DialogViewOf(window);
    if (!RunVertexParamsDialog(&dialogView, values) || !window.IsValid())
        return false;
    VzDbBlock* block = window.ShownBlock();
    if (!block || watchedPlan.Get() != rplan || watchedVertex.Get() != vertex || !block->IsMember(rplan) ||
        rplan->IsErased() || rplan->IndexOfVertex(vertex) < 0)
        return false;
    {
        const VzUndoStep step(rplan->GetDrawing());
        // The road plan may be gone once the change was reported: nothing of it is read afterwards.
        rplan->EditVertex(vertex, CGePoint{values.x, values.y}, values.radius, values.length1, values.length2);
    }
    if (window.IsValid()) {
        block->selection.BuildGrips(false);
        window.UpdateFromBlock();
        window.Redraw();
    }
    return true;
}

bool VzCmdView::OnContextMenuCommand(int32_t id) {
    if (id == kMenuPlineFromFile)
        return RunMenuPolylineFromFile(*this);
    if (id != kMenuRPlanParams)
        return VzWindow::OnContextMenuCommand(id);
    InUse hold(this);
    SetSwallowClick(false);
    VzDbBlock* block = LiveBlock();
    VzDbEntity* target = menuTargets_.rplan.Get();
    VzDbRPlan* rplan = target && block && target->type == kEntTypeRPlan && block->IsMember(target) && !target->IsErased()
                           ? static_cast<VzDbRPlan*>(target)
                           : nullptr;
    if (!EditRoadPlanVertex(*this, rplan, MenuVertices().rplanVertex.Get()) && IsValid())
        RestoreFocus();
    return true;
}
