// ROTATE: turns the selection about a centre, by the direction of a second point (centre and angle) or by
// the turn from a reference point to a second point (centre and two points); with Shift or Ctrl held at
// the deciding click it places turned copies instead and waits for further ones.

#include <string>
#include <string_view>
#include <vector>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_sel_edit.h"
#include "commands/cmd_view.h"

namespace rotate_cmd {

enum : int32_t { kCentreAngle = 0, kCentreTwoPoints = 1 };
// Popup items: the modes are 1 + mode.
enum : int32_t { kMenuExit = 100 };
constexpr const char16_t* kModeKeys[] = {u"ROTATE_MODE_CA", u"ROTATE_MODE_CPP"};

class CCmd_ROTATE : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    bool Start(int32_t param) override {
        if (param == 1 || param == 2)
            Mode = param - 1;
        const std::u16string prompt = ModePromptText(u"CMD_ROTATE", kModeKeys[Mode == kCentreTwoPoints ? 1 : 0]);
        return StartSelEdit(*this, prompt.c_str());
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool shift, bool ctrl) override {
        const CGePoint p = ToGe(point);
        switch (Step) {
        case 1:
            SelEditTakeBase(*this, Points, point);
            Step = Mode == kCentreTwoPoints ? 3 : 2;
            break;
        case 2: SelEditDecide(*this, RotateXform(Points, Points.base.AngleTo(p)), shift || ctrl); break;
        case 3:
            Points.second = p;
            Step = 4;
            break;
        case 4: SelEditDecide(*this, RotateXform(Points, SelEditSweep(Points, p)), shift || ctrl); break;
        default: break;
        }
    }

    void OnText(std::u16string_view text) override {
        if (Step == 2) {
            SelEditDecide(*this, RotateXform(Points, ParseAngleInput(View(), text)), false);
            return;
        }
        ClickTypedPoint(*this, text, false);
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override {
        if (const int32_t mode = ChooseModePopup(*this, kModeKeys, Mode, 1, kMenuExit, false); mode >= 0) {
            Mode = mode;
            if (!Start(0))
                Done();
        }
    }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        switch (Step) {
        case 1: PreviewPickPoint(*this, point, u"C: "); break;
        case 2: PreviewRotateDirection(*this, dc, Points, point); break;
        case 3: PreviewReference(*this, dc, Points, point); break;
        case 4: PreviewRotateSweep(*this, dc, Points, point); break;
        default: break;
        }
    }

    SelEditPoints Points;  // the centre and the reference point
    int32_t Mode = kCentreAngle;
};

}  // namespace rotate_cmd

CBaseCmd* NewCCmd_ROTATE(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new rotate_cmd::CCmd_ROTATE(v, id, w, k);
}
