// The arc command: arcs through start, middle and end points; from start and end with a middle point, a
// centre's side and distance (or a typed radius, included angle, height or bulge) or a start direction; from
// the centre, start and end direction; or carrying on tangentially from where the last line or arc ended.
// One after another until the command ends.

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
#include "entities/linear/arc.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/arc.h"

namespace {

enum : int32_t {
    kArcStartMidEnd = 0,
    kArcStartEndMid = 1,
    kArcStartEndCentre = 2,
    kArcStartEndDir = 3,
    kArcCentreStartEnd = 4,
    kArcContinue = 5,
};
enum : int32_t { kArcMenuFirstMode = 101 };  // 101 ... 106: the modes

constexpr const char16_t* kArcModeKeys[] = {u"ARC_MENU_SIE", u"ARC_MENU_SEI", u"ARC_MENU_SEC",
                                            u"ARC_MENU_SED", u"ARC_MENU_CSE", u"ARC_MENU_CONT"};
constexpr double kArcHalfPi = 1.57079632679489661923;
constexpr double kArcPi = 3.14159265358979323846;

class CCmd_ARC : public CDrawEntityCmd<VzDbArc> {
public:
    using CDrawEntityCmd::CDrawEntityCmd;

    bool Start(int32_t param) override {
        if (param >= 1 && param <= 6)
            Mode = param - 1;
        if (!PrepareRun())
            return false;
        VzDbBlock* block = Block();
        const std::u16string prompt = ModePromptText(u"CMD_ARC", kArcModeKeys[Mode]);
        SetPromptText(prompt.c_str());
        Step = FirstStep();
        SetBlockSilent(block, true);
        return true;
    }

    void OnText(std::u16string_view text) override {
        RenewIfDeleted();
        if (!TempEntity)
            return;
        if (Step == 14) {
            TypedCentreValue(text);
            return;
        }
        if (Step == 15) {
            if (!TypedTextIsNumber(text))
                return;
            CGeArc g;
            if (g.FromStartDirEnd(FirstPoint, ParseAngleInput(View(), text), ThirdPoint) && Apply(g))
                Commit();
            return;
        }
        ClickTypedPoint(*this, text, true);
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool shift, bool ctrl) override {
        RenewIfDeleted();
        if (!TempEntity)
            return;
        const CGePoint p = ToGe(point);
        switch (Step) {
        case 1:
            FirstPoint = p;
            SetRefPoint(&point);
            Step = Mode == kArcStartMidEnd ? 2 : 12;
            View().Redraw();
            break;
        case 2:
            SecondPoint = p;
            SetRefPoint(&point);
            Step = 3;
            View().Redraw();
            break;
        case 3: {
            // A click back on the start point is a double click, not the end.
            const double near = 2.0 * View().UnitsPerPixel();
            if (std::fabs(p.x - FirstPoint.x) <= near && std::fabs(p.y - FirstPoint.y) <= near)
                break;
            ThirdPoint = p;
            CGeArc g;
            if (g.FromThreePoints(FirstPoint, SecondPoint, ThirdPoint) && Apply(g))
                Commit();
            break;
        }
        case 12:
            ThirdPoint = p;
            Step = Mode == kArcStartEndMid ? 13 : Mode == kArcStartEndCentre ? 14 : 15;
            View().Redraw();
            break;
        case 13:
        case 14:
        case 15:
        case 23:
        case 30: {
            CGeArc g;
            if (Build(p, shift, ctrl, g) && Apply(g))
                Commit();
            break;
        }
        case 21:
            FirstPoint = p;
            Step = 22;
            break;
        case 22:
            SecondPoint = p;
            Step = 23;
            break;
        default: break;
        }
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override {
        RenewIfDeleted();
        SwitchModeByPopup(*this, kArcModeKeys, Mode, kArcMenuFirstMode, [this] { return Start(0); });
    }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool shift, bool ctrl, COLORREF) override {
        RenewIfDeleted();
        if (!TempEntity)
            return;
        const CGePoint p = ToGe(point);
        const VzDrawing* drawing = Drawing();
        VzCmdView& view = View();
        switch (Step) {
        case 1: SetCursorText(ReadoutLabelledPoint(drawing, u"S", p)); return;
        case 2:
            view.DrawCross(dc, ToView(FirstPoint), 2);
            view.DrawLine(dc, ToView(FirstPoint), point);
            SetCursorText(ReadoutLabelledPoint(drawing, u"I", p));
            return;
        case 12:
            view.DrawLine(dc, ToView(FirstPoint), point);
            SetCursorText(ReadoutLabelledPoint(drawing, u"E", p) + u" [ L=" +
                          ReadoutLength(drawing, PointDistance(FirstPoint, p)) + u" ]");
            return;
        case 21: SetCursorText(ReadoutLabelledPoint(drawing, u"C", p)); return;
        case 22:
            view.DrawLine(dc, ToView(FirstPoint), point);
            view.DrawCross(dc, ToView(FirstPoint), 2);
            SetCursorText(ReadoutLabelledPoint(drawing, u"S", p) + u" [ R=" +
                          ReadoutLength(drawing, PointDistance(FirstPoint, p)) + u" ]");
            return;
        default: break;
        }
        // The steps that shape the arc: guides drawn first, then the arc when the cursor gives one.
        if (Step == 13 || Step == 14 || Step == 15)
            view.DrawLine(dc, ToView(FirstPoint), ToView(ThirdPoint));
        if (Step == 23) {
            view.DrawLine(dc, ToView(FirstPoint), ToView(SecondPoint));
            view.DrawCross(dc, ToView(FirstPoint), 2);
        }
        CGeArc g;
        const bool built = Step == 3 ? g.FromThreePoints(FirstPoint, SecondPoint, p) : Build(p, shift, ctrl, g);
        if (!built || !Apply(g))
            return;
        const VzDPoint centre = ToView(g.Centre());
        const std::u16string radius = ReadoutLength(drawing, g.radius), sweep = ReadoutSweep(drawing, g.sweep);
        const std::u16string length = ReadoutLength(drawing, g.Length());
        switch (Step) {
        case 3:
            view.DrawLine(dc, ToView(FirstPoint), ToView(SecondPoint));
            view.DrawLine(dc, ToView(SecondPoint), point);
            view.DrawCross(dc, centre, 2);
            SetCursorText(ReadoutLabelledPoint(drawing, u"E", p) + u" [ R=" + radius + u"  A=" + sweep + u" ]");
            break;
        case 13:
            view.DrawLine(dc, ToView(FirstPoint), point);
            view.DrawLine(dc, point, ToView(ThirdPoint));
            view.DrawCross(dc, centre, 2);
            SetCursorText(u"R=" + radius + u"  A=" + sweep);
            break;
        case 14: {
            const CGePoint middle = g.MidPoint();
            view.DrawLine(dc, ToView(middle), centre);
            view.DrawCross(dc, centre, 2);
            const double height = PointDistance(Midpoint(FirstPoint, ThirdPoint), middle);
            SetCursorText(u"R=" + radius + u"  A=" + sweep + u"  H=" + ReadoutLength(drawing, height));
            break;
        }
        case 15: {
            view.DrawLine(dc, ToView(FirstPoint), point);
            view.DrawCross(dc, centre, 2);
            const double direction = FirstPoint.AngleTo(p);
            // The angle between the chord and the start direction, its smaller value (at most a half turn).
            double between = std::fabs(NormalizeAngle(FirstPoint.AngleTo(ThirdPoint) - direction));
            if (between > kArcPi)
                between = 2.0 * kArcPi - between;
            SetCursorText(u"D=" + ReadoutAngle(drawing, direction) + u" (" + ReadoutSweep(drawing, between) +
                          u")  R=" + radius + u"  A=" + sweep + u"  L=" + length);
            break;
        }
        case 23:
            view.DrawLine(dc, ToView(FirstPoint), point);
            SetCursorText(u"A=" + sweep + u"  L=" + length);
            break;
        case 30:
            view.DrawLine(dc, view.ContinuePoint(), point);
            view.DrawCross(dc, centre, 2);
            SetCursorText(u"A=" + sweep + u"  L=" + length);
            break;
        default: break;
        }
        DrawTempEntity(dc, *TempEntity);
    }

    int32_t Mode = kArcStartMidEnd;
    CGePoint FirstPoint{}, SecondPoint{}, ThirdPoint{};

private:
    int32_t FirstStep() const { return Mode == kArcCentreStartEnd ? 21 : Mode == kArcContinue ? 30 : 1; }

    // The arc of the last step of the mode for the cursor or click point; false when the point gives none.
    bool Build(const CGePoint& p, bool shift, bool ctrl, CGeArc& g) const {
        switch (Step) {
        case 13: return g.FromThreePoints(FirstPoint, p, ThirdPoint);
        case 14: return g.FromStartEndCentreDist(FirstPoint, ThirdPoint, p, shift);
        case 15: return g.FromStartDirEnd(FirstPoint, FirstPoint.AngleTo(p), ThirdPoint);
        case 23: return g.FromCentreStartEnd(FirstPoint, SecondPoint, p, shift);
        case 30: {
            // Ctrl turns the start a quarter to the left (with Shift to the right); Shift alone reverses it.
            double direction = View().ContinueAngle();
            if (ctrl)
                direction += shift ? -kArcHalfPi : kArcHalfPi;
            else if (shift)
                direction += kArcPi;
            return g.FromStartDirEnd(ToGe(View().ContinuePoint()), NormalizeAngle(direction), p);
        }
        default: return false;
        }
    }

    // A value typed for the centre of a start-end arc: "R=radius" (negative: the other side), "A=included
    // angle", "H=height over the chord's middle" or "B=bulge", the letter in either case.
    void TypedCentreValue(std::u16string_view text) {
        if (text.size() < 3 || text[1] != u'=' || !TypedTextIsNumber(text.substr(2)))
            return;
        const std::u16string_view number = text.substr(2);
        const double value = TextToDouble(number);
        if (!std::isfinite(value))
            return;
        CGeArc g;
        bool built = false;
        switch (text[0]) {
        case u'R':
        case u'r': built = g.FromStartEndRadius(FirstPoint, ThirdPoint, std::fabs(value), value < 0.0, false); break;
        case u'A':
        case u'a': built = g.FromStartEndAngle(FirstPoint, ThirdPoint, TypedAngleDifference(View(), number)); break;
        case u'H':
        case u'h': {
            const double halfChord = PointDistance(FirstPoint, ThirdPoint) / 2.0;
            built = halfChord > 0.0 && g.FromStartBulgeEnd(FirstPoint, value / halfChord, ThirdPoint);
            break;
        }
        case u'B':
        case u'b': built = g.FromStartBulgeEnd(FirstPoint, value, ThirdPoint); break;
        default: break;
        }
        if (built && Apply(g))
            Commit();
    }

    // The geometry onto the temporary arc (the block is silent: nothing is reported); false for an arc the
    // entity would refuse (a radius or a sweep too small, a value that is not a number).
    bool Apply(const CGeArc& g) {
        if (!(g.radius > VzDbArc::kMinRadius) || !(std::fabs(g.sweep) > VzDbArc::kMinSweep) || !std::isfinite(g.cx) ||
            !std::isfinite(g.cy) || !std::isfinite(g.radius) || !std::isfinite(g.startAngle) || !std::isfinite(g.sweep))
            return false;
        const CGeArc before = TempEntity->Geometry();
        CGeArc& geometry = *TempEntity;
        geometry = g;
        geometry.sector = false;
        TempEntity->NotifyGeometryChange(before);
        return true;
    }

    void Commit() {
        const CGeArc g = TempEntity->Geometry();
        CommitTemp();
        const VzDPoint end = ToView(g.EndPoint());
        View().SetContinuation(end, g.EndTangentAngle());
        SetRefPoint(&end);
        if (View().OneShot() || !Start(0))
            Done();
    }

    // An entity under construction deleted behind the command's back: a new one, from the mode's first step.
    void RenewIfDeleted() {
        if (Renewed())
            Step = FirstStep();
    }

    VzDbArc* MakeEntity(VzDbBlock& block) override { return block.NewArc(); }
};

}  // namespace

CBaseCmd* NewCCmd_ARC(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_ARC(v, id, w, k);
}
