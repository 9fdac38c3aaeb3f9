// The base-point command: the base point of the block the view shows, picked or typed; the view's base-point
// marker is switched on (and stays on). One undo step.

#include <string_view>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/undo_step.h"

namespace {

class CCmd_BASEPOINT : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    bool Start(int32_t /*param*/) override {
        SetPromptText(u"CMD_BASEPOINT");
        View().Settings().basePointMarker = true;
        View().Redraw();
        Step = 1;
        return true;
    }

    void OnText(std::u16string_view text) override {
        ClickTypedPoint(*this, text, true);
    }

    void OnMouseMove(VzDC&, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        if (Step == 1)
            PreviewPickPoint(*this, point, nullptr);
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        if (VzDbBlock* block = Block()) {
            VzUndoStep step(Drawing());
            block->SetBasePointRecorded(CGePoint{point.x, point.y});
        }
        View().Redraw();
        Done();
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override { Done(); }
};

}  // namespace

CBaseCmd* NewCCmd_BASEPOINT(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key) {
    return new CCmd_BASEPOINT(view, id, word, key);
}
