// The circle command: circles by centre and radius, on a diameter of two points, or through three points;
// one after another until the command ends.

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_draw_entity.h"
#include "commands/cmd_curve_common.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/value_text.h"
#include "entities/linear/circle.h"
#include "foundation/geometry/arc.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"

namespace {

enum : int32_t { kCircleCentreRadius = 0, kCircleTwoPoints = 1, kCircleThreePoints = 2 };
enum : int32_t { kCircleMenuFirstMode = 4 };  // 4, 5, 6: the modes

constexpr const char16_t* kCircleModeKeys[] = {u"CIRCLE_MENU_CR", u"CIRCLE_MENU_2P", u"CIRCLE_MENU_3P"};

class CCmd_CIRCLE : public CDrawEntityCmd<VzDbCircle> {
public:
    using CDrawEntityCmd::CDrawEntityCmd;

    bool Start(int32_t param) override {
        if (!CheckActiveLayer())
            return false;
        if (param >= 1 && param <= 3)
            Mode = param - 1;
        return Begin();
    }

    void OnText(std::u16string_view text) override {
        RenewIfDeleted();
        if (Step == 2) {
            // A radius, or "D=" and the diameter; points are not taken here.
            const bool diameter = text.size() > 2 && (text[0] == u'D' || text[0] == u'd') && text[1] == u'=';
            if (diameter)
                text.remove_prefix(2);
            if (text.find_first_of(u",<@") != std::u16string_view::npos || !TypedTextIsNumber(text))
                return;
            const double r = TextToDouble(text) / (diameter ? 2.0 : 1.0);
            if (r > VzDbCircle::kMinSize && std::isfinite(r) && TempEntity) {
                // The setter refuses the radius the preview already gave it, which is still the one wanted.
                TempEntity->SetRadius(r);
                Commit();
            }
            return;
        }
        ClickTypedPoint(*this, text, true);
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        RenewIfDeleted();
        if (!TempEntity)
            return;
        const CGePoint p = ToGe(point);
        switch (Step) {
        case 1:
            LastCenter = p;
            SetRefPoint(&point);
            TempEntity->SetCenter(p);
            ToStep(2);
            break;
        case 2: {
            const double r = PointDistance(LastCenter, p);
            if (r > VzDbCircle::kMinSize) {
                TempEntity->SetRadius(r);
                Commit();
            }
            break;
        }
        case 3:
            FirstPoint = p;
            SetRefPoint(&point);
            ToStep(4);
            View().Redraw();
            break;
        case 4:
            SecondPoint = p;
            SetRefPoint(&point);
            if (Mode == kCircleTwoPoints) {
                if (SetOnDiameter(FirstPoint, p))
                    Commit();
            } else {
                View().Redraw();
                ToStep(5);
            }
            break;
        case 5: {
            // A third click on one of the first two points is a double click, not a point of the circle.
            const double near = 2.0 * View().UnitsPerPixel();
            for (const CGePoint& q : {FirstPoint, SecondPoint})
                if (std::fabs(p.x - q.x) <= near && std::fabs(p.y - q.y) <= near)
                    return;
            ThirdPoint = p;
            SetRefPoint(&point);
            if (SetThroughThree(p))
                Commit();
            break;
        }
        default: break;
        }
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override {
        RenewIfDeleted();
        SwitchModeByPopup(*this, kCircleModeKeys, Mode, kCircleMenuFirstMode, [this] { return Begin(); });
    }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        RenewIfDeleted();
        if (!TempEntity)
            return;
        const CGePoint p = ToGe(point);
        const VzDrawing* drawing = Drawing();
        switch (Step) {
        case 1: SetCursorText(ReadoutLabelledPoint(drawing, u"C", p)); break;
        case 2: {
            double r = PointDistance(LastCenter, p);
            if (r == 0.0)
                r = 1.0;
            TempEntity->SetRadius(r);
            SetCursorText(u"R=" + ReadoutLength(drawing, r));
            View().DrawLine(dc, ToView(LastCenter), point);
            View().DrawCross(dc, ToView(LastCenter), 2);
            DrawTempEntity(dc, *TempEntity);
            break;
        }
        case 3: SetCursorText(ReadoutLabelledPoint(drawing, u"P1", p)); break;
        case 4:
            if (Mode == kCircleTwoPoints) {
                if (!SetOnDiameter(FirstPoint, p))
                    break;
                SetCursorText(ReadoutLabelledPoint(drawing, u"P2", p) + u" [ R=" +
                              ReadoutLength(drawing, TempEntity->Radius()) + u" ]");
            } else {
                SetCursorText(ReadoutLabelledPoint(drawing, u"P2", p));
            }
            View().DrawLine(dc, ToView(FirstPoint), point);
            View().DrawCross(dc, ToView(FirstPoint), 2);
            if (Mode == kCircleTwoPoints)
                DrawTempEntity(dc, *TempEntity);
            break;
        case 5:
            if (!SetThroughThree(p))
                break;
            View().DrawLine(dc, ToView(FirstPoint), ToView(SecondPoint));
            View().DrawLine(dc, ToView(SecondPoint), point);
            View().DrawLine(dc, point, ToView(FirstPoint));
            View().DrawCross(dc, ToView(FirstPoint), 2);
            View().DrawCross(dc, ToView(SecondPoint), 2);
            SetCursorText(ReadoutLabelledPoint(drawing, u"P3", p) + u" [ R=" +
                          ReadoutLength(drawing, TempEntity->Radius()) + u" ]");
            DrawTempEntity(dc, *TempEntity);
            break;
        default: break;
        }
    }

    int32_t Mode = kCircleCentreRadius;
    CGePoint LastCenter{}, FirstPoint{}, SecondPoint{}, ThirdPoint{};

private:
    // The run from the mode's first step: a temporary circle, the prompts of the mode.
    bool Begin() {
        if (!PrepareRun())
            return false;
        VzDbBlock* block = Block();
        const std::u16string prompt = ModePromptText(u"CMD_CIRCLE", kCircleModeKeys[Mode]);
        SetPromptText(prompt.c_str());
        const VzLangTable& texts = EngineLangTable();
        const std::u16string mode =
            std::u16string(texts.Lookup(u"CIRCLE_MODE")) + u"  " + std::u16string(texts.Lookup(kCircleModeKeys[Mode]));
        View().ShowCommandPrompt(mode.c_str());
        ToStep(FirstStep());
        SetBlockSilent(block, true);
        return true;
    }

    int32_t FirstStep() const { return Mode == kCircleCentreRadius ? 1 : 3; }

    // The step and what the command window asks for in it.
    void ToStep(int32_t step) {
        Step = step;
        switch (step) {
        case 1: {
            // The centre of the last circle is offered.
            const std::u16string centre = FormatDecimal(LastCenter.x, 4, true) + u"," + FormatDecimal(LastCenter.y, 4, true);
            const std::u16string ask = FormatLangText(EngineLangTable().Lookup(u"CIRCLE_CENTER"), {centre});
            View().ShowCommandPrompt(ask.c_str());
            break;
        }
        case 2: View().ShowCommandPrompt(u"CIRCLE_RADIUS2"); break;
        case 3: View().ShowCommandPrompt(u"CIRCLE_1P"); break;
        case 4: View().ShowCommandPrompt(u"CIRCLE_2P"); break;
        case 5: View().ShowCommandPrompt(u"CIRCLE_3P"); break;
        default: break;
        }
    }

    // The circle on the diameter a-b; false when the points coincide.
    bool SetOnDiameter(const CGePoint& a, const CGePoint& b) {
        const double r = PointDistance(a, b) / 2.0;
        if (!(r > VzDbCircle::kMinSize))
            return false;
        TempEntity->SetCenter(Midpoint(a, b));
        TempEntity->SetRadius(r);
        return true;
    }

    // The circle through the first two points and `p`; false for points in one line.
    bool SetThroughThree(const CGePoint& p) {
        CGePoint centre;
        double r = 0.0;
        if (!ArcCentreThroughThreePoints(FirstPoint, SecondPoint, p, &centre, &r) || !(r > VzDbCircle::kMinSize))
            return false;
        TempEntity->SetCenter(centre);
        TempEntity->SetRadius(r);
        return true;
    }

    void Commit() {
        CommitTemp();
        if (View().OneShot() || !NewTempEntity()) {
            Done();
            return;
        }
        // The next circle from the mode's first step; the command window asks for its first point again.
        ToStep(FirstStep());
    }

    // An entity under construction deleted behind the command's back: a new one, from the mode's first step.
    void RenewIfDeleted() {
        if (Renewed())
            ToStep(FirstStep());
    }

    VzDbCircle* MakeEntity(VzDbBlock& block) override { return block.NewCircle(); }
};

}  // namespace

CBaseCmd* NewCCmd_CIRCLE(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_CIRCLE(v, id, w, k);
}
