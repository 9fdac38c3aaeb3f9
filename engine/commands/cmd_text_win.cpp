// The system-font (TrueType) text command: the single-line text command's steps for a text drawn with the
// TrueType face of the current text style; no typed values and no readouts.

#include <cmath>

#include "commands/cmd_classes.h"
#include "commands/cmd_text.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/text_style.h"
#include "dialogs/text_dialogs.h"
#include "entities/text/text_style_ref.h"
#include "entities/text/text_win.h"
#include "foundation/geometry/angles.h"

// Start creates or reuses one pending text, fills it with the previous run's values and opens the
// dialog. The picks requested there are then made in the view: mouse moves preview the current
// value on the entity itself, left clicks go to PickNextValue, and a right click reopens the
// dialog. The Last members carry values from one Start to the next.
class CCmd_TEXTW : public CTextCmdBase {
public:
    using CTextCmdBase::CTextCmdBase;

    bool Start(int32_t /*param*/) override {
        if (!CheckActiveLayer())
            return false;
        VzDbBlock* block = Block();
        if (!block)
            return false;
        const VzDbTextStyle* style = CurrentTextStyle(*block);
        // Refused before BeginPending, so a style without a TrueType face creates no pending
        // entity.
        if (!style || !style->windowsFont) {
            Message(u"TEXT_NOTTFONT", MB_OK | MB_ICONERROR);
            return false;
        }
        Commit = false;
        Window->SetSwallowClick(false);
        // The new text is built only when TempEntity is null; an existing pending entity is filled
        // again.
        if (!TempEntity && !BeginPending(block->NewTextWin(true)))
            return false;
        auto* text = static_cast<VzDbTextWin*>(LiveEntity());
        if (HasLast) {
            text->rotation = NormalizeAngle(LastRotation);
            // Zero is accepted beside the limits; for any other factor outside them the text keeps
            // the one it has.
            if (LastWidthFactor == 0.0 ||
                (LastWidthFactor >= VzDbTextWin::kMinWidthFactor && LastWidthFactor <= VzDbTextWin::kMaxWidthFactor))
                text->widthFactor = LastWidthFactor;
            text->SetHeight(LastHeight);
            text->SetText(LastText);
            text->SetAlign(LastAlign);
            TextWinPickChoices() = LastPicks;
        }
        SetPromptText(Key.c_str());
        if (!DialogPass())
            return false;
        // Copied here because OnRButtonDown overwrites the shared choices with the current pick
        // flags; the next Start puts this copy back before its dialog opens.
        LastPicks = TextWinPickChoices();
        return true;
    }

    std::u16string_view PendingText() override {
        const auto* text = static_cast<const VzDbTextWin*>(LiveEntity());
        return text ? std::u16string_view(text->Text()) : std::u16string_view();
    }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        auto* text = static_cast<VzDbTextWin*>(LiveEntity());
        if (!text || Step != 1)
            return;
        // One value follows the cursor at a time. Position comes first because height and rotation
        // are both measured from the insertion point.
        if (PickPosition) {
            text->position = CGePoint{point.x, point.y};
        } else if (PickHeight) {
            HeightTowards(point);
            Window->DrawLine(dc, Insertion(), point);
        } else if (PickRotation) {
            RotationTowards(point);
            Window->DrawLine(dc, Insertion(), point);
        } else {
            return;
        }
        text->Update();
        DrawTempEntity(dc, *text);
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        auto* text = static_cast<VzDbTextWin*>(LiveEntity());
        if (!text || Step != 1)
            return;
        if (PickNextValue(point))
            return;
        Window->Redraw();
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override {
        TextWinPickChoices() = VzTextPickChoices{PickPosition, PickHeight, PickRotation};
        // Finished is tested so that a command already ended during the dialog pass is not ended
        // twice.
        if (!DialogPass() && !Finished)
            Done();
    }

    // Stays false until a dialog pass is accepted, so the first Start leaves the new text's own
    // values alone.
    bool HasLast = false;
    std::u16string LastText;
    double LastHeight = 0.0;
    double LastRotation = 0.0;
    int32_t LastAlign = 0;
    double LastWidthFactor = 1.0;
    VzTextPickChoices LastPicks;

private:
    bool DialogPass() {
        auto* text = static_cast<VzDbTextWin*>(LiveEntity());
        if (!text)
            return false;
        // The dialog takes any text: it is shown again until the text holds a character other than a blank.
        if (!RunDialogUntilText([text](const VzDialogView* view) { return RunWinTextDialog(view, *text); }, false))
            return false;
        // Recorded before BeginPicks, so the entries survive even if it returns false. A height or
        // rotation picked afterwards is not stored here unless the dialog is run again.
        HasLast = true;
        LastText = text->Text();
        LastHeight = text->GetEffHeight();
        LastRotation = text->rotation;
        LastAlign = text->align;
        LastWidthFactor = text->GetEffWidthFactor();
        if (!BeginPicks(TextWinPickChoices(), Insertion()))
            return false;
        Window->Redraw();
        Window->RestoreFocus();
        return true;
    }
    VzDPoint Insertion() const {
        const auto* text = static_cast<const VzDbTextWin*>(TempEntity);
        return text ? VzDPoint{text->position.x, text->position.y} : VzDPoint{};
    }
    void PlaceAt(const VzDPoint& point) override {
        if (auto* text = static_cast<VzDbTextWin*>(LiveEntity()))
            text->position = CGePoint{point.x, point.y};
    }
    // The height is the distance from the insertion point: from (1, 2) to a cursor at (4, 6) it is
    // 5. TempEntity must be set; OnMouseMove checks LiveEntity first.
    void HeightTowards(const VzDPoint& point) override {
        const VzDPoint at = Insertion();
        static_cast<VzDbTextWin*>(TempEntity)->SetHeight(std::hypot(point.x - at.x, point.y - at.y));
    }
    void RotationTowards(const VzDPoint& point) override {
        const VzDPoint at = Insertion();
        static_cast<VzDbTextWin*>(TempEntity)->rotation =
            NormalizeAngle(CGePoint{at.x, at.y}.AngleTo(CGePoint{point.x, point.y}));
    }
};

CBaseCmd* NewCCmd_TEXTW(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_TEXTW(v, id, w, k);
}
