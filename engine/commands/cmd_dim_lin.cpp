// The linear and aligned dimension commands.

#include "commands/cmd_dim_lin.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "commands/cmd_classes.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "entities/annotation/dim_ali.h"
#include "entities/annotation/dim_lin.h"
#include "foundation/lang_table.h"
#include "platform/menu.h"

namespace dim_lin_cmd {

// Snap distance argument meaning "half the style's scaled text height".
constexpr double kStyleSnap = -1.0;

CGePoint Ge(const VzDPoint& p) { return CGePoint{p.x, p.y}; }

}  // namespace dim_lin_cmd

using dim_lin_cmd::Ge;
using dim_lin_cmd::kStyleSnap;

// Resume and Exit come first; a separator is added only when there are extra items, so the menu
// does not end in a bare line. The commands in these files compare the result with Exit alone, so
// Resume and a dismissed menu (0) both let the run go on.
int32_t RunResumeExitPopup(VzCmdView& view, const std::vector<VzMenuItem>& extra) {
    const VzLangTable& texts = EngineLangTable();
    std::vector<VzMenuItem> items;
    VzMenuItem resume, exit;
    resume.id = kCmdPopupResume;
    resume.text = texts.Lookup(u"CMD_MENU_RESUME");
    exit.id = kCmdPopupExit;
    exit.text = texts.Lookup(u"CMD_MENU_EXIT");
    items.push_back(resume);
    items.push_back(exit);
    if (!extra.empty()) {
        VzMenuItem separator;
        separator.separator = true;
        items.push_back(separator);
        items.insert(items.end(), extra.begin(), extra.end());
    }
    return view.TrackCommandPopup(items, false);
}

CCmd_DIMLIN::CCmd_DIMLIN(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key, bool aligned)
    : CTempEntityCmd(view, id, word, key), aligned_(aligned) {}

bool CCmd_DIMLIN::Start(int32_t /*param*/) {
    if (!CheckActiveLayer())
        return false;
    VzDbBlock* block = Block();
    if (!block)
        return false;
    // A start may come while an earlier dimension is still pending; that one goes first, so that
    // at most one hidden entity belongs to the command.
    DropPending();
    VzDbDimLin* dim = aligned_ ? block->NewDimAli() : block->NewDimLin();
    if (!dim)
        return false;
    // Pending before the first setter: BeginPending silences the block, so SetAngle and the later
    // point setters record no undo of their own.
    BeginPending(dim);
    if (!aligned_)
        dim->SetAngle(MeasureAngle);
    Step = 1;
    SetPromptText(Key.c_str());
    return true;
}

// MeasureAngle is left alone, which lets the next linear run begin with the direction last used.
// Step 0 matches no case of OnMouseMove, so a move after the end draws nothing.
void CCmd_DIMLIN::Finish() {
    EndPendingRun();
    Step = 0;
}

void CCmd_DIMLIN::OnText(std::u16string_view text) {
    VzDPoint p;
    if (ParsePointInput(*Window, text, p, false, false))
        ClickAt(p);
}

// With points (0,0) and (10,5), a cursor at (4,20) lies within the x span only and gives 0, the
// horizontal distance; one at (20,3) lies within the y span only and gives pi/2. At (20,20), in
// neither span, or at (4,3), in both, the current direction stays, so the dimension does not
// flicker between the two.
double CCmd_DIMLIN::DirectionFor(const VzDPoint& cursor, double current) const {
    constexpr double kVertical = std::numbers::pi / 2.0;
    // Points exactly above each other have no horizontal distance to measure, so the cursor is not
    // asked; the next test does the same for level points.
    if (Point1.x == Point2.x)
        return kVertical;
    if (Point1.y == Point2.y)
        return 0.0;
    const bool inX = cursor.x >= std::min(Point1.x, Point2.x) && cursor.x <= std::max(Point1.x, Point2.x);
    const bool inY = cursor.y >= std::min(Point1.y, Point2.y) && cursor.y <= std::max(Point1.y, Point2.y);
    if (inX == inY)
        return current;
    return inX ? 0.0 : kVertical;
}

void CCmd_DIMLIN::PlaceLine(const VzDPoint& point) {
    auto* dim = static_cast<VzDbDimLin*>(LiveEntity());
    // The text follows the dimension line while dragging and when placed alike: it snaps to the line and
    // to its middle within half the style's text height.
    dim->SetLinePoint(Ge(point), kStyleSnap, false);
}

void CCmd_DIMLIN::OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) {
    const VzDrawing* drawing = Drawing();
    auto* dim = static_cast<VzDbDimLin*>(LiveEntity());
    switch (Step) {
    case 1:
        SetCursorText(ReadoutPoint(drawing, point));
        break;
    case 2:
        Window->DrawLine(dc, Point1, point);
        Window->DrawCross(dc, Point1, 2);
        if (aligned_)
            SetCursorText(ReadoutSegment(drawing, Point1, point));
        else
            SetCursorText(ReadoutPoint(drawing, point) + u" [ " + ReadoutOffset(drawing, Point1, point) + u" ]");
        break;
    // The preview changes the pending entity itself, so the click that follows finds the dimension
    // much as it was last drawn.
    case 3: {
        if (!dim)
            break;
        PlaceLine(point);
        if (!aligned_) {
            const double direction = DirectionFor(point, MeasureAngle);
            // The new direction goes into the member as well as the entity, because the final
            // click reads MeasureAngle and does not work it out again.
            if (direction != MeasureAngle) {
                MeasureAngle = direction;
                dim->SetAngle(MeasureAngle);
            }
        }
        dim->Update();
        SetCursorText(ReadoutPoint(drawing, point));
        DrawTempEntity(dc, *dim);
        break;
    }
    default:
        break;
    }
}

void CCmd_DIMLIN::OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) {
    auto* dim = static_cast<VzDbDimLin*>(LiveEntity());
    // LiveEntity looks the entity up in the block at each click, so one deleted during the run
    // ends the command here and is not written to.
    if (!dim) {
        Done();  // nothing left to build
        return;
    }
    switch (Step) {
    case 1:
        Point1 = point;
        dim->SetPoint1(Ge(point));
        Step = 2;
        Window->Redraw();
        break;
    case 2:
        // A second point within 10 pixels of the first in both x and y is ignored and the step
        // stays. This also keeps the two points from coinciding, which DirectionFor relies on when
        // it compares their coordinates.
        if (OnEarlierPoint(point, Point1))
            break;
        Point2 = point;
        dim->SetPoint2(Ge(point));
        Step = 3;
        Window->Redraw();
        break;
    case 3:
        // A click on either measured point is no place for the line; the view is redrawn and the
        // step waits for another click.
        if (OnEarlierPoint(point, Point1) || OnEarlierPoint(point, Point2)) {
            Window->Redraw();
            break;
        }
        PlaceLine(point);
        if (!aligned_)
            dim->SetAngle(MeasureAngle);
        else
            dim->Update();
        // The entity has to be complete by now: CommitPending ends the silence, and a setter
        // called after it would no longer be covered by it.
        CommitPending();
        Done();
        break;
    default:
        break;
    }
}

void CCmd_DIMLIN::OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) {
    if (RunResumeExitPopup(*Window) == kCmdPopupExit)
        Done();
}

CBaseCmd* NewCCmd_DIMLIN(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_DIMLIN(v, id, w, k, false);
}

CBaseCmd* NewCCmd_DIMALI(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_DIMLIN(v, id, w, k, true);
}
