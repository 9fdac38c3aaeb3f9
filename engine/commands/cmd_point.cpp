// The point command: one point entity per click or typed point, in the drawing's current point style.

#include <string_view>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "entities/linear/point.h"

namespace {

class CCmd_POINT : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    bool Start(int32_t /*param*/) override {
        if (!CheckActiveLayer() || !Block())
            return false;
        Step = 1;
        SetPromptText(u"CMD_POINT");
        return true;
    }

    void OnText(std::u16string_view text) override {
        VzDPoint p{};
        if (ParsePointInput(View(), text, p, true, false))
            ClickAt(p);
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        VzDbBlock* block = Block();
        if (!block)
            return;
        // The block is not silent here: the style and the position are reported before the addition.
        VzDbPoint* made = block->NewPoint(true);
        if (!made)
            return;
        made->SetPos(ToGe(point));
        VzDbEntity* entity = made;
        CommitTempEntity(entity);
        SetRefPoint(&point);
        if (View().OneShot())
            Done();
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override {
        if (View().OneShot()) {
            Done();
            return;
        }
        ResumeOrExitPopup(*this);
    }

    void OnMouseMove(VzDC&, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        if (Step == 1)
            SetCursorText(ReadoutPoint(Drawing(), point));
    }
};

}  // namespace

CBaseCmd* NewCCmd_POINT(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_POINT(v, id, w, k);
}
