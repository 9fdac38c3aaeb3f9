// The regular polygon command: closed polylines of 3 to 60 equal sides, one after another. Each polygon's
// parameters come from the "Draw Polygon" dialog; those left to the screen are then picked: the centre by a
// click, the radius and the rotation together from one more click (the cursor's distance from the centre
// and its direction). The right button goes back to the dialog with only what is still to be picked ticked.

#include <cmath>
#include <string>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_curve_common.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/polygon_dialog.h"
#include "entities/linear/polyline.h"
#include "foundation/geometry/circle.h"

namespace {

// The reference circle is drawn as a polygon of this many segments.
constexpr int kRPolygonCircleSegments = 64;

class CCmd_RPOLYGON : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    bool Start(int32_t /*param*/) override {
        if (!CheckActiveLayer())
            return false;
        VzDbBlock* block = Block();
        if (!block || !NewTempPolygon())
            return false;
        SetPromptText(u"CMD_RPOLYGON");
        // The temporary polyline's changes are nobody's business until it is committed.
        SetBlockSilent(block, true);
        return AskParameters();
    }

    void Finish() override {
        Held(Polygon);
        if (Polygon) {
            VzDbEntity* entity = Polygon;
            Polygon = nullptr;
            DropTempEntity(entity);
            if (Window->IsValid())
                View().RestoreFocus();
        }
        SetBlockSilent(Block(), false);
    }

    // RPOLYGON takes no typed points.
    void OnText(std::u16string_view /*text*/) override {}

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        if (!Live() || Step != 1)
            return;
        const CGePoint p = ToGe(point);
        if (PickCenter) {
            PickCenter = false;
            Params.Center = p;
            if (!PickRadius && !PickAngle) {
                Commit();
                return;
            }
            SetRefPoint(&point);
            View().Redraw();
            return;
        }
        if (PickRadius || PickAngle) {
            // A click on the centre gives no radius: the command waits for another.
            if (!TakeRadiusAndAngle(p))
                return;
            PickRadius = PickAngle = false;
            Commit();
            return;
        }
        View().Redraw();
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override {
        if (!Live())
            return;
        // The dialog shows ticked only what is still to be picked.
        Params.AskCenter = PickCenter;
        Params.AskRadius = PickRadius;
        Params.AskAngle = PickAngle;
        if (!AskParameters())
            Done();
    }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF color) override {
        if (!Live() || Step != 1)
            return;
        const CGePoint p = ToGe(point);
        const VzDrawing* drawing = Drawing();
        if (PickCenter) {
            Params.Center = p;
            SetCursorText(ReadoutLabelledPoint(drawing, u"C", p));
            // The polygon follows the cursor, so that its size and rotation show before the click.
            Shape();
            DrawTempEntity(dc, *Polygon);
            return;
        }
        if (PickRadius || PickAngle) {
            TakeRadiusAndAngle(p);
            View().DrawLine(dc, ToView(Params.Center), point);
            std::u16string text;
            // The angle is shown as a plain number of radians.
            const std::u16string radius = u"R=" + ReadoutLength(drawing, PointDistance(Params.Center, p));
            const std::u16string angle = u"A=" + ReadoutLength(drawing, Params.Center.AngleTo(p));
            if (PickRadius && PickAngle)
                text = radius + u"  " + angle;
            else
                text = PickRadius ? radius : angle;
            SetCursorText(text);
        }
        Shape();
        DrawTempEntity(dc, *Polygon);
        if (Params.Radius > 0.0) {
            const VzPen old = dc.SelectPen(VzPen{PS_DOT, 1, color});
            const int oldMode = dc.SetBkMode(TRANSPARENT);
            CGeCircle circle;
            circle.cx = Params.Center.x;
            circle.cy = Params.Center.y;
            circle.radius = Params.Radius;
            View().DrawCircle(dc, circle, kRPolygonCircleSegments);
            dc.SetBkMode(oldMode);
            dc.SelectPen(old);
        }
    }

    void OnPaint(VzDC& dc, COLORREF) override {
        // Once the centre is placed the polygon stays shown between cursor moves.
        if (Live() && Step == 1 && !PickCenter)
            DrawTempEntity(dc, *Polygon);
    }

    VzDbPolyline* Polygon = nullptr;
    // The values kept from one polygon and one run to the next.
    VzPolygonParams Params;
    // What is still to be taken on screen for the polygon under way.
    bool PickCenter = false, PickRadius = false, PickAngle = false;

private:
    // The polygon under construction, renewed (from the dialog's values) when it was deleted behind the
    // command's back.
    bool Live() {
        if (Held(Polygon))
            return true;
        if (Finished || !NewTempPolygon())
            return false;
        Shape();
        return true;
    }

    bool NewTempPolygon() {
        VzDbBlock* block = Block();
        VzDbPolyline* pl = block ? block->NewPolyline() : nullptr;
        if (!pl)
            return false;
        BeginTempEntity(pl);
        Polygon = pl;
        return true;
    }

    // The polygon of the current values; values the polyline refuses leave its vertices as they were.
    void Shape() {
        if (Polygon)
            Polygon->MakeRegularPolygon(Params.Center, Params.Sides, Params.Radius, Params.Angle, Params.Inscribed);
    }

    // The radius and the rotation still to be picked, from a cursor point. A point closer to the centre than
    // the smallest radius the dialog takes gives none (false) and leaves both as they were.
    bool TakeRadiusAndAngle(const CGePoint& p) {
        const double radius = PointDistance(Params.Center, p);
        if (!(radius >= VzPolygonParams::kMinRadius))
            return false;
        if (PickRadius)
            Params.Radius = radius;
        if (PickAngle)
            Params.Angle = Params.Center.AngleTo(p);
        return true;
    }

    // The dialog for the next polygon: true when something is left to pick on screen. A dialog confirmed
    // with everything typed places that polygon at once and opens again for the next one; false when the
    // dialog is cancelled, and when the view's one-shot setting ends the command after a polygon.
    bool AskParameters() {
        for (;;) {
            const VzDialogView dialogView = DialogViewOf(View());
            if (!RunPolygonDialog(&dialogView, Params) || !Live())
                return false;
            Shape();
            if (Params.AskCenter || Params.AskRadius || Params.AskAngle)
                break;
            if (!Place())
                return false;
        }
        PickCenter = Params.AskCenter;
        PickRadius = Params.AskRadius;
        PickAngle = Params.AskAngle;
        Step = 1;
        if (!PickCenter) {
            const VzDPoint centre = ToView(Params.Center);
            SetRefPoint(&centre);
        }
        View().Redraw();
        View().RestoreFocus();
        return true;
    }

    // Adds the polygon of the current values to the block (one undo step) and takes a fresh temporary
    // polyline for the next one; false when the command is to end (one-shot setting, no new polyline).
    bool Place() {
        Shape();
        VzDbEntity* entity = Polygon;
        Polygon = nullptr;
        CommitTempEntity(entity);
        return !View().OneShot() && NewTempPolygon();
    }

    void Commit() {
        if (!Place() || !AskParameters())
            Done();
    }
};

}  // namespace

CBaseCmd* NewCCmd_RPOLYGON(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_RPOLYGON(v, id, w, k);
}
