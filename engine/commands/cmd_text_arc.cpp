// The arc text command: a text laid along an arc, whose centre, radius, position angle and height may be
// given on screen after its box (in that order); the radius click also gives the angle when both are
// pending.

#include <cmath>

#include "commands/cmd_classes.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_text.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "dialogs/arc_text_dialog.h"
#include "entities/text/arc_text.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/ge_point.h"

namespace arc_text_cmd {

// Points of the dotted guide circle.
constexpr int kGuidePoints = 32;
// Half size in pixels of the cross at the centre (strokes of 5 pixels).
constexpr int kCrossHalf = 2;
// Characters of a typed angle that are read.
constexpr size_t kAngleChars = 62;

double Distance(const CGePoint& a, const CGePoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Guards the typed angle, so that an entry without any digit is refused instead of being read as a
// number.
bool HasDigit(std::u16string_view text) { return text.find_first_of(u"0123456789") != std::u16string_view::npos; }

}  // namespace arc_text_cmd

// The whole run stays in step 1; the pick flags alone say what comes next, tested in the order
// centre, radius, angle, height. This class does not use BeginPicks or PickNextValue of the base,
// whose flags are for position, height and rotation.
class CCmd_ATEXT : public CTextCmdBase {
public:
    using CTextCmdBase::CTextCmdBase;

    bool Start(int32_t /*param*/) override {
        if (!CheckActiveLayer())
            return false;
        // Cleared because the object outlives a run: a flag left from the run before could make
        // Finish add an unconfirmed text.
        Commit = false;
        Window->SetSwallowClick(false);
        VzDbBlock* block = Block();
        if (!block)
            return false;
        if (!TempEntity && !BeginPending(block->NewArcText(true)))
            return false;
        auto* text = Text();
        // On the first run nothing is restored and the new entity keeps its own values; the
        // initial values of the Last fields are not applied to it.
        if (HasLast) {
            text->SetText(LastText);
            text->SetRadius(LastRadius);
            text->SetAngle(LastStartAngle);
            text->SetHeight(LastHeight);
            text->SetAlign(LastAlign);
            text->SetWidthFactor(LastWidthFactor);
            text->SetClockwise(LastClockwise);
            ArcTextPickChoices() = LastPicks;
        }
        SetPromptText(Key.c_str());
        // False covers a cancelled box as well as a text that was committed at once because no
        // pick was chosen.
        if (!DialogPass())
            return false;
        LastPicks = ArcTextPickChoices();
        return true;
    }

    // Finish in the base class reads the string through this override to drop a text made of
    // blanks only, which the dialog pass lets through.
    std::u16string_view PendingText() override {
        const auto* text = static_cast<const VzDbArcText*>(LiveEntity());
        return text ? std::u16string_view(text->Text()) : std::u16string_view();
    }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF color) override {
        auto* text = static_cast<VzDbArcText*>(LiveEntity());
        if (!text || Step != 1)
            return;
        const VzDrawing* drawing = Drawing();
        const CGePoint p{point.x, point.y};
        if (PickCenter) {
            // While the centre is open only the readout follows the cursor. The guide and the text
            // are first drawn in the later picks.
            text->SetCenter(p);
            SetCursorText(u"C: " + ReadoutPoint(drawing, point));
            return;
        }
        bool drawText = true;
        if (PickRadius) {
            // One cursor position can give both values: centre (0, 0) and cursor (3, 4) give
            // radius 5 and, when the angle is pending too, the direction of that point as angle.
            text->SetRadius(arc_text_cmd::Distance(text->centre, p));
            std::u16string readout = u"R=" + ReadoutLength(drawing, text->radius);
            if (PickAngle) {
                text->SetAngle(text->centre.AngleTo(p));
                readout += u"  A=" + ReadoutAngle(drawing, text->angle);
            }
            Window->DrawLine(dc, Centre(), point);
            SetCursorText(readout);
            // With the radius still moving, the line and the dotted circle are shown without the
            // text.
            drawText = false;
        } else if (PickAngle) {
            text->SetAngle(text->centre.AngleTo(p));
            Window->DrawLine(dc, Centre(), point);
            SetCursorText(u"A=" + ReadoutAngle(drawing, text->angle));
        } else if (PickHeight) {
            // Depends on radius and angle, which are settled by now, so the base of the
            // measurement stays put while the cursor moves.
            const CGePoint arc = ArcPoint();
            text->SetHeight(arc_text_cmd::Distance(arc, p));
            Window->DrawLine(dc, VzDPoint{arc.x, arc.y}, point);
            SetCursorText(u"H=" + ReadoutLength(drawing, text->GetEffHeight()));
        } else {
            return;
        }
        DrawGuide(dc, color);
        if (drawText) {
            text->Update();
            DrawTempEntity(dc, *text);
        }
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        auto* text = static_cast<VzDbArcText*>(LiveEntity());
        if (!text || Step != 1)
            return;
        const CGePoint p{point.x, point.y};
        if (PickCenter) {
            PickCenter = false;
            text->SetCenter(p);
            if (!PickRadius && !PickAngle && !PickHeight) {
                CommitAndEnd();
                return;
            }
            // The radius and the angle are taken from the centre just placed, so it becomes the
            // reference point for them.
            SetRefPoint(&point);
            Window->Redraw();
            return;
        }
        if (PickRadius) {
            PickRadius = false;
            text->SetRadius(arc_text_cmd::Distance(text->centre, p));
            // The same click settles the angle, so it is not asked for separately.
            if (PickAngle) {
                PickAngle = false;
                text->SetAngle(text->centre.AngleTo(p));
            }
            AfterRadiusOrAngle();
            return;
        }
        if (PickAngle) {
            PickAngle = false;
            text->SetAngle(text->centre.AngleTo(p));
            AfterRadiusOrAngle();
            return;
        }
        if (PickHeight) {
            PickHeight = false;
            // Measured from the arc point rather than the centre, as in the preview, so the click
            // gives the height last shown.
            text->SetHeight(arc_text_cmd::Distance(ArcPoint(), p));
            CommitAndEnd();
        }
    }

    void OnText(std::u16string_view typed) override {
        auto* text = static_cast<VzDbArcText*>(LiveEntity());
        if (!text || Step != 1)
            return;
        // A single number cannot give radius and angle together, so a point is read while both are
        // pending. Once only one of them is open, it is typed as a number.
        if (PickCenter || (PickRadius && PickAngle)) {
            VzDPoint p;
            if (ParsePointInput(*Window, typed, p, false, false))
                ClickAt(p);
            return;
        }
        if (PickRadius) {
            double r = 0.0;
            // SetRadius stands last, so it is called only with a finite positive value. It can
            // refuse the value as well; the flag then stays set and the radius remains open.
            if (!ParseDistanceInput(typed, r) || !std::isfinite(r) || r <= 0.0 || !text->SetRadius(r))
                return;
            PickRadius = false;
            AfterRadiusOrAngle();
            return;
        }
        if (PickAngle) {
            VzDrawing* drawing = Drawing();
            typed = typed.substr(0, arc_text_cmd::kAngleChars);
            double angle = 0.0;
            if (!drawing || !arc_text_cmd::HasDigit(typed) || !drawing->ParseAngle(typed, angle) ||
                !std::isfinite(angle))
                return;
            PickAngle = false;
            text->SetAngle(angle);
            AfterRadiusOrAngle();
            return;
        }
        if (PickHeight) {
            double h = 0.0;
            if (!ParseDistanceInput(typed, h) || !std::isfinite(h) || h == 0.0)
                return;
            // The sign carries the direction: -2.5 turns the text counter-clockwise with height
            // 2.5, while 2.5 leaves the direction as it was. Zero has been refused above.
            if (h < 0.0)
                text->SetClockwise(false);
            text->SetHeight(std::fabs(h));
            PickHeight = false;
            CommitAndEnd();
        }
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override {
        // The flags are given by position, so they must follow the member order of the struct.
        // Values already given are false and therefore come up switched off in the box.
        ArcTextPickChoices() = VzArcTextPickChoices{PickCenter, PickRadius, PickAngle, PickHeight};
        // The pass may have ended the run itself, by a commit or a cancel; Done is called only
        // when it has not.
        if (!DialogPass() && !Finished)
            Done();
    }

    bool PickCenter = false;
    bool PickRadius = false;
    bool PickAngle = false;
    // Hides the base member of the same name. Code in this class reads and writes this one, while
    // base class methods would see their own.
    bool PickHeight = false;
    // Set at the first OK of the dialog. The values below are taken at each OK, before the picks,
    // so they hold what the box confirmed and not what later clicks made of it.
    bool HasLast = false;
    std::u16string LastText;
    double LastRadius = 1.0;
    double LastStartAngle = 0.0;
    double LastHeight = 0.0;
    int32_t LastAlign = 0;
    double LastWidthFactor = 1.0;
    bool LastClockwise = true;
    VzArcTextPickChoices LastPicks;

private:
    // Not tested for null, and neither are Centre and ArcPoint, which build on it; call them only
    // once the text is known to exist.
    VzDbArcText* Text() const { return static_cast<VzDbArcText*>(TempEntity); }
    VzDPoint Centre() const { return VzDPoint{Text()->centre.x, Text()->centre.y}; }
    // The point of the arc at the start angle, from which the height is measured.
    CGePoint ArcPoint() const {
        CGePoint out;
        PolarPoint(Text()->centre, out, Text()->angle, Text()->radius);
        return out;
    }
    // The radius or angle step is complete: the height comes next, else the text is added.
    void AfterRadiusOrAngle() {
        if (PickAngle) {
            Window->Redraw();
            return;
        }
        if (!PickHeight) {
            CommitAndEnd();
            return;
        }
        // The height is measured from the arc point, so the reference point moves there from the
        // centre.
        const CGePoint arc = ArcPoint();
        const VzDPoint at{arc.x, arc.y};
        SetRefPoint(&at);
        Window->Redraw();
    }
    // The cross at the centre and the arc's full circle, dotted.
    void DrawGuide(VzDC& dc, COLORREF color) {
        const auto* text = static_cast<VzDbArcText*>(LiveEntity());
        // The pen returned here is the one to put back at the end. The second SelectPen returns
        // the solid pen, which is why its result is not kept.
        const VzPen old = dc.SelectPen(VzPen{PS_SOLID, 1, color});
        Window->DrawCross(dc, Centre(), arc_text_cmd::kCrossHalf);
        // With a zero radius there is no circle to show, and the cross alone marks the centre.
        if (text->radius > 0.0) {
            dc.SelectPen(VzPen{PS_DOT, 1, color});
            // Keeps the gaps of the dotted pen from being filled with the background colour.
            const int oldMode = dc.SetBkMode(TRANSPARENT);
            CGeCircle circle;
            circle.radius = text->radius;
            circle.cx = text->centre.x;
            circle.cy = text->centre.y;
            Window->DrawCircle(dc, circle, arc_text_cmd::kGuidePoints);
            dc.SetBkMode(oldMode);
        }
        dc.SelectPen(old);
    }
    // Used by Start and again by the right button, so all four pick flags are taken anew from the
    // choices after each OK.
    bool DialogPass() {
        auto* text = static_cast<VzDbArcText*>(LiveEntity());
        if (!text)
            return false;
        // Any text goes on (one of blanks only is dropped when the run ends).
        if (!RunDialogUntilText([text](const VzDialogView* view) { return RunArcTextDialog(view, *text); }, true))
            return false;
        HasLast = true;
        LastText = text->Text();
        LastRadius = text->radius;
        LastStartAngle = text->angle;
        LastHeight = text->GetEffHeight();
        LastAlign = text->align;
        LastWidthFactor = text->GetEffWidthFactor();
        LastClockwise = text->clockwise;
        const VzArcTextPickChoices& choices = ArcTextPickChoices();
        PickCenter = choices.centre;
        PickRadius = choices.radius;
        PickAngle = choices.angle;
        PickHeight = choices.height;
        // Without any pick the text is committed as confirmed, and false keeps the caller from
        // going on with a run that is over.
        if (!PickCenter && !PickRadius && !PickAngle && !PickHeight) {
            CommitAndEnd();
            return false;
        }
        Step = 1;
        // The text keeps the centre it has, so that is the reference point from the start;
        // otherwise the centre click sets it.
        if (!PickCenter) {
            const VzDPoint at = Centre();
            SetRefPoint(&at);
        }
        Window->Redraw();
        return true;
    }
};

CBaseCmd* NewCCmd_ATEXT(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_ATEXT(v, id, w, k);
}
