// The ellipse command: whole ellipses from an axis and the other radius, from the centre, both radii and
// the rotation, or inside an axis-parallel rectangle; one after another until the command ends.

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
#include "database/entity_create.h"
#include "database/value_text.h"
#include "entities/linear/ellipse.h"
#include "foundation/geometry/ellipse.h"

namespace {

// Draws ellipses by a step machine whose Step values are grouped by mode: 1 to 3 for an axis and a
// radius, 11 to 14 for centre, radii and rotation, 21 and 22 for a rectangle. Clicks and typed
// text fill the points and radii and advance Step, while mouse moves only shape and draw the
// temporary entity. The last step of a mode passes its values through SetShape and, if they are
// taken, Commit stores the ellipse and Begin starts the next one.
enum : int32_t { kEllAxisEnd = 0, kEllCentre = 1, kEllRectangle = 2 };
enum : int32_t { kEllMenuFirstMode = 101 };  // 101, 102, 103: the modes

// Indexed by Mode, so the order must match the kEllAxisEnd, kEllCentre and kEllRectangle values;
// the popup derives its ids from the same order.
constexpr const char16_t* kEllModeKeys[] = {u"ELL_MENU_AX", u"ELL_MENU_CEN", u"ELL_MENU_RECT"};
constexpr double kEllHalfPi = 1.57079632679489661923;

// Input handlers first call RenewIfDeleted, and those that touch the shape then return if
// TempEntity is null, because SetShape dereferences it without a check of its own.
class CCmd_ELLIPSE : public CDrawEntityCmd<VzDbEllipse> {
public:
    using CDrawEntityCmd::CDrawEntityCmd;

    bool Start(int32_t param) override {
        if (!CheckActiveLayer())
            return false;
        // Parameters 1 to 3 select modes 0 to 2, so 3 starts the rectangle; another value leaves
        // Mode as it was.
        if (param >= 1 && param <= 3)
            Mode = param - 1;
        return Begin();
    }

    void OnText(std::u16string_view text) override {
        RenewIfDeleted();
        if (!TempEntity)
            return;
        switch (Step) {
        case 3:
            // Tried as a point first, with bare numbers excluded: "5" falls through to become the
            // second radius, while a point counts as a click that sets the radius by its distance.
            if (ClickTypedPoint(*this, text, true))
                return;
            if (const double r = TypedRadius(text); r > 0.0) {
                Radius2 = r;
                const CGePoint centre = AxisCentre();
                if (SetShape(centre, Radius1, Radius2, Rotation))
                    Commit(centre);
            }
            return;
        case 12:
            if (const double r = TypedRadius(text); r > 0.0) {
                Radius1 = r;
                // Puts the end of the first axis at angle 0 from the centre, as a click does, so
                // the preview of step 13 has its axis line whichever way the radius was given.
                PolarPoint(FirstPoint, SecondPoint, 0.0, r);
                Step = 13;
                View().Redraw();
            }
            return;
        case 13:
            if (const double r = TypedRadius(text); r > 0.0) {
                Radius2 = r;
                PolarPoint(FirstPoint, ThirdPoint, kEllHalfPi, r);
                Step = 14;
                View().Redraw();
            }
            return;
        case 14:
            // Zero and negative angles are acceptable here, so the text is tested for being a
            // number instead of the result for being above 0.
            if (!TypedTextIsNumber(text))
                return;
            Rotation = ParseAngleInput(View(), text);
            if (SetShape(FirstPoint, Radius1, Radius2, Rotation))
                Commit(FirstPoint);
            return;
        default:
            // The steps left over, 1, 2, 11, 21 and 22, each wait for a point, so typed text goes
            // the way of a click.
            ClickTypedPoint(*this, text, true);
            return;
        }
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        // If the entity was deleted, Step is back at the mode's first step here, and this click
        // counts as the first point of the new ellipse.
        RenewIfDeleted();
        if (!TempEntity)
            return;
        const CGePoint p = ToGe(point);
        switch (Step) {
        case 1:
        case 11:
        case 21:
            FirstPoint = p;
            SetRefPoint(&point);
            Step += 1;
            break;
        case 2: {
            // An axis of no length could never make an ellipse: the step waits for another point.
            if (PointDistance(FirstPoint, p) == 0.0)
                break;
            SecondPoint = p;
            const VzDPoint centre = ToView(AxisCentre());
            SetRefPoint(&centre);
            Rotation = FirstPoint.AngleTo(SecondPoint);
            // Half the axis: ends at (0,0) and (10,0) give the centre (5,0), radius 5 and rotation
            // 0.
            Radius1 = PointDistance(AxisCentre(), SecondPoint);
            Step = 3;
            break;
        }
        case 3: {
            const CGePoint centre = AxisCentre();
            // Only the distance from the centre counts, not the direction: with the centre at
            // (5,0), clicks at (5,3) and (8,0) both give 3. A click on the centre gives 0, which
            // SetShape refuses, and the step stays open.
            Radius2 = PointDistance(centre, p);
            if (SetShape(centre, Radius1, Radius2, Rotation))
                Commit(centre);
            break;
        }
        case 12:
        case 13: {
            // A radius of 0 (a click on the centre) is no radius: the step waits for another point.
            const double r = PointDistance(FirstPoint, p);
            // Written as a negated comparison so that a NaN distance is turned away too.
            if (!(r > 0.0))
                break;
            if (Step == 12) {
                Radius1 = r;
                PolarPoint(FirstPoint, SecondPoint, 0.0, r);
            } else {
                Radius2 = r;
                PolarPoint(FirstPoint, ThirdPoint, kEllHalfPi, r);
            }
            ++Step;
            break;
        }
        case 14:
            Rotation = FirstPoint.AngleTo(p);
            if (SetShape(FirstPoint, Radius1, Radius2, Rotation))
                Commit(FirstPoint);
            break;
        case 22: {
            // Opposite corners (0,0) and (10,4) give the centre (5,2) and radii 5 and 2. Corners
            // in line horizontally or vertically make one radius 0, so SetShape refuses them and
            // step 22 waits for another corner.
            const CGePoint centre = Midpoint(FirstPoint, p);
            Rotation = 0.0;
            Radius1 = std::fabs(p.x - FirstPoint.x) / 2.0;
            Radius2 = std::fabs(p.y - FirstPoint.y) / 2.0;
            if (SetShape(centre, Radius1, Radius2, 0.0))
                Commit(centre);
            break;
        }
        default: break;
        }
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override {
        RenewIfDeleted();
        // Begin runs only when another mode was chosen; it keeps an entity still under
        // construction and returns to the new mode's first step.
        SwitchModeByPopup(*this, kEllModeKeys, Mode, kEllMenuFirstMode, [this] { return Begin(); });
    }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        RenewIfDeleted();
        if (!TempEntity)
            return;
        const CGePoint p = ToGe(point);
        const VzDrawing* drawing = Drawing();
        VzCmdView& view = View();
        switch (Step) {
        case 1: SetCursorText(ReadoutLabelledPoint(drawing, u"S", p)); break;
        case 2:
            view.DrawLine(dc, ToView(FirstPoint), point);
            SetCursorText(ReadoutLabelledPoint(drawing, u"E", p) + u" [ A=" +
                          ReadoutAngle(drawing, FirstPoint.AngleTo(p)) + u" L=" +
                          ReadoutLength(drawing, PointDistance(FirstPoint, p)) + u" ]");
            break;
        case 3: {
            const CGePoint centre = AxisCentre();
            // Kept in locals, so that moving the mouse never alters the radii and rotation that
            // the clicks record.
            const double r1 = PointDistance(FirstPoint, SecondPoint) / 2.0, r2 = PointDistance(centre, p);
            // A refused shape skips the readout as well, which keeps RadiiReadout from dividing by
            // a first radius of 0.
            if (!SetShape(centre, r1, r2, FirstPoint.AngleTo(SecondPoint)))
                break;
            view.DrawLine(dc, ToView(FirstPoint), ToView(SecondPoint));
            view.DrawLine(dc, ToView(centre), point);
            SetCursorText(RadiiReadout(drawing, r1, r2));
            DrawTempEntity(dc, *TempEntity);
            break;
        }
        case 11: SetCursorText(ReadoutLabelledPoint(drawing, u"C", p)); break;
        case 12:
            view.DrawLine(dc, ToView(FirstPoint), point);
            view.DrawCross(dc, ToView(FirstPoint), 2);
            SetCursorText(u"L1=" + ReadoutLength(drawing, PointDistance(FirstPoint, p)));
            break;
        case 13: {
            const double r2 = PointDistance(FirstPoint, p);
            // The rotation is not chosen until step 14, so the preview lies along the axes with
            // Radius1 horizontal.
            if (!SetShape(FirstPoint, Radius1, r2, 0.0))
                break;
            view.DrawLine(dc, ToView(FirstPoint), ToView(SecondPoint));
            view.DrawLine(dc, ToView(FirstPoint), point);
            view.DrawCross(dc, ToView(FirstPoint), 2);
            SetCursorText(u"L2=" + ReadoutLength(drawing, r2) + u"  Ra=" + ReadoutLength(drawing, r2 / Radius1));
            DrawTempEntity(dc, *TempEntity);
            break;
        }
        case 14: {
            const double rotation = FirstPoint.AngleTo(p);
            if (!SetShape(FirstPoint, Radius1, Radius2, rotation))
                break;
            view.DrawLine(dc, ToView(FirstPoint), point);
            view.DrawCross(dc, ToView(FirstPoint), 2);
            SetCursorText(u"A=" + ReadoutAngle(drawing, rotation));
            DrawTempEntity(dc, *TempEntity);
            break;
        }
        case 21: SetCursorText(ReadoutLabelledPoint(drawing, u"P1", p)); break;
        case 22: {
            const CGePoint centre = Midpoint(FirstPoint, p);
            const double r1 = std::fabs(p.x - FirstPoint.x) / 2.0, r2 = std::fabs(p.y - FirstPoint.y) / 2.0;
            if (!SetShape(centre, r1, r2, 0.0))
                break;
            view.DrawRect(dc, FirstPoint.x, FirstPoint.y, p.x, p.y);
            view.DrawCross(dc, ToView(centre), 2);
            SetCursorText(RadiiReadout(drawing, r1, r2));
            DrawTempEntity(dc, *TempEntity);
            break;
        }
        default: break;
        }
    }

    int32_t Mode = kEllAxisEnd;
    // Radius1 runs along Rotation and Radius2 across it; either may be the larger.
    double Radius1 = 1.0, Radius2 = 1.0, Rotation = 0.0;
    // FirstPoint is an axis end, the centre or a rectangle corner, depending on Mode.
    CGePoint FirstPoint{}, SecondPoint{}, ThirdPoint{};

private:
    // The run from the mode's first step with a temporary ellipse.
    bool Begin() {
        // Must come first: it makes sure of a displayed block and an entity, so the block used
        // below is not null.
        if (!PrepareRun())
            return false;
        VzDbBlock* block = Block();
        const std::u16string prompt = ModePromptText(u"CMD_ELLIPSE", kEllModeKeys[Mode]);
        SetPromptText(prompt.c_str());
        Step = FirstStep();
        // Set on every Begin and lifted in Finish, so the many shape changes of a preview post no
        // events and record no undo.
        SetBlockSilent(block, true);
        return true;
    }

    int32_t FirstStep() const { return Mode == kEllAxisEnd ? 1 : Mode == kEllCentre ? 11 : 21; }
    CGePoint AxisCentre() const { return Midpoint(FirstPoint, SecondPoint); }

    // A radius typed as a number; 0 for anything else, a point included.
    static double TypedRadius(std::u16string_view text) {
        // A comma, "<" or "@" marks the text as a point, so "5,3" gives 0 and is not read as
        // radius 5.
        if (text.find_first_of(u",<@") != std::u16string_view::npos || !TypedTextIsNumber(text))
            return 0.0;
        const double r = TextToDouble(text);
        return r > 0.0 && std::isfinite(r) ? r : 0.0;
    }

    static std::u16string RadiiReadout(const VzDrawing* drawing, double r1, double r2) {
        // Ra is the second radius over the first: 5 and 2 give 0.4, and a longer second radius
        // gives more than 1.
        return u"L1=" + ReadoutLength(drawing, r1) + u"  L2=" + ReadoutLength(drawing, r2) + u"  Ra=" +
               ReadoutLength(drawing, r2 / r1);
    }

    // The whole ellipse onto the temporary entity (the block is silent: nothing is reported); false when a
    // radius is not above 0, and the ellipse is then not taken.
    bool SetShape(const CGePoint& centre, double r1, double r2, double rotation) {
        if (!(r1 > 0.0) || !(r2 > 0.0) || !std::isfinite(r1) || !std::isfinite(r2) || !std::isfinite(rotation))
            return false;
        // The copy serves twice: it restores the entity when Set fails, and it tells
        // NotifyGeometryChange what the shape was before.
        const CGeEllipse before = *TempEntity;
        CGeEllipse& geometry = *TempEntity;
        if (!geometry.Set(centre, r1, r2, rotation, 0.0, 0.0)) {
            geometry.CopyFrom(before);
            return false;
        }
        TempEntity->NotifyGeometryChange(before);
        return true;
    }

    void Commit(const CGePoint& centre) {
        // Clears TempEntity, so the Begin below makes a fresh entity instead of reshaping the
        // committed one.
        CommitTemp();
        const VzDPoint ref = ToView(centre);
        SetRefPoint(&ref);
        // The next ellipse from the mode's first step; the layer was asked about when the run started.
        if (View().OneShot() || !Begin())
            Done();
    }

    // An entity under construction deleted behind the command's back: a new one, from the mode's first step.
    void RenewIfDeleted() {
        // The old points can stay, since going through the steps from the first overwrites each
        // before it is read.
        if (Renewed())
            Step = FirstStep();
    }

    VzDbEllipse* MakeEntity(VzDbBlock& block) override {
        // The cast relies on the type code asking for an ellipse; a null result passes through and
        // makes NewTempEntity fail.
        return static_cast<VzDbEllipse*>(NewEntityOfType(&block, kEntTypeEllipse));
    }
};

}  // namespace

CBaseCmd* NewCCmd_ELLIPSE(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_ELLIPSE(v, id, w, k);
}
