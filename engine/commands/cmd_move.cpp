// MOVE: moves the selection by the way from a base point to a second point; with Shift or Ctrl held at the
// second click it places moved copies instead and waits for further ones.

#include <string_view>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_sel_edit.h"
#include "commands/cmd_view.h"

namespace move_cmd {

class CCmd_MOVE : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    bool Start(int32_t /*param*/) override {
        if (!StartSelEdit(*this, u"CMD_MOVE"))
            return false;
        View().SetSwallowClick(false);
        return true;
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool shift, bool ctrl) override {
        if (Step == 1) {
            SetBase(point);
            return;
        }
        if (Step == 2)
            SelEditDecide(*this, MoveXform(Points, ToGe(point)), shift || ctrl);
    }

    void OnText(std::u16string_view text) override {
        VzDPoint p{};
        if (!ParsePointInput(View(), text, p, false, false))
            return;
        if (Step == 1 && SelEditTypedDisplacement(*this, text, Points)) {
            SelEditDecide(*this, MoveXform(Points, ToGe(p)), false);
            return;
        }
        if (Step == 1)
            SetBase(p);
        else if (Step == 2)
            SelEditDecide(*this, MoveXform(Points, ToGe(p)), false);
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override { Done(); }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        if (Step == 1)
            PreviewPickPoint(*this, point, nullptr);
        else if (Step == 2)
            PreviewMove(*this, dc, Points, point);
    }

    SelEditPoints Points;  // the base point

private:
    void SetBase(const VzDPoint& point) {
        SelEditTakeBase(*this, Points, point);
        Step = 2;
    }
};

}  // namespace move_cmd

CBaseCmd* NewCCmd_MOVE(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new move_cmd::CCmd_MOVE(v, id, w, k);
}
