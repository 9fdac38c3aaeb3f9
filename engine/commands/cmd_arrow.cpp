// The arrow command: a start and an end point per arrow; the series goes on with the next arrow until the
// right button, Escape or another command ends it (one arrow only in a one-shot view).

#include <cmath>

#include "commands/cmd_classes.h"
#include "commands/cmd_dim_temp.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "entities/annotation/arrow.h"

// Works with one pending arrow made ahead of the clicks: the first click sets its start, mouse
// moves drag its end, the second click commits it, and a new pending arrow takes its place for the
// next round.
class CCmd_ARROW : public CTempEntityCmd {
public:
    using CTempEntityCmd::CTempEntityCmd;

    bool Start(int32_t /*param*/) override {
        if (!CheckActiveLayer())
            return false;
        Window->SetSwallowClick(false);
        // A pending arrow that already exists is used again; a second one is made only when there
        // is none.
        if (!TempEntity && !NewPendingArrow())
            return false;
        Step = 1;
        SetPromptText(Key.c_str());
        return true;
    }

    void Finish() override {
        EndPendingRun();
        Step = 0;
    }

    void OnText(std::u16string_view text) override {
        VzDPoint p;
        if (ParsePointInput(*Window, text, p, false, false))
            ClickAt(p);
    }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        auto* arrow = static_cast<VzDbArrow*>(LiveEntity());
        if (Step == 1) {
            SetCursorText(ReadoutPoint(Drawing(), point));
            return;
        }
        if (Step != 2 || !arrow)
            return;
        // The pending arrow is its own preview, so every move overwrites its end point; the click
        // sets it once more from its own point.
        arrow->SetEndPoint(CGePoint{point.x, point.y});
        Window->DrawCross(dc, StartPoint, 2);
        SetCursorText(ReadoutSegment(Drawing(), StartPoint, point));
        arrow->Update();
        DrawTempEntity(dc, *arrow);
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        auto* arrow = static_cast<VzDbArrow*>(LiveEntity());
        // The pending arrow can be gone by the time of the click, so it is fetched and tested
        // before each use.
        if (!arrow) {
            Done();  // nothing left to build
            return;
        }
        if (Step == 1) {
            arrow->SetStartPoint(CGePoint{point.x, point.y});
            SetRefPoint(&point);
            StartPoint = point;
            Step = 2;
            return;
        }
        if (Step != 2)
            return;
        arrow->SetEndPoint(CGePoint{point.x, point.y});
        // When the commit fails, the step and the start point stay as they are.
        if (!CommitPending())
            return;
        // Hands over the end point and the arrow's direction in radians: from (0,0) to (3,3) the
        // angle is pi/4, about 0.785.
        Window->SetContinuation(point, std::atan2(point.y - StartPoint.y, point.x - StartPoint.x));
        if (Window->OneShot()) {
            Done();
            return;
        }
        // Step 1 needs a pending arrow to receive the next start point, so the series ends if none
        // can be made.
        if (!NewPendingArrow()) {
            Done();
            return;
        }
        Step = 1;
        Window->Redraw();
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override { Done(); }

    VzDPoint StartPoint{};

private:
    // False without a block or when the new arrow cannot be made pending; callers then refuse to
    // start or end the run.
    bool NewPendingArrow() {
        VzDbBlock* block = Block();
        return block && BeginPending(block->NewArrow());
    }
};

CBaseCmd* NewCCmd_ARROW(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_ARROW(v, id, w, k);
}
