// VPORT: viewports on the layout shown, each from two opposite corners on the paper, showing the whole model
// space with a small margin. One viewport is one undo step.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/undo_step.h"
#include "entities/layout/viewport.h"
#include "foundation/lang_table.h"
#include "foundation/live_registry.h"
#include "platform/win_defs.h"

namespace vport_cmd {

// Model units per paper unit are taken this much above the fit, so that the model does not touch the frame.
constexpr double kViewportMargin = 1.02;
// The model box of an empty model space.
constexpr double kEmptyModelSize = 100.0;

class CCmd_VPORT : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    bool Start(int32_t /*param*/) override {
        if (!CheckActiveLayer())
            return false;
        VzDbBlock* block = Block();
        if (!block || block->kind != kVzBlockLayout) {
            View().ShowMessage(EngineLangTable().Lookup(u"VPORT_NOPAPER"), MB_OK | MB_ICONERROR);
            return false;
        }
        SetPromptText(u"CMD_VPORT");
        Step = 1;
        SilentBlock = block;
        SetBlockSilent(block, true);
        return true;
    }

    void Finish() override {
        if (SilentBlock && LiveObjects().IsLive(SilentBlock, VzLiveKind::Block))
            SetBlockSilent(SilentBlock, false);
        SilentBlock = nullptr;
    }

    void OnText(std::u16string_view text) override { ClickTypedPoint(*this, text, true); }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        if (Step == 2) {
            View().DrawRect(dc, FirstCorner.x, FirstCorner.y, point.x, point.y);
            SetCursorText(ReadoutOffset(Drawing(), FirstCorner, point));
        } else {
            SetCursorText(ReadoutPoint(Drawing(), point));
        }
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        if (Step != 2) {
            FirstCorner = point;
            SetRefPoint(&point);
            Step = 2;
            View().Redraw();
            return;
        }
        // Two corners on one horizontal or vertical give no paper to fit the model into: the first corner
        // stays and the next click is taken as the other corner.
        if (point.x == FirstCorner.x || point.y == FirstCorner.y)
            return;
        AddViewport(point);
        Step = 1;
        if (View().IsValid() && View().OneShot())
            Done();
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override { Done(); }

private:
    // The viewport between the first corner and `corner` on the layout shown, showing the model space's
    // extents (0, 0 to 100, 100 when it is empty) centred, 2 % inside the frame on its tighter side.
    void AddViewport(const VzDPoint& corner) {
        VzDbBlock* layout = Block();
        VzDrawing* drawing = Drawing();
        if (!layout || !drawing || layout->kind != kVzBlockLayout)
            return;
        const double x1 = std::min(FirstCorner.x, corner.x), x2 = std::max(FirstCorner.x, corner.x);
        const double y1 = std::min(FirstCorner.y, corner.y), y2 = std::max(FirstCorner.y, corner.y);
        CGeLine model{0.0, 0.0, kEmptyModelSize, kEmptyModelSize};
        if (const VzDbBlock* ms = drawing->ModelSpace(); ms && !ms->extents.IsAllZero())
            model = ms->extents;
        const CGePoint centre{(model.x1 + model.x2) / 2.0, (model.y1 + model.y2) / 2.0};
        double scale = std::max((model.x2 - model.x1) / (x2 - x1), (model.y2 - model.y1) / (y2 - y1));
        // A model of one point has no size: it is shown as an empty model would be.
        if (!(scale > 0.0))
            scale = kEmptyModelSize / std::min(x2 - x1, y2 - y1);
        scale *= kViewportMargin;
        drawing->modelCentre = centre;
        drawing->modelCentreScale = scale;
        {
            const VzUndoStep step(drawing, layout);
            VzDbViewport* vp = layout->AddViewport(CGePoint{x1, y1}, x2 - x1, y2 - y1, centre, scale, 0.0);
            // The host's procedure heard of the viewport and may have taken it, or the layout, away.
            if (!vp || !View().IsValid() || Block() != layout || !EntityInBlock(vp))
                return;
            vp->Update();
            layout->UpdateExtents(vp);
        }
        View().Redraw();
        View().UpdateFromBlock();
    }

    VzDPoint FirstCorner{};
    VzDbBlock* SilentBlock = nullptr;  // the layout made silent at the start
};

}  // namespace vport_cmd

CBaseCmd* NewCCmd_VPORT(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new vport_cmd::CCmd_VPORT(v, id, w, k);
}
