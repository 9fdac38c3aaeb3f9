// The single-line text command.

#include "commands/cmd_text.h"

#include <cmath>
#include <numbers>

#include "commands/cmd_classes.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/text_style.h"
#include "dialogs/dialog_view.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/text_dialogs.h"
#include "entities/text/text.h"

namespace text_cmd {

// Characters of a typed angle that are read.
constexpr size_t kAngleChars = 62;
// Half size in pixels of the marker at the insertion point.
constexpr int kMarkerHalf = 2;

// The space character alone counts as blank here: a text holding a tab or a line break passes as
// non-blank.
bool HasNonBlank(std::u16string_view text) { return text.find_first_not_of(u' ') != std::u16string_view::npos; }
// The angle reader takes a text without a number as 0: such a text is no angle here.
bool HasDigit(std::u16string_view text) { return text.find_first_of(u"0123456789") != std::u16string_view::npos; }

}  // namespace text_cmd

VzTextPickChoices& TextPickChoices() { return TextDialogsState().text; }

VzTextPickChoices& TextWinPickChoices() { return TextDialogsState().textWin; }

VzArcTextPickChoices& ArcTextPickChoices() { return TextDialogsState().arcText; }

// Each pass builds the dialog record afresh and reopens the box on the same entity, so an OK on a
// text of blanks only brings the box back instead of ending the run.
bool CTextCmdBase::RunDialogUntilText(const std::function<int(const VzDialogView*)>& run, bool anyText) {
    for (;;) {
        VzDbEntity* pending = LiveEntity();
        if (!pending)
            return false;
        const VzDialogView dialogView = DialogViewOf(*Window);
        const int end = run(&dialogView);
        // The dialog ran a message loop: the view and the text may have gone meanwhile.
        if (!Window->IsValid() || LiveEntity() != pending)
            return false;
        if (end != IDOK) {
            // The run may already have been ended while the box was open; it is not ended twice.
            if (!Finished)
                Done();
            return false;
        }
        // PendingText is virtual and its base version is empty. A command that passes `anyText`
        // false therefore has to override it, or no OK would ever leave this loop.
        if (anyText || text_cmd::HasNonBlank(PendingText()))
            return true;
    }
}

bool CTextCmdBase::BeginPicks(const VzTextPickChoices& choices, const VzDPoint& insertion) {
    PickPosition = choices.position;
    PickHeight = choices.height;
    PickRotation = choices.rotation;
    // Nothing is left to pick, so the text is committed as the dialog set it. The false tells the
    // caller that the run is over already, not that something failed.
    if (!PickPosition && !PickHeight && !PickRotation) {
        CommitAndEnd();
        return false;
    }
    Step = 1;
    // Height and rotation are taken relative to the insertion point, so it becomes the reference
    // point now. When the position is still to be picked, PickNextValue sets the reference at that
    // click instead.
    if (!PickPosition)
        SetRefPoint(&insertion);
    return true;
}

void CTextCmdBase::CommitAndEnd() {
    // Has to be set before the run ends, because Finish adds the text only with this flag.
    Commit = true;
    Done();
}

void CTextCmdBase::Finish() {
    if (TempEntity && !Cancelled && Commit && text_cmd::HasNonBlank(PendingText())) {
        CommitPending();
        if (Window->IsValid())
            Window->RestoreFocus();
    }
    EndPendingRun();
    // Step 0 matches no case in the mouse and typing handlers, so late input changes nothing until
    // a later run sets a step.
    Step = 0;
}

bool CCmd_TEXT::Start(int32_t /*param*/) {
    if (!CheckActiveLayer())
        return false;
    // The command object keeps its values between runs, so a flag left true by the run before must
    // be cleared. Otherwise Finish could add a text that this run never confirmed.
    Commit = false;
    Window->SetSwallowClick(false);
    VzDbBlock* block = Block();
    if (!block)
        return false;
    // A text still under construction is taken over; a new one is made only when there is none.
    if (!TempEntity && !BeginPending(block->NewText(true)))
        return false;
    auto* text = static_cast<VzDbText*>(LiveEntity());
    // Filled in before the dialog opens, so that the box starts from the last confirmed values.
    // The on-screen switches are shared by all views, so this command puts its own last choices
    // back into them.
    if (HasLast) {
        text->SetText(LastText);
        text->SetHeight(LastHeight);
        text->SetRotation(LastRotation);
        text->SetAlign(LastAlign);
        text->SetWidthFactor(LastWidthFactor);
        text->SetOblique(LastOblique);
        text->SetUpsideDown(LastUpsideDown);
        text->SetBackward(LastBackward);
        TextPickChoices() = LastPicks;
    }
    SetPromptText(Key.c_str());
    if (!DialogPass())
        return false;
    LastPicks = TextPickChoices();
    return true;
}

// Serves both Start and the right button, so a pass that goes on sets the step and all three pick
// flags anew from the choices.
bool CCmd_TEXT::DialogPass() {
    auto* text = static_cast<VzDbText*>(LiveEntity());
    if (!text)
        return false;
    if (!RunDialogUntilText([text](const VzDialogView* view) { return RunTextDialog(view, *text); }, false))
        return false;
    // Remembered at the OK, before any pick. Later clicks change the entity but not these values:
    // a height of 5 confirmed in the box and then picked as 8 on screen comes back as 5 on the
    // next run.
    HasLast = true;
    LastText = text->Text();
    LastHeight = text->EffHeight();
    LastRotation = text->rotation;
    LastAlign = text->align;
    LastWidthFactor = text->EffWidthFactor();
    LastOblique = text->EffOblique();
    LastUpsideDown = (text->textFlags & VzDbText::kFlagUpsideDown) != 0;
    LastBackward = (text->textFlags & VzDbText::kFlagBackward) != 0;

    const VzTextPickChoices& choices = TextPickChoices();
    if (AlignedOrFit()) {
        PickPosition = choices.position;
        // An aligned text takes its height from its base line: there is no height to give.
        PickHeight = choices.height && text->align == VzDbText::kAlignFit;
        // The two base-line points decide the rotation, so it is never asked for here.
        PickRotation = false;
        // Step 11 takes the first base-line point, 13 the height of a fit text and 12 the second
        // point. The order is 11, then 13 if a height is wanted, then 12, which commits.
        Step = PickPosition ? 11 : 12;
        if (!PickPosition) {
            const VzDPoint at = Insertion();
            SetRefPoint(&at);
        }
    } else if (!BeginPicks(choices, Insertion())) {
        // BeginPicks has ended the run by now, so the redraw and the focus change below are
        // skipped.
        return false;
    }
    Window->Redraw();
    Window->RestoreFocus();
    return true;
}

std::u16string_view CCmd_TEXT::PendingText() {
    const auto* text = static_cast<const VzDbText*>(LiveEntity());
    return text ? std::u16string_view(text->Text()) : std::u16string_view();
}

VzDPoint CCmd_TEXT::Insertion() const {
    const auto* text = static_cast<const VzDbText*>(TempEntity);
    return text ? VzDPoint{text->position.x, text->position.y} : VzDPoint{};
}

bool CCmd_TEXT::AlignedOrFit() const {
    const auto* text = static_cast<const VzDbText*>(TempEntity);
    return text && text->HasAlignPoint();
}

// One call settles one value, and its flag is cleared so that the next click reaches the next
// branch. With all three set, the first click places the text, the second gives the height, the
// third gives the rotation and commits. With only the height set, the first click commits.
bool CTextCmdBase::PickNextValue(const VzDPoint& point) {
    if (PickPosition) {
        PickPosition = false;
        PlaceAt(point);
        if (!PickHeight && !PickRotation) {
            CommitAndEnd();
            return true;
        }
        // The height and rotation picks that follow start from the point just placed.
        SetRefPoint(&point);
    } else if (PickHeight) {
        PickHeight = false;
        HeightTowards(point);
        if (!PickRotation) {
            CommitAndEnd();
            return true;
        }
    } else if (PickRotation) {
        PickRotation = false;
        RotationTowards(point);
        CommitAndEnd();
        return true;
    }
    return false;
}

void CCmd_TEXT::PlaceAt(const VzDPoint& point) {
    if (auto* text = static_cast<VzDbText*>(LiveEntity()))
        text->SetPosition(CGePoint{point.x, point.y});
}

void CCmd_TEXT::HeightTowards(const VzDPoint& point) {
    const VzDPoint at = Insertion();
    // Insertion point (2, 1) and cursor (5, 5) give hypot(3, 4) = 5. The entity is not tested here
    // because the handlers leading here return early when LiveEntity is null.
    static_cast<VzDbText*>(TempEntity)->SetHeight(std::hypot(point.x - at.x, point.y - at.y));
}

void CCmd_TEXT::RotationTowards(const VzDPoint& point) {
    const VzDPoint at = Insertion();
    static_cast<VzDbText*>(TempEntity)->SetRotation(CGePoint{at.x, at.y}.AngleTo(CGePoint{point.x, point.y}));
}

void CCmd_TEXT::DrawFromInsertion(VzDC& dc, const VzDPoint& point) {
    const VzDPoint at = Insertion();
    Window->DrawCross(dc, at, text_cmd::kMarkerHalf);
    Window->DrawLine(dc, at, point);
}

// The preview changes the entity itself but clears no pick flag and moves no step, so the value
// stays open until a click or a typed entry settles it.
void CCmd_TEXT::OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) {
    auto* text = static_cast<VzDbText*>(LiveEntity());
    if (!text)
        return;
    const VzDrawing* drawing = Drawing();
    switch (Step) {
    case 1:
        if (PickPosition) {
            text->SetPosition(CGePoint{point.x, point.y});
            SetCursorText(ReadoutPoint(drawing, point));
        } else if (PickHeight) {
            HeightTowards(point);
            DrawFromInsertion(dc, point);
            SetCursorText(u"H=" + ReadoutLength(drawing, text->EffHeight()));
        } else if (PickRotation) {
            RotationTowards(point);
            DrawFromInsertion(dc, point);
            SetCursorText(u"A=" + ReadoutAngle(drawing, text->rotation));
        } else {
            return;
        }
        break;
    case 11:
        SetCursorText(u"1: " + ReadoutPoint(drawing, point));
        return;
    case 12: {
        Window->DrawLine(dc, Insertion(), point);
        text->SetAlignPoint(CGePoint{point.x, point.y});
        // Must come before the readouts below, which show values that follow from the new second
        // point.
        text->Update();
        const bool fit = text->align == VzDbText::kAlignFit;
        // Shows what the base line decides besides the angle: the width factor of a fit text, the
        // height of an aligned one.
        const std::u16string last = fit ? u"  W=" + ReadoutLength(drawing, text->EffWidthFactor())
                                        : u"  H=" + ReadoutLength(drawing, text->EffHeight());
        SetCursorText(u"2: " + ReadoutPoint(drawing, point) + u" [ A=" + ReadoutAngle(drawing, text->rotation) +
                      last + u" ]");
        break;
    }
    case 13:
        HeightTowards(point);
        DrawFromInsertion(dc, point);
        SetCursorText(u"H=" + ReadoutLength(drawing, text->EffHeight()));
        break;
    default:
        return;
    }
    text->Update();
    DrawTempEntity(dc, *text);
}

void CCmd_TEXT::OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) {
    auto* text = static_cast<VzDbText*>(LiveEntity());
    if (!text)
        return;
    switch (Step) {
    case 1:
        // True means the run has ended, so the redraw at the end is skipped.
        if (PickNextValue(point))
            return;
        break;
    case 11:
        PickPosition = false;
        text->SetPosition(CGePoint{point.x, point.y});
        SetRefPoint(&point);
        // The height has to be asked before the second point, because step 12 commits the text.
        Step = PickHeight ? 13 : 12;
        break;
    case 12:
        text->SetAlignPoint(CGePoint{point.x, point.y});
        CommitAndEnd();
        return;
    case 13:
        PickHeight = false;
        HeightTowards(point);
        Step = 12;
        break;
    default:
        return;
    }
    Window->Redraw();
}

void CCmd_TEXT::OnText(std::u16string_view typed) {
    auto* text = static_cast<VzDbText*>(LiveEntity());
    if (!text)
        return;
    // Step 1 takes a point only while the position is pending; after that it takes a number.
    const bool pointStep = Step == 11 || Step == 12 || (Step == 1 && PickPosition);
    if (pointStep) {
        VzDPoint p;
        // A typed point is passed on as a click, so the step logic is not repeated here.
        if (ParsePointInput(*Window, typed, p, false, false))
            ClickAt(p);
        return;
    }
    if (Step == 13 || (Step == 1 && PickHeight)) {
        double height = 0.0;
        // Zero, negative and non-finite heights are refused without touching flag or step, so the
        // same value can be typed again.
        if (!ParseDistanceInput(typed, height) || !std::isfinite(height) || height <= 0.0)
            return;
        PickHeight = false;
        text->SetHeight(height);
        if (Step == 13)
            Step = 12;
        else if (!PickRotation)
            CommitAndEnd();
        // CommitAndEnd may just have ended the run, and then there is nothing to redraw.
        if (!Finished)
            Window->Redraw();
        return;
    }
    if (Step == 1 && PickRotation) {
        VzDrawing* drawing = Drawing();
        double angle = 0.0;
        // Cut before the digit test, so a digit beyond the limit does not count.
        typed = typed.substr(0, text_cmd::kAngleChars);
        if (!drawing || !text_cmd::HasDigit(typed) || !drawing->ParseAngle(typed, angle) || !std::isfinite(angle))
            return;
        PickRotation = false;
        text->SetRotation(angle);
        CommitAndEnd();
    }
}

// Values already given have their flags cleared, so the box reopens with only the open ones
// switched on. After the position click of a run that also picks the height, the box shows
// position off and height on; switching position on again asks for it again.
void CCmd_TEXT::OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) {
    VzTextPickChoices& choices = TextPickChoices();
    choices.position = PickPosition;
    choices.height = PickHeight;
    choices.rotation = PickRotation;
    // DialogPass also returns false when it has ended the run itself, by a cancel or with no pick
    // left. Finished tells those cases apart.
    if (!DialogPass() && !Finished)
        Done();
}

CBaseCmd* NewCCmd_TEXT(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_TEXT(v, id, w, k);
}
