// The selection check, the transform in one undo step and the pick-step previews of the commands that edit
// the selection as a whole.

#include "commands/cmd_sel_edit.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "commands/cmd_base.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/selection.h"
#include "database/undo_step.h"
#include "database/value_text.h"
#include "foundation/geometry/angles.h"
#include "foundation/live_registry.h"
#include "platform/win_defs.h"

namespace sel_edit_cmd {

constexpr double kPi = std::numbers::pi;

// A transform of the kind about the base point (rotation, scale, mirror).
VzPreviewXform XformAboutBase(int32_t kind, const SelEditPoints& pts) {
    // The base is shared by kinds 2 (rotate), 3 (scale) and 4 (mirror). The caller then fills in
    // its own kind's angle, factor or second point, and ApplySelEdit's switch must keep the same
    // numbers.
    VzPreviewXform t;
    t.kind = kind;
    t.baseX = pts.base.x;
    t.baseY = pts.base.y;
    return t;
}

}  // namespace sel_edit_cmd

// Runs the edit inside one undo step, then refreshes the view. The result is what the edit
// returned, or 0 with no step opened when the command has no block.
int32_t EditSelection(CBaseCmd& command, const std::function<int32_t(VzDbBlock&)>& edit) {
    VzDbBlock* block = command.Block();
    if (!block)
        return 0;
    // Host procedures hearing of the edit may free the block or the drawing: neither is touched once gone.
    const VzLiveWatch<VzDbBlock> blockWatch(block, VzLiveKind::Block);
    // Inside a group someone else opened, the edit joins that group; an edit that changed nothing leaves
    // no step.
    VzUndoStep step(command.Drawing(), block);
    const int32_t count = edit(*block);
    // Ended by hand rather than at scope exit, so that the refresh below runs after the step is
    // closed.
    step.End();
    VzCmdView& view = command.View();
    // The edit has already taken place, so its count is returned even when the view did not
    // survive it.
    if (!view.IsValid())
        return count;
    // The block must still be alive and still be the command's own before its grips are rebuilt.
    // The redraw below needs just a valid view.
    if (blockWatch.Get() && command.Block() == block) {
        block->selection.BuildGrips(false);
        view.UpdateFromBlock();
    }
    view.Redraw();
    return count;
}

bool SelEditHasSelection(CBaseCmd& command) {
    VzDbBlock* block = command.Block();
    // No block counts as an empty selection and brings up the same message.
    if (block && block->selection.Count() > 0)
        return true;
    // Message redraws the view and gives it the focus back.
    command.Message(u"NOSELENTS", MB_OK | MB_ICONERROR);
    return false;
}

// Step 1 is the state in which the first click is taken as the base. A refusal leaves step and
// prompt as they were; ROTATE calls this again after a mode change, which sends it back to picking
// the centre.
bool StartSelEdit(CBaseCmd& command, const char16_t* prompt) {
    if (!SelEditHasSelection(command))
        return false;
    command.Step = 1;
    command.SetPromptText(prompt);
    return true;
}

int32_t ApplySelEdit(CBaseCmd& command, const VzPreviewXform& t, bool copy) {
    // Tested before EditSelection, so a refused factor opens no undo step. The reciprocal is
    // tested too: 1e-310 is finite and not zero, yet 1 / 1e-310 overflows to infinity.
    if (t.kind == 3 && (t.factor == 0.0 || !std::isfinite(t.factor) || !std::isfinite(1.0 / t.factor)))
        return 0;
    return EditSelection(command, [&](VzDbBlock& block) -> int32_t {
        const CGePoint base{t.baseX, t.baseY};
        switch (t.kind) {
        case 1: return block.SelMove(CGePoint{t.dx, t.dy}, copy, false);
        case 2: return block.SelRotate(base, t.angle, copy, false);
        case 3: return block.SelScale(base, t.factor, copy, false);
        case 4: return block.SelMirror(CGeLine{t.baseX, t.baseY, t.secondX, t.secondY}, copy, false);
        default: return 0;
        }
    });
}

void EraseSelection(CBaseCmd& command) {
    EditSelection(command, [](VzDbBlock& block) -> int32_t {
        // Counted before the erase, so the result is the size the selection had going in.
        const int32_t n = static_cast<int32_t>(block.selection.Count());
        block.SelErase();
        return n;
    });
}

// ---- transforms ---------------------------------------------------------------------------------------------

VzPreviewXform MoveXform(const SelEditPoints& pts, const CGePoint& p) {
    VzPreviewXform t;
    t.kind = 1;
    // The displacement runs from the base to the point: base (10, 5) and point (13, 1) give dx =
    // 3, dy = -4.
    t.dx = p.x - pts.base.x;
    t.dy = p.y - pts.base.y;
    return t;
}

VzPreviewXform RotateXform(const SelEditPoints& pts, double angle) {
    VzPreviewXform t = sel_edit_cmd::XformAboutBase(2, pts);
    t.angle = angle;
    return t;
}

VzPreviewXform ScaleXform(const SelEditPoints& pts, double factor) {
    VzPreviewXform t = sel_edit_cmd::XformAboutBase(3, pts);
    t.factor = factor;
    return t;
}

// The mirror line runs through the base and p, so the two must differ; SelEditIsMirrorLine tests
// that.
VzPreviewXform MirrorXform(const SelEditPoints& pts, const CGePoint& p) {
    VzPreviewXform t = sel_edit_cmd::XformAboutBase(4, pts);
    t.secondX = p.x;
    t.secondY = p.y;
    return t;
}

// The turn at the base from the direction of the reference point to that of p, so pts.second must
// have been taken first.
double SelEditSweep(const SelEditPoints& pts, const CGePoint& p) { return SweepAngle(pts.second, pts.base, p); }

double SelEditScaleFactor(const SelEditPoints& pts, const CGePoint& p) {
    // A reference point on the base (possible when the base was typed) gives no finite factor.
    if (!(pts.refDistance > 0.0))
        return 0.0;
    // With a reference distance of 4, a point 10 away from the base gives 2.5.
    const double f = PointDistance(pts.base, p) / pts.refDistance;
    // A point on the base gives 0 and an overflowing ratio gives infinity; both come back as 0.0,
    // which callers read as "no factor". SCALE then ignores the click and stays in its step.
    return std::isfinite(f) && f > 0.0 ? f : 0.0;
}

double SelEditTypedFactor(std::u16string_view text) {
    double f = 0.0;
    // Unreadable text, zero, negative and non-finite numbers all end as 0.0, the same "no factor"
    // value as in SelEditScaleFactor.
    if (!ParseDistanceInput(text, f) || !std::isfinite(f) || !(f > 0.0))
        return 0.0;
    return f;
}

// ---- steps --------------------------------------------------------------------------------------------------

void SelEditTakeBase(CBaseCmd& command, SelEditPoints& pts, const VzDPoint& point) {
    // The reference point and its distance are left alone here; they keep earlier values until
    // their own step overwrites them.
    pts.base = ToGe(point);
    command.SetRefPoint(&point);
}

bool SelEditTakeScaleReference(SelEditPoints& pts, const CGePoint& p) {
    const double d = PointDistance(pts.base, p);
    // A click on the base is refused before anything is stored, because this distance is the
    // divisor in SelEditScaleFactor.
    if (!(d > 0.0))
        return false;
    pts.second = p;
    pts.refDistance = d;
    return true;
}

bool SelEditIsMirrorLine(const SelEditPoints& pts, const CGePoint& p) { return p.x != pts.base.x || p.y != pts.base.y; }

bool SelEditTypedDisplacement(CBaseCmd& command, std::u16string_view text, SelEditPoints& pts) {
    // Just the leading @ is looked at; the numbers behind it are not parsed here. The command's
    // reference point becomes the base, so a point read relative to it yields the typed
    // displacement.
    if (text.empty() || text[0] != u'@')
        return false;
    VzDPoint ref{};
    command.GetRefPoint(ref);
    pts.base = ToGe(ref);
    return true;
}

void SelEditDecide(CBaseCmd& command, const VzPreviewXform& transform, bool copies) {
    ApplySelEdit(command, transform, copies);
    // With copies the command stays in its current step with its points kept, so the next click
    // places another copy about the same base. Otherwise it ends, whatever count the edit
    // returned.
    if (!copies)
        command.Done();
}

// ---- previews -----------------------------------------------------------------------------------------------

std::u16string ReadoutAngleAmount(const VzDrawing* drawing, double angle) {
    return FormatAngleWith(AngleAmountUnits(drawing), angle, -1, false);
}

std::u16string ReadoutTurn(const VzDrawing* drawing, double angle) {
    // Into (-pi, pi]: a turn reads as the smaller way round, signed.
    double a = std::remainder(angle, 2.0 * sel_edit_cmd::kPi);
    // std::remainder returns values from -pi to pi, both ends included, so -pi is moved to pi. A
    // turn of 3pi/2 reads as -pi/2, and 3pi as pi.
    if (a <= -sel_edit_cmd::kPi)
        a += 2.0 * sel_edit_cmd::kPi;
    return ReadoutAngleAmount(drawing, a);
}

// Nothing is transformed yet, since the reference point being picked does not change the selection
// by itself.
void PreviewReference(CBaseCmd& command, VzDC& dc, const SelEditPoints& pts, const VzDPoint& cursor) {
    VzCmdView& view = command.View();
    view.DrawCross(dc, ToView(pts.base), kSelEditMarkerHalf);
    view.DrawLine(dc, ToView(pts.base), cursor);
    PreviewPickPoint(command, cursor, u"1: ");
}

void PreviewMove(CBaseCmd& command, VzDC& dc, const SelEditPoints& pts, const VzDPoint& cursor) {
    VzCmdView& view = command.View();
    const CGePoint p = ToGe(cursor);
    view.DrawLine(dc, ToView(pts.base), cursor);
    view.DrawCross(dc, ToView(pts.base), kSelEditMarkerHalf);
    command.DrawSelectionTransformed(dc, MoveXform(pts, p));
    const VzDrawing* drawing = command.Drawing();
    command.SetCursorText(ReadoutOffset(drawing, ToView(pts.base), cursor) + u" [ " +
                          ReadoutLengthAngle(drawing, pts.base, p) + u" ]");
}

void PreviewRotateSweep(CBaseCmd& command, VzDC& dc, const SelEditPoints& pts, const VzDPoint& cursor) {
    VzCmdView& view = command.View();
    view.DrawCross(dc, ToView(pts.base), kSelEditMarkerHalf);
    const double a = SelEditSweep(pts, ToGe(cursor));
    // Without a turn there is nothing to show beyond the centre's cross, and the cursor text is
    // not set here.
    if (a == 0.0)
        return;
    view.DrawLine(dc, ToView(pts.base), ToView(pts.second));
    view.DrawLine(dc, ToView(pts.base), cursor);
    command.DrawSelectionTransformed(dc, RotateXform(pts, a));
    command.SetCursorText(u"2: " + ReadoutPoint(command.Drawing(), cursor) + u" [ A=" +
                          ReadoutTurn(command.Drawing(), a) + u" ]");
}

void PreviewRotateDirection(CBaseCmd& command, VzDC& dc, const SelEditPoints& pts, const VzDPoint& cursor) {
    VzCmdView& view = command.View();
    view.DrawCross(dc, ToView(pts.base), kSelEditMarkerHalf);
    // The direction from the centre is itself the turn, as in ROTATE's click: a direction of pi/2
    // turns the selection by a quarter.
    const double a = pts.base.AngleTo(ToGe(cursor));
    if (a == 0.0)
        return;
    view.DrawLine(dc, ToView(pts.base), cursor);
    command.DrawSelectionTransformed(dc, RotateXform(pts, a));
    command.SetCursorText(u"A=" + ReadoutTurn(command.Drawing(), a));
}

void PreviewScale(CBaseCmd& command, VzDC& dc, const SelEditPoints& pts, const VzDPoint& cursor) {
    VzCmdView& view = command.View();
    view.DrawLine(dc, ToView(pts.base), ToView(pts.second));
    view.DrawCross(dc, ToView(pts.base), kSelEditMarkerHalf);
    view.DrawCross(dc, ToView(pts.second), kSelEditMarkerHalf);
    // The same function decides the click, so the preview shows the factor a click would apply.
    // Without a factor the reference line and both crosses stay, but no scaled selection is drawn.
    const double f = SelEditScaleFactor(pts, ToGe(cursor));
    if (!(f > 0.0))
        return;
    command.DrawSelectionTransformed(dc, ScaleXform(pts, f));
    view.DrawLine(dc, ToView(pts.base), cursor);
    const VzDrawing* drawing = command.Drawing();
    // The factor is a plain ratio, written with the length format.
    command.SetCursorText(u"2: " + ReadoutPoint(drawing, cursor) + u" [ S=" + ReadoutLength(drawing, f) + u" ]");
}

void PreviewMirror(CBaseCmd& command, VzDC& dc, const SelEditPoints& pts, const VzDPoint& cursor) {
    VzCmdView& view = command.View();
    const CGePoint p = ToGe(cursor);
    view.DrawCross(dc, ToView(pts.base), kSelEditMarkerHalf);
    // The cursor on the first point gives no line.
    if (p.x != pts.base.x || p.y != pts.base.y) {
        command.DrawSelectionTransformed(dc, MirrorXform(pts, p));
        view.DrawXline(dc, ToView(pts.base), pts.base.AngleTo(p), false);
    }
    // Set outside the test, so the readout follows the cursor even while there is no mirror line.
    PreviewPickPoint(command, cursor, u"2: ");
}
