// The ordinate dimension command: the defining point, then the text position; the measured axis follows
// the cursor (level with the defining point: y; straight above or below it: x).

#include <cmath>

#include "commands/cmd_classes.h"
#include "commands/cmd_dim_lin.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "entities/annotation/dim_ord.h"

// The ordinate dimension is made up front and stays hidden while the steps fill it in: step 1
// takes the defining point, step 2 the text position. BeginPending comes before SetAxis so that
// the block is already silent when the axis kept from the last run is applied.
bool CCmd_DIMORD::Start(int32_t /*param*/) {
    if (!CheckActiveLayer())
        return false;
    VzDbBlock* block = Block();
    if (!block)
        return false;
    DropPending();
    VzDbDimOrd* dim = block->NewDimOrd();
    if (!dim)
        return false;
    BeginPending(dim);
    dim->SetAxis(XDatum);
    Step = 1;
    SetPromptText(Key.c_str());
    return true;
}

// XDatum outlives the run, while step 0 makes OnMouseMove return without drawing.
void CCmd_DIMORD::Finish() {
    EndPendingRun();
    Step = 0;
}

void CCmd_DIMORD::OnText(std::u16string_view text) {
    VzDPoint p;
    if (ParsePointInput(*Window, text, p, false, false))
        ClickAt(p);
}

void CCmd_DIMORD::OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) {
    auto* dim = static_cast<VzDbDimOrd*>(LiveEntity());
    if (Step == 1) {
        SetCursorText(ReadoutPoint(Drawing(), point));
        return;
    }
    if (Step != 2 || !dim)
        return;
    dim->SetTextPos(CGePoint{point.x, point.y}, -1.0);
    const double tolerance = kEarlierPointPixels * Window->UnitsPerPixel();
    bool axis = XDatum;
    // The axis changes only inside a band of 10 pixels round the defining point's vertical or
    // horizontal. At one unit per pixel with the point at (100,50), a cursor at (105,200) switches
    // from y to x, and one at (300,45) from x to y; at (300,200) the axis stays as it was.
    if (std::fabs(point.x - DefPoint.x) <= tolerance && !XDatum)
        axis = true;
    else if (std::fabs(point.y - DefPoint.y) <= tolerance && XDatum)
        axis = false;
    // The member and the entity change together; the click in step 2 sets the text position only
    // and so commits the axis chosen by the last move.
    if (axis != XDatum) {
        XDatum = axis;
        dim->SetAxis(XDatum);
    }
    dim->Update();
    SetCursorText(u"DIM_TEXTPOS");
    DrawTempEntity(dc, *dim);
}

void CCmd_DIMORD::OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) {
    auto* dim = static_cast<VzDbDimOrd*>(LiveEntity());
    // The entity may have been removed from the block since the last click; then there is nothing
    // to fill in and the run ends.
    if (!dim) {
        Done();  // nothing left to build
        return;
    }
    if (Step == 1) {
        DefPoint = point;
        dim->SetDefPoint(CGePoint{point.x, point.y});
        Step = 2;
        Window->Redraw();
        return;
    }
    if (Step != 2)
        return;
    // Text placed on the defining point itself is refused, and the step goes on waiting.
    if (OnEarlierPoint(point, DefPoint)) {
        Window->Redraw();
        return;
    }
    dim->SetTextPos(CGePoint{point.x, point.y}, -1.0);
    CommitPending();
    Done();
}

void CCmd_DIMORD::OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) {
    // Resume and a dismissed menu leave the step and the pending dimension untouched.
    if (RunResumeExitPopup(*Window) == kCmdPopupExit)
        Done();
}

CBaseCmd* NewCCmd_DIMORD(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_DIMORD(v, id, w, k);
}
