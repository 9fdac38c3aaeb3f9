// The line command: line segments drawn one after another (serial), in pairs of clicks (separate), or one
// segment carrying on from where the last line, arc, polyline or spline ended (continue).

#include <cmath>
#include <string_view>
#include <vector>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_draw_entity.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/value_text.h"
#include "entities/linear/line.h"

namespace {

enum : int32_t { kLineSerial = 0, kLineSeparate = 1, kLineContinue = 2 };
enum : int32_t { kLineMenuSerial = 4, kLineMenuSeparate = 5 };

class CCmd_LINE : public CDrawEntityCmd<VzDbLine> {
public:
    using CDrawEntityCmd::CDrawEntityCmd;

    bool Start(int32_t param) override {
        if (!CheckActiveLayer())
            return false;
        if (!PrepareRun())
            return false;
        if (param >= 1 && param <= 3)
            Mode = param - 1;
        VzDbBlock* block = Block();
        Step = 1;
        const std::u16string prompt =
            ModePromptText(u"CMD_LINE", Mode == kLineSerial ? u"LINE_MENU_SERIAL" : u"LINE_MENU_SEPARATE");
        SetPromptText(prompt.c_str());
        if (Mode == kLineContinue) {
            const VzDPoint from = View().ContinuePoint();
            StartPoint = ToGe(from);
            TempEntity->SetPoints(StartPoint, StartPoint);
            SetRefPoint(&from);
            Step = 2;
        }
        SetBlockSilent(block, true);
        return true;
    }

    void Finish() override {
        // A continued line is a one-off: the next run draws serially again, unless this one was cancelled.
        if (!Cancelled && Mode == kLineContinue)
            Mode = kLineSerial;
        CDrawEntityCmd::Finish();
    }

    // Enter (or Space) on an empty line ends the command, as in the polyline command; the segment being
    // drawn is dropped, those committed stay.
    bool TakeTypedText(std::u16string_view text, bool enter) override {
        if (!text.empty())
            return CDrawEntityCmd::TakeTypedText(text, enter);
        Done();
        return true;
    }
    bool TakeEndKey() override {
        Done();
        return true;
    }

    void OnText(std::u16string_view text) override {
        RenewIfDeleted();
        if (Step == 2 && text.find_first_of(u",<@") == std::u16string_view::npos) {
            // A length along the way from the start point to the cursor.
            const double length = TextToDouble(text);
            if (!(length > 0.0) || !std::isfinite(length))
                return;
            CGePoint end;
            PolarPoint(StartPoint, end, StartPoint.AngleTo(ToGe(View().CursorPoint())), length);
            ClickAt(ToView(end));
            return;
        }
        VzDPoint p{};
        if (ParsePointInput(View(), text, p, true, false))
            ClickAt(p);
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        RenewIfDeleted();
        if (!TempEntity)
            return;
        if (Step == 1) {
            StartPoint = ToGe(point);
            TempEntity->SetPoints(StartPoint, StartPoint);
            SetRefPoint(&point);
            Step = 2;
            return;
        }
        if (Step != 2)
            return;
        const CGePoint end = EndFor(point);
        TempEntity->SetPoints(TempEntity->Start(), end);
        const CGePoint start = TempEntity->Start();
        CommitTemp();
        View().SetContinuation(ToView(end), start.AngleTo(end));
        if (Mode != kLineContinue && !View().OneShot()) {
            if (!NewTempEntity()) {
                Done();
                return;
            }
            if (Mode == kLineSeparate) {
                Step = 1;
            } else {
                StartPoint = end;
                TempEntity->SetPoints(end, end);
                const VzDPoint ref = ToView(end);
                SetRefPoint(&ref);
            }
            View().Redraw();
            return;
        }
        Done();
        View().Redraw();
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override {
        RenewIfDeleted();
        if (View().OneShot()) {
            Done();
            return;
        }
        const std::vector<VzMenuItem> items{
            DrawMenuItem(kLineMenuSerial, u"LINE_MENU_SERIAL", Mode == kLineSerial),
            DrawMenuItem(kLineMenuSeparate, u"LINE_MENU_SEPARATE", Mode == kLineSeparate), DrawMenuSeparator(),
            DrawMenuItem(kDrawMenuExit, u"CMD_MENU_EXIT")};
        const int32_t chosen = View().TrackCommandPopup(items, true);
        if (chosen == kDrawMenuExit) {
            Done();
        } else if (chosen == kLineMenuSerial && Mode != kLineSerial) {
            // The segment in progress goes on, now serially.
            Mode = kLineSerial;
        } else if (chosen == kLineMenuSeparate && Mode != kLineSeparate) {
            Mode = kLineSeparate;
            if (!Start(0))
                Done();
        }
    }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        RenewIfDeleted();
        if (Step == 1) {
            SetCursorText(ReadoutPoint(Drawing(), point));
            return;
        }
        if (Step != 2 || !TempEntity)
            return;
        const CGePoint end = EndFor(point);
        TempEntity->SetEnd(end);
        View().DrawCross(dc, ToView(StartPoint), 2);
        SetCursorText(ReadoutSegment(Drawing(), ToView(StartPoint), ToView(end)));
        DrawTempEntity(dc, *TempEntity);
    }

    int32_t Mode = kLineSerial;
    // An entity under construction deleted behind the command's back: a new one, from the first step.
    void RenewIfDeleted() {
        if (Renewed())
            Step = 1;
    }
    CGePoint StartPoint{};

private:
    // Where the segment ends for a cursor point: the point itself, or in the continue mode the point on the
    // continuation direction at the cursor's distance.
    CGePoint EndFor(const VzDPoint& point) const {
        const CGePoint p = ToGe(point);
        if (Mode != kLineContinue)
            return p;
        CGePoint end;
        PolarPoint(StartPoint, end, View().ContinueAngle(), PointDistance(StartPoint, p));
        return end;
    }

    VzDbLine* MakeEntity(VzDbBlock& block) override { return block.NewLine(); }
};

}  // namespace

CBaseCmd* NewCCmd_LINE(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_LINE(v, id, w, k);
}
