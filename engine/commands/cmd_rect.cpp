// The rectangle command: rectangle entities from two corners, from a side and a height, or from the centre,
// a corner and a rotation; one after another until the command ends.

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
#include "dialogs/input_dialogs.h"
#include "foundation/lang_table.h"
#include "entities/linear/rect.h"
#include "foundation/geometry/angles.h"

namespace {

// These values index the mode key tables, equal the Start parameter less 1 and the menu id less 4,
// so the three have to change together.
enum : int32_t { kRectTwoPoints = 0, kRectThreePoints = 1, kRectCentre = 2 };
enum : int32_t { kRectMenuFirstMode = 4 };  // 4, 5, 6: the modes
// The ids must stay consecutive and in this order: the popup tests them as a range, and
// RunValueItem turns them into a table index.
enum : int32_t { kRectMenuFillet = 7, kRectMenuChamfer = 8, kRectMenuDims = 9, kRectMenuHeight = 10 };

constexpr double kHalfPi = 1.57079632679489661923;

// Step tells what the next input means. Step 1 takes the first point, then the mode picks the way
// on: 2 takes the opposite corner; 3 takes the end of the first side and 4 the height across it; 5
// takes a corner around the centre and 6 the rotation. Mouse moves shape the same temporary
// rectangle that a click or typed value later commits, after which Step returns to 1.
class CCmd_RECT : public CDrawEntityCmd<VzDbRect> {
public:
    using CDrawEntityCmd::CDrawEntityCmd;

    bool Start(int32_t param) override {
        if (!CheckActiveLayer())
            return false;
        if (!PrepareRun())
            return false;
        // Any other parameter keeps the current mode. The popup relies on this: it sets Mode
        // itself and then calls Start(0).
        if (param >= 1 && param <= 3)
            Mode = param - 1;
        VzDbBlock* block = Block();
        static constexpr const char16_t* kModeKeys[] = {u"RECT_MODE_2P", u"RECT_MODE_3P", u"RECT_MODE_CSA"};
        const std::u16string prompt = ModePromptText(u"CMD_RECT", kModeKeys[Mode]);
        SetPromptText(prompt.c_str());
        Step = 1;
        SetBlockSilent(block, true);
        return true;
    }

    void OnText(std::u16string_view text) override {
        RenewIfDeleted();
        // Steps 4 and 6 read a single number instead of a point. A height of zero or one that is
        // not finite is ignored and the step stays; the sign chooses the side of the base line, as
        // in ShapeFromSide.
        if (Step == 4) {
            const double height = TextToDouble(text);
            if (height != 0.0 && std::isfinite(height))
                ShapeFromSide(height, true);
            return;
        }
        if (Step == 6) {
            const double angle = ParseAngleInput(View(), text);
            if (!std::isfinite(angle))
                return;
            Shape(FirstPoint, Width, Height, angle);
            Commit();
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
        const CGePoint p = ToGe(point);
        switch (Step) {
        case 1:
            FirstPoint = p;
            SetRefPoint(&point);
            // The first point is a corner in the first two modes but the centre in the third.
            Step = Mode == kRectTwoPoints ? 2 : Mode == kRectThreePoints ? 3 : 5;
            View().Redraw();
            break;
        case 2:
            // The absolute differences let the corners come in any order: (5, 8) and (1, 2) give
            // centre (3, 5), width 4 and height 6.
            Shape(Midpoint(FirstPoint, p), std::fabs(p.x - FirstPoint.x), std::fabs(p.y - FirstPoint.y), 0.0);
            Commit();
            break;
        case 3:
            SecondPoint = p;
            BaseLine = CGeLine{FirstPoint.x, FirstPoint.y, p.x, p.y};
            SetRefPoint(&point);
            Step = 4;
            View().Redraw();
            break;
        case 4: {
            const double s = BaseLine.SignedDistTo(p);
            // A click exactly on the base line has no height, so it is ignored and the step keeps
            // waiting.
            if (s != 0.0)
                ShapeFromSide(s, true);
            break;
        }
        case 5:
            // The click is a corner seen from the centre, so each distance is half a side: centre
            // (0, 0) and corner (3, 2) give 6 by 4.
            Width = 2.0 * std::fabs(FirstPoint.x - p.x);
            Height = 2.0 * std::fabs(FirstPoint.y - p.y);
            SecondPoint = p;
            Step = 6;
            View().Redraw();
            break;
        case 6:
            Shape(FirstPoint, Width, Height, FirstPoint.AngleTo(p));
            Commit();
            break;
        default: break;
        }
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override {
        RenewIfDeleted();
        std::vector<VzMenuItem> items;
        // The mode can change until the first side or the size is fixed; from then on, in steps 4
        // and 6, the popup offers the value and corner items in its place.
        const bool modeStep = Step == 1 || Step == 2 || Step == 3 || Step == 5;
        if (modeStep) {
            static constexpr const char16_t* kModeKeys[] = {u"RECT_MODE_2P", u"RECT_MODE_3P", u"RECT_MODE_CSA"};
            for (int32_t m = 0; m < 3; ++m)
                items.push_back(DrawMenuItem(kRectMenuFirstMode + m, kModeKeys[m], Mode == m));
            items.push_back(DrawMenuSeparator());
        }
        if (Step == 4 || Step == 6) {
            items.push_back(Step == 4 ? DrawMenuItem(kRectMenuHeight, u"RECT_MENU_HEIGHT")
                                      : DrawMenuItem(kRectMenuDims, u"RECT_MENU_DIMS"));
            items.push_back(DrawMenuSeparator());
            // A tick needs a nonzero corner size, so with sharp corners neither item is ticked,
            // whatever Chamfer holds.
            items.push_back(DrawMenuItem(kRectMenuFillet, u"RECT_MENU_FILLET", CornerSize != 0.0 && !Chamfer));
            items.push_back(DrawMenuItem(kRectMenuChamfer, u"RECT_MENU_CHAMFER", CornerSize != 0.0 && Chamfer));
            items.push_back(DrawMenuSeparator());
        }
        items.push_back(DrawMenuItem(kDrawMenuExit, u"CMD_MENU_EXIT"));
        const int32_t chosen = View().TrackCommandPopup(items, true);
        if (chosen == kDrawMenuExit) {
            Done();
            return;
        }
        if (chosen >= kRectMenuFillet && chosen <= kRectMenuHeight) {
            RunValueItem(chosen);
            return;
        }
        if (modeStep && chosen >= kRectMenuFirstMode && chosen < kRectMenuFirstMode + 3 &&
            chosen - kRectMenuFirstMode != Mode) {
            Mode = chosen - kRectMenuFirstMode;
            // Restarting refreshes the prompt and returns to step 1, so a first point already
            // placed has to be given again.
            if (!Start(0))
                Done();
        }
        // The current mode or a dismissed menu: nothing (the swallow-click flag stays only after the latter).
    }

    // Previews the step without committing. The rectangle is drawn only when this move has shaped
    // it; otherwise its shape would be left from an earlier move or not yet set.
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        RenewIfDeleted();
        if (!TempEntity)
            return;
        const CGePoint p = ToGe(point);
        const VzDrawing* drawing = Drawing();
        bool shaped = false;
        switch (Step) {
        case 1: SetCursorText(ReadoutPoint(drawing, point)); break;
        case 2:
            Shape(Midpoint(FirstPoint, p), std::fabs(p.x - FirstPoint.x), std::fabs(p.y - FirstPoint.y), 0.0);
            SetCursorText(ReadoutOffset(drawing, ToView(FirstPoint), point));
            shaped = true;
            break;
        case 3:
            View().DrawLine(dc, ToView(FirstPoint), point);
            SetCursorText(ReadoutLengthAngle(drawing, FirstPoint, p));
            break;
        case 4: {
            const double s = BaseLine.SignedDistTo(p);
            if (s == 0.0)
                break;
            ShapeFromSide(s, false);
            SetCursorText(u"L=" + ReadoutLength(drawing, std::fabs(s)));
            shaped = true;
            break;
        }
        case 5: {
            const double w = 2.0 * std::fabs(p.x - FirstPoint.x), h = 2.0 * std::fabs(p.y - FirstPoint.y);
            // Written as a negated test so that a NaN size is turned away as well as a zero one.
            if (!(w > 0.0 && h > 0.0))
                break;
            Width = w;
            Height = h;
            Shape(FirstPoint, w, h, 0.0);
            View().DrawLine(dc, ToView(FirstPoint), point);
            SetCursorText(u"@ " + ReadoutLength(drawing, w) + u", " + ReadoutLength(drawing, h));
            shaped = true;
            break;
        }
        case 6: {
            const double angle = FirstPoint.AngleTo(p);
            View().DrawLine(dc, ToView(FirstPoint), point);
            Shape(FirstPoint, Width, Height, angle);
            SetCursorText(u"A = " + ReadoutAngle(drawing, angle));
            shaped = true;
            break;
        }
        default: break;
        }
        if (shaped)
            DrawTempEntity(dc, *TempEntity);
    }

    // Outlives a single rectangle and is also kept by a Start without a mode parameter.
    int32_t Mode = kRectTwoPoints;
    // An entity under construction deleted behind the command's back: a new one, from the first step.
    void RenewIfDeleted() {
        if (Renewed())
            Step = 1;
    }
    // SecondPoint ends the first side in the three-point mode, where ShapeFromSide takes the
    // rotation and width from the two points.
    CGePoint FirstPoint{}, SecondPoint{};
    CGeLine BaseLine{0.0, 0.0, 1.0, 0.0};
    // Size of the centred rectangle, held from step 5 for the rotation in step 6; the size item of
    // the popup can replace it in between.
    double Width = 0.0, Height = 0.0;
    // Corner size (0: sharp corners) and style handed to every shaping; set from the popup.
    double CornerSize = 0.0;
    bool Chamfer = false;

private:
    // The items that ask for a value in the "Value" box: a height (the rectangle is made as by a typed
    // height), the size "width,height" of the centred rectangle, or a corner size (0: sharp corners) for
    // rounded or cut corners of this and the following rectangles.
    void RunValueItem(int32_t item) {
        static constexpr const char16_t* kKeys[] = {u"RECT_MENU_FILLET", u"RECT_MENU_CHAMFER", u"RECT_MENU_DIMS",
                                                    u"RECT_MENU_HEIGHT"};
        std::u16string caption(EngineLangTable().Lookup(kKeys[item - kRectMenuFillet]));
        // Menu labels may end in dots, which are dropped for the dialog's caption.
        while (!caption.empty() && caption.back() == u'.')
            caption.pop_back();
        std::u16string text;
        // Corner sizes and dimensions start from their current values; a height starts with an
        // empty box.
        if (item == kRectMenuFillet || item == kRectMenuChamfer)
            text = ReadoutLength(Drawing(), CornerSize);
        else if (item == kRectMenuDims)
            text = ReadoutLength(Drawing(), Width) + u"," + ReadoutLength(Drawing(), Height);
        const VzPixelPoint at = View().DrawingToPixel(View().CursorPoint().x, View().CursorPoint().y);
        // The temporary rectangle is tested again after the dialog, because the code below goes on
        // to shape or resize it.
        if (!RunValueDialog(View().Window(), VzPoint{at.x + 10, at.y + 10}, caption, text) || !TempEntity)
            return;
        switch (item) {
        // This item is offered only in step 4, so OnText reads the text as a height and commits.
        case kRectMenuHeight: OnText(text); break;
        case kRectMenuDims: {
            // The text is split at the first comma, so "12.5,8" means width 12.5 and height 8.
            // Without a comma, or with a side not above 1e-5, the old size stays.
            const size_t comma = text.find(u',');
            if (comma == std::u16string::npos)
                break;
            const double w = TextToDouble(std::u16string_view(text).substr(0, comma));
            const double h = TextToDouble(std::u16string_view(text).substr(comma + 1));
            if (w > 1e-5 && h > 1e-5 && std::isfinite(w) && std::isfinite(h)) {
                Width = w;
                Height = h;
                View().Redraw();
            }
            break;
        }
        // Both corner items end here and differ only in the style they set. Zero is accepted and
        // gives sharp corners; a negative size leaves the old size and style alone.
        default: {
            const double size = TextToDouble(text);
            if (size >= 0.0 && std::isfinite(size)) {
                CornerSize = size;
                Chamfer = item == kRectMenuChamfer;
            }
            break;
        }
        }
    }

    // Previews and commits all shape through here, so the corner settings shown while moving are
    // the ones that get committed.
    void Shape(const CGePoint& centre, double width, double height, double angle) {
        TempEntity->SetShape(centre, width, height, CornerSize, angle, Chamfer, false);
    }

    // The rectangle on the first side, `s` across it (positive: to the right of the way from the first
    // point to the second); committed when `commit`.
    void ShapeFromSide(double s, bool commit) {
        const double a = FirstPoint.AngleTo(SecondPoint);
        CGePoint corner;
        // The corner reached from the second point lies diagonally opposite the first, so their
        // midpoint is the centre. With points (0, 0) and (4, 0) and s = 2, the way points along 0,
        // the corner is (4, -2), the centre (2, -1), the width 4 and the height 2. A negative s
        // turns the other way, to (4, 2).
        PolarPoint(SecondPoint, corner, s < 0.0 ? a + kHalfPi : a - kHalfPi, std::fabs(s));
        Shape(Midpoint(FirstPoint, corner), PointDistance(FirstPoint, SecondPoint), std::fabs(s), a);
        if (commit)
            Commit();
    }

    void Commit() {
        CommitTemp();
        // The one-shot test comes first, so no new temporary rectangle is made for a command about
        // to end. Otherwise the next rectangle starts with the same mode and corner settings.
        if (View().OneShot() || !NewTempEntity()) {
            Done();
            return;
        }
        Step = 1;
    }

    VzDbRect* MakeEntity(VzDbBlock& block) override { return block.NewRect(); }
};

}  // namespace

CBaseCmd* NewCCmd_RECT(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_RECT(v, id, w, k);
}
