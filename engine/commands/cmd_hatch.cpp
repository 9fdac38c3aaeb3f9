// The hatch command: one hatch bounded by the selected curves, with the pattern, angle and scale asked in the
// Hatch dialog. It runs no loop: the dialog is its only step. The record of the dialog stays in the command,
// so the next run offers the last pattern, angle and scale.

#include <cmath>
#include <string>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/selection.h"
#include "database/undo_step.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/hatch_dialogs.h"
#include "entities/hatch/hatch.h"
#include "entities/hatch/hatch_pattern.h"
#include "entities/hatch/hatch_pattern_file.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/ge_box.h"
#include "service/engine_globals.h"

namespace {

// The selected kinds whose extents make the area the dialog measures its density on.
bool HatchAreaKind(int16_t type) {
    switch (type) {
    case kEntTypePolyline:
    case kEntTypeCircle:
    case kEntTypeArc:
    case kEntTypeEllipse:
    case kEntTypeRect:
        return true;
    default:
        return false;
    }
}

bool BoxIsEmpty(const CGeLine& box) { return box.x1 == 0.0 && box.y1 == 0.0 && box.x2 == 0.0 && box.y2 == 0.0; }

class CCmd_HATCH : public CBaseCmd {
public:
    CCmd_HATCH(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) : CBaseCmd(v, id, w, k) {
        SkipRecent = true;
    }

    bool Start(int32_t) override {
        if (!CheckActiveLayer())
            return false;
        VzDbBlock* block = Block();
        if (!block)
            return false;
        if (block->selection.Count() == 0) {
            Message(u"NOSELENTS", MB_OK | MB_ICONERROR);
            return false;
        }
        Params.BoundaryBox = CGeLine{};
        for (const CQyObject* node = block->selection.Entities().GetFirst(); node; node = node->GetNextItem()) {
            VzDbEntity* e = static_cast<const VzEntPtr*>(node)->entity;
            if (!HatchAreaKind(e->type))
                continue;
            e->UpdateIfChanged();
            if (BoxIsEmpty(Params.BoundaryBox))
                Params.BoundaryBox = e->extents;
            else if (!BoxIsEmpty(e->extents))
                BoxMerge(Params.BoundaryBox, e->extents);
        }
        if (BoxIsEmpty(Params.BoundaryBox)) {
            Message(u"HATCH_NOENTS", MB_OK | MB_ICONERROR);
            return false;
        }
        const VzDialogView dialogView = DialogViewOf(View());
        if (!RunHatchDialog(&dialogView, Params))
            return false;
        // The dialog may have let the host change the drawing: the block is looked up again.
        if ((block = Block()) != nullptr)
            AddHatch(*block);
        return false;
    }

    VzHatchParams Params;

private:
    // The hatch of the record over the selection, added as one undo step.
    void AddHatch(VzDbBlock& block) {
        VzDrawing* drawing = Drawing();
        if (!drawing)
            return;
        auto* hatch = static_cast<VzDbHatch*>(NewEntityOfType(&block, kEntTypeHatch));
        if (!hatch)
            return;
        BeginTempEntity(hatch);
        {
            // A hatch nobody has heard of yet: its values are set without events or change records.
            VzQuietSetterScope quiet(&block);
            std::u16string lines;
            if (!Params.PatternName.empty() && !Params.PatternFile.empty() &&
                ReadHatchPatternFile(Params.PatternFile, EngineGlobals().supportFolder, Params.PatternName, lines) &&
                hatch->SetPatternLines(std::u16string_view(lines)))
                hatch->SetPatternName(Params.PatternName);
            else
                hatch->ResetPattern();
            for (const CQyObject* node = block.selection.Entities().GetFirst(); node; node = node->GetNextItem())
                hatch->AddBoundaryEntity(static_cast<const VzEntPtr*>(node)->entity);
            if (Params.Scale > 0.0)
                hatch->SetScale(Params.Scale);
            hatch->SetAngle(NormalizeAngle(Params.Angle));
        }
        VzDbEntity* entity = hatch;
        const VzUndoStep step(drawing, &block);
        CommitTempEntity(entity);
    }
};

}  // namespace

CBaseCmd* NewCCmd_HATCH(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_HATCH(v, id, w, k);
}
