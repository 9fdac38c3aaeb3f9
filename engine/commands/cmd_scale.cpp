// SCALE: scales the selection about a base point, by a typed factor or by the ratio of a point's distance
// from the base to a reference distance; with Shift or Ctrl held at the deciding click it places scaled
// copies instead and waits for further ones.

#include <string_view>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_sel_edit.h"
#include "commands/cmd_view.h"
#include "foundation/geometry/ge_point.h"

namespace scale_cmd {

class CCmd_SCALE : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    bool Start(int32_t /*param*/) override {
        return StartSelEdit(*this, u"CMD_SCALE");
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool shift, bool ctrl) override {
        const CGePoint p = ToGe(point);
        switch (Step) {
        case 1:
            SelEditTakeBase(*this, Points, point);
            Step = 2;
            break;
        case 2:
            if (SelEditTakeScaleReference(Points, p))
                Step = 3;
            break;
        case 3:
            if (const double f = SelEditScaleFactor(Points, p); f > 0.0)
                SelEditDecide(*this, ScaleXform(Points, f), shift || ctrl);
            break;
        default: break;
        }
    }

    void OnText(std::u16string_view text) override {
        if (Step == 2 || Step == 3) {
            if (const double f = SelEditTypedFactor(text); f > 0.0)
                SelEditDecide(*this, ScaleXform(Points, f), false);
            return;
        }
        ClickTypedPoint(*this, text, false);
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override { Done(); }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        switch (Step) {
        case 1: PreviewPickPoint(*this, point, u"B: "); break;
        case 2: PreviewReference(*this, dc, Points, point); break;
        case 3: PreviewScale(*this, dc, Points, point); break;
        default: break;
        }
    }

    SelEditPoints Points;  // the base point, the reference point and their distance
};

}  // namespace scale_cmd

CBaseCmd* NewCCmd_SCALE(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new scale_cmd::CCmd_SCALE(v, id, w, k);
}
