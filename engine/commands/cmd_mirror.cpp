// MIRROR: mirrors the selection about the line through two points; with Shift or Ctrl held at the second
// click it places mirrored copies instead and waits for further ones.

#include <string_view>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_sel_edit.h"
#include "commands/cmd_view.h"

namespace mirror_cmd {

class CCmd_MIRROR : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    bool Start(int32_t /*param*/) override {
        return StartSelEdit(*this, u"CMD_MIRROR");
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool shift, bool ctrl) override {
        if (Step == 1) {
            SelEditTakeBase(*this, Points, point);
            Step = 2;
            return;
        }
        const CGePoint p = ToGe(point);
        if (Step == 2 && SelEditIsMirrorLine(Points, p))
            SelEditDecide(*this, MirrorXform(Points, p), shift || ctrl);
    }

    void OnText(std::u16string_view text) override {
        ClickTypedPoint(*this, text, false);
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override { Done(); }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        if (Step == 1)
            PreviewPickPoint(*this, point, u"1: ");
        else if (Step == 2)
            PreviewMirror(*this, dc, Points, point);
    }

    SelEditPoints Points;  // the first point of the mirror line
};

}  // namespace mirror_cmd

CBaseCmd* NewCCmd_MIRROR(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new mirror_cmd::CCmd_MIRROR(v, id, w, k);
}
