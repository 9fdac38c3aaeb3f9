// The construction line command: construction lines (or rays) through one base point in any directions,
// parallel lines at one fixed angle (clicked, or typed as offsets from the last one), or separate lines of
// two points each; one after another until the command ends.

#include "commands/cmd_xline.h"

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
#include "database/drawing.h"
#include "database/selection_settings.h"
#include "database/value_text.h"
#include "dialogs/input_dialogs.h"
#include "entities/linear/xline.h"
#include "foundation/geometry/angles.h"
#include "foundation/lang_table.h"
#include "platform/win_defs.h"

namespace {

enum : int32_t { kXlineBase = 0, kXlineAngle = 1, kXlineSeparate = 2 };
enum : int32_t { kXlineMenuBase = 4, kXlineMenuAngle = 6, kXlineMenuSeparate = 7, kXlineMenuRay = 8 };
constexpr const char16_t* kXlineModeKeys[] = {u"XLINE_MENU_BASE", u"XLINE_MENU_ANG", u"XLINE_MENU_SEP"};
constexpr double kXlineHalfPi = 1.57079632679489661923;
constexpr double kXlineTwoPi = 6.28318530717958647692;
// Characters the angle box keeps.
constexpr int kXlineAngleBoxSize = 30;

class CCmd_XLINE : public CDrawEntityCmd<VzDbXline> {
public:
    using CDrawEntityCmd::CDrawEntityCmd;

    bool Start(int32_t param) override {
        // 4 and 5 only switch the ray option; the command does not run, so the layer is not asked about.
        if (param == 4 || param == 5) {
            Ray = param == 4;
            return false;
        }
        if (!CheckActiveLayer())
            return false;
        if (param >= 1 && param <= 3)
            Mode = param - 1;
        else if (param == 1000)
            Ray = false;
        else if (param > 1000)
            Ray = true;
        return Begin();
    }

    void Finish() override {
        ShowCursor();
        CDrawEntityCmd::Finish();
    }

    void OnText(std::u16string_view text) override {
        RenewIfDeleted();
        if (!TempEntity)
            return;
        switch (Step) {
        case 2:
        case 22:
            // A direction point, or the direction typed as an angle.
            if (ClickTypedPoint(*this, text, true))
                return;
            if (TypedTextIsNumber(text)) {
                FixedAngle = ParseAngleInput(View(), text);
                PlaceThroughBase();
            }
            return;
        case 11:
            if (!FirstPlacement) {
                TypedOffset(text);
                return;
            }
            break;
        default: break;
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
        case 21:
            BasePoint = p;
            TempEntity->SetBasePoint(p);
            SetRefPoint(&point);
            Step += 1;
            HideCursor();
            break;
        case 2:
        case 22:
            FixedAngle = BasePoint.AngleTo(p);
            PlaceThroughBase();
            break;
        case 11:
            BasePoint = p;
            TempEntity->SetBasePoint(p);
            TempEntity->SetAngle(FixedAngle);
            if (Commit()) {
                TempEntity->SetAngle(FixedAngle);
                FirstPlacement = false;
            }
            break;
        default: break;
        }
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override {
        RenewIfDeleted();
        std::vector<VzMenuItem> items{DrawMenuItem(kXlineMenuBase, kXlineModeKeys[0], Mode == kXlineBase),
                                      DrawMenuItem(kXlineMenuAngle, kXlineModeKeys[1], Mode == kXlineAngle)};
        if (!View().OneShot())
            items.push_back(DrawMenuItem(kXlineMenuSeparate, kXlineModeKeys[2], Mode == kXlineSeparate));
        items.push_back(DrawMenuSeparator());
        items.push_back(DrawMenuItem(kXlineMenuRay, u"XLINE_MENU_RAY", Ray));
        items.push_back(DrawMenuSeparator());
        items.push_back(DrawMenuItem(kDrawMenuExit, u"CMD_MENU_EXIT"));
        const int32_t chosen = View().TrackCommandPopup(items, true);
        bool restart = false;
        switch (chosen) {
        case kDrawMenuExit: Done(); return;
        case kXlineMenuBase:
        case kXlineMenuSeparate:
            // These restart the command even in the mode already in force.
            Mode = chosen == kXlineMenuBase ? kXlineBase : kXlineSeparate;
            restart = true;
            break;
        case kXlineMenuAngle:
            if (InputAngle()) {
                Mode = kXlineAngle;
                restart = true;
            }
            break;
        case kXlineMenuRay:
            Ray = !Ray;
            if (TempEntity)
                TempEntity->SetRay(Ray);
            restart = true;
            break;
        default: break;  // dismissed: the swallow-click flag stays
        }
        if (restart && !Begin())
            Done();
    }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        RenewIfDeleted();
        if (!TempEntity)
            return;
        const CGePoint p = ToGe(point);
        const VzDrawing* drawing = Drawing();
        VzCmdView& view = View();
        switch (Step) {
        case 1:
        case 21: SetCursorText(ReadoutPoint(drawing, point)); return;
        case 2:
        case 22:
            FixedAngle = BasePoint.AngleTo(p);
            TempEntity->SetAngle(FixedAngle);
            view.DrawCross(dc, ToView(BasePoint), 2);
            SetCursorText(u"A=" + ReadoutAngle(drawing, FixedAngle));
            break;
        case 11:
            TempEntity->SetBasePoint(p);
            if (FirstPlacement) {
                SetCursorText(ReadoutPoint(drawing, point));
            } else {
                view.DrawCross(dc, ToView(BasePoint), 2);
                view.DrawLine(dc, ToView(BasePoint), point);
                CGePoint ahead;
                PolarPoint(BasePoint, ahead, FixedAngle, 1.0);
                const double d = CGeLine{BasePoint.x, BasePoint.y, ahead.x, ahead.y}.SignedDistTo(p);
                SetCursorText(ReadoutPoint(drawing, point) + u"  D=" + ReadoutLength(drawing, d));
            }
            break;
        default: return;
        }
        DrawTempEntity(dc, *TempEntity);
        // The cross-hair is off while the line itself follows the cursor: a cross marks the cursor.
        if (CursorHidden)
            view.DrawCross(dc, point, 2 * EngineSelSettings().pickBoxSize);
    }

    // Asks for the fixed angle in the Input box, in the drawing's angle unit; again after a value of a whole
    // turn or more. False when cancelled (nothing changes).
    bool InputAngle() {
        VzCmdView& view = View();
        const VzDrawing* drawing = Drawing();
        const VzLangTable& texts = EngineLangTable();
        static constexpr const char16_t* kUnitKeys[] = {u"AUNIT_DEGREE", u"AUNIT_DMS", u"AUNIT_GRAD", u"AUNIT_RADIAN",
                                                        u"AUNIT_SURVEY"};
        const int32_t unit = drawing ? drawing->units.angularUnits : 0;
        const std::u16string prompt = std::u16string(texts.Lookup(u"XLINE_ANG_PROMPT")) + u" (" +
                                      std::u16string(texts.Lookup(kUnitKeys[unit >= 0 && unit <= 4 ? unit : 0])) + u")";
        const std::u16string caption(texts.Lookup(u"CMD_XLINE"));
        const double base = drawing ? drawing->units.angleBase : 0.0;
        for (;;) {
            std::u16string text = ReadoutAngle(drawing, FixedAngle);
            const VzPixelPoint at = view.CursorPixel();
            const VzPoint where = at.x < 0 || at.y < 0 ? VzPoint{-1, -1} : VzPoint{at.x, at.y};
            const bool confirmed = RunInputDialog(view.Window(), where, caption, prompt, text, kXlineAngleBoxSize);
            if (!view.IsValid())
                return false;
            if (!confirmed) {
                view.Redraw();
                view.RestoreFocus();
                return false;
            }
            // The typed value itself must stay below a whole turn, whatever the drawing's base angle.
            const double angle = ParseAngleInput(view, text);
            if (TypedTextIsNumber(text) && std::isfinite(angle) && std::fabs(angle - base) < kXlineTwoPi) {
                FixedAngle = NormalizeAngle(angle);
                view.Redraw();
                view.RestoreFocus();
                return true;
            }
            Message(u"INVALID_VALUE", MB_OK | MB_ICONWARNING);
        }
    }

    int32_t Mode = kXlineBase;
    CGePoint BasePoint{};
    double FixedAngle = 0.0;
    // New construction lines are rays until the option is switched off.
    bool Ray = true;
    bool FirstPlacement = true;

private:
    // The run from the mode's first step with a temporary construction line.
    bool Begin() {
        if (!PrepareRun())
            return false;
        VzDbBlock* block = Block();
        TempEntity->SetRay(Ray);
        const std::u16string name(EngineLangTable().Lookup(Ray ? u"CMD_RAY" : u"CMD_XLINE"));
        const std::u16string mode(EngineLangTable().Lookup(kXlineModeKeys[Mode]));
        if (Mode == kXlineAngle) {
            Step = 11;
            TempEntity->SetAngle(FixedAngle);
            const std::u16string prompt = name + u" (" + mode + u" " + ReadoutAngle(Drawing(), FixedAngle) + u")";
            SetPromptText(prompt.c_str());
            HideCursor();
        } else {
            Step = Mode == kXlineBase ? 1 : 21;
            ShowCursor();
            const std::u16string prompt = name + u" (" + mode + u")";
            SetPromptText(prompt.c_str());
        }
        FirstPlacement = true;
        SetBlockSilent(block, true);
        return true;
    }

    // The line through the base point at the fixed angle (steps 2 and 22); in step 2 the next one turns
    // about the same base point, in step 22 the next one needs a base point of its own.
    void PlaceThroughBase() {
        TempEntity->SetAngle(FixedAngle);
        const bool separate = Step == 22;
        if (!Commit())
            return;
        if (separate) {
            Step = 21;
            ShowCursor();
        } else {
            TempEntity->SetBasePoint(BasePoint);
        }
    }

    // A typed offset in the angle mode: the parallel line that far to the right of the last one (negative:
    // to the left). 0, points and texts without a number do nothing.
    void TypedOffset(std::u16string_view text) {
        if (text.find_first_of(u",<@") != std::u16string_view::npos || !TypedTextIsNumber(text))
            return;
        const double offset = TextToDouble(text);
        if (offset == 0.0 || !std::isfinite(offset))
            return;
        CGePoint next;
        PolarPoint(BasePoint, next, FixedAngle - kXlineHalfPi, offset);
        const double angle = NormalizeAngle(FixedAngle);
        TempEntity->SetBasePoint(next);
        TempEntity->SetAngle(angle);
        BasePoint = next;
        if (Commit()) {
            TempEntity->SetAngle(angle);
            FirstPlacement = false;
        }
    }

    // Commits the temporary line; true when the command goes on with a new one.
    bool Commit() {
        const CGePoint base = TempEntity->Base();
        const double angle = TempEntity->Angle();
        CommitTemp();
        View().SetContinuation(ToView(base), angle);
        if (View().OneShot() || !NewTempEntity()) {
            Done();
            return false;
        }
        TempEntity->SetRay(Ray);
        FirstPlacement = true;
        return true;
    }

    // An entity under construction deleted behind the command's back: a new one, from the mode's first step.
    void RenewIfDeleted() {
        if (!Renewed())
            return;
        TempEntity->SetRay(Ray);
        TempEntity->SetAngle(FixedAngle);
        FirstPlacement = true;
        Step = Mode == kXlineBase ? 1 : Mode == kXlineAngle ? 11 : 21;
    }

    VzDbXline* MakeEntity(VzDbBlock& block) override { return block.NewXline(); }
};

// The view's construction line command, or null when its command list holds none.
CCmd_XLINE* XlineCommandOf(const VzCmdView& view) {
    return dynamic_cast<CCmd_XLINE*>(view.FindCommandById(kXlineCommandId));
}

}  // namespace

bool XlineCommandAngle(const VzCmdView& view, double& angle) {
    const CCmd_XLINE* command = XlineCommandOf(view);
    angle = command ? command->FixedAngle : 0.0;
    return command != nullptr;
}

bool SetXlineCommandAngle(VzCmdView& view, double angle) {
    CCmd_XLINE* command = XlineCommandOf(view);
    if (!command || !std::isfinite(angle))
        return false;
    command->FixedAngle = NormalizeAngle(angle);
    return true;
}

CBaseCmd* NewCCmd_XLINE(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_XLINE(v, id, w, k);
}
