// The radial and diametric dimension commands: the pick of a circle or an arc (the cross-hair gives way to
// the pick box meanwhile), then the text position, which the dimension follows.

#include <cmath>

#include "commands/cmd_classes.h"
#include "commands/cmd_dim_lin.h"
#include "commands/cmd_dim_rad_ang.h"
#include "commands/cmd_pick_entity.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "entities/annotation/dim_radial.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"

namespace dim_rad_cmd {

// The text follows the cursor exactly: no sliding along the dimension line.
constexpr double kNoSnap = 0.0;

CGePoint GePoint(const VzDPoint& p) { return CGePoint{p.x, p.y}; }

// The centre and radius of a picked circle or arc; false for any other entity.
bool CircleOf(const VzDbEntity& entity, CGePoint& centre, double& radius) {
    if (entity.type == kEntTypeCircle) {
        const auto& circle = static_cast<const VzDbCircle&>(entity);
        centre = circle.Center();
        radius = circle.Radius();
        return true;
    }
    if (entity.type == kEntTypeArc) {
        const auto& arc = static_cast<const VzDbArc&>(entity);
        centre = CGePoint{arc.cx, arc.cy};
        radius = arc.radius;
        return true;
    }
    return false;
}

}  // namespace dim_rad_cmd

CCmd_DIMRAD::CCmd_DIMRAD(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key, bool diametric)
    : CTempEntityCmd(view, id, word, key), diametric_(diametric) {}

bool CCmd_DIMRAD::Start(int32_t /*param*/) {
    if (!CheckActiveLayer())
        return false;
    VzDbBlock* block = Block();
    if (!block)
        return false;
    DropPending();
    VzDbDimRadial* dim = diametric_ ? static_cast<VzDbDimRadial*>(block->NewDimDia())
                                    : static_cast<VzDbDimRadial*>(block->NewDimRad());
    if (!dim)
        return false;
    BeginPending(dim);
    Step = 1;
    // The pick box stands in for the cross-hair until a circle is picked.
    HideCursor();
    SetPromptText(Key.c_str());
    return true;
}

void CCmd_DIMRAD::Finish() {
    ShowCursor();
    EndPendingRun();
    Step = 0;
}

void CCmd_DIMRAD::OnText(std::u16string_view text) {
    VzDPoint p;
    if (ParsePointInput(*Window, text, p, false, false))
        ClickAt(p);
}

void CCmd_DIMRAD::OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) {
    if (Step == 1) {
        Window->DrawPickBox(dc);
        SetCursorText(u"DIM_SELARC");
        return;
    }
    auto* dim = static_cast<VzDbDimRadial*>(LiveEntity());
    if (Step != 2 || !dim)
        return;
    dim->SetTextPos(dim_rad_cmd::GePoint(point), dim_rad_cmd::kNoSnap);
    dim->Update();
    SetCursorText(u"DIM_TEXTPOS");
    DrawTempEntity(dc, *dim);
}

void CCmd_DIMRAD::OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) {
    auto* dim = static_cast<VzDbDimRadial*>(LiveEntity());
    if (!dim) {
        Done();  // nothing left to build
        return;
    }
    if (Step == 1) {
        Point1 = point;
        const VzDbEntity* hit = PickEntityAt(*Window, point);
        CGePoint centre;
        double radius = 0.0;
        if (!hit || !dim_rad_cmd::CircleOf(*hit, centre, radius))
            return;  // nothing, or no circle: the pick box stays
        // The radius point lies on the circle in the direction of the click, also off an arc's sweep.
        const double angle = centre.AngleTo(dim_rad_cmd::GePoint(point));
        dim->SetCenter(centre);
        dim->SetRadiusPoint(CGePoint{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
        Step = 2;
        ShowCursor();
        Window->Redraw();
        return;
    }
    if (Step != 2)
        return;
    if (OnEarlierPoint(point, Point1)) {
        Window->Redraw();
        return;
    }
    dim->SetTextPos(dim_rad_cmd::GePoint(point), dim_rad_cmd::kNoSnap);
    dim->Update();
    CommitPending();
    Done();
}

void CCmd_DIMRAD::OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) {
    if (RunResumeExitPopup(*Window) == kCmdPopupExit)
        Done();
}

CBaseCmd* NewCCmd_DIMRAD(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_DIMRAD(v, id, w, k, false);
}

CBaseCmd* NewCCmd_DIMDIA(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_DIMRAD(v, id, w, k, true);
}
