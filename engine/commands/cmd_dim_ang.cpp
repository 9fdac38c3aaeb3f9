// The angular dimension command: a centre and two points, or two lines of two points each, then the arc
// position, which the dimension follows.

#include <string>
#include <vector>

#include "commands/cmd_classes.h"
#include "commands/cmd_dim_lin.h"
#include "commands/cmd_dim_rad_ang.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "entities/annotation/dim_ang.h"
#include "foundation/lang_table.h"
#include "platform/menu.h"

namespace dim_ang_cmd {

// The steps (see the class).
constexpr int32_t kStepCenter = 1;
// The numbers are not the visiting order: the centre form runs 1, 4, 5, 6 and the two-lines form
// 2, 4, 3, 5, 6, so steps 4 and 5 must ask CenterForm what their point means.
constexpr int32_t kStepLine1Start = 2;
constexpr int32_t kStepLine2Start = 3;
constexpr int32_t kStepPoint1 = 4;
constexpr int32_t kStepPoint2 = 5;
constexpr int32_t kStepArc = 6;

CGePoint GePoint(const VzDPoint& p) { return CGePoint{p.x, p.y}; }

}  // namespace dim_ang_cmd

bool CCmd_DIMANG::Start(int32_t /*param*/) {
    using namespace dim_ang_cmd;
    // The layer and the block are checked before an entity is made, so a refused start creates
    // none.
    if (!CheckActiveLayer())
        return false;
    VzDbBlock* block = Block();
    if (!block)
        return false;
    // A restart from the popup can find the dimension of this run still live; its form is switched
    // instead of a second one being created. The cast relies on BeginPending having been given a
    // VzDbDimAng, as below.
    auto* dim = static_cast<VzDbDimAng*>(LiveEntity());
    if (dim) {
        dim->SetTwoLinesForm(!CenterForm);
    } else {
        dim = block->NewDimAng(!CenterForm);
        if (!dim)
            return false;
        BeginPending(dim);
    }
    Step = CenterForm ? kStepCenter : kStepLine1Start;
    const std::u16string prompt =
        ModePromptText(Key.c_str(), CenterForm ? u"DIMANG_MENU_CENTER" : u"DIMANG_MENU_4PT");
    SetPromptText(prompt.c_str());
    return true;
}

void CCmd_DIMANG::Finish() {
    EndPendingRun();
    // 0 matches none of the steps, so a move or click arriving later stores no point.
    Step = 0;
}

// A typed point is passed on as a click and so meets the same step logic; text that does not parse
// leaves the step as it is.
void CCmd_DIMANG::OnText(std::u16string_view text) {
    VzDPoint p;
    if (ParsePointInput(*Window, text, p, false, false))
        ClickAt(p);
}

void CCmd_DIMANG::OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) {
    using namespace dim_ang_cmd;
    const VzDrawing* drawing = Drawing();
    const std::u16string at = ReadoutPoint(drawing, point);
    // The readouts of the two-lines form name the line and its point: "%s, %s" of the cursor's x and y.
    const auto linePoint = [&](const char16_t* key) {
        const std::u16string x = ReadoutLength(drawing, point.x), y = ReadoutLength(drawing, point.y);
        SetCursorText(FormatLangText(EngineLangTable().Lookup(key), {x, y}));
    };
    switch (Step) {
    case kStepCenter:
        SetCursorText(u"C: " + at);
        break;
    case kStepLine1Start:
        linePoint(u"DIMANG_L1P1");
        break;
    case kStepLine2Start:
        Window->DrawLine(dc, Line1Start, Point1);
        linePoint(u"DIMANG_L2P1");
        break;
    case kStepPoint1:
        if (CenterForm) {
            Window->DrawLine(dc, Center, point);
            Window->DrawCross(dc, Center, 2);
            SetCursorText(u"1: " + at);
        } else {
            Window->DrawLine(dc, Line1Start, point);
            linePoint(u"DIMANG_L1P2");
        }
        break;
    case kStepPoint2:
        if (CenterForm) {
            Window->DrawLine(dc, Center, Point1);
            Window->DrawLine(dc, Center, point);
            Window->DrawCross(dc, Center, 2);
            SetCursorText(u"2: " + at);
        } else {
            Window->DrawLine(dc, Line1Start, Point1);
            Window->DrawLine(dc, Line2Start, point);
            linePoint(u"DIMANG_L2P2");
        }
        break;
    case kStepArc: {
        SetCursorText(u"DIM_ARCPOS");
        auto* dim = static_cast<VzDbDimAng*>(LiveEntity());
        // The click refuses the same position, so nothing is previewed where a click would not be
        // taken.
        if (!dim || OnEarlierPoint(point, Point2))
            break;
        // The preview changes the pending dimension itself, not a copy; the click sets the arc
        // point again before committing.
        dim->SetArcPoint(GePoint(point));
        dim->Update();
        DrawTempEntity(dc, *dim);
        break;
    }
    default:
        break;
    }
}

// An accepted point is stored twice: in a member, for the rubber lines and the coincidence tests,
// and in the pending dimension, which measures it. A refused point leaves Step unchanged, so the
// same point is asked for again.
void CCmd_DIMANG::OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) {
    using namespace dim_ang_cmd;
    auto* dim = static_cast<VzDbDimAng*>(LiveEntity());
    if (!dim) {
        Done();  // nothing left to build
        return;
    }
    const CGePoint p = GePoint(point);
    switch (Step) {
    case kStepCenter:
        Center = point;
        dim->SetCenter(p);
        Step = kStepPoint1;
        break;
    case kStepLine1Start:
        Line1Start = point;
        dim->SetLine1End(p);
        Step = kStepPoint1;
        break;
    case kStepLine2Start:
        if (OnEarlierPoint(point, Point1))
            break;
        Line2Start = point;
        dim->SetLine2End(p);
        Step = kStepPoint2;
        break;
    case kStepPoint1:
        // The point compared is the other end of the same leg or line, which depends on the form.
        if (OnEarlierPoint(point, CenterForm ? Center : Line1Start))
            break;
        Point1 = point;
        dim->SetPoint1(p);
        Step = CenterForm ? kStepPoint2 : kStepLine2Start;
        break;
    case kStepPoint2:
        // In the centre form this compares with Point1, not with Center: a second point on the
        // centre passes here and is left to the no-angle test of the arc step.
        if (OnEarlierPoint(point, CenterForm ? Point1 : Line2Start))
            break;
        Point2 = point;
        dim->SetPoint2(p);
        Step = kStepArc;
        break;
    case kStepArc:
        if (OnEarlierPoint(point, Point2))
            break;
        dim->SetArcPoint(p);
        // Update comes before the flag is read, so the answer belongs to the clicked position and
        // not to the last preview.
        dim->Update();
        // Parallel lines, a leg of no length or an arc point on the vertex give no angle: a dimension that
        // measures nothing is not added.
        if (dim->dimFlags & VzDbDimAng::kFlagNoAngle)
            break;
        // The commit has to precede Done, because Finish ends the pending run.
        CommitPending();
        Done();
        return;
    default:
        break;
    }
    Window->Redraw();
}

void CCmd_DIMANG::OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) {
    using namespace dim_ang_cmd;
    std::vector<VzMenuItem> forms;
    // The form can change only while no point is given.
    if (Step == kStepCenter || Step == kStepLine1Start) {
        const VzLangTable& texts = EngineLangTable();
        VzMenuItem center, lines;
        center.id = kDimAngPopupCenter;
        center.text = texts.Lookup(u"DIMANG_MENU_CENTER");
        center.checked = CenterForm;
        lines.id = kDimAngPopupTwoLines;
        lines.text = texts.Lookup(u"DIMANG_MENU_4PT");
        lines.checked = !CenterForm;
        forms = {center, lines};
    }
    // Once a point is given the list is empty and the popup offers no forms.
    const int32_t choice = RunResumeExitPopup(*Window, forms);
    Window->Redraw();
    if (choice == kCmdPopupExit) {
        Done();
    } else if ((choice == kDimAngPopupCenter && !CenterForm) || (choice == kDimAngPopupTwoLines && CenterForm)) {
        // CenterForm is set before Start, which takes the dimension's form, the first step and the
        // prompt from it. Choosing the form already in use changes nothing.
        CenterForm = choice == kDimAngPopupCenter;
        if (!Start(0))
            Done();
    }
}

CBaseCmd* NewCCmd_DIMANG(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_DIMANG(v, id, w, k);
}
