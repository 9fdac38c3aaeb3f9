// The spiral command: spirals by their centre, with the drawing's radius or a radius given by a second click
// (Shift or Ctrl: two radii, an elliptic spiral), one after another until the command ends. The turns,
// winding, outer circle and radius come from the drawing's spiral settings, which the popup's "Parameters..."
// edits for every view of the drawing.

#include <cmath>
#include <string>
#include <vector>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "dialogs/spiral_dialog.h"
#include "entities/linear/spiral.h"
#include "foundation/geometry/circle.h"
#include "platform/window.h"

namespace {

enum : int32_t { kSpiralMenuParams = 4 };
constexpr int kSpiralCursorCirclePoints = 32;

class CCmd_SPIRAL : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    bool Start(int32_t) override {
        if (!CheckActiveLayer())
            return false;
        VzDbBlock* block = Block();
        if (!block)
            return false;
        // The spiral under construction changes without events or undo records until it is committed.
        SetBlockSilent(block, true);
        if (!Held(TempEntity) && !NewTempSpiral()) {
            SetBlockSilent(block, false);
            return false;
        }
        SetPromptText(u"CMD_SPIRAL");
        Step = 1;
        return true;
    }

    void Finish() override {
        if (Held(TempEntity)) {
            VzDbEntity* entity = TempEntity;
            TempEntity = nullptr;
            DropTempEntity(entity);
        }
        TempEntity = nullptr;
        SetBlockSilent(Block(), false);
    }

    void OnText(std::u16string_view text) override {
        VzDPoint p{};
        if (ParsePointInput(View(), text, p, true, false))
            ClickAt(p);
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool shift, bool ctrl) override {
        RenewIfDeleted();
        VzDrawing* drawing = Drawing();
        if (!TempEntity || !drawing)
            return;
        if (Step == 1) {
            Center = ToGe(point);
            SetRefPoint(&point);
            // The settings as they are now: another view may have changed them since this spiral was begun.
            ApplySettings(*TempEntity, *drawing);
            TempEntity->SetCenter(Center);
            if (drawing->spiralRadiusOnScreen) {
                Step = 2;
                View().Redraw();
                return;
            }
            TempEntity->SetRadius(SettingsRadius(*drawing));
            TempEntity->SetRatio(1.0);
            Commit();
            return;
        }
        if (SizeFromCursor(ToGe(point), shift || ctrl))
            Commit();
    }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool shift, bool ctrl, COLORREF color) override {
        RenewIfDeleted();
        const VzDrawing* drawing = Drawing();
        if (!TempEntity || !drawing)
            return;
        if (Step == 1) {
            if (!drawing->spiralRadiusOnScreen) {
                CGeCircle outline;
                outline.cx = point.x;
                outline.cy = point.y;
                outline.radius = SettingsRadius(*drawing);
                View().DrawCircle(dc, outline, kSpiralCursorCirclePoints);
            }
            SetCursorText(ReadoutPoint(drawing, point));
            return;
        }
        const bool twoRadii = shift || ctrl;
        if (!SizeFromCursor(ToGe(point), twoRadii))
            return;
        if (twoRadii) {
            const double dx = TempEntity->Radius(), dy = TempEntity->Radius2();
            View().DrawDottedRect(dc, Center.x - dx, Center.y - dy, Center.x + dx, Center.y + dy, color);
            SetCursorText(u"R1=" + ReadoutLength(drawing, dx) + u"  R2=" + ReadoutLength(drawing, dy) + u" ");
        } else {
            SetCursorText(u"R = " + ReadoutLength(drawing, TempEntity->Radius()));
        }
        View().DrawDottedLine(dc, Center.x, Center.y, point.x, point.y, color);
        DrawTempEntity(dc, *TempEntity);
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint pixel, bool, bool) override {
        RenewIfDeleted();
        const std::vector<VzMenuItem> items{DrawMenuItem(kDrawMenuResume, u"CMD_MENU_RESUME"),
                                            DrawMenuItem(kDrawMenuExit, u"CMD_MENU_EXIT"), DrawMenuSeparator(),
                                            DrawMenuItem(kSpiralMenuParams, u"SPIR_PARAMS")};
        const int32_t chosen = View().TrackCommandPopup(items, true);
        if (chosen == 0)
            return;  // dismissed: the swallow-click flag stays
        if (chosen == kDrawMenuExit) {
            Done();
            return;
        }
        if (chosen == kSpiralMenuParams) {
            VzPoint at{pixel.x, pixel.y};
            ClientToScreen(View().Window(), &at);
            EditSettings(at);
        }
        View().Redraw();
    }

    VzDbSpiral* TempEntity = nullptr;
    CGePoint Center{};

private:
    static double SettingsRadius(const VzDrawing& drawing) {
        return drawing.spiralRadius > 0.0 ? drawing.spiralRadius : 1.0;
    }

    // The drawing's settings on the spiral: radius (unless it is taken on screen), turns, winding, outer
    // circle.
    static void ApplySettings(VzDbSpiral& spiral, const VzDrawing& drawing) {
        if (!drawing.spiralRadiusOnScreen)
            spiral.SetRadius(SettingsRadius(drawing));
        spiral.SetTurns(drawing.units.spiralTurns);
        spiral.SetClockwise(drawing.units.spiralClockwise != 0);
        spiral.SetClosed(drawing.spiralOuterCircle != 0);
    }

    // The radius from the centre to the cursor, or with `twoRadii` the x and y distances as the two radii;
    // false (nothing changed) for a zero radius.
    bool SizeFromCursor(const CGePoint& p, bool twoRadii) {
        if (!twoRadii) {
            const double r = PointDistance(Center, p);
            if (!(r > 0.0))
                return false;
            TempEntity->SetRadius(r);
            TempEntity->SetRatio(1.0);
            return true;
        }
        const double dx = std::fabs(p.x - Center.x), dy = std::fabs(p.y - Center.y);
        if (!(dx > 0.0) || !(dy > 0.0))
            return false;
        TempEntity->SetRadius(dx);
        TempEntity->SetRadius2(dy);
        return true;
    }

    // "Spiral Parameters" at the screen point; confirmed, the drawing keeps the usable values and the spiral
    // being placed takes them.
    void EditSettings(VzPoint at) {
        VzDrawing* drawing = Drawing();
        if (!drawing)
            return;
        SpiralParams params = DrawingSpiralParams(*drawing);
        const int answer = RunSpiralDialog(View().Window(), at, params);
        if (View().IsValid())
            View().RestoreFocus();
        if (answer != IDOK || !Held(TempEntity) || Drawing() != drawing)
            return;
        SetDrawingSpiralParams(*drawing, params);
        ApplySettings(*TempEntity, *drawing);
    }

    void Commit() {
        VzDbEntity* entity = TempEntity;
        TempEntity = nullptr;
        CommitTempEntity(entity);
        Step = 1;
        if (View().OneShot() || !NewTempSpiral())
            Done();
    }

    bool NewTempSpiral() {
        VzDbBlock* block = Block();
        const VzDrawing* drawing = Drawing();
        VzDbSpiral* spiral = block ? block->NewSpiral() : nullptr;
        if (!spiral)
            return false;
        BeginTempEntity(spiral);
        if (drawing)
            ApplySettings(*spiral, *drawing);
        TempEntity = spiral;
        return true;
    }

    // A spiral deleted behind the command's back: a new one, from the centre.
    void RenewIfDeleted() {
        if (TempEntity && !Held(TempEntity) && !Finished && NewTempSpiral())
            Step = 1;
    }
};

}  // namespace

CBaseCmd* NewCCmd_SPIRAL(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_SPIRAL(v, id, w, k);
}
